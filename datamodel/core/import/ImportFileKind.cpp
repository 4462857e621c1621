#include "import/ImportFileKind.h"

#include "base/VexExceptions.h"
#include "storage/FileStream.h"
#include "text/WideText.h"

#include <QFile>
#include <QFileInfo>

#include <memory>

namespace {

// The bytes looked at: enough for a workbook's signature and a few text lines.
constexpr qint64 HeadBytes = 4096;

} // namespace

bool LooksLikeWorkbook(const QByteArray &Head)
{
    return Head.startsWith(QByteArrayLiteral("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1"))
           || Head.startsWith(QByteArrayLiteral("PK\x03\x04"));
}

bool LooksLikeText(const QByteArray &Head)
{
    bool nul = false, lineEnd = false, printable = false;
    for (const char c : Head) {
        const auto byte = static_cast<unsigned char>(c);
        printable = printable || byte >= 0x20;
        nul = nul || byte == 0;
        lineEnd = lineEnd || byte == '\n' || byte == '\r';
        if (byte >= 0x20 || byte == 0 || byte == '\t' || byte == '\n' || byte == '\f' || byte == '\r' || byte == 0x1A)
            continue;
        return false;
    }
    // Text with stray NUL bytes still has lines of characters; a zeroed
    // block (the head of many a program or disk image) has neither.
    return !nul || (lineEnd && printable);
}

TDataFileType ImportTypeOfContent(const QString &FileName, TDataFileType Chosen)
{
    if (Chosen != dftExcel97 && Chosen != dftExcel2007)
        return Chosen;
    // Opened as every reader opens it, without waiting: a named pipe or a
    // device is left to the reader, which refuses it.
    std::unique_ptr<QFile> file;
    try {
        file = OpenForReading(FileName);
    } catch (const EFOpenError &) {
        return Chosen;
    }
    const QByteArray head = file->read(HeadBytes);
    if (file->error() != QFileDevice::NoError || LooksLikeWorkbook(head))
        return Chosen;
    if (LooksLikeText(head) || WideText::EncodingOf(head))
        return dftCommaText;
    throw EVexDataCorrupt(ImportTexts::NotWorkbookOrText.arg(QFileInfo(FileName).fileName()));
}

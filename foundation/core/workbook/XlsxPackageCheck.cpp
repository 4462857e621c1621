#include "workbook/XlsxPackageCheck.h"

#include "base/VexExceptions.h"

#include <QFile>
#include <QXmlStreamReader>

#include <minizip/unzip.h>

#include <array>
#include <memory>

namespace {

constexpr int ReadChunkBytes = 64 * 1024;
constexpr unsigned PartNameBytes = 1024;

[[noreturn]] void Refuse(const QString &TargetName, const QString &Why)
{
    throw EInOutError(QStringLiteral("Cannot write file \"%1\". %2 The file was left as it was.").arg(TargetName, Why), 0);
}

QString Damaged()
{
    return QStringLiteral("The workbook came out damaged (its zip directory cannot be read), probably because the "
                          "disk is full or the largest file size allowed was reached.");
}

QString PartMessage(const QString &Part, const QString &What)
{
    return QStringLiteral("The workbook's part \"%1\" came out %2, probably because the disk is full or the largest "
                          "file size allowed was reached.")
        .arg(Part, What);
}

bool IsXmlPart(const QString &Part)
{
    return Part.endsWith(QLatin1String(".xml"), Qt::CaseInsensitive) ||
           Part.endsWith(QLatin1String(".rels"), Qt::CaseInsensitive) ||
           Part.endsWith(QLatin1String(".vml"), Qt::CaseInsensitive);
}

// Follows an XML part as its bytes arrive.
class TXmlPartTracker
{
public:
    void Add(const QByteArray &Bytes)
    {
        if (HardError())
            return;
        m_reader.addData(Bytes);
        while (!m_reader.atEnd()) {
            switch (m_reader.readNext()) {
            case QXmlStreamReader::StartElement: ++m_depth; break;
            case QXmlStreamReader::EndElement:
                if (--m_depth == 0)
                    m_rootClosed = true;
                break;
            default: break;
            }
        }
    }
    // Empty once the root element has been closed without an error on the
    // way; else what is wrong. A part cut short waits for more data.
    QString Fault() const
    {
        if (HardError())
            return QStringLiteral("as invalid XML (%1 at line %2)").arg(m_reader.errorString()).arg(m_reader.lineNumber());
        return m_rootClosed ? QString() : QStringLiteral("incomplete");
    }

private:
    // An error more data cannot mend (PrematureEndOfDocumentError only says
    // that the data so far end inside the document).
    bool HardError() const
    {
        return m_reader.hasError() && m_reader.error() != QXmlStreamReader::PrematureEndOfDocumentError;
    }

    QXmlStreamReader m_reader;
    int m_depth = 0;
    bool m_rootClosed = false;
};

struct TZipCloser
{
    void operator()(void *Zip) const { unzClose(Zip); }
};

// Reads the current part to its end: empty when it is whole, else what is wrong.
QString PartFault(unzFile Zip, const unz_file_info64 &Info, bool Xml)
{
    if (unzOpenCurrentFile(Zip) != UNZ_OK)
        return QStringLiteral("unreadable");
    std::array<char, ReadChunkBytes> chunk;
    TXmlPartTracker xml;
    ZPOS64_T total = 0;
    int n = 0;
    while ((n = unzReadCurrentFile(Zip, chunk.data(), unsigned(chunk.size()))) > 0) {
        total += ZPOS64_T(n);
        if (Xml)
            xml.Add(QByteArray::fromRawData(chunk.data(), n));
    }
    // Closing checks the CRC of everything read.
    const int closed = unzCloseCurrentFile(Zip);
    if (n != 0 || closed != UNZ_OK || total != Info.uncompressed_size)
        return QStringLiteral("damaged");
    return Xml ? xml.Fault() : QString();
}

} // namespace

void CheckXlsxPackage(const QString &PackageFile, const QString &TargetName)
{
    const QByteArray path = QFile::encodeName(PackageFile);
    const std::unique_ptr<void, TZipCloser> zip(unzOpen64(path.constData()));
    if (!zip)
        Refuse(TargetName, Damaged());
    int parts = 0;
    for (int at = unzGoToFirstFile(zip.get()); at != UNZ_END_OF_LIST_OF_FILE; at = unzGoToNextFile(zip.get())) {
        unz_file_info64 info{};
        std::array<char, PartNameBytes> name{};
        if (at != UNZ_OK ||
            unzGetCurrentFileInfo64(zip.get(), &info, name.data(), PartNameBytes - 1, nullptr, 0, nullptr, 0) != UNZ_OK)
            Refuse(TargetName, Damaged());
        const QString part = QString::fromUtf8(name.data());
        const QString fault = PartFault(zip.get(), info, IsXmlPart(part));
        if (!fault.isEmpty())
            Refuse(TargetName, PartMessage(part, fault));
        ++parts;
    }
    if (parts == 0)
        Refuse(TargetName, Damaged());
}

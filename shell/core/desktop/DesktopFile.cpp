/*
 * Reads and writes the two ends of a desktop file: a fixed header, and a tail of window names
 * closed by the data file's date. Each reader takes fields in exactly the order its writer puts
 * them, so the two must change together. A stream that is not a desktop file makes
 * ReadDesktopHeader answer false, while impossible contents after a good signature throw.
 * ReadDesktopDataFile uses the header only to reach the data file's path, which is stored right
 * behind it.
 */
#include "desktop/DesktopFile.h"

#include "base/VexExceptions.h"
#include "storage/FileRoutines.h"
#include "storage/FileStream.h"
#include "storage/StreamRoutines.h"

#include <QFile>
#include <QFileInfo>
#include <QIODevice>

namespace {

// The signature is stored as one length byte followed by its Latin-1 characters, which limits it
// to 255 characters.
QByteArray signatureBytes()
{
    QByteArray bytes(1, char(DesktopFile::Signature.size()));
    bytes += DesktopFile::Signature.toLatin1();
    return bytes;
}

bool readFlag(QIODevice &Stream, const char *Name)
{
    // Only 0 and 1 are accepted, so a damaged or misaligned header is noticed here instead of
    // passing as true.
    const std::uint8_t value = ReadStreamByte(Stream);
    if (value > 1)
        throw EVexDataCorrupt(QStringLiteral("Corrupt desktop file: the flag \"%1\" holds the byte %2")
                                  .arg(QLatin1String(Name))
                                  .arg(value));
    return value == 1;
}

std::uint16_t readWord(QIODevice &Stream)
{
    // Words travel as signed 16-bit values with the same bits: 40000 is written as -25536 and
    // comes back as 40000.
    return std::uint16_t(ReadStreamInt16(Stream));
}

void writeWord(QIODevice &Stream, std::uint16_t Value)
{
    WriteStreamInt16(Stream, std::int16_t(Value));
}

} // namespace

std::uint16_t TDesktopHeader::CountedWindows() const
{
    // One window is counted unconditionally and the status window not at all, so the result runs
    // from 1 to 5.
    return std::uint16_t(1 + int(ResultsSaved) + int(GraphsSaved) + int(EditorSaved) + int(NotepadSaved));
}

int TDesktopHeader::ProgressTotal() const
{
    // With 5 windows, 3 results pages and a GraphPagesLess1 of 2 the total is 9.
    return int(WindowCount) + int(ResultsPages) + int(GraphPagesLess1) - 1;
}

void WriteDesktopHeader(QIODevice &Stream, const TDesktopHeader &Header)
{
    const QByteArray signature = signatureBytes();
    WriteStreamBytes(Stream, signature.constData(), signature.size());
    WriteStreamByte(Stream, Header.StatusSaved ? 1 : 0);
    WriteStreamByte(Stream, Header.ResultsSaved ? 1 : 0);
    writeWord(Stream, Header.ResultsPages);
    WriteStreamByte(Stream, Header.GraphsSaved ? 1 : 0);
    writeWord(Stream, Header.GraphPagesLess1);
    WriteStreamByte(Stream, Header.EditorSaved ? 1 : 0);
    WriteStreamByte(Stream, Header.NotepadSaved ? 1 : 0);
    writeWord(Stream, Header.WindowCount);
    writeWord(Stream, Header.Version);
}

bool ReadDesktopHeader(QIODevice &Stream, TDesktopHeader &Header)
{
    if (StreamBytesRemaining(Stream) < DesktopFile::HeaderBytes)
        return false;
    QByteArray signature(DesktopFile::SignatureBytes, '\0');
    ReadStreamBytes(Stream, signature.data(), signature.size());
    if (signature != signatureBytes())
        return false;
    // Fields go into a local copy first, so a flag that throws leaves the caller's Header
    // untouched.
    TDesktopHeader header;
    header.StatusSaved = readFlag(Stream, "status window");
    header.ResultsSaved = readFlag(Stream, "results");
    header.ResultsPages = readWord(Stream);
    header.GraphsSaved = readFlag(Stream, "graphs");
    header.GraphPagesLess1 = readWord(Stream);
    header.EditorSaved = readFlag(Stream, "data editor");
    header.NotepadSaved = readFlag(Stream, "notepad");
    header.WindowCount = readWord(Stream);
    header.Version = readWord(Stream);
    Header = header;
    return true;
}

void WriteDesktopTail(QIODevice &Stream, const QStringList &WindowOrder, double DataDate)
{
    // No count is written. The reader knows the names have ended when only the date's bytes
    // remain, so nothing may follow the date.
    for (const QString &name : WindowOrder)
        WriteStreamStr(Stream, name);
    WriteStreamDouble(Stream, DataDate);
}

void ReadDesktopTail(QIODevice &Stream, QStringList &WindowOrder, double &DataDate)
{
    QStringList names;
    // Peeking leaves the length in the stream, because ReadStreamStr reads it again with the name.
    while (StreamBytesRemaining(Stream) > DesktopFile::DateBytes) {
        // The length is checked before the name is read: it must leave the date.
        const QByteArray lengthBytes = Stream.peek(4);
        if (lengthBytes.size() != 4)
            throw EStreamError(QStringLiteral("Stream read error"));
        // The length is assembled lowest byte first, whatever the machine's byte order: 5 0 0 0
        // gives 5.
        const std::int32_t length = std::int32_t(quint32(quint8(lengthBytes[0])) | quint32(quint8(lengthBytes[1])) << 8 |
                                                 quint32(quint8(lengthBytes[2])) << 16 |
                                                 quint32(quint8(lengthBytes[3])) << 24);
        if (length < 0 || length > StreamBytesRemaining(Stream) - 4 - DesktopFile::DateBytes)
            throw EVexDataCorrupt(
                QStringLiteral("Corrupt desktop file: a window name of %1 bytes runs into the data file's date")
                    .arg(length));
        names << ReadStreamStr(Stream);
    }
    // The length check in the loop keeps the date's bytes free, so this catches a tail that was
    // too short from the start.
    if (StreamBytesRemaining(Stream) < DesktopFile::DateBytes)
        throw EVexDataCorrupt(QStringLiteral("Corrupt desktop file: the data file's date is missing"));
    DataDate = ReadStreamDouble(Stream);
    WindowOrder = names;
}

bool IsDesktopFileName(const QString &FileName)
{
    // The folder part is dropped first, so a dot in a directory name does not count as an
    // extension.
    const QString name = QFileInfo(FileName).fileName();
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot < 0)
        return false;
    // Four characters are compared, dot included, so a longer extension with the same beginning
    // also passes.
    return name.mid(dot).toLower().left(4) == DesktopFile::Extension;
}

bool ReadDesktopDataFile(const QString &FileName, QString &DataPath)
{
    try {
        std::unique_ptr<QFile> file = OpenForReading(FileName);
        TDesktopHeader header;
        if (!ReadDesktopHeader(*file, header))
            return false;
        QString path = ReadStreamStr(*file);
        LocateMovedFile(path, FileName);
        // DataPath is assigned only on success; after false it still holds the caller's value.
        DataPath = path;
        return true;
    } catch (const EVexError &) {
        // Errors of the EVexError family become a plain false; any other exception reaches the
        // caller.
        return false;
    }
}

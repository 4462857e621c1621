/*
 * Moves values between memory and a QIODevice in one fixed byte layout. The integer, double,
 * string, list and font forms build on one another and end in WriteStreamBytes and
 * ReadStreamBytes, which turn a short transfer into an exception. Lengths and counts pass through
 * CheckStreamCount before memory is reserved for them. No state is kept apart from the stream's
 * own position, so items must be read in the order they were written.
 */
#include "storage/StreamRoutines.h"

#include "text/Text8Codec.h"
#include "base/VexExceptions.h"

#include <QIODevice>
#include <QtEndian>

#include <cstring>

namespace {

[[noreturn]] void RaiseReadError()
{
    throw EStreamError(QStringLiteral("Stream read error"));
}

[[noreturn]] void RaiseWriteError()
{
    throw EStreamError(QStringLiteral("Stream write error"));
}

// Swaps the bytes only on a big-endian host, so a 32-bit 1 is stored as 01 00 00 00 on either
// kind.
template <typename T>
void WriteLittle(QIODevice &stream, T value)
{
    const T little = qToLittleEndian(value);
    WriteStreamBytes(stream, &little, sizeof little);
}

template <typename T>
T ReadLittle(QIODevice &stream)
{
    T little;
    ReadStreamBytes(stream, &little, sizeof little);
    return qFromLittleEndian(little);
}

} // namespace

qint64 StreamBytesRemaining(const QIODevice &Stream)
{
    // A sequential device has no meaningful size or position, so only the bytes already waiting
    // can be counted.
    if (Stream.isSequential())
        return Stream.bytesAvailable();
    // A position past the end counts as nothing remaining, not as a negative number.
    return qMax<qint64>(0, Stream.size() - Stream.pos());
}

void CheckStreamCount(const QIODevice &Stream, qint64 Count, qint64 MinItemBytes)
{
    const qint64 remaining = StreamBytesRemaining(Stream);
    // Dividing what remains avoids the overflow that Count * MinItemBytes could give. With 10
    // bytes left and items of 4, 10 / 4 is 2, so a count of 2 passes and 3 is refused. A
    // MinItemBytes of 0 leaves only the sign check.
    if (Count < 0 || (MinItemBytes > 0 && Count > remaining / MinItemBytes))
        throw EVexDataCorrupt(
            QStringLiteral("Corrupt stream: a count or length of %1 does not fit the %2 bytes that remain")
                .arg(Count)
                .arg(remaining));
}

std::int32_t ReadStreamCount(QIODevice &Stream, qint64 MinItemBytes)
{
    const std::int32_t count = ReadStreamInt32(Stream);
    CheckStreamCount(Stream, count, MinItemBytes);
    return count;
}

void WriteStreamBytes(QIODevice &Stream, const void *Data, qint64 Size)
{
    if (Size <= 0)
        return;
    if (Stream.write(static_cast<const char *>(Data), Size) != Size)
        RaiseWriteError();
}

void ReadStreamBytes(QIODevice &Stream, void *Data, qint64 Size)
{
    if (Size <= 0)
        return;
    // read may return fewer bytes, or -1 on failure; either differs from Size and raises, and Data
    // may then be partly filled.
    if (Stream.read(static_cast<char *>(Data), Size) != Size)
        RaiseReadError();
}

void WriteStreamInt32(QIODevice &Stream, std::int32_t Value) { WriteLittle(Stream, Value); }
std::int32_t ReadStreamInt32(QIODevice &Stream) { return ReadLittle<std::int32_t>(Stream); }
void WriteStreamInt16(QIODevice &Stream, std::int16_t Value) { WriteLittle(Stream, Value); }
std::int16_t ReadStreamInt16(QIODevice &Stream) { return ReadLittle<std::int16_t>(Stream); }
void WriteStreamByte(QIODevice &Stream, std::uint8_t Value) { WriteStreamBytes(Stream, &Value, 1); }

std::uint8_t ReadStreamByte(QIODevice &Stream)
{
    std::uint8_t value = 0;
    ReadStreamBytes(Stream, &value, 1);
    return value;
}

void WriteStreamDouble(QIODevice &Stream, double Value)
{
    std::uint64_t bits;
    // memcpy takes the bit pattern without breaking the aliasing rules, so the double travels as a
    // 64-bit integer in the same byte order as the others.
    std::memcpy(&bits, &Value, sizeof bits);
    WriteLittle(Stream, bits);
}

double ReadStreamDouble(QIODevice &Stream)
{
    const std::uint64_t bits = ReadLittle<std::uint64_t>(Stream);
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

void WriteStreamStrBytes(QIODevice &Stream, const QByteArray &Bytes)
{
    WriteStreamInt32(Stream, std::int32_t(Bytes.size()));
    WriteStreamBytes(Stream, Bytes.constData(), Bytes.size());
}

QByteArray ReadStreamStrBytes(QIODevice &Stream)
{
    const std::int32_t length = ReadStreamCount(Stream, 1);
    if (length == 0)
        return QByteArray("");
    QByteArray bytes(length, Qt::Uninitialized);
    ReadStreamBytes(Stream, bytes.data(), length);
    // All length bytes are consumed before the cut, so the stream stands at the next item even
    // when the text ends early.
    const qsizetype zero = bytes.indexOf('\0');
    if (zero >= 0)
        bytes.truncate(zero);
    return bytes;
}

void WriteStreamStr(QIODevice &Stream, const QString &S)
{
    WriteStreamStrBytes(Stream, Text8::Encode(S));
}

void ReadStreamStr(QIODevice &Stream, QString &S)
{
    // S is assigned only after the bytes are read and decoded, so a failed read leaves it
    // unchanged.
    S = Text8::Decode(ReadStreamStrBytes(Stream));
}

QString ReadStreamStr(QIODevice &Stream)
{
    QString s;
    ReadStreamStr(Stream, s);
    return s;
}

void WriteStreamStrings(QIODevice &Stream, const QStringList *List)
{
    WriteStreamInt32(Stream, List ? std::int32_t(List->size()) : 0);
    if (List)
        for (const QString &s : *List)
            WriteStreamStr(Stream, s);
}

void ReadStreamStrings(QIODevice &Stream, QStringList &List)
{
    List.clear();
    // Each string takes at least its 4-byte length, which bounds the count before reserve. List is
    // already cleared, so an error part way leaves just the strings read up to then.
    const std::int32_t count = ReadStreamCount(Stream, 4);
    List.reserve(count);
    for (std::int32_t i = 0; i < count; ++i)
        List.append(ReadStreamStr(Stream));
}

void WriteStreamFont(QIODevice &Stream, const TDRVFont &Font)
{
    WriteStreamStr(Stream, Font.Name);
    WriteStreamInt32(Stream, Font.Size);
    // Bits outside the four flags are dropped, because ReadStreamFont refuses a byte above their
    // sum, 15.
    WriteStreamByte(Stream, Font.Style & (fsBold | fsItalic | fsUnderline | fsStrikeOut));
}

void ReadStreamFont(QIODevice &Stream, TDRVFont &Font)
{
    // Works on a copy, so an error in a read or in the style check leaves Font untouched.
    TDRVFont font = Font;
    font.Name = ReadStreamStr(Stream);
    font.Size = ReadStreamInt32(Stream);
    const std::uint8_t style = ReadStreamByte(Stream);
    if (style > (fsBold | fsItalic | fsUnderline | fsStrikeOut))
        throw EVexDataCorrupt(QStringLiteral("Corrupt stream: font style byte %1 is out of range").arg(style));
    font.Style = style;
    Font = font;
}

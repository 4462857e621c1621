#include "storage/DynArrayStreams.h"

#include "base/VexExceptions.h"
#include "storage/StreamRoutines.h"

#include <QIODevice>
#include <QtEndian>

#include <cstring>
#include <limits>

namespace {

constexpr qint64 DoubleBytes = 8;
constexpr qint64 IntBytes = 4;

// Rows of no columns take no bytes in the stream, so their count cannot be
// checked against what remains; a larger count is taken as a corrupt stream.
constexpr std::int32_t MaxEmptyRows = 65536;

std::int32_t CountToWrite(std::size_t Count)
{
    if (Count > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()))
        throw ERangeError(QStringLiteral("Cannot write an array of %1 items to a stream").arg(Count));
    return static_cast<std::int32_t>(Count);
}

// Items are converted one by one so that the stream is little-endian on any
// host; on a little-endian host both loops compile to copies.
void WriteDoubles(QIODevice &Stream, const double *Values, std::size_t Count)
{
    QByteArray bytes(static_cast<qsizetype>(Count * DoubleBytes), Qt::Uninitialized);
    for (std::size_t i = 0; i < Count; ++i) {
        quint64 bits;
        std::memcpy(&bits, &Values[i], sizeof bits);
        qToLittleEndian(bits, bytes.data() + i * DoubleBytes);
    }
    WriteStreamBytes(Stream, bytes.constData(), bytes.size());
}

void ReadDoubles(QIODevice &Stream, double *Values, std::size_t Count)
{
    QByteArray bytes(static_cast<qsizetype>(Count * DoubleBytes), Qt::Uninitialized);
    ReadStreamBytes(Stream, bytes.data(), bytes.size());
    for (std::size_t i = 0; i < Count; ++i) {
        const quint64 bits = qFromLittleEndian<quint64>(bytes.constData() + i * DoubleBytes);
        std::memcpy(&Values[i], &bits, sizeof bits);
    }
}

} // namespace

void WriteDoubleArray(QIODevice &Stream, const TDRVDynArrayDouble &Array)
{
    WriteStreamInt32(Stream, CountToWrite(Array.size()));
    WriteDoubles(Stream, Array.data(), Array.size());
}

void ReadDoubleArray(QIODevice &Stream, TDRVDynArrayDouble &Array)
{
    const std::int32_t count = ReadStreamCount(Stream, DoubleBytes);
    TDRVDynArrayDouble values(static_cast<std::size_t>(count));
    ReadDoubles(Stream, values.data(), values.size());
    Array = std::move(values);
}

void WriteIntArray(QIODevice &Stream, const TDRVDynArrayInt &Array)
{
    WriteStreamInt32(Stream, CountToWrite(Array.size()));
    QByteArray bytes(static_cast<qsizetype>(Array.size() * IntBytes), Qt::Uninitialized);
    for (std::size_t i = 0; i < Array.size(); ++i)
        qToLittleEndian(Array[i], bytes.data() + i * IntBytes);
    WriteStreamBytes(Stream, bytes.constData(), bytes.size());
}

void ReadIntArray(QIODevice &Stream, TDRVDynArrayInt &Array)
{
    const std::int32_t count = ReadStreamCount(Stream, IntBytes);
    QByteArray bytes(static_cast<qsizetype>(count * IntBytes), Qt::Uninitialized);
    ReadStreamBytes(Stream, bytes.data(), bytes.size());
    TDRVDynArrayInt values(static_cast<std::size_t>(count));
    for (std::size_t i = 0; i < values.size(); ++i)
        values[i] = qFromLittleEndian<std::int32_t>(bytes.constData() + i * IntBytes);
    Array = std::move(values);
}

void Write2dDoubleArray(QIODevice &Stream, const TDRV2dDynArrayDouble &Array)
{
    // The form holds one column count for all rows; a ragged array would be
    // read back cut or shifted, so it is refused before anything is written.
    const std::size_t columns = Array.empty() ? 0 : Array.front().size();
    for (std::size_t r = 0; r < Array.size(); ++r)
        if (Array[r].size() != columns)
            throw ERangeError(QStringLiteral("Cannot write a table whose rows differ in length (row %1 has %2 "
                                             "values, row 1 has %3)")
                                  .arg(r + 1)
                                  .arg(Array[r].size())
                                  .arg(columns));
    const std::int32_t rowCount = CountToWrite(Array.size());
    const std::int32_t columnCount = CountToWrite(columns);
    WriteStreamInt32(Stream, rowCount);
    WriteStreamInt32(Stream, columnCount);
    for (const TDRVDynArrayDouble &row : Array)
        WriteDoubles(Stream, row.data(), row.size());
}

void Read2dDoubleArray(QIODevice &Stream, TDRV2dDynArrayDouble &Array)
{
    const std::int32_t rowCount = ReadStreamCount(Stream, 0);
    const std::int32_t columnCount = ReadStreamCount(Stream, 0);
    // Rows times columns in 64 bits: a 32-bit product of two hostile counts
    // can wrap round to a size the stream does hold.
    CheckStreamCount(Stream, qint64(rowCount) * columnCount, DoubleBytes);
    if (columnCount == 0 && rowCount > MaxEmptyRows)
        throw EVexDataCorrupt(QStringLiteral("Corrupt stream: %1 rows without values").arg(rowCount));

    TDRV2dDynArrayDouble rows(static_cast<std::size_t>(rowCount));
    for (TDRVDynArrayDouble &row : rows) {
        row.resize(static_cast<std::size_t>(columnCount));
        ReadDoubles(Stream, row.data(), row.size());
    }
    Array = std::move(rows);
}

// The saved-graph reader of desktop files and undo items: a chart's class
// name, then its block with data. The first byte picks the format version
// (0 .. 7), the rest is the stream. A graph that was read must write and read
// back at the current version; anything else must be refused with the
// program's own errors, without crashing or a large allocation (the block's
// counts are checked against the bytes that remain).
#include "FuzzSupport.h"
#include "base/VexExceptions.h"
#include "blocks/ChartClassTable.h"
#include "chart/ChartBlockStreams.h"

#include <QBuffer>

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    FuzzStartSilently();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size < 1)
        return 0;
    const auto version = static_cast<std::uint16_t>(data[0] % (ChartBlockVersion + 1));
    QByteArray bytes = FuzzBytes(data + 1, size - 1);
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    std::unique_ptr<TDRVBaseChart> chart;
    try {
        chart = ReadSavedGraph(buffer, version);
    } catch (const EVexError &) {
        return 0;
    }
    QByteArray written;
    QBuffer out(&written);
    out.open(QIODevice::WriteOnly);
    try {
        WriteSavedGraph(out, *chart);
    } catch (const EVexError &) {
        FuzzFail("a graph that was read cannot be written");
    }
    QBuffer in(&written);
    in.open(QIODevice::ReadOnly);
    try {
        (void)ReadSavedGraph(in, ChartBlockVersion);
    } catch (const EVexError &) {
        FuzzFail("a graph written again cannot be read");
    }
    if (!in.atEnd())
        FuzzFail("a graph written again is not read to its end");
    return 0;
}

// The saved-graph reader of desktop files and undo items: a chart's class
// name, then its block with data. The first byte picks the format version
// (0 .. 7), the rest is the stream. A graph that was read must write and read
// back at the current version; anything else must be refused with the
// program's own errors, without crashing or a large allocation (the block's
// counts are checked against the bytes that remain).
#include "FuzzSavedGraph.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    FuzzStartSilently();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::unique_ptr<TDRVBaseChart> chart = ReadFuzzedGraph(data, size);
    if (!chart)
        return 0;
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

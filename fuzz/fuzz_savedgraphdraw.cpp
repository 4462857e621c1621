// The saved-graph reader followed by the drawing, as a desktop or an undo
// item restores a graph and the graphs window shows it: the same input as
// fuzz_savedgraph (a version byte, then a chart's class name and its block
// with data). A graph the reader accepts must draw at the default page size
// and at a printer's size without undefined behaviour (the sanitizers stop
// on any) and without raising anything but the program's own errors.
#include "FuzzSavedGraph.h"
#include "chart/DRVBaseChart.h"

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
    // The graphs window's default page, then a letter page at 300 dpi.
    const struct
    {
        int Height;
        int Width;
        int PixelsPerInch;
    } sizes[] = {{392, 431, 96}, {3300, 2550, 300}};
    for (const auto &s : sizes) {
        try {
            chart->RenderTo(s.Height, s.Width, s.PixelsPerInch);
        } catch (const EVexError &) {
        } catch (const SilentAbort &) {
        }
    }
    return 0;
}

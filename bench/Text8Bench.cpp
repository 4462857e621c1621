#include "text/Text8Codec.h"

#include <benchmark/benchmark.h>

// Decoding a line of a data file: the per-string rule scans once for UTF-8.
static void BM_DecodeLatinLine(benchmark::State &state)
{
    const QByteArray line = QByteArray("\"Station\xB0 North\"\t12.5\t330.25\t07:15:00\t").repeated(8);
    for (auto _ : state)
        benchmark::DoNotOptimize(Text8::Decode(line));
    state.SetBytesProcessed(state.iterations() * line.size());
}
BENCHMARK(BM_DecodeLatinLine);

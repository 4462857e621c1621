// Filling 1,000,000 cases of an angle variable with von Mises values at
// kappa 2 and 30 and with uniform random angles, in one run. The run ends with
// the ratios of the von Mises fills to the uniform one.
#include "dataset/VexDataSet.h"
#include "operations/VariableFill.h"

#include "RatioReporter.h"

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

constexpr std::int32_t Cases = 1000000;

void RunFill(benchmark::State &state, TFillMode Mode, const char *Start, const char *Increment)
{
    TVex2Dat ds(vtAngles, Cases, QStringLiteral("Fill"));
    TFillDataParams p;
    p.FillMode = Mode;
    p.VarIndex = 1;
    p.StartRow = 1;
    p.EndRow = Cases;
    p.NumRows = Cases;
    p.StartValue = QString::fromLatin1(Start);
    p.Increment = QString::fromLatin1(Increment);
    for (auto _ : state) {
        FillVariable(ds, p, 20261216u);
        benchmark::DoNotOptimize(ds.GetVariable(1)->GetAsFloat(Cases));
    }
}

void BM_FillUniformAngles(benchmark::State &state)
{
    // Written with decimals: real angles, not whole degrees.
    RunFill(state, fmRandom, "0.0", "360.0");
}
BENCHMARK(BM_FillUniformAngles)->Unit(benchmark::kMillisecond);

void BM_FillVonMisesKappa2(benchmark::State &state)
{
    RunFill(state, fmVonMisesRandom, "90", "2");
}
BENCHMARK(BM_FillVonMisesKappa2)->Unit(benchmark::kMillisecond);

void BM_FillVonMisesKappa30(benchmark::State &state)
{
    RunFill(state, fmVonMisesRandom, "90", "30");
}
BENCHMARK(BM_FillVonMisesKappa30)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return RunBenchmarksWithRatios(
        argc, argv,
        {{"von Mises fill, kappa 2 / uniform angles", "BM_FillVonMisesKappa2", "BM_FillUniformAngles", 30.0},
         {"von Mises fill, kappa 30 / uniform angles", "BM_FillVonMisesKappa30", "BM_FillUniformAngles", 30.0}});
}

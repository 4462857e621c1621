#include "RatioReporter.h"

#include "basic/VexBasicStats.h"
#include "distributions/RunTimeRandom.h"
#include "distributions/VonMises.h"
#include "options/AnalysisOptions.h"
#include "variables/VexAngles.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <vector>

// Every single-sample statistic and one-sample test of a million angles,
// against one std::sort of the same angles: the statistics sort a copy once
// and must stay within a few sorts (every step O(n log n) or better).

namespace {

constexpr std::int32_t Cases = 1000000;

// A million von Mises angles (mean 200 degrees, kappa 2), degrees in [0, 360).
const std::vector<double> &Angles()
{
    static const std::vector<double> angles = [] {
        SetRandSeed(20261216);
        std::vector<double> a(Cases);
        for (double &x : a) {
            const double d = 200 + VonMisesRandom(2.0) * 180 / std::numbers::pi;
            x = std::fmod(d + 360, 360);
        }
        return a;
    }();
    return angles;
}

std::unique_ptr<TVexAngles> MakeVariable(double groupWidth)
{
    auto v = std::make_unique<TVexAngles>(nullptr, QStringLiteral("Angles"), Cases);
    const std::vector<double> &a = Angles();
    for (std::int32_t i = 1; i <= Cases; ++i) {
        // Grouped data are recorded at the class midpoints.
        const double x = groupWidth > 0 ? (std::floor(a[size_t(i - 1)] / groupWidth) + 0.5) * groupWidth
                                        : a[size_t(i - 1)];
        v->SetRawValue(i, x);
    }
    v->SetGroupWidth(groupWidth);
    return v;
}

TStatOptions Everything()
{
    TStatOptions options;
    options.MeanAng = options.LenVect = options.Conc = options.Variance = options.StdDev = true;
    options.StdErr = options.ConfInt = options.MedianAng = true;
    options.Rayl = options.VTest = options.RaoSpace = options.WatsonsU2 = options.Kuipers = options.ChiSq = true;
    return options;
}

void BM_StdSortAngles(benchmark::State &state)
{
    std::vector<double> work;
    for (auto _ : state) {
        work = Angles();
        std::sort(work.begin(), work.end());
        benchmark::DoNotOptimize(work.data());
    }
}
BENCHMARK(BM_StdSortAngles)->Unit(benchmark::kMillisecond);

// DistIndex 0 fits the uniform distribution, 1 the von Mises.
void RunBasicStats(benchmark::State &state, std::uint8_t dist)
{
    const auto v = MakeVariable(0);
    const TStatOptions options = Everything();
    for (auto _ : state) {
        TVexBasicStats stats(*v, nullptr, QString(), 180.0, dist, &options, 0);
        benchmark::DoNotOptimize(stats.MedianAngle());
        if (stats.WatsonU2() < 0 || stats.KuiperV() < 0 || stats.MedianAngle() < 0)
            state.SkipWithError("a test was not computed");
    }
}

void BM_BasicStatsUniformFit(benchmark::State &state)
{
    RunBasicStats(state, 0);
}
BENCHMARK(BM_BasicStatsUniformFit)->Unit(benchmark::kMillisecond);

void BM_BasicStatsVonMisesFit(benchmark::State &state)
{
    RunBasicStats(state, 1);
}
BENCHMARK(BM_BasicStatsVonMisesFit)->Unit(benchmark::kMillisecond);

// Grouped data: the chi-square test in place of the spacing and fit tests.
void BM_BasicStatsGrouped(benchmark::State &state)
{
    const auto v = MakeVariable(10);
    const TStatOptions options = Everything();
    for (auto _ : state) {
        TVexBasicStats stats(*v, nullptr, QString(), 180.0, 0, &options, 0);
        benchmark::DoNotOptimize(stats.ChiSquare());
        if (stats.ChiSquare() < 0)
            state.SkipWithError("the chi-square test was not computed");
    }
}
BENCHMARK(BM_BasicStatsGrouped)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    Angles(); // the sample is drawn before any timing
    return RunBenchmarksWithRatios(
        argc, argv,
        {{"all statistics, uniform fit / std::sort", "BM_BasicStatsUniformFit", "BM_StdSortAngles", 5.0},
         {"all statistics, von Mises fit / std::sort", "BM_BasicStatsVonMisesFit", "BM_StdSortAngles", 5.0},
         {"all statistics, grouped / std::sort", "BM_BasicStatsGrouped", "BM_StdSortAngles", 5.0}});
}

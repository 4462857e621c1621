#include "RatioReporter.h"

#include "distributions/RunTimeRandom.h"
#include "distributions/VonMises.h"
#include "secondorder/TwoSampleU2.h"
#include "secondorder/Vex2nd2SampStats.h"
#include "secondorder/Vex2ndStats.h"
#include "variables/VexAngles.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <vector>

// The second-order analyses of two sets of 500,000 vectors each, against one
// std::sort of all their directions: every test is O(N log N) (Moore's ranks
// and the two-sample U² sort once). Besides its one or two sorts, each
// analysis makes a few passes of sines and cosines over the vectors (the sums,
// the centred directions, the paired differences), hence a target of 8 sorts.

namespace {

constexpr std::int32_t CasesPerSet = 500000;

struct TSet {
    std::vector<double> Directions;
    std::vector<double> Lengths;
};

// Von Mises directions (kappa 2) about Mean degrees, lengths uniform in (0, 1).
TSet MakeSet(double Mean, unsigned Seed)
{
    SetRandSeed(Seed);
    TSet set;
    for (std::int32_t i = 0; i < CasesPerSet; ++i) {
        const double d = Mean + VonMisesRandom(2.0) * 180 / std::numbers::pi;
        set.Directions.push_back(std::fmod(d + 720, 360));
        set.Lengths.push_back(UniformRandom());
    }
    return set;
}

const TSet &First()
{
    static const TSet set = MakeSet(200, 20261216);
    return set;
}

const TSet &Second()
{
    static const TSet set = MakeSet(215, 20261217);
    return set;
}

struct TVariables {
    std::unique_ptr<TVexAngles> Directions;
    std::unique_ptr<TVexFloat> Lengths;
};

TVariables MakeVariables(const TSet &Set)
{
    TVariables v{std::make_unique<TVexAngles>(nullptr, QStringLiteral("Means"), CasesPerSet),
                 std::make_unique<TVexFloat>(nullptr, QStringLiteral("Rs"), CasesPerSet)};
    for (std::int32_t i = 1; i <= CasesPerSet; ++i) {
        v.Directions->SetRawValue(i, Set.Directions[std::size_t(i - 1)]);
        v.Lengths->SetRawValue(i, Set.Lengths[std::size_t(i - 1)]);
    }
    return v;
}

void BM_StdSortDirections(benchmark::State &state)
{
    std::vector<double> all = First().Directions;
    all.insert(all.end(), Second().Directions.begin(), Second().Directions.end());
    std::vector<double> work;
    for (auto _ : state) {
        work = all;
        std::sort(work.begin(), work.end());
        benchmark::DoNotOptimize(work.data());
    }
}
BENCHMARK(BM_StdSortDirections)->Unit(benchmark::kMillisecond);

// Hotelling's two-sample test, the nonparametric U² and the paired tests,
// filling included.
void BM_TwoSampleSecondOrder(benchmark::State &state)
{
    const TVariables a = MakeVariables(First());
    const TVariables b = MakeVariables(Second());
    for (auto _ : state) {
        TVex2nd2SampStats stats(false);
        stats.AddSamples(*a.Directions, *b.Directions, *a.Lengths, *b.Lengths);
        stats.Compute();
        benchmark::DoNotOptimize(stats.U2());
        if (stats.U2() < 0 || stats.HotellingF() < 0 || stats.PairedF() < 0)
            state.SkipWithError("a test was not computed");
    }
}
BENCHMARK(BM_TwoSampleSecondOrder)->Unit(benchmark::kMillisecond);

// The filling alone: copying two million values into the result's variables.
void BM_TwoSampleFill(benchmark::State &state)
{
    const TVariables a = MakeVariables(First());
    const TVariables b = MakeVariables(Second());
    for (auto _ : state) {
        TVex2nd2SampStats stats(false);
        stats.AddSamples(*a.Directions, *b.Directions, *a.Lengths, *b.Lengths);
        benchmark::DoNotOptimize(stats.N1());
    }
}
BENCHMARK(BM_TwoSampleFill)->Unit(benchmark::kMillisecond);

// The grand mean, Hotelling's and Moore's tests and the limits of one set of
// all 1,000,000 vectors.
void BM_OneSampleSecondOrder(benchmark::State &state)
{
    const TVariables a = MakeVariables(First());
    const TVariables b = MakeVariables(Second());
    for (auto _ : state) {
        TVex2ndStats stats(false);
        stats.AddVariables(*a.Directions, *a.Lengths);
        stats.AddVariables(*b.Directions, *b.Lengths);
        stats.Compute();
        benchmark::DoNotOptimize(stats.MooreR());
        if (stats.MooreR() < 0 || stats.HotellingF() < 0)
            state.SkipWithError("a test was not computed");
    }
}
BENCHMARK(BM_OneSampleSecondOrder)->Unit(benchmark::kMillisecond);

void BM_WatsonTwoSampleU2(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(WatsonTwoSampleU2(First().Directions, Second().Directions));
}
BENCHMARK(BM_WatsonTwoSampleU2)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return RunBenchmarksWithRatios(
        argc, argv,
        {{"two-sample second order / std::sort", "BM_TwoSampleSecondOrder", "BM_StdSortDirections", 8.0},
         {"one-sample second order / std::sort", "BM_OneSampleSecondOrder", "BM_StdSortDirections", 8.0},
         {"two-sample filling only / std::sort", "BM_TwoSampleFill", "BM_StdSortDirections", 0},
         {"two-sample U2 / std::sort", "BM_WatsonTwoSampleU2", "BM_StdSortDirections", 2.0}});
}

#include "RatioReporter.h"

#include "basic/VexBasicStats.h"
#include "distributions/RunTimeRandom.h"
#include "distributions/VonMises.h"
#include "multisample/MultisampleTests.h"
#include "variables/VexAngles.h"

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

// The multisample and paired tests of two variables of 500,000 angles each,
// timed as the user waits for them: the two samples made from the variables
// (as the multisample command makes them: no options, every case), the test,
// and the result freed with its samples. The baseline is one std::sort of all
// the angles, in the same run. Making the two samples alone is timed too, to
// show how the cost divides.
//
// Every iteration runs on fresh memory, as a user's first test does: glibc
// keeps blocks above its mmap threshold out of the heap and, once such a
// block is freed, raises the threshold so that later blocks of that size come
// from memory already paged in. Pinning the thresholds at their defaults
// makes every large block a fresh mapping that is paged in again.

namespace {

constexpr std::int32_t CasesPerSample = 500000;

// glibc's defaults for the two thresholds (bytes).
constexpr int DefaultMmapThreshold = 128 * 1024;
constexpr int DefaultTrimThreshold = 128 * 1024;

// Von Mises angles (kappa 2) about Mean degrees, in [0, 360).
std::vector<double> Draw(double Mean)
{
    std::vector<double> a(CasesPerSample);
    for (double &x : a)
        x = std::fmod(Mean + VonMisesRandom(2.0) * 180 / std::numbers::pi + 720, 360);
    return a;
}

const std::vector<double> &First()
{
    static const std::vector<double> a = [] {
        SetRandSeed(20261216);
        return Draw(200);
    }();
    return a;
}

const std::vector<double> &Second()
{
    static const std::vector<double> a = [] {
        First();
        return Draw(210);
    }();
    return a;
}

std::unique_ptr<TVexAngles> MakeVariable(const std::vector<double> &Values, const QString &Name)
{
    auto v = std::make_unique<TVexAngles>(nullptr, Name, CasesPerSample);
    for (std::int32_t i = 1; i <= CasesPerSample; ++i)
        v->SetRawValue(i, Values[std::size_t(i - 1)]);
    return v;
}

struct TVariables {
    std::unique_ptr<TVexAngles> A = MakeVariable(First(), QStringLiteral("A"));
    std::unique_ptr<TVexAngles> B = MakeVariable(Second(), QStringLiteral("B"));
};

const TVariables &Variables()
{
    static const TVariables v;
    return v;
}

TPairTestSamples MakeSamples()
{
    TPairTestSamples samples;
    samples.push_back(std::make_unique<TVexBasicStats>(*Variables().A, nullptr, QString(), 0.0, 0, nullptr, 0));
    samples.push_back(std::make_unique<TVexBasicStats>(*Variables().B, nullptr, QString(), 0.0, 0, nullptr, 0));
    return samples;
}

void BM_StdSortAngles(benchmark::State &state)
{
    std::vector<double> work;
    for (auto _ : state) {
        state.PauseTiming();
        work = First();
        work.insert(work.end(), Second().begin(), Second().end());
        state.ResumeTiming();
        std::sort(work.begin(), work.end());
        benchmark::DoNotOptimize(work.data());
    }
}
BENCHMARK(BM_StdSortAngles)->Unit(benchmark::kMillisecond);

void BM_MakeSamples(benchmark::State &state)
{
    for (auto _ : state) {
        TPairTestSamples samples = MakeSamples();
        benchmark::DoNotOptimize(samples.back()->SumCos());
    }
}
BENCHMARK(BM_MakeSamples)->Unit(benchmark::kMillisecond);

// Makes the samples and runs the test TResult made by Make on them, then
// frees both; Value reads its statistic, which must have been computed.
template <class TMake, class TValue>
void RunTest(benchmark::State &state, TMake Make, TValue Value)
{
    for (auto _ : state) {
        auto result = Make(MakeSamples());
        const double value = Value(*result);
        benchmark::DoNotOptimize(value);
        result.reset();
        if (value < 0) {
            state.SkipWithError("the test was not computed");
            break;
        }
    }
}

void BM_WatsonWilliams(benchmark::State &state)
{
    RunTest(
        state, [](TPairTestSamples s) { return std::make_unique<TFTestResult>(std::move(s)); },
        [](const TFTestResult &r) { return r.F(); });
}
BENCHMARK(BM_WatsonWilliams)->Unit(benchmark::kMillisecond);

void BM_ChiSquare(benchmark::State &state)
{
    RunTest(
        state, [](TPairTestSamples s) { return std::make_unique<TChiTestResult>(false, std::move(s), 10); },
        [](const TChiTestResult &r) { return r.ChiSquare(); });
}
BENCHMARK(BM_ChiSquare)->Unit(benchmark::kMillisecond);

void BM_MardiaWatsonWheeler(benchmark::State &state)
{
    RunTest(
        state, [](TPairTestSamples s) { return std::make_unique<TMWWTestResult>(std::move(s)); },
        [](const TMWWTestResult &r) { return r.W(); });
}
BENCHMARK(BM_MardiaWatsonWheeler)->Unit(benchmark::kMillisecond);

void BM_WatsonU2TwoSample(benchmark::State &state)
{
    RunTest(
        state, [](TPairTestSamples s) { return std::make_unique<TWatsonU2TestResult>(std::move(s)); },
        [](const TWatsonU2TestResult &r) { return r.U2(); });
}
BENCHMARK(BM_WatsonU2TwoSample)->Unit(benchmark::kMillisecond);

void BM_PairedTests(benchmark::State &state)
{
    RunTest(
        state, [](TPairTestSamples s) { return std::make_unique<THotellingMoorePairedTestResult>(std::move(s)); },
        [](const THotellingMoorePairedTestResult &r) { return r.MooreR(); });
}
BENCHMARK(BM_PairedTests)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    mallopt(M_MMAP_THRESHOLD, DefaultMmapThreshold);
    mallopt(M_TRIM_THRESHOLD, DefaultTrimThreshold);
    Variables(); // the angles are drawn before any timing
    return RunBenchmarksWithRatios(
        argc, argv,
        // Targets hold what was measured with room to spare. On fresh memory
        // the samples alone (a copy of each variable and its sums) cost more
        // than the sort; the rank tests add a sorted copy of each sample, the
        // paired tests their own vectors of differences and Moore's ranking.
        {{"making the two samples / std::sort", "BM_MakeSamples", "BM_StdSortAngles", 0},
         {"Watson-Williams F / std::sort", "BM_WatsonWilliams", "BM_StdSortAngles", 2.5},
         {"chi-squared / std::sort", "BM_ChiSquare", "BM_StdSortAngles", 2.5},
         {"Mardia-Watson-Wheeler / std::sort", "BM_MardiaWatsonWheeler", "BM_StdSortAngles", 4.5},
         {"two-sample U2 / std::sort", "BM_WatsonU2TwoSample", "BM_StdSortAngles", 4.5},
         {"Hotelling and Moore paired / std::sort", "BM_PairedTests", "BM_StdSortAngles", 7.0}});
}

#include "RatioReporter.h"

#include "basic/VexBasicStats.h"
#include "distributions/RunTimeRandom.h"
#include "distributions/VonMises.h"
#include "multisample/MultisampleTests.h"
#include "variables/VexAngles.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

// The multisample and paired tests of two samples of 500,000 angles each,
// against one std::sort of all the angles. The samples are made (sorted,
// summed) outside the timing: each test's own work is measured. The
// uniform-scores and U² tests rank the pooled angles and must stay within a
// few sorts; the others are linear.

namespace {

constexpr std::int32_t CasesPerSample = 500000;
// Fixed, because making the samples (outside the timing) costs far more than
// the quicker tests: the library would otherwise run those very many times.
constexpr benchmark::IterationCount TestIterations = 10;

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
        work = First();
        work.insert(work.end(), Second().begin(), Second().end());
        std::sort(work.begin(), work.end());
        benchmark::DoNotOptimize(work.data());
    }
}
BENCHMARK(BM_StdSortAngles)->Unit(benchmark::kMillisecond);

// Runs the test TResult made by Make on freshly made samples; Value reads its
// statistic, which must have been computed.
template <class TMake, class TValue>
void RunTest(benchmark::State &state, TMake Make, TValue Value)
{
    for (auto _ : state) {
        state.PauseTiming();
        TPairTestSamples samples = MakeSamples();
        state.ResumeTiming();
        auto result = Make(std::move(samples));
        benchmark::DoNotOptimize(Value(*result));
        state.PauseTiming();
        if (Value(*result) < 0)
            state.SkipWithError("the test was not computed");
        // The samples are freed outside the timing.
        result.reset();
        state.ResumeTiming();
    }
}

void BM_WatsonWilliams(benchmark::State &state)
{
    RunTest(
        state, [](TPairTestSamples s) { return std::make_unique<TFTestResult>(std::move(s)); },
        [](const TFTestResult &r) { return r.F(); });
}
BENCHMARK(BM_WatsonWilliams)->Unit(benchmark::kMillisecond)->Iterations(TestIterations);

void BM_ChiSquare(benchmark::State &state)
{
    RunTest(
        state, [](TPairTestSamples s) { return std::make_unique<TChiTestResult>(false, std::move(s), 10); },
        [](const TChiTestResult &r) { return r.ChiSquare(); });
}
BENCHMARK(BM_ChiSquare)->Unit(benchmark::kMillisecond)->Iterations(TestIterations);

void BM_MardiaWatsonWheeler(benchmark::State &state)
{
    RunTest(
        state, [](TPairTestSamples s) { return std::make_unique<TMWWTestResult>(std::move(s)); },
        [](const TMWWTestResult &r) { return r.W(); });
}
BENCHMARK(BM_MardiaWatsonWheeler)->Unit(benchmark::kMillisecond)->Iterations(TestIterations);

void BM_WatsonU2TwoSample(benchmark::State &state)
{
    RunTest(
        state, [](TPairTestSamples s) { return std::make_unique<TWatsonU2TestResult>(std::move(s)); },
        [](const TWatsonU2TestResult &r) { return r.U2(); });
}
BENCHMARK(BM_WatsonU2TwoSample)->Unit(benchmark::kMillisecond)->Iterations(TestIterations);

void BM_PairedTests(benchmark::State &state)
{
    RunTest(
        state, [](TPairTestSamples s) { return std::make_unique<THotellingMoorePairedTestResult>(std::move(s)); },
        [](const THotellingMoorePairedTestResult &r) { return r.MooreR(); });
}
BENCHMARK(BM_PairedTests)->Unit(benchmark::kMillisecond)->Iterations(TestIterations);

} // namespace

int main(int argc, char **argv)
{
    Variables(); // the samples are drawn before any timing
    return RunBenchmarksWithRatios(
        argc, argv,
        {{"Watson-Williams F / std::sort", "BM_WatsonWilliams", "BM_StdSortAngles", 0.5},
         {"chi-squared / std::sort", "BM_ChiSquare", "BM_StdSortAngles", 1.0},
         {"Mardia-Watson-Wheeler / std::sort", "BM_MardiaWatsonWheeler", "BM_StdSortAngles", 3.0},
         {"two-sample U2 / std::sort", "BM_WatsonU2TwoSample", "BM_StdSortAngles", 3.0},
         {"Hotelling and Moore paired / std::sort", "BM_PairedTests", "BM_StdSortAngles", 3.0}});
}

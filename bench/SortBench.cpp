// Sorting a data set of 1,000,000 cases by two keys (an angle with many
// ties, then a linear value), with a third variable following its cases,
// against one std::stable_sort of the key pairs. The run ends with the ratio.
#include "dataset/VexDataSet.h"
#include "variables/VexFloat.h"

#include "RatioReporter.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <random>
#include <utility>
#include <vector>

namespace {

constexpr std::int32_t Cases = 1000000;

struct TKeys
{
    std::vector<double> First;  // whole degrees: many ties
    std::vector<double> Second; // continuous
    std::vector<double> Other;
    TKeys()
    {
        std::mt19937 random(20261216);
        std::uniform_int_distribution<int> degrees(0, 359);
        std::uniform_real_distribution<double> linear(0, 1000);
        for (std::int32_t i = 0; i < Cases; ++i) {
            First.push_back(degrees(random));
            Second.push_back(linear(random));
            Other.push_back(i);
        }
    }
};

const TKeys &Keys()
{
    static const TKeys keys;
    return keys;
}

void Load(TVexFloat &V, const std::vector<double> &Values)
{
    std::copy(Values.begin(), Values.end(), V.Values().Data());
    V.SetAllMissingDirty(true);
}

void BM_SortCasesTwoKeys(benchmark::State &state)
{
    TVex2Dat data;
    auto *first = dynamic_cast<TVexFloat *>(data.AddVariable(vtAngles, QStringLiteral("Direction"), -1, Cases));
    auto *second = dynamic_cast<TVexFloat *>(data.AddVariable(vtLinear, QStringLiteral("Distance"), -1, Cases));
    auto *other = dynamic_cast<TVexFloat *>(data.AddVariable(vtLinear, QStringLiteral("Id"), -1, Cases));
    for (auto _ : state) {
        state.PauseTiming();
        Load(*first, Keys().First);
        Load(*second, Keys().Second);
        Load(*other, Keys().Other);
        state.ResumeTiming();
        data.SortCases(1, 2, true, true, -1, -1);
    }
    const double *d = first->Values().Data();
    if (!std::is_sorted(d, d + Cases))
        state.SkipWithError("not sorted");
}
BENCHMARK(BM_SortCasesTwoKeys)->Unit(benchmark::kMillisecond);

void BM_StableSortKeyPairs(benchmark::State &state)
{
    std::vector<std::pair<double, double>> pairs(static_cast<size_t>(Cases));
    for (auto _ : state) {
        state.PauseTiming();
        for (size_t i = 0; i < pairs.size(); ++i)
            pairs[i] = {Keys().First[i], Keys().Second[i]};
        state.ResumeTiming();
        std::stable_sort(pairs.begin(), pairs.end(), [](const auto &a, const auto &b) {
            return a.first < b.first || (!(b.first < a.first) && a.second < b.second);
        });
        benchmark::DoNotOptimize(pairs.data());
    }
}
BENCHMARK(BM_StableSortKeyPairs)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return RunBenchmarksWithRatios(
        argc, argv,
        {{"sorting by two keys / std::stable_sort of the keys", "BM_SortCasesTwoKeys", "BM_StableSortKeyPairs", 3.0}});
}

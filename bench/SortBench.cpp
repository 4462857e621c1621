// Sorting a data set by two keys (an angle in whole degrees, with many ties,
// then a linear value) with a third variable following its cases, against
// the same work done the plain way: a stable sort of an index permutation by
// the two keys, then every column gathered once through it. Both move the
// same three columns of the same data; the timed region is the sort a user
// waits for (putting the unsorted values back is not timed). Sizes from 10^5
// to 2 x 10^7 cases; the ratio at 2 x 10^7 has a target (within 2x), and the
// growth per decade shows whether either side leaves the caches worse.
#include "dataset/VexDataSet.h"
#include "variables/VexFloat.h"

#include "RatioReporter.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <numeric>
#include <random>
#include <vector>

namespace {

constexpr std::int64_t Largest = 20000000;

// The columns of the largest size; smaller sizes use their first cases.
struct TColumns
{
    std::vector<double> First;  // whole degrees: many ties
    std::vector<double> Second; // continuous
    std::vector<double> Other;
    TColumns()
    {
        std::mt19937 random(20261216);
        std::uniform_int_distribution<int> degrees(0, 359);
        std::uniform_real_distribution<double> linear(0, 1000);
        First.resize(Largest);
        Second.resize(Largest);
        Other.resize(Largest);
        for (std::int64_t i = 0; i < Largest; ++i) {
            First[size_t(i)] = degrees(random);
            Second[size_t(i)] = linear(random);
            Other[size_t(i)] = double(i);
        }
    }
};

const TColumns &Columns()
{
    static const TColumns columns;
    return columns;
}

void Load(double *To, const std::vector<double> &Values, std::int32_t N)
{
    std::copy(Values.begin(), Values.begin() + N, To);
}

void BM_SortCasesTwoKeys(benchmark::State &state)
{
    const auto n = std::int32_t(state.range(0));
    TVex2Dat data;
    auto *first = dynamic_cast<TVexFloat *>(data.AddVariable(vtAngles, QStringLiteral("Direction"), -1, n));
    auto *second = dynamic_cast<TVexFloat *>(data.AddVariable(vtLinear, QStringLiteral("Distance"), -1, n));
    auto *other = dynamic_cast<TVexFloat *>(data.AddVariable(vtLinear, QStringLiteral("Id"), -1, n));
    for (auto _ : state) {
        state.PauseTiming();
        Load(first->Values().Data(), Columns().First, n);
        Load(second->Values().Data(), Columns().Second, n);
        Load(other->Values().Data(), Columns().Other, n);
        for (TVexFloat *v : {first, second, other})
            v->SetAllMissingDirty(true);
        state.ResumeTiming();
        data.SortCases(1, 2, true, true, -1, -1);
        benchmark::DoNotOptimize(other->Values().Data());
        benchmark::ClobberMemory();
    }
    const double *d = first->Values().Data();
    if (!std::is_sorted(d, d + n))
        state.SkipWithError("not sorted");
}

// The plain way: the index permutation sorted stably by the two keys, then
// each of the three columns gathered once into a scratch and copied back.
void BM_IndexSortGather(benchmark::State &state)
{
    const auto n = size_t(state.range(0));
    std::vector<double> first(n), second(n), other(n);
    std::vector<std::int32_t> order(n);
    std::unique_ptr<double[]> scratch(new double[n]);
    for (auto _ : state) {
        state.PauseTiming();
        Load(first.data(), Columns().First, std::int32_t(n));
        Load(second.data(), Columns().Second, std::int32_t(n));
        Load(other.data(), Columns().Other, std::int32_t(n));
        state.ResumeTiming();
        std::iota(order.begin(), order.end(), 0);
        std::stable_sort(order.begin(), order.end(), [&](std::int32_t a, std::int32_t b) {
            return first[size_t(a)] < first[size_t(b)] ||
                   (!(first[size_t(b)] < first[size_t(a)]) && second[size_t(a)] < second[size_t(b)]);
        });
        for (std::vector<double> *column : {&first, &second, &other}) {
            double *c = column->data();
            for (size_t k = 0; k < n; ++k)
                scratch[k] = c[order[k]];
            std::copy(scratch.get(), scratch.get() + n, c);
        }
        benchmark::DoNotOptimize(other.data());
        benchmark::ClobberMemory();
    }
    if (!std::is_sorted(first.begin(), first.end()))
        state.SkipWithError("not sorted");
}

void Sizes(benchmark::internal::Benchmark *b)
{
    b->Arg(100000)->Arg(1000000)->Arg(10000000)->Arg(Largest)->Unit(benchmark::kMillisecond);
}
BENCHMARK(BM_SortCasesTwoKeys)->Apply(Sizes);
BENCHMARK(BM_IndexSortGather)->Apply(Sizes);

} // namespace

int main(int argc, char **argv)
{
    return RunBenchmarksWithRatios(
        argc, argv,
        {
            {"two keys / index sort + gather, 10^5", "BM_SortCasesTwoKeys/100000", "BM_IndexSortGather/100000", 0},
            {"two keys / index sort + gather, 10^6", "BM_SortCasesTwoKeys/1000000", "BM_IndexSortGather/1000000", 0},
            {"two keys / index sort + gather, 10^7", "BM_SortCasesTwoKeys/10000000", "BM_IndexSortGather/10000000",
             0},
            {"two keys / index sort + gather, 2x10^7", "BM_SortCasesTwoKeys/20000000",
             "BM_IndexSortGather/20000000", 2.0},
            {"two keys, growth 10^5 -> 10^6", "BM_SortCasesTwoKeys/1000000", "BM_SortCasesTwoKeys/100000", 0},
            {"two keys, growth 10^6 -> 10^7", "BM_SortCasesTwoKeys/10000000", "BM_SortCasesTwoKeys/1000000", 0},
            {"index sort + gather, growth 10^5 -> 10^6", "BM_IndexSortGather/1000000", "BM_IndexSortGather/100000",
             0},
            {"index sort + gather, growth 10^6 -> 10^7", "BM_IndexSortGather/10000000",
             "BM_IndexSortGather/1000000", 0},
        });
}

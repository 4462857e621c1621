// Sorting and streaming of huge arrays at the size of a large data set.
// Every sort benchmark first copies the same unsorted values into place, so
// the copy costs the same in each and the sorts compare directly.
#include "storage/HugeArray.h"

#include <QBuffer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <vector>

namespace {

constexpr std::int32_t Items = 1000000;

const std::vector<double> &Unsorted()
{
    static const std::vector<double> values = [] {
        std::mt19937_64 rng(12345);
        std::uniform_real_distribution<double> uniform(0.0, 360.0);
        std::vector<double> v(Items);
        for (double &x : v)
            x = uniform(rng);
        return v;
    }();
    return values;
}

void Refill(THugeDoubleArray &array)
{
    std::memcpy(array.Data(), Unsorted().data(), Unsorted().size() * sizeof(double));
}

void BM_HugeQuickSort(benchmark::State &state)
{
    THugeDoubleArray array(Items);
    for (auto _ : state) {
        Refill(array);
        array.QuickSort(nullptr, false);
        benchmark::DoNotOptimize(array.Data());
    }
}
BENCHMARK(BM_HugeQuickSort)->Unit(benchmark::kMillisecond);

void BM_HugeQuickSortWithPerm(benchmark::State &state)
{
    THugeDoubleArray array(Items);
    THugeLongIntArray perm(Items);
    for (auto _ : state) {
        Refill(array);
        array.QuickSort(&perm, true);
        benchmark::DoNotOptimize(perm.Data());
    }
}
BENCHMARK(BM_HugeQuickSortWithPerm)->Unit(benchmark::kMillisecond);

void BM_StdSort(benchmark::State &state)
{
    THugeDoubleArray array(Items);
    for (auto _ : state) {
        Refill(array);
        std::sort(array.Data(), array.Data() + Items);
        benchmark::DoNotOptimize(array.Data());
    }
}
BENCHMARK(BM_StdSort)->Unit(benchmark::kMillisecond);

void BM_HugeMergeSort(benchmark::State &state)
{
    THugeDoubleArray array(Items);
    for (auto _ : state) {
        Refill(array);
        array.MergeSort(nullptr, 1, Items, false, true, true);
        benchmark::DoNotOptimize(array.Data());
    }
}
BENCHMARK(BM_HugeMergeSort)->Unit(benchmark::kMillisecond);

void BM_HugeMergeSortWithPerm(benchmark::State &state)
{
    THugeDoubleArray array(Items);
    THugeLongIntArray perm(Items);
    for (auto _ : state) {
        Refill(array);
        array.MergeSort(&perm, 1, Items, true, true, true);
        benchmark::DoNotOptimize(perm.Data());
    }
}
BENCHMARK(BM_HugeMergeSortWithPerm)->Unit(benchmark::kMillisecond);

void BM_StdStableSort(benchmark::State &state)
{
    THugeDoubleArray array(Items);
    for (auto _ : state) {
        Refill(array);
        std::stable_sort(array.Data(), array.Data() + Items);
        benchmark::DoNotOptimize(array.Data());
    }
}
BENCHMARK(BM_StdStableSort)->Unit(benchmark::kMillisecond);

void BM_SaveToStream(benchmark::State &state)
{
    THugeDoubleArray array(Items);
    Refill(array);
    QByteArray bytes;
    bytes.reserve(4 + Items * 8);
    for (auto _ : state) {
        bytes.resize(0);
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        array.SaveToStream(buffer);
        benchmark::DoNotOptimize(bytes.data());
    }
    state.SetBytesProcessed(state.iterations() * (4 + qint64(Items) * 8));
}
BENCHMARK(BM_SaveToStream)->Unit(benchmark::kMillisecond);

void BM_LoadFromStream(benchmark::State &state)
{
    THugeDoubleArray source(Items);
    Refill(source);
    QByteArray bytes;
    {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        source.SaveToStream(buffer);
    }
    THugeDoubleArray array;
    for (auto _ : state) {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        array.LoadFromStream(buffer);
        benchmark::DoNotOptimize(array.Data());
    }
    state.SetBytesProcessed(state.iterations() * bytes.size());
}
BENCHMARK(BM_LoadFromStream)->Unit(benchmark::kMillisecond);

} // namespace

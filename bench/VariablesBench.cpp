// A large angle variable read from and written to data-file texts, and
// sorted, against the bare work underneath: one strtod per text and one
// std::sort of the same values. The run ends with the ratios.
//
// Global operator new is counted, so that each benchmark also reports the
// heap allocations it makes per case ("allocs/case"): the store itself must
// make none while it is filled and sorted.
#include "variables/VexAngles.h"
#include "variables/VariableServices.h"

#include "values/FormatSettings.h"

#include "RatioReporter.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <new>
#include <random>
#include <string>
#include <vector>

namespace {

std::atomic<long long> g_allocations{0};

} // namespace

void *operator new(std::size_t size)
{
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void *p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}

void operator delete(void *p) noexcept
{
    std::free(p);
}

void operator delete(void *p, std::size_t) noexcept
{
    std::free(p);
}

namespace {

constexpr std::int32_t Cases = 1000000;

struct TTexts
{
    std::vector<QString> tokens;    // what the data-file reader hands over
    std::vector<std::string> bytes; // the same texts for strtod
    std::vector<double> values;     // the numbers they hold
};

// Angles with three decimals, as a data file holds them.
const TTexts &Texts()
{
    static const TTexts texts = [] {
        TTexts t;
        std::mt19937_64 rng(20240229);
        std::uniform_real_distribution<double> uniform(0.0, 360.0);
        t.tokens.reserve(Cases);
        t.bytes.reserve(Cases);
        t.values.reserve(Cases);
        char buffer[32];
        for (std::int32_t i = 0; i < Cases; ++i) {
            std::snprintf(buffer, sizeof buffer, "%.3f", uniform(rng));
            t.bytes.emplace_back(buffer);
            t.tokens.push_back(QString::fromLatin1(buffer));
            t.values.push_back(std::strtod(buffer, nullptr));
        }
        return t;
    }();
    return texts;
}

const TVariableServices &Services()
{
    static const FormatSettings formats = FormatSettings::Invariant();
    static const TVariableServices services{&formats, nullptr, nullptr, nullptr};
    return services;
}

// One more row than cases, so that the last write does not grow the store.
std::int32_t Capacity()
{
    return Cases + 1;
}

void SetAllocationsPerCase(benchmark::State &state, long long allocations)
{
    state.counters["allocs/case"] =
        benchmark::Counter(double(allocations) / (double(state.iterations()) * Cases));
}

void BM_StrtodTexts(benchmark::State &state)
{
    const TTexts &texts = Texts();
    const long long before = g_allocations.load();
    for (auto _ : state) {
        double sum = 0;
        for (const std::string &s : texts.bytes)
            sum += std::strtod(s.c_str(), nullptr);
        benchmark::DoNotOptimize(sum);
    }
    SetAllocationsPerCase(state, g_allocations.load() - before);
}
BENCHMARK(BM_StrtodTexts)->Unit(benchmark::kMillisecond);

void BM_AnglesReadFileTexts(benchmark::State &state)
{
    const TTexts &texts = Texts();
    TVexAngles angles(nullptr, QString(), Capacity(), &Services());
    const long long before = g_allocations.load();
    for (auto _ : state) {
        for (std::int32_t i = 0; i < Cases; ++i)
            angles.SetFileText(i + 1, texts.tokens[size_t(i)]);
        benchmark::DoNotOptimize(angles.Values().Data());
    }
    SetAllocationsPerCase(state, g_allocations.load() - before);
    if (angles.GetRawValue(Cases) != texts.values.back())
        state.SkipWithError("the texts were misread");
}
BENCHMARK(BM_AnglesReadFileTexts)->Unit(benchmark::kMillisecond);

void BM_AnglesWriteFileTexts(benchmark::State &state)
{
    const TTexts &texts = Texts();
    TVexAngles angles(nullptr, QString(), Capacity(), &Services());
    for (std::int32_t i = 0; i < Cases; ++i)
        angles.SetFileText(i + 1, texts.tokens[size_t(i)]);
    for (auto _ : state) {
        qsizetype length = 0;
        for (std::int32_t i = 1; i <= Cases; ++i)
            length += angles.GetFileText(i).size();
        benchmark::DoNotOptimize(length);
    }
    if (angles.GetFileText(1) != texts.tokens.front())
        state.SkipWithError("the texts were not written back as read");
}
BENCHMARK(BM_AnglesWriteFileTexts)->Unit(benchmark::kMillisecond);

// Both sorts start from the same unsorted values, copied in place each time.
void BM_StdSortValues(benchmark::State &state)
{
    const std::vector<double> &values = Texts().values;
    std::vector<double> work(values.size());
    for (auto _ : state) {
        std::memcpy(work.data(), values.data(), values.size() * sizeof(double));
        std::sort(work.begin(), work.end());
        benchmark::DoNotOptimize(work.data());
    }
}
BENCHMARK(BM_StdSortValues)->Unit(benchmark::kMillisecond);

void BM_AnglesSortValues(benchmark::State &state)
{
    const std::vector<double> &values = Texts().values;
    TVexAngles angles(nullptr, QString(), Capacity(), &Services());
    for (std::int32_t i = 1; i <= Cases; ++i)
        angles.SetRawValue(i, values[size_t(i - 1)]);
    const long long before = g_allocations.load();
    for (auto _ : state) {
        std::memcpy(angles.Values().Data(), values.data(), values.size() * sizeof(double));
        angles.SortValues();
        benchmark::DoNotOptimize(angles.Values().Data());
    }
    SetAllocationsPerCase(state, g_allocations.load() - before);
    if (!std::is_sorted(angles.Values().Data(), angles.Values().Data() + Cases))
        state.SkipWithError("not sorted");
}
BENCHMARK(BM_AnglesSortValues)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return RunBenchmarksWithRatios(
        argc, argv,
        {{"reading file texts / strtod of the texts", "BM_AnglesReadFileTexts", "BM_StrtodTexts", 3.0},
         {"sorting the variable / std::sort", "BM_AnglesSortValues", "BM_StdSortValues", 1.5},
         {"writing file texts / strtod of the texts", "BM_AnglesWriteFileTexts", "BM_StrtodTexts", 0}});
}

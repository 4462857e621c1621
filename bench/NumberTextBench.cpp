// Number-to-text speed: data files and results pages format every value.
#include "values/FormatSettings.h"
#include "values/NumberText.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

std::vector<double> Values()
{
    std::vector<double> v;
    v.reserve(1000);
    double x = 0.001;
    for (int i = 0; i < 1000; ++i) {
        v.push_back(i % 7 == 0 ? i * 0.125 : x);
        x = x * 1.37 + 0.1;
        if (x > 1e6)
            x = 0.001;
    }
    return v;
}

void BM_FormatFixed3(benchmark::State &state)
{
    const FormatSettings fs = FormatSettings::Invariant();
    const std::vector<double> values = Values();
    for (auto _ : state) {
        for (const double x : values)
            benchmark::DoNotOptimize(FormatFixed(x, 3, fs));
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(values.size()));
}
BENCHMARK(BM_FormatFixed3);

void BM_FormatGeneral(benchmark::State &state)
{
    const FormatSettings fs = FormatSettings::Invariant();
    const std::vector<double> values = Values();
    for (auto _ : state) {
        for (const double x : values)
            benchmark::DoNotOptimize(FormatGeneral(x, fs));
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(values.size()));
}
BENCHMARK(BM_FormatGeneral);

void BM_StrToFloat(benchmark::State &state)
{
    const FormatSettings fs = FormatSettings::Invariant();
    std::vector<QString> texts;
    for (const double x : Values())
        texts.push_back(FormatGeneral(x, fs));
    for (auto _ : state) {
        for (const QString &t : texts) {
            double v = 0;
            benchmark::DoNotOptimize(TryStrToFloat(t, v, fs));
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(texts.size()));
}
BENCHMARK(BM_StrToFloat);

} // namespace

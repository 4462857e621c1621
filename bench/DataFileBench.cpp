// A data file of 1,000,000 cases in four variables (angles, linear, time of
// day, subgroup) loaded into a data set and saved again, against the bare
// work underneath: one token pass with strtod over the same file, and a plain
// formatted write of the same values. The run ends with the ratios and the
// peak heap while loading as a multiple of the loaded data set.
//
// Global operator new and delete keep the live heap bytes and their peak.
#include "dataset/VexDataSet.h"
#include "variables/VexFloat.h"
#include "variables/VexGroup.h"

#include "storage/AnsiTextStream.h"

#include "BenchDataSet.h"
#include "RatioReporter.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <malloc.h>
#include <new>
#include <random>
#include <string>

namespace {

std::atomic<long long> g_live{0};
std::atomic<long long> g_peak{0};

void Count(void *p)
{
    const long long live = g_live.fetch_add(static_cast<long long>(malloc_usable_size(p))) +
                           static_cast<long long>(malloc_usable_size(p));
    long long peak = g_peak.load();
    while (live > peak && !g_peak.compare_exchange_weak(peak, live)) {
    }
}

} // namespace

void *operator new(std::size_t size)
{
    if (void *p = std::malloc(size ? size : 1)) {
        Count(p);
        return p;
    }
    throw std::bad_alloc();
}

void operator delete(void *p) noexcept
{
    if (p)
        g_live.fetch_sub(static_cast<long long>(malloc_usable_size(p)));
    std::free(p);
}

void operator delete(void *p, std::size_t) noexcept
{
    operator delete(p);
}

namespace {

constexpr std::int32_t Cases = 1000000;

struct TBenchFiles
{
    QTemporaryDir Dir;
    QString Source;
    QString Target;
    QString Plain;
    TBenchFiles()
    {
        Source = Dir.filePath(QStringLiteral("source.vex"));
        Target = Dir.filePath(QStringLiteral("target.vex"));
        Plain = Dir.filePath(QStringLiteral("plain.txt"));
        TVex2Dat data;
        FillBenchDataSet(data, Cases);
        data.WriteFile(Source, 2);
    }
};

TBenchFiles &Files()
{
    static TBenchFiles files;
    return files;
}

double g_loadPeakRatio = 0;

void BM_LoadDataFile(benchmark::State &state)
{
    const QString source = Files().Source;
    for (auto _ : state) {
        const long long before = g_live.load();
        g_peak.store(before);
        TVex2Dat data;
        data.SetReadOnly(true);
        data.LoadFromFile(source);
        const long long loaded = g_live.load() - before;
        const long long peak = g_peak.load() - before;
        g_loadPeakRatio = double(peak) / double(loaded);
        benchmark::DoNotOptimize(data.GetCaseCount());
    }
    state.counters["peak/loaded"] = g_loadPeakRatio;
}
BENCHMARK(BM_LoadDataFile)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// The bare work a reader cannot avoid: every token of the file, read through
// the same stream, and converted by strtod.
void BM_TokenizeStrtod(benchmark::State &state)
{
    const QString source = Files().Source;
    for (auto _ : state) {
        TAnsiTextStream stream(source, fmOpenRead);
        QByteArray token;
        double sum = 0;
        // No token of the file is empty, so the first empty one is its end.
        for (;;) {
            stream.ReadToken(token);
            if (token.isEmpty())
                break;
            sum += std::strtod(token.constData(), nullptr);
        }
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_TokenizeStrtod)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_SaveDataFile(benchmark::State &state)
{
    TVex2Dat data;
    data.SetReadOnly(true);
    data.LoadFromFile(Files().Source);
    data.RemoveBlankRows();
    for (auto _ : state)
        data.WriteFile(Files().Target, 0);
}
BENCHMARK(BM_SaveDataFile)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// The variables' own file texts of every case, nothing written: the part of
// a save that lies in the variables' formatting.
void BM_VariableFileTexts(benchmark::State &state)
{
    TVex2Dat data;
    data.SetReadOnly(true);
    data.LoadFromFile(Files().Source);
    for (auto _ : state) {
        qsizetype length = 0;
        for (int v = 1; v <= data.GetVariableCount(); ++v) {
            const TVexVariable *variable = data.GetVariable(v);
            for (std::int32_t i = 1; i <= Cases; ++i)
                length += variable->GetFileText(i).size();
        }
        benchmark::DoNotOptimize(length);
    }
}
BENCHMARK(BM_VariableFileTexts)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// The same numbers by a plain formatted write: fixed three decimals, the
// time as hh:mm:ss, the label index, tabs and CR LF.
void BM_PlainFormattedWrite(benchmark::State &state)
{
    TVex2Dat data;
    data.SetReadOnly(true);
    data.LoadFromFile(Files().Source);
    const THugeDoubleArray &angles = dynamic_cast<TVexFloat *>(data.GetVariable(1))->Values();
    const THugeDoubleArray &linear = dynamic_cast<TVexFloat *>(data.GetVariable(2))->Values();
    const THugeDoubleArray &time = dynamic_cast<TVexFloat *>(data.GetVariable(3))->Values();
    const auto *group = dynamic_cast<TVexGroup *>(data.GetVariable(4));
    const QByteArray plain = QFile::encodeName(Files().Plain);
    for (auto _ : state) {
        std::FILE *out = std::fopen(plain.constData(), "wb");
        for (std::int32_t i = 1; i <= Cases; ++i) {
            const long seconds = std::lround(time.GetItem(i) * 240);
            std::fprintf(out, "%.3f\t%.3f\t%02ld:%02ld:%02ld\t%d\r\n", angles.GetItem(i), linear.GetItem(i),
                         seconds / 3600, seconds / 60 % 60, seconds % 60, group->GetLabelIndex(i));
        }
        std::fclose(out);
    }
}
BENCHMARK(BM_PlainFormattedWrite)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

} // namespace

int main(int argc, char **argv)
{
    return RunBenchmarksWithRatios(
        argc, argv,
        {{"loading / tokenize and strtod", "BM_LoadDataFile", "BM_TokenizeStrtod", 3.0},
         {"saving / plain formatted write", "BM_SaveDataFile", "BM_PlainFormattedWrite", 2.0},
         {"variables' file texts alone / plain write", "BM_VariableFileTexts", "BM_PlainFormattedWrite", 0}},
        TRatioReporter::TClock::Real, [] {
            if (g_loadPeakRatio > 0)
                std::printf("%-44s %6.2fx  %s (target: below 3.0x)\n", "peak heap while loading / loaded data set",
                            g_loadPeakRatio, g_loadPeakRatio < 3.0 ? "met" : "MISSED");
        });
}

// A data file of 1,000,000 cases in four variables (angles, linear, time of
// day, subgroup) loaded into a data set and saved again, against the bare
// work underneath: the same file read in one block, cut at its separators and
// every token converted by strtod, and a plain formatted write of the same
// values. The angles and linear values are recorded to three decimals, as
// measured data are, so the file holds their three-decimal texts; a second
// file holds the values unrounded, written with all the digits they need.
// The run ends with the ratios and the peak heap while loading as a multiple
// of the loaded data set.
//
// vex_bench_datafile --write_data=<folder> writes the data as <folder>/bench.vex
// and, for other readers (bench/pandas_compare.py), as <folder>/bench.csv:
// a line of names, then each case's file texts separated by commas.
//
// Global operator new and delete keep the live heap bytes and their peak.
#include "dataset/VexDataSet.h"
#include "variables/VexFloat.h"
#include "variables/VexGroup.h"

#include "BenchDataSet.h"
#include "RatioReporter.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <algorithm>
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

// The bench data with the angles and linear values rounded to three decimals.
void FillRecordedData(TVex2Dat &Data)
{
    FillBenchDataSet(Data, Cases);
    for (int v = 1; v <= 2; ++v) {
        TVexVariable *variable = Data.GetVariable(v);
        for (std::int32_t i = 1; i <= Cases; ++i)
            variable->SetAsFloat(i, std::round(variable->GetAsFloat(i) * 1000) / 1000);
    }
}

struct TBenchFiles
{
    QTemporaryDir Dir;
    QString Source;
    QString FullDigits;
    QString Target;
    QString Plain;
    TBenchFiles()
    {
        Source = Dir.filePath(QStringLiteral("source.vex"));
        FullDigits = Dir.filePath(QStringLiteral("full-digits.vex"));
        Target = Dir.filePath(QStringLiteral("target.vex"));
        Plain = Dir.filePath(QStringLiteral("plain.txt"));
        TVex2Dat recorded;
        FillRecordedData(recorded);
        recorded.WriteFile(Source, 2);
        TVex2Dat unrounded;
        FillBenchDataSet(unrounded, Cases);
        unrounded.WriteFile(FullDigits, 2);
    }
};

TBenchFiles &Files()
{
    static TBenchFiles files;
    return files;
}

// The largest peak heap of a load as a multiple of the data set it loaded.
double g_loadPeakRatio = 0;

void LoadDataFile(benchmark::State &state, const QString &source)
{
    double ratio = 0;
    for (auto _ : state) {
        const long long before = g_live.load();
        g_peak.store(before);
        TVex2Dat data;
        data.SetReadOnly(true);
        data.LoadFromFile(source);
        const long long loaded = g_live.load() - before;
        const long long peak = g_peak.load() - before;
        ratio = double(peak) / double(loaded);
        benchmark::DoNotOptimize(data.GetCaseCount());
    }
    state.counters["peak/loaded"] = ratio;
    g_loadPeakRatio = std::max(g_loadPeakRatio, ratio);
}

// The bare work a reader cannot avoid: the whole file read in one block,
// cut at its separators (bytes below "!"), and every token converted by
// strtod (a time converts its hours).
void BareTokenizeStrtod(benchmark::State &state, const QString &source)
{
    for (auto _ : state) {
        QFile file(source);
        file.open(QIODevice::ReadOnly);
        const QByteArray bytes = file.readAll();
        const char *p = bytes.constData();
        const char *const end = p + bytes.size();
        double sum = 0;
        while (p < end) {
            while (p < end && static_cast<unsigned char>(*p) < '!')
                ++p;
            if (p == end)
                break;
            const char *const start = p;
            while (p < end && static_cast<unsigned char>(*p) >= '!')
                ++p;
            sum += std::strtod(start, nullptr);
        }
        benchmark::DoNotOptimize(sum);
    }
}

void BM_LoadDataFile(benchmark::State &state)
{
    LoadDataFile(state, Files().Source);
}
BENCHMARK(BM_LoadDataFile)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_BareTokenizeStrtod(benchmark::State &state)
{
    BareTokenizeStrtod(state, Files().Source);
}
BENCHMARK(BM_BareTokenizeStrtod)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_LoadFullDigits(benchmark::State &state)
{
    LoadDataFile(state, Files().FullDigits);
}
BENCHMARK(BM_LoadFullDigits)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_BareFullDigits(benchmark::State &state)
{
    BareTokenizeStrtod(state, Files().FullDigits);
}
BENCHMARK(BM_BareFullDigits)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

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

// The bench data as a data file and as comma-separated text in Folder.
int WriteData(const QString &Folder)
{
    TVex2Dat data;
    FillRecordedData(data);
    data.WriteFile(Folder + QStringLiteral("/bench.vex"), 0);
    QFile csv(Folder + QStringLiteral("/bench.csv"));
    if (!csv.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(csv.fileName()));
        return 1;
    }
    QByteArray line;
    for (int v = 1; v <= data.GetVariableCount(); ++v)
        line += (v > 1 ? "," : "") + data.GetVarName(v).toLatin1();
    csv.write(line + '\n');
    for (std::int32_t i = 1; i <= Cases; ++i) {
        line.clear();
        for (int v = 1; v <= data.GetVariableCount(); ++v)
            line += (v > 1 ? "," : "") + data.GetVariable(v)->GetFileText(i).toLatin1();
        csv.write(line + '\n');
    }
    return csv.flush() ? 0 : 1;
}

} // namespace

int main(int argc, char **argv)
{
    const std::string writeFlag = "--write_data=";
    for (int i = 1; i < argc; ++i) {
        if (std::string(argv[i]).rfind(writeFlag, 0) == 0)
            return WriteData(QString::fromLocal8Bit(argv[i] + writeFlag.size()));
    }
    return RunBenchmarksWithRatios(
        argc, argv,
        {{"loading / bare tokenize and strtod", "BM_LoadDataFile", "BM_BareTokenizeStrtod", 2.0},
         {"loading full digits / bare pass over them", "BM_LoadFullDigits", "BM_BareFullDigits", 2.0},
         {"saving / plain formatted write", "BM_SaveDataFile", "BM_PlainFormattedWrite", 2.0},
         {"variables' file texts alone / plain write", "BM_VariableFileTexts", "BM_PlainFormattedWrite", 0}},
        TRatioReporter::TClock::Real, [] {
            if (g_loadPeakRatio > 0)
                std::printf("%-44s %6.2fx  %s (target: within 1.2x)\n", "peak heap while loading / loaded data set",
                            g_loadPeakRatio, g_loadPeakRatio <= 1.2 ? "met" : "MISSED");
        });
}

// Graph builders at 10^6 cases against one std::sort of the angles: a
// stacked rose of 12 subgroups (the sample, subgroup statistics with their
// second-order mean, frequencies, one 800 x 600 rendering) and a
// two-variable histogram whose second variable has 1,000 distinct values
// (each case's class by binary search, the subgroups bucketed in one pass).
// Beside them a plain 36-class rose of one variable from the data set to the
// picture (the sample and its statistics, the chart's angles, frequencies,
// an 800 x 600 rendering played into an image) at 10^5, 10^6 and 10^7
// angles: each decade must cost about ten times the one before (target:
// within 13x).
//
// vex_bench_graphbuilders --write_angles=<file> writes the 10^7 angles of the
// rose as little-endian doubles, for other programs to draw the same rose
// (bench/matplotlib_compare.py).

#include "RatioReporter.h"

#include "basic/VexBasicStats.h"
#include "builders/GraphPageSink.h"
#include "builders/HistBuilders.h"
#include "builders/TwoVarBuilders.h"
#include "dataset/VexDataSet.h"
#include "export/ChartExport.h"
#include "hist/VexHistChart.h"
#include "variables/VarTypes.h"
#include "variables/VariableServices.h"

#include <QGuiApplication>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int Million = 1000000;

// Keeps the newest page only.
class TBenchSink : public TGraphPageSink
{
public:
    int AddPage(TDRVBaseChart *Chart, const QString &) override
    {
        page.reset(Chart);
        return 0;
    }
    void SetPageCaption(int, const QString &) override {}
    void RemovePage(int) override { page.reset(); }
    void RemoveEmptyGroup() override {}
    void SetPagesEdited() override {}
    std::unique_ptr<TDRVBaseChart> page;
};

struct TBenchData
{
    TVariableServices services;
    FormatSettings formats = FormatSettings::Invariant();
    TVex2Dat ds;
    TVexVariable *angles = nullptr;
    TVexVariable *season = nullptr;
    TVexVariable *depth = nullptr;
    std::vector<double> values;

    TBenchData()
    {
        services.Formats = &formats;
        ds.SetVariableServices(&services);
        std::mt19937 rng(40u);
        std::normal_distribution<double> spread(0, 50);
        angles = ds.AddVariable(vtAngles, QStringLiteral("Wind"), -1, Million);
        season = ds.AddVariable(vtSubgroup, QStringLiteral("Season"), -1, Million);
        depth = ds.AddVariable(vtLinear, QStringLiteral("Depth"), -1, Million);
        QStringList labels;
        for (int g = 0; g < 12; ++g)
            labels << QStringLiteral("G%1").arg(g);
        for (int i = 1; i <= Million; ++i) {
            double v = ((rng() & 1) ? 60 : 230) + spread(rng);
            v -= 360 * std::floor(v / 360);
            values.push_back(v);
            angles->SetAsFloat(i, v);
            season->SetAsString(i, labels[int(rng() % 12)]);
            depth->SetAsFloat(i, double(1 + rng() % 1000));
        }
    }
};

TBenchData &Data()
{
    static TBenchData data;
    return data;
}

void BM_SortAngles(benchmark::State &state)
{
    const std::vector<double> &angles = Data().values;
    for (auto _ : state) {
        std::vector<double> copy = angles;
        std::sort(copy.begin(), copy.end());
        benchmark::DoNotOptimize(copy.data());
    }
}

void BM_StackedRose12Subgroups(benchmark::State &state)
{
    TBenchData &d = Data();
    THistGraphOptions o;
    o.Kind = htStackRose;
    o.SubgroupMeans = true;
    TBenchSink sink;
    for (auto _ : state) {
        // The sample is made from the variables as the command makes it.
        const TVexBasicStats stats(*d.angles, d.season, QString(), 0, 0, nullptr, 0);
        AddHistogram(sink, stats, o, THistDialogKind::Hist, d.formats, &d.ds);
        sink.page->RenderTo(600, 800, 96);
        benchmark::DoNotOptimize(sink.page.get());
    }
    const auto *chart = dynamic_cast<const TVexHistChart *>(sink.page.get());
    if (chart == nullptr || chart->SubStats().Count() != 12)
        state.SkipWithError("the twelve subgroups were not built");
}

void BM_TwoVariableHistogram1000Segments(benchmark::State &state)
{
    TBenchData &d = Data();
    const TVexBasicStats stats(*d.angles, nullptr, QString(), 0, 0, nullptr, 0);
    THist2GraphOptions o;
    o.Kind = htStackRose;
    o.SegMode = TSegmentMode::Unique;
    TBenchSink sink;
    for (auto _ : state) {
        AddTwoVarHistogram(sink, stats, *d.depth, o, d.formats, &d.ds);
        benchmark::DoNotOptimize(sink.page.get());
    }
    if (sink.page == nullptr || sink.page->GroupNames().size() != 1000)
        state.SkipWithError("the thousand segments were not built");
}

// One variable of N angles per size, made once.
struct TRoseData
{
    TVariableServices services;
    FormatSettings formats = FormatSettings::Invariant();
    TVex2Dat ds;
    TVexVariable *angles = nullptr;

    explicit TRoseData(int N)
    {
        services.Formats = &formats;
        ds.SetVariableServices(&services);
        std::mt19937 rng(41u);
        std::normal_distribution<double> spread(0, 50);
        angles = ds.AddVariable(vtAngles, QStringLiteral("Wind"), -1, N);
        for (int i = 1; i <= N; ++i) {
            double v = ((rng() & 1) ? 60 : 230) + spread(rng);
            angles->SetAsFloat(i, v - 360 * std::floor(v / 360));
        }
    }
};

TRoseData &RoseData(int N)
{
    static std::map<int, std::unique_ptr<TRoseData>> data;
    std::unique_ptr<TRoseData> &d = data[N];
    if (!d)
        d = std::make_unique<TRoseData>(N);
    return *d;
}

// What the user waits for after choosing a rose of one variable: the sample
// and its statistics, the chart's angles and frequencies, and the 800 x 600
// picture played into an image.
void BM_RoseFromDataSet(benchmark::State &state)
{
    const int n = int(state.range(0));
    TRoseData &d = RoseData(n);
    THistGraphOptions o;
    o.Kind = htRose;
    TBenchSink sink;
    for (auto _ : state) {
        {
            const TVexBasicStats stats(*d.angles, nullptr, QString(), 0, 0, nullptr, 0);
            AddHistogram(sink, stats, o, THistDialogKind::Hist, d.formats, &d.ds);
        }
        sink.page->RenderTo(600, 800, 96);
        const QImage image = RenderChartImage(sink.page->List(), sink.page->BackgroundColor());
        benchmark::DoNotOptimize(image.constBits());
        // The chart of the last round is freed outside the timing, as the
        // page stays in the graphs window.
        state.PauseTiming();
        const auto *chart = dynamic_cast<const TVexHistChart *>(sink.page.get());
        const bool counted = chart != nullptr && chart->FreqDataYMax() == double(n);
        sink.page.reset();
        state.ResumeTiming();
        if (!counted) {
            state.SkipWithError("not every angle was counted");
            break;
        }
    }
    state.counters["angles"] = double(n);
}

// The angles of the 10^7 rose as little-endian doubles (the machine's order:
// every platform the program builds on is little-endian).
int WriteAngles(const char *Path)
{
    const TVexVariable &angles = *RoseData(10 * Million).angles;
    std::FILE *f = std::fopen(Path, "wb");
    if (f == nullptr) {
        std::perror(Path);
        return 1;
    }
    bool ok = true;
    for (std::int32_t i = 1; i <= angles.GetCount() && ok; ++i) {
        const double v = angles.GetAsFloat(i);
        ok = std::fwrite(&v, sizeof v, 1, f) == 1;
    }
    ok = std::fclose(f) == 0 && ok;
    if (!ok)
        std::perror(Path);
    return ok ? 0 : 1;
}

BENCHMARK(BM_SortAngles)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RoseFromDataSet)->Arg(100000)->Arg(Million)->Arg(10 * Million)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StackedRose12Subgroups)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TwoVariableHistogram1000Segments)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    const std::string writeFlag = "--write_angles=";
    for (int i = 1; i < argc; ++i) {
        if (std::string(argv[i]).rfind(writeFlag, 0) == 0)
            return WriteAngles(argv[i] + writeFlag.size());
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    return RunBenchmarksWithRatios(
        argc, argv,
        {{"stacked rose of 10^6 angles in 12 subgroups / std::sort", "BM_StackedRose12Subgroups", "BM_SortAngles",
          10},
         {"two-variable histogram, 10^6 cases, 1000 segments / std::sort", "BM_TwoVariableHistogram1000Segments",
          "BM_SortAngles", 3},
         {"rose of 10^6 / of 10^5 angles", "BM_RoseFromDataSet/1000000", "BM_RoseFromDataSet/100000", 13},
         {"rose of 10^7 / of 10^6 angles", "BM_RoseFromDataSet/10000000", "BM_RoseFromDataSet/1000000", 13}});
}

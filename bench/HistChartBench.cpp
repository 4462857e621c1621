// Histogram charts: the frequencies of 10^6 angles against one std::sort of
// them; a 36-class rose (its frequencies counted, then an 800 x 600
// rendering recorded and played into an image) and an 800 x 600 rendering of
// a raw-data plot at 10^6 angles against the same at 10^3; the circular-linear
// plots of 10^6 pairs (recorded and played into an image, and written as a
// PNG file) against the same std::sort.

#include "RatioReporter.h"

#include "export/ChartExport.h"
#include "hist/DRVHistChart.h"

#include <QGuiApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <vector>

namespace {

constexpr int Million = 1000000;

// Angles in [0, 360) from a fixed seed, clustered like real directions: the
// same values for every benchmark of one size.
const std::vector<double> &Angles(int n)
{
    static std::vector<double> cache[2];
    std::vector<double> &angles = cache[n == Million ? 1 : 0];
    if (angles.size() != size_t(n)) {
        std::mt19937 rng(36u);
        std::normal_distribution<double> spread(0, 50);
        angles.resize(size_t(n));
        for (double &a : angles) {
            double v = ((rng() & 1) ? 60 : 230) + spread(rng);
            v -= 360 * std::floor(v / 360);
            a = v;
        }
    }
    return angles;
}

void FillChart(TDRVHistChart &chart, THistType kind, const std::vector<double> &angles)
{
    chart.SetHistType(kind);
    chart.SetData(angles, {}, {}, {}, nullptr, int(angles.size()), -1);
    chart.SetNumGroups(1);
    chart.SetDataGroupCount(0);
    chart.SetTitle(QStringLiteral("Wind directions"));
    chart.SetDrawGrid(true);
    chart.SetShowCross(true);
}

void BM_SortAngles(benchmark::State &state)
{
    const std::vector<double> &angles = Angles(int(state.range(0)));
    for (auto _ : state) {
        std::vector<double> copy = angles;
        std::sort(copy.begin(), copy.end());
        benchmark::DoNotOptimize(copy.data());
    }
}

// The builder's work after the options are set: table, its range.
void BM_ComputeFrequencies(benchmark::State &state)
{
    TDRVHistChart chart;
    FillChart(chart, htRose, Angles(int(state.range(0))));
    for (auto _ : state) {
        chart.ComputeFrequencies();
        benchmark::DoNotOptimize(chart.FreqTable().data());
    }
    if (chart.FreqDataYMax() != double(state.range(0)))
        state.SkipWithError("not every angle was counted");
}

void RenderImage(benchmark::State &state, THistType kind)
{
    TDRVHistChart chart;
    FillChart(chart, kind, Angles(int(state.range(0))));
    // A rose is counted inside the timing: the user waits for the count and
    // the drawing alike, and only the count grows with the angles.
    const bool count = kind == htRose;
    if (!count)
        chart.ComputeFrequencies();
    for (auto _ : state) {
        if (count)
            chart.ComputeFrequencies();
        chart.RenderTo(600, 800, 96);
        const QImage image = RenderChartImage(chart.List(), chart.BackgroundColor());
        benchmark::DoNotOptimize(image.constBits());
    }
    if (count && chart.FreqDataYMax() != double(state.range(0)))
        state.SkipWithError("not every angle was counted");
    state.counters["records"] = double(chart.List().Records.size());
    // Raw plots: one circle per symbol drawn (the plot circle and rings are ellipses too).
    state.counters["ellipses"] = double(std::count_if(chart.List().Records.begin(), chart.List().Records.end(),
                                                      [](const TDrawRecord &r) { return r.Op == TDrawOp::Ellipse; }));
    state.counters["per_symbol"] = chart.SymbolsPerDot();
}

// Lengths for the circular-linear plots: 0..100, growing with the angle's
// distance from 60 degrees, with noise; fixed seed.
const std::vector<double> &Lengths(int n)
{
    static std::vector<double> lengths;
    if (lengths.size() != size_t(n)) {
        const std::vector<double> &angles = Angles(n);
        std::mt19937 rng(7u);
        std::uniform_real_distribution<double> noise(0, 20);
        lengths.resize(size_t(n));
        for (size_t i = 0; i < lengths.size(); ++i)
            lengths[i] = std::abs(angles[i] - 60) / 300 * 80 + noise(rng);
    }
    return lengths;
}

void FillCircLin(TDRVHistChart &chart, THistType kind, int n)
{
    const std::vector<double> &angles = Angles(n);
    const std::vector<double> &lengths = Lengths(n);
    chart.SetHistType(kind);
    chart.SetTwoVariables(true);
    chart.SetData(angles, {}, lengths, {}, nullptr, n, -1);
    chart.FreqTable() = {angles, lengths};
    chart.ComputeFrequencyScale(n, false, true, false);
    chart.SetTitle(QStringLiteral("Wind and ozone"));
    chart.SetDrawGrid(true);
}

constexpr THistType CircLinKinds[] = {htCircLinScatter, htCircLinArrow, htCircLinBar, htCircLinWedge};

// Recorded and played into an image, as the graphs window shows a page.
void BM_RenderCircLin(benchmark::State &state)
{
    TDRVHistChart chart;
    FillCircLin(chart, CircLinKinds[state.range(1)], int(state.range(0)));
    for (auto _ : state) {
        chart.RenderTo(600, 800, 96);
        const QImage image = RenderChartImage(chart.List(), chart.BackgroundColor());
        benchmark::DoNotOptimize(image.constBits());
    }
    state.counters["records"] = double(chart.List().Records.size());
}

// Recorded and written as a PNG file, as the export does.
void BM_SaveCircLinPng(benchmark::State &state)
{
    TDRVHistChart chart;
    FillCircLin(chart, CircLinKinds[state.range(1)], int(state.range(0)));
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("plot.png"));
    for (auto _ : state) {
        chart.RenderTo(600, 800, 96);
        benchmark::DoNotOptimize(SaveChartToFile(chart.List(), chart.BackgroundColor(), file, cffPng));
    }
}

void BM_RenderRose(benchmark::State &state) { RenderImage(state, htRose); }
void BM_RenderRaw(benchmark::State &state) { RenderImage(state, htRaw); }

BENCHMARK(BM_SortAngles)->Arg(Million)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ComputeFrequencies)->Arg(Million)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenderRose)->Arg(1000)->Arg(Million)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenderRaw)->Arg(1000)->Arg(100000)->Arg(Million)->Unit(benchmark::kMillisecond);
// Second argument: scatter, arrows, bars, wedges.
BENCHMARK(BM_RenderCircLin)->ArgsProduct({{Million}, {0, 1, 2, 3}})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveCircLinPng)->ArgsProduct({{Million}, {0, 3}})->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    return RunBenchmarksWithRatios(
        argc, argv,
        {{"frequencies of 10^6 angles / std::sort", "BM_ComputeFrequencies/1000000", "BM_SortAngles/1000000", 0.3},
         // Counting 10^6 angles costs several drawings of the rose: the
         // target bounds the count at about nine of them.
         {"36-class rose counted, 800 x 600, 10^6 / 10^3", "BM_RenderRose/1000000", "BM_RenderRose/1000", 10},
         {"raw-data plot 800 x 600, 10^6 / 10^3 angles", "BM_RenderRaw/1000000", "BM_RenderRaw/1000", 1.2},
         // At 10^3 angles the stacks of symbols are not yet full, at 10^5 they
         // are: past that, more angles draw no more symbols.
         {"raw-data plot 800 x 600, 10^6 / 10^5 angles", "BM_RenderRaw/1000000", "BM_RenderRaw/100000", 1.2},
         // A circular-linear plot of 10^6 pairs draws and saves in well under
         // a second: a few sorts of the same angles (the arrows' keys cost
         // the most, four points each).
         {"circular-linear scatter of 10^6 pairs, 800 x 600 / std::sort", "BM_RenderCircLin/1000000/0",
          "BM_SortAngles/1000000", 4},
         {"circular-linear arrows of 10^6 pairs, 800 x 600 / std::sort", "BM_RenderCircLin/1000000/1",
          "BM_SortAngles/1000000", 8},
         {"circular-linear bars of 10^6 pairs, 800 x 600 / std::sort", "BM_RenderCircLin/1000000/2",
          "BM_SortAngles/1000000", 3},
         {"circular-linear wedges of 10^6 pairs, 800 x 600 / std::sort", "BM_RenderCircLin/1000000/3",
          "BM_SortAngles/1000000", 3},
         {"circular-linear scatter of 10^6 pairs saved as PNG / std::sort", "BM_SaveCircLinPng/1000000/0",
          "BM_SortAngles/1000000", 4},
         {"circular-linear wedges of 10^6 pairs saved as PNG / std::sort", "BM_SaveCircLinPng/1000000/3",
          "BM_SortAngles/1000000", 3}});
}

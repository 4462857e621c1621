// The scatter family: the von Mises quantiles of a probability plot against
// one std::sort of as many values (the plot sorts its sample as well), the
// whole von Mises plot of 10^6 angles from its data to a PNG, and a
// scatterplot recorded and replayed at 10^5 and 10^6 points, which must grow
// in proportion to the points.
#include "RatioReporter.h"

#include "drawing/CanvasPlayer.h"
#include "export/ChartExport.h"
#include "scatter/DRVScatterChart.h"
#include "scatter/DRVUniformChart.h"
#include "scatter/QuantilePlot.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <random>
#include <vector>

namespace {

constexpr int QuantileCount = 100000;
constexpr int BenchWidth = 800;
constexpr int BenchHeight = 600;

void BM_VonMisesQuantiles(benchmark::State &state)
{
    const double kappa = static_cast<double>(state.range(0));
    for (auto _ : state) {
        const std::vector<double> q = VonMisesPlotQuantiles(QuantileCount, std::numbers::pi, kappa);
        benchmark::DoNotOptimize(q.data());
    }
}

// The same count of doubles, drawn afresh each time and sorted.
void BM_SortBaseline(benchmark::State &state)
{
    std::mt19937_64 random(99);
    std::uniform_real_distribution<double> angle(0, 360);
    std::vector<double> values(QuantileCount);
    for (auto _ : state) {
        state.PauseTiming();
        for (double &v : values)
            v = angle(random);
        state.ResumeTiming();
        std::sort(values.begin(), values.end());
        benchmark::DoNotOptimize(values.data());
    }
}

constexpr int LargePlotCount = 1000000;

// A million angles about 90 degrees (a von Mises sample of kappa 4 would do as
// well: only their order and spread matter to the plot).
TDRVDynArrayDouble LargeSample()
{
    std::mt19937_64 random(20261217);
    std::normal_distribution<double> angle(90, 30);
    TDRVDynArrayDouble y(static_cast<std::size_t>(LargePlotCount));
    for (double &v : y)
        v = std::fmod(std::fmod(angle(random), 360.0) + 360.0, 360.0);
    return y;
}

// What the user waits for between OK and the PNG file: the von Mises Q-Q plot
// of a million angles made (quantiles and sorted sample), drawn at the page
// size and written as a PNG.
void BM_VonMisesPlotToPng(benchmark::State &state)
{
    const TDRVDynArrayDouble y = LargeSample();
    const TDRVDynArrayDouble x(y.size(), 0.0);
    const TDRVDynArrayInt index(y.size(), 0);
    for (auto _ : state) {
        TDRVUniformChart chart;
        chart.SetQuantileKind(TDRVUniformChart::VonMisesKind);
        chart.SetMeanDirection(90);
        chart.SetKappa(3.6);
        chart.SetData(x, y, {}, index, nullptr, LargePlotCount, -1);
        chart.RenderTo(392, 431, ScreenPixelsPerInch);
        const QImage image = RenderChartImage(chart.List(), clWhite);
        benchmark::DoNotOptimize(image.constBits());
    }
}

// The same million angles, copied and sorted.
void BM_SortMillionBaseline(benchmark::State &state)
{
    const TDRVDynArrayDouble y = LargeSample();
    for (auto _ : state) {
        std::vector<double> values(y.begin(), y.end());
        std::sort(values.begin(), values.end());
        benchmark::DoNotOptimize(values.data());
    }
}

std::unique_ptr<TDRVScatterChart> ScatterOf(int n)
{
    auto chart = std::make_unique<TDRVScatterChart>();
    std::mt19937_64 random(20261217);
    std::uniform_real_distribution<double> x(0, 360);
    std::normal_distribution<double> y(50, 15);
    TDRVDynArrayDouble xs(static_cast<std::size_t>(n));
    TDRVDynArrayDouble ys(static_cast<std::size_t>(n));
    TDRVDynArrayInt groups(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        xs[static_cast<std::size_t>(i)] = x(random);
        ys[static_cast<std::size_t>(i)] = y(random);
        groups[static_cast<std::size_t>(i)] = i % 3;
    }
    const QStringList names{QStringLiteral("Spring"), QStringLiteral("Summer"), QStringLiteral("Autumn")};
    chart->SetData(xs, ys, {}, groups, &names, n, 3);
    chart->SetTitle(QStringLiteral("Benchmark"));
    chart->SetLegendPosition(2);
    chart->SetDrawGrid(true);
    return chart;
}

void BM_ScatterRecordAndReplay(benchmark::State &state)
{
    const auto chart = ScatterOf(static_cast<int>(state.range(0)));
    QImage image(BenchWidth, BenchHeight, QImage::Format_RGB32);
    for (auto _ : state) {
        chart->RenderTo(BenchHeight, BenchWidth, ScreenPixelsPerInch);
        image.fill(Qt::white);
        QPainter painter(&image);
        PlayDisplayList(chart->List(), painter);
        painter.end();
        benchmark::DoNotOptimize(image.constBits());
    }
    state.counters["records"] = static_cast<double>(chart->List().Records.size());
}

} // namespace

BENCHMARK(BM_VonMisesQuantiles)->Arg(2)->Arg(50)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SortBaseline)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VonMisesPlotToPng)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_SortMillionBaseline)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScatterRecordAndReplay)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    return RunBenchmarksWithRatios(
        argc, argv,
        {{"von Mises quantiles of 10^5, kappa 2 / sort", "BM_VonMisesQuantiles/2", "BM_SortBaseline", 20},
         {"von Mises quantiles of 10^5, kappa 50 / sort", "BM_VonMisesQuantiles/50", "BM_SortBaseline", 20},
         {"von Mises Q-Q plot of 10^6 angles to PNG / sort of 10^6", "BM_VonMisesPlotToPng", "BM_SortMillionBaseline",
          5},
         {"scatter record and replay, 10^6 vs 10^5 points", "BM_ScatterRecordAndReplay/1000000",
          "BM_ScatterRecordAndReplay/100000", 12}});
}

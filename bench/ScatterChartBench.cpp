// The scatter family: the von Mises quantiles of a probability plot against
// one std::sort of as many values (the plot sorts its sample as well), and a
// scatterplot recorded and replayed at 10^5 and 10^6 points, which must grow
// in proportion to the points.
#include "RatioReporter.h"

#include "drawing/CanvasPlayer.h"
#include "scatter/DRVScatterChart.h"
#include "scatter/QuantilePlot.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <algorithm>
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
         {"scatter record and replay, 10^6 vs 10^5 points", "BM_ScatterRecordAndReplay/1000000",
          "BM_ScatterRecordAndReplay/100000", 12}});
}

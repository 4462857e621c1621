// The chart base's rendering: recording and replaying a chart of n symbols
// grows in proportion to n, and painting a view costs the same whatever the
// chart holds (the view copies a pixmap; it neither renders nor replays).
#include "RatioReporter.h"

#include "TestXYChart.h"

#include "drawing/CanvasPlayer.h"
#include "view/ChartView.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QRandomGenerator>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int BenchWidth = 800;
constexpr int BenchHeight = 600;

std::unique_ptr<TTestXYChart> ChartOfPoints(int n)
{
    auto chart = std::make_unique<TTestXYChart>();
    // The fixed seed repeats the same points in every run. As x and y are drawn in turn, a smaller
    // chart holds the first points of a larger one.
    QRandomGenerator random(20261217);
    TDRVDynArrayDouble x(static_cast<std::size_t>(n));
    TDRVDynArrayDouble y(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        x[static_cast<std::size_t>(i)] = random.bounded(360.0);
        y[static_cast<std::size_t>(i)] = random.bounded(100.0);
    }
    chart->SetData(x, y, {}, {}, nullptr, n, -1);
    chart->SetTitle(QStringLiteral("Benchmark"));
    chart->SetDrawGrid(true);
    chart->SetControlSize(BenchWidth, BenchHeight);
    return chart;
}

void BM_RecordAndReplay(benchmark::State &state)
{
    const auto chart = ChartOfPoints(static_cast<int>(state.range(0)));
    QImage image(BenchWidth, BenchHeight, QImage::Format_RGB32);
    for (auto _ : state) {
        chart->RenderTo(BenchHeight, BenchWidth, ScreenPixelsPerInch);
        image.fill(Qt::white);
        QPainter painter(&image);
        PlayDisplayList(chart->List(), painter);
        // Painting is finished before the image's pixels are read below.
        painter.end();
        benchmark::DoNotOptimize(image.constBits());
    }
    // The size of the last recorded list, reported beside the time so that growth in records can
    // be compared with growth in time.
    state.counters["records"] = static_cast<double>(chart->List().Records.size());
}

void BM_ViewPaint(benchmark::State &state)
{
    const auto chart = ChartOfPoints(static_cast<int>(state.range(0)));
    chart->SetDrawEnabled(true);
    TChartView view(chart.get());
    view.resize(BenchWidth, BenchHeight);
    view.show();
    QImage target(BenchWidth, BenchHeight, QImage::Format_RGB32);
    // Read after the view is shown, so rendering done up to then is not counted; a change during
    // the loop marks the run as failed.
    const int rendered = chart->RenderCount();
    for (auto _ : state) {
        view.render(&target);
        benchmark::DoNotOptimize(target.constBits());
    }
    if (chart->RenderCount() != rendered)
        state.SkipWithError("painting rendered the chart");
}

} // namespace

// The arguments become part of the benchmark names, which main looks up as
// BM_RecordAndReplay/100000 and so on; change both together.
BENCHMARK(BM_RecordAndReplay)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ViewPaint)->Arg(10)->Arg(1000000)->Unit(benchmark::kMicrosecond);

int main(int argc, char **argv)
{
    // Set before QApplication is constructed, since the platform plugin is chosen there. A
    // platform already given in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Ten times the symbols may take up to 12 times as long, so 20 ms for 10^5 allows 240 ms for
    // 10^6. Painting may take at most 1.5 times as long for 10^6 points as for 10.
    return RunBenchmarksWithRatios(
        argc, argv,
        {{"record and replay, 10^6 vs 10^5 symbols", "BM_RecordAndReplay/1000000", "BM_RecordAndReplay/100000", 12},
         {"view paint, 10^6 vs 10 points", "BM_ViewPaint/1000000", "BM_ViewPaint/10", 1.5}});
}

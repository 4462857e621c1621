// Writing a chart's display list as an enhanced or a plain Windows metafile,
// against replaying the same list into an image: 10^6 square point symbols
// scattered over an 800 x 600 picture. The list is recorded once, outside
// the timing, and shared by every benchmark.
#include "RatioReporter.h"

#include "drawing/CanvasPlayer.h"
#include "drawing/ChartCanvas.h"
#include "drawing/DrawHelpers.h"
#include "drawing/EmfWriter.h"
#include "drawing/WmfWriter.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <random>

namespace {

constexpr int SymbolCount = 1'000'000;
constexpr int PictureWidth = 800;
constexpr int PictureHeight = 600;

const TDisplayList &SquareSymbols()
{
    static const TDisplayList list = [] {
        TChartCanvas canvas;
        canvas.SetSize(PictureWidth, PictureHeight);
        canvas.SetPen(TCanvasPen{clBlack, psSolid, 1});
        canvas.SetBrush(TCanvasBrush{0xFF0000, bsSolid});
        std::mt19937 random(20261216);
        std::uniform_int_distribution<int> x(5, PictureWidth - 6);
        std::uniform_int_distribution<int> y(5, PictureHeight - 6);
        for (int i = 0; i < SymbolCount; ++i)
            DrawSymbol(canvas, QPoint(x(random), y(random)), 8, 0, skSquare);
        return canvas.TakeList();
    }();
    return list;
}

void BM_ReplayToImage(benchmark::State &state)
{
    const TDisplayList &list = SquareSymbols();
    QImage image(PictureWidth, PictureHeight, QImage::Format_RGB32);
    for (auto _ : state) {
        image.fill(Qt::white);
        QPainter painter(&image);
        PlayDisplayList(list, painter);
        painter.end();
        benchmark::DoNotOptimize(image.constBits());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_ReplayToImage)->Unit(benchmark::kMillisecond);

void BM_EmfWrite(benchmark::State &state)
{
    const TDisplayList &list = SquareSymbols();
    qsizetype bytes = 0;
    for (auto _ : state) {
        const QByteArray file = TEmfWriter::Write(list);
        bytes = file.size();
        benchmark::DoNotOptimize(file.constData());
    }
    state.counters["MB"] = static_cast<double>(bytes) / 1e6;
}
BENCHMARK(BM_EmfWrite)->Unit(benchmark::kMillisecond);

void BM_WmfWrite(benchmark::State &state)
{
    const TDisplayList &list = SquareSymbols();
    qsizetype bytes = 0;
    for (auto _ : state) {
        const QByteArray file = TWmfWriter::Write(list);
        bytes = file.size();
        benchmark::DoNotOptimize(file.constData());
    }
    state.counters["MB"] = static_cast<double>(bytes) / 1e6;
}
BENCHMARK(BM_WmfWrite)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    return RunBenchmarksWithRatios(
        argc, argv,
        {
            {"EMF write / replay into an image", "BM_EmfWrite", "BM_ReplayToImage", 1.0},
            {"WMF write / replay into an image", "BM_WmfWrite", "BM_ReplayToImage", 0},
        });
}

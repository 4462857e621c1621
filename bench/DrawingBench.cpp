// A scatter of 10^6 square point symbols: recorded into a chart canvas with
// DrawSymbol, and the recorded list replayed into an 800 x 600 image, beside
// the same polygons drawn straight with QPainter (same pen, brush and
// rendering hints as the player sets). The run ends with the ratios of replay
// to the straight drawing and of recording to replay, and the bytes of list
// each symbol takes.
#include "drawing/CanvasPlayer.h"
#include "drawing/DrawHelpers.h"

#include "RatioReporter.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <random>
#include <vector>

namespace {

constexpr int Symbols = 1000000;
constexpr int ImageWidth = 800;
constexpr int ImageHeight = 600;
constexpr double SymbolSize = 7;
constexpr TColor PenColor = 0x000000;
constexpr TColor BrushColor = 0x0000FF;
// The list's bytes per symbol, for the summary (0 until recorded).
double BytesPerSymbol = 0;

const std::vector<QPoint> &Centres()
{
    static const std::vector<QPoint> centres = [] {
        std::mt19937 random(20261217u);
        std::uniform_int_distribution<int> x(0, ImageWidth - 1);
        std::uniform_int_distribution<int> y(0, ImageHeight - 1);
        std::vector<QPoint> points(Symbols);
        for (QPoint &p : points)
            p = QPoint(x(random), y(random));
        return points;
    }();
    return centres;
}

TDisplayList RecordSymbols()
{
    TChartCanvas canvas;
    canvas.SetSize(ImageWidth, ImageHeight);
    canvas.SetPen(TCanvasPen{PenColor, psSolid, 1});
    canvas.SetBrush(TCanvasBrush{BrushColor, bsSolid});
    for (const QPoint &centre : Centres())
        DrawSymbol(canvas, centre, SymbolSize, 0, skSquare);
    return canvas.TakeList();
}

// The list recorded once for the replay and the straight drawing.
const TDisplayList &RecordedList()
{
    static const TDisplayList list = RecordSymbols();
    return list;
}

QImage &Target()
{
    static QImage image(ImageWidth, ImageHeight, QImage::Format_RGB32);
    return image;
}

// Recording into a fresh canvas, the list growing as it goes, and freeing it:
// what a chart pays for each render.
void BM_RecordSymbols(benchmark::State &state)
{
    Centres();
    std::size_t bytes = 0;
    for (auto _ : state) {
        const TDisplayList list = RecordSymbols();
        bytes = list.MemoryBytes();
        benchmark::DoNotOptimize(list.Points.data());
    }
    BytesPerSymbol = static_cast<double>(bytes) / Symbols;
    state.counters["list_bytes_per_symbol"] = BytesPerSymbol;
}
BENCHMARK(BM_RecordSymbols)->Unit(benchmark::kMillisecond);

void BM_ReplaySymbols(benchmark::State &state)
{
    const TDisplayList &list = RecordedList();
    QImage &image = Target();
    for (auto _ : state) {
        image.fill(Qt::white);
        QPainter painter(&image);
        PlayDisplayList(list, painter);
        painter.end();
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_ReplaySymbols)->Unit(benchmark::kMillisecond);

void BM_StraightPolygons(benchmark::State &state)
{
    // The same polygons, taken from the recorded list before the timing.
    const TDisplayList &list = RecordedList();
    std::vector<QPoint> polygons;
    polygons.reserve(static_cast<std::size_t>(Symbols) * 4);
    for (const TDrawRecord &record : list.Records)
        if (record.Op == TDrawOp::Polygon)
            polygons.insert(polygons.end(), list.PointsOf(record), list.PointsOf(record) + record.Count);
    if (polygons.size() != static_cast<std::size_t>(Symbols) * 4) {
        state.SkipWithError("the recorded list does not hold one square per symbol");
        return;
    }
    QImage &image = Target();
    for (auto _ : state) {
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing, false);
        QPen pen(QColor(0, 0, 0));
        pen.setWidth(1);
        pen.setCosmetic(true);
        pen.setCapStyle(Qt::FlatCap);
        pen.setJoinStyle(Qt::MiterJoin);
        painter.setPen(pen);
        painter.setBrush(QColor(255, 0, 0));
        for (std::size_t i = 0; i < polygons.size(); i += 4)
            painter.drawPolygon(polygons.data() + i, 4, Qt::OddEvenFill);
        painter.end();
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_StraightPolygons)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    return RunBenchmarksWithRatios(
        argc, argv,
        {{"replay of 10^6 symbols / straight QPainter", "BM_ReplaySymbols", "BM_StraightPolygons", 1.5},
         {"recording 10^6 symbols / their replay", "BM_RecordSymbols", "BM_ReplaySymbols", 0.5}},
        TRatioReporter::TClock::Cpu, [] {
            if (BytesPerSymbol > 0)
                std::printf("%-44s %6.1f bytes  %s (target: at most 48)\n", "display list per square symbol",
                            BytesPerSymbol, BytesPerSymbol <= 48 ? "met" : "MISSED");
        });
}

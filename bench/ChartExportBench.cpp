// Saving a chart as PNG: the whole export of an 800 x 600 chart (drawing the
// display list on an image, encoding, the safe save) must take at most twice
// as long as QImageWriter writing the same finished image to a file (target:
// within 2x), so that the export adds little beyond the PNG encoder itself.
#include "drawing/ChartCanvas.h"
#include "export/ChartExport.h"
#include "storage/FileStream.h"

#include "RatioReporter.h"

#include <QBuffer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImageWriter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

constexpr int ChartWidth = 800;
constexpr int ChartHeight = 600;

// A histogram-like chart: frame, dashed grid, 24 bars in colours and
// hatches, tick labels, a title.
TDisplayList BenchChart()
{
    TChartCanvas canvas(96);
    canvas.SetSize(ChartWidth, ChartHeight);
    canvas.SetPen(TCanvasPen{clWhite, psSolid, 1});
    canvas.SetBrush(TCanvasBrush{clWhite, bsSolid});
    canvas.FillRect(TRect{0, 0, ChartWidth, ChartHeight});
    const TRect plot{80, 60, ChartWidth - 40, ChartHeight - 60};
    canvas.SetPen(TCanvasPen{clBlack, psDash, 1});
    for (int y = plot.Top; y < plot.Bottom; y += 48) {
        canvas.MoveTo(plot.Left, y);
        canvas.LineTo(plot.Right, y);
    }
    canvas.SetPen(TCanvasPen{clBlack, psSolid, 1});
    const TColor colours[] = {0x0000FF, 0xFF0000, 0x00FFFF, 0xFF00FF, 0xC0C0C0, 0x00FF00};
    const int bars = 24;
    const int slot = plot.Width() / bars;
    for (int i = 0; i < bars; ++i) {
        canvas.SetBrush(TCanvasBrush{colours[i % 6], static_cast<TBrushStyle>(i % 2 ? bsSolid : bsHorizontal + i % 6)});
        const int top = plot.Bottom - (i * 37 % 400 + 40);
        canvas.Rectangle(TRect{plot.Left + i * slot + 2, top, plot.Left + (i + 1) * slot - 2, plot.Bottom});
    }
    canvas.SetBrush(TCanvasBrush{clWhite, bsClear});
    canvas.Rectangle(plot);
    TCanvasFont font;
    font.Font.Size = 8;
    canvas.SetFont(font);
    canvas.SetTextAlign(taCenter | taTop);
    for (int i = 0; i < bars; ++i)
        canvas.TextOut(plot.Left + i * slot + slot / 2, plot.Bottom + 4, QString::number(i * 15) + QChar(0xB0));
    font.Font.Size = 16;
    canvas.SetFont(font);
    canvas.TextOut(ChartWidth / 2, 10, QStringLiteral("Wind directions, 1999 - 2026"));
    return canvas.TakeList();
}

struct TBenchFiles
{
    QTemporaryDir Folder;
    TDisplayList List = BenchChart();
    QImage Image = RenderChartImage(List, clWhite);
};

TBenchFiles &Files()
{
    static TBenchFiles files;
    return files;
}

void BM_SaveChartPng(benchmark::State &state)
{
    const QString file = Files().Folder.filePath(QStringLiteral("export.png"));
    for (auto _ : state)
        benchmark::DoNotOptimize(SaveChartToFile(Files().List, clWhite, file, cffPng));
    state.counters["bytes"] = static_cast<double>(QFileInfo(file).size());
}
BENCHMARK(BM_SaveChartPng)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_QImageWriterPng(benchmark::State &state)
{
    const QString file = Files().Folder.filePath(QStringLiteral("writer.png"));
    for (auto _ : state) {
        QImageWriter writer(file, "png");
        if (!writer.write(Files().Image))
            state.SkipWithError("QImageWriter failed");
    }
    state.counters["bytes"] = static_cast<double>(QFileInfo(file).size());
}
BENCHMARK(BM_QImageWriterPng)->Unit(benchmark::kMillisecond)->UseRealTime();

// The export's three parts, for the account of where its time goes: the
// drawing, the PNG encoding into memory, and the safe save of those bytes
// (written beside the file, synced, put in its place).
void BM_RenderChartImage(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(RenderChartImage(Files().List, clWhite));
}
BENCHMARK(BM_RenderChartImage)->Unit(benchmark::kMillisecond)->UseRealTime();

QByteArray EncodePng(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    writer.write(image);
    return bytes;
}

void BM_EncodePngInMemory(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(EncodePng(Files().Image));
}
BENCHMARK(BM_EncodePngInMemory)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SafeSavePngBytes(benchmark::State &state)
{
    const QString file = Files().Folder.filePath(QStringLiteral("safe.png"));
    const QByteArray bytes = EncodePng(Files().Image);
    for (auto _ : state) {
        TDRVFileStream out(file, fmCreate);
        WriteAll(out, bytes.constData(), bytes.size(), file);
        out.Commit();
    }
}
BENCHMARK(BM_SafeSavePngBytes)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    return RunBenchmarksWithRatios(
        argc, argv, {{"800 x 600 PNG export / QImageWriter", "BM_SaveChartPng", "BM_QImageWriterPng", 2.0}},
        TRatioReporter::TClock::Real);
}

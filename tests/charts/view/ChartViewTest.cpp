#include "ExternalTool.h"
#include "PinnedFormats.h"
#include "ScriptedUserInterface.h"
#include "TempFolder.h"
#include "TestXYChart.h"

#include "base/VexExceptions.h"
#include "export/ChartExport.h"
#include "interaction/CommandGuard.h"
#include "interaction/StatusCtrls.h"
#include "view/ChartView.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>
#include <QMimeData>
#include <QPrinter>

#include <gtest/gtest.h>

#include <exception>

namespace {

constexpr TColor ViewGridBackground = 0xE0F0FF;

void FillViewChart(TTestXYChart &chart)
{
    chart.SetFormats(PinnedFormats::English());
    chart.SetData({10, 120, 250, 330}, {1, 3, 2, 4}, {}, {}, nullptr, 4, -1);
    chart.SetTitle(QStringLiteral("View"));
    chart.SetGridBackgroundColor(ViewGridBackground);
}

} // namespace

TEST(ChartView, ResizeRendersAtTheNewSizeAndPaintOnlyCopies)
{
    TTestXYChart chart;
    FillViewChart(chart);
    chart.SetDrawEnabled(true);
    // No host size yet: nothing rendered.
    EXPECT_EQ(chart.RenderCount(), 0);

    TChartView view(&chart);
    view.resize(500, 300);
    view.show();
    EXPECT_EQ(chart.RenderCount(), 1);
    EXPECT_EQ(chart.List().Width, 500);
    EXPECT_EQ(chart.List().Height, 300);
    EXPECT_EQ(view.ReplayCount(), 1);

    // Painting neither renders nor replays.
    const QImage first = view.grab().toImage();
    view.repaint();
    const QImage second = view.grab().toImage();
    EXPECT_EQ(chart.RenderCount(), 1);
    EXPECT_EQ(view.ReplayCount(), 1);
    EXPECT_EQ(first, second);
    // The plot area shows in its colour in the middle of the plot.
    const QPoint middle((chart.PlotLeft() + chart.PlotRight()) / 2 + 3, (chart.PlotTop() + chart.PlotBottom()) / 2 + 3);
    EXPECT_EQ(first.pixelColor(middle), QColor(0xFF, 0xF0, 0xE0));

    view.resize(640, 480);
    EXPECT_EQ(chart.RenderCount(), 2);
    EXPECT_EQ(chart.List().Width, 640);
    EXPECT_EQ(view.ReplayCount(), 2);

    // A redrawing setter renders and replays once more.
    chart.SetTitle(QStringLiteral("Again"));
    EXPECT_EQ(chart.RenderCount(), 3);
    EXPECT_EQ(view.ReplayCount(), 3);
}

TEST(ChartView, AFailedRenderingNeverLeavesTheResize)
{
    std::exception_ptr reported;
    const TExceptionSink previous = SetExceptionSink([&](std::exception_ptr e) { reported = e; });
    {
        TTestXYChart chart;
        FillViewChart(chart);
        chart.SetDrawEnabled(true);
        chart.FailDrawing = true;
        TChartView view(&chart);
        view.resize(400, 300);
        EXPECT_NO_THROW(view.show());
        EXPECT_TRUE(reported);
        EXPECT_EQ(chart.UpdateCount(), 0);
        EXPECT_NO_THROW(view.grab());
    }
    SetExceptionSink(previous);
}

// Esc and Yes while a resize renders the chart inside an operation's event
// processing: the rendering stops, the operation meets the cancel at once,
// and the chart is rendered at its new size once the cancel was met.
TEST(ChartView, ACancelDuringARenderingGoesOnToTheOperation)
{
    TScriptedHost host;
    TTestXYChart chart;
    FillViewChart(chart);
    chart.LooksAtProgress = true;
    chart.SetDrawEnabled(true);
    TChartView view(&chart);
    view.resize(400, 300);
    view.show();
    ASSERT_EQ(chart.List().Width, 400);

    host.status().SetBusy(true);
    host.status().SetTotal(2);
    bool resized = false;
    bool asked = false;
    host.ui().onProcessEvents = [&] {
        if (!resized) {
            resized = true;
            view.resize(640, 480);
        } else if (!asked) {
            asked = true;
            host.ui().queueAnswer(mrYes);
            host.status().AskAbort();
        }
    };
    EXPECT_THROW(host.status().StepBy(1), SilentAbort);
    host.ui().onProcessEvents = nullptr;
    EXPECT_TRUE(asked);
    EXPECT_FALSE(host.status().AbortRequested());
    // The cancelled rendering left the last one as it was.
    EXPECT_EQ(chart.List().Width, 400);
    QCoreApplication::processEvents();
    EXPECT_EQ(chart.List().Width, 640);
    EXPECT_EQ(chart.List().Height, 480);
}

// A cancel request that no operation is there to meet (one left over) is
// met by the next rendering once, and the chart is still drawn.
TEST(ChartView, ALeftOverCancelRequestIsMetOnceAndTheChartDrawn)
{
    TScriptedHost host;
    TTestXYChart chart;
    FillViewChart(chart);
    chart.LooksAtProgress = true;
    chart.SetDrawEnabled(true);
    TChartView view(&chart);
    host.status().SetAbortRequested(true);
    view.resize(400, 300);
    view.show();
    EXPECT_FALSE(host.status().AbortRequested());
    QCoreApplication::processEvents();
    EXPECT_EQ(chart.List().Width, 400);
    EXPECT_EQ(chart.List().Height, 300);
}

TEST(ChartView, AChartNeverShownExportsAtItsHostSize)
{
    // A graph page not yet opened: its host gives the size, no view exists.
    TTempFolder folder;
    TTestXYChart chart;
    FillViewChart(chart);
    chart.SetControlSize(640, 480);
    const QString png = chart.SaveToFile(folder.filePath(QStringLiteral("chart.png")), cffPng);
    EXPECT_EQ(QImage(png).size(), QSize(640, 480));
    const QString wmf = chart.SaveToFile(folder.filePath(QStringLiteral("chart.emf")), cffWmf);
    EXPECT_TRUE(wmf.endsWith(QStringLiteral("chart.wmf")));
    EXPECT_TRUE(QFile::exists(wmf));
}

TEST(ChartView, PdfPrinterCopiesArePrintedAsPages)
{
    TTempFolder folder;
    TTestXYChart chart;
    FillViewChart(chart);
    chart.SetControlSize(800, 400);
    chart.SetDrawEnabled(true);
    const QString pdf = folder.filePath(QStringLiteral("copies.pdf"));
    {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        // A PDF printer makes no copies itself.
        EXPECT_FALSE(printer.supportsMultipleCopies());
        PrintChart(chart, printer, 2, TChartMargins{15, 15, 15, 15});
    }
    EXPECT_EQ(PdfPageCount(pdf), 2);
    EXPECT_TRUE(PdfText(pdf, 2, 2).contains(QStringLiteral("View")));
}

TEST(ChartView, CopyPutsTheRenderingOnTheClipboard)
{
    TTestXYChart chart;
    FillViewChart(chart);
    chart.SetDrawEnabled(true);
    TChartView view(&chart);
    view.resize(420, 260);
    view.show();
    QGuiApplication::clipboard()->clear();
    view.CopyToClipboard();
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(qvariant_cast<QImage>(data->imageData()).size(), QSize(420, 260));
    EXPECT_TRUE(data->hasFormat(QStringLiteral("image/svg+xml")));
    EXPECT_EQ(chart.RenderCount(), 1);
}

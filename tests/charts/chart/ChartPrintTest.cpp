/*
 * Tests how charts reach paper: the placement sums are checked alone with invented pages, then
 * charts are printed into PDF files that are read back. WideChart supplies a rendered 2:1 chart
 * and A4Writer a page without margins of its own, so the position of the print depends on the
 * margins handed to the chart. Each PDF test keeps its writer in an inner block, because the
 * document has to be finished before its pages, text or raster are examined.
 */
#include "ExternalTool.h"
#include "PictureCompare.h"
#include "PinnedFormats.h"
#include "TempFolder.h"
#include "TestXYChart.h"

#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include <gtest/gtest.h>

#include <memory>

namespace {

// A chart twice as wide as high.
std::unique_ptr<TTestXYChart> WideChart(const QString &title)
{
    auto chart = std::make_unique<TTestXYChart>();
    chart->SetFormats(PinnedFormats::English());
    chart->SetData({0, 90, 180, 270}, {1, 4, 2, 3}, {}, {}, nullptr, 4, -1);
    chart->SetTitle(title);
    chart->SetXAxisTitle(QStringLiteral("Direction"));
    chart->SetPrintFrame(true);
    // The ratio matters more than the size: 800 x 400 becomes 170 x 85 mm between the 20 mm
    // margins of an A4 page.
    chart->SetControlSize(800, 400);
    // Enabled last, so that the setters above store their values and a single rendering uses them
    // all.
    chart->SetDrawEnabled(true);
    return chart;
}

std::unique_ptr<QPdfWriter> A4Writer(const QString &file)
{
    auto writer = std::make_unique<QPdfWriter>(file);
    // QMarginsF() is zero on all sides; a margin here would shift the chart away from the
    // millimetres expected below.
    writer->setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
    return writer;
}

const TChartMargins PrintMargins{20, 20, 20, 20};

} // namespace

TEST(ChartPrintPlacement, KeepsTheAspectAndCentresInTheFreeArea)
{
    // Pages of 10 pixels per millimetre; margins of 10 mm are 100 pixels
    // less the printable area's offset, at least 1.
    struct TCase
    {
        const char *Name;
        TChartPrintPage Page;
        int RenderWidth;
        int RenderHeight;
        // X and Y are the top left corner on the page in pixels, counted from the printable area.
        TChartPrintPlacement Expected;
    };
    const TChartPrintPage portrait{2100, 2970, 210, 297, 0, 0};
    const TChartPrintPage landscape{2970, 2100, 297, 210, 0, 0};
    const TCase cases[] = {
        // Free area 1900 x 2770; 1900 wide, round(950) high, (2770 - 950) div 2 below the margin.
        {"wide on portrait", portrait, 800, 400, {100, 1010, 1900, 950, 1900.0 / 2100}},
        // 2770 high, round(2770 / 2) wide.
        {"tall on portrait", portrait, 300, 600, {357, 100, 1385, 2770, 2770.0 / 2970}},
        {"square on landscape", landscape, 500, 500, {535, 100, 1900, 1900, 1900.0 / 2100}},
        // 2770 wide would be 2216 high: the height limits, round(1900 / 0.8) wide.
        {"wide limited by height", landscape, 1000, 800, {297, 100, 2375, 1900, 2375.0 / 2970}},
        // An offset of 150 pixels leaves margins of 1 pixel left and right.
        {"offset beyond the margin", {2100, 2970, 210, 297, 150, 0}, 800, 400, {1, 960, 2098, 1049, 2098.0 / 2100}},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Name);
        const TChartPrintPlacement at =
            ChartPrintPlacement(c.Page, TChartMargins{10, 10, 10, 10}, c.RenderWidth, c.RenderHeight);
        EXPECT_EQ(at.X, c.Expected.X);
        EXPECT_EQ(at.Y, c.Expected.Y);
        EXPECT_EQ(at.Width, c.Expected.Width);
        EXPECT_EQ(at.Height, c.Expected.Height);
        // Scale follows the chart's longer side: the share of the page width if it is wider than
        // high, otherwise the share of the page height. The 1000 x 800 chart therefore expects
        // 2375 / 2970, although the height limited it.
        EXPECT_DOUBLE_EQ(at.Scale, c.Expected.Scale);
    }
}

TEST(ChartPrint, WideChartOnA4SpansTheFreeWidthCentredVertically)
{
    TTempFolder folder;
    const QString pdf = folder.filePath(QStringLiteral("chart.pdf"));
    auto chart = WideChart(QStringLiteral("Wind & Sun"));
    // Noted before printing, to compare with the screen state afterwards.
    const int rendered = chart->RenderCount();
    const int plotTop = chart->PlotTop();
    {
        auto writer = A4Writer(pdf);
        chart->Print(*writer, 1, PrintMargins);
    }
    // Printing leaves the screen rendering and its fonts as they were.
    EXPECT_EQ(chart->RenderCount(), rendered);
    EXPECT_EQ(chart->PlotTop(), plotTop);
    EXPECT_EQ(chart->TitleFont().Size, 24);
    EXPECT_EQ(chart->LineWidthFactor(), 1);
    EXPECT_EQ(chart->UpdateCount(), 0);

    EXPECT_EQ(PdfPageCount(pdf), 1);
    EXPECT_TRUE(PdfText(pdf).contains(QStringLiteral("Wind & Sun")));

    // pdftoppm's raster at 100 dpi: A4 is 210 x 297 mm. The free area runs
    // from 20 to 190 mm across; the chart (170 x 85 mm) sits between
    // 20 + (257 - 85) / 2 = 106 mm and 191 mm down. The print frame shows it.
    const QString base = folder.filePath(QStringLiteral("page"));
    // With -singlefile pdftoppm adds no page number to the name, so the picture is base plus
    // ".png".
    const TToolResult r = RunExternalTool(QStringLiteral("pdftoppm"),
                                          {QStringLiteral("-r"), QStringLiteral("100"), QStringLiteral("-png"),
                                           QStringLiteral("-singlefile"), pdf, base});
    ASSERT_EQ(r.ExitCode, 0) << r.Err.toStdString();
    const QImage page(base + QStringLiteral(".png"));
    ASSERT_FALSE(page.isNull());
    SavePictureForReview(page, QStringLiteral("chart_print_a4"));
    // Starts as a null rectangle; uniting it with each dark pixel leaves the bounding box of
    // everything drawn.
    QRect drawn;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x)
            if (qGray(page.pixel(x, y)) < 128)
                drawn |= QRect(x, y, 1, 1);
    const double pixelsPerMM = 100 / 25.4;
    EXPECT_NEAR(drawn.left(), 20 * pixelsPerMM, 2);
    // QRect::right() is the last pixel inside, so the edge lies one further: 190 mm is about pixel
    // 748.
    EXPECT_NEAR(drawn.right() + 1, 190 * pixelsPerMM, 2);
    EXPECT_NEAR(drawn.top(), 106 * pixelsPerMM, 2);
    EXPECT_NEAR(drawn.bottom() + 1, 191 * pixelsPerMM, 2);
}

TEST(ChartPrint, CopiesArePagesUnlessTheDeviceMakesThem)
{
    struct TCase
    {
        const char *Name;
        int Copies;
        bool DeviceMakesCopies;
        // Zero copies still give one page; three copies give one page when the device repeats it
        // itself.
        int Pages;
    };
    const TCase cases[] = {
        {"one", 1, false, 1},
        {"two", 2, false, 2},
        {"zero", 0, false, 1},
        {"printer makes them", 3, true, 1},
    };
    TTempFolder folder;
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Name);
        const QString pdf = folder.filePath(QString::fromLatin1(c.Name) + QStringLiteral(".pdf"));
        auto chart = WideChart(QStringLiteral("Copies"));
        {
            auto writer = A4Writer(pdf);
            chart->Print(*writer, c.Copies, PrintMargins, c.DeviceMakesCopies);
        }
        EXPECT_EQ(PdfPageCount(pdf), c.Pages);
        // Reads the last page only: with two copies this shows that page 2 carries the chart and
        // is not blank.
        EXPECT_TRUE(PdfText(pdf, c.Pages, c.Pages).contains(QStringLiteral("Copies")));
    }
}

TEST(ChartPrint, SeveralChartsIntoOneOpenDocument)
{
    TTempFolder folder;
    const QString pdf = folder.filePath(QStringLiteral("pages.pdf"));
    std::vector<std::unique_ptr<TTestXYChart>> charts;
    for (int i = 1; i <= 3; ++i)
        charts.push_back(WideChart(QStringLiteral("Page %1").arg(i)));
    {
        auto writer = A4Writer(pdf);
        // Declared after the writer and so destroyed before it, which ends the painting while its
        // device still exists.
        QPainter painter(writer.get());
        for (std::size_t i = 0; i < charts.size(); ++i) {
            // Beginning to paint opens the first page; a newPage before the first chart would make
            // four pages out of three.
            if (i > 0)
                writer->newPage();
            charts[i]->PrintOn(painter, *writer, PrintMargins);
        }
    }
    ASSERT_EQ(PdfPageCount(pdf), 3);
    for (int i = 1; i <= 3; ++i)
        EXPECT_TRUE(PdfText(pdf, i, i).contains(QStringLiteral("Page %1").arg(i))) << i;
}

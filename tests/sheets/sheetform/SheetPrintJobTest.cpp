#include "ExternalTool.h"
#include "ScriptedUserInterface.h"
#include "TempFolder.h"
#include "sheetform/SheetPrintJob.h"
#include "grid/SheetModel.h"

#include <gtest/gtest.h>

#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QRegularExpression>

namespace {

void FillSheet(TSheetModel &m, int rows)
{
    m.SetMaxCols(3);
    m.SetMaxRows(rows);
    for (int r = 1; r <= rows; ++r)
        for (int c = 1; c <= 3; ++c)
            m.SetData(c, r, QStringLiteral("R%1C%2").arg(r).arg(c));
}

// The last line of a page's text (pdftotext ends each page with a form feed).
QString LastLine(QString text)
{
    const QStringList lines = text.remove(QLatin1Char('\f')).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    return lines.isEmpty() ? QString() : lines.back().trimmed();
}

} // namespace

TEST(SheetPrintJobTest, OptionsFollowTheDialogsChoice)
{
    TSheetModel m;
    FillSheet(m, 40);
    m.SetSelectBlock(TCellRange{2, 5, 3, 9});
    TSheetPrintSetup setup;
    setup.Margins = TPageMargins{0.5, 0.75, 1.25, 1.5};
    setup.PrintBorder = true;

    const struct
    {
        const char *name;
        TSheetPrintChoice choice;
        bool block;
        TSheetPrintRange range;
        bool useDataMax;
    } cases[] = {
        {"all pages", TSheetPrintChoice::AllPages, true, TSheetPrintRange::All, true},
        {"selection with a block", TSheetPrintChoice::Selection, true, TSheetPrintRange::Selection, true},
        {"selection without a block", TSheetPrintChoice::Selection, false, TSheetPrintRange::All, true},
        {"pages 2 to 3", TSheetPrintChoice::PageRange, true, TSheetPrintRange::Pages, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        if (c.block)
            m.SetSelectBlock(TCellRange{2, 5, 3, 9});
        else
            m.ClearSelectBlock();
        setup.Choice = c.choice;
        setup.FromPage = 2;
        setup.ToPage = 3;
        const TSheetPrintOptions o = SheetPrintOptions(m, setup);
        EXPECT_EQ(o.Range, c.range);
        EXPECT_EQ(o.UseDataMax, c.useDataMax);
        EXPECT_TRUE(o.Border);
        EXPECT_TRUE(o.GridLines);
        EXPECT_TRUE(o.PrintColHeaders && o.PrintRowHeaders && o.RepeatFrozen);
        EXPECT_DOUBLE_EQ(o.MarginLeft, 0.5);
        EXPECT_DOUBLE_EQ(o.MarginRight, 0.75);
        EXPECT_DOUBLE_EQ(o.MarginTop, 1.25);
        EXPECT_DOUBLE_EQ(o.MarginBottom, 1.5);
        if (c.range == TSheetPrintRange::Selection) {
            EXPECT_EQ(o.Block, (TCellRange{2, 5, 3, 9}));
        }
        if (c.range == TSheetPrintRange::Pages) {
            EXPECT_EQ(o.FromPage, 2);
            EXPECT_EQ(o.ToPage, 3);
        }
    }
}

TEST(SheetPrintJobTest, GridLinesFollowTheVerticalOnesAndVirtualSheetsPrintTheirRowCount)
{
    TSheetModel m;
    FillSheet(m, 10);
    m.SetGridType(glHorizontal);
    EXPECT_FALSE(SheetPrintOptions(m, {}).GridLines);
    m.SetGridType(glVertical);
    EXPECT_TRUE(SheetPrintOptions(m, {}).GridLines);
    m.SetVirtualMode(true);
    EXPECT_FALSE(SheetPrintOptions(m, {}).UseDataMax);
}

// A 120-row sheet printed to a PDF file: every page has the title and the
// file name at its head and its number at its foot, centred between the
// margins; pages 2 to 3 give two pages. Read back with poppler-utils.
TEST(SheetPrintJobTest, PrintedPagesCarryCentredHeaderAndPageNumbers)
{
    TScriptedHost host;
    TTempFolder folder;
    TSheetModel m;
    FillSheet(m, 120);
    TSheetPrintSetup setup;
    const TSheetPageDecorator decorator(QStringLiteral("Wind directions"), QStringLiteral("/data/wind.vex"),
                                        setup.Margins.Left, setup.Margins.Right);

    const QString all = folder.filePath(QStringLiteral("all.pdf"));
    {
        QPdfWriter writer(all);
        writer.setPageSize(QPageSize(QPageSize::Letter));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        host.status().SetBusy(true);
        host.status().PushMessage(QStringLiteral("Printing..."));
        ASSERT_GE(PrintSheet(m, writer, SheetPrintOptions(m, setup), decorator), 3);
        host.status().PopMessage();
        host.status().SetBusy(false);
    }
    const int pages = PdfPageCount(all);
    ASSERT_GE(pages, 3);
    EXPECT_TRUE(host.ui().statusHistory().contains(QStringLiteral("Printing - Page 2")));
    for (int p = 1; p <= pages; ++p) {
        SCOPED_TRACE(p);
        const QString text = PdfText(all, p, p);
        EXPECT_TRUE(text.contains(QStringLiteral("Wind directions")));
        EXPECT_TRUE(text.contains(QStringLiteral("/data/wind.vex")));
        EXPECT_EQ(LastLine(text), QString::number(p));
    }

    // Word boxes of page 1 (pdftotext -bbox, in points): the title's centre
    // is the centre between the margins of a Letter page, 8.5 in wide with
    // margins of 1 in: 306 points.
    const TToolResult bbox = RunExternalTool(QStringLiteral("pdftotext"),
                                             {QStringLiteral("-bbox"), QStringLiteral("-f"), QStringLiteral("1"),
                                              QStringLiteral("-l"), QStringLiteral("1"), all, QStringLiteral("-")});
    ASSERT_EQ(bbox.ExitCode, 0);
    const QString html = QString::fromUtf8(bbox.Out);
    const QRegularExpression word(
        QStringLiteral("xMin=\"([0-9.]+)\" yMin=\"[0-9.]+\" xMax=\"([0-9.]+)\" yMax=\"[0-9.]+\">([^<]*)<"));
    double titleLeft = -1;
    double titleRight = -1;
    for (auto it = word.globalMatch(html); it.hasNext();) {
        const auto w = it.next();
        if (w.captured(3) == QStringLiteral("Wind"))
            titleLeft = w.captured(1).toDouble();
        if (w.captured(3) == QStringLiteral("directions"))
            titleRight = w.captured(2).toDouble();
    }
    ASSERT_GT(titleLeft, 0);
    ASSERT_GT(titleRight, titleLeft);
    // Half a point of rounding either way (device pixels at 1200 dpi are
    // far smaller, the glyph boxes are the limit).
    EXPECT_NEAR((titleLeft + titleRight) / 2, 306.0, 1.5);

    const QString range = folder.filePath(QStringLiteral("range.pdf"));
    {
        QPdfWriter writer(range);
        writer.setPageSize(QPageSize(QPageSize::Letter));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        setup.Choice = TSheetPrintChoice::PageRange;
        setup.FromPage = 2;
        setup.ToPage = 3;
        EXPECT_EQ(PrintSheet(m, writer, SheetPrintOptions(m, setup), decorator), 2);
    }
    EXPECT_EQ(PdfPageCount(range), 2);
    EXPECT_EQ(LastLine(PdfText(range, 1, 1)), QStringLiteral("2"));
    EXPECT_EQ(LastLine(PdfText(range, 2, 2)), QStringLiteral("3"));
}

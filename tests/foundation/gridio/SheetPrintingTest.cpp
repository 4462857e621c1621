/*
 * Checks how a sheet is cut into printed pages and what ends up on them. The pagination tests call
 * the range, page and lead calculations directly with small tables of cases, where plain
 * arithmetic gives the expected cells. The printing tests run the whole path instead: a model is
 * printed through a QPdfWriter and the PDF text is read back page by page, so each cell carries a
 * text that tells where it came from. Two of them also hook into the run, one to request an abort
 * between pages and one to supply rows on demand.
 */
#include "ExternalTool.h"
#include "ScriptedUserInterface.h"
#include "grid/SheetModel.h"
#include "gridio/SheetPrinting.h"
#include "TempFolder.h"
#include "base/VexExceptions.h"

#include <gtest/gtest.h>

#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>

namespace {

// Rows of 18 points are 24 sheet pixels (a quarter inch).
constexpr double kRowPoints = 18.0;
constexpr int kRowPixels = 24;

// Gives every data cell a text naming its row and column, such as R5C2, so a page's text shows
// which cells were drawn. Row 0, the column header, is left alone. The returned pointer is the
// caller's own model; nothing is allocated.
TSheetModel *MakeSheet(TSheetModel &m, int cols, int rows, const QString &prefix = QStringLiteral("R"))
{
    m.SetMaxCols(cols);
    m.SetMaxRows(rows);
    m.SetRowHeight(kSheetAll, kRowPoints);
    for (int r = 1; r <= rows; ++r)
        for (int c = 1; c <= cols; ++c)
            m.SetData(c, r, QStringLiteral("%1%2C%3").arg(prefix).arg(r).arg(c));
    return &m;
}

} // namespace

TEST(SheetPaginationTest, PagesRunDownTheRowsThenAcross)
{
    TSheetModel m;
    MakeSheet(m, 6, 10);
    m.SetColWidth(kSheetAll, 10.0);
    // Taken from the model so that the page areas below hold a known number of columns whatever
    // the width converts to. All columns are equally wide, so column 1 speaks for each of them.
    const int colPixels = m.ColPixels(1);
    // Area is the room for cells in sheet pixels. In the second case 100 pixels hold four rows
    // (96), as a fifth would need 120. Ten rows split 4+4+2 and six columns 3+3, giving six pages,
    // with pages 1 to 3 covering the left columns before page 4 starts on the right ones.
    const struct
    {
        const char *Name;
        TCellRange Cells;
        QSize Area;
        std::vector<TSheetPage> Expected;
    } cases[] = {
        {"one page", {1, 1, 6, 10}, {6 * colPixels, 10 * kRowPixels}, {{1, {1, 1, 6, 10}}}},
        // Four rows fit (100 / 24); three columns fit.
        {"rows and columns",
         {1, 1, 6, 10},
         {3 * colPixels + 1, 100},
         {{1, {1, 1, 3, 4}}, {2, {1, 5, 3, 8}}, {3, {1, 9, 3, 10}}, {4, {4, 1, 6, 4}}, {5, {4, 5, 6, 8}},
          {6, {4, 9, 6, 10}}}},
        // A row taller than the page still gets a page of its own.
        {"page smaller than a row", {2, 3, 2, 4}, {colPixels, 10}, {{1, {2, 3, 2, 3}}, {2, {2, 4, 2, 4}}}},
        {"nothing", {}, {500, 500}, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(PaginateSheet(m, c.Cells, c.Area), c.Expected);
    }
}

TEST(SheetPaginationTest, PrintedCellsFollowTheRangeAndTheDataLimit)
{
    TSheetModel m;
    m.SetMaxCols(20);
    m.SetMaxRows(500);
    // The contents end at column 3, row 7. The other cell starts at column 2, row 2, yet the
    // expected ranges for everything begin at 1,1: only the far end is trimmed to the contents.
    m.SetData(3, 7, QStringLiteral("last"));
    m.SetData(2, 2, QStringLiteral("first"));
    const auto options = [](TSheetPrintRange range, bool dataMax, TCellRange block = {}) {
        TSheetPrintOptions o;
        o.Range = range;
        o.UseDataMax = dataMax;
        o.Block = block;
        return o;
    };
    // kSheetAll in a block stands for the full extent in that direction, so selected column 2 runs
    // to row 7 with the data limit, and rows 4 to 5 run to column 20 without it. A block with
    // explicit corners ignores the data limit (5,10 to 6,12 lies past the contents) and is cut
    // only at the sheet's edge: 25 becomes 20 and 600 becomes 500.
    const struct
    {
        const char *Name;
        TSheetPrintOptions Options;
        TCellRange Expected;
    } cases[] = {
        {"all, up to the contents", options(TSheetPrintRange::All, true), {1, 1, 3, 7}},
        {"all, whole sheet", options(TSheetPrintRange::All, false), {1, 1, 20, 500}},
        {"pages use the same cells", options(TSheetPrintRange::Pages, true), {1, 1, 3, 7}},
        {"selection block", options(TSheetPrintRange::Selection, true, {5, 10, 6, 12}), {5, 10, 6, 12}},
        {"selected columns", options(TSheetPrintRange::Selection, true, {2, kSheetAll, 2, kSheetAll}), {2, 1, 2, 7}},
        {"selected rows", options(TSheetPrintRange::Selection, false, {kSheetAll, 4, kSheetAll, 5}), {1, 4, 20, 5}},
        {"selection beyond the sheet", options(TSheetPrintRange::Selection, true, {18, 499, 25, 600}),
         {18, 499, 20, 500}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(PrintedCells(m, c.Options), c.Expected);
    }
    EXPECT_TRUE(PrintedCells(TSheetModel(), TSheetPrintOptions()).IsEmpty());
}

TEST(SheetPaginationTest, FrozenRowsAndColumnsLeadEveryPageOnlyWhenRepeated)
{
    TSheetModel m;
    MakeSheet(m, 6, 40);
    // Columns come first: one frozen column and two frozen rows.
    m.SetFreeze(1, 2);
    const auto options = [](bool headers, bool repeat) {
        TSheetPrintOptions o;
        o.PrintColHeaders = headers;
        o.PrintRowHeaders = headers;
        o.RepeatFrozen = repeat;
        return o;
    };
    // Index 0 in Cols and Rows is the header column or row. Body is what remains to be paginated
    // after the lead, so no frozen cell prints twice: 1,1 to 6,40 becomes 2,3 to 6,40. In the last
    // case taking rows 1 and 2 out would leave no body, so they stay in it, while column 1 still
    // leads because the block starts at column 2.
    const struct
    {
        const char *Name;
        TSheetPrintOptions Options;
        TCellRange Cells;
        QList<int> Cols;
        QList<int> Rows;
        TCellRange Body;
    } cases[] = {
        {"nothing repeated", options(false, false), {1, 1, 6, 40}, {}, {}, {1, 1, 6, 40}},
        {"headers only", options(true, false), {1, 1, 6, 40}, {0}, {0}, {1, 1, 6, 40}},
        {"frozen cells lead", options(true, true), {1, 1, 6, 40}, {0, 1}, {0, 1, 2}, {2, 3, 6, 40}},
        // A block below and right of the frozen cells is still headed by them.
        {"block past the frozen cells", options(false, true), {3, 10, 4, 12}, {1}, {1, 2}, {3, 10, 4, 12}},
        // Cells that end within the frozen rows have nothing to repeat.
        {"block inside the frozen rows", options(false, true), {2, 1, 6, 2}, {1}, {}, {2, 1, 6, 2}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        const TSheetPageLead lead = PageLead(m, c.Cells, c.Options);
        EXPECT_EQ(lead.Cols, c.Cols);
        EXPECT_EQ(lead.Rows, c.Rows);
        EXPECT_EQ(lead.Body, c.Body);
    }
}

// A 150-row sheet whose first row is frozen, printed to PDF and read back
// with pdftotext: with headers and repetition every page shows the column
// header, the frozen row and the row numbers of its own rows.
TEST(SheetPrintingTest, HeadersAndFrozenRowsHeadEveryPage)
{
    TTempFolder folder;
    TSheetModel m;
    MakeSheet(m, 2, 150);
    m.SetData(1, 0, QStringLiteral("HEADING"));
    // Replaces R1C1, so the first text matching R(\d+)C1 on page one comes from row 2, a row of
    // the page's own.
    m.SetData(1, 1, QStringLiteral("FROZENTOP"));
    m.SetFreeze(0, 1);
    for (const bool repeat : {false, true}) {
        SCOPED_TRACE(repeat ? "repeated" : "plain");
        TSheetPrintOptions options;
        options.PrintColHeaders = repeat;
        options.PrintRowHeaders = repeat;
        options.RepeatFrozen = repeat;
        const QString pdf = folder.filePath(repeat ? QStringLiteral("repeat.pdf") : QStringLiteral("plain.pdf"));
        int printed = 0;
        {
            // The writer lives in its own block so that the file is finished before PdfText opens
            // it.
            QPdfWriter writer(pdf);
            writer.setPageSize(QPageSize(QPageSize::A4));
            printed = PrintSheet(m, writer, options, {});
        }
        // 150 quarter-inch rows are 37.5 inches, over three times the height of A4. Without this
        // check a run that printed nothing would skip the loop and pass.
        ASSERT_GE(printed, 3);
        for (int p = 1; p <= printed; ++p) {
            SCOPED_TRACE(p);
            const QString text = PdfText(pdf, p, p);
            // The frozen row is also row 1 of the sheet, so page one shows it even when nothing is
            // repeated.
            const bool heads = repeat || p == 1;
            EXPECT_EQ(text.contains(QStringLiteral("FROZENTOP")), heads) << text.toStdString();
            EXPECT_EQ(text.contains(QStringLiteral("HEADING")), repeat);
            // The page's first own row, and its number in the header column.
            const QRegularExpressionMatch first =
                QRegularExpression(QStringLiteral("R(\\d+)C1")).match(text);
            ASSERT_TRUE(first.hasMatch());
            // The number must stand between blanks or text ends; otherwise the 2 inside R2C1 would
            // pass for a row header.
            const QRegularExpression number(QStringLiteral("(^|\\s)%1(\\s|$)").arg(first.captured(1)));
            EXPECT_EQ(text.contains(number), repeat) << first.captured(1).toStdString();
        }
    }
}

TEST(SheetPrintingTest, SelectionPrintsOnlyItsCells)
{
    TTempFolder folder;
    TSheetModel m;
    MakeSheet(m, 6, 30, QStringLiteral("OUT"));
    // Only the six selected cells lose the OUT prefix, so a single OUT in the PDF betrays a cell
    // from outside the block.
    for (int r = 10; r <= 12; ++r)
        for (int c = 2; c <= 3; ++c)
            m.SetData(c, r, QStringLiteral("SEL%1x%2").arg(r).arg(c));
    TSheetPrintOptions options;
    options.Range = TSheetPrintRange::Selection;
    options.Block = TCellRange{2, 10, 3, 12};
    const QString pdf = folder.filePath(QStringLiteral("selection.pdf"));
    {
        QPdfWriter writer(pdf);
        writer.setPageSize(QPageSize(QPageSize::A4));
        EXPECT_EQ(PrintSheet(m, writer, options, {}), 1);
    }
    const QString text = PdfText(pdf);
    for (const char *cell : {"SEL10x2", "SEL10x3", "SEL11x2", "SEL11x3", "SEL12x2", "SEL12x3"})
        EXPECT_TRUE(text.contains(QLatin1String(cell))) << cell << " missing from:\n" << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("OUT"))) << text.toStdString();
}

TEST(SheetPrintingTest, AbortCheckRunsBeforeEveryPage)
{
    TTempFolder folder;
    TScriptedHost host;
    TSheetModel m;
    MakeSheet(m, 2, 200);
    int footers = 0;
    // The user asks to abort while the second page is being prepared.
    host.ui().onProcessEvents = [&] {
        // One footer drawn means page one is complete and page two is not, so the request falls
        // between them.
        if (footers == 1)
            host.status().SetAbortRequested(true);
    };
    const TPrintPageCallback callback = [&](QPainter &, int request, int) {
        if (request == prDrawFooter)
            ++footers;
        return 0;
    };
    QPdfWriter writer(folder.filePath(QStringLiteral("aborted.pdf")));
    EXPECT_THROW(PrintSheet(m, writer, TSheetPrintOptions(), callback), SilentAbort);
    EXPECT_EQ(footers, 1);
    // Raising the abort also clears the request, so it can't end the next operation as well.
    EXPECT_FALSE(host.status().AbortRequested());
}

TEST(SheetPrintingTest, VirtualSheetRowsAreFetchedPageByPage)
{
    TTempFolder folder;
    TSheetModel m;
    m.SetMaxCols(1);
    m.SetRowHeight(kSheetAll, kRowPoints);
    int queried = 0;
    // The handler writes the requested rows into the same model and reports them as loaded. It is
    // installed before virtual mode is switched on, so it is there for the first fetch.
    m.SetQueryDataHandler([&](TQueryData &q) {
        for (int r = q.Row; r < q.Row + q.RowsNeeded; ++r)
            m.SetData(1, r, QStringLiteral("V%1").arg(r));
        q.RowsLoaded = q.RowsNeeded;
        queried += q.RowsNeeded;
    });
    m.SetVirtualMaxRows(150);
    m.SetVirtualMode(true);
    const int top = m.TopRow();
    TSheetPrintOptions options;
    // Prints the sheet's full 150 rows instead of stopping where the contents end.
    options.UseDataMax = false;
    const QString pdf = folder.filePath(QStringLiteral("virtual.pdf"));
    {
        QPdfWriter writer(pdf);
        writer.setPageSize(QPageSize(QPageSize::A4));
        EXPECT_GT(PrintSheet(m, writer, options, {}), 1);
    }
    const QString text = PdfText(pdf);
    // First, middle and last row. The line end keeps V1 from matching V10 or V150.
    for (const char *cell : {"V1\n", "V75\n", "V150\n"})
        EXPECT_TRUE(text.contains(QLatin1String(cell))) << cell;
    // Fetching rows for the pages must not leave the user's view scrolled.
    EXPECT_EQ(m.TopRow(), top);
    // The counter adds up every request, so a row fetched twice counts twice.
    EXPECT_GT(queried, 150);
}

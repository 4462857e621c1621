/*
 * Drives the sheet widget through its property-style interface and compares the results with the
 * model behind it, reached by Model(). Google Test builds a new fixture for each test, so each
 * starts with its own 4 by 10 sheet and temporary folder. User actions are played by the model's
 * User... methods and CommitEntry, which raise the widget's On... handlers, while plain setters
 * stay silent. The clipboard belongs to the application and outlives a test, so the tests that
 * read it fill it first. Printing goes to PDF files, which are read back as page counts and text.
 */
#include "grid/DRVSpreadDLL.h"
#include "ExternalTool.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>

namespace {

class DRVSpreadDLLTest : public testing::Test
{
protected:
    void SetUp() override
    {
        sheet.SetMaxCols(4);
        sheet.SetMaxRows(10);
    }

    TDRVSpreadDLL sheet;
    TTempFolder folder;
};

// The page callback the sheet windows give the grid: title and file name
// centred in a header three text lines high, the page number centred in a
// footer two lines high.
struct TTitlePages
{
    QString Title = QStringLiteral("Circular statistics");
    QString FileName = QStringLiteral("wind-directions.vex");
    // The page width in the printer's pixels. The caller sets it before printing, as header and
    // footer are centred between 0 and this width.
    int Width = 0;

    int operator()(QPainter &painter, int request, int page) const
    {
        const int h = painter.fontMetrics().height();
        const auto centred = [&](const QString &text, int y) {
            painter.drawText(QRect(0, y, Width, h), Qt::AlignHCenter, text);
        };
        switch (request) {
        case prHeaderHeight: return 3 * h;
        case prFooterHeight: return 2 * h;
        case prDrawHeader:
            centred(Title, 0);
            centred(FileName, h);
            return 0;
        // Drawing at h uses the second of the two footer lines and leaves the first as a gap below
        // the rows.
        case prDrawFooter: centred(QString::number(page), h); return 0;
        default: return 0;
        }
    }
};

// The non-empty lines of extracted PDF text, trimmed (page ends included).
QStringList TextLines(const QString &text)
{
    QStringList lines;
    // QString::trimmed() counts a form feed as white space, so a line holding nothing but a page
    // break is dropped as well.
    for (const QString &line : text.split(QLatin1Char('\n')))
        if (!line.trimmed().isEmpty())
            lines << line.trimmed();
    return lines;
}

} // namespace

TEST_F(DRVSpreadDLLTest, RedrawLockNestsAndExtraEndsKeepItOpen)
{
    ASSERT_TRUE(sheet.ReDraw());
    sheet.BeginUpdate();
    sheet.BeginUpdate();
    sheet.EndUpdate();
    EXPECT_FALSE(sheet.ReDraw());
    EXPECT_EQ(sheet.RedrawLockCount(), 1);
    sheet.EndUpdate();
    EXPECT_TRUE(sheet.ReDraw());
    // An EndUpdate without a BeginUpdate must leave the count at 0; if it fell to -1, the next
    // BeginUpdate would only bring it to 0 and drawing would stay on.
    sheet.EndUpdate();
    EXPECT_TRUE(sheet.ReDraw());
    EXPECT_EQ(sheet.RedrawLockCount(), 0);
    sheet.BeginUpdate();
    EXPECT_FALSE(sheet.ReDraw());
    EXPECT_EQ(sheet.RedrawLockCount(), 1);
}

TEST_F(DRVSpreadDLLTest, MaxRowsInVirtualModeIsTheVirtualMaximum)
{
    sheet.SetVirtualMaxRows(50);
    sheet.SetVirtualMode(true);
    sheet.SetMaxRows(3000000);
    EXPECT_EQ(sheet.VGetMax(), 3000000);
    EXPECT_EQ(sheet.MaxRows(), 3000000);
    // GetMaxRows() keeps the plain count of 10 while MaxRows() follows the mode, which is why
    // leaving virtual mode below brings 10 back.
    EXPECT_EQ(sheet.GetMaxRows(), 10);
    sheet.SetVirtualMode(false);
    EXPECT_EQ(sheet.MaxRows(), 10);
}

TEST_F(DRVSpreadDLLTest, RowsLoadedAreReportedBackToTheGrid)
{
    sheet.resize(400, 300);
    std::vector<std::array<int, 6>> queries;
    sheet.OnQueryData = [&](TDRVSpreadDLL *sender, int &Row, int &RowsNeeded, int &RowsLoaded, int Direction,
                            int AtTop, int AtBottom) {
        EXPECT_EQ(sender, &sheet);
        // Recorded before RowsLoaded is written, so the entries hold what the grid passed in, in
        // the order row, needed, loaded, direction, at top, at bottom.
        queries.push_back({Row, RowsNeeded, RowsLoaded, Direction, AtTop, AtBottom});
        // The owner has 20 rows ready.
        const int loaded = std::min(RowsNeeded, 20);
        for (int r = Row; r < Row + loaded; ++r)
            sender->SetData(1, r, QString::number(r));
        // The grid takes its buffer's end from this argument and not from the number of rows it
        // asked for: 20 rows from row 1 make the buffer 1 to 20.
        RowsLoaded = loaded;
    };
    sheet.SetVirtualMaxRows(100000);
    // Switching the mode on makes the grid ask for its first rows at once. The size set above must
    // leave room for more than 20 rows, or the handler's limit would go untested.
    sheet.SetVirtualMode(true);
    ASSERT_FALSE(queries.empty());
    EXPECT_EQ(queries.front()[0], 1);
    EXPECT_GT(queries.front()[1], 20);
    EXPECT_EQ(queries.front()[2], 0);
    EXPECT_EQ(queries.front()[4], 1); // at top
    EXPECT_EQ(sheet.Model().BufferFirstRow(), 1);
    EXPECT_EQ(sheet.Model().BufferLastRow(), 20);
    EXPECT_EQ(sheet.GetData(1, 20), QStringLiteral("20"));
}

TEST_F(DRVSpreadDLLTest, EventsCarryTheirArgumentsByReference)
{
    std::vector<std::pair<int, int>> changes;
    sheet.OnChange = [&](TDRVSpreadDLL *, int &Col, int &Row) { changes.emplace_back(Col, Row); };
    int cancel = 1;
    sheet.OnLeaveCell = [&](TDRVSpreadDLL *, int &, int &, int &, int &, int &Cancel) { Cancel = cancel; };
    std::vector<int> errors;
    sheet.OnEditError = [&](TDRVSpreadDLL *sender, int &Col, int &Row, int &EditError) {
        errors.push_back(EditError);
        if (EditError == eeInvalid)
            sender->SetData(Col, Row, QStringLiteral("0"));
    };
    std::vector<int> widths;
    sheet.OnColWidthChange = [&](TDRVSpreadDLL *, int &Col1, int &Col2) { widths.insert(widths.end(), {Col1, Col2}); };

    // A handler that cancels keeps the active cell.
    sheet.SetActiveCell(2, 2);
    EXPECT_FALSE(sheet.Model().UserMoveTo(3, 5));
    EXPECT_EQ(sheet.ActiveCol(), 2);
    EXPECT_EQ(sheet.ActiveRow(), 2);
    cancel = 0;
    EXPECT_TRUE(sheet.Model().UserMoveTo(3, 5));
    EXPECT_EQ(sheet.ActiveCol(), 3);

    // An invalid entry reports error 5; the handler's repair is the change.
    TCellType integer;
    TDRVSpreadDLL::SetTypeInteger(integer, 0, 9);
    sheet.SetCellType(3, 5, integer);
    sheet.Model().CommitEntry(3, 5, QStringLiteral("x"));
    EXPECT_EQ(errors, std::vector<int>{eeInvalid});
    // "x" is no integer from 0 to 9, so the handler writes "0". That write raises no change of its
    // own; the one entry (3, 5) comes from CommitEntry accepting the repaired cell.
    EXPECT_EQ((changes), (std::vector<std::pair<int, int>>{{3, 5}}));
    sheet.SetLock(3, 5, true);
    // "4" would be a valid entry, so the error can only come from the lock. The handler repairs
    // nothing for this code, and changes still holds one pair at the end.
    sheet.Model().CommitEntry(3, 5, QStringLiteral("4"));
    EXPECT_EQ(errors.back(), eeLocked);

    sheet.Model().UserResizeColumn(2, 14.0);
    EXPECT_EQ(widths, (std::vector<int>{2, 2}));
    // Programmatic writes raise nothing.
    sheet.SetData(1, 1, QStringLiteral("quiet"));
    sheet.SetColWidth(1, 3.0);
    EXPECT_EQ(changes.size(), 1u);
    EXPECT_EQ(widths.size(), 2u);
}

TEST_F(DRVSpreadDLLTest, HeaderColoursMapToThePaletteAndReadBackComplemented)
{
    // The form defaults are the complemented button colours.
    EXPECT_EQ(sheet.ShadowColor(), 2147483632);
    EXPECT_EQ(sheet.ShadowText(), 2147483629);
    EXPECT_EQ(sheet.ShadowDark(), 2147483631);
    const QPalette pal = sheet.palette();
    EXPECT_EQ(sheet.Model().ShadowColor(), pal.color(QPalette::Button));
    EXPECT_EQ(sheet.Model().ShadowText(), pal.color(QPalette::ButtonText));
    EXPECT_EQ(sheet.Model().ShadowDark(), pal.color(QPalette::Dark));

    // A negative colour stored in the grid reads back as its complement.
    sheet.SetShadowColor(clBtnFace, SpreadNoColor, SpreadNoColor, SpreadNoColor);
    // For two's complement integers ~x is -x - 1, so a stored clBtnFace of -2147483633 reads back
    // as 2147483632.
    EXPECT_EQ(sheet.ShadowColor(), ~clBtnFace);
    EXPECT_EQ(sheet.ShadowColor(), 2147483632);

    // Through the property a system colour becomes its RGB value; the other
    // header colours stay.
    sheet.SetShadowColor(clBtnShadow);
    EXPECT_EQ(sheet.ShadowColor(), QColorToWinColor(pal.color(QPalette::Dark)));
    EXPECT_EQ(sheet.ShadowText(), 2147483629);
    sheet.SetShadowText(0x0000FF);
    // Windows colours keep red in the lowest byte, so 0x0000FF is pure red and not blue.
    EXPECT_EQ(sheet.Model().ShadowText(), QColor(255, 0, 0));

    // The grey area keeps its foreground when its background is set.
    EXPECT_EQ(sheet.GrayAreaBackColor(), clSilver);
    sheet.SetGrayAreaBackColor(0x00FF00);
    TColor back = 0;
    TColor fore = 0;
    sheet.GetGrayAreaColor(back, fore);
    EXPECT_EQ(back, 0x00FF00);
    EXPECT_EQ(fore, clBlack);
    EXPECT_EQ(sheet.Model().GrayAreaBack(), QColor(0, 255, 0));
}

TEST_F(DRVSpreadDLLTest, CellColoursAreWindowsColourValues)
{
    // Read as 0x00BBGGRR this is red 0x11, green 0x22 and blue 0x33. SpreadNoColor leaves the text
    // colour unset, and GetColor then reports clBlack for it.
    sheet.SetColor(2, 3, 0x00332211, SpreadNoColor);
    EXPECT_EQ(sheet.Model().BackColor(2, 3), QColor(0x11, 0x22, 0x33));
    EXPECT_FALSE(sheet.Model().HasForeColor(2, 3));
    TColor back = 0;
    TColor fore = 0;
    sheet.GetColor(2, 3, back, fore);
    EXPECT_EQ(back, 0x00332211);
    EXPECT_EQ(fore, clBlack);
    // The roles are swapped: now the background is left alone and keeps the first call's colour,
    // while clWindowText is stored as the palette's text colour.
    sheet.SetColor(2, 3, SpreadNoColor, clWindowText);
    EXPECT_EQ(sheet.Model().BackColor(2, 3), QColor(0x11, 0x22, 0x33));
    EXPECT_EQ(sheet.Model().ForeColor(2, 3), sheet.palette().color(QPalette::Text));
}

TEST_F(DRVSpreadDLLTest, TypeSettersMakeTheCellKinds)
{
    TCellType t;
    TDRVSpreadDLL::SetTypeEdit(t, ES_RIGHT + 0x80, 60, 0, 1);
    EXPECT_EQ(t, TCellType::Text(60, TCellAlign::Right));
    TDRVSpreadDLL::SetTypeNumber(t, 2, 3, -1e306, 1e306, 0);
    EXPECT_EQ(t, TCellType::Number(3, -1e306, 1e306));
    TDRVSpreadDLL::SetTypeNumberEx(t, 2, 0, 0, 2147483647, 0, QLatin1Char('.'), QLatin1Char(','), 0, 0, 0, 0, 1.0);
    // No decimals and a range from 0 to 2147483647 are turned into the count kind rather than a
    // number with limits.
    EXPECT_EQ(t, TCellType::Count());
    TDRVSpreadDLL::SetTypeTime(t, 4210688);
    t.ShowSeconds = true;
    EXPECT_EQ(t, TCellType::Time(true));
    // The windows put an empty first item in front of their lists.
    TDRVSpreadDLL::SetTypeComboBoxEx(t, 0, QStringLiteral("\tNorth\tEast\tSouth"), 4, 40, 0, 0, 0);
    // The count of 4 includes the empty item made by the leading tab; style 0 gives a list without
    // free typing.
    EXPECT_EQ(t.Items, (QStringList{QString(), QStringLiteral("North"), QStringLiteral("East"), QStringLiteral("South")}));
    EXPECT_FALSE(t.Editable);
    TDRVSpreadDLL::SetTypeComboBoxEx(t, CBS_DROPDOWN, QStringLiteral("a\tb\tc"), 2);
    // Three names are given but the count is 2, so "c" is dropped.
    EXPECT_EQ(t.Items, (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
    EXPECT_TRUE(t.Editable);
    sheet.SetCellType(1, 1, t);
    EXPECT_EQ(sheet.GetCellType(1, 1), t);
}

TEST_F(DRVSpreadDLLTest, ClipboardCopyCutAndPaste)
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    sheet.SetData(1, 1, QStringLiteral("a"));
    sheet.SetData(2, 1, QStringLiteral("b"));
    sheet.SetData(1, 2, QStringLiteral("c"));
    sheet.SetSelectBlock(TCellCoord{1, 1}, TCellCoord{2, 2});
    ASSERT_TRUE(sheet.ClipboardCopy());
    // Cells are parted by tabs and rows by CR LF, with no break after the last row. The trailing
    // tab stands for the empty cell (2, 2).
    EXPECT_EQ(clipboard->text(), QStringLiteral("a\tb\r\nc\t"));

    std::vector<std::pair<int, int>> changes;
    sheet.OnChange = [&](TDRVSpreadDLL *, int &Col, int &Row) { changes.emplace_back(Col, Row); };
    ASSERT_TRUE(sheet.ClipboardCut());
    EXPECT_EQ(clipboard->text(), QStringLiteral("a\tb\r\nc\t"));
    // The emptied cells are reported row by row; (2, 2) held nothing and raises no change.
    EXPECT_EQ(changes, (std::vector<std::pair<int, int>>{{1, 1}, {2, 1}, {1, 2}}));
    EXPECT_EQ(sheet.GetData(1, 1), QString());

    changes.clear();
    clipboard->setText(QStringLiteral("x\ty\r\nz"));
    // Without a selected block the paste starts at the active cell, (3, 9), and the text's shape
    // decides what is written: two cells in row 9, one in row 10.
    sheet.Model().ClearSelectBlock();
    sheet.SetActiveCell(3, 9);
    ASSERT_TRUE(sheet.ClipboardPaste());
    // Row 11 lies beyond the sheet's 10 rows.
    EXPECT_EQ(changes, (std::vector<std::pair<int, int>>{{3, 9}, {4, 9}, {3, 10}}));
    EXPECT_EQ(sheet.GetData(4, 9), QStringLiteral("y"));
}

TEST_F(DRVSpreadDLLTest, CutOfSeveralBlocksEmptiesEachOfThem)
{
    for (int row = 1; row <= 4; ++row)
        sheet.SetData(2, row, QString::number(row));
    sheet.Model().SetAllowMultiBlocks(true);
    sheet.SetSelectBlock(TCellCoord{2, 1}, TCellCoord{2, 1});
    sheet.Model().UserAddBlockAt(2, 3);
    // Stretches the block just begun at (2, 3) down to row 4; the single cell from SetSelectBlock
    // stays as the first block.
    sheet.Model().SetCurrentBlock(TCellRange{2, 3, 2, 4});
    ASSERT_TRUE(sheet.ClipboardCut());
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("1\r\n3\r\n4"));
    EXPECT_EQ(sheet.GetData(2, 1), QString());
    // Row 2 lies between the blocks: it must be missing from the copied text and keep its
    // contents, which a cut of the enclosing rectangle wouldn't do.
    EXPECT_EQ(sheet.GetData(2, 2), QStringLiteral("2"));
    EXPECT_EQ(sheet.GetData(2, 3), QString());
    EXPECT_EQ(sheet.GetData(2, 4), QString());
}

TEST_F(DRVSpreadDLLTest, SheetFileThroughTheGrid)
{
    sheet.SetData(2, 2, QStringLiteral("kept"));
    sheet.SetColHeaderDisplay(1);
    const QString path = folder.filePath(QStringLiteral("page.sheet"));
    ASSERT_TRUE(sheet.SaveToFile(path, false));

    TDRVSpreadDLL other;
    ASSERT_TRUE(other.LoadFromFile(path));
    EXPECT_EQ(other.GetData(2, 2), QStringLiteral("kept"));
    EXPECT_EQ(other.ColHeaderDisplay(), 1);

    // The length is passed because the data holds a zero byte, where a QByteArray built from the
    // text alone would end.
    const QString foreign = folder.writeFile(QStringLiteral("foreign.sheet"), QByteArray("MZ\x90\x00 not ours", 12));
    EXPECT_FALSE(other.LoadFromFile(foreign));
    EXPECT_TRUE(other.LastFileError().contains(QStringLiteral("not a sheet file"))) << other.LastFileError().toStdString();
    EXPECT_EQ(other.GetData(2, 2), QStringLiteral("kept"));
    EXPECT_FALSE(other.SaveToFile(folder.filePath(QStringLiteral("no/such/folder.sheet")), false));
    EXPECT_FALSE(other.LastFileError().isEmpty());
}

TEST_F(DRVSpreadDLLTest, MergedCellsThroughTheGrid)
{
    // The 4 x 10 sheet: a block of 2 x 3 cells from (2, 4) is one cell.
    ASSERT_TRUE(sheet.AddCellSpan(2, 4, 2, 3));
    EXPECT_FALSE(sheet.AddCellSpan(4, 1, 2, 1)); // past the last column
    const struct
    {
        const char *name;
        int col, row;
        bool inSpan;
    } cells[] = {
        {"anchor", 2, 4, true}, {"far corner", 3, 6, true}, {"beside", 4, 6, false}, {"below", 2, 7, false}};
    // The span from (2, 4) ends at column 2 + 2 - 1 = 3 and row 4 + 3 - 1 = 6, so (3, 6) is its
    // last cell, and (4, 6) and (2, 7) are just outside.
    for (const auto &c : cells) {
        SCOPED_TRACE(c.name);
        int col = 0, row = 0, cols = 0, rows = 0;
        EXPECT_EQ(sheet.GetCellSpan(c.col, c.row, col, row, cols, rows), c.inSpan);
        if (c.inSpan) {
            EXPECT_EQ(col, 2);
            EXPECT_EQ(row, 4);
            EXPECT_EQ(cols, 2);
            EXPECT_EQ(rows, 3);
        }
    }

    // The span goes with the sheet file, and away by its anchor.
    const QString path = folder.filePath(QStringLiteral("merged.sheet"));
    ASSERT_TRUE(sheet.SaveToFile(path, false));
    TDRVSpreadDLL other;
    ASSERT_TRUE(other.LoadFromFile(path));
    int col = 0, row = 0, cols = 0, rows = 0;
    EXPECT_TRUE(other.GetCellSpan(3, 5, col, row, cols, rows));
    other.RemoveCellSpan(2, 4);
    EXPECT_FALSE(other.GetCellSpan(3, 5, col, row, cols, rows));
}

TEST_F(DRVSpreadDLLTest, LoadedSheetsHeaderColoursReadBackAsShown)
{
    TDRVSpreadDLL saved;
    saved.SetShadowColor(0x00302010, 0x00605040, 0x00908070, SpreadNoColor);
    saved.SetGrayAreaColor(0x00008080, 0x00808000);
    const QString path = folder.filePath(QStringLiteral("colours.sheet"));
    ASSERT_TRUE(saved.SaveToFile(path, false));
    ASSERT_TRUE(sheet.LoadFromFile(path));
    TColor color = 0, text = 0, dark = 0, light = 0;
    sheet.GetShadowColor(color, text, dark, light);
    EXPECT_EQ(color, 0x00302010);
    EXPECT_EQ(text, 0x00605040);
    EXPECT_EQ(dark, 0x00908070);
    EXPECT_EQ(sheet.GrayAreaBackColor(), 0x00008080);
    // A palette change repaints with the loaded colours, not the old ones.
    sheet.setPalette(QPalette(Qt::darkBlue));
    EXPECT_EQ(sheet.Model().ShadowColor(), QColor(0x10, 0x20, 0x30));
    EXPECT_EQ(sheet.Model().GrayAreaBack(), QColor(0x80, 0x80, 0x00));
}

TEST_F(DRVSpreadDLLTest, ShowCellPositionsTheWindowsUse)
{
    sheet.SetMaxCols(100);
    sheet.SetMaxRows(1000);
    // One frozen column and two frozen rows make (2, 3) the first scrolling cell, hence the top
    // row 3 and left column 2 expected for cell (1, 1) at position 0.
    sheet.SetFreeze(1, 2);
    sheet.Model().SetClientSize(QSize(400, 300));
    const struct
    {
        const char *name;
        int col, row, position;
        int top, left;
    } cases[] = {
        {"0: the cell becomes the top-left cell", 30, 500, 0, 500, 30},
        {"6: the row becomes the top row, the column only into view", 31, 600, 6, 600, 30},
        {"6 with a frozen row: back to the first scrolling row", 1, 1, 6, 3, 30},
        {"1: the row becomes the top row", 10, 700, 1, 700, 10},
        {"0 with frozen cells: back to the start", 1, 1, 0, 3, 2},
        {"9: only into view, the row ending the screen", 2, 900, 9, 0, 2},
    };
    // The cases build on each other: column 31 is already in view with column 30 at the left, and
    // the frozen column 1 needs no scrolling, so both leave 30 in place.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        sheet.ShowCell(c.col, c.row, c.position);
        if (c.position == 9) {
            // Row 900 wholly in view and row 901 not means that 900 is the last full row. The
            // exact top row isn't checked, so the 0 in the table is a filler.
            EXPECT_TRUE(sheet.GetVisible(c.col, c.row, SS_VISIBLE_ALL));
            EXPECT_FALSE(sheet.GetVisible(c.col, c.row + 1, SS_VISIBLE_ALL));
        } else {
            EXPECT_EQ(sheet.TopRow(), c.top);
        }
        EXPECT_EQ(sheet.LeftCol(), c.left);
    }
}

TEST_F(DRVSpreadDLLTest, OptionsWithoutAnEffectHereReadBack)
{
    // Options the windows set that have no counterpart in this grid (such as
    // 21) keep their value and change nothing.
    EXPECT_FALSE(sheet.GetBool(21));
    sheet.SetBool(21, true);
    sheet.SetBool(10, false);
    EXPECT_TRUE(sheet.GetBool(21));
    EXPECT_FALSE(sheet.GetBool(10));
    EXPECT_FALSE(sheet.Protect());
    EXPECT_TRUE(sheet.ReDraw());
}

TEST_F(DRVSpreadDLLTest, PrintedSheetHasTheExpectedPagesHeadersAndNumbers)
{
    // 120 rows of a quarter inch on A4 (11.69 in) with half-inch margins and
    // header and footer of 0.5 and 0.25 in leave 9.94 in: 39 rows a page,
    // so 39 + 39 + 39 + 3 rows on 4 pages.
    sheet.SetMaxRows(120);
    // Heights are in points: 18 / 72 gives the quarter inch.
    sheet.SetRowHeight(kSheetAll, 18.0);
    for (int r = 1; r <= 120; ++r)
        sheet.SetData(1, r, QStringLiteral("Row %1").arg(r));

    const auto printTo = [&](const QString &name, const TSheetPrintOptions &options) {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(folder.filePath(name));
        printer.setPageSize(QPageSize(QPageSize::A4));
        const int dpi = printer.resolution();
        TTitlePages pages;
        pages.Width = printer.width();
        // Fixing the two heights as fractions of the resolution keeps the rows per page
        // independent of the font; the drawing requests still go to TTitlePages.
        const TPrintPageCallback callback = [&](QPainter &painter, int request, int page) {
            if (request == prHeaderHeight)
                return dpi / 2;
            if (request == prFooterHeight)
                return dpi / 4;
            return pages(painter, request, page);
        };
        EXPECT_TRUE(sheet.Print(QStringLiteral("Vexlor"), options, &printer, callback));
        return folder.filePath(name);
    };

    const QString all = printTo(QStringLiteral("all.pdf"), TSheetPrintOptions());
    ASSERT_EQ(PdfPageCount(all), 4);
    for (int page = 1; page <= 4; ++page) {
        SCOPED_TRACE(testing::Message() << "page " << page);
        const QStringList lines = TextLines(PdfText(all, page, page));
        ASSERT_GE(lines.size(), 3);
        EXPECT_EQ(lines.first(), QStringLiteral("Circular statistics"));
        EXPECT_EQ(lines.at(1), QStringLiteral("wind-directions.vex"));
        EXPECT_EQ(lines.last(), QString::number(page));
        // Pages start 39 rows apart: rows 1, 40, 79 and 118.
        EXPECT_TRUE(lines.contains(QStringLiteral("Row %1").arg((page - 1) * 39 + 1)));
    }

    TSheetPrintOptions range;
    range.Range = TSheetPrintRange::Pages;
    range.FromPage = 2;
    range.ToPage = 3;
    const QString some = printTo(QStringLiteral("pages.pdf"), range);
    ASSERT_EQ(PdfPageCount(some), 2);
    const QString text = PdfText(some);
    // Pages 2 and 3 hold rows 40 to 117, and the neighbours 39 and 118 must be absent.
    EXPECT_TRUE(text.contains(QStringLiteral("Row 40\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("Row 117\n")));
    EXPECT_FALSE(text.contains(QStringLiteral("Row 39\n")));
    EXPECT_FALSE(text.contains(QStringLiteral("Row 118\n")));
    const QStringList lines = TextLines(text);
    // The pages keep their numbers from the whole document instead of starting at 1.
    EXPECT_TRUE(lines.contains(QStringLiteral("2")));
    EXPECT_TRUE(lines.contains(QStringLiteral("3")));
}

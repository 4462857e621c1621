/*
 * Checks how a block of sheet cells becomes tab-separated text and how such text goes back into
 * cells. On the way out, ClipboardBlock turns the selection into a bounded range and
 * SheetBlockText writes that range, while CopySheetText goes from selection to text in one call
 * and returns no text when it refuses. On the way in, PasteSheetText and ClearSheetBlock change
 * the sheet and return the cells they touched as (column, row) pairs. An outside reader, Python's
 * csv module, judges some of the texts, so a fault shared by the sheet's own writer and splitter
 * would still show.
 */
#include "ExternalTool.h"
#include "ScriptedUserInterface.h"
#include "gridio/SheetClipboard.h"
#include "grid/SheetModel.h"

#include <gtest/gtest.h>

#include <climits>
#include <map>
#include <optional>
#include <utility>

namespace {

// Python's csv module, tab dialect, as the reference reader of the block.
// The block has no quoting of its own, so the reader is told to take quote
// characters as they are.
const char *const kReadTabBlock = R"(
import csv, io, json, sys
text = sys.stdin.buffer.read().decode('utf-8')
rows = list(csv.reader(io.StringIO(text, newline=''), dialect='excel-tab', quoting=csv.QUOTE_NONE))
print(json.dumps(rows))
)";

// Sends the block as UTF-8 bytes on standard input, so the script decodes the same bytes on every
// system, and gets the rows back from the JSON it prints.
TTable ReadWithPython(const QString &text)
{
    return RunPythonTable(QString::fromLatin1(kReadTabBlock), {}, text.toUtf8());
}

class SheetClipboardTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // The contents end at column 3 and row 3 of a 5 x 20 sheet, with (2, 2) and (3, 3) left
        // empty. Tests below rely on both the gap and the unused margin.
        m.SetMaxCols(5);
        m.SetMaxRows(20);
        m.SetDecimalSeparator(QLatin1Char(','));
        // Two decimals and the comma set above make the stored "1.5" show as "1,50". Copying takes
        // the shown form, so the expected texts depend on both settings.
        m.SetCellTypeRange(2, kSheetAll, 2, kSheetAll, TCellType::Number(2, -1e6, 1e6));
        m.SetData(1, 1, QStringLiteral("Sample A"));
        m.SetValue(2, 1, QStringLiteral("1.5"));
        m.SetData(3, 1, QStringLiteral("5\" disk, grey"));
        m.SetData(1, 2, QStringLiteral("tab\there"));
        m.SetData(3, 2, QStringLiteral("line\r\nbreak"));
        m.SetValue(2, 3, QStringLiteral("-2.5"));
        m.SetData(1, 3, QStringLiteral("Ünïcode α"));
    }

    TSheetModel m;
};

} // namespace

TEST_F(SheetClipboardTest, CopiedBlockSplitByPythonsTabReaderEqualsTheBlock)
{
    m.SetSelectBlock(TCellRange{1, 1, 3, 3});
    const QString text = SheetBlockText(m, ClipboardBlock(m));
    // The shown texts, tabs and line breaks inside a cell turned into spaces.
    const TTable expected = {
        {QStringLiteral("Sample A"), QStringLiteral("1,50"), QStringLiteral("5\" disk, grey")},
        {QStringLiteral("tab here"), QString(), QStringLiteral("line  break")},
        {QStringLiteral("Ünïcode α"), QStringLiteral("-2,50"), QString()},
    };
    // The CR LF inside (3, 2) gives two spaces, one for each character, hence "line  break". An
    // unreplaced tab or break would split the cell and shift what follows it.
    EXPECT_EQ(ReadWithPython(text), expected);
    // The csv reader also accepts a bare LF and ignores a final line break, so the table
    // comparison can't tell these apart. The separators are checked on the text itself.
    EXPECT_TRUE(text.contains(QStringLiteral("\r\n")));
    EXPECT_FALSE(text.endsWith(QStringLiteral("\r\n")));
}

TEST_F(SheetClipboardTest, BlockIsTheSelectionOrTheActiveCell)
{
    // Ranges are column, row, column, row. A block with explicit corners keeps its size even past
    // the contents: {2, 2, 4, 5} stays whole although they end at (3, 3). Only sides given as
    // kSheetAll shrink.
    const struct
    {
        const char *Name;
        bool Select;
        TCellRange Selection;
        TCellRange Expected;
    } cases[] = {
        {"active cell alone", false, {}, {2, 3, 2, 3}},
        {"block", true, {2, 2, 4, 5}, {2, 2, 4, 5}},
        // Whole columns and rows stop at the last cell with contents.
        {"whole columns", true, {2, kSheetAll, 3, kSheetAll}, {2, 1, 3, 3}},
        {"whole rows", true, {kSheetAll, 2, kSheetAll, 2}, {1, 2, 3, 2}},
        {"whole sheet", true, {kSheetAll, kSheetAll, kSheetAll, kSheetAll}, {1, 1, 3, 3}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        // The model is shared by the cases, so a selection left from the previous one would hide
        // the active cell.
        m.ClearSelectBlock();
        m.SetActiveCell(2, 3);
        if (c.Select)
            m.SetSelectBlock(c.Selection);
        EXPECT_EQ(ClipboardBlock(m), c.Expected);
    }
    // With no contents to stop at, a whole column gives an empty range, not a single cell.
    TSheetModel empty;
    empty.SetMaxRows(10);
    empty.SetSelectBlock(TCellRange{1, kSheetAll, 1, kSheetAll});
    EXPECT_TRUE(ClipboardBlock(empty).IsEmpty());
}

TEST(SheetClipboardSplitTest, LinesAndCells)
{
    // CR LF, CR and LF each count as one line break, and a break at the very end starts no further
    // line. A tab at the end does start another cell, so "a\t\tb\t" has four. A blank line between
    // others stays as one empty cell, while an empty text has no lines at all.
    const struct
    {
        const char *Text;
        std::vector<QStringList> Expected;
    } cases[] = {
        {"", {}},
        {"a", {{"a"}}},
        {"a\r\n", {{"a"}}},
        {"a\tb\r\nc", {{"a", "b"}, {"c"}}},
        {"a\n\nb", {{"a"}, {""}, {"b"}}},
        {"a\rb", {{"a"}, {"b"}}},
        {"a\t\tb\t", {{"a", "", "b", ""}}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Text);
        EXPECT_EQ(SplitClipboardText(QString::fromLatin1(c.Text)), c.Expected);
    }
}

TEST_F(SheetClipboardTest, PasteWritesFromTheCellOnwardWithinTheSheet)
{
    m.SetMaxCols(3);
    m.SetMaxRows(4);
    m.SetLock(3, 3, true);
    // Starting at (2, 2) in a 3 x 4 sheet, "beyond" would fall in column 4 and "8" and "below" in
    // rows 5 and 6, so they are dropped. The third line is a lone tab: two empty cells, both
    // reported as written at (2, 4) and (3, 4).
    const auto written = PasteSheetText(m, 2, 2, QStringLiteral("2,25\tx\tbeyond\r\n7\tlocked\r\n\t\r\n8\r\nbelow"));
    const std::vector<std::pair<int, int>> expected = {{2, 2}, {3, 2}, {2, 3}, {2, 4}, {3, 4}};
    EXPECT_EQ(written, expected);
    // The text is read with the sheet's decimal comma but stored with a point.
    EXPECT_EQ(m.GetValue(2, 2), QStringLiteral("2.25"));
    EXPECT_EQ(m.GetData(3, 2), QStringLiteral("x"));
    EXPECT_EQ(m.GetValue(2, 3), QStringLiteral("7"));
    EXPECT_EQ(m.GetData(3, 3), QString()); // locked: left alone
    EXPECT_EQ(m.GetData(2, 4), QString());  // the empty pasted cell empties it

    // Protection stops the whole paste, even at (1, 1), which was given no lock. Before this line
    // the lock on (3, 3) worked without it.
    m.SetProtect(true);
    EXPECT_TRUE(PasteSheetText(m, 1, 1, QStringLiteral("no")).empty());
    EXPECT_EQ(m.GetData(1, 1), QStringLiteral("Sample A"));
}

TEST_F(SheetClipboardTest, CutClearsOnlyEditableCellsWithContents)
{
    m.SetLock(1, 2, true);
    // Of the six cells in the block, (1, 2) is locked and (2, 2) is empty, which leaves four,
    // reported row by row.
    const auto cleared = ClearSheetBlock(m, TCellRange{1, 1, 2, 3});
    const std::vector<std::pair<int, int>> expected = {{1, 1}, {2, 1}, {1, 3}, {2, 3}};
    EXPECT_EQ(cleared, expected);
    EXPECT_FALSE(m.HasData(1, 1));
    EXPECT_EQ(m.GetData(1, 2), QStringLiteral("tab\there"));
    EXPECT_EQ(m.GetData(3, 1), QStringLiteral("5\" disk, grey"));
}

TEST_F(SheetClipboardTest, CopiedBlockNeverReachesBeyondTheSheetOrAVirtualBuffer)
{
    // A block larger than the sheet is cut to the sheet's 5 columns and 20 rows.
    m.SetSelectBlock(TCellRange{4, 19, 900, 2000000000});
    EXPECT_EQ(ClipboardBlock(m), (TCellRange{4, 19, 5, 20}));

    // Select-all of a virtual sheet of 2^31 - 1 rows copies the rows it holds,
    // not a text line for every possible row.
    TSheetModel v;
    v.SetMaxCols(3);
    v.SetClientSize(QSize(300, 200));
    // The handler writes the requested rows into the sheet itself and reports through RowsLoaded
    // how many it supplied.
    v.SetQueryDataHandler([&v](TQueryData &q) {
        for (int r = q.Row; r < q.Row + q.RowsNeeded; ++r)
            v.SetValue(1, r, QString::number(r));
        q.RowsLoaded = q.RowsNeeded;
    });
    v.SetVirtualMaxRows(INT_MAX);
    v.SetVirtualMode(true);
    // The expected size is read back from the sheet, so the checks below mean something only if
    // rows have been fetched by now.
    ASSERT_GT(v.BufferLastRow(), 0);
    v.SetSelectBlock(TCellRange{1, 1, 3, INT_MAX});
    const TCellRange block = ClipboardBlock(v);
    EXPECT_EQ(block, (TCellRange{1, 1, 3, v.BufferLastRow()}));
    const std::vector<QStringList> lines = SplitClipboardText(SheetBlockText(v, block));
    ASSERT_EQ(lines.size(), static_cast<size_t>(v.BufferLastRow()));
    // Column 1 of each fetched row holds the row's own number, so this shows that the last line
    // really is the last held row.
    EXPECT_EQ(lines.back().front(), QString::number(v.BufferLastRow()));
}

namespace {

// A block of the given size holding the given texts at their (col, row)
// offsets from its top-left cell, every other cell empty.
TTable BlockWith(int cols, int rows, const std::map<std::pair<int, int>, QString> &texts)
{
    // Keys are (column, row) but the table is indexed by row first. Offsets count from 0 and must
    // stay below cols and rows, since the vector does not check its index.
    TTable table(static_cast<size_t>(rows), QStringList(cols, QString()));
    for (const auto &[at, text] : texts)
        table[static_cast<size_t>(at.second)][at.first] = text;
    return table;
}

} // namespace

TEST(SheetSparseCopyTest, EachCellOfASparseBlockLandsInItsPlace)
{
    TSheetModel m;
    m.SetMaxCols(60);
    m.SetMaxRows(500);
    m.SetData(2, 3, QStringLiteral("a"));
    m.SetData(45, 3, QStringLiteral("b"));
    m.SetData(7, 480, QStringLiteral("c"));
    m.SetData(4, 0, QStringLiteral("Angle"));
    // Expected offsets are one less than sheet addresses when the block starts at (1, 1): "a" at
    // (2, 3) is {1, 2}. The second block runs just inside the filled cells, columns 3 to 44 and
    // rows 4 to 479, so a copy that strays by one would pick up a text.
    const struct
    {
        const char *Name;
        TCellRange Block;
        TTable Expected;
    } cases[] = {
        {"select-all block", {1, 1, 45, 480},
         BlockWith(45, 480, {{{1, 2}, "a"}, {{44, 2}, "b"}, {{6, 479}, "c"}})},
        {"only empty cells between them", {3, 4, 44, 479}, BlockWith(42, 476, {})},
        {"headers: labels and a text of the column header",
         {0, 0, 5, 4},
         {{"", "A", "B", "C", "Angle", "E"},
          {"1", "", "", "", "", ""},
          {"2", "", "", "", "", ""},
          {"3", "", "a", "", "", ""},
          {"4", "", "", "", "", ""}}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        const QString text = SheetBlockText(m, c.Block);
        EXPECT_EQ(ReadWithPython(text), c.Expected);
    }
    // A tab between the cells of a line and CR LF between lines: nothing more.
    const QString all = SheetBlockText(m, TCellRange{1, 1, 45, 480});
    // 480 lines with 44 tabs each, 479 breaks of two characters and three one-letter texts: 21120
    // + 958 + 3 = 22081.
    EXPECT_EQ(all.size(), 480 * 44 + 479 * 2 + 3);
}

TEST_F(SheetClipboardTest, TheEntryBeingCheckedIsCopiedAsTyped)
{
    // During the edit-error event a cell shows the text the user typed, also
    // when the cell held nothing before.
    QString copied;
    // The copy must be made inside the signal, while CommitEntry is still checking the entry. If
    // the signal never came, copied would stay empty and the comparison would fail.
    QObject::connect(&m, &TSheetModel::editError, [&] { copied = SheetBlockText(m, TCellRange{1, 3, 3, 4}); });
    m.CommitEntry(2, 4, QStringLiteral("no number"));
    EXPECT_EQ(copied, QStringLiteral("Ünïcode α\t-2,50\t\r\n\tno number\t"));
}

TEST(SheetSeveralBlocksCopyTest, BlocksSharingColumnsOrRowsAreCopiedAsOneOthersAreRefused)
{
    // A 6 x 6 sheet whose cell (c, r) shows "cr".
    TScriptedHost host;
    TSheetModel m;
    m.SetMaxCols(6);
    m.SetMaxRows(6);
    for (int c = 1; c <= 6; ++c)
        for (int r = 1; r <= 6; ++r)
            m.SetData(c, r, QStringLiteral("%1%2").arg(c).arg(r));
    m.SetAllowMultiBlocks(true);
    const struct
    {
        const char *Name;
        std::vector<TCellRange> Blocks; // in the order the user selects them
        std::optional<QString> Expected;
    } cases[] = {
        {"same columns: rows in the sheet's order, whatever the order of selection",
         {{2, 5, 3, 5}, {2, 1, 3, 2}},
         QStringLiteral("21\t31\r\n22\t32\r\n25\t35")},
        {"same columns, rows two blocks share taken once",
         {{1, 1, 1, 3}, {1, 2, 1, 4}},
         QStringLiteral("11\r\n12\r\n13\r\n14")},
        {"same rows: columns side by side",
         {{5, 2, 5, 3}, {1, 2, 2, 3}},
         QStringLiteral("12\t22\t52\r\n13\t23\t53")},
        {"single cells in one row", {{4, 6, 4, 6}, {1, 6, 1, 6}}, QStringLiteral("16\t46")},
        {"neither shared: refused", {{1, 1, 2, 2}, {4, 4, 4, 5}}, std::nullopt},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        // The host outlives the cases, so messages left from one would be counted in the next.
        host.ui().clearMessages();
        m.SetSelectBlock(c.Blocks.front());
        for (size_t i = 1; i < c.Blocks.size(); ++i) {
            // Adds the block at its top-left cell first, then stretches it to its full extent as
            // the current block.
            m.UserAddBlockAt(c.Blocks[i].Col1, c.Blocks[i].Row1);
            m.SetCurrentBlock(c.Blocks[i]);
        }
        // Blocks that overlap must still be held separately here; otherwise the copy would have no
        // shared rows to join.
        ASSERT_EQ(m.SelectBlocks().size(), qsizetype(c.Blocks.size()));
        EXPECT_EQ(CopySheetText(m), c.Expected);
        if (c.Expected) {
            EXPECT_TRUE(host.ui().messages().isEmpty());
        } else {
            ASSERT_EQ(host.ui().messages().size(), 1);
            EXPECT_EQ(host.ui().messages().front().text, QString::fromLatin1(kSeveralBlocksMessage));
        }
        m.ClearSelectBlock();
    }
}

TEST(SheetCopyLimitTest, ACopyBeyondTheCellLimitIsRefusedAndTheUserToldWhy)
{
    TScriptedHost host;
    const struct
    {
        const char *Name;
        int LastCol; // 0: no second cell
        int LastRow;
        bool Copied;
        // Separate from Copied because an empty sheet also yields no text, yet without a message.
        bool Told;
    } cases[] = {
        {"two far cells, 6 million cells", 3000, 2000, false, true},
        {"at the limit, 4 million cells", 2000, 2000, true, false},
        {"an empty sheet", 0, 0, false, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        host.ui().clearMessages();
        TSheetModel m;
        m.SetMaxCols(5000);
        // The sheet itself has 25 million cells, so the limit must apply to the part up to the
        // last filled cell, not to the sheet's size.
        m.SetMaxRows(5000);
        if (c.LastCol > 0) {
            m.SetData(1, 1, QStringLiteral("first"));
            m.SetData(c.LastCol, c.LastRow, QStringLiteral("last"));
        }
        m.SetSelectBlock(TCellRange{kSheetAll, kSheetAll, kSheetAll, kSheetAll});
        const std::optional<QString> text = CopySheetText(m);
        ASSERT_EQ(text.has_value(), c.Copied);
        if (c.Copied) {
            // Tabs, line breaks and the nine letters of "first" and "last". For 2000 x 2000 this
            // is 3998000 + 3998 + 9 = 4002007.
            EXPECT_EQ(text->size(), qsizetype(c.LastRow) * (c.LastCol - 1) + 2 * (c.LastRow - 1) + 9);
            EXPECT_TRUE(text->startsWith(QStringLiteral("first\t\t")));
            EXPECT_TRUE(text->endsWith(QStringLiteral("\t\tlast")));
        }
        // Stops the test on a wrong count, because front() below needs a message to be there.
        ASSERT_EQ(host.ui().messages().size(), c.Told ? 1 : 0);
        if (c.Told) {
            const TMessageRequest &message = host.ui().messages().front();
            EXPECT_EQ(message.type, TMsgDlgType::mtWarning);
            EXPECT_EQ(message.instruction, QStringLiteral("The block is too large to copy."));
            EXPECT_TRUE(message.content.contains(QStringLiteral("2000 rows and 3000 columns, 6000000 cells")));
            EXPECT_TRUE(message.content.contains(QStringLiteral("at most 4000000 cells")));
        }
    }
}

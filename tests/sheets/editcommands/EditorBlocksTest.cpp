#include "editcommands/EditorBlocks.h"

#include "dataset/VexDataSet.h"

#include "ScriptedUserInterface.h"

#include <gtest/gtest.h>

namespace {

struct BlockCase
{
    const char *name;
    std::optional<TSheetBlock> selection;
    TSheetBlock expected;
};

TEST(EditorBlocks, WholeRowsAndColumnsSpanTheSheet)
{
    // 4 variables, 22 sheet rows, active cell (2, 5).
    const BlockCase cases[] = {
        {"no selection: the active cell", std::nullopt, {2, 5, 2, 5}},
        {"a plain block", TSheetBlock{1, 3, 3, 7}, {1, 3, 3, 7}},
        {"whole rows", TSheetBlock{-1, 4, -1, 6}, {1, 4, 4, 6}},
        {"whole columns", TSheetBlock{2, -1, 3, -1}, {2, 1, 3, 22}},
        {"everything", TSheetBlock{-1, -1, -1, -1}, {1, 1, 4, 22}},
    };
    for (const BlockCase &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CommandBlock(c.selection, 2, 5, 4, 22), c.expected);
    }
}

TEST(EditorBlocks, CopyFromTheTypeRowStartsAtTheNames)
{
    struct Case
    {
        const char *name;
        TSheetBlock block;
        TCopyRange expected;
    } cases[] = {
        {"type row to case 3", {1, 1, 2, 5}, {1, 2, 0, 3}},
        {"name row to case 3", {1, 2, 2, 5}, {1, 2, 0, 3}},
        {"one data cell: one case of one variable", {3, 6, 3, 6}, {3, 3, 4, 4}},
        {"whole columns", {2, 1, 2, 22}, {2, 2, 0, 20}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CopyRangeOf(c.block), c.expected);
    }
}

TEST(EditorBlocks, PasteOntoTheTypeRowStartsAtTheNameRow)
{
    struct Case
    {
        const char *name;
        std::optional<TSheetBlock> selection;
        int activeRow;
        TSheetCell expected;
    } cases[] = {
        {"active cell in the type row", std::nullopt, 1, {2, 2}},
        {"active cell in a case row", std::nullopt, 7, {2, 7}},
        {"block from the type row", TSheetBlock{3, 1, 4, 4}, 7, {3, 2}},
        {"whole columns", TSheetBlock{3, -1, 3, -1}, 7, {3, 2}},
        {"whole rows", TSheetBlock{-1, 5, -1, 6}, 7, {1, 5}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PasteStartOf(c.selection, 2, c.activeRow), c.expected);
    }
}

TEST(EditorBlocks, RowRunsAdjustHeaderRowsAndRowsBelowTheData)
{
    struct Case
    {
        const char *name;
        bool insert;
        std::int64_t first;
        std::int64_t last;
        TRowColRun expected;
    } cases[] = {
        // 5 cases: rows 3..7.
        {"insert from a header row starts at the first case", true, 1, 4, {3, 2}},
        {"insert within the data", true, 5, 6, {5, 2}},
        // Down in the last of 22 sheet rows: cases 6 to 21 are added.
        {"insert below the data starts after the last case", true, 23, 23, {8, 16}},
        {"insert with last before first does nothing", true, 6, 5, {}},
        {"delete from a header row deletes from the first case", false, 2, 4, {3, 2}},
        {"delete within the data", false, 4, 5, {4, 2}},
        {"delete running past the data stops at the last case", false, 6, 22, {6, 2}},
        {"delete below the data deletes nothing", false, 8, 22, {}},
        {"delete with last before first does nothing", false, 6, 5, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.insert ? InsertRowsRun(c.first, c.last, 5) : DeleteRowsRun(c.first, c.last, 5), c.expected);
    }
}

TEST(EditorBlocks, ColumnRunsStayWithinTheVariables)
{
    // 4 variables.
    EXPECT_EQ(InsertColumnsRun(2, 3, 4), (TRowColRun{2, 2}));
    EXPECT_EQ(InsertColumnsRun(5, 7, 4), (TRowColRun{5, 3}));
    EXPECT_EQ(InsertColumnsRun(3, 2, 4), TRowColRun{});
    EXPECT_EQ(DeleteColumnsRun(3, 9, 4), (TRowColRun{3, 2}));
    EXPECT_EQ(DeleteColumnsRun(-2, 1, 4), (TRowColRun{1, 1}));
    EXPECT_EQ(DeleteColumnsRun(5, 6, 4), TRowColRun{});
}

TEST(EditorBlocks, DeleteAtTheEndCountsBackFromTheLastCase)
{
    // 4 variables, 5 cases (rows 3..7), 22 sheet rows, active cell (2, 4).
    struct Case
    {
        const char *name;
        TInsDelChoice choice;
        TSheetSpan span;
        TRowColRun run;
    } cases[] = {
        {"insert columns at the cursor", {false, true, false, 2}, {2, 3}, {2, 2}},
        {"insert columns at the end", {false, true, true, 2}, {5, 6}, {5, 2}},
        {"insert rows at the cursor", {false, false, false, 3}, {4, 6}, {4, 3}},
        // Rows 23..24 asked; the empty cases from case 6 down to row 24 come too.
        {"insert rows at the end", {false, false, true, 2}, {23, 24}, {8, 17}},
        {"delete columns at the cursor", {true, true, false, 2}, {2, 3}, {2, 2}},
        {"delete columns at the end", {true, true, true, 2}, {3, 4}, {3, 2}},
        {"delete rows at the cursor", {true, false, false, 2}, {4, 5}, {4, 2}},
        {"delete rows at the end takes the last cases", {true, false, true, 2}, {6, 7}, {6, 2}},
        {"delete more rows at the end than there are cases", {true, false, true, 9}, {-1, 7}, {3, 5}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const TSheetSpan span = InsDelSpan(c.choice, 2, 4, 4, 5, 22);
        EXPECT_EQ(span, c.span);
        TRowColRun run;
        if (c.choice.Columns)
            run = c.choice.Delete ? DeleteColumnsRun(span.First, span.Last, 4) : InsertColumnsRun(span.First, span.Last, 4);
        else
            run = c.choice.Delete ? DeleteRowsRun(span.First, span.Last, 5) : InsertRowsRun(span.First, span.Last, 5);
        EXPECT_EQ(run, c.run);
    }
}

TEST(EditorBlocks, DeleteAtTheEndOfNoCasesDeletesNothing)
{
    const TSheetSpan span = InsDelSpan({true, false, true, 3}, 1, 3, 2, 0, 22);
    EXPECT_TRUE(DeleteRowsRun(span.First, span.Last, 0).IsEmpty());
}

TEST(EditorBlocks, DialogMaximumCountsDoNotWrap)
{
    // The dialog's largest count at the end of a sheet of 22 rows.
    const TSheetSpan span = InsDelSpan({false, false, true, 2000000000}, 1, 3, 2, 5, 22);
    EXPECT_EQ(span.Last, 2000000022);
    const TRowColRun run = InsertRowsRun(span.First, span.Last, 5);
    EXPECT_EQ(run.Start, 8);
    EXPECT_EQ(run.Count, 2000000015);
}

TEST(DataSetSizeLimit, SizesBeyondTheLimitAreRefusedWithAMessage)
{
    TScriptedHost host;
    TVex2Dat data;
    data.AddVariable(vtAngles, QStringLiteral("A"), -1, 5);
    data.ClearModified();
    struct Case
    {
        const char *name;
        std::int64_t cases;
        std::int64_t variables;
        bool allowed;
        const char *message;
    } cases[] = {
        {"as it is", 5, 1, true, nullptr},
        {"the largest data set", TVex2Dat::MaxCaseCount, TVex2Dat::MaxVariableCount, true, nullptr},
        {"2,000,000,000 more cases", 2000000005, 1, false, "Too many cases"},
        {"one case too many", std::int64_t(TVex2Dat::MaxCaseCount) + 1, 1, false, "Too many cases"},
        {"2,000,000,000 more variables", 5, 2000000001, false, "Too many variables"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const qsizetype before = host.ui().messages().size();
        EXPECT_EQ(data.CanHoldSize(c.cases, c.variables), c.allowed);
        if (c.allowed) {
            EXPECT_EQ(host.ui().messages().size(), before);
        } else {
            ASSERT_EQ(host.ui().messages().size(), before + 1);
            EXPECT_TRUE(host.ui().messages().back().text.startsWith(QLatin1String(c.message)));
        }
        EXPECT_EQ(data.GetCaseCount(), 5);
        EXPECT_EQ(data.GetVariableCount(), 1);
        EXPECT_FALSE(data.IsModified());
    }
}

} // namespace

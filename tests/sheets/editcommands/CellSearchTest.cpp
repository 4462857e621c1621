/*
 * Checks the sheet search and text replacement without a real sheet, by giving the search an
 * in-memory set of cells. The table-driven cases each run one search step from a given origin,
 * found flag and search start. The FindNext tests chain steps through one TFindState, which
 * carries the found cell and the search start from step to step, so they show how a round ends.
 * The remaining tests cover the search area, string comparison, replacement and the stored
 * position of the find dialog.
 */
#include "editcommands/CellSearch.h"
#include "editcommands/FindReplace.h"

#include <gtest/gtest.h>

#include <QLocale>

#include <cctype>
#include <optional>
#include <vector>

namespace {

// A sheet of text columns; "_" stands for a blank cell. Column j's cells sit
// in rows 3, 4, ... like the data editor's cases.
class TFakeCells final : public TSearchCells
{
public:
    explicit TFakeCells(std::vector<std::vector<const char *>> Columns) : m_columns(std::move(Columns)) {}

    // A cell marked "_" and a position outside the given columns both count as blank, so short
    // columns are padded with blanks down to the end of the area.
    bool IsBlank(int Col, int Row) const override { return !Cell(Col, Row); }
    QString DisplayText(int Col, int Row) const override
    {
        const char *c = Cell(Col, Row);
        return c ? QString::fromUtf8(c) : QString();
    }

private:
    // Columns count from 1 and rows from the first case row, so with {"b", "c"} as column 2, cell
    // (2, 4) is index 1, "c". Null stands for blank.
    const char *Cell(int Col, int Row) const
    {
        if (Col < 1 || Col > int(m_columns.size()))
            return nullptr;
        const auto &column = m_columns[size_t(Col - 1)];
        const int i = Row - EditorFirstCaseRow;
        // The bounds are tested before the element is read. QByteArray makes the comparison one of
        // text and not of pointers.
        if (i < 0 || i >= int(column.size()) || QByteArray(column[size_t(i)]) == "_")
            return nullptr;
        return column[size_t(i)];
    }

    std::vector<std::vector<const char *>> m_columns;
};

// Two columns of four cases in a sheet of 22 rows (rows 3..22 searched).
const TSheetBlock kArea{1, 3, 2, 22};

// Cells are written as column, then row. As an expected cell, {-1, -1} means nothing was found,
// and {-2, -2} means the scan came back to the search start without a match there.
struct ScanCase
{
    const char *name;
    std::vector<std::vector<const char *>> columns;
    TSheetCell origin;
    // Without a found cell the origin itself is tested first; with one the scan begins at the cell
    // after it, or the same match would be returned again.
    bool foundExists;
    // Where the round began. Reaching or passing it ends the scan and sets searchedAll, even if
    // this cell is blank or below the last case.
    TSheetCell searchStart;
    const char *find;
    TSearchOptions options;
    TSheetCell expected;
    bool searchedAll;
};

class SearchScanTest : public ::testing::TestWithParam<ScanCase>
{
};

// One step per case. The bound on Moves is the size of the area: two columns by the 20 rows from 3
// to 22.
TEST_P(SearchScanTest, StepEndsWithinOnePassOverTheArea)
{
    const ScanCase &c = GetParam();
    const TFakeCells cells(c.columns);
    TSearchRequest request{kArea, c.origin, c.foundExists, c.searchStart, QString::fromUtf8(c.find), c.options};
    const TSearchResult result = SearchCells(cells, request);
    EXPECT_EQ(result.Cell, c.expected);
    EXPECT_EQ(result.SearchedAll, c.searchedAll);
    // Bounded: a step that would run on for ever fails here instead of hanging.
    EXPECT_LE(result.Moves, 2 * 20);
}

// The flags are match case, whole word and downward, in that order.
const TSearchOptions kDown{false, false, true};
const TSearchOptions kUp{false, false, false};
const TSearchOptions kMatchCase{true, false, true};
const TSearchOptions kWholeWord{false, true, true};

// Two cases traced. Upward from (2, 3) the scan enters column 1 at row 22, passes the blank rows
// and the "_" in row 5, and finds "x" at (1, 4). With the search start at (1, 9), below the cases,
// leaving column 1 passes that start, so the "x" at (2, 3) is not returned and the step ends as
// {-2, -2}.
INSTANTIATE_TEST_SUITE_P(
    , SearchScanTest,
    ::testing::Values(
        ScanCase{"origin tested first", {{"x", "a", "_", "b"}, {"c"}}, {1, 3}, false, {1, 3}, "x", kDown, {1, 3}, false},
        ScanCase{"blank cell mid-column is skipped and the column goes on",
                 {{"a", "_", "x", "b"}, {"x"}}, {1, 3}, false, {1, 3}, "x", kDown, {1, 5}, false},
        ScanCase{"padding rows below the cases lead to the next column",
                 {{"a", "b"}, {"_", "x"}}, {1, 3}, false, {1, 3}, "x", kDown, {2, 4}, false},
        ScanCase{"after the last column the scan wraps to the first",
                 {{"x", "a"}, {"b", "c"}}, {2, 4}, true, {2, 3}, "x", kDown, {1, 3}, false},
        ScanCase{"upward from the top wraps to the previous column's last case",
                 {{"a", "x", "_"}, {"b", "c"}}, {2, 3}, true, {2, 5}, "x", kUp, {1, 4}, false},
        ScanCase{"absent text from a blank start cell ends with nothing found",
                 {{"_", "a", "_", "b"}, {"c", "_"}}, {1, 3}, false, {1, 3}, "zz", kDown, {-1, -1}, false},
        ScanCase{"absent text with a found cell ends at the search start",
                 {{"x", "a"}, {"b"}}, {1, 3}, true, {2, 3}, "zz", kDown, {-2, -2}, true},
        ScanCase{"passing a blank search start counts as reaching it",
                 {{"x", "_", "a"}, {"b"}}, {1, 3}, true, {1, 4}, "x", kDown, {-2, -2}, true},
        ScanCase{"a search start below the cases is passed on the way to the next column",
                 {{"x", "a"}, {"x"}}, {1, 3}, true, {1, 9}, "x", kDown, {-2, -2}, true},
        ScanCase{"a match at the search start is returned with SearchedAll on",
                 {{"a", "x"}, {"x"}}, {2, 3}, true, {1, 4}, "x", kDown, {1, 4}, true},
        ScanCase{"without match case the text is found in any case",
                 {{"a", "ABC"}, {"_"}}, {1, 3}, false, {1, 3}, "bc", kDown, {1, 4}, false},
        ScanCase{"match case skips other cases", {{"ABC", "abc"}, {"_"}}, {1, 3}, false, {1, 3}, "abc", kMatchCase,
                 {1, 4}, false},
        ScanCase{"whole word matches the whole cell, not a part",
                 {{"abc", "ab cd", "AB"}, {"_"}}, {1, 3}, false, {1, 3}, "ab", kWholeWord, {1, 5}, false},
        ScanCase{"whole word with nothing equal finds nothing", {{"abc", "cab"}, {"_"}}, {1, 3}, false, {1, 3}, "ab",
                 kWholeWord, {-1, -1}, false},
        ScanCase{"an empty find text finds nothing", {{"abc"}, {"_"}}, {1, 3}, false, {1, 3}, "", kDown, {-1, -1},
                 false}),
    [](const ::testing::TestParamInfo<ScanCase> &param) {
        // Test names may hold letters, digits and underscores, so "origin tested first" becomes
        // "origin_tested_first". Two cases must not end up with the same name.
        std::string name;
        // The cast matters because isalnum is undefined for a negative char value.
        for (const char *p = param.param.name; *p; ++p)
            name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
        return name;
    });

TEST(SearchScan, FindNextVisitsEveryMatchBelowBlankCellsAndThenStops)
{
    // Column 1 fills rows 3 to 9 and has matches in rows 3, 5 and 9; column 2 has one in row 5.
    // Gaps of one and two blanks must not end a column early.
    const TFakeCells cells({{"x1", "_", "x2", "a", "_", "_", "x3"}, {"_", "b", "x4"}});
    TFindState state;
    state.Begin(1, 3);
    const TFindQuery query{kArea, QStringLiteral("x"), QString(), kDown};
    std::vector<TSheetCell> found;
    // The cap turns a search that never finishes into a failed comparison instead of an endless
    // test.
    for (int step = 0; step < 20; ++step) {
        // The same cell, (1, 3), is passed at each step, so progress has to come from the state,
        // which holds the last found cell.
        const TSearchResult r = FindStep(cells, state, query, 1, 3);
        // Recorded before the stop test, so the closing step is part of the compared list.
        found.push_back(r.Cell);
        if (!state.HasFoundCell() || state.SearchedAll)
            break;
    }
    const std::vector<TSheetCell> expected{{1, 3}, {1, 5}, {1, 9}, {2, 5}, {1, 3}};
    EXPECT_EQ(found, expected);
    // The fifth step arrived back at the start (a match there): SearchedAll.
    EXPECT_TRUE(state.SearchedAll);
}

TEST(SearchScan, FindNextFromABlankStartCellComesBackToIt)
{
    // The start cell is blank and so can never be a match. The second step goes from (1, 4) past
    // "a" to the start and must stop there, not run on and find (1, 4) again.
    const TFakeCells cells({{"_", "x"}, {"a"}});
    TFindState state;
    state.Begin(1, 3);
    const TFindQuery query{kArea, QStringLiteral("x"), QString(), kDown};
    EXPECT_EQ(FindStep(cells, state, query, 1, 3).Cell, (TSheetCell{1, 4}));
    const TSearchResult r = FindStep(cells, state, query, 1, 3);
    EXPECT_EQ(r.Cell, SearchedAllCell);
    EXPECT_TRUE(state.SearchedAll);
    EXPECT_LE(r.Moves, 40);
}

TEST(SearchScan, SearchStartInAHeaderRowIsTheFirstCase)
{
    TFindState state;
    // Rows 1 and 2 lie above the first case row, so row 1 is raised to 3 while the column is kept.
    state.Begin(3, 1);
    EXPECT_EQ(state.SearchStart, (TSheetCell{3, 3}));
    EXPECT_EQ(state.Found, NotFoundCell);
    EXPECT_FALSE(state.SearchedAll);
}

TEST(SearchScan, AreaIsTheSelectionOrEveryCaseRow)
{
    // Blocks are left, top, right, bottom. Without a selection the area is all 4 columns from the
    // first case row to row 22; a selection of cells is used as it is.
    EXPECT_EQ(SearchAreaOf(std::nullopt, 4, 22), (TSheetBlock{1, 3, 4, 22}));
    EXPECT_EQ(SearchAreaOf(TSheetBlock{2, 5, 3, 9}, 4, 22), (TSheetBlock{2, 5, 3, 9}));
    // Rows of -1 mark a selection of whole columns, which is widened to rows 1 to 22 and so starts
    // above the first case row.
    EXPECT_EQ(SearchAreaOf(TSheetBlock{2, -1, 2, -1}, 4, 22), (TSheetBlock{2, 1, 2, 22}));
}

TEST(CompareString, IgnoresCaseUnlessAskedAndFollowsTheLocale)
{
    // A fixed locale keeps the results the same on any machine. The last check depends on
    // collation: by code point "C" (67) would come before "b" (98).
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    EXPECT_EQ(CompareString(QStringLiteral("Apple"), QStringLiteral("aPPLE"), false, english), 0);
    EXPECT_NE(CompareString(QStringLiteral("Apple"), QStringLiteral("aPPLE"), true, english), 0);
    // Accents are not case: they still differ.
    EXPECT_NE(CompareString(QStringLiteral("résumé"), QStringLiteral("RESUME"), false, english), 0);
    EXPECT_EQ(CompareString(QStringLiteral("Résumé"), QStringLiteral("RÉSUMÉ"), false, english), 0);
    // Collation order, not code points: "b" sorts before "C" ignoring case.
    EXPECT_LT(CompareString(QStringLiteral("b"), QStringLiteral("C"), false, english), 0);
}

TEST(ReplacedText, UsesTheDialogsCaseOption)
{
    // Without whole word, each occurrence inside the cell is replaced. With it, the cell must
    // equal the find text, here ignoring case, and the replacement becomes the whole text: "Abc"
    // turns into "North".
    struct Case
    {
        const char *name;
        const char *cell;
        const char *find;
        const char *replace;
        TSearchOptions options;
        const char *expected;
    } cases[] = {
        {"ignoring case replaces every case", "Abc abc ABC", "abc", "x", kDown, "x x x"},
        {"match case replaces only that case", "Abc abc ABC", "abc", "x", kMatchCase, "Abc x ABC"},
        {"whole word gives the replace text", "Abc", "abc", "North", kWholeWord, "North"},
        {"empty replacement empties", "abc", "abc", "", kDown, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ReplacedText(QString::fromUtf8(c.cell), QString::fromUtf8(c.find), QString::fromUtf8(c.replace),
                               c.options),
                  QString::fromUtf8(c.expected));
    }
}

} // namespace

namespace {

TEST(FindDialogPosition, OffScreenCoordinatesTakeTheirDefaults)
{
    const QSize screen(1366, 774);
    // Defaults: x = (1366 div 4) * 2 = 682, y = (774 div 4) * 2.5 = 482.5, rounded to even.
    struct Case
    {
        // The stored text is "x,y" and each coordinate is judged by itself: "1367,200" loses its
        // x, being beyond 1366, but keeps y = 200. Empty or non-numeric text gives both defaults.
        const char *name;
        const char *stored;
        QPoint expected;
    } cases[] = {
        {"nothing stored", "", {682, 482}},
        {"on the screen", "100,200", {100, 200}},
        {"x beyond the width", "1367,200", {682, 200}},
        {"negative y", "100,-5", {100, 482}},
        {"not numbers", "a,b", {682, 482}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FindDialogPosition(QString::fromLatin1(c.stored), screen), c.expected);
    }
    // The text written has the same "x,y" form that the cases above read.
    EXPECT_EQ(FindDialogPositionText({12, 34}), QStringLiteral("12,34"));
}

} // namespace

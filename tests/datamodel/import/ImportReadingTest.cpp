#include "import/ImportReading.h"
#include "import/TextImport.h"

#include "PinnedFormats.h"
#include "ScriptedUserInterface.h"
#include "base/VexExceptions.h"
#include "dataset/VexDataSet.h"
#include "variables/VarTypes.h"
#include "variables/VexVariable.h"

#include <gtest/gtest.h>

#include <map>

namespace {

// A sheet from lines of comma-separated text (the text reader types the cells).
TCellSheet SheetOf(const QStringList &Lines)
{
    TCellSheet sheet;
    ImportTextLines(Lines, sheet, false, QLatin1Char(','), 0, 0, PinnedFormats::English());
    return sheet;
}

TImportOptions Guess()
{
    return {};
}

TImportOptions NamesAt(int Row)
{
    TImportOptions o;
    o.GuessNames = false;
    o.NamesRow = Row;
    return o;
}

// Guessed names in a delimited text.
TImportOptions GuessInText()
{
    TImportOptions o;
    o.DelimitedText = true;
    return o;
}

TImportOptions MadeUp()
{
    TImportOptions o;
    o.MakeUpNames = true;
    o.GuessNames = false;
    return o;
}

struct RangeCase
{
    const char *name;
    QStringList lines;
    TImportOptions options;
    int cols;
    std::int64_t firstRow, rowCount, caseCount;
    int namesShift = 0;
};

const RangeCase RangeCases[] = {
    {"TitleRowsAreSkippedWhenGuessing", {"Title", "by me", "a,b,c,d", "1,2,3,4", "5,6,7,8"}, Guess(), 4, 2, 3, 2},
    {"NamesAtAGivenRow", {"Title", "a,b", "1,2"}, NamesAt(2), 2, 1, 2, 1},
    {"NamesRowBeyondTheSheetFindsNothing", {"a,b", "1,2"}, NamesAt(9), 2, 8, 0, 0},
    {"TitleRowAboveTheNames", {"x", "a,b", "1,2"}, Guess(), 2, 1, 2, 1},
    // A title that holds the delimiter reaches over fewer columns than the names below it.
    {"TitleHoldingTheDelimiterAboveTheNames",
     {"Bird survey at the north colony, May 2026", "Bird,Heading,Speed,Hour", "b1,10,3,5", "b2,20,4,6"},
     Guess(), 4, 1, 3, 2},
    {"TwoTitleRowsOneHoldingTheDelimiter",
     {"Bird survey", "North colony, May 2026", "Bird,Heading,Speed,Hour", "b1,10,3,5"}, Guess(), 4, 2, 2, 1},
    // Rows that are no titles: names with an empty one, names above numbers in more columns.
    {"NamesWithAnEmptyNameAreNoTitle", {"Bird,,Speed", "b1,10,3"}, Guess(), 3, 0, 2, 1},
    {"NamesAboveLongerRowsOfNumbersAreNoTitle", {"a,b", "1,2,3", "4,5,6"}, Guess(), 3, 0, 3, 2},
    // Only texts above a names row are titles, five at most: a row holding a
    // number, single cells above no names row, a sixth single cell and a
    // names row one name short over texts are not.
    {"RowHoldingANumberIsNoTitle", {"Direction", "10", "25", "40,remark", "50"}, Guess(), 2, 0, 5, 4},
    {"SingleCellsAboveNoNamesRowAreNoTitles", {"\"\",\"Dir\"", "\"1\",45", "\"2\",90"}, Guess(), 2, 0, 3, 2},
    {"FiveTitleRowsAboveTheNames", {"t1", "t2", "t3", "t4", "t5", "a,b", "1,2"}, Guess(), 2, 5, 2, 1},
    {"SixSingleCellsAreNoTitles", {"t1", "t2", "t3", "t4", "t5", "t6", "a,b", "1,2"}, Guess(), 2, 0, 8, 7},
    {"BlankRowBetweenTheTitleAndTheNames", {"Survey", "", "a,b", "1,2"}, Guess(), 2, 2, 2, 1},
    {"NamesOneShortOverTextsAreNoTitle", {"Site,Wind", "North,NE,calm", "South,SW,gusty", "East,NNW,calm"}, Guess(),
     3, 0, 4, 3},
    // A text's names row one name short over rows that reach one column
    // further and hold numbers or begin with R's row names 1, 2, ... leaves
    // the first column to row names (R's write.table), for texts as for
    // numbers; an empty field at the end of a row reaches its column (the
    // unquoted one of write.table(quote = FALSE) too). In a workbook, over
    // texts without row names and over a ragged row, the names stand over
    // their columns.
    {"TextNamesOneShortOverRowNames", {"Dir", "\"1\",45", "\"2\",90"}, GuessInText(), 2, 0, 3, 2, 1},
    {"TextNamesOneShortOverMoreColumns", {"a,b", "1,2,3", "4,5,6"}, GuessInText(), 3, 0, 3, 2, 1},
    {"WorkbookNamesOneShortStandOverTheirColumns", {"Dir", "\"1\",45", "\"2\",90"}, Guess(), 2, 0, 3, 2, 0},
    {"TextNamesOneShortOverTextsStandOverTheirColumns", {"Site,Wind", "North,NE,calm", "South,SW,gusty"},
     GuessInText(), 3, 0, 3, 2, 0},
    {"TextNamesOneShortOverRowNamesOfTexts", {"Site,Wind", "\"1\",\"North\",\"NE\"", "\"2\",\"South\",\"SW\""},
     GuessInText(), 3, 0, 3, 2, 1},
    {"UnquotedEmptyLastFieldReachesItsColumn", {"Dir,Note", "1,10,calm", "2,200.5,"}, GuessInText(), 3, 0, 3, 2, 1},
    {"DelimiterEndingEveryLineAddsNoColumn", {"Dir,Note,", "1,10,", "2,200.5,"}, GuessInText(), 2, 0, 3, 2, 0},
    {"QuotedEmptyLastFieldReachesItsColumn", {"Dir,Note", "\"1\",10,\"calm\"", "\"2\",200.5,\"\""}, GuessInText(), 3, 0,
     3, 2, 1},
    {"QuotedEmptyLastFieldsOfEveryRowMakeAColumn", {"Dir,Note", "\"1\",10,\"\"", "\"2\",200.5,\"\""}, GuessInText(),
     3, 0, 3, 2, 1},
    {"TextNamesOneShortOverARaggedRowStandOverTheirColumns", {"Direction", "10", "25,remark", "40"}, GuessInText(), 2,
     0, 4, 3, 0},
    // A table of texts keeps its first row as its names: a remark beside a
    // list of texts, one name over two columns of texts, a title alone above
    // names over texts.
    {"RemarkBesideAListOfTextsIsNoNamesRow", {"Site", "North", "South", "East,windy", "West"}, Guess(), 2, 0, 5, 4},
    {"OneNameOverTwoColumnsOfTextsIsNoTitle", {"Site", "North,NE", "South,SW"}, Guess(), 2, 0, 3, 2},
    {"TitleAboveNamesOverTextsIsTheNamesRow", {"Survey", "Site,Wind", "North,NE", "South,SW"}, Guess(), 2, 0, 4, 3},
    {"TitleAboveNamesOverABlankRowAndNumbers", {"Survey", "Site,Dir", "", "North,10"}, Guess(), 2, 1, 3, 2},
    {"SingleColumnTakesItsFirstRowAsNames", {"a", "1"}, Guess(), 1, 0, 2, 1},
    // A names row stands only over rows that agree with it: a text cut at the
    // delimiter in a list of one column ("x;y" read at the semicolon) is no
    // names row, and the texts above it are no titles.
    {"TextCutInAListIsNoNamesRow", {"Richtung", "lead", "x,y", "1e3", "lead", "007"}, Guess(), 2, 0, 6, 5},
    {"OnlyRowZeroWithNamesHasNothingToRead", {"a,b"}, Guess(), 2, 0, 0, 0},
    // A sheet of one note: its text is taken for the names, and no row is left.
    {"OneNoteWithGuessedNamesHasNothingToRead",
     {"\"A note of a few hundred characters, on its own sheet\""},
     Guess(), 1, 0, 0, 0},
    {"NamesAtTheLastRowHaveNothingToRead", {"Title", "a,b"}, NamesAt(2), 2, 1, 0, 0},
    {"OnlyRowZeroWithMadeUpNamesIsOneCase", {"1,2"}, MadeUp(), 2, 0, 1, 1},
    {"MadeUpNamesStartAtRowZero", {"1,2", "3,4", "5,6"}, MadeUp(), 2, 0, 3, 3},
};

class FindDataRangeTest : public ::testing::TestWithParam<RangeCase>
{
};

TEST_P(FindDataRangeTest, RangeAsTheCaseSays)
{
    const RangeCase &c = GetParam();
    const TImportRange r = FindDataRange(SheetOf(c.lines), c.options);
    EXPECT_EQ(r.ColCount, c.cols);
    EXPECT_EQ(r.FirstRow, c.firstRow);
    EXPECT_EQ(r.RowCount, c.rowCount);
    EXPECT_EQ(r.CaseCount(), c.caseCount);
    EXPECT_EQ(r.NamesShift, c.namesShift);
}

INSTANTIATE_TEST_SUITE_P(, FindDataRangeTest, ::testing::ValuesIn(RangeCases),
                         [](const auto &row) { return std::string(row.param.name); });

TEST(DataRangeTest, SingleCellRowsWithoutANamesRowAreNoTitles)
{
    // Rows of single cells only, with two columns in the used area: the first
    // row gives the names, the second the one case.
    TCellSheet sheet;
    sheet.SetText(0, 0, QStringLiteral("a"));
    sheet.SetText(1, 1, QStringLiteral("b"));
    const TImportRange r = FindDataRange(sheet, Guess());
    EXPECT_EQ(r.FirstRow, 0);
    EXPECT_EQ(r.RowCount, 2);
    EXPECT_EQ(r.CaseCount(), 1);
}

// Records what the preview grid receives.
class TRecordingGrid : public TImportGrid
{
public:
    void PrepareGrid(int Cols, int Rows, bool MadeUpNames) override
    {
        cols = Cols;
        rows = Rows;
        madeUp = MadeUpNames;
        cells.clear();
    }
    void SetCellText(int Col, int Row, const QString &Text) override { cells[{Col, Row}] = Text; }

    int cols = 0, rows = 0;
    bool madeUp = false;
    std::map<std::pair<int, int>, QString> cells;
};

// Runs the whole read of Lines into a grid or a data set.
void Read(const QStringList &Lines, const TImportOptions &Options, TVex2Dat *Dest, TImportGrid *Grid)
{
    const TCellSheet sheet = SheetOf(Lines);
    TImportRange range = FindDataRange(sheet, Options);
    TImportTarget target(Dest, Grid, PinnedFormats::English());
    target.Prepare(range, Options);
    ImportSheetRows(sheet, range, Options, target);
}

TEST(ImportPreviewRowsTest, MadeUpNamesPreviewEveryRow)
{
    TRecordingGrid grid;
    Read({"1,2", "3,4", "5,6"}, MadeUp(), nullptr, &grid);
    EXPECT_EQ(grid.rows, 3);
    EXPECT_TRUE(grid.madeUp);
    EXPECT_EQ(grid.cells[std::make_pair(2, 3)], "6");
}

TEST(ImportPreviewRowsTest, PreviewStopsAtItsMaximum)
{
    QStringList lines{QStringLiteral("a,b")};
    for (int i = 1; i <= 10; ++i)
        lines.append(QStringLiteral("%1,%2").arg(i).arg(i * 10));
    TImportOptions options = Guess();
    options.MaxPreview = 4;
    const TCellSheet sheet = SheetOf(lines);
    TImportRange range = FindDataRange(sheet, options);
    TRecordingGrid grid;
    TImportTarget target(nullptr, &grid, PinnedFormats::English());
    target.Prepare(range, options);
    ImportSheetRows(sheet, range, options, target);
    EXPECT_EQ(grid.rows, 4);
    EXPECT_EQ(range.LastRow, 4);
    EXPECT_EQ(grid.cells[std::make_pair(1, 0)], "a");
    EXPECT_EQ(grid.cells[std::make_pair(2, 4)], "40");
    EXPECT_EQ(grid.cells.count(std::make_pair(1, 5)), 0u);
}

TEST(ImportDataSetTest, NoDataShowsTheMessageAndAborts)
{
    TScriptedHost host;
    TVex2Dat data;
    EXPECT_THROW(Read({"a,b"}, Guess(), &data, nullptr), SilentAbort);
    ASSERT_EQ(host.ui().messages().size(), 1);
    EXPECT_EQ(host.ui().messages()[0].text, ImportTexts::NoDataFound);
    EXPECT_THROW(Read({"a,b", "1,2"}, NamesAt(5), &data, nullptr), SilentAbort);
    EXPECT_EQ(host.ui().messages().size(), 2);
}

TEST(ImportDataSetTest, OneCellFarOutDoesNotSizeTheDataSet)
{
    TScriptedHost host;
    TCellSheet sheet;
    sheet.SetNumber(0, 0, 1);
    sheet.SetNumber(1048575, 16383, 2);
    TImportOptions options = MadeUp();
    TImportRange range = FindDataRange(sheet, options);
    TVex2Dat data;
    TImportTarget target(&data, nullptr, PinnedFormats::English());
    EXPECT_THROW(target.Prepare(range, options), SilentAbort);
    ASSERT_EQ(host.ui().messages().size(), 1);
    EXPECT_TRUE(host.ui().messages()[0].text.contains(QStringLiteral("too large")));
    EXPECT_EQ(data.GetVariableCount(), 0);
}

TEST(ImportDataSetTest, NamesTypesAndValues)
{
    TVex2Dat data;
    Read({"angle,when,clock,what", "10,2024-03-15,08:30,a", "20.5,2024-03-16,09:00,b", ",2024-03-17,,c"}, Guess(),
         &data, nullptr);
    ASSERT_EQ(data.GetVariableCount(), 4);
    EXPECT_EQ(data.GetCaseCount(), 3);
    EXPECT_EQ(data.GetVarName(1), "angle");
    EXPECT_EQ(data.GetVariable(1)->GetVarType(), vtLinear);
    EXPECT_EQ(data.GetVariable(2)->GetVarType(), vtDate);
    EXPECT_EQ(data.GetVariable(3)->GetVarType(), vtTime);
    EXPECT_EQ(data.GetVariable(4)->GetVarType(), vtLabel);
    EXPECT_DOUBLE_EQ(data.GetVariable(1)->GetAsFloat(2), 20.5);
    EXPECT_TRUE(data.GetVariable(1)->IsMissingOrBlank(3));
    // 2024-03-16: serial 45367 (Python 3: date(2024, 3, 16).toordinal() - 693594).
    EXPECT_DOUBLE_EQ(data.GetVariable(2)->GetAsDateTime(2), 45367);
    EXPECT_EQ(data.GetVariable(4)->GetAsString(3), "c");
}

TEST(ImportDataSetTest, EveryCellKeepsItsOwnTextWhenItsColumnTurnsLabel)
{
    TVex2Dat data;
    Read({"v", "1", "2.50", "10", "x5", "7"}, Guess(), &data, nullptr);
    ASSERT_EQ(data.GetVariable(1)->GetVarType(), vtLabel);
    const QStringList want{"1", "2.5", "10", "x5", "7"};
    for (int i = 0; i < want.size(); ++i)
        EXPECT_EQ(data.GetVariable(1)->GetAsString(i + 1), want[i]) << "case " << i + 1;
}

TEST(ImportDataSetTest, TypesChangeOnlyInTheFirstTenCases)
{
    QStringList lines{QStringLiteral("d")};
    for (int i = 1; i <= 10; ++i)
        lines.append(QStringLiteral("2024-01-%1").arg(i, 2, 10, QLatin1Char('0')));
    lines.append(QStringLiteral("later text"));
    TVex2Dat data;
    Read(lines, Guess(), &data, nullptr);
    EXPECT_EQ(data.GetVariable(1)->GetVarType(), vtDate);
    EXPECT_EQ(data.GetCaseCount(), 11);
    // The Date variable could not read the text.
    EXPECT_TRUE(data.GetVariable(1)->IsMissingOrBlank(11));
}

TEST(ImportDataSetTest, DateColumnBecomesTimeButTimeNeverDate)
{
    TVex2Dat data;
    Read({"a,b", "2024-01-02,08:00", "09:30,2024-01-03"}, Guess(), &data, nullptr);
    EXPECT_EQ(data.GetVariable(1)->GetVarType(), vtTime);
    EXPECT_EQ(data.GetVariable(2)->GetVarType(), vtTime);
}

TEST(ImportDataSetTest, MadeUpNamesNameTheColumnsAndReadEveryRow)
{
    TVex2Dat data;
    Read({"1,2"}, MadeUp(), &data, nullptr);
    ASSERT_EQ(data.GetVariableCount(), 2);
    EXPECT_EQ(data.GetVarName(2), "C2");
    EXPECT_EQ(data.GetCaseCount(), 1);
    EXPECT_DOUBLE_EQ(data.GetVariable(2)->GetAsFloat(1), 2);
}

// The cells as a reader without shared texts hands them over: every label
// cleaned on its own.
void ReadWithoutSharedTexts(const QStringList &Lines, TVex2Dat &Dest)
{
    const TCellSheet sheet = SheetOf(Lines);
    TImportRange range = FindDataRange(sheet, Guess());
    ASSERT_EQ(range.FirstRow, 0);
    TImportTarget target(&Dest, nullptr, PinnedFormats::English());
    target.Prepare(range, Guess());
    sheet.ForEachCellInRows(0, std::uint32_t(range.LastRow), [&](const TCellSheet::TCellRef &c) {
        target.PutCell(c.Row, int(c.Col - range.FirstCol) + 1, TImportCell{c.Kind, c.Number, c.Text},
                       c.Row >= 1 && c.Row <= DetectionCases);
    });
    target.Finish();
}

struct SharedTextsCase
{
    const char *name;
    QStringList lines;
};

// Names and 14 cases: Rows repeated, so that texts recur within and beyond
// the type detection rows.
QStringList Repeated(const QString &Names, const QStringList &Rows)
{
    QStringList lines{Names};
    for (int i = 0; lines.size() <= 14; ++i)
        lines.append(Rows[i % Rows.size()]);
    return lines;
}

const SharedTextsCase SharedTextsCases[] = {
    {"BlanksControlsQuotesAndTabs",
     Repeated("site,n", {"  north ,1", "north,2", "\"say \"\"hi\"\"\",3", "a\tb,4", "\x01x\x02,5", "   ,6", ",7",
                         "\"line\nbreak\",8"})},
    {"NumbersFirstThenTextsMakeALabelColumn", Repeated("v,w", {"1,x", "2.5,y", "south,1", "2.5,x", "south,"})},
    {"TextsAfterTheDetectionRowsOfANumberColumn",
     {"a,b", "1,p", "2,q", "3,p", "4,q", "5,p", "6,q", "7,p", "8,q", "9,p", "10,q", "late,p", "late,q", " late ,"}},
    {"NumbersAndDatesInALabelColumn", Repeated("t,u", {"east,1", "12,2", "2024-01-05,3", "TRUE,4", "east ,5"})},
};

class SharedTextsImportTest : public ::testing::TestWithParam<SharedTextsCase>
{
};

// Labels cleaned once per shared text store exactly what each cell cleaned
// on its own stores.
TEST_P(SharedTextsImportTest, SameDataSetAsEveryCellCleanedOnItsOwn)
{
    const SharedTextsCase &c = GetParam();
    TVex2Dat shared, single;
    Read(c.lines, Guess(), &shared, nullptr);
    ReadWithoutSharedTexts(c.lines, single);
    ASSERT_EQ(shared.GetVariableCount(), single.GetVariableCount());
    bool anyLabel = false;
    for (int i = 1; i <= single.GetVariableCount(); ++i) {
        SCOPED_TRACE(i);
        const TVexVariable *a = shared.GetVariable(i);
        const TVexVariable *b = single.GetVariable(i);
        ASSERT_EQ(a->GetVarType(), b->GetVarType());
        anyLabel = anyLabel || b->GetVarType() == vtLabel;
        EXPECT_EQ(a->GetName(), b->GetName());
        ASSERT_EQ(a->GetCount(), b->GetCount());
        for (std::int32_t j = 1; j <= b->GetCount(); ++j) {
            SCOPED_TRACE(j);
            EXPECT_EQ(a->IsMissing(j), b->IsMissing(j));
            EXPECT_EQ(a->IsBlank(j), b->IsBlank(j));
            EXPECT_EQ(a->GetAsVariant(j), b->GetAsVariant(j));
            EXPECT_EQ(a->GetAsString(j), b->GetAsString(j));
        }
    }
    EXPECT_TRUE(anyLabel);
}

INSTANTIATE_TEST_SUITE_P(, SharedTextsImportTest, ::testing::ValuesIn(SharedTextsCases),
                         [](const auto &row) { return std::string(row.param.name); });

TEST(ImportProgressTest, StepsByRowCount)
{
    EXPECT_EQ(ImportProgressStep(100), 1);
    EXPECT_EQ(ImportProgressStep(101), 10);
    EXPECT_EQ(ImportProgressStep(1000), 10);
    EXPECT_EQ(ImportProgressStep(10000), 100);
    EXPECT_EQ(ImportProgressStep(10001), 1000);
}

} // namespace

/*
 * Writes values, texts and cells through TResultsOutput and reads them back from the results
 * sheet, then does the same for the header, the footnotes, the column widths and the
 * TResultsWriteBracket that encloses a page. Cells are addressed as (column, row), both counted
 * from 1. The output keeps the current row: a write whose flag is true moves it down one, a write
 * with false leaves it, so the rows expected in a test depend on the order of its calls. Two more
 * pieces of state outlive a single write: the marker flags in Flags() and the number of decimals
 * set by SetResultDecimals.
 */
#include "WriterFixture.h"

#include "base/MissingMarkers.h"
#include "base/VexExceptions.h"
#include "dataset/VexDataSet.h"
#include "values/DateTimeSerial.h"
#include "variables/VexFloat.h"

#include <gtest/gtest.h>

#include <QDate>

#include <stdexcept>

namespace {

// A value to write and the cell it must give. The seconds switch is kept with the case because it
// is set on the page, not passed to WriteValue.
struct TValueCase
{
    const char *name;
    TVexVarType type;
    double value;
    bool showSeconds;
    // Ninety degrees is a quarter circle, hence 06:00 as a time, 0.25 as a proportion and 25 as a
    // percentage. The probability 0.000373 is below 10^-3 and takes the exponent form 3.73E-4,
    // while 0.00164 is above it and rounds to 0.002.
    QString text;
    TCellKind kind;
};

// Texts by the rules of the results pages at 3 decimals (FormatResultValue:
// the general form of the value rounded to 3 decimals; 10^-3 <= |x| <= 10^6,
// else 3 significant digits in exponent form).
const TValueCase ValueCases[] = {
    {"Angle", vtAngles, 98.9877519503965, false, QStringLiteral("98.988°"), TCellKind::Text},
    {"AxialAngle", vtAxial, 45, false, QStringLiteral("45°"), TCellKind::Text},
    {"CompassAngle", vtCompass, 22.5, false, QStringLiteral("22.5°"), TCellKind::Text},
    {"LunarAngle", vtLunar, 180, false, QStringLiteral("180°"), TCellKind::Text},
    {"TimeWithoutSeconds", vtTime, 90, false, QStringLiteral("06:00 (90°)"), TCellKind::Text},
    {"TimeWithSeconds", vtTime, 90, true, QStringLiteral("06:00:00 (90°)"), TCellKind::Text},
    {"Proportion", vtCircProport, 90, false, QStringLiteral("0.25 (90°)"), TCellKind::Text},
    {"Percentage", vtCircPercent, 90, false, QStringLiteral("25 (90°)"), TCellKind::Text},
    {"ZeroProbability", vtLinear, 0, false, QStringLiteral("< 1E-12"), TCellKind::Text},
    {"SmallProbability", vtLinear, 0.000373090965745452, false, QStringLiteral("3.73E-4"),
     TCellKind::Text},
    {"Probability", vtLinear, 0.00164419739511717, false, QStringLiteral("0.002"), TCellKind::Text},
    {"ZeroStatistic", vtUnknown, 0, false, QStringLiteral("0"), TCellKind::Text},
    {"Statistic", vtUnknown, 5.44787461092705, false, QStringLiteral("5.448"), TCellKind::Text},
};

} // namespace

// Zero tells the types apart: as vtLinear it reads "< 1E-12", as vtUnknown it reads "0". Numeric
// results also end up as right-aligned text cells, because the formatted text is what the cell
// holds.
TEST_F(WriterTest, ValuesAreWrittenByTheirVariableType)
{
    for (const TValueCase &c : ValueCases) {
        SCOPED_TRACE(c.name);
        page.SetShowSeconds(c.showSeconds);
        // Read before the write, which moves the output on to the next row.
        const int row = out.Row();
        out.WriteValue(2, c.type, true, 0, c.value);
        EXPECT_EQ(Text(2, row), c.text);
        const TCellType &type = page.PageSheet().CellType(2, row);
        EXPECT_EQ(type.Kind, c.kind);
        EXPECT_EQ(type.EffectiveAlign(), TCellAlign::Right);
        EXPECT_EQ(out.Row(), row + 1);
    }
    // None of the cases is a marker value, so neither flag may have been raised.
    EXPECT_FALSE(out.Flags().NotComputed);
    EXPECT_FALSE(out.Flags().Grouped);
    EXPECT_TRUE(page.Changed());
}

TEST_F(WriterTest, DateValueIsADateCell)
{
    const double serial = DateTimeSerial::FromDate(QDate(2024, 2, 29));
    out.WriteValue(2, vtDate, false, 0, serial);
    EXPECT_EQ(page.PageSheet().CellType(2, 1).Kind, TCellKind::Date);
    // The sheet holds the date as eight digits, month then day then year, so the leap day 29
    // February 2024 becomes 02292024.
    EXPECT_EQ(page.PageSheet().GetValue(2, 1), QStringLiteral("02292024"));
}

TEST_F(WriterTest, MarkersSetTheirFlagsAndCarryNoStyle)
{
    // A style is passed along on purpose: the marker must drop it, which an unstyled write could
    // not show.
    out.WriteValue(2, vtAngles, true, fsStrikeOut, NotComputedValue);
    EXPECT_EQ(Text(2, 1), QStringLiteral("*****"));
    EXPECT_FALSE(StruckOut(2, 1));
    EXPECT_TRUE(out.Flags().NotComputed);
    EXPECT_FALSE(out.Flags().Grouped);
    out.WriteValue(2, vtLinear, true, fsBold, GroupedInvalidValue);
    EXPECT_EQ(Text(2, 2), QStringLiteral("-----"));
    EXPECT_FALSE(Bold(2, 2));
    EXPECT_TRUE(out.Flags().Grouped);
    // A writer's own flags, when it passes them.
    bool notComputed = false;
    bool grouped = false;
    // This overload reports into the two variables given; the grouped marker raises the second and
    // leaves the first as it was.
    out.WriteValue(3, vtUnknown, false, 0, GroupedInvalidValue, notComputed, grouped);
    EXPECT_FALSE(notComputed);
    EXPECT_TRUE(grouped);
    // A style given to an ordinary value is applied.
    out.WriteValue(4, vtAngles, false, fsStrikeOut, 10);
    // The two writes with true moved the output from row 1 to row 3, and the two with false stayed
    // there.
    EXPECT_TRUE(StruckOut(4, 3));
}

// The decimals are looked up when a value is formatted, not when the output is made. At one
// decimal 98.98775 rounds to 99.0, and the general form drops the trailing zero, giving 99°.
TEST_F(WriterTest, DecimalsAreReadAtEachValue)
{
    out.WriteValue(2, vtAngles, true, 0, 98.9877519503965);
    SetResultDecimals(1);
    out.WriteValue(2, vtAngles, true, 0, 98.9877519503965);
    EXPECT_EQ(Text(2, 1), QStringLiteral("98.988°"));
    EXPECT_EQ(Text(2, 2), QStringLiteral("99°"));
}

TEST_F(WriterTest, CommaDecimalFormatsAreFollowed)
{
    // The formats belong to the output, not to the page, so a second output on the same page
    // writes with its own decimal sign. It starts again at row 1.
    TResultsOutput comma(page, PinnedFormats::CommaDecimal(), PinnedClock);
    comma.WriteValue(2, vtCircProport, false, 0, 90);
    EXPECT_EQ(Text(2, 1), QStringLiteral("0,25 (90°)"));
}

TEST_F(WriterTest, CellKindsOfWriteCell)
{
    struct TCase
    {
        const char *name;
        QString text;
        // A plain int, so that the table can also hold 9, which must fall back to text.
        int kind;
        int editStyle;
        TCellKind cellKind;
        TCellAlign align;
        // Left empty where the shown text is not compared; the time cell is checked by its stored
        // value after the loop.
        QString shown;
    };
    // A number cell is right-aligned even when resLeft is asked for. 1E-5 becomes a number and
    // shows as 0.000 at three decimals, but 1E20 is kept as text, still aligned right.
    const TCase cases[] = {
        {"AngleLeft", QStringLiteral("12.5"), rcAngle, resLeft, TCellKind::Text, TCellAlign::Left,
         QStringLiteral("12.5°")},
        {"AngleRight", QStringLiteral("12.5"), rcAngle, resRight, TCellKind::Text,
         TCellAlign::Right, QStringLiteral("12.5°")},
        {"Number", QStringLiteral("1.5"), rcNumber, resLeft, TCellKind::Number, TCellAlign::Right,
         QStringLiteral("1.500")},
        {"NegativeExponentIsANumber", QStringLiteral("1E-5"), rcNumber, resLeft, TCellKind::Number,
         TCellAlign::Right, QStringLiteral("0.000")},
        {"PositiveExponentStaysText", QStringLiteral("1E20"), rcNumber, resLeft, TCellKind::Text,
         TCellAlign::Right, QStringLiteral("1E20")},
        {"Text", QStringLiteral("Variable"), rcText, resLeft, TCellKind::Text, TCellAlign::Left,
         QStringLiteral("Variable")},
        {"OtherKindIsText", QStringLiteral("x"), 9, resRight, TCellKind::Text, TCellAlign::Right,
         QStringLiteral("x")},
        {"Time", QStringLiteral("063000"), rcTime, resLeft, TCellKind::Time, TCellAlign::Left,
         QString()},
    };
    // Raised before each write, so the eight cases fill columns 2 to 9 of row 1 and the time case
    // ends up in column 9.
    int col = 1;
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.name);
        ++col;
        // The edit style comes before the kind here, the reverse of their order in TCase. Both are
        // ints, so the compiler would not notice a swap.
        out.WriteCell(col, c.text, c.editStyle, c.kind, 0);
        const TCellType &type = page.PageSheet().CellType(col, 1);
        EXPECT_EQ(type.Kind, c.cellKind);
        EXPECT_EQ(type.EffectiveAlign(), c.align);
        if (!c.shown.isEmpty()) {
            EXPECT_EQ(Text(col, 1), c.shown);
        }
    }
    EXPECT_EQ(page.PageSheet().GetValue(9, 1), QStringLiteral("063000"));
    // Text cells keep 255 characters.
    out.WriteCell(2, QString(300, QLatin1Char('x')), resLeft, rcText, 0);
    EXPECT_EQ(Text(2, 1).size(), 255);
}

// Columns grow to exactly the one written, unlike rows, which grow in steps of 50.
TEST_F(WriterTest, ColumnCountGrowsToTheColumnWritten)
{
    ASSERT_EQ(page.PageSheet().MaxCols(), 20);
    out.WriteText(35, QStringLiteral("far"), false);
    EXPECT_EQ(page.PageSheet().MaxCols(), 35);
    EXPECT_EQ(Text(35, 1), QStringLiteral("far"));
}

TEST_F(WriterTest, SheetGrowsByFiftyRowsAtItsRowCount)
{
    ASSERT_EQ(page.PageSheet().MaxRows(), 20);
    // The output starts at row 1, so this reaches row 19 of 20. Growth happens on reaching the
    // last row, not on passing it, which the next step shows.
    out.NextRow(18);
    EXPECT_EQ(page.PageSheet().MaxRows(), 20);
    out.NextRow(1);
    EXPECT_EQ(out.Row(), 20);
    EXPECT_EQ(page.PageSheet().MaxRows(), 70);
    // A long jump grows in steps of 50 as far as it needs.
    out.NextRow(120);
    // Row 20 plus 120 is 140. One step from 70 rows gives 120, which is too few, so a second one
    // makes 170.
    EXPECT_EQ(out.Row(), 140);
    EXPECT_EQ(page.PageSheet().MaxRows(), 170);
}

TEST_F(WriterTest, FontStylesAreAppliedOnlyWhenGiven)
{
    out.WriteText(1, QStringLiteral("plain"), true);
    out.WriteText(1, QStringLiteral("bold"), true, fsBold);
    out.WriteText(1, QStringLiteral("italic"), true, fsItalic);
    out.WriteInteger(2, 42, true);
    EXPECT_FALSE(Bold(1, 1));
    EXPECT_TRUE(Bold(1, 2));
    EXPECT_TRUE(Italic(1, 3));
    EXPECT_EQ(Text(2, 4), QStringLiteral("42"));
    EXPECT_EQ(page.PageSheet().CellType(2, 4).EffectiveAlign(), TCellAlign::Right);
    // Setting a style must not change the font family of the cell.
    EXPECT_EQ(page.PageSheet().Font(1, 2).family(), page.PageSheet().DefaultFont().family());
}

TEST_F(WriterTest, AnalysisHeaderLines)
{
    TVex2Dat data;
    auto *angles =
        static_cast<TVexFloat *>(data.AddVariable(vtAngles, QStringLiteral("Dir"), -1, 3));
    angles->SetFilterOp(foGreater);
    data.SetFileName(QStringLiteral("/data/birds.vex"));
    data.SetTitle(QStringLiteral("Homing pigeons"));
    // Variables are counted from 1, so this is the variable added above.
    data.SetFilterVarIndex(1);
    data.SetFilterActive(true);
    // Taken before the header is written, because the header itself widens column 1.
    const double firstWidth = page.PageSheet().ColWidth(1);

    out.WriteAnalysisHeader(QStringLiteral("Basic statistics"), &data);

    EXPECT_EQ(Text(1, 1), QStringLiteral("BASIC STATISTICS"));
    EXPECT_TRUE(Bold(1, 1));
    EXPECT_EQ(Text(1, 2), QStringLiteral("Data file - /data/birds.vex"));
    EXPECT_TRUE(Bold(1, 2));
    EXPECT_EQ(Text(1, 3), QStringLiteral("Homing pigeons"));
    EXPECT_TRUE(Bold(1, 3));
    EXPECT_EQ(Text(1, 4), QStringLiteral("Analysis begun: Thursday, March 5, 2026 2:30:00 PM"));
    EXPECT_FALSE(Bold(1, 4));
    // The filter value is taken from the variable, so the test does not depend on how that value
    // is formatted.
    EXPECT_EQ(Text(1, 5),
              QStringLiteral(
                  "Data have been filtered - only cases matching (Dir > '%1') have been included")
                  .arg(angles->GetFilterValueText()));
    EXPECT_EQ(Text(1, 6), QString());
    EXPECT_EQ(out.Row(), 7);
    EXPECT_DOUBLE_EQ(page.PageSheet().ColWidth(1), 3 * firstWidth);
    EXPECT_DOUBLE_EQ(page.PageSheet().ColWidth(2), 3 * 3);
}

// Without a data set the file and title lines drop out: the start line moves up from row 4 to row
// 2, and writing goes on at row 4 after a blank row.
TEST_F(WriterTest, AnalysisHeaderWithoutDataSet)
{
    out.WriteAnalysisHeader(QStringLiteral("Second order statistics"), nullptr);
    EXPECT_EQ(Text(1, 1), QStringLiteral("SECOND ORDER STATISTICS"));
    EXPECT_TRUE(Text(1, 2).startsWith(QStringLiteral("Analysis begun: ")));
    EXPECT_EQ(out.Row(), 4);
}

// NoteLabelWidth takes the row of a label just written, and ApplyLabelWidth then sets column 1 to
// the widest one noted. The longer label comes second, so keeping the first width would fail.
TEST_F(WriterTest, WidestLabelSetsColumnOne)
{
    out.WriteText(1, QStringLiteral("a"), false);
    out.NoteLabelWidth(1);
    out.NextRow(1);
    out.WriteText(1, QStringLiteral("a much longer label than the first"), false);
    out.NoteLabelWidth(2);
    out.NextRow(1);
    out.ApplyLabelWidth();
    const double longest = page.PageSheet().MaxTextCellSize(1, 2).width();
    EXPECT_GT(longest, page.PageSheet().MaxTextCellSize(1, 1).width());
    EXPECT_DOUBLE_EQ(page.PageSheet().ColWidth(1), longest);
}

TEST_F(WriterTest, FootnotesFollowTheFlags)
{
    out.Flags().NotComputed = true;
    out.Flags().StruckOut = true;
    out.WriteFootnotes(true);
    EXPECT_EQ(Text(1, 1),
              QStringLiteral("    ***** indicates that a result could not be calculated."));
    EXPECT_EQ(Text(1, 2),
              QStringLiteral("    Warning: values with a line through them may be unreliable"));
    EXPECT_EQ(Text(1, 3),
              QStringLiteral("    because of low concentration (i.e. uniform distribution)."));
    for (int row = 1; row <= 3; ++row)
        EXPECT_TRUE(Italic(1, row));
    // With false as the argument only the note on grouped data is added, and row 5 stays empty.
    out.Flags() = TResultFlags{false, true, true};
    out.WriteFootnotes(false);
    EXPECT_EQ(Text(1, 4), QStringLiteral("    ----- indicates that a result could not be "
                                         "calculated because the data are grouped."));
    EXPECT_EQ(Text(1, 5), QString());
}

namespace {

// A host whose column sizing fails, as a grid error would.
class TFailingPage : public TStandaloneResultsPage
{
public:
    // Reached when a page is finished, so writing succeeds and the failure comes from inside the
    // closing of the bracket.
    double GetBestColWidth(bool) override { throw std::runtime_error("grid failure"); }
};

} // namespace

TEST_F(WriterTest, BracketClosesOnEveryPath)
{
    TSheetModel &sheet = page.PageSheet();
    {
        TResultsWriteBracket bracket(out);
        EXPECT_EQ(sheet.UpdateLockCount(), 1);
        EXPECT_FALSE(sheet.ReDraw());
        EXPECT_EQ(host.ui().statusText(), QStringLiteral("Displaying results..."));
        out.NextRow(30);
    }
    EXPECT_EQ(sheet.UpdateLockCount(), 0);
    EXPECT_TRUE(sheet.ReDraw());
    EXPECT_TRUE(host.ui().statusText().isEmpty());
    // Writing had moved on to row 31, yet the closed page is shown from its top.
    EXPECT_EQ(sheet.TopRow(), 1);

    // An exception in the middle of a page.
    EXPECT_THROW(
        {
            TResultsWriteBracket bracket(out);
            throw std::runtime_error("failed step");
        },
        std::runtime_error);
    EXPECT_EQ(sheet.UpdateLockCount(), 0);
    EXPECT_TRUE(host.ui().statusText().isEmpty());

    // An exception while the bracket itself finishes the page.
    TFailingPage failing;
    TResultsOutput failingOut(failing, PinnedFormats::English(), PinnedClock);
    {
        // The page is finished in the bracket's destructor. An exception leaving a destructor
        // would normally end the program, so the failure must be swallowed there and the lock
        // still released.
        TResultsWriteBracket bracket(failingOut);
    }
    EXPECT_EQ(failing.PageSheet().UpdateLockCount(), 0);
    EXPECT_TRUE(host.ui().statusText().isEmpty());
    EXPECT_TRUE(host.status().MessageStack().isEmpty());
}

// A cancel confirmed while the bracket closes (popping its text processes
// events) cannot leave the destructor: it stays requested, and the
// operation meets it at its next step.
TEST_F(WriterTest, CancelMetAsTheBracketClosesWaitsForTheNextStep)
{
    host.status().SetBusy(true);
    {
        TResultsWriteBracket bracket(out);
        // Requested inside the scope, so that the closing of the bracket is the first to meet it.
        host.status().SetAbortRequested(true);
    }
    EXPECT_TRUE(host.status().AbortRequested());
    EXPECT_THROW(host.status().StepBy(1), SilentAbort);
    host.status().SetBusy(false);
}

TEST_F(WriterTest, FinishPageFitsDataColumnsAndRowHeader)
{
    out.WriteText(2, QStringLiteral("a rather long sample name"), false);
    out.NextRow(1);
    out.WriteCell(2, QStringLiteral("123456789012345"), resLeft, rcNumber, 0);
    // From row 2 this goes to row 2002. Steps of 50 from 20 rows pass it first at 2020.
    out.NextRow(2000);
    out.FinishPage();
    TSheetModel &sheet = page.PageSheet();
    const double textWidth = sheet.MaxTextCellSize(2, 1).width();
    // 1.25 times the widest text; the number below row 1 is not measured.
    EXPECT_NEAR(sheet.ColWidth(2), 1.25 * textWidth, 1e-9);
    // Column 3 is empty but gets the same width, as the data columns share one.
    EXPECT_DOUBLE_EQ(sheet.ColWidth(3), sheet.ColWidth(2));
    // 2 020 rows: a row-header width of 6.
    EXPECT_DOUBLE_EQ(sheet.ColWidth(0), 6);
}

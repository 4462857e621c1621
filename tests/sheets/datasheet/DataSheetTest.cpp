/*
 * Checks the sheet's rules, from plain functions up to a loaded grid. The first tests pass numbers
 * and callbacks straight to the geometry, key, edit error and width functions. The DataSheetRows
 * tests add variables to a data set, and those about loading let a TRowLoader fill a TSheetModel
 * and read cell kinds and texts back from it. Two header rows come first, so case n sits in sheet
 * row n + 2, while column 0 holds the row captions and the case numbers. The last test listens to
 * the data set's signals instead of the sheet.
 */
#include "datasheet/DataSheet.h"

#include "dataset/DataSetEditorSignals.h"
#include "dataset/VexDataSet.h"
#include "grid/SheetModel.h"
#include "variables/VariableServices.h"
#include "variables/VarTypes.h"
#include "variables/VexFloat.h"
#include "variables/VexGroup.h"

#include "values/CalendarNames.h"

#include "PinnedFormats.h"
#include "PinnedServicesTest.h"
#include "ScopedAppSettings.h"
#include "ScriptedUserInterface.h"

#include <gtest/gtest.h>

namespace {

using namespace DataSheet;

// ---- Geometry ----------------------------------------------------------------------

TEST(DataSheetGeometry, SheetKeepsTwentyCaseRowsBelowTheHeaderRows)
{
    struct Case
    {
        std::int32_t cases;
        int rows;
    };
    // The count is the cases plus two header rows, with at least 20 case rows: 20 cases give 22
    // and 21 give 23. The largest 32-bit count has no room for the two extra rows, so the result
    // stays at that limit instead of overflowing.
    const Case table[] = {{0, 22}, {1, 22}, {20, 22}, {21, 23}, {1000, 1002}, {2147483647, 2147483647}};
    for (const Case &c : table) {
        SCOPED_TRACE(c.cases);
        EXPECT_EQ(SheetRowCount(c.cases), c.rows);
    }
}

TEST(DataSheetGeometry, CaseNumberColumnWidensWithEachDigit)
{
    struct Case
    {
        std::int32_t cases;
        int width;
    };
    // The width is the number of digits plus 2, but at least 5: 999 still fits in 5, 1000 needs 6
    // and the ten digits of 2147483647 need 12. The pairs on either side of a power of ten catch a
    // step that comes one case too early or too late.
    const Case table[] = {{0, 5},         {999, 5},         {1000, 6},         {9999, 6},
                          {10000, 7},     {150000, 8},      {1000000, 9},      {99999999, 10},
                          {100000000, 11}, {999999999, 11}, {1000000000, 12}, {2147483647, 12}};
    for (const Case &c : table) {
        SCOPED_TRACE(c.cases);
        EXPECT_EQ(RowHeaderWidth(c.cases), c.width);
    }
}

// ---- Keys ----------------------------------------------------------------------------

TEST(DataSheetKeys, HomeAndEndTargets)
{
    // A sheet of 4 variables, 5 cases (22 rows), active cell (3, 6).
    struct Case
    {
        const char *name;
        bool end;
        TKeyModifier modifier;
        int col, row;
        TShowPosition position;
    };
    // With 5 cases the last one is in row 5 + 2 = 7, which is where End stops. Ctrl+End goes on to
    // row 22, the end of the sheet including its blank rows. Only Ctrl+Home asks for the cell to
    // be shown at the top left.
    const Case table[] = {
        {"End: the column's last case", true, TKeyModifier::None, 3, 7, TShowPosition::InView},
        {"Ctrl+End: last column, last sheet row", true, TKeyModifier::Ctrl, 4, 22, TShowPosition::InView},
        {"Shift+End: last column of the row", true, TKeyModifier::Shift, 4, 6, TShowPosition::InView},
        {"Home: the column's type row", false, TKeyModifier::None, 3, 1, TShowPosition::InView},
        {"Ctrl+Home: the top left cell", false, TKeyModifier::Ctrl, 1, 1, TShowPosition::TopLeft},
        {"Shift+Home: column 1 of the row", false, TKeyModifier::Shift, 1, 6, TShowPosition::InView},
    };
    for (const Case &c : table) {
        SCOPED_TRACE(c.name);
        TKeyTarget target;
        ASSERT_TRUE(HomeEndTarget(c.end, c.modifier, 3, 6, 4, 22, 5, target));
        EXPECT_EQ(target.Col, c.col);
        EXPECT_EQ(target.Row, c.row);
        EXPECT_EQ(target.Position, c.position);
    }
    TKeyTarget target;
    // A modifier other than none, Ctrl or Shift gives no target, and the function reports that by
    // returning false.
    EXPECT_FALSE(HomeEndTarget(true, TKeyModifier::Other, 3, 6, 4, 22, 5, target));
    // Without cases End stops at the name row.
    ASSERT_TRUE(HomeEndTarget(true, TKeyModifier::None, 2, 10, 4, 22, 0, target));
    EXPECT_EQ(target.Row, NameRow);
}

// ---- Editing errors ---------------------------------------------------------------

TEST(DataSheetEditErrors, LooseDatesAndTimesAreReformattedAndTheRestRejected)
{
    const FormatSettings fs = PinnedFormats::English();
    struct Case
    {
        const char *name;
        int code;
        TCellKind kind;
        const char *typed;
        TEditErrorAction::TKind action;
        const char *text;
    };
    // Only a date or time cell with the code eeInvalid gets a second, more lenient reading of the
    // typed text. If that succeeds, the action carries the text in the pinned format, as "0730"
    // becomes "7:30:00 AM"; for the other actions the text stays empty.
    const Case table[] = {
        {"loose date", eeInvalid, TCellKind::Date, "3 Jan 2021", TEditErrorAction::Reformat, "1/3/2021"},
        {"loose date with month name first", eeInvalid, TCellKind::Date, "March 5, 2020", TEditErrorAction::Reformat,
         "3/5/2020"},
        {"no date", eeInvalid, TCellKind::Date, "yesterday", TEditErrorAction::Reject, ""},
        {"loose time", eeInvalid, TCellKind::Time, "0730", TEditErrorAction::Reformat, "7:30:00 AM"},
        {"no time", eeInvalid, TCellKind::Time, "noon-ish", TEditErrorAction::Reject, ""},
        {"number cell", eeInvalid, TCellKind::Number, "abc", TEditErrorAction::Reject, ""},
        {"read-only cell", eeLocked, TCellKind::Number, "1", TEditErrorAction::ReadOnly, ""},
        {"other codes", 3, TCellKind::Date, "x", TEditErrorAction::Ignore, ""},
    };
    for (const Case &c : table) {
        SCOPED_TRACE(c.name);
        const TEditErrorAction action = ResolveEditError(c.code, c.kind, QString::fromUtf8(c.typed), fs);
        EXPECT_EQ(action.Kind, c.action);
        EXPECT_EQ(action.Text, QString::fromUtf8(c.text));
    }
}

// ---- Column widths ----------------------------------------------------------------

TEST(DataSheetWidths, BestWidthLooksAtNoMoreThan100ColumnsAnd300Rows)
{
    int widest = 0;
    int lowest = 0;
    TBestWidthInput input;
    input.FirstColWidth = 10;
    input.VarCount = 500;
    input.CaseCount = 100000;
    input.SheetPixelWidth = 100000;
    // Records the highest column and row it is asked for, so that the limits on the search can be
    // checked from outside. One cell, column 7 in row 4, is made wider than the rest to decide the
    // result.
    input.TextWidth = [&](int Col, int Row) {
        widest = std::max(widest, Col);
        lowest = std::max(lowest, Row);
        return Col == 7 && Row == 4 ? 20.0 : 1.0;
    };
    input.ToPixels = [](double Width) { return int(Width * 7); };
    input.FromPixels = [](int Pixels) { return Pixels / 7.0; };
    // The widest text measures 20 and the result is 25, so some room is added around it. At 7
    // pixels a unit this is 175 pixels, far below half the sheet, so the upper limit plays no part
    // here.
    EXPECT_DOUBLE_EQ(BestColWidth(input), 25.0);
    EXPECT_EQ(widest, 100);
    EXPECT_EQ(lowest, 300);

    // Nothing wider than column 1: its width comes back.
    input.TextWidth = [](int, int) { return 1.0; };
    EXPECT_DOUBLE_EQ(BestColWidth(input), 10.0);

    // Wider than half the sheet: half the sheet (integer halving of 301 pixels).
    input.SheetPixelWidth = 301;
    // Text of width 40 would need at least 280 pixels. Half of 301 is 150 in whole pixels, about
    // 21.43 units, and that limit wins.
    input.TextWidth = [](int, int) { return 40.0; };
    EXPECT_DOUBLE_EQ(BestColWidth(input), 150 / 7.0);
}

// ---- Rows loaded from the data set -----------------------------------------------

class DataSheetRows : public PinnedServicesTest
{
protected:
    // The services are attached before a test adds variables, and the calendar names are built
    // before weekday cells are loaded. The 22 rows are the two header rows and the 20 case rows a
    // small data set gets.
    DataSheetRows()
        : PinnedServicesTest(3, false)
    {
        ds.SetVariableServices(&services);
        BuildCalendarNameLists(formats);
        sheet.SetFormat(TSheetFormat::FromSettings(formats));
        sheet.SetMaxCols(8);
        sheet.SetMaxRows(22);
    }

    // Appends a variable with room for Count cases, which stay blank until the test sets them. The
    // null check does not stop the test; it only records a failure.
    TVexVariable *Add(int Type, const QString &Name, std::int32_t Count)
    {
        TVexVariable *v = ds.AddVariable(Type, Name, -1, Count);
        EXPECT_NE(v, nullptr);
        return v;
    }

    TScriptedHost host;
    TScopedAppSettings settings;
    TVex2Dat ds;
    TSheetModel sheet;
};

TEST_F(DataSheetRows, HeaderRowsShowTypesAndNames)
{
    Add(vtAngles, "Wind", 2);
    Add(vtLabel, QString(), 2);
    TRowLoader loader(sheet, &ds, 3, false);
    loader.WriteHeaderTexts();
    EXPECT_EQ(sheet.GetData(0, TypeRow), "Type");
    EXPECT_EQ(sheet.GetData(0, NameRow), "Name");
    EXPECT_EQ(sheet.GetData(1, NameRow), "Wind");
    EXPECT_EQ(sheet.GetData(1, TypeRow), "Angles");
    EXPECT_EQ(sheet.GetData(2, TypeRow), "Label");
    // The second variable was added without a name, so its name row shows "Label", the name of its
    // type.
    EXPECT_EQ(sheet.GetData(2, NameRow), "Label");
}

TEST_F(DataSheetRows, EachKindIsLoadedInItsOwnCellKind)
{
    TVexVariable *angles = Add(vtAngles, "A", 3);
    TVexVariable *time = Add(vtTime, "T", 3);
    TVexVariable *weekday = Add(vtDayOfWeek, "W", 3);
    TVexVariable *date = Add(vtDate, "D", 3);
    TVexVariable *linear = Add(vtLinear, "L", 3);
    TVexVariable *label = Add(vtLabel, "X", 3);
    TVexVariable *group = Add(vtSubgroup, "G", 3);
    // Case 1 gets a value in each variable, case 2 only in the subgroup and case 3 in none. That
    // leaves case 3 to show how a missing value is loaded.
    angles->SetAsFloat(1, 45.5);
    // Times are held as angles of a 24-hour circle, so 90 of 360 degrees is a quarter of the day.
    time->SetAsFloat(1, 90); // 06:00
    weekday->SetAsInteger(1, 3);
    date->SetAsFloat(1, 44197); // 2021-01-01
    linear->SetAsFloat(1, -2.25);
    label->SetAsString(1, QStringLiteral("calm"));
    group->SetAsString(1, QStringLiteral("North"));
    group->SetAsString(2, QStringLiteral("South"));

    TRowLoader loader(sheet, &ds, 2, false);
    // Covers both header rows and the rows of cases 1 to 4. The data set has only 3 cases, so row
    // 6 lies past its end.
    loader.LoadRows(1, 6);

    struct Case
    {
        int col;
        TCellKind kind;
        const char *shown;
    };
    const Case table[] = {
        {1, TCellKind::Number, "45.50"}, {2, TCellKind::Time, "6:00 AM"},    {3, TCellKind::ComboBox, "Wednesday"},
        {4, TCellKind::Date, "1/1/2021"}, {5, TCellKind::Number, "-2.25"},   {6, TCellKind::Text, "calm"},
        {7, TCellKind::ComboBox, "North"},
    };
    for (const Case &c : table) {
        SCOPED_TRACE(c.col);
        const TVexVariable *v = ds.GetVariable(c.col);
        EXPECT_EQ(sheet.CellType(c.col, 3).Kind, c.kind);
        EXPECT_EQ(sheet.GetData(c.col, 3), QString::fromUtf8(c.shown));
        // Missing cases and rows past the last case are empty cells of the same kind.
        EXPECT_TRUE(v->IsMissingOrBlank(3));
        // Row 5 is case 3, which exists but is missing; row 6 has no case behind it.
        EXPECT_FALSE(sheet.HasData(c.col, 5));
        EXPECT_FALSE(sheet.HasData(c.col, 6));
        EXPECT_EQ(sheet.CellType(c.col, 6).Kind, c.kind);
    }
    // Angles are bounded by their range; subgroup drop-downs list the labels.
    EXPECT_DOUBLE_EQ(sheet.CellType(1, 3).Max, 360);
    EXPECT_EQ(sheet.CellType(7, 3).Items, QStringList({QString(), "North", "South"}));
    EXPECT_EQ(sheet.GetData(7, 4), "South");
    // The case numbers; the header rows are left to WriteHeaderTexts.
    EXPECT_EQ(sheet.GetData(0, 3), "1");
    EXPECT_EQ(sheet.GetData(0, 6), "4");
    EXPECT_FALSE(sheet.HasData(0, 1));
}

TEST_F(DataSheetRows, RebuiltLabelsReachTheLastSheetRow)
{
    TVexVariable *group = Add(vtSubgroup, "G", 1);
    group->SetAsString(1, QStringLiteral("A"));
    TRowLoader loader(sheet, &ds, 3, false);
    // With the last argument false the subgroup's drop-down does not reach row 22, which keeps its
    // plain text kind.
    loader.SetVariableCellType(3, 1, -1, -1, false);
    EXPECT_EQ(sheet.CellType(1, 22).Kind, TCellKind::Text);
    // The only case changes from "A" to "B", yet "A" stays among the labels, so the rebuilt
    // drop-down offers both after its empty item.
    group->SetAsString(1, QStringLiteral("B"));
    loader.SetVariableCellType(3, 1, -1, -1, true);
    EXPECT_EQ(sheet.CellType(1, 22).Items, QStringList({QString(), "A", "B"}));
}

// ---- The data set's notices to the editor ------------------------------------------

TEST_F(DataSheetRows, BlankRowRemovalTellsTheEditorThatCasesWent)
{
    // Only cases 1 and 5 get values, so the three blank ones between them go and two remain.
    TVexVariable *linear = Add(vtLinear, "L", 5);
    linear->SetAsFloat(1, 1);
    linear->SetAsFloat(5, 5);
    int removed = 0;
    // A connection to a lambda without a context object runs at the moment of the signal, so the
    // counter can be read straight after the call without an event loop. Removing three rows has
    // to give one notice, not three.
    QObject::connect(&ds.EditorSignals(), &TDataSetEditorSignals::CasesRemoved, [&] { ++removed; });
    ds.RemoveBlankRows();
    EXPECT_EQ(ds.GetCaseCount(), 2);
    EXPECT_EQ(removed, 1);
    // Nothing to remove: no notice.
    ds.SetGroupingChecked(false);
    ds.RemoveBlankRows();
    EXPECT_EQ(removed, 1);
}

} // namespace

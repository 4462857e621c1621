#include "editing/EditorCellCodec.h"

#include "DataSetTestSupport.h"

#include "base/MissingMarkers.h"
#include "values/CircularUnits.h"
#include "values/DateTimeSerial.h"
#include "cells/SheetCellTypes.h"
#include "cells/VexCellTypes.h"
#include "cycles/CompassPoints.h"
#include "grid/SheetModel.h"
#include "values/CalendarNames.h"
#include "variables/VexFloat.h"
#include "variables/VexGroup.h"

#include <gtest/gtest.h>

namespace {

struct KindCase
{
    TVexVarType Type;
    TEditorCellKind Kind;
    const char *Text; // typed as the user would (SetAsString)
};

// Every type code with the cell kind the editor gives it and one value.
const KindCase Kinds[] = {
    {vtAngles, TEditorCellKind::Angle, "10.5"},
    {vtAxial, TEditorCellKind::Angle, "200"},
    {vtCircProport, TEditorCellKind::Angle, "0.25"},
    {vtCircPercent, TEditorCellKind::Angle, "75"},
    {vtTime, TEditorCellKind::Time, "06:30:15"},
    {vtDayOfWeek, TEditorCellKind::Weekday, "Wednesday"},
    {vtMonthOfYear, TEditorCellKind::Month, "December"},
    {vtWeekOfYear, TEditorCellKind::Week, "12"},
    {vtDayOfYear, TEditorCellKind::DayOfYear, "200"},
    {vtCompass, TEditorCellKind::Compass, "SSW"},
    {vtDate, TEditorCellKind::Date, "3/14/2024"},
    {vtLinear, TEditorCellKind::Number, "-3.25"},
    {vtLabel, TEditorCellKind::Text, "Gr\u00fc\u00dfe"},
    {vtSubgroup, TEditorCellKind::Subgroup, "North"},
    {vtLunar, TEditorCellKind::Date, "1/1/2000"},
};

class EditorCellCodecTest : public DataSetTest
{
};

TEST_F(EditorCellCodecTest, KindsFollowTheVariableClass)
{
    for (const KindCase &k : Kinds) {
        SCOPED_TRACE(VarTypeName(k.Type).toStdString());
        const TVexVariable *v = ds.AddVariable(k.Type, QString(), -1, -1);
        EXPECT_EQ(EditorCellKind(*v), k.Kind);
        EXPECT_EQ(CellTextIsShownText(k.Type), k.Kind == TEditorCellKind::Angle || k.Kind == TEditorCellKind::Number);
    }
}

// The editor loads case 1 into a cell as the grid would hold it (value text
// and shown text), and the change item stores what it reads back into case
// 2: both cases must then be the same value, for every kind.
TEST_F(EditorCellCodecTest, EditedCellStoresTheValueItShows)
{
    for (const KindCase &k : Kinds) {
        SCOPED_TRACE(VarTypeName(k.Type).toStdString());
        TVexVariable *v = ds.AddVariable(k.Type, QString(), -1, -1);
        v->SetAsString(1, QString::fromUtf8(k.Text));
        ASSERT_FALSE(v->IsMissingOrBlank(1));
        const QString cellText = v->GetCellText(1);
        // Value text: numbers with "." (the pinned English formats write "." too);
        // shown text: what a drop-down or date cell shows.
        const QString value = cellText;
        const QString shown = k.Kind == TEditorCellKind::Subgroup ? v->GetAsString(1) : v->GetDisplayText(1);
        const double x = EditedCaseValue(*v, value, shown, formats);
        if (dynamic_cast<TVexFloat *>(v))
            v->SetAsVariant(2, x);
        else
            v->SetAsVariant(2, EditedCaseText(*v, value, shown));
        EXPECT_EQ(v->GetCellText(2), cellText);
        EXPECT_EQ(v->GetAsString(2), v->GetAsString(1));
    }
}

// The cell kinds the editor's sheet gives each kind (the data editor's own
// mapping lives with the sheet; this is the expectation it must meet).
TCellType GridCellType(const TVexVariable &V)
{
    switch (EditorCellKind(V)) {
    case TEditorCellKind::Time: return TimeCellType(true);
    case TEditorCellKind::Subgroup: return ComboCellType(static_cast<const TVexGroup &>(V).Labels(), true);
    case TEditorCellKind::Date: return DateCellType();
    case TEditorCellKind::Weekday: return WeekdayCellType();
    case TEditorCellKind::Month: return MonthCellType();
    case TEditorCellKind::Week: return WeekCellType();
    case TEditorCellKind::DayOfYear: return DayOfYearCellType();
    case TEditorCellKind::Compass: return CompassCellType();
    case TEditorCellKind::Angle: return AngleCellType(3, static_cast<const TVexFloat &>(V).GetRangeMax());
    case TEditorCellKind::Number: return NumberCellType(3);
    case TEditorCellKind::Text: break;
    }
    return EditCellType(0, EditorTextMaxLength);
}

// Through a real grid sheet: case 1 loaded into a cell of its kind (SetData
// or SetValue as CellTextIsShownText says), the cell's value and shown texts
// read back into case 2 give the same case.
TEST_F(EditorCellCodecTest, CaseLoadedIntoItsGridCellReadsBackUnchanged)
{
    // The program builds the drop-downs' lists at start.
    BuildCalendarNameLists(formats);
    BuildCompassComboList();
    TSheetModel sheet;
    sheet.SetMaxCols(1);
    sheet.SetMaxRows(3);
    for (const KindCase &k : Kinds) {
        SCOPED_TRACE(VarTypeName(k.Type).toStdString());
        TVexVariable *v = ds.AddVariable(k.Type, QString(), -1, -1);
        v->SetAsString(1, QString::fromUtf8(k.Text));
        sheet.ClearData(1, 1);
        sheet.SetCellType(1, 1, GridCellType(*v));
        if (CellTextIsShownText(k.Type))
            ASSERT_TRUE(sheet.SetData(1, 1, v->GetCellText(1)));
        else
            ASSERT_TRUE(sheet.SetValue(1, 1, v->GetCellText(1)));
        const QString value = sheet.GetValue(1, 1);
        const QString shown = sheet.GetData(1, 1);
        ASSERT_FALSE(value.isEmpty());
        const double x = EditedCaseValue(*v, value, shown, formats);
        if (dynamic_cast<TVexFloat *>(v))
            v->SetAsVariant(2, x);
        else
            v->SetAsVariant(2, EditedCaseText(*v, value, shown));
        EXPECT_EQ(v->GetAsString(2), v->GetAsString(1)) << value.toStdString() << " / " << shown.toStdString();
    }
    ClearCalendarNameLists();
}

TEST_F(EditorCellCodecTest, EmptyAndUnreadableTextsGiveMarkers)
{
    struct Row
    {
        TVexVarType Type;
        const char *Value;
        double Expected;
    };
    const Row rows[] = {
        {vtTime, "", MissingValue},       {vtTime, "  ", MissingValue},  {vtDate, "", MissingValue},
        {vtLunar, "", MissingValue},      {vtDayOfWeek, "", MissingValue}, {vtDayOfWeek, "0", MissingValue},
        {vtMonthOfYear, "", MissingValue}, {vtCompass, "0", MissingValue}, {vtLinear, "abc", MissingValue},
        {vtLinear, "", MissingValue},     {vtLabel, "text", BlankValue}, {vtSubgroup, "2", BlankValue},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(VarTypeName(r.Type).toStdString() + " '" + r.Value + "'");
        const TVexVariable *v = ds.AddVariable(r.Type, QString(), -1, -1);
        // Markers compared exactly on purpose.
        EXPECT_EQ(EditedCaseValue(*v, QString::fromLatin1(r.Value), QString::fromLatin1(r.Value), formats),
                  r.Expected);
    }
}

TEST_F(EditorCellCodecTest, ValueTextsOfDatesAndTimes)
{
    // 2024-03-14 is date serial 45365 (Python: date(2024,3,14).toordinal() - 693594).
    EXPECT_EQ(DateSerialToCellValue(45365), QStringLiteral("03142024"));
    EXPECT_EQ(CellValueToDateSerial(QStringLiteral("03142024")), 45365);
    EXPECT_EQ(CellValueToDateSerial(QStringLiteral("02302024")), MissingValue);
    EXPECT_EQ(CellValueToDateSerial(QStringLiteral("3/14/2024")), MissingValue);
    // 06:30:00 is a quarter day and a bit: 6.5 / 24 * 360 = 97.5 degrees.
    EXPECT_DOUBLE_EQ(CellValueToTimeAngle(QStringLiteral("063000")), 97.5);
    EXPECT_EQ(TimeAngleToCellValue(97.5), QStringLiteral("063000"));
    EXPECT_EQ(TimeAngleToCellValue(MissingValue), QString());
    EXPECT_EQ(CellValueToTimeAngle(QStringLiteral("246000")), MissingValue);
    // A date typed loosely that the cell has not turned into a value text is read from the shown text.
    const TVexVariable *date = ds.AddVariable(vtDate, QString(), -1, -1);
    EXPECT_EQ(EditedCaseValue(*date, QStringLiteral("3/14/24"), QStringLiteral("3/14/24"), formats), 45365);
}

TEST_F(EditorCellCodecTest, TypeRowIndexIsTypeCodeLessOne)
{
    for (int code = vtAngles; code <= vtLunar; ++code) {
        EXPECT_EQ(VarTypeToCellIndex(code), code - 1);
        EXPECT_EQ(CellIndexToVarType(code - 1), code);
    }
    EXPECT_EQ(CellIndexToVarType(15), vtAngles);
    EXPECT_EQ(CellIndexToVarType(-1), vtAngles);
}

} // namespace

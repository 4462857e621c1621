/*
 * Checks the cell types a sheet gives to its type row and its data cells: kind, range, decimals,
 * drop-down items and whether free text is allowed. The type, weekday and month lists rely on an
 * item's position as its code, so the order of items matters as much as their text. Weekday, month
 * and compass items come from shared lists that have to be built first, which is why those tests
 * call a build function before they ask for a cell type.
 */
#include "PinnedFormats.h"
#include "cells/VexCellTypes.h"
#include "cycles/CompassPoints.h"
#include "values/CalendarNames.h"
#include "variables/VarTypes.h"

#include <gtest/gtest.h>

// The type row's drop-down lists the 15 types without an empty first item,
// so that the chosen index + 1 is the variable type code.
TEST(VexCellTypesTest, VarTypeItemIndexPlusOneIsTheTypeCode)
{
    const TCellType t = VarTypeCellType();
    EXPECT_EQ(t.Kind, TCellKind::ComboBox);
    EXPECT_FALSE(t.Editable);
    ASSERT_EQ(t.Items.size(), 15);
    EXPECT_EQ(t.Items.join(QLatin1Char('\t')),
              QStringLiteral("Angles\tAxial\tCirc. Proportional\tCirc. Percentage\tTime\tDay of week\tMonth of "
                             "year\tWeek of year\tDay of year\tCompass Direction\tDate\tLinear\tLabel\tSubgroup\tLunar"));
    // Ties the list order to the type codes: "Time" is item 4 and has to resolve to code 5.
    // Inserting or moving an item shifts the codes of those after it.
    for (int i = 0; i < t.Items.size(); ++i) {
        SCOPED_TRACE(t.Items[i].toStdString());
        EXPECT_EQ(VarTypeFromName(t.Items[i]), i + 1);
    }
}

TEST(VexCellTypesTest, NumericKindsTakeTheirRanges)
{
    const struct
    {
        const char *name;
        TCellType type;
        TCellKind kind;
        double min;
        double max;
    } cases[] = {
        {"angles to 360 with 2 decimals", AngleCellType(2, 360), TCellKind::Number, 0, 360},
        {"proportions to 1", AngleCellType(4, 1), TCellKind::Number, 0, 1},
        {"weeks", WeekCellType(), TCellKind::Integer, 1, 53},
        {"days of the year", DayOfYearCellType(), TCellKind::Integer, 1, 366},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.type.Kind, c.kind);
        EXPECT_DOUBLE_EQ(c.type.Min, c.min);
        EXPECT_DOUBLE_EQ(c.type.Max, c.max);
    }
    // The table holds only kind and range, so the decimals argument is checked apart.
    EXPECT_EQ(AngleCellType(2, 360).Decimals, 2);
}

// Time cells show seconds exactly when the window's choice says so.
TEST(VexCellTypesTest, TimeCellsFollowTheSecondsChoice)
{
    EXPECT_EQ(TimeCellType(false).Kind, TCellKind::Time);
    EXPECT_FALSE(TimeCellType(false).ShowSeconds);
    EXPECT_TRUE(TimeCellType(true).ShowSeconds);
    EXPECT_EQ(DateCellType().Kind, TCellKind::Date);
}

// Day and month drop-downs follow the locale's long names, after an empty
// item, so that the item index is the day (Monday = 1) or the month.
TEST(VexCellTypesTest, DayAndMonthListsFollowTheLocale)
{
    const struct
    {
        const char *name;
        FormatSettings settings;
        const char *monday;
        const char *sunday;
        const char *december;
    } cases[] = {
        {"English", PinnedFormats::English(), "Monday", "Sunday", "December"},
        {"comma decimal", PinnedFormats::CommaDecimal(), "Montag", "Sonntag", "Dezember"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Replaces the shared name lists with those of this row's locale; the cell types fetched
        // below read them, so this has to come first.
        BuildCalendarNameLists(c.settings);
        const TCellType days = WeekdayCellType();
        EXPECT_EQ(days.Kind, TCellKind::ComboBox);
        EXPECT_FALSE(days.Editable);
        // Seven days plus the empty item, which puts Monday at 1 and Sunday at 7.
        ASSERT_EQ(days.Items.size(), 8);
        EXPECT_TRUE(days.Items[0].isEmpty());
        EXPECT_EQ(days.Items[1], QString::fromUtf8(c.monday));
        EXPECT_EQ(days.Items[7], QString::fromUtf8(c.sunday));
        const TCellType months = MonthCellType();
        ASSERT_EQ(months.Items.size(), 13);
        EXPECT_TRUE(months.Items[0].isEmpty());
        EXPECT_EQ(months.Items[12], QString::fromUtf8(c.december));
    }
    // The lists outlive the test, so the German names of the last row are dropped here.
    ClearCalendarNameLists();
}

TEST(VexCellTypesTest, CompassListIsTheSortedAbbreviationsAfterAnEmptyItem)
{
    BuildCompassComboList(); // no compass object: the default abbreviations
    const TCellType t = CompassCellType();
    EXPECT_EQ(t.Kind, TCellKind::ComboBox);
    EXPECT_FALSE(t.Editable);
    // Sixteen points plus the empty item. They are sorted by text, not by bearing, so "E" comes
    // first and the index says nothing about the angle.
    ASSERT_EQ(t.Items.size(), 17);
    EXPECT_TRUE(t.Items[0].isEmpty());
    EXPECT_EQ(t.Items[1], QStringLiteral("E"));
    EXPECT_EQ(t.Items[16], QStringLiteral("WSW"));
}

/*
 * Checks the wording and arithmetic of a frequency table without writing a page: the layout of the
 * classes, the label of one class and the percentage of one count. The label tests first compute a
 * layout and then ask for the label with it, so a wrong width or offset shows up there too. Pinned
 * English formats keep the expected texts fixed.
 */
#include "tablewriters/FrequencyTableText.h"

#include "PinnedFormats.h"

#include "base/MissingMarkers.h"
#include "variables/VarTypes.h"

#include <gtest/gtest.h>

namespace {

// Passes the same VarType to both steps, since the layout's numbers only make sense on that type's
// scale. Class counts from 0, so class 51 of the weeks reads "52".
QString Label(int VarType, int Classes, bool Centred, int Class, bool ShowSeconds = false)
{
    const TFrequencyTableLayout layout = FrequencyTableLayout(VarType, Classes, Centred);
    return FrequencyClassLabel(layout, VarType, Class, ShowSeconds, PinnedFormats::English());
}

} // namespace

TEST(FrequencyTableLayoutTest, AxialListsHalfTheCircleAndScalesSetTheWidth)
{
    const struct
    {
        const char *name;
        int varType;
        int classes;
        bool centred;
        // Inclusive index of the last class listed: 12 classes give 11, and no classes give -1.
        // Axial data stop at the class that reaches 180, which is class 17 for 36 classes and also
        // for 35.
        int lastClass;
        // The scale's full turn divided by the class count: 360 / 12 = 30, 1 / 10 = 0.1, 100 / 4 =
        // 25. Axial data still divide 360, not 180.
        double width;
        // Half a width when centred, otherwise 0.
        double offset;
    } cases[] = {
        {"angles 12", vtAngles, 12, false, 11, 30.0, 0.0},
        {"angles 12 centred", vtAngles, 12, true, 11, 30.0, 15.0},
        {"axial 36", vtAxial, 36, false, 17, 10.0, 0.0},
        {"axial 35", vtAxial, 35, false, 17, 360.0 / 35, 0.0},
        {"proportions 10 centred", vtCircProport, 10, true, 9, 0.1, 0.05},
        {"percentages 4", vtCircPercent, 4, false, 3, 25.0, 0.0},
        {"no classes", vtAngles, 0, false, -1, 0.0, 0.0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const TFrequencyTableLayout layout = FrequencyTableLayout(c.varType, c.classes, c.centred);
        EXPECT_EQ(layout.LastClass, c.lastClass);
        EXPECT_DOUBLE_EQ(layout.Width, c.width);
        EXPECT_DOUBLE_EQ(layout.Offset, c.offset);
    }
}

TEST(FrequencyClassLabelTest, LabelsNameEachUnit)
{
    const struct
    {
        const char *name;
        int varType;
        int classes;
        bool centred;
        int cls;
        // A centred class starts at cls * width - offset: class 11 of 12 runs from 330 - 15 = 315
        // to 345. Uncentred, an angle's closing bound wraps to 0.00, while proportions and
        // percentages keep 1.00 and 100.00.
        const char *expected;
    } cases[] = {
        {"angle first", vtAngles, 12, false, 0, "0.00 - <30.00"},
        {"angle odd width", vtAngles, 7, false, 1, "51.43 - <102.86"},
        // The last uncentred class wraps: its upper bound is 0.
        {"angle last", vtAngles, 12, false, 11, "330.00 - <0.00"},
        {"angle centred first", vtAngles, 12, true, 0, "345.00 - <15.00"},
        {"angle centred last", vtAngles, 12, true, 11, "315.00 - <345.00"},
        {"time", vtTime, 24, false, 6, "06:00 - <07:00"},
        {"time centred first", vtTime, 24, true, 0, "23:30 - <00:30"},
        {"weekday Monday", vtDayOfWeek, 7, false, 0, "Monday"},
        {"weekday Sunday", vtDayOfWeek, 7, false, 6, "Sunday"},
        {"month", vtMonthOfYear, 12, false, 11, "December"},
        {"compass", vtCompass, 16, false, 4, "E"},
        {"week", vtWeekOfYear, 52, false, 51, "52"},
        {"day of year", vtDayOfYear, 365, false, 0, "1"},
        {"uncentred proportion last", vtCircProport, 10, false, 9, "0.90 - <1.00"},
        {"uncentred percentage last", vtCircPercent, 4, false, 3, "75.00 - <100.00"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Label(c.varType, c.classes, c.centred, c.cls), QString::fromUtf8(c.expected));
    }
    EXPECT_EQ(Label(vtTime, 24, false, 6, true), QStringLiteral("06:00:00 - <07:00:00"));
}

// A centred first class wraps round the scale's own turn: 1 for proportions,
// 100 for percentages, not 360.
TEST(FrequencyClassLabelTest, CentredLabelsWrapModuloTheScalesCycle)
{
    const struct
    {
        const char *name;
        int varType;
        int classes;
        int cls;
        // Class 0 of 10 proportions starts at 0 - 0.05, and adding one turn of 1 gives 0.95; for 4
        // percentages, -12.5 + 100 gives 87.50.
        const char *expected;
    } cases[] = {
        {"proportion first", vtCircProport, 10, 0, "0.95 - <0.05"},
        {"proportion second", vtCircProport, 10, 1, "0.05 - <0.15"},
        {"proportion last", vtCircProport, 10, 9, "0.85 - <0.95"},
        {"percentage first", vtCircPercent, 4, 0, "87.50 - <12.50"},
        {"percentage last", vtCircPercent, 4, 3, "62.50 - <87.50"},
        {"angle first", vtAngles, 36, 0, "355.00 - <5.00"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Label(c.varType, c.classes, true, c.cls), QString::fromUtf8(c.expected));
    }
}

// An empty class in a filled table is a true 0 percent; only a zero total, which cannot be divided
// by, yields the marker.
TEST(FrequencyPercentTest, ZeroTotalIsNotComputed)
{
    EXPECT_DOUBLE_EQ(FrequencyPercent(2, 8), 25.0);
    EXPECT_DOUBLE_EQ(FrequencyPercent(0, 8), 0.0);
    EXPECT_EQ(FrequencyPercent(0, 0), NotComputedValue);
}

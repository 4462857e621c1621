/*
 * Pins how angles in degrees map to days of the week, months, weeks, days of the year and clock
 * times, and back. Many tests walk a table of inputs and expected results; the sector tests also
 * send each period number to its middle angle and expect the same number back. Sectors count from
 * 1, and 360 lands in the first one, just as 0 does. Refused input goes through ConvertErrorOf,
 * which turns a raised EConvertError into its message so that the exact wording can be compared.
 */
#include "CircularAssert.h"
#include "values/CircularUnits.h"
#include "base/MissingMarkers.h"
#include "base/VexExceptions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// Runs f and returns the message of the EConvertError it raises.
template<typename F>
QString ConvertErrorOf(F f)
{
    // Only EConvertError is caught; an exception of another type leaves this function and fails
    // the test.
    try {
        f();
    } catch (const EConvertError &e) {
        return e.message();
    }
    // Matches none of the expected messages, so a call that raises nothing fails the comparison.
    return QStringLiteral("(no error)");
}

TEST(CircularUnits, InvalidAnglesRaiseTheRangeMessage)
{
    struct Case { double angle; const char *text; };
    // The first two cases miss the range 0 to 360 by 0.0001 at either end. NaN compares false with
    // both limits, so a plain "below 0 or above 360" test would let it through. The texts also fix
    // how the number is written: 1e20 becomes 1E20.
    const Case cases[] = {{360.0001, "360.0001"}, {-0.0001, "-0.0001"}, {1e20, "1E20"}, {NaN, "NAN"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        const QString expected =
            QStringLiteral("An attempt was made to convert an invalid angle (%1) to a time").arg(QLatin1String(c.text));
        EXPECT_EQ(ConvertErrorOf([&] { AngleToDayOfWeek(c.angle); }), expected);
        EXPECT_EQ(ConvertErrorOf([&] { AngleToMonth(c.angle); }), expected);
        EXPECT_EQ(ConvertErrorOf([&] { AngleToWeek(c.angle, 52); }), expected);
        EXPECT_EQ(ConvertErrorOf([&] { AngleToDayOfYear(c.angle, 365); }), expected);
        EXPECT_EQ(ConvertErrorOf([&] { AngleToTime(c.angle); }), expected);
        EXPECT_EQ(ConvertErrorOf([&] { AngleToTimeStr(true, c.angle); }), expected);
    }
}

TEST(CircularUnits, DayOfWeekSectors)
{
    struct Case { double angle; int day; };
    // A sector is 360/7 = 51.4286 degrees wide, so 51.42 is still day 1 and 51.43 already day 2;
    // 180 / 51.4286 = 3.5 falls in day 4. 359.99999999999994 is the largest double below 360 and
    // must stay in day 7.
    const Case cases[] = {{0, 1}, {51.5, 2}, {359.99, 7}, {360, 1}, {51.43, 2}, {51.42, 1},
                          {359.99999999999994, 7}, {180, 4}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.angle);
        EXPECT_EQ(AngleToDayOfWeek(c.angle), c.day);
    }
    // 360/14 = 25.714285714285714286 and 360/7 more (extended-precision constants).
    EXPECT_DOUBLE_EQ(DayOfWeekToAngle(1), 25.714285714285714286);
    EXPECT_DOUBLE_EQ(DayOfWeekToAngle(7), 334.28571428571428571);
    // The middle of a sector is as far as possible from both edges, so rounding can't tip the way
    // back into a neighbour.
    for (int d = 1; d <= 7; ++d)
        EXPECT_EQ(AngleToDayOfWeek(DayOfWeekToAngle(d)), d);
    EXPECT_EQ(ConvertErrorOf([] { DayOfWeekToAngle(0); }),
              QStringLiteral("An attempt was made to convert an invalid day of week number (0) to an angle. The "
                             "number should be between 1 and 7"));
    EXPECT_THROW(DayOfWeekToAngle(8), EConvertError);
    // Day 1 is Sunday here, while ISO counts from Monday = 1 to Sunday = 7.
    EXPECT_EQ(DayOfWeekToIso(1), 7);
    EXPECT_EQ(DayOfWeekToIso(2), 1);
    EXPECT_EQ(DayOfWeekToIso(7), 6);
}

TEST(CircularUnits, MonthSectorsWithShiftedBoundaries)
{
    struct Case { double angle; int month; };
    // The edge between months 1 and 2 lies between 30.1 and 30.2, not at 30. 195 is the middle of
    // month 7: 30 * 7 - 15.
    const Case cases[] = {{0, 1}, {15, 1}, {30, 1}, {30.1, 1}, {30.2, 2}, {360, 1}, {359.9, 12},
                          {359.99999999999994, 12}, {1e-13, 1}, {195, 7}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.angle);
        EXPECT_EQ(AngleToMonth(c.angle), c.month);
    }
    for (int m = 1; m <= 12; ++m) {
        EXPECT_EQ(MonthToAngle(m), 30.0 * m - 15);
        EXPECT_EQ(AngleToMonth(MonthToAngle(m)), m);
    }
    EXPECT_EQ(ConvertErrorOf([] { MonthToAngle(13); }),
              QStringLiteral("An attempt was made to convert an invalid month of the year number (13) to an angle. "
                             "The number should be between 1 and 12"));
    EXPECT_THROW(MonthToAngle(0), EConvertError);
}

TEST(CircularUnits, EveryAngleBelowFifteenHundredthsIsJanuary)
{
    // The shifted boundary formula gives month 0 for small positive angles,
    // which would index the month names out of range.
    for (const double a : {1e-12, 2e-12, 1e-6, 0.01, 0.1, 0.1499999, 0.15}) {
        SCOPED_TRACE(a);
        EXPECT_EQ(AngleToMonth(a), 1);
    }
}

TEST(CircularUnits, WeekAndDayOfYearSectors)
{
    // 53 * (360/52) - (360/52)/2 = 363.46153846...: accepted beyond 360.
    EXPECT_NEAR(WeekToAngle(53, 52), 363.46153846153846, 1e-11);
    // (366 - 0.5) * 360 / 365 = 360.493, so day 366 is accepted against a year of 365 days as
    // well.
    EXPECT_NEAR(DayOfYearToAngle(366, 365), 360.49315068493151, 1e-11);
    EXPECT_NEAR(WeekToAngle(1, 52), 180.0 / 52, 1e-12);
    // The caller passes the length of the year, and the round trip must hold for both lengths.
    // ASSERT_EQ ends the test at the first mismatch instead of reporting one for every week.
    for (const int n : {52, 53}) {
        for (int k = 1; k <= n; ++k)
            ASSERT_EQ(AngleToWeek(WeekToAngle(k, n), n), k) << k << " of " << n;
        EXPECT_EQ(AngleToWeek(360, n), 1);
        EXPECT_EQ(AngleToWeek(0, n), 1);
        EXPECT_EQ(AngleToWeek(359.99999999999994, n), n);
    }
    for (const int n : {365, 366}) {
        for (int k = 1; k <= n; ++k)
            ASSERT_EQ(AngleToDayOfYear(DayOfYearToAngle(k, n), n), k) << k << " of " << n;
        EXPECT_EQ(AngleToDayOfYear(360, n), 1);
        EXPECT_EQ(AngleToDayOfYear(359.99999999999994, n), n);
    }
    EXPECT_EQ(ConvertErrorOf([] { WeekToAngle(54, 53); }),
              QStringLiteral("An attempt was made to convert an invalid week of the year number (54) to an angle. "
                             "The number should be between 1 and 52 (or 53)"));
    EXPECT_EQ(ConvertErrorOf([] { DayOfYearToAngle(0, 365); }),
              QStringLiteral("An attempt was made to convert an invalid day of the year number (0) to an angle. "
                             "The number should be between 1 and 365 (or 366)"));
    // A year of no weeks would divide by zero.
    EXPECT_THROW(WeekToAngle(1, 0), EMathError);
    EXPECT_THROW(AngleToDayOfYear(10, 0), EMathError);
}

TEST(CircularUnits, DoubleAngleDropsWholeTurns)
{
    struct Case { double angle; double doubled; };
    // Whole turns come off after doubling: 270 gives 540 - 360 = 180, and 180 gives 360, which
    // must come out as 0.
    const Case cases[] = {{270, 180}, {359, 358}, {180, 0}, {360, 0}, {0, 0}, {90, 180}, {45.25, 90.5}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.angle);
        EXPECT_DOUBLE_EQ(DoubleAngle(c.angle), c.doubled);
    }
}

TEST(CircularUnits, TimeToAngle)
{
    // The missing marker passes through instead of being read as a time. Otherwise only the
    // fraction counts: 2.25 is a quarter day, and 0.25 * 360 = 90.
    EXPECT_EQ(TimeToAngle(MissingValue), MissingValue);
    EXPECT_DOUBLE_EQ(TimeToAngle(2.25), 90);
    EXPECT_DOUBLE_EQ(TimeToAngle(0.5), 180);
    EXPECT_DOUBLE_EQ(AngleToTime(90), 0.25);
}

TEST(CircularUnits, TimeBeforeTheEpochGivesAPositiveAngle)
{
    // -1.25 is 1899-12-29 06:00: a quarter day, 90 degrees, not -90.
    EXPECT_DOUBLE_EQ(TimeToAngle(-1.25), 90);
    EXPECT_DOUBLE_EQ(TimeToAngle(-0.75), 270);
}

TEST(CircularUnits, AngleToTimeText)
{
    struct Case { double angle; const char *withSeconds; const char *withoutSeconds; };
    // One hour is 15 degrees and one second 1/240 degree, so 217.5 / 15 = 14.5 gives 14:30. 359.99
    // is 23:59:57.6 and prints 57: the part below a second is cut off, not rounded.
    const Case cases[] = {
        {0, "00:00:00", "00:00"},      {90, "06:00:00", "06:00"},     {217.5, "14:30:00", "14:30"},
        {360, "00:00:00", "00:00"},    {359.99, "23:59:57", "23:59"}, {100.0625, "06:40:15", "06:40"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.angle);
        EXPECT_EQ(AngleToTimeStr(true, c.angle), QLatin1String(c.withSeconds));
        EXPECT_EQ(AngleToTimeStr(false, c.angle), QLatin1String(c.withoutSeconds));
    }
}

TEST(CircularUnits, AnglesJustBelow360PrintAsMidnightAndReadBack)
{
    // From about 359.999998 the time rounds to 86,400,000 ms; "24:00:00" would be
    // refused by the file reader, so the value prints as midnight.
    for (const double a : {359.999998, 359.9999999, 359.99999999999994}) {
        SCOPED_TRACE(a);
        const QString text = AngleToTimeStr(true, a);
        EXPECT_EQ(text, QStringLiteral("00:00:00"));
        EXPECT_NO_THROW(TimeStrToAngle(text));
        // None of the expected results is 99, so an output that is left unwritten shows up.
        std::uint16_t h = 99, m = 99, s = 99, ms = 99;
        DecodeAngleTime(a, h, m, s, ms);
        EXPECT_EQ(h, 0);
        EXPECT_EQ(m, 0);
        EXPECT_EQ(s, 0);
        EXPECT_EQ(ms, 0);
    }
    // One millisecond is 360 / 86,400,000, about 4.17e-6 degrees. 359.999998 is 0.48 ms before
    // midnight and rounds up to it; 359.99999 is 2.4 ms before and does not.
    std::uint16_t h = 0, m = 0, s = 0, ms = 0;
    // 359.99999 is 23:59:59.9976: below the rounding.
    DecodeAngleTime(359.99999, h, m, s, ms);
    EXPECT_EQ(h, 23);
    EXPECT_EQ(s, 59);
    EXPECT_EQ(ms, 998);
}

TEST(CircularUnits, TimeStrToAngleFixedColumns)
{
    struct Case { const char *text; double angle; };
    // Minutes and seconds may be left out: "07" is 7 * 15 = 105 degrees.
    const Case cases[] = {{"06:00:00", 90}, {"14:30", 217.5}, {"07", 105}, {"00:00:00", 0},
                          {"23:59:59", 359.99583333333334}, {"12:00:30", 180.125}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_NEAR(TimeStrToAngle(QLatin1String(c.text)), c.angle, 1e-9);
    }
    for (const char *bad : {"24:00:00", "ab:cd", "12:60", "12:00:60", "", "-1:00", "1x:00"}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(ConvertErrorOf([&] { TimeStrToAngle(QLatin1String(bad)); }),
                  QStringLiteral("'%1' is not a valid time").arg(QLatin1String(bad)));
    }
}

TEST(CircularUnits, TimeTextRoundTripsEverySecondOfTheDay)
{
    // Seven shares no factor with 60, so these steps still bring up all values of the seconds
    // field.
    for (int s = 0; s < 86400; s += 7) {
        const double angle = s / 86400.0 * 360;
        const QString text = AngleToTimeStr(true, angle);
        ASSERT_ANGLE_NEAR(TimeStrToAngle(text), angle, 1e-9) << text.toStdString();
    }
}

TEST(CircularUnits, AzimuthAndDistance)
{
    struct Case { double x2; double y2; double azimuth; double distance; };
    // Azimuths run clockwise from the positive y axis: (1, 0) is 90, and (3, 4) gives atan(3/4) =
    // 36.87 at distance 5. Two equal points have no direction and give 0 for both results.
    const Case cases[] = {{1, 0, 90, 1}, {0, -1, 180, 1}, {-1, 0, 270, 1}, {0, 0, 0, 0},
                          {0, 1, 0, 1},  {3, 4, 36.869897645844021, 5}, {-1, 1, 315, std::sqrt(2.0)}};
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.x2 << ", " << c.y2);
        double az = -1, dist = -1;
        XYToAzimuthDistance(az, dist, 0, 0, c.x2, c.y2);
        EXPECT_ANGLE_NEAR(az, c.azimuth, 1e-12);
        // A comparison on the circle would accept 360 in place of 0, so the range is checked
        // separately.
        EXPECT_GE(az, 0);
        EXPECT_LT(az, 360);
        EXPECT_DOUBLE_EQ(dist, c.distance);
    }
    double az = -1, dist = -1;
    // A bearing a hair west of north must not come back as 360.
    XYToAzimuthDistance(az, dist, 0, 0, -1e-300, 1);
    // The raw angle is about -6e-299 degrees, and adding 360 to it gives exactly 360 in a double.
    EXPECT_GE(az, 0);
    EXPECT_LT(az, 360);
}

} // namespace

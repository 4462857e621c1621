#include "values/DateTimeSerial.h"
#include "cycles/LunarPhase.h"
#include "ScopedAppSettings.h"
#include "base/VexExceptions.h"
#include "settings/AppSettings.h"

#include <QDate>
#include <QTime>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

namespace {

double Serial(int y, int m, int d, int hh = 0, int mm = 0, int ss = 0)
{
    return DateTimeSerial::FromDateTime(QDate(y, m, d), QTime(hh, mm, ss));
}

// Julian day number at noon of a Gregorian date by the integer formula of
// Fliegel and Van Flandern (1968), Communications of the ACM 11, 657.
std::int64_t FliegelVanFlandern(std::int64_t y, std::int64_t m, std::int64_t d)
{
    return (1461 * (y + 4800 + (m - 14) / 12)) / 4 + (367 * (m - 2 - 12 * ((m - 14) / 12))) / 12
           - (3 * ((y + 4900 + (m - 14) / 12) / 100)) / 4 + d - 32075;
}

bool Leap(int y)
{
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

// Every day of 0001-9999, walked with a calendar of its own (month lengths and
// the Gregorian leap rule) from serial -693593, which is 0001-01-01 (Python:
// date(1, 1, 1).toordinal() - 693594).
TEST(JulianDate, MatchesIndependentCalendarForEveryDay0001To9999)
{
    static constexpr int MonthDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    double serial = -693593;
    int failures = 0;
    for (int y = 1; y <= 9999; ++y) {
        for (int m = 1; m <= 12; ++m) {
            const int days = MonthDays[m - 1] + (m == 2 && Leap(y) ? 1 : 0);
            for (int d = 1; d <= days; ++d, ++serial) {
                const double expected = double(FliegelVanFlandern(y, m, d)) - 0.5;
                const double jd = CalcJulianDate(serial);
                const double back = CalcDateFromJulian(expected);
                // Whole and half days are exact in binary: equality is deliberate.
                if ((jd != expected || back != serial) && ++failures <= 5) {
                    ADD_FAILURE() << y << "-" << m << "-" << d << ": JD " << jd << " expected " << expected
                                  << ", back " << back << " expected " << serial;
                }
            }
        }
    }
    EXPECT_EQ(failures, 0);
    EXPECT_EQ(serial, 2958466); // 10000-01-01
}

TEST(JulianDate, PublishedValuesAndTimeOfDay)
{
    // Meeus, Astronomical Algorithms (1998), ch. 7: J2000.0 is 2000 January 1.5,
    // JD 2451545.0; the Gregorian calendar begins at JD 2299160.5 (1582 Oct 15);
    // example 7.a: 1957 October 4.81 (19:26:24) is JD 2436116.31.
    EXPECT_EQ(CalcJulianDate(Serial(2000, 1, 1, 12)), 2451545.0);
    EXPECT_EQ(CalcJulianDate(Serial(2000, 1, 1)), 2451544.5);
    EXPECT_EQ(CalcJulianDate(Serial(1582, 10, 15)), 2299160.5);
    EXPECT_NEAR(CalcJulianDate(Serial(1957, 10, 4, 19, 26, 24)), 2436116.31, 1e-9);
    EXPECT_EQ(CalcDateFromJulian(2451545.0), Serial(2000, 1, 1, 12));
    // Example 7.c inverted: JD 2436116.31 is 1957 October 4.81.
    EXPECT_NEAR(CalcDateFromJulian(2436116.31), Serial(1957, 10, 4, 19, 26, 24), 1e-8);
    // Before 1899-12-30 the time of day counts forwards from midnight.
    EXPECT_EQ(CalcDateFromJulian(CalcJulianDate(Serial(1850, 6, 1, 18))), Serial(1850, 6, 1, 18));
    EXPECT_EQ(DateTimeToJulianDate(Serial(1850, 6, 1, 6)), CalcJulianDate(Serial(1850, 6, 1, 6)));
    EXPECT_EQ(JulianDateToDateTime(2451545.25), Serial(2000, 1, 1, 18));
    EXPECT_TRUE(std::isnan(CalcJulianDate(std::nan(""))));
}

TEST(LunarPhase, AddDaysAndHoursKeepTheTimeOfDayAcrossTheEpoch)
{
    EXPECT_EQ(AddDays(-1, 0.25), -1.25);      // 1899-12-29 06:00
    EXPECT_EQ(AddDays(1, -1.25), 0.25);       // back to 1899-12-30 06:00
    EXPECT_EQ(AddHours(-30, 0.25), -1.0);     // 1899-12-29 00:00
    EXPECT_EQ(AddHours(36, -1.25), 0.75);     // 1899-12-30 18:00
    EXPECT_EQ(AddDays(36524, Serial(1900, 1, 1, 6)), Serial(2000, 1, 1, 6));
    EXPECT_TRUE(IsLeapYearGregorian(2000));
    EXPECT_FALSE(IsLeapYearGregorian(1900));
    EXPECT_TRUE(IsLeapYearGregorian(2024));
    EXPECT_FALSE(IsLeapYearGregorian(2023));
}

// Solar eclipses happen at new moon. Times of greatest eclipse in Dynamical
// Time and Delta T from Espenak and Meeus, Five Millennium Canon of Solar
// Eclipses: -1999 to +3000, NASA/TP-2006-214141 (its catalog, "Eclipse
// Predictions by Fred Espenak, NASA's GSFC").
struct Eclipse
{
    int y, m, d, hh, mm, ss;
    int deltaT; // seconds, TD - UT
    double gamma;
};

constexpr Eclipse Eclipses[] = {
    {1904, 9, 9, 20, 44, 21, 3, -0.1625},   {1905, 8, 30, 13, 7, 26, 5, 0.5708},
    {1908, 1, 3, 21, 45, 22, 8, 0.1934},    {1910, 5, 9, 5, 42, 13, 11, -0.9437},
    {1913, 8, 31, 20, 52, 12, 15, 1.4512},  {1915, 8, 10, 22, 52, 25, 18, 0.0124},
    {1917, 1, 23, 7, 28, 31, 19, 1.1508},   {1919, 5, 29, 13, 8, 55, 21, -0.2955},
    {1922, 9, 21, 4, 40, 31, 23, -0.2130},  {1925, 1, 24, 14, 54, 3, 24, 0.8661},
    {2028, 1, 26, 15, 8, 59, 76, 0.3901},   {2028, 7, 22, 2, 56, 40, 77, -0.6056},
    {2029, 7, 11, 15, 37, 19, 77, -1.4191}, {2030, 11, 25, 6, 51, 37, 78, -0.3867},
    {2033, 3, 30, 18, 2, 36, 80, 0.9778},   {2035, 9, 2, 1, 56, 46, 81, 0.3727},
    {2038, 1, 5, 13, 47, 11, 83, 0.4169},   {2038, 7, 2, 13, 32, 55, 84, 0.0398},
    {2039, 12, 15, 16, 23, 46, 85, -0.9458}, {2041, 4, 30, 11, 52, 21, 86, -0.4492},
    {2045, 8, 12, 17, 42, 39, 89, 0.2116},  {2047, 7, 22, 22, 36, 17, 91, -1.3477},
    {2049, 11, 25, 5, 33, 48, 93, 0.2943},
};

// Greatest eclipse is not the conjunction in longitude (the new moon): the
// Moon's path is inclined 5 degrees to the ecliptic, so the closest approach of
// the shadow axis comes earlier or later by some 8 minutes per unit of gamma
// (the axis' distance from Earth's centre); the series of Meeus used here also
// leaves out terms worth up to about 3 minutes. Observed: 0.1 to 14.3 minutes.
TEST(LunarPhase, NewMoonsFallOnPublishedSolarEclipses)
{
    double worst = 0;
    for (const Eclipse &e : Eclipses) {
        SCOPED_TRACE(::testing::Message() << e.y << "-" << e.m << "-" << e.d);
        const double greatestUt = Serial(e.y, e.m, e.d, e.hh, e.mm, e.ss) - e.deltaT / 86400.0;
        const double newMoon = PrevNewMoonDate(0, false, AddDays(1, greatestUt));
        const double minutes = std::fabs(newMoon - greatestUt) * 1440;
        EXPECT_LT(minutes, 4 + 8 * std::fabs(e.gamma));
        worst = std::max(worst, minutes);
        // The phase angle is 0 on the new moon's own day.
        EXPECT_EQ(DateToLunarAngle(0, std::trunc(newMoon)), 0);
        EXPECT_EQ(DateToLunarDay(true, 0, std::trunc(newMoon)), 0);
    }
    RecordProperty("worst_minutes", std::to_string(worst));
}

// NASA GSFC, Besselian elements of the total solar eclipse of 2024 April 8:
// ecliptic conjunction (Sun and Moon in ecliptic longitude) 18:20:49.7 UT.
TEST(LunarPhase, NewMoonOf2024April8)
{
    const double conjunction = Serial(2024, 4, 8, 18, 20, 50);
    const double newMoon = PrevNewMoonDate(0, false, Serial(2024, 4, 20));
    EXPECT_NEAR(newMoon, conjunction, 5.0 / 1440);
    // Local time moves the new moon: 10 hours east it is past midnight.
    const double east = PrevNewMoonDate(600, false, Serial(2024, 4, 20));
    EXPECT_NEAR(east - newMoon, 600.0 / 1440, 1e-6);
    EXPECT_EQ(std::trunc(east), Serial(2024, 4, 9));
    EXPECT_EQ(DateToLunarDay(true, 0, Serial(2024, 4, 8)), 0);
    EXPECT_EQ(DateToLunarDay(true, 600, Serial(2024, 4, 8)), LunarMonthLength(600, Serial(2024, 4, 8)) - 1);
    EXPECT_EQ(DateToLunarDay(true, 600, Serial(2024, 4, 9)), 0);
    // Three days later: 3 / month length of the turn.
    EXPECT_NEAR(DateToLunarAngle(0, Serial(2024, 4, 11)), 3.0 / LunarMonthLength(0, Serial(2024, 4, 11)) * 360, 1e-12);
    // The half steps include the full moon between (2024-04-23 23:49 UT).
    const double full = PrevNewMoonDate(0, true, Serial(2024, 4, 30));
    EXPECT_NEAR(full, Serial(2024, 4, 23, 23, 49), 0.25);
}

// Every day 1900-2100, in zones from UTC-12 to UTC+14: the day count rises by
// one a day and starts again at 0 exactly when it has reached the month length.
// Dates early in 1900, 1919, 1938, ... (every 19 years) lie before the year's
// first counted lunation; their preceding new moon is found in the year before.
TEST(LunarPhase, EveryDay1900To2100HasMonthOf29Or30DaysAndAngleBelow360)
{
    for (int minutes : {-720, 0, 840}) {
        SCOPED_TRACE(minutes);
        int failures = 0;
        int previousDay = -1;
        int previousLength = 0;
        for (double t = Serial(1900, 1, 1); t <= Serial(2100, 12, 31) && failures < 5; t += 1) {
            const int day = DateToLunarDay(true, minutes, t);
            const int length = LunarMonthLength(minutes, t);
            // The angle is the quotient of the two; computed in full for UTC only.
            const double angle = minutes == 0 ? DateToLunarAngle(minutes, t) : double(day) / length * 360;
            const bool stepOk = previousDay < 0 || day == previousDay + 1 || (day == 0 && previousDay + 1 == previousLength);
            if ((length != 29 && length != 30) || !(angle >= 0 && angle < 360) || day >= length || !stepOk) {
                ++failures;
                ADD_FAILURE() << DateTimeSerial::ToDate(t).toString(Qt::ISODate).toStdString() << ": day " << day
                              << ", length " << length << ", angle " << angle;
            }
            previousDay = day;
            previousLength = length;
        }
    }
}

TEST(LunarPhase, AngleToDateWithinTheMonth)
{
    const double ref = Serial(2024, 4, 15);
    const int length = LunarMonthLength(0, ref);
    EXPECT_EQ(LunarAngleToDate(0, ref, 0), Serial(2024, 4, 8));
    EXPECT_EQ(LunarAngleToDate(0, ref, 360.0 * 3 / length), Serial(2024, 4, 11));
    // Half the month: length / 2 rounded, ties to even.
    EXPECT_EQ(LunarAngleToDate(0, ref, 180), Serial(2024, 4, 8) + std::nearbyint(length / 2.0));
    // Every angle of a day's phase maps back to that day.
    for (double t = Serial(2024, 4, 8); t < Serial(2024, 4, 8) + length; t += 1)
        EXPECT_EQ(LunarAngleToDate(0, ref, DateToLunarAngle(0, t)), t);
}

TEST(LunarPhase, DatesOutsideYears1To9999AreRefused)
{
    for (double t : {Serial(10000, 1, 1), -693594.0, std::nan("")}) {
        try {
            DateToLunarDay(true, 0, t);
            ADD_FAILURE() << "no error for " << t;
        } catch (const EConvertError &e) {
            EXPECT_EQ(e.message(), QStringLiteral("Invalid date in conversion to Lunar day"));
        }
    }
    EXPECT_NO_THROW(DateToLunarDay(true, 0, Serial(1, 1, 1)));
    EXPECT_NO_THROW(DateToLunarDay(true, 0, Serial(9999, 12, 31)));
}

// The first days of year 1 follow a new moon of the year before (1 BC, the
// astronomical year 0), which the Julian-date conversion must still place.
TEST(LunarPhase, FirstDaysOfYearOneHaveAPrecedingNewMoon)
{
    // Fliegel and Van Flandern above: 0000-12-31 (1 BC) is JD 1721424.5 at 0h.
    const double lastDayOfYear0 = Serial(1, 1, 1) - 1;
    EXPECT_EQ(CalcJulianDate(lastDayOfYear0), double(FliegelVanFlandern(0, 12, 31)) - 0.5);
    EXPECT_EQ(CalcDateFromJulian(double(FliegelVanFlandern(0, 12, 31)) - 0.5), lastDayOfYear0);
    // Noon of the leap day 0000-02-29, 307 days before 0001-01-01 (the serial's
    // time of day counts forwards from its negative whole day).
    EXPECT_EQ(CalcDateFromJulian(double(FliegelVanFlandern(0, 2, 29))), Serial(1, 1, 1) - 307 - 0.5);
    for (double t = Serial(1, 1, 1); t < Serial(1, 3, 1); t += 1) {
        SCOPED_TRACE(t);
        const double newMoon = PrevNewMoonDate(0, false, t);
        ASSERT_TRUE(std::isfinite(newMoon));
        EXPECT_LE(std::trunc(newMoon), t);
        const int length = LunarMonthLength(0, t);
        EXPECT_TRUE(length == 29 || length == 30) << length;
        const double angle = DateToLunarAngle(0, t);
        EXPECT_GE(angle, 0);
        EXPECT_LT(angle, 360);
    }
    EXPECT_THROW(LunarMonthLength(0, std::nan("")), EConvertError);
}

TEST(LunarPhaseLabels, SectorsOfThePhases)
{
    TScopedAppSettings settings;
    TVexLunarPhaseObj obj;
    struct Case
    {
        double angle;
        const char *label;
    };
    for (const Case &c : {Case{0, "New"}, Case{6, "New"}, Case{6.1, "Waxing crescent"}, Case{83.9, "Waxing crescent"},
                          Case{84, "1st quarter"}, Case{90, "1st quarter"}, Case{96.5, "Waxing gibbous"},
                          Case{180, "Full"}, Case{186.01, "Waning gibbous"}, Case{270, "3rd quarter"},
                          Case{300, "Waning crescent"}, Case{354, "New"}, Case{360, "New"}}) {
        EXPECT_EQ(obj.GetPhaseLabel(c.angle), QString::fromLatin1(c.label)) << c.angle;
    }
    EXPECT_EQ(obj.GetPhaseCount(), 8);
    EXPECT_EQ(obj.GetLabel(9), QString());
    EXPECT_EQ(TVexLunarPhaseObj::GetDefaultLabel(5), QStringLiteral("Full"));
}

TEST(LunarPhaseLabels, StoredLabelsWithTheirCount)
{
    TScopedAppSettings settings;
    TDRVIniFile &store = settings.store();
    const QString section = QStringLiteral("VexPreferences");
    {
        // Nothing stored: the defaults.
        TVexLunarPhaseObj obj;
        EXPECT_EQ(obj.Labels, DefaultPhaseLabels);
        // Edited labels are saved as comma text and read back.
        QStringList edited = DefaultPhaseLabels;
        edited[0] = QStringLiteral("x");
        edited[3] = QStringLiteral("Erstes Viertel");
        obj.SetLabels(edited);
        EXPECT_EQ(obj.Labels[0], QString());
        obj.SaveToIni();
        EXPECT_EQ(store.ReadString(section, QStringLiteral("PhaseLabels"), QString()),
                  QStringLiteral(",New,\"Waxing crescent\",\"Erstes Viertel\",\"Waxing gibbous\",Full,"
                                 "\"Waning gibbous\",\"3rd quarter\",\"Waning crescent\""));
    }
    {
        TVexLunarPhaseObj obj;
        EXPECT_EQ(obj.GetLabel(3), QStringLiteral("Erstes Viertel"));
    }
    // A stored entry 0 is emptied; a list of the wrong length gives the defaults.
    store.WriteString(section, QStringLiteral("PhaseLabels"), QStringLiteral("zero,a,b,c,d,e,f,g,h"));
    EXPECT_EQ(TVexLunarPhaseObj().Labels, (QStringList{QString(), "a", "b", "c", "d", "e", "f", "g", "h"}));
    store.WriteString(section, QStringLiteral("PhaseLabels"), QStringLiteral(",a,b,c"));
    EXPECT_EQ(TVexLunarPhaseObj().Labels, DefaultPhaseLabels);

    ASSERT_EQ(LunarPhaseObj(), nullptr);
    CreateLunarPhaseObj();
    ASSERT_NE(LunarPhaseObj(), nullptr);
    EXPECT_EQ(LunarPhaseObj()->Labels, DefaultPhaseLabels);
    FreeLunarPhaseObj();
    EXPECT_EQ(LunarPhaseObj(), nullptr);
}

} // namespace

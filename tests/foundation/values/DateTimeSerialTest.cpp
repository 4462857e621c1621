/*
 * Pins the day serial that stands for dates and times: the whole part counts days from 1899-12-30,
 * and the fraction is the time of day. The conversions are checked in both directions, over three
 * centuries against a table from Python and at single points for times, rounding and limits.
 * Before day 0 the fraction still runs forward from midnight, so a serial there is not a plain sum
 * of days and time. Values outside the years 1 to 9999 give invalid dates and times.
 */
#include "values/DateTimeSerial.h"

#include <QFile>
#include <QTextStream>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using namespace DateTimeSerial;

// Source: tests/oracle/date_serial_months.py (Python date.toordinal() - 693594 and
// date.isoweekday(), one line per month 1800-2100); every day of each month is
// checked from its first day's serial.
TEST(DateTimeSerialOracle, EveryDayFrom1800To2100MatchesPythonOrdinals)
{
    QFile file(QStringLiteral(VEX_TEST_ORACLE_DIR "/date_serial_months.txt"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text));
    QTextStream in(&file);
    int days = 0;
    while (!in.atEnd()) {
        const QString line = in.readLine();
        if (line.startsWith(QLatin1Char('#')))
            continue;
        const QStringList f = line.split(QLatin1Char(' '));
        ASSERT_EQ(f.size(), 5);
        // A line holds the year, the month, its number of days, the serial of its first day and
        // that day's ISO weekday.
        const int year = f[0].toInt(), month = f[1].toInt(), length = f[2].toInt();
        const long long first = f[3].toLongLong();
        const int firstWeekday = f[4].toInt();
        for (int d = 1; d <= length; ++d) {
            const QDate date(year, month, d);
            const double serial = static_cast<double>(first + d - 1);
            ASSERT_EQ(FromDate(date), serial) << year << "-" << month << "-" << d;
            ASSERT_EQ(ToDate(serial), date) << serial;
            // Weekdays are shifted to 0..6 for the modulo and back to 1..7: if the month starts on
            // a Saturday (6), day 3 gives (5 + 2) % 7 + 1 = 1, a Monday.
            ASSERT_EQ(date.dayOfWeek(), (firstWeekday - 1 + d - 1) % 7 + 1) << year << "-" << month << "-" << d;
            ++days;
        }
        // The day after the last one must fall in another month; otherwise the table's month
        // length would be too short.
        ASSERT_FALSE(QDate(year, month, length).addDays(1).month() == month);
    }
    // 301 years, 73 of them leap years (1800 and 1900 and 2100 are not).
    EXPECT_EQ(days, 301 * 365 + 73);
}

TEST(DateTimeSerial, TimeOfDayIsTheFraction)
{
    EXPECT_EQ(FromTime(QTime(6, 0)), 0.25);
    EXPECT_EQ(FromTime(QTime(0, 0)), 0.0);
    EXPECT_EQ(FromDateTime(QDate(1899, 12, 30), QTime(18, 0)), 0.75);
    // 1900-01-01 is two days after day 0, and noon adds 0.5.
    EXPECT_EQ(FromDateTime(QDate(1900, 1, 1), QTime(12, 0)), 2.5);
    EXPECT_EQ(ToTime(2.5), QTime(12, 0));
    EXPECT_EQ(ToDateTime(45000.75), QDateTime(QDate(2023, 3, 15), QTime(18, 0), Qt::UTC));
}

TEST(DateTimeSerial, BeforeTheEpochTheTimeCountsForwardFromMidnight)
{
    // -1.25 is 1899-12-29 at 06:00: whole days backwards, the fraction forwards.
    EXPECT_EQ(FromDateTime(QDate(1899, 12, 29), QTime(6, 0)), -1.25);
    EXPECT_EQ(ToDate(-1.25), QDate(1899, 12, 29));
    EXPECT_EQ(ToTime(-1.25), QTime(6, 0));
    const QDateTime dt(QDate(1850, 7, 4), QTime(21, 30, 15), Qt::UTC);
    // 21:30:15 is no exact binary fraction of a day, so the time comes back only because it is
    // rounded to whole milliseconds.
    EXPECT_EQ(ToDateTime(FromDateTime(dt)), dt);
}

TEST(DateTimeSerial, TimeRoundingToMidnightMovesToTheNextDay)
{
    // 1 ms is 1.157e-8 days: 0.9999999999 rounds to 24:00, which is the next day at 00:00.
    long long day = 0;
    int ms = 0;
    // The gap to the next day is 1e-10 days, or 0.00864 ms, so the day must go from 10 to 11
    // together with the reset to 0 ms.
    ASSERT_TRUE(DecodeMilliseconds(10.9999999999, day, ms));
    EXPECT_EQ(day, 11);
    EXPECT_EQ(ms, 0);
    EXPECT_EQ(ToDateTime(10.9999999999), QDateTime(QDate(1900, 1, 10), QTime(0, 0), Qt::UTC));
    // 0.4 ms past noon rounds down and 0.6 ms rounds up.
    ASSERT_TRUE(DecodeMilliseconds(0.5 + 0.4 / MSecsPerDay, day, ms));
    EXPECT_EQ(ms, 43200000);
    ASSERT_TRUE(DecodeMilliseconds(0.5 + 0.6 / MSecsPerDay, day, ms));
    EXPECT_EQ(ms, 43200001);
}

TEST(DateTimeSerial, NonFiniteSerialsGiveInvalidValues)
{
    // 1e300 is finite but far beyond any day number, so a check for NaN and infinity alone would
    // not stop it.
    for (const double x : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                           -std::numeric_limits<double>::infinity(), 1e300}) {
        SCOPED_TRACE(x);
        EXPECT_FALSE(ToDate(x).isValid());
        EXPECT_FALSE(ToTime(x).isValid());
        EXPECT_FALSE(ToDateTime(x).isValid());
    }
}

TEST(DateTimeSerial, OnlyTheYearsOneTo9999AreDates)
{
    // Python: date(1, 1, 1).toordinal() - 693594 == -693593 and
    // date(9999, 12, 31).toordinal() - 693594 == 2958465.
    struct Case { const char *name; double serial; QDate date; };
    const Case cases[] = {
        {"first day", -693593, QDate(1, 1, 1)},
        {"first day at noon", -693593.5, QDate(1, 1, 1)},
        {"day before year 1", -693594, QDate()},
        {"last day", 2958465, QDate(9999, 12, 31)},
        {"last millisecond", 2958465 + 86399999 / MSecsPerDay, QDate(9999, 12, 31)},
        {"last day rounding up to midnight", 2958465.9999999999, QDate()},
        {"day after year 9999", 2958466, QDate()},
    };
    // An invalid QDate in the table marks a serial that all four functions must refuse alike.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ToDate(c.serial), c.date);
        EXPECT_EQ(IsValidSerial(c.serial), c.date.isValid());
        EXPECT_EQ(ToTime(c.serial).isValid(), c.date.isValid());
        EXPECT_EQ(ToDateTime(c.serial).isValid(), c.date.isValid());
    }
}

} // namespace

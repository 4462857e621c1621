/*
 * Checks the functions that turn a date case into its week, day of the year, weekday and month, as
 * numbers, angles, names or texts. ReadCalendar loads expected values from a text file; the tests
 * append the same days to a date variable and compare case by case. Further tests cover names
 * under several format settings and the markers for cases without a usable date.
 */
#include "VariableTestSupport.h"

#include "variables/DateCases.h"
#include "variables/VexDate.h"

#include "values/CircularUnits.h"
#include "base/MissingMarkers.h"

#include <QFile>
#include <QTextStream>

#include <gtest/gtest.h>

namespace {

// One line of the calendar file, with the members in the order of its seven fields. The weekday
// follows ISO: 1 is Monday, 7 is Sunday.
struct TCalendarDay
{
    double serial = 0;
    int year = 0, month = 0, day = 0, isoWeek = 0, dayOfYear = 0, isoWeekday = 0;
};

// Source: tests/oracle/iso_calendar.py (Python date.isocalendar() and
// timetuple().tm_yday); the days around every turn of the year 1995..2035
// and around 29 February.
std::vector<TCalendarDay> ReadCalendar()
{
    std::vector<TCalendarDay> days;
    QFile file(QStringLiteral(VEX_TEST_ORACLE_DIR "/iso_calendar.txt"));
    // A file that can't be opened gives an empty list, which the caller's size check turns into a
    // failure.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return days;
    QTextStream in(&file);
    while (!in.atEnd()) {
        const QString line = in.readLine();
        if (line.startsWith(QLatin1Char('#')) || line.trimmed().isEmpty())
            continue;
        const QStringList f = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        // A line without exactly seven fields is dropped silently; the fixed count in the test
        // reveals the loss.
        if (f.size() != 7)
            continue;
        days.push_back({f[0].toDouble(), f[1].toInt(), f[2].toInt(), f[3].toInt(), f[4].toInt(), f[5].toInt(),
                        f[6].toInt()});
    }
    return days;
}

class DateCasesTest : public VariableTest
{
};

TEST_F(DateCasesTest, WeeksAndDaysOfTheYearMatchAnIndependentCalendar)
{
    const std::vector<TCalendarDay> days = ReadCalendar();
    // Without this count an empty or shortened file would let the loops below pass while checking
    // little or nothing.
    ASSERT_EQ(days.size(), 830u);
    TVexDate d(nullptr, QString(), 0, services());
    // The fraction 0.75 puts each case at 18:00, so a function that rounded the serial instead of
    // cutting it would land on the next day.
    for (const TCalendarDay &day : days)
        d.AppendFloat(day.serial + 0.75); // the time of day plays no part
    // Cases count from 1 and the vector from 0, hence the i - 1.
    for (std::int32_t i = 1; i <= d.GetCount(); ++i) {
        const TCalendarDay &day = days[size_t(i - 1)];
        SCOPED_TRACE(QStringLiteral("%1-%2-%3").arg(day.year).arg(day.month).arg(day.day).toStdString());
        EXPECT_EQ(DateCaseToWeek(d, i), day.isoWeek);
        EXPECT_EQ(DateCaseToWeekText(d, i), QString::number(day.isoWeek));
        EXPECT_EQ(DateCaseToDayOfYear(d, i), day.dayOfYear);
        EXPECT_EQ(DateCaseToDayOfYearText(d, i), QString::number(day.dayOfYear));
        EXPECT_EQ(DateCaseToWeekdayAngle(d, i), DayOfWeekToAngle(day.isoWeekday));
        EXPECT_EQ(DateCaseToMonthAngle(d, i), MonthToAngle(day.month));
    }
}

TEST_F(DateCasesTest, NamesComeFromTheFormatSettings)
{
    for (const auto &fixture : PinnedFormats::All()) {
        SCOPED_TRACE(fixture.name);
        TPinnedServices pinnedHere(fixture.settings);
        TVexDate d(nullptr, QString(), 0, pinnedHere.get());
        // Thursday 29 February 2024 and Sunday 3 March 2024 (serials from Python).
        FillValues(d, {45351, 45354});
        // The name functions number days from Sunday as 1, so Thursday is 5 here, while its ISO
        // weekday is 4.
        EXPECT_EQ(DateCaseToWeekdayName(d, 1), fixture.settings.LongDayName(5));
        EXPECT_EQ(DateCaseToWeekdayName(d, 2), fixture.settings.LongDayName(1));
        EXPECT_EQ(DateCaseToMonthName(d, 1), fixture.settings.LongMonthName(2));
        EXPECT_EQ(DateCaseToMonthName(d, 2), fixture.settings.LongMonthName(3));
    }
}

TEST_F(DateCasesTest, MissingAndBlankCasesGiveTheirMarkers)
{
    TVexDate d(nullptr, QString(), 3, services());
    // The third value, 1e12 days, lies far beyond the calendar and must be treated like a missing
    // case, not converted.
    FillValues(d, {std::nullopt, BlankValue, 1e12});
    const struct
    {
        std::int32_t row;
        double angle;
        std::int32_t number;
    } cases[] = {{1, MissingValue, MissingInt}, {2, BlankValue, BlankInt}, {3, MissingValue, MissingInt}};
    // Angles carry the floating-point marker and week and day numbers the integer one, each
    // keeping blank apart from missing. Names and texts are empty for both, so they can't tell the
    // two apart.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.row);
        EXPECT_EQ(DateCaseToWeekdayAngle(d, c.row), c.angle);
        EXPECT_EQ(DateCaseToMonthAngle(d, c.row), c.angle);
        EXPECT_EQ(DateCaseToWeek(d, c.row), c.number);
        EXPECT_EQ(DateCaseToDayOfYear(d, c.row), c.number);
        EXPECT_EQ(DateCaseToWeekdayName(d, c.row), QString());
        EXPECT_EQ(DateCaseToMonthName(d, c.row), QString());
        EXPECT_EQ(DateCaseToWeekText(d, c.row), QString());
        EXPECT_EQ(DateCaseToDayOfYearText(d, c.row), QString());
    }
}

} // namespace

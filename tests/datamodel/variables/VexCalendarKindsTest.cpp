// Weekdays and months; the calendar fixture also checks the week and day kinds.
#include "VariableTestSupport.h"

#include "variables/VexAngles.h"
#include "variables/VexCalendarKinds.h"
#include "variables/VexDate.h"
#include "variables/VexYearNumbers.h"

#include "CircularAssert.h"
#include "base/MissingMarkers.h"

#include <QFile>
#include <QTextStream>

#include <gtest/gtest.h>

#include <optional>

namespace {

// Centre angles of weekday n (from Monday) and month m.
double WeekdayAngle(int n)
{
    // Each weekday has a sector of 360/7 degrees, and half a sector is taken off to reach its
    // centre: Monday (1) is at about 25.71 and Sunday (7) at about 334.29.
    return n * 360.0 / 7 - 360.0 / 14;
}

double MonthAngle(int m)
{
    // Sectors are 30 degrees wide, so January is centred at 15 and December at 345.
    return 30.0 * m - 15;
}

// The offset makes 30 December 1899 day 0, the same day count that PinnedNow uses.
constexpr double Feb29of2024 = 45351; // Python: date(2024, 2, 29).toordinal() - 693594

// One line of the fixture file: a day's serial number with the calendar values expected for it.
struct TCalendarText
{
    double serial = 0;
    int month = 0, isoWeek = 0, dayOfYear = 0, isoWeekday = 0;
    QString dayName, monthName;
};

// Source: tests/oracle/calendar_texts.py (Python date.isocalendar(),
// timetuple().tm_yday, calendar.day_name and month_name): every day of 2024
// and the turn of 2026 to 2027.
std::vector<TCalendarText> ReadCalendarTexts()
{
    std::vector<TCalendarText> days;
    QFile file(QStringLiteral(VEX_TEST_ORACLE_DIR "/calendar_texts.txt"));
    // A file that cannot be opened gives an empty list, which the caller's check on the number of
    // days turns into a failure.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return days;
    QTextStream in(&file);
    while (!in.atEnd()) {
        const QString line = in.readLine();
        if (line.startsWith(QLatin1Char('#')))
            continue;
        // A data line has nine fields, of which the second and fourth are not used. A line with
        // another number of fields is skipped and so shows up as a day too few in the caller's
        // check.
        const QStringList f = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (f.size() != 9)
            continue;
        days.push_back({f[0].toDouble(), f[2].toInt(), f[4].toInt(), f[5].toInt(), f[6].toInt(), f[7], f[8]});
    }
    return days;
}

class VexCalendarKindsTest : public VariableTest
{
};

TEST_F(VexCalendarKindsTest, KindsAreGroupedAtTheirSectors)
{
    TVexDOW days(nullptr, QString(), 0, services());
    TVexMOY months(nullptr, QString(), 0, services());
    EXPECT_EQ(days.GetName(), QStringLiteral("Day of week"));
    EXPECT_EQ(months.GetName(), QStringLiteral("Month of year"));
    // 360/7 has no exact binary value, so it is compared with a tolerance, while the month width
    // of 30 is compared exactly.
    EXPECT_DOUBLE_EQ(days.GetGroupWidth(), 360.0 / 7);
    EXPECT_EQ(months.GetGroupWidth(), 30);
    EXPECT_TRUE(days.GetGroupingConfirmed());
    EXPECT_TRUE(months.GetGroupingConfirmed());
    EXPECT_EQ(days.GetNumberOfGroups(), 7);
    EXPECT_EQ(months.GetNumberOfGroups(), 12);
}

TEST_F(VexCalendarKindsTest, WeekdaysAreTypedAsNumbersOrNameBeginnings)
{
    // A text may be a number from 1 to 7 or the beginning of a day name in the fixture's language,
    // with case and surrounding spaces ignored. "S" fits two days and must give Sunday, not
    // Saturday, which needs "sa". A text longer than the name, such as "Mondays", does not match,
    // and "tue" means nothing under the German names.
    const struct
    {
        const char *fixture;
        const char *text;
        int day; // 0: missing
        const char *shown;
    } cases[] = {
        {"English", "tue", 2, "Tuesday"},     {"English", "2", 2, "Tuesday"},   {"English", "8", 0, ""},
        {"English", "0", 0, ""},              {"English", "S", 7, "Sunday"},    {"English", "sa", 6, "Saturday"},
        {"English", "thursday", 4, "Thursday"}, {"English", " Fri ", 5, "Friday"}, {"English", "", 0, ""},
        {"English", "Mond", 1, "Monday"},     {"English", "Mondays", 0, ""},    {"English", "Montag", 0, ""},
        {"CommaDecimal", "di", 2, "Dienstag"}, {"CommaDecimal", "Do", 4, "Donnerstag"},
        {"CommaDecimal", "Mittw", 3, "Mittwoch"}, {"CommaDecimal", "7", 7, "Sonntag"},
        {"CommaDecimal", "tue", 0, ""},
    };
    for (const auto &fixture : PinnedFormats::All()) {
        TPinnedServices pinnedHere(fixture.settings);
        for (const auto &c : cases) {
            // Each case runs only under the fixture it names. QLatin1String makes this a
            // comparison of characters, where == on plain char pointers would compare addresses.
            if (QLatin1String(c.fixture) != QLatin1String(fixture.name))
                continue;
            SCOPED_TRACE(std::string(fixture.name) + " '" + c.text + "'");
            TVexDOW v(nullptr, QString(), 0, pinnedHere.get());
            v.SetAsString(1, QString::fromLatin1(c.text));
            // A text that is not recognised still creates its case, as a missing one, so the count
            // is 1 for every row.
            ASSERT_EQ(v.GetCount(), 1);
            EXPECT_EQ(v.GetAsString(1), QString::fromLatin1(c.shown));
            EXPECT_EQ(v.GetDisplayText(1), QString::fromLatin1(c.shown));
            // A missing day has a different form in each reader: a dot in the file, an empty cell
            // text and MissingInt as an integer.
            if (c.day == 0) {
                EXPECT_TRUE(v.IsMissing(1));
                EXPECT_EQ(v.GetFileText(1), QStringLiteral("."));
                EXPECT_EQ(v.GetCellText(1), QString());
                EXPECT_EQ(v.GetAsInteger(1), MissingInt);
                continue;
            }
            // The variable stores the centre angle of the day, not its number; the file, cell and
            // integer forms below turn the angle back into the number.
            EXPECT_DOUBLE_EQ(v.GetRawValue(1), WeekdayAngle(c.day));
            EXPECT_DOUBLE_EQ(v.GetAngle(1), WeekdayAngle(c.day));
            EXPECT_EQ(v.GetFileText(1), QString::number(c.day));
            EXPECT_EQ(v.GetCellText(1), QString::number(c.day));
            EXPECT_EQ(v.GetAsInteger(1), c.day);
        }
    }
}

TEST_F(VexCalendarKindsTest, MonthsAreTypedAsNumbersOrNameBeginnings)
{
    // "ju" begins both June and July and must give June, so July needs "jul". The German rows show
    // that the names follow the format settings: "Okt" is found there and "Oct" is not.
    const struct
    {
        const char *fixture;
        const char *text;
        int month; // 0: missing
        const char *shown;
    } cases[] = {
        {"English", "12", 12, "December"}, {"English", "Dec", 12, "December"}, {"English", "Decem", 12, "December"},
        {"English", "ju", 6, "June"},      {"English", "jul", 7, "July"},      {"English", "13", 0, ""},
        {"English", "Decembers", 0, ""},   {"English", "", 0, ""},
        {"CommaDecimal", "M\u00e4r", 3, "M\u00e4rz"}, {"CommaDecimal", "dez", 12, "Dezember"},
        {"CommaDecimal", "Okt", 10, "Oktober"}, {"CommaDecimal", "Oct", 0, ""},
    };
    for (const auto &fixture : PinnedFormats::All()) {
        TPinnedServices pinnedHere(fixture.settings);
        for (const auto &c : cases) {
            if (QLatin1String(c.fixture) != QLatin1String(fixture.name))
                continue;
            SCOPED_TRACE(std::string(fixture.name) + " '" + c.text + "'");
            TVexMOY v(nullptr, QString(), 0, pinnedHere.get());
            // These texts are decoded as UTF-8 because of the umlaut in the German March; the
            // weekday rows hold plain ASCII and are read as Latin-1.
            v.SetAsString(1, QString::fromUtf8(c.text));
            EXPECT_EQ(v.GetAsString(1), QString::fromUtf8(c.shown));
            if (c.month == 0) {
                EXPECT_TRUE(v.IsMissing(1));
                EXPECT_EQ(v.GetFileText(1), QStringLiteral("."));
                continue;
            }
            // Month centres are whole numbers, which a double holds exactly, so no tolerance is
            // needed here.
            EXPECT_EQ(v.GetRawValue(1), MonthAngle(c.month));
            EXPECT_EQ(v.GetFileText(1), QString::number(c.month));
            EXPECT_EQ(v.GetCellText(1), QString::number(c.month));
            EXPECT_EQ(v.GetAsInteger(1), c.month);
        }
    }
}

TEST_F(VexCalendarKindsTest, FileTokensAreNumbersInRange)
{
    // File tokens are stricter than typed text: a name such as "Tue" is refused, and 2.5 is
    // refused rather than rounded. Each token is tried on both kinds, so 8 fails as a weekday but
    // gives 8 * 30 - 15 = 225 as a month.
    const struct
    {
        const char *token;
        std::optional<double> dayAngle; // nullopt: EConvertError
        std::optional<double> monthAngle;
    } cases[] = {
        {"3", WeekdayAngle(3), MonthAngle(3)},
        {"7", WeekdayAngle(7), MonthAngle(7)},
        {"12", std::nullopt, MonthAngle(12)},
        {"0", std::nullopt, std::nullopt},
        {"8", std::nullopt, MonthAngle(8)},
        {"2.5", std::nullopt, std::nullopt},
        {"Tue", std::nullopt, std::nullopt},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.token);
        TVexDOW days(nullptr, QString(), 0, services());
        TVexMOY months(nullptr, QString(), 0, services());
        const QString token = QString::fromLatin1(c.token);
        if (c.dayAngle) {
            days.SetFileText(1, token);
            EXPECT_DOUBLE_EQ(days.GetRawValue(1), *c.dayAngle);
        } else {
            EXPECT_THROW(days.SetFileText(1, token), EConvertError);
            // A refused token must not leave a case behind, so the count has to stay at 0 after
            // the exception.
            EXPECT_EQ(days.GetCount(), 0);
        }
        if (c.monthAngle) {
            months.SetFileText(1, token);
            EXPECT_EQ(months.GetRawValue(1), *c.monthAngle);
        } else {
            EXPECT_THROW(months.SetFileText(1, token), EConvertError);
            EXPECT_EQ(months.GetCount(), 0);
        }
    }
    TVexDOW days(nullptr, QString(), 0, services());
    // Writing case 2 of an empty variable also brings case 1 into being, and that skipped case
    // must read as missing.
    days.SetFileText(2, QStringLiteral("."));
    EXPECT_TRUE(days.IsMissing(1));
    EXPECT_TRUE(days.IsMissing(2));
    // An empty token is reported as a file reading error, a different exception from the one for a
    // number out of range.
    EXPECT_THROW(days.SetFileText(3, QString()), EErrorReadingVexFile);
    // The exception is caught by hand because its message, which quotes the refused number and the
    // allowed range, is compared as well.
    try {
        days.SetFileText(3, QStringLiteral("9"));
        FAIL() << "no error";
    } catch (const EConvertError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("An attempt was made to convert an invalid day of week number (9) to "
                                              "an angle. The number should be between 1 and 7"));
    }
}

TEST_F(VexCalendarKindsTest, IntegersAndFilterTexts)
{
    TVexDOW days(nullptr, QString(), 0, services());
    days.SetAsInteger(1, 5);
    EXPECT_DOUBLE_EQ(days.GetRawValue(1), WeekdayAngle(5));
    // Integers out of range throw, whereas typed texts out of range become missing.
    EXPECT_THROW(days.SetAsInteger(2, 8), EConvertError);
    days.SetBlank(2);
    // Blank and missing stay distinct as integers: a blank case gives BlankInt, not MissingInt.
    EXPECT_EQ(days.GetAsInteger(2), BlankInt);
    // A filter angle is shown as the name of the sector it falls in, so 0, the very start of the
    // circle, reads Monday. 400 lies outside the circle and is shown as a plain number.
    days.SetFilterValueRaw(WeekdayAngle(2));
    EXPECT_EQ(days.GetFilterValueText(), QStringLiteral("Tuesday"));
    days.SetFilterValueRaw(0);
    EXPECT_EQ(days.GetFilterValueText(), QStringLiteral("Monday"));
    days.SetFilterValueRaw(400);
    EXPECT_EQ(days.GetFilterValueText(), QStringLiteral("400"));

    TVexMOY months(nullptr, QString(), 0, services());
    // February is stored as 2 * 30 - 15 = 45.
    months.SetAsInteger(1, 2);
    EXPECT_EQ(months.GetRawValue(1), 45);
    EXPECT_THROW(months.SetAsInteger(2, 13), EConvertError);
    months.SetFilterValueRaw(MonthAngle(11));
    EXPECT_EQ(months.GetFilterValueText(), QStringLiteral("November"));
}

// The weekday, month, week and day of every day of the fixture, taken from a
// date variable, against an independent calendar.
TEST_F(VexCalendarKindsTest, DatesGiveTheCalendarOfAnIndependentFixture)
{
    const std::vector<TCalendarText> days = ReadCalendarTexts();
    // The 366 days of 2024 and 22 days around the turn of 2026 make 388. The test stops here on a
    // mismatch, since an empty or short list would leave days unchecked below.
    ASSERT_EQ(days.size(), 388u);
    TVexDate dates(nullptr, QString(), 0, services());
    // Adding half a day puts each date at noon, so the conversions must ignore the time of day.
    for (const TCalendarText &day : days)
        dates.AppendFloat(day.serial + 0.5);
    TVexDOW weekdays(nullptr, QString(), 0, services());
    TVexMOY months(nullptr, QString(), 0, services());
    TVexWOY weeks(nullptr, QString(), 0, services());
    TVexDOY daysOfYear(nullptr, QString(), 0, services());
    // All four kinds are filled from the same date variable, so case i of each describes the same
    // day.
    weekdays.Assign(dates);
    months.Assign(dates);
    weeks.Assign(dates);
    daysOfYear.Assign(dates);
    for (std::int32_t i = 1; i <= dates.GetCount(); ++i) {
        // Cases count from 1 and the vector from 0.
        const TCalendarText &day = days[size_t(i - 1)];
        SCOPED_TRACE(dates.GetFileText(i).toStdString());
        EXPECT_EQ(weekdays.GetAsInteger(i), day.isoWeekday);
        EXPECT_EQ(weekdays.GetAsString(i), day.dayName);
        EXPECT_EQ(months.GetAsInteger(i), day.month);
        EXPECT_EQ(months.GetAsString(i), day.monthName);
        EXPECT_EQ(weeks.GetAsString(i), QString::number(day.isoWeek));
        EXPECT_EQ(daysOfYear.GetAsString(i), QString::number(day.dayOfYear));
    }
    EXPECT_TRUE(host.ui().messages().isEmpty());
    // 2026 has a week 53 and 2024 a day 366: the angles divide the circle by them.
    EXPECT_EQ(weeks.GetWeeksInYear(), 53);
    EXPECT_EQ(daysOfYear.GetDaysInYear(), 366);
}

TEST_F(VexCalendarKindsTest, NumbersOutsideTheWeekBecomeMissingWithTheCircleWarning)
{
    TVexFloat linear(nullptr, QStringLiteral("Count"), 0, services());
    // 6.6 is within 1 to 7 and becomes Sunday (7). 0.6 becomes missing although it would round to
    // 1, so the limits apply to the number itself and not to its rounded value.
    FillValues(linear, {3, 9, 6.6, 0.6, std::nullopt, BlankValue});
    TVexDOW v(nullptr, QString(), 0, services());
    v.Assign(linear);
    ASSERT_EQ(v.GetCount(), 6);
    EXPECT_EQ(v.GetAsString(1), QStringLiteral("Wednesday"));
    EXPECT_TRUE(v.IsMissing(2));
    EXPECT_EQ(v.GetAsInteger(3), 7);
    EXPECT_TRUE(v.IsMissing(4));
    EXPECT_TRUE(v.IsMissing(5));
    EXPECT_TRUE(v.IsBlank(6));
    // Two values, 9 and 0.6, were replaced, yet the conversion warns once for the whole variable.
    ASSERT_EQ(messages().size(), 1);
    EXPECT_EQ(messages()[0],
              QStringLiteral("Error converting data\r\n\r\nSome data in variable 'Count' are outside the range (0-360) "
                             "allowed for circular data. These have been replaced with missing values. Choose "
                             "Edit|Undo if this is not acceptable. "));

    // The list is emptied so that the last check counts only the message from the month
    // conversion.
    host.ui().clearMessages();
    TVexFloat numbers(nullptr, QStringLiteral("Count"), 0, services());
    // 12 is the last number that names a month and 13 the first beyond it.
    FillValues(numbers, {12, 13});
    TVexMOY m(nullptr, QString(), 0, services());
    m.Assign(numbers);
    EXPECT_EQ(m.GetAsInteger(1), 12);
    EXPECT_TRUE(m.IsMissing(2));
    EXPECT_EQ(messages().size(), 1);
}

TEST_F(VexCalendarKindsTest, TextsThatNameNoDayOrMonthBecomeMissingWithTheirWarning)
{
    TTextVariableStub texts(services(), QStringLiteral("Notes"));
    // The same texts feed both kinds: "tue" names only a weekday and "mar" only a month, while
    // "xyz" names neither. The missing and blank entries must keep their state.
    texts.setCases({QStringLiteral("tue"), QStringLiteral("xyz"), std::nullopt, QStringLiteral("<blank>"),
                    QStringLiteral("mar")});
    TVexDOW days(nullptr, QString(), 0, services());
    days.Assign(texts);
    EXPECT_EQ(days.GetAsInteger(1), 2);
    EXPECT_TRUE(days.IsMissing(2));
    EXPECT_TRUE(days.IsMissing(3));
    EXPECT_TRUE(days.IsBlank(4));
    TVexMOY months(nullptr, QString(), 0, services());
    months.Assign(texts);
    EXPECT_EQ(months.GetAsInteger(5), 3);
    EXPECT_TRUE(months.IsMissing(1));
    // Each Assign adds one message in the order of the calls, worded for its target kind and
    // naming the source variable.
    EXPECT_EQ(messages(),
              QStringList({QStringLiteral("Error converting data\r\n\r\nSome data in variable 'Notes' could not be "
                                          "converted to valid days of the week. These have been replaced with "
                                          "missing values. Choose Edit|Undo if this is not acceptable. "),
                           QStringLiteral("Error converting data\r\n\r\nSome data in variable 'Notes' could not be "
                                          "converted to valid months of the year. These have been replaced with "
                                          "missing values. Choose Edit|Undo if this is not acceptable. ")}));
}

TEST_F(VexCalendarKindsTest, CircularSourcesGiveTheWeekdayOfTheirMeaning)
{
    // The pinned clock stands in 2025, whose 1 January is a Wednesday.
    TVexDOY doy(nullptr, QString(), 0, services());
    // Day and week variables take their plain number as raw value, unlike weekdays and months,
    // which take an angle. Day 1 is a Wednesday (3), so day 6, five days later, is a Monday (1).
    FillValues(doy, {1, 6, std::nullopt});
    TVexDate dates(nullptr, QString(), 0, services());
    FillValues(dates, {Feb29of2024});
    TVexAngles angles(nullptr, QString(), 0, services());
    // 100 degrees lies in the second sector, from about 51.43 to 102.86, and moves to Tuesday's
    // centre at about 77.14. 360 counts as the start of the circle and so becomes Monday.
    FillValues(angles, {100, 360});
    TVexWOY weeks(nullptr, QString(), 0, services());
    FillValues(weeks, {1});
    const struct
    {
        const char *name;
        const TVexVariable *source;
        std::vector<std::optional<double>> angles;
    } cases[] = {
        {"days of the current year", &doy, {WeekdayAngle(3), WeekdayAngle(1), std::nullopt}},
        // A Thursday.
        {"dates", &dates, {WeekdayAngle(4)}},
        {"angles snapped to the weekday", &angles, {WeekdayAngle(2), WeekdayAngle(1)}},
        // The week's own angle, kept as it is: 360/52/2.
        {"weeks", &weeks, {360.0 / 104}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TVexDOW v(nullptr, QString(), 0, services());
        v.Assign(*c.source);
        // The counts must match before the loop, which reads one case for each expected angle.
        ASSERT_EQ(v.GetCount(), std::int32_t(c.angles.size()));
        for (size_t k = 0; k < c.angles.size(); ++k) {
            if (c.angles[k])
                EXPECT_ANGLE_NEAR(v.GetRawValue(std::int32_t(k + 1)), *c.angles[k], 1e-9) << k;
            else
                EXPECT_TRUE(v.IsMissing(std::int32_t(k + 1))) << k;
        }
    }
    // None of these conversions may warn, not even the one with a missing day in its source.
    EXPECT_TRUE(host.ui().messages().isEmpty());
}

// The last day of a leap year and the last week of a long year lie beyond
// the year 2001 through which weeks and days become months: they are
// December, and the cases after them are converted too.
TEST_F(VexCalendarKindsTest, DayOfYear366AndWeek53BecomeDecember)
{
    TVexDOY days(nullptr, QString(), 0, services());
    // In the 365-day year 2001, day 59 is 28 February and day 60 is 1 March. Days 365 and 32
    // follow 366 to show that the conversion goes on after it.
    FillValues(days, {1, 59, 60, 366, 365, 32});
    TVexMOY fromDays(nullptr, QString(), 0, services());
    ASSERT_NO_THROW(fromDays.Assign(days));
    const int dayMonths[] = {1, 2, 3, 12, 12, 2};
    for (std::int32_t i = 1; i <= 6; ++i)
        EXPECT_EQ(fromDays.GetAsInteger(i), dayMonths[i - 1]) << i;

    TVexWOY weeks(nullptr, QString(), 0, services());
    // The Mondays of ISO weeks 5, 9 and 52 of 2001: 29 January, 26 February,
    // 24 December.
    FillValues(weeks, {1, 53, 5, 9, 52});
    TVexMOY fromWeeks(nullptr, QString(), 0, services());
    ASSERT_NO_THROW(fromWeeks.Assign(weeks));
    const int weekMonths[] = {1, 12, 1, 2, 12};
    for (std::int32_t i = 1; i <= 5; ++i)
        EXPECT_EQ(fromWeeks.GetAsInteger(i), weekMonths[i - 1]) << i;
    EXPECT_TRUE(host.ui().messages().isEmpty());
}

TEST_F(VexCalendarKindsTest, WeekAndDayZeroNameNoMonth)
{
    TVexWOY weeks(nullptr, QStringLiteral("Weeks"), 0, services());
    // Week 0 has no month and becomes missing, while week 2 starts on 8 January 2001 and gives
    // month 1.
    FillValues(weeks, {0, 2});
    TVexMOY months(nullptr, QString(), 0, services());
    months.Assign(weeks);
    EXPECT_TRUE(months.IsMissing(1));
    EXPECT_EQ(months.GetAsInteger(2), 1);
    // Only the case for week 0 failed, and it alone brings the warning about months.
    ASSERT_EQ(messages().size(), 1);
    EXPECT_TRUE(messages()[0].contains(QStringLiteral("could not be converted to valid months of the year")));
}

TEST_F(VexCalendarKindsTest, SameKindIsCopiedWhole)
{
    TVexMOY source(nullptr, QStringLiteral("Seasons"), 5, services());
    // A month variable holds angles, so April goes in as 4 * 30 - 15 = 105 and not as 4.
    FillValues(source, {MonthAngle(4), BlankValue});
    source.SetGroupWidth(90); // a grouping of its own stays behind
    TVexMOY v(nullptr, QString(), 0, services());
    v.Assign(source);
    // The target was made with no capacity and no name of its own; both come from the source along
    // with the cases, and blank stays blank.
    EXPECT_EQ(v.GetCapacity(), 5);
    EXPECT_EQ(v.GetCount(), 2);
    EXPECT_EQ(v.GetAsString(1), QStringLiteral("April"));
    EXPECT_TRUE(v.IsBlank(2));
    EXPECT_EQ(v.GetName(), QStringLiteral("Seasons"));
    // The target keeps the month width of 30 instead of taking over the 90 set on the source.
    EXPECT_EQ(v.GetGroupWidth(), 30);
}

} // namespace

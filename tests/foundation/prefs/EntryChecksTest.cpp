/*
 * Checks the validation of text typed into entry boxes, and the tidying of such text before it is
 * used. The predicates judge a text, mostly against a FormatSettings, while the dialog checks also
 * show a message when they refuse it, which a TScriptedHost records for the test to read. The
 * formats are passed in explicitly, so that results do not hang on the locale of the machine. The
 * compass test is the one that works on a global object, which it creates and frees itself.
 */
#include "cycles/CompassPoints.h"
#include "prefs/EntryChecks.h"
#include "PinnedFormats.h"
#include "ScopedAppSettings.h"
#include "ScriptedUserInterface.h"

#include <QDate>

#include <gtest/gtest.h>

namespace {

using PinnedFormats::CommaDecimal;
using PinnedFormats::English;

// The ranges are 0 to 360 for an angle, 0 to 1 for a proportion and 0 to 100 for a percentage,
// ends included. So 1 passes all three, 100 fails only as a proportion, and 360 passes only as an
// angle.
TEST(EntryChecks, NumberRangesIncludeBothEnds)
{
    const FormatSettings en = English();
    const FormatSettings de = CommaDecimal();
    struct Case
    {
        const char *text;
        // What each check must return under the English format; the angle result must also hold
        // for the comma-decimal spelling of the same value.
        bool angle, proportion, percent;
    };
    // "-0" passes although it carries a sign, because it equals 0, while "-0.001" lies below every
    // range. "1,000" shows that the comma is not taken for a decimal point here: read as 1.000 it
    // would pass all three checks.
    for (const Case &c : {Case{"360", true, false, false}, Case{"360.5", false, false, false},
                          Case{"-0", true, true, true}, Case{"0", true, true, true}, Case{"1", true, true, true},
                          Case{"100", true, false, true}, Case{"0.5", true, true, true},
                          Case{"-0.001", false, false, false}, Case{"abc", false, false, false},
                          Case{"", false, false, false}, Case{"1,000", false, false, false}}) {
        SCOPED_TRACE(c.text);
        const QString text = QString::fromLatin1(c.text);
        EXPECT_EQ(IsValidAngleText(text, en), c.angle);
        EXPECT_EQ(IsValidProportionText(text, en), c.proportion);
        EXPECT_EQ(IsValidPercentText(text, en), c.percent);
        // The same value in the comma-decimal notation.
        QString local = text;
        // The separators are swapped by way of '#', since replacing one by the other directly
        // would leave both the same. "360.5" becomes "360#5" and then "360,5"; "1,000" becomes
        // "1.000".
        local.replace(QLatin1Char('.'), QLatin1Char('#')).replace(QLatin1Char(','), QLatin1Char('.'));
        local.replace(QLatin1Char('#'), QLatin1Char(','));
        EXPECT_EQ(IsValidAngleText(local, de), c.angle);
    }
    EXPECT_TRUE(IsValidAngle(360));
    // A NaN compares false with both ends of the range, so a test for "below 0 or above 360" alone
    // would let it through.
    EXPECT_FALSE(IsValidAngle(std::nan("")));
    EXPECT_TRUE(IsFloatText(QStringLiteral("2,5"), de));
    EXPECT_FALSE(IsFloatText(QStringLiteral("2,5"), en));
    EXPECT_TRUE(IsIntegerText(QStringLiteral("12")));
    EXPECT_FALSE(IsIntegerText(QStringLiteral("3.5")));
    // The text does not say which year is meant, so the upper ends are those of the longest years:
    // day 366 and week 53.
    EXPECT_TRUE(IsValidDayOfYearText(QStringLiteral("366")));
    EXPECT_FALSE(IsValidDayOfYearText(QStringLiteral("0")));
    EXPECT_TRUE(IsValidWeekText(QStringLiteral("53")));
    EXPECT_FALSE(IsValidWeekText(QStringLiteral("54")));
}

// A text passes when some name begins with it, whatever the case, even if several names do: "j"
// fits January, June and July. Text that runs on past the name is refused, and so is empty text,
// although every name could be said to begin with it.
TEST(EntryChecks, NamesByTheirBeginning)
{
    const FormatSettings en = English();
    for (const char *yes : {"ja", "JAN", "January", "j", "dec", "Sept"})
        EXPECT_TRUE(IsValidMonthNameText(QString::fromLatin1(yes), en)) << yes;
    for (const char *no : {"Janx", "", "Januaryx", "x"})
        EXPECT_FALSE(IsValidMonthNameText(QString::fromLatin1(no), en)) << no;
    EXPECT_TRUE(IsValidDayNameText(QStringLiteral("tu"), en));
    EXPECT_TRUE(IsValidDayNameText(QStringLiteral("WEDNES"), en));
    EXPECT_FALSE(IsValidDayNameText(QStringLiteral("tux"), en));
    // These two need the names of the comma-decimal format: a month beginning with "mär" and a
    // weekday beginning with "mitt". The umlaut goes through fromUtf8, as fromLatin1 would turn
    // its two bytes into two characters.
    EXPECT_TRUE(IsValidMonthNameText(QString::fromUtf8("m\u00e4r"), CommaDecimal()));
    EXPECT_TRUE(IsValidDayNameText(QStringLiteral("mitt"), CommaDecimal()));
}

TEST(EntryChecks, TimesAndDates)
{
    const FormatSettings en = English();
    const FormatSettings de = CommaDecimal();
    // A bare hour counts as a time; no minutes are needed.
    EXPECT_TRUE(IsValidTimeText(QStringLiteral("7"), en));
    EXPECT_TRUE(IsValidTimeText(QStringLiteral("0:00"), en));
    EXPECT_FALSE(IsValidTimeText(QStringLiteral("abc"), en));
    EXPECT_TRUE(IsValidDateText(QStringLiteral("4/8/2024"), en));
    EXPECT_TRUE(IsValidDateText(QStringLiteral("8.4.2024"), de));
    // The same text passes one line above, so it is the separator of the format that decides here,
    // not the numbers.
    EXPECT_FALSE(IsValidDateText(QStringLiteral("8.4.2024"), en));
    // The parts are each in range, but February has no 30th: the date has to exist in the
    // calendar.
    EXPECT_FALSE(IsValidDateText(QStringLiteral("2/30/2024"), en));
    EXPECT_FALSE(IsValidDateText(QStringLiteral("12/30/1899"), en)); // serial 0
    EXPECT_FALSE(IsValidDateText(QStringLiteral("April 8"), en));
    // Without a year: this year; two-digit years near this year.
    EXPECT_TRUE(IsValidDateText(QStringLiteral("4/8"), en));
    // April 8 exists in every year, so this text and the one before stay valid whatever year the
    // test runs in. A leap day here would make the result depend on the clock.
    EXPECT_TRUE(IsValidDateText(QStringLiteral("4/8/24"), en));
}

// The short date format's reading: numbers in the format's order separated by
// its date separator, one trailing separator allowed, a missing year is this
// year, years of one or two digits within [this year - 50, this year + 49].
// Leap days show which century a short year was put in.
TEST(EntryChecks, DateTextIsReadInTheShortDateFormat)
{
    // A year-first format, with order, separator and format text set to agree with one another.
    // When the year is missing the remaining numbers are month and day, so "4-8" is April 8 and
    // "4-31" is refused.
    FormatSettings ymd = FormatSettings::Invariant();
    ymd.DateOrder = TDateOrder::YMD;
    ymd.DateSeparator = QLatin1Char('-');
    ymd.ShortDateFormat = QStringLiteral("yyyy-MM-dd");
    const FormatSettings en = English();
    const FormatSettings de = CommaDecimal();
    struct Case
    {
        // Points at one of the three formats above, which outlive the table.
        const FormatSettings *fs;
        const char *text;
        // Takes the place of the current year, so that the century and leap-day rows do not depend
        // on the clock.
        int thisYear;
        bool valid;
    };
    // In 2025 short years fall within 1975 to 2074: "74" is 2074, no leap year, and "76" is 1976,
    // which is one. In 2050 the range begins at 2000, so "00" is 2000 and has a leap day; in 2051
    // it runs from 2001 to 2100, so "00" is 2100 and has none.
    const Case cases[] = {
        {&en, "4/8/2024", 2025, true},    {&en, " 4 / 8 / 2024 ", 2025, true}, {&en, "4/8/", 2025, true},
        {&en, "4/8/2024/", 2025, true},   {&en, "4//8", 2025, false},          {&en, "4/8/2024/1", 2025, false},
        {&en, "4", 2025, false},          {&en, "", 2025, false},              {&en, "+4/8/2024", 2025, false},
        {&en, "4/8/20245", 2025, false},  {&en, "2/29/00", 2025, true},        {&en, "2/29/2100", 2025, false},
        {&en, "2/29/4", 2025, true},      {&en, "2/29/74", 2025, false},       {&en, "2/29/76", 2025, true},
        {&en, "2/29/00", 2050, true},     {&en, "2/29/00", 2051, false},       {&en, "2/29", 2023, false},          {&en, "2/29", 2024, true},
        {&en, "12/30/1899", 2025, false}, {&en, "12/31/1899", 2025, true},     {&en, "13/1/2024", 2025, false},
        {&de, "15.3.", 2025, true},       {&de, "8.4.2024", 2025, true},       {&de, "31.4.2024", 2025, false},
        {&de, "4/8/2024", 2025, false},   {&ymd, "2024-04-08", 2025, true},    {&ymd, "24-4-8", 2025, true},
        {&ymd, "08-04-2024", 2025, false}, {&ymd, "4-8", 2025, true},          {&ymd, "4-31", 2025, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(::testing::Message() << c.text << " in " << c.thisYear);
        EXPECT_EQ(IsValidDateText(QString::fromLatin1(c.text), *c.fs, c.thisYear), c.valid);
    }
}

TEST(EntryChecks, CompassAbbreviationsOfTheCompass)
{
    TScopedAppSettings settings;
    // Asked before CreateCompassObj is called, so the English abbreviations have to be known
    // without it, in lower case too.
    EXPECT_TRUE(IsValidCompassText(QStringLiteral("nne")));
    EXPECT_FALSE(IsValidCompassText(QStringLiteral("NO")));
    CreateCompassObj();
    // The first default entry is left out of the list handed to SetAbbrevs. Each E then becomes O,
    // so "NE" turns into "NO" and "ENE" into "ONO".
    QStringList german = DefaultCompassAbbrevs.mid(1);
    german.replaceInStrings(QStringLiteral("E"), QStringLiteral("O"));
    CompassObj()->SetAbbrevs(german);
    EXPECT_TRUE(IsValidCompassText(QStringLiteral("no")));
    EXPECT_FALSE(IsValidCompassText(QStringLiteral("NE")));
    {
        TScriptedHost host;
        // The message drops the '&' and the colon of the label, and takes its example direction
        // from the abbreviations now set, hence 'NO'.
        EXPECT_FALSE(CheckCompassEntry(QStringLiteral("NE"), QStringLiteral("&Value:"), QStringLiteral("Wind")));
        ASSERT_EQ(host.ui().messages().size(), 1);
        EXPECT_EQ(host.ui().messages()[0].text,
                  QStringLiteral("Invalid data\r\n\r\nThe value in the 'Value' box (currently 'NE') must be a valid "
                                 "compass direction (e.g. 'NO') (variable 'Wind')."));
    }
    // The changed abbreviations must not reach a later test.
    FreeCompassObj();
}

// Each dialog check shows the one standard message naming the box, the text,
// the kind of value and the variable, and keeps the dialog open.
TEST(EntryChecks, DialogChecksShowTheStandardMessage)
{
    const FormatSettings en = English();
    struct Case
    {
        const char *name;
        // A dialog check with its label, variable and format already bound, leaving only the text
        // to be supplied by the loop.
        std::function<bool(const QString &)> check;
        const char *bad;
        const char *kind;
    };
    // Filled by the integer and number checks through the references the lambdas hold, and used
    // again for the accepted texts after the loop.
    int intValue = 0;
    double numberValue = 0;
    // "1,5" fails for its comma under a point format, and "31/12/2020" because 31 stands where
    // M/d/yyyy has the month. The time and date messages quote the pattern of the format, those
    // for month and day a sample name.
    const Case cases[] = {
        {"integer", [&](const QString &t) { return CheckIntegerEntry(t, "&Start Row:", "Var 1", intValue); }, "3.5",
         "integer"},
        {"number", [&](const QString &t) { return CheckNumberEntry(t, "&Start Row:", "Var 1", numberValue, en); },
         "1,5", "number"},
        {"time", [&](const QString &t) { return CheckTimeEntry(t, "&Start Row:", "Var 1", en); }, "25:61",
         "time of the format 'h:mm AP'"},
        {"date", [&](const QString &t) { return CheckDateEntry(t, "&Start Row:", "Var 1", en); }, "31/12/2020",
         "date of the format 'M/d/yyyy'"},
        {"month", [&](const QString &t) { return CheckMonthEntry(t, "&Start Row:", "Var 1", en); }, "Janx",
         "month name (e.g. 'Jan')"},
        {"day", [&](const QString &t) { return CheckDayEntry(t, "&Start Row:", "Var 1", en); }, "Mox",
         "day name (e.g. 'Mon')"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A new host for each case, so that the count of one message belongs to this case alone.
        TScriptedHost host;
        EXPECT_FALSE(c.check(QString::fromLatin1(c.bad)));
        ASSERT_EQ(host.ui().messages().size(), 1);
        EXPECT_EQ(host.ui().messages()[0].text,
                  QStringLiteral("Invalid data\r\n\r\nThe value in the 'Start Row' box (currently '%1') must be a "
                                 "valid %2 (variable 'Var 1').")
                      .arg(QString::fromLatin1(c.bad), QString::fromLatin1(c.kind)));
    }
    // One host for all accepted texts: its message list must still be empty after the last of
    // them.
    TScriptedHost host;
    EXPECT_TRUE(CheckIntegerEntry(QStringLiteral("12"), QStringLiteral("Rows"), QStringLiteral("V"), intValue));
    EXPECT_EQ(intValue, 12);
    EXPECT_TRUE(CheckNumberEntry(QStringLiteral("2.5"), QStringLiteral("Rows"), QStringLiteral("V"), numberValue, en));
    EXPECT_EQ(numberValue, 2.5);
    EXPECT_TRUE(CheckTimeEntry(QStringLiteral("7:30"), QStringLiteral("T"), QStringLiteral("V"), en));
    EXPECT_TRUE(CheckDateEntry(QStringLiteral("12/31/2020"), QStringLiteral("T"), QStringLiteral("V"), en));
    EXPECT_TRUE(CheckMonthEntry(QStringLiteral("feb"), QStringLiteral("T"), QStringLiteral("V"), en));
    EXPECT_TRUE(CheckDayEntry(QStringLiteral("Fr"), QStringLiteral("T"), QStringLiteral("V"), en));
    EXPECT_TRUE(host.ui().messages().isEmpty());
    // Only the '&' and the closing colon go; the full stop inside the caption stays.
    EXPECT_EQ(GetLabelCaption(QStringLiteral("M&in. Value:")), QStringLiteral("Min. Value"));
}

TEST(EntryChecks, TidyingTimesAndNumbers)
{
    for (const auto &[name, fs] : PinnedFormats::All()) {
        SCOPED_TRACE(name);
        // A bare hour gains its minutes and a leading zero, with a colon in every pinned format.
        EXPECT_EQ(NormalizeTimeEntry(QStringLiteral("7"), fs), QStringLiteral("07:00"));
        // An hour of 24 means the end of the day and becomes its last second, which still belongs
        // to the same day. It is recognised with a colon, with a point and with no minutes.
        EXPECT_EQ(NormalizeTimeEntry(QStringLiteral("24:00"), fs), QStringLiteral("23:59:59"));
        EXPECT_EQ(NormalizeTimeEntry(QStringLiteral("24"), fs), QStringLiteral("23:59:59"));
        EXPECT_EQ(NormalizeTimeEntry(QStringLiteral("24.00"), fs), QStringLiteral("23:59:59"));
        EXPECT_EQ(NormalizeTimeEntry(QStringLiteral("12:30"), fs), QStringLiteral("12:30"));
        EXPECT_EQ(ReplaceHour24(QStringLiteral("24:00:00"), fs), QStringLiteral("23:59:59"));
        // Text that already has minutes is left as typed, without a leading zero.
        EXPECT_EQ(ExpandHourText(QStringLiteral("7:15"), fs), QStringLiteral("7:15"));
        EXPECT_EQ(MonthNumberToName(QStringLiteral("2"), fs), fs.LongMonthName(2));
        // A number that names no month comes back unchanged instead of being emptied.
        EXPECT_EQ(MonthNumberToName(QStringLiteral("13"), fs), QStringLiteral("13"));
        // Typed days count from Monday as 1, LongDayName from Sunday as 1, so day n is name n % 7
        // + 1: 7 gives 1 and 1 gives 2.
        EXPECT_EQ(DayNumberToName(QStringLiteral("7"), fs), fs.LongDayName(1)); // Sunday
        EXPECT_EQ(DayNumberToName(QStringLiteral("1"), fs), fs.LongDayName(2)); // Monday
        EXPECT_EQ(DayNumberToName(QStringLiteral("8"), fs), QStringLiteral("8"));
    }
    // A typed abbreviation with a full stop loses it, so that it reads as the
    // beginning of a name.
    EXPECT_EQ(MonthNumberToName(QStringLiteral("janv."), English()), QStringLiteral("janv"));
}

} // namespace

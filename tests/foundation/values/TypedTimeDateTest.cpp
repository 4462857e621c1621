#include "values/DateTimeSerial.h"
#include "base/MissingMarkers.h"
#include "PinnedFormats.h"
#include "values/TypedTimeDate.h"

#include <gtest/gtest.h>

namespace {

// Reference year for two-digit years, so that the tests do not age.
constexpr int ReferenceYear = 2024;

double Serial(int y, int m, int d)
{
    return DateTimeSerial::FromDate(QDate(y, m, d));
}

double Fraction(int h, int m, int s = 0)
{
    return DateTimeSerial::FromTime(QTime(h, m, s));
}

TEST(StrToTimeOrMissing, CompactAndSeparatedForms)
{
    // Both pinned locales use ":" as the time separator.
    for (const auto &[name, fs] : PinnedFormats::All()) {
        SCOPED_TRACE(name);
        struct Case { const char *text; double expected; };
        const Case cases[] = {
            {"7", Fraction(7, 0)}, {"0730", Fraction(7, 30)}, {"073015", Fraction(7, 30, 15)},
            {"24:00", 0}, {"24:00:00", 0}, {"0:00", 0}, {"00", 0}, {"7:30", Fraction(7, 30)},
            {"7.30.15", Fraction(7, 30, 15)}, {"23:59:59", Fraction(23, 59, 59)}, {"7:", Fraction(7, 0)},
            {"abc", MissingValue}, {"25:00", MissingValue}, {"7:60", MissingValue}, {"", MissingValue},
            {"12345", MissingValue}, {"1:2:3:4", MissingValue},
        };
        for (const Case &c : cases) {
            SCOPED_TRACE(c.text);
            EXPECT_EQ(StrToTimeOrMissing(QLatin1String(c.text), fs), c.expected);
        }
    }
}

TEST(StrToTimeOrMissing, DesignatorsOfTheLocale)
{
    const FormatSettings english = PinnedFormats::English();
    EXPECT_EQ(StrToTimeOrMissing(QStringLiteral("2:30 PM"), english), Fraction(14, 30));
    EXPECT_EQ(StrToTimeOrMissing(QStringLiteral("2:30 pm"), english), Fraction(14, 30));
    EXPECT_EQ(StrToTimeOrMissing(QStringLiteral("12:00 AM"), english), 0);
    EXPECT_EQ(StrToTimeOrMissing(QStringLiteral("12:15 PM"), english), Fraction(12, 15));
    EXPECT_EQ(StrToTimeOrMissing(QStringLiteral("13:00 PM"), english), MissingValue);
    // The comma-decimal locale has no designators: "PM" is not a time.
    EXPECT_EQ(StrToTimeOrMissing(QStringLiteral("2:30 PM"), PinnedFormats::CommaDecimal()), MissingValue);
}

TEST(StrToTimeOrMissing, OtherTimeSeparator)
{
    FormatSettings fs = PinnedFormats::CommaDecimal();
    fs.TimeSeparator = QLatin1Char('.');
    EXPECT_EQ(StrToTimeOrMissing(QStringLiteral("0730"), fs), Fraction(7, 30));
    EXPECT_EQ(StrToTimeOrMissing(QStringLiteral("24.00"), fs), 0);
    // ":" is read besides the locale's separator.
    EXPECT_EQ(StrToTimeOrMissing(QStringLiteral("07:30"), fs), Fraction(7, 30));
}

TEST(CellTextToTimeAngle, LowerCasePAddsTwelveHours)
{
    for (const auto &[name, fs] : PinnedFormats::All()) {
        SCOPED_TRACE(name);
        struct Case { const char *text; double angle; };
        const Case cases[] = {
            {"2:30p", 217.5}, {"2:30 PM", 37.5}, {"12:30p", MissingValue}, {"7", 105}, {"7:30:15", 112.5625},
            {"7:3", 105}, {"07:30 pm", 292.5}, {"", MissingValue}, {"x:30", MissingValue}, {"7:6x", MissingValue},
            {"24", MissingValue}, {"7:75", MissingValue}, {"-1:00", MissingValue}, {"0:00", 0},
        };
        for (const Case &c : cases) {
            SCOPED_TRACE(c.text);
            EXPECT_DOUBLE_EQ(CellTextToTimeAngle(QLatin1String(c.text), fs), c.angle);
        }
    }
}

TEST(StrToDateOrMissing, LocaleOrderNamesAndCenturyWindow)
{
    const FormatSettings english = PinnedFormats::English();
    const FormatSettings comma = PinnedFormats::CommaDecimal();
    struct Case { const FormatSettings *fs; const char *text; double expected; };
    const Case cases[] = {
        {&english, "3/4/2024", Serial(2024, 3, 4)},     {&comma, "3.4.2024", Serial(2024, 4, 3)},
        {&comma, "3/4/2024", Serial(2024, 4, 3)},       {&english, "3-4-2024", Serial(2024, 3, 4)},
        {&english, "2024-03-04", Serial(2024, 3, 4)},   {&comma, "2024-03-04", Serial(2024, 3, 4)},
        {&english, "4 March 2024", Serial(2024, 3, 4)}, {&english, "Mar 4 2024", Serial(2024, 3, 4)},
        {&english, "March 4, 2024", Serial(2024, 3, 4)},
        {&english, "Monday, March 4, 2024", Serial(2024, 3, 4)},
        {&comma, "4. M\u00e4rz 2024", Serial(2024, 3, 4)},
        {&comma, "4 Dez 1999", Serial(1999, 12, 4)},   {&english, "3/4", Serial(ReferenceYear, 3, 4)},
        {&comma, "3.4", Serial(ReferenceYear, 4, 3)},   {&english, "3/4/99", Serial(1999, 3, 4)},
        {&english, "3/4/73", Serial(2073, 3, 4)},       {&english, "3/4/74", Serial(1974, 3, 4)},
        {&english, "1/1/1800", Serial(1800, 1, 1)},     {&english, "12\\31\\2100", Serial(2100, 12, 31)},
        {&english, "2/29/2023", MissingValue},          {&english, "13/1/2024", MissingValue},
        {&comma, "31.4.2024", MissingValue},            {&english, "hello", MissingValue},
        {&english, "", MissingValue},                   {&english, "3/4/2024/5", MissingValue},
        {&english, "Foo 4 2024", MissingValue},
    };
    for (const Case &c : cases) {
        const QString text = QString::fromUtf8(c.text);
        SCOPED_TRACE(text.toStdString());
        EXPECT_EQ(StrToDateOrMissing(text, *c.fs, ReferenceYear), c.expected);
    }
}

TEST(StrToDateOrMissing, TheEpochItselfIsZeroNotMissing)
{
    EXPECT_EQ(StrToDateOrMissing(QStringLiteral("30/12/1899"), PinnedFormats::CommaDecimal(), ReferenceYear), 0);
    EXPECT_EQ(StrToDateOrMissing(QStringLiteral("30.12.1899"), PinnedFormats::CommaDecimal(), ReferenceYear), 0);
    EXPECT_EQ(StrToDateOrMissing(QStringLiteral("12/30/1899"), PinnedFormats::English(), ReferenceYear), 0);
    EXPECT_EQ(StrToDateOrMissing(QStringLiteral("Dec 30 1899"), PinnedFormats::English(), ReferenceYear), 0);
    EXPECT_EQ(StrToDateOrMissing(QStringLiteral("12/29/1899"), PinnedFormats::English(), ReferenceYear), -1);
    EXPECT_EQ(StrToDateOrMissing(QStringLiteral("31/12/1899"), PinnedFormats::English(), ReferenceYear),
              MissingValue);
    EXPECT_TRUE(IsNotDayZeroText(QStringLiteral("30/11/1899"), PinnedFormats::English()));
    EXPECT_FALSE(IsNotDayZeroText(QStringLiteral("30 dec 1899"), PinnedFormats::English()));
}

TEST(StrToDateOrMissing, ShortDateFormatTextsReadBack)
{
    for (const auto &[name, fs] : PinnedFormats::All()) {
        SCOPED_TRACE(name);
        for (const QDate &d : {QDate(1, 1, 1), QDate(1800, 1, 1), QDate(1899, 12, 30), QDate(1969, 7, 20),
                               QDate(2024, 2, 29), QDate(2100, 12, 31), QDate(9999, 12, 31)}) {
            const QString text = d.toString(fs.ShortDateFormat);
            SCOPED_TRACE(text.toStdString());
            EXPECT_EQ(StrToDateOrMissing(text, fs, ReferenceYear), DateTimeSerial::FromDate(d));
        }
    }
}

TEST(StrToTimeOrMissing, EmptyTextIsMissingNotMidnight)
{
    // An empty entry would become ":00", which spells midnight; it is no time at all.
    for (const auto &[name, fs] : PinnedFormats::All()) {
        SCOPED_TRACE(name);
        EXPECT_EQ(StrToTimeOrMissing(QString(), fs), MissingValue);
        EXPECT_EQ(StrToTimeOrMissing(QStringLiteral("  "), fs), MissingValue);
    }
}

TEST(MidnightSpelling, OnlySeparatorDigitsZeroToTwoAmAndBlanks)
{
    const FormatSettings english = PinnedFormats::English();
    EXPECT_FALSE(HasNonMidnightChars(QStringLiteral("12:00 AM"), english));
    EXPECT_FALSE(HasNonMidnightChars(QStringLiteral("0:00"), english));
    EXPECT_TRUE(HasNonMidnightChars(QStringLiteral("3:00"), english));
    EXPECT_TRUE(HasNonMidnightChars(QStringLiteral("12:00 PM"), english));
    EXPECT_TRUE(HasNonMidnightChars(QStringLiteral("12:00 AM"), PinnedFormats::CommaDecimal()));
}

} // namespace

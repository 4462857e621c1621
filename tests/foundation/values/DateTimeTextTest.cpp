/*
 * Checks the text form of dates and times under an English and a German style of settings.
 * FormatDateTimeText is tested directly with format strings, and the serial functions by writing a
 * text and reading it back with the same settings. Month and day names come from the settings
 * passed in, not from the machine. Serials and dates outside the years 1 to 9999 give an empty
 * text instead of a wrong one.
 */
#include "values/DateTimeSerial.h"
#include "values/DateTimeText.h"
#include "PinnedFormats.h"
#include "values/TypedTimeDate.h"

#include <gtest/gtest.h>

namespace {

TEST(DateTimeText, FormatsWithTheNamesOfTheSettings)
{
    const FormatSettings en = PinnedFormats::English();
    const FormatSettings de = PinnedFormats::CommaDecimal();
    const QDate d(2024, 3, 4); // a Monday
    const QTime t(14, 5, 9, 7);
    struct Case { const FormatSettings *fs; const char *format; const char *expected; };
    // Inside quotes a doubled quote stands for one quote sign, so 'o''clock' prints o'clock. The
    // case of AP or ap decides the case of the marker.
    const Case cases[] = {
        {&en, "M/d/yyyy", "3/4/2024"},
        {&en, "dddd, MMMM d, yyyy", "Monday, March 4, 2024"},
        {&de, "dddd, d. MMMM yyyy", "Montag, 4. M\u00e4rz 2024"},
        {&de, "ddd dd.MM.yy", "Mo 04.03.24"},
        {&en, "h:mm:ss AP", "2:05:09 PM"},
        {&en, "hh:mm ap", "02:05 pm"},
        {&de, "HH:mm:ss", "14:05:09"},
        {&en, "HH:mm:ss.zzz", "14:05:09.007"},
        {&en, "'day' d 'o''clock'", "day 4 o'clock"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.format);
        EXPECT_EQ(FormatDateTimeText(QString::fromUtf8(c.format), d, t, *c.fs), QString::fromUtf8(c.expected));
    }
    // Midnight and noon on the 12-hour clock.
    EXPECT_EQ(FormatDateTimeText(QStringLiteral("h AP"), d, QTime(0, 0), en), QStringLiteral("12 AM"));
    EXPECT_EQ(FormatDateTimeText(QStringLiteral("h AP"), d, QTime(12, 0), en), QStringLiteral("12 PM"));
}

TEST(DateTimeText, SerialTextsReadBackUnderBothLocales)
{
    for (const auto &[name, fs] : PinnedFormats::All()) {
        SCOPED_TRACE(name);
        // These are 1800-01-01, 1899-12-30, 1969-07-20, 2024-03-04 and 2100-12-31, so negative
        // serials, day 0 and several centuries are covered.
        for (const double serial : {-36522.0, 0.0, 25404.0, 45355.0, 73415.0}) {
            const QString text = DateSerialToStr(serial, fs);
            SCOPED_TRACE(text.toStdString());
            EXPECT_EQ(StrToDateOrMissing(text, fs, 2024), serial);
        }
        // The text carries whole seconds, which allows half a second of difference. The last value
        // is 23:59:59, or 86399 / 86400.
        for (const double fraction : {0.0, 0.25, 0.5, 0.604166666666667, 0.99998842592592593}) {
            const QString text = TimeSerialToStr(fraction, fs);
            SCOPED_TRACE(text.toStdString());
            EXPECT_NEAR(StrToTimeOrMissing(text, fs), fraction, 0.5 / DateTimeSerial::SecsPerDay);
        }
    }
    // The date text ignores the fraction, and the time text ignores the day.
    EXPECT_EQ(DateSerialToStr(45355.5, PinnedFormats::English()), QStringLiteral("3/4/2024"));
    EXPECT_EQ(TimeSerialToStr(45355.75, PinnedFormats::CommaDecimal()), QStringLiteral("18:00:00"));
    EXPECT_TRUE(DateSerialToStr(1e300, PinnedFormats::English()).isEmpty());
}

TEST(DateTimeText, SerialsOutsideTheYearsOneTo9999WriteNoText)
{
    for (const auto &[name, fs] : PinnedFormats::All()) {
        SCOPED_TRACE(name);
        // -693593.5 - 1 is noon on the day before year 1, as the fraction counts forward there.
        // The time text is empty too, although the fraction alone would give a clock time.
        for (const double serial : {-693594.0, -693593.5 - 1, 2958466.0, 2958465.9999999999, -1e6, 1e7}) {
            SCOPED_TRACE(serial);
            EXPECT_EQ(DateSerialToStr(serial, fs), QString());
            EXPECT_EQ(TimeSerialToStr(serial, fs), QString());
        }
        // The first and the last day are written with four digits and read back.
        for (const double serial : {-693593.0, 2958465.0}) {
            const QString text = DateSerialToStr(serial, fs);
            SCOPED_TRACE(text.toStdString());
            EXPECT_EQ(StrToDateOrMissing(text, fs, 2024), serial);
        }
    }
    const FormatSettings en = PinnedFormats::English();
    // Qt has no year 0, so the first date is the day right before 0001-01-01. It and the one in
    // year 10000 are valid for QDate and must be refused here.
    for (const QDate &d : {QDate(-1, 12, 31), QDate(10000, 1, 1), QDate()}) {
        SCOPED_TRACE(d.toString(Qt::ISODate).toStdString());
        EXPECT_EQ(FormatDateTimeText(QStringLiteral("yyyy-MM-dd HH:mm"), d, QTime(12, 0), en), QString());
    }
    // A format without date fields needs no date; one with clock fields needs a time.
    EXPECT_EQ(FormatDateTimeText(QStringLiteral("HH:mm"), QDate(), QTime(12, 0), en), QStringLiteral("12:00"));
    EXPECT_EQ(FormatDateTimeText(QStringLiteral("HH:mm"), QDate(2024, 3, 4), QTime(), en), QString());
}

} // namespace

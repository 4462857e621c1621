/*
 * Checks the functions that cut parts out of date and time format strings: seconds, the time zone
 * and month names. Each has to leave quoted literal text alone, and the last test runs the seconds
 * and zone removal together through LongTimeDisplayFormat.
 */
#include "variables/DisplayFormats.h"

#include "PinnedFormats.h"

#include <gtest/gtest.h>

namespace {

TEST(DisplayFormatsTest, SecondsLeaveWithTheirSeparatorAndDesignatorsStay)
{
    // Seconds normally take the separator before them along, but in "ss:mm" they come first, so
    // the one after them goes. Milliseconds leave with the seconds, while a quoted 'ss' is literal
    // text and stays.
    const struct
    {
        const char *format;
        const char *withoutSeconds;
    } cases[] = {
        {"h:mm:ss AP", "h:mm AP"},
        {"hh:mm:ss", "hh:mm"},
        {"HH:mm:ss", "HH:mm"},
        {"H.mm.ss", "H.mm"},
        {"HH:mm:ss.zzz", "HH:mm"},
        {"AP h:mm:ss", "AP h:mm"},
        {"ss:mm", "mm"},
        {"HH'h'mm", "HH'h'mm"},
        {"HH:mm:ss 'ss'", "HH:mm 'ss'"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.format);
        EXPECT_EQ(TimeFormatWithoutSeconds(QString::fromLatin1(c.format)), QString::fromLatin1(c.withoutSeconds));
    }
}

TEST(DisplayFormatsTest, TimeZoneFieldIsStripped)
{
    // The space before the zone field goes too, so no trailing blank is left.
    EXPECT_EQ(TimeFormatWithoutZone(QStringLiteral("h:mm:ss AP t")), QStringLiteral("h:mm:ss AP"));
    EXPECT_EQ(TimeFormatWithoutZone(QStringLiteral("HH:mm:ss tt")), QStringLiteral("HH:mm:ss"));
    EXPECT_EQ(TimeFormatWithoutZone(QStringLiteral("HH:mm:ss 'at'")), QStringLiteral("HH:mm:ss 'at'"));
}

TEST(DisplayFormatsTest, MonthNamesBecomeNumbers)
{
    // Both MMM and MMMM shrink to MM; a format that is already numeric, such as M/d/yyyy, keeps
    // its single M.
    EXPECT_EQ(DateFormatWithoutMonthNames(QStringLiteral("d MMM yyyy")), QStringLiteral("d MM yyyy"));
    EXPECT_EQ(DateFormatWithoutMonthNames(QStringLiteral("dd-MMMM-yyyy")), QStringLiteral("dd-MM-yyyy"));
    EXPECT_EQ(DateFormatWithoutMonthNames(QStringLiteral("M/d/yyyy")), QStringLiteral("M/d/yyyy"));
    EXPECT_EQ(DateFormatWithoutMonthNames(QStringLiteral("d 'MMM' MMM")), QStringLiteral("d 'MMM' MM"));
}

TEST(DisplayFormatsTest, LongTimeDisplayFormatOfBothFixtures)
{
    FormatSettings english = PinnedFormats::English();
    // The zone field is dropped whatever the flag says; the flag decides only whether seconds
    // stay.
    english.LongTimeFormat = QStringLiteral("h:mm:ss AP t");
    EXPECT_EQ(LongTimeDisplayFormat(english, true), QStringLiteral("h:mm:ss AP"));
    EXPECT_EQ(LongTimeDisplayFormat(english, false), QStringLiteral("h:mm AP"));
    const FormatSettings comma = PinnedFormats::CommaDecimal();
    EXPECT_EQ(LongTimeDisplayFormat(comma, false), QStringLiteral("HH:mm"));
}

} // namespace

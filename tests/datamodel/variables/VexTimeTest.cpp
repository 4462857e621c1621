/*
 * Checks TVexTime, which holds a time of day as an angle: 24 hours make 360 degrees, so an hour is
 * 15 degrees, a minute 0.25 and a second 1/240. The tests cover strict file tokens, lenient typed
 * text, the display formats and conversion from texts and to angles. Bad input is handled by its
 * source: a file token throws, while typed or converted text becomes missing.
 */
#include "VariableTestSupport.h"

#include "variables/VexAngles.h"
#include "variables/VexTime.h"

#include "CircularAssert.h"
#include "base/MissingMarkers.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

// 14:30:15 as an angle: (14 + 30/60 + 15/3600) / 24 * 360.
constexpr double HalfPastTwoPM = 217.5625;
// 06:30:00
constexpr double HalfPastSix = 97.5;

class VexTimeTest : public VariableTest
{
};

TEST_F(VexTimeTest, FileTokensInFixedColumns)
{
    const struct
    {
        const char *token;
        std::optional<double> angle; // nullopt: the time error
    } cases[] = {
        {"23:59:59", 359.99583333333333}, {"06:30", HalfPastSix}, {"06:30:00", HalfPastSix}, {"00:00:00", 0},
        {"25:00", std::nullopt},         {"6:30", std::nullopt},  {"ab:cd", std::nullopt},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.token);
        // A new variable for each token keeps an earlier value from passing for the result of this
        // one.
        TVexTime t(nullptr, QString(), 1, services());
        if (c.angle) {
            t.SetFileText(1, QString::fromLatin1(c.token));
            EXPECT_ANGLE_NEAR(t.GetRawValue(1), *c.angle, 1e-9);
            continue;
        }
        try {
            t.SetFileText(1, QString::fromLatin1(c.token));
            // Reached only when the bad token raised no exception.
            FAIL() << "no error";
        } catch (const EConvertError &e) {
            EXPECT_EQ(e.message(), QStringLiteral("'%1' is not a valid time").arg(QLatin1String(c.token)));
        }
    }
    TVexTime t(nullptr, QString(), 1, services());
    t.SetFileText(1, QStringLiteral("."));
    EXPECT_TRUE(t.IsMissing(1));
}

TEST_F(VexTimeTest, FileTextIsDotForEveryCaseWithoutATime)
{
    TVexTime t(nullptr, QString(), 4, services());
    // Three different ways of having no time: missing, blank and the integer marker widened to
    // double. The file token does not keep them apart.
    FillValues(t, {HalfPastTwoPM, std::nullopt, BlankValue, double(MissingInt)});
    EXPECT_EQ(t.GetFileText(1), QStringLiteral("14:30:15"));
    for (std::int32_t i = 2; i <= 4; ++i)
        EXPECT_EQ(t.GetFileText(i), QStringLiteral(".")) << i;
}

TEST_F(VexTimeTest, CellTextIsSixDigits)
{
    TVexTime t(nullptr, QString(), 3, services());
    // 97.5 / 15 = 6.5 hours gives 063000. A full circle of 360 degrees is midnight again and must
    // not print as 240000. A missing case gives an empty cell, not the dot used in files.
    FillValues(t, {HalfPastSix, 360, std::nullopt});
    EXPECT_EQ(t.GetCellText(1), QStringLiteral("063000"));
    EXPECT_EQ(t.GetCellText(2), QStringLiteral("000000"));
    EXPECT_EQ(t.GetCellText(3), QString());
}

// Without seconds the long time format loses its seconds field, so a
// 12-hour clock keeps its AM/PM designator.
TEST_F(VexTimeTest, TimeWithoutSecondsKeepsTheDesignator)
{
    // The rows vary the clock, the separator and the place of the designator. The zone field "t"
    // is left out of both expected texts, with seconds or without.
    const struct
    {
        const char *name;
        const char *longTimeFormat; // nullptr: the fixture's own
        bool english;
        const char *withSeconds;
        const char *withoutSeconds;
    } cases[] = {
        {"English 12-hour", nullptr, true, "2:30:15 PM", "2:30 PM"},
        {"24-hour with zeros", "hh:mm:ss", true, "14:30:15", "14:30"},
        {"with a time zone", "h:mm:ss AP t", true, "2:30:15 PM", "2:30 PM"},
        {"comma-decimal 24-hour", nullptr, false, "14:30:15", "14:30"},
        {"dotted", "H.mm.ss", false, "14.30.15", "14.30"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TPinnedServices pinnedHere(c.english ? PinnedFormats::English() : PinnedFormats::CommaDecimal());
        // Only the long format is replaced; the remaining settings stay those of the chosen
        // fixture.
        if (c.longTimeFormat)
            pinnedHere.formats().LongTimeFormat = QString::fromLatin1(c.longTimeFormat);
        TVexTime t(nullptr, QString(), 2, pinnedHere.get());
        FillValues(t, {HalfPastTwoPM, std::nullopt});
        EXPECT_EQ(t.GetAsString(1), QString::fromLatin1(c.withSeconds));
        // The second argument decides whether GetDisplayText shows seconds; the same stored angle
        // is then read both ways.
        pinnedHere.setEditor(2, true);
        EXPECT_EQ(t.GetDisplayText(1), QString::fromLatin1(c.withSeconds));
        pinnedHere.setEditor(2, false);
        EXPECT_EQ(t.GetDisplayText(1), QString::fromLatin1(c.withoutSeconds));
        EXPECT_EQ(t.GetDisplayText(2), QString());
        EXPECT_EQ(t.GetAsString(2), QString());
    }
}

TEST_F(VexTimeTest, MorningTimeWithoutSecondsOnATwoDigitClock)
{
    // Seconds are switched off from construction here, without a call to setEditor. The "hh" field
    // must keep its leading zero once the seconds are gone.
    TPinnedServices pinnedHere(PinnedFormats::English(), TPinnedServices::PinnedNow, 2, false);
    pinnedHere.formats().LongTimeFormat = QStringLiteral("hh:mm:ss");
    TVexTime t(nullptr, QString(), 1, pinnedHere.get());
    FillValues(t, {HalfPastSix});
    EXPECT_EQ(t.GetDisplayText(1), QStringLiteral("06:30"));
}

TEST_F(VexTimeTest, TypedTimes)
{
    // Bare digits are split by length: "7" is an hour, 7 x 15 = 105; "0730" adds 30 minutes for
    // 112.5; "073015" adds 15/240 for 112.5625. "24:00" wraps to 0, the same angle as "0:00".
    const struct
    {
        const char *text;
        std::optional<double> angle;
    } cases[] = {
        {"7", 105}, {"0730", 112.5}, {"073015", 112.5625}, {"7:30", 112.5}, {"24:00", 0}, {"0:00", 0},
        {"2:30 PM", 217.5}, {"", std::nullopt}, {"abc", std::nullopt},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        TVexTime t(nullptr, QString(), 1, services());
        t.SetAsString(1, QString::fromLatin1(c.text));
        if (c.angle)
            EXPECT_ANGLE_NEAR(t.GetRawValue(1), *c.angle, 1e-9);
        else
            EXPECT_TRUE(t.IsMissing(1));
    }
}

TEST_F(VexTimeTest, FilterValueShowsAsATime)
{
    TVexTime t(nullptr, QString(), 0, services());
    // The filter value is a raw angle like the stored ones, and its text follows the long time
    // format, seconds included.
    t.SetFilterValueRaw(HalfPastTwoPM);
    EXPECT_EQ(t.GetFilterValueText(), QStringLiteral("2:30:15 PM"));
}

TEST_F(VexTimeTest, TextsAreReadAsTimes)
{
    TTextVariableStub labels(services(), QStringLiteral("Clock"));
    // One case for each outcome: a readable time, a text that is no time, a missing case and a
    // blank one. Blank stays blank instead of turning missing.
    labels.setCases({QStringLiteral("06:30"), QStringLiteral("noon"), std::nullopt, QStringLiteral("<blank>")});
    TVexTime t(nullptr, QString(), 0, services());
    t.Assign(labels);
    EXPECT_ANGLE_NEAR(t.GetRawValue(1), HalfPastSix, 1e-9);
    EXPECT_TRUE(t.IsMissing(2));
    EXPECT_TRUE(t.IsMissing(3));
    EXPECT_TRUE(t.IsBlank(4));
    // One message covers the whole conversion. The assertion stops the test on any other count,
    // since the next check reads the first message.
    ASSERT_EQ(host.ui().messages().size(), 1);
    EXPECT_EQ(host.ui().messages()[0].text,
              QStringLiteral("Error converting data\r\n\r\nSome data in variable 'Clock' could not be converted to "
                             "valid times. These have been replaced with missing values. Choose Edit|Undo if this is "
                             "not acceptable. \r\n\r\nAlso check that the time settings in the Windows Control Panel "
                             "(Regional Settings) match those used in this file."));
}

TEST_F(VexTimeTest, TimesBecomeAnglesUnchanged)
{
    TVexTime t(nullptr, QStringLiteral("Arrival"), 0, services());
    FillValues(t, {HalfPastSix, BlankValue});
    TVexAngles a(nullptr, QString(), 0, services());
    a.Assign(t);
    // Compared exactly, without a tolerance: both kinds hold the same angle, so nothing is
    // recalculated on the way.
    EXPECT_EQ(a.GetRawValue(1), HalfPastSix);
    EXPECT_TRUE(a.IsBlank(2));
    EXPECT_EQ(a.GetName(), QStringLiteral("Arrival"));
}

} // namespace

/*
 * Checks how the type of a variable is guessed from one piece of text. The same text is tried
 * under two format settings, because decimal sign, date order and day or month names decide what
 * it can be; text that fits nothing becomes a label.
 */
#include "VariableTestSupport.h"

#include "variables/VexVariable.h"

#include <gtest/gtest.h>

namespace {

struct TGuessCase
{
    const char *text;
    TVexVarType english;
    TVexVarType commaDecimal;
};

// Both fixtures: English (M/d/yyyy, "." decimal, English names) and the
// comma-decimal one (d.M.yyyy, "," decimal, German names). The reference
// year places two-digit years.
TEST(GuessTypeTest, FirstMatchingTestDecides)
{
    // Numbers from 0 to 360 count as angles, and others, such as 450, -5 or 1e3 (1000), as linear.
    // "inf" is a label, not a number. "Mo" gives a weekday in both settings, though it also begins
    // some month names.
    const TGuessCase cases[] = {
        {"45", vtAngles, vtAngles},
        {"360", vtAngles, vtAngles},
        {"0", vtAngles, vtAngles},
        {"450", vtLinear, vtLinear},
        {"-5", vtLinear, vtLinear},
        {"45.5", vtAngles, vtLabel},   // "." groups thousands in the second fixture: refused
        {"45,5", vtLabel, vtAngles},
        {"1e3", vtLinear, vtLinear},
        {"NE", vtCompass, vtCompass},
        {"nne", vtCompass, vtCompass},
        {"3/14/2024", vtDate, vtLabel},
        {"14.3.2024", vtLabel, vtDate},
        {"12:30", vtTime, vtTime},
        {"7:05:09", vtTime, vtTime},
        {"Mon", vtDayOfWeek, vtDayOfWeek}, // "Montag"
        {"Mo", vtDayOfWeek, vtDayOfWeek},
        {"Sonntag", vtLabel, vtDayOfWeek},
        {"Mar", vtMonthOfYear, vtLabel},
        {"Dez", vtLabel, vtMonthOfYear},
        {"Xyz", vtLabel, vtLabel},
        {"", vtLabel, vtLabel},
        {"inf", vtLabel, vtLabel},
    };
    const FormatSettings english = PinnedFormats::English();
    const FormatSettings comma = PinnedFormats::CommaDecimal();
    for (const TGuessCase &c : cases) {
        SCOPED_TRACE(c.text);
        const QString text = QString::fromLatin1(c.text);
        EXPECT_EQ(GuessTypeFromText(text, english, 2025), c.english);
        EXPECT_EQ(GuessTypeFromText(text, comma, 2025), c.commaDecimal);
    }
}

TEST(GuessTypeTest, ServicesGiveTheFormatsAndTheYear)
{
    TPinnedServices pinned(PinnedFormats::CommaDecimal());
    // This overload takes formats and reference year from the services. Both texts depend on that:
    // "12,5" is a number only where the comma is the decimal sign.
    EXPECT_EQ(GuessTypeFromText(QStringLiteral("1.3.2024"), *pinned.get()), vtDate);
    EXPECT_EQ(GuessTypeFromText(QStringLiteral("12,5"), *pinned.get()), vtAngles);
}

} // namespace

/*
 * Checks how variants holding a double, an integer or a text are classed as missing or blank, and
 * how they convert to numbers and text. Conversions take their notation from the FormatSettings
 * passed in, so English and decimal-comma settings can be tried side by side. Text that is no
 * number raises EConvertError instead of yielding a marker.
 */
#include "variables/VexVariant.h"

#include "base/MissingMarkers.h"
#include "PinnedFormats.h"
#include "base/VexExceptions.h"

#include <gtest/gtest.h>

namespace {

TEST(VexVariantTest, MarkersAreRecognisedOnTheNumericAlternativesOnly)
{
    const struct
    {
        const char *name;
        TVexVariant value;
        bool missing;
        bool blank;
    } cases[] = {
        {"MissingValue", MissingValue, true, false},
        {"MissingInt as double", double(MissingInt), true, false},
        {"MissingInt", MissingInt, true, false},
        {"BlankValue", BlankValue, false, true},
        {"BlankInt", BlankInt, false, true},
        {"BlankInt as double", double(BlankInt), false, true},
        {"zero", 0.0, false, false},
        {"text of MissingInt", QStringLiteral("2147483646"), false, false},
        {"text of BlankValue", QStringLiteral("1.7E38"), false, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(IsMissingVariant(c.value), c.missing);
        EXPECT_EQ(IsBlankVariant(c.value), c.blank);
    }
}

TEST(VexVariantTest, TextsConvertInTheNotationOfTheFormats)
{
    const FormatSettings english = PinnedFormats::English();
    const FormatSettings comma = PinnedFormats::CommaDecimal();
    EXPECT_EQ(VariantToDouble(QStringLiteral("2.5"), english), 2.5);
    EXPECT_EQ(VariantToDouble(QStringLiteral("2,5"), comma), 2.5);
    EXPECT_EQ(VariantToText(2.5, comma), QStringLiteral("2,5"));
    EXPECT_EQ(VariantToText(std::int32_t(-7), english), QStringLiteral("-7"));
    EXPECT_EQ(VariantToText(1e20, english), QStringLiteral("1E20"));
    // Halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4. A text is rounded in the same
    // way, so "-2.5" gives -2.
    EXPECT_EQ(VariantToInt(2.5, english), 2);
    EXPECT_EQ(VariantToInt(3.5, english), 4);
    EXPECT_EQ(VariantToInt(QStringLiteral("-2.5"), english), -2);
}

TEST(VexVariantTest, TextThatIsNoNumberRefusesToConvert)
{
    const FormatSettings english = PinnedFormats::English();
    // Common C++ parsers accept "inf" and "nan", so these need a refusal of their own. "1,000.5"
    // shows that a thousands separator is not skipped.
    for (const char *text : {"abc", "", "inf", "nan", "1,000.5"}) {
        SCOPED_TRACE(text);
        try {
            VariantToDouble(QString::fromLatin1(text), english);
            FAIL() << "no error";
        } catch (const EConvertError &e) {
            EXPECT_EQ(e.message(), QStringLiteral("Could not convert variant of type (String) into type (Double)"));
        }
    }
    // 3e10 is beyond the 32-bit limit of 2147483647, and raises rather than wrapping.
    EXPECT_THROW(VariantToInt(3e10, english), EConvertError);
}

} // namespace

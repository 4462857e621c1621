/*
 * Checks the choice between UTF-8 and Windows-1252, which is made for a string as a whole.
 * Decoding takes valid UTF-8 as such and otherwise reads each byte as Windows-1252; encoding
 * prefers Windows-1252 and turns to UTF-8 when a character does not fit.
 */
#include "Text8Codec.h"

#include <gtest/gtest.h>

namespace {

struct DecodeCase
{
    const char *name;
    QByteArray bytes;
    QString expected;
};

} // namespace

// The euro case splits its literal before "5" because a hex escape would otherwise take that digit
// in as well.
TEST(Text8Codec, DecodesPerString)
{
    // Expected characters from the Windows-1252 code chart (unicode.org,
    // MAPPINGS/VENDORS/MICSFT/WINDOWS/CP1252.TXT).
    const DecodeCase cases[] = {
        {"plain ASCII", "North 12.5", QStringLiteral("North 12.5")},
        {"UTF-8 degree sign", "12\xC2\xB0", QStringLiteral("12\u00B0")},
        {"UTF-8 three-byte euro", "\xE2\x82\xAC" "5", QStringLiteral("\u20AC5")},
        {"1252 degree sign", "12\xB0", QStringLiteral("12\u00B0")},
        {"1252 euro and quotes", "\x80 \x93x\x94", QStringLiteral("\u20AC \u201Cx\u201D")},
        {"1252 undefined byte stays a control", "\x81", QString(QChar(0x81))},
        {"truncated UTF-8 is 1252", "a\xC3", QStringLiteral("a\u00C3")},
        {"overlong UTF-8 is 1252", "\xC0\xAF", QStringLiteral("\u00C0\u00AF")},
        {"encoded surrogate is 1252", "\xED\xA0\x80", QStringLiteral("\u00ED\u00A0\u20AC")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Text8::Decode(c.bytes), c.expected);
    }
}

TEST(Text8Codec, EncodesAs1252WhenEveryCharacterFits)
{
    // One byte per character: U+20AC gives 80, U+00B0 gives B0 and U+0178 gives 9F.
    EXPECT_EQ(Text8::Encode(QStringLiteral("\u20AC\u00B0\u0178")), QByteArray("\x80\xB0\x9F"));
    // A Greek letter has no Windows-1252 byte, so the whole string goes as UTF-8.
    EXPECT_EQ(Text8::Encode(QStringLiteral("\u00B0\u03B8")), QByteArray("\xC2\xB0\xCE\xB8"));
}

TEST(Text8Codec, EveryByteRoundTripsThrough1252)
{
    QByteArray all;
    // The counter is an int because an unsigned char would wrap at 255 and never end the loop.
    for (int b = 0; b < 256; ++b)
        all.append(static_cast<char>(b));
    const QString text = Text8::FromWindows1252(all);
    EXPECT_TRUE(Text8::FitsWindows1252(text));
    EXPECT_EQ(Text8::ToWindows1252(text), all);
}

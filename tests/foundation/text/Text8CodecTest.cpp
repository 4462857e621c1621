#include "text/Text8Codec.h"

#include <QList>
#include <QStringList>

#include <gtest/gtest.h>

namespace {

struct DecodeCase
{
    const char *name;
    QByteArray bytes;
    QString expected;
};

} // namespace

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
    EXPECT_EQ(Text8::Encode(QStringLiteral("\u20AC\u00B0\u0178")), QByteArray("\x80\xB0\x9F"));
    // A Greek letter has no Windows-1252 byte, so the whole string goes as UTF-8.
    EXPECT_EQ(Text8::Encode(QStringLiteral("\u00B0\u03B8")), QByteArray("\xC2\xB0\xCE\xB8"));
}

TEST(Text8Codec, EveryByteRoundTripsThrough1252)
{
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all.append(static_cast<char>(b));
    const QString text = Text8::FromWindows1252(all);
    EXPECT_TRUE(Text8::FitsWindows1252(text));
    EXPECT_EQ(Text8::ToWindows1252(text), all);
}

TEST(Text8Codec, EncodedTextDecodesToTheSameText)
{
    // Texts whose Windows-1252 bytes would also be well-formed UTF-8: written as
    // 1252 they would read back as other characters ("\u00C3\u00A9" as "\u00E9").
    const QString cases[] = {
        QStringLiteral("\u00C3\u00A9"),                 // C3 A9
        QStringLiteral("Site \u00C2\u00B0 north"),      // C2 B0 inside a line
        QStringLiteral("\u00E2\u201A\u00AC"),           // E2 82 AC, the UTF-8 of the euro sign
        QStringLiteral("\u00C3\u00A9 \u00FF"),          // invalid as a whole, valid in part
        QStringLiteral("caf\u00E9 12\u00B0"),           // ordinary 1252 text
    };
    for (const QString &text : cases) {
        SCOPED_TRACE(text.toStdString());
        const QByteArray bytes = Text8::Encode(text);
        EXPECT_EQ(Text8::Decode(bytes), text);
        // A reader that decodes one blank-separated token at a time gets the same words.
        const QList<QByteArray> tokens = bytes.split(' ');
        const QStringList words = text.split(QLatin1Char(' '));
        ASSERT_EQ(tokens.size(), words.size());
        for (qsizetype i = 0; i < tokens.size(); ++i)
            EXPECT_EQ(Text8::Decode(tokens[i]), words[i]);
    }
    // Text that needs no UTF-8 stays in single bytes.
    EXPECT_EQ(Text8::Encode(QStringLiteral("caf\u00E9 12\u00B0")), QByteArray("caf\xE9 12\xB0"));
}

TEST(Text8Codec, EveryTwoAndThreeCharacterTextRoundTrips)
{
    // Every pair of characters from the upper half of the code page, and every
    // three-character text that starts with a three-byte UTF-8 lead byte.
    QByteArray all;
    for (int b = 0x80; b < 0x100; ++b)
        all.append(static_cast<char>(b));
    const QString upper = Text8::FromWindows1252(all);
    for (const QChar a : upper) {
        for (const QChar b : upper) {
            const QString text = QString(a) + b;
            ASSERT_EQ(Text8::Decode(Text8::Encode(text)), text) << int{a.unicode()} << " " << int{b.unicode()};
        }
    }
    for (int lead = 0xE0; lead <= 0xEF; ++lead) {
        for (const QChar b : upper.mid(0, 0x40)) {
            for (const QChar c : upper.mid(0, 0x40)) {
                const QString text = QString(QChar(lead)) + b + c;
                ASSERT_EQ(Text8::Decode(Text8::Encode(text)), text)
                    << lead << " " << int{b.unicode()} << " " << int{c.unicode()};
            }
        }
    }
}

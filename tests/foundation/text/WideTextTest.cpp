#include "text/WideText.h"

#include "QStringPrinter.h"

#include <gtest/gtest.h>

#include <QStringEncoder>

namespace {

QByteArray Encoded(const QString &Text, QStringConverter::Encoding Encoding, bool Mark)
{
    QStringEncoder encode(Encoding, Mark ? QStringConverter::Flag::WriteBom : QStringConverter::Flag::Default);
    return encode(Text);
}

} // namespace

TEST(WideTextTest, EncodingByMarkOrByTheNulBytesBesideTheCharacters)
{
    const QString text = QString::fromUtf8("Heading;Speed\r\n10;3,5 Ω\r\n");
    const struct
    {
        const char *Name;
        QStringConverter::Encoding Encoding;
        bool Mark;
    } cases[] = {
        {"Utf16LEMark", QStringConverter::Utf16LE, true}, {"Utf16BEMark", QStringConverter::Utf16BE, true},
        {"Utf32LEMark", QStringConverter::Utf32LE, true}, {"Utf32BEMark", QStringConverter::Utf32BE, true},
        {"Utf16LE", QStringConverter::Utf16LE, false},    {"Utf16BE", QStringConverter::Utf16BE, false},
        {"Utf32LE", QStringConverter::Utf32LE, false},    {"Utf32BE", QStringConverter::Utf32BE, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        const QByteArray bytes = Encoded(text, c.Encoding, c.Mark);
        const std::optional<WideText::TEncoding> wide = WideText::EncodingOf(bytes);
        ASSERT_TRUE(wide.has_value());
        EXPECT_EQ(wide->Encoding, c.Encoding);
        EXPECT_EQ(wide->MarkBytes, c.Mark ? (bytes.size() - Encoded(text, c.Encoding, false).size()) : 0);
        EXPECT_EQ(WideText::DecodeHead(bytes), text);
    }
}

TEST(WideTextTest, EightBitTextAndBinaryDataAreNoWideText)
{
    const struct
    {
        const char *Name;
        QByteArray Bytes;
    } cases[] = {
        {"Ascii", "Heading;Speed\r\n10;3.5\r\n"},
        {"Utf8", "Nestz\xC3\xA4hlung;\xCE\xA9\r\n"},
        {"Windows1252", "Nestz\xE4hlung;\xB0\r\n"},
        {"Empty", ""},
        // NUL bytes without the pattern of wide text: a workbook's header.
        {"Binary", QByteArray::fromHex("d0cf11e0a1b11ae10000000000000000000000000000000000003e000300feff0900")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_FALSE(WideText::EncodingOf(c.Bytes).has_value());
        EXPECT_EQ(WideText::DecodeHead(c.Bytes), QString::fromLatin1(c.Bytes));
    }
}

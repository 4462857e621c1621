/*
 * Checks conversion between single-byte code pages and QString, both ways, and which code pages
 * are available at all. Decode and Encode still return a result when a character has no
 * counterpart: they put a replacement in its place and report the loss through a bool pointer.
 */
#include "text/CodePages.h"

#include "QStringPrinter.h"

#include <gtest/gtest.h>

// Expected characters and bytes: Python 3's codecs, which follow the
// published mapping tables, e.g. bytes([0x80, 0x9F]).decode('cp866') and
// 'Ł'.encode('cp852').
TEST(CodePages, DecodeByTheTableOfTheCodePage)
{
    // An undefined byte becomes U+FFFD and sets the flag, and decoding goes on behind it: 41 98 4A
    // in cp1251 gives A, U+FFFD, J.
    const struct
    {
        const char *Name;
        int CodePage;
        QByteArray Bytes;
        QString Expected;
        bool Unmapped;
    } cases[] = {
        {"cp866 edges of the upper half", 866, QByteArray::fromHex("809fa0ff"), QStringLiteral("АЯа\u00A0"), false},
        {"Mac Roman", 10000, QByteArray::fromHex("8ed5"), QStringLiteral("é’"), false},
        {"ASCII is ASCII in every code page", 437, "Nord 12.5", QStringLiteral("Nord 12.5"), false},
        // 0x98 is the one byte cp1251 leaves undefined; cp1252 leaves 0x81 undefined.
        {"cp1251 undefined byte", 1251, QByteArray::fromHex("41984a"), QStringLiteral("A\uFFFDJ"), true},
        {"cp1252 undefined byte", 1252, QByteArray::fromHex("81"), QStringLiteral("\uFFFD"), true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        bool unmapped = false;
        EXPECT_EQ(CodePages::Decode(c.Bytes, c.CodePage, &unmapped), c.Expected);
        EXPECT_EQ(unmapped, c.Unmapped);
    }
}

TEST(CodePages, EncodeWritesQuestionMarksForWhatTheCodePageLacks)
{
    // U+1F600 takes two UTF-16 units in a QString but must give one question mark, so "a" with it
    // encodes to two bytes, not three. Fits has to agree with the flag from Encode in every case.
    const struct
    {
        const char *Name;
        int CodePage;
        QString Text;
        QByteArray Expected;
        bool Lost;
    } cases[] = {
        {"cp852 L with stroke", 852, QStringLiteral("Łódź"), QByteArray::fromHex("9da264ab"), false},
        {"cp437 omega", 437, QStringLiteral("Ω"), QByteArray::fromHex("ea"), false},
        {"cp437 lacks the euro", 437, QStringLiteral("€5"), "?5", true},
        {"a character beyond the BMP is one question mark", 1252, QStringLiteral("a\U0001F600"), "a?", true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        bool lost = false;
        EXPECT_EQ(CodePages::Encode(c.Text, c.CodePage, &lost), c.Expected);
        EXPECT_EQ(lost, c.Lost);
        EXPECT_EQ(CodePages::Fits(c.Text, c.CodePage), !c.Lost);
    }
}

TEST(CodePages, OnlySingleByteCodePagesAreHeld)
{
    for (const int page : {437, 850, 852, 866, 1250, 1251, 1252, 1253, 10000})
        EXPECT_TRUE(CodePages::IsHeld(page)) << page;
    // Shift-JIS, GBK, Korean and Big5 are multi-byte; 0 names none.
    for (const int page : {0, 932, 936, 949, 950})
        EXPECT_FALSE(CodePages::IsHeld(page)) << page;
}

#include "storage/AnsiTextStream.h"
#include "storage/BlockTokenReader.h"
#include "TempFolder.h"

#include <QBuffer>

#include <gtest/gtest.h>

#include <random>

namespace {

struct TReadToken
{
    QByteArray Bytes;
    bool Quoted = false;
    bool operator==(const TReadToken &) const = default;
};

std::ostream &operator<<(std::ostream &Out, const TReadToken &Token)
{
    return Out << (Token.Quoted ? "quoted " : "") << '[' << Token.Bytes.toPercentEncoding().constData() << ']';
}

QList<TReadToken> BlockTokens(const QByteArray &Bytes, qsizetype BlockSize, qsizetype Skip = 0)
{
    QByteArray data = Bytes;
    QBuffer device(&data);
    device.open(QIODevice::ReadOnly);
    device.seek(Skip);
    TBlockTokenReader reader(device, QStringLiteral("in.txt"), BlockSize);
    QList<TReadToken> tokens;
    TBlockTokenReader::TToken token;
    while (reader.Next(token))
        tokens << TReadToken{token.Bytes(), token.Quoted};
    return tokens;
}

// The byte-wise stream's tokens; the empty unquoted token it gives when only
// separators are left is the end, not a token.
QList<TReadToken> StreamTokens(const QString &Path)
{
    TAnsiTextStream stream(Path, fmOpenRead);
    QList<TReadToken> tokens;
    while (!stream.EndOfStream()) {
        TReadToken token;
        stream.ReadToken(token.Bytes, token.Quoted);
        if (token.Bytes.isEmpty() && !token.Quoted)
            break;
        tokens << token;
    }
    return tokens;
}

const qsizetype BlockSizes[] = {1, 2, 3, 5, 4096};

TEST(BlockTokenReaderTest, TokensFollowTheStreamRulesAtEveryBlockSize)
{
    const struct {
        const char *name;
        QByteArray bytes;
        QList<TReadToken> tokens;
    } cases[] = {
        {"quoted with blank, then after a tab", "  \"two words\"\tx", {{"two words", true}, {"x", false}}},
        {"tab inside quotes is dropped", "\"a\tb\"", {{"ab", true}}},
        {"empty quoted token", "\"\"", {{"", true}}},
        {"quote inside an unquoted token", "ab\"c", {{"ab\"c", false}}},
        {"quoted token ends at a line end", "\"abc\ndef", {{"abc", true}, {"def", false}}},
        {"CR right after the opening quote", "\"\rx", {{"\r", true}, {"x", false}}},
        {"tab right after the opening quote is kept", "\"\tb\tc\"", {{"\tbc", true}}},
        {"blank right after the opening quote", "\" a\" b", {{" a", true}, {"b", false}}},
        {"control bytes inside a token", QByteArray("a\x01\x02" "b c"), {{"ab", false}, {"c", false}}},
        {"device ends after the opening quote", "x \"", {{"x", false}, {"", true}}},
        {"8-bit bytes are text", "\xe9t\xe9 \x80", {{"\xe9t\xe9", false}, {"\x80", false}}},
        {"only separators", " \t\r\n\x01", {}},
        {"empty device", "", {}},
        {"line ends of every kind", "1\r\n2\n3\r4", {{"1", false}, {"2", false}, {"3", false}, {"4", false}}},
        {"unquoted dot and quoted dot", ". \".\"", {{".", false}, {".", true}}},
    };
    for (const auto &c : cases) {
        for (const qsizetype block : BlockSizes) {
            SCOPED_TRACE(testing::Message() << c.name << ", block of " << block);
            EXPECT_EQ(BlockTokens(c.bytes, block), c.tokens);
        }
    }
}

// Random texts over the bytes that matter to the rules, read by both
// readers: the same tokens, whatever the block size.
TEST(BlockTokenReaderTest, TokensEqualTheByteWiseStreamsOnRandomTexts)
{
    const char alphabet[] = {'a', '1', '.', '"', ' ', '\t', '\r', '\n', '\x01', '\x1f', '\x80', '\xff'};
    std::mt19937 rng(2024);
    std::uniform_int_distribution<int> pick(0, int(sizeof alphabet) - 1);
    std::uniform_int_distribution<int> length(0, 40);
    TTempFolder folder;
    for (int n = 0; n < 400; ++n) {
        QByteArray text;
        const int size = length(rng);
        for (int i = 0; i < size; ++i)
            text += alphabet[pick(rng)];
        const QList<TReadToken> expected = StreamTokens(folder.writeFile(QStringLiteral("r.txt"), text));
        for (const qsizetype block : BlockSizes) {
            SCOPED_TRACE(testing::Message() << '[' << text.toPercentEncoding().constData() << "], block of " << block);
            ASSERT_EQ(BlockTokens(text, block), expected);
        }
    }
}

TEST(BlockTokenReaderTest, ReadingStartsAtTheDevicePositionAndCountsWhatItTook)
{
    QByteArray data = "skip me\r\n12 \"ab\"  x";
    QBuffer device(&data);
    device.open(QIODevice::ReadOnly);
    device.seek(9);
    TBlockTokenReader reader(device, QStringLiteral("in.txt"), 4);
    EXPECT_EQ(reader.Position(), 9);
    TBlockTokenReader::TToken token;
    ASSERT_TRUE(reader.Next(token));
    EXPECT_EQ(token.View(), "12");
    // The separator that ended the token is taken with it.
    EXPECT_EQ(reader.Position(), 12);
    ASSERT_TRUE(reader.Next(token));
    EXPECT_EQ(token.View(), "ab");
    EXPECT_EQ(reader.Position(), 16);
    ASSERT_TRUE(reader.Next(token));
    EXPECT_EQ(token.View(), "x");
    EXPECT_FALSE(reader.Next(token));
    EXPECT_EQ(reader.Position(), data.size());
}

TEST(BlockTokenReaderTest, TokenLongerThanTheBlockIsWhole)
{
    const QByteArray word(10000, 'w');
    const QList<TReadToken> tokens = BlockTokens("a " + word + " \"" + word + " " + word + "\"", 16);
    ASSERT_EQ(tokens.size(), 3);
    EXPECT_EQ(tokens[1].Bytes, word);
    EXPECT_EQ(tokens[2].Bytes, word + " " + word);
}

} // namespace

/*
 * Pins down how TAnsiTextStream splits bytes into lines and tokens and which bytes it writes.
 * Input is written to a file in a temporary folder and read through a stream opened on it, so the
 * tables can state raw bytes and expected items side by side. Line and token reads share one
 * position in the stream, and what ended one read decides where the next begins.
 */
#include "storage/AnsiTextStream.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

namespace {

// Collects items until the end of the stream, so the lists also show when the end is reached:
// "abc\r\n" gives one line, not a second empty one, and an empty file gives none. The loop ends
// only if each read moves the stream forward.
QList<QByteArray> ReadAll(const QByteArray &bytes, bool tokens)
{
    TTempFolder folder;
    const QString path = folder.writeFile(QStringLiteral("in.txt"), bytes);
    TAnsiTextStream stream(path, fmOpenRead);
    QList<QByteArray> items;
    while (!stream.EndOfStream()) {
        QByteArray item;
        if (tokens)
            stream.ReadToken(item);
        else
            stream.ReadLine(item);
        items << item;
    }
    return items;
}

// A line end is one CR or LF plus at most one more such byte, in any mix, taken from the left. In
// "a\r\n\nb" the CR LF closes "a" and the remaining LF closes an empty line, while in "b\n\nc"
// both LFs form one end and no empty line appears.
TEST(AnsiTextStreamTest, ReadLineTakesOneLineEndOfEitherKindOrPair)
{
    const struct {
        const char *name;
        QByteArray bytes;
        QList<QByteArray> lines;
    } cases[] = {
        {"LF LF is one line end", "a\r\nb\n\nc", {"a", "b", "c"}},
        {"CR LF CR LF keeps the empty line", "a\r\n\r\nb", {"a", "", "b"}},
        {"lone CR", "a\rb", {"a", "b"}},
        {"LF CR", "a\n\rb", {"a", "b"}},
        {"CR CR", "a\r\rb", {"a", "b"}},
        {"CR LF then LF gives one empty line", "a\r\n\nb", {"a", "", "b"}},
        {"no final line end", "abc", {"abc"}},
        {"final line end", "abc\r\n", {"abc"}},
        {"tabs and blanks stay", " a\tb ", {" a\tb "}},
        {"empty file", "", {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ReadAll(c.bytes, false), c.lines);
    }
}

// A quote opens quoted text only at the start of a token, and a line end closes the token even
// without a second quote. Control bytes inside a token are dropped, but the byte right after the
// opening quote is kept: in "\"\rx" the CR is the token's text and also ends it, so "x" is the
// next token.
TEST(AnsiTextStreamTest, ReadTokenSplitsAtBlanksAndKeepsQuotedText)
{
    const struct {
        const char *name;
        QByteArray bytes;
        QList<QByteArray> tokens;
    } cases[] = {
        {"quoted with blank, then after a tab", "  \"two words\"\tx", {"two words", "x"}},
        {"tab inside quotes is dropped", "\"a\tb\"", {"ab"}},
        {"empty quoted token", "\"\"", {""}},
        {"quote inside an unquoted token", "ab\"c", {"ab\"c"}},
        {"quoted token ends at a line end", "\"abc\ndef", {"abc", "def"}},
        {"CR right after the opening quote", "\"\rx", {"\r", "x"}},
        {"blank right after the opening quote", "\" a\" b", {" a", "b"}},
        {"control byte inside a token", QByteArray("a\x01" "b c"), {"ab", "c"}},
        {"stream ends after the opening quote", "x \"", {"x", ""}},
        {"8-bit bytes are text", "\xe9t\xe9 \x80", {"\xe9t\xe9", "\x80"}},
        {"line ends between tokens", "1 2\r\n3", {"1", "2", "3"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ReadAll(c.bytes, true), c.tokens);
    }
}

// A quoted "." is a text and an unquoted one a missing value: the reader
// tells the two apart, and reads each token's text the same either way.
TEST(AnsiTextStreamTest, ReadTokenTellsWhetherTheTokenWasQuoted)
{
    TTempFolder folder;
    const QString path = folder.writeFile(QStringLiteral("in.txt"), ". \".\" \"\" x\"y \"a b\"\r\n\"");
    TAnsiTextStream stream(path, fmOpenRead);
    const struct
    {
        const char *token;
        bool quoted;
    } expected[] = {{".", false}, {".", true}, {"", true}, {"x\"y", false}, {"a b", true}, {"", true}};
    for (const auto &e : expected) {
        SCOPED_TRACE(e.token);
        QString token;
        // Starts as the opposite of the expected value, so a call that leaves the flag untouched
        // fails.
        bool quoted = !e.quoted;
        stream.ReadToken(token, quoted);
        EXPECT_EQ(token, QString::fromLatin1(e.token));
        EXPECT_EQ(quoted, e.quoted);
    }
    EXPECT_TRUE(stream.EndOfStream());
    // Reading past the end must overwrite both outputs, hence the stale text and the true flag
    // beforehand.
    QByteArray token = "stale";
    bool quoted = true;
    stream.ReadToken(token, quoted);
    EXPECT_EQ(token, QByteArray());
    EXPECT_FALSE(quoted);
}

TEST(AnsiTextStreamTest, TokenAndLineReadsMixOnOneStream)
{
    TTempFolder folder;
    const QString path = folder.writeFile(QStringLiteral("in.txt"), "3 \"Title here\"\nrest of line\nlast");
    TAnsiTextStream stream(path, fmOpenRead);
    QByteArray token, line;
    stream.ReadToken(token);
    EXPECT_EQ(token, "3");
    stream.ReadToken(token);
    EXPECT_EQ(token, "Title here");
    // The token's terminator was its closing quote, so the line end follows.
    stream.ReadLine(line);
    EXPECT_EQ(line, "");
    stream.ReadLine(line);
    EXPECT_EQ(line, "rest of line");
    stream.ReadToken(token);
    EXPECT_EQ(token, "last");
    EXPECT_TRUE(stream.EndOfStream());
    // At the end of the stream the read still clears its output, which held "rest of line" until
    // now.
    stream.ReadLine(line);
    EXPECT_EQ(line, "");
}

TEST(AnsiTextStreamTest, WritesTextWithCrLfLineEnds)
{
    TTempFolder folder;
    const QString path = folder.filePath(QStringLiteral("out.txt"));
    {
        TAnsiTextStream stream(path, fmCreate);
        // A null string still gets its line end here, while the WriteRaw after it adds no bytes.
        stream.WriteLine(QString());
        stream.WriteRaw(QString());
        stream.WriteStr(QStringLiteral("Gr\u00f6\u00dfe"));
        stream.NewLine();
        stream.WriteLine(QStringLiteral("\u65e5\u672c"));
        stream.WriteRaw(QByteArray("x\ty"));
        stream.Commit();
    }
    // The encoding is chosen per string: the first text fits single bytes (f6, df), the second
    // does not and is stored as UTF-8. The literal is split before "e" because a hex escape would
    // otherwise take that letter as another digit.
    EXPECT_EQ(TTempFolder::readFile(path), QByteArray("\r\nGr\xf6\xdf" "e\r\n\xe6\x97\xa5\xe6\x9c\xac\r\nx\ty"));

    TAnsiTextStream in(path, fmOpenRead);
    QString line;
    in.ReadLine(line);
    // The first read took the empty line; this one replaces its result with the first text.
    in.ReadLine(line);
    EXPECT_EQ(line, QStringLiteral("Gr\u00f6\u00dfe"));
    in.ReadLine(line);
    EXPECT_EQ(line, QStringLiteral("\u65e5\u672c"));
}

} // namespace

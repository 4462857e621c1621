/*
 * Checks the routines that write strings, string lists, fonts and window placements to a QIODevice
 * and read them back. Written bytes are compared with fixture files, and the same files are then
 * read to see that the values return. The remaining tests feed in damaged or short input: a value
 * that cannot be right must raise EVexDataCorrupt, while a stream that ends inside a field or
 * cannot be written must raise EStreamError. Lengths and counts are four bytes, lowest byte first.
 */
#include "storage/StreamRoutines.h"
#include "base/VexExceptions.h"
#include "settings/WindowPlacement.h"

#include <QBuffer>
#include <QFile>

#include <gtest/gtest.h>

namespace {

// Byte forms written by tests/oracle/stream_fixtures.py with Python's struct.
QByteArray Fixture(const char *name)
{
    QFile file(QStringLiteral(VEX_TEST_ORACLE_DIR "/stream_fixtures/") + QLatin1String(name));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
    return file.readAll();
}

template <typename Writer>
QByteArray Written(Writer write)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    write(buffer);
    return buffer.data();
}

// Keeps the bytes and the device that reads them together. The buffer points at data, so data is
// declared first and destroyed last. Reads through the same object go on from where the one before
// stopped.
struct TReadBuffer
{
    explicit TReadBuffer(const QByteArray &bytes)
        : data(bytes)
    {
        buffer.setBuffer(&data);
        buffer.open(QIODevice::ReadOnly);
    }
    QByteArray data;
    QBuffer buffer;
};

TEST(StreamRoutinesTest, StringsListsAndFontsMatchTheOracleBytes)
{
    EXPECT_EQ(Written([](QIODevice &s) { WriteStreamStr(s, QString()); }), QByteArray(4, '\0'));
    // A null list gives the same four zero bytes as a list with a count of 0.
    EXPECT_EQ(Written([](QIODevice &s) { WriteStreamStrings(s, nullptr); }), QByteArray(4, '\0'));

    const QStringList list{QStringLiteral("Arial"), QString(), QStringLiteral("x y")};
    EXPECT_EQ(Written([&](QIODevice &s) { WriteStreamStrings(s, list); }), Fixture("string_list.bin"));

    TDRVFont font;
    font.Name = QStringLiteral("Arial");
    font.Size = 10;
    font.Color = 255; // not stored
    font.Style = fsBold | fsItalic;
    EXPECT_EQ(Written([&](QIODevice &s) { WriteStreamFont(s, font); }), Fixture("font_arial.bin"));

    TWindowPlacement p{44, 2, 3, -1, -2, -8, -31, 10, 20, 810, 620};
    EXPECT_EQ(Written([&](QIODevice &s) { WriteWindowPlacement(p, &s); }), Fixture("placement.bin"));
}

TEST(StreamRoutinesTest, OracleBytesReadBack)
{
    TReadBuffer lists(Fixture("string_list.bin"));
    // The stale entry must be gone after the read, which shows that the list is replaced and not
    // appended to. The atEnd check shows that the read takes the whole stored form.
    QStringList list{QStringLiteral("stale")};
    ReadStreamStrings(lists.buffer, list);
    EXPECT_EQ(list, (QStringList{QStringLiteral("Arial"), QString(), QStringLiteral("x y")}));
    EXPECT_TRUE(lists.buffer.atEnd());

    TReadBuffer fonts(Fixture("font_arial.bin"));
    TDRVFont font;
    font.Color = 99;
    ReadStreamFont(fonts.buffer, font);
    EXPECT_EQ(font.Name, QStringLiteral("Arial"));
    EXPECT_EQ(font.Size, 10);
    EXPECT_EQ(font.Style, fsBold | fsItalic);
    EXPECT_EQ(font.Color, 99);

    TReadBuffer placements(Fixture("placement.bin"));
    TWindowPlacement p;
    ReadWindowPlacement(&placements.buffer, p);
    EXPECT_EQ(p, (TWindowPlacement{44, 2, 3, -1, -2, -8, -31, 10, 20, 810, 620}));
}

TEST(StreamRoutinesTest, StringTextEndsAtTheFirstZeroByte)
{
    // The length 5 covers "ab", the zero byte and "cd". All five bytes must be consumed although
    // the text ends after two; otherwise the second read would take its length from the middle of
    // the first string. The literals are split because a hex escape would swallow a following a or
    // b as another digit.
    TReadBuffer in(QByteArray("\x05\x00\x00\x00" "ab\0cd" "\x01\x00\x00\x00" "z", 14));
    EXPECT_EQ(ReadStreamStr(in.buffer), QStringLiteral("ab"));
    EXPECT_EQ(ReadStreamStr(in.buffer), QStringLiteral("z"));
}

// A length or count read from a file is checked against what remains before
// any memory is taken for it.
TEST(StreamRoutinesTest, ImpossibleLengthsAndCountsAreCorruptData)
{
    const struct {
        const char *name;
        QByteArray bytes;
    } cases[] = {
        {"negative length", QByteArray("\xff\xff\xff\xff", 4)},
        {"length beyond the end", QByteArray("\x00\x00\x00\x70" "abc", 7)},
        {"length one past the end", QByteArray("\x04\x00\x00\x00" "abc", 7)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TReadBuffer in(c.bytes);
        // The output string must keep its old text when the read throws.
        QString s = QStringLiteral("kept");
        EXPECT_THROW(ReadStreamStr(in.buffer, s), EVexDataCorrupt);
        EXPECT_EQ(s, QStringLiteral("kept"));
    }
    // 1000 strings need at least 4000 bytes after the count.
    TReadBuffer list(QByteArray("\xe8\x03\x00\x00", 4) + QByteArray(4000, '\0'));
    QStringList strings;
    EXPECT_NO_THROW(ReadStreamStrings(list.buffer, strings));
    EXPECT_EQ(strings.size(), 1000);
    // One byte fewer than 1000 four-byte lengths need, so the count alone is enough to refuse the
    // list.
    TReadBuffer shortList(QByteArray("\xe8\x03\x00\x00", 4) + QByteArray(3999, '\0'));
    EXPECT_THROW(ReadStreamStrings(shortList.buffer, strings), EVexDataCorrupt);
}

TEST(StreamRoutinesTest, StreamsThatEndEarlyRaiseReadErrors)
{
    TReadBuffer font(Fixture("font_arial.bin").left(12));
    TDRVFont f;
    EXPECT_THROW(ReadStreamFont(font.buffer, f), EStreamError);
    TReadBuffer placement(Fixture("placement.bin").left(39));
    TWindowPlacement p;
    EXPECT_THROW(ReadWindowPlacement(&placement.buffer, p), EStreamError);
    TReadBuffer length(QByteArray("\x01\x00", 2));
    EXPECT_THROW(ReadStreamStr(length.buffer), EStreamError);
}

TEST(StreamRoutinesTest, FontStyleByteOutsideTheFourFlagsIsCorrupt)
{
    QByteArray bytes = Fixture("font_arial.bin");
    // The style is the last byte of the stored font. The four flags fill the values up to 0x0F, so
    // 0x10 is the lowest value outside them.
    bytes[bytes.size() - 1] = char(0x10);
    TReadBuffer in(bytes);
    TDRVFont font;
    EXPECT_THROW(ReadStreamFont(in.buffer, font), EVexDataCorrupt);
}

TEST(StreamRoutinesTest, WritesThatDoNotCompleteRaise)
{
    // The buffer was never opened, so QIODevice reports the failed write only by its return value;
    // the routine must turn that into an exception.
    QBuffer closed;
    EXPECT_THROW(WriteStreamStr(closed, QStringLiteral("abc")), EStreamError);
}

} // namespace

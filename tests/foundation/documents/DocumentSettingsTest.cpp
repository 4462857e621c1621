/*
 * Checks the text forms of the stored printer and font settings, and the binary block that holds a
 * window's placement, printer name and decimals. Text settings are read leniently, with a fallback
 * for each part that can't be read, while a damaged block raises EVexError. Choosing a printer
 * takes two steps: the text is parsed into an index and a name, which are then matched against the
 * installed printers.
 */
#include "documents/DocumentSettings.h"
#include "documents/WindowStateBlock.h"

#include "base/VexExceptions.h"

#include <QBuffer>

#include <gtest/gtest.h>

namespace {

TEST(DocumentSettingsTest, StoredPrinterTextIsIndexCommaName)
{
    struct Case
    {
        const char *text;
        int index;
        const char *name;
    };
    // Only the first comma separates, so a printer name may itself contain commas. An index that
    // is not a number becomes -1 but the name is kept, and without a comma the whole text is the
    // index.
    const Case cases[] = {
        {"", -1, ""},
        {"2,Office Laser", 2, "Office Laser"},
        {"0,HP,Floor 2", 0, "HP,Floor 2"},
        {"-1,", -1, ""},
        {"x,Printer", -1, "Printer"},
        {"3", 3, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        const TStoredPrinter p = ParseStoredPrinter(QString::fromLatin1(c.text));
        EXPECT_EQ(p.Index, c.index);
        EXPECT_EQ(p.Name, QString::fromLatin1(c.name));
    }
    EXPECT_EQ(StoredPrinterText(2, QStringLiteral("Office Laser")), QStringLiteral("2,Office Laser"));
}

// Every negative printer index means the default printer, not -1 alone: -5
// must never index the list out of range.
TEST(DocumentSettingsTest, EveryNegativePrinterIndexMeansTheDefault)
{
    // Parsing turns any negative index into -1, down to the smallest 32-bit integer. Beta is
    // printer 1 in the list, yet the default 2 is chosen: a negative index rules out the search by
    // name.
    for (const char *text : {"-5,Beta", "-2147483648,Beta", "-1,Beta"}) {
        SCOPED_TRACE(text);
        const TStoredPrinter p = ParseStoredPrinter(QString::fromLatin1(text));
        EXPECT_EQ(p.Index, -1);
        EXPECT_EQ(ChooseStoredPrinter(p, {"Alpha", "Beta", "Gamma"}, 2), 2);
    }
}

TEST(DocumentSettingsTest, StoredPrinterIsFoundByIndexThenByName)
{
    const QStringList printers{"Beta", "Alpha", "Renamed"};
    struct Case
    {
        const char *name;
        TStoredPrinter stored;
        int chosen;
    };
    // The index counts only if the printer there has the stored name; otherwise the name is
    // searched for, and the default 1 is the last resort. An index beyond the list goes straight
    // to the default, so {7, "Beta"} gives 1 although Beta is printer 0.
    const Case cases[] = {
        {"index and name agree", {1, "Alpha"}, 1},
        // Printer 2 is now called otherwise and its name belongs to printer 0.
        {"name moved to printer 0", {2, "Beta"}, 0},
        {"index 7 of three printers", {7, "Beta"}, 1},
        {"name gone", {2, "Gamma"}, 1},
        {"names compare case-sensitively", {0, "beta"}, 1},
        {"default", {-1, ""}, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ChooseStoredPrinter(c.stored, printers, 1), c.chosen);
    }
}

TEST(DocumentSettingsTest, FontTextIsNameSizeAndStyleNumber)
{
    TDRVFont font;
    font.Name = QStringLiteral("Liberation Sans");
    font.Size = 11;
    font.Style = fsBold | fsUnderline;
    // The style number is a sum of bits: bold 1, italic 2, underline 4, so bold and underline give
    // 5.
    EXPECT_EQ(FontSettingText(font), QStringLiteral("Liberation Sans,11,5"));

    struct Case
    {
        const char *text;
        const char *name;
        int size;
        TFontStyles style;
    };
    // The parts fail separately: an unreadable or missing size gives 10 and an unreadable or
    // missing style gives 0, while the other parts are still used.
    const Case cases[] = {
        {"Courier New,12,3", "Courier New", 12, fsBold | fsItalic},
        {"Courier New,big,3", "Courier New", 10, fsBold | fsItalic},
        {"Courier New,12,bold", "Courier New", 12, 0},
        {"Courier New", "Courier New", 10, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        TDRVFont f;
        ApplyFontSetting(QString::fromLatin1(c.text), f);
        EXPECT_EQ(f.Name, QString::fromLatin1(c.name));
        EXPECT_EQ(f.Size, c.size);
        EXPECT_EQ(f.Style, c.style);
    }
    // Empty text means that nothing is stored, so size 11 and style 5 must survive instead of
    // falling back to 10 and 0.
    TDRVFont untouched = font;
    ApplyFontSetting(QString(), untouched);
    EXPECT_EQ(untouched, font);
}

struct BlockCase
{
    const char *name;
    TWindowStateBlock block;
    // Length of the whole block in bytes: 40 for the placement, 4 for the name length, the name
    // itself and 2 for the decimals. The 12 letters of "Office Laser" make it 58 instead of 46.
    int size;
    const char *hex;
};

// Builds a placement from a show state and the four edges of the normal rectangle. The minimized
// and maximized positions are set to -1, which appears as the 16 ff bytes in the expected blocks.
TWindowPlacement Placement(std::int32_t show, std::int32_t l, std::int32_t t, std::int32_t r, std::int32_t b)
{
    TWindowPlacement p;
    p.Length = TWindowPlacement::ValidLength;
    p.ShowCmd = show;
    p.MinX = p.MinY = p.MaxX = p.MaxY = -1;
    p.Left = l;
    p.Top = t;
    p.Right = r;
    p.Bottom = b;
    return p;
}

TEST(WindowStateBlockTest, BytesMatchTheStructLayout)
{
    // tests/oracle/window_state_block.py (window_state_block.txt)
    const BlockCase cases[] = {
        {"normal_default_printer", {Placement(1, 0, 0, 300, 120), QString(), 3}, 46,
         "0000000001000000ffffffffffffffffffffffffffffffff00000000000000002c01000078000000000000000300"},
        {"maximized_named_printer", {Placement(3, 10, 20, 410, 320), QStringLiteral("Office Laser"), 5}, 58,
         "0000000003000000ffffffffffffffffffffffffffffffff0a000000140000009a010000400100000c0000004f6666"
         "696365204c617365720500"},
    };
    for (const BlockCase &c : cases) {
        SCOPED_TRACE(c.name);
        QBuffer buffer;
        buffer.open(QIODevice::ReadWrite);
        WriteWindowStateBlock(buffer, c.block);
        EXPECT_EQ(buffer.size(), c.size);
        EXPECT_EQ(buffer.data().toHex(), QByteArray(c.hex));
        // Reading starts at the current position, which writing has left at the end.
        buffer.seek(0);
        const TWindowStateBlock back = ReadWindowStateBlock(buffer);
        EXPECT_EQ(back.Placement, c.block.Placement);
        EXPECT_EQ(back.PrinterName, c.block.PrinterName);
        EXPECT_EQ(back.Decimals, c.block.Decimals);
    }
}

TEST(WindowStateBlockTest, ShortOrCorruptBlocksRaise)
{
    QBuffer whole;
    whole.open(QIODevice::ReadWrite);
    WriteWindowStateBlock(whole, {Placement(1, 0, 0, 300, 120), QStringLiteral("P"), 3});
    const QByteArray bytes = whole.data();
    // With the one-letter name the block has 47 bytes, so every cut is too short. 39 ends inside
    // the placement, 40 before the name length, 44 before the name, 45 before the decimals and 46
    // between their two bytes.
    for (const int cut : {0, 39, 40, 44, 45, 46}) {
        SCOPED_TRACE(cut);
        QByteArray data = bytes.left(cut);
        QBuffer buffer(&data);
        buffer.open(QIODevice::ReadOnly);
        EXPECT_THROW(ReadWindowStateBlock(buffer), EVexError);
    }
    // A printer name longer than the rest of the stream.
    QByteArray data = bytes;
    // Byte 40 is the low byte of the name length, so the length becomes 127 while 3 bytes remain
    // after it.
    data[40] = char(0x7f);
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    EXPECT_THROW(ReadWindowStateBlock(buffer), EVexError);
}

} // namespace

#include "text/WideText.h"

#include "QStringPrinter.h"
#include "RandomTables.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QStringEncoder>

#include <optional>
#include <string>
#include <vector>

namespace {

QByteArray Encoded(const QString &Text, QStringConverter::Encoding Encoding, bool Mark)
{
    QStringEncoder encode(Encoding, Mark ? QStringConverter::Flag::WriteBom : QStringConverter::Flag::Default);
    return encode(Text);
}

// 8-bit bytes as the import reads them: each byte one character, NUL bytes passed over.
QString EightBitText(QByteArray Bytes)
{
    Bytes.removeIf([](char c) { return c == '\0'; });
    return QString::fromLatin1(Bytes);
}

// Bytes decoded in two pieces, the first Split bytes long, and finished.
QString DecodedInTwo(const QByteArray &Bytes, qsizetype Split, QStringConverter::Encoding Encoding)
{
    WideText::TDecoder decoder(Encoding);
    QString text = decoder.Decode(QByteArrayView(Bytes).first(Split));
    text += decoder.Decode(QByteArrayView(Bytes).sliced(Split));
    text += decoder.Finish();
    return text;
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
        EXPECT_EQ(WideText::DecodeHead(c.Bytes), EightBitText(c.Bytes));
    }
}

// UTF-16 without a mark whose text is mostly Cyrillic or Greek: its line ends
// and delimiters are wide units, though most of its units are no ASCII.
TEST(WideTextTest, MostlyCyrillicOrGreekUtf16WithoutAMarkIsWideText)
{
    // tests/oracle/wide_text_fixtures.py wrote the files with Python's
    // 'utf-16-le' and 'utf-16-be' codecs; wide_text_fixtures.txt lists the
    // share of ASCII units (0.359 and 0.353) and the rows read back.
    const struct
    {
        const char *File;
        QStringConverter::Encoding Encoding;
        const char *Names;
    } cases[] = {
        {"cyrillic_utf16le.csv", QStringConverter::Utf16LE, "Направление,Скорость,Наблюдатель\r\n"},
        {"cyrillic_utf16be.csv", QStringConverter::Utf16BE, "Направление,Скорость,Наблюдатель\r\n"},
        {"greek_utf16le.txt", QStringConverter::Utf16LE, "Κατεύθυνση\tΤαχύτητα\tΠεριοχή\n"},
        {"greek_utf16be.txt", QStringConverter::Utf16BE, "Κατεύθυνση\tΤαχύτητα\tΠεριοχή\n"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.File);
        QFile file(QStringLiteral(VEX_TEST_DATA_DIR "/widetext/") + QLatin1String(c.File));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        const std::optional<WideText::TEncoding> wide = WideText::EncodingOf(bytes);
        ASSERT_TRUE(wide.has_value());
        EXPECT_EQ(wide->Encoding, c.Encoding);
        EXPECT_EQ(wide->MarkBytes, 0);
        const QString text = WideText::DecodeHead(bytes);
        EXPECT_TRUE(text.startsWith(QString::fromUtf8(c.Names))) << text.toStdString();
        EXPECT_FALSE(text.contains(QChar(0)));
    }
}

// UTF-32 without a mark whose text is mostly Greek, Arabic or CJK: each of
// its units has a NUL high byte, though few of them are ASCII.
TEST(WideTextTest, UnitsWithANulHighByteAreUtf32WhateverTheShareOfAscii)
{
    const QString texts[] = {
        QString::fromUtf8("Κατεύθυνση,Ταχύτητα,Περιοχή\r\n45,1,Βόρειος σταθμός\r\n"),
        QString::fromUtf8("الاتجاه,السرعة,المكان\r\n45,1,الشمال\r\n"),
        QString::fromUtf8("観測所の方位,観測所の風速\r\n45,一\r\n"),
    };
    for (const QString &text : texts) {
        for (const auto encoding : {QStringConverter::Utf32LE, QStringConverter::Utf32BE}) {
            SCOPED_TRACE(text.toStdString() + (encoding == QStringConverter::Utf32LE ? " LE" : " BE"));
            const QByteArray bytes = Encoded(text, encoding, false);
            const std::optional<WideText::TEncoding> wide = WideText::EncodingOf(bytes);
            ASSERT_TRUE(wide.has_value());
            EXPECT_EQ(wide->Encoding, encoding);
            EXPECT_EQ(WideText::DecodeHead(bytes), text);
        }
    }
}

// 8-bit text with a stray NUL byte or two, a run of them, NUL bytes all on
// one side whose units are no text (controls, a surrogate out of its pair),
// or NUL bytes that lie as in wide text beside a few of its characters stays
// 8-bit text, read with its NUL bytes passed over.
TEST(WideTextTest, StrayNulBytesInEightBitTextAreNoWideText)
{
    const struct
    {
        const char *Name;
        QByteArray Bytes;
    } cases[] = {
        {"OneStrayNul", QByteArray("Heading;Speed\r\n10;3.5\r\n20;4.5\0\r\n", 32)},
        // Two NUL bytes, both at odd offsets (17 and 31).
        {"TwoStrayNuls", QByteArray("Heading;Speed\r\n10\0;3.5\r\n20;4.55\0\r\n", 34)},
        // Padding: NUL bytes at even and odd offsets.
        {"NulPadding", QByteArray("Heading;Speed\r\n10;3.5\r\n\0\0\0\0\0\0", 29)},
        // Three NUL bytes at odd offsets, but the units U+0001 to U+0003.
        {"Controls", QByteArray("Heading;Speed;Weight\r\n\x01\0\x02\0\x03\0\r\n", 30)},
        // Three NUL bytes at odd offsets, but "\xDC" (Windows-1252 "Ü") at an
        // odd offset makes a low surrogate without its high half.
        {"LoneSurrogate", QByteArray("N\0r\0\r\0b\xDC" "ersicht;1\r\n", 19)},
        // Records of eight bytes, each ending in a NUL byte before its line
        // feed: the NUL bytes all at even offsets (6, 14, 22), each beside a
        // line end only.
        {"NulEndsRecordsOfOneLength", QByteArray("Dir,Sp\0\n010,01\0\n020,02\0\n", 24)},
        // The same with CR LF line ends and Windows-1252 text ("S\xFCd" is
        // "Süd"): NUL bytes at 6, 16 and 26.
        {"NulBeforeCrLfEndsRecords", QByteArray("Dir,Nm\0\r\n010,S\xFC" "d\0\r\n020,S\xFC" "d\0\r\n", 29)},
        // Three NUL bytes all at even offsets (20, 34, 50), each beside a digit.
        {"ThreeStrayNulsOnOneSide",
         QByteArray("Dir;Speed;Site\r\n45;3\0.5;Nord\r\n90;1\0.25;S\xFC" "d\r\n180;2.\0" "5;Ost\r\n", 58)},
        // Records of four bytes, each ending in a NUL byte: every fourth byte NUL.
        {"FourByteRecordsEndingInANul", QByteArray("45\n\0" "90\n\0" "10\n\0" "35\n\0", 16)},
        // A NUL byte before each CR LF: NUL bytes at odd offsets, each beside a digit.
        {"NulBeforeCrLfAfterOneDigit", QByteArray("4\0\r\n" "9\0\r\n" "1\0\r\n" "3\0\r\n", 16)},
        {"NulSeparatedValues", QByteArray("1\0" "2\0" "3\n" "4\0" "5\0" "6\n" "7\0" "8\0" "9\n", 18)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_FALSE(WideText::EncodingOf(c.Bytes).has_value());
        EXPECT_EQ(WideText::DecodeHead(c.Bytes), EightBitText(c.Bytes));
    }
}

// A unit the end of the text cuts short is one character that cannot be
// read (U+FFFD), whether the text comes whole or in pieces split anywhere.
TEST(WideTextTest, AUnitCutByTheEndBecomesAReplacementCharacter)
{
    const QString text = QString::fromUtf8("Угол,Ω\r\n45,\U0001D11E");
    const QString shortened = text.chopped(2) + QChar(QChar::ReplacementCharacter);
    for (const auto encoding : {QStringConverter::Utf16LE, QStringConverter::Utf16BE, QStringConverter::Utf32LE,
                                QStringConverter::Utf32BE}) {
        const QByteArray bytes = Encoded(text, encoding, false);
        // One to three bytes cut: inside the last unit, or in UTF-16 the
        // pair's low half whole and part of its high half.
        for (qsizetype cut = 1; cut < 4; ++cut) {
            SCOPED_TRACE(testing::Message() << "encoding " << int(encoding) << ", " << cut << " bytes cut");
            const QByteArray cutBytes = bytes.chopped(cut);
            EXPECT_EQ(WideText::DecodeHead(cutBytes), shortened);
            for (qsizetype split = 0; split <= cutBytes.size(); ++split) {
                ASSERT_EQ(DecodedInTwo(cutBytes, split, encoding), shortened) << "split at " << split;
            }
        }
        // Whole, in pieces split anywhere: the text as it is.
        for (qsizetype split = 0; split <= bytes.size(); ++split) {
            ASSERT_EQ(DecodedInTwo(bytes, split, encoding), text) << "split at " << split;
        }
    }
}

namespace {

// A case of the property tests: what it is, its seed and its bytes.
struct TSeededBytes
{
    std::string What;
    unsigned Seed;
    QByteArray Bytes;
};

// Each failing case of a property test, reported with its seed and the start
// of its bytes, up to ten of them, then their number.
class TFailures
{
public:
    void Add(const std::string &What, unsigned Seed, const QByteArray &Bytes, const std::string &Found)
    {
        if (++m_count <= 10)
            ADD_FAILURE() << What << ", seed " << Seed << ": " << Found << "; bytes "
                          << RandomTables::HexStart(Bytes);
    }
    int Count() const { return m_count; }

private:
    int m_count = 0;
};

std::string WideName(const std::optional<WideText::TEncoding> &Wide)
{
    return Wide ? RandomTables::EncodingName(Wide->Encoding) : "8-bit text";
}

} // namespace

// 8-bit text with NUL bytes is no wide text wherever they fall: random
// Windows-1252 tables with 1 to 10 stray NUL bytes, records of every length
// 2 to 12 that each end in a NUL byte after or before their line end (LF or
// CR LF), and NUL-separated values. The head reads as the 8-bit text with the
// NUL bytes passed over.
TEST(WideTextTest, EightBitTextWithNulBytesIsNeverWideText)
{
    using namespace RandomTables;
    std::vector<TSeededBytes> cases;
    for (unsigned seed = 1000; seed < 5000; ++seed) {
        TRandom random(seed);
        const QByteArray table = EightBitTable(random);
        cases.push_back({"8-bit table with stray NUL bytes", seed, WithStrayNuls(table, random)});
    }
    unsigned seed = 20000;
    for (const bool crLf : {false, true})
        for (const bool nulBeforeLineEnd : {false, true})
            for (int length = crLf ? 3 : 2; length <= 12; ++length)
                for (int k = 0; k < 50; ++k, ++seed) {
                    TRandom random(seed);
                    const std::string what = "records of " + std::to_string(length) + " bytes, NUL "
                                             + (nulBeforeLineEnd ? "before " : "after ") + (crLf ? "CR LF" : "LF");
                    cases.push_back({what, seed, NulEndedRecords(random, length, crLf, nulBeforeLineEnd)});
                }
    for (seed = 40000; seed < 42000; ++seed) {
        TRandom random(seed);
        cases.push_back({"NUL-separated values", seed, NulSeparatedValues(random)});
    }
    TFailures takenForWide;
    TFailures readOtherwise;
    for (const TSeededBytes &c : cases) {
        const std::optional<WideText::TEncoding> wide = WideText::EncodingOf(c.Bytes);
        if (wide)
            takenForWide.Add(c.What, c.Seed, c.Bytes, "taken for " + WideName(wide));
        else if (WideText::DecodeHead(c.Bytes) != EightBitText(c.Bytes))
            readOtherwise.Add(c.What, c.Seed, c.Bytes, "head not read as 8-bit text without its NUL bytes");
    }
    EXPECT_EQ(takenForWide.Count(), 0) << "of " << cases.size() << " cases";
    EXPECT_EQ(readOtherwise.Count(), 0) << "of " << cases.size() << " cases";
}

// Random tables of mostly ASCII, Cyrillic, Greek or Arabic texts or of all
// four mixed, with numbers, tab, ";" or "," between the fields and LF or
// CR LF line ends, in UTF-16 and UTF-32 of either byte order without a mark:
// always taken for their encoding, and their head reads as their text.
TEST(WideTextTest, WideTablesWithoutAMarkAreAlwaysWideText)
{
    using namespace RandomTables;
    TFailures failures;
    int count = 0;
    for (unsigned i = 0; i < 2000; ++i) {
        const unsigned seed = 60000 + i;
        TRandom random(seed);
        const TScript script = TScript(i % 5);
        const TWideTable table = WideTable(random, script);
        for (const auto encoding : {QStringConverter::Utf16LE, QStringConverter::Utf16BE, QStringConverter::Utf32LE,
                                    QStringConverter::Utf32BE}) {
            ++count;
            const QByteArray bytes = Encoded(table.Text, encoding, false);
            const std::string what = std::string(ScriptName(script)) + " table in " + EncodingName(encoding);
            const std::optional<WideText::TEncoding> wide = WideText::EncodingOf(bytes);
            if (!wide || wide->Encoding != encoding || wide->MarkBytes != 0)
                failures.Add(what, seed, bytes, "taken for " + WideName(wide));
            else if (WideText::DecodeHead(bytes) != table.Text)
                failures.Add(what, seed, bytes, "head read wrong");
        }
    }
    EXPECT_EQ(failures.Count(), 0) << "of " << count << " cases";
}

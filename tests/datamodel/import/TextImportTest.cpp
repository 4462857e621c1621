#include "import/ImportFileKind.h"
#include "import/TextDelimiterGuess.h"
#include "import/TextImport.h"

#include "PinnedFormats.h"
#include "RandomTables.h"
#include "TempFolder.h"
#include "base/VexExceptions.h"
#include "storage/FileStream.h"
#include "workbook/CellSheet.h"

#include <QDate>
#include <QFile>
#include <QStringEncoder>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <utility>
#include <vector>

namespace {

// A wide text file of the cases below: its name, its encoding and whether it
// begins with a byte-order mark.
struct TWideFile
{
    const char *Name;
    QStringConverter::Encoding Encoding;
    bool Mark;
};

QByteArray WideBytes(const QString &Text, const TWideFile &File)
{
    QStringEncoder encode(File.Encoding,
                          File.Mark ? QStringConverter::Flag::WriteBom : QStringConverter::Flag::Default);
    return encode(Text);
}

// What a cell holds, written the way the cases below read.
QString Describe(const TCellSheet &Sheet, std::uint32_t Row, std::uint32_t Col)
{
    switch (Sheet.Kind(Row, Col)) {
    case TCellValueKind::Blank: return QStringLiteral("-");
    case TCellValueKind::String: return QStringLiteral("s:") + Sheet.Text(Row, Col);
    case TCellValueKind::Boolean: return Sheet.Number(Row, Col) != 0 ? QStringLiteral("b:TRUE") : QStringLiteral("b:FALSE");
    case TCellValueKind::Number: return QStringLiteral("n:") + QString::number(Sheet.Number(Row, Col), 'g', 15);
    case TCellValueKind::DateTime: return QStringLiteral("d:") + QString::number(Sheet.Number(Row, Col), 'g', 15);
    default: return QStringLiteral("?");
    }
}

// Every cell of the used area, rows joined by " / " and cells by " | ".
QString DescribeSheet(const TCellSheet &Sheet)
{
    if (Sheet.IsEmpty())
        return {};
    QStringList rows;
    for (std::uint32_t r = 0; r <= Sheet.LastRow(); ++r) {
        QStringList cells;
        for (std::uint32_t c = 0; c <= Sheet.LastCol(); ++c)
            cells.append(Describe(Sheet, r, c));
        rows.append(cells.join(QStringLiteral(" | ")));
    }
    return rows.join(QStringLiteral(" / "));
}

struct LinesCase
{
    const char *name;
    QStringList lines;
    char delimiter;
    bool merge;
    bool commaDecimal;
    const char *cells;
};

// Dates: serial = date.toordinal() - 693594 (Python 3 datetime): 2024-03-15 is 45366.
const LinesCase LineCases[] = {
    {"QuotedFieldKeepsItsDelimiter", {"a,\"b,c\",d"}, ',', false, false, "s:a | s:b,c | s:d"},
    {"BlankRunMergesIntoOneDelimiter", {"1   2"}, ' ', true, false, "n:1 | n:2"},
    {"BlankRunWithoutMergingKeepsEmptyFields", {"1   2"}, ' ', false, false, "n:1 | - | - | n:2"},
    {"CommaDecimalSwitchesAndSwitchesBack", {"1,5;2.5"}, ';', false, false, "n:1.5 | n:2.5"},
    {"TrueWordIsBooleanUnlessQuoted", {"TRUE,\"TRUE\",false"}, ',', false, false, "b:TRUE | s:TRUE | b:FALSE"},
    {"LineOfDelimitersWritesNothingButNextLineStartsAtColumn0", {",,,", "x,1"}, ',', false, false, "- | - / s:x | n:1"},
    {"ApostropheInsideFieldIsOrdinary", {"O'Brien,5,6"}, ',', false, false, "s:O'Brien | n:5 | n:6"},
    {"QuoteAfterFieldStartIsOrdinary", {"ab\"c,d"}, ',', false, false, "s:ab\"c | s:d"},
    {"DoubledQuotesAreUnescaped", {"\"He said \"\"hi\"\"\""}, ',', false, false, "s:He said \"hi\""},
    // R's write.table writes a quote of a text as \" (R 4.2.2, read back by
    // its read.table: tests/oracle/delimiter_fixtures.txt); a backslash
    // before a quote that ends the field is the text's last character.
    {"BackslashEscapedQuotesOfR", {"\"He said \\\"hi\\\"\" 1", "\"6\\\" gauge\" 2"}, ' ', true, false,
     "s:He said \"hi\" | n:1 / s:6\" gauge | n:2"},
    {"BackslashEscapedQuotesAroundASemicolon", {"\"He said \\\"hi; there\\\"\";1"}, ';', false, false,
     "s:He said \"hi; there\" | n:1"},
    {"BackslashBeforeTheClosingQuoteEndsTheText", {"\"C:\\dir\\\",5,\"x\""}, ',', false, false,
     "s:C:\\dir\\ | n:5 | s:x"},
    {"BackslashBeforeTheClosingQuoteEndsTheTextUnderBlanks", {"\"C:\\dir\\\" \"y\""}, ' ', true, false,
     "s:C:\\dir\\ | s:y"},
    {"BackslashBeforeADoubledQuoteIsACharacter", {"\"a\\\"\"b\",5"}, ',', false, false, "s:a\\\"b | n:5"},
    {"QuotedFieldSpansLines", {"1,\"a", "b\",2", "3,4"}, ',', false, false, "n:1 | s:a\r\nb | n:2 / n:3 | n:4 | -"},
    {"QuotedFieldSpansLinesWithTabs", {"\"x", "y\"\t5"}, '\t', false, false, "s:x\r\ny | n:5"},
    {"UnclosedQuoteIsOrdinary", {"\"abc,5", "6,7"}, ',', false, false, "s:\"abc | n:5 / n:6 | n:7"},
    // A quoted empty field at the end of a row that holds a value reaches its
    // column (R's write.table writes an empty text as ""): an empty text
    // marks it. A row of empty fields writes nothing.
    {"QuotedEmptyLastFieldMarksItsColumn", {"\"\",\"\"", "\"\",1,\"\",\"\"", "2\t\"\""}, ',', false, false,
     "- | - | - | - / - | n:1 | - | s: / s:2\t\"\" | - | - | -"},
    {"QuotedEmptyLastFieldMarksItsColumnUnderBlanks", {"\"2\" 200.5 \"\""}, ' ', true, false, "s:2 | n:200.5 | s:"},
    {"BlanksBeforeOpeningQuoteAreSkipped", {"  \"a,b\",c"}, ',', false, false, "s:a,b | s:c"},
    {"ApostrophePairIsRemoved", {"'abc',x"}, ',', false, false, "s:abc | s:x"},
    {"FieldsAreTrimmed", {" 7 ,\t x \t"}, ',', false, false, "n:7 | s:x"},
    {"IsoDate", {"2024-03-15"}, ',', false, false, "d:45366"},
    {"IsoDateTime", {"2024-03-15T06:00"}, ',', false, false, "d:45366.25"},
    {"IsoDateTimeWithBlankAndSeconds", {"2024-03-15 18:00:00"}, ',', false, false, "d:45366.75"},
    {"LocaleDate", {"3/15/2024"}, ',', false, false, "d:45366"},
    {"TimeOfDay", {"12:00"}, ',', false, false, "d:0.5"},
    {"TimeWithDesignator", {"6:00 PM"}, ',', false, false, "d:0.75"},
    {"NotADate", {"2024-13-01,13/2,2/30,12:60"}, ',', false, false, "s:2024-13-01 | s:13/2 | s:2/30 | s:12:60"},
    // The apostrophe that marks a text beginning like a formula goes; other apostrophes stay.
    {"FormulaMarkIsDropped", {"'=1+2,\"'@SUM(A1)\",'-5,''+x,'=x'"}, ',', false, false,
     "s:=1+2 | s:@SUM(A1) | s:-5 | s:'+x | s:=x"},
    {"CommaLocaleDate", {"15.03.2024;1,5"}, ';', false, true, "d:45366 | n:1.5"},
    // Title lines of a blank-separated table come in whole, as the title rule
    // (one text above the names) and the names guess see them; a wider line
    // above rows that are no names row is a row like the others.
    {"BlankSeparatedTitleLineComesInWhole",
     {"Bird survey at the north colony, May 2026", "Bird Heading Speed Hour", "b1 10 3.5 6"}, ' ', true, false,
     "s:Bird survey at the north colony, May 2026 | - | - | - / s:Bird | s:Heading | s:Speed | s:Hour / "
     "s:b1 | n:10 | n:3.5 | n:6"},
    {"BlankSeparatedTitleLinesComeInWhole", {"Bird survey", "North colony May 2026", "Bird Heading Speed", "b1 10 3"},
     ' ', true, false, "s:Bird survey | - | - / s:North colony May 2026 | - | - / s:Bird | s:Heading | s:Speed / "
     "s:b1 | n:10 | n:3"},
    {"BlankSeparatedWideLineAboveRowsOfNumbersIsSplit", {"a b c d", "1 2", "3 4"}, ' ', true, false,
     "s:a | s:b | s:c | s:d / n:1 | n:2 | - | - / n:3 | n:4 | - | -"},
};

class TextLinesTest : public ::testing::TestWithParam<LinesCase>
{
};

TEST_P(TextLinesTest, CellsAsTheCaseSays)
{
    const LinesCase &c = GetParam();
    TCellSheet sheet;
    const FormatSettings fs = c.commaDecimal ? PinnedFormats::CommaDecimal() : PinnedFormats::English();
    ImportTextLines(c.lines, sheet, c.merge, QLatin1Char(c.delimiter), 0, 0, fs);
    EXPECT_EQ(DescribeSheet(sheet), QString::fromUtf8(c.cells));
}

INSTANTIATE_TEST_SUITE_P(, TextLinesTest, ::testing::ValuesIn(LineCases),
                         [](const auto &row) { return std::string(row.param.name); });

// Number fields read to the correctly rounded double, the value glibc's
// strtod gives for the same text (bit for bit, the sign of zero too), on the
// short path for plain decimals and the general one for the rest.
TEST(TextNumberTest, NumbersReadAsStrtodReadsThem)
{
    const char *const texts[] = {"0.1",    "359.999", "-12.375",          "123456789012345", "1234567890123456",
                                 "-0",     ".5",      "5.",               "0.30000000000000004", "9007199254740993",
                                 "1e-5",   "2.5E+3",  "0.000000000000001", "000123.4500",     "-999999999999999"};
    for (const char *text : texts) {
        SCOPED_TRACE(text);
        TCellSheet sheet;
        ImportTextLines({QString::fromLatin1(text)}, sheet, false, QLatin1Char(';'), 0, 0, PinnedFormats::English());
        ASSERT_EQ(sheet.Kind(0, 0), TCellValueKind::Number);
        const double want = std::strtod(text, nullptr);
        const double got = sheet.Number(0, 0);
        EXPECT_EQ(std::memcmp(&got, &want, sizeof got), 0) << got << " against " << want;
    }
    // Neither decimal separator twice, nor a lone sign or separator, is a number.
    for (const char *text : {"1.2.3", "-", ".", "1,2,3", "--1", "1-"}) {
        SCOPED_TRACE(text);
        TCellSheet sheet;
        ImportTextLines({QString::fromLatin1(text)}, sheet, false, QLatin1Char(';'), 0, 0, PinnedFormats::English());
        EXPECT_EQ(sheet.Kind(0, 0), TCellValueKind::String);
    }
}

// Texts met again share their first text's place in the sheet, up to a bound
// of distinct texts; past it, and for texts that differ only in a mark or
// quote, every cell still holds its own text.
TEST(TextFieldTest, RepeatedTextsKeepTheirOwnTexts)
{
    QStringList lines;
    for (int i = 0; i < 6000; ++i)
        lines.append(QStringLiteral("u%1,r%2,\"r%2\",'r%2',\"'=r%2\"").arg(i).arg(i % 3));
    TCellSheet sheet;
    ImportTextLines(lines, sheet, false, QLatin1Char(','), 0, 0, PinnedFormats::English());
    for (const std::uint32_t row : {0u, 1u, 2u, 4095u, 4096u, 5999u}) {
        SCOPED_TRACE(row);
        const QString r = QStringLiteral("r%1").arg(row % 3);
        EXPECT_EQ(sheet.Text(row, 0), QStringLiteral("u%1").arg(row));
        for (std::uint32_t col = 1; col <= 3; ++col)
            EXPECT_EQ(sheet.Text(row, col), r);
        EXPECT_EQ(sheet.Text(row, 4), QStringLiteral("=") + r);
    }
    // The repeated texts are stored once each.
    EXPECT_LT(sheet.TextCount(), 6000u + 10u);
}

TEST(TextFieldTest, FindUnquotedDelimiterAndTakeQuotedField)
{
    EXPECT_EQ(FindUnquotedDelimiter(QLatin1Char(','), QString()), -1);
    EXPECT_EQ(FindUnquotedDelimiter(QLatin1Char(','), QStringLiteral("abc")), -1);
    EXPECT_EQ(FindUnquotedDelimiter(QLatin1Char(','), QStringLiteral("a,b")), 2);
    EXPECT_EQ(FindUnquotedDelimiter(QLatin1Char(','), QStringLiteral("\"a,b\",c")), 6);
    // The apostrophe of O'Brien opens nothing.
    EXPECT_EQ(FindUnquotedDelimiter(QLatin1Char(','), QStringLiteral("O'Brien,5,6")), 8);

    QString text = QStringLiteral("1   2   ");
    QString field;
    TakeQuotedField(text, QLatin1Char(' '), true, field);
    EXPECT_EQ(field, "1");
    EXPECT_EQ(text, "2   ");
    TakeQuotedField(text, QLatin1Char(' '), true, field);
    // The run reaches the end of the text: only its first blank goes.
    EXPECT_EQ(field, "2");
    EXPECT_EQ(text, "  ");
    text = QStringLiteral("\"x,y\"");
    TakeQuotedField(text, QLatin1Char(','), false, field);
    EXPECT_EQ(field, "\"x,y\"");
    EXPECT_TRUE(text.isEmpty());
    EXPECT_EQ(UnquoteField(field).Text, "x,y");
    EXPECT_TRUE(UnquoteField(field).Quoted);
}

// The records csv.reader (Python 3, default dialect) reads from the corpus
// written by tests/oracle/text_import_corpus.py.
TEST(TextCorpusTest, PythonCsvReadsTheSameFields)
{
    const QString dir = QStringLiteral(VEX_TEST_ORACLE_DIR "/text_import/");
    QFile json(dir + QStringLiteral("corpus.expected.json"));
    ASSERT_TRUE(json.open(QIODevice::ReadOnly));
    const QJsonArray files = QJsonDocument::fromJson(json.readAll()).array();
    ASSERT_GE(files.size(), 14);
    for (const QJsonValue &entry : files) {
        const QJsonObject file = entry.toObject();
        const QString name = file.value(QStringLiteral("file")).toString();
        const QChar delimiter = file.value(QStringLiteral("delimiter")).toString().at(0);
        SCOPED_TRACE(name.toStdString());
        TTextRecordReader reader(dir + name, delimiter);
        QString record;
        int index = 0;
        for (const QJsonValue &expectedRecord : file.value(QStringLiteral("records")).toArray()) {
            SCOPED_TRACE(index);
            ASSERT_TRUE(reader.Next(record));
            const QList<TTextField> fields = SplitTextRecord(record, delimiter, delimiter == QLatin1Char(' '));
            QStringList got;
            for (const TTextField &f : fields)
                got.append(f.Text);
            QStringList want;
            for (const QJsonValue &f : expectedRecord.toArray())
                want.append(f.toString());
            EXPECT_EQ(got, want);
            ++index;
        }
        EXPECT_FALSE(reader.Next(record));
    }
}

TEST(TextFileTest, LineEndsByteOrderMarkAndWindows1252)
{
    TTempFolder folder;
    // CR alone, LF alone and CR LF end lines; the UTF-8 mark is dropped; a
    // line without multi-byte UTF-8 is Windows-1252 (0x80 is the euro sign).
    const QString path = folder.writeFile(QStringLiteral("ends.csv"),
                                          QByteArray("\xEF\xBB\xBFname,x\r1,\xC3\xA9\n2,\x80\r\n3,4"));
    TCellSheet sheet;
    EXPECT_TRUE(ImportTextFile(sheet, 0, false, QLatin1Char(','), path, 0, PinnedFormats::English()));
    EXPECT_EQ(DescribeSheet(sheet), QString::fromUtf8("s:name | s:x / n:1 | s:é / n:2 | s:€ / n:3 | n:4"));
}

// Day and month alone, in the order of the settings, are a date of the
// current year; with a time after them too.
TEST(TextDateTest, DayAndMonthAloneAreADateOfTheCurrentYear)
{
    // Date serials count days from 1899-12-30, Julian day 2415019.
    const auto serialOf = [](int Month, int Day) {
        return double(QDate(QDate::currentDate().year(), Month, Day).toJulianDay() - 2415019);
    };
    const struct
    {
        const char *Text;
        FormatSettings Formats;
        double Serial;
    } cases[] = {
        {"3/15", PinnedFormats::English(), serialOf(3, 15)},
        {"12/1", PinnedFormats::English(), serialOf(12, 1)},
        {"3/15 6:00 PM", PinnedFormats::English(), serialOf(3, 15) + 0.75},
        {"15.3", PinnedFormats::CommaDecimal(), serialOf(3, 15)},
        {"1.12", PinnedFormats::CommaDecimal(), serialOf(12, 1)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Text);
        double serial = 0;
        ASSERT_TRUE(TryTextToDateTime(QString::fromLatin1(c.Text), serial, c.Formats));
        EXPECT_EQ(serial, c.Serial);
    }
    for (const char *text : {"13/15", "3/32", "3/", "3/15/", "3/15x"}) {
        SCOPED_TRACE(text);
        double serial = 0;
        EXPECT_FALSE(TryTextToDateTime(QString::fromLatin1(text), serial, PinnedFormats::English()));
    }
    // In a file the field is a date cell (a number is tried first: "15.3" stays 15.3).
    TCellSheet sheet;
    ImportTextLines({"3/15;15.3"}, sheet, false, QLatin1Char(';'), 0, 0, PinnedFormats::English());
    EXPECT_EQ(DescribeSheet(sheet), QStringLiteral("d:%1 | n:15.3").arg(serialOf(3, 15)));
}

// UTF-16 and UTF-32 text, either byte order, with a byte-order mark (as
// Windows editors save "Unicode" text) or without one (as other programs
// write it; known by the NUL bytes beside its ASCII characters), reads as the
// same cells.
TEST(TextFileTest, WideTextFilesAreDecodedWithOrWithoutAByteOrderMark)
{
    TTempFolder folder;
    const QString text = QString::fromUtf8("Nestzählung;Ω\r\n1,5;\"a;b\"\r\n2;\U0001D11E\n");
    const TWideFile cases[] = {
        {"utf16le-mark.csv", QStringConverter::Utf16LE, true},  {"utf16be-mark.csv", QStringConverter::Utf16BE, true},
        {"utf16le.csv", QStringConverter::Utf16LE, false},      {"utf16be.csv", QStringConverter::Utf16BE, false},
        {"utf32le-mark.csv", QStringConverter::Utf32LE, true},  {"utf32be-mark.csv", QStringConverter::Utf32BE, true},
        {"utf32le.csv", QStringConverter::Utf32LE, false},      {"utf32be.csv", QStringConverter::Utf32BE, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        const QString path = folder.writeFile(QLatin1String(c.Name), WideBytes(text, c));
        EXPECT_EQ(GuessFileDelimiter(path, PinnedFormats::English()), QLatin1Char(';'));
        TCellSheet sheet;
        EXPECT_TRUE(ImportTextFile(sheet, 0, false, QLatin1Char(';'), path, 0, PinnedFormats::English()));
        EXPECT_EQ(DescribeSheet(sheet), QString::fromUtf8("s:Nestzählung | s:Ω / n:1.5 | s:a;b / n:2 | s:\U0001D11E"));
        TTextRecordReader reader(path, QLatin1Char(';'));
        QString record;
        while (reader.Next(record)) {
        }
        EXPECT_EQ(reader.Position(), reader.Size());
    }
}

// A wide file whose last unit the end cuts short (a copy broken off) ends in
// one character that cannot be read, U+FFFD, not in nothing.
TEST(TextFileTest, AWideUnitCutByTheEndOfTheFileReadsAsAReplacementCharacter)
{
    TTempFolder folder;
    const QString text = QString::fromUtf8("Richtung;Ω\r\n10;Ω");
    const TWideFile cases[] = {
        {"utf16le-mark.csv", QStringConverter::Utf16LE, true},
        {"utf16be.csv", QStringConverter::Utf16BE, false},
        {"utf32le-mark.csv", QStringConverter::Utf32LE, true},
        {"utf32be.csv", QStringConverter::Utf32BE, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        const QString path = folder.writeFile(QLatin1String(c.Name), WideBytes(text, c).chopped(1));
        TCellSheet sheet;
        EXPECT_TRUE(ImportTextFile(sheet, 0, false, QLatin1Char(';'), path, 0, PinnedFormats::English()));
        EXPECT_EQ(DescribeSheet(sheet), QString::fromUtf8("s:Richtung | s:Ω / n:10 | s:\uFFFD"));
    }
}

// A text file chosen under the Excel filter is read as text: UTF-16 too, and
// 8-bit text with stray NUL bytes, which the text import passes over.
TEST(TextFileTest, WideTextChosenAsAWorkbookIsReadAsText)
{
    TTempFolder folder;
    const QString text = QStringLiteral("Heading,Speed\r\n10,3.5\r\n");
    const TWideFile cases[] = {{"utf8", QStringConverter::Utf8, false},
                               {"utf16le", QStringConverter::Utf16LE, false},
                               {"utf16be-mark", QStringConverter::Utf16BE, true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        const QString path = folder.writeFile(QLatin1String(c.Name) + QStringLiteral(".xls"), WideBytes(text, c));
        EXPECT_EQ(ImportTypeOfContent(path, dftExcel97), dftCommaText);
    }
    const QString nuls =
        folder.writeFile(QStringLiteral("stray-nuls.csv"), QByteArray("Heading,Speed\r\n10,3\0.5\r\n2\0" "0,4\r\n", 31));
    EXPECT_EQ(ImportTypeOfContent(nuls, dftExcel97), dftCommaText);
    // One line of text without a line end is text.
    const QString oneLine = folder.writeFile(QStringLiteral("one-line.csv"), "Heading,Speed");
    EXPECT_EQ(ImportTypeOfContent(oneLine, dftExcel97), dftCommaText);
    // Binary data holds other control bytes (the start of an ELF program), or
    // a zeroed head: NUL bytes alone, or with control bytes but no line end.
    const struct
    {
        const char *Name;
        QByteArray Bytes;
    } binaries[] = {
        {"elf", QByteArray("\x7F" "ELF\x02\x01\x01\0\0\0\0\0\0\0\0\0\x02\0\x3E\0", 20)},
        {"zeroed-head", QByteArray(8192, '\0') + QByteArray("\x7F" "ELF\x02\x01\x01", 7)},
        {"nuls-and-controls", QByteArray(2048, '\0') + QByteArray("\t\f\x1A", 3) + QByteArray(2048, '\0')},
    };
    for (const auto &b : binaries) {
        SCOPED_TRACE(b.Name);
        const QString path = folder.writeFile(QLatin1String(b.Name) + QStringLiteral(".csv"), b.Bytes);
        EXPECT_THROW(ImportTypeOfContent(path, dftExcel97), EVexDataCorrupt);
    }
}

// 8-bit text with NUL bytes reads as 8-bit text with the NUL bytes passed
// over, wherever they fall; as wide text it would come in as CJK-looking
// cells, or none. The cells are those of the same bytes without the NULs.
TEST(TextFileTest, EightBitTextReadsWithItsNulBytesPassedOver)
{
    TTempFolder folder;
    const struct
    {
        const char *Name;
        QByteArray Bytes;
        char Delimiter;
        const char *Cells;
    } cases[] = {
        // Three NUL bytes, all at even offsets, each beside a digit.
        {"ThreeStrayNuls",
         QByteArray("Dir;Speed;Site\r\n45;3\0.5;Nord\r\n90;1\0.25;S\xFC" "d\r\n180;2.\0" "5;Ost\r\n", 58), ';',
         "s:Dir | s:Speed | s:Site / n:45 | n:3.5 | s:Nord / n:90 | n:1.25 | s:Süd / n:180 | n:2.5 | s:Ost"},
        // Records of four bytes ending in a NUL byte after the line end.
        {"FourByteRecords", QByteArray("45\n\0" "90\n\0" "10\n\0", 12), ',', "n:45 / n:90 / n:10"},
        // A NUL byte before each CR LF, and one between CR and LF.
        {"NulBeforeCrLf", QByteArray("Dir\0\r\n" "45\0\r\n" "90\r\0\n", 16), ',', "s:Dir / n:45 / n:90"},
        {"NulSeparatedValues", QByteArray("1\0" "2;3\n" "4\0" "5;6\n" "7\0" "8;9\n", 18), ';',
         "n:12 | n:3 / n:45 | n:6 / n:78 | n:9"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        const QString path = folder.writeFile(QLatin1String(c.Name) + QStringLiteral(".csv"), c.Bytes);
        EXPECT_EQ(GuessFileDelimiter(path, PinnedFormats::English()), QLatin1Char(c.Delimiter));
        TCellSheet sheet;
        EXPECT_TRUE(ImportTextFile(sheet, 0, false, QLatin1Char(c.Delimiter), path, 0, PinnedFormats::English()));
        EXPECT_EQ(DescribeSheet(sheet).toStdString(), c.Cells);
    }
}

// Random 8-bit tables with stray NUL bytes, records of every length that
// each end in a NUL byte, and NUL-separated values (tests/support/
// RandomTables.h, each case from its own seed): the delimiter offered and
// every cell are those of the same file without its NUL bytes.
TEST(TextFileTest, RandomEightBitTextWithNulBytesReadsAsWithoutThem)
{
    using namespace RandomTables;
    TTempFolder folder;
    std::vector<std::pair<unsigned, QByteArray>> cases;
    for (unsigned seed = 1000; seed < 1400; ++seed) {
        TRandom random(seed);
        const QByteArray table = EightBitTable(random);
        cases.emplace_back(seed, WithStrayNuls(table, random));
    }
    unsigned seed = 20000;
    for (const bool crLf : {false, true})
        for (const bool nulBeforeLineEnd : {false, true})
            for (int length = crLf ? 3 : 2; length <= 12; ++length, ++seed) {
                TRandom random(seed);
                cases.emplace_back(seed, NulEndedRecords(random, length, crLf, nulBeforeLineEnd));
            }
    for (seed = 40000; seed < 40100; ++seed) {
        TRandom random(seed);
        cases.emplace_back(seed, NulSeparatedValues(random));
    }
    int failures = 0;
    for (const auto &[caseSeed, bytes] : cases) {
        QByteArray clean = bytes;
        clean.removeIf([](char c) { return c == '\0'; });
        const QString path = folder.writeFile(QStringLiteral("nul%1.csv").arg(caseSeed), bytes);
        const QString cleanPath = folder.writeFile(QStringLiteral("clean%1.csv").arg(caseSeed), clean);
        const QChar delimiter = GuessFileDelimiter(cleanPath, PinnedFormats::English());
        TCellSheet sheet;
        TCellSheet cleanSheet;
        ImportTextFile(sheet, 0, false, delimiter, path, 0, PinnedFormats::English());
        ImportTextFile(cleanSheet, 0, false, delimiter, cleanPath, 0, PinnedFormats::English());
        if ((GuessFileDelimiter(path, PinnedFormats::English()) != delimiter
             || DescribeSheet(sheet) != DescribeSheet(cleanSheet))
            && ++failures <= 10)
            ADD_FAILURE() << "seed " << caseSeed << ": read otherwise than without its NUL bytes; bytes "
                          << HexStart(bytes);
    }
    EXPECT_EQ(failures, 0) << "of " << cases.size() << " files";
}

// Random tables of mostly ASCII, Cyrillic, Greek or Arabic texts or of all
// four mixed, with numbers (tests/support/RandomTables.h, each from its own
// seed), written in UTF-16 and UTF-32 of either byte order without a mark:
// every cell reads as written, the texts as texts and the numbers as numbers.
TEST(TextFileTest, RandomWideTablesWithoutAMarkReadTheirCells)
{
    using namespace RandomTables;
    TTempFolder folder;
    int failures = 0;
    int count = 0;
    for (unsigned seed = 60000; seed < 61000; ++seed) {
        TRandom random(seed);
        const TScript script = TScript(seed % 5);
        const TWideTable table = WideTable(random, script);
        QStringList rows;
        for (qsizetype r = 0; r < table.Rows.size(); ++r) {
            QStringList cells;
            for (qsizetype c = 0; c < table.Rows[r].size(); ++c) {
                const QString &field = table.Rows[r][c];
                if (r > 0 && table.NumberColumns[c])
                    cells << QStringLiteral("n:") + QString::number(field.toDouble(), 'g', 15);
                else
                    cells << QStringLiteral("s:") + field;
            }
            rows << cells.join(QStringLiteral(" | "));
        }
        const QString cells = rows.join(QStringLiteral(" / "));
        for (const auto encoding : {QStringConverter::Utf16LE, QStringConverter::Utf16BE, QStringConverter::Utf32LE,
                                    QStringConverter::Utf32BE}) {
            ++count;
            const TWideFile file{EncodingName(encoding), encoding, false};
            const QByteArray bytes = WideBytes(table.Text, file);
            const QString path = folder.writeFile(QStringLiteral("%1-%2.csv").arg(seed).arg(file.Name), bytes);
            TCellSheet sheet;
            ImportTextFile(sheet, 0, false, table.Delimiter, path, 0, PinnedFormats::English());
            if (DescribeSheet(sheet) != cells && ++failures <= 10)
                ADD_FAILURE() << ScriptName(script) << " table in " << file.Name << ", seed " << seed
                              << ": cells read wrong; bytes " << HexStart(bytes);
        }
    }
    EXPECT_EQ(failures, 0) << "of " << count << " files";
}

// A line end that meets the end of the reader's first block of 1 MiB (CR LF
// split across it, CR or LF last in it or first after it) ends one line only.
TEST(TextFileTest, LineEndsAtTheReadersBlockBoundary)
{
    TTempFolder folder;
    constexpr int Block = 1 << 20;
    for (const QByteArray &end : {QByteArray("\r\n"), QByteArray("\r"), QByteArray("\n")}) {
        for (const int shift : {-2, -1, 0, 1}) {
            SCOPED_TRACE(end.toHex().toStdString() + " at " + std::to_string(shift));
            // "a,bbb...b" ends at Block + shift, where the line end begins.
            const QByteArray first = "a," + QByteArray(Block + shift - 2, 'b');
            const QString path = folder.writeFile(QStringLiteral("block.csv"), first + end + "1,2" + end);
            TCellSheet sheet;
            ASSERT_TRUE(ImportTextFile(sheet, 0, false, QLatin1Char(','), path, 0, PinnedFormats::English()));
            EXPECT_EQ(sheet.LastRow(), 1u);
            EXPECT_EQ(sheet.Text(0, 1).size(), Block + shift - 2);
            EXPECT_EQ(Describe(sheet, 1, 0) + Describe(sheet, 1, 1), "n:1n:2");
        }
    }
}

TEST(TextFileTest, UnclosedQuoteAtTheEndOfTheFileReadsTheLinesAfterItAgain)
{
    TTempFolder folder;
    const QString path = folder.writeFile(QStringLiteral("stray.csv"), QByteArray("a,\"b\n1,2\n3,4\n"));
    TCellSheet sheet;
    ImportTextFile(sheet, 0, false, QLatin1Char(','), path, 0, PinnedFormats::English());
    EXPECT_EQ(DescribeSheet(sheet), "s:a | s:\"b / n:1 | n:2 / n:3 | n:4");
}

// A quote that no later line closes is read ahead for once: the lines read
// ahead for it are taken again knowing that, so lines that each open such a
// quote are each taken twice at most, not again for every line above them.
TEST(TextFileTest, LinesThatEachOpenAQuoteNoLineClosesAreReadAheadOnce)
{
    constexpr int Lines = 4000;
    TTempFolder folder;
    // Each line closes the quote the line above left open and opens one
    // (bench/ImportTextBench.cpp's line).
    const QString path =
        folder.writeFile(QStringLiteral("open-quotes.csv"), QByteArray("x\",\"\\\" y\n").repeated(Lines));
    TTextRecordReader reader(path, QLatin1Char(','));
    QString record;
    int records = 0;
    while (reader.Next(record))
        ++records;
    EXPECT_EQ(records, Lines);
    EXPECT_LE(reader.LinesTaken(), 2 * Lines);
}

TEST(TextFileTest, MissingFileRaisesTheOpenError)
{
    TCellSheet sheet;
    EXPECT_THROW(ImportTextFile(sheet, 0, false, QLatin1Char(','), QStringLiteral("/nonexistent/x.csv"), 0,
                                PinnedFormats::English()),
                 EFOpenError);
}

// Fields up to the last column index a sheet holds are read; one more is
// refused with its message.
TEST(TextFileTest, FieldBeyondTheLastColumnIsRefused)
{
    constexpr std::uint32_t Last = std::numeric_limits<std::int32_t>::max() - 1;
    TCellSheet sheet;
    ImportTextLines({QStringLiteral("a,b")}, sheet, false, QLatin1Char(','), 0, Last - 1, PinnedFormats::English());
    EXPECT_EQ(sheet.Text(0, Last), "b");
    try {
        ImportTextLines({QStringLiteral("a,b,c")}, sheet, false, QLatin1Char(','), 1, Last - 1,
                        PinnedFormats::English());
        ADD_FAILURE() << "no error";
    } catch (const ERangeError &e) {
        EXPECT_EQ(e.message(), "Error reading file\r\n\r\nA line of the file has too many fields.");
    }
}

TEST(TextFileTest, EmptyFileWritesNothing)
{
    TTempFolder folder;
    TCellSheet sheet;
    EXPECT_FALSE(ImportTextFile(sheet, 0, false, QLatin1Char(','), folder.writeFile(QStringLiteral("e.csv"), {}), 0,
                                PinnedFormats::English()));
    EXPECT_TRUE(sheet.IsEmpty());
}

} // namespace

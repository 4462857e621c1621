#include "import/TextDelimiterGuess.h"

#include "import/ImportReading.h"
#include "import/TextImport.h"

#include "PinnedFormats.h"
#include "QStringPrinter.h"
#include "TempFolder.h"
#include "dataset/VexDataSet.h"
#include "variables/VarTypes.h"
#include "variables/VexVariable.h"

#include <QFile>

#include <gtest/gtest.h>

#include <random>

namespace {

struct TDelimiterCase
{
    const char *Name;
    QStringList Lines;
    char Delimiter;
};

const TDelimiterCase DelimiterCases[] = {
    // Files whose first line is a row like the others: that line decides.
    {"TabBeforeSemicolon", {"a\tb;c", "1\t2;3"}, '\t'},
    {"SemicolonBeforeComma", {"a,b;c", "1,2;3"}, ';'},
    {"CommaBeforeBlank", {"a,b c", "1,2 3"}, ','},
    {"Blank", {"a b", "1 2"}, ' '},
    {"NoneIsComma", {"abc", "1"}, ','},
    {"OneLine", {"a;b"}, ';'},
    {"BlanksAndDecimalCommas", {"Dir Speed", "10 3,5", "20 4,5"}, ' '},
    {"NamesRowShorterThanTheData", {"a;b", "1;2;3", "4;5;6"}, ';'},
    // A title above the names: the lines after it decide.
    {"TitleWithoutTheDelimiter", {"Bird survey at the north colony May 2026", "Bird,Heading,Speed,Hour", "b1,10,3,5"},
     ','},
    {"TitleHoldingTheDelimiter", {"Bird survey at the north colony, May 2026", "Bird,Heading,Speed,Hour", "b1,10,3,5"},
     ','},
    {"QuotedTitle", {"\"Bird survey; north colony\"", "Bird\tHeading\tSpeed", "b1\t10\t3"}, '\t'},
    {"TwoTitleLines", {"Bird survey", "North colony, May 2026", "Bird;Heading;Speed;Hour", "b1;10;3;5"}, ';'},
    {"TitleAboveBlankSeparatedNames", {"Survey", "Bird Heading Speed", "b1 10 3"}, ' '},
    // The title rule of the names guess: a title holding a comma above a
    // blank-separated table is one text there.
    {"TitleHoldingACommaAboveBlankSeparatedNames",
     {"Bird survey at the north colony, May 2026", "Bird Heading Speed Hour", "b1 10 3.5 6", "b2 350 -1.25 18"}, ' '},
    {"TitleAndBlankLineAboveBlankSeparatedNames",
     {"Bird survey at the north colony, May 2026", "", "Bird Heading Speed Hour", "b1 10 3.5 6"}, ' '},
    // No titles: names one short over texts, one name over rows of R's row names.
    {"NamesOneShortOverTexts", {"Site,Wind", "North,NE,calm", "South,SW,gusty"}, ','},
    {"OneNameAboveTabSeparatedRowNames", {"\"Dir\"", "\"1\"\t45", "\"2\"\t90"}, '\t'},
    // No title by the rule (a name that is a number is no text), but the
    // lines from the second on agree on their fields: they decide, not the
    // blanks of the first line's words.
    {"LinesBelowAFirstLineOfWordsAgree", {"Rainfall by year", "Site,2024,2025", "A,10,20"}, ','},
    {"LinesBelowAFirstLineOfWordsAgreeOnTabs", {"Rainfall by year", "Site\t2024\t2025", "A\t10\t20"}, '\t'},
    // Texts holding another delimiter and decimal commas (R 4.2.2's
    // write.table and write.csv2, tests/oracle/table_head_fixtures.txt): a
    // delimiter that splits a row only inside its quotes, splits only some
    // rows or leaves text after a closing quote is not the delimiter.
    {"CommaInsideAQuotedTextOfATabFile",
     {"\"Site\"\t\"Dir\"", "\"1\"\t\"North\"\t10", "\"2\"\t\"South, bay\"\t200.5", "\"3\"\t\"East\"\t355"}, '\t'},
    {"CommaInsideAQuotedTextOfABlankSeparatedFile",
     {"\"Site\" \"Dir\"", "\"1\" \"North\" 10", "\"2\" \"South, bay\" 200.5", "\"3\" \"East\" 355"}, ' '},
    {"SemicolonInsideAQuotedTextOfATabFile",
     {"\"Site\"\t\"Dir\"", "\"1\"\t\"North\"\t10", "\"2\"\t\"South; bay\"\t200.5", "\"3\"\t\"East\"\t355"}, '\t'},
    {"DecimalCommasOfASemicolonFile", {"\"Dir\";\"Site\"", "\"1\";10,5;\"North\"", "\"2\";200,25;\"South\""}, ';'},
    {"CommaInsideAnUnquotedTextOfATabFileWithAShortRow",
     {"Site\tDir\tNote", "North\t45", "South, bay\t90\tgusty", "East\t135\tcalm"}, '\t'},
    {"OneTextVariableOfRWithTabs", {"\"Wind\"", "\"1\"\t\"NE\"", "\"2\"\t\"SW\""}, '\t'},
    {"RemarkBesideAListOfTexts", {"Site", "North", "South", "East,windy", "West"}, ','},
    {"OneNameOverTwoColumnsOfTexts", {"Site", "North,NE", "South,SW"}, ','},
    // A list of texts, one holding a comma of prose (R 4.2.2's write.table(sep
    // = "\t", quote = FALSE) of one text variable, and a name "Dir, deg"): no
    // delimiter splits it.
    {"CommaOfProseInAListOfTexts", {"Note", "Lake side", "Ridge", "North, bay", "Pond"}, '\t'},
    {"CommaOfProseInTheOneName", {"Dir, deg", "351", "139", "178"}, '\t'},
    // A quoted text across lines is one row.
    {"QuotedTextAcrossLines", {"Site;Note", "North;\"calm", "at dawn\"", "South;gusty"}, ';'},
    // Most rows agree: a row that does not split where the rest do (a short
    // row, a comment line) does not hand the file to the blank, and one that
    // splits where the rest do not (a text holding a semicolon or a tab, as R's
    // write.table(quote = FALSE) and pandas write a list) does not split the
    // list. A delimiter that ends every line adds no column.
    {"ShortRowAmongCommaRows", {"Site name,Dir", "North bay,10", "South bay", "East bay,30", "West bay,40"}, ','},
    {"CommentLineUnderTheNames",
     {"GID,On Street,Species", "# publisher City of Palo Alto", "1,ADDISON AV,Celtis australis",
      "2,EMERSON ST,Liquidambar styraciflua", "3,EMERSON ST,Robinia pseudoacacia"},
     ','},
    {"ListWhoseTextHoldsASemicolon", {"Richtung", "  lead", "x;y", "1e3", "lead", "007"}, ','},
    {"ListWhoseTextHoldsATab", {"Richtung", "  lead", "x\ty", "1e3", "lead", "007"}, ','},
    {"SemicolonEndingEveryLine", {"1, I;", "2, L;", "3, V;", "4, X;"}, ','},
    // Prose is no table: bare words cut at blanks, and texts cut where the
    // delimiter stands before a blank, unless the first row is cut so too.
    {"ListOfTextsOfTwoWords", {"Note", "Lake side", "Cliff shore", "Alder"}, ','},
    {"ListWithHalfItsTextsHoldingASemicolonOfProse", {"Note", "Ridge; cape", "Alder", "Meadow; cape"}, ','},
    {"ListWithHalfItsTextsHoldingACommaOfProse", {"Observer", "Geneva, bay", "Meadow; cape", "Birch, bay", "Alder"},
     '\t'},
    // R's write.table escapes a quote of a text with a backslash; a quote
    // that closes no field where a delimiter follows (a log line) rules out
    // no delimiter.
    {"BackslashEscapedQuotesOfABlankSeparatedFile", {"\"A\" \"B\"", "\"He said \\\"hi\\\"\" 1", "\"x\" 2", "\"y\" 3"},
     ' '},
    {"BackslashEscapedQuotesOfASemicolonFile",
     {"\"A\";\"B\"", "\"He said \\\"hi; there\\\"\";1", "\"x\";2", "\"y\";3"}, ';'},
    {"QuotedTextInsideALogLine",
     {"Time,Level,Message", "08:00,ERR,|(2003, \"Can't connect\")|", "08:05,ERR,|(2004, \"Timed out\")|",
      "08:10,INFO,|(0, \"Connected\")|"},
     ','},
    // One column of numbers with a decimal comma (R's write.csv2 of one
    // variable) is no comma table; R's row numbers before the commas make one.
    {"OneColumnOfDecimalCommas", {"\"Richtung\"", "45,5", "90", "3,05", "270", "12,5", "180,25", "7"}, ';'},
    {"OneColumnOfDecimalCommasEveryValueWithAFraction", {"\"Richtung\"", "45,5", "3,05", "12,5"}, ';'},
    {"OneColumnOfDecimalCommasUnderANameHoldingAComma", {"Change, m", "-10,36", "-70,39", "69,33", "11,0"}, ';'},
    {"RowNumbersOfRBeforeTheCommas", {"\"x\"", "\"1\",45", "\"2\",90", "\"3\",135"}, ','},
    // Shapes of published files that loaders stumble on (the POLLOCK
    // benchmark's and the W3C "CSV on the Web" tests'), made small.
    {"BlankSeparatedNamesOverCommaRowsEndingInTheComma",
     {"DATE TIME Qty Price Type", "28/01/2018,00:00,2,$74.69,Hiking Boots,", "29/01/2018,00:15,0,$29.81,Jacket,",
      "30/01/2018,00:30,1,$9.99,Cap,"},
     ','},
    {"OneColumnOfProseHoldingEveryDelimiterOnce",
     {"\"This comma (,) needs quotes\"", "This file has only one column", "A semicolon (;) in it",
      "or a colon (:) or a pipe (|)", "and a tab (\t) too"},
     ','},
    {"CountAndTitleAboveBlankAlignedNumbers",
     {"5", "methane molecule (in angstroms)", "C        0.000000        0.000000        0.000000",
      "H        0.000000        0.000000        1.089000", "H        1.026719        0.000000       -0.363000",
      "H       -0.513360       -0.889165       -0.363000", "H       -0.513360        0.889165       -0.363000"},
     ' '},
    {"TwoCommentLinesUnderTheNames",
     {"GID,On Street,Species,Inventory Date", "# publisher City of Palo Alto", "# updated 12/31/2010",
      "1,ADDISON AV,Celtis australis,10/18/2010", "2,EMERSON ST,Liquidambar styraciflua,6/2/2010"},
     ','},
    {"UnquotedLineBreaksInsideATextOfALoneCrFile",
     {"ID;Type;Item Name;Description", "1;Toys;Box of Tricks;Set for easy magic", "2;Toys;Lexibook;Laptop",
      "3;Books;Lessons in Chemistry;#1 BESTSELLER. ", "Meet Elizabeth Zott: \"a gifted chemist\" ",
      "(The Washington Post) in 1960s California"},
     ';'},
    {"SemicolonsInsideAQuotedFieldOfOneLine", {"Field1,Field2,\"Field;3;3;3\""}, ','},
    {"SemicolonsInsideQuotedFieldsOfEveryRow",
     {"\"HITId\",\"Title\",\"Keywords\"", "\"39O0\",\"A survey\",\"BatchId:32;HitTemplateId:92;\"",
      "\"3M4K\",\"A survey\",\"BatchId:32;HitTemplateId:92;\""},
     ','},
    {"TabFieldsHoldingCommasEveryLineEndingInATab",
     {"1894_0.jpg\t51,47,45\t87,88,86\t110,112,110\t", "1895_0.jpg\t37,25,24\t87,59,47\t105,88,88\t",
      "1895_1.jpg\t48,34,46\t80,51,58\t98,80,88\t"},
     '\t'},
    {"UnquotedRowNumbersOfRBeforeTheCommas", {"x", "1,45", "2,90", "3,135"}, ','},
    // Every data row ends in the delimiter, a blank after it or not, once or
    // twice, the names row not (the shapes of
    // tests/oracle/trailing_delimiter_fixtures.py's Python files): the rows
    // agree at the delimiter, and the empty fields at their ends add no
    // column; nor are they prose for the blank after the delimiter.
    {"DelimiterAndBlankEndingEveryDataRowNotTheNames",
     {"Dir; Speed", "10; 3.5; ", "200; 4.25; ", "95; 1.5; ", "270; 2; "}, ';'},
    {"QuotedTextsAndDecimalCommasInRowsEndingInTheDelimiter",
     {"Station; Bearing; Remark", "\"Kap Arkona\"; 45,5; \"calm; clear\"; ", "\"Hiddensee\"; 90; \"gusty, cold\"; ",
      "\"Fehmarn\"; 3,05; \"rain\"; "},
     ';'},
    {"CommaAndBlankEndingEveryDataRowNotTheNames", {"Dir, Speed", "10, 3.5, ", "200, 4.25, ", "95, 1.5, ", "270, 2, "},
     ','},
    {"TwoDelimitersAndBlanksEndingEveryDataRow",
     {"Site; Dir; Note", "North; 10; calm; ; ", "South; 200; gusty; ; ", "East; 95; calm; ; "}, ';'},
    // The names row alone ends in the delimiter: it agrees with the rows.
    {"NamesRowAloneEndingInTheDelimiterAndBlank", {"Dir; Speed; ", "10; 3.5", "200; 4.25", "95; 1.5"}, ';'},
    // R's write.table(sep = "; ") with its row names: the names row one short.
    {"NamesOneShortOverRowNamesWithABlankAfterTheDelimiter",
     {"\"Dir\"; \"Speed\"", "\"1\"; 10; 3,5", "\"2\"; 200; 4,25", "\"3\"; 95; 1,5"}, ';'},
    // As many rows agree at the semicolon as at the comma: more of them split
    // as a writer splits a table's rows at the comma (no blank after it).
    {"MoreRowsSplitAsAWriterSplitsThem", {"a; b,c", "d; e,f", "g; h,i"}, ','},
};

class GuessTextDelimiterTest : public ::testing::TestWithParam<TDelimiterCase>
{
};

} // namespace

TEST_P(GuessTextDelimiterTest, DelimiterAsTheCaseSays)
{
    EXPECT_EQ(GuessTextDelimiter(GetParam().Lines, PinnedFormats::English()), QLatin1Char(GetParam().Delimiter));
}

INSTANTIATE_TEST_SUITE_P(, GuessTextDelimiterTest, ::testing::ValuesIn(DelimiterCases),
                         [](const auto &row) { return std::string(row.param.Name); });

// The guess reads a file's lines where the text reader ends them (CR LF, LF,
// a lone CR): one column of numbers with decimal commas is read as a
// semicolon file whatever its line ends; left whole, lines ending in a lone
// CR would be one line cut at its commas.
TEST(GuessFileDelimiterTest, LinesEndWhereTheTextReaderEndsThem)
{
    // tests/oracle/delimiter_fixtures.txt: R 4.2.2's write.csv2(row.names = FALSE) of one variable, LF.
    QFile fixture(QStringLiteral(VEX_TEST_DATA_DIR "/delimiter/decimal_comma_column.csv"));
    ASSERT_TRUE(fixture.open(QIODevice::ReadOnly));
    const QByteArray lf = fixture.readAll();
    TTempFolder folder;
    for (const char *end : {"\n", "\r\n", "\r"}) {
        SCOPED_TRACE(QByteArray(end).toHex().toStdString());
        const QString path = folder.writeFile(QStringLiteral("column.csv"), QByteArray(lf).replace("\n", end));
        EXPECT_EQ(GuessFileDelimiter(path, PinnedFormats::English()), QLatin1Char(';'));
    }
}

namespace {

// Reads Sheet into Data as the import does with its default choices
// (DelimitedText: the sheet holds a delimited text).
void ImportSheet(const TCellSheet &Sheet, bool DelimitedText, TVex2Dat &Data)
{
    TImportOptions options;
    options.DelimitedText = DelimitedText;
    TImportRange range = FindDataRange(Sheet, options);
    TImportTarget target(&Data, nullptr, PinnedFormats::English());
    target.Prepare(range, options);
    ImportSheetRows(Sheet, range, options, target);
    target.Finish();
}

QStringList VariableNames(const TVex2Dat &Data)
{
    QStringList names;
    for (int i = 1; i <= Data.GetVariableCount(); ++i)
        names << Data.GetVarName(i);
    return names;
}

} // namespace

// A file with title lines above the names reads as the same data set as one
// without: the delimiter the preview offers, then the guessed names row.
TEST(TitleLinesTest, TitleLinesAboveTheNamesAreNeitherNamesNorCases)
{
    const QByteArray rows = "Bird,Heading,Speed,Hour\r\nb1,10,3.5,6\r\nb2,350,-1.25,18\r\n";
    const struct
    {
        const char *Name;
        QByteArray Titles;
    } cases[] = {
        {"NoTitle", ""},
        {"TitleWithoutTheDelimiter", "Bird survey at the north colony May 2026\r\n"},
        {"TitleHoldingTheDelimiter", "Bird survey at the north colony, May 2026\r\n"},
        {"QuotedTitle", "\"Bird survey at the north colony, May 2026\"\r\n"},
        {"TwoTitleLines", "Bird survey\r\nNorth colony, May 2026\r\n"},
    };
    TTempFolder folder;
    const FormatSettings formats = PinnedFormats::English();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        const QString path = folder.writeFile(QStringLiteral("survey.csv"), c.Titles + rows);
        const QChar delimiter = GuessFileDelimiter(path, formats);
        EXPECT_EQ(delimiter, QLatin1Char(','));
        TCellSheet sheet;
        ASSERT_TRUE(ImportTextFile(sheet, 0, false, delimiter, path, 0, formats));
        TVex2Dat data;
        ImportSheet(sheet, false, data);
        EXPECT_EQ(VariableNames(data), (QStringList{"Bird", "Heading", "Speed", "Hour"}));
        ASSERT_EQ(data.GetCaseCount(), 2);
        EXPECT_EQ(data.GetVariable(1)->GetAsString(1), QStringLiteral("b1"));
        EXPECT_EQ(data.GetVariable(3)->GetAsFloat(2), -1.25);
    }
}

namespace {

// A table as R 4.2.2's write.table(quote = TRUE) writes it: texts and names
// quoted, an empty text as "", numbers bare with dec = "," beside sep = ";"
// (the ordinary export where the comma is the decimal mark), the names row
// one short over the row names "1", "2", ... when row.names = TRUE.
struct TRTable
{
    QStringList Lines;
    char Separator;
    int Columns;
    bool RowNames;
    // The rows up to the last that holds a value (a last row of empty texts
    // alone is no case).
    int Cases = 0;
};

TRTable RandomRTable(std::mt19937 &Random)
{
    // Texts holding every separator and blanks, and the empty text.
    static const char *const Texts[] = {"North", "South, bay", "Cliff; west", "Lake side", "", "Birch, windy; cold",
                                        "x", "Meadow"};
    static const char Separators[] = {'\t', ';', ',', ' '};
    const auto pick = [&](int n) { return int(std::uniform_int_distribution<int>(0, n - 1)(Random)); };
    TRTable t;
    t.Separator = Separators[pick(4)];
    t.Columns = 1 + pick(4);
    t.RowNames = pick(2) == 1;
    const QChar sep = QLatin1Char(t.Separator);
    const QChar decimal = t.Separator == ';' ? QLatin1Char(',') : QLatin1Char('.');
    std::vector<bool> numbers;
    QStringList names;
    for (int c = 0; c < t.Columns; ++c) {
        numbers.push_back(pick(2) == 1);
        names << QStringLiteral("\"V%1\"").arg(c + 1);
    }
    t.Lines << names.join(sep);
    const int rows = 2 + pick(7);
    for (int r = 1; r <= rows; ++r) {
        QStringList fields;
        if (t.RowNames)
            fields << QStringLiteral("\"%1\"").arg(r);
        bool value = t.RowNames;
        for (int c = 0; c < t.Columns; ++c) {
            const char *text = Texts[pick(8)];
            value = value || numbers[size_t(c)] || *text != 0;
            if (numbers[size_t(c)])
                fields << QString::number(pick(36000) / 100.0, 'g', 6).replace(QLatin1Char('.'), decimal);
            else
                fields << QLatin1Char('"') + QLatin1String(text) + QLatin1Char('"');
        }
        t.Lines << fields.join(sep);
        if (value)
            t.Cases = r;
    }
    return t;
}

} // namespace

// Seeded tables of R's shapes, with separators, blanks and decimal commas
// inside their fields: the delimiter guessed is the separator written, and the
// names guess puts the names over their columns, after R's row names where
// there are some (as R's read.table reads such a file). A single column
// without row names holds no separator and is left out.
TEST(GuessTextDelimiterPropertyTest, RTablesSplitAtTheirSeparatorWhateverTheirTextsHold)
{
    const FormatSettings formats = PinnedFormats::English();
    for (unsigned seed = 1; seed <= 400; ++seed) {
        std::mt19937 random(seed);
        const TRTable t = RandomRTable(random);
        if (t.Columns == 1 && !t.RowNames)
            continue;
        SCOPED_TRACE(t.Lines.join(QStringLiteral(" / ")).toStdString());
        const QChar delimiter = GuessTextDelimiter(t.Lines, formats);
        ASSERT_EQ(delimiter, QLatin1Char(t.Separator)) << "seed " << seed;
        TCellSheet sheet;
        ImportTextLines(t.Lines, sheet, delimiter == QLatin1Char(' '), delimiter, 0, 0, formats);
        TImportOptions options;
        options.DelimitedText = true;
        const TImportRange range = FindDataRange(sheet, options);
        EXPECT_EQ(range.ColCount, t.Columns + (t.RowNames ? 1 : 0)) << "seed " << seed;
        EXPECT_EQ(range.NamesShift, t.RowNames ? 1 : 0) << "seed " << seed;
        EXPECT_EQ(range.FirstRow, 0) << "seed " << seed;
        EXPECT_EQ(range.CaseCount(), t.Cases) << "seed " << seed;
    }
}

namespace {

// A table whose data rows each end in the delimiter once or twice, as R's
// write.table(eol = ";\n") and pandas' to_csv(lineterminator = ";\n") end
// every row and spreadsheets and loggers the data rows alone: ";", "," or the
// tab between the fields with a blank after it or not (write.table(sep =
// "; ")), the names row ending in the delimiters too or not, R's row names
// (the names row one short) or not; texts holding a delimiter and blanks,
// quoted where they hold the file's delimiter or all of them, the empty text
// quoted (""); numbers with a decimal comma under the semicolon.
struct TTrailingTable
{
    QStringList Lines;
    QChar Delimiter;
    bool RowNames = false;
    // Each column's name and values as the import gives them (numbers as
    // QString::number writes them).
    QStringList Names;
    QList<QStringList> Values;
};

TTrailingTable RandomTableEndingInTheDelimiter(std::mt19937 &Random)
{
    static const char *const Texts[] = {"North", "South, bay", "Cliff; west", "Lake side", "Birch, windy; cold", ""};
    static const char Delimiters[] = {'\t', ';', ','};
    const auto pick = [&](int n) { return int(std::uniform_int_distribution<int>(0, n - 1)(Random)); };
    TTrailingTable t;
    t.Delimiter = QLatin1Char(Delimiters[pick(3)]);
    const QString sep = t.Delimiter + QString(pick(2) == 1 ? QStringLiteral(" ") : QString());
    const QString ending = sep.repeated(1 + pick(2));
    const bool namesEnd = pick(2) == 1, quoteAll = pick(2) == 1;
    t.RowNames = pick(2) == 1;
    const int columns = (t.RowNames ? 1 : 2) + pick(3), rows = 2 + pick(7);
    const QChar decimal = t.Delimiter == QLatin1Char(';') ? QLatin1Char(',') : QLatin1Char('.');
    const auto field = [&](const QString &Text) {
        return quoteAll || Text.isEmpty() || Text.contains(t.Delimiter) ? QLatin1Char('"') + Text + QLatin1Char('"')
                                                                         : Text;
    };
    QStringList names;
    if (t.RowNames) {
        t.Names << QStringLiteral(" ");
        t.Values << QStringList{};
    }
    std::vector<bool> numbers;
    for (int c = 0; c < columns; ++c) {
        t.Names << QStringLiteral("V%1").arg(c + 1);
        names << field(t.Names.back());
        t.Values << QStringList{};
        numbers.push_back(pick(2) == 1);
    }
    t.Lines << names.join(sep) + (namesEnd ? ending : QString());
    for (int r = 1; r <= rows; ++r) {
        QStringList fields;
        if (t.RowNames) {
            fields << QStringLiteral("\"%1\"").arg(r);
            t.Values.front() << QString::number(r);
        }
        for (int c = 0; c < columns; ++c) {
            QStringList &values = t.Values[c + (t.RowNames ? 1 : 0)];
            if (numbers[size_t(c)]) {
                const double value = pick(36000) / 100.0;
                values << QString::number(value);
                fields << QString::number(value).replace(QLatin1Char('.'), decimal);
            } else {
                // Every row holds a value: the first column no empty text.
                values << QLatin1String(Texts[pick(c == 0 ? 5 : 6)]);
                fields << field(values.back());
            }
        }
        t.Lines << fields.join(sep) + ending;
    }
    return t;
}

// The cases of variable Var as text: a blank case empty, a number as
// QString::number writes it.
QStringList CaseTexts(const TVex2Dat &Data, int Var)
{
    QStringList texts;
    const TVexVariable &v = *Data.GetVariable(Var);
    for (std::int32_t i = 1; i <= Data.GetCaseCount(); ++i) {
        if (v.IsMissingOrBlank(i))
            texts << QString();
        else
            texts << (v.GetVarType() == vtLinear ? QString::number(v.GetAsFloat(i)) : v.GetAsString(i));
    }
    return texts;
}

} // namespace

// Seeded tables whose data rows end in the delimiter: the delimiter guessed
// is the one written, and the import gives the table written, every name and
// value, R's row names first where written; the empty fields at the ends of
// the rows add no variable.
TEST(GuessTextDelimiterPropertyTest, RowsEndingInTheDelimiterAreATableOfTheirValues)
{
    const FormatSettings formats = PinnedFormats::English();
    for (unsigned seed = 1; seed <= 400; ++seed) {
        std::mt19937 random(seed);
        const TTrailingTable t = RandomTableEndingInTheDelimiter(random);
        SCOPED_TRACE(t.Lines.join(QStringLiteral(" / ")).toStdString());
        ASSERT_EQ(GuessTextDelimiter(t.Lines, formats), t.Delimiter) << "seed " << seed;
        TCellSheet sheet;
        ImportTextLines(t.Lines, sheet, false, t.Delimiter, 0, 0, formats);
        TVex2Dat data;
        ImportSheet(sheet, true, data);
        ASSERT_EQ(VariableNames(data).join(QLatin1Char('|')).toStdString(),
                  t.Names.join(QLatin1Char('|')).toStdString())
            << "seed " << seed;
        for (int i = 1; i <= data.GetVariableCount(); ++i)
            EXPECT_EQ(CaseTexts(data, i).join(QLatin1Char('|')).toStdString(),
                      t.Values[i - 1].join(QLatin1Char('|')).toStdString())
                << "seed " << seed << ", variable " << i;
    }
}

namespace {

// A table as a spreadsheet or Python's csv writes it (fields with the
// delimiter quoted), with fewer than half of its rows odd: comment lines
// and rows of one field among the rows of 2 to 5 fields, and texts that hold
// another delimiter (a comma or a semicolon in a text, a decimal comma).
QStringList TableWithOddRows(std::mt19937 &Random, QChar Delimiter)
{
    static const char *const Words[] = {"North", "South bay", "Cliff", "Lake side", "x", "Meadow"};
    static const char *const Others[] = {"Birch, windy", "Cliff; west", "3,5", "a;b"};
    const auto pick = [&](int n) { return int(std::uniform_int_distribution<int>(0, n - 1)(Random)); };
    const int columns = 2 + pick(4);
    const int rows = 4 + pick(17);
    const auto field = [&](const QString &Text) {
        return Text.contains(Delimiter) ? QLatin1Char('"') + Text + QLatin1Char('"') : Text;
    };
    QStringList names;
    for (int c = 0; c < columns; ++c)
        names << QStringLiteral("V%1").arg(c + 1);
    QStringList lines{names.join(Delimiter)};
    const int odd = pick(rows / 2);
    for (int r = 0; r < rows; ++r) {
        QStringList fields;
        for (int c = 0; c < columns; ++c) {
            const int kind = pick(3);
            fields << field(kind == 0 ? QString::number(pick(36000) / 100.0) : QLatin1String(Words[pick(6)]));
        }
        if (r < odd && pick(2) == 0)
            fields[pick(columns)] = field(QLatin1String(Others[pick(4)]));
        lines << fields.join(Delimiter);
    }
    // The odd rows go in at random places below the names.
    for (int i = 0; i < odd; ++i) {
        const QString row = pick(2) == 0 ? QStringLiteral("# remark %1").arg(i) : QLatin1String(Words[pick(6)]);
        lines.insert(1 + pick(int(lines.size())), row);
    }
    return lines;
}

// A list of one column under its name: texts of one or two words and
// numbers kept as texts, fewer than a third of them holding a semicolon or a
// tab (as R's write.table(quote = FALSE) and pandas write them).
QStringList ListWithTextsHoldingADelimiter(std::mt19937 &Random)
{
    static const char *const Words[] = {"lead", "  lead", "007", "1e3", "North", "Lake side", "NA", "45.5"};
    static const char *const Held[] = {"x;y", "x\ty", "calm;dry", "South\tbay"};
    const auto pick = [&](int n) { return int(std::uniform_int_distribution<int>(0, n - 1)(Random)); };
    const int rows = 4 + pick(17);
    QStringList lines{QStringLiteral("Richtung")};
    for (int r = 0; r < rows; ++r)
        lines << QLatin1String(Words[pick(8)]);
    for (int i = pick((rows + 2) / 3); i > 0; --i)
        lines[1 + pick(rows)] = QLatin1String(Held[pick(4)]);
    return lines;
}

} // namespace

// Seeded tables with fewer than half of their rows odd split at their
// delimiter, and seeded lists of one column whose texts hold a semicolon or
// a tab in fewer than a third of their rows come in as one column.
TEST(GuessTextDelimiterPropertyTest, AFewRowsThatSplitOtherwiseDecideNothing)
{
    const FormatSettings formats = PinnedFormats::English();
    const QChar delimiters[] = {QLatin1Char('\t'), QLatin1Char(';'), QLatin1Char(',')};
    for (unsigned seed = 1; seed <= 600; ++seed) {
        std::mt19937 random(seed);
        const QChar delimiter = delimiters[seed % 3];
        const QStringList table = TableWithOddRows(random, delimiter);
        SCOPED_TRACE(table.join(QStringLiteral(" / ")).toStdString());
        ASSERT_EQ(GuessTextDelimiter(table, formats), delimiter) << "seed " << seed;
        const QStringList list = ListWithTextsHoldingADelimiter(random);
        SCOPED_TRACE(list.join(QStringLiteral(" / ")).toStdString());
        const QChar guessed = GuessTextDelimiter(list, formats);
        TCellSheet sheet;
        ImportTextLines(list, sheet, guessed == QLatin1Char(' '), guessed, 0, 0, formats);
        ASSERT_EQ(sheet.LastCol(), 0u) << "seed " << seed << ", delimiter " << QString(guessed).toStdString();
    }
}

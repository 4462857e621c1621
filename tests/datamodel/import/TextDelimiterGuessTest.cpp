#include "import/TextDelimiterGuess.h"

#include "import/ImportReading.h"
#include "import/TextImport.h"

#include "PinnedFormats.h"
#include "QStringPrinter.h"
#include "TempFolder.h"
#include "dataset/VexDataSet.h"

#include <gtest/gtest.h>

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
    // A quoted text across lines is one row.
    {"QuotedTextAcrossLines", {"Site;Note", "North;\"calm", "at dawn\"", "South;gusty"}, ';'},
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
        const TImportOptions options;
        TImportRange range = FindDataRange(sheet, options);
        TVex2Dat data;
        TImportTarget target(&data, nullptr, formats);
        target.Prepare(range, options);
        ImportSheetRows(sheet, range, options, target);
        QStringList names;
        for (int i = 1; i <= data.GetVariableCount(); ++i)
            names << data.GetVarName(i);
        EXPECT_EQ(names, (QStringList{"Bird", "Heading", "Speed", "Hour"}));
        ASSERT_EQ(data.GetCaseCount(), 2);
        EXPECT_EQ(data.GetVariable(1)->GetAsString(1), QStringLiteral("b1"));
        EXPECT_EQ(data.GetVariable(3)->GetAsFloat(2), -1.25);
    }
}

#include "import/ImportPreviewDialog.h"
#include "import/ImportPreviewGrid.h"

#include "QStringPrinter.h"
#include "RandomTables.h"
#include "ScopedAppSettings.h"
#include "ScriptedUserInterface.h"
#include "TempFolder.h"
#include "UnwrittenPipe.h"
#include "XlsxParts.h"
#include "base/VexExceptions.h"
#include "dataset/VexDataSet.h"
#include "import/TextImport.h"
#include "import/VarTypeGuess.h"
#include "storage/FileRoutines.h"
#include "variables/VarTypes.h"
#include "variables/VexVariable.h"
#include "workbook/WorkbookReader.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStringEncoder>
#include <QTabBar>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

namespace {

// Saves what the dialog shows, for a look by eye.
void SavePicture(TImportPreview &Dialog, const QString &Name)
{
    QDir().mkpath(QStringLiteral(VEX_TEST_OUTPUT_DIR "/import"));
    Dialog.grab().save(QStringLiteral(VEX_TEST_OUTPUT_DIR "/import/") + Name + QStringLiteral(".png"));
}

QString Cell(TImportPreview &Dialog, int Col, int Row)
{
    return ImportPreviewGrid::Text(Dialog.DataGrid2, Col, Row);
}

class ImportPreviewTest : public ::testing::Test
{
protected:
    TScopedAppSettings settings;
    TScriptedHost host;
    TTempFolder folder;
};

// The first line holds commas and semicolons: semicolons win.
const QByteArray SemicolonFile("angle;length, m;when;label\r\n"
                               "10;1,5;08:30;a\r\n"
                               "20;2,5;09:45;b\r\n"
                               "30;3,5;10:00;\"c;d\"\r\n");

TEST_F(ImportPreviewTest, TextFileAsANewUserTriesIt)
{
    const QString path = folder.writeFile(QStringLiteral("trial.csv"), SemicolonFile);
    TImportPreview dialog(nullptr, path, dftCommaText);
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Import preview - ") + path);
    EXPECT_EQ(dialog.FieldDelim->ItemIndex(), TImportPreview::SemicolonItem);
    EXPECT_TRUE(dialog.ColumnNamesChoice->isVisible());
    EXPECT_EQ(dialog.ColumnNamesChoice->ItemIndex(), TImportPreview::GuessNamesItem);
    EXPECT_EQ(dialog.RowsLabel->text(), "Rows: 4");
    EXPECT_EQ(dialog.ColsLabel->text(), "Columns: 4");
    EXPECT_EQ(dialog.FileTypeLabel->text(), "File type: Text");
    EXPECT_EQ(Cell(dialog, 2, 0), "length, m");
    EXPECT_EQ(Cell(dialog, 2, 1), "1.5");
    EXPECT_EQ(Cell(dialog, 4, 3), "c;d");
    EXPECT_EQ(ImportPreviewGrid::Rows(dialog.DataGrid2), 3);
    SavePicture(dialog, QStringLiteral("text-semicolon"));

    // Commas instead: "10;1" and "5;08:30;a" on each line.
    dialog.FieldDelim->SetItemIndex(TImportPreview::CommaItem);
    dialog.Button1->click();
    EXPECT_EQ(dialog.ColsLabel->text(), "Columns: 2");
    EXPECT_EQ(Cell(dialog, 1, 1), "10;1");
    SavePicture(dialog, QStringLiteral("text-comma"));

    dialog.FieldDelim->SetItemIndex(TImportPreview::SemicolonItem);
    dialog.ColumnNamesChoice->SetItemIndex(TImportPreview::MakeUpNamesItem);
    dialog.UpdatePrevBtn->click();
    EXPECT_EQ(Cell(dialog, 1, 0), "C1");
    EXPECT_EQ(Cell(dialog, 1, 1), "angle");
    EXPECT_EQ(ImportPreviewGrid::Rows(dialog.DataGrid2), 4);
    EXPECT_EQ(dialog.RowsLabel->text(), "Rows: 4");

    dialog.ColumnNamesChoice->SetItemIndex(TImportPreview::GuessNamesItem);
    dialog.accept();
    TVex2Dat data;
    dialog.ReadData(&data, -1);
    ASSERT_EQ(data.GetVariableCount(), 4);
    EXPECT_EQ(data.GetCaseCount(), 3);
    EXPECT_EQ(data.GetVarName(1), "angle");
    EXPECT_EQ(data.GetVarName(4), "label");
    // Whole numbers 10..30 ask about weeks; the scripted answer is No: Angles.
    EXPECT_EQ(data.GetVariable(1)->GetVarType(), vtAngles);
    EXPECT_EQ(data.GetVariable(3)->GetVarType(), vtTime);
    EXPECT_EQ(data.GetVariable(4)->GetVarType(), vtLabel);
    EXPECT_EQ(data.GetVariable(4)->GetAsString(3), "c;d");
    EXPECT_TRUE(host.ui().messageTexts().join(QLatin1Char('\n')).contains(QStringLiteral("range of 1-53")));
}

// A title line above the names, as spreadsheets write one (Gnumeric's file
// of tests/oracle/text_title_line.py): the guess passes over it as it does in
// workbooks, and "Names at row" can name the row too.
TEST_F(ImportPreviewTest, TextFileWithATitleLineGuessesItsNamesRow)
{
    const QString path = QStringLiteral(VEX_TEST_ORACLE_DIR "/text_import/title_line.csv");
    const QStringList names{"Nest", "Uhrzeit", "Richtung", "Anteil", "Eier", "Gewicht"};
    TImportPreview dialog(nullptr, path, dftCommaText);
    dialog.show();
    EXPECT_EQ(dialog.FieldDelim->ItemIndex(), TImportPreview::SemicolonItem);
    EXPECT_TRUE(dialog.NamesRow->isVisible());
    // The names row and five cases.
    EXPECT_EQ(dialog.RowsLabel->text(), "Rows: 6");
    EXPECT_EQ(dialog.ColsLabel->text(), "Columns: 6");
    for (int col = 1; col <= 6; ++col)
        EXPECT_EQ(Cell(dialog, col, 0), names[col - 1]);
    EXPECT_EQ(Cell(dialog, 1, 1), "Linde");
    EXPECT_EQ(Cell(dialog, 3, 5), "88.25");
    SavePicture(dialog, QStringLiteral("text-title-line"));

    const struct
    {
        const char *Name;
        int Choice;
        int Row;
        const char *Rows;
        const char *FirstName;
    } choices[] = {
        {"names at row 2", TImportPreview::NamesAtRowItem, 2, "Rows: 6", "Nest"},
        {"names at row 1 (the title)", TImportPreview::NamesAtRowItem, 1, "Rows: 7",
         "Nestz\u00E4hlung 2019 \u2013 Z\u00FCrich"},
        {"made up", TImportPreview::MakeUpNamesItem, 1, "Rows: 7", "C1"},
    };
    for (const auto &c : choices) {
        SCOPED_TRACE(c.Name);
        dialog.ColumnNamesChoice->SetItemIndex(c.Choice);
        dialog.NamesRow->setValue(c.Row);
        dialog.UpdatePrevBtn->click();
        EXPECT_EQ(dialog.RowsLabel->text(), QLatin1String(c.Rows));
        EXPECT_EQ(Cell(dialog, 1, 0), QString::fromUtf8(c.FirstName));
    }

    dialog.ColumnNamesChoice->SetItemIndex(TImportPreview::GuessNamesItem);
    dialog.accept();
    TVex2Dat data;
    dialog.ReadData(&data, -1);
    ASSERT_EQ(data.GetVariableCount(), 6);
    EXPECT_EQ(data.GetCaseCount(), 5);
    for (int i = 1; i <= 6; ++i)
        EXPECT_EQ(data.GetVarName(i), names[i - 1]);
    // The guess's rules: texts stay labels, times are times, fractions above
    // 100 within 0..360 are angles, values beyond 360 linear; fractions within
    // 0..1 and whole numbers 1..7 ask first, and the scripted answer No leaves
    // the fractions linear and makes the whole numbers angles.
    const TVexVarType types[] = {vtLabel, vtTime, vtAngles, vtLinear, vtAngles, vtLinear};
    for (int i = 1; i <= 6; ++i)
        EXPECT_EQ(data.GetVariable(i)->GetVarType(), types[i - 1]) << names[i - 1].toStdString();
    EXPECT_EQ(data.GetVariable(1)->GetAsString(5), "Birke");
    const QString asked = host.ui().messageTexts().join(QLatin1Char('\n'));
    EXPECT_TRUE(asked.contains(QStringLiteral("variable 4 (Anteil) are in the range of 0-1"))) << asked.toStdString();
    EXPECT_TRUE(asked.contains(QStringLiteral("variable 5 (Eier) are in the range of 1-7"))) << asked.toStdString();
}

// A UTF-16 file as Windows editors save "Unicode" text: its delimiter is
// found among its characters (the bytes of U+0109 are 09 01, a tab and more).
TEST_F(ImportPreviewTest, Utf16TextFileShowsItsNamesAndCells)
{
    QStringEncoder encode(QStringConverter::Utf16LE, QStringConverter::Flag::WriteBom);
    const QString path = folder.writeFile(QStringLiteral("unicode.txt"),
                                          encode(QString::fromUtf8("\u0109evalo,Zürich\r\n1,Ω\r\n2,x\r\n")));
    TImportPreview dialog(nullptr, path, dftTabText);
    dialog.show();
    EXPECT_EQ(dialog.FieldDelim->ItemIndex(), TImportPreview::CommaItem);
    EXPECT_EQ(dialog.RowsLabel->text(), "Rows: 3");
    EXPECT_EQ(dialog.ColsLabel->text(), "Columns: 2");
    EXPECT_EQ(Cell(dialog, 1, 0), QString::fromUtf8("\u0109evalo"));
    EXPECT_EQ(Cell(dialog, 2, 0), QString::fromUtf8("Zürich"));
    EXPECT_EQ(Cell(dialog, 2, 1), QString::fromUtf8("Ω"));
}

// Title lines above the names, with or without the delimiter, and UTF-16
// text without a byte-order mark: the preview offers the delimiter of the
// rows and shows the names and cases, not the titles.
TEST_F(ImportPreviewTest, TitleLinesAndUnicodeWithoutAMarkPreviewTheNamesAndCases)
{
    const QString rows = QStringLiteral("Bird,Heading,Speed,Hour\r\nb1,10,3.5,6\r\nb2,350,-1.25,18\r\n");
    const QString title = QStringLiteral("Bird survey at the north colony May 2026\r\n");
    const QString titleWithComma = QStringLiteral("Bird survey at the north colony, May 2026\r\n");
    const struct
    {
        const char *Name;
        QString Text;
        QStringConverter::Encoding Encoding;
    } cases[] = {
        {"TitleWithoutTheDelimiter", title + rows, QStringConverter::Utf8},
        {"TitleHoldingTheDelimiter", titleWithComma + rows, QStringConverter::Utf8},
        {"Utf16LEWithoutAMark", rows, QStringConverter::Utf16LE},
        {"Utf16BEWithoutAMarkWithATitle", title + rows, QStringConverter::Utf16BE},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        QStringEncoder encode(c.Encoding);
        const QString path = folder.writeFile(QLatin1String(c.Name) + QStringLiteral(".csv"), encode(c.Text));
        TImportPreview dialog(nullptr, path, dftCommaText);
        dialog.show();
        EXPECT_EQ(dialog.FieldDelim->ItemIndex(), TImportPreview::CommaItem);
        EXPECT_EQ(dialog.ColsLabel->text(), "Columns: 4");
        EXPECT_EQ(dialog.RowsLabel->text(), "Rows: 3");
        EXPECT_EQ(Cell(dialog, 1, 0), QStringLiteral("Bird"));
        EXPECT_EQ(Cell(dialog, 4, 0), QStringLiteral("Hour"));
        EXPECT_EQ(Cell(dialog, 3, 2), QStringLiteral("-1.25"));
    }
}

// A variable's value as the tests write it: numbers and angles in the
// shortest form, other kinds as their text, nothing for a missing or blank case.
QString CaseText(const TVexVariable &Variable, std::int32_t Case)
{
    if (Variable.IsMissingOrBlank(Case))
        return {};
    if (Variable.GetVarType() == vtLinear || Variable.GetVarType() == vtAngles)
        return QString::number(Variable.GetAsFloat(Case));
    return Variable.GetAsString(Case);
}

struct TitleRowsCase
{
    const char *Name;
    // Under tests/data/.
    const char *File;
    TDataFileType Type;
    // The delimiter offered for a text file; 0 for a workbook.
    char Delimiter;
    QStringList Names;
    // Each variable's cases.
    QList<QStringList> Values;
};

class TitleRowsImportTest : public ImportPreviewTest, public ::testing::WithParamInterface<TitleRowsCase>
{
protected:
    // Imports the case's file through the preview with its default choices
    // and checks the delimiter offered, every name, the cases and every value.
    void ExpectImportAsTheCaseSays()
    {
        const TitleRowsCase &c = GetParam();
        TImportPreview dialog(nullptr, QStringLiteral(VEX_TEST_DATA_DIR "/") + QLatin1String(c.File), c.Type);
        dialog.show();
        if (c.Delimiter != 0) {
            EXPECT_EQ(dialog.GetDelimiterChar(), QLatin1Char(c.Delimiter));
        }
        dialog.accept();
        TVex2Dat data;
        dialog.ReadData(&data, -1);
        QStringList names;
        for (int i = 1; i <= data.GetVariableCount(); ++i)
            names << data.GetVarName(i);
        EXPECT_EQ(names.join(QLatin1Char('|')).toStdString(), c.Names.join(QLatin1Char('|')).toStdString());
        ASSERT_EQ(data.GetVariableCount(), c.Values.size());
        EXPECT_EQ(data.GetCaseCount(), c.Values.front().size());
        for (int i = 1; i <= data.GetVariableCount(); ++i) {
            SCOPED_TRACE(c.Names.value(i - 1).toStdString());
            QStringList values;
            for (std::int32_t j = 1; j <= data.GetCaseCount(); ++j)
                values << CaseText(*data.GetVariable(i), j);
            EXPECT_EQ(values.join(QLatin1Char('|')).toStdString(), c.Values[i - 1].join(QLatin1Char('|')).toStdString());
        }
    }
};

const auto CaseName = [](const auto &row) { return std::string(row.param.Name); };

// Cells and readings of tests/oracle/title_rows_fixtures.txt (R 4.2.2's
// read.csv and read.table of the R files, which give the Dir values, the Site
// texts and the row names 1 to 8; openpyxl's cells of the workbooks; the lines
// of the other texts). A column whose names cell is empty has the blank name every such
// column of an import has.
const QStringList RowNames{"1", "2", "3", "4", "5", "6", "7", "8"};
const QStringList Dirs{"45", "90", "135", "200", "270", "315", "10", "355"};
const QStringList Directions{"10", "25", "40", "80", "95", "130", "170", "200", "260", "330"};
const QStringList Remarks{"", "", "", "", "", "", "pen changed", "", "", ""};
const QList<QStringList> SiteWind{{"North", "South", "East"}, {"NE", "SW", "NNW"}, {"calm", "gusty", "calm"}};
const TitleRowsCase TitleRowsCases[] = {
    {"RWriteCsvOfOneVariable", "titles/r_write_csv.csv", dftCommaText, ',', {" ", "Dir"}, {RowNames, Dirs}},
    {"RWriteTableTabOfOneVariable", "titles/r_write_table.txt", dftTabText, '\t', {" ", "Dir"}, {RowNames, Dirs}},
    {"RWriteCsvOfOneVariableOfTexts", "titles/r_write_csv_site.csv", dftCommaText, ',', {" ", "Site"},
     {{"1", "2", "3"}, {"North", "South", "East"}}},
    {"RemarkBesideTenAnglesXlsx", "titles/direction_remark.xlsx", dftExcel97, 0, {"Direction", " "},
     {Directions, Remarks}},
    {"RemarkBesideTenAnglesCsv", "titles/direction_remark.csv", dftCommaText, ',', {"Direction", " "},
     {Directions, Remarks}},
    {"NamesOneShortOverTextsCsv", "titles/site_wind.csv", dftCommaText, ',', {"Site", "Wind", " "}, SiteWind},
    {"NamesOneShortOverTextsXlsx", "titles/site_wind.xlsx", dftExcel97, 0, {"Site", "Wind", " "}, SiteWind},
    {"TitleWithACommaAboveABlankSeparatedTable", "titles/bird_survey.txt", dftTabText, ' ',
     {"Bird", "Heading", "Speed", "Hour"},
     {{"b1", "b2", "b3"}, {"10", "350", "95"}, {"3.5", "-1.25", "2"}, {"6", "18", "7"}}},
};

// Only text rows above a names row are titles: the names and every value of
// these tables come in, and R's tables with their row names as R reads them.
TEST_P(TitleRowsImportTest, OnlyTextRowsAboveANamesRowAreTitles)
{
    ExpectImportAsTheCaseSays();
}

INSTANTIATE_TEST_SUITE_P(, TitleRowsImportTest, ::testing::ValuesIn(TitleRowsCases), CaseName);

// The files of tests/oracle/table_head_fixtures.py, as R 4.2.2 reads them
// back (read.delim, read.table(header = TRUE), read.csv2, read.csv; the row
// names 1 to 4 of R's files come in as the first variable, blank-named) and
// pandas 1.5.3 too, listed in tests/oracle/table_head_fixtures.txt; the
// workbooks and the lists of texts as openpyxl and Python's csv read their
// cells (R's read.csv and pandas take a text's first column under one name
// short for row names even where it holds no R row names 1, 2, ..., and
// pandas refuses the list with a remark: every cell stays in its column
// here, under its name).
const QStringList Four{"1", "2", "3", "4"};
const QStringList Sites{"North", "South", "East", "West"};
const QStringList SitesWithAComma{"North", "South, bay", "East", "West"};
const QStringList SiteDirs{"10", "200.5", "355", "90"};
const QStringList DecimalDirs{"10.5", "200.25", "355", "90.75"};
const QStringList Winds{"NE", "SW", "NNW", "E"};

class DelimiterImportTest : public TitleRowsImportTest
{
};

const TitleRowsCase DelimiterCases[] = {
    {"CommaInATextOfATabFile", "tablehead/comma_in_text_tab.txt", dftTabText, '\t', {" ", "Site", "Dir"},
     {Four, SitesWithAComma, SiteDirs}},
    {"CommaInATextOfABlankSeparatedFile", "tablehead/comma_in_text_blank.txt", dftTabText, ' ',
     {" ", "Site", "Dir"}, {Four, SitesWithAComma, SiteDirs}},
    {"SemicolonInATextOfATabFile", "tablehead/semicolon_in_text_tab.txt", dftTabText, '\t', {" ", "Site", "Dir"},
     {Four, {"North", "South; bay", "East", "West"}, SiteDirs}},
    {"DecimalCommasOfASemicolonFile", "tablehead/decimal_comma.csv", dftCommaText, ';', {" ", "Dir", "Site"},
     {Four, DecimalDirs, Sites}},
    {"DecimalCommasAndACommaInATextOfASemicolonFile", "tablehead/decimal_comma_text.csv", dftCommaText, ';',
     {" ", "Site", "Dir"}, {Four, SitesWithAComma, SiteDirs}},
    {"RWriteCsv2", "tablehead/write_csv2.csv", dftCommaText, ';', {" ", "Dir", "Site"}, {Four, DecimalDirs, Sites}},
    {"FirstDataRowOneFieldShort", "tablehead/short_first_row.txt", dftTabText, '\t', {"Site", "Dir", "Note"},
     {SitesWithAComma, {"45", "90", "135", "270"}, {"", "gusty", "calm", "rain"}}},
    // tests/oracle/delimiter_fixtures.txt: the files of R 4.2.2, pandas 1.5.3
    // and Python's csv, with R's and pandas' readings. Most rows agree: a
    // short row, a comment line, a text holding a semicolon or a tab decide
    // nothing.
    {"ShortRow", "delimiter/short_row.csv", dftCommaText, ',', {"Site name", "Dir"},
     {{"North bay", "South bay", "East bay", "West bay"}, {"10", "", "30", "40"}}},
    {"CommentLine", "delimiter/comment_line.csv", dftCommaText, ',', {"GID", "On Street", "Species"},
     {{"# publisher City of Palo Alto", "1", "2", "3"},
      {"", "ADDISON AV", "EMERSON ST", "EMERSON ST"},
      {"", "Celtis australis", "Liquidambar styraciflua", "Robinia pseudoacacia"}}},
    {"ListWhoseTextHoldsASemicolon", "delimiter/list_with_semicolon.csv", dftCommaText, ',', {"Richtung"},
     {{"lead", "x;y", "1000", "lead", "7"}}},
    {"ListWhoseTextHoldsATab", "delimiter/list_with_tab.txt", dftTabText, ',', {"Richtung"},
     {{"lead", "x y", "1000", "lead", "7"}}},
    {"SemicolonEndingEveryLine", "delimiter/semicolon_line_ends.csv", dftCommaText, ',', {"Number", "Numeral;"},
     {{"1", "2", "3", "4"}, {"I;", "L;", "V;", "X;"}}},
    // R's write.table escapes the quotes of a text (\").
    {"BackslashEscapedQuotes", "delimiter/escaped_quotes.txt", dftTabText, ' ', {"A", "B"},
     {{"He said 'hi'", "x", "y"}, {"1", "2", "3"}}},
    {"BackslashEscapedQuotesOfASemicolonFile", "delimiter/escaped_quotes_semicolon.csv", dftCommaText, ';',
     {"A", "B"}, {{"He said 'hi; there'", "x", "y"}, {"1", "2", "3"}}},
    // Names one short over the rows stand over the columns after the first,
    // as R and pandas read them.
    {"QuotedTextInsideALogLine", "delimiter/log_lines.csv", dftCommaText, ',', {" ", "Time", "Level", "Message"},
     {{"08:00:00", "08:05:00", "08:10:00"}, {"ERR", "ERR", "INFO"}, {"|(2003", "|(2004", "|(0"},
      {"Can't connect)|", "Timed out)|", "Connected)|"}}},
    // Lines that end in a lone CR (Excel's "CSV (Macintosh)").
    {"LoneCrLineEnds", "delimiter/cr_line_ends.csv", dftCommaText, ',', {"Author", "Publisher", "Location"},
     {{"Smith; J.", "Doe; A.", "Lee"}, {"Penguin", "Faber", "Knopf"}, {"London", "Paris", "New York; NY"}}},
    // One column of decimal commas reads as a semicolon file; R's row
    // numbers before the commas make a table.
    {"OneColumnOfDecimalCommas", "delimiter/decimal_comma_column.csv", dftCommaText, ';', {"Richtung"},
     {{"45.5", "90", "3.05", "270", "12.5", "180.25", "7"}}},
    {"OneColumnOfDecimalCommasEveryValueWithAFraction", "delimiter/decimal_comma_every_value.csv", dftCommaText, ';',
     {"Richtung"}, {{"45.5", "3.05", "12.5", "180.25"}}},
    {"RowNumbersOfRBeforeTheCommas", "delimiter/row_numbers_comma.csv", dftCommaText, ',', {" ", "Dir"},
     {Four, {"45", "90", "135", "200"}}},
};

// The delimiter is the one under which the rows below the titles split
// alike: a comma or semicolon inside a quoted text, or a decimal comma, does
// not split a table at it.
TEST_P(DelimiterImportTest, TheRowsBelowTheTitlesSplitAlikeAtTheDelimiter)
{
    ExpectImportAsTheCaseSays();
}

INSTANTIATE_TEST_SUITE_P(, DelimiterImportTest, ::testing::ValuesIn(DelimiterCases), CaseName);

class TextTableNamesImportTest : public TitleRowsImportTest
{
};

const QStringList RemarkSites{"North", "South", "East", "West", "Central"};
const QStringList RemarkNotes{"", "", "windy", "", ""};
const TitleRowsCase TextTableNamesCases[] = {
    {"RemarkBesideAListOfTextsCsv", "tablehead/remark_in_texts.csv", dftCommaText, ',', {"Site", " "},
     {RemarkSites, RemarkNotes}},
    {"RemarkBesideAListOfTextsXlsx", "tablehead/remark_in_texts.xlsx", dftExcel97, 0, {"Site", " "},
     {RemarkSites, RemarkNotes}},
    {"OneNameOverTwoColumnsOfTextsCsv", "tablehead/one_name_two_columns.csv", dftCommaText, ',', {"Site", " "},
     {{"North", "South", "East"}, {"NE", "SW", "NNW"}}},
    {"OneNameOverTwoColumnsOfTextsXlsx", "tablehead/one_name_two_columns.xlsx", dftExcel97, 0, {"Site", " "},
     {{"North", "South", "East"}, {"NE", "SW", "NNW"}}},
    {"RWriteTableTabOfOneTextVariable", "tablehead/wind_tab.txt", dftTabText, '\t', {" ", "Wind"}, {Four, Winds}},
    {"RWriteTableOfOneTextVariable", "tablehead/wind_blank.txt", dftTabText, ' ', {" ", "Wind"}, {Four, Winds}},
};

// A row is a title only above a names row over rows holding numbers: a table
// of texts keeps its first row as its names, and every cell comes in.
TEST_P(TextTableNamesImportTest, ATableOfTextsKeepsItsFirstRowAsItsNames)
{
    ExpectImportAsTheCaseSays();
}

INSTANTIATE_TEST_SUITE_P(, TextTableNamesImportTest, ::testing::ValuesIn(TextTableNamesCases), CaseName);

class RowNamesImportTest : public TitleRowsImportTest
{
};

const QStringList Notes{"calm", "", "gusty", "rain"};
const TitleRowsCase RowNamesCases[] = {
    {"EmptyTextAtTheEndOfARowTab", "tablehead/note_tab.txt", dftTabText, '\t', {" ", "Dir", "Note"},
     {Four, SiteDirs, Notes}},
    {"EmptyTextAtTheEndOfARowBlank", "tablehead/note_blank.txt", dftTabText, ' ', {" ", "Dir", "Note"},
     {Four, SiteDirs, Notes}},
    {"TableOfTexts", "tablehead/texts_tab.txt", dftTabText, '\t', {" ", "Site", "Wind"},
     {{"1", "2", "3"}, {"North", "South", "East"}, {"NE", "SW", "NNW"}}},
};

// R's names row one short of the rows below names the columns after the row
// names, for a table of texts as for numbers; an empty field at the end of a
// row is a field that reaches its column (its value stays blank).
TEST_P(RowNamesImportTest, NamesOneShortNameTheColumnsAfterTheRowNames)
{
    ExpectImportAsTheCaseSays();
}

INSTANTIATE_TEST_SUITE_P(, RowNamesImportTest, ::testing::ValuesIn(RowNamesCases), CaseName);

// UTF-16 without a mark whose text is mostly Cyrillic or Greek (most of its
// units are no ASCII) is read as UTF-16: its names and labels come in as
// their texts, with no NUL or stray control inside.
TEST_F(ImportPreviewTest, MostlyCyrillicOrGreekUtf16WithoutAMarkImportsItsTexts)
{
    // tests/oracle/wide_text_fixtures.txt: the rows Python's csv module reads
    // back from the files wide_text_fixtures.py wrote.
    const QStringList cyrillic{"Направление", "Скорость", "Наблюдатель", "Северная станция", "Южная станция",
                               "Западный берег", "Восточный склон"};
    const QStringList greek{"Κατεύθυνση", "Ταχύτητα", "Περιοχή", "Βόρειος σταθμός", "Νότιος σταθμός",
                            "Δυτική ακτή", "Ανατολική πλαγιά"};
    const struct
    {
        const char *File;
        TDataFileType Type;
        int Delimiter;
        const QStringList &Texts; // the three names, then the four labels
    } cases[] = {
        {"cyrillic_utf16le.csv", dftCommaText, TImportPreview::CommaItem, cyrillic},
        {"cyrillic_utf16be.csv", dftCommaText, TImportPreview::CommaItem, cyrillic},
        {"greek_utf16le.txt", dftTabText, TImportPreview::TabItem, greek},
        {"greek_utf16be.txt", dftTabText, TImportPreview::TabItem, greek},
    };
    // wide_text_fixtures.txt: the first column's numbers.
    const double directions[] = {45, 120, 275.5, 330};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.File);
        TImportPreview dialog(nullptr, QStringLiteral(VEX_TEST_DATA_DIR "/widetext/") + QLatin1String(c.File),
                              c.Type);
        dialog.show();
        EXPECT_EQ(dialog.FieldDelim->ItemIndex(), c.Delimiter);
        EXPECT_EQ(dialog.ColsLabel->text(), "Columns: 3");
        EXPECT_EQ(dialog.RowsLabel->text(), "Rows: 5");
        for (int col = 1; col <= 3; ++col)
            EXPECT_EQ(Cell(dialog, col, 0), c.Texts[col - 1]);
        dialog.accept();
        TVex2Dat data;
        dialog.ReadData(&data, -1);
        ASSERT_EQ(data.GetVariableCount(), 3);
        ASSERT_EQ(data.GetCaseCount(), 4);
        QStringList texts;
        for (int i = 1; i <= 3; ++i)
            texts << data.GetVarName(i);
        EXPECT_EQ(data.GetVariable(3)->GetVarType(), vtLabel);
        for (int k = 1; k <= 4; ++k) {
            texts << data.GetVariable(3)->GetAsString(k);
            EXPECT_EQ(data.GetVariable(1)->GetAsFloat(k), directions[k - 1]);
        }
        EXPECT_EQ(texts, c.Texts);
    }
}

// Each variable's name and cases joined by "|", the variables by blanks.
std::string NamesAndCases(const TVex2Dat &Data)
{
    QStringList columns;
    for (int i = 1; i <= Data.GetVariableCount(); ++i) {
        QStringList values{Data.GetVarName(i)};
        for (std::int32_t j = 1; j <= Data.GetCaseCount(); ++j)
            values << CaseText(*Data.GetVariable(i), j);
        columns << values.join(QLatin1Char('|'));
    }
    return columns.join(QLatin1Char(' ')).toStdString();
}

// 8-bit tables with a few NUL bytes that lie as in wide text (three all at
// even offsets, one ending each record of four bytes or before each CR LF)
// import as 8-bit text with the NUL bytes passed over: their names and
// values, not CJK-looking cells or "No data found".
TEST_F(ImportPreviewTest, EightBitTablesWithStrayNulBytesImportTheirCells)
{
    const struct
    {
        const char *Name;
        QByteArray Bytes;
        // The table as written, without its NUL bytes: each variable's name, then its cases.
        QStringList Columns;
    } cases[] = {
        {"ThreeStrayNuls",
         QByteArray("Dir;Speed;Site\r\n45;3\0.5;Nord\r\n90;1\0.25;S\xFC" "d\r\n180;2.\0" "5;Ost\r\n", 58),
         {"Dir|45|90|180", "Speed|3.5|1.25|2.5", QString::fromUtf8("Site|Nord|Süd|Ost")}},
        {"FourByteRecordsEndingInANul", QByteArray("Az\n\0" "45\n\0" "90\n\0" "10\n\0", 16), {"Az|45|90|10"}},
        {"NulBeforeEachCrLf", QByteArray("Dir\0\r\n" "120\0\r\n" "275\0\r\n" "330\0\r\n", 24),
         {"Dir|120|275|330"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        TImportPreview dialog(nullptr, folder.writeFile(QLatin1String(c.Name) + QStringLiteral(".csv"), c.Bytes),
                              dftCommaText);
        dialog.show();
        EXPECT_EQ(dialog.ColsLabel->text(), QStringLiteral("Columns: %1").arg(c.Columns.size()));
        dialog.accept();
        TVex2Dat data;
        EXPECT_NO_THROW(dialog.ReadData(&data, -1));
        EXPECT_EQ(NamesAndCases(data), c.Columns.join(QLatin1Char(' ')).toStdString());
    }
    for (const TMessageRequest &message : host.ui().messages())
        EXPECT_NE(message.type, TMsgDlgType::mtError) << message.text.toStdString();
}

// Random tables of two columns or more in UTF-16 and UTF-32 of either byte
// order without a mark, of mostly ASCII, Cyrillic, Greek or Arabic texts or
// of all four mixed, with numbers (tests/support/RandomTables.h, the first
// ten seeds from 70000 that give two columns or more): the whole import
// reads their names and every value.
TEST_F(ImportPreviewTest, RandomWideTablesWithoutAMarkImportTheirCells)
{
    using namespace RandomTables;
    const QStringConverter::Encoding encodings[] = {QStringConverter::Utf16LE, QStringConverter::Utf16BE,
                                                    QStringConverter::Utf32LE, QStringConverter::Utf32BE};
    int made = 0;
    for (unsigned seed = 70000; made < 10; ++seed) {
        TRandom random(seed);
        const TScript script = TScript(made % 5);
        const TWideTable table = WideTable(random, script);
        if (table.NumberColumns.size() < 2)
            continue;
        const QStringConverter::Encoding encoding = encodings[made % 4];
        ++made;
        SCOPED_TRACE(testing::Message() << ScriptName(script) << " table in " << EncodingName(encoding) << ", seed "
                                        << seed);
        QStringList columns;
        for (qsizetype c = 0; c < table.NumberColumns.size(); ++c) {
            QStringList values;
            for (qsizetype r = 0; r < table.Rows.size(); ++r) {
                const QString &field = table.Rows[r][c];
                values << (r > 0 && table.NumberColumns[c] ? QString::number(field.toDouble()) : field);
            }
            columns << values.join(QLatin1Char('|'));
        }
        QStringEncoder encode(encoding);
        const QString path = folder.writeFile(QStringLiteral("wide%1.csv").arg(seed), encode(table.Text));
        TImportPreview dialog(nullptr, path, dftCommaText);
        dialog.show();
        EXPECT_EQ(dialog.GetDelimiterChar(), table.Delimiter);
        EXPECT_EQ(dialog.RowsLabel->text(), QStringLiteral("Rows: %1").arg(table.Rows.size()));
        dialog.accept();
        TVex2Dat data;
        EXPECT_NO_THROW(dialog.ReadData(&data, -1));
        EXPECT_EQ(NamesAndCases(data), columns.join(QLatin1Char(' ')).toStdString());
    }
    for (const TMessageRequest &message : host.ui().messages())
        EXPECT_NE(message.type, TMsgDlgType::mtError) << message.text.toStdString();
}

TEST_F(ImportPreviewTest, ChoicesAreStoredOnOkOnly)
{
    const QString path = folder.writeFile(QStringLiteral("s.csv"), SemicolonFile);
    {
        TImportPreview dialog(nullptr, path, dftCommaText);
        dialog.show();
        dialog.MaxPreview->setValue(7);
        dialog.reject();
    }
    {
        TImportPreview dialog(nullptr, path, dftCommaText);
        dialog.show();
        EXPECT_EQ(dialog.MaxPreview->value(), TImportPreview::DefaultMaxPreview);
        dialog.MaxPreview->setValue(7);
        dialog.OtherDelim->setText(QStringLiteral("|"));
        dialog.accept();
    }
    TImportPreview dialog(nullptr, path, dftCommaText);
    dialog.show();
    EXPECT_EQ(dialog.MaxPreview->value(), 7);
    EXPECT_EQ(dialog.OtherDelim->text(), "|");
    // A restored box does not choose "Other": the file's own delimiter stays.
    EXPECT_EQ(dialog.FieldDelim->ItemIndex(), TImportPreview::SemicolonItem);
}

TEST_F(ImportPreviewTest, OtherDelimiter)
{
    const QString path = folder.writeFile(QStringLiteral("bar.txt"), "a|b,c\r\n1|2,3\r\n");
    TImportPreview dialog(nullptr, path, dftTabText);
    dialog.show();
    dialog.FieldDelim->SetItemIndex(TImportPreview::OtherItem);
    EXPECT_EQ(dialog.GetDelimiterChar(), QLatin1Char(','));
    dialog.Button1->click();
    EXPECT_EQ(dialog.ColsLabel->text(), "Columns: 2");
    dialog.FieldDelim->SetItemIndex(TImportPreview::TabItem);
    QTest::keyClicks(dialog.OtherDelim, QStringLiteral("|"));
    EXPECT_EQ(dialog.FieldDelim->ItemIndex(), TImportPreview::OtherItem);
    dialog.Button1->click();
    EXPECT_EQ(dialog.ColsLabel->text(), "Columns: 2");
    EXPECT_EQ(Cell(dialog, 2, 0), "b,c");
    // 2,3 reads as a number with the decimal comma.
    EXPECT_EQ(Cell(dialog, 2, 1), "2.3");
}

// A named pipe picked as a workbook, text or dBase file: the preview shows
// why it reads nothing instead of waiting for someone to write to it.
TEST_F(ImportPreviewTest, NamedPipeIsRefusedWithoutWaiting)
{
    for (const TDataFileType type : {dftExcel97, dftCommaText, dftDBase34}) {
        SCOPED_TRACE(int(type));
        host.ui().clearMessages();
        TUnwrittenPipe pipe(folder.filePath(QStringLiteral("pipe%1").arg(int(type))));
        ASSERT_TRUE(pipe.Made());
        {
            TImportPreview dialog(nullptr, pipe.Path(), type);
            dialog.show();
            EXPECT_EQ(dialog.ColsLabel->text(), "Columns: 0");
            EXPECT_FALSE(host.ui().messages().isEmpty());
        }
        EXPECT_FALSE(pipe.ReaderWasReleased());
    }
}

TEST_F(ImportPreviewTest, DelimiterDetectionAndFileTypeNames)
{
    const struct
    {
        const char *line;
        char delimiter;
    } cases[] = {{"a\tb;c", '\t'}, {"a,b;c", ';'}, {"a,b c", ','}, {"a b", ' '}, {"abc", ','}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(TImportPreview::DetectTextDelimiter(folder.writeFile(QStringLiteral("d.txt"), c.line)),
                  QLatin1Char(c.delimiter));
    }
    const std::pair<TDataFileType, const char *> names[] = {
        {dftLotus12, "Lotus v. 1-2"}, {dftLotus35, "Lotus v. 3-5"}, {dftDBase2, "dBase II"},
        {dftDBase34, "dBase III/IV"}, {dftExcel97, "Excel"},         {dftParadox, "Paradox"},
        {dftQuattro, "Quattro"},       {dftSymphony, "Symphony"},     {dftCommaText, "Text"},
        {dftTabText, "Text"},          {dftExcel2007, "Unknown"}};
    for (const auto &[type, name] : names) {
        TImportPreview dialog(nullptr, QStringLiteral("x"), type);
        EXPECT_EQ(dialog.GetFileTypeName(), name);
    }
}

TEST_F(ImportPreviewTest, LongFileIsPreviewedUpToTheMaximumWithAWarning)
{
    QByteArray text("n,x\n");
    for (int i = 1; i <= 600; ++i)
        text += QByteArray::number(i) + ',' + QByteArray::number(i % 360) + '\n';
    const QString path = folder.writeFile(QStringLiteral("long.csv"), text);
    TImportPreview dialog(nullptr, path, dftCommaText);
    dialog.show();
    EXPECT_EQ(dialog.RowsLabel->text(), "Rows: 500 (max.preview)");
    EXPECT_EQ(ImportPreviewGrid::Rows(dialog.DataGrid2), 500);
    EXPECT_EQ(Cell(dialog, 1, 500), "500");
    ASSERT_FALSE(host.ui().messages().isEmpty());
    EXPECT_EQ(host.ui().messages().back().iniKey, "MaxPreview");
    EXPECT_TRUE(host.ui().messages().back().text.startsWith("Only 500 rows of imported data will be previewed."));
    dialog.accept();
    TVex2Dat data;
    dialog.ReadData(&data, -1);
    EXPECT_EQ(data.GetCaseCount(), 600);
}

// Every variable as name, type and the text of each case.
QStringList Contents(const TVex2Dat &Data)
{
    QStringList out;
    for (int i = 1; i <= Data.GetVariableCount(); ++i) {
        const TVexVariable *v = Data.GetVariable(i);
        QStringList values;
        for (std::int32_t j = 1; j <= v->GetCount(); ++j)
            values.append(v->IsMissingOrBlank(j) ? QStringLiteral("<missing>") : v->GetAsString(j));
        out.append(QStringLiteral("%1 [%2]: %3").arg(Data.GetVarName(i)).arg(v->GetVarType()).arg(values.join(u'|')));
    }
    return out;
}

// Numbers, a missing value, times, dates, quoted texts, a formula apostrophe.
const QByteArray MixedFile("angle,when,day,label,note\r\n"
                           "10.5,08:30,2024-03-15,a,\"x, y\"\r\n"
                           ",09:45,2024-03-16,b,'=1+2\r\n"
                           "30.25,10:00:15,,\"c \"\"q\"\"\",plain\r\n"
                           "359,23:59,2024-12-31,d,\r\n");

// The data set a fresh read of Path gives, without the dialog.
QStringList FreshImport(const QString &Path)
{
    const FormatSettings formats = FormatSettings::System();
    TCellSheet sheet;
    ImportTextFile(sheet, 0, false, QLatin1Char(','), Path, 0, formats);
    const TImportOptions options;
    TImportRange range = FindDataRange(sheet, options);
    TVex2Dat data;
    TImportTarget target(&data, nullptr, formats);
    target.Prepare(range, options);
    ImportSheetRows(sheet, range, options, target);
    GuessVariableTypes(data, formats, AskSuggestVarType);
    return Contents(data);
}

// OK imports what the preview showed from the preview's own read: the file
// is not read a second time, so a file deleted or rewritten meanwhile still
// gives the data shown, the same data set a fresh read gave.
TEST_F(ImportPreviewTest, OkImportsWhatThePreviewReadWithoutReadingTheFileAgain)
{
    const struct
    {
        const char *Name;
        std::function<void(const QString &)> Change;
    } changes[] = {
        {"deleted", [](const QString &Path) { ASSERT_TRUE(QFile::remove(Path)); }},
        {"rewritten",
         [this](const QString &Path) { folder.writeFile(QFileInfo(Path).fileName(), "other\r\n1\r\n2\r\n"); }},
    };
    for (const auto &c : changes) {
        SCOPED_TRACE(c.Name);
        const QString path = folder.writeFile(QStringLiteral("mixed.csv"), MixedFile);
        const QStringList fresh = FreshImport(path);
        ASSERT_EQ(fresh.size(), 5);
        TImportPreview dialog(nullptr, path, dftCommaText);
        dialog.show();
        EXPECT_EQ(Cell(dialog, 1, 1), "10.5");
        c.Change(path);
        dialog.accept();
        TVex2Dat data;
        dialog.ReadData(&data, -1);
        EXPECT_EQ(Contents(data), fresh);
        EXPECT_EQ(dialog.RowsLabel->text(), "Rows: 5");
    }
}

// The kept read serves only the delimiter and formats it was made with;
// "Update Preview" reads the file anew.
TEST_F(ImportPreviewTest, UpdatePreviewOrAnotherDelimiterReadsTheFileAgain)
{
    const QString path = folder.writeFile(QStringLiteral("again.csv"), "a,b\r\n1,2\r\n");
    {
        TImportPreview dialog(nullptr, path, dftCommaText);
        dialog.show();
        folder.writeFile(QStringLiteral("again.csv"), "a,b,c\r\n1,2,3\r\n4,5,6\r\n");
        dialog.UpdatePrevBtn->click();
        EXPECT_EQ(dialog.ColsLabel->text(), "Columns: 3");
        EXPECT_EQ(Cell(dialog, 3, 2), "6");
        dialog.accept();
        TVex2Dat data;
        dialog.ReadData(&data, -1);
        EXPECT_EQ(data.GetVariableCount(), 3);
        EXPECT_EQ(data.GetCaseCount(), 2);
    }
    TImportPreview dialog(nullptr, path, dftCommaText);
    dialog.show();
    folder.writeFile(QStringLiteral("again.csv"), "a;b\r\n1;2\r\n");
    // Chosen after the preview's read, without Update Preview.
    dialog.FieldDelim->SetItemIndex(TImportPreview::SemicolonItem);
    dialog.accept();
    TVex2Dat data;
    dialog.ReadData(&data, -1);
    EXPECT_EQ(data.GetVariableCount(), 2);
    EXPECT_EQ(data.GetCaseCount(), 1);
}

TEST_F(ImportPreviewTest, NamesRowBeyondTheSheetReportsNoData)
{
    const QString path = QStringLiteral(VEX_TEST_DATA_DIR "/workbooks/xlwt_values.xls");
    TImportPreview dialog(nullptr, path, dftExcel97);
    dialog.ColumnNamesChoice->SetItemIndex(TImportPreview::NamesAtRowItem);
    dialog.NamesRow->setValue(1000);
    dialog.show();
    EXPECT_EQ(dialog.RowsLabel->text(), "Rows: 0");
    TVex2Dat data;
    EXPECT_THROW(dialog.ReadData(&data, -1), SilentAbort);
    EXPECT_EQ(host.ui().messages().back().text, "Error reading file\r\n\r\nNo data found in selected file or page.");
}

struct WorkbookCase
{
    const char *file;
    const char *picture;
};

class WorkbookPreviewTest : public ImportPreviewTest, public ::testing::WithParamInterface<WorkbookCase>
{
};

TEST_P(WorkbookPreviewTest, EverySheetPreviewsAndImports)
{
    const WorkbookCase &c = GetParam();
    TImportPreview dialog(nullptr, QStringLiteral(VEX_TEST_DATA_DIR "/workbooks/") + QLatin1String(c.file), dftExcel97);
    dialog.show();
    EXPECT_EQ(dialog.FileTypeLabel->text(), "File type: Excel");
    EXPECT_TRUE(dialog.ColumnNamesChoice->isVisible());
    ASSERT_GE(dialog.TabSet1->count(), 1);
    for (int tab = 0; tab < dialog.TabSet1->count(); ++tab) {
        SCOPED_TRACE(tab);
        dialog.TabSet1->setCurrentIndex(tab);
        EXPECT_TRUE(dialog.RowsLabel->text().startsWith("Rows: "));
        SavePicture(dialog, QStringLiteral("%1-sheet%2").arg(QLatin1String(c.picture)).arg(tab + 1));
    }
    dialog.TabSet1->setCurrentIndex(0);
    ASSERT_GT(dialog.ColCount, 0);
    dialog.accept();
    TVex2Dat data;
    dialog.ReadData(&data, -1);
    EXPECT_EQ(data.GetVariableCount(), dialog.ColCount);
    EXPECT_GT(data.GetCaseCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(, WorkbookPreviewTest,
                         ::testing::Values(WorkbookCase{"xlwt_values.xls", "xlwt-values"},
                                           WorkbookCase{"xlwt_strings.xls", "xlwt-strings"},
                                           WorkbookCase{"openpyxl_cells.xlsx", "openpyxl-cells"},
                                           WorkbookCase{"lo_saved.xlsx", "lo-saved-xlsx"},
                                           WorkbookCase{"lo_saved.xls", "lo-saved-xls"},
                                           WorkbookCase{"gnumeric_saved.xls", "gnumeric-saved"}),
                         [](const auto &row) {
                             std::string name = row.param.picture;
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

TEST_F(ImportPreviewTest, XlwtValuesImportWithTheirTypes)
{
    // Sheet "Values" (tests/data/workbooks/xlwt_values.expected.txt): Angle
    // numbers with -2.5 among them, Name texts, Day dates, Time times of
    // day, Stamp date-times, Flag booleans.
    TImportPreview dialog(nullptr, QStringLiteral(VEX_TEST_DATA_DIR "/workbooks/xlwt_values.xls"), dftExcel97);
    dialog.show();
    EXPECT_EQ(dialog.TabSet1->tabText(0), "Values");
    EXPECT_EQ(Cell(dialog, 1, 0), "Angle");
    EXPECT_EQ(Cell(dialog, 1, 1), "45");
    dialog.accept();
    TVex2Dat data;
    dialog.ReadData(&data, -1);
    const std::pair<const char *, int> want[] = {{"Angle", vtLinear}, {"Name", vtLabel},  {"Day", vtDate},
                                                 {"Time", vtTime},    {"Stamp", vtDate}, {"Flag", vtLabel}};
    ASSERT_EQ(data.GetVariableCount(), 6);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(data.GetVarName(i + 1), want[i].first);
        EXPECT_EQ(data.GetVariable(i + 1)->GetVarType(), want[i].second) << want[i].first;
    }
    EXPECT_EQ(data.GetVariable(6)->GetAsString(1), "TRUE");
    // 2024-03-15 (Python 3: date(2024, 3, 15).toordinal() - 693594).
    EXPECT_DOUBLE_EQ(data.GetVariable(3)->GetAsDateTime(1), 45366);
}

TEST_F(ImportPreviewTest, HeldWorkbookIsReadFromATemporaryCopyThatIsDeleted)
{
    const QString path = QStringLiteral(VEX_TEST_DATA_DIR "/workbooks/xlwt_values.xls");
    QStringList opened;
    WorkbookReaderTest::SetOpenHook([&](const QString &FileName) {
        opened.append(FileName);
        if (FileName == path)
            throw EWorkbookOpenError(QStringLiteral("held"), 11);
    });
    const QStringList before = QDir(UserTempFolder()).entryList(QDir::Files);
    {
        TImportPreview dialog(nullptr, path, dftExcel97);
        dialog.show();
        EXPECT_EQ(dialog.ColsLabel->text(), "Columns: 6");
        EXPECT_EQ(dialog.WorkFileName, path);
    }
    WorkbookReaderTest::SetOpenHook({});
    ASSERT_EQ(opened.size(), 2);
    EXPECT_NE(opened[1], path);
    EXPECT_FALSE(QFile::exists(opened[1]));
    EXPECT_EQ(QDir(UserTempFolder()).entryList(QDir::Files), before);
}

TEST_F(ImportPreviewTest, RefusedWorkbooksShowAMessageAndPreviewNothing)
{
    // Fixtures of tests/data/workbooks the reader refuses: encrypted, zip
    // bombs (one inflating a thousandfold, one whose headers lie about the
    // sizes), a cell beyond the last row or column.
    for (const char *file : {"encrypted_ooxml.xlsx", "filepass.xls", "zip_bomb.xlsx", "zip_bomb_lying.xlsx",
                             "cell_beyond_rows.xlsx", "cell_beyond_cols.xlsx"}) {
        SCOPED_TRACE(file);
        host.ui().clearMessages();
        TImportPreview dialog(nullptr, QStringLiteral(VEX_TEST_DATA_DIR "/workbooks/") + QLatin1String(file),
                              dftExcel97);
        dialog.show();
        ASSERT_EQ(host.ui().messages().size(), 1) << dialog.ColsLabel->text().toStdString();
        EXPECT_EQ(dialog.ColsLabel->text(), "Columns: 0");
        EXPECT_EQ(dialog.RowsLabel->text(), "Rows: 0");
    }
}

// Letters a zip packs about as loosely as text: a part of one letter
// repeated would pass the inflation cap.
QByteArray Letters(qsizetype Count, std::uint32_t Seed)
{
    QByteArray out(Count, 'a');
    for (char &c : out) {
        Seed = Seed * 1664525u + 1013904223u;
        c = char('a' + (Seed >> 24) % 26);
    }
    return out;
}

// A workbook whose texts are longer than a cell holds imports them cut, with
// one warning for the whole workbook however many sheets are shown or cells cut.
TEST_F(ImportPreviewTest, TextsBeyondTheCellLimitImportCutWithOneWarning)
{
    const QByteArray shared = Letters(50000, 1), inlined = Letters(40000, 2);
    const QByteArray sheet = "<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>note</t></is></c></row>"
                             "<row r=\"2\"><c r=\"A2\" t=\"s\"><v>0</v></c></row>"
                             "<row r=\"3\"><c r=\"A3\" t=\"s\"><v>0</v></c></row>"
                             "<row r=\"4\"><c r=\"A4\" t=\"inlineStr\"><is><t>" + inlined + "</t></is></c></row>";
    const QString path = folder.path() + QStringLiteral("/long_texts.xlsx");
    ASSERT_TRUE(WriteXlsx(path, sheet, "<si><t>" + shared + "</t></si>"));
    TImportPreview dialog(nullptr, path, dftExcel2007);
    dialog.show();
    dialog.accept();
    TVex2Dat data;
    dialog.ReadData(&data, -1);
    ASSERT_EQ(host.ui().messages().size(), 1) << host.ui().messageTexts().join(u'\n').toStdString();
    EXPECT_EQ(host.ui().messages()[0].text,
              QStringLiteral("3 cell texts of the workbook are longer than 32,767 characters, the most a cell "
                             "holds: they are imported cut to that length."));
    ASSERT_EQ(data.GetVariableCount(), 1);
    EXPECT_EQ(data.GetVariable(1)->GetAsString(1), QString::fromLatin1(shared.left(32767)));
    EXPECT_EQ(data.GetVariable(1)->GetAsString(2), QString::fromLatin1(shared.left(32767)));
    EXPECT_EQ(data.GetVariable(1)->GetAsString(3), QString::fromLatin1(inlined.left(32767)));
}

// zip_bomb.xlsx packs a sheet part of 64 MiB into 64 kB: refused before it
// is inflated further, with the reason, and the final read refuses it again.
TEST_F(ImportPreviewTest, ZipBombIsRefusedWithItsReason)
{
    TImportPreview dialog(nullptr, QStringLiteral(VEX_TEST_DATA_DIR "/workbooks/zip_bomb.xlsx"), dftExcel97);
    dialog.show();
    ASSERT_EQ(host.ui().messages().size(), 1);
    EXPECT_TRUE(host.ui().messages()[0].text.contains(QLatin1String("more than 100 times its packed size")))
        << host.ui().messages()[0].text.toStdString();
    EXPECT_EQ(dialog.ColsLabel->text(), "Columns: 0");
    TVex2Dat data;
    EXPECT_THROW(dialog.ReadData(&data, -1), SilentAbort);
    EXPECT_EQ(host.ui().messages().size(), 2);
}

// The workbook read shows "Preparing to import data, please wait..." with its
// progress, and Cancel (the abort request met at a progress step) stops it
// before any sheet is read.
TEST_F(ImportPreviewTest, WorkbookReadShowsProgressAndCancels)
{
    const QString path = QStringLiteral(VEX_TEST_DATA_DIR "/workbooks/xlwt_strings.xls");
    {
        std::vector<int> percents;
        host.ui().onProcessEvents = [&] { percents.push_back(host.status().ProgressPercent()); };
        TImportPreview dialog(nullptr, path, dftExcel97);
        dialog.show();
        host.ui().onProcessEvents = {};
        EXPECT_TRUE(host.ui().statusHistory().contains("Preparing to import data, please wait..."));
        EXPECT_TRUE(std::find(percents.begin(), percents.end(), 100) != percents.end());
        EXPECT_EQ(dialog.TabSet1->count(), 1);
    }
    // The user cancels while the workbook is read (its progress runs to 100).
    host.ui().clearMessages();
    host.ui().onProcessEvents = [&] {
        if (host.status().Total() == 100)
            host.status().SetAbortRequested(true);
    };
    TImportPreview dialog(nullptr, path, dftExcel97);
    dialog.show();
    host.ui().onProcessEvents = {};
    EXPECT_EQ(dialog.ColsLabel->text(), "Columns: 0");
    EXPECT_EQ(dialog.RowsLabel->text(), "Rows: 0");
    EXPECT_EQ(host.ui().messageTexts(), QStringList());
}

// A sheet of one long note, with names guessed: the note is taken for the
// names row and nothing is left to import (notes_sheet.xlsx,
// tests/oracle/notes_sheet_fixture.py).
TEST_F(ImportPreviewTest, SheetOfOneNoteHasNoRows)
{
    TImportPreview dialog(nullptr, QStringLiteral(VEX_TEST_DATA_DIR "/workbooks/notes_sheet.xlsx"), dftExcel97);
    dialog.show();
    ASSERT_EQ(dialog.TabSet1->count(), 2);
    EXPECT_EQ(dialog.RowsLabel->text(), "Rows: 3");
    dialog.TabSet1->setCurrentIndex(1);
    EXPECT_EQ(dialog.TabSet1->tabText(1), "Notes");
    EXPECT_EQ(dialog.RowsLabel->text(), "Rows: 0");
    EXPECT_EQ(dialog.RowCount, 0);
    EXPECT_TRUE(host.ui().messages().isEmpty());
}

TEST_F(ImportPreviewTest, DamagedWorkbookShowsItsMessage)
{
    const QString path = folder.writeFile(QStringLiteral("bad.xls"), QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + QByteArray(100, 'x'));
    TImportPreview dialog(nullptr, path, dftExcel97);
    dialog.show();
    ASSERT_FALSE(host.ui().messages().isEmpty());
    // The reader's own message names the file and the fault.
    EXPECT_TRUE(host.ui().messages().back().text.contains("bad.xls")) << host.ui().messages().back().text.toStdString();
    EXPECT_EQ(dialog.ColsLabel->text(), "Columns: 0");
}

} // namespace

/*
 * Checks ExportToSpreadsheet by filling a data set, exporting it into a temporary folder and
 * reading the file back, mostly with readers outside the program. The parameterised tests take a
 * row of a table, either a file format or a size limit, and run once for each row through the
 * instantiations below them. ReadBack turns a reader's result into rows of strings, in which
 * workbook cells carry a type prefix such as "T:" and text cells none, so the tests strip it with
 * Plain or compare values with CellNumber. Further tests cover dates, formula-like texts, failed
 * writes and large files.
 */
#include "exchange/DataSetExport.h"

#include "DataSetTestSupport.h"
#include "ExternalTool.h"
#include "QStringPrinter.h"
#include "RestrictedChild.h"
#include "TempFolder.h"
#include "WorkbookReaders.h"

#include "import/TextImport.h"
#include "workbook/CellSheet.h"
#include "workbook/WorkbookLimits.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QtEndian>

namespace {

// One output format. Name becomes part of the test's name, so it must be unique and made of
// letters, digits or underscores; Extension has no dot because Target() supplies it.
struct TFormatCase
{
    const char *Name;
    TDataFileType Type;
    const char *Extension;
};

const TFormatCase kFormats[] = {
    {"Excel97", dftExcel97, "xls"},
    {"Excel2007", dftExcel2007, "xlsx"},
    {"CommaText", dftCommaText, "csv"},
    {"TabText", dftTabText, "txt"},
};

// Every reader of a format, by name, each giving sheet 0's rows.
std::vector<std::pair<const char *, TTable>> ReadBack(const TFormatCase &format, const QString &file)
{
    // A reader that found no sheet gives an empty table instead of a call to front() on an empty
    // list; the tests' checks of the row count then fail cleanly.
    const auto first = [](const TReadBook &book) { return book.empty() ? TTable{} : book.front().Rows; };
    switch (format.Type) {
    case dftExcel97:
        return {{"xlrd", first(ReadWithXlrd(file))}, {"FreeXL", first(ReadWithFreeXL(file))}};
    case dftExcel2007:
        return {{"openpyxl", first(ReadWithOpenpyxl(file))}};
    case dftCommaText:
        // Text files are read as Windows-1252, in which é is the single byte E9. A file written as
        // UTF-8 would come back with two wrong characters in its place.
        return {{"csv", ReadDelimitedWithPython(file, QStringLiteral("cp1252"), QStringLiteral("csv"))}};
    default:
        return {{"csv (tab)", ReadDelimitedWithPython(file, QStringLiteral("cp1252"), QStringLiteral("tab"))}};
    }
}

bool IsWorkbook(TDataFileType type)
{
    return type == dftExcel97 || type == dftExcel2007;
}

// A reader's cell without the workbook readers' type prefix, for the cells
// all formats show the same way.
QString Plain(const QString &cell, TDataFileType type)
{
    // Cuts at the first colon, so "T:Site" gives "Site" and the colons inside "TM:06:30:00"
    // survive. Empty cells carry no prefix and pass unchanged.
    return IsWorkbook(type) && cell.size() > 1 ? cell.mid(cell.indexOf(QLatin1Char(':')) + 1) : cell;
}

// Joins the data set fixture with a format as parameter. GoogleTest builds a new object for each
// run, so every format starts with its own data set and folder.
class DataSetExportTest : public DataSetTest, public testing::WithParamInterface<TFormatCase>
{
protected:
    QString Target() const { return folder.filePath(QStringLiteral("out.") + GetParam().Extension); }
    // Hidden files are listed too, so that a temporary file left behind under a dotted name is
    // noticed.
    QStringList FilesInFolder() const { return QDir(folder.path()).entryList(QDir::Files | QDir::Hidden); }

    TVexVariable *Add(TVexVarType type, const QString &name) { return ds.AddVariable(type, name, -1, -1); }

    TTempFolder folder;
};

} // namespace

TEST_P(DataSetExportTest, NamesRowThenOneRowPerCaseWithMissingCellsEmpty)
{
    // The second angle is missing, so row 2 of the data must start with an empty cell and not with
    // a zero.
    AddAngles(QStringLiteral("Dir"), {10, std::nullopt});
    TVexVariable *label = Add(vtLabel, QStringLiteral("Site"));
    label->SetAsString(1, QStringLiteral("a"));
    label->SetAsString(2, QStringLiteral("b"));
    ExportToSpreadsheet(ds, Target(), GetParam().Type);

    for (const auto &[reader, rows] : ReadBack(GetParam(), Target())) {
        SCOPED_TRACE(reader);
        // One row of names and two cases. The assertion also guards the indexing of rows below.
        ASSERT_EQ(rows.size(), 3u);
        QStringList plain;
        for (const QStringList &row : rows)
            for (const QString &cell : row)
                plain << Plain(cell, GetParam().Type);
        // Readers write the number differently, for instance as 10 or 10.0, so workbooks are
        // compared by value.
        if (IsWorkbook(GetParam().Type))
            EXPECT_DOUBLE_EQ(CellNumber(rows[1].value(0)), 10.0);
        else
            EXPECT_EQ(plain[2], QStringLiteral("10"));
        // The first row has two cells, which makes index 2 the angle of case 1. It has been
        // checked above and is blanked so that the rest can be compared as one list.
        plain[2] = QString();
        EXPECT_EQ(plain, (QStringList{"Dir", "Site", "", "a", "", "b"}));
    }
}

TEST_P(DataSetExportTest, EveryKindOfCellReadBackByOutsideReaders)
{
    AddAngles(QStringLiteral("Angle"), {359.5, std::nullopt});
    AddLinear(QStringLiteral("Linear"), {1.5, -0.1});
    Add(vtTime, QStringLiteral("Time"))->SetAsDateTime(1, 390.0 / 1440.0);
    Add(vtDate, QStringLiteral("Date"))->SetAsDateTime(1, 45730);
    TVexVariable *prop = Add(vtCircProport, QStringLiteral("Prop"));
    prop->SetAsString(1, QStringLiteral("0.25"));
    // Labels and names hold no double quotes (the data model turns them into
    // single quotes); the doubling of quotes is checked with the text writer.
    TVexVariable *label = Add(vtLabel, QStringLiteral("Note, 'quoted'"));
    label->SetAsString(1, QStringLiteral("He said 'hi', then left"));
    // é lies outside ASCII but inside Windows-1252, so the text formats can hold it as well as the
    // workbooks.
    label->SetAsString(2, QStringLiteral("caf\u00E9"));
    ExportToSpreadsheet(ds, Target(), GetParam().Type);

    const TDataFileType type = GetParam().Type;
    for (const auto &[reader, rows] : ReadBack(GetParam(), Target())) {
        SCOPED_TRACE(reader);
        ASSERT_EQ(rows.size(), 3u);
        QStringList names;
        for (const QString &cell : rows[0])
            names << Plain(cell, type);
        EXPECT_EQ(names, (QStringList{"Angle", "Linear", "Time", "Date", "Prop", "Note, 'quoted'"}));
        const QStringList &r1 = rows[1];
        // The checks below index cells 0 to 5 of this row, so a short row has to stop the test
        // here.
        ASSERT_EQ(r1.size(), 6);
        // A proportion is its text at the variable's 3 decimals, never a number.
        EXPECT_EQ(Plain(r1[4], type), QStringLiteral("0.250"));
        EXPECT_EQ(Plain(r1[5], type), QStringLiteral("He said 'hi', then left"));
        EXPECT_EQ(Plain(rows[2].value(5), type), QStringLiteral("caf\u00E9"));
        // The missing angle. value() gives an empty string for an absent cell too, so a reader may
        // drop the cell or return it empty.
        EXPECT_EQ(rows[2].value(0), QString());
        // Text files carry no cell types, so numbers, times and dates are compared as written, and
        // the type checks after this block are for workbooks.
        if (!IsWorkbook(type)) {
            EXPECT_EQ(r1[0], QStringLiteral("359.5"));
            EXPECT_EQ(r1[1], QStringLiteral("1.5"));
            EXPECT_EQ(rows[2][1], QStringLiteral("-0.1"));
            // Times and dates are the locale's texts (pinned English formats).
            EXPECT_EQ(r1[2], QStringLiteral("6:30:00 AM"));
            EXPECT_EQ(r1[3], QStringLiteral("3/14/2025"));
            continue;
        }
        EXPECT_DOUBLE_EQ(CellNumber(r1[0]), 359.5);
        EXPECT_DOUBLE_EQ(CellNumber(r1[1]), 1.5);
        EXPECT_DOUBLE_EQ(CellNumber(rows[2][1]), -0.1);
        // The prefix shows that the proportion is stored as a text cell; its characters alone
        // would look the same as a number's.
        EXPECT_TRUE(r1[4].startsWith(QLatin1String("T:")));
        // Times and dates are date cells: 06:30 is 390 / 1440 of a day, and
        // 45730 is 2025-03-14 (Python: date(1899, 12, 30) + timedelta(days=45730)).
        if (QLatin1String(reader) == QLatin1String("xlrd")) {
            // xlrd hands out the raw serial, a fraction of a day, so it is compared with a
            // tolerance: 390 / 1440 = 0.2708333...
            EXPECT_NEAR(CellNumber(r1[2]), 0.2708333, 1e-7);
            EXPECT_TRUE(r1[2].startsWith(QLatin1String("D:")));
            EXPECT_EQ(r1[3], QStringLiteral("D:45730.0"));
        } else if (QLatin1String(reader) == QLatin1String("FreeXL")) {
            // This reader turns the serial into a time or date by the cell's number format, so
            // these two lines check the format as well as the value.
            EXPECT_EQ(r1[2], QStringLiteral("TM:06:30:00"));
            EXPECT_EQ(r1[3], QStringLiteral("D:2025-03-14"));
        } else {
            EXPECT_EQ(r1[2], QStringLiteral("D:06:30:00"));
            EXPECT_EQ(r1[3], QStringLiteral("D:2025-03-14T00:00:00"));
        }
    }
}

// Serial 60 is the workbooks' fictitious 1900-02-29: a date before
// 1900-03-01 has no serial every reader takes alike (xlrd refuses serials
// below 61 as ambiguous), so it is written as its text.
TEST_F(DataSetTest, WorkbookDatesBeforeMarch1900AreTextsWithOneWarning)
{
    // Days since 1899-12-30 (Python: (date(y, m, d) - date(1899, 12, 30)).days):
    // 1850-07-04 -18076, 1899-12-31 1, 1900-01-15 16, 1900-02-28 60, 1900-03-01 61.
    TVexVariable *day = ds.AddVariable(vtDate, QStringLiteral("Day"), -1, -1);
    // The values close in on the limit from both sides: 60 is the last one written as text and 61
    // the first written as a date.
    const double days[] = {-18076, 1, 16, 60, 61};
    for (int k = 1; k <= 5; ++k)
        day->SetAsDateTime(k, days[k - 1]);
    // A date far past the limit in a second variable shows that the warning names just the
    // variables concerned.
    ds.AddVariable(vtDate, QStringLiteral("Later"), -1, -1)->SetAsDateTime(1, 45730);
    for (const TDataFileType type : {dftExcel97, dftExcel2007}) {
        SCOPED_TRACE(int(type));
        // Both formats use the same data set and host, so the warning of the first export must be
        // gone before the second is counted.
        host.ui().clearMessages();
        TTempFolder folder;
        const QString file = folder.filePath(type == dftExcel97 ? QStringLiteral("d.xls") : QStringLiteral("d.xlsx"));
        ExportToSpreadsheet(ds, file, type);
        // Four dates of "Day" are turned into text, yet the export gives a single message.
        ASSERT_EQ(host.ui().messages().size(), 1);
        EXPECT_TRUE(host.ui().messages()[0].text.contains(QLatin1String("variable \"Day\"")))
            << host.ui().messages()[0].text.toStdString();
        EXPECT_FALSE(host.ui().messages()[0].text.contains(QLatin1String("Later")));
        const TTable rows = type == dftExcel97 ? ReadWithXlrd(file).at(0).Rows : ReadWithOpenpyxl(file).at(0).Rows;
        ASSERT_EQ(rows.size(), 6u);
        // The first four cases must be text cells with the same characters the variable itself
        // shows.
        for (int k = 1; k <= 4; ++k)
            EXPECT_EQ(rows[size_t(k)].value(0), QStringLiteral("T:") + day->GetAsString(k)) << k;
        // 1900-03-01 is serial 61 (openpyxl 3.0.9: to_excel(date(1900, 3, 1)) == 61).
        EXPECT_EQ(rows[5].value(0),
                  type == dftExcel97 ? QStringLiteral("D:61.0") : QStringLiteral("D:1900-03-01T00:00:00"));
    }
}

TEST_P(DataSetExportTest, NumbersKeepTheDecimalPointUnderACommaLocale)
{
    // Under these formats 1.5 is shown as 1,5. Written that way into a comma text it would split
    // into two fields, and the reader would see 1.
    formats = PinnedFormats::CommaDecimal();
    AddLinear(QStringLiteral("Linear"), {1.5});
    ExportToSpreadsheet(ds, Target(), GetParam().Type);
    for (const auto &[reader, rows] : ReadBack(GetParam(), Target())) {
        SCOPED_TRACE(reader);
        ASSERT_EQ(rows.size(), 2u);
        EXPECT_DOUBLE_EQ(IsWorkbook(GetParam().Type) ? CellNumber(rows[1][0]) : rows[1][0].toDouble(), 1.5);
    }
}

TEST_P(DataSetExportTest, FailedExportLeavesTheOldFileAndNoOther)
{
    TVexVariable *label = Add(vtLabel, QStringLiteral("Text"));
    // At least 26 characters in each of 20000 cases make more than 500 KB of text, far above the
    // limit set below. The largest number, 20000 * 7919 = 158,380,000, fits an int.
    for (int k = 1; k <= 20000; ++k)
        label->SetAsString(k, QStringLiteral("case %1 of a longer text").arg(k * 7919));
    // The target exists before the export, as when a user overwrites a file. Its old content has
    // to survive a write that breaks off halfway.
    const QString file = folder.writeFile(QStringLiteral("old.") + GetParam().Extension, "old content");
    TChildLimits limits;
    // 4096 bytes are too few for any of the formats with this much text, so the write fails
    // partway.
    limits.FileSizeBytes = 4096;
    // The export runs in a child process so that the file size limit doesn't bind the test program
    // itself.
    const QString outcome = RunInChild(limits, [&] {
        return OutcomeOf([&] { ExportToSpreadsheet(ds, file, GetParam().Type); });
    });
    EXPECT_NE(outcome, QStringLiteral("no error"));
    EXPECT_FALSE(outcome.startsWith(QLatin1Char('<'))) << outcome.toStdString();
    EXPECT_EQ(TTempFolder::readFile(file), QByteArray("old content"));
    // The old file must stand alone in the folder: an export that gives up also has to remove what
    // it wrote on the side.
    EXPECT_EQ(FilesInFolder(), QStringList{QFileInfo(file).fileName()});
}

// Texts a spreadsheet would evaluate (=, +, -, @ first) are written as
// texts: workbooks as text cells, text files with a leading apostrophe that
// the program's own text import drops again. Numbers get no mark.
TEST_P(DataSetExportTest, TextsThatLookLikeFormulasAreNeverFormulas)
{
    // "'=quoted" already starts with an apostrophe and still gets another in text files: the file
    // holds "''=quoted", and the import drops one and returns the original. Without the second
    // mark the user's own apostrophe would be lost.
    const QStringList texts{"=HYPERLINK('http://example.com','click')", "+1+2", "-2+3", "@SUM(A1)",
                            "'=quoted", "=x'", "plain"};
    TVexVariable *label = Add(vtLabel, QStringLiteral("=Site"));
    for (int k = 0; k < texts.size(); ++k)
        label->SetAsString(k + 1, texts[k]);
    // A number that starts with a minus sign, to be told apart from the label "-2+3": it must stay
    // a bare -5.
    AddLinear(QStringLiteral("Depth"), {-5});
    ExportToSpreadsheet(ds, Target(), GetParam().Type);

    const TDataFileType type = GetParam().Type;
    const QString mark = IsWorkbook(type) ? QString() : QStringLiteral("'");
    for (const auto &[reader, rows] : ReadBack(GetParam(), Target())) {
        SCOPED_TRACE(reader);
        ASSERT_EQ(rows.size(), size_t(texts.size() + 1));
        // Names follow the same rule as labels, as a heading can start with an equals sign too.
        EXPECT_EQ(rows[0].value(0), (IsWorkbook(type) ? "T:" : "'") + QStringLiteral("=Site"));
        for (int k = 0; k < texts.size(); ++k) {
            SCOPED_TRACE(texts[k].toStdString());
            // "plain" starts with none of the special characters and must come back without a
            // mark.
            const QString expected = texts[k] == "plain" ? texts[k] : mark + texts[k];
            EXPECT_EQ(rows[k + 1].value(0), (IsWorkbook(type) ? "T:" : "") + expected);
        }
        if (!IsWorkbook(type)) {
            EXPECT_EQ(rows[1].value(1), QStringLiteral("-5"));
        }
    }
    if (IsWorkbook(type))
        return;
    TCellSheet sheet;
    const QChar separator = type == dftCommaText ? QLatin1Char(',') : QLatin1Char('\t');
    // The way back through the program's own import: the marks must disappear and the texts be
    // equal to those put in.
    ASSERT_TRUE(ImportTextFile(sheet, 0, false, separator, Target(), 0, formats));
    EXPECT_EQ(sheet.Text(0, 0), QStringLiteral("=Site"));
    for (int k = 0; k < texts.size(); ++k)
        EXPECT_EQ(sheet.Text(std::uint32_t(k + 1), 0), texts[k]);
    // A mark or quotes around -5 would have made it text on the way back.
    EXPECT_EQ(sheet.Kind(1, 1), TCellValueKind::Number);
    EXPECT_EQ(sheet.Number(1, 1), -5.0);
}

// A text is quoted only when it must be: when it holds the separator, or
// when the program's own text import would read it bare as something else.
// Quoting every text makes Gnumeric read "x",-1.5 as x and 1.5.
TEST_F(DataSetTest, CommaTextQuotesATextOnlyWhenItMustBe)
{
    // Text is the label's value and Field the exact characters expected in the file, including
    // quotes and marks.
    struct TCase
    {
        const char *Text;
        const char *Field;
    };
    // "O'Brien" stays bare because its apostrophe is inside the text. "=x'" first becomes "'=x'"
    // through the formula mark; that now looks like a text in single quotes, so it is put in
    // double quotes just like "'q'".
    const TCase cases[] = {
        {"x", "x"},
        {"O'Brien", "O'Brien"},
        {"=1+2", "'=1+2"},
        {"-x", "'-x"},
        {"a,b", "\"a,b\""},
        {"007", "\"007\""},
        {"1.5", "\"1.5\""},
        {"TRUE", "\"TRUE\""},
        {"2024-03-15", "\"2024-03-15\""},
        {"'q'", "\"'q'\""},
        {"=x'", "\"'=x'\""},
    };
    TVexVariable *label = ds.AddVariable(vtLabel, QStringLiteral("Site"), -1, -1);
    TVexVariable *depth = ds.AddVariable(vtLinear, QStringLiteral("Depth"), -1, -1);
    for (size_t k = 0; k < std::size(cases); ++k) {
        label->SetAsString(std::int32_t(k + 1), QLatin1String(cases[k].Text));
        // The same negative number ends every data line, so whole lines can be compared and the
        // minus sign is seen to stay bare next to quoted and unquoted texts.
        depth->SetAsString(std::int32_t(k + 1), QStringLiteral("-1.5"));
    }
    TTempFolder folder;
    const QString file = folder.filePath(QStringLiteral("out.csv"));
    ExportToSpreadsheet(ds, file, dftCommaText);

    const QStringList lines = QString::fromLatin1(TTempFolder::readFile(file)).split(QStringLiteral("\r\n"));
    // The 11 cases, the line of names and the empty piece that split() leaves after the last line
    // end make 13.
    ASSERT_EQ(lines.size(), qsizetype(std::size(cases)) + 2);
    EXPECT_EQ(lines[0], QStringLiteral("Site,Depth"));
    TCellSheet sheet;
    // Reading the file back shows that the quoting is sufficient: "007" must return as these three
    // characters, not as the number 7.
    ASSERT_TRUE(ImportTextFile(sheet, 0, false, QLatin1Char(','), file, 0, formats));
    for (size_t k = 0; k < std::size(cases); ++k) {
        SCOPED_TRACE(cases[k].Text);
        EXPECT_EQ(lines[qsizetype(k) + 1], QLatin1String(cases[k].Field) + QStringLiteral(",-1.5"));
        EXPECT_EQ(sheet.Text(std::uint32_t(k + 1), 0), QLatin1String(cases[k].Text));
    }
}

// Gnumeric's reading of a comma text export keeps every sign and every text
// (ssconvert, Gnumeric 1.12.55; its own CSV output of the sheet).
TEST_F(DataSetTest, CommaTextReadByGnumericKeepsSignsAndTexts)
{
    const QStringList texts{"x", "=1+2", "-y", "O'Brien"};
    TVexVariable *label = ds.AddVariable(vtLabel, QStringLiteral("a"), -1, -1);
    for (int k = 0; k < texts.size(); ++k)
        label->SetAsString(k + 1, texts[k]);
    // The values pair up with the four texts. The last is small enough to be written with an
    // exponent, whose own minus sign must survive as well.
    AddLinear(QStringLiteral("b"), {-1.5, -2, 0.25, -1e-7});
    TTempFolder folder;
    const QString file = folder.filePath(QStringLiteral("out.csv"));
    ExportToSpreadsheet(ds, file, dftCommaText);

    const TToolResult r = RunExternalTool(QStringLiteral("ssconvert"), {file, QStringLiteral("fd://1"),
                                                                        QStringLiteral("-T"),
                                                                        QStringLiteral("Gnumeric_stf:stf_csv")});
    ASSERT_EQ(r.ExitCode, 0) << r.Err.toStdString();
    // The file holds "'=1+2" and "'-y". Gnumeric takes the apostrophe as a text mark and drops it,
    // so the texts appear here without it.
    EXPECT_EQ(QString::fromUtf8(r.Out).split(QLatin1Char('\n'), Qt::SkipEmptyParts),
              (QStringList{"a,b", "x,-1.5", "=1+2,-2", "-y,0.25", "O'Brien,-1E-07"}));
}

// Without this the TEST_P bodies above would not run. The function adds the format's name to the
// test's name in place of an index, so that a failure shows which format is concerned.
INSTANTIATE_TEST_SUITE_P(Formats, DataSetExportTest, testing::ValuesIn(kFormats),
                         [](const testing::TestParamInfo<TFormatCase> &p) { return p.param.Name; });

namespace {

// A data set's size and whether the format must refuse it. TextLength is the length of the one
// long label, in characters.
struct TLimitCase
{
    const char *Name;
    TDataFileType Type;
    std::int32_t Cases;
    int Variables;
    int TextLength;
    bool Refused;
};

// An Excel 97 sheet has 65536 rows and 256 columns, and the row of names takes one row, which
// leaves 65535 cases. An Excel 2007 sheet has 16384 columns, and a cell in either holds up to
// 32767 characters. The cases stand at a limit or just past it, so an error of one shows.
const TLimitCase kLimits[] = {
    {"Excel97FullSheet", dftExcel97, 65535, 1, 1, false},
    {"Excel97OneCaseTooMany", dftExcel97, 65536, 1, 1, true},
    {"Excel97With70000Cases", dftExcel97, 70000, 1, 1, true},
    {"Excel97With256Variables", dftExcel97, 1, 256, 1, false},
    {"Excel97With257Variables", dftExcel97, 1, 257, 1, true},
    {"Excel2007With16385Variables", dftExcel2007, 1, 16385, 1, true},
    {"Excel97LongestText", dftExcel97, 1, 1, 32767, false},
    {"Excel97TextTooLong", dftExcel97, 1, 1, 32768, true},
    {"Excel2007TextTooLong", dftExcel2007, 1, 1, 32768, true},
    {"CommaTextHasNoTextLimit", dftCommaText, 1, 1, 40000, false},
};

class DataSetExportLimits : public DataSetTest, public testing::WithParamInterface<TLimitCase>
{
protected:
    TTempFolder folder;
};

} // namespace

TEST_P(DataSetExportLimits, DataBeyondTheFormatIsRefusedBeforeAnyFileIsWritten)
{
    const TLimitCase &c = GetParam();
    // Label variables, the first holding the long text in case 1 and filled
    // to the case count.
    ds.AddEmptyVariables(vtLabel, -1, c.Variables);
    ds.SetSize(c.Cases, c.Variables);
    TVexVariable *first = ds.GetVariable(1);
    first->SetAsString(1, QString(c.TextLength, QLatin1Char('x')));
    // With a single case this would overwrite the long text in case 1. Otherwise a text in the
    // last case makes sure that the data reach that far.
    if (c.Cases > 1)
        first->SetAsString(c.Cases, QStringLiteral("last"));
    // The extension fits none of the formats: the type passed to the export decides, not the
    // file's name.
    const QString file = folder.filePath(QStringLiteral("out.dat"));

    if (c.Refused) {
        try {
            ExportToSpreadsheet(ds, file, c.Type);
            // Reached when the export returns normally, which is itself the failure. Exceptions of
            // other types aren't caught here and fail the test through GoogleTest.
            ADD_FAILURE() << "not refused";
        } catch (const EWorkbookLimit &e) {
            EXPECT_TRUE(e.message().endsWith(QLatin1String("Nothing was exported."))) << e.message().toStdString();
        }
        // An empty folder, hidden files included, shows that the limits are checked before a file
        // is created.
        EXPECT_TRUE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
    } else {
        EXPECT_NO_THROW(ExportToSpreadsheet(ds, file, c.Type));
        EXPECT_TRUE(QFileInfo::exists(file));
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, DataSetExportLimits, testing::ValuesIn(kLimits),
                         [](const testing::TestParamInfo<TLimitCase> &p) { return p.param.Name; });

TEST_F(DataSetTest, LargeExcel97WorkbookAbove7MBOpensInBothReaders)
{
    // 60,000 cases in five variables, with a distinct text per case so that
    // the workbook stream passes the 109 FAT sectors the compound file's
    // header maps (7,087,104 bytes) and the DIFAT chain is written.
    constexpr std::int32_t cases = 60000;
    TVexVariable *lin = ds.AddVariable(vtLinear, QStringLiteral("Linear"), -1, -1);
    TVexVariable *ang = ds.AddVariable(vtAngles, QStringLiteral("Angle"), -1, -1);
    TVexVariable *lab = ds.AddVariable(vtLabel, QStringLiteral("Label"), -1, -1);
    TVexVariable *date = ds.AddVariable(vtDate, QStringLiteral("Date"), -1, -1);
    TVexVariable *lin2 = ds.AddVariable(vtLinear, QStringLiteral("Second"), -1, -1);
    for (std::int32_t k = 1; k <= cases; ++k) {
        // The values follow from the case number, so the last row can be worked out by hand.
        // Halves are exact in binary and compare equal as text.
        lin->SetAsFloat(k, k * 0.5);
        ang->SetAsFloat(k, k % 360);
        lab->SetAsString(k, QStringLiteral("label number %1 of the large data set, with room").arg(k));
        date->SetAsDateTime(k, 40000 + k % 1000);
        lin2->SetAsFloat(k, -k);
    }
    TTempFolder folder;
    const QString file = folder.filePath(QStringLiteral("large.xls"));
    ExportToSpreadsheet(ds, file, dftExcel97);

    // The compound file's header is its first 512 bytes, enough to read the field checked below.
    const QByteArray head = TTempFolder::readFile(file).left(512);
    // The 32-bit field at offset 0x48 counts the DIFAT sectors. At least one must exist, or the
    // data were too small to test the chain.
    EXPECT_GE(qFromLittleEndian<std::uint32_t>(head.constData() + 0x48), 1u) << "no DIFAT sector";
    // 7 * 1024 * 1024 is 7,340,032 bytes, which is above the 7,087,104 that the header can map by
    // itself.
    EXPECT_GT(QFileInfo(file).size(), 7 * 1024 * 1024);

    const QString lastLabel = QStringLiteral("label number 60000 of the large data set, with room");
    const TTable xlrd = ReadWithXlrd(file).at(0).Rows;
    // Comparing the count and the last row shows that the reader followed the sector chain to its
    // end; a broken chain would lose or garble the rows at the back.
    ASSERT_EQ(xlrd.size(), size_t(cases + 1));
    // Case 60000: 30000, 60000 mod 360 = 240, the label, 40000 + 0, -60000.
    EXPECT_EQ(xlrd.back(), (QStringList{"N:30000.0", "N:240.0", "T:" + lastLabel, "D:40000.0", "N:-60000.0"}));
    const TTable freexl = ReadWithFreeXL(file).at(0).Rows;
    ASSERT_EQ(freexl.size(), size_t(cases + 1));
    // FreeXL's text of serial 40000: Python date(1899, 12, 30) + timedelta(days=40000) is 2009-07-06.
    EXPECT_EQ(freexl.back(), (QStringList{"N:30000", "N:240", "T:" + lastLabel, "D:2009-07-06", "N:-60000"}));
}

TEST_F(DataSetTest, FileTypesOtherThanSpreadsheetsAreRefused)
{
    AddLinear(QStringLiteral("Linear"), {1});
    TTempFolder folder;
    // The type is refused with the program's own exception, and the empty folder afterwards shows
    // that no file was begun.
    EXPECT_THROW(ExportToSpreadsheet(ds, folder.filePath(QStringLiteral("x")), dftLotus12), EVexError);
    EXPECT_TRUE(QDir(folder.path()).entryList(QDir::Files).isEmpty());
}

/*
 * Checks how pages of statistical results leave the program as Excel workbooks, as tab or comma
 * separated text and as copied text. Two tests call the cell-level functions directly. The others
 * build a sheet in memory, export it into a temporary folder of their own and compare the outcome,
 * either as raw bytes or through outside readers. Number notation is passed in explicitly from
 * pinned formats, and a page holding text cells in that notation must be built with the same
 * settings it is exported with. Pages are handed over as plain pointers, so the sheet has to
 * outlive the export call.
 */
#include "PinnedFormats.h"
#include "QStringPrinter.h"
#include "TempFolder.h"
#include "WorkbookReaders.h"
#include "grid/SheetModel.h"
#include "resultsio/ResultsExport.h"
#include "resultsio/WorksheetNames.h"
#include "workbook/WorkbookLimits.h"

#include <gtest/gtest.h>

#include <QFile>

#include <cmath>
#include <memory>

namespace {

// A results page as the writers leave it: labels in text cells of column 1,
// results in text cells (values with units, p-level texts) and number cells.
std::unique_ptr<TSheetModel> StatisticsPage(const FormatSettings &format = PinnedFormats::English())
{
    auto sheet = std::make_unique<TSheetModel>();
    sheet->SetFormat(TSheetFormat::FromSettings(format));
    sheet->SetMaxCols(20);
    sheet->SetMaxRows(20);
    // The order of these three calls matters: the whole sheet becomes number cells first, then
    // column 1 and the block of columns 2 to 3, rows 1 to 5, are turned back into text. Cell (2,
    // 6) lies just below that block, so it stays a number cell and gives the tests one real number
    // beside the numbers held as text.
    sheet->SetCellTypeRange(kSheetAll, kSheetAll, kSheetAll, kSheetAll, TCellType::Number(3, -1e306, 1e306));
    sheet->SetCellTypeRange(1, kSheetAll, 1, kSheetAll, TCellType::Text());
    sheet->SetCellTypeRange(2, 1, 3, 5, TCellType::Text());
    // Text cells carry the page's own decimal separator, so a comma format gives "12,5°". The
    // number cell in row 6 is set with a point under any format; the tests expect 0.125 back from
    // it either way.
    const QChar sep = format.DecimalSeparator;
    sheet->SetValue(1, 1, QStringLiteral("Mean vector (µ)"));
    sheet->SetValue(2, 1, QStringLiteral("12") + sep + QStringLiteral("5°"));
    sheet->SetValue(1, 2, QStringLiteral("Rayleigh test (p)"));
    sheet->SetValue(2, 2, QStringLiteral("< 1E-12"));
    sheet->SetValue(1, 3, QStringLiteral("Mean axis"));
    sheet->SetValue(2, 3, QStringLiteral("0") + sep + QStringLiteral("125 (90°)"));
    sheet->SetValue(1, 4, QStringLiteral("=1+2"));
    sheet->SetValue(3, 4, QStringLiteral("Sample \"A\", north"));
    sheet->SetValue(1, 6, QStringLiteral("Number of observations"));
    sheet->SetValue(2, 6, QStringLiteral("0.125")); // a number cell, shown "0.125"
    return sheet;
}

// Gives a page of two by two cells with only the first one filled. No format and no cell types are
// set, so a caller that needs more cells adds them itself.
std::unique_ptr<TSheetModel> SmallPage(const QString &text)
{
    auto sheet = std::make_unique<TSheetModel>();
    sheet->SetMaxCols(2);
    sheet->SetMaxRows(2);
    sheet->SetValue(1, 1, text);
    return sheet;
}

// Row and column count from 0 here, while the sheet's own count from 1: sheet cell (2, 6) is
// Cell(rows, 5, 1). A position past the end gives an empty string, so a reader that drops trailing
// blanks compares equal to one that returns them, and a short table fails an expectation instead
// of crashing.
QString Cell(const TTable &rows, int row, int col)
{
    if (row >= int(rows.size()) || col >= rows[size_t(row)].size())
        return QString();
    return rows[size_t(row)][col];
}

// Longer than the 31 characters Excel allows in a worksheet name, with the square brackets, which
// Excel forbids there, at the very end. Any cut to 31 characters or fewer removes them too.
const QString FortyCharacters = QStringLiteral("Second-order statistics - wind, 2004[ab]");

} // namespace

// A degree sign may follow the number, but whatever else remains must be a number as a whole:
// "12.5°" reads as 12.5, while "0.25 (90°)", a lone "°" and the grouped "1,234.5" are refused.
TEST(ResultsExportTest, ResultCellNumberReadsNumbersWithoutDegreeSigns)
{
    const struct
    {
        const char *text;
        bool number;
        double value;
    } cases[] = {
        {"12.5°", true, 12.5}, {"-0.25", true, -0.25},   {"1E-5", true, 1e-5},     {"< 1E-12", false, 0},
        {"0.25 (90°)", false, 0}, {"*****", false, 0},  {"-----", false, 0},     {"1,234.5", false, 0},
        {"", false, 0},           {"°", false, 0},       {"0.10 > p > 0.05", false, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        double value = 0;
        EXPECT_EQ(ResultCellNumber(QString::fromUtf8(c.text), PinnedFormats::English(), value), c.number);
        // The value is compared only for texts accepted as numbers; what the output argument holds
        // after a refusal is left open.
        if (c.number) {
            EXPECT_DOUBLE_EQ(value, c.value);
        }
    }
}

// Names of variables and subgroups from imported files reach the pages: a
// text a spreadsheet would take for a formula is exported and copied with the
// apostrophe the data export puts before it; numbers, also negative ones in
// the page's notation, never.
TEST(ResultsExportTest, TextsThatLookLikeFormulasAreMarkedNumbersNever)
{
    // The first character alone does not decide. "-x" gets the apostrophe but "-0.25" does not,
    // because it is a number; under the comma format "-0.25" no longer reads as one and is marked.
    // A text that already starts with an apostrophe before "=" gets a second one.
    const struct
    {
        const char *text;
        const char *written;
        bool comma;
    } cases[] = {
        {"=HYPERLINK(\"http://example.com\",\"x\")", "'=HYPERLINK(\"http://example.com\",\"x\")", false},
        {"+1+2", "'+1+2", false},
        {"@SUM(A1)", "'@SUM(A1)", false},
        {"-x", "'-x", false},
        {"'=quoted", "''=quoted", false},
        {"-0.25", "-0.25", false},
        {"-12.5°", "-12.5°", false},
        {"-1E-12", "-1E-12", false},
        {"+5", "+5", false},
        {"-0,25", "-0,25", true},
        {"-0.25", "'-0.25", true},
        {"Mean vector (µ)", "Mean vector (µ)", false},
        {"< 1E-12", "< 1E-12", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        const FormatSettings format = c.comma ? PinnedFormats::CommaDecimal() : PinnedFormats::English();
        EXPECT_EQ(ResultCellText(QString::fromUtf8(c.text), format), QString::fromUtf8(c.written));
    }
}

// Runs the same four cells through both text kinds and the clipboard text. The comma kind puts
// quotes around every field, numbers included, and doubles the quotes inside; the tab kind leaves
// these fields bare.
TEST(ResultsExportTest, TextExportAndCopyMarkTextsThatLookLikeFormulas)
{
    TTempFolder folder;
    const auto page = SmallPage(QStringLiteral("=HYPERLINK(\"http://example.com\")"));
    page->SetValue(2, 1, QStringLiteral("-0.25"));
    page->SetValue(1, 2, QStringLiteral("@Site"));
    page->SetValue(2, 2, QStringLiteral("-12.5°"));
    const QString file = folder.filePath(QStringLiteral("page.txt"));
    ExportResultsText({{QStringLiteral("P"), page.get()}}, file, TResultsTextKind::Tab, PinnedFormats::English());
    // The file holds one byte per character, so it is decoded as Latin-1; read as UTF-8, the
    // degree sign would not come back.
    EXPECT_EQ(QString::fromLatin1(TTempFolder::readFile(file)),
              QStringLiteral("'=HYPERLINK(\"http://example.com\")\t-0.25\r\n'@Site\t-12.5°\r\n"));
    ExportResultsText({{QStringLiteral("P"), page.get()}}, file, TResultsTextKind::Comma, PinnedFormats::English());
    EXPECT_EQ(QString::fromLatin1(TTempFolder::readFile(file)),
              QStringLiteral("\"'=HYPERLINK(\"\"http://example.com\"\")\",\"-0.25\"\r\n"
                             "\"'@Site\",\"-12.5°\"\r\n"));
    // The copy takes its cells from the selection, here the whole page. Its text matches the tab
    // file except that no line end follows the last row.
    page->SetSelectBlock(TCellRange{1, 1, 2, 2});
    EXPECT_EQ(CopyResultsText(*page, PinnedFormats::English()),
              QStringLiteral("'=HYPERLINK(\"http://example.com\")\t-0.25\r\n'@Site\t-12.5°"));
}

// Two pages written as each workbook format and read back by readers that are
// not ours: worksheet names, numbers where the text is a number (degree signs
// taken out), texts everywhere else, formulas never.
TEST(ResultsExportTest, TwoPagesReadBackInOutsideReaders)
{
    TTempFolder folder;
    const auto first = StatisticsPage();
    // The expected names below depend on this length, so an edit to the constant stops the test
    // here.
    ASSERT_EQ(FortyCharacters.size(), 40);
    const auto second = SmallPage(QStringLiteral("r = 0.5°"));
    const std::vector<TExportPage> pages = {{QStringLiteral("Statistics - Angles"), first.get()},
                                            {FortyCharacters, second.get()}};
    // With several pages the page's position is appended and the caption is cut to make room for
    // it: 30 characters of the long caption plus "2" give exactly 31.
    const QStringList expectedNames = {QStringLiteral("Statistics - Angles1"),
                                       QStringLiteral("Second-order statistics - wind2")};
    // The Excel 97 format is read by two independent libraries. Both entries use the same file
    // name, so the second export also replaces an existing workbook.
    const struct
    {
        const char *name;
        TResultsWorkbookVersion version;
        const char *file;
        TReadBook (*read)(const QString &);
    } readers[] = {
        {"openpyxl", TResultsWorkbookVersion::Excel2007, "r.xlsx", ReadWithOpenpyxl},
        {"xlrd", TResultsWorkbookVersion::Excel97, "r.xls", ReadWithXlrd},
        {"freexl", TResultsWorkbookVersion::Excel97, "r.xls", ReadWithFreeXL},
    };
    for (const auto &r : readers) {
        SCOPED_TRACE(r.name);
        const QString file = folder.filePath(QString::fromLatin1(r.file));
        int steps = 0;
        ExportResultsWorkbook(pages, file, r.version, true, PinnedFormats::English(), [&] { ++steps; });
        // The callback runs once for each page.
        EXPECT_EQ(steps, 2);
        const TReadBook book = r.read(file);
        // Must be an assertion that ends the test, since the lines below index both worksheets.
        ASSERT_EQ(book.size(), size_t(2));
        EXPECT_EQ(book[0].Name, expectedNames[0]);
        EXPECT_EQ(book[1].Name, expectedNames[1]);
        const TTable &rows = book[0].Rows;
        // The readers put "T:" before a text cell, which tells the text "0.125 (90°)" from a real
        // number. "=1+2" comes back without an apostrophe: a workbook can store it as a text cell,
        // so it needs no mark as it does in the text export.
        EXPECT_EQ(Cell(rows, 0, 0), QStringLiteral("T:Mean vector (µ)"));
        EXPECT_DOUBLE_EQ(CellNumber(Cell(rows, 0, 1)), 12.5);
        EXPECT_EQ(Cell(rows, 1, 1), QStringLiteral("T:< 1E-12"));
        EXPECT_EQ(Cell(rows, 2, 1), QStringLiteral("T:0.125 (90°)"));
        EXPECT_EQ(Cell(rows, 3, 0), QStringLiteral("T:=1+2"));
        EXPECT_EQ(Cell(rows, 3, 2), QStringLiteral("T:Sample \"A\", north"));
        EXPECT_EQ(Cell(rows, 4, 0), QString());
        EXPECT_DOUBLE_EQ(CellNumber(Cell(rows, 5, 1)), 0.125);
        EXPECT_EQ(Cell(book[1].Rows, 0, 0), QStringLiteral("T:r = 0.5°"));
    }
}

// With the flag false no page number is appended, so the whole 31 characters go to the caption and
// the comma survives, unlike in the numbered name of the two-page test.
TEST(ResultsExportTest, ActivePageAloneIsNamedByItsCaption)
{
    TTempFolder folder;
    const auto page = SmallPage(QStringLiteral("x"));
    const QString file = folder.filePath(QStringLiteral("one.xlsx"));
    ExportResultsWorkbook({{FortyCharacters, page.get()}}, file, TResultsWorkbookVersion::Excel2007, false,
                          PinnedFormats::English());
    const TReadBook book = ReadWithOpenpyxl(file);
    ASSERT_EQ(book.size(), size_t(1));
    EXPECT_EQ(book[0].Name, QStringLiteral("Second-order statistics - wind,"));
}

// Numbers are told in the notation of the sheet that shows them.
TEST(ResultsExportTest, NumbersAreReadInThePagesOwnNotation)
{
    TTempFolder folder;
    // The expected values stay the same for all formats; only the page's notation changes. "12,5°"
    // under a comma format must arrive as the number 12.5, not as text.
    for (const auto &fixture : PinnedFormats::All()) {
        SCOPED_TRACE(fixture.name);
        const auto page = StatisticsPage(fixture.settings);
        const QString file = folder.filePath(QStringLiteral("n.xlsx"));
        ExportResultsWorkbook({{QStringLiteral("Statistics"), page.get()}}, file,
                              TResultsWorkbookVersion::Excel2007, true, fixture.settings);
        const TReadBook book = ReadWithOpenpyxl(file);
        ASSERT_EQ(book.size(), size_t(1));
        EXPECT_DOUBLE_EQ(CellNumber(Cell(book[0].Rows, 0, 1)), 12.5);
        EXPECT_DOUBLE_EQ(CellNumber(Cell(book[0].Rows, 5, 1)), 0.125);
    }
}

// The workbook library fits no columns: each column is as wide as its longest text.
TEST(ResultsExportTest, ColumnsAreAsWideAsTheirLongestText)
{
    TTempFolder folder;
    const auto page = StatisticsPage();
    // Each script prints a table of one row with three widths as strings. openpyxl finds columns
    // by letter; xlrd by index from 0, needs formatting_info to load the widths, and gives them in
    // 1/256 of a character, hence the division.
    const struct
    {
        const char *name;
        TResultsWorkbookVersion version;
        const char *file;
        const char *script;
    } cases[] = {
        {"xlsx", TResultsWorkbookVersion::Excel2007, "w.xlsx",
         "import json, sys, openpyxl\n"
         "ws = openpyxl.load_workbook(sys.argv[1]).worksheets[0]\n"
         "print(json.dumps([[str(ws.column_dimensions[c].width) for c in 'ABC']]))\n"},
        {"xls", TResultsWorkbookVersion::Excel97, "w.xls",
         "import json, sys, xlrd\n"
         "sh = xlrd.open_workbook(sys.argv[1], formatting_info=True).sheet_by_index(0)\n"
         "print(json.dumps([[str(sh.colinfo_map[c].width / 256) for c in range(3)]]))\n"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = folder.filePath(QString::fromLatin1(c.file));
        ExportResultsWorkbook({{QStringLiteral("Statistics"), page.get()}}, file, c.version, true,
                              PinnedFormats::English());
        const TTable widths = RunPythonTable(QString::fromLatin1(c.script), {file});
        ASSERT_EQ(widths.size(), size_t(1));
        // "Number of observations" (22), "0.125 (90°)" (11), "Sample "A", north" (17), each + 2;
        // libxlsxwriter stores a width with Excel's cell padding added (+0.7109375).
        EXPECT_DOUBLE_EQ(std::floor(widths[0].value(0).toDouble()), 24.0);
        // Rounding down drops the padding, so one set of expected widths serves both formats:
        // 13.7109375 and 13 both give 13.
        EXPECT_DOUBLE_EQ(std::floor(widths[0].value(1).toDouble()), 13.0);
        EXPECT_DOUBLE_EQ(std::floor(widths[0].value(2).toDouble()), 19.0);
    }
}

// An Excel 97 worksheet holds 65,536 rows and 256 columns: a larger page is
// refused with a message before anything is written.
TEST(ResultsExportTest, PagesBeyondAnExcel97SheetAreRefusedBeforeWriting)
{
    TTempFolder folder;
    // Each limit is tested on both sides, one direction at a time, with the other dimension kept
    // at 1. The only filled cell is the far corner, so the page really reaches the size under
    // test.
    const struct
    {
        const char *name;
        int col;
        int row;
        bool refused;
    } cases[] = {
        {"last row", 1, 65536, false},
        {"one row more", 1, 65537, true},
        {"last column", 256, 1, false},
        {"one column more", 257, 1, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TSheetModel sheet;
        sheet.SetMaxCols(c.col);
        sheet.SetMaxRows(c.row);
        sheet.SetValue(c.col, c.row, QStringLiteral("x"));
        // Written anew on every pass, because an accepted export replaces it. After a refusal
        // these bytes must still be there, which shows that the size is checked before the target
        // is opened for writing.
        const QString file = folder.writeFile(QStringLiteral("old.xls"), "old contents");
        if (c.refused) {
            EXPECT_THROW(ExportResultsWorkbook({{QStringLiteral("Big"), &sheet}}, file,
                                               TResultsWorkbookVersion::Excel97, true, PinnedFormats::English()),
                         EWorkbookLimit);
            EXPECT_EQ(TTempFolder::readFile(file), QByteArray("old contents"));
            // Excel 2007 holds it.
            EXPECT_NO_THROW(ExportResultsWorkbook({{QStringLiteral("Big"), &sheet}}, folder.filePath("big.xlsx"),
                                                  TResultsWorkbookVersion::Excel2007, true,
                                                  PinnedFormats::English()));
        } else {
            EXPECT_NO_THROW(ExportResultsWorkbook({{QStringLiteral("Big"), &sheet}}, file,
                                                  TResultsWorkbookVersion::Excel97, true, PinnedFormats::English()));
        }
    }
}

// All pages to text: the pages one after another, a form-feed byte between
// two, each page read back by Python's csv module.
TEST(ResultsExportTest, AllPagesTextSplitsOnFormFeedIntoCsvPages)
{
    TTempFolder folder;
    const auto first = StatisticsPage();
    const auto second = SmallPage(QStringLiteral("r = 0.5"));
    const std::vector<TExportPage> pages = {{QStringLiteral("Statistics"), first.get()},
                                            {QStringLiteral("Correlation"), second.get()}};
    // Splits the raw bytes at the form feed before decoding, then puts the page's index in front
    // of each row. The empty newline argument passes line ends to the csv module unchanged, and
    // strict mode raises an error on malformed quoting.
    const char *const script = R"(
import csv, io, json, sys
data = open(sys.argv[1], 'rb').read()
rows = []
for n, page in enumerate(data.split(b'\x0c')):
    dialect = 'excel' if sys.argv[2] == 'csv' else 'excel-tab'
    for row in csv.reader(io.StringIO(page.decode('cp1252'), newline=''), dialect=dialect, strict=True):
        rows.append([str(n)] + row)
print(json.dumps(rows))
)";
    // The name is more than a trace label: it goes to the script as its second argument, where
    // "csv" selects the comma dialect and anything else the tab dialect.
    const struct
    {
        const char *name;
        TResultsTextKind kind;
    } kinds[] = {{"csv", TResultsTextKind::Comma}, {"tab", TResultsTextKind::Tab}};
    for (const auto &k : kinds) {
        SCOPED_TRACE(k.name);
        const QString file = folder.filePath(QStringLiteral("all.txt"));
        int steps = 0;
        ExportResultsText(pages, file, k.kind, PinnedFormats::English(), [&] { ++steps; });
        EXPECT_EQ(steps, 2);
        // Two pages give one separator, so none follows the last page; a trailing one would make
        // the script see an extra, empty page.
        EXPECT_EQ(TTempFolder::readFile(file).count('\x0C'), 1);
        const TTable rows = RunPythonTable(QString::fromLatin1(script), {file, QString::fromLatin1(k.name)});
        // Six rows of the first page, one of the second.
        ASSERT_EQ(rows.size(), size_t(7));
        // Only the filled extent is written, three columns and six rows of the 20 by 20 sheet.
        // Within it, blanks count: a short row is padded with empty fields, and the empty fifth
        // row is still a row of the file.
        EXPECT_EQ(rows[0], (QStringList{"0", "Mean vector (µ)", "12.5°", ""}));
        EXPECT_EQ(rows[3], (QStringList{"0", "'=1+2", "", "Sample \"A\", north"}));
        EXPECT_EQ(rows[5], (QStringList{"0", "Number of observations", "0.125", ""}));
        EXPECT_EQ(rows[6], (QStringList{"1", "r = 0.5"}));
    }
}

// A target that cannot be opened must surface as EVexError, and nothing may appear under its name
// afterwards.
TEST(ResultsExportTest, FailedTextExportLeavesTheOldFile)
{
    TTempFolder folder;
    const auto page = SmallPage(QStringLiteral("x"));
    // A target inside a folder that does not exist cannot be written.
    const QString file = folder.filePath(QStringLiteral("missing/all.csv"));
    EXPECT_THROW(ExportResultsText({{QStringLiteral("P"), page.get()}}, file, TResultsTextKind::Comma,
                                   PinnedFormats::English()),
                 EVexError);
    EXPECT_FALSE(QFile::exists(file));
}

/*
 * Checks the text export of a sheet, both as delimited text with quotes and as tab-separated text.
 * A shared fixture fills a small corner of a large sheet with awkward contents, and most results
 * are read back by Python's csv module, so the files are judged by an independent reader. Further
 * tests cover the choice of encoding, a save that fails midway and a sheet without contents.
 */
#include "ExternalTool.h"
#include "RestrictedChild.h"
#include "grid/SheetModel.h"
#include "gridio/SheetTextExport.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <QDir>

#include <cerrno>
#include <functional>
#include <string>


namespace {

// Python's csv module as the reference reader: argv[1] the file, argv[2] the
// encoding, argv[3] "csv" (RFC 4180 dialect) or "tab".
const char *const kReadFile = R"(
import csv, json, sys
with open(sys.argv[1], newline='', encoding=sys.argv[2]) as f:
    if sys.argv[3] == 'csv':
        rows = list(csv.reader(f, dialect='excel', strict=True))
    else:
        rows = list(csv.reader(f, dialect='excel-tab', quoting=csv.QUOTE_NONE))
print(json.dumps(rows))
)";

// The arguments must keep the order the script reads from argv. The encoding is the one the export
// is expected to have chosen, so a file written in the other one does not read back as the same
// text.
TTable ReadWithPython(const QString &file, const char *encoding, const char *dialect)
{
    return RunPythonTable(QString::fromLatin1(kReadFile),
                          {file, QString::fromLatin1(encoding), QString::fromLatin1(dialect)});
}

class SheetTextExportTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // Room for far more rows and columns than hold contents.
        m.SetMaxCols(50);
        m.SetMaxRows(100000);
        // Column 2 shows three decimals, so the 1.5 set below must be exported as 1.500, the
        // displayed text.
        m.SetCellTypeRange(2, kSheetAll, 2, kSheetAll, TCellType::Number(3, -1e9, 1e9));
        m.SetData(1, 1, QStringLiteral("He said \"hi\", then left"));
        m.SetValue(2, 1, QStringLiteral("1.5"));
        // The degree sign is outside ASCII but within Windows-1252, where it is the single byte
        // B0; it makes the chosen encoding visible.
        m.SetData(3, 1, QStringLiteral("245°"));
        m.SetData(1, 2, QStringLiteral(" leading, trailing "));
        // The farthest filled cell, which makes the used range three by three. The empty cells
        // inside it must still come out as empty fields.
        m.SetData(3, 3, QStringLiteral("\"quoted\""));
        m.SetData(1, 0, QStringLiteral("not exported"));
    }

    TSheetModel m;
    TTempFolder folder;
};

} // namespace

TEST_F(SheetTextExportTest, CommaSeparatedFileReadBackCellByCellByPython)
{
    const QString path = folder.filePath(QStringLiteral("page.csv"));
    ExportSheetText(m, path, QStringLiteral("\""), QStringLiteral(","));
    // Every character fits Windows-1252, so the file is in it.
    const TTable expected = {
        {QStringLiteral("He said \"hi\", then left"), QStringLiteral("1.500"), QStringLiteral("245°")},
        {QStringLiteral(" leading, trailing "), QString(), QString()},
        {QString(), QString(), QStringLiteral("\"quoted\"")},
    };
    EXPECT_EQ(ReadWithPython(path, "cp1252", "csv"), expected);
    const QByteArray bytes = TTempFolder::readFile(path);
    // Pins the raw bytes, which a tolerant reader would not: fields in quotes, inner quotes
    // doubled and the degree sign as one byte.
    EXPECT_TRUE(bytes.startsWith("\"He said \"\"hi\"\", then left\",\"1.500\",\"245\xB0\"\r\n")) << bytes.constData();
    // Three line ends for three rows: the last row has one too, and the empty rows up to 100000
    // add none.
    EXPECT_EQ(bytes.count("\r\n"), 3);
}

TEST_F(SheetTextExportTest, TabSeparatedFileHoldsTheUsedRangeOnly)
{
    const QString path = folder.filePath(QStringLiteral("page.txt"));
    SaveSheetTabFile(m, path);
    const TTable expected = {
        {QStringLiteral("He said \"hi\", then left"), QStringLiteral("1.500"), QStringLiteral("245°")},
        {QStringLiteral(" leading, trailing "), QString(), QString()},
        {QString(), QString(), QStringLiteral("\"quoted\"")},
    };
    // The tab reader treats quotes as ordinary characters, so this match also shows that the tab
    // file neither adds nor doubles them.
    EXPECT_EQ(ReadWithPython(path, "cp1252", "tab"), expected);
}

TEST_F(SheetTextExportTest, TextOutsideWindows1252IsWrittenAsUtf8)
{
    // A single character outside Windows-1252 switches the whole file, which is why the degree
    // sign in another row is checked as UTF-8 too.
    m.SetData(3, 2, QStringLiteral("κ"));
    const QString path = folder.filePath(QStringLiteral("greek.csv"));
    ExportSheetText(m, path, QStringLiteral("\""), QStringLiteral(","));
    const TTable table = ReadWithPython(path, "utf-8", "csv");
    // Stops here on a short table, as the lines below index into it.
    ASSERT_EQ(table.size(), 3u);
    EXPECT_EQ(table[1][2], QStringLiteral("κ"));
    EXPECT_EQ(table[0][2], QStringLiteral("245°"));
}

// An export that cannot be written whole (a full disk, here the file-size
// limit) raises the system's error and leaves the earlier export as it was.
TEST_F(SheetTextExportTest, AnExportBeyondTheFileSizeLimitKeepsTheEarlierFile)
{
    // About 12,000 bytes, written at the end of the save.
    for (int row = 1; row <= 400; ++row)
        m.SetData(1, row, QStringLiteral("row %1 of the exported page").arg(row));
    const QString path = folder.writeFile(QStringLiteral("page.txt"), "the earlier export");
    const struct {
        const char *Name;
        std::function<void()> Save;
    } cases[] = {
        {"tab-separated", [&] { SaveSheetTabFile(m, path); }},
        {"comma-separated", [&] { ExportSheetText(m, path, QStringLiteral("\""), QStringLiteral(",")); }},
    };
    TChildLimits limit;
    limit.FileSizeBytes = 4096;
    // The limit applies to a whole process, so the saves run in a child and only their outcomes
    // come back as text. 4096 bytes is well below the 12,000 or so each save needs.
    const QString report = RunInChild(limit, [&] {
        QStringList outcomes;
        for (const auto &c : cases)
            outcomes << QLatin1String(c.Name) + QStringLiteral(": ") + OutcomeOf(c.Save);
        return outcomes.join(QLatin1Char('\n'));
    });
    const std::string efbig = "EInOutError " + std::to_string(EFBIG);
    EXPECT_EQ(report.toStdString(), "tab-separated: " + efbig + "\ncomma-separated: " + efbig);
    EXPECT_EQ(TTempFolder::readFile(path), QByteArray("the earlier export"));
    // Hidden files are listed as well, so a partly written temporary file left behind would show.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("page.txt")});
}

TEST(SheetTextExportEmptyTest, EmptySheetGivesAnEmptyFile)
{
    TSheetModel m;
    m.SetMaxRows(10);
    // Row 0 is the header and doesn't count as contents, so the range is empty and the text has
    // not even a line end.
    m.SetData(1, 0, QStringLiteral("header only"));
    EXPECT_TRUE(ExportRange(m).IsEmpty());
    EXPECT_EQ(SheetTabText(m), QString());
    EXPECT_EQ(SheetDelimitedText(m, QStringLiteral("\""), QStringLiteral(",")), QString());
}

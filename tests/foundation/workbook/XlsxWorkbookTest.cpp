#include "base/VexExceptions.h"
#include "workbook/WorkbookLimits.h"
#include "workbook/XlsxWorkbook.h"

#include "RestrictedChild.h"
#include "TempFolder.h"
#include "WorkbookReaders.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <cmath>
#include <functional>

namespace {

const QString kTricky = QStringLiteral("He said \"hi\", then left");
const QString kUnicode = QStringLiteral("245\u00B0 \u03A9 \u2192 \U0001F600");

class XlsxWorkbookTest : public testing::TestWithParam<bool>
{
protected:
    TTempFolder folder;
};

} // namespace

TEST_P(XlsxWorkbookTest, CellsReadBackByOpenpyxl)
{
    TXlsxWorkbook book(GetParam());
    const int data = book.AddSheet(QStringLiteral("Data"));
    const int second = book.AddSheet(QStringLiteral("Second"));
    const int dateStyle = book.AddNumberFormat(QStringLiteral("yyyy-mm-dd"));
    const int timeStyle = book.AddNumberFormat(QStringLiteral("hh:mm:ss"));
    EXPECT_EQ(book.AddNumberFormat(QStringLiteral("yyyy-mm-dd")), dateStyle);
    book.SetText(data, 0, 0, QStringLiteral("Number"));
    book.SetText(data, 1, 0, QStringLiteral("Text"));
    book.SetText(data, 2, 0, QStringLiteral("When"));
    book.SetNumber(data, 0, 1, 1.5);
    book.SetText(data, 1, 1, kTricky);
    // 45730 is 2025-03-14 (Python: date(1899, 12, 30) + timedelta(days=45730)).
    book.SetNumber(data, 2, 1, 45730, dateStyle);
    book.SetNumber(data, 0, 2, -0.1);
    book.SetText(data, 1, 2, kUnicode);
    // 06:30 is 390 / 1440 of a day.
    book.SetNumber(data, 2, 2, 390.0 / 1440.0, timeStyle);
    book.SetNumber(second, 1, 1, 4);
    const QString file = folder.filePath(QStringLiteral("book.xlsx"));
    book.SaveToFile(file);

    const TReadBook read = ReadWithOpenpyxl(file);
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(read[0].Name, QStringLiteral("Data"));
    const TTable expect = {
        {"T:Number", "T:Text", "T:When"},
        {"N:1.5", "T:" + kTricky, "D:2025-03-14T00:00:00"},
        {"N:-0.1", "T:" + kUnicode, "D:06:30:00"},
    };
    EXPECT_EQ(read[0].Rows, expect);
    EXPECT_EQ(read[1].Name, QStringLiteral("Second"));
    EXPECT_EQ(read[1].Rows.back(), (QStringList{"", "N:4.0"}));
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("book.xlsx")});
}

// Every part of the workbook must be XML that parses (the read-back check
// refuses anything else): characters XML cannot carry are written in the
// format's escape, _xHHHH_ (ECMA-376 Part 1, the ST_Xstring type), as the
// library does for control characters; a sheet name cannot be escaped and
// is refused.
TEST_P(XlsxWorkbookTest, CharactersXmlCannotCarryAreEscapedInTextsAndRefusedInNames)
{
    TXlsxWorkbook book(GetParam());
    const QString nonCharacters = QStringLiteral("a") + QChar(0xFFFE) + QStringLiteral("b") + QChar(0xFFFF) +
                                  QStringLiteral("c");
    EXPECT_THROW(book.AddSheet(QStringLiteral("a\x01")), ERangeError);
    EXPECT_THROW(book.AddSheet(QStringLiteral("a\tb")), ERangeError);
    EXPECT_THROW(book.AddSheet(nonCharacters.left(2)), ERangeError);
    const int sheet = book.AddSheet(QStringLiteral("Data"));
    book.SetText(sheet, 0, 0, QStringLiteral("x\x01y"));
    book.SetText(sheet, 0, 1, nonCharacters);
    const QString file = folder.filePath(QStringLiteral("escaped.xlsx"));
    ASSERT_NO_THROW(book.SaveToFile(file));

    // Python's expat parses every part; the texts as the cells store them.
    const TTable texts = RunPythonTable(QStringLiteral(R"(
import json, sys, zipfile, xml.etree.ElementTree as ET
book = zipfile.ZipFile(sys.argv[1])
texts = []
for name in book.namelist():
    root = ET.fromstring(book.read(name))
    if name in ('xl/sharedStrings.xml', 'xl/worksheets/sheet1.xml'):
        texts += [t.text for t in root.iter('{http://schemas.openxmlformats.org/spreadsheetml/2006/main}t')]
print(json.dumps([texts]))
)"),
                                       {file});
    // The escapes of U+0001, U+FFFE and U+FFFF.
    EXPECT_EQ(texts, (TTable{{QStringLiteral("x_x0001_y"), QStringLiteral("a_xFFFE_b_xFFFF_c")}}));
}

INSTANTIATE_TEST_SUITE_P(Modes, XlsxWorkbookTest, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool> &p) {
                             return p.param ? "RowOrdered" : "AnyOrder";
                         });

TEST(XlsxWorkbookLimits, CellsBeyondTheFormatAreRefused)
{
    TXlsxWorkbook book;
    const int sheet = book.AddSheet(QStringLiteral("S"));
    EXPECT_NO_THROW(book.SetNumber(sheet, 16383, 1048575, 1.0));
    EXPECT_THROW(book.SetNumber(sheet, 16384, 0, 1.0), EWorkbookLimit);
    EXPECT_THROW(book.SetNumber(sheet, 0, 1048576, 1.0), EWorkbookLimit);
    EXPECT_NO_THROW(book.SetText(sheet, 0, 0, QString(WorkbookLimits::CellTextLength, QLatin1Char('a'))));
    EXPECT_THROW(book.SetText(sheet, 0, 1, QString(WorkbookLimits::CellTextLength + 1, QLatin1Char('a'))),
                 EWorkbookLimit);
    EXPECT_THROW(book.SetNumber(sheet, 0, 0, std::nan("")), ERangeError);
    EXPECT_THROW(book.SetNumber(sheet, 0, 0, 1.0, 5), ERangeError);
}

TEST(XlsxWorkbookRowOrder, CellOutOfRowOrderIsRefusedNotDropped)
{
    TXlsxWorkbook book(true);
    const int sheet = book.AddSheet(QStringLiteral("S"));
    book.SetNumber(sheet, 1, 2, 1.0);
    EXPECT_THROW(book.SetNumber(sheet, 0, 2, 1.0), ERangeError);
    EXPECT_THROW(book.SetNumber(sheet, 5, 1, 1.0), ERangeError);
    EXPECT_NO_THROW(book.SetNumber(sheet, 0, 3, 1.0));
}

namespace {

constexpr int kLimitRows = 10000;

// Rows of a text and a number: the library's parts (the sheet, the shared
// texts) come out several times larger than the zipped workbook.
void SaveRows(bool RowOrdered, const QString &File)
{
    TXlsxWorkbook book(RowOrdered);
    const int sheet = book.AddSheet(QStringLiteral("S"));
    for (int r = 0; r < kLimitRows; ++r) {
        book.SetText(sheet, 0, r, QStringLiteral("row %1 of the export").arg(r));
        book.SetNumber(sheet, 1, r, r * 0.25);
    }
    book.SaveToFile(File);
}

struct TPackageSizes
{
    long long File = 0;
    long long LargestPart = 0;
};

// The workbook's size and its largest part's, by Python's zipfile module.
TPackageSizes SizesOf(const QString &File)
{
    const TTable sizes = RunPythonTable(QStringLiteral(R"(
import json, os, sys, zipfile
parts = zipfile.ZipFile(sys.argv[1]).infolist()
print(json.dumps([[str(os.path.getsize(sys.argv[1])), str(max(p.file_size for p in parts))]]))
)"),
                                        {File});
    if (sizes.size() != 1 || sizes[0].size() != 2)
        return {};
    return {sizes[0][0].toLongLong(), sizes[0][1].toLongLong()};
}

// What the save in the child raised: "written", or the class and message.
QString SaveOutcome(const std::function<void()> &Save)
{
    try {
        Save();
    } catch (const EVexError &e) {
        return QStringLiteral("%1: %2").arg(QLatin1String(e.className()), e.message());
    }
    return QStringLiteral("written");
}

class XlsxWorkbookSave : public testing::TestWithParam<bool>
{
};

} // namespace

// libxlsxwriter writes every part of the workbook to a temporary file of its
// own and ignores a failed write there. Under a file-size limit between the
// zipped workbook's size and its largest part's, the zip fits but a part is
// cut: the save must fail with the target named, and the old file stay.
TEST_P(XlsxWorkbookSave, WorkbookWithACutPartIsRefusedAndTheOldFileStays)
{
    TTempFolder folder;
    const QString reference = folder.filePath(QStringLiteral("reference.xlsx"));
    SaveRows(GetParam(), reference);
    const TPackageSizes sizes = SizesOf(reference);
    ASSERT_GT(sizes.File, 4096);
    ASSERT_GT(sizes.LargestPart, 2 * sizes.File) << "the parts must be larger than the workbook";
    ASSERT_TRUE(QFile::remove(reference));

    const struct
    {
        const char *name;
        long long limit;
        bool written;
    } cases[] = {
        {"4 KB", 4096, false},
        {"one byte below the workbook", sizes.File - 1, false},
        {"between the workbook and its largest part", (sizes.File + sizes.LargestPart) / 2, false},
        {"one byte below the largest part", sizes.LargestPart - 1, false},
        {"the largest part's size", sizes.LargestPart, true},
    };
    const QString file = folder.filePath(QStringLiteral("old.xlsx"));
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.name << ", limit " << c.limit);
        folder.writeFile(QStringLiteral("old.xlsx"), "old content");
        TChildLimits limits;
        limits.FileSizeBytes = c.limit;
        const QString outcome = RunInChild(limits, [&] { return SaveOutcome([&] { SaveRows(GetParam(), file); }); });
        if (c.written) {
            EXPECT_EQ(outcome, QStringLiteral("written"));
            const TReadBook read = ReadWithOpenpyxl(file);
            ASSERT_EQ(read.size(), 1u);
            ASSERT_EQ(read[0].Rows.size(), size_t(kLimitRows));
            // The last row as SaveRows writes it: 9999 * 0.25 = 2499.75.
            EXPECT_EQ(read[0].Rows.back(), (QStringList{QStringLiteral("T:row 9999 of the export"),
                                                        QStringLiteral("N:2499.75")}));
            continue;
        }
        EXPECT_TRUE(outcome.startsWith(QLatin1String("EInOutError: ")) ||
                    outcome.startsWith(QLatin1String("EFCreateError: ")))
            << outcome.toStdString();
        EXPECT_TRUE(outcome.contains(file)) << outcome.toStdString();
        EXPECT_EQ(TTempFolder::readFile(file), QByteArray("old content"));
        EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("old.xlsx")});
    }
}

INSTANTIATE_TEST_SUITE_P(Modes, XlsxWorkbookSave, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool> &p) {
                             return p.param ? "RowOrdered" : "AnyOrder";
                         });

#include "workbook/WorkbookLimits.h"
#include "workbook/XlsxWorkbook.h"

#include "RestrictedChild.h"
#include "TempFolder.h"
#include "WorkbookReaders.h"

#include <gtest/gtest.h>

#include <QDir>

#include <cmath>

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

TEST(XlsxWorkbookSave, FailedSaveLeavesTheOldFileAndNoOther)
{
    TTempFolder folder;
    const QString file = folder.writeFile(QStringLiteral("old.xlsx"), "old content");
    TChildLimits limits;
    limits.FileSizeBytes = 4096;
    const QString outcome = RunInChild(limits, [&] {
        return OutcomeOf([&] {
            TXlsxWorkbook book;
            const int sheet = book.AddSheet(QStringLiteral("S"));
            for (int r = 0; r < 20000; ++r)
                book.SetText(sheet, 0, r, QStringLiteral("row %1").arg(r));
            book.SaveToFile(file);
        });
    });
    EXPECT_NE(outcome, QStringLiteral("no error"));
    EXPECT_FALSE(outcome.startsWith(QLatin1Char('<'))) << outcome.toStdString();
    EXPECT_EQ(TTempFolder::readFile(file), QByteArray("old content"));
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("old.xlsx")});
}

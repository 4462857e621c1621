#include "workbook/BiffWorkbook.h"
#include "workbook/WorkbookLimits.h"

#include "RestrictedChild.h"
#include "TempFolder.h"
#include "WorkbookReaders.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cmath>
#include <functional>

namespace {

// Date serials (days since 1899-12-30) checked with Python:
// datetime.date(1899, 12, 30) + timedelta(days=45730) == date(2025, 3, 14);
// 06:30 is 390 / 1440 = 0.2708333333333333 of a day.
constexpr double kDate = 45730;
constexpr double kTime = 0.2708333333333333;
constexpr double kDateTime = 45730.75;

const QString kTricky = QStringLiteral("He said \"hi\", then left");
const QString kUnicode = QStringLiteral("245\u00B0 \u03A9 \u2192 \U0001F600");

class BiffWorkbookTest : public testing::Test
{
protected:
    // Sheet "Data": a names row, numbers, texts and the three date formats;
    // sheet "Second": cells set out of order, one replaced.
    void Fill()
    {
        const int data = book.AddSheet(QStringLiteral("Data"));
        const int second = book.AddSheet(QStringLiteral("Second"));
        const int dateStyle = book.AddNumberFormat(QStringLiteral("yyyy-mm-dd"));
        const int timeStyle = book.AddNumberFormat(QStringLiteral("hh:mm:ss"));
        const int stampStyle = book.AddNumberFormat(QStringLiteral("yyyy-mm-dd hh:mm:ss"));
        EXPECT_EQ(book.AddNumberFormat(QStringLiteral("yyyy-mm-dd")), dateStyle);
        book.SetText(data, 0, 0, QStringLiteral("Number"));
        book.SetText(data, 1, 0, QStringLiteral("Text"));
        book.SetText(data, 2, 0, QStringLiteral("When"));
        book.SetNumber(data, 0, 1, 1.5);
        book.SetText(data, 1, 1, kTricky);
        book.SetNumber(data, 2, 1, kDate, dateStyle);
        book.SetNumber(data, 0, 2, -0.1);
        book.SetText(data, 1, 2, kUnicode);
        book.SetNumber(data, 2, 2, kTime, timeStyle);
        book.SetNumber(data, 0, 3, 1e300);
        book.SetText(data, 1, 3, QStringLiteral("Number")); // shared with the name above
        book.SetNumber(data, 2, 3, kDateTime, stampStyle);
        book.SetNumber(second, 1, 1, 4);
        book.SetNumber(second, 0, 0, 1);
        book.SetText(second, 1, 1, QStringLiteral("replaced"));
    }

    TBiffWorkbook book;
    TTempFolder folder;
};

} // namespace

TEST_F(BiffWorkbookTest, CellsReadBackByXlrdAndFreeXL)
{
    Fill();
    const QString file = folder.filePath(QStringLiteral("book.xls"));
    book.SaveToFile(file);

    const TReadBook xlrd = ReadWithXlrd(file);
    ASSERT_EQ(xlrd.size(), 2u);
    EXPECT_EQ(xlrd[0].Name, QStringLiteral("Data"));
    EXPECT_EQ(xlrd[1].Name, QStringLiteral("Second"));
    const TTable expectXlrd = {
        {"T:Number", "T:Text", "T:When"},
        {"N:1.5", "T:" + kTricky, "D:45730.0"},
        {"N:-0.1", "T:" + kUnicode, "D:0.2708333333333333"},
        {"N:1e+300", "T:Number", "D:45730.75"},
    };
    EXPECT_EQ(xlrd[0].Rows, expectXlrd);
    EXPECT_EQ(xlrd[1].Rows, (TTable{{"N:1.0", ""}, {"", "T:replaced"}}));

    const TReadBook freexl = ReadWithFreeXL(file);
    ASSERT_EQ(freexl.size(), 2u);
    EXPECT_EQ(freexl[1].Name, QStringLiteral("Second"));
    const TTable expectFreeXL = {
        {"T:Number", "T:Text", "T:When"},
        {"N:1.5", "T:" + kTricky, "D:2025-03-14"},
        {"N:-0.10000000000000001", "T:" + kUnicode, "TM:06:30:00"},
        {"N:1.0000000000000001e+300", "T:Number", "DT:2025-03-14 18:00:00"},
    };
    EXPECT_EQ(freexl[0].Rows, expectFreeXL);
}

namespace {

struct TSharedStringsCase
{
    const char *Name;
    QStringList Texts;
    bool FreeXL;
};

QStringList ManyTexts()
{
    QStringList texts;
    for (int i = 0; i < 3000; ++i)
        texts << QStringLiteral("text %1 \u00E9 %2").arg(i).arg(QString(i % 50, QLatin1Char('x')));
    texts << QStringLiteral("wide \u03A9 %1").arg(QString(100, QChar(0x263A)));
    texts << QString(8000, QLatin1Char('L')) << QString() << QStringLiteral("last");
    return texts;
}

// Records hold 8,224 bytes: a Latin-1 text is written one byte a character
// and a wider one two, so the longest texts span several CONTINUE records.
// FreeXL 1.0.6 misreads a text continued over more than one CONTINUE record
// (any writer's, Excel's too), so it reads only the texts that span two
// records at most; xlrd reads every text.
const TSharedStringsCase kSharedStrings[] = {
    {"ManyTextsAndOneOverTwoRecords", ManyTexts(), true},
    {"LongestTextsOverManyRecords",
     {QString(WorkbookLimits::CellTextLength, QChar(0x263A)), QString(WorkbookLimits::CellTextLength, QLatin1Char('a')),
      QStringLiteral("last \U0001F600")},
     false},
};

class BiffSharedStrings : public testing::TestWithParam<TSharedStringsCase>
{
};

} // namespace

TEST_P(BiffSharedStrings, TextsReadBackWhole)
{
    const QStringList &texts = GetParam().Texts;
    TBiffWorkbook book;
    const int sheet = book.AddSheet(QStringLiteral("Texts"));
    for (int i = 0; i < texts.size(); ++i)
        book.SetText(sheet, 0, i, texts[i]);
    TTempFolder folder;
    const QString file = folder.filePath(QStringLiteral("texts.xls"));
    book.SaveToFile(file);

    std::vector<std::pair<const char *, TReadBook>> reads{{"xlrd", ReadWithXlrd(file)}};
    if (GetParam().FreeXL)
        reads.emplace_back("FreeXL", ReadWithFreeXL(file));
    for (const auto &[reader, read] : reads) {
        SCOPED_TRACE(reader);
        ASSERT_EQ(read.size(), 1u);
        ASSERT_EQ(read[0].Rows.size(), size_t(texts.size()));
        int wrong = 0;
        for (int i = 0; i < texts.size(); ++i) {
            const QString cell = read[0].Rows[size_t(i)].value(0);
            // An empty text is an empty cell, as Excel writes it.
            if (cell != (texts[i].isEmpty() ? QString() : "T:" + texts[i]) && wrong++ < 3)
                ADD_FAILURE() << "row " << i << ": " << cell.left(60).toStdString();
        }
        EXPECT_EQ(wrong, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, BiffSharedStrings, testing::ValuesIn(kSharedStrings),
                         [](const testing::TestParamInfo<TSharedStringsCase> &p) { return p.param.Name; });

namespace {

struct TLimitCase
{
    const char *Name;
    int Col;
    int Row;
    int TextLength;
    bool Refused;
};

const TLimitCase kLimits[] = {
    {"LastCellOfTheSheet", 255, 65535, 1, false},
    {"Column257", 256, 0, 1, true},
    {"Row65537", 0, 65536, 1, true},
    {"LongestText", 0, 0, 32767, false},
    {"TextOfOneCharacterMore", 0, 0, 32768, true},
};

class BiffWorkbookLimits : public testing::TestWithParam<TLimitCase>
{
};

} // namespace

TEST_P(BiffWorkbookLimits, CellsBeyondTheFormatAreRefused)
{
    const TLimitCase &c = GetParam();
    TBiffWorkbook book;
    const int sheet = book.AddSheet(QStringLiteral("S"));
    const auto text = [&] { book.SetText(sheet, c.Col, c.Row, QString(c.TextLength, QLatin1Char('a'))); };
    if (c.Refused) {
        EXPECT_THROW(text(), EWorkbookLimit);
        if (c.TextLength == 1) {
            EXPECT_THROW(book.SetNumber(sheet, c.Col, c.Row, 1.0), EWorkbookLimit);
        }
    } else {
        EXPECT_NO_THROW(text());
        EXPECT_NO_THROW(book.SetNumber(sheet, c.Col, c.Row, 1.0));
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, BiffWorkbookLimits, testing::ValuesIn(kLimits),
                         [](const testing::TestParamInfo<TLimitCase> &p) { return p.param.Name; });

TEST_F(BiffWorkbookTest, ValuesThatAreNoNumbersAreRefused)
{
    const int sheet = book.AddSheet(QStringLiteral("S"));
    EXPECT_THROW(book.SetNumber(sheet, 0, 0, std::nan("")), ERangeError);
    EXPECT_THROW(book.SetNumber(sheet, 0, 0, INFINITY), ERangeError);
    EXPECT_THROW(book.SetNumber(sheet, 0, 0, 1.0, 99), ERangeError);
    EXPECT_THROW(book.SetNumber(1, 0, 0, 1.0), ERangeError);
    EXPECT_THROW(book.AddSheet(QStringLiteral("s")), ERangeError);
    EXPECT_THROW(book.AddSheet(QStringLiteral("a[1]")), ERangeError);
}

// The Excel 97 workbook is built in memory and written through the safe
// save, with no temporary files of a library between: under any file-size
// limit below its size the save fails and the old file stays.
TEST_F(BiffWorkbookTest, FailedSaveLeavesTheOldFileAndNoOther)
{
    const int sheet = book.AddSheet(QStringLiteral("S"));
    for (int r = 0; r < 20000; ++r)
        book.SetNumber(sheet, 0, r, r);
    const QString reference = folder.filePath(QStringLiteral("reference.xls"));
    book.SaveToFile(reference);
    const long long size = QFileInfo(reference).size();
    ASSERT_TRUE(QFile::remove(reference));

    const struct
    {
        const char *name;
        long long limit;
        bool written;
    } cases[] = {
        {"4 KB", 4096, false},
        {"100,000 bytes", 100000, false},
        {"one byte below the workbook", size - 1, false},
        {"the workbook's size", size, true},
    };
    const QString file = folder.filePath(QStringLiteral("old.xls"));
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.name << ", limit " << c.limit);
        folder.writeFile(QStringLiteral("old.xls"), "old content");
        TChildLimits limits;
        limits.FileSizeBytes = c.limit;
        const QString outcome = RunInChild(limits, [&] { return OutcomeOf([&] { book.SaveToFile(file); }); });
        if (c.written) {
            EXPECT_EQ(outcome, QStringLiteral("no error"));
            EXPECT_EQ(QFileInfo(file).size(), size);
            continue;
        }
        // 27 is EFBIG, the write beyond the file-size limit.
        EXPECT_TRUE(outcome.startsWith(QLatin1String("EInOutError 27")) ||
                    outcome.startsWith(QLatin1String("EFCreateError 27")))
            << outcome.toStdString();
        EXPECT_EQ(TTempFolder::readFile(file), QByteArray("old content"));
        EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("old.xls")});
    }
}

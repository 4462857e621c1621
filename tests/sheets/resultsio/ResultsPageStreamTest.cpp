#include "TempFolder.h"
#include "base/VexExceptions.h"
#include "grid/SheetModel.h"
#include "gridio/SheetFile.h"
#include "resultsio/ResultsPageStream.h"
#include "storage/StreamRoutines.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QtEndian>

#include <cstdint>

namespace {

// A small results page: labels in column 1, numbers beside them.
void FillPage(TSheetModel &sheet)
{
    sheet.SetMaxCols(3);
    sheet.SetMaxRows(4);
    sheet.SetCellTypeRange(1, kSheetAll, 1, kSheetAll, TCellType::Text());
    sheet.SetCellTypeRange(2, kSheetAll, 3, kSheetAll, TCellType::Number(3, -1e306, 1e306));
    sheet.SetValue(1, 1, QStringLiteral("Mean vector (µ)"));
    sheet.SetValue(2, 1, QStringLiteral("12.5"));
    sheet.SetValue(3, 2, QStringLiteral("0.25"));
    sheet.SetLockRange(kSheetAll, kSheetAll, kSheetAll, kSheetAll, true);
    // A heading over the two number columns.
    sheet.AddCellSpan(2, 3, 2, 2);
}

QByteArray Int32Bytes(std::int32_t value)
{
    QByteArray bytes(4, '\0');
    qToLittleEndian(value, bytes.data());
    return bytes;
}

QByteArray Written(const std::function<void(QIODevice &)> &write)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    write(buffer);
    return buffer.data();
}

} // namespace

TEST(ResultsPageStreamTest, PageReadsBackWithCaptionAndSheet)
{
    TSheetModel sheet;
    FillPage(sheet);
    const QString caption = QStringLiteral("Statistics - Nord-Süd Winkel 90°");
    QByteArray bytes = Written([&](QIODevice &d) { WriteResultsPage(d, caption, sheet); });

    // The stored form: caption string, then S and S bytes of the sheet file.
    const QByteArray sheetFile = SaveSheetToBytes(sheet);
    QBuffer expected;
    expected.open(QIODevice::WriteOnly);
    WriteStreamStr(expected, caption);
    EXPECT_EQ(bytes, expected.data() + Int32Bytes(std::int32_t(sheetFile.size())) + sheetFile);

    QBuffer in(&bytes);
    in.open(QIODevice::ReadOnly);
    const TResultsPage page = ReadResultsPage(in);
    EXPECT_EQ(page.Caption, caption);
    EXPECT_TRUE(in.atEnd());
    TSheetModel loaded;
    EXPECT_EQ(LoadResultsPageSheet(loaded, page.SheetFile), TPageLoad::Loaded);
    EXPECT_EQ(CaptureSheet(loaded), CaptureSheet(sheet));
    EXPECT_EQ(loaded.CellSpans(), (QList<TCellRange>{{2, 3, 3, 4}}));
}

// Desktop files come from outside: a size or count the stream cannot hold is
// refused before anything is allocated.
TEST(ResultsPageStreamTest, SizesAndCountsBeyondTheStreamAreCorrupt)
{
    TSheetModel sheet;
    FillPage(sheet);
    const QByteArray sheetFile = SaveSheetToBytes(sheet);
    const QByteArray caption = Written([](QIODevice &d) { WriteStreamStr(d, QStringLiteral("Statistics")); });
    const struct
    {
        const char *name;
        QByteArray page;
    } cases[] = {
        {"negative size", caption + Int32Bytes(-1) + sheetFile},
        {"size one past the end", caption + Int32Bytes(std::int32_t(sheetFile.size()) + 1) + sheetFile},
        {"size of 2 GB", caption + Int32Bytes(0x7FFFFFFF) + sheetFile},
        {"caption longer than the stream", Int32Bytes(1000) + QByteArray("abc")},
        {"negative caption length", Int32Bytes(-5) + Int32Bytes(0)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QByteArray bytes = c.page;
        QBuffer in(&bytes);
        in.open(QIODevice::ReadOnly);
        EXPECT_THROW(ReadResultsPage(in), EVexDataCorrupt);
    }
}

// The count is bounded by the bytes each page record needs, its caption's
// length and its sheet's size: a page whose sheet file is empty (a sheet that
// could not be written) is a page, and comes back with its caption.
TEST(ResultsPageStreamTest, PageCountIsBoundedByTheBytesOfThePageRecords)
{
    const int smallest = int(kResultsPageMinBytes);
    const struct
    {
        const char *name;
        std::int32_t count;
        int pageBytesFollowing;
        bool corrupt;
    } cases[] = {
        {"no pages", 0, 0, false},
        {"two smallest pages", 2, 2 * smallest, false},
        {"three pages in the room of two", 3, 3 * smallest - 1, true},
        // 16,000 pages of an empty caption and an empty sheet file in 128 KB.
        {"16,000 pages without sheets", 16000, 16000 * 8, false},
        {"16,000 pages in the room of 15,999", 16000, 16000 * 8 - 1, true},
        {"one page of two length fields only", 1, 8, false},
        {"negative count", -1, 64, true},
        {"count of two thousand million", 0x7FFFFFFF, 64, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QByteArray bytes = Int32Bytes(c.count) + QByteArray(c.pageBytesFollowing, '\0');
        QBuffer in(&bytes);
        in.open(QIODevice::ReadOnly);
        if (c.corrupt)
            EXPECT_THROW(ReadResultsPageCount(in), EVexDataCorrupt);
        else
            EXPECT_EQ(ReadResultsPageCount(in), c.count);
    }
}

// The bound holds for every page this program writes: the smallest sheet file
// is its fixed part plus its texts, and an empty sheet's page is not smaller.
TEST(ResultsPageStreamTest, SmallestPageBoundMatchesTheSheetFile)
{
    const TSheetModel empty;
    for (const bool contentsOnly : {false, true}) {
        SCOPED_TRACE(contentsOnly ? "contents only" : "with formats");
        const QByteArray file = SaveSheetToBytes(empty, contentsOnly);
        const TSheetSnapshot read = ReadSheetBytes(file);
        qint64 texts = 0;
        for (const QString &text : {read.Format.ShortDateFormat, read.Format.LongTimeFormat,
                                    read.Format.ShortTimeFormat, read.Format.AmString, read.Format.PmString,
                                    read.DefaultFont.toString()})
            texts += text.toUtf8().size();
        EXPECT_EQ(file.size() - texts, kPageSheetMinBytes);
        const QByteArray page = Written([&](QIODevice &d) { WriteResultsPage(d, QString(), file); });
        EXPECT_GE(page.size(), kResultsPageMinBytes);
    }
}

TEST(ResultsPageStreamTest, ForeignSheetBytesLeaveTheSheetAndSayNotSheetFile)
{
    TSheetModel sheet;
    FillPage(sheet);
    const TSheetSnapshot before = CaptureSheet(sheet);
    // A page the closed grid library wrote in its own format, and an empty one.
    for (const QByteArray &foreign : {QByteArray("SS6\x01\x02\x03 grid file body"), QByteArray()}) {
        EXPECT_EQ(LoadResultsPageSheet(sheet, foreign), TPageLoad::NotSheetFile);
        EXPECT_EQ(CaptureSheet(sheet), before);
    }
    // Our own marker with a damaged body is corrupt, not foreign.
    QByteArray damaged = SaveSheetToBytes(sheet);
    damaged.truncate(damaged.size() / 2);
    EXPECT_THROW(LoadResultsPageSheet(sheet, damaged), EVexDataCorrupt);
    EXPECT_EQ(CaptureSheet(sheet), before);
}

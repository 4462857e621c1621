#include "reporting/ErrorQueue.h"
#include "reporting/ExceptionReport.h"
#include "RestrictedChild.h"
#include "gridio/SheetFile.h"
#include "grid/SheetModel.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QtEndian>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A sheet that uses every property the file keeps, built the way the sheet
// windows build theirs.
void BuildRichSheet(TSheetModel &m)
{
    m.SetMaxCols(8);
    m.SetMaxRows(40);
    TSheetFormat format;
    format.DecimalSeparator = QLatin1Char(',');
    format.ShortDateFormat = QStringLiteral("dd.MM.yyyy");
    m.SetFormat(format);
    m.SetDefaultFont(QFont(QStringLiteral("DejaVu Sans"), 10));

    // Kinds: a whole column of numbers, then single cells of the other kinds.
    m.SetCellTypeRange(2, kSheetAll, 2, kSheetAll, TCellType::Number(2, -1e306, 1e306));
    m.SetCellType(3, 1, TCellType::Integer(-5, 5));
    m.SetCellType(3, 2, TCellType::Count());
    m.SetCellType(3, 3, TCellType::Date());
    m.SetCellType(3, 4, TCellType::Time(true));
    m.SetCellType(3, 5, TCellType::ComboBox({QString(), QStringLiteral("North"), QStringLiteral("South")}, false));
    m.SetCellType(4, 1, TCellType::Text(1000, TCellAlign::Right));

    m.SetData(1, 1, QStringLiteral("Mean vector"));
    m.SetValue(2, 1, QStringLiteral("1.5"));
    m.SetValue(2, 2, QStringLiteral("-0.125"));
    m.SetValue(3, 1, QStringLiteral("-4"));
    m.SetValue(3, 2, QStringLiteral("17"));
    m.SetValue(3, 3, QStringLiteral("02282024"));
    m.SetValue(3, 4, QStringLiteral("235959"));
    m.SetValue(3, 5, QStringLiteral("2"));
    m.SetData(4, 1, QString(600, QLatin1Char('x')));
    m.SetData(5, 6, QStringLiteral("  spaces kept  "));
    m.SetData(1, 0, QStringLiteral("Statistic"));
    m.SetData(0, 3, QStringLiteral("third"));
    // A text written before its cell became a number keeps its stored text.
    m.SetData(6, 7, QStringLiteral("n/a"));
    m.SetCellType(6, 7, TCellType::Number(3, 0, 10));

    QFont bold(QStringLiteral("DejaVu Sans"), 10);
    bold.setBold(true);
    QFont header(QStringLiteral("DejaVu Serif"), 11);
    header.setItalic(true);
    QFont struck(QStringLiteral("DejaVu Sans"), 10);
    struck.setStrikeOut(true);
    struck.setUnderline(true);
    m.SetFont(kSheetAll, kSheetAll, bold);
    m.SetFont(kSheetAll, 0, header);
    m.SetFont(0, kSheetAll, header);
    m.SetFont(2, 2, struck);

    // Colours: a block, a reset of part of it to the defaults, a single cell.
    m.SetColorRange(1, 1, 4, 10, QColor(255, 255, 192), QColor(0, 0, 128));
    m.ClearRange(2, 8, 3, 9);
    m.SetColor(5, 5, QColor(), QColor(200, 0, 0));
    m.SetShadowColors(QColor(10, 20, 30), QColor(40, 50, 60), QColor(70, 80, 90), QColor(1, 2, 3));
    m.SetGrayAreaColors(QColor(128, 128, 0), QColor(0, 128, 128));
    m.SetGridColor(QColor(90, 90, 90));

    m.SetLockRange(1, kSheetAll, 1, kSheetAll, true);
    m.SetLock(1, 5, false);
    m.SetBorderRange(1, 1, 3, 4, bsOutline, TBorderStyle::Dash, QColor(0, 0, 255));
    m.SetBorderRange(5, 5, 5, 5, bsBottom | bsTop, TBorderStyle::Solid, QColor(0, 128, 0));
    m.AddCellSpan(5, 2, 2, 2);
    m.AddCellSpan(1, 30, 8, 1);

    m.SetColWidth(kSheetAll, 11.5);
    m.SetColWidth(1, 20.25);
    m.SetColWidth(0, 3.0);
    m.SetRowHeight(kSheetAll, 15.0);
    m.SetRowHeight(3, 30.0);
    m.SetFreeze(1, 2);
    m.SetGridType(glHorizontal);
    m.SetColHeaderDisplay(THeaderDisplay::Numbers);
    m.SetRowHeaderDisplay(THeaderDisplay::Blank);
    m.SetAllowCellOverflow(true);
    m.SetProtect(true);
    m.SetEditModePermanent(true);
    m.SetProcessTab(false);
    m.SetEditModeReplace(true);
    m.SetAllowMultiBlocks(true);
    m.SetEditEnterAction(TEnterAction::Right);
    m.SetSelBlockOptions(TSheetModel::sbColumns | TSheetModel::sbRows);
    m.SetActiveCell(3, 4);
    m.SetSelectBlock(TCellRange{2, kSheetAll, 3, kSheetAll});
    m.SetVirtualBuffer(50, 20);
}

// Every property a caller can read, compared over every cell of the sheet,
// one row and column beyond it, and a far row that only whole-column formats reach.
void ExpectSameSheet(const TSheetModel &a, const TSheetModel &b)
{
    EXPECT_EQ(a.MaxCols(), b.MaxCols());
    EXPECT_EQ(a.MaxRows(), b.MaxRows());
    EXPECT_EQ(a.PlainMaxRows(), b.PlainMaxRows());
    EXPECT_EQ(a.VirtualMaxRows(), b.VirtualMaxRows());
    EXPECT_EQ(a.VirtualMode(), b.VirtualMode());
    EXPECT_EQ(a.VirtualRows(), b.VirtualRows());
    EXPECT_EQ(a.VirtualOverlap(), b.VirtualOverlap());
    EXPECT_EQ(a.Protect(), b.Protect());
    EXPECT_EQ(a.EditModePermanent(), b.EditModePermanent());
    EXPECT_EQ(a.ProcessTab(), b.ProcessTab());
    EXPECT_EQ(a.EditModeReplace(), b.EditModeReplace());
    EXPECT_EQ(a.AllowMultiBlocks(), b.AllowMultiBlocks());
    EXPECT_EQ(a.AllowCellOverflow(), b.AllowCellOverflow());
    EXPECT_EQ(a.EditEnterAction(), b.EditEnterAction());
    EXPECT_EQ(a.SelBlockOptions(), b.SelBlockOptions());
    EXPECT_EQ(a.Format(), b.Format());
    EXPECT_EQ(a.DefaultFont(), b.DefaultFont());
    EXPECT_EQ(a.ShadowColor(), b.ShadowColor());
    EXPECT_EQ(a.ShadowText(), b.ShadowText());
    EXPECT_EQ(a.ShadowDark(), b.ShadowDark());
    EXPECT_EQ(a.ShadowLight(), b.ShadowLight());
    EXPECT_EQ(a.GrayAreaBack(), b.GrayAreaBack());
    EXPECT_EQ(a.GrayAreaFore(), b.GrayAreaFore());
    EXPECT_EQ(a.GridColor(), b.GridColor());
    EXPECT_EQ(a.GridType(), b.GridType());
    EXPECT_EQ(a.ColHeaderDisplay(), b.ColHeaderDisplay());
    EXPECT_EQ(a.RowHeaderDisplay(), b.RowHeaderDisplay());
    EXPECT_EQ(a.FrozenCols(), b.FrozenCols());
    EXPECT_EQ(a.FrozenRows(), b.FrozenRows());
    EXPECT_EQ(a.ActiveCol(), b.ActiveCol());
    EXPECT_EQ(a.ActiveRow(), b.ActiveRow());
    EXPECT_EQ(a.LeftCol(), b.LeftCol());
    EXPECT_EQ(a.TopRow(), b.TopRow());
    EXPECT_EQ(a.HasSelectBlock(), b.HasSelectBlock());
    if (a.HasSelectBlock()) {
        EXPECT_EQ(a.SelectBlock(), b.SelectBlock());
    }
    EXPECT_EQ(a.Borders(), b.Borders());
    EXPECT_EQ(a.CellSpans(), b.CellSpans());
    EXPECT_EQ(a.UsedRange(), b.UsedRange());

    QList<int> rows;
    for (int r = 0; r <= a.MaxRows() + 1; ++r)
        rows << r;
    rows << 2000000000;
    for (int c = 0; c <= a.MaxCols() + 1; ++c) {
        EXPECT_EQ(a.ColWidth(c), b.ColWidth(c)) << "column " << c;
        for (int r : rows) {
            SCOPED_TRACE(testing::Message() << "cell (" << c << ", " << r << ")");
            EXPECT_EQ(a.GetData(c, r), b.GetData(c, r));
            EXPECT_EQ(a.GetValue(c, r), b.GetValue(c, r));
            EXPECT_EQ(a.DisplayText(c, r), b.DisplayText(c, r));
            EXPECT_EQ(a.CellType(c, r), b.CellType(c, r));
            EXPECT_EQ(a.Font(c, r), b.Font(c, r));
            EXPECT_EQ(a.BackColor(c, r), b.BackColor(c, r));
            EXPECT_EQ(a.ForeColor(c, r), b.ForeColor(c, r));
            EXPECT_EQ(a.HasBackColor(c, r), b.HasBackColor(c, r));
            EXPECT_EQ(a.HasForeColor(c, r), b.HasForeColor(c, r));
            EXPECT_EQ(a.IsLocked(c, r), b.IsLocked(c, r));
        }
    }
    for (int r : rows)
        EXPECT_EQ(a.RowHeight(r), b.RowHeight(r)) << "row " << r;
}

void PutInt32At(QByteArray &bytes, qsizetype offset, std::int32_t value)
{
    const std::int32_t le = qToLittleEndian(value);
    std::memcpy(bytes.data() + offset, &le, sizeof le);
}

} // namespace

TEST(SheetFileTest, SavedAndLoadedSheetIsEqualInEveryProperty)
{
    TSheetModel original;
    BuildRichSheet(original);
    const QByteArray bytes = SaveSheetToBytes(original);

    // Into a fresh sheet, and into one that held another sheet before.
    TSheetModel fresh;
    LoadSheetFromBytes(fresh, bytes);
    ExpectSameSheet(original, fresh);

    TSheetModel used;
    used.SetMaxCols(3);
    used.SetMaxRows(5);
    used.SetData(1, 1, QStringLiteral("old"));
    used.SetColorRange(1, 1, 3, 3, QColor(Qt::red), QColor(Qt::green));
    used.SetBorderRange(1, 1, 2, 2, bsOutline, TBorderStyle::Solid, QColor(Qt::black));
    used.SetFreeze(2, 2);
    LoadSheetFromBytes(used, bytes);
    ExpectSameSheet(original, used);
}

TEST(SheetFileTest, LoadingReplacesHeaderSizesAndTheRowHeightRuleOfTheOldSheet)
{
    // The saved sheet has no header sizes of its own and rows that follow its
    // font; the sheet it is loaded into had both header sizes and a height
    // set for all rows. Loading must leave none of them behind.
    TSheetModel original;
    original.SetMaxCols(3);
    original.SetMaxRows(6);
    original.SetData(1, 1, QStringLiteral("kept"));
    TSheetModel used;
    used.SetColWidth(0, 12.0);
    used.SetRowHeight(0, 40.0);
    used.SetRowHeight(kSheetAll, 33.0);
    LoadSheetFromBytes(used, SaveSheetToBytes(original));
    ExpectSameSheet(original, used);
    EXPECT_TRUE(used.RowHeightFollowsFont());
    EXPECT_TRUE(used.ColWidthOverrides().empty());
    EXPECT_TRUE(used.RowHeightOverrides().empty());

    // A height set for all rows stays set even when it equals the font's
    // height: a later font change must not move it.
    TSheetModel fixed;
    fixed.SetRowHeight(kSheetAll, fixed.DefaultRowHeight());
    TSheetModel loaded;
    LoadSheetFromBytes(loaded, SaveSheetToBytes(fixed));
    EXPECT_FALSE(loaded.RowHeightFollowsFont());
    const double height = loaded.RowHeight(2);
    loaded.SetDefaultFont(QFont(QStringLiteral("DejaVu Sans"), 24));
    EXPECT_EQ(loaded.RowHeight(2), height);
}

TEST(SheetFileTest, LoadedSheetKeepsTheTextsAndFormatsItWasGiven)
{
    // Guards the comparison above against a fault shared by saving and
    // loading: the loaded sheet shows what the builder wrote.
    TSheetModel original;
    BuildRichSheet(original);
    TSheetModel loaded;
    LoadSheetFromBytes(loaded, SaveSheetToBytes(original));
    EXPECT_EQ(loaded.GetData(2, 1), QStringLiteral("1,50"));
    EXPECT_EQ(loaded.GetData(3, 3), QStringLiteral("28.02.2024"));
    EXPECT_EQ(loaded.GetData(3, 5), QStringLiteral("South"));
    EXPECT_EQ(loaded.GetValue(3, 5), QStringLiteral("2"));
    EXPECT_EQ(loaded.GetData(4, 1).size(), 600);
    EXPECT_EQ(loaded.GetData(5, 6), QStringLiteral("  spaces kept  "));
    EXPECT_EQ(loaded.HeaderLabel(1, 0), QStringLiteral("Statistic"));
    EXPECT_EQ(loaded.CellType(2, 39).Kind, TCellKind::Number);
    EXPECT_TRUE(loaded.Font(2, 2).strikeOut());
    EXPECT_TRUE(loaded.Font(7, 7).bold());
    EXPECT_TRUE(loaded.Font(4, 0).italic());
    // The reset part of the coloured block shows the default colours again.
    EXPECT_EQ(loaded.BackColor(1, 8), QColor(255, 255, 192));
    EXPECT_FALSE(loaded.HasBackColor(2, 8));
    EXPECT_EQ(loaded.BackColor(2, 8), QColor(Qt::white));
    EXPECT_TRUE(loaded.IsLocked(1, 30));
    EXPECT_FALSE(loaded.IsLocked(1, 5));
    EXPECT_EQ(loaded.ColWidth(1), 20.25);
    EXPECT_EQ(loaded.RowHeight(3), 30.0);
    EXPECT_EQ(loaded.RowHeight(4), 15.0);
    EXPECT_EQ(loaded.SelectBlock(), (TCellRange{2, kSheetAll, 3, kSheetAll}));
    EXPECT_EQ(loaded.CellSpans(), (QList<TCellRange>{{5, 2, 6, 3}, {1, 30, 8, 30}}));
}

TEST(SheetFileTest, ContentsOnlyFileLeavesFormatsOut)
{
    TSheetModel original;
    BuildRichSheet(original);
    TSheetModel loaded;
    LoadSheetFromBytes(loaded, SaveSheetToBytes(original, true));
    EXPECT_EQ(loaded.GetValue(2, 1), QStringLiteral("1.5"));
    EXPECT_EQ(loaded.CellType(2, 1).Kind, TCellKind::Text);
    EXPECT_FALSE(loaded.HasBackColor(1, 1));
    EXPECT_TRUE(loaded.Borders().empty());
    EXPECT_TRUE(loaded.CellSpans().isEmpty());
}

TEST(SheetFileTest, ForeignBytesAreRefusedAsNotASheetFile)
{
    const struct
    {
        const char *Name;
        QByteArray Bytes;
    } cases[] = {
        {"empty", QByteArray()},
        {"zip archive", QByteArray("PK\x03\x04\x14\x00\x00\x00", 8)},
        {"text", QByteArray("Mean vector\t1.5\r\n")},
        {"marker cut short", QByteArray("VXSHEE")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        TSheetModel m;
        m.SetData(1, 1, QStringLiteral("kept"));
        try {
            LoadSheetFromBytes(m, c.Bytes);
            ADD_FAILURE() << "no exception";
        } catch (const ENotSheetFile &e) {
            EXPECT_TRUE(e.message().contains(QStringLiteral("not a sheet file"))) << e.what();
        }
        EXPECT_EQ(m.GetData(1, 1), QStringLiteral("kept"));
    }
}

TEST(SheetFileTest, EveryTruncationIsRefusedAndLeavesTheSheetAsItWas)
{
    TSheetModel original;
    BuildRichSheet(original);
    const QByteArray bytes = SaveSheetToBytes(original);
    TSheetModel target;
    target.SetMaxRows(7);
    target.SetData(1, 1, QStringLiteral("kept"));
    for (qsizetype n = 0; n < bytes.size(); ++n) {
        SCOPED_TRACE(testing::Message() << "first " << n << " bytes");
        EXPECT_THROW(LoadSheetFromBytes(target, bytes.left(n)), EVexDataCorrupt);
    }
    EXPECT_EQ(target.GetData(1, 1), QStringLiteral("kept"));
    EXPECT_EQ(target.MaxRows(), 7);
    // Bytes after the sheet are refused too.
    EXPECT_THROW(LoadSheetFromBytes(target, bytes + QByteArray(1, '\0')), EVexDataCorrupt);
}

TEST(SheetFileTest, OversizedAndNegativeCountsAreRefusedBeforeAllocating)
{
    // A sheet with empty lists ends with the counts of its contents, formats
    // and borders (the file's layout), so each can be patched in place.
    TSheetSnapshot empty = CaptureSheet(TSheetModel());
    empty.Values.clear();
    empty.Formats.clear();
    empty.Borders.clear();
    const QByteArray bytes = WriteSheetBytes(empty);
    ASSERT_NO_THROW(ReadSheetBytes(bytes));
    const struct
    {
        const char *List;
        qsizetype FromEnd;
    } lists[] = {{"contents", 12}, {"formats", 8}, {"borders", 4}};
    for (const auto &l : lists) {
        for (std::int32_t count : {std::int32_t{0x7FFFFFFF}, std::int32_t{-1}, std::int32_t{1}}) {
            SCOPED_TRACE(testing::Message() << l.List << " count " << count);
            QByteArray patched = bytes;
            PutInt32At(patched, patched.size() - l.FromEnd, count);
            EXPECT_THROW(ReadSheetBytes(patched), EVexDataCorrupt);
        }
    }
}

TEST(SheetFileTest, DamagedFieldsAreRefused)
{
    TSheetModel m;
    m.SetMaxCols(3);
    m.SetMaxRows(3);
    m.SetData(2, 2, QStringLiteral("v"));
    m.SetBorderRange(1, 1, 2, 2, bsOutline, TBorderStyle::Dot, QColor(Qt::black));
    const QByteArray bytes = SaveSheetToBytes(m);
    // The file ends with the border: range (16 bytes), sides, style, colour
    // flag and value (4).
    const qsizetype styleAt = bytes.size() - 6;
    ASSERT_EQ(bytes.at(styleAt), static_cast<char>(TBorderStyle::Dot));

    QByteArray badStyle = bytes;
    badStyle[styleAt] = 9;
    EXPECT_THROW(ReadSheetBytes(badStyle), EVexDataCorrupt);

    QByteArray newer = bytes;
    PutInt32At(newer, 8, kSheetFileVersion + 1);
    try {
        ReadSheetBytes(newer);
        ADD_FAILURE() << "no exception";
    } catch (const EVexDataCorrupt &e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("version %1").arg(kSheetFileVersion + 1))) << e.what();
    }

    // The cell (2, 2): its address lies before its one-byte text "v".
    const qsizetype cellAt = bytes.indexOf(QByteArray("\x02\x00\x00\x00\x02\x00\x00\x00\x01\x00\x00\x00v", 13));
    ASSERT_GT(cellAt, 0);
    QByteArray outside = bytes;
    PutInt32At(outside, cellAt + 4, 4); // row 4 of a 3-row sheet
    EXPECT_THROW(ReadSheetBytes(outside), EVexDataCorrupt);
}

TEST(SheetFileTest, DamagedSpanRecordsAreRefusedAndLeaveTheSheetAsItWas)
{
    // Two spans of a 4 x 6 sheet; the file holds their list as a count and
    // four 32-bit numbers per span.
    TSheetModel m;
    m.SetMaxCols(4);
    m.SetMaxRows(6);
    ASSERT_TRUE(m.AddCellSpan(1, 1, 2, 1));
    ASSERT_TRUE(m.AddCellSpan(1, 3, 2, 2));
    const QByteArray bytes = SaveSheetToBytes(m);
    QByteArray list;
    for (const std::int32_t v : {2, 1, 1, 2, 1, 1, 3, 2, 4}) {
        QByteArray item(4, '\0');
        PutInt32At(item, 0, v);
        list += item;
    }
    const qsizetype listAt = bytes.indexOf(list);
    ASSERT_GT(listAt, 0);
    const qsizetype second = listAt + 4 + 16;
    const struct
    {
        const char *name;
        std::int32_t col1, row1, col2, row2;
    } cases[] = {
        {"overlaps the first span", 2, 1, 3, 2},
        {"same block as the first span", 1, 1, 2, 1},
        {"one cell", 3, 5, 3, 5},
        {"past the last column", 3, 3, 5, 3},
        {"past the last row", 1, 6, 1, 7},
        {"in the header row", 1, 0, 2, 0},
        {"in the header column", 0, 3, 1, 3},
        {"corners reversed", 2, 3, 1, 4},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QByteArray damaged = bytes;
        PutInt32At(damaged, second, c.col1);
        PutInt32At(damaged, second + 4, c.row1);
        PutInt32At(damaged, second + 8, c.col2);
        PutInt32At(damaged, second + 12, c.row2);
        TSheetModel target;
        target.SetMaxCols(5);
        target.SetMaxRows(5);
        ASSERT_TRUE(target.AddCellSpan(2, 2, 2, 2));
        EXPECT_THROW(LoadSheetFromBytes(target, damaged), EVexDataCorrupt);
        EXPECT_EQ(target.CellSpans(), (QList<TCellRange>{{2, 2, 3, 3}}));
    }
}

// tests/data/sheets/version1.sheet was saved by the program before sheet
// files held merged cells (format version 1, see tests/data/sheets/README.md);
// it still loads as the sheet it was saved from, with no merged cells.
TEST(SheetFileTest, VersionOneFileLoadsAsBefore)
{
    TSheetModel expected;
    expected.SetMaxCols(4);
    expected.SetMaxRows(6);
    expected.SetDefaultFont(QFont(QStringLiteral("DejaVu Sans"), 10));
    expected.SetData(1, 0, QStringLiteral("Angle"));
    expected.SetData(1, 1, QStringLiteral("Mean vector"));
    expected.SetValue(2, 1, QStringLiteral("1.5"));
    expected.SetColorRange(1, 1, 2, 2, QColor(255, 255, 192), QColor(0, 0, 128));
    expected.SetBorderRange(1, 1, 2, 2, bsOutline, TBorderStyle::Solid, QColor(0, 0, 0));
    expected.SetColWidth(1, 20.0);
    expected.SetActiveCell(2, 3);

    TSheetModel loaded;
    loaded.SetMaxCols(3);
    loaded.SetMaxRows(3);
    ASSERT_TRUE(loaded.AddCellSpan(1, 1, 2, 2));
    LoadSheetFromFile(loaded, QStringLiteral(VEX_TEST_DATA_DIR "/sheets/version1.sheet"));
    ExpectSameSheet(expected, loaded);
    EXPECT_TRUE(loaded.CellSpans().isEmpty());
    EXPECT_EQ(loaded.GetData(1, 1), QStringLiteral("Mean vector"));
    EXPECT_EQ(loaded.BackColor(2, 2), QColor(255, 255, 192));
    EXPECT_EQ(loaded.Borders().size(), 1u);
}

TEST(SheetFileTest, VirtualSheetKeepsItsSettingsAndFetchesItsRowsAgain)
{
    TSheetModel original;
    original.SetMaxCols(2);
    original.SetData(1, 0, QStringLiteral("Angle"));
    original.SetQueryDataHandler([&original](TQueryData &q) {
        for (int r = q.Row; r < q.Row + q.RowsNeeded; ++r)
            original.SetValue(1, r, QString::number(r));
        q.RowsLoaded = q.RowsNeeded;
    });
    original.SetVirtualMaxRows(100000);
    original.SetVirtualMode(true);
    original.SetVirtualBuffer(0, 30);
    // A span among rows that only the virtual row count holds.
    ASSERT_TRUE(original.AddCellSpan(1, 50000, 2, 3));

    TSheetModel loaded;
    int queries = 0;
    loaded.SetQueryDataHandler([&](TQueryData &q) {
        ++queries;
        q.RowsLoaded = 0;
    });
    LoadSheetFromBytes(loaded, SaveSheetToBytes(original));
    EXPECT_TRUE(loaded.VirtualMode());
    EXPECT_EQ(loaded.MaxRows(), 100000);
    EXPECT_EQ(loaded.VirtualOverlap(), 30);
    EXPECT_EQ(loaded.HeaderLabel(1, 0), QStringLiteral("Angle"));
    EXPECT_GT(queries, 0);
    // The owner's rows were not saved with the sheet.
    EXPECT_FALSE(loaded.HasData(1, 1));
    EXPECT_EQ(loaded.CellSpans(), (QList<TCellRange>{{1, 50000, 2, 50002}}));
}

TEST(SheetFileTest, FileRoundTripAndUnwritableTarget)
{
    TTempFolder folder;
    TSheetModel original;
    BuildRichSheet(original);
    const QString path = folder.filePath(QStringLiteral("page.sheet"));
    SaveSheetToFile(original, path);
    TSheetModel loaded;
    LoadSheetFromFile(loaded, path);
    EXPECT_EQ(loaded.GetData(1, 1), QStringLiteral("Mean vector"));

    EXPECT_THROW(SaveSheetToFile(original, folder.filePath(QStringLiteral("missing/page.sheet"))), EInOutError);
    EXPECT_THROW(LoadSheetFromFile(loaded, folder.filePath(QStringLiteral("absent.sheet"))), EInOutError);
}

// A named pipe would hold the loader until a writer came, and /dev/zero would
// feed it without end; both are refused at once, like a folder, and the sheet
// stays as it was. (A loader that waits or fills memory shows as the child
// timing out or running out of memory.)
TEST(SheetFileTest, LoadingRefusesWhatIsNoRegularFile)
{
    TTempFolder folder;
    const QString pipe = folder.filePath(QStringLiteral("page.sheet"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const struct
    {
        const char *Name;
        QString Path;
        int Code;
    } cases[] = {
        {"named pipe", pipe, EINVAL},
        {"endless device", QStringLiteral("/dev/zero"), EINVAL},
        {"folder", folder.path(), EISDIR},
        {"missing file", folder.filePath(QStringLiteral("absent.sheet")), ENOENT},
    };
    TChildLimits limits;
    limits.TimeoutMs = 10000;
    limits.MemoryBytes = 4LL << 30;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        const QString report = RunInChild(limits, [&] {
            TSheetModel m;
            m.SetData(1, 1, QStringLiteral("kept"));
            const QString outcome = OutcomeOf([&] { LoadSheetFromFile(m, c.Path); });
            return outcome + QLatin1Char(' ') + m.GetData(1, 1);
        });
        EXPECT_EQ(report.toStdString(), QStringLiteral("EInOutError %1 kept").arg(c.Code).toStdString());
    }
}

// A file may not make the loaded sheet ask its owner for more rows at once
// than any window can use: a crafted file once asked for two thousand
// million rows through its virtual buffer, its overlap or its frozen rows.
TEST(SheetFileTest, RowsFetchedAtOnceAreBoundedOnLoad)
{
    const struct
    {
        const char *Name;
        std::function<void(TSheetSnapshot &)> Craft;
        std::function<int(const TSheetModel &)> Loaded;
    } cases[] = {
        {"virtual buffer rows", [](TSheetSnapshot &s) { s.VirtualRows = INT_MAX; },
         [](const TSheetModel &m) { return m.VirtualRows(); }},
        {"virtual overlap", [](TSheetSnapshot &s) { s.VirtualOverlap = INT_MAX; },
         [](const TSheetModel &m) { return m.VirtualOverlap(); }},
        {"frozen rows", [](TSheetSnapshot &s) { s.FrozenRows = INT_MAX - 1; },
         [](const TSheetModel &m) { return m.FrozenRows(); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        TSheetModel original;
        original.SetMaxCols(2);
        TSheetSnapshot crafted = CaptureSheet(original);
        crafted.VirtualMode = true;
        crafted.VirtualMaxRows = INT_MAX;
        c.Craft(crafted);

        TSheetModel loaded;
        qint64 largest = 0;
        loaded.SetQueryDataHandler([&](TQueryData &q) {
            largest = std::max<qint64>(largest, q.RowsNeeded);
            q.RowsLoaded = q.RowsNeeded;
        });
        LoadSheetFromBytes(loaded, WriteSheetBytes(crafted));
        EXPECT_EQ(c.Loaded(loaded), kSheetFileMaxFetchRows);
        // One request holds the frozen band, or the rows in view with the
        // overlap above and below them.
        EXPECT_GT(largest, 0);
        EXPECT_LE(largest, 3LL * kSheetFileMaxFetchRows);
    }
}

// Saving gives the system's errno, so the user reads why: a missing folder is
// "not found" and not "read-only", a folder without write access is, and a
// file that outgrows the disk or the file-size limit is "disk is full"; the
// old file stays as it was.
TEST(SheetFileTest, SaveErrorsKeepTheSystemsErrorNumber)
{
    TTempFolder folder;
    ASSERT_EQ(::chmod(QFile::encodeName(folder.path()).constData(), 0755), 0);
    const QString readOnly = folder.filePath(QStringLiteral("ro"));
    const QString writable = folder.filePath(QStringLiteral("rw"));
    ASSERT_TRUE(QDir().mkpath(readOnly));
    ASSERT_TRUE(QDir().mkpath(writable));
    ASSERT_EQ(::chmod(QFile::encodeName(readOnly).constData(), 0555), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(writable).constData(), 0777), 0);
    const QString existing = writable + QStringLiteral("/page.sheet");
    {
        QFile old(existing);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("the old sheet");
    }
    ASSERT_EQ(::chmod(QFile::encodeName(existing).constData(), 0666), 0);
    // Far larger than the limit.
    TSheetModel m;
    m.SetMaxRows(400);
    for (int row = 1; row <= 400; ++row)
        m.SetData(1, row, QStringLiteral("value %1").arg(row));

    const struct
    {
        const char *Name;
        QString Path;
        int Code;
        const char *Message;
    } cases[] = {
        {"missing folder", folder.filePath(QStringLiteral("none/page.sheet")), ENOENT, "File not found"},
        {"folder without write access", readOnly + QStringLiteral("/page.sheet"), EACCES,
         "Cannot write to file; it may be read-only, on a read-only network drive, or already in use."},
        {"file-size limit", existing, EFBIG, "Error writing file; disk is full"},
    };
    TChildLimits limits;
    limits.Unprivileged = true;
    limits.FileSizeBytes = 4096;
    const QString report = RunInChild(limits, [&] {
        QStringList outcomes;
        for (const auto &c : cases) {
            try {
                SaveSheetToFile(m, c.Path);
                outcomes << QStringLiteral("no error");
            } catch (const EInOutError &e) {
                const TQueuedErrorKind shown = ClassifyException(DescribeException(std::current_exception()));
                outcomes << QStringLiteral("%1: %2").arg(e.code()).arg(shown.Msg);
            }
        }
        return outcomes.join(QLatin1Char('\n'));
    });
    QStringList expected;
    for (const auto &c : cases)
        expected << QStringLiteral("%1: %2").arg(c.Code).arg(QLatin1String(c.Message));
    EXPECT_EQ(report.toStdString(), expected.join(QLatin1Char('\n')).toStdString());
    EXPECT_EQ(TTempFolder::readFile(existing), QByteArray("the old sheet"));
    EXPECT_EQ(QDir(writable).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("page.sheet")});
}

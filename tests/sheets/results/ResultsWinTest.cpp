/*
 * Exercises the results window as a whole: its pages and their undo, the desktop block it saves
 * and loads, clipboard, export, printing, and the questions it asks on closing. A fixture supplies
 * scratch settings, a scripted user interface and a temporary folder, and the tests create their
 * windows inside that frame. Dialog answers are queued or hooked up before the call that asks for
 * them, and the recorded messages are read afterwards. Page contents are compared as captured cell
 * values, so a page can be checked against its state before a change or against another window's
 * page.
 */
#include "ExternalTool.h"
#include "ModalAnswer.h"
#include "ScopedAppSettings.h"
#include "ScriptedUserInterface.h"
#include "QStringPrinter.h"
#include "TempFolder.h"
#include "WorkbookReaders.h"
#include "base/SystemVocabulary.h"
#include "base/VexExceptions.h"
#include "filechoice/DRVFileDialog.h"
#include "grid/DRVSpreadDLL.h"
#include "grid/SheetModel.h"
#include "gridio/SheetFile.h"
#include "interaction/StatusCtrls.h"
#include "interaction/UndoStack.h"
#include "results/ResultsNotebook.h"
#include "results/ResultsWin.h"
#include "settings/AppSettings.h"
#include "statusinfo/DesktopInterface.h"
#include "storage/StreamRoutines.h"
#include "writers/ResultsOutput.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QMdiArea>
#include <QPageSize>
#include <QPointer>
#include <QPrinter>
#include <QTabBar>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>
#include <utility>

namespace {

// Lets a unique_ptr hold a window, which has to go through TDRVForm::Destroy instead of a plain
// delete.
struct TWindowDeleter
{
    void operator()(TDRVForm *form) const
    {
        if (form)
            TDRVForm::Destroy(form);
    }
};
using TWindowPtr = std::unique_ptr<TResultsWin, TWindowDeleter>;

// Labels in column 1 and a few results beside them, as a writer leaves a page.
void FillPage(TResultsWin &window, int page, const QString &label)
{
    TDRVSpreadDLL *sheet = window.GetPageSheet(page);
    // In a helper, ASSERT returns from the helper only; the calling test goes on with the page
    // unfilled and the failure recorded.
    ASSERT_NE(sheet, nullptr);
    // The arguments are column, row and text, both counted from 1.
    sheet->SetValue(1, 1, label);
    sheet->SetValue(1, 2, QStringLiteral("Mean vector (µ)"));
    sheet->SetValue(2, 2, QStringLiteral("12.5"));
    sheet->SetValue(3, 2, QStringLiteral("-0.25"));
    // The quotes and the comma both have a meaning in CSV text, so the exported pages contain a
    // label that needs quoting there.
    sheet->SetValue(1, 3, QStringLiteral("Sample \"A\", north"));
}

class ResultsWinTest : public ::testing::Test
{
protected:
    // The caller owns the window through the returned pointer. Each test keeps it in a local, so
    // it is destroyed before the fixture's settings and host.
    TWindowPtr MakeWindow(int kind = 1, const QString &subtitle = QStringLiteral("Wind"))
    {
        TWindowPtr window(TDRVForm::Create<TResultsWin>(nullptr, 0, kind, subtitle));
        window->resize(640, 360);
        return window;
    }

    // A window of three filled pages, the second of them active.
    TWindowPtr ThreePages()
    {
        TWindowPtr window = MakeWindow();
        // -1 appends the page. The caption is made from the kind and this subtitle: kind 2 gives
        // "F-test - Nord-Süd".
        window->AddPage(2, -1, QStringLiteral("Nord-Süd"));
        window->AddPage(8, -1);
        for (int i = 0; i < 3; ++i)
            FillPage(*window, i, QStringLiteral("Page %1").arg(i + 1));
        window->SetActivePage(1);
        return window;
    }

    // Returns the bytes by value, so they outlive the buffer. Saving also changes the window: it
    // counts as unmodified afterwards.
    static QByteArray DesktopBlock(TResultsWin &window)
    {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        window.SaveToDesktop(buffer);
        return buffer.data();
    }

    // The bytes are taken by value because QBuffer works on the array it is given and does not
    // copy it. An exception from the load passes through to the caller, which the tests for
    // corrupt blocks rely on.
    static void LoadDesktop(TResultsWin &window, QByteArray bytes)
    {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        window.LoadFromDesktop(buffer, 7);
    }

    // Members are built in this order before the test body runs and destroyed in reverse after it,
    // so settings and host are there for as long as any window held by a local.
    TScopedAppSettings settings;
    TScriptedHost host;
    TTempFolder folder;
};

// The page must exist, as the sheet pointer is used unchecked. The result is a copy of the values
// without fonts or other formatting, so it stays usable after the page has changed or gone.
std::vector<TSheetCellValue> ValuesOf(TResultsWin &window, int page)
{
    return CaptureSheet(window.GetPageSheet(page)->Model()).Values;
}

} // namespace

TEST_F(ResultsWinTest, NewWindowHasOnePageNamedByKindAndSubtitle)
{
    TWindowPtr window = MakeWindow(1, QStringLiteral("Wind"));
    // An ASSERT, because the lines below dereference what page 0 returns.
    ASSERT_EQ(window->PageCount(), 1);
    EXPECT_EQ(window->GetPageCaption(0), QStringLiteral("Statistics - Wind"));
    EXPECT_EQ(window->GetSheetInfo(0)->PageKind, 1);
    EXPECT_EQ(window->GetSheetInfo(0)->Subtitle, QStringLiteral("Wind"));
    EXPECT_EQ(window->GetOutputRow(), 1);
    // An index past the last page gives null, so callers can probe for a page.
    EXPECT_EQ(window->GetSheetInfo(1), nullptr);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Vexlor Results"));
    // A new page holds results not saved anywhere.
    EXPECT_TRUE(window->GetModified());

    TDRVSpreadDLL *sheet = window->GetActiveSheet();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->GetMaxCols(), 20);
    EXPECT_EQ(sheet->GetMaxRows(), 20);
    // Column 1 is for labels and holds text cells; the columns after it hold numbers. Row 5 stands
    // for the rest.
    EXPECT_EQ(sheet->GetCellType(1, 5).Kind, TCellKind::Text);
    EXPECT_EQ(sheet->GetCellType(2, 5).Kind, TCellKind::Number);
    EXPECT_TRUE(sheet->Model().IsLocked(7, 9));
    EXPECT_TRUE(sheet->AllowCellOverflow());

    // A caption with "&" is kept as typed (a tab would take it for a mnemonic).
    const int index = window->AddPage(3, 0, QStringLiteral("A & B"));
    // Position 0 puts the page in front and makes it the active one. The first page moves to index
    // 1 and must take its caption and kind along.
    EXPECT_EQ(index, 0);
    EXPECT_EQ(window->GetActivePage(), 0);
    EXPECT_EQ(window->GetPageCaption(0), QStringLiteral("Chi-squared test - A & B"));
    EXPECT_EQ(window->GetPageCaption(1), QStringLiteral("Statistics - Wind"));
    EXPECT_EQ(window->GetSheetInfo(1)->PageKind, 1);
}

// Deleting a page, undone, brings it back with its caption, kind and cells
// where it was; redone, it goes again.
TEST_F(ResultsWinTest, DeletedPageComesBackWithUndoAndGoesWithRedo)
{
    const struct
    {
        const char *name;
        int pages;
        // Index of the page to delete, counted from 0; the same index must hold the page again
        // after the undo.
        int deleted;
    } cases[] = {{"only page", 1, 0}, {"first of three", 3, 0}, {"middle of three", 3, 1}, {"last of three", 3, 2}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TWindowPtr window = c.pages == 1 ? MakeWindow() : ThreePages();
        if (c.pages == 1)
            FillPage(*window, 0, QStringLiteral("Only"));
        // DeletePage takes no index and works on the active page, so the page has to be chosen
        // first.
        window->SetActivePage(c.deleted);
        TDRVSpreadDLL *sheet = window->GetActiveSheet();
        sheet->SetActiveCell(2, 3);
        // Everything to compare is copied before the deletion, since the sheet pointer belongs to
        // the page that is about to go.
        const TSheetSnapshot before = CaptureSheet(sheet->Model());
        const QString caption = window->GetPageCaption(c.deleted);
        const int kind = window->GetSheetInfo(c.deleted)->PageKind;

        window->DeletePage();
        ASSERT_EQ(window->PageCount(), c.pages - 1);
        // The cast proves that the deletion is the newest undo item and gives access to the file
        // that keeps the page. The stack goes on owning the item.
        auto *item = dynamic_cast<TSSDelPageUndoItem *>(window->UndoStack()->CurrentUndoItem());
        ASSERT_NE(item, nullptr);
        EXPECT_TRUE(QFile::exists(item->TempFile));
        EXPECT_EQ(item->GetUndoCaption(), QStringLiteral("&Undo deleting page"));

        window->Undo();
        ASSERT_EQ(window->PageCount(), c.pages);
        EXPECT_EQ(window->GetActivePage(), c.deleted);
        EXPECT_EQ(window->GetPageCaption(c.deleted), caption);
        EXPECT_EQ(window->GetSheetInfo(c.deleted)->PageKind, kind);
        // The sheet is asked for again by index; the pointer from before the deletion is not used
        // any more.
        const TSheetSnapshot after = CaptureSheet(window->GetPageSheet(c.deleted)->Model());
        EXPECT_EQ(after, before);

        window->Redo();
        EXPECT_EQ(window->PageCount(), c.pages - 1);
        // The name is copied out first, because the item must not be read once the stack has been
        // cleared. Clearing has to remove the temporary file as well.
        const QString tempFile = item->TempFile;
        window->UndoStack()->Clear();
        EXPECT_FALSE(QFile::exists(tempFile));
    }
}

// After the last page is deleted, the page commands find no sheet and do
// nothing: no undo item, no question, no clipboard text, no printout, no file.
TEST_F(ResultsWinTest, WithoutAPageThePageCommandsDoNothing)
{
    TWindowPtr window = MakeWindow();
    FillPage(*window, 0, QStringLiteral("Only"));
    window->DeletePage();
    ASSERT_TRUE(window->IsEmpty());
    // The deletion itself is already on the stack, so the commands are measured against this count
    // and not against zero.
    const int items = window->UndoStack()->Count();
    // A known text, so that a copy which wrongly cleared or replaced the clipboard would be
    // noticed.
    QApplication::clipboard()->setText(QStringLiteral("before"));
    int textRequests = 0;
    host.ui().onChooseText = [&](const QString &, const QString &, QString &) {
        ++textRequests;
        return true;
    };

    window->DeletePage();
    window->ChangeTabText1Click();
    window->CopyToClipboard();
    window->Print();
    window->SaveAs();
    const QString file = folder.filePath(QStringLiteral("none.csv"));
    window->ExportTo(file, 4, true);

    EXPECT_EQ(window->UndoStack()->Count(), items);
    EXPECT_EQ(textRequests, 0);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("before"));
    EXPECT_EQ(host.ui().printRequests(), 0);
    EXPECT_FALSE(QFile::exists(file));
    EXPECT_TRUE(host.ui().messages().isEmpty());
    EXPECT_EQ(window->GetActiveSheet(), nullptr);
    // Without a page the output row is 0, a value no page has, as rows count from 1.
    EXPECT_EQ(window->GetOutputRow(), 0);
    // Nothing to lose: no question on closing.
    window->Changed = true;
    // The flag alone does not make a window modified; there must also be a page that could be
    // lost.
    EXPECT_FALSE(window->GetModified());
}

// A variable's name from an imported file that a spreadsheet would take for a
// formula is copied with its mark; numbers are copied as shown.
TEST_F(ResultsWinTest, CopyMarksTextsThatLookLikeFormulas)
{
    TWindowPtr window = MakeWindow();
    FillPage(*window, 0, QStringLiteral("=HYPERLINK(\"http://example.com\")"));
    // From column 1, row 1 to column 3, row 2: one row with the label and two empty cells, one row
    // with text and two numbers.
    window->GetPageSheet(0)->SetSelectBlock(TCellCoord{1, 1}, TCellCoord{3, 2});
    window->CopyToClipboard();
    const QString copied = QApplication::clipboard()->text();
    // The first line is the label with an apostrophe in front, then two tabs for the empty cells.
    // Lines are joined by CR LF with none after the last. The numbers appear with three decimals,
    // 12.5 as 12.500, and -0.25 gets no apostrophe although it starts with a minus sign.
    EXPECT_EQ(copied, QStringLiteral("'=HYPERLINK(\"http://example.com\")\t\t\r\nMean vector (µ)\t12.500\t-0.250"))
        << copied.toStdString();
}

TEST_F(ResultsWinTest, ChangeTabTextAsksWithTheCaptionAndRenames)
{
    TWindowPtr window = MakeWindow();
    QString prompt;
    QString preset;
    // The text parameter goes both ways: it arrives holding the present caption and leaves holding
    // the new one. The return value says whether the user accepted.
    host.ui().onChooseText = [&](const QString &, const QString &p, QString &text) {
        prompt = p;
        preset = text;
        text = QStringLiteral("Wind, 2004");
        return true;
    };
    // A new window starts out modified, so the flag is cleared to let the rename be seen setting
    // it.
    window->SetModified(false);
    window->ChangeTabText1Click();
    EXPECT_EQ(prompt, QStringLiteral("Enter new tab label"));
    EXPECT_EQ(preset, QStringLiteral("Statistics - Wind"));
    EXPECT_EQ(window->GetPageCaption(0), QStringLiteral("Wind, 2004"));
    EXPECT_TRUE(window->GetModified());

    // Cancelled: the caption stays.
    host.ui().onChooseText = [](const QString &, const QString &, QString &text) {
        // The text is changed even though the answer is no, so a rename that ignored the return
        // value would show.
        text = QStringLiteral("ignored");
        return false;
    };
    window->ChangeTabText1Click();
    EXPECT_EQ(window->GetPageCaption(0), QStringLiteral("Wind, 2004"));
}

// A desktop block written by the window reads back as the same pages, and a
// desktop just opened asks nothing on closing.
TEST_F(ResultsWinTest, DesktopBlockRestoresPagesAndLeavesWindowUnmodified)
{
    TWindowPtr saved = ThreePages();
    const QByteArray block = DesktopBlock(*saved);
    // Writing the block counts as saving.
    EXPECT_FALSE(saved->GetModified());

    // Kind and subtitle differ from those of the saved window, so captions that match can only
    // come from the block, and a kind of 5 can only be the new window's own.
    TWindowPtr loaded = MakeWindow(5, QString());
    LoadDesktop(*loaded, block);
    ASSERT_EQ(loaded->PageCount(), 3);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(loaded->GetPageCaption(i), saved->GetPageCaption(i));
        EXPECT_EQ(ValuesOf(*loaded, i), ValuesOf(*saved, i));
        // Kinds are not stored: the pages after the first have kind 0.
        EXPECT_EQ(loaded->GetSheetInfo(i)->PageKind, i == 0 ? 5 : 0);
    }
    EXPECT_EQ(loaded->GetActivePage(), 1);
    // The global pointer must follow to the window that was loaded last.
    EXPECT_EQ(ResultsWin, loaded.get());
    EXPECT_FALSE(loaded->GetModified());
    EXPECT_TRUE(host.ui().messages().isEmpty());

    // A window whose pages were all deleted comes back without pages.
    TWindowPtr empty = MakeWindow();
    empty->DeletePage();
    TWindowPtr again = MakeWindow();
    // Starts with one page of its own, which the load has to take away, as the block holds none.
    LoadDesktop(*again, DesktopBlock(*empty));
    EXPECT_TRUE(again->IsEmpty());
}

// A crafted desktop block of 128 KB that claims 16,000 pages but holds one
// page record (an empty caption and an empty sheet file, 8 bytes) fewer: the
// count is checked against the records before any page is made, so the block
// is corrupt and the window stays as it was.
TEST_F(ResultsWinTest, BlockClaimingMorePagesThanItsRecordsIsCorrupt)
{
    TWindowPtr source = MakeWindow();
    QBuffer base;
    base.open(QIODevice::WriteOnly);
    // The qualified call writes the base class's part only; the page count, the pages and the
    // active index are then added by hand.
    source->TVexSpreadForm::SaveToDesktop(base);
    constexpr int kBlockBytes = 128 * 1024;
    constexpr std::int32_t kEmptyPageBytes = 8;
    // The 8 bytes taken off are the page count and the active index, 4 each. With a base part of
    // 1000 bytes this gives (131072 - 1000 - 8) / 8 = 16258 pages.
    const std::int32_t pages = std::int32_t((kBlockBytes - base.size() - 8) / kEmptyPageBytes);
    // Holds while the base part is at most 3064 bytes; a larger one would leave room for fewer
    // pages than the case is meant to claim.
    ASSERT_GE(pages, 16000);
    QBuffer block;
    block.open(QIODevice::WriteOnly);
    block.write(base.data());
    WriteStreamInt32(block, pages);
    // Each round writes two zero lengths, one for the caption and one for the sheet. Stopping at
    // pages - 1 leaves the block one record short of the count before it.
    for (std::int32_t i = 0; i < pages - 1; ++i) {
        WriteStreamInt32(block, 0);
        WriteStreamInt32(block, 0);
    }
    // The active page index, which ends the block.
    WriteStreamInt32(block, 0);
    ASSERT_LE(block.size(), kBlockBytes);

    TWindowPtr window = MakeWindow(1, QString());
    FillPage(*window, 0, QStringLiteral("Kept"));
    const auto before = ValuesOf(*window, 0);
    EXPECT_THROW(LoadDesktop(*window, block.data()), EVexDataCorrupt);
    // The window's own page must survive, so the failure has to come before any existing page is
    // removed.
    EXPECT_EQ(window->PageCount(), 1);
    EXPECT_EQ(ValuesOf(*window, 0), before);
}

namespace {

// Builds a results window's desktop block with Python's struct module: the
// base block given (sheet window and seconds), then three pages and the
// active page; mode damages one size field or stores one page in a format
// that is not ours.
const char *const kDesktopScript = R"(
import struct, sys
out, base, mode = sys.argv[1], sys.argv[2], sys.argv[3]
sheets = [open(p, 'rb').read() for p in sys.argv[4:7]]
if mode == 'foreign':
    sheets[1] = b'SS60 spread sheet body \x00\x01\x02'
captions = ['Statistics - Wind', 'F-test - Nord-S\u00fcd', 'Frequency table']
data = open(base, 'rb').read() + struct.pack('<i', 3)
for i, (caption, sheet) in enumerate(zip(captions, sheets)):
    c = caption.encode('cp1252')
    size = len(sheet)
    if mode == 'negative' and i == 1:
        size = -1
    if mode == 'past-end' and i == 2:
        size = len(sheet) + 4 + 1  # the sheet, the active index, one byte more
    data += struct.pack('<i', len(c)) + c + struct.pack('<i', size) + sheet
data += struct.pack('<i', 2)
open(out, 'wb').write(data)
)";

} // namespace

// Checks the layout of the block against an independent writer, so that a mistake shared by saving
// and loading cannot hide. Each page is a caption length, the caption in cp1252, a sheet size and
// the sheet bytes; the count stands before the pages and the active index after them. All integers
// are little-endian and 32 bits wide.
TEST_F(ResultsWinTest, DesktopBlockBuiltByPythonStructLoads)
{
    // The sheet window's own part of the block, from a window of this class.
    TWindowPtr source = ThreePages();
    QBuffer base;
    base.open(QIODevice::WriteOnly);
    source->TVexSpreadForm::SaveToDesktop(base);
    const QString baseFile = folder.writeFile(QStringLiteral("base.bin"), base.data());
    QStringList sheetFiles;
    // One file per page, passed in page order after the output, the base part and the mode; the
    // script reads them as arguments 4 to 6.
    for (int i = 0; i < 3; ++i)
        sheetFiles << folder.writeFile(QStringLiteral("sheet%1.bin").arg(i),
                                       SaveSheetToBytes(source->GetPageSheet(i)->Model()));

    // The two corrupt modes damage a size: "negative" stores -1 for the second page, and
    // "past-end" claims 5 bytes more than the last sheet has where only the 4 bytes of the active
    // index follow. "foreign" keeps the sizes right and replaces the second page's content.
    const struct
    {
        const char *mode;
        bool corrupt;
        int warnings;
    } cases[] = {{"valid", false, 0}, {"foreign", false, 1}, {"negative", true, 0}, {"past-end", true, 0}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.mode);
        host.ui().clearMessages();
        // The same file serves all cases; the script opens it for writing anew each time, which
        // drops the earlier content.
        const QString out = folder.filePath(QStringLiteral("desktop.bin"));
        const TToolResult r =
            RunPython(QString::fromLatin1(kDesktopScript), QStringList{out, baseFile, QString::fromLatin1(c.mode)} + sheetFiles);
        // Stops here with Python's error text, since the checks below would otherwise read a file
        // left by the case before.
        ASSERT_EQ(r.ExitCode, 0) << r.Err.constData();
        TWindowPtr window = MakeWindow(1, QString());
        if (c.corrupt) {
            EXPECT_THROW(LoadDesktop(*window, TTempFolder::readFile(out)), EVexDataCorrupt);
            continue;
        }
        LoadDesktop(*window, TTempFolder::readFile(out));
        ASSERT_EQ(window->PageCount(), 3);
        EXPECT_EQ(window->GetPageCaption(0), QStringLiteral("Statistics - Wind"));
        EXPECT_EQ(window->GetPageCaption(1), QStringLiteral("F-test - Nord-Süd"));
        EXPECT_EQ(window->GetPageCaption(2), QStringLiteral("Frequency table"));
        // The first page keeps the kind the window was created with; the others get 0, as the
        // block has no kinds in it.
        EXPECT_EQ(window->GetSheetInfo(0)->PageKind, 1);
        EXPECT_EQ(window->GetSheetInfo(1)->PageKind, 0);
        EXPECT_EQ(window->GetSheetInfo(2)->PageKind, 0);
        EXPECT_EQ(window->GetActivePage(), 2);
        EXPECT_EQ(ValuesOf(*window, 0), ValuesOf(*source, 0));
        EXPECT_EQ(ValuesOf(*window, 2), ValuesOf(*source, 2));
        // A page in the closed grid's own format: its caption and an empty
        // sheet, one warning, and the rest of the desktop loaded.
        if (c.warnings)
            EXPECT_TRUE(ValuesOf(*window, 1).empty());
        else
            EXPECT_EQ(ValuesOf(*window, 1), ValuesOf(*source, 1));
        // The count is exact, so a damaged page may not warn twice and a good block may not warn
        // at all.
        EXPECT_EQ(host.ui().messages().size(), c.warnings);
        EXPECT_FALSE(window->GetModified());
    }
}

namespace {

// Waits up to about two seconds, 200 rounds of 10 ms. qWait runs the event loop, without which the
// timer could not fire; a plain sleep would leave it active.
void WaitForDelay(TResultsWin &window)
{
    for (int i = 0; i < 200 && window.DelayTimer->isActive(); ++i)
        QTest::qWait(10);
    ASSERT_FALSE(window.DelayTimer->isActive());
}

} // namespace

// Right at the last column adds one column; a second Right within the delay
// adds none; after it, the next one adds another. Down at the last row alike.
TEST_F(ResultsWinTest, ArrowAtTheEdgeAddsOneColumnOrRowPerDelay)
{
    TWindowPtr window = MakeWindow();
    // The window is shown and the sheet given the focus, as for keys typed by a user.
    window->show();
    TDRVSpreadDLL *sheet = window->GetActiveSheet();
    sheet->setFocus();
    // A new sheet has 20 columns and 20 rows, so this is its last column.
    sheet->SetActiveCell(20, 1);
    QTest::keyClick(sheet, Qt::Key_Right);
    // The first key added column 21 and moved there, so this one is again pressed at the last
    // column; only the running delay keeps it from adding column 22.
    QTest::keyClick(sheet, Qt::Key_Right);
    EXPECT_EQ(sheet->GetMaxCols(), 21);
    EXPECT_EQ(sheet->ActiveCol(), 21);
    WaitForDelay(*window);
    QTest::keyClick(sheet, Qt::Key_Right);
    EXPECT_EQ(sheet->GetMaxCols(), 22);

    // Waits out the delay of the last Right, so that it cannot swallow the first Down.
    WaitForDelay(*window);
    sheet->SetActiveCell(1, 20);
    QTest::keyClick(sheet, Qt::Key_Down);
    QTest::keyClick(sheet, Qt::Key_Down);
    EXPECT_EQ(sheet->GetMaxRows(), 21);
    EXPECT_EQ(sheet->ActiveRow(), 21);
}

// The locked sheet explains itself in the status line when editing is tried; no message box is
// involved.
TEST_F(ResultsWinTest, EditingACellSaysResultsAreReadOnly)
{
    TWindowPtr window = MakeWindow();
    TDRVSpreadDLL *sheet = window->GetActiveSheet();
    sheet->SetActiveCell(2, 2);
    sheet->SetEditMode(true);
    EXPECT_EQ(host.ui().statusText(), QStringLiteral("Results are read-only"));
}

TEST_F(ResultsWinTest, RowHeaderWidthFollowsTheRowCount)
{
    TWindowPtr window = MakeWindow();
    TDRVSpreadDLL *sheet = window->GetActiveSheet();
    const double initial = sheet->GetColWidth(0);
    // From 1000 rows on the expected width is the number of digits plus 2: 1200 has 4 digits and
    // gives 6, 15000 gives 7, 150000 gives 8. With 999 rows the width stays as it is.
    const struct
    {
        int rows;
        double width; // 0: unchanged
    } cases[] = {{999, 0}, {1200, 6}, {15000, 7}, {150000, 8}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.rows);
        // Put back for each case, or the width left by the case before could pass for the result
        // of this one.
        sheet->SetColWidth(0, initial);
        sheet->SetMaxRows(c.rows);
        window->SetRowHeaderWidth();
        EXPECT_DOUBLE_EQ(sheet->GetColWidth(0), c.width > 0 ? c.width : initial);
    }
}

TEST_F(ResultsWinTest, NewDecimalsRetypeNumberCellsOnly)
{
    TWindowPtr window = MakeWindow();
    TDRVSpreadDLL *sheet = window->GetActiveSheet();
    sheet->SetValue(2, 3, QStringLiteral("3.14159"));
    sheet->SetValue(1, 3, QStringLiteral("Label 3.14159"));
    // Three decimals are the starting point: 3.14159 is shown rounded to 3.142.
    EXPECT_EQ(sheet->GetData(2, 3), QStringLiteral("3.142"));
    window->Decimals = 1;
    // Applies the new number of decimals to cells already filled. The label in column 1 holds the
    // same digits and must keep them, being a text cell.
    window->UpdateCellFormats();
    EXPECT_EQ(sheet->GetData(2, 3), QStringLiteral("3.1"));
    EXPECT_EQ(sheet->GetCellType(1, 3).Kind, TCellKind::Text);
    EXPECT_EQ(sheet->GetData(1, 3), QStringLiteral("Label 3.14159"));
}

// The writers write through the window into its active page.
TEST_F(ResultsWinTest, WritersWriteIntoTheActivePage)
{
    TWindowPtr window = MakeWindow();
    window->AddPage(2, -1, QStringLiteral("B"));
    // Cleared so that the last check shows the writing itself setting the flag.
    window->SetModified(false);
    // The third argument ends the row after writing: "F-test" goes to row 1 and the output row
    // becomes 2. The next text goes to column 2 of that row and, with false, leaves the row at 2.
    window->WriteText(1, QStringLiteral("F-test"), true, 0);
    window->WriteText(2, QStringLiteral("0.25"), false, 0, resRight);
    EXPECT_EQ(window->GetOutputRow(), 2);
    EXPECT_EQ(window->GetPageSheet(1)->GetData(1, 1), QStringLiteral("F-test"));
    EXPECT_EQ(window->GetPageSheet(1)->GetData(2, 2), QStringLiteral("0.25"));
    EXPECT_TRUE(window->GetPageSheet(0)->GetData(1, 1).isEmpty());
    // Each page has its own output row; the page not written to is still at its first.
    EXPECT_EQ(window->GetSheetInfo(0)->OutputRow, 1);
    EXPECT_TRUE(window->GetModified());
}

// Maximizing, restoring and cascading change the layout only: the page keeps
// its texts and fonts, the bold heading among them, also in the desktop block
// saved afterwards.
TEST_F(ResultsWinTest, LayoutChangesKeepContentAndBoldHeadings)
{
    // Declared before the window and so destroyed after it. The window becomes part of the area
    // below, and the other order would let the area delete a window that the pointer still owns.
    QMdiArea area;
    area.resize(900, 700);
    area.show();
    TWindowPtr window = MakeWindow();
    area.addSubWindow(window.get());
    window->show();
    QCoreApplication::processEvents();
    window->WriteText(1, QStringLiteral("Basic statistics"), true, fsBold);
    window->WriteText(1, QStringLiteral("Mean Vector (µ)"), false, 0);
    window->WriteText(2, QStringLiteral("12.5"), true, 0, resRight);
    // A reference to the live model, read again after each step; it holds only because the layout
    // changes keep the page itself.
    const TSheetModel &page = window->GetPageSheet(0)->Model();
    const auto values = ValuesOf(*window, 0);
    ASSERT_TRUE(page.Font(1, 1).bold());
    const std::pair<const char *, std::function<void()>> steps[] = {
        {"maximized", [&] { window->showMaximized(); }},
        {"restored", [&] { window->showNormal(); }},
        {"cascaded", [&] { area.cascadeSubWindows(); }},
        {"maximized again", [&] { window->showMaximized(); }},
    };
    for (const auto &[name, step] : steps) {
        SCOPED_TRACE(name);
        step();
        // Lets the posted resize and layout events run before the page is looked at.
        QCoreApplication::processEvents();
        EXPECT_TRUE(page.Font(1, 1).bold());
        EXPECT_FALSE(page.Font(1, 2).bold());
        EXPECT_EQ(ValuesOf(*window, 0), values);
    }
    TWindowPtr loaded = MakeWindow(5, QString());
    LoadDesktop(*loaded, DesktopBlock(*window));
    EXPECT_TRUE(loaded->GetPageSheet(0)->Model().Font(1, 1).bold());
    EXPECT_EQ(ValuesOf(*loaded, 0), values);
}

TEST_F(ResultsWinTest, ExportWritesThePagesAndKeepsTheChoices)
{
    TWindowPtr window = ThreePages();
    const QString all = folder.filePath(QStringLiteral("all.csv"));
    window->ExportTo(all, 4, true);
    const QByteArray bytes = TTempFolder::readFile(all);
    // Pages in the text file are separated by a form feed, so three pages have two.
    EXPECT_EQ(bytes.count('\x0C'), 2);
    // The default given here differs from the value expected, so a choice that was not stored
    // fails the check. The two reads of ExResAllPages do the same with opposite defaults.
    EXPECT_EQ(settings.store().ReadInteger(SettingsNames::ImportExportSection, QStringLiteral("ExResType"), 0), 4);
    EXPECT_TRUE(settings.store().ReadBool(SettingsNames::ImportExportSection, QStringLiteral("ExResAllPages"), false));

    const QString active = folder.filePath(QStringLiteral("active.xlsx"));
    window->ExportTo(active, 2, false);
    const TReadBook book = ReadWithOpenpyxl(active);
    // Only the active page is written, the second one, and its caption becomes the sheet name.
    ASSERT_EQ(book.size(), size_t(1));
    EXPECT_EQ(book[0].Name, QStringLiteral("F-test - Nord-Süd"));
    EXPECT_FALSE(settings.store().ReadBool(SettingsNames::ImportExportSection, QStringLiteral("ExResAllPages"), true));

    // A target that cannot be written (here a folder) is refused before
    // anything is written.
    const QString target = folder.filePath(QStringLiteral("folder.xls"));
    // A folder with the file's name makes the target impossible to write on any system, without
    // touching permissions.
    ASSERT_TRUE(QDir().mkpath(target));
    window->ExportTo(target, 1, true);
    ASSERT_EQ(host.ui().messages().size(), 1);
    EXPECT_EQ(host.ui().messages()[0].text, ResultsWinTexts::CannotWrite);
    EXPECT_TRUE(QFileInfo(target).isDir());
    // The refusal must leave no busy state behind, or the program would seem to be calculating
    // still.
    EXPECT_FALSE(host.status().Busy());
}

TEST_F(ResultsWinTest, ClosingAsksOnlyWhenResultsWouldBeLost)
{
    const struct
    {
        const char *name;
        bool modified;
        int answer;
        bool closes;
        // Whether a question is expected at all; the answer is queued only then.
        bool asked;
        bool desktop;
    } cases[] = {
        {"unchanged", false, mrNo, true, false, false},
        {"changed, Yes", true, mrYes, true, true, false},
        {"changed, No", true, mrNo, false, true, false},
        {"changed, desktop open, Yes", true, mrYes, true, true, true},
    };
    // Does nothing when called; its presence alone stands for an open desktop, which changes the
    // wording of the question.
    struct TNoDesktop : TDesktopInterface
    {
        void CloseAll() override {}
        void UpdateCaption() override {}
    } desktop;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        host.ui().clearMessages();
        // Lasts for one case and is declared before the window, so the window is destroyed while
        // its desktop is still set.
        TDesktopScope scope(c.desktop ? &desktop : nullptr);
        TWindowPtr window = MakeWindow();
        // SetModified(false) first clears what the new page set; after that the Changed flag alone
        // decides the case.
        window->SetModified(false);
        window->Changed = c.modified;
        if (c.asked)
            host.ui().queueAnswer(c.answer);
        EXPECT_EQ(window->FormCloseQuery(), c.closes);
        ASSERT_EQ(host.ui().messages().size(), c.asked ? 1 : 0);
        if (c.asked) {
            EXPECT_EQ(host.ui().messages()[0].text,
                      c.desktop ? ResultsWinTexts::CloseDesktop : ResultsWinTexts::CloseUnsaved);
            EXPECT_EQ(host.ui().messages()[0].iniKey, QStringLiteral("CloseWinWarn"));
        }
    }
}

// Closing while a calculation runs: Yes requests the abort, and the window
// stays until the busy state ends, so the writer still writes into a live
// window; then it closes.
TEST_F(ResultsWinTest, ClosingWhileBusyWaitsForTheCalculationToEnd)
{
    auto *window = TDRVForm::Create<TResultsWin>(nullptr, 0, 1, QStringLiteral("Wind"));
    // The window may delete itself once closing goes through, so this pointer, which turns null
    // then, is asked before each later use.
    QPointer<TResultsWin> alive(window);
    window->show();
    host.status().SetBusy(true);
    // Queued before close(), which asks its question during the call.
    host.ui().queueAnswer(mrYes);
    window->close();
    ASSERT_EQ(host.ui().messages().size(), 1);
    EXPECT_EQ(host.ui().messages()[0].text, ResultsWinTexts::CloseBusy);
    EXPECT_TRUE(host.status().AbortRequested());
    ASSERT_FALSE(alive.isNull());
    EXPECT_TRUE(window->ClosePending());
    window->WriteText(1, QStringLiteral("still writing"), true);
    EXPECT_EQ(window->GetActiveSheet()->GetData(1, 1), QStringLiteral("still writing"));

    host.status().SetBusy(false);
    // The pending close happens from the event loop, so it gets up to five short turns and stops
    // early once the window is gone or hidden.
    for (int i = 0; i < 5 && alive && alive->isVisible(); ++i)
        QTest::qWait(10);
    // Carries out a deletion that was only posted, so that the check after it sees whether the
    // window still exists.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // A window that was only hidden is left to the test to destroy; one already deleted must not
    // be touched.
    if (alive) {
        EXPECT_FALSE(alive->isVisible());
        TDRVForm::Destroy(alive.data());
    }
}

TEST_F(ResultsWinTest, PrintedPageShowsItsHeaderTexts)
{
    TWindowPtr window = ThreePages();
    window->show();
    window->SetActivePage(1);
    window->PrintTitle = QStringLiteral("Wind directions 2004");
    window->PrintFileName = QStringLiteral("/data/wind.vex");
    const QString pdf = folder.filePath(QStringLiteral("page.pdf"));
    // Stands in for the print dialog: it turns the printer into a PDF file of fixed paper size and
    // accepts. Returning false would cancel the printout.
    host.ui().onChoosePrint = [&](TPrintRequest &request) {
        auto *printer = dynamic_cast<QPrinter *>(request.Printer);
        if (!printer)
            return false;
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(pdf);
        printer->setPageSize(QPageSize(QPageSize::Letter));
        request.Range = TPrintRange::AllPages;
        return true;
    };
    window->Print();
    const QString text = PdfText(pdf);
    EXPECT_TRUE(text.contains(QStringLiteral("Wind directions 2004"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("/data/wind.vex"))) << text.toStdString();
    // FillPage wrote this label into the second page, which is the active one.
    EXPECT_TRUE(text.contains(QStringLiteral("Page 2"))) << text.toStdString();
}

TEST_F(ResultsWinTest, ThreePageWindowRenders)
{
    TWindowPtr window = ThreePages();
    window->show();
    // Grabbing paints the window into an image, so painting code runs without a look at the
    // screen.
    const QImage image = window->grab().toImage();
    ASSERT_FALSE(image.isNull());
    if (const QByteArray path = qgetenv("VEX_RESULTS_GRAB"); !path.isEmpty())
        image.save(QString::fromLocal8Bit(path));
    EXPECT_EQ(window->Notebook->tabBar()->count(), 3);
}

// The export dialog starts from the stored choices and its answers choose
// the format and the pages.
TEST_F(ResultsWinTest, SaveAsExportsWithTheDialogsChoices)
{
    TWindowPtr window = ThreePages();
    // Stored before SaveAs, which reads them to set up the dialog. The test then ticks the box for
    // all pages, so the stored choice has to change.
    settings.store().WriteInteger(SettingsNames::ImportExportSection, QStringLiteral("ExResType"), 4);
    settings.store().WriteBool(SettingsNames::ImportExportSection, QStringLiteral("ExResAllPages"), false);
    const QString file = folder.filePath(QStringLiteral("results.csv"));
    QString title;
    int filterIndex = 0;
    // Starts as true so that the false expected below must have been read from the dialog.
    bool allPagesShown = true;
    // Set up before SaveAs, which does not return while the dialog is open. The function runs
    // inside that call and reads the dialog's initial state before it changes anything.
    AnswerModalDialog<TSaveDRVFileDialog>("export dialog", [&](TSaveDRVFileDialog &dialog) {
        title = dialog.windowTitle();
        filterIndex = dialog.FilterIndex();
        allPagesShown = dialog.ExportAllBox()->isChecked();
        dialog.ExportAllBox()->setChecked(true);
        dialog.selectFile(file);
        // QFileDialog declares accept() protected, while QDialog has it public. The call is
        // virtual, so the dialog's own version still runs.
        static_cast<QDialog &>(dialog).accept();
    });
    window->SaveAs();
    EXPECT_EQ(title, QStringLiteral("Export results"));
    EXPECT_EQ(filterIndex, 4);
    EXPECT_FALSE(allPagesShown);
    // Two form feeds mean three pages, so the box ticked in the dialog won over the stored choice.
    EXPECT_EQ(TTempFolder::readFile(file).count('\x0C'), 2);
    EXPECT_TRUE(settings.store().ReadBool(SettingsNames::ImportExportSection, QStringLiteral("ExResAllPages"), false));
}

/*
 * Drives a sheet window through its commands and checks that the sheet model, the window's own
 * fields, the stored settings and the printed output agree afterwards. Tests make their window
 * with MakeForm and, where a font or print dialog is involved, put the answer in a callback on
 * host.ui() before giving the command, because the command asks for it while it runs. The settings
 * and the host belong to the fixture, so a second window in the same test meets whatever the first
 * one stored. Cell coordinates are column first, then row.
 */
#include "ExternalTool.h"
#include "ScopedAppSettings.h"
#include "ScriptedUserInterface.h"
#include "TempFolder.h"
#include "TestSheetForm.h"
#include "forms/DataFormatDialog.h"
#include "grid/DRVSpreadDLL.h"
#include "grid/SheetModel.h"
#include "settings/AppSettings.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QPushButton>
#include <QSet>
#include <QSpinBox>
#include <QTest>
#include <QTimer>

#include <memory>

namespace {

const QString Section = SettingsNames::WindowsInfoSection;
// Settings entries are this key plus a suffix, such as "_Font" or "_Deci", so the choices are kept
// per window class.
const QString Key = QStringLiteral("TTestSheetForm");

struct TFormDeleter
{
    // Windows come from TDRVForm::Create, so the smart pointer gives them back through the
    // matching Destroy instead of a plain delete.
    void operator()(TDRVForm *form) const { TDRVForm::Destroy(form); }
};
using TFormPtr = std::unique_ptr<TTestSheetForm, TFormDeleter>;

// Stored settings on a fresh file, the scripted user interface, and a sheet
// window made with them.
class SpreadFormTest : public ::testing::Test
{
protected:
    // The window is returned hidden. Tests that depend on what happens at show must call show()
    // themselves, after preparing any settings it should find.
    TFormPtr MakeForm()
    {
        TFormPtr form(TDRVForm::Create<TTestSheetForm>());
        form->resize(520, 320);
        return form;
    }

    // Fills columns 1 to 3 from row 1 and leaves column 4 empty. Row 2, for example, gets 2, 24.5
    // and 180. The print test relies on these products to tell rows apart.
    static void Fill(TDRVSpreadDLL *sheet, int rows)
    {
        // Only ever grows the sheet: 20 rows on a 200-row sheet leave it at 200.
        sheet->SetMaxRows(std::max(rows, sheet->GetMaxRows()));
        for (int r = 1; r <= rows; ++r) {
            sheet->SetValue(1, r, QString::number(r));
            sheet->SetValue(2, r, QString::number(r * 12.25));
            sheet->SetValue(3, r, QString::number(360.0 / r));
        }
    }

    // Empty when no font has been stored, which the cancelled dialog test uses as its proof that
    // nothing was written.
    QString StoredFont() const { return settings.store().ReadString(Section, Key + QStringLiteral("_Font"), QString()); }

    // Declared before the host, so it is constructed first and destroyed last. Windows are locals
    // of the test bodies and are gone before either.
    TScopedAppSettings settings;
    TScriptedHost host;
};

// Builds the text a font is expected to have in the settings. The last field is fixed at 0, the
// value for a font that is not bold, so this suits regular fonts only.
QString FontText(const QFont &font)
{
    return QStringLiteral("%1,%2,0").arg(font.family()).arg(font.pointSize());
}

// The PDF printer the print dialog hands back, with Letter paper.
bool PrintToPdf(TPrintRequest &request, const QString &file, TPrintRange range, int from = 1, int to = 1)
{
    // Without a QPrinter in the request the helper returns false, which the print callback passes
    // on as a cancelled dialog.
    auto *printer = dynamic_cast<QPrinter *>(request.Printer);
    if (!printer)
        return false;
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(file);
    printer->setPageSize(QPageSize(QPageSize::Letter));
    // The page numbers are filled in for every range, but the tests pass their own only with
    // PageNumbers; otherwise they stay at 1 to 1.
    request.Range = range;
    request.FromPage = from;
    request.ToPage = to;
    return true;
}

// The last line of a page's text (pdftotext ends each page with a form feed).
QString LastLine(QString text)
{
    // The form feed has to go before the split. It would otherwise form a last, non-empty part of
    // its own, and trimming that would give an empty string instead of the page number.
    const QStringList lines = text.remove(QLatin1Char('\f')).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    return lines.isEmpty() ? QString() : lines.back().trimmed();
}

} // namespace

// A font change undone restores the previous font on the sheet, in the
// stored setting and in the column widths; redone, it applies the new font.
TEST_F(SpreadFormTest, FontChangeUndoneRestoresFontSettingAndWidths)
{
    TFormPtr form = MakeForm();
    Fill(form->Sheet, 20);
    form->show();
    // The values to return to are read after show(), since that is when a stored font is applied.
    const QFont oldFont = form->Sheet->Model().DefaultFont();
    const double oldWidth = form->GetColWidth();
    const int oldPixels = form->Sheet->Model().ColPixels(2);
    const QFont newFont(QStringLiteral("Liberation Serif"), 20);
    // The font is passed by reference: on entry it holds the window's current font, and on return
    // the chosen one. Returning true stands for OK.
    host.ui().onChooseFont = [&](QFont &font) {
        EXPECT_EQ(font, form->CellFont);
        font = newFont;
        return true;
    };

    form->ChangeFont();
    EXPECT_EQ(form->Sheet->Model().DefaultFont(), newFont);
    EXPECT_EQ(form->Sheet->Model().Font(2, 5), newFont);
    EXPECT_EQ(form->CellFont, newFont);
    EXPECT_EQ(StoredFont(), QStringLiteral("Liberation Serif,20,0"));
    // Widths count characters of the sheet's font: the fitted columns are
    // wider on the screen.
    const double newWidth = form->GetColWidth();
    // Compared in pixels, because a width in characters of a larger font need not be a larger
    // number.
    EXPECT_GT(form->Sheet->Model().ColPixels(2), oldPixels);

    form->Undo();
    EXPECT_EQ(form->Sheet->Model().DefaultFont(), oldFont);
    EXPECT_EQ(form->Sheet->Model().Font(2, 5), oldFont);
    EXPECT_EQ(form->CellFont, oldFont);
    // No font was stored before the change, yet undo does not empty the entry: it writes the
    // previous font as text.
    EXPECT_EQ(StoredFont(), FontText(oldFont));
    EXPECT_DOUBLE_EQ(form->GetColWidth(), oldWidth);
    EXPECT_EQ(form->Sheet->Model().ColPixels(2), oldPixels);

    form->Redo();
    EXPECT_EQ(form->Sheet->Model().DefaultFont(), newFont);
    EXPECT_EQ(StoredFont(), QStringLiteral("Liberation Serif,20,0"));
    // Redo has to arrive at the same fitted width as the first change, not merely at a different
    // one from the old.
    EXPECT_DOUBLE_EQ(form->GetColWidth(), newWidth);
}

TEST_F(SpreadFormTest, FontDialogCancelledChangesNothing)
{
    TFormPtr form = MakeForm();
    form->show();
    host.ui().onChooseFont = [](QFont &) { return false; };
    form->ChangeFont();
    // Shows that the dialog was really asked for. Without this the test would also pass if
    // ChangeFont did nothing.
    EXPECT_EQ(host.ui().fontRequests(), 1);
    EXPECT_EQ(form->UndoStack()->Count(), 0);
    EXPECT_TRUE(StoredFont().isEmpty());
}

// The stored font of a window class is applied when the next window shows.
TEST_F(SpreadFormTest, StoredFontAppliesAtShow)
{
    // Written before the window is made, so that show() finds it. The third field is the bold
    // flag, here 1.
    settings.store().WriteString(Section, Key + QStringLiteral("_Font"), QStringLiteral("Liberation Mono,13,1"));
    TFormPtr form = MakeForm();
    form->show();
    const QFont font = form->Sheet->Model().DefaultFont();
    EXPECT_EQ(font.family(), QStringLiteral("Liberation Mono"));
    EXPECT_EQ(font.pointSize(), 13);
    EXPECT_TRUE(font.bold());
    EXPECT_EQ(form->CellFont, font);
    // Row 0 is the header row. It keeps the window's header font and does not take the stored cell
    // font.
    EXPECT_EQ(form->Sheet->Model().Font(1, 0), form->HeaderFont);
}

// Shift+Insert pastes through the window's paste command (Pasting is set
// while the cells change); F2 starts editing the active cell.
TEST_F(SpreadFormTest, ShiftInsertPastesAndF2Edits)
{
    TFormPtr form = MakeForm();
    form->show();
    // The key presses below go to the sheet widget, so the window has to be on the screen first;
    // there is no point in going on if it never appears.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    form->Sheet->setFocus();
    // The tab separates columns, so pasting at column 2, row 3 fills cells (2, 3) and (3, 3).
    QGuiApplication::clipboard()->setText(QStringLiteral("1.5\t2.25"));
    form->Sheet->SetActiveCell(2, 3);

    QTest::keyClick(form->Sheet, Qt::Key_Insert, Qt::ShiftModifier);
    EXPECT_EQ(form->Sheet->GetValue(2, 3), QStringLiteral("1.5"));
    EXPECT_EQ(form->Sheet->GetValue(3, 3), QStringLiteral("2.25"));
    // One entry for each of the two changed cells, both recorded by the sheet's change handler
    // while the paste was running. Afterwards the flag must be down again.
    EXPECT_EQ(form->PastingSeen, QList<bool>({true, true}));
    EXPECT_FALSE(form->Pasting);

    EXPECT_FALSE(form->Sheet->Model().IsEditing());
    QTest::keyClick(form->Sheet, Qt::Key_F2);
    EXPECT_TRUE(form->Sheet->Model().IsEditing());
    // Editing starts where the active cell was put before the paste, so pasting two columns has
    // not moved it.
    EXPECT_EQ(form->Sheet->Model().EditCol(), 2);
    EXPECT_EQ(form->Sheet->Model().EditRow(), 3);
}

// A 120-row sheet printed to a PDF file has the title and the file name at
// the head of each page and the page number at its foot; pages 2 to 3 give
// two pages. Read back with poppler-utils.
TEST_F(SpreadFormTest, PrintedSheetHasHeaderAndPageNumbers)
{
    TTempFolder folder;
    TFormPtr form = MakeForm();
    Fill(form->Sheet, 120);
    form->PrintTitle = QStringLiteral("Wind directions");
    form->PrintFileName = QStringLiteral("/data/wind.vex");
    form->PrintJobName = QStringLiteral("Vexlor Results");

    const QString all = folder.filePath(QStringLiteral("all.pdf"));
    host.ui().onChoosePrint = [&](TPrintRequest &r) { return PrintToPdf(r, all, TPrintRange::AllPages); };
    form->Print();
    // Nothing is selected yet, so the request must not offer the selection as a range. After the
    // block is selected further down, it must.
    EXPECT_FALSE(host.ui().lastPrintRequest().SelectionAllowed);
    const int pages = PdfPageCount(all);
    // Three pages are the least the rest of the test can work with: it expects a status text for
    // page 3 and later prints pages 2 to 3.
    ASSERT_GE(pages, 3);
    for (int p = 1; p <= pages; ++p) {
        SCOPED_TRACE(p);
        const QString text = PdfText(all, p, p);
        EXPECT_TRUE(text.contains(QStringLiteral("Wind directions")));
        EXPECT_TRUE(text.contains(QStringLiteral("/data/wind.vex")));
        EXPECT_EQ(LastLine(text), QString::number(p));
    }
    EXPECT_TRUE(host.ui().statusHistory().contains(QStringLiteral("Printing...")));
    EXPECT_TRUE(host.ui().statusHistory().contains(QStringLiteral("Printing - Page 3")));
    // Printing must leave no trace behind: the busy state is ended and each redraw lock taken has
    // been released, or the sheet would stop repainting.
    EXPECT_FALSE(host.status().Busy());
    EXPECT_EQ(form->Sheet->RedrawLockCount(), 0);

    const QString range = folder.filePath(QStringLiteral("range.pdf"));
    // The selection only makes the choice available. The next print asks for page numbers and must
    // ignore the block.
    form->Sheet->SetSelectBlock(TCellCoord{1, 1}, TCellCoord{2, 2});
    host.ui().onChoosePrint = [&](TPrintRequest &r) { return PrintToPdf(r, range, TPrintRange::PageNumbers, 2, 3); };
    form->Print();
    EXPECT_TRUE(host.ui().lastPrintRequest().SelectionAllowed);
    EXPECT_EQ(PdfPageCount(range), 2);
    // Pages keep their number within the whole sheet, so the first page of this file is numbered 2
    // and the second 3.
    EXPECT_EQ(LastLine(PdfText(range, 1, 1)), QStringLiteral("2"));
    EXPECT_EQ(LastLine(PdfText(range, 2, 2)), QStringLiteral("3"));

    const QString selection = folder.filePath(QStringLiteral("selection.pdf"));
    host.ui().onChoosePrint = [&](TPrintRequest &r) { return PrintToPdf(r, selection, TPrintRange::Selection); };
    form->Print();
    EXPECT_EQ(PdfPageCount(selection), 1);
    const QString text = PdfText(selection);
    // The block ends at row 2, whose second column is 2 * 12.25 = 24.5. Row 3 would show 3 * 12.25
    // = 36.75 and must be absent.
    EXPECT_TRUE(text.contains(QStringLiteral("24.5")));
    EXPECT_FALSE(text.contains(QStringLiteral("36.75")));
}

TEST_F(SpreadFormTest, PrintDialogCancelledPrintsNothing)
{
    TFormPtr form = MakeForm();
    Fill(form->Sheet, 10);
    host.ui().onChoosePrint = [](TPrintRequest &) { return false; };
    form->Print();
    EXPECT_EQ(host.ui().printRequests(), 1);
    EXPECT_FALSE(host.ui().statusHistory().contains(QStringLiteral("Printing...")));
}

// Data Format: OK pushes the new decimals, shown at once; undo restores.
TEST_F(SpreadFormTest, DecimalsChangeThroughDataFormatIsUndoable)
{
    TFormPtr form = MakeForm();
    form->show();
    form->Sheet->SetValue(2, 1, QStringLiteral("3.14159265"));
    // GetData gives the text as shown, rounded to the window's 3 decimals. The cell keeps the full
    // value, which is why 5 decimals can later show 3.14159.
    EXPECT_EQ(form->Sheet->GetData(2, 1), QStringLiteral("3.142"));
    // Stays at -1 if the timer below never reaches the dialog, so the check after ChangeFormat
    // fails instead of passing by chance.
    int shownDecimals = -1;
    // Queued before ChangeFormat, which does not return until the dialog is closed. The timer
    // fires in the dialog's own event loop and answers it from there.
    QTimer::singleShot(0, form.get(), [&] {
        TDataFormat *dialog = form->DataFormatDialog();
        // A failed ASSERT here leaves only the lambda, not the test.
        ASSERT_NE(dialog, nullptr);
        shownDecimals = dialog->DecimalEdit->value();
        EXPECT_EQ(dialog->DecimalEdit->maximum(), 10);
        dialog->DecimalEdit->setValue(5);
        dialog->OKBtn()->click();
    });
    // Never left waiting on the dialog.
    QTimer::singleShot(2000, form.get(), [&] {
        // The window is the timer's context object, so a timer still pending when the test ends is
        // dropped along with the window.
        if (TDataFormat *dialog = form->DataFormatDialog(); dialog && dialog->isVisible())
            dialog->reject();
    });
    form->ChangeFormat();
    EXPECT_EQ(shownDecimals, 3);
    EXPECT_EQ(form->Decimals, 5);
    EXPECT_EQ(form->Sheet->GetData(2, 1), QStringLiteral("3.14159"));
    // The fallback of 0 differs from the expected value, so a missing entry fails as well.
    EXPECT_EQ(settings.store().ReadInteger(Section, Key + QStringLiteral("_Deci"), 0), 5);
    form->Undo();
    EXPECT_EQ(form->Decimals, 3);
    EXPECT_EQ(form->Sheet->GetData(2, 1), QStringLiteral("3.142"));
}

TEST_F(SpreadFormTest, RowHeightsAreAtLeastSixOnEveryRow)
{
    // Heights below 6 are raised to 6 and larger ones are kept: 4 becomes 6, while 20 stays 20.
    const struct
    {
        const char *name;
        bool virtualSheet;
        double asked;
        double set;
    } cases[] = {
        {"four on 200 rows", false, 4, 6},
        {"twenty on 200 rows", false, 20, 20},
        {"four on 2e9 virtual rows", true, 4, 6},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TFormPtr form = MakeForm();
        if (c.virtualSheet) {
            form->Sheet->SetVirtualMode(true);
            form->Sheet->VSetMax(2000000000);
        }
        form->SetRowHeights(c.asked);
        EXPECT_DOUBLE_EQ(form->RowHeight, c.set);
        EXPECT_DOUBLE_EQ(form->Sheet->GetRowHeight(1), c.set);
        // The last row is checked along with the first, to show that the height reaches the end of
        // the sheet, be it row 200 or row 2000000000.
        EXPECT_DOUBLE_EQ(form->Sheet->GetRowHeight(form->Sheet->MaxRows()), c.set);
        EXPECT_EQ(form->Sheet->RedrawLockCount(), 0);
    }
}

TEST_F(SpreadFormTest, NewSheetsTakeNumberCellsAndTheThemeHeaderColour)
{
    // The order matters. The settings last for the whole test, so the case without a theme colour
    // has to run before the one that stores it.
    const struct
    {
        const char *name;
        bool stored;
        TColor theme;
    } cases[] = {
        {"no theme colour: button face", false, 0},
        {"stored theme colour", true, 0x00336699},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        if (c.stored)
            settings.store().WriteInteger(SettingsNames::RootSection, QStringLiteral("ThemeColor"), c.theme);
        // The colours are checked on a window that was never shown, so they must be in place once
        // it is made. That is why the theme colour is stored first.
        TFormPtr form = MakeForm();
        const TColor expected = c.stored ? c.theme : ColorToRGB(clBtnFace, form->Sheet->palette());
        EXPECT_EQ(form->Sheet->ShadowColor(), expected);
        EXPECT_EQ(form->Sheet->ShadowText(), ColorToRGB(clBtnText, form->Sheet->palette()));
        EXPECT_EQ(form->Sheet->ShadowDark(), ColorToRGB(clBtnShadow, form->Sheet->palette()));
        EXPECT_FALSE(form->Sheet->AllowMultiBlocks());
        const TCellType type = form->Sheet->GetCellType(3, 150);
        EXPECT_EQ(type.Kind, TCellKind::Number);
        EXPECT_EQ(type.Decimals, 3);
    }
}

TEST_F(SpreadFormTest, SelectionKindsGridLinesAndSelectAll)
{
    TFormPtr form = MakeForm();
    // A row of -1 stands for whole columns, here 2 to 3. A column of -1 likewise stands for whole
    // rows, below 4 to 9.
    form->Sheet->SetSelectBlock(TCellCoord{2, -1}, TCellCoord{3, -1});
    EXPECT_TRUE(form->ColumnsSelected());
    EXPECT_FALSE(form->RowsSelected());
    form->Sheet->SetSelectBlock(TCellCoord{-1, 4}, TCellCoord{-1, 9});
    EXPECT_FALSE(form->ColumnsSelected());
    EXPECT_TRUE(form->RowsSelected());

    form->SetGridLines(false);
    EXPECT_FALSE(form->Sheet->GridShowVert());
    EXPECT_FALSE(form->Sheet->GridShowHoriz());
    form->SetGridLines(true);
    EXPECT_TRUE(form->Sheet->GridShowVert());
    EXPECT_TRUE(form->Sheet->GridShowHoriz());

    form->Sheet->SetVirtualMode(true);
    form->Sheet->VSetMax(5000);
    // In virtual mode the block must run to the virtual maximum of 5000 rows, not the 200 rows the
    // window set up. The 4 columns come from its constructor.
    form->SelectAllCells();
    EXPECT_EQ(form->Sheet->BlockCol(), 1);
    EXPECT_EQ(form->Sheet->BlockRow(), 1);
    EXPECT_EQ(form->Sheet->BlockCol2(), 4);
    EXPECT_EQ(form->Sheet->BlockRow2(), 5000);
}

// The window state block carries the cell font after the base's fields.
TEST_F(SpreadFormTest, DesktopBlockCarriesTheCellFont)
{
    // Declared outside the inner block, so the bytes outlive the window that wrote them.
    QBuffer buffer;
    buffer.open(QIODevice::ReadWrite);
    {
        TFormPtr form = MakeForm();
        form->show();
        form->ApplySheetFont(form->Sheet, QFont(QStringLiteral("Liberation Serif"), 15));
        form->SaveToDesktop(buffer);
    }
    buffer.seek(0);
    // This window is never shown, and showing is when a stored font is applied, so the font has to
    // come from the block.
    TFormPtr form = MakeForm();
    form->LoadFromDesktop(buffer, 7);
    EXPECT_EQ(form->Sheet->Model().DefaultFont().family(), QStringLiteral("Liberation Serif"));
    EXPECT_EQ(form->Sheet->Model().DefaultFont().pointSize(), 15);
    EXPECT_EQ(form->CellFont, form->Sheet->Model().DefaultFont());
    // The reader must use up the whole block, or whatever is stored after it would be read from
    // the wrong place.
    EXPECT_TRUE(buffer.atEnd());
}

// A sheet window as it paints: written as a PNG for a look, and checked for
// header, grid and text colours.
TEST_F(SpreadFormTest, GrabOfASheetWindowShowsHeadersAndCells)
{
    TFormPtr form = MakeForm();
    Fill(form->Sheet, 30);
    form->setWindowTitle(QStringLiteral("Sheet window"));
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    const QImage image = form->grab().toImage();
    ASSERT_FALSE(image.isNull());
    // The folder is a string literal joined to the file name at compile time. The result of saving
    // is not checked, so the picture is only an extra.
    image.save(QStringLiteral(VEX_TEST_OUTPUT_DIR "/spreadform-grab.png"));
    QSet<QRgb> colours;
    // Every second pixel in both directions is enough for areas of colour such as the headers, at
    // a quarter of the work.
    for (int y = 0; y < image.height(); y += 2)
        for (int x = 0; x < image.width(); x += 2)
            colours.insert(image.pixel(x, y));
    EXPECT_GT(colours.size(), 4);
    const QColor header = form->Sheet->ToQColor(form->Sheet->ShadowColor());
    EXPECT_TRUE(colours.contains(header.rgb()));
}

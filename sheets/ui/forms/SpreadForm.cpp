/*
 * Carries out the commands the sheet windows share, on the sheet the derived class returns from
 * GetActiveSheet, which may be null. ChangeFont and ChangeFormat do not change the window
 * themselves: they push undo items, which act on it through THost. Loading a font, from settings
 * or from a desktop stream, ends in ApplySheetFont, which updates the stored fonts, the sheet and
 * the column widths together. Longer operations hold the sheet's update lock in scope objects, so
 * an early return or an exception still releases it.
 */
#include "forms/SpreadForm.h"

#include "cells/SheetCellTypes.h"
#include "grid/DRVSpreadDLL.h"
#include "interaction/BusyState.h"
#include "interaction/CommandGuard.h"
#include "interaction/StatusCtrls.h"
#include "interaction/UndoStack.h"
#include "interaction/UserInterface.h"
#include "settings/AppSettings.h"
#include "settings/DRVIniFile.h"
#include "forms/DataFormatDialog.h"
#include "sheetform/SheetFonts.h"
#include "sheetform/SheetPrintJob.h"
#include "storage/StreamRoutines.h"
#include "base/VexExceptions.h"

#include <QKeyEvent>
#include <QPrinter>
#include <QSpinBox>

namespace {

// The longest header text a printout takes.
constexpr int kPrintTextLength = 256;

const QString ThemeColorKey = QStringLiteral("ThemeColor");

// "ThemeColor" of the settings root as a colour value; the button face when
// it is missing or there is no settings store. A system colour stored with
// the class library's top byte (0xFF0000nn) is taken as that system colour.
TColor ThemeColorValue()
{
    TColor value = clBtnFace;
    if (const TDRVIniFile *store = AppSettings()) {
        try {
            value = store->ReadInteger(SettingsNames::RootSection, ThemeColorKey, clBtnFace);
        } catch (const EVexError &) {
            value = clBtnFace;
        }
    }
    // Plain colours are not negative and pass unchanged. A negative value that is no known system
    // colour keeps its low byte under the top byte 0x80: 0xFF00000F becomes 0x8000000F.
    if (value < 0 && !IsSystemColor(value))
        value = static_cast<TColor>(0x80000000u | (static_cast<std::uint32_t>(value) & 0xFFu));
    return value;
}

// Busy state and the sheet's redraw lock for a scope.
class TSheetCommandScope
{
public:
    // The sheet is used without a null test and must outlive the scope, so callers check it first.
    explicit TSheetCommandScope(TDRVSpreadDLL *sheet) : m_sheet(sheet)
    {
        StartWait();
        m_sheet->BeginUpdate();
    }
    ~TSheetCommandScope()
    {
        // Reverse of the constructor's order: the sheet is unlocked while the busy state still
        // holds.
        m_sheet->EndUpdate();
        StopWait();
    }
    // A copy would run the destructor twice for one BeginUpdate and StartWait, leaving the counts
    // unbalanced.
    TSheetCommandScope(const TSheetCommandScope &) = delete;
    TSheetCommandScope &operator=(const TSheetCommandScope &) = delete;

private:
    TDRVSpreadDLL *m_sheet;
};

TSheetPrintChoice ChoiceOf(TPrintRange range)
{
    switch (range) {
    case TPrintRange::Selection: return TSheetPrintChoice::Selection;
    case TPrintRange::PageNumbers: return TSheetPrintChoice::PageRange;
    case TPrintRange::AllPages: break;
    }
    // Reached for AllPages and also for a value outside the enumeration, so printing falls back to
    // the whole sheet.
    return TSheetPrintChoice::AllPages;
}

} // namespace

// ---- The undo items' view of the window -------------------------------------------

class TSpreadForm::THost : public TSheetFormHost
{
public:
    // The reference stays valid because the form owns its host through m_host.
    explicit THost(TSpreadForm &form) : m_form(form) {}

    void ShowPage(int page) override { m_form.SetActivePage(page); }
    TSheetModel *PageModel(int page) override
    {
        // A page without a sheet gives null, which the caller has to handle.
        TDRVSpreadDLL *sheet = SheetOf(page);
        return sheet ? &sheet->Model() : nullptr;
    }
    void StoreCellFont(const QFont &font) override { m_form.StoreCellFont(font); }
    // SheetOf may return null here; ApplySheetFont then does nothing.
    void ApplyPageFont(int page, const QFont &font) override { m_form.ApplySheetFont(SheetOf(page), font); }
    void SaveFont(const QFont &font) override { m_form.SaveFont(TDRVFont::fromQFont(font)); }
    int Decimals() const override { return m_form.Decimals; }
    void SetDecimals(int value) override { m_form.SetDecimals(static_cast<std::int16_t>(value)); }
    void UpdateCellFormats() override { m_form.UpdateCellFormats(); }

private:
    // A negative page, such as the -1 GetUndoPage gives for a window with a single sheet, means
    // the active sheet. Zero and above select a page by index.
    TDRVSpreadDLL *SheetOf(int page) { return page < 0 ? m_form.GetActiveSheet() : m_form.GetPageSheet(page); }

    TSpreadForm &m_form;
};

// ---- Construction -------------------------------------------------------------------

TSpreadForm::TSpreadForm(QWidget *parent)
    : TDRVForm(parent)
    , m_host(std::make_unique<THost>(*this))
{
}

// Defaulted here, after THost is defined, because destroying the unique_ptr needs the complete
// type; in the header THost is only declared.
TSpreadForm::~TSpreadForm() = default;

void TSpreadForm::FormCreate()
{
    TDRVForm::FormCreate();
    // Default-constructed fonts are the application's font. They serve until LoadSettings or
    // LoadFromDesktop supplies others.
    HeaderFont = QFont();
    CellFont = QFont();
    CurrentCellFont = QFont();
}

TSheetFormHost &TSpreadForm::UndoHost()
{
    return *m_host;
}

void TSpreadForm::PushUndo(std::unique_ptr<TUndoItem> Item)
{
    // The stack takes ownership of the item, so Item must not be used after this call. A false
    // result is shown to the user as a full stack.
    if (!UndoStack()->Push(std::move(Item), true))
        ShowUndoStackFull(*UndoStack());
}

// ---- Operations of the sheet windows ------------------------------------------------

void TSpreadForm::InsertColumns(int, int)
{
}

void TSpreadForm::InsertRows(int, int)
{
}

void TSpreadForm::DeleteColumns(int, int)
{
}

void TSpreadForm::DeleteRows(int, int)
{
}

void TSpreadForm::SetRowHeights(double Height)
{
    TDRVSpreadDLL *sheet = GetActiveSheet();
    if (!sheet)
        return;
    {
        TSheetCommandScope scope(sheet);
        // The height returned replaces the requested one, so RowHeight below records what
        // SetSheetRowHeights reports, not what was asked for.
        Height = SetSheetRowHeights(sheet->Model(), Height);
    }
    RowHeight = Height;
}

void TSpreadForm::UpdateCellFormats()
{
}

void TSpreadForm::SelectAllCells()
{
    TDRVSpreadDLL *sheet = GetActiveSheet();
    if (!sheet)
        return;
    sheet->setFocus();
    // A sheet in virtual mode gives its last row through VirtualMaxRows, any other through
    // GetMaxRows.
    const int lastRow = sheet->VirtualMode() ? sheet->VirtualMaxRows() : sheet->GetMaxRows();
    sheet->SetSelectBlock(TCellCoord{1, 1}, TCellCoord{sheet->MaxCols(), lastRow});
}

// ---- Overrides of the document window -----------------------------------------------

void TSpreadForm::FormShow()
{
    TDRVForm::FormShow();
    // Row 1 stands for all rows, since SetRowHeights gives them one common height.
    if (TDRVSpreadDLL *sheet = GetActiveSheet())
        RowHeight = sheet->GetRowHeight(1);
}

void TSpreadForm::FormKeyDown(QKeyEvent *Event)
{
    if (TDRVSpreadDLL *sheet = GetActiveSheet()) {
        if (Event->key() == Qt::Key_Insert && Event->modifiers() == Qt::ShiftModifier) {
            RunCommand([this] { PasteFromClipboard(); });
            Event->accept();
        } else if (Event->key() == Qt::Key_F2 && Event->modifiers() == Qt::NoModifier) {
            sheet->SetEditMode(true);
            Event->accept();
        }
    }
    // The base handler runs for every key, including the two handled above, whose events arrive
    // already accepted.
    TDRVForm::FormKeyDown(Event);
}

void TSpreadForm::Print()
{
    TDRVSpreadDLL *sheet = GetActiveSheet();
    if (!sheet)
        return;
    TPrintRequest request;
    request.Printer = WindowPrinter();
    // Printing the selection is offered only when a block is selected at this moment.
    request.SelectionAllowed = sheet->HasSelectBlock();
    request.PageNumbersAllowed = true;
    if (!UserInterface().choosePrint(request))
        return;
    PrinterChanged();

    TSheetPrintSetup setup;
    setup.Margins = Margins;
    setup.PrintBorder = PrintBorder;
    setup.Choice = ChoiceOf(request.Range);
    setup.FromPage = request.FromPage;
    setup.ToPage = request.ToPage;
    const TSheetPrintOptions options = SheetPrintOptions(sheet->Model(), setup);
    // Both header lines are cut to 256 characters; a 300-character title loses its last 44.
    const TSheetPageDecorator decorator(PrintTitle.left(kPrintTextLength), PrintFileName.left(kPrintTextLength),
                                        Margins.Left, Margins.Right);

    sheet->BeginUpdate();
    // Releases the update lock on every way out, including the EPrinter thrown below and anything
    // thrown while printing.
    struct TUnlock
    {
        TDRVSpreadDLL *Sheet;
        ~TUnlock() { Sheet->EndUpdate(); }
    } unlock{sheet};
    TStatusBusyScope busy(StatusCtrls, tr("Printing..."));
    // The printer is fetched again after the print dialog and PrinterChanged, and may be null or
    // invalid, which ends the command with an exception.
    QPrinter *printer = WindowPrinter();
    if (!printer || !printer->isValid())
        throw EPrinter(tr("Invalid printer"));
    sheet->Print(PrintJobName, options, printer, decorator);
}

void TSpreadForm::ChangeFont()
{
    if (!GetActiveSheet())
        return;
    // The font chooser works on a copy, so cancelling leaves CellFont as it was.
    QFont font = CellFont;
    if (!UserInterface().chooseFont(font))
        return;
    // CellFont is not set here. The undo item carries the new font and has the host's
    // StoreCellFont and ApplyPageFont to bring it into the window.
    PushUndo(std::make_unique<TSSFontChangeUndoItem>(*m_host, GetUndoPage(), font));
}

void TSpreadForm::CutToClipboard()
{
    if (TDRVSpreadDLL *sheet = GetActiveSheet())
        sheet->ClipboardCut();
}

void TSpreadForm::CopyToClipboard()
{
    if (TDRVSpreadDLL *sheet = GetActiveSheet())
        sheet->ClipboardCopy();
}

void TSpreadForm::PasteFromClipboard()
{
    TDRVSpreadDLL *sheet = GetActiveSheet();
    if (!sheet)
        return;
    TSheetCommandScope scope(sheet);
    Pasting = true;
    // Clears the flag even if the paste throws. It is declared after the command scope and so
    // destroyed before it: Pasting is already false when the sheet's update lock is released.
    struct TEndPaste
    {
        bool &Flag;
        ~TEndPaste() { Flag = false; }
    } endPaste{Pasting};
    sheet->ClipboardPaste();
}

void TSpreadForm::SaveSettings()
{
    TDRVForm::SaveSettings();
    // What is saved is the default font of the active sheet's model, not CellFont. Without a sheet
    // the stored font stays untouched.
    if (TDRVSpreadDLL *sheet = GetActiveSheet())
        SaveFont(TDRVFont::fromQFont(sheet->Model().DefaultFont()));
}

QFont TSpreadForm::StoredCellFont()
{
    // Nothing stored: the application's default font.
    TDRVFont font = TDRVFont::fromQFont(QFont());
    LoadFont(font);
    return font.toQFont();
}

void TSpreadForm::LoadSettings()
{
    TDRVForm::LoadSettings();
    TDRVSpreadDLL *sheet = GetActiveSheet();
    if (!sheet)
        return;
    // Must come before ApplySheetFont, which sets the cell font on the sheet widget; read
    // afterwards, the header font would be the cell font.
    HeaderFont = sheet->font();
    CellFont = StoredCellFont();
    ApplySheetFont(sheet, CellFont);
}

void TSpreadForm::SaveToDesktop(QIODevice &Stream)
{
    TDRVForm::SaveToDesktop(Stream);
    // The font follows the base class's data, and LoadFromDesktop reads in the same order. Without
    // an active sheet neither side touches the font, so a sheet must exist on loading exactly when
    // one existed on saving, or later reads from the stream are shifted.
    if (TDRVSpreadDLL *sheet = GetActiveSheet())
        WriteStreamFont(Stream, TDRVFont::fromQFont(sheet->Model().DefaultFont()));
}

void TSpreadForm::LoadFromDesktop(QIODevice &Stream, std::uint16_t Version)
{
    TDRVForm::LoadFromDesktop(Stream, Version);
    TDRVSpreadDLL *sheet = GetActiveSheet();
    if (!sheet)
        return;
    // Taken before ApplySheetFont replaces the widget's font, as in LoadSettings.
    HeaderFont = sheet->font();
    TDRVFont font;
    ReadStreamFont(Stream, font);
    CellFont = font.toQFont();
    ApplySheetFont(sheet, CellFont);
}

void TSpreadForm::ChangeFormat()
{
    if (!GetActiveSheet())
        return;
    auto *dialog = new TDataFormat(this);
    // A QPointer, so it turns null by itself once the dialog object is destroyed.
    m_dataFormat = dialog;
    // Schedules the dialog's deletion on acceptance, cancel or exception. deleteLater waits for
    // the event loop, so the controls can still be read below after exec has returned.
    struct TRelease
    {
        TDataFormat *Dialog;
        ~TRelease() { Dialog->deleteLater(); }
    } release{dialog};
    dialog->initialize();
    // Overrides the starting value from the dialog's constructor; the spin box limits it to 0 to
    // 10.
    dialog->DecimalEdit->setValue(Decimals);
    if (dialog->exec() != QDialog::Accepted)
        return;
    // As with the font, the window's Decimals is left alone here; the undo item gets the new
    // number and the host through which to set it.
    PushUndo(std::make_unique<TSSFormatChangeUndoItem>(*m_host, GetUndoPage(), dialog->DecimalEdit->value()));
}

// ---- Sheets -------------------------------------------------------------------------

void TSpreadForm::InitSheet(TDRVSpreadDLL *Sheet)
{
    if (!Sheet)
        return;
    // kSheetAll for both column and row addresses the whole sheet. The type is built from Decimals
    // as it stands at this call.
    Sheet->SetCellType(kSheetAll, kSheetAll, NumberCellType(Decimals));
    const QPalette &palette = Sheet->palette();
    // System colours are resolved to RGB through the sheet's own palette before they are passed
    // on.
    Sheet->SetShadowColor(ColorToRGB(ThemeColorValue(), palette), ColorToRGB(clBtnText, palette),
                          ColorToRGB(clBtnShadow, palette), SpreadNoColor);
    // ColumnsSelected and RowsSelected look at one block only, which this setting guarantees.
    Sheet->SetAllowMultiBlocks(false);
}

void TSpreadForm::StoreCellFont(const QFont &Font)
{
    // Font may be a reference to CellFont itself, as when LoadSettings passes it through
    // ApplySheetFont; the self-assignment leaves it unchanged.
    CellFont = Font;
    CurrentCellFont = Font;
}

void TSpreadForm::SetCellFontStyle(int Col, int Row, TFontStyles Style)
{
    TDRVSpreadDLL *sheet = GetActiveSheet();
    if (!sheet)
        return;
    // CurrentCellFont persists between calls, so each attribute is set or cleared explicitly. With
    // fsBold and fsItalic given, underline and strikeout are switched off even if the previous
    // cell had them. Family and size remain those of the last StoreCellFont.
    CurrentCellFont.setBold((Style & fsBold) != 0);
    CurrentCellFont.setItalic((Style & fsItalic) != 0);
    CurrentCellFont.setUnderline((Style & fsUnderline) != 0);
    CurrentCellFont.setStrikeOut((Style & fsStrikeOut) != 0);
    sheet->SetFont(Col, Row, CurrentCellFont, false);
}

void TSpreadForm::ApplySheetFont(TDRVSpreadDLL *Sheet, const QFont &Font)
{
    if (!Sheet)
        return;
    // HeaderFont has to be right before this point, because it is applied together with the cell
    // font. The column width comes last so that it is worked out with the new fonts in place.
    TSheetCommandScope scope(Sheet);
    Sheet->setFont(Font);
    StoreCellFont(Font);
    ApplySheetFonts(Sheet->Model(), Font, HeaderFont);
    SetColWidth(GetBestColWidth(0));
}

void TSpreadForm::SetGridLines(bool On)
{
    // The search goes through all descendants, so sheets on pages not currently shown are switched
    // too.
    for (TDRVSpreadDLL *sheet : findChildren<TDRVSpreadDLL *>()) {
        // Both directions are set together below, so the vertical flag stands for the pair; sheets
        // already in the wanted state are spared a redraw.
        if (sheet->GridShowVert() == On)
            continue;
        sheet->BeginUpdate();
        sheet->SetGridShowVert(On);
        sheet->SetGridShowHoriz(On);
        sheet->EndUpdate();
    }
}

bool TSpreadForm::ColumnsSelected()
{
    TDRVSpreadDLL *sheet = GetActiveSheet();
    // A block of whole columns has no particular row and reports kSheetAll for it. RowsSelected
    // makes the mirrored test on the column.
    return sheet && sheet->HasSelectBlock() && sheet->BlockRow() == kSheetAll;
}

bool TSpreadForm::RowsSelected()
{
    TDRVSpreadDLL *sheet = GetActiveSheet();
    return sheet && sheet->HasSelectBlock() && sheet->BlockCol() == kSheetAll;
}

// ---- Cell kinds ---------------------------------------------------------------------

void TSpreadForm::ApplyCellType(TDRVSpreadDLL *Sheet, int Col, int Row, const TCellType &Type)
{
    // The setters for single cells rely on this null test, so they may be called for a page that
    // has no sheet.
    if (Sheet)
        Sheet->SetCellType(Col, Row, Type);
}

void TSpreadForm::ApplyCellTypeRange(TDRVSpreadDLL *Sheet, int Col, int Row, int Col2, int Row2,
                                     const TCellType &Type)
{
    if (Sheet)
        Sheet->SetCellTypeRange(Col, Row, Col2, Row2, Type);
}

void TSpreadForm::SetEditCell(TDRVSpreadDLL *Sheet, int Col, int Row, int Style, int MaxLength)
{
    ApplyCellType(Sheet, Col, Row, EditCellType(Style, MaxLength));
}

void TSpreadForm::SetEditCells(TDRVSpreadDLL *Sheet, int Col, int Row, int Col2, int Row2, int Style,
                               int MaxLength)
{
    ApplyCellTypeRange(Sheet, Col, Row, Col2, Row2, EditCellType(Style, MaxLength));
}

void TSpreadForm::SetNumberCell(TDRVSpreadDLL *Sheet, int Col, int Row)
{
    // The decimals are those of the window at the time of the call; cells set earlier are not
    // revisited.
    ApplyCellType(Sheet, Col, Row, NumberCellType(Decimals));
}

void TSpreadForm::SetNumberCells(TDRVSpreadDLL *Sheet, int Col, int Row, int Col2, int Row2)
{
    ApplyCellTypeRange(Sheet, Col, Row, Col2, Row2, NumberCellType(Decimals));
}

void TSpreadForm::SetCountCells(TDRVSpreadDLL *Sheet, int Col, int Row, int Col2, int Row2)
{
    ApplyCellTypeRange(Sheet, Col, Row, Col2, Row2, CountCellType());
}

void TSpreadForm::SetComboCell(TDRVSpreadDLL *Sheet, int Col, int Row, const QStringList &Items, bool Editable)
{
    ApplyCellType(Sheet, Col, Row, ComboCellType(Items, Editable));
}

void TSpreadForm::SetComboCells(TDRVSpreadDLL *Sheet, int Col, int Row, int Col2, int Row2,
                                const QStringList &Items, bool Editable)
{
    // One type is built from the items and given to the whole range, so all its cells offer the
    // same list.
    ApplyCellTypeRange(Sheet, Col, Row, Col2, Row2, ComboCellType(Items, Editable));
}

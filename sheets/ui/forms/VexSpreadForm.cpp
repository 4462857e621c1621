/*
 * Adds a show-seconds choice to the sheet window and gives cells their kind by variable type. The
 * choice lives in ShowSeconds, is stored in the settings under the window's key, and also travels
 * as one byte in the desktop stream. Changing it through the dialog does not set the field
 * directly: ChangeFormat pushes an undo item, which reaches the window through TVexHost. The cell
 * setters build a cell type from the current Decimals or ShowSeconds and hand it to the sheet, so
 * they use the values in force at the time of the call.
 */
#include "forms/VexSpreadForm.h"

#include "cells/VexCellTypes.h"
#include "forms/DataFormatDialog.h"
#include "grid/DRVSpreadDLL.h"
#include "interaction/UndoStack.h"
#include "settings/AppSettings.h"
#include "settings/DRVIniFile.h"
#include "sheetform/VexSheetUndoItems.h"
#include "storage/StreamRoutines.h"
#include "base/VexExceptions.h"

#include <QCheckBox>
#include <QSpinBox>

namespace {

// "WindowsInfo" value SettingsKey + this word, directly joined.
const QString ShowSecondsKey = QStringLiteral("ShowSeconds");

} // namespace

// ---- The undo items' view of the window -------------------------------------------

// The sheet window's host, with the seconds choice added.
class TVexSpreadForm::TVexHost : public TVexSheetFormHost
{
public:
    // Runs while the form is still being constructed, so it keeps the reference and calls nothing
    // on the form.
    explicit TVexHost(TVexSpreadForm &form) : m_form(form) {}

    void ShowPage(int page) override { Base().ShowPage(page); }
    TSheetModel *PageModel(int page) override { return Base().PageModel(page); }
    void StoreCellFont(const QFont &font) override { Base().StoreCellFont(font); }
    void ApplyPageFont(int page, const QFont &font) override { Base().ApplyPageFont(page, font); }
    void SaveFont(const QFont &font) override { Base().SaveFont(font); }
    int Decimals() const override { return m_form.Decimals; }
    void SetDecimals(int value) override { Base().SetDecimals(value); }
    void UpdateCellFormats() override { Base().UpdateCellFormats(); }
    // The seconds choice is answered by the window itself, since the base host does not know it;
    // apart from the decimals getter, the other calls are forwarded.
    bool ShowSeconds() const override { return m_form.ShowSeconds; }
    void SetShowSeconds(bool value) override { m_form.SetShowSeconds(value); }

private:
    // Looked up on each call instead of being stored, because the host is created in the form's
    // constructor.
    TSheetFormHost &Base() { return m_form.UndoHost(); }

    TVexSpreadForm &m_form;
};

// ---- Construction -------------------------------------------------------------------

TVexSpreadForm::TVexSpreadForm(QWidget *parent)
    : TSpreadForm(parent)
    , m_vexHost(std::make_unique<TVexHost>(*this))
{
}

// Defined here because the unique_ptr needs the complete TVexHost to delete it, and the header
// only declares that class.
TVexSpreadForm::~TVexSpreadForm() = default;

void TVexSpreadForm::FormCreate()
{
    // The settings key is the class name, known from initialization on.
    ShowSeconds = StoredShowSeconds();
    // The stored choice is already in ShowSeconds here, so the base step runs with it and not with
    // the default false.
    TSpreadForm::FormCreate();
}

// The window owns the host, so the reference must not be used after the window is gone.
TVexSheetFormHost &TVexSpreadForm::VexUndoHost()
{
    return *m_vexHost;
}

// Gives false when there is no settings store, when nothing is stored, and when reading raises an
// EVexError, so opening a window does not fail over this setting.
bool TVexSpreadForm::StoredShowSeconds() const
{
    const TDRVIniFile *store = AppSettings();
    if (!store)
        return false;
    try {
        return store->ReadBool(SettingsNames::WindowsInfoSection, SettingsKey + ShowSecondsKey, false);
    } catch (const EVexError &) {
        return false;
    }
}

void TVexSpreadForm::WriteShowSeconds() const
{
    if (TDRVIniFile *store = AppSettings())
        store->WriteBool(SettingsNames::WindowsInfoSection, SettingsKey + ShowSecondsKey, ShowSeconds);
}

void TVexSpreadForm::SetShowSeconds(bool Value)
{
    // The field is set first because WriteShowSeconds stores the member. No cell is touched here;
    // cells already typed as times keep their kind until their formats are applied again.
    ShowSeconds = Value;
    WriteShowSeconds();
}

// ---- Overrides ----------------------------------------------------------------------

void TVexSpreadForm::SaveSettings()
{
    TSpreadForm::SaveSettings();
    WriteShowSeconds();
}

void TVexSpreadForm::LoadSettings()
{
    TSpreadForm::LoadSettings();
    ShowSeconds = StoredShowSeconds();
}

// The byte must come straight after the base's block, as LoadFromDesktop reads in the same order.
// Swapping the two steps on one side would shift everything read after them.
void TVexSpreadForm::SaveToDesktop(QIODevice &Stream)
{
    TSpreadForm::SaveToDesktop(Stream);
    WriteStreamByte(Stream, ShowSeconds ? 1 : 0);
}

void TVexSpreadForm::LoadFromDesktop(QIODevice &Stream, std::uint16_t Version)
{
    TSpreadForm::LoadFromDesktop(Stream, Version);
    // A nonzero byte counts as true. The byte is read for whatever Version is given, and the
    // choice is not written to the settings here.
    ShowSeconds = ReadStreamByte(Stream) != 0;
}

void TVexSpreadForm::ChangeFormat()
{
    if (!GetActiveSheet())
        return;
    auto *dialog = new TDataFormat(this);
    // Releases the dialog on each way out, the cancel return and an exception included.
    // deleteLater leaves the actual deletion to the event loop.
    struct TRelease
    {
        TDataFormat *Dialog;
        ~TRelease() { Dialog->deleteLater(); }
    } release{dialog};
    dialog->initialize();
    dialog->DecimalEdit->setValue(Decimals);
    dialog->InclSeconds->setChecked(ShowSeconds);
    if (dialog->exec() != QDialog::Accepted)
        return;
    // The chosen values go into the item and not into Decimals or ShowSeconds, so a refused push
    // leaves both fields as this method found them.
    auto item = std::make_unique<TSSVexFormatChangeUndoItem>(*m_vexHost, GetUndoPage(), dialog->DecimalEdit->value(),
                                                             dialog->InclSeconds->isChecked());
    if (!UndoStack()->Push(std::move(item), true))
        ShowUndoStackFull(*UndoStack());
}

// ---- Cell kinds by variable type ----------------------------------------------------

namespace {

// The null check sits here and in ApplyBlock, so the public setters can pass their sheet on
// unchecked.
void ApplyOne(TDRVSpreadDLL *sheet, int col, int row, const TCellType &type)
{
    if (sheet)
        sheet->SetCellType(col, row, type);
}

void ApplyBlock(TDRVSpreadDLL *sheet, int col, int row, int col2, int row2, const TCellType &type)
{
    if (sheet)
        sheet->SetCellTypeRange(col, row, col2, row2, type);
}

} // namespace

// Decimals is read now and becomes part of the cell type, so a later change of the decimals needs
// the setter to be called again.
void TVexSpreadForm::SetAngleCell(TDRVSpreadDLL *Sheet, int Col, int Row, double Maximum)
{
    ApplyOne(Sheet, Col, Row, AngleCellType(Decimals, Maximum));
}

void TVexSpreadForm::SetAngleCells(TDRVSpreadDLL *Sheet, int Col, int Row, int Col2, int Row2, double Maximum)
{
    ApplyBlock(Sheet, Col, Row, Col2, Row2, AngleCellType(Decimals, Maximum));
}

void TVexSpreadForm::SetVarTypeCell(TDRVSpreadDLL *Sheet, int Col, int Row)
{
    ApplyOne(Sheet, Col, Row, VarTypeCellType());
}

void TVexSpreadForm::SetDateCell(TDRVSpreadDLL *Sheet, int Col, int Row)
{
    ApplyOne(Sheet, Col, Row, DateCellType());
}

void TVexSpreadForm::SetDateCells(TDRVSpreadDLL *Sheet, int Col, int Row, int Col2, int Row2)
{
    ApplyBlock(Sheet, Col, Row, Col2, Row2, DateCellType());
}

void TVexSpreadForm::SetTimeCell(TDRVSpreadDLL *Sheet, int Col, int Row)
{
    ApplyOne(Sheet, Col, Row, TimeCellType(ShowSeconds));
}

// The block is given by its first and last column and row; ShowSeconds is read once for the whole
// block.
void TVexSpreadForm::SetTimeCells(TDRVSpreadDLL *Sheet, int Col, int Row, int Col2, int Row2)
{
    ApplyBlock(Sheet, Col, Row, Col2, Row2, TimeCellType(ShowSeconds));
}

void TVexSpreadForm::SetWeekdayCell(TDRVSpreadDLL *Sheet, int Col, int Row)
{
    ApplyOne(Sheet, Col, Row, WeekdayCellType());
}

void TVexSpreadForm::SetWeekdayCells(TDRVSpreadDLL *Sheet, int Col, int Row, int Col2, int Row2)
{
    ApplyBlock(Sheet, Col, Row, Col2, Row2, WeekdayCellType());
}

void TVexSpreadForm::SetMonthCell(TDRVSpreadDLL *Sheet, int Col, int Row)
{
    ApplyOne(Sheet, Col, Row, MonthCellType());
}

void TVexSpreadForm::SetMonthCells(TDRVSpreadDLL *Sheet, int Col, int Row, int Col2, int Row2)
{
    ApplyBlock(Sheet, Col, Row, Col2, Row2, MonthCellType());
}

void TVexSpreadForm::SetWeekCell(TDRVSpreadDLL *Sheet, int Col, int Row)
{
    ApplyOne(Sheet, Col, Row, WeekCellType());
}

void TVexSpreadForm::SetWeekCells(TDRVSpreadDLL *Sheet, int Col, int Row, int Col2, int Row2)
{
    ApplyBlock(Sheet, Col, Row, Col2, Row2, WeekCellType());
}

void TVexSpreadForm::SetDayOfYearCell(TDRVSpreadDLL *Sheet, int Col, int Row)
{
    ApplyOne(Sheet, Col, Row, DayOfYearCellType());
}

void TVexSpreadForm::SetDayOfYearCells(TDRVSpreadDLL *Sheet, int Col, int Row, int Col2, int Row2)
{
    ApplyBlock(Sheet, Col, Row, Col2, Row2, DayOfYearCellType());
}

void TVexSpreadForm::SetCompassCell(TDRVSpreadDLL *Sheet, int Col, int Row)
{
    ApplyOne(Sheet, Col, Row, CompassCellType());
}

void TVexSpreadForm::SetCompassCells(TDRVSpreadDLL *Sheet, int Col, int Row, int Col2, int Row2)
{
    ApplyBlock(Sheet, Col, Row, Col2, Row2, CompassCellType());
}

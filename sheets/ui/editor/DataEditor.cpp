/*
 * Shows the variables of a data set as columns and its cases as rows of a spreadsheet, and carries
 * cell edits back through undo items. UpdateSheet sizes the grid; SheetQueryData then loads the
 * rows, called by the sheet in virtual mode and by UpdateSheet itself otherwise. An edit arrives
 * in SheetChange, which runs an undo item that reaches the window through TEditorHost, and then
 * reloads the cell. FormCreate has to set HeaderRows before the window is shown, and LabelsChanged
 * carries a changed label list from an edit to the next cell load.
 */
#include "editor/DataEditor.h"

#include "cells/SheetCellTypes.h"
#include "cells/VexCellTypes.h"
#include "datasheet/DataSheet.h"
#include "dataset/DataSetEditorSignals.h"
#include "dataset/DataSetNotifier.h"
#include "dataset/VexDataSet.h"
#include "editing/DataEditorHost.h"
#include "editing/DataEditorUndoItems.h"
#include "editing/EditorCellCodec.h"
#include "grid/DRVSpreadDLL.h"
#include "interaction/BusyState.h"
#include "interaction/CommandGuard.h"
#include "interaction/HelpService.h"
#include "interaction/StatusCtrls.h"
#include "interaction/UndoStack.h"
#include "interaction/UserInterface.h"
#include "prefs/GlobalPrefs.h"
#include "sheetform/VexSheetUndoItems.h"
#include "status/StatusWindow.h"
#include "variables/VariableServices.h"
#include "variables/VexGroup.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QTimer>

#include <algorithm>

// Points to the editor shown last. FormShow sets it; formDestroy and the destructor clear it only
// if it still points to their own window, so closing an older editor leaves a newer one
// registered.
TDataEditor *DataEditor = nullptr;

namespace {

constexpr int kFormTag = 52000;
constexpr int kHelpContext = 65001;
constexpr int kFirstColWidth = 9;
// At 100 ms a step, a held arrow key adds at most ten rows or columns a second.
constexpr int kGrowthDelayMs = 100;
constexpr int kVirtualOverlap = 100;
// The grid's show position that only brings a cell into view.
constexpr int kShowInView = 9;
const QString PrintJobTitle = QStringLiteral("Vexlor Data Editor");

// Falls back to the default services when there is no data set or it has no services of its own,
// so callers get valid formats in both cases.
const FormatSettings &FormatsOf(const TVex2Dat *DataSet)
{
    if (DataSet && DataSet->VariableServices())
        return DataSet->VariableServices()->formats();
    return DefaultVariableServices().formats();
}

DataSheet::TKeyModifier ModifierOf(Qt::KeyboardModifiers Modifiers)
{
    // The keypad flag is masked off, so Home on the numeric keypad counts as plain Home.
    // Combinations such as Ctrl+Shift match none of the single tests below and end up as Other.
    const Qt::KeyboardModifiers relevant = Modifiers & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier
                                                        | Qt::MetaModifier);
    if (relevant == Qt::NoModifier)
        return DataSheet::TKeyModifier::None;
    if (relevant == Qt::ControlModifier)
        return DataSheet::TKeyModifier::Ctrl;
    if (relevant == Qt::ShiftModifier)
        return DataSheet::TKeyModifier::Shift;
    return DataSheet::TKeyModifier::Other;
}

// The redraw lock of the sheet for a scope.
class TSheetUpdate
{
public:
    explicit TSheetUpdate(TDRVSpreadDLL *Sheet) : m_sheet(Sheet) { m_sheet->BeginUpdate(); }
    ~TSheetUpdate() { m_sheet->EndUpdate(); }
    // A copy would call EndUpdate a second time for one BeginUpdate.
    TSheetUpdate(const TSheetUpdate &) = delete;
    TSheetUpdate &operator=(const TSheetUpdate &) = delete;

private:
    TDRVSpreadDLL *m_sheet;
};

// Pairs StartWait with StopWait even when an exception leaves the scope. Scopes nest: FormShow
// holds one while SetColWidth, reached through ApplyColumnWidths, opens another.
class TBusyScope
{
public:
    TBusyScope() { StartWait(); }
    ~TBusyScope() { StopWait(); }
    TBusyScope(const TBusyScope &) = delete;
    TBusyScope &operator=(const TBusyScope &) = delete;
};

} // namespace

// ---- What the undo items see of the editor ---------------------------------------

class TDataEditor::TEditorHost final : public TDataEditorHost
{
public:
    explicit TEditorHost(TDataEditor &Form) : m_form(Form) {}

    // TSheetFormHost: as the sheet window's own.
    void ShowPage(int page) override { m_form.VexUndoHost().ShowPage(page); }
    TSheetModel *PageModel(int page) override { return m_form.VexUndoHost().PageModel(page); }
    void StoreCellFont(const QFont &font) override { m_form.VexUndoHost().StoreCellFont(font); }
    void ApplyPageFont(int page, const QFont &font) override { m_form.VexUndoHost().ApplyPageFont(page, font); }
    void SaveFont(const QFont &font) override { m_form.VexUndoHost().SaveFont(font); }
    int Decimals() const override { return m_form.Decimals; }
    void SetDecimals(int value) override { m_form.VexUndoHost().SetDecimals(value); }
    void UpdateCellFormats() override { m_form.UpdateCellFormats(); }

    TVex2Dat *EditorDataSet() const override { return m_form.m_dataSet; }
    int HeaderRows() const override { return m_form.HeaderRows; }
    bool Pasting() const override { return m_form.Pasting; }
    void UpdateSheet() override { m_form.UpdateSheet(); }
    void LoadCell(int Row, int Col) override { m_form.LoadCell(Row, Col); }
    void SetVariableCellTypes(int Col, int Row, int LastRow) override
    {
        // The interface passes the column first, the window's method takes the row first. Giving
        // Col as the last column too keeps the change to a single column.
        m_form.SetVariableCellType(Row, Col, LastRow, Col);
    }
    void SetRowHeaderWidth() override { m_form.SetRowHeaderWidth(); }
    void UpdateStatusInfo() override { m_form.RefreshStatusWindow(); }
    void ClearUndoStack() override
    {
        if (m_form.UndoStack())
            m_form.UndoStack()->Clear();
    }
    int SheetRowCount() const override { return m_form.SheetRowCount(); }
    void SetSheetRowCount(int Rows) override { m_form.SetSheetRows(Rows); }
    int SheetColCount() const override { return m_form.Sheet->GetMaxCols(); }
    void SetSheetColCount(int Cols) override { m_form.Sheet->SetMaxCols(Cols); }
    void ShowCell(int Col, int Row, TShowPosition Position) override
    {
        m_form.Sheet->Model().ShowCell(Col, Row, Position);
    }
    void GoToCell(int Col, int Row) override { m_form.goToCell(Col, Row); }
    std::optional<TCellRange> SelectionBlock() const override
    {
        // Without a selected block the result is empty; the active cell is not put in its place.
        if (!m_form.Sheet->HasSelectBlock())
            return std::nullopt;
        return m_form.Sheet->Model().SelectBlock();
    }
    QString CellValueText(int Col, int Row) const override { return m_form.Sheet->GetValue(Col, Row); }
    QString CellShownText(int Col, int Row) const override { return m_form.Sheet->GetData(Col, Row); }

private:
    // The window owns this host through m_editorHost, so the reference holds as long as the host
    // exists. Code that keeps the host must not outlive the window.
    TDataEditor &m_form;
};

// ---- Construction ------------------------------------------------------------------

TDataEditor::TDataEditor(TVex2Dat *DataSet, QWidget *parent) : TVexSpreadForm(parent), m_dataSet(DataSet)
{
    setObjectName(QStringLiteral("DataEditor"));
    setWindowTitle(QStringLiteral("Data Editor"));
    setToolTip(QStringLiteral("Data editor"));
    setProperty("Tag", kFormTag);
    // Made before the sheet's handlers are set, because SheetChange dereferences it for every undo
    // item.
    m_editorHost = std::make_unique<TEditorHost>(*this);

    Sheet = new TDRVSpreadDLL(this);
    Sheet->setObjectName(QStringLiteral("Sheet"));
    Sheet->SetColHeaderDisplay(2);
    Sheet->SetRowHeaderDisplay(1);
    Sheet->SetGrayAreaBackColor(clSilver);
    setWidget(Sheet);

    DelayTimer = new QTimer(this);
    DelayTimer->setObjectName(QStringLiteral("DelayTimer"));
    DelayTimer->setSingleShot(true);
    DelayTimer->setInterval(kGrowthDelayMs);

    // Of the sheet's handlers, only this one goes through RunCommand. The sheet passes column and
    // row by reference, but SheetChange takes copies, so the handling of an edit cannot alter the
    // sheet's values.
    Sheet->OnChange = [this](TDRVSpreadDLL *, int &Col, int &Row) { RunCommand([&] { SheetChange(Col, Row); }); };
    Sheet->OnEditError = [this](TDRVSpreadDLL *, int &Col, int &Row, int &Code) { SheetEditError(Col, Row, Code); };
    // RowsLoaded is an output: SheetQueryData sets it to tell the sheet how many rows were served.
    Sheet->OnQueryData = [this](TDRVSpreadDLL *, int &Row, int &RowsNeeded, int &RowsLoaded, int, int, int) {
        SheetQueryData(Row, RowsNeeded, RowsLoaded);
    };
    Sheet->OnColWidthChange = [this](TDRVSpreadDLL *, int &Col1, int &Col2) { SheetColWidthChange(Col1, Col2); };
    Sheet->OnRowHeightChange = [this](TDRVSpreadDLL *, int &Row1, int &Row2) { SheetRowHeightChange(Row1, Row2); };

    BuildPopupMenu();

    // WM_REFRESHDATA: fills and blank-row removals re-read by every window.
    m_refreshConnection = connect(&DataSetNotifier(), &TDataSetNotifier::WM_REFRESHDATA, this,
                                  [this] { WMRefreshData(); });
    // Only the removal signal depends on the data set, so SetDataSet repeats this step, while the
    // refresh connection above stays until formDestroy.
    ConnectDataSet();
}

void TDataEditor::BuildPopupMenu()
{
    PopupMenu = new QMenu(this);
    PopupMenu->setObjectName(QStringLiteral("PopupMenu"));
    // The command is copied into the slot, since the parameter itself is gone when add returns.
    // The returned action is kept for SaveData1 alone, which FormActivate disables for a read-only
    // data set.
    auto add = [this](const char *Name, const QString &Text, std::function<void()> Command) {
        QAction *action = PopupMenu->addAction(Text);
        action->setObjectName(QString::fromLatin1(Name));
        connect(action, &QAction::triggered, this, [Command] { RunCommand(Command); });
        return action;
    };
    SaveData1 = add("SaveData1", QStringLiteral("&Save Data"), [this] { Save(); });
    add("Print1", QStringLiteral("&Print..."), [this] { Print(); });
    PopupMenu->addSeparator();
    add("Cut1", QStringLiteral("Cu&t"), [this] { CutToClipboard(); });
    add("Copy1", QStringLiteral("&Copy"), [this] { CopyToClipboard(); });
    add("Paste1", QStringLiteral("&Paste"), [this] { PasteFromClipboard(); });
    add("Delete1", QStringLiteral("&Delete"), [this] { ClearSelection(); });
    PopupMenu->addSeparator();
    add("InsertRowColumn1", QStringLiteral("&Insert Row/Column..."), [this] { InsertRowsCols(); });
    add("DeleteRowColumn1", QStringLiteral("D&elete Row/Column..."), [this] { DeleteRowsCols(); });
    add("ChangeVariableType1", QStringLiteral("C&hange Variable Type..."),
        [this] { ChangeVarType(Sheet->ActiveCol(), 0); });
    add("Frequencymode1", QStringLiteral("&Frequency mode..."), [this] { EditFrequencies(); });
    Sheet->setContextMenuPolicy(Qt::CustomContextMenu);
    // The position comes in the sheet's own coordinates, while popup() expects screen coordinates.
    connect(Sheet, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &Pos) { PopupMenu->popup(Sheet->mapToGlobal(Pos)); });
}

TDataEditor::~TDataEditor()
{
    if (DataEditor == this)
        DataEditor = nullptr;
}

TDataEditorHost &TDataEditor::EditorHost()
{
    return *m_editorHost;
}

void TDataEditor::FormCreate()
{
    TVexSpreadForm::FormCreate();
    // Virtual mode goes on first, because VSetMax is the row call that belongs to it, as in
    // SetSheetRows. The ten columns are only a start value: UpdateSheet later sets the number of
    // variables, at least one.
    Sheet->SetVirtualMode(true);
    Sheet->VSetMax(DataSheet::HeaderRows + DataSheet::MinCaseRows);
    Sheet->SetMaxCols(10);
    Sheet->SetColWidth(1, kFirstColWidth);
    HeaderRows = DataSheet::HeaderRows;
    LabelsChanged = false;
}

void TDataEditor::formDestroy()
{
    // The teardown below runs once; a repeated call goes straight to the base and does not remove
    // blank rows again.
    if (m_destroying) {
        TVexSpreadForm::formDestroy();
        return;
    }
    m_destroying = true;
    // Both connections are cut before the blank rows are removed. Otherwise the removal could call
    // back into CasesRemovedOutside or WMRefreshData and reload a sheet that is about to go.
    disconnect(m_removalConnection);
    disconnect(m_refreshConnection);
    DelayTimer->stop();
    // The base closes only once no operation runs (a close asked for while
    // busy waits for the busy state to end), so the blank rows are removed
    // after a running fill, sort or replace, never under it.
    if (m_dataSet && !(StatusCtrls && StatusCtrls->ClosingAll)) {
        // An abort asked for by a close during an operation that has ended
        // since is stale: it must not cut the removal short.
        if (StatusCtrls && WaitCount() == 0)
            StatusCtrls->SetAbortRequested(false);
        RunCommand([this] {
            TBusyScope busy;
            m_dataSet->RemoveBlankRows();
        });
    }
    TVexSpreadForm::formDestroy();
    RefreshStatusWindow();
    if (DataEditor == this)
        DataEditor = nullptr;
}

// ---- Data set --------------------------------------------------------------------

void TDataEditor::SetDataSet(TVex2Dat *Value)
{
    // Setting the same data set again does not even reload the sheet; Refresh does that.
    if (Value == m_dataSet)
        return;
    // The items address variables and cases of the data set they were made on.
    if (UndoStack())
        UndoStack()->Clear();
    m_dataSet = Value;
    ConnectDataSet();
    // A hidden window is not loaded here, because FormShow fills the sheet through InitSheet when
    // the window appears.
    if (Initialized() && isVisible())
        UpdateSheet();
}

void TDataEditor::ConnectDataSet()
{
    // The old link is cut first, so that cases removed from the previous data set no longer clear
    // the undo stack. Without a new data set the window stays unconnected.
    disconnect(m_removalConnection);
    if (m_dataSet)
        m_removalConnection = connect(&m_dataSet->EditorSignals(), &TDataSetEditorSignals::CasesRemoved, this,
                                      [this] { CasesRemovedOutside(); });
}

void TDataEditor::CasesRemovedOutside()
{
    // Blank-row removal (before analyses, graphs, saving and export) deletes
    // cases the items know by number: undoing them afterwards would hit other
    // cases, so nothing made before it can be undone.
    if (UndoStack())
        UndoStack()->Clear();
}

void TDataEditor::WMRefreshData()
{
    // The notifier is shared by the windows, so its signal can arrive before this one is
    // initialized or while it is being torn down. Both cases are ignored.
    if (!m_destroying && Initialized())
        UpdateSheet();
}

// ---- Layout ----------------------------------------------------------------------

int TDataEditor::SheetRowCount() const
{
    return Sheet->MaxRows();
}

void TDataEditor::SetSheetRows(int Rows)
{
    if (Sheet->VirtualMode())
        Sheet->VSetMax(Rows);
    else
        Sheet->SetMaxRows(Rows);
}

void TDataEditor::UpdateSheet()
{
    // A missing data set counts as one without cases, and the sheet still keeps one column. The
    // sizes and formats are set before any row is loaded, since loading fills the cells of that
    // layout.
    const std::int32_t cases = m_dataSet ? m_dataSet->GetCaseCount() : 0;
    SetSheetRows(DataSheet::SheetRowCount(cases));
    Sheet->SetMaxCols(std::max(1, m_dataSet ? m_dataSet->GetVariableCount() : 0));
    Sheet->Model().SetFormat(TSheetFormat::FromSettings(FormatsOf(m_dataSet)));
    if (Sheet->VirtualMode()) {
        Sheet->VRefreshBuffer();
    } else {
        int row = 1;
        // The sum is made in 64 bits, because a case count near the 32-bit limit plus the header
        // rows would overflow an int, and is then capped at the sheet's rows. Without cases it
        // equals HeaderRows, and SheetQueryData writes just the header.
        int needed = int(std::min<std::int64_t>(std::int64_t(cases) + HeaderRows, Sheet->MaxRows()));
        int loaded = 0;
        SheetQueryData(row, needed, loaded);
    }
    RefreshStatusWindow();
}

void TDataEditor::Refresh()
{
    UpdateSheet();
}

void TDataEditor::UpdateCellFormats()
{
    // Decimals and ShowSeconds take effect when TRowLoader fills a cell, so a changed format needs
    // the rows loaded again.
    UpdateSheet();
}

// Writes the name and type rows from the data set. SheetChange and SheetEditError also rely on
// this to put back the proper text after an empty or refused entry in the header.
void TDataEditor::WriteHeaderRows(TDRVSpreadDLL *ASheet)
{
    if (!ASheet)
        return;
    // Back and text from one palette, the window's: a palette change reaches
    // the window before its sheet, and the sheet's palette may still be the
    // old one here (light text left on a light face, dark on a dark one).
    const QColor back = WinColorToQColor(clBtnFace, palette());
    const QColor text = WinColorToQColor(clBtnText, palette());
    TSheetModel &model = ASheet->Model();
    model.SetCellTypeRange(-1, DataSheet::NameRow, -1, DataSheet::NameRow,
                           EditCellType(0, EditorNameMaxLength));
    model.SetColorRange(-1, DataSheet::NameRow, -1, DataSheet::NameRow, back, text);
    model.SetCellTypeRange(-1, DataSheet::TypeRow, -1, DataSheet::TypeRow, VarTypeCellType());
    model.SetColorRange(-1, DataSheet::TypeRow, -1, DataSheet::TypeRow, back, text);
    DataSheet::TRowLoader(model, m_dataSet, Decimals, ShowSeconds).WriteHeaderTexts();
}

void TDataEditor::LoadCell(int Row, int Col)
{
    // A label added or dropped by the last edit reaches the drop-downs of the
    // whole column first.
    if (LabelsChanged)
        SetVariableCellType(Row, Col, -1, -1);
    // The parameters here are row then column, the reverse of the sheet's own calls such as
    // GetData and SetActiveCell. Both are ints, so a mix-up compiles without complaint.
    DataSheet::TRowLoader(Sheet->Model(), m_dataSet, Decimals, ShowSeconds).LoadCell(Row, Col);
}

void TDataEditor::SetVariableCellType(int Row, int Col, int LastRow, int LastCol)
{
    DataSheet::TRowLoader(Sheet->Model(), m_dataSet, Decimals, ShowSeconds)
        .SetVariableCellType(Row, Col, LastRow, LastCol, LabelsChanged);
    // The flag is dropped only if the column is a TVexGroup, the kind of variable that has labels.
    // For any other column it stays set and waits for the next group cell to be loaded.
    if (LabelsChanged && m_dataSet && dynamic_cast<const TVexGroup *>(m_dataSet->GetVariable(Col)))
        LabelsChanged = false;
}

// Serves one request for rows. The last row is Row + RowsNeeded - 1, so Row 101 with 50 rows
// needed loads 101 to 150. The header is rewritten on each request, and a request from row 1 for
// no more than HeaderRows rows ends there.
void TDataEditor::SheetQueryData(int &Row, int &RowsNeeded, int &RowsLoaded)
{
    WriteHeaderRows(Sheet);
    if (Row > HeaderRows || RowsNeeded > HeaderRows) {
        const int last = Row + RowsNeeded - 1;
        const bool virtualMode = Sheet->VirtualMode();
        // Progress is shown only in plain mode, where one call loads the whole sheet; in virtual
        // mode the sheet asks for its rows as it needs them.
        if (!virtualMode && StatusCtrls) {
            StatusCtrls->PushMessage(QStringLiteral("Loading data into editor..."));
            StatusCtrls->SetTotal(last - Row);
        }
        try {
            DataSheet::TRowLoader loader(Sheet->Model(), m_dataSet, Decimals, ShowSeconds);
            for (int i = Row; i <= last; ++i) {
                // Rows are loaded one at a time so that the progress can move on at each row
                // number divisible by 100.
                loader.LoadRows(i, i);
                if (!virtualMode && StatusCtrls && i % 100 == 0)
                    StatusCtrls->StepBy(100);
            }
        } catch (...) {
            // The pushed message has to be popped on failure too, or it would remain after the
            // load has ended. The exception then goes on to the caller.
            if (!virtualMode && StatusCtrls) {
                StatusCtrls->PopMessage();
                StatusCtrls->ResetProgress();
            }
            throw;
        }
        if (!virtualMode && StatusCtrls) {
            StatusCtrls->PopMessage();
            StatusCtrls->ResetProgress();
        }
    }
    // The whole request is reported as served, also when only the header was written.
    RowsLoaded = RowsNeeded;
}

void TDataEditor::SetRowHeaderWidth()
{
    // Column 0 is the row header. Its width is worked out from the case count, so it has to be set
    // again when that count changes.
    Sheet->SetColWidth(0, DataSheet::RowHeaderWidth(m_dataSet ? m_dataSet->GetCaseCount() : 0));
}

void TDataEditor::InitSheet()
{
    TSpreadForm::InitSheet(Sheet);
    Sheet->SetRowsFrozen(HeaderRows);
    Sheet->SetRowHeaderDisplay(0);
    Sheet->SetColsFrozen(0);
    if (Sheet->VirtualMode())
        Sheet->SetVirtualOverlap(kVirtualOverlap);
    UpdateSheet();
    Sheet->Model().SetCellTypeRange(-1, DataSheet::TypeRow, -1, DataSheet::TypeRow,
                                    EditCellType(0, EditorNameMaxLength));
    Sheet->SetColor(-1, DataSheet::TypeRow, clBtnFace, clBtnText);
    // Grid lines are on when there are no preferences to ask.
    const bool lines = GlobalPrefs() ? GlobalPrefs()->GetGridDataEditor() : true;
    Sheet->SetGridShowHoriz(lines);
    Sheet->SetGridShowVert(lines);
    Sheet->SetEditEnterAction(2);
    Sheet->SetBool(21, true);
    Sheet->SetEditModeReplace(true);
    Sheet->SetProcessTab(true);
}

void TDataEditor::ApplyColumnWidths()
{
    // The loop stops at the first variable that has a name. If none has one, or there is no data
    // set, the columns get double width: a best width of 8 becomes 16.
    bool named = false;
    for (int j = 1; m_dataSet && j <= m_dataSet->GetVariableCount() && !named; ++j)
        named = !m_dataSet->GetVarName(j).isEmpty();
    const double best = GetBestColWidth(0);
    SetColWidth(named ? best : 2 * best);
    // Column 1 needs its own call because SetColWidth starts at column 2.
    SetFirstColWidth(GetColWidth());
}

// ---- Window life -------------------------------------------------------------------

void TDataEditor::FormShow()
{
    DataEditor = this;
    Sheet->SetMaxCols(std::max(1, m_dataSet ? m_dataSet->GetVariableCount() : 0));
    TVexSpreadForm::FormShow();
    {
        // The inner block ends the redraw lock and the busy state before the cell colours are read
        // and the first cell is made active.
        TBusyScope busy;
        TSheetUpdate update(Sheet);
        InitSheet();
        WriteHeaderRows(Sheet);
        // The buffer is filled before ApplyColumnWidths, whose best width is measured from the
        // text in the cells.
        if (Sheet->VirtualMode())
            Sheet->VRefreshBuffer();
        Sheet->SetRowsFrozen(0);
        ApplyColumnWidths();
        Sheet->SetRowsFrozen(HeaderRows);
        SetRowHeaderWidth();
    }
    if (m_dataSet) {
        PrintTitle = m_dataSet->GetTitle();
        PrintFileName = m_dataSet->GetFileName();
    }
    PrintJobName = PrintJobTitle;
    Sheet->GetColor(1, HeaderRows + 1, CellBackColor, CellForeColor);
    // Starts on the first case of the first variable, just below the header rows.
    Sheet->SetActiveCell(1, HeaderRows + 1);
}

void TDataEditor::FormResize()
{
    TVexSpreadForm::FormResize();
}

void TDataEditor::FormActivate()
{
    TVexSpreadForm::FormActivate();
    SaveData1->setEnabled(!(m_dataSet && m_dataSet->GetReadOnly()));
}

bool TDataEditor::FormCloseQuery()
{
    Sheet->SetEditMode(false);
    // A running operation is asked to stop by the base, which closes the
    // window once the busy state has ended.
    return true;
}

void TDataEditor::EndEdit()
{
    Sheet->SetEditMode(false);
    if (StatusCtrls)
        StatusCtrls->Idle();
}

void TDataEditor::goToCell(int Col, int Row)
{
    Sheet->SetActiveCell(Col, Row);
    Sheet->ShowActiveCell(kShowInView);
}

void TDataEditor::changeEvent(QEvent *event)
{
    TVexSpreadForm::changeEvent(event);
    // Palette events can also reach a window that is not yet initialized or is closing, and
    // ColorChanged would then write into its sheet.
    if (event->type() == QEvent::PaletteChange && Initialized() && !m_destroying)
        ColorChanged();
}

void TDataEditor::ColorChanged()
{
    const TColor color = ColorToRGB(clBtnFace, palette());
    // The header text too, in the theme's text colour, so that it reads on a dark face.
    Sheet->SetShadowColor(color, ColorToRGB(clBtnText, palette()), SpreadNoColor, SpreadNoColor);
    Sheet->SetGrayAreaBackColor(color);
    // The header cells hold explicit colours worked out from the palette, so the sheet's shadow
    // colour alone would leave them in the old theme.
    WriteHeaderRows(Sheet);
}

// ---- Modified state --------------------------------------------------------------

bool TDataEditor::GetModified()
{
    return m_dataSet && m_dataSet->IsModified();
}

void TDataEditor::SetModified(bool Value)
{
    if (!m_dataSet)
        return;
    // The window's saved state, not the data set's undo counter: stepping
    // the counter down here would leave a saved data set marked modified
    // (or a modified one clean).
    if (Value)
        m_dataSet->StepModified(true);
    else
        m_dataSet->ClearModified();
}

// ---- Sheet window operations -----------------------------------------------------

TDRVSpreadDLL *TDataEditor::GetActiveSheet()
{
    return Sheet;
}

TDRVSpreadDLL *TDataEditor::GetPageSheet(int)
{
    // The editor has a single sheet, so the page number plays no part.
    return GetActiveSheet();
}

double TDataEditor::GetColWidth()
{
    return ColWidth;
}

double TDataEditor::GetFirstColWidth()
{
    return FirstColWidth;
}

void TDataEditor::SetColWidth(double Width)
{
    TBusyScope busy;
    TSheetUpdate update(Sheet);
    for (int col = 2; col <= Sheet->GetMaxCols(); ++col)
        Sheet->SetColWidth(col, Width);
    // GetColWidth returns this stored value, not the sheet's. A single column dragged to another
    // width without Shift therefore does not change it.
    ColWidth = Width;
}

void TDataEditor::SetFirstColWidth(double Width)
{
    Sheet->SetColWidth(1, Width);
    FirstColWidth = Width;
}

double TDataEditor::GetBestColWidth(int)
{
    // Gathers the counts and three measuring callbacks into the sheet, so that BestColWidth can
    // calculate without knowing the widget. The page argument is ignored, and a missing data set
    // gives counts of 0.
    DataSheet::TBestWidthInput input;
    input.FirstColWidth = Sheet->GetColWidth(1);
    input.VarCount = m_dataSet ? m_dataSet->GetVariableCount() : 0;
    input.CaseCount = m_dataSet ? m_dataSet->GetCaseCount() : 0;
    input.SheetPixelWidth = Sheet->width();
    input.TextWidth = [this](int Col, int Row) { return Sheet->GetMaxTextCellWidth(Col, Row); };
    input.ToPixels = [this](double Width) { return Sheet->ColWidthToLogUnits(Width); };
    input.FromPixels = [this](int Pixels) { return Sheet->LogUnitsToColWidth(Pixels); };
    return DataSheet::BestColWidth(input);
}

void TDataEditor::SheetColWidthChange(int Col1, int Col2)
{
    for (int col = Col1; col <= Col2; ++col) {
        // A column cannot be dragged shut: a width of 0.4 is raised to 1. With Shift held, the
        // width of Col1, after this correction, goes to every column from 2 on.
        if (Sheet->GetColWidth(col) < 1)
            Sheet->SetColWidth(col, 1);
    }
    if (QApplication::keyboardModifiers() & Qt::ShiftModifier)
        SetColWidth(Sheet->GetColWidth(Col1));
}

void TDataEditor::SheetRowHeightChange(int Row1, int Row2)
{
    for (int row = Row1; row <= Row2; ++row) {
        // Rows have the same lower limit of 1 as columns, and Shift passes the corrected height of
        // Row1 on to SetRowHeights.
        if (Sheet->GetRowHeight(row) < 1)
            Sheet->SetRowHeight(row, 1);
    }
    if (QApplication::keyboardModifiers() & Qt::ShiftModifier)
        TSpreadForm::SetRowHeights(Sheet->GetRowHeight(Row1));
}

// ---- Editing ---------------------------------------------------------------------

void TDataEditor::SheetChange(int Col, int Row)
{
    if (!m_dataSet)
        return;
    if (Row == DataSheet::TypeRow && Sheet->GetData(Col, Row).isEmpty()) {
        // Nothing is recorded; the cell shows the variable's type again.
        WriteHeaderRows(Sheet);
        return;
    }
    const auto *group = dynamic_cast<const TVexGroup *>(m_dataSet->GetVariable(Col));
    // The count before the edit is compared with the one after it. Going from 3 labels to 4 sets
    // LabelsChanged, and the LoadCell call at the end then renews the column's drop-downs. A
    // variable that is no group counts as 0, so one that the edit turns into a group with labels
    // is noticed as well.
    const int labelsBefore = group ? group->GetLabelCount() : 0;
    auto item = std::make_unique<TSSChangeCellUndoItem>(*m_editorHost, GetUndoPage(), Col, Row);
    // While pasting, the item is executed directly and discarded, so the single cell leaves no
    // entry of its own on the undo stack.
    if (Pasting) {
        item->Execute();
    } else if (!UndoStack()->Push(std::move(item), true)) {
        ShowUndoStackFull(*UndoStack());
    }
    // The item may have changed the variable (a type change makes a new one).
    group = dynamic_cast<const TVexGroup *>(m_dataSet->GetVariable(Col));
    if (group && group->GetLabelCount() != labelsBefore)
        LabelsChanged = true;
    const int rows = SheetRowCount();
    // Keeps a spare row below the edit: in a sheet of 50 rows, an edit in row 49 or 50 makes it
    // 51.
    if (Row >= rows - 1)
        SetSheetRows(rows + 1);
    // Reloading shows the value as the data set now holds it, in the variable's format, instead of
    // the text as typed.
    if (Row > HeaderRows)
        LoadCell(Row, Col);
}

void TDataEditor::SheetEditError(int Col, int Row, int Code)
{
    const TCellKind kind = Sheet->GetCellType(Col, Row).Kind;
    // ResolveEditError makes the decision from the error code, the kind of cell, its text and the
    // formats; the switch below only carries it out.
    const DataSheet::TEditErrorAction action =
        DataSheet::ResolveEditError(Code, kind, Sheet->GetData(Col, Row), FormatsOf(m_dataSet));
    switch (action.Kind) {
    case DataSheet::TEditErrorAction::Ignore: break;
    case DataSheet::TEditErrorAction::ReadOnly:
        QApplication::beep();
        UserInterface().setStatusText(QString::fromLatin1(DataSheet::ReadOnlyText));
        break;
    case DataSheet::TEditErrorAction::Reformat: Sheet->SetData(Col, Row, action.Text); break;
    case DataSheet::TEditErrorAction::Reject:
        // The refused text is dropped: the cell shows what the data set holds
        // (empty for a missing value), so a typing error never erases a value.
        if (Row > HeaderRows)
            LoadCell(Row, Col);
        else
            WriteHeaderRows(Sheet);
        QApplication::beep();
        UserInterface().setStatusText(QString::fromLatin1(DataSheet::InvalidDataText));
        break;
    }
}

// ---- Keyboard --------------------------------------------------------------------

void TDataEditor::FormKeyDown(QKeyEvent *Event)
{
    // Help is available during an edit too. Home, End and the growth keys are handled only outside
    // one, so that they remain usable inside the cell's text.
    if (Event->key() == Qt::Key_F1 && Event->modifiers() == Qt::NoModifier) {
        HelpService().ShowContext(kHelpContext);
        Event->accept();
    } else if (!Sheet->Model().IsEditing()) {
        if (HandleHomeEnd(Event) || HandleGrowth(Event))
            Event->accept();
    }
    // Keys that neither helper took, such as Home with a modifier that has no target, go on to the
    // base class.
    if (!Event->isAccepted())
        TVexSpreadForm::FormKeyDown(Event);
}

bool TDataEditor::HandleHomeEnd(QKeyEvent *Event)
{
    const bool end = Event->key() == Qt::Key_End;
    if (!end && Event->key() != Qt::Key_Home)
        return false;
    DataSheet::TKeyTarget target;
    // HomeEndTarget returns false when the combination has no target. Nothing has been moved by
    // then, so the key can still be handled elsewhere.
    if (!DataSheet::HomeEndTarget(end, ModifierOf(Event->modifiers()), Sheet->ActiveCol(), Sheet->ActiveRow(),
                                  Sheet->GetMaxCols(), SheetRowCount(), m_dataSet ? m_dataSet->GetCaseCount() : 0,
                                  target))
        return false;
    TSheetUpdate update(Sheet);
    // Plain Home first brings the name row of the target column into view. The final ShowCell then
    // places the target itself, so the order of the two calls matters.
    if (!end && ModifierOf(Event->modifiers()) == DataSheet::TKeyModifier::None)
        Sheet->Model().ShowCell(target.Col, DataSheet::NameRow, TShowPosition::InView);
    Sheet->SetActiveCell(target.Col, target.Row);
    Sheet->Model().ShowCell(target.Col, target.Row, target.Position);
    return true;
}

bool TDataEditor::HandleGrowth(QKeyEvent *Event)
{
    // Arrow keys on the numeric keypad carry KeypadModifier, so it is let through; with Ctrl,
    // Shift or another modifier the sheet does not grow.
    if (Event->modifiers() != Qt::NoModifier && Event->modifiers() != Qt::KeypadModifier)
        return false;
    // Growth starts only from the last column or row; elsewhere the arrow key keeps its normal
    // effect.
    const bool right = Event->key() == Qt::Key_Right && Sheet->ActiveCol() >= Sheet->GetMaxCols();
    const bool down = Event->key() == Qt::Key_Down && Sheet->ActiveRow() >= SheetRowCount();
    if (!right && !down)
        return false;
    // A held-down key grows the sheet at most once per timer interval.
    if (DelayTimer->isActive())
        return true;
    if (right) {
        const int col = Sheet->GetMaxCols() + 1;
        RunCommand([&] { InsertColumns(col, col); });
        // The insertion may leave the sheet as it was. With 10 columns, col is 11, and the minimum
        // keeps the active cell in column 10 if none was added.
        Sheet->SetActiveCell(std::min(col, Sheet->GetMaxCols()), Sheet->ActiveRow());
    } else {
        const int row = SheetRowCount() + 1;
        RunCommand([&] { InsertRows(row, row); });
        Sheet->SetActiveCell(Sheet->ActiveCol(), std::min(row, SheetRowCount()));
    }
    Sheet->ShowActiveCell(kShowInView);
    // Started after the insertion, so the pause runs from its end however long it took. Until then
    // the arrow key is swallowed at the edge.
    DelayTimer->start();
    return true;
}

void TDataEditor::RefreshStatusWindow()
{
    // The status window is optional, so callers need not check for it themselves.
    if (StatusWin)
        StatusWin->UpdateInfo();
}

#include "editor/DataEditor.h"

#include "base/SystemVocabulary.h"
#include "dataset/VexDataSet.h"
#include "dialogs/ChangeLayoutDialog.h"
#include "dialogs/ChangeVarTypeDialog.h"
#include "dialogs/ConvertXYDialog.h"
#include "dialogs/DataTransformDialog.h"
#include "dialogs/FillDialog.h"
#include "dialogs/InsDelRowColDialog.h"
#include "dialogs/SortDialog.h"
#include "editcommands/EditorBlocks.h"
#include "editcommands/FindReplace.h"
#include "editing/DataEditorUndoItems.h"
#include "editor/FindReplaceDialog.h"
#include "freqedit/FreqModeEditDialog.h"
#include "grid/DRVSpreadDLL.h"
#include "interaction/BusyState.h"
#include "interaction/CommandGuard.h"
#include "interaction/MessageDialogs.h"
#include "interaction/StatusCtrls.h"
#include "interaction/UndoStack.h"
#include "interaction/UserInterface.h"
#include "settings/AppSettings.h"
#include "settings/DRVIniFile.h"
#include "variables/VexCircular.h"

#include <QApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QLineEdit>
#include <QScreen>

#include <algorithm>
#include <climits>

namespace {

const char *const NotFoundMessage = "\"%1\" not found";
const char *const SearchedAreaMessage = "Entire selected area has been searched";
const char *const SearchedFileMessage = "Entire file has been searched";
const char *const ReplacementsMessage = "; %1 replacements made.";
const char *const ReplaceInvalidText = "Replace text invalid for this variable";
const char *const FreqEditWarningText =
    "Frequency mode editing and paired data\r\n\r\nWarning - Editing data in frequency mode can change the order of "
    "your data values. \r\n\r\nIf your data are paired (i.e. each row is a single case and each column contains "
    "different data about that case) then editing in frequency mode will change the order of one variable so that "
    "they are no longer paired.\r\n\r\nDo you want to continue?";

std::optional<TSheetBlock> SelectionOf(const TDRVSpreadDLL &Sheet)
{
    TCellCoord upperLeft;
    TCellCoord lowerRight;
    if (!Sheet.GetSelectBlock(upperLeft, lowerRight))
        return std::nullopt;
    return TSheetBlock{upperLeft.Col, upperLeft.Row, lowerRight.Col, lowerRight.Row};
}

// Sheet numbers of a dialog's span, kept within int: a span beyond the
// sheet is refused by the size check, never wrapped.
int ToSheetNumber(std::int64_t Value)
{
    return int(std::clamp<std::int64_t>(Value, INT_MIN + 1, INT_MAX));
}

// The redraw lock of the sheet for a scope.
class TSheetUpdateScope
{
public:
    explicit TSheetUpdateScope(TDRVSpreadDLL *Sheet) : m_sheet(Sheet) { m_sheet->BeginUpdate(); }
    ~TSheetUpdateScope() { m_sheet->EndUpdate(); }
    TSheetUpdateScope(const TSheetUpdateScope &) = delete;
    TSheetUpdateScope &operator=(const TSheetUpdateScope &) = delete;

private:
    TDRVSpreadDLL *m_sheet;
};

// The find state kept in the editor's fields.
TFindState FindStateOf(const TDataEditor &Editor)
{
    TFindState state;
    state.Found = {Editor.FoundCol, Editor.FoundRow};
    state.SearchStart = {Editor.SearchStartCol, Editor.SearchStartRow};
    state.SearchedAll = Editor.SearchedAll;
    return state;
}

void StoreFindState(TDataEditor &Editor, const TFindState &State)
{
    Editor.FoundCol = State.Found.Col;
    Editor.FoundRow = State.Found.Row;
    Editor.SearchStartCol = State.SearchStart.Col;
    Editor.SearchStartRow = State.SearchStart.Row;
    Editor.SearchedAll = State.SearchedAll;
}

int RunModal(TDataEditor &Editor, QDialog &Dialog)
{
    return Editor.ExecuteDialog ? Editor.ExecuteDialog(Dialog) : Dialog.exec();
}

bool IsNumberCellType(TVexVarType Type)
{
    return (Type >= vtAngles && Type <= vtCircPercent) || Type == vtLinear;
}

} // namespace

// ---- Helpers ---------------------------------------------------------------------

void TDataEditor::PushCommandItem(std::unique_ptr<TUndoItem> Item)
{
    if (!UndoStack()->Push(std::move(Item), true))
        ShowUndoStackFull(*UndoStack());
}

// ---- Files, printing, clipboard ---------------------------------------------------

void TDataEditor::Save()
{
    if (!DataSet())
        return;
    DataSet()->SaveByMode(0);
    UpdateStatus();
}

void TDataEditor::SaveAs()
{
    if (!DataSet())
        return;
    DataSet()->SaveByMode(2);
    UpdateStatus();
}

void TDataEditor::Print()
{
    TVexSpreadForm::Print();
}

void TDataEditor::CutToClipboard()
{
    CopyToClipboard();
    ClearSelection();
}

void TDataEditor::CopyToClipboard()
{
    if (!DataSet())
        return;
    TStatusBusyScope busy(StatusCtrls, tr("Copying to Windows clipboard..."));
    const TSheetBlock block =
        CommandBlock(SelectionOf(*Sheet), Sheet->ActiveCol(), Sheet->ActiveRow(), Sheet->GetMaxCols(), SheetRowCount());
    const TCopyRange range = CopyRangeOf(block);
    DataSet()->CopyToClipboard(range.FirstVar, range.LastVar, range.FirstRow, range.LastRow);
}

void TDataEditor::PasteFromClipboard()
{
    if (!DataSet())
        return;
    TWaitScope wait;
    TSheetUpdateScope update(Sheet);
    struct TPastingFlag
    {
        bool &Flag;
        explicit TPastingFlag(bool &F) : Flag(F) { Flag = true; }
        ~TPastingFlag() { Flag = false; }
    } pasting(Pasting);

    const std::optional<TSheetBlock> selection = SelectionOf(*Sheet);
    const int activeCol = Sheet->ActiveCol();
    const int activeRow = Sheet->ActiveRow();
    const TSheetCell start = PasteStartOf(selection, activeCol, activeRow);
    if (selection)
        Sheet->SetSelectBlock({start.Col, start.Row}, {selection->LastCol, selection->LastRow});
    else if (start.Row != activeRow)
        Sheet->SetActiveCell(activeCol, start.Row);
    PushCommandItem(std::make_unique<TSSPasteCellsUndoItem>(EditorHost(), GetUndoPage(), start.Col, start.Row));
}

void TDataEditor::ClearSelection()
{
    if (!DataSet())
        return;
    const TSheetBlock b =
        CommandBlock(SelectionOf(*Sheet), Sheet->ActiveCol(), Sheet->ActiveRow(), Sheet->GetMaxCols(), SheetRowCount());
    PushCommandItem(
        std::make_unique<TSSClearCellsUndoItem>(EditorHost(), GetUndoPage(), b.FirstCol, b.FirstRow, b.LastCol, b.LastRow));
}

void TDataEditor::SelectAll()
{
    SelectAllCells();
}

// ---- Rows and columns --------------------------------------------------------------

void TDataEditor::InsertColumns(int First, int Last)
{
    if (!DataSet())
        return;
    const int vars = DataSet()->GetVariableCount();
    const TRowColRun run = InsertColumnsRun(First, Last, vars);
    if (run.IsEmpty() || !DataSet()->CanHoldSize(DataSet()->GetCaseCount(), vars + run.Count))
        return;
    PushCommandItem(
        std::make_unique<TSSInsColsUndoItem>(EditorHost(), GetUndoPage(), int(run.Start), int(run.Count)));
    const double width = GetColWidth();
    if (width > 0) {
        for (std::int64_t c = run.Start; c < run.Start + run.Count && c <= Sheet->GetMaxCols(); ++c)
            Sheet->SetColWidth(int(c), width);
    }
    EditorHost().UpdateStatusInfo();
}

void TDataEditor::InsertRows(int First, int Last)
{
    if (!DataSet())
        return;
    const std::int32_t cases = DataSet()->GetCaseCount();
    const TRowColRun run = InsertRowsRun(First, Last, cases);
    if (run.IsEmpty() || !DataSet()->CanHoldSize(cases + run.Count, DataSet()->GetVariableCount()))
        return;
    PushCommandItem(
        std::make_unique<TSSInsRowsUndoItem>(EditorHost(), GetUndoPage(), int(run.Start), int(run.Count)));
    SetRowHeaderWidth();
    EditorHost().UpdateStatusInfo();
}

void TDataEditor::DeleteColumns(int First, int Last)
{
    if (!DataSet())
        return;
    const TRowColRun run = DeleteColumnsRun(First, Last, DataSet()->GetVariableCount());
    if (run.IsEmpty())
        return;
    PushCommandItem(
        std::make_unique<TSSDelColsUndoItem>(EditorHost(), GetUndoPage(), int(run.Start), int(run.Count)));
    EditorHost().UpdateStatusInfo();
}

void TDataEditor::DeleteRows(int First, int Last)
{
    if (!DataSet())
        return;
    // Only case rows count: a run below the data deletes nothing and records
    // nothing (the data set is not marked modified).
    const TRowColRun run = DeleteRowsRun(First, Last, DataSet()->GetCaseCount());
    if (run.IsEmpty())
        return;
    PushCommandItem(
        std::make_unique<TSSDelRowsUndoItem>(EditorHost(), GetUndoPage(), int(run.Start), int(run.Count)));
    EditorHost().UpdateStatusInfo();
}

namespace {

// Inserts or deletes whole selected columns or rows; false when neither is selected.
template <typename ColumnsOp, typename RowsOp>
bool ApplyToSelectedLines(TDataEditor &Editor, ColumnsOp Columns, RowsOp Rows)
{
    const std::optional<TSheetBlock> selection = SelectionOf(*Editor.Sheet);
    const TSheetBlock b = CommandBlock(selection, Editor.Sheet->ActiveCol(), Editor.Sheet->ActiveRow(),
                                       Editor.Sheet->GetMaxCols(), Editor.SheetRowCount());
    if (Editor.ColumnsSelected()) {
        Columns(b.FirstCol, b.LastCol);
        return true;
    }
    if (Editor.RowsSelected()) {
        Rows(b.FirstRow, b.LastRow);
        return true;
    }
    return false;
}

} // namespace

void TDataEditor::InsertRowsCols()
{
    if (!DataSet())
        return;
    if (ApplyToSelectedLines(
            *this, [this](int F, int L) { InsertColumns(F, L); }, [this](int F, int L) { InsertRows(F, L); }))
        return;
    TInsDelRowColDlg dialog(false, this);
    if (RunModal(*this, dialog) != QDialog::Accepted)
        return;
    const TInsDelChoice choice{false, dialog.IsColumns(), dialog.AtEnd(), dialog.Count()};
    const TSheetSpan span = InsDelSpan(choice, Sheet->ActiveCol(), Sheet->ActiveRow(), DataSet()->GetVariableCount(),
                                       DataSet()->GetCaseCount(), SheetRowCount());
    if (choice.Columns)
        InsertColumns(ToSheetNumber(span.First), ToSheetNumber(span.Last));
    else
        InsertRows(ToSheetNumber(span.First), ToSheetNumber(span.Last));
}

void TDataEditor::DeleteRowsCols()
{
    if (!DataSet())
        return;
    if (ApplyToSelectedLines(
            *this, [this](int F, int L) { DeleteColumns(F, L); }, [this](int F, int L) { DeleteRows(F, L); }))
        return;
    TInsDelRowColDlg dialog(true, this);
    if (RunModal(*this, dialog) != QDialog::Accepted)
        return;
    const TInsDelChoice choice{true, dialog.IsColumns(), dialog.AtEnd(), dialog.Count()};
    const TSheetSpan span = InsDelSpan(choice, Sheet->ActiveCol(), Sheet->ActiveRow(), DataSet()->GetVariableCount(),
                                       DataSet()->GetCaseCount(), SheetRowCount());
    if (choice.Columns)
        DeleteColumns(ToSheetNumber(span.First), ToSheetNumber(span.Last));
    else
        DeleteRows(ToSheetNumber(span.First), ToSheetNumber(span.Last));
}

// ---- Data menu --------------------------------------------------------------------

void TDataEditor::ChangeVarType(int VarIndex, int NewType)
{
    if (!DataSet())
        return;
    const int col = Sheet->ActiveCol();
    const int row = Sheet->ActiveRow();
    if (NewType != 0) {
        const auto *circular = dynamic_cast<const TVexCircular *>(DataSet()->GetVariable(VarIndex));
        const double width = circular ? circular->GetGroupWidth() : 0;
        PushCommandItem(std::make_unique<TSSChangeVarTypeUndoItem>(EditorHost(), GetUndoPage(), col, row, VarIndex,
                                                                   NewType, width > 0, width, false, 0));
        return;
    }
    TChangeVarType dialog(this);
    dialog.SetVarIndex(col);
    if (RunModal(*this, dialog) != QDialog::Accepted)
        return;
    bool changed = false;
    const int type = dialog.GetNewType(changed);
    PushCommandItem(std::make_unique<TSSChangeVarTypeUndoItem>(EditorHost(), GetUndoPage(), col, row,
                                                               dialog.VarIndex(), type, dialog.Grouped(),
                                                               dialog.GroupWidth(), dialog.CreateNewVariable(),
                                                               dialog.TimeZoneMinutes()));
}

void TDataEditor::FillData()
{
    if (!DataSet())
        return;
    const int col = Sheet->ActiveCol();
    const int row = Sheet->ActiveRow();
    TFillDialog dialog(this);
    dialog.SetVarIndex(col);
    if (const std::optional<TSheetBlock> selection = SelectionOf(*Sheet)) {
        const TSheetBlock b = CommandBlock(selection, col, row, Sheet->GetMaxCols(), SheetRowCount());
        const std::int32_t start = b.FirstRow > HeaderRows ? b.FirstRow - HeaderRows : 1;
        dialog.PresetStartRow(start);
        dialog.PresetNumRows(std::max(1, b.LastRow - HeaderRows - start + 1));
    } else if (row > HeaderRows) {
        dialog.PresetStartRow(row - HeaderRows);
        dialog.StartVal->setText(Sheet->GetData(col, row));
    }
    if (RunModal(*this, dialog) != QDialog::Accepted)
        return;
    const TFillDataParams &params = dialog.Params();
    const std::int64_t lastCase = std::int64_t(params.StartRow) + params.NumRows - 1;
    if (!DataSet()->CanHoldSize(std::max<std::int64_t>(lastCase, DataSet()->GetCaseCount()),
                                DataSet()->GetVariableCount()))
        return;
    PushCommandItem(std::make_unique<TSSFillDataUndoItem>(EditorHost(), GetUndoPage(), col, row, params));
}

void TDataEditor::SortData()
{
    if (!DataSet())
        return;
    TSortDialog dialog(this);
    dialog.SetVarIndex(Sheet->ActiveCol());
    if (RunModal(*this, dialog) != QDialog::Accepted)
        return;
    PushCommandItem(std::make_unique<TSSSortDataUndoItem>(EditorHost(), GetUndoPage(), Sheet->ActiveCol(),
                                                          Sheet->ActiveRow(), dialog.FirstVar(), dialog.SecondVar(),
                                                          !dialog.Reversed1(), !dialog.Reversed2()));
}

void TDataEditor::TransformData()
{
    if (!DataSet())
        return;
    TDataTransformDialog dialog(this);
    dialog.SetVarIndex(Sheet->ActiveCol());
    if (RunModal(*this, dialog) != QDialog::Accepted)
        return;
    PushCommandItem(std::make_unique<TSSTransformDataUndoItem>(EditorHost(), GetUndoPage(), Sheet->ActiveCol(),
                                                               Sheet->ActiveRow(), dialog.GetVariableIndex(),
                                                               dialog.GetTransformKind(), dialog.AddOne()));
}

void TDataEditor::EditFrequencies()
{
    if (!DataSet())
        return;
    const int col = Sheet->ActiveCol();
    const TVexVariable *v = DataSet()->GetVariable(col);
    if (!v)
        return;
    bool mixed = false;
    for (int i = 1; i <= DataSet()->GetVariableCount(); ++i)
        mixed = mixed || DataSet()->GetVariable(i)->GetVarType() != v->GetVarType();
    if (mixed && MessageDlgShowAgain(tr(FreqEditWarningText), WarningKeys[wiFreqEditWarning], TMsgDlgType::mtWarning,
                                     mbYesNo) == mrNo)
        return;
    struct TFormRelease
    {
        void operator()(TDRVForm *Form) const { TDRVForm::Destroy(Form); }
    };
    std::unique_ptr<TFreqModeEdit, TFormRelease> editor(TDRVForm::Create<TFreqModeEdit>());
    UserInterface().processEvents();
    {
        TWaitScope wait;
        QRect cell;
        if (Sheet->GetCellRect(col, HeaderRows, cell)) {
            QPoint at = Sheet->mapToGlobal(cell.topLeft());
            const QScreen *screen = Sheet->screen();
            if (screen && at.x() + editor->width() > screen->geometry().right())
                at.rx() -= editor->width();
            editor->move(at);
        }
        editor->SetVarType(v->GetVarType());
        editor->SetData(*v);
    }
    if (editor->ShowModal() != mrOk)
        return;
    PushCommandItem(std::make_unique<TSSFreqDataEditUndoItem>(EditorHost(), GetUndoPage(), col, Sheet->ActiveRow(),
                                                              editor->Table()));
}

void TDataEditor::ChangeLayout()
{
    if (!DataSet())
        return;
    TChangeLayoutDlg dialog(this);
    if (RunModal(*this, dialog) != QDialog::Accepted)
        return;
    TStatusBusyScope busy(StatusCtrls, tr("Converting data..."));
    auto item = std::make_unique<TSSChangeLayoutUndoItem>(EditorHost(), GetUndoPage(), Sheet->ActiveCol(),
                                                          Sheet->ActiveRow());
    switch (dialog.Chosen()) {
    case TLayoutChoice::Separate: DataSet()->SeparateSubgroups(); break;
    case TLayoutChoice::Consolidate: DataSet()->ConsolidateToSubgroups(); break;
    case TLayoutChoice::FrequencyToRaw: DataSet()->ExpandFrequencyTables(); break;
    case TLayoutChoice::RawToFrequency: DataSet()->ConvertToFrequencyTables(); break;
    }
    DataSet()->StepModified(true);
    UpdateSheet();
    PushCommandItem(std::move(item));
}

void TDataEditor::ConvertXY()
{
    if (!DataSet())
        return;
    TConvertXYDialog dialog(this);
    if (RunModal(*this, dialog) != QDialog::Accepted)
        return;
    auto item =
        std::make_unique<TSSConvertXYUndoItem>(EditorHost(), GetUndoPage(), Sheet->ActiveCol(), Sheet->ActiveRow());
    const auto chosen = dialog.Chosen();
    DataSet()->ConvertXYToVectors(chosen[0], chosen[1], chosen[2], chosen[3]);
    DataSet()->StepModified(true);
    UpdateSheet();
    PushCommandItem(std::move(item));
}

// ---- Find and replace -------------------------------------------------------------

TFindReplaceDialog *TDataEditor::FindDialogOf(bool Replace)
{
    TFindReplaceDialog *&dialog = Replace ? ReplaceDialog1 : FindDialog1;
    if (!dialog) {
        dialog = new TFindReplaceDialog(Replace ? TFindReplaceDialog::TKind::Replace : TFindReplaceDialog::TKind::Find,
                                        this);
        TFindReplaceDialog *d = dialog;
        connect(d, &TFindReplaceDialog::DialogShown, this, [this, d] { RunCommand([&] { FindDialog1Show(d); }); });
        connect(d, &TFindReplaceDialog::DialogClosed, this, [this, d] { RunCommand([&] { FindDialog1Close(d); }); });
        connect(d, &TFindReplaceDialog::FindRequested, this, [this, d] { RunCommand([&] { FindDialog1Find(d); }); });
        connect(d, &TFindReplaceDialog::ReplaceRequested, this,
                [this](bool All) { RunCommand([&] { ReplaceDialog1Replace(All); }); });
    }
    return dialog;
}

void TDataEditor::ShowFind()
{
    TFindReplaceDialog *dialog = FindDialogOf(false);
    dialog->show();
    dialog->raise();
    dialog->activateWindow();
}

void TDataEditor::ShowReplace()
{
    TFindReplaceDialog *dialog = FindDialogOf(true);
    dialog->show();
    dialog->raise();
    dialog->activateWindow();
}

void TDataEditor::FindDialog1Show(TFindReplaceDialog *Dialog)
{
    TFindState state;
    state.Begin(Sheet->ActiveCol(), Sheet->ActiveRow());
    StoreFindState(*this, state);
    const QScreen *screen = Dialog->screen() ? Dialog->screen() : QGuiApplication::primaryScreen();
    const QSize size = screen ? screen->geometry().size() : QSize(1024, 768);
    const QString key = Dialog->IsReplace() ? ReplaceDialogPosKey : FindDialogPosKey;
    const QString stored = AppSettings() ? AppSettings()->ReadString(SettingsNames::WindowsInfoSection, key, QString()) : QString();
    Dialog->move(FindDialogPosition(stored, size));
}

void TDataEditor::UnmarkFoundCell()
{
    if (FoundCol > 0 && FoundRow > 0)
        Sheet->SetColor(FoundCol, FoundRow, CellBackColor, CellForeColor);
}

void TDataEditor::FindDialog1Close(TFindReplaceDialog *Dialog)
{
    if (FoundCol > 0 && FoundRow > 0) {
        UnmarkFoundCell();
        Sheet->SetActiveCell(FoundCol, FoundRow);
    }
    TFindState state;
    state.Reset();
    StoreFindState(*this, state);
    if (AppSettings()) {
        const QString key = Dialog->IsReplace() ? ReplaceDialogPosKey : FindDialogPosKey;
        AppSettings()->WriteString(SettingsNames::WindowsInfoSection, key, FindDialogPositionText(Dialog->pos()));
    }
}

void TDataEditor::FindNext(TFindReplaceDialog *Dialog, bool Visible)
{
    if (!DataSet() || !Dialog)
        return;
    std::optional<TWaitScope> wait;
    if (Visible)
        wait.emplace();
    const TFindQuery query{SearchAreaOf(SelectionOf(*Sheet), Sheet->GetMaxCols(), SheetRowCount()),
                           Dialog->FindText(), Dialog->ReplaceText(), Dialog->Options()};
    UnmarkFoundCell();
    TFindState state = FindStateOf(*this);
    FindStep(TDataSetCells(*DataSet()), state, query, Sheet->ActiveCol(), Sheet->ActiveRow());
    StoreFindState(*this, state);
    if (Visible && state.HasFoundCell()) {
        Sheet->SetColor(FoundCol, FoundRow, CellForeColor, CellBackColor);
        if (!Sheet->GetVisible(FoundCol, FoundRow, SS_VISIBLE_ALL))
            Sheet->ShowCell(FoundCol, FoundRow, SS_SHOW_TOPROW);
    }
}

void TDataEditor::ShowSearchedAllMessage()
{
    ShowInfoMessage(tr(Sheet->HasSelectBlock() ? SearchedAreaMessage : SearchedFileMessage));
}

void TDataEditor::FindDialog1Find(TFindReplaceDialog *Dialog)
{
    FindNext(Dialog, true);
    if (TSheetCell{FoundCol, FoundRow} == NotFoundCell)
        ShowInfoMessage(tr(NotFoundMessage).arg(Dialog->FindText()));
    else if (TSheetCell{FoundCol, FoundRow} == SearchedAllCell)
        ShowSearchedAllMessage();
}

bool TDataEditor::ReplaceCurrent(bool ReplaceAll)
{
    TVexVariable *v = DataSet() ? DataSet()->GetVariable(FoundCol) : nullptr;
    TFindReplaceDialog *dialog = ReplaceDialog1;
    if (!v || !dialog || FoundRow <= HeaderRows)
        return false;
    const std::int32_t c = FoundRow - HeaderRows;
    const TFindQuery query{{}, dialog->FindText(), dialog->ReplaceText(), dialog->Options()};
    const TCellReplacement r = ReplacementFor(*v, c, query);
    if (!r.Valid) {
        if (!ReplaceAll) {
            QApplication::beep();
            UserInterface().setStatusText(tr(ReplaceInvalidText));
        }
        return false;
    }
    if (ReplaceAll) {
        if (r.Empties())
            v->ClearValue(c);
        else
            v->SetAsString(c, r.Text);
        return true;
    }
    if (r.Empties())
        Sheet->ClearData(FoundCol, FoundRow);
    else if (IsNumberCellType(v->GetVarType()))
        Sheet->SetData(FoundCol, FoundRow, r.Text);
    else if (v->GetVarType() == vtSubgroup || v->GetVarType() == vtLabel)
        Sheet->SetValue(FoundCol, FoundRow, r.Text);
    else
        // Times, dates and list entries take their value form ("hhmmss",
        // "MMDDYYYY", the entry's number) as the editor loads a case, so that
        // the change handler reads back the seconds and the whole year.
        Sheet->SetValue(FoundCol, FoundRow, TShownTextPreview(*v).CellText(r.Text));
    SheetChange(FoundCol, FoundRow);
    return true;
}

void TDataEditor::ReplaceDialog1Replace(bool All)
{
    TFindReplaceDialog *dialog = ReplaceDialog1;
    if (!DataSet() || !dialog)
        return;
    if (!All) {
        if (!(FoundCol > 0 && FoundRow > 0))
            FindNext(dialog, true);
        if (FoundCol > 0 && FoundRow > 0) {
            UnmarkFoundCell();
            ReplaceCurrent(false);
            FindNext(dialog, true);
        } else if (TSheetCell{FoundCol, FoundRow} == NotFoundCell) {
            ShowInfoMessage(tr(NotFoundMessage).arg(dialog->FindText()));
        }
        if (SearchedAll) {
            ShowSearchedAllMessage();
            UnmarkFoundCell();
            SearchedAll = false;
            FoundCol = FoundRow = -1;
        }
        return;
    }

    if (!(FoundCol > 0 && FoundRow > 0))
        FindNext(dialog, false);
    if (!(FoundCol > 0 && FoundRow > 0)) {
        ShowInfoMessage(tr(NotFoundMessage).arg(dialog->FindText()));
        return;
    }
    UnmarkFoundCell();
    SearchStartCol = FoundCol;
    SearchStartRow = FoundRow;
    auto item =
        std::make_unique<TSSReplaceAllUndoItem>(EditorHost(), GetUndoPage(), Sheet->ActiveCol(), Sheet->ActiveRow());
    Sheet->setFocus();
    UserInterface().processEvents();
    int count = 0;
    {
        TWaitScope wait;
        const TFindQuery query{SearchAreaOf(SelectionOf(*Sheet), Sheet->GetMaxCols(), SheetRowCount()),
                               dialog->FindText(), dialog->ReplaceText(), dialog->Options()};
        TFindState state = FindStateOf(*this);
        // Stored in the variables only; the sheet is laid out once afterwards.
        count = ReplaceAllCells(*DataSet(), state, query);
        state.Found = NotFoundCell;
        state.SearchedAll = false;
        StoreFindState(*this, state);
    }
    ShowInfoMessage(tr(Sheet->HasSelectBlock() ? SearchedAreaMessage : SearchedFileMessage)
                    + tr(ReplacementsMessage).arg(count));
    DataSet()->StepModified(true);
    UpdateSheet();
    PushCommandItem(std::move(item));
}

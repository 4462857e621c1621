// The items of cell edits: one cell typed into, a block cleared, text pasted.

#include "editing/DataEditorUndoItems.h"

#include "base/MissingMarkers.h"
#include "dataset/VexDataSet.h"
#include "editing/EditorCellCodec.h"
#include "exchange/PastedText.h"
#include "variables/VexFloat.h"
#include "variables/VexGroup.h"
#include "variables/VexYearNumbers.h"

#include <algorithm>

namespace {

std::unique_ptr<TVex2Dat> BlockCopy(const TVex2Dat &Data, int FirstVar, std::int32_t FirstCase, int LastVar,
                                    std::int32_t LastCase)
{
    auto copy = std::make_unique<TVex2Dat>();
    Data.CopyBlockTo(*copy, FirstVar, FirstCase, LastVar, LastCase);
    return copy;
}

// Variable Index of Data replaced by the only variable of Copy.
void PutVariableBack(TVex2Dat &Data, int Index, const TVex2Dat &Copy)
{
    Data.DeleteVariables(Index, 1);
    Data.InsertFrom(Copy, Index, 0);
}

// Empty cases appended so that Data holds at least Cases cases (nothing
// without variables).
void GrowTo(TVex2Dat &Data, std::int32_t Cases)
{
    const std::int32_t now = Data.GetCaseCount();
    if (Data.GetVariableCount() > 0 && now < Cases)
        Data.InsertRows(now + 1, Cases - now);
}

void DeleteLastCases(TVex2Dat &Data, std::int32_t N)
{
    if (N > 0)
        Data.DeleteRows(Data.GetCaseCount() - N + 1, N);
}

TVexVariable &VariableAt(const TVex2Dat &Data, int Index)
{
    TVexVariable *v = Data.GetVariable(Index);
    if (!v)
        throw EVexInvalidVarAccess(QStringLiteral("There is no variable %1 in the data set").arg(Index));
    return *v;
}

} // namespace

// ---- TSSChangeCellUndoItem ------------------------------------------------------

TSSChangeCellUndoItem::TSSChangeCellUndoItem(TDataEditorHost &editor, int page, int col, int row)
    : TSSDataUndoItem(editor, page, col, row)
{
    const TVex2Dat &data = GetEditorData();
    const TVexVariable &v = VariableAt(data, VarIndex);
    const QString valueText = Editor.CellValueText(Col, Row);
    const QString shownText = Editor.CellShownText(Col, Row);
    NewText = valueText;
    if (CaseRow == 0) {
        OldText = v.GetName();
    } else if (CaseRow < 0) {
        OldValue = VarTypeToCellIndex(v.GetVarType());
        OldText = v.GetTypeName();
        NewValue = valueText.trimmed().toInt();
        NewText = shownText;
        TypeBefore = BlockCopy(data, VarIndex, -2, VarIndex, -2);
        KeepLinksBefore();
    } else {
        NewText = EditedCaseText(v, valueText, shownText);
        if (CaseRow <= data.GetCaseCount()) {
            if (dynamic_cast<const TVexFloat *>(&v)) {
                OldValue = v.IsMissingOrBlank(CaseRow) ? (v.IsMissing(CaseRow) ? MissingValue : BlankValue)
                                                       : v.GetAsFloat(CaseRow);
                OldText = v.GetCellText(CaseRow);
            } else if (dynamic_cast<const TVexGroup *>(&v)) {
                OldValue = v.IsMissingOrBlank(CaseRow) ? MissingValue : v.GetAsInteger(CaseRow);
                OldText = v.GetAsString(CaseRow);
            } else {
                OldValue = BlankValue;
                OldText = v.GetCellText(CaseRow);
            }
        } else {
            OldValue = BlankValue;
        }
        NewValue = EditedCaseValue(v, valueText, shownText, v.Formats());
    }
}

TSSChangeCellUndoItem::~TSSChangeCellUndoItem() = default;

void TSSChangeCellUndoItem::Execute()
{
    TVex2Dat &data = GetEditorData();
    if (CaseRow == 0) {
        data.SetVarName(VarIndex, NewText);
        Editor.UpdateSheet();
    } else if (CaseRow < 0) {
        data.ChangeVarType(VarIndex, CellIndexToVarType(int(NewValue)), data.GetCaseCount() > 0, false, -1, 100);
        Editor.UpdateSheet();
        TypeAfter = BlockCopy(data, VarIndex, -2, VarIndex, -2);
        KeepLinksAfter();
    } else {
        const std::int32_t cases = data.GetCaseCount();
        if (CaseRow > cases) {
            data.InsertRows(cases + 1, CaseRow - cases);
            RowsAdded = CaseRow - cases;
            Editor.UpdateStatusInfo();
        }
        TVexVariable &v = VariableAt(data, VarIndex);
        if (const auto *group = dynamic_cast<TVexGroup *>(&v))
            LabelCountBefore = group->GetLabelCount();
        if (dynamic_cast<TVexFloat *>(&v))
            v.SetAsVariant(CaseRow, NewValue);
        else
            v.SetAsVariant(CaseRow, NewText);
    }
    if (!Editor.Pasting())
        data.StepModified(true);
}

void TSSChangeCellUndoItem::Undo()
{
    TSSDataUndoItem::Undo();
    TVex2Dat &data = GetEditorData();
    if (RowsAdded > 0) {
        DeleteLastCases(data, RowsAdded);
        RowsAdded = 0;
        Editor.UpdateStatusInfo();
    } else if (CaseRow == 0) {
        data.SetVarName(VarIndex, OldText);
        Editor.UpdateSheet();
    } else if (CaseRow < 0) {
        PutVariableBack(data, VarIndex, *TypeBefore);
        RestoreLinksBefore();
        Editor.UpdateSheet();
    } else {
        TVexVariable &v = VariableAt(data, VarIndex);
        const bool numeric = dynamic_cast<TVexFloat *>(&v) && !dynamic_cast<TVexYearNumbers *>(&v);
        if (numeric)
            v.SetAsVariant(CaseRow, OldValue);
        else
            v.SetAsVariant(CaseRow, OldText);
        // A label the edit added is used by no case now.
        if (auto *group = dynamic_cast<TVexGroup *>(&v); group && LabelCountBefore >= 0) {
            while (group->GetLabelCount() > LabelCountBefore)
                group->Labels().removeLast();
        }
    }
    if (CaseRow > 0)
        Editor.LoadCell(CaseRow + HeaderRows, VarIndex);
    data.StepModified(false);
}

void TSSChangeCellUndoItem::Redo()
{
    TSSDataUndoItem::Redo();
    if (CaseRow < 0) {
        TVex2Dat &data = GetEditorData();
        PutVariableBack(data, VarIndex, *TypeAfter);
        RestoreLinksAfter();
        Editor.UpdateSheet();
        data.StepModified(true);
        return;
    }
    Execute();
    if (CaseRow > 0)
        Editor.LoadCell(CaseRow + HeaderRows, VarIndex);
}

// ---- TSSClearCellsUndoItem ------------------------------------------------------

TSSClearCellsUndoItem::TSSClearCellsUndoItem(TDataEditorHost &editor, int page, int FirstCol, int FirstRowArg,
                                             int LastCol, int LastRowArg)
    : TSSDataUndoItem(editor, page, FirstCol, FirstRowArg)
    , FirstRow(FirstRowArg)
    , LastRow(LastRowArg)
    , LastVar(LastCol)
{
    const TVex2Dat &data = GetEditorData();
    LastCase = LastRow - HeaderRows;
    if (CaseRow < 0)
        --LastCase;
    CasesAtCreation = data.GetCaseCount();
    Before = BlockCopy(data, VarIndex, CaseRow, LastVar, LastCase);
    // Whole variables go back from copies.
    if (CaseRow < 1)
        KeepLinksBefore();
}

TSSClearCellsUndoItem::~TSSClearCellsUndoItem() = default;

void TSSClearCellsUndoItem::Execute()
{
    TVex2Dat &data = GetEditorData();
    const std::int32_t cases = data.GetCaseCount();
    for (int col = VarIndex; col <= LastVar; ++col) {
        TVexVariable *v = data.GetVariable(col);
        if (!v)
            continue;
        if (FirstRow <= HeaderRows && LastRow >= HeaderRows)
            data.SetVarName(col, QString());
        const std::int32_t first = std::max(1, FirstRow - HeaderRows);
        const std::int32_t last = std::min(cases, std::int32_t(LastRow - HeaderRows));
        for (std::int32_t i = first; i <= last; ++i)
            v->ClearValue(i);
    }
    Editor.UpdateSheet();
    ShowTopLeft();
    After = BlockCopy(data, VarIndex, CaseRow, LastVar, LastCase);
    if (CaseRow < 1)
        KeepLinksAfter();
    data.StepModified(true);
}

void TSSClearCellsUndoItem::Undo()
{
    TSSDataUndoItem::Undo();
    TVex2Dat &data = GetEditorData();
    if (CaseRow < 1)
        data.DeleteVariables(VarIndex, Before->GetVariableCount());
    // Cases the block covered that are gone since (the data set held them
    // when the item was made) come back empty; cases it never held do not.
    GrowTo(data, std::min(LastCase, CasesAtCreation));
    data.InsertFrom(*Before, VarIndex, CaseRow);
    RestoreLinksBefore();
    data.StepModified(false);
    Editor.UpdateSheet();
    ShowTopLeft();
}

void TSSClearCellsUndoItem::Redo()
{
    TSSDataUndoItem::Redo();
    TVex2Dat &data = GetEditorData();
    if (CaseRow < 1)
        data.DeleteVariables(VarIndex, After->GetVariableCount());
    data.InsertFrom(*After, VarIndex, CaseRow);
    RestoreLinksAfter();
    Editor.UpdateSheet();
    ShowTopLeft();
    data.StepModified(true);
}

// ---- TSSPasteCellsUndoItem ------------------------------------------------------

TSSPasteCellsUndoItem::TSSPasteCellsUndoItem(TDataEditorHost &editor, int page, int col, int row)
    : TSSDataUndoItem(editor, page, col, row)
{
    GetPastedRowsCols(Rows, Cols, Lines);
    Prepare();
}

TSSPasteCellsUndoItem::TSSPasteCellsUndoItem(TDataEditorHost &editor, int page, int col, int row,
                                             const QString &Text)
    : TSSDataUndoItem(editor, page, col, row)
{
    SplitPastedRowsCols(Text, Rows, Cols, Lines);
    Prepare();
}

TSSPasteCellsUndoItem::~TSSPasteCellsUndoItem() = default;

void TSSPasteCellsUndoItem::Prepare()
{
    TVex2Dat &data = GetEditorData();
    // Before the data set grows for the block.
    KeepLinksBefore();
    if (CaseRow < 0)
        CaseRow = 0;
    LastRow = Row + Rows - 1;
    LastCol = Col + Cols - 1;
    LastCase = LastRow - HeaderRows;
    if (Row < HeaderRows)
        --LastCase;
    LastVar = LastCol;
    // Counted before the data set grows below, so that undo takes the cases
    // this paste added away again.
    CaseCountBefore = data.GetCaseCount();
    VarCountBefore = data.GetVariableCount();
    // The block's variables whole, as they were: undo puts them back as they
    // stand, whatever the paste made of their types and labels.
    Before = BlockCopy(data, VarIndex, -2, std::min(LastVar, VarCountBefore), -2);
    if (CaseCountBefore + HeaderRows < LastRow) {
        Editor.SetSheetRowCount(std::max(Editor.SheetRowCount(), LastRow));
        data.SetSize(LastRow - HeaderRows, data.GetVariableCount());
    }
    if (LastCol > data.GetVariableCount()) {
        ColsAdded = LastCol - data.GetVariableCount();
        if (LastCol > Editor.SheetColCount())
            Editor.SetSheetColCount(LastCol);
        data.SetSize(data.GetCaseCount(), LastCol);
    }
}

void TSSPasteCellsUndoItem::Execute()
{
    TVex2Dat &data = GetEditorData();
    data.PasteText(Lines, VarIndex, LastVar, CaseRow, LastCase);
    Lines.clear();
    RowsAdded = data.GetCaseCount() - CaseCountBefore;
    After = BlockCopy(data, VarIndex, -2, LastVar, -2);
    KeepLinksAfter();
    Editor.UpdateSheet();
    data.StepModified(true);
}

void TSSPasteCellsUndoItem::Undo()
{
    TSSDataUndoItem::Undo();
    TVex2Dat &data = GetEditorData();
    DeleteLastCases(data, RowsAdded);
    data.DeleteVariables(VarIndex, std::min(LastVar, data.GetVariableCount()) - VarIndex + 1);
    data.InsertFrom(*Before, VarIndex, 0);
    // A paste that began beyond the column after the last variable also
    // added the empty variables before its block: undo takes them away too.
    if (data.GetVariableCount() > VarCountBefore)
        data.DeleteVariables(VarCountBefore + 1, data.GetVariableCount() - VarCountBefore);
    RestoreLinksBefore();
    data.StepModified(false);
    Editor.UpdateSheet();
    ShowTopLeft();
}

void TSSPasteCellsUndoItem::Redo()
{
    TSSDataUndoItem::Redo();
    TVex2Dat &data = GetEditorData();
    if (RowsAdded > 0)
        data.InsertRows(data.GetCaseCount() + 1, RowsAdded);
    data.DeleteVariables(VarIndex, std::min(LastVar, data.GetVariableCount()) - VarIndex + 1);
    // The empty variables before the block again, so that it lands in its column.
    if (data.GetVariableCount() < VarIndex - 1)
        data.SetSize(data.GetCaseCount(), VarIndex - 1);
    data.InsertFrom(*After, VarIndex, 0);
    RestoreLinksAfter();
    Editor.UpdateSheet();
    ShowTopLeft();
    data.StepModified(true);
}

// The items that change the data set's shape or rewrite one variable:
// variables and cases deleted and inserted, a type change, a fill, the
// frequency editor's table and the X/Y conversion.

#include "editing/DataEditorUndoItems.h"

#include "dataset/VexDataSet.h"
#include "editing/FreqModeTable.h"
#include "interaction/BusyState.h"

namespace {

// Whole variables First..Last of Data.
std::unique_ptr<TVex2Dat> VariablesCopy(const TVex2Dat &Data, int First, int Last)
{
    auto copy = std::make_unique<TVex2Dat>();
    Data.CopyBlockTo(*copy, First, -2, Last, -2);
    return copy;
}

void PutVariableBack(TVex2Dat &Data, int Index, const TVex2Dat &Copy)
{
    Data.DeleteVariables(Index, 1);
    Data.InsertFrom(Copy, Index, 0);
}

void AppendCases(TVex2Dat &Data, std::int32_t N)
{
    if (N > 0)
        Data.InsertRows(Data.GetCaseCount() + 1, N);
}

void DeleteLastCases(TVex2Dat &Data, std::int32_t N)
{
    if (N > 0)
        Data.DeleteRows(Data.GetCaseCount() - N + 1, N);
}

} // namespace

// ---- TSSDelColsUndoItem ---------------------------------------------------------

TSSDelColsUndoItem::TSSDelColsUndoItem(TDataEditorHost &editor, int page, int FirstCol, int CountArg)
    : TSSDataUndoItem(editor, page, FirstCol, 0)
    , Count(CountArg)
{
    const TVex2Dat &data = GetEditorData();
    if (VarIndex + Count - 1 > data.GetVariableCount())
        Count = data.GetVariableCount() - VarIndex + 1;
    Deleted = VariablesCopy(data, VarIndex, VarIndex + Count - 1);
    KeepLinksBefore();
}

TSSDelColsUndoItem::~TSSDelColsUndoItem() = default;

void TSSDelColsUndoItem::Execute()
{
    TVex2Dat &data = GetEditorData();
    data.DeleteVariables(VarIndex, Count);
    PlaceholderAdded = false;
    if (data.GetVariableCount() == 0) {
        // The sheet keeps one column.
        data.AddVariable(vtAngles, QString(), -1, -1);
        PlaceholderAdded = true;
    }
    Editor.UpdateSheet();
    if (Count > 1)
        Editor.ShowCell(VarIndex, TopRow, TShowPosition::Top);
    Editor.UpdateStatusInfo();
    data.StepModified(true);
}

void TSSDelColsUndoItem::Undo()
{
    TSSDataUndoItem::Undo();
    TVex2Dat &data = GetEditorData();
    // Only the placeholder this item added goes; a real variable that
    // happens to be alone and empty stays.
    if (PlaceholderAdded && data.GetVariableCount() == 1)
        data.DeleteVariables(1, 1);
    PlaceholderAdded = false;
    data.InsertFrom(*Deleted, VarIndex, 0);
    RestoreLinksBefore();
    Editor.UpdateSheet();
    ShowTopLeft();
    Editor.UpdateStatusInfo();
    data.StepModified(false);
}

void TSSDelColsUndoItem::Redo()
{
    TSSDataUndoItem::Redo();
    Execute();
}

// ---- TSSDelRowsUndoItem ---------------------------------------------------------

TSSDelRowsUndoItem::TSSDelRowsUndoItem(TDataEditorHost &editor, int page, int FirstRow, int CountArg)
    : TSSDataUndoItem(editor, page, 0, FirstRow)
    , Count(CountArg)
{
    const TVex2Dat &data = GetEditorData();
    const std::int32_t cases = data.GetCaseCount();
    if (CaseRow + Count - 1 > cases)
        Count = std::max(0, cases - CaseRow + 1);
    if (Count > 0) {
        Deleted = std::make_unique<TVex2Dat>();
        data.CopyBlockTo(*Deleted, 1, CaseRow, data.GetVariableCount(), CaseRow + Count - 1);
        // The cases go back into the variables one by one, not into the subgrouping.
        KeepLinksBefore();
    }
}

TSSDelRowsUndoItem::~TSSDelRowsUndoItem() = default;

void TSSDelRowsUndoItem::Execute()
{
    TVex2Dat &data = GetEditorData();
    if (Count > 0) {
        data.DeleteRows(CaseRow, Count);
        Editor.UpdateSheet();
        ShowTopLeft();
    }
    Editor.UpdateStatusInfo();
    data.StepModified(true);
}

void TSSDelRowsUndoItem::Undo()
{
    TSSDataUndoItem::Undo();
    TVex2Dat &data = GetEditorData();
    if (Count > 0) {
        data.InsertFrom(*Deleted, -1, CaseRow);
        RestoreLinksBefore();
        Editor.UpdateSheet();
        ShowTopLeft();
    }
    Editor.UpdateStatusInfo();
    data.StepModified(false);
}

void TSSDelRowsUndoItem::Redo()
{
    TSSDataUndoItem::Redo();
    Execute();
}

// ---- TSSInsColsUndoItem ---------------------------------------------------------

TSSInsColsUndoItem::TSSInsColsUndoItem(TDataEditorHost &editor, int page, int FirstCol, int CountArg)
    : TSSDataUndoItem(editor, page, FirstCol, 0)
    , Count(CountArg)
{
}

void TSSInsColsUndoItem::Execute()
{
    TVex2Dat &data = GetEditorData();
    data.AddEmptyVariables(vtAngles, VarIndex, Count);
    Editor.UpdateSheet();
    ShowTopLeft();
    Editor.UpdateStatusInfo();
    data.StepModified(true);
}

void TSSInsColsUndoItem::Undo()
{
    TSSDataUndoItem::Undo();
    TVex2Dat &data = GetEditorData();
    data.DeleteVariables(VarIndex, Count);
    Editor.UpdateSheet();
    ShowTopLeft();
    Editor.UpdateStatusInfo();
    data.StepModified(false);
}

void TSSInsColsUndoItem::Redo()
{
    TSSDataUndoItem::Redo();
    Execute();
}

// ---- TSSInsRowsUndoItem ---------------------------------------------------------

TSSInsRowsUndoItem::TSSInsRowsUndoItem(TDataEditorHost &editor, int page, int FirstRow, int CountArg)
    : TSSDataUndoItem(editor, page, 0, FirstRow)
    , Count(CountArg)
{
}

void TSSInsRowsUndoItem::Execute()
{
    TVex2Dat &data = GetEditorData();
    data.InsertRows(CaseRow, Count);
    Editor.UpdateSheet();
    ShowTopLeft();
    Editor.UpdateStatusInfo();
    data.StepModified(true);
}

void TSSInsRowsUndoItem::Undo()
{
    TSSDataUndoItem::Undo();
    TVex2Dat &data = GetEditorData();
    data.DeleteRows(CaseRow, Count);
    Editor.UpdateSheet();
    ShowTopLeft();
    Editor.UpdateStatusInfo();
    data.StepModified(false);
}

void TSSInsRowsUndoItem::Redo()
{
    TSSDataUndoItem::Redo();
    Execute();
}

// ---- TSSChangeVarTypeUndoItem ---------------------------------------------------

TSSChangeVarTypeUndoItem::TSSChangeVarTypeUndoItem(TDataEditorHost &editor, int page, int col, int row,
                                                   int VariableIndex, int NewTypeArg, bool GroupedArg,
                                                   double GroupWidthArg, bool CreateNewArg, int TimeZoneArg)
    : TSSDataUndoItem(editor, page, col, row)
    , Index(VariableIndex)
    , NewType(NewTypeArg)
    , Grouped(GroupedArg)
    , GroupWidth(GroupWidthArg)
    , CreateNew(CreateNewArg)
    , TimeZone(TimeZoneArg)
{
    const TVex2Dat &data = GetEditorData();
    if (!data.GetVariable(Index))
        throw EVexInvalidVarAccess(QStringLiteral("There is no variable %1 in the data set").arg(Index));
    Before = VariablesCopy(data, Index, Index);
    KeepLinksBefore();
}

TSSChangeVarTypeUndoItem::~TSSChangeVarTypeUndoItem() = default;

void TSSChangeVarTypeUndoItem::Execute()
{
    TVex2Dat &data = GetEditorData();
    const bool warn = data.GetCaseCount() > 0;
    if (CreateNew) {
        const TVexVariable *source = data.GetVariable(Index);
        TVexVariable *made = data.AddVariable(source->GetVarType(), QString(), Index + 1, -1);
        made->Assign(*data.GetVariable(Index));
        data.ChangeVarType(Index + 1, NewType, warn, Grouped, GroupWidth, TimeZone);
        ++Index;
    } else {
        data.ChangeVarType(Index, NewType, warn, Grouped, GroupWidth, TimeZone);
    }
    Editor.UpdateSheet();
    Editor.SetVariableCellTypes(Index, HeaderRows + 1, Editor.SheetRowCount());
    After = VariablesCopy(data, Index, Index);
    KeepLinksAfter();
    data.StepModified(true);
}

void TSSChangeVarTypeUndoItem::Undo()
{
    TSSDataUndoItem::Undo();
    TVex2Dat &data = GetEditorData();
    data.DeleteVariables(Index, 1);
    // A new variable was made from one that was never touched: deleting it is enough.
    if (!CreateNew)
        data.InsertFrom(*Before, Index, 0);
    RestoreLinksBefore();
    Editor.UpdateSheet();
    data.StepModified(false);
}

void TSSChangeVarTypeUndoItem::Redo()
{
    TSSDataUndoItem::Redo();
    TVex2Dat &data = GetEditorData();
    if (!CreateNew)
        data.DeleteVariables(Index, 1);
    data.InsertFrom(*After, Index, 0);
    RestoreLinksAfter();
    Editor.UpdateSheet();
    data.StepModified(true);
}

// ---- TSSFillDataUndoItem --------------------------------------------------------

TSSFillDataUndoItem::TSSFillDataUndoItem(TDataEditorHost &editor, int page, int col, int row,
                                         const TFillDataParams &ParamsArg)
    : TSSDataUndoItem(editor, page, col, row)
    , Params(ParamsArg)
{
    Before = VariablesCopy(GetEditorData(), Params.VarIndex, Params.VarIndex);
    KeepLinksBefore();
}

TSSFillDataUndoItem::~TSSFillDataUndoItem() = default;

void TSSFillDataUndoItem::Execute()
{
    TVex2Dat &data = GetEditorData();
    RowsAdded = std::max(0, Params.StartRow + Params.NumRows - 1 - data.GetCaseCount());
    AppendCases(data, RowsAdded);
    FillVariable(data, Params, Seed);
    Editor.UpdateSheet();
    Editor.SetRowHeaderWidth();
    After = VariablesCopy(data, Params.VarIndex, Params.VarIndex);
    KeepLinksAfter();
    Editor.UpdateStatusInfo();
    data.StepModified(true);
}

void TSSFillDataUndoItem::Undo()
{
    TSSDataUndoItem::Undo();
    TVex2Dat &data = GetEditorData();
    DeleteLastCases(data, RowsAdded);
    PutVariableBack(data, Params.VarIndex, *Before);
    RestoreLinksBefore();
    Editor.UpdateSheet();
    data.StepModified(false);
    Editor.UpdateStatusInfo();
}

void TSSFillDataUndoItem::Redo()
{
    TSSDataUndoItem::Redo();
    TVex2Dat &data = GetEditorData();
    AppendCases(data, RowsAdded);
    PutVariableBack(data, Params.VarIndex, *After);
    RestoreLinksAfter();
    Editor.UpdateSheet();
    data.StepModified(true);
}

// ---- TSSFreqDataEditUndoItem ----------------------------------------------------

TSSFreqDataEditUndoItem::TSSFreqDataEditUndoItem(TDataEditorHost &editor, int page, int col, int row,
                                                 const TFreqModeTable &TableArg)
    : TSSDataUndoItem(editor, page, col, row)
    , Table(&TableArg)
{
    // A total the data set cannot hold is refused before anything changes.
    TableArg.CheckTotalCount();
    const TVex2Dat &data = GetEditorData();
    if (!data.GetVariable(VarIndex))
        throw EVexInvalidVarAccess(QStringLiteral("There is no variable %1 in the data set").arg(VarIndex));
    Before = VariablesCopy(data, VarIndex, VarIndex);
    KeepLinksBefore();
}

TSSFreqDataEditUndoItem::~TSSFreqDataEditUndoItem() = default;

void TSSFreqDataEditUndoItem::Execute()
{
    TVex2Dat &data = GetEditorData();
    if (Table) {
        const std::int64_t total = Table->TotalCount();
        RowsAdded = std::int32_t(std::max<std::int64_t>(0, total - data.GetCaseCount()));
        AppendCases(data, RowsAdded);
        {
            TWaitScope busy;
            Table->StoreData(data, VarIndex);
        }
        Table = nullptr;
    }
    Editor.UpdateSheet();
    After = VariablesCopy(data, VarIndex, VarIndex);
    KeepLinksAfter();
    Editor.UpdateStatusInfo();
    data.StepModified(true);
}

void TSSFreqDataEditUndoItem::Undo()
{
    TSSDataUndoItem::Undo();
    TVex2Dat &data = GetEditorData();
    DeleteLastCases(data, RowsAdded);
    PutVariableBack(data, VarIndex, *Before);
    RestoreLinksBefore();
    Editor.UpdateSheet();
    data.StepModified(false);
    Editor.UpdateStatusInfo();
}

void TSSFreqDataEditUndoItem::Redo()
{
    TSSDataUndoItem::Redo();
    TVex2Dat &data = GetEditorData();
    AppendCases(data, RowsAdded);
    PutVariableBack(data, VarIndex, *After);
    RestoreLinksAfter();
    Editor.UpdateSheet();
    data.StepModified(true);
}

// ---- TSSConvertXYUndoItem -------------------------------------------------------

TSSConvertXYUndoItem::TSSConvertXYUndoItem(TDataEditorHost &editor, int page, int col, int row)
    : TSSDataUndoItem(editor, page, col, row)
    , FirstNew(GetEditorData().GetVariableCount() + 1)
{
    KeepLinksBefore();
}

TSSConvertXYUndoItem::~TSSConvertXYUndoItem() = default;

void TSSConvertXYUndoItem::Execute()
{
    Added = VariablesCopy(GetEditorData(), FirstNew, FirstNew + 1);
    KeepLinksAfter();
}

void TSSConvertXYUndoItem::Undo()
{
    TSSDataUndoItem::Undo();
    TVex2Dat &data = GetEditorData();
    data.DeleteVariables(FirstNew, 2);
    RestoreLinksBefore();
    Editor.UpdateSheet();
    Editor.UpdateStatusInfo();
    data.StepModified(false);
}

void TSSConvertXYUndoItem::Redo()
{
    TSSDataUndoItem::Redo();
    TVex2Dat &data = GetEditorData();
    data.InsertFrom(*Added, FirstNew, 0);
    RestoreLinksAfter();
    Editor.UpdateSheet();
    Editor.UpdateStatusInfo();
    data.StepModified(true);
}

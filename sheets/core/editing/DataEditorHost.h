#pragma once

#include "grid/SheetTypes.h"
#include "sheetform/SheetUndoItems.h"

#include <QString>

#include <optional>

class TVex2Dat;

// What the data editor's undo items ask of the data editor window. Sheet
// numbers as the editor's: 1-based, rows 1 and 2 the type and name rows
// (HeaderRows), case i in row i + HeaderRows, variable j in column j.
// TDataEditor implements it; the tests implement it without a window.
class TDataEditorHost : public TSheetFormHost
{
public:
    ~TDataEditorHost() override;

    // The data set the editor shows now (not owned; nil when none). Every
    // item works on this one whenever it runs.
    virtual TVex2Dat *EditorDataSet() const = 0;
    // The rows above the cases: 2.
    virtual int HeaderRows() const = 0;
    // A paste is running: cell changes are applied without undo items and
    // without marking the data set modified.
    virtual bool Pasting() const = 0;

    // The sheet laid out again from the data set (row and column counts, the
    // rows in view reloaded, the status window refreshed).
    virtual void UpdateSheet() = 0;
    // One case cell loaded again from the data set.
    virtual void LoadCell(int Row, int Col) = 0;
    // The cell types of variable Col's cases from Row to LastRow.
    virtual void SetVariableCellTypes(int Col, int Row, int LastRow) = 0;
    // Width of the case-number column by the case count.
    virtual void SetRowHeaderWidth() = 0;
    // The status window shows the data set's counts again.
    virtual void UpdateStatusInfo() = 0;
    // Forgets every undo item (the items address cases by number, so the
    // editor drops them when the data set changes behind its back).
    virtual void ClearUndoStack() = 0;

    // Sheet sizes: rows (the virtual maximum in virtual mode) and columns.
    virtual int SheetRowCount() const = 0;
    virtual void SetSheetRowCount(int Rows) = 0;
    virtual int SheetColCount() const = 0;
    virtual void SetSheetColCount(int Cols) = 0;
    // Scrolls so that the cell stands at Position (the active cell stays).
    virtual void ShowCell(int Col, int Row, TShowPosition Position) = 0;
    // Makes the cell the active cell and shows it.
    virtual void GoToCell(int Col, int Row) = 0;
    // The selection block as the grid gives it (-1 for whole rows or
    // columns); none without a block.
    virtual std::optional<TCellRange> SelectionBlock() const = 0;

    // A cell's value text (GetValue) and shown text (GetData).
    virtual QString CellValueText(int Col, int Row) const = 0;
    virtual QString CellShownText(int Col, int Row) const = 0;
};

/*
 * Stands in for the data editor's window by keeping its whole state in public fields, which the
 * overrides return, change or count. A test fills the cells with Type, sets the block, sizes or
 * paste flag directly, runs code against the TDataEditorHost interface and then reads the
 * counters. No grid sits behind it, so new row and column counts leave the stored cell texts as
 * they are.
 */
#pragma once

#include "editing/DataEditorHost.h"

#include <QHash>
#include <QPair>
#include <QString>

// The data editor as its undo items see it, without a window: the data set,
// the sheet's sizes and cell texts, and a count of every call.
class TFakeDataEditor final : public TDataEditorHost
{
public:
    explicit TFakeDataEditor(TVex2Dat *Data) : DataSet(Data) {}

    // TSheetFormHost
    void ShowPage(int) override {}
    TSheetModel *PageModel(int) override { return nullptr; }
    void StoreCellFont(const QFont &) override {}
    void ApplyPageFont(int, const QFont &) override {}
    void SaveFont(const QFont &) override {}
    int Decimals() const override { return 3; }
    void SetDecimals(int) override {}
    void UpdateCellFormats() override {}

    // TDataEditorHost
    TVex2Dat *EditorDataSet() const override { return DataSet; }
    int HeaderRows() const override { return 2; }
    bool Pasting() const override { return IsPasting; }
    void UpdateSheet() override { ++UpdateSheets; }
    void LoadCell(int Row, int Col) override
    {
        ++LoadedCells;
        // Kept as column then row, the reverse of the parameters: LoadCell(3, 1) leaves {1, 3}
        // here.
        LastLoaded = {Col, Row};
    }
    void SetVariableCellTypes(int, int, int) override { ++CellTypeRanges; }
    void SetRowHeaderWidth() override {}
    void UpdateStatusInfo() override { ++StatusUpdates; }
    void ClearUndoStack() override { ++StackClears; }
    int SheetRowCount() const override { return Rows; }
    void SetSheetRowCount(int Value) override { Rows = Value; }
    int SheetColCount() const override { return Cols; }
    void SetSheetColCount(int Value) override { Cols = Value; }
    void ShowCell(int, int, TShowPosition) override {}
    void GoToCell(int, int) override {}
    std::optional<TCellRange> SelectionBlock() const override { return Block; }
    // QHash::value gives a default pair for an unknown key, so a cell that was never typed reads
    // as an empty string.
    QString CellValueText(int Col, int Row) const override { return Cells.value({Col, Row}).first; }
    QString CellShownText(int Col, int Row) const override { return Cells.value({Col, Row}).second; }

    // A cell as the grid holds it after typing: its value text and shown text.
    void Type(int Col, int Row, const QString &Value, const QString &Shown)
    {
        // Typing into the same cell again replaces both of its texts.
        Cells.insert({Col, Row}, {Value, Shown});
    }
    void Type(int Col, int Row, const QString &Text) { Type(Col, Row, Text, Text); }

    // Not owned: nothing here deletes it, so it must outlive the calls that use it.
    TVex2Dat *DataSet;
    bool IsPasting = false;
    int Rows = 22;
    int Cols = 1;
    std::optional<TCellRange> Block;
    QHash<QPair<int, int>, QPair<QString, QString>> Cells;
    int UpdateSheets = 0;
    int LoadedCells = 0;
    QPair<int, int> LastLoaded;
    int CellTypeRanges = 0;
    int StatusUpdates = 0;
    int StackClears = 0;
};

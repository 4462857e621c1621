#pragma once

#include "dataset/DataSetLinks.h"
#include "editing/DataEditorHost.h"
#include "operations/VariableFill.h"
#include "sheetform/SheetUndoItems.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <optional>

class TFreqModeTable;
class TVex2Dat;

// The undo items of the data editor. Each is made with what it needs to
// know; TUndoStack::Push executes it; Undo and Redo revert and repeat it.
// Every item works on the editor's current data set (EditorDataSet) when it
// runs and addresses variables by index and cases by number. Execute and
// Redo end by counting the data set's modification up (StepModified(true)),
// Undo by counting it down (StepModified(false)). Errors of the data set pass
// to the caller.
//
// Sheet rows: row 1 the type row, row 2 the name row, case i in row i + 2;
// CaseRow = row - HeaderRows (0 the name row, -1 the type row).

// Base of every data editor item.
class TSSDataUndoItem : public TSSBaseUndoItem
{
public:
    TSSDataUndoItem(TDataEditorHost &Editor, int Page, int Col, int Row);

    // The data set the owning editor shows now; every item works on it.
    TVex2Dat &GetEditorData() const;

    std::int32_t CaseRow = 0;
    int VarIndex = 0;
    int HeaderRows = 2;
    TVex2Dat *DataAtCreation = nullptr; // not owned
    TDataEditorHost &Editor;

protected:
    // The remembered top-left cell shown again at the top left.
    void ShowTopLeft();

    // The data set's links (vector pairs, subgrouping, filter, the variables
    // the dialogs remember; DataSetLinks.h) that copies of variables and the
    // binary stream leave out. Items that put variables back from copies or
    // reload the data set keep them as they were before the change and after
    // it, and restore them at the end of Undo and Redo. Restoring links that
    // were never kept changes nothing.
    void KeepLinksBefore();
    void KeepLinksAfter();
    void RestoreLinksBefore();
    void RestoreLinksAfter();

private:
    std::optional<TDataSetLinks> m_linksBefore;
    std::optional<TDataSetLinks> m_linksAfter;
};

// One cell typed into (name, type or case cell).
class TSSChangeCellUndoItem : public TSSDataUndoItem
{
public:
    // Reads the cell's value and shown texts from the editor.
    TSSChangeCellUndoItem(TDataEditorHost &Editor, int Page, int Col, int Row);
    ~TSSChangeCellUndoItem() override;

    QString GetUndoHint() const override;
    QString GetRedoHint() const override;
    QString GetUndoCaption() const override;
    QString GetRedoCaption() const override;
    void Execute() override;
    void Undo() override;
    void Redo() override;

    QString OldText;
    QString NewText;
    double OldValue = 0;
    double NewValue = 0;
    std::unique_ptr<TVex2Dat> TypeBefore; // type row only
    std::unique_ptr<TVex2Dat> TypeAfter;  // type row only
    std::int32_t RowsAdded = 0;
    // Subgroup variables: the labels before Execute, so that undo drops a
    // label the edit added (-1: none noted).
    int LabelCountBefore = -1;
};

// A block of cells cleared.
class TSSClearCellsUndoItem : public TSSDataUndoItem
{
public:
    TSSClearCellsUndoItem(TDataEditorHost &Editor, int Page, int FirstCol, int FirstRow, int LastCol, int LastRow);
    ~TSSClearCellsUndoItem() override;

    QString GetUndoHint() const override;
    QString GetRedoHint() const override;
    QString GetUndoCaption() const override;
    QString GetRedoCaption() const override;
    void Execute() override;
    void Undo() override;
    void Redo() override;

    int FirstRow = 0;
    int LastRow = 0;
    int LastVar = 0;
    std::int32_t LastCase = 0;
    std::int32_t CasesAtCreation = 0;
    std::unique_ptr<TVex2Dat> Before;
    std::unique_ptr<TVex2Dat> After;
};

// Tab-separated text pasted at a cell. Creation grows the data set (and the
// sheet) to the block's last row and column.
class TSSPasteCellsUndoItem : public TSSDataUndoItem
{
public:
    // Reads the clipboard's text.
    TSSPasteCellsUndoItem(TDataEditorHost &Editor, int Page, int Col, int Row);
    // Pastes Text (lines ending in CR LF, LF or CR; cells separated by tabs;
    // quoted cells as spreadsheets write them, see SplitPastedRecords).
    TSSPasteCellsUndoItem(TDataEditorHost &Editor, int Page, int Col, int Row, const QString &Text);
    ~TSSPasteCellsUndoItem() override;

    QString GetUndoHint() const override;
    QString GetRedoHint() const override;
    QString GetUndoCaption() const override;
    QString GetRedoCaption() const override;
    void Execute() override;
    void Undo() override;
    void Redo() override;

    QStringList Lines;
    int Rows = 0;
    int Cols = 0;
    int LastRow = 0;
    int LastCol = 0;
    std::int32_t CaseCountBefore = 0;
    int VarCountBefore = 0;
    std::int32_t RowsAdded = 0;
    int ColsAdded = 0;
    std::int32_t LastCase = 0;
    int LastVar = 0;
    // Whole variables VarIndex..LastVar before the paste (those that existed)
    // and after it.
    std::unique_ptr<TVex2Dat> Before;
    std::unique_ptr<TVex2Dat> After;

private:
    void Prepare();
};

// Variables deleted. When none is left, an empty Angles variable keeps the
// sheet's column; undo removes that placeholder only when this item added it.
class TSSDelColsUndoItem : public TSSDataUndoItem
{
public:
    TSSDelColsUndoItem(TDataEditorHost &Editor, int Page, int FirstCol, int Count);
    ~TSSDelColsUndoItem() override;

    QString GetUndoHint() const override;
    QString GetRedoHint() const override;
    QString GetUndoCaption() const override;
    QString GetRedoCaption() const override;
    void Execute() override;
    void Undo() override;
    void Redo() override;

    int Count = 0;
    bool PlaceholderAdded = false;
    std::unique_ptr<TVex2Dat> Deleted;
};

// Cases deleted.
class TSSDelRowsUndoItem : public TSSDataUndoItem
{
public:
    TSSDelRowsUndoItem(TDataEditorHost &Editor, int Page, int FirstRow, int Count);
    ~TSSDelRowsUndoItem() override;

    QString GetUndoHint() const override;
    QString GetRedoHint() const override;
    QString GetUndoCaption() const override;
    QString GetRedoCaption() const override;
    void Execute() override;
    void Undo() override;
    void Redo() override;

    std::int32_t Count = 0;
    std::unique_ptr<TVex2Dat> Deleted;
};

// Empty Angles variables inserted.
class TSSInsColsUndoItem : public TSSDataUndoItem
{
public:
    TSSInsColsUndoItem(TDataEditorHost &Editor, int Page, int FirstCol, int Count);

    QString GetUndoHint() const override;
    QString GetRedoHint() const override;
    QString GetUndoCaption() const override;
    QString GetRedoCaption() const override;
    void Execute() override;
    void Undo() override;
    void Redo() override;

    int Count = 0;
};

// Missing cases inserted.
class TSSInsRowsUndoItem : public TSSDataUndoItem
{
public:
    TSSInsRowsUndoItem(TDataEditorHost &Editor, int Page, int FirstRow, int Count);

    QString GetUndoHint() const override;
    QString GetRedoHint() const override;
    QString GetUndoCaption() const override;
    QString GetRedoCaption() const override;
    void Execute() override;
    void Undo() override;
    void Redo() override;

    std::int32_t Count = 0;
};

// A variable's type changed, in place or into a new variable after it.
class TSSChangeVarTypeUndoItem : public TSSDataUndoItem
{
public:
    // Col and Row: the active cell. TimeZone: the lunar time-zone offset in minutes.
    TSSChangeVarTypeUndoItem(TDataEditorHost &Editor, int Page, int Col, int Row, int VariableIndex, int NewType,
                             bool Grouped, double GroupWidth, bool CreateNew, int TimeZone);
    ~TSSChangeVarTypeUndoItem() override;

    QString GetUndoHint() const override;
    QString GetRedoHint() const override;
    QString GetUndoCaption() const override;
    QString GetRedoCaption() const override;
    void Execute() override;
    void Undo() override;
    void Redo() override;

    int Index = 0;
    int NewType = 0;
    bool Grouped = false;
    double GroupWidth = 0;
    bool CreateNew = false;
    int TimeZone = 0;
    std::unique_ptr<TVex2Dat> Before;
    std::unique_ptr<TVex2Dat> After;
};

// A variable filled (FillVariable with the fill dialog's request).
class TSSFillDataUndoItem : public TSSDataUndoItem
{
public:
    TSSFillDataUndoItem(TDataEditorHost &Editor, int Page, int Col, int Row, const TFillDataParams &Params);
    ~TSSFillDataUndoItem() override;

    QString GetUndoHint() const override;
    QString GetRedoHint() const override;
    QString GetUndoCaption() const override;
    QString GetRedoCaption() const override;
    void Execute() override;
    void Undo() override;
    void Redo() override;

    TFillDataParams Params;
    // Random fills: a fixed seed makes them repeatable (none: the clock).
    std::optional<quint32> Seed;
    std::int32_t RowsAdded = 0;
    std::unique_ptr<TVex2Dat> Before;
    std::unique_ptr<TVex2Dat> After;
};

// The active column's variable rewritten from the frequency editor's table.
// The table is used only by Execute, within the push; a total that does not
// fit in a data set is refused (EVexError with the message) by the
// constructor, before anything changes.
class TSSFreqDataEditUndoItem : public TSSDataUndoItem
{
public:
    TSSFreqDataEditUndoItem(TDataEditorHost &Editor, int Page, int Col, int Row, const TFreqModeTable &Table);
    ~TSSFreqDataEditUndoItem() override;

    QString GetUndoHint() const override;
    QString GetRedoHint() const override;
    QString GetUndoCaption() const override;
    QString GetRedoCaption() const override;
    void Execute() override;
    void Undo() override;
    void Redo() override;

    const TFreqModeTable *Table = nullptr; // not owned; nil after Execute
    std::int32_t RowsAdded = 0;
    std::unique_ptr<TVex2Dat> Before;
    std::unique_ptr<TVex2Dat> After;
};

// The two variables the X/Y conversion appended. Made before the caller
// converts; pushed after it.
class TSSConvertXYUndoItem : public TSSDataUndoItem
{
public:
    TSSConvertXYUndoItem(TDataEditorHost &Editor, int Page, int Col, int Row);
    ~TSSConvertXYUndoItem() override;

    QString GetUndoHint() const override;
    QString GetRedoHint() const override;
    QString GetUndoCaption() const override;
    QString GetRedoCaption() const override;
    void Execute() override;
    void Undo() override;
    void Redo() override;

    int FirstNew = 0;
    std::unique_ptr<TVex2Dat> Added;
};

// Whole-data operations: the data set before the operation is kept in a
// temporary file (the binary stream, version 7) made at creation, the data
// set after it in a second one made at the first undo, each with the links
// the stream leaves out (vector pairs, subgrouping, filter); both files are
// deleted with the item.
class TSSBaseDataManip : public TSSDataUndoItem
{
public:
    TSSBaseDataManip(TDataEditorHost &Editor, int Page, int Col, int Row);
    ~TSSBaseDataManip() override;

    void Undo() override;
    void Redo() override;

    QString UndoFile;
    QString RedoFile; // empty until the first undo

protected:
    // Writes the data set's binary stream to FileName (an existing, empty
    // temporary file).
    static void WriteDataFile(const TVex2Dat &Data, const QString &FileName);
    static void ReadDataFile(TVex2Dat &Data, const QString &FileName);

private:
    // Reads Data back from FileName; when that fails, Data is left as it
    // was and FailureMessage (with the reason) is shown, followed by the
    // silent abort, so that the stack keeps this item where it is.
    static void RestoreFrom(TVex2Dat &Data, const QString &FileName, const char *FailureMessage);
};

class TSSSortDataUndoItem : public TSSBaseDataManip
{
public:
    // SecondVar 0: none.
    TSSSortDataUndoItem(TDataEditorHost &Editor, int Page, int Col, int Row, int FirstVar, int SecondVar,
                        bool AscendingFirst, bool AscendingSecond);

    QString GetUndoHint() const override;
    QString GetRedoHint() const override;
    QString GetUndoCaption() const override;
    QString GetRedoCaption() const override;
    // Sorts the block's columns when whole columns are selected, else every variable.
    void Execute() override;

    int FirstVar = 0;
    int SecondVar = 0;
    bool AscendingFirst = true;
    bool AscendingSecond = true;
};

class TSSTransformDataUndoItem : public TSSBaseDataManip
{
public:
    // VariableIndex -1: all; Kind 1 radians to degrees, 2 log base 10, 3 log
    // base e, 4 standardize, 5 square root.
    TSSTransformDataUndoItem(TDataEditorHost &Editor, int Page, int Col, int Row, int VariableIndex, int Kind,
                             bool AddOne);

    QString GetUndoHint() const override;
    QString GetRedoHint() const override;
    QString GetUndoCaption() const override;
    QString GetRedoCaption() const override;
    void Execute() override;

    int Index = 0;
    int Kind = 0;
    bool AddOne = false;
};

// Made before the caller replaces; the push executes nothing.
class TSSReplaceAllUndoItem : public TSSBaseDataManip
{
public:
    using TSSBaseDataManip::TSSBaseDataManip;

    QString GetUndoHint() const override;
    QString GetRedoHint() const override;
    QString GetUndoCaption() const override;
    QString GetRedoCaption() const override;
    void Execute() override {}
};

// Made before the caller restructures; the push executes nothing.
class TSSChangeLayoutUndoItem : public TSSBaseDataManip
{
public:
    using TSSBaseDataManip::TSSBaseDataManip;

    QString GetUndoHint() const override;
    QString GetRedoHint() const override;
    QString GetUndoCaption() const override;
    QString GetRedoCaption() const override;
    void Execute() override {}
};

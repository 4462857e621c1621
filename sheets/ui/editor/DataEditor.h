#pragma once

#include "forms/VexSpreadForm.h"
#include "values/WinColor.h"

#include <QMetaObject>
#include <QPointer>

#include <cstdint>
#include <functional>
#include <memory>

class QDialog;
class QAction;
class QMenu;
class QTimer;
class TFindReplaceDialog;
class TUndoItem;
class TDataEditorHost;
class TDRVSpreadDLL;
class TVex2Dat;

// The data editor: the open data set shown as a spreadsheet and edited cell
// by cell. Column j is variable j; row 1 holds the variable types, row 2 the
// names (both frozen), row i + 2 case i; column 0 the case numbers. The grid
// runs in virtual mode and fetches only the rows in view from the data set.
// Every change made here is an undo item on the window's stack.
//
// Made through TDRVForm::Create<TDataEditor>(DataSet); at most one exists
// (DataEditor).
class TDataEditor : public TVexSpreadForm
{
    Q_OBJECT
public:
    explicit TDataEditor(TVex2Dat *DataSet, QWidget *parent = nullptr);
    ~TDataEditor() override;

    // ---- Components ----
    TDRVSpreadDLL *Sheet = nullptr;
    // Keeps a held-down Right or Down key from growing the sheet on every
    // auto-repeat (100 ms, single shot).
    QTimer *DelayTimer = nullptr;
    // The sheet's context menu: SaveData1, Print1, Cut1, Copy1, Paste1,
    // Delete1, InsertRowColumn1, DeleteRowColumn1, ChangeVariableType1,
    // Frequencymode1 (separators after Print1 and Delete1).
    QMenu *PopupMenu = nullptr;
    QAction *SaveData1 = nullptr;

    // ---- Fields ----
    // Rows above the cases (type and name).
    int HeaderRows = 2;
    // A subgroup variable gained or lost a label through the last cell edit:
    // the next cell-kind setting of its column rebuilds the drop-down down
    // the whole column.
    bool LabelsChanged = false;
    // The cell the last search matched (shown highlighted); (-1, -1) none,
    // (-2, -2) the search came back to its start.
    int FoundCol = -1;
    int FoundRow = -1;
    // Where the open find or replace dialog began searching.
    int SearchStartCol = -1;
    int SearchStartRow = -1;
    bool SearchedAll = false;
    // Background and text colour of an ordinary data cell (read when shown).
    TColor CellBackColor = clWindow;
    TColor CellForeColor = clWindowText;

    // The data set shown (not owned).
    TVex2Dat *DataSet() const { return m_dataSet; }
    // Shows another data set; the undo stack is cleared, since its items
    // address variables and cases of the old one.
    void SetDataSet(TVex2Dat *Value);

    // What the undo items of the editor work through (commands make their
    // items with it).
    TDataEditorHost &EditorHost();

    // ---- Own operations ----
    // Lays the sheet out again from the data set: row and column counts, the
    // buffer refetched, the status window refreshed.
    void UpdateSheet();
    // Type and name rows, and the captions of column 0.
    void WriteHeaderRows(TDRVSpreadDLL *ASheet);
    // One data cell from the data set.
    void LoadCell(int Row, int Col);
    // Cell kinds by the column's variable; LastRow and LastCol -1 for one cell.
    void SetVariableCellType(int Row, int Col, int LastRow, int LastCol);
    // Width of the case-number column by the case count.
    void SetRowHeaderWidth();
    // Lays the sheet out again (after the locale changed).
    void Refresh();
    // Ends in-cell editing so that a pending entry reaches the data set.
    void EndEdit();
    // WM_REFRESHDATA: the data set changed outside the editor.
    void WMRefreshData();
    // WM_GOTOCELL: the cell becomes the active cell.
    void goToCell(int Col, int Row);
    // The last sheet row.
    int SheetRowCount() const;

    // ---- Overrides of the document and sheet windows ----
    void FormResize() override;
    void FormShow() override;
    void FormActivate() override;
    void FormKeyDown(QKeyEvent *Event) override;
    bool FormCloseQuery() override;
    // The data set's modified state (false without one).
    bool GetModified() override;
    // The window's saved state: false marks the data set as saved (its
    // counter cleared), true counts one more change. Never steps the data
    // set's counter down (undo items do that).
    void SetModified(bool Value) override;
    TDRVSpreadDLL *GetActiveSheet() override;
    int GetUndoPage() override { return -1; }
    int GetActivePage() override { return 1; }
    void SetActivePage(int) override {}
    TDRVSpreadDLL *GetPageSheet(int Index) override;
    double GetColWidth() override;
    double GetFirstColWidth() override;
    void SetColWidth(double Width) override;
    void SetFirstColWidth(double Width) override;
    double GetBestColWidth(int Flag) override;
    void UpdateCellFormats() override;

    // Commands.
    void Save() override;
    void SaveAs() override;
    // The grid prints a virtual sheet by fetching its rows page by page, so
    // every row need not be loaded first.
    void Print() override;
    // The copy, then the clearing (only the clearing can be undone).
    void CutToClipboard() override;
    // The block through the data set; the type row is never copied.
    void CopyToClipboard() override;
    // At the block's or the active cell; the type row pastes from the name row.
    void PasteFromClipboard() override;
    void ClearSelection() override;
    void SelectAll() override;
    // Sheet rows and columns First..Last; rows are moved into the cases
    // (header rows to the first case, rows below the data to just after the
    // last case). A growth beyond what a data set holds is refused with a
    // message before anything changes; nothing is recorded when nothing would
    // change.
    void InsertColumns(int First, int Last) override;
    void InsertRows(int First, int Last) override;
    void DeleteColumns(int First, int Last) override;
    void DeleteRows(int First, int Last) override;
    // Whole selected columns or rows, else the insert or delete dialog.
    void InsertRowsCols();
    void DeleteRowsCols();
    // NewType 0: the type dialog for the active column; otherwise that type
    // directly, the grouping kept.
    void ChangeVarType(int VarIndex, int NewType);
    void FillData();
    void SortData();
    void TransformData();
    void EditFrequencies();
    void ChangeLayout();
    void ConvertXY();
    // The modeless find and replace dialogs.
    void ShowFind();
    void ShowReplace();
    // One search step with Dialog's entries; Visible: in a busy state, and a
    // found cell is highlighted and brought into view.
    void FindNext(TFindReplaceDialog *Dialog, bool Visible);
    // Replaces in the found cell; false when the result does not suit the
    // variable. ReplaceAll: stored in the variable directly, no undo item
    // of its own and no sheet update.
    bool ReplaceCurrent(bool ReplaceAll);
    // Made at first use; owned by the window.
    TFindReplaceDialog *FindDialog1 = nullptr;
    TFindReplaceDialog *ReplaceDialog1 = nullptr;
    // Handlers of both dialogs.
    void FindDialog1Show(TFindReplaceDialog *Dialog);
    void FindDialog1Close(TFindReplaceDialog *Dialog);
    void FindDialog1Find(TFindReplaceDialog *Dialog);
    void ReplaceDialog1Replace(bool All);
    // Runs a command's modal dialog and answers its result (QDialog::Accepted
    // for OK); empty: exec(). Tests put their own in place.
    std::function<int(QDialog &Dialog)> ExecuteDialog;

private:
    TFindReplaceDialog *FindDialogOf(bool Replace);
    // Pushes Item on the undo stack, with the message when the stack is full.
    void PushCommandItem(std::unique_ptr<TUndoItem> Item);
    void ShowSearchedAllMessage();
    void UnmarkFoundCell();

public:

protected:
    void FormCreate() override;
    void formDestroy() override;
    void changeEvent(QEvent *event) override;

private:
    class TEditorHost;
    void InitSheet();
    void BuildPopupMenu();
    void ApplyColumnWidths();
    void SheetChange(int Col, int Row);
    void SheetEditError(int Col, int Row, int Code);
    void SheetQueryData(int &Row, int &RowsNeeded, int &RowsLoaded);
    void SheetColWidthChange(int Col1, int Col2);
    void SheetRowHeightChange(int Row1, int Row2);
    void ColorChanged();
    void ConnectDataSet();
    // The status window shows the data set's counts again.
    void RefreshStatusWindow();
    // The sheet's row count (the virtual maximum in virtual mode).
    void SetSheetRows(int Rows);
    void CasesRemovedOutside();
    bool HandleHomeEnd(QKeyEvent *Event);
    bool HandleGrowth(QKeyEvent *Event);

    std::unique_ptr<TEditorHost> m_editorHost;
    TVex2Dat *m_dataSet = nullptr;
    QMetaObject::Connection m_removalConnection;
    QMetaObject::Connection m_refreshConnection;
    bool m_destroying = false;
};

// The data editor while it is open; nil otherwise.
extern TDataEditor *DataEditor;

#pragma once

#include "grid/SheetLayer.h"
#include "grid/SheetTypes.h"

#include <QColor>
#include <QFont>
#include <QList>
#include <QObject>
#include <QSize>
#include <QSizeF>
#include <QString>

#include <functional>
#include <map>
#include <vector>

// The state of one spreadsheet grid: cells and their kinds, values, fonts,
// colours, locks and borders; column widths and row heights; headers, frozen
// rows and columns, grid lines; the active cell, the selection block, the
// scroll position and the edit in progress; and the virtual-row buffer. It
// needs no window: the view (TSheetView) paints it and turns mouse and keys
// into the user operations below, and tests drive those operations directly.
//
// Cells are stored sparsely, so a sheet of 2^31 - 1 rows costs nothing until
// cells are written. Attribute writes to blocks and to whole rows or columns
// cost one entry each (TSheetLayer), and so does a border; formats and
// borders are indexed by rows, so that formatting row after row and looking
// up a cell stay cheap however many rows are formatted. Row heights and
// column widths are a default plus sparse overrides; setting all of them is
// O(1).
//
// Units: column widths are in characters of the default font's digit width
// (ColWidthToPixels); row heights in points (1/72 inch at 96 pixels per inch,
// RowHeightToPixels). Pixels are device-independent; painting to another
// device scales them.
//
// Programmatic writes (SetData, SetValue, Clear..., every setter) never raise
// the change or edit-error events; those come only from user operations.
class TSheetModel : public QObject
{
    Q_OBJECT

public:
    explicit TSheetModel(QObject *parent = nullptr);
    ~TSheetModel() override;

    // ---- Size -------------------------------------------------------------
    int MaxCols() const { return m_maxCols; }
    void SetMaxCols(int count);
    // Row count in effect: the virtual maximum while virtual mode is on.
    int MaxRows() const { return m_virtualMode ? m_virtualMaxRows : m_maxRows; }
    // Sets the row count in effect (the virtual maximum while virtual mode is on).
    void SetMaxRows(int count);
    int PlainMaxRows() const { return m_maxRows; }
    int VirtualMaxRows() const { return m_virtualMaxRows; }
    void SetVirtualMaxRows(int count);

    // ---- Options ----------------------------------------------------------
    bool Protect() const { return m_protect; }
    void SetProtect(bool on);
    bool EditModePermanent() const { return m_editModePermanent; }
    void SetEditModePermanent(bool on) { m_editModePermanent = on; }
    bool ProcessTab() const { return m_processTab; }
    void SetProcessTab(bool on) { m_processTab = on; }
    // Starting an edit with F2 or a double click selects the whole text, so
    // that typing replaces it (typing a character always replaces).
    bool EditModeReplace() const { return m_editModeReplace; }
    void SetEditModeReplace(bool on) { m_editModeReplace = on; }
    // Whether the user may select several blocks (UserAddBlockAt); switching
    // it off keeps only the current block.
    bool AllowMultiBlocks() const { return m_allowMultiBlocks; }
    void SetAllowMultiBlocks(bool on);
    bool AllowCellOverflow() const { return m_allowCellOverflow; }
    void SetAllowCellOverflow(bool on);
    TEnterAction EditEnterAction() const { return m_enterAction; }
    void SetEditEnterAction(TEnterAction action) { m_enterAction = action; }
    // What the user may select with the mouse and keys (bits of TSelBlockOption).
    enum TSelBlockOption : int { sbColumns = 1, sbRows = 2, sbBlocks = 4, sbAll = 8 };
    int SelBlockOptions() const { return m_selBlockOptions; }
    void SetSelBlockOptions(int options) { m_selBlockOptions = options; }

    const TSheetFormat &Format() const { return m_format; }
    void SetFormat(const TSheetFormat &format);
    QChar DecimalSeparator() const { return m_format.DecimalSeparator; }
    void SetDecimalSeparator(QChar separator);

    // ---- Repainting -------------------------------------------------------
    // Painting is suspended while ReDraw is off; switching it on repaints once.
    bool ReDraw() const { return m_reDraw; }
    void SetReDraw(bool on);
    // Nested bulk-update bracket: ReDraw off at the first BeginUpdate, on again
    // when EndUpdate brings the count back to 0 (extra EndUpdates keep it at 0).
    void BeginUpdate();
    void EndUpdate();
    int UpdateLockCount() const { return m_updateLock; }

    // ---- Cell contents ----------------------------------------------------
    // The shown text of a cell; during an edit-error event the text the user
    // typed. Header cells give the text set for them (not the automatic label).
    QString GetData(int col, int row) const;
    // Writes a cell from its shown text (see TCellType for the forms a kind
    // reads). A text the kind cannot read leaves the cell empty; text cells
    // cut the text to their maximum length. Returns false for an invalid address.
    bool SetData(int col, int row, const QString &text);
    // The value text of a cell in its kind's fixed convention (TCellType).
    QString GetValue(int col, int row) const;
    bool SetValue(int col, int row, const QString &value);
    bool HasData(int col, int row) const;
    // Empties the contents of the addressed cells (-1 for all).
    void ClearData(int col, int row);
    void ClearDataRange(int col, int row, int col2, int row2);
    // Empties contents and formats (type, font, colours, lock, borders) of the
    // addressed cells; (-1, -1) resets the whole sheet, headers and merged
    // cells included.
    void Clear(int col, int row);
    void ClearRange(int col, int row, int col2, int row2);
    // The label a header cell shows: its text, or the number or letters of its
    // display mode. Column letters run A..Z, AA..ZZ, AAA...
    QString HeaderLabel(int col, int row) const;
    static QString ColumnLetters(int col);
    // The text painted in a cell: GetData for data cells, HeaderLabel for headers.
    QString DisplayText(int col, int row) const;
    // The smallest block holding every data cell with contents (empty when none).
    TCellRange UsedRange() const;
    // Calls fn(col, row, valueText) for every cell with contents in the block,
    // row by row; headers included when the block includes row or column 0.
    void ForEachCell(const TCellRange &range, const std::function<void(int, int, const QString &)> &fn) const;
    // Calls fn(col, row, shownText) for every data cell of the block whose
    // shown text (GetData) is not empty, row by row, left to right: the cells
    // with contents and, during an edit-error event, the cell being entered.
    // Header cells are not included.
    void ForEachShownCell(const TCellRange &range, const std::function<void(int, int, const QString &)> &fn) const;
    std::size_t CellCount() const { return m_values.size(); }

    // ---- Kinds ------------------------------------------------------------
    void SetCellType(int col, int row, const TCellType &type);
    void SetCellTypeRange(int col, int row, int col2, int row2, const TCellType &type);
    const TCellType &CellType(int col, int row) const { return m_types.At(col, row); }
    // Whether a text is a valid entry for the cell (kind, range, list).
    bool IsValidEntry(int col, int row, const QString &text) const;

    // ---- Fonts ------------------------------------------------------------
    // The sheet's font: every cell without a font of its own, and the unit of
    // the column widths.
    const QFont &DefaultFont() const { return m_fonts.Base(); }
    void SetDefaultFont(const QFont &font);
    // (-1, -1) all data cells, (-1, 0) the header row, (0, -1) the header column.
    void SetFont(int col, int row, const QFont &font);
    void SetFontRange(int col, int row, int col2, int row2, const QFont &font);
    const QFont &Font(int col, int row) const { return m_fonts.At(col, row); }

    // ---- Colours ----------------------------------------------------------
    // An invalid QColor leaves that colour as it is.
    void SetColor(int col, int row, const QColor &back, const QColor &fore);
    void SetColorRange(int col, int row, int col2, int row2, const QColor &back, const QColor &fore);
    // Back to the default colours (as Clear does for its cells).
    void ResetColorRange(int col, int row, int col2, int row2);
    // The colours in effect: a colour set for the cell, else white on black for
    // data cells and the header colours for headers.
    QColor BackColor(int col, int row) const;
    QColor ForeColor(int col, int row) const;
    // Whether a colour was set for the cell (false: the default shows).
    bool HasBackColor(int col, int row) const { return m_backColors.At(col, row).isValid(); }
    bool HasForeColor(int col, int row) const { return m_foreColors.At(col, row).isValid(); }

    // Header colours: background, text, dark shadow line, light shadow line.
    QColor ShadowColor() const { return m_shadowColor; }
    QColor ShadowText() const { return m_shadowText; }
    QColor ShadowDark() const { return m_shadowDark; }
    QColor ShadowLight() const { return m_shadowLight; }
    // An invalid QColor leaves that colour as it is.
    void SetShadowColors(const QColor &color, const QColor &text, const QColor &dark, const QColor &light);
    // The area right of and below the last cell.
    QColor GrayAreaBack() const { return m_grayBack; }
    QColor GrayAreaFore() const { return m_grayFore; }
    void SetGrayAreaColors(const QColor &back, const QColor &fore);
    QColor GridColor() const { return m_gridColor; }
    void SetGridColor(const QColor &color);

    // ---- Locks ------------------------------------------------------------
    void SetLock(int col, int row, bool locked);
    void SetLockRange(int col, int row, int col2, int row2, bool locked);
    bool IsLocked(int col, int row) const { return m_locks.At(col, row); }

    // ---- Borders and grid lines -------------------------------------------
    // Style None removes the borders lying inside the block; a border set
    // again with the same block and sides replaces the earlier one.
    void SetBorderRange(int col, int row, int col2, int row2, int sides, TBorderStyle style, const QColor &color);
    // Every border, oldest first (the order they are drawn in).
    std::vector<TBorder> Borders() const;
    // The borders whose block includes the row, oldest first.
    std::vector<TBorder> BordersInRow(int row) const;
    int GridType() const { return m_gridType; }
    void SetGridType(int bits);

    // ---- Headers ----------------------------------------------------------
    THeaderDisplay ColHeaderDisplay() const { return m_colHeaderDisplay; }
    void SetColHeaderDisplay(THeaderDisplay mode);
    THeaderDisplay RowHeaderDisplay() const { return m_rowHeaderDisplay; }
    void SetRowHeaderDisplay(THeaderDisplay mode);

    // ---- Sizes ------------------------------------------------------------
    // Column 0 is the row-header column; -1 sets every data column (O(1)).
    double ColWidth(int col) const;
    void SetColWidth(int col, double width);
    // Row 0 is the header row; -1 sets every data row (O(1)).
    double RowHeight(int row) const;
    void SetRowHeight(int row, double height);
    // Drop the width or height set for one column or row (0 included), which
    // then shows the default again.
    void ResetColWidth(int col);
    void ResetRowHeight(int row);
    // Every data row back to the height of a new sheet, which follows the
    // default font; like SetRowHeight(-1, ...) it drops the data rows' own
    // heights.
    void ResetRowHeights();
    // Whether the default row height follows the default font (no height was
    // set for all rows since the sheet was made or ResetRowHeights ran).
    bool RowHeightFollowsFont() const { return m_defaultRowHeight < 0; }
    int ColPixels(int col) const { return ColWidthToPixels(ColWidth(col)); }
    int RowPixels(int row) const { return RowHeightToPixels(RowHeight(row)); }
    int ColWidthToPixels(double width) const;
    double PixelsToColWidth(int pixels) const;
    static int RowHeightToPixels(double height);
    static double PixelsToRowHeight(int pixels);
    // Width (column units) and height (row units) the cell's shown text needs
    // in the cell's font, margins included.
    QSizeF MaxTextCellSize(int col, int row) const;

    // ---- Merged cells -----------------------------------------------------
    // A span joins a block of data cells into one: the upper-left cell (the
    // anchor) keeps its contents and is shown across the block, the other
    // cells are covered. A new span replaces the spans it overlaps. False for
    // a block outside the data cells or of one cell.
    bool AddCellSpan(int col, int row, int numCols, int numRows);
    // Removes the span whose anchor is (col, row).
    void RemoveCellSpan(int col, int row);
    // The span that holds the cell; false when it is in none.
    bool GetCellSpan(int col, int row, TCellRange &span) const;
    const QList<TCellRange> &CellSpans() const { return m_spans; }
    // Replaces every span (a loaded sheet's). False, with the spans left as
    // they were, when one is no valid span for AddCellSpan or two overlap.
    bool SetCellSpans(const QList<TCellRange> &spans);
    // The span that holds the cell, or the cell alone.
    TCellRange CellOrSpan(int col, int row) const;

    // ---- Frozen rows and columns ------------------------------------------
    int FrozenCols() const { return m_frozenCols; }
    int FrozenRows() const { return m_frozenRows; }
    void SetFreeze(int cols, int rows);

    // ---- Scrolling and the visible area -----------------------------------
    // Pixel size of the area that shows the headers and cells (the view sets
    // it; a sheet without a view assumes 640 x 480).
    QSize ClientSize() const { return m_clientSize; }
    void SetClientSize(const QSize &size);
    // First scrolling cell in view.
    int LeftCol() const { return m_leftCol; }
    int TopRow() const { return m_topRow; }
    // That cell before the last scroll.
    int PrevLeftCol() const { return m_prevLeftCol; }
    int PrevTopRow() const { return m_prevTopRow; }
    // Scrolls; each value is kept within its range (a negative one keeps the
    // present value). Raises topLeftChanged when the cell moved.
    void SetTopLeft(int col, int row);
    // The largest top row / left column: the last row / column then ends the view.
    int MaxTopRow() const;
    int MaxLeftCol() const;
    // Last scrolling row / column wholly or partly in view.
    int LastVisibleRow() const;
    int LastVisibleCol() const;
    // Whether the cell is in view (frozen cells always are); Whole asks for the
    // whole cell.
    bool IsVisible(int col, int row, bool whole = false) const;
    void ShowCell(int col, int row, TShowPosition position);
    void ShowActiveCell(TShowPosition position) { ShowCell(m_activeCol, m_activeRow, position); }

    // ---- Active cell and selection ----------------------------------------
    int ActiveCol() const { return m_activeCol; }
    int ActiveRow() const { return m_activeRow; }
    // Makes a data cell active (ends an edit in progress first). False for a
    // cell outside the sheet.
    bool SetActiveCell(int col, int row);
    bool HasSelectBlock() const { return m_hasBlock; }
    // The block, with -1 for whole rows or columns (see TCellRange).
    TCellRange SelectBlock() const { return m_block; }
    // The block in concrete cells (whole rows and columns resolved to the
    // present column and row counts).
    TCellRange SelectBlockCells() const;
    // Makes block the only selected one.
    void SetSelectBlock(const TCellRange &block);
    // Empties the selection, every block of it.
    void ClearSelectBlock();
    // Several blocks: every selected block, oldest first, the current one
    // (SelectBlock) last; empty when nothing is selected.
    QList<TCellRange> SelectBlocks() const;
    // The same in concrete cells.
    QList<TCellRange> SelectBlocksCells() const;
    // Changes the current block and keeps the blocks selected before it.
    void SetCurrentBlock(const TCellRange &block);
    // Whether a selected block holds the data cell.
    bool InSelection(int col, int row) const;

    // ---- Editing ----------------------------------------------------------
    bool IsEditing() const { return m_editing; }
    int EditCol() const { return m_editCol; }
    int EditRow() const { return m_editRow; }
    // The text being edited.
    const QString &EditText() const { return m_editText; }
    void SetEditText(const QString &text);
    // On: starts editing the active cell with its shown text (like F2); off:
    // ends the edit in progress and commits it like Enter without moving.
    void SetEditMode(bool on);
    // Starts editing the active cell with the given text (typing replaces the
    // cell); a locked cell or a protected sheet raises edit error 1 instead.
    bool BeginEdit(const QString &text);
    // Ends the edit, committing its text (CommitEntry); true when it was accepted.
    bool EndEdit();
    // Ends the edit and forgets its text.
    void CancelEdit();
    // The user's entry of a text into a cell. An invalid text raises edit error
    // 5 while GetData still gives the text; when the handler writes the cell
    // (SetData, SetValue, ClearData), what it wrote is the entry, else the cell
    // keeps its old contents. An accepted entry that changes the cell raises
    // cellChanged. Locked cells and protected sheets raise error 1 and keep
    // their contents. True when the entry (or the handler's repair) was stored.
    bool CommitEntry(int col, int row, const QString &text);

    // ---- User operations of the view --------------------------------------
    // Moves the active cell as the user does: asks the LeaveCell handler
    // (which may cancel), ends an edit, makes the cell active and shows it.
    // A cell that a span covers gives the span's anchor.
    bool UserMoveTo(int col, int row);
    // The cell a key step of dCol columns and dRow rows from the active cell
    // aims at (arrow keys, Tab): a step leaves a span from the span's far edge
    // in its direction. The cell may lie outside the sheet; UserMoveTo keeps
    // it inside.
    void StepTarget(int dCol, int dRow, qint64 &col, qint64 &row) const;
    // Moves by the Enter action (after an edit ends with Enter).
    void UserEnterMove();
    // Sets a width or height and raises its event after the change.
    void UserResizeColumn(int col, double width);
    void UserResizeRow(int row, double height);
    // Selects a block (with -1 for whole rows or columns) and raises blockSelected.
    void UserSelectBlock(const TCellRange &block);
    // Raises blockSelected for the current block once the user has drawn it
    // (the blocks selected before it stay).
    void UserBlockDrawn();
    // Starts another block at a cell (Ctrl+click) with AllowMultiBlocks: the
    // current block, or the active cell when none is selected, stays selected,
    // and the cell becomes the active cell and a block of its own. Without
    // AllowMultiBlocks it is UserMoveTo. False when the move is refused.
    bool UserAddBlockAt(int col, int row);

    using TLeaveCellHandler = std::function<void(int col, int row, int newCol, int newRow, bool &cancel)>;
    void SetLeaveCellHandler(TLeaveCellHandler handler) { m_leaveCell = std::move(handler); }

    // ---- Virtual mode -----------------------------------------------------
    // Rows are fetched from the owner as they come into view: the buffer holds
    // the rows in view plus VirtualOverlap rows above and below (at least
    // VirtualRows rows when that is set); rows leaving it lose their cells.
    // Frozen rows are fetched once and kept.
    bool VirtualMode() const { return m_virtualMode; }
    void SetVirtualMode(bool on);
    int VirtualRows() const { return m_virtualRows; }
    int VirtualOverlap() const { return m_virtualOverlap; }
    void SetVirtualBuffer(int rows, int overlap);
    bool VirtualScrollBuffer() const { return m_virtualScrollBuffer; }
    void SetVirtualScrollBuffer(bool on) { m_virtualScrollBuffer = on; }
    // Rows of the buffer now loaded (first > last when none).
    int BufferFirstRow() const { return m_bufFirst; }
    int BufferLastRow() const { return m_bufLast; }
    // Fetches the buffer's rows again.
    bool VRefreshBuffer();
    using TQueryDataHandler = std::function<void(TQueryData &query)>;
    void SetQueryDataHandler(TQueryDataHandler handler) { m_queryData = std::move(handler); }
    // Whether any cell content or single-cell format lies in rows first..last.
    bool RowsHoldCells(int first, int last) const;

    // ---- Stored formats, for saving and restoring a sheet ------------------
    const TSheetLayer<TCellType> &TypeLayer() const { return m_types; }
    const TSheetLayer<QFont> &FontLayer() const { return m_fonts; }
    const TSheetLayer<QColor> &BackColorLayer() const { return m_backColors; }
    const TSheetLayer<QColor> &ForeColorLayer() const { return m_foreColors; }
    const TSheetLayer<bool> &LockLayer() const { return m_locks; }
    // Column widths and row heights that differ from the defaults.
    const std::map<int, double> &ColWidthOverrides() const { return m_colWidths; }
    const std::map<int, double> &RowHeightOverrides() const { return m_rowHeights; }
    double DefaultColWidth() const { return m_defaultColWidth; }
    double DefaultRowHeight() const;

signals:
    // ---- Events (user operations only) ----
    void cellChanged(int col, int row);
    void editError(int col, int row, int code);
    void colWidthChanged(int col1, int col2);
    void rowHeightChanged(int row1, int row2);
    void blockSelected(int col1, int row1, int col2, int row2);
    void topLeftChanged(int oldLeft, int oldTop, int newLeft, int newTop);
    void activeCellChanged(int col, int row);

    // ---- Notifications for the view ----
    // Something shown changed; not sent while ReDraw is off.
    void repaintNeeded();
    // Sizes, counts, frozen cells or the scroll position changed; not sent
    // while ReDraw is off (switching it on sends one).
    void layoutChanged();
    void editModeChanged(bool editing);

private:
    struct TPendingEntry
    {
        bool Active = false;
        int Col = 0;
        int Row = 0;
        QString Text;
        bool Written = false;
    };

    bool ValidCell(int col, int row) const;
    TCellRange ResolvedBlock(const TCellRange &block) const;
    bool Editable(int col, int row) const;
    std::uint64_t NextStamp() { return ++m_stamp; }
    void StoreValue(int col, int row, const QString &value);
    void NotifyRepaint();
    void NotifyLayout();
    void ClampScroll();
    int VisibleRowsFrom(int top) const;
    int VisibleColsFrom(int left) const;
    int FrozenRowsHeight() const;
    int FrozenColsWidth() const;
    void MoveCursor(int col, int row);
    // Cuts the spans to the sheet's size in effect after it shrank.
    void FitSpans();
    void EnsureBuffer();
    void QueryRows(int first, int last, TQueryDirection direction, bool replaceBuffer);
    void DropRows(int first, int last);
    double CharWidth() const;

    // Contents: the value text of each cell that has one.
    std::map<TCellKey, QString> m_values;
    TSheetLayer<TCellType> m_types;
    TSheetLayer<QFont> m_fonts;
    TSheetLayer<QColor> m_backColors;
    TSheetLayer<QColor> m_foreColors;
    TSheetLayer<bool> m_locks;
    // Borders by rows; Stamp orders them.
    struct TStampedBorder : TBorder
    {
        std::uint64_t Stamp = 0;
    };
    TSheetRowIndex<TStampedBorder> m_borders;
    std::uint64_t m_stamp = 0;

    int m_maxCols = 1;
    int m_maxRows = 1;
    int m_virtualMaxRows = 1;
    bool m_protect = false;
    bool m_editModePermanent = false;
    bool m_processTab = true;
    bool m_editModeReplace = false;
    bool m_allowMultiBlocks = false;
    bool m_allowCellOverflow = false;
    TEnterAction m_enterAction = TEnterAction::Down;
    int m_selBlockOptions = sbColumns | sbRows | sbBlocks | sbAll;
    TSheetFormat m_format;

    bool m_reDraw = true;
    int m_updateLock = 0;

    QColor m_shadowColor;
    QColor m_shadowText;
    QColor m_shadowDark;
    QColor m_shadowLight;
    QColor m_grayBack;
    QColor m_grayFore;
    QColor m_gridColor;
    int m_gridType = glHorizontal | glVertical | glSolid;
    THeaderDisplay m_colHeaderDisplay = THeaderDisplay::Letters;
    THeaderDisplay m_rowHeaderDisplay = THeaderDisplay::Numbers;

    double m_defaultColWidth = 9.0;
    double m_rowHeaderWidth = 5.0;
    double m_defaultRowHeight = -1; // below 0: follows the default font
    std::map<int, double> m_colWidths;
    std::map<int, double> m_rowHeights;
    mutable double m_charWidth = -1;

    int m_frozenCols = 0;
    int m_frozenRows = 0;
    QSize m_clientSize{640, 480};
    int m_leftCol = 1;
    int m_topRow = 1;
    int m_prevLeftCol = 1;
    int m_prevTopRow = 1;

    int m_activeCol = 1;
    int m_activeRow = 1;
    bool m_hasBlock = false;
    TCellRange m_block;
    QList<TCellRange> m_earlierBlocks; // blocks selected before m_block
    QList<TCellRange> m_spans;         // merged blocks, none overlapping

    bool m_editing = false;
    int m_editCol = 0;
    int m_editRow = 0;
    QString m_editText;
    TPendingEntry m_pending;
    TLeaveCellHandler m_leaveCell;

    bool m_virtualMode = false;
    int m_virtualRows = 0;
    int m_virtualOverlap = 100;
    bool m_virtualScrollBuffer = false;
    int m_bufFirst = 1;
    int m_bufLast = 0;
    int m_frozenLoaded = 0; // frozen rows fetched so far
    bool m_querying = false;
    TQueryDataHandler m_queryData;
};

#pragma once

#include "gridio/SheetPrinting.h"
#include "grid/SheetView.h"
#include "values/WinColor.h"

#include <QFont>
#include <QRect>
#include <QString>

#include <array>
#include <functional>
#include <map>

class QPagedPaintDevice;

// A cell address as the grid's selection calls take it.
struct TCellCoord
{
    int Col = 0;
    int Row = 0;
    bool operator==(const TCellCoord &) const = default;
};

// Options of GetBool / SetBool.
enum TSpreadBoolOption : int {
    SSB_PROTECT = 0,
    SSB_REDRAW = 8,
    SSB_EDITMODEPERMANENT = 13,
    SSB_PROCESSTAB = 18,
    SSB_EDITMODEREPLACE = 22,
    SSB_ALLOWMULTIBLOCKS = 26,
    SSB_ALLOWCELLOVERFLOW = 27,
    SSB_VIRTUALMODE = 28,
};

// Grid-line bits of GetGridType / SetGridType.
enum TSpreadGridType : int { SS_GRID_HORIZONTAL = 1, SS_GRID_VERTICAL = 2, SS_GRID_SOLID = 4 };
// Virtual style bit: the buffer scrolls with the view.
constexpr int SSV_SCROLLBUFFER = 1;
// Positions of ShowCell: 0 makes the cell the top-left scrolling cell; 1 and
// 6 make its row the top scrolling row and only bring its column into view
// (the results pages scroll back to a row with 6, the data editor shows a
// column at a remembered top row with 1); any other value only brings the
// cell into view. A frozen row or column put at the top or left scrolls back
// to the first scrolling one.
constexpr int SS_SHOW_TOPLEFT = 0;
constexpr int SS_SHOW_TOPROW = 1;
constexpr int SS_SHOW_TOPROW_LEFTCOL = 6;
// Kinds of GetVisible: the whole cell, or any part of it.
constexpr int SS_VISIBLE_ALL = 0;
constexpr int SS_VISIBLE_PARTIAL = 1;
// Edit-control style bits of SetTypeEdit (low two bits: alignment).
constexpr int ES_LEFT = 0;
constexpr int ES_CENTER = 1;
constexpr int ES_RIGHT = 2;
// Drop-down styles of SetTypeComboBoxEx: a text that is no item is accepted.
constexpr int CBS_DROPDOWN = 2;

// The spreadsheet grid as the sheet windows use it: one method per grid
// function (named as the function, without its "SS" prefix), the published
// properties, the grid's events with their parameters by reference, and a
// nestable redraw lock for bulk updates. The cells, kinds, sizes and selection
// live in the sheet model (Model()); the facade keeps only the lock count, the
// header and grey-area colour values as they were set, and the event slots.
//
// Colours are colour values (WinColor.h): 0x00BBGGRR or a system colour, shown
// through the widget's palette. Programmatic calls never raise events; the
// events come from what the user does, and from clipboard cut and paste, which
// raise OnChange for every cell they write.
class TDRVSpreadDLL : public TSheetView
{
    Q_OBJECT

public:
    explicit TDRVSpreadDLL(QWidget *parent = nullptr);
    ~TDRVSpreadDLL() override;

    // ---- Events --------------------------------------------------------------
    using TChangeEvent = std::function<void(TDRVSpreadDLL *Sender, int &Col, int &Row)>;
    using TLeaveCellEvent =
        std::function<void(TDRVSpreadDLL *Sender, int &Col, int &Row, int &NewCol, int &NewRow, int &Cancel)>;
    using TColWidthChangeEvent = std::function<void(TDRVSpreadDLL *Sender, int &Col1, int &Col2)>;
    using TRowHeightChangeEvent = std::function<void(TDRVSpreadDLL *Sender, int &Row1, int &Row2)>;
    using TEditErrorEvent = std::function<void(TDRVSpreadDLL *Sender, int &Col, int &Row, int &EditError)>;
    // Row, RowsNeeded and RowsLoaded go back to the grid (the handler reports
    // the rows it loaded in RowsLoaded); Direction, AtTop and AtBottom are copies.
    using TQueryDataEvent = std::function<void(TDRVSpreadDLL *Sender, int &Row, int &RowsNeeded, int &RowsLoaded,
                                               int Direction, int AtTop, int AtBottom)>;
    using TBlockSelectedEvent =
        std::function<void(TDRVSpreadDLL *Sender, int &BlockCol, int &BlockRow, int &BlockCol2, int &BlockRow2)>;
    using TTopLeftChangeEvent =
        std::function<void(TDRVSpreadDLL *Sender, int &OldLeft, int &OldTop, int &NewLeft, int &NewTop)>;
    // A key pressed in the grid, before its own navigation; Key := 0 consumes it.
    using TKeyDownEvent = std::function<void(TDRVSpreadDLL *Sender, int &Key, Qt::KeyboardModifiers Shift)>;

    TChangeEvent OnChange;
    TLeaveCellEvent OnLeaveCell;
    TColWidthChangeEvent OnColWidthChange;
    TRowHeightChangeEvent OnRowHeightChange;
    TEditErrorEvent OnEditError;
    TQueryDataEvent OnQueryData;
    TBlockSelectedEvent OnBlockSelected;
    TTopLeftChangeEvent OnTopLeftChange;
    TKeyDownEvent OnKeyDown;

    // ---- Own operations --------------------------------------------------------
    // Formula dependencies: the grid has no formulas, so there is nothing to rebuild.
    bool BuildDependencies() { return true; }
    // Clears the whole sheet (contents and formats).
    void ClearAll() { Clear(kSheetAll, kSheetAll); }
    // Header colour, header text, dark shadow and light shadow as set.
    std::array<TColor, 4> GetShadowColors() const { return m_shadowColors; }

    // Redraw lock: painting stays off until every BeginUpdate has its EndUpdate;
    // extra EndUpdates leave painting on and the count at 0.
    void BeginUpdate();
    void EndUpdate();
    int RedrawLockCount() const { return m_redrawLockCount; }

    // ---- Cell contents ---------------------------------------------------------
    bool SetData(int Col, int Row, const QString &Text);
    QString GetData(int Col, int Row) const;
    bool SetValue(int Col, int Row, const QString &Text);
    QString GetValue(int Col, int Row) const;
    void Clear(int Col, int Row);
    void ClearData(int Col, int Row);

    // ---- Clipboard -------------------------------------------------------------
    // The selection (or the active cell) as tab-separated shown texts.
    bool ClipboardCopy();
    // Copy, then the editable cells of the block are emptied (OnChange each).
    bool ClipboardCut();
    // The clipboard's text written from the active cell onward (OnChange each).
    bool ClipboardPaste();

    // ---- Cell kinds ------------------------------------------------------------
    bool SetCellType(int Col, int Row, const TCellType &CellType);
    bool SetCellTypeRange(int Col, int Row, int Col2, int Row2, const TCellType &CellType);
    // The cell's kind and parameters; the windows tell date, time and number
    // cells apart by its Kind.
    TCellType GetCellType(int Col, int Row) const;
    // Fill a cell-type value (applied with SetCellType / SetCellTypeRange).
    // Text: style's low two bits align (ES_LEFT, ES_CENTER, ES_RIGHT);
    // CharSet and ChrCase are taken and ignored (any character, case kept).
    static void SetTypeEdit(TCellType &CellType, int Style, int MaxLength, int CharSet, int ChrCase);
    static void SetTypeInteger(TCellType &CellType, int Min, int Max);
    static void SetTypeNumber(TCellType &CellType, int Style, int Decimals, double Min, double Max, int Separator);
    // Decimals 0 with the range 0..2147483647 makes a count cell; the
    // separators are the sheet's (SheetFormat), the further flags are ignored.
    static void SetTypeNumberEx(TCellType &CellType, int Style, int Decimals, double Min, double Max, int Flag,
                                QChar DecimalSep, QChar ThousandsSep, int Flag1 = 0, int Flag2 = 0, int Flag3 = 0,
                                int Flag4 = 0, double Multiplier = 1.0);
    static void SetTypeDate(TCellType &CellType, int Style, int Format = 0, int Min = 0, int Max = 0);
    // Times without seconds; set CellType.ShowSeconds for seconds.
    static void SetTypeTime(TCellType &CellType, int Style, int Format = 0, int Min = 0, int Max = 0);
    // Items joined by tab characters; ItemCount of them are taken. Style
    // CBS_DROPDOWN accepts texts that are no item.
    static void SetTypeComboBoxEx(TCellType &CellType, int Style, const QString &Items, int ItemCount,
                                  int MaxDrop = 40, int MaxWidth = 0, int ButtonStyle = 0, int Style2 = 0);

    // ---- Size ------------------------------------------------------------------
    int GetMaxCols() const { return Model().MaxCols(); }
    void SetMaxCols(int Count) { Model().SetMaxCols(Count); }
    // Row count outside virtual mode.
    int GetMaxRows() const { return Model().PlainMaxRows(); }
    void SetMaxRows(int Count);
    double GetColWidth(int Col) const { return Model().ColWidth(Col); }
    void SetColWidth(int Col, double Width) { Model().SetColWidth(Col, Width); }
    double GetRowHeight(int Row) const { return Model().RowHeight(Row); }
    void SetRowHeight(int Row, double Height) { Model().SetRowHeight(Row, Height); }
    // Column widths to and from logical units (pixels).
    int ColWidthToLogUnits(double Width) const { return Model().ColWidthToPixels(Width); }
    double LogUnitsToColWidth(int Units) const { return Model().PixelsToColWidth(Units); }
    void GetMaxTextCellSize(int Col, int Row, double &Width, double &Height) const;
    double GetMaxTextCellWidth(int Col, int Row) const;
    bool GetCellRect(int Col, int Row, QRect &Rect) const;
    void GetClientRect(QRect &Rect) const;
    void GetFreeze(int &Cols, int &Rows) const;
    void SetFreeze(int Cols, int Rows) { Model().SetFreeze(Cols, Rows); }

    // ---- Merged cells ------------------------------------------------------------
    // Joins NumCols x NumRows data cells from (Col, Row), the anchor, into one;
    // the spans the block overlaps are replaced. False for a block outside
    // the data cells or of one cell.
    bool AddCellSpan(int Col, int Row, int NumCols, int NumRows)
    {
        return Model().AddCellSpan(Col, Row, NumCols, NumRows);
    }
    // Removes the span anchored at (Col, Row).
    void RemoveCellSpan(int Col, int Row) { Model().RemoveCellSpan(Col, Row); }
    // The span that holds the cell, by its anchor and size; false (the
    // arguments left as they are) when the cell is in none.
    bool GetCellSpan(int Col, int Row, int &ColAnchor, int &RowAnchor, int &NumCols, int &NumRows) const;

    // ---- Position and selection -------------------------------------------------
    bool GetActiveCell(int &Col, int &Row) const;
    bool SetActiveCell(int Col, int Row) { return Model().SetActiveCell(Col, Row); }
    void GetTopLeftCell(int &Col, int &Row) const;
    void GetTopLeftPrev(int &Col, int &Row) const;
    void ShowCell(int Col, int Row, int Position);
    void ShowActiveCell(int Position);
    bool GetVisible(int Col, int Row, int Kind) const;
    // False when no block is selected; whole columns have row -1 in UpperLeft,
    // whole rows column -1.
    bool GetSelectBlock(TCellCoord &UpperLeft, TCellCoord &LowerRight) const;
    void SetSelectBlock(const TCellCoord &UpperLeft, const TCellCoord &LowerRight);
    void SetSelBlockOptions(int Options) { Model().SetSelBlockOptions(Options); }
    void SetEditMode(bool On) { Model().SetEditMode(On); }
    void SetEditEnterAction(int Action);

    // ---- Appearance --------------------------------------------------------------
    void GetColor(int Col, int Row, TColor &Background, TColor &Foreground) const;
    // SpreadNoColor leaves a colour as it is.
    void SetColor(int Col, int Row, TColor Background, TColor Foreground);
    void SetFont(int Col, int Row, const QFont &Font, bool Redraw);
    void SetLock(int Col, int Row, bool Locked) { Model().SetLock(Col, Row, Locked); }
    void GetShadowColor(TColor &Color, TColor &Text, TColor &Dark, TColor &Light) const;
    void SetShadowColor(TColor Color, TColor Text, TColor Dark, TColor Light);
    void GetGrayAreaColor(TColor &Background, TColor &Foreground) const;
    void SetGrayAreaColor(TColor Background, TColor Foreground);
    int GetGridType() const { return Model().GridType(); }
    void SetGridType(int Bits) { Model().SetGridType(Bits); }
    // BorderType: TBorderSide bits; BorderStyle: TBorderStyle (0 removes).
    void SetBorderRange(int Col, int Row, int Col2, int Row2, int BorderType, int BorderStyle, TColor Color);
    int GetColHeaderDisplay() const { return static_cast<int>(Model().ColHeaderDisplay()); }
    void SetColHeaderDisplay(int Mode);
    int GetRowHeaderDisplay() const { return static_cast<int>(Model().RowHeaderDisplay()); }
    void SetRowHeaderDisplay(int Mode);
    // The options above act on the grid; any other option is kept and read
    // back but changes nothing (the windows set some options, such as 21,
    // that have no counterpart in this grid).
    bool GetBool(int Option) const;
    void SetBool(int Option, bool Value);

    // ---- Files and printing -----------------------------------------------------
    // The sheet file (SheetFile.h); DataOnly leaves the formats out. False
    // when the file could not be written or read (LastFileError says why);
    // a file that cannot be loaded leaves the sheet as it was.
    bool SaveToFile(const QString &FileName, bool DataOnly);
    bool LoadFromFile(const QString &FileName);
    // Tab-separated shown texts of the used range.
    bool SaveTabFile(const QString &FileName);
    // Delimited text: CellDelim encloses each cell (doubled inside one), ColDelim
    // separates cells, RowDelim ends lines (empty: CR LF). Flags and LogFile are
    // taken and ignored.
    bool ExportToTextFile(const QString &FileName, const QString &CellDelim, const QString &ColDelim,
                          const QString &RowDelim, int Flags, const QString &LogFile);
    QString LastFileError() const { return m_lastFileError; }
    // Prints on Printer (a QPrinter names its document JobName). The page
    // callback draws headers and footers. False when nothing was printed.
    // The abort check of the busy state may end it with SilentAbort (a
    // QPrinter's job is then aborted).
    bool Print(const QString &JobName, const TSheetPrintOptions &Options, QPagedPaintDevice *Printer,
               const TPrintPageCallback &PageCallback);

    // ---- Virtual mode -------------------------------------------------------------
    int VGetMax() const { return Model().VirtualMaxRows(); }
    void VSetMax(int Rows) { Model().SetVirtualMaxRows(Rows); }
    void VGetBufferSize(int &Rows, int &Overlap) const;
    void VSetBufferSize(int Rows, int Overlap) { Model().SetVirtualBuffer(Rows, Overlap); }
    int VGetStyle() const { return Model().VirtualScrollBuffer() ? SSV_SCROLLBUFFER : 0; }
    void VSetStyle(int Style) { Model().SetVirtualScrollBuffer((Style & SSV_SCROLLBUFFER) != 0); }
    bool VRefreshBuffer() { return Model().VRefreshBuffer(); }

    // The texts of the drop-down calendar of date cells, for all grids (day
    // and month names, short and long; the two button captions). Kept for the
    // program's date cells, which are typed in as text.
    static void SetCalText(const QStringList &ShortDays, const QStringList &LongDays, const QStringList &ShortMonths,
                           const QStringList &LongMonths, const QString &OkText, const QString &CancelText);
    struct TCalendarTexts
    {
        QStringList ShortDays, LongDays, ShortMonths, LongMonths;
        QString OkText, CancelText;
    };
    static const TCalendarTexts &CalendarTexts();

    // ---- Properties ---------------------------------------------------------------
    // Row count in effect: the virtual maximum while VirtualMode is on.
    int MaxRows() const { return Model().MaxRows(); }
    int MaxCols() const { return Model().MaxCols(); }
    bool Protect() const { return GetBool(SSB_PROTECT); }
    void SetProtect(bool Value) { SetBool(SSB_PROTECT, Value); }
    bool ReDraw() const { return GetBool(SSB_REDRAW); }
    void SetReDraw(bool Value) { SetBool(SSB_REDRAW, Value); }
    bool EditModePermanent() const { return GetBool(SSB_EDITMODEPERMANENT); }
    void SetEditModePermanent(bool Value) { SetBool(SSB_EDITMODEPERMANENT, Value); }
    bool ProcessTab() const { return GetBool(SSB_PROCESSTAB); }
    void SetProcessTab(bool Value) { SetBool(SSB_PROCESSTAB, Value); }
    bool EditModeReplace() const { return GetBool(SSB_EDITMODEREPLACE); }
    void SetEditModeReplace(bool Value) { SetBool(SSB_EDITMODEREPLACE, Value); }
    bool AllowMultiBlocks() const { return GetBool(SSB_ALLOWMULTIBLOCKS); }
    void SetAllowMultiBlocks(bool Value) { SetBool(SSB_ALLOWMULTIBLOCKS, Value); }
    bool AllowCellOverflow() const { return GetBool(SSB_ALLOWCELLOVERFLOW); }
    void SetAllowCellOverflow(bool Value) { SetBool(SSB_ALLOWCELLOVERFLOW, Value); }
    bool VirtualMode() const { return GetBool(SSB_VIRTUALMODE); }
    void SetVirtualMode(bool Value) { SetBool(SSB_VIRTUALMODE, Value); }

    // Header colours; a negative value read is returned complemented.
    TColor ShadowColor() const { return Readable(m_shadowColors[0]); }
    void SetShadowColor(TColor Value);
    TColor ShadowText() const { return Readable(m_shadowColors[1]); }
    void SetShadowText(TColor Value);
    TColor ShadowDark() const { return Readable(m_shadowColors[2]); }
    void SetShadowDark(TColor Value);
    TColor GrayAreaBackColor() const { return Readable(m_grayColors[0]); }
    void SetGrayAreaBackColor(TColor Value);

    int RowsFrozen() const { return Model().FrozenRows(); }
    void SetRowsFrozen(int Value) { Model().SetFreeze(Model().FrozenCols(), Value); }
    int ColsFrozen() const { return Model().FrozenCols(); }
    void SetColsFrozen(int Value) { Model().SetFreeze(Value, Model().FrozenRows()); }
    bool GridShowHoriz() const { return (GetGridType() & SS_GRID_HORIZONTAL) != 0; }
    void SetGridShowHoriz(bool Value) { SetGridBit(SS_GRID_HORIZONTAL, Value); }
    bool GridShowVert() const { return (GetGridType() & SS_GRID_VERTICAL) != 0; }
    void SetGridShowVert(bool Value) { SetGridBit(SS_GRID_VERTICAL, Value); }
    bool GridSolid() const { return (GetGridType() & SS_GRID_SOLID) != 0; }
    void SetGridSolid(bool Value) { SetGridBit(SS_GRID_SOLID, Value); }
    int VirtualRows() const { return Model().VirtualRows(); }
    void SetVirtualRows(int Value) { Model().SetVirtualBuffer(Value, Model().VirtualOverlap()); }
    int VirtualOverlap() const { return Model().VirtualOverlap(); }
    void SetVirtualOverlap(int Value) { Model().SetVirtualBuffer(Model().VirtualRows(), Value); }
    int VirtualMaxRows() const { return VGetMax(); }
    void SetVirtualMaxRows(int Value) { VSetMax(Value); }
    bool VirtualScrollBuffer() const { return (VGetStyle() & SSV_SCROLLBUFFER) != 0; }
    void SetVirtualScrollBuffer(bool Value);
    int ColHeaderDisplay() const { return GetColHeaderDisplay(); }
    int RowHeaderDisplay() const { return GetRowHeaderDisplay(); }

    // Indexed and block accessors.
    double ColWidths(int Col) const { return GetColWidth(Col); }
    void SetColWidths(int Col, double Width) { SetColWidth(Col, Width); }
    double RowHeights(int Row) const { return GetRowHeight(Row); }
    void SetRowHeights(int Row, double Height) { SetRowHeight(Row, Height); }
    int ActiveCol() const { return Model().ActiveCol(); }
    int ActiveRow() const { return Model().ActiveRow(); }
    int LeftCol() const { return Model().LeftCol(); }
    // Scrolls so that the column is the left one, the top row kept.
    void SetLeftCol(int Col) { ShowCell(Col, TopRow(), SS_SHOW_TOPLEFT); }
    int TopRow() const { return Model().TopRow(); }
    void SetTopRow(int Row) { ShowCell(LeftCol(), Row, SS_SHOW_TOPLEFT); }
    bool HasSelectBlock() const { return Model().HasSelectBlock(); }
    int BlockCol() const { return Model().SelectBlock().Col1; }
    int BlockRow() const { return Model().SelectBlock().Row1; }
    int BlockCol2() const { return Model().SelectBlock().Col2; }
    int BlockRow2() const { return Model().SelectBlock().Row2; }
    int GetBlockRow() const { return BlockRow(); }
    double MaxTextCellWidth(int Col, int Row) const { return GetMaxTextCellWidth(Col, Row); }

    // The colour a value shows as in this grid's palette.
    QColor ToQColor(TColor Value) const { return WinColorToQColor(Value, palette()); }

protected:
    void changeEvent(QEvent *event) override;

private:
    static TColor Readable(TColor value) { return value < 0 ? ~value : value; }
    void SetGridBit(int bit, bool on);
    void ApplyShadowColors();
    void ApplyGrayAreaColors();
    void RaiseChange(int col, int row);
    bool FileOperation(const std::function<void()> &operation);

    int m_redrawLockCount = 0;
    // As set: header colour, header text, dark shadow, light shadow.
    std::array<TColor, 4> m_shadowColors;
    // Grey area: background, foreground.
    std::array<TColor, 2> m_grayColors;
    QString m_lastFileError;
    std::map<int, bool> m_otherOptions;
};

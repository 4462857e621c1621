#pragma once

#include "grid/SheetTypes.h"
#include "values/FormatSettings.h"

#include <QString>

#include <cstdint>
#include <functional>

class TSheetModel;
class TVex2Dat;
class TVexVariable;

// The data editor's sheet without its window: where the data set sits on
// the sheet, how rows are loaded from it, what the editor does with an
// entry the cell refused, where Home and End go, and the column widths.
// Sheet numbers are the grid's (1-based; row and column 0 are its headers).
namespace DataSheet {

// Row 1 the variable types, row 2 the names; case i on row i + 2.
inline constexpr int TypeRow = 1;
inline constexpr int NameRow = 2;
inline constexpr int HeaderRows = 2;
// The sheet keeps this many case rows however few cases there are.
inline constexpr int MinCaseRows = 20;

// 2 + 20 rows for at most 20 cases, else 2 + the case count (never beyond
// the grid's largest row number).
int SheetRowCount(std::int32_t CaseCount);
// Width of the case-number column (characters) by the case count: 5 below
// 1,000, one more for each further digit, 12 from 1,000,000,000.
int RowHeaderWidth(std::int32_t CaseCount);

// The cell kind of a data cell of Variable (by EditorCellKind): Decimals and
// ShowSeconds are the window's.
TCellType DataCellType(const TVexVariable &Variable, int Decimals, bool ShowSeconds);

// Loads data cells from the data set into a sheet; the window's decimals
// and seconds choice decide the number and time cells.
class TRowLoader
{
public:
    TRowLoader(TSheetModel &Sheet, const TVex2Dat *DataSet, int Decimals, bool ShowSeconds);

    // Column 0 of the header rows, and each variable's type name and name.
    void WriteHeaderTexts();
    // One data cell: the case's value in the variable's cell kind, or an
    // empty cell of that kind for a missing, blank or absent case.
    void LoadCell(int Row, int Col);
    // Rows First..Last: the case numbers in column 0 and every variable's
    // cell (header rows skipped).
    void LoadRows(int First, int Last);
    // The kind of one cell (LastRow or LastCol below 1) or of a block, by the
    // column's variable; a row at or above the header rows counts as row 3.
    // A subgroup column with RebuildLabels gets its drop-down down to the
    // last sheet row.
    void SetVariableCellType(int Row, int Col, int LastRow, int LastCol, bool RebuildLabels);

private:
    TSheetModel &m_sheet;
    const TVex2Dat *m_dataSet;
    int m_decimals;
    bool m_showSeconds;
};

// What the editor does with an entry its cell refused.
struct TEditErrorAction
{
    enum TKind {
        // Nothing (codes the editor does not handle).
        Ignore,
        // Beep, "Data are read-only" in the message panel.
        ReadOnly,
        // The loose reader understood it: the cell takes Text instead.
        Reformat,
        // The cell is emptied, a beep and "Invalid data entered".
        Reject,
    };
    TKind Kind = Ignore;
    QString Text;
};
// Code is the grid's edit-error code; Kind the refusing cell's kind; Typed
// the text the user entered. Dates are written back in the short date format
// and times in the long time format of Settings.
TEditErrorAction ResolveEditError(int Code, TCellKind Kind, const QString &Typed, const FormatSettings &Settings);

inline const char *const ReadOnlyText = "Data are read-only";
inline const char *const InvalidDataText = "Invalid data entered";

// Home and End keys. Position: the grid's show position of the target.
struct TKeyTarget
{
    int Col = 0;
    int Row = 0;
    TShowPosition Position = TShowPosition::InView;
};
enum class TKeyModifier { None, Ctrl, Shift, Other };
// End: Ctrl to the last column and last sheet row; Shift to the last column
// of the row; alone to the column's row of the last case (at least the name
// row). Home: Ctrl to (1, 1) at the top left; Shift to column 1 of the row;
// alone to the column's type row. False for any other key or modifier.
bool HomeEndTarget(bool End, TKeyModifier Modifier, int ActiveCol, int ActiveRow, int ColCount, int SheetRows,
                   std::int32_t CaseCount, TKeyTarget &Target);

// The best width of the data columns: the widest text of columns 2 to
// min(VarCount, 100) and rows 1 to min(CaseCount, 300), at least column 1's
// width over 1.25, times 1.25; but no more than half the sheet's pixel width.
struct TBestWidthInput
{
    double FirstColWidth = 0;
    int VarCount = 0;
    std::int32_t CaseCount = 0;
    int SheetPixelWidth = 0;
    std::function<double(int Col, int Row)> TextWidth;
    std::function<int(double Width)> ToPixels;
    std::function<double(int Pixels)> FromPixels;
};
double BestColWidth(const TBestWidthInput &Input);

} // namespace DataSheet

#pragma once

#include "grid/SheetTypes.h"

#include <QList>
#include <QSize>

#include <cstdint>
#include <functional>
#include <vector>

class QPagedPaintDevice;
class QPainter;
class TSheetModel;

// Printing a sheet: its cells cut into pages by rows and, when the sheet is
// wider than the page, by columns (down first, then across), each page with a
// header and a footer that the caller draws.

// What to print.
enum class TSheetPrintRange : std::uint8_t {
    All,       // the whole sheet
    Selection, // the cells of Block only
    Pages,     // pages FromPage..ToPage of the whole sheet's pages
};

struct TSheetPrintOptions
{
    // A frame around each page's block of cells.
    bool Border = false;
    // The sheet's grid lines.
    bool GridLines = true;
    // The header row (column letters or names) above and the header column
    // (row numbers) left of each page's cells, as the sheet labels them.
    bool PrintColHeaders = false;
    bool PrintRowHeaders = false;
    // The sheet's frozen rows and columns head every page, not only the
    // first, when the printed cells reach past them.
    bool RepeatFrozen = false;
    // Rows and columns up to the last that holds contents (else up to the
    // sheet's row and column counts; a virtual sheet's rows are then fetched
    // from its owner page by page).
    bool UseDataMax = true;
    TSheetPrintRange Range = TSheetPrintRange::All;
    // Selection: the block (-1 in Col1 or Row1 for whole rows or columns).
    TCellRange Block;
    // Pages: first and last page, counted from 1.
    int FromPage = 1;
    int ToPage = 1;
    // Margins from the paper's edges, in inches.
    double MarginLeft = 0.5;
    double MarginTop = 0.5;
    double MarginRight = 0.5;
    double MarginBottom = 0.5;

    bool operator==(const TSheetPrintOptions &) const = default;
};

// What the page callback is asked.
enum TPrintPageRequest : int {
    prHeaderHeight = 0, // return the header's height in device pixels
    prFooterHeight = 1, // return the footer's height
    prDrawHeader = 2,   // draw the header of the page; return 0
    prDrawFooter = 3,   // draw the footer of the page; return 0
};

// The page callback: painter draws on the printer in device pixels, with the
// origin at the left margin and the top of the header (or footer) area;
// page is the page's number in the whole sheet.
using TPrintPageCallback = std::function<int(QPainter &painter, int request, int page)>;

// The rows and columns drawn on every page before the page's own cells: the
// header row and column as the options ask, then the frozen rows and columns
// when they are repeated. Body is the part of cells left to paginate.
struct TSheetPageLead
{
    QList<int> Cols;
    QList<int> Rows;
    TCellRange Body;
};
TSheetPageLead PageLead(const TSheetModel &model, const TCellRange &cells, const TSheetPrintOptions &options);

// One printed page: its number and its cells.
struct TSheetPage
{
    int Number = 0;
    TCellRange Cells;
    bool operator==(const TSheetPage &) const = default;
};

// The block of cells the options print (empty when there is nothing).
TCellRange PrintedCells(const TSheetModel &model, const TSheetPrintOptions &options);
// The pages of a block of cells on pages whose cell area is area (in the
// sheet's pixels): rows and columns fill a page as far as they fit, a row or
// column larger than a page gets a page of its own; pages run down the rows
// first, then across. Numbers start at 1.
std::vector<TSheetPage> PaginateSheet(const TSheetModel &model, const TCellRange &cells, const QSize &area);

// Prints on device (QPrinter, QPdfWriter) and returns the number of pages
// printed (0 when the options select nothing; nothing is then drawn). The busy
// state's abort check (StatusCtrls) runs before each page and may end the
// printing with SilentAbort. A virtual sheet's scroll position and buffer
// are restored afterwards.
int PrintSheet(TSheetModel &model, QPagedPaintDevice &device, const TSheetPrintOptions &options,
               const TPrintPageCallback &callback);

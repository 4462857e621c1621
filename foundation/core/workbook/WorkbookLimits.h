#pragma once

#include "base/VexExceptions.h"

// What a workbook file can hold. A writer refuses a cell beyond these with
// EWorkbookLimit instead of writing a file that readers truncate or reject.
namespace WorkbookLimits {

// Excel 97 (BIFF8).
inline constexpr int Excel97Rows = 65536;
inline constexpr int Excel97Columns = 256;
// Excel 2007 (Office Open XML).
inline constexpr int Excel2007Rows = 1048576;
inline constexpr int Excel2007Columns = 16384;
// Characters (UTF-16 code units) in one cell's text, both formats.
inline constexpr int CellTextLength = 32767;

} // namespace WorkbookLimits

// A cell outside a workbook format's rows or columns, or a text too long for a cell.
VEX_DECLARE_EXCEPTION(EWorkbookLimit, ERangeError);

namespace WorkbookLimits {

// Raises EWorkbookLimit when (Col, Row), from 0, lies outside a sheet of Rows
// by Columns of the format named Format ("Excel 97").
inline void CheckCellInSheet(int Col, int Row, int Rows, int Columns, const char *Format)
{
    if (Col < 0 || Col >= Columns || Row < 0 || Row >= Rows)
        throw EWorkbookLimit(QStringLiteral("Cell (column %1, row %2) lies outside an %3 sheet, which holds "
                                            "%4 rows and %5 columns")
                                 .arg(Col + 1)
                                 .arg(Row + 1)
                                 .arg(QLatin1String(Format))
                                 .arg(Rows)
                                 .arg(Columns));
}

} // namespace WorkbookLimits

#pragma once

#include "workbook/CellSheet.h"

#include <QtGlobal>

// How much a workbook's zip package may inflate to. The sizes a zip's
// headers give are not trusted: inflating stops as soon as a part or the
// whole passes its cap, and the workbook is refused.
struct TXlsxLimits
{
    qint64 PartBytes = qint64(1) << 30;
    qint64 TotalBytes = qint64(2) << 30;
};

// Reads the worksheets of an Excel 2007 workbook (.xlsx, .xlsm) held in
// memory: the sheet order and names (workbook part and its relationships),
// shared strings (rich runs joined, phonetic runs left out), inline strings,
// numbers, booleans, errors, the cached results of formulas, and the number
// formats that make a number a date-time (built-in ids and custom codes).
// Macros are never touched. Dates of a workbook counted from 1904 are moved
// to days since 1899-12-30.
//
// EWorkbookReadError for a damaged package, an XML part that is not
// well-formed, a cell reference beyond 1,048,576 rows by 16,384 columns, a
// sheet beyond TCellSheet::MaxCells cells, a package past Limits, or a binary
// (.xlsb) workbook.
TCellBook ReadXlsxWorkbook(const char *Data, qint64 Size, const TXlsxLimits &Limits = {});

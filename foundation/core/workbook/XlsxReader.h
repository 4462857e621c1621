#pragma once

#include "workbook/CellSheet.h"
#include "workbook/WorkbookProgress.h"

#include <QtGlobal>

// How much a workbook's zip package may inflate to, bounded by the file's
// size: each part to PartRatio times its compressed size (that size taken
// from the zip directory, at most the package's own size), the whole to
// TotalBytes. The uncompressed sizes a zip's headers give are not trusted:
// inflating stops as soon as a part or the whole passes its cap, and the
// workbook is refused.
struct TXlsxLimits
{
    qint64 PartRatio = 100;
    qint64 TotalBytes = qint64(512) << 20;
};

// Reads the worksheets of an Excel 2007 workbook (.xlsx, .xlsm) held in
// memory: the sheet order and names (workbook part and its relationships),
// shared strings (rich runs joined, phonetic runs left out), inline strings,
// numbers, booleans, errors, the cached results of formulas, and the number
// formats that make a number a date-time (built-in ids and custom codes).
// Macros are never touched. Dates are moved to days since 1899-12-30, of a
// workbook counted from 1904 and those before 1900-03-01 of one counted from
// 1900 (NumberFormatCodes::DateFrom1900).
// A text longer than a cell holds (WorkbookLimits::CellTextLength) is cut
// to it and counted in its sheet's TextsCut; a text node is never held whole
// before it is cut, so that one huge text costs no more than its cell.
//
// EWorkbookReadError for a damaged package, an XML part that is not
// well-formed, a cell reference beyond 1,048,576 rows by 16,384 columns, a
// sheet beyond TCellSheet::MaxCells cells, a package past Limits, or a binary
// (.xlsb) workbook. Progress follows the package's bytes as they are read.
TCellBook ReadXlsxWorkbook(const char *Data, qint64 Size, const TXlsxLimits &Limits = {},
                           const TWorkbookProgress &Progress = {});

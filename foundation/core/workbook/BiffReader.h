#pragma once

#include "workbook/CellSheet.h"
#include "workbook/WorkbookProgress.h"

#include <QByteArray>

// Reads the worksheets of an Excel 97 workbook from its "Workbook" stream
// (BIFF8, as [MS-XLS] lays it out): shared strings across CONTINUE records,
// texts (LABELSST, LABEL, RSTRING), numbers (NUMBER, RK, MULRK), booleans and
// errors (BOOLERR), the cached results of formulas (FORMULA, with the STRING
// record after it for a text), and the number formats (FORMAT, XF) that make
// a number a date-time. Dates are moved to days since 1899-12-30, of a
// workbook counted from 1904 and those before 1900-03-01 of one counted from
// 1900 (NumberFormatCodes::DateFrom1900). Chart, macro and module sheets are left out.
//
// EWorkbookReadError for a damaged stream, an encrypted workbook (FILEPASS)
// or a version before Excel 97. Progress steps sheet by sheet.
TCellBook ReadBiff8Workbook(const QByteArray &Stream, const TWorkbookProgress &Progress = {});

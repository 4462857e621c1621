#pragma once

#include "ExternalTool.h"

#include <QString>

#include <vector>

// Workbooks and delimited text read back by readers that are not ours:
// python3-xlrd and FreeXL for Excel 97, python3-openpyxl for Excel 2007,
// Python's csv module for delimited text. Cells come back as texts:
// "" empty, "N:<number>", "T:<text>", and for cells the reader takes as dates
// or times "D:<value>" (xlrd: the serial; openpyxl: the ISO form), FreeXL
// "D:", "DT:" or "TM:" with its own text. A reader that fails is reported as
// a test failure and gives no sheets.
struct TReadSheet
{
    QString Name;
    TTable Rows;
};
using TReadBook = std::vector<TReadSheet>;

TReadBook ReadWithXlrd(const QString &file);
TReadBook ReadWithFreeXL(const QString &file);
TReadBook ReadWithOpenpyxl(const QString &file);
// dialect "csv" (RFC 4180) or "tab"; the file decoded as encoding.
TTable ReadDelimitedWithPython(const QString &file, const QString &encoding, const QString &dialect);

// The number a "N:" or xlrd "D:" cell holds; NaN for any other cell.
double CellNumber(const QString &cell);

#pragma once

#include "workbook/WorkbookReader.h"

// The refusals both workbook readers raise, for files they recognise but do
// not read.
namespace WorkbookRefusals {

[[noreturn]] inline void PasswordProtected()
{
    throw EWorkbookReadError(QStringLiteral("The workbook is password-protected. Remove the password in the "
                                            "program that made it and import it again."));
}

[[noreturn]] inline void BeforeExcel97()
{
    throw EWorkbookReadError(QStringLiteral("Workbooks of Excel versions before Excel 97 cannot be read. Save the "
                                            "workbook as Excel 97-2003 or Excel 2007 and import it again."));
}

// Raises EWorkbookReadError once the cells of Sheet and the CellsBefore of
// the sheets before it reach TCellSheet::MaxCells (before the sheet itself
// refuses another cell).
inline void CheckCellCount(const TCellSheet &Sheet, std::int64_t CellsBefore)
{
    if (Sheet.CellCount() + CellsBefore >= TCellSheet::MaxCells)
        throw EWorkbookReadError(QStringLiteral("The workbook holds more cells than can be read (at most %L1).")
                                     .arg(TCellSheet::MaxCells));
}

// Two sheets read from the same place: a damaged workbook, refused before
// the same cells are read again and again.
[[noreturn]] inline void SheetTwice(const QString &Format)
{
    throw EWorkbookReadError(QStringLiteral("The %1 workbook is damaged (two sheets share their cells).").arg(Format));
}

} // namespace WorkbookRefusals

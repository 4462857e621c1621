#pragma once

#include "exchange/DataFileType.h"

#include <QString>

class TVex2Dat;

// Writes Data as a spreadsheet: FileType dftExcel97 or dftExcel2007 gives a
// workbook, dftCommaText or dftTabText delimited text (RFC 4180 quoting, CR LF
// line ends, Windows-1252 when every character fits, else UTF-8). Row 0 holds
// the variable names; row k case k of every variable, column j variable j + 1.
// A missing or blank case, or a case beyond a variable's own count, leaves its
// cell empty. By type:
// - angles, axial, week of year, day of year and linear values are numbers
//   (in text files in the general form with "." as decimal separator);
// - times, dates and lunar dates are date cells in workbooks (a day fraction,
//   a date serial, a date-time serial) and GetAsString texts in text files; a
//   date before 1900-03-01, which has no unambiguous workbook serial, is its
//   GetAsString text, with one warning naming the variables;
// - every other type is its GetAsString text.
// In text files a name, label or subgroup text that a spreadsheet would take
// for a formula (beginning with =, +, - or @) is written with a leading
// apostrophe (DelimitedText::MarkedText), which the text import drops again.
// Such a text is quoted only when it holds the separator, a quote or a line
// end, or when the text import would read it bare as something else (a
// number such as 007, a boolean, a date, a text in apostrophes): quotes
// before a negative number make Gnumeric's separator guess drop its sign.
//
// A data set that the chosen workbook format cannot hold whole (more cases or
// variables than its sheet has rows below the names or columns, a text above
// 32,767 characters) is refused with EWorkbookLimit before anything is
// written. The file is made by the safe save (TDRVFileStream's fmCreate), so
// a failed export leaves no partial file and any old file as it was; the
// writers' errors (EInOutError, EFCreateError) pass on to the caller.
// EVexError for any other FileType.
void ExportToSpreadsheet(const TVex2Dat &Data, const QString &FileName, TDataFileType FileType);

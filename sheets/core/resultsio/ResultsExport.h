#pragma once

#include "values/FormatSettings.h"

#include <QString>

#include <functional>
#include <optional>
#include <vector>

class TSheetModel;

// Export of results pages: to delimited text (the pages one after another,
// separated by a form-feed byte) or to a workbook (one worksheet per page).
// Every export is made by the safe save (TDRVFileStream), so a failed export
// leaves no partial file and any old file as it was.

struct TExportPage
{
    QString Caption;
    const TSheetModel *Sheet = nullptr; // not owned
};

// Kinds of ExportResultsText: the window's numbering.
enum class TResultsTextKind { Tab = 0, Comma = 1 };
// Versions of ExportResultsWorkbook: the window's numbering.
enum class TResultsWorkbookVersion { Excel97 = 6, Excel2007 = 7 };

// Called once per page written.
using TExportStep = std::function<void()>;

// The separator between two pages of a text export.
inline constexpr char kPageSeparator = '\x0C';

// Tab-separated texts (SaveSheetTabFile) or comma-separated, quoted cells
// (ExportSheetText), each cell as ResultCellText gives it; several pages are
// joined with kPageSeparator and the whole file encoded at once (Text8:
// Windows-1252 when every character fits, else UTF-8).
void ExportResultsText(const std::vector<TExportPage> &Pages, const QString &FileName, TResultsTextKind Kind,
                       const FormatSettings &Format, const TExportStep &Step = {});

// The text a results cell is exported or copied as: a number (ResultCellNumber
// in Format with the sheet's decimal separator) as shown; any other text with
// the mark of a text a spreadsheet would take for a formula
// (DelimitedText::MarkedText), since names of variables and subgroups from
// imported files reach the pages.
QString ResultCellText(const QString &Text, const FormatSettings &Format);

// The results window's copy: CopySheetText with every cell as ResultCellText
// gives it.
std::optional<QString> CopyResultsText(const TSheetModel &Sheet, const FormatSettings &Format);

// One worksheet per page, named by WorksheetNames::Make (Numbered: caption
// and number). Every cell's shown text from (1, 1) to the page's last cell
// with contents is written: a text that reads as a number in Format once
// degree signs are taken out (TryStrToFloat) becomes that number, any other
// text a string cell (never a formula). Each column holding text gets the
// width of its longest text. A page larger than an Excel 97 sheet (65,536
// rows, 256 columns) is refused with EWorkbookLimit before anything is
// written.
void ExportResultsWorkbook(const std::vector<TExportPage> &Pages, const QString &FileName,
                           TResultsWorkbookVersion Version, bool Numbered, const FormatSettings &Format,
                           const TExportStep &Step = {});

// The number a results cell's text stands for: the text without degree signs
// read in Format (the decimal separator of the sheet that shows it). False
// for any other text.
bool ResultCellNumber(const QString &Text, const FormatSettings &Format, double &Value);

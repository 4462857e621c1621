#pragma once

#include "datalib/DataLibrary.h"
#include "exchange/DataFileType.h"

#include <QString>

#include <functional>
#include <vector>

class TVex2Dat;

// The fields a data set is written as by the data-transfer writers (dftLotus12,
// dftQuattro, dftSymphony, dftDBase34, dftParadox): one per variable, in order.
// Type: numbers for angles, axial, proportional, percentage and linear data,
// time for times, date for dates and lunar dates, text for the rest.
// Decimals: EditorDecimals, at most 14. Width: numbers 10 + decimals + 1
// (linear) or 3 + decimals + 1 (circular kinds); times and dates 8; text the
// longest text, at least 1 (a field of width 0 is invalid). Outside dBase and
// Paradox the width is raised to the longest variable name; never above 250.
// Names: dBase names cut to 10 characters, Paradox names to 25, made unique.
std::vector<TLibField> ExportFieldsFor(const TVex2Dat &Data, TDataFileType FileType, int EditorDecimals);

// Writes Data as FileType: Excel 97 and 2007 workbooks and comma- and
// tab-separated text through ExportToSpreadsheet, version-1 data files
// through TVex2Dat::WriteFile (mode 1, which asks for the sample kind), and
// the Lotus, Quattro, Symphony, dBase III and Paradox files through the
// data-transfer writers with the data editor's decimals ("TDataEditor_Deci").
// Except for version-1 files blank rows are removed first and UpdateInfo
// (the status window's refresh, when one is open) is called. The writers'
// failures pass on (EDataLibError, EWorkbookLimit, file errors); every
// export writes beside FileName and renames, so a failure leaves any old file
// as it was, and nothing but FileName is ever created or deleted. Every
// writer replaces a symbolic link at FileName instead of following it, and
// refuses a file that is held open (the open data file, a file another
// process holds) with EFCreateError "... The file is in use by another
// process.", before anything is written or removed.
void ExportDataFile(TVex2Dat &Data, const QString &FileName, TDataFileType FileType,
                    const std::function<void()> &UpdateInfo = {});

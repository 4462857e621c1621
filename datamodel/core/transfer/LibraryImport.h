#pragma once

#include "datalib/DataLibrary.h"
#include "exchange/DataFileType.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

class TVex2Dat;

// How a worksheet's column names are found.
enum class TNamesChoice { Guess, AtRow, MakeUp };

struct TLibraryImportOptions
{
    TDataFileType FileType = dftDBase34;
    // Sheet from 0.
    int Sheet = 0;
    TNamesChoice Names = TNamesChoice::Guess;
    // The names row from 1 (TNamesChoice::AtRow).
    int NamesRow = 1;
    int MaxPreview = 500;
};

// What a read found; the preview's rows when no data set was given.
struct TLibraryImportResult
{
    QStringList SheetNames; // worksheets only
    int Sheet = 0;
    QStringList ColumnNames;
    std::vector<TLibVarType> ColumnTypes;
    std::vector<QStringList> PreviewRows; // one text per column
    int RowCount = 0;                     // cases read
    bool PreviewCut = false;              // more rows than MaxPreview
    QStringList Warnings;                 // what the reader could not read as the file holds it
};

namespace LibraryImportText {
inline const QString CannotOpen =
    QStringLiteral("Cannot open file %1 for import.\r\n\r\nThis problem is usually caused by some peculiarities in "
                   "the spreadsheet. \r\n\r\nTry saving the file under another format (preferably Excel or "
                   "comma/tab delimited plain text) and importing the new file.");
inline const QString NoData = QStringLiteral("Error reading file\r\n\r\nNo data found in selected file or page.");
inline const QString DBase2 = QStringLiteral("Error reading file\r\n\r\nThe file %1 is in the older dBase II file "
                                             "format; Vexlor cannot import these files.");
} // namespace LibraryImportText

// Reads FileName (Lotus 1-2 and 3-5, Quattro, Symphony, dBase, Paradox) into
// Dest, cleared first, with one variable per column or field: Linear for
// numbers, Date for dates, Time for times, Label for the rest; a column's
// type is that of its first value. Worksheets take their names from the
// first row (Guess), from NamesRow, or make them up ("C1", "C2", ...); the
// rows below are the cases. Database files take their field names, and
// deleted records are left out; their records go into Dest as they are read
// (a failure part way leaves Dest empty). Without Dest only the preview is filled:
// at most MaxPreview rows of texts (numbers "%g", dates "mm/dd/yyyy", times
// "hh:mm:ss"). The reader's warnings (bytes the file's code page leaves
// undefined, a code page without a table) are in the result, and an import
// into Dest shows them as warnings once it is done.
// A database file is read whole through one open of its name
// (LoadDataLibraryTable) and checked and read from those bytes; given Table,
// the bytes are kept there, and a Table already filled is read instead of
// the file, so that the preview and the import open the file once.
// Failures show their message and end in the silent abort: a dBase II file
// (chosen as such before it is opened, else first byte 2), a file the reader
// cannot open (the reader's text, then the cannot-open message), a file
// without columns or data rows (no data found); another read error raises
// EDataLibError.
TLibraryImportResult ReadWithDataLibraryInto(const QString &FileName, const TLibraryImportOptions &Options,
                                             TVex2Dat *Dest, std::optional<QByteArray> *Table = nullptr);

#pragma once

#include "grid/SheetTypes.h"

#include <QString>

#include <functional>

class TSheetModel;

// The text written for a cell's shown text; an empty function writes it as
// shown. Windows whose cells may come from foreign files mark texts here.
using TCellTextFn = std::function<QString(const QString &Shown)>;

// A sheet written as delimited text: the cells from the first row and column
// to the last row and column that hold contents (the used range, never every
// possible row), one line per row, each line ended by CR LF. Texts are the
// cells' shown texts; the file is 8-bit text (Text8: Windows-1252 when every
// character fits, else UTF-8).

// The range a text export writes: from cell (1, 1) to the used range's last
// cell; empty for a sheet without contents.
TCellRange ExportRange(const TSheetModel &model);

// Tab-separated cell texts (tabs and line ends inside a cell become spaces).
QString SheetTabText(const TSheetModel &model, const TCellTextFn &cellText = {});

// Delimited text. quote encloses every cell and is doubled inside one
// (RFC 4180 when quote is '"' and separator ','); an empty quote leaves cells
// bare. lineEnd empty means CR LF.
QString SheetDelimitedText(const TSheetModel &model, const QString &quote, const QString &separator,
                           const QString &lineEnd = QString(), const TCellTextFn &cellText = {});

// The texts written to a file, replacing it (WriteFileReplacing);
// EInOutError with errno when that fails, the old file then left as it was.
void SaveSheetTabFile(const TSheetModel &model, const QString &fileName);
void ExportSheetText(const TSheetModel &model, const QString &fileName, const QString &quote,
                     const QString &separator, const QString &lineEnd = QString());

#pragma once

#include "grid/SheetTypes.h"
#include "base/VexExceptions.h"

#include <QByteArray>
#include <QColor>
#include <QFont>
#include <QList>
#include <QString>

#include <map>
#include <vector>

class TSheetModel;

// The sheet file: everything that makes up a sheet, so that a sheet saved and
// loaded again looks and behaves the same (results pages travel inside
// desktop files and undo files in this form).
//
// Layout (little-endian; strings are a 32-bit byte length and UTF-8 bytes):
//   8 bytes   marker "VXSHEET" followed by 0x1A
//   int32     format version (kSheetFileVersion)
//   int32     flags (bit 0: contents only, no formats)
//   sheet     counts, options, format conventions, default font, colours,
//             grid lines, header modes, sizes, frozen cells, active cell,
//             selection block, scroll position, virtual-mode settings
//   lists     column widths, row heights, merged cells (from version 2),
//             cell contents, format writes, borders; each a 32-bit count and
//             its items
//
// Formats are kept as the list of writes still in effect, oldest first
// (TSheetLayer::Entries), so that writes to whole rows, columns and blocks of
// two thousand million rows stay one item each. A sheet in virtual mode keeps
// no cell contents or single-cell formats: its rows belong to its owner and are
// fetched again when the loaded sheet shows them.
//
// Reading checks every count and length against the bytes that remain before
// anything is allocated, every enumeration byte against its range and every
// cell address against the sheet's size, and cuts the rows a sheet fetches
// from its owner at once to kSheetFileMaxFetchRows; nothing read is applied to
// the sheet before the whole file has been read. Merged cells pass the
// sheet's own rule (IsValidCellSpan, no two overlapping) or the file is refused.

// Bytes that do not begin with the sheet file's marker (the caller may skip them).
VEX_DECLARE_EXCEPTION(ENotSheetFile, EVexDataCorrupt);

// Version 1 has no merged cells; it is read as before.
constexpr int kSheetFileVersion = 2;

// The most virtual buffer rows, overlap rows and frozen rows a sheet takes
// from a file (larger values are cut to it): a sheet fetches each of these
// from its owner in one request, and no window shows that many rows at once.
constexpr int kSheetFileMaxFetchRows = 10000;

// One write of a format to a block, as TSheetLayer keeps it.
struct TSheetFormatWrite
{
    enum TLayer : std::uint8_t { Type = 0, Font = 1, BackColor = 2, ForeColor = 3, Lock = 4 };
    TLayer Layer = Type;
    TCellRange Range;
    TCellType CellType;  // Type
    QFont CellFont;      // Font
    QColor Color;        // BackColor, ForeColor (invalid: the default colour)
    bool Locked = false; // Lock
    bool operator==(const TSheetFormatWrite &) const = default;
};

struct TSheetCellValue
{
    int Col = 0;
    int Row = 0;
    QString Value; // the stored value text
    bool operator==(const TSheetCellValue &) const = default;
};

// Everything the file holds, read from a sheet or from bytes.
struct TSheetSnapshot
{
    bool ContentsOnly = false;
    int MaxCols = 1;
    int MaxRows = 1; // outside virtual mode
    int VirtualMaxRows = 1;
    bool VirtualMode = false;
    int VirtualRows = 0;
    int VirtualOverlap = 100;
    bool VirtualScrollBuffer = false;

    bool Protect = false;
    bool EditModePermanent = false;
    bool ProcessTab = true;
    bool EditModeReplace = false;
    bool AllowMultiBlocks = false;
    bool AllowCellOverflow = false;
    TEnterAction EnterAction = TEnterAction::Down;
    int SelBlockOptions = 0;
    TSheetFormat Format;
    QFont DefaultFont;

    QColor ShadowColor;
    QColor ShadowText;
    QColor ShadowDark;
    QColor ShadowLight;
    QColor GrayAreaBack;
    QColor GrayAreaFore;
    QColor GridColor;
    int GridType = 0;
    THeaderDisplay ColHeaderDisplay = THeaderDisplay::Letters;
    THeaderDisplay RowHeaderDisplay = THeaderDisplay::Numbers;

    double DefaultColWidth = 9.0;
    double DefaultRowHeight = 12.0;
    // The default row height follows the default font (no height was set
    // for all rows).
    bool RowHeightFollowsFont = true;
    std::map<int, double> ColWidths;
    std::map<int, double> RowHeights;

    int FrozenCols = 0;
    int FrozenRows = 0;
    int ActiveCol = 1;
    int ActiveRow = 1;
    int LeftCol = 1;
    int TopRow = 1;
    bool HasSelectBlock = false;
    TCellRange SelectBlock;

    // Merged cells; like formats, left out of a contents-only file.
    QList<TCellRange> Spans;
    std::vector<TSheetCellValue> Values;
    std::vector<TSheetFormatWrite> Formats;
    std::vector<TBorder> Borders;

    bool operator==(const TSheetSnapshot &) const = default;
};

// What a sheet holds now. contentsOnly leaves out formats and borders.
TSheetSnapshot CaptureSheet(const TSheetModel &model, bool contentsOnly = false);
// Makes the sheet what the snapshot says (it replaces everything the sheet
// held). Painting is held back until it is done.
void ApplySheet(TSheetModel &model, const TSheetSnapshot &snapshot);

QByteArray WriteSheetBytes(const TSheetSnapshot &snapshot);
// Raises ENotSheetFile for bytes without the marker and EVexDataCorrupt for
// a damaged or newer file.
TSheetSnapshot ReadSheetBytes(const QByteArray &bytes);

// The sheet as a file's bytes, and back. A sheet that cannot be loaded stays
// as it was.
QByteArray SaveSheetToBytes(const TSheetModel &model, bool contentsOnly = false);
void LoadSheetFromBytes(TSheetModel &model, const QByteArray &bytes);
// The file is made by the safe save (TDRVFileStream's fmCreate), so a failure
// leaves an older file intact; EInOutError when it cannot be written.
void SaveSheetToFile(const TSheetModel &model, const QString &fileName, bool contentsOnly = false);
// EInOutError with errno when the file cannot be opened or is no regular file
// (a named pipe, a device, a folder); as LoadSheetFromBytes otherwise.
void LoadSheetFromFile(TSheetModel &model, const QString &fileName);

// The file's bytes saved as fileName by the safe save (TDRVFileStream's
// fmCreate); EInOutError with errno and the system's reason
// when that fails, the old file then left as it was. Shared by the sheet's
// writers.
void WriteFileReplacing(const QString &fileName, const QByteArray &bytes);

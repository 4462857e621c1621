#pragma once

#include "grid/SheetTypes.h"
#include "gridio/SheetTextExport.h"

#include <QString>

#include <optional>
#include <utility>
#include <vector>

class TSheetModel;

// The text a sheet exchanges with the clipboard: the shown texts of a block,
// cells separated by tabs and lines by CR LF (no line end after the last
// line), the form every spreadsheet program reads. A tab, CR or LF inside a
// cell's text becomes a space, so that the block keeps its shape for any
// reader (ours splits at every tab and line end, without quoting).

// The block a copy takes: the selection (whole rows and columns reach only
// as far as the cells with contents, not to the last possible row), or the
// active cell when nothing is selected. Never beyond the sheet's row and
// column counts, and in virtual mode not below the buffer's last row. Empty
// when a whole-row or whole-column selection holds no contents.
TCellRange ClipboardBlock(const TSheetModel &model);
// Every selected block as a copy takes it (each as ClipboardBlock takes the
// one block), oldest first; blocks left empty are left out.
std::vector<TCellRange> ClipboardBlocks(const TSheetModel &model);
// The shown texts of the block as clipboard text. The text is made from the
// cells that show something and the separators between them, so its cost
// follows its length, not a look-up of every cell of the block. cellText
// turns each shown text into the text copied.
QString SheetBlockText(const TSheetModel &model, const TCellRange &block, const TCellTextFn &cellText = {});

// The most cells one copy takes. Every cell of a block costs at least its
// separator in the text, whether it holds something or not: a select-all of
// a sheet with two cells far apart would otherwise put tens of millions of
// tabs on the clipboard. Four million cells are 100,000 rows of 40 columns;
// their separators alone take 8 MB of text.
inline constexpr qint64 kMaxCopyCells = 4'000'000;

// What a copy of several selected blocks that share neither their columns nor
// their rows tells the user.
inline constexpr char kSeveralBlocksMessage[] = "This command cannot be used on multiple selections.";

// The text a copy puts on the clipboard: that of ClipboardBlock; of several
// blocks with the same columns, their rows in the sheet's order (rows that
// two blocks share once); of several blocks with the same rows, their columns
// side by side in the sheet's order. Nothing when there is nothing to copy,
// when several blocks share neither, or when the text would hold more than
// kMaxCopyCells cells; then the user is told why through the message routines.
std::optional<QString> CopySheetText(const TSheetModel &model, const TCellTextFn &cellText = {});

// The cells of a clipboard text: lines split at CR LF, LF or CR (a line end
// after the last line adds no empty line), cells at tabs.
std::vector<QStringList> SplitClipboardText(const QString &text);

// Writes a clipboard text into the sheet from (col, row) onward, one line
// per row and one tab-separated part per column, as the user's entries would
// (their shown-text form). Cells beyond the sheet's last row or column, locked
// cells and every cell of a protected sheet are left alone. Returns the cells
// written, in order.
std::vector<std::pair<int, int>> PasteSheetText(TSheetModel &model, int col, int row, const QString &text);

// Empties the editable cells of a block that hold contents; returns them.
std::vector<std::pair<int, int>> ClearSheetBlock(TSheetModel &model, const TCellRange &block);

/*
 * Turns a sheet's selection into tab and line separated text and writes such text back into cells.
 * For copying, ClipboardBlock cuts the selection to real cells and SheetBlockText joins their
 * shown texts; pasting splits the text and passes each field to SetData. Pasting and clearing skip
 * locked cells, do nothing on a protected sheet, and return the column and row pairs they acted
 * on.
 */
#include "SheetClipboard.h"

#include "ClipboardText.h"
#include "SheetModel.h"

#include <algorithm>

namespace {

const QLatin1String kLineEnd("\r\n");

QString FlatCell(QString text)
{
    // Tabs and line breaks inside a cell would read as cell and row borders on pasting. Each one
    // becomes one space, so a CR LF pair leaves two.
    for (QChar &c : text)
        if (c == QLatin1Char('\t') || c == QLatin1Char('\r') || c == QLatin1Char('\n'))
            c = QLatin1Char(' ');
    return text;
}

bool Editable(const TSheetModel &model, int col, int row)
{
    return !model.Protect() && !model.IsLocked(col, row);
}

} // namespace

TCellRange ClipboardBlock(const TSheetModel &model)
{
    if (!model.HasSelectBlock())
        return TCellRange{model.ActiveCol(), model.ActiveRow(), model.ActiveCol(), model.ActiveRow()};
    const TCellRange sel = model.SelectBlock();
    TCellRange block = model.SelectBlockCells();
    // A selection of whole columns or rows is cut at the last used cell. With cells used down to
    // row 20, a whole-column selection ends at row 20 instead of the sheet's last row.
    if (sel.Col1 == kSheetAll || sel.Row1 == kSheetAll) {
        const TCellRange used = model.UsedRange();
        if (used.IsEmpty())
            return TCellRange{};
        if (sel.Col1 == kSheetAll)
            block.Col2 = std::min(block.Col2, used.Col2);
        if (sel.Row1 == kSheetAll)
            block.Row2 = std::min(block.Row2, used.Row2);
    }
    // Also removes header cells, since data columns and rows start at 1.
    block = block.Intersected(TCellRange{1, 1, model.MaxCols(), model.MaxRows()});
    // A virtual sheet holds only the rows of its buffer; the rows below it are
    // its owner's and not copied (a select-all would otherwise make a text of
    // every possible row).
    if (model.VirtualMode() && !block.IsEmpty())
        block.Row2 = std::min(block.Row2, std::max(block.Row1, model.BufferLastRow()));
    return block.IsEmpty() ? TCellRange{} : block;
}

QString SheetBlockText(const TSheetModel &model, const TCellRange &block)
{
    QString text;
    if (block.IsEmpty())
        return text;
    for (int row = block.Row1; row <= block.Row2; ++row) {
        if (row > block.Row1)
            text += kLineEnd;
        for (int col = block.Col1; col <= block.Col2; ++col) {
            if (col > block.Col1)
                text += QLatin1Char('\t');
            text += FlatCell(model.DisplayText(col, row));
            // Leaves before the increment can step past the largest index, which a block may
            // reach.
            if (col == kSheetMaxIndex)
                break;
        }
        if (row == kSheetMaxIndex)
            break;
    }
    return text;
}

std::vector<QStringList> SplitClipboardText(const QString &text)
{
    QStringList lineTexts;
    int rows = 0;
    int cols = 0;
    SplitRowsCols(text, rows, cols, lineTexts);
    std::vector<QStringList> lines;
    lines.reserve(static_cast<size_t>(lineTexts.size()));
    for (const QString &line : lineTexts)
        lines.push_back(line.split(QLatin1Char('\t')));
    return lines;
}

std::vector<std::pair<int, int>> PasteSheetText(TSheetModel &model, int col, int row, const QString &text)
{
    std::vector<std::pair<int, int>> written;
    if (model.Protect() || col < 1 || row < 1)
        return written;
    const std::vector<QStringList> lines = SplitClipboardText(text);
    for (size_t i = 0; i < lines.size(); ++i) {
        // Added in 64 bits so that a start row near the int limit cannot overflow before it is
        // compared with MaxRows.
        const qint64 r = static_cast<qint64>(row) + static_cast<qint64>(i);
        if (r > model.MaxRows())
            break;
        for (qsizetype j = 0; j < lines[i].size(); ++j) {
            const qint64 c = static_cast<qint64>(col) + j;
            if (c > model.MaxCols())
                break;
            const int cc = static_cast<int>(c);
            const int rr = static_cast<int>(r);
            // A locked cell uses up its field, so the fields after it still land in their own
            // columns.
            if (!Editable(model, cc, rr))
                continue;
            model.SetData(cc, rr, lines[i].at(j));
            written.emplace_back(cc, rr);
        }
    }
    return written;
}

std::vector<std::pair<int, int>> ClearSheetBlock(TSheetModel &model, const TCellRange &block)
{
    std::vector<std::pair<int, int>> cleared;
    if (block.IsEmpty() || model.Protect())
        return cleared;
    // The cells are collected first and cleared afterwards, so the model is not changed while
    // ForEachCell is walking it.
    model.ForEachCell(block, [&](int col, int row, const QString &) {
        if (col > 0 && row > 0 && Editable(model, col, row))
            cleared.emplace_back(col, row);
    });
    for (const auto &[col, row] : cleared)
        model.ClearData(col, row);
    return cleared;
}

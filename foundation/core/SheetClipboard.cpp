#include "SheetClipboard.h"

#include "SheetModel.h"

#include <algorithm>

namespace {

const QLatin1String kLineEnd("\r\n");

QString FlatCell(QString text)
{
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
    if (sel.Col1 == kSheetAll || sel.Row1 == kSheetAll) {
        const TCellRange used = model.UsedRange();
        if (used.IsEmpty())
            return TCellRange{};
        if (sel.Col1 == kSheetAll)
            block.Col2 = std::min(block.Col2, used.Col2);
        if (sel.Row1 == kSheetAll)
            block.Row2 = std::min(block.Row2, used.Row2);
    }
    return block;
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
    std::vector<QStringList> lines;
    qsizetype start = 0;
    const qsizetype n = text.size();
    while (start < n) {
        qsizetype end = start;
        while (end < n && text.at(end) != QLatin1Char('\r') && text.at(end) != QLatin1Char('\n'))
            ++end;
        lines.push_back(text.mid(start, end - start).split(QLatin1Char('\t')));
        if (end + 1 < n && text.at(end) == QLatin1Char('\r') && text.at(end + 1) == QLatin1Char('\n'))
            ++end;
        start = end + 1;
    }
    return lines;
}

std::vector<std::pair<int, int>> PasteSheetText(TSheetModel &model, int col, int row, const QString &text)
{
    std::vector<std::pair<int, int>> written;
    if (model.Protect() || col < 1 || row < 1)
        return written;
    const std::vector<QStringList> lines = SplitClipboardText(text);
    for (size_t i = 0; i < lines.size(); ++i) {
        const qint64 r = static_cast<qint64>(row) + static_cast<qint64>(i);
        if (r > model.MaxRows())
            break;
        for (qsizetype j = 0; j < lines[i].size(); ++j) {
            const qint64 c = static_cast<qint64>(col) + j;
            if (c > model.MaxCols())
                break;
            const int cc = static_cast<int>(c);
            const int rr = static_cast<int>(r);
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
    model.ForEachCell(block, [&](int col, int row, const QString &) {
        if (col > 0 && row > 0 && Editable(model, col, row))
            cleared.emplace_back(col, row);
    });
    for (const auto &[col, row] : cleared)
        model.ClearData(col, row);
    return cleared;
}

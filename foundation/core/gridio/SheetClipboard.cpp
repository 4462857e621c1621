#include "gridio/SheetClipboard.h"

#include "text/ClipboardText.h"
#include "interaction/MessageDialogs.h"
#include "grid/SheetModel.h"

#include <QCoreApplication>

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

namespace {

// A selected block as a copy takes it: whole rows and columns only as far as
// the used cells, never beyond the sheet, in virtual mode not below the
// buffer's last row.
TCellRange CopiedPart(const TSheetModel &model, const TCellRange &sel, TCellRange block)
{
    if (sel.Col1 == kSheetAll || sel.Row1 == kSheetAll) {
        const TCellRange used = model.UsedRange();
        if (used.IsEmpty())
            return TCellRange{};
        if (sel.Col1 == kSheetAll)
            block.Col2 = std::min(block.Col2, used.Col2);
        if (sel.Row1 == kSheetAll)
            block.Row2 = std::min(block.Row2, used.Row2);
    }
    block = block.Intersected(TCellRange{1, 1, model.MaxCols(), model.MaxRows()});
    // A virtual sheet holds only the rows of its buffer; the rows below it are
    // its owner's and not copied (a select-all would otherwise make a text of
    // every possible row).
    if (model.VirtualMode() && !block.IsEmpty())
        block.Row2 = std::min(block.Row2, std::max(block.Row1, model.BufferLastRow()));
    return block.IsEmpty() ? TCellRange{} : block;
}

// The ascending runs of [first, last] ranges with overlapping or touching
// ranges joined.
std::vector<std::pair<int, int>> JoinedRuns(std::vector<std::pair<int, int>> runs)
{
    std::sort(runs.begin(), runs.end());
    std::vector<std::pair<int, int>> joined;
    for (const auto &run : runs) {
        if (!joined.empty() && qint64(run.first) <= qint64(joined.back().second) + 1)
            joined.back().second = std::max(joined.back().second, run.second);
        else
            joined.push_back(run);
    }
    return joined;
}

} // namespace

TCellRange ClipboardBlock(const TSheetModel &model)
{
    if (!model.HasSelectBlock())
        return TCellRange{model.ActiveCol(), model.ActiveRow(), model.ActiveCol(), model.ActiveRow()};
    return CopiedPart(model, model.SelectBlock(), model.SelectBlockCells());
}

std::vector<TCellRange> ClipboardBlocks(const TSheetModel &model)
{
    if (model.SelectBlocks().size() <= 1) {
        const TCellRange block = ClipboardBlock(model);
        return block.IsEmpty() ? std::vector<TCellRange>{} : std::vector<TCellRange>{block};
    }
    const QList<TCellRange> sels = model.SelectBlocks();
    const QList<TCellRange> cells = model.SelectBlocksCells();
    std::vector<TCellRange> blocks;
    for (qsizetype i = 0; i < sels.size(); ++i) {
        const TCellRange block = CopiedPart(model, sels[i], cells[i]);
        if (!block.IsEmpty())
            blocks.push_back(block);
    }
    return blocks;
}

namespace {

// Builds a block's clipboard text from the cells that show something, given
// row by row and left to right; the tabs and line ends of the empty cells
// between them are appended in runs.
class TBlockTextBuilder
{
public:
    TBlockTextBuilder(const TCellRange &block, const TCellTextFn &cellText)
        : m_block(block), m_cellText(cellText), m_row(block.Row1), m_col(block.Col1)
    {
        const qint64 cols = qint64(block.Col2) - block.Col1 + 1;
        const qint64 rows = qint64(block.Row2) - block.Row1 + 1;
        m_emptyLine = QString(static_cast<qsizetype>(cols - 1), QLatin1Char('\t')) + kLineEnd;
        m_text.reserve(static_cast<qsizetype>(rows * m_emptyLine.size()));
    }

    void Put(int col, int row, const QString &text)
    {
        MoveTo(col, row);
        m_text += FlatCell(m_cellText && !text.isEmpty() ? m_cellText(text) : text);
    }

    QString Finish()
    {
        MoveTo(m_block.Col2, m_block.Row2);
        return std::move(m_text);
    }

private:
    void MoveTo(qint64 col, qint64 row)
    {
        if (row > m_row) {
            AppendTabs(m_block.Col2 - m_col);
            m_text += kLineEnd;
            for (++m_row; m_row < row; ++m_row)
                m_text += m_emptyLine;
            m_col = m_block.Col1;
        }
        AppendTabs(col - m_col);
        m_col = col;
    }

    void AppendTabs(qint64 count)
    {
        if (count > 0)
            m_text.resize(m_text.size() + static_cast<qsizetype>(count), QLatin1Char('\t'));
    }

    TCellRange m_block;
    const TCellTextFn &m_cellText;
    qint64 m_row;
    qint64 m_col;
    QString m_emptyLine;
    QString m_text;
};

} // namespace

QString SheetBlockText(const TSheetModel &model, const TCellRange &block, const TCellTextFn &cellText)
{
    if (block.IsEmpty())
        return QString();
    TBlockTextBuilder text(block, cellText);
    // Header cells always show their label (when their display mode gives
    // one), so the header row and column are walked cell by cell.
    if (block.Row1 == 0) {
        for (qint64 col = block.Col1; col <= block.Col2; ++col)
            text.Put(static_cast<int>(col), 0, model.DisplayText(static_cast<int>(col), 0));
    }
    const bool headerCol = block.Col1 == 0;
    qint64 nextLabelRow = std::max(block.Row1, 1);
    auto labelsUpTo = [&](qint64 lastRow) {
        for (; headerCol && nextLabelRow <= lastRow; ++nextLabelRow)
            text.Put(0, static_cast<int>(nextLabelRow), model.DisplayText(0, static_cast<int>(nextLabelRow)));
    };
    model.ForEachShownCell(block, [&](int col, int row, const QString &shown) {
        labelsUpTo(row);
        text.Put(col, row, shown);
    });
    labelsUpTo(block.Row2);
    return text.Finish();
}

std::optional<QString> CopySheetText(const TSheetModel &model, const TCellTextFn &cellText)
{
    const std::vector<TCellRange> blocks = ClipboardBlocks(model);
    if (blocks.empty())
        return std::nullopt;
    // Several blocks have one shape on the clipboard only when they share
    // their columns (their rows are stacked in the sheet's order) or their
    // rows (their columns are set side by side), as in other spreadsheets.
    const bool sameCols = std::all_of(blocks.cbegin(), blocks.cend(), [&](const TCellRange &b) {
        return b.Col1 == blocks.front().Col1 && b.Col2 == blocks.front().Col2;
    });
    const bool sameRows = std::all_of(blocks.cbegin(), blocks.cend(), [&](const TCellRange &b) {
        return b.Row1 == blocks.front().Row1 && b.Row2 == blocks.front().Row2;
    });
    if (!sameCols && !sameRows) {
        TaskMessageDlg(QCoreApplication::translate("TSheetClipboard", kSeveralBlocksMessage), TMsgDlgType::mtWarning,
                       mbOK);
        return std::nullopt;
    }
    std::vector<std::pair<int, int>> runs;
    for (const TCellRange &b : blocks)
        runs.emplace_back(sameCols ? b.Row1 : b.Col1, sameCols ? b.Row2 : b.Col2);
    runs = JoinedRuns(std::move(runs));
    qint64 across = 0;
    for (const auto &[first, last] : runs)
        across += qint64(last) - first + 1;
    const TCellRange &front = blocks.front();
    const qint64 rows = sameCols ? across : qint64(front.Row2) - front.Row1 + 1;
    const qint64 cols = sameCols ? qint64(front.Col2) - front.Col1 + 1 : across;
    const qint64 cells = rows * cols;
    if (cells > kMaxCopyCells) {
        TaskMessageDlg(QCoreApplication::translate("TSheetClipboard",
                                                   "The block is too large to copy.\r\n\r\n"
                                                   "It has %1 rows and %2 columns, %3 cells; at most %4 cells can "
                                                   "be copied at once. Select a smaller block and copy again.")
                           .arg(QString::number(rows), QString::number(cols), QString::number(cells),
                                QString::number(kMaxCopyCells)),
                       TMsgDlgType::mtWarning, mbOK);
        return std::nullopt;
    }
    QStringList parts;
    for (const auto &[first, last] : runs)
        parts.append(SheetBlockText(model, sameCols ? TCellRange{front.Col1, first, front.Col2, last}
                                                    : TCellRange{first, front.Row1, last, front.Row2},
                                    cellText));
    if (sameCols)
        return parts.join(kLineEnd);
    // Side by side: line by line, the parts' lines joined by tabs. A cell's
    // text holds no tab or line end, so the parts split cleanly.
    std::vector<QStringList> partLines;
    for (const QString &part : parts)
        partLines.push_back(part.split(kLineEnd));
    QStringList lines;
    for (qsizetype line = 0; line < partLines.front().size(); ++line) {
        QStringList cellsOfLine;
        for (const QStringList &part : partLines)
            cellsOfLine.append(part.value(line));
        lines.append(cellsOfLine.join(QLatin1Char('\t')));
    }
    return lines.join(kLineEnd);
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

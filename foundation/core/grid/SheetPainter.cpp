/*
 * Draws cells of a sheet model through a QPainter, either for explicit column and row lists or for
 * one scaled block. Paint turns the lists into pixel edges and then works in layers: each row gets
 * its fills, grid lines and texts, and after the last row come merged cells, borders and the
 * active cell's frame. Later layers cover earlier ones, so their order decides what stays visible.
 * PaintRange builds the lists for a block and hands them to Paint under a scaled painter, while
 * RangeSize adds up the same model sizes without drawing. The model is only read, and the
 * painter's state is restored before return.
 */
#include "grid/SheetPainter.h"

#include "grid/SheetMetrics.h"
#include "grid/SheetModel.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>

#include <cmath>
#include <vector>

namespace {

// What one row pass gathers about a cell before anything is drawn. The overflow step needs the
// neighbours' Empty flags and TextWidth, so a whole row of these is filled first.
struct TCellPaint
{
    QString Text;
    QFont Font;
    QColor Fore;
    TCellAlign Align = TCellAlign::Left;
    int TextWidth = 0;
    // False for merged cells too, although their Text is cleared, so that a neighbour's
    // overflowing text stops at them.
    bool Empty = true;
    // Columns (indices into the list) the text spans when it overflows.
    int SpanFirst = 0;
    int SpanLast = 0;
};

// There is no default label, so compilers can warn about an unhandled style. Solid and any unknown
// value reach the final return, and None gives a pen that draws nothing.
Qt::PenStyle PenStyleOf(TBorderStyle style)
{
    switch (style) {
    case TBorderStyle::Dash: return Qt::DashLine;
    case TBorderStyle::Dot: return Qt::DotLine;
    case TBorderStyle::DashDot: return Qt::DashDotLine;
    case TBorderStyle::DashDotDot: return Qt::DashDotDotLine;
    case TBorderStyle::None: return Qt::NoPen;
    case TBorderStyle::Solid: break;
    }
    return Qt::SolidLine;
}

// Both tints are translucent (alpha 56 and 40 of 255), so the cell's own back colour still shows
// through when they are filled over it.
const QColor kSelectionTint(0, 102, 204, 56);
const QColor kSelectedHeader(0, 0, 0, 40);

} // namespace

// Positions in cols and rows (j, i) and sheet numbers (col, row) are different things here:
// geometry and the line vector go by position, model calls by sheet number.
QSize TSheetPainter::Paint(QPainter &painter, const QList<int> &cols, const QList<int> &rows,
                           const TSheetPaintOptions &options) const
{
    const TSheetModel &m = m_model;
    const int nc = static_cast<int>(cols.size());
    const int nr = static_cast<int>(rows.size());
    // Edges, one more than there are cells: widths 40, 64, 64 give x = 0, 40, 104, 168, and cell j
    // runs from x[j] to x[j + 1]. The last entries are the painted size.
    std::vector<int> x(static_cast<size_t>(nc) + 1, 0);
    std::vector<int> y(static_cast<size_t>(nr) + 1, 0);
    for (int j = 0; j < nc; ++j)
        x[static_cast<size_t>(j) + 1] = x[static_cast<size_t>(j)] + m.ColPixels(cols[j]);
    for (int i = 0; i < nr; ++i)
        y[static_cast<size_t>(i) + 1] = y[static_cast<size_t>(i)] + m.RowPixels(rows[i]);
    const QSize size(x.back(), y.back());
    auto cellRect = [&](int i, int j) {
        return QRect(x[static_cast<size_t>(j)], y[static_cast<size_t>(i)],
                     x[static_cast<size_t>(j) + 1] - x[static_cast<size_t>(j)],
                     y[static_cast<size_t>(i) + 1] - y[static_cast<size_t>(i)]);
    };

    painter.save();
    // With grid lines off the type becomes 0, so the glHorizontal and glVertical tests below fail
    // for plain and merged cells alike.
    const int gridType = options.GridLines ? m.GridType() : 0;
    // Width 0 makes a cosmetic pen: the line stays one device pixel wide whatever the painter's
    // scale, unlike the border pens of width 1, which scale.
    QPen gridPen(m.GridColor(), 0, (gridType & glSolid) ? Qt::SolidLine : Qt::DotLine);
    const bool overflow = options.Overflow && m.AllowCellOverflow();
    const bool selection = options.Selection;
    const bool hasBlock = m.HasSelectBlock();
    // Headers light up over every selected block, or over the active cell.
    const QList<TCellRange> blocks = hasBlock ? m.SelectBlocksCells() : QList<TCellRange>{m.SelectBlockCells()};
    // A header cell lights up when its column (in row 0) or its row (in column 0) falls within any
    // of the blocks.
    const auto headerLit = [&](int col, int row) {
        return std::any_of(blocks.cbegin(), blocks.cend(), [&](const TCellRange &b) {
            return (row == 0 && col >= b.Col1 && col <= b.Col2) || (col == 0 && row >= b.Row1 && row <= b.Row2);
        });
    };

    const bool hasSpans = !m.CellSpans().isEmpty();
    // Allocated once and reused for each row, so the gathering loop has to set every field again;
    // a field left out would keep the value of the row above.
    std::vector<TCellPaint> line(static_cast<size_t>(nc));
    for (int i = 0; i < nr; ++i) {
        const int row = rows[i];
        // Gather the row's texts, then the overflow spans.
        for (int j = 0; j < nc; ++j) {
            TCellPaint &cp = line[static_cast<size_t>(j)];
            const int col = cols[j];
            cp.Text = m.DisplayText(col, row);
            cp.Empty = cp.Text.isEmpty();
            // A merged cell is drawn with its span below; no text flows in or out.
            if (TCellRange span; hasSpans && m.GetCellSpan(col, row, span)) {
                cp.Text.clear();
                cp.Empty = false;
            }
            cp.Font = SheetPixelFont(m.Font(col, row));
            cp.Fore = m.ForeColor(col, row);
            cp.Align = (col == 0 || row == 0) ? TCellAlign::Center : m.CellType(col, row).EffectiveAlign();
            // Measured with the same pixel font that is set for drawing, so the overflow decision
            // matches the text as drawn.
            cp.TextWidth = cp.Empty ? 0 : QFontMetrics(cp.Font).horizontalAdvance(cp.Text);
            cp.SpanFirst = cp.SpanLast = j;
        }
        // Only left and right aligned texts flow; centred ones, and so the headers, stay clipped
        // to their own cell. Only listed columns are looked at, so a text whose own column is not
        // in cols does not flow in.
        if (overflow && row != 0) {
            for (int j = 0; j < nc; ++j) {
                TCellPaint &cp = line[static_cast<size_t>(j)];
                if (cp.Empty || cols[j] == 0)
                    continue;
                const int need = cp.TextWidth + 2 * kSheetTextMargin;
                if (need <= cellRect(i, j).width())
                    continue;
                if (cp.Align == TCellAlign::Left) {
                    int w = cellRect(i, j).width();
                    int k = j;
                    // Takes in empty neighbours until the text fits. With a need of 150 and
                    // columns of 64, the width grows 64, 128, 192 and SpanLast ends at j + 2. The
                    // columns must also be consecutive in the sheet: in cols {0, 1, 2, 7, 8} a
                    // text in column 2 does not run into 7. The comparison is in qint64 so that
                    // adding 1 to the highest column cannot overflow.
                    while (w < need && k + 1 < nc && cols[k + 1] != 0 && line[static_cast<size_t>(k) + 1].Empty &&
                           qint64(cols[k + 1]) == qint64(cols[k]) + 1) {
                        ++k;
                        w += cellRect(i, k).width();
                    }
                    cp.SpanLast = k;
                } else if (cp.Align == TCellAlign::Right) {
                    int w = cellRect(i, j).width();
                    int k = j;
                    // The mirror image for right aligned text, moving towards lower positions and
                    // stopping at the header column.
                    while (w < need && k - 1 >= 0 && cols[k - 1] != 0 && line[static_cast<size_t>(k) - 1].Empty &&
                           qint64(cols[k - 1]) == qint64(cols[k]) - 1) {
                        --k;
                        w += cellRect(i, k).width();
                    }
                    cp.SpanFirst = k;
                }
            }
        }
        // Columns whose right grid line is hidden under an overflowing text.
        std::vector<bool> noRightLine(static_cast<size_t>(nc), false);
        for (int j = 0; j < nc; ++j) {
            const TCellPaint &cp = line[static_cast<size_t>(j)];
            // The last column of the span keeps its line: a span over positions 2..4 hides the
            // right lines of 2 and 3 only.
            for (int k = cp.SpanFirst; k < cp.SpanLast; ++k)
                noRightLine[static_cast<size_t>(k)] = true;
        }

        // Fills and lines of the whole row come before any of its texts; otherwise the next cell's
        // fill would paint over text flowing into it.
        for (int j = 0; j < nc; ++j) {
            const int col = cols[j];
            const QRect r = cellRect(i, j);
            // A column or row of zero size has nothing to paint, and since QRect::right() is left
            // + width - 1, its lines would land in the cell before it.
            if (r.isEmpty())
                continue;
            const bool header = col == 0 || row == 0;
            painter.fillRect(r, m.BackColor(col, row));
            if (header) {
                if (selection && headerLit(col, row))
                    painter.fillRect(r, kSelectedHeader);
                painter.setPen(m.ShadowLight());
                painter.drawLine(r.left(), r.top(), r.right() - 1, r.top());
                painter.drawLine(r.left(), r.top(), r.left(), r.bottom() - 1);
                painter.setPen(m.ShadowDark());
                // The dark lines run the full length while the light ones stop a pixel short, so
                // the corners where they meet are dark.
                painter.drawLine(r.left(), r.bottom(), r.right(), r.bottom());
                painter.drawLine(r.right(), r.top(), r.right(), r.bottom());
            } else {
                // The active cell keeps its plain back colour inside a tinted selection.
                if (selection && m.InSelection(col, row) && !(col == m.ActiveCol() && row == m.ActiveRow()))
                    painter.fillRect(r, kSelectionTint);
                painter.setPen(gridPen);
                if (gridType & glHorizontal)
                    painter.drawLine(r.left(), r.bottom(), r.right(), r.bottom());
                if ((gridType & glVertical) && !noRightLine[static_cast<size_t>(j)])
                    painter.drawLine(r.right(), r.top(), r.right(), r.bottom());
            }
        }
        for (int j = 0; j < nc; ++j) {
            const TCellPaint &cp = line[static_cast<size_t>(j)];
            if (cp.Empty)
                continue;
            // Tied to options.Selection, so output painted without it still shows the model's text
            // of a cell being edited.
            if (m.IsEditing() && cols[j] == m.EditCol() && row == m.EditRow() && options.Selection)
                continue; // the editor shows the text
            QRect r = cellRect(i, cp.SpanFirst).united(cellRect(i, cp.SpanLast));
            r.adjust(kSheetTextMargin, 0, -kSheetTextMargin, 0);
            if (r.width() <= 0 || r.height() <= 0)
                continue;
            Qt::Alignment align = Qt::AlignVCenter;
            switch (cp.Align) {
            case TCellAlign::Right: align |= Qt::AlignRight; break;
            case TCellAlign::Center: align |= Qt::AlignHCenter; break;
            default: align |= Qt::AlignLeft; break;
            }
            painter.setFont(cp.Font);
            painter.setPen(cp.Fore);
            painter.save();
            // Intersecting keeps a clip the caller has set, and the save and restore around it
            // stop the clip from piling up cell after cell.
            painter.setClipRect(r, Qt::IntersectClip);
            painter.drawText(r, static_cast<int>(align) | Qt::TextSingleLine, cp.Text);
            painter.restore();
        }
    }

    // Merged cells: the part of each span in view is painted over as one
    // cell that shows its anchor's text.
    for (const TCellRange &span : m.CellSpans()) {
        // First and last listed positions that fall inside the span, -1 while none is found. With
        // cols {0, 1, 2, 7, 8} and a span over columns 2..7, j1 = 2 and j2 = 3, and the two parts
        // are drawn as one cell.
        int j1 = -1, j2 = -1, i1 = -1, i2 = -1;
        for (int j = 0; j < nc; ++j) {
            if (cols[j] >= span.Col1 && cols[j] <= span.Col2) {
                if (j1 < 0)
                    j1 = j;
                j2 = j;
            }
        }
        for (int i = 0; i < nr; ++i) {
            if (rows[i] >= span.Row1 && rows[i] <= span.Row2) {
                if (i1 < 0)
                    i1 = i;
                i2 = i;
            }
        }
        if (j1 < 0 || i1 < 0)
            continue;
        const QRect r = cellRect(i1, j1).united(cellRect(i2, j2));
        // Covers the fills and grid lines already drawn for the single cells. Colours, font and
        // text come from the span's first cell, even when that cell is scrolled out of view.
        painter.fillRect(r, m.BackColor(span.Col1, span.Row1));
        // The active cell may lie anywhere in the span, and then the whole span stays untinted.
        if (selection && m.InSelection(span.Col1, span.Row1) &&
            !(span.Contains(m.ActiveCol(), m.ActiveRow())))
            painter.fillRect(r, kSelectionTint);
        painter.setPen(gridPen);
        if (gridType & glHorizontal)
            painter.drawLine(r.left(), r.bottom(), r.right(), r.bottom());
        if (gridType & glVertical)
            painter.drawLine(r.right(), r.top(), r.right(), r.bottom());
        const QString text = m.DisplayText(span.Col1, span.Row1);
        if (text.isEmpty() || (m.IsEditing() && options.Selection && span.Contains(m.EditCol(), m.EditRow())))
            continue;
        Qt::Alignment align = Qt::AlignVCenter;
        switch (m.CellType(span.Col1, span.Row1).EffectiveAlign()) {
        case TCellAlign::Right: align |= Qt::AlignRight; break;
        case TCellAlign::Center: align |= Qt::AlignHCenter; break;
        default: align |= Qt::AlignLeft; break;
        }
        const QRect t = r.adjusted(kSheetTextMargin, 0, -kSheetTextMargin, 0);
        painter.setFont(SheetPixelFont(m.Font(span.Col1, span.Row1)));
        painter.setPen(m.ForeColor(span.Col1, span.Row1));
        painter.save();
        painter.setClipRect(t, Qt::IntersectClip);
        painter.drawText(t, static_cast<int>(align) | Qt::TextSingleLine, text);
        painter.restore();
    }

    // Borders: drawn per cell in view, so that a block cut by frozen panes or
    // the screen edge shows exactly its visible part. Only the borders of the
    // rows in view are looked at; in each cell they are drawn oldest first.
    for (int i = 0; i < nr; ++i) {
        const int row = rows[i];
        for (const TBorder &b : m.BordersInRow(row)) {
            QPen pen(b.Color, 1, PenStyleOf(b.Style));
            // The default square cap would extend each line past its end points.
            pen.setCapStyle(Qt::FlatCap);
            painter.setPen(pen);
            const bool outline = b.Sides & bsOutline;
            for (int j = 0; j < nc; ++j) {
                const int col = cols[j];
                if (col < b.Range.Col1 || col > b.Range.Col2)
                    continue;
                const QRect r = cellRect(i, j);
                // An outline edge appears only at the block's real edge: for rows 3..5 with the
                // view starting at row 4, no top line is drawn, but row 5 gets its bottom line.
                if ((b.Sides & bsTop) || (outline && row == b.Range.Row1))
                    painter.drawLine(r.left(), r.top(), r.right(), r.top());
                if ((b.Sides & bsBottom) || (outline && row == b.Range.Row2))
                    painter.drawLine(r.left(), r.bottom(), r.right(), r.bottom());
                if ((b.Sides & bsLeft) || (outline && col == b.Range.Col1))
                    painter.drawLine(r.left(), r.top(), r.left(), r.bottom());
                if ((b.Sides & bsRight) || (outline && col == b.Range.Col2))
                    painter.drawLine(r.right(), r.top(), r.right(), r.bottom());
            }
        }
    }

    // The active cell's frame.
    if (options.Selection) {
        // indexOf gives -1 when the active cell is not among the listed cells, and then no frame
        // is drawn.
        const int ja = static_cast<int>(cols.indexOf(m.ActiveCol()));
        const int ia = static_cast<int>(rows.indexOf(m.ActiveRow()));
        if (ja >= 0 && ia >= 0 && m.ActiveCol() > 0 && m.ActiveRow() > 0) {
            QPen pen(Qt::black, 2);
            pen.setJoinStyle(Qt::MiterJoin);
            painter.setPen(pen);
            // drawRect also fills with the current brush, so one left set by the caller would hide
            // the cell.
            painter.setBrush(Qt::NoBrush);
            // The pen is 2 wide and centred on the outline, so the rectangle is drawn in by 1 to
            // keep the frame inside the cell: for a cell from x = 0 to 64 the sides cover 0..2 and
            // 62..64.
            painter.drawRect(cellRect(ia, ja).adjusted(1, 1, -1, -1));
        }
    }
    painter.restore();
    return size;
}

// Adds up the same model sizes that Paint uses for its edges, so it agrees with Paint's result for
// the same block. An empty range adds nothing to the headers.
QSize TSheetPainter::RangeSize(const TCellRange &range, bool withHeaders) const
{
    int w = withHeaders ? m_model.ColPixels(0) : 0;
    int h = withHeaders ? m_model.RowPixels(0) : 0;
    // The counter is qint64 because an int could not step past a range ending at the highest
    // index, and the loop would not end properly.
    for (qint64 c = range.Col1; c <= range.Col2; ++c)
        w += m_model.ColPixels(static_cast<int>(c));
    for (qint64 r = range.Row1; r <= range.Row2; ++r)
        h += m_model.RowPixels(static_cast<int>(r));
    return QSize(w, h);
}

QSize TSheetPainter::PaintRange(QPainter &painter, const TCellRange &range, bool withHeaders, double scale,
                                const TSheetPaintOptions &options) const
{
    QList<int> cols;
    QList<int> rows;
    if (withHeaders) {
        cols.append(0);
        rows.append(0);
    }
    for (qint64 c = range.Col1; c <= range.Col2; ++c)
        cols.append(static_cast<int>(c));
    for (qint64 r = range.Row1; r <= range.Row2; ++r)
        rows.append(static_cast<int>(r));
    painter.save();
    painter.scale(scale, scale);
    // Paint works in unscaled pixels and returns them; the scaling is in the painter only, so the
    // size is multiplied and rounded afterwards (201 at 1.5 is 301.5, giving 302).
    const QSize size = Paint(painter, cols, rows, options);
    painter.restore();
    return QSize(static_cast<int>(std::lround(size.width() * scale)), static_cast<int>(std::lround(size.height() * scale)));
}

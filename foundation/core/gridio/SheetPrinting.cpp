/*
 * Cuts a sheet into numbered pages and paints them on a paged device. The printing routine first
 * settles which cells to print, then splits off the header and frozen rows and columns that head
 * every page, and paginates only what remains. Page sizes are worked out in the sheet's
 * 96-per-inch pixels, while margins, header and footer are in device pixels, so one scale factor
 * links the two. For a virtual sheet the buffer is moved to each page's rows before they are
 * painted, and a guard object puts the buffer and scroll position back on the way out.
 */
#include "gridio/SheetPrinting.h"

#include "grid/SheetModel.h"
#include "grid/SheetPainter.h"
#include "interaction/StatusCtrls.h"
#include "base/VexExceptions.h"

#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

// The sheet's pixels are device-independent pixels at 96 per inch.
constexpr double kSheetDpi = 96.0;

// Runs of rows or columns that fit into space (at least one each).
template <class SizeFn>
std::vector<std::pair<int, int>> Bands(int first, int last, int space, SizeFn size)
{
    // Sizes 40, 40, 40 in a space of 100 give the runs 1..2 and 3..3. The counter is 64-bit so
    // that stepping past last cannot overflow when last is the largest int.
    std::vector<std::pair<int, int>> bands;
    qint64 i = first;
    while (i <= last) {
        const qint64 start = i;
        // The first item is taken without a size test, so each run advances by at least one and
        // the loop ends even when space is 0.
        qint64 used = size(static_cast<int>(i));
        ++i;
        while (i <= last && used + size(static_cast<int>(i)) <= space) {
            used += size(static_cast<int>(i));
            ++i;
        }
        bands.emplace_back(static_cast<int>(start), static_cast<int>(i - 1));
    }
    return bands;
}

// Restores a virtual sheet's buffer settings and scroll position.
class TVirtualViewGuard
{
public:
    explicit TVirtualViewGuard(TSheetModel &model)
        : m_model(model)
        , m_rows(model.VirtualRows())
        , m_overlap(model.VirtualOverlap())
        , m_left(model.LeftCol())
        , m_top(model.TopRow())
    {
    }
    ~TVirtualViewGuard()
    {
        // A sheet whose buffer was never moved is left alone, which also covers sheets outside
        // virtual mode.
        if (!m_changed)
            return;
        m_model.SetVirtualBuffer(m_rows, m_overlap);
        m_model.SetTopLeft(m_left, m_top);
    }
    TVirtualViewGuard(const TVirtualViewGuard &) = delete;
    TVirtualViewGuard &operator=(const TVirtualViewGuard &) = delete;

    // Has the owner load rows first..last (as far as it can).
    void Load(int first, int last)
    {
        if (!m_model.VirtualMode())
            return;
        // Frozen rows are left out of the request; a page made up of them alone leaves first above
        // last and loads nothing.
        first = std::max(first, m_model.FrozenRows() + 1);
        if (first > last || (first >= m_model.BufferFirstRow() && last <= m_model.BufferLastRow()))
            return;
        m_changed = true;
        // The buffer must hold the page plus the overlap on both sides: rows 101..150 with an
        // overlap of 100 ask for 50 + 200 = 250. The sum is 64-bit and cut to kSheetMaxIndex
        // before it becomes an int.
        const qint64 rows = static_cast<qint64>(last) - first + 1 + 2 * static_cast<qint64>(m_overlap);
        m_model.SetVirtualBuffer(static_cast<int>(std::min<qint64>(rows, kSheetMaxIndex)), m_overlap);
        m_model.SetTopLeft(-1, first);
    }

private:
    TSheetModel &m_model;
    int m_rows;
    int m_overlap;
    int m_left;
    int m_top;
    bool m_changed = false;
};

} // namespace

// Pages is treated like All here, because page numbers are known only after pagination. With
// UseDataMax a sheet without contents gives an empty range even for a selection.
TCellRange PrintedCells(const TSheetModel &model, const TSheetPrintOptions &options)
{
    int lastCol = model.MaxCols();
    int lastRow = model.MaxRows();
    if (options.UseDataMax) {
        const TCellRange used = model.UsedRange();
        if (used.IsEmpty())
            return TCellRange{};
        lastCol = std::min(lastCol, used.Col2);
        lastRow = std::min(lastRow, used.Row2);
    }
    TCellRange cells{1, 1, lastCol, lastRow};
    if (options.Range == TSheetPrintRange::Selection) {
        const TCellRange &b = options.Block;
        TCellRange sel{b.Col1, b.Row1, b.Col2, b.Row2};
        // Whole rows end at lastCol, so with UseDataMax they stop at the last used column: rows
        // 3..5 of a sheet used up to column 7 become columns 1..7.
        if (b.Col1 == kSheetAll) {
            sel.Col1 = 1;
            sel.Col2 = lastCol;
        }
        if (b.Row1 == kSheetAll) {
            sel.Row1 = 1;
            sel.Row2 = lastRow;
        }
        // The block itself is printed even where it reaches beyond the
        // contents; only the sheet's own size limits it.
        cells = sel.Intersected(TCellRange{1, 1, model.MaxCols(), model.MaxRows()});
    }
    return cells.IsEmpty() ? TCellRange{} : cells;
}

// Index 0 stands for the header row or column and must come first in its list, since cells are
// painted in list order.
TSheetPageLead PageLead(const TSheetModel &model, const TCellRange &cells, const TSheetPrintOptions &options)
{
    TSheetPageLead lead;
    lead.Body = cells;
    if (cells.IsEmpty())
        return lead;
    if (options.PrintRowHeaders)
        lead.Cols.append(0);
    if (options.PrintColHeaders)
        lead.Rows.append(0);
    if (!options.RepeatFrozen)
        return lead;
    const int frozenRows = model.FrozenRows();
    // Frozen rows are repeated only when the cells reach past them; otherwise they stay in the
    // body. With 2 frozen rows, cells 1..50 leave 3..50 as body, and cells 10..20 keep their body
    // but still get rows 1 and 2 on top.
    if (frozenRows > 0 && cells.Row2 > frozenRows) {
        for (int r = 1; r <= frozenRows; ++r)
            lead.Rows.append(r);
        lead.Body.Row1 = std::max(cells.Row1, frozenRows + 1);
    }
    const int frozenCols = model.FrozenCols();
    if (frozenCols > 0 && cells.Col2 > frozenCols) {
        for (int c = 1; c <= frozenCols; ++c)
            lead.Cols.append(c);
        lead.Body.Col1 = std::max(cells.Col1, frozenCols + 1);
    }
    return lead;
}

// Column runs form the outer loop, so with 2 column runs and 3 row runs page 4 is the top of the
// second column run.
std::vector<TSheetPage> PaginateSheet(const TSheetModel &model, const TCellRange &cells, const QSize &area)
{
    std::vector<TSheetPage> pages;
    if (cells.IsEmpty())
        return pages;
    const auto colBands = Bands(cells.Col1, cells.Col2, area.width(), [&](int c) { return model.ColPixels(c); });
    const auto rowBands = Bands(cells.Row1, cells.Row2, area.height(), [&](int r) { return model.RowPixels(r); });
    int number = 0;
    for (const auto &[c1, c2] : colBands)
        for (const auto &[r1, r2] : rowBands)
            pages.push_back(TSheetPage{++number, TCellRange{c1, r1, c2, r2}});
    return pages;
}

int PrintSheet(TSheetModel &model, QPagedPaintDevice &device, const TSheetPrintOptions &options,
               const TPrintPageCallback &callback)
{
    const TCellRange cells = PrintedCells(model, options);
    if (cells.IsEmpty())
        return 0;

    const int dpiX = device.logicalDpiX();
    const int dpiY = device.logicalDpiY();
    const QPageLayout layout = device.pageLayout();
    const QRect full = layout.fullRectPixels(dpiX);
    const QRect paint = layout.paintRectPixels(dpiX);
    // The painter's origin is the device's printable area; the margins count
    // from the paper's edges.
    const int offX = paint.left() - full.left();
    const int offY = paint.top() - full.top();
    // The second point of a QRect is inclusive, hence the -1. On paper 5100 pixels wide with
    // margins of 300 and an offset of 100, the area runs from 200 to 4699, which is 4500 pixels.
    QRect area(QPoint(static_cast<int>(std::lround(options.MarginLeft * dpiX)) - offX,
                      static_cast<int>(std::lround(options.MarginTop * dpiY)) - offY),
               QPoint(full.width() - static_cast<int>(std::lround(options.MarginRight * dpiX)) - offX - 1,
                      full.height() - static_cast<int>(std::lround(options.MarginBottom * dpiY)) - offY - 1));
    // Margins that leave no room are dropped and the whole printable area is used.
    if (area.width() <= 0 || area.height() <= 0)
        area = QRect(QPoint(0, 0), paint.size());

    QPainter painter;
    if (!painter.begin(&device))
        throw EInOutError(QStringLiteral("Printing could not start."), 0);
    // The painter's state is saved around the callback, so pens, fonts or transforms it sets do
    // not leak into the sheet's drawing. Without a callback each request answers 0.
    auto ask = [&](int request, int page) {
        if (!callback)
            return 0;
        painter.save();
        const int result = callback(painter, request, page);
        painter.restore();
        return result;
    };
    // Heights are asked once, for page 1, and hold for all pages, because pagination needs a
    // single cell area.
    const int headerHeight = std::max(0, ask(prHeaderHeight, 1));
    const int footerHeight = std::max(0, ask(prFooterHeight, 1));
    const double scale = dpiX / kSheetDpi;
    const int cellsHeight = area.height() - headerHeight - footerHeight;
    const TSheetPageLead lead = PageLead(model, cells, options);
    int leadWidth = 0;
    for (int c : lead.Cols)
        leadWidth += model.ColPixels(c);
    int leadHeight = 0;
    for (int r : lead.Rows)
        leadHeight += model.RowPixels(r);
    // The area is converted to sheet pixels before the repeated rows and columns are taken off:
    // 4500 device pixels at 600 dpi are 4500 / 6.25 = 720. Negative results become 0, which still
    // gives pages, as each run takes at least one row or column.
    const QSize sheetArea(std::max(0, static_cast<int>(area.width() / scale) - leadWidth),
                          std::max(0, static_cast<int>(std::max(0, cellsHeight) / scale) - leadHeight));

    std::vector<TSheetPage> pages = PaginateSheet(model, lead.Body, sheetArea);
    // Filtering after pagination keeps the original numbers: pages 2 to 3 are passed to the
    // callback as 2 and 3.
    if (options.Range == TSheetPrintRange::Pages)
        std::erase_if(pages, [&](const TSheetPage &p) { return p.Number < options.FromPage || p.Number > options.ToPage; });
    if (pages.empty()) {
        painter.end();
        return 0;
    }

    // Being a local object, the guard also restores the view when the abort check or the callback
    // throws.
    TVirtualViewGuard virtualView(model);
    const TSheetPainter sheetPainter(model);
    TSheetPaintOptions paintOptions;
    paintOptions.GridLines = options.GridLines;
    paintOptions.Selection = false;
    paintOptions.Overflow = true;
    int printed = 0;
    for (const TSheetPage &page : pages) {
        if (StatusCtrls)
            StatusCtrls->Idle();
        // The device starts with its first page open, so a new one is begun only between pages.
        if (printed > 0)
            device.newPage();
        // The rows must be in the buffer before Paint reads them.
        virtualView.Load(page.Cells.Row1, page.Cells.Row2);

        painter.save();
        painter.translate(area.left(), area.top());
        ask(prDrawHeader, page.Number);
        painter.translate(0, headerHeight);
        QList<int> cols = lead.Cols;
        for (qint64 c = page.Cells.Col1; c <= page.Cells.Col2; ++c)
            cols.append(static_cast<int>(c));
        QList<int> rows = lead.Rows;
        for (qint64 r = page.Cells.Row1; r <= page.Cells.Row2; ++r)
            rows.append(static_cast<int>(r));
        // The scale applies to the cells alone; it is undone before the frame is drawn, so the
        // painted size is converted to device pixels below.
        painter.save();
        painter.scale(scale, scale);
        const QSize sheetSize = sheetPainter.Paint(painter, cols, rows, paintOptions);
        painter.restore();
        const QSize size(static_cast<int>(std::lround(sheetSize.width() * scale)),
                         static_cast<int>(std::lround(sheetSize.height() * scale)));
        if (options.Border) {
            painter.setPen(QPen(Qt::black, 0));
            painter.setBrush(Qt::NoBrush);
            // An outlined rectangle reaches one pixel beyond its width and height, so both are cut
            // by one to keep the frame on the cells' edge.
            painter.drawRect(QRect(QPoint(0, 0), size).adjusted(0, 0, -1, -1));
        }
        painter.restore();

        painter.save();
        // bottom() is the last row inside the area, so the +1 makes the footer end exactly at the
        // area's lower edge.
        painter.translate(area.left(), area.bottom() + 1 - footerHeight);
        ask(prDrawFooter, page.Number);
        painter.restore();
        ++printed;
    }
    painter.end();
    return printed;
}

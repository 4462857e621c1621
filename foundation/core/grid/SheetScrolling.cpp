// Scrolling, the visible area and the virtual-row buffer of TSheetModel.
// Scroll positions are row and column numbers, never pixel offsets, so that a
// sheet of 2^31 - 1 rows needs no pixel arithmetic beyond one screen.
#include "grid/SheetModel.h"

#include <algorithm>

namespace {

// Every row and column counts as at least one pixel when the area in view is
// measured, so that zero-sized rows cannot make a screen endless.
int AtLeastOne(int pixels) { return std::max(1, pixels); }

} // namespace

// The scroll position is clamped before the buffer is filled, because a larger area can lower the
// highest allowed top row and EnsureBuffer loads the rows from the top row on.
void TSheetModel::SetClientSize(const QSize &size)
{
    if (size == m_clientSize)
        return;
    m_clientSize = size;
    ClampScroll();
    EnsureBuffer();
}

// Two sums run side by side: h is the true height returned, while reach counts every row as at
// least one pixel and ends the loop once the client height is used up. With a height of 300 and
// rows of 20, the loop stops after 15 rows even if 1000 are frozen.
int TSheetModel::FrozenRowsHeight() const
{
    int h = 0;
    int reach = 0;
    const int last = std::min(m_frozenRows, MaxRows());
    for (int r = 1; r <= last && reach < m_clientSize.height(); ++r) {
        h += RowPixels(r);
        reach += AtLeastOne(RowPixels(r));
    }
    return h;
}

int TSheetModel::FrozenColsWidth() const
{
    int w = 0;
    int reach = 0;
    const int last = std::min(m_frozenCols, m_maxCols);
    for (int c = 1; c <= last && reach < m_clientSize.width(); ++c) {
        w += ColPixels(c);
        reach += AtLeastOne(ColPixels(c));
    }
    return w;
}

// Counts a last row that is cut off as well: with a space of 50 and rows of 20, y goes 20, 40, 60
// and the count is 3. The result is 0 when headers and frozen rows leave no space, or when top is
// below 1.
int TSheetModel::VisibleRowsFrom(int top) const
{
    const int space = m_clientSize.height() - RowPixels(0) - FrozenRowsHeight();
    int count = 0;
    int y = 0;
    for (qint64 r = top; r <= MaxRows() && r > 0 && y < space; ++r, ++count)
        y += AtLeastOne(RowPixels(static_cast<int>(r)));
    return count;
}

int TSheetModel::VisibleColsFrom(int left) const
{
    const int space = m_clientSize.width() - ColPixels(0) - FrozenColsWidth();
    int count = 0;
    int x = 0;
    for (qint64 c = left; c <= m_maxCols && c > 0 && x < space; ++c, ++count)
        x += AtLeastOne(ColPixels(static_cast<int>(c)));
    return count;
}

// Walks up from the last row while whole rows still fit, so that scrolling to the end leaves the
// last row fully in view. With 100 rows of 20 and a space of 50, rows 99 and 100 use 40 and a
// third would need 60, so the result is 99. The last row counts even when it is taller than the
// space.
int TSheetModel::MaxTopRow() const
{
    const int first = m_frozenRows + 1;
    const int space = m_clientSize.height() - RowPixels(0) - FrozenRowsHeight();
    int r = MaxRows();
    // With every row frozen this is a row number past the end, which the visible-row count then
    // turns into 0.
    if (r <= first)
        return first;
    int used = AtLeastOne(RowPixels(r));
    while (r - 1 >= first && used + AtLeastOne(RowPixels(r - 1)) <= space) {
        --r;
        used += AtLeastOne(RowPixels(r));
    }
    return std::max(first, r);
}

int TSheetModel::MaxLeftCol() const
{
    const int first = m_frozenCols + 1;
    const int space = m_clientSize.width() - ColPixels(0) - FrozenColsWidth();
    int c = m_maxCols;
    if (c <= first)
        return first;
    int used = AtLeastOne(ColPixels(c));
    while (c - 1 >= first && used + AtLeastOne(ColPixels(c - 1)) <= space) {
        --c;
        used += AtLeastOne(ColPixels(c));
    }
    return std::max(first, c);
}

// Includes a row that is cut off. When nothing is visible this is m_topRow - 1, so callers must
// expect a value below the top row.
int TSheetModel::LastVisibleRow() const
{
    return static_cast<int>(qint64(m_topRow) + VisibleRowsFrom(m_topRow) - 1);
}

int TSheetModel::LastVisibleCol() const
{
    return static_cast<int>(qint64(m_leftCol) + VisibleColsFrom(m_leftCol) - 1);
}

// Brings the position back into range after the sizes or the mode have changed. It neither loads
// rows nor announces a layout change; its callers here run EnsureBuffer after it.
void TSheetModel::ClampScroll()
{
    // std::clamp requires low <= high, which the inner max guarantees.
    const int top = std::clamp(m_topRow, m_frozenRows + 1, std::max(m_frozenRows + 1, MaxTopRow()));
    const int left = std::clamp(m_leftCol, m_frozenCols + 1, std::max(m_frozenCols + 1, MaxLeftCol()));
    if (top == m_topRow && left == m_leftCol)
        return;
    const int oldLeft = m_leftCol;
    const int oldTop = m_topRow;
    m_prevLeftCol = oldLeft;
    m_prevTopRow = oldTop;
    m_topRow = top;
    m_leftCol = left;
    emit topLeftChanged(oldLeft, oldTop, left, top);
}

// A negative col or row leaves that axis where it is. Nothing is signalled when the clamped
// position equals the old one.
void TSheetModel::SetTopLeft(int col, int row)
{
    const int oldLeft = m_leftCol;
    const int oldTop = m_topRow;
    if (col >= 0)
        m_leftCol = col;
    if (row >= 0)
        m_topRow = row;
    m_topRow = std::clamp(m_topRow, m_frozenRows + 1, std::max(m_frozenRows + 1, MaxTopRow()));
    m_leftCol = std::clamp(m_leftCol, m_frozenCols + 1, std::max(m_frozenCols + 1, MaxLeftCol()));
    if (m_leftCol == oldLeft && m_topRow == oldTop)
        return;
    m_prevLeftCol = oldLeft;
    m_prevTopRow = oldTop;
    // Loaded before the signal, so that listeners reading the new rows find the buffer already
    // moved.
    EnsureBuffer();
    emit topLeftChanged(oldLeft, oldTop, m_leftCol, m_topRow);
    NotifyLayout();
}

// The header and the frozen rows and columns count as visible without being measured. For the
// rest, whole asks that the far edge fits; otherwise it is enough that the cell starts inside the
// space.
bool TSheetModel::IsVisible(int col, int row, bool whole) const
{
    auto rowVisible = [&]() {
        if (row <= m_frozenRows)
            return row >= 0;
        if (row < m_topRow || row > MaxRows())
            return false;
        const int space = m_clientSize.height() - RowPixels(0) - FrozenRowsHeight();
        int y = 0;
        // Gives up once the space is used, so a row far below costs no more than one screen of
        // steps. With a space of 50 and rows of 20 from row 1, row 3 starts at 40: visible, but
        // not whole, as it ends at 60.
        for (int r = m_topRow; r < row; ++r) {
            y += AtLeastOne(RowPixels(r));
            if (y >= space)
                return false;
        }
        return whole ? y + RowPixels(row) <= space : y < space;
    };
    auto colVisible = [&]() {
        if (col <= m_frozenCols)
            return col >= 0;
        if (col < m_leftCol || col > m_maxCols)
            return false;
        const int space = m_clientSize.width() - ColPixels(0) - FrozenColsWidth();
        int x = 0;
        for (int c = m_leftCol; c < col; ++c) {
            x += AtLeastOne(ColPixels(c));
            if (x >= space)
                return false;
        }
        return whole ? x + ColPixels(col) <= space : x < space;
    };
    return rowVisible() && colVisible();
}

// Any position but InView puts the row at the top, while the column is moved to the left edge only
// for TopLeft. In the other cases an axis scrolls just as far as needed, and a target outside the
// sheet leaves its axis alone.
void TSheetModel::ShowCell(int col, int row, TShowPosition position)
{
    int left = m_leftCol;
    int top = m_topRow;
    if (position != TShowPosition::InView && row >= 1 && row <= MaxRows())
        top = std::max(row, m_frozenRows + 1);
    else if (row > m_frozenRows && row <= MaxRows()) {
        if (row < m_topRow) {
            top = row;
        } else if (row > m_topRow) {
            const int space = m_clientSize.height() - RowPixels(0) - FrozenRowsHeight();
            int y = 0;
            // Adds up heights through the target row itself; passing the space means that its
            // lower edge is cut off.
            for (qint64 r = m_topRow; r <= row && y <= space; ++r)
                y += AtLeastOne(RowPixels(static_cast<int>(r)));
            if (y > space) {
                // The smallest top row that still shows the whole row.
                int used = AtLeastOne(RowPixels(row));
                top = row;
                // With a space of 50, rows of 20 and row 3 to show from top row 1, y reaches 60.
                // Going back from row 3, row 2 brings used to 40 and row 1 would make 60, so the
                // top row becomes 2.
                while (top - 1 > m_frozenRows && used + AtLeastOne(RowPixels(top - 1)) <= space) {
                    --top;
                    used += AtLeastOne(RowPixels(top));
                }
            }
        }
    }
    if (position == TShowPosition::TopLeft && col >= 1 && col <= m_maxCols)
        left = std::max(col, m_frozenCols + 1);
    else if (col > m_frozenCols && col <= m_maxCols) {
        if (col < m_leftCol) {
            left = col;
        } else if (col > m_leftCol) {
            const int space = m_clientSize.width() - ColPixels(0) - FrozenColsWidth();
            int x = 0;
            for (qint64 c = m_leftCol; c <= col && x <= space; ++c)
                x += AtLeastOne(ColPixels(static_cast<int>(c)));
            if (x > space) {
                int used = AtLeastOne(ColPixels(col));
                left = col;
                while (left - 1 > m_frozenCols && used + AtLeastOne(ColPixels(left - 1)) <= space) {
                    --left;
                    used += AtLeastOne(ColPixels(left));
                }
            }
        }
    }
    SetTopLeft(left, top);
}

// ---- Virtual mode --------------------------------------------------------------

void TSheetModel::SetVirtualMode(bool on)
{
    if (on == m_virtualMode)
        return;
    m_virtualMode = on;
    // Plain rows keep what the buffer held, within the plain row count.
    if (!on && m_maxRows < kSheetMaxIndex)
        DropRows(m_maxRows + 1, kSheetMaxIndex);
    // First above last stands for an empty buffer. Setting m_frozenLoaded to 0 makes EnsureBuffer
    // ask for the frozen rows again.
    m_bufFirst = 1;
    m_bufLast = 0;
    m_frozenLoaded = 0;
    FitSpans();
    // The row count can differ between the modes, so the active row and the scroll position are
    // brought into range before rows are loaded for them.
    m_activeRow = std::clamp(m_activeRow, 1, std::max(1, MaxRows()));
    ClampScroll();
    EnsureBuffer();
    NotifyLayout();
}

void TSheetModel::SetVirtualBuffer(int rows, int overlap)
{
    // Zero rows means no minimum size: the buffer is then the visible rows plus the overlap. New
    // sizes take effect only when the view next leaves the buffer, as EnsureBuffer does nothing
    // while the visible rows are held.
    m_virtualRows = std::max(0, rows);
    m_virtualOverlap = std::max(0, overlap);
    EnsureBuffer();
}

// Drops the buffered rows and queries afresh for the current view. Cells of frozen rows are not
// dropped, only asked for again. Returns false outside virtual mode.
bool TSheetModel::VRefreshBuffer()
{
    if (!m_virtualMode)
        return false;
    if (m_bufFirst <= m_bufLast)
        DropRows(m_bufFirst, m_bufLast);
    m_bufFirst = 1;
    m_bufLast = 0;
    m_frozenLoaded = 0;
    EnsureBuffer();
    return true;
}

bool TSheetModel::RowsHoldCells(int first, int last) const
{
    // The keys sort by row before column, so the first value at or after column 0 of row first
    // decides: if its row is past last, no value lies between.
    const auto it = m_values.lower_bound(MakeCellKey(0, first));
    if (it != m_values.end() && KeyRow(it->first) <= last)
        return true;
    return m_types.HasCellsInRows(first, last) || m_fonts.HasCellsInRows(first, last) ||
           m_backColors.HasCellsInRows(first, last) || m_foreColors.HasCellsInRows(first, last) ||
           m_locks.HasCellsInRows(first, last);
}

void TSheetModel::DropRows(int first, int last)
{
    if (first > last)
        return;
    // Editing ends first, while the row's cells still exist.
    if (m_editing && m_editRow >= first && m_editRow <= last)
        EndEdit();
    // For the highest index, last + 1 would overflow, so the erase runs to the end of the map
    // instead.
    m_values.erase(m_values.lower_bound(MakeCellKey(0, first)),
                   last >= kSheetMaxIndex ? m_values.end() : m_values.lower_bound(MakeCellKey(0, last + 1)));
    m_types.DropCellsInRows(first, last);
    m_fonts.DropCellsInRows(first, last);
    m_backColors.DropCellsInRows(first, last);
    m_foreColors.DropCellsInRows(first, last);
    m_locks.DropCellsInRows(first, last);
}

// Asks the handler for rows first..last and records how many of them it reports as loaded. Ranges
// starting in the frozen rows leave the buffer bounds alone, since those rows are tracked by
// m_frozenLoaded.
void TSheetModel::QueryRows(int first, int last, TQueryDirection direction, bool replaceBuffer)
{
    TQueryData query;
    query.Row = first;
    query.RowsNeeded = last - first + 1;
    query.RowsLoaded = 0;
    query.Direction = direction;
    query.AtTop = first <= m_frozenRows + 1;
    query.AtBottom = last >= m_virtualMaxRows;
    if (m_queryData)
        m_queryData(query);
    // Without a handler, or when it reports nothing, this is 0. A replaced buffer then ends at
    // first - 1, which is empty, and the next EnsureBuffer asks again.
    const int loaded = std::clamp(query.RowsLoaded, 0, last - first + 1);
    if (first > m_frozenRows) {
        // The buffer is one run of rows; a query answered in part leaves the
        // rest to be asked again when it comes into view.
        if (replaceBuffer) {
            m_bufFirst = first;
            m_bufLast = first + loaded - 1;
        } else if (direction == TQueryDirection::Down && first == m_bufLast + 1) {
            // An upward answer counts only when complete, as a partial one would leave a gap. With
            // rows 21..40 held and 11..20 asked, 5 loaded rows leave the bounds at 21..40.
            m_bufLast = first + loaded - 1;
        } else if (direction == TQueryDirection::Up && last == m_bufFirst - 1 && loaded == last - first + 1) {
            m_bufFirst = first;
        }
    }
}

void TSheetModel::EnsureBuffer()
{
    // m_querying keeps a handler that scrolls or resizes the sheet from starting a second query
    // inside the first.
    if (!m_virtualMode || m_querying)
        return;
    const int maxRows = m_virtualMaxRows;
    if (maxRows <= 0)
        return;
    m_querying = true;
    const int frozen = std::min(m_frozenRows, maxRows);
    // Only newly frozen rows are asked for. The mark is raised before the query, so they are not
    // asked for again even if the answer is partial.
    if (frozen > m_frozenLoaded) {
        const int from = m_frozenLoaded + 1;
        m_frozenLoaded = frozen;
        QueryRows(from, frozen, TQueryDirection::Refresh, false);
    }
    const int first = std::max(m_topRow, frozen + 1);
    // At least one row is wanted, even when the visible area has room for none.
    const int last = std::min(maxRows, std::max(first, LastVisibleRow()));
    if (first <= last && !(first >= m_bufFirst && last <= m_bufLast)) {
        // With rows 101..120 in view, an overlap of 10 and a buffer of 50, the window starts as
        // 91..130; that is 40 rows, so its end moves to 140. If 1..110 was held, rows 1..90 are
        // dropped and 111..140 are queried.
        const int wantFirst = std::max(frozen + 1, first - m_virtualOverlap);
        qint64 wantEnd = std::min<qint64>(maxRows, qint64(last) + m_virtualOverlap);
        if (m_virtualRows > 0 && wantEnd - wantFirst + 1 < m_virtualRows)
            wantEnd = std::min<qint64>(maxRows, qint64(wantFirst) + m_virtualRows - 1);
        const int wantLast = static_cast<int>(wantEnd);
        const bool disjoint = m_bufFirst > m_bufLast || wantLast < m_bufFirst || wantFirst > m_bufLast;
        if (disjoint) {
            if (m_bufFirst <= m_bufLast)
                DropRows(m_bufFirst, m_bufLast);
            // Has to be worked out before the bounds are reset below, since it compares the wanted
            // window with the old buffer.
            const TQueryDirection dir = m_bufFirst > m_bufLast ? TQueryDirection::Refresh
                                        : wantFirst > m_bufLast ? TQueryDirection::Down
                                                                : TQueryDirection::Up;
            m_bufFirst = 1;
            m_bufLast = 0;
            QueryRows(wantFirst, wantLast, dir, true);
        } else {
            // Rows leaving the buffer lose their cells; new rows are fetched.
            if (m_bufFirst < wantFirst) {
                DropRows(m_bufFirst, wantFirst - 1);
                m_bufFirst = wantFirst;
            }
            if (m_bufLast > wantLast) {
                DropRows(wantLast + 1, m_bufLast);
                m_bufLast = wantLast;
            }
            if (wantLast > m_bufLast)
                QueryRows(m_bufLast + 1, wantLast, TQueryDirection::Down, false);
            if (wantFirst < m_bufFirst)
                QueryRows(wantFirst, m_bufFirst - 1, TQueryDirection::Up, false);
        }
    }
    m_querying = false;
}

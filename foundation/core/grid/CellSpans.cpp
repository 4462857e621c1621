#include "grid/CellSpans.h"

#include <algorithm>
#include <functional>
#include <map>
#include <queue>
#include <utility>
#include <vector>

bool IsValidCellSpan(const TCellRange &span, int maxCols, int maxRows)
{
    return span.Col1 >= 1 && span.Row1 >= 1 && span.Col2 >= span.Col1 && span.Row2 >= span.Row1 &&
           span.Col2 <= maxCols && span.Row2 <= maxRows && (span.Col2 > span.Col1 || span.Row2 > span.Row1);
}

bool CellSpansOverlap(const QList<TCellRange> &spans)
{
    // A sweep down the rows: the blocks that reach the row of the block being
    // added are disjoint as long as nothing overlapped, so their column bands
    // are kept by first column and only the band starting last at or before
    // the new block's last column can meet it.
    std::vector<TCellRange> byTop(spans.begin(), spans.end());
    std::sort(byTop.begin(), byTop.end(), [](const TCellRange &a, const TCellRange &b) { return a.Row1 < b.Row1; });
    using TEnd = std::pair<int, int>; // last row, first column
    std::priority_queue<TEnd, std::vector<TEnd>, std::greater<>> ends;
    std::map<int, int> bands; // first column -> last column
    for (const TCellRange &s : byTop) {
        while (!ends.empty() && ends.top().first < s.Row1) {
            bands.erase(ends.top().second);
            ends.pop();
        }
        auto it = bands.upper_bound(s.Col2);
        if (it != bands.begin() && std::prev(it)->second >= s.Col1)
            return true;
        bands.emplace(s.Col1, s.Col2);
        ends.emplace(s.Row2, s.Col1);
    }
    return false;
}

TCellRange FitCellSpan(const TCellRange &span, int maxCols, int maxRows)
{
    TCellRange fitted = span;
    fitted.Col2 = std::min(fitted.Col2, maxCols);
    fitted.Row2 = std::min(fitted.Row2, maxRows);
    return IsValidCellSpan(fitted, maxCols, maxRows) ? fitted : TCellRange{};
}

/*
 * Finds and replaces text in the cells of a sheet area. SearchCells walks the area through
 * TAreaOrder, which maps cells to a single running number, skips blank cells and asks a
 * TCellMatcher about the text of the others. TDataSetCells supplies those cells from a data set.
 * To continue a search, the caller passes the last position as the origin with FoundExists set,
 * and keeps SearchStart unchanged so that a full round can be noticed.
 */
#include "editcommands/CellSearch.h"

#include "dataset/VexDataSet.h"

int CompareString(const QString &A, const QString &B, bool CaseSensitive, const QLocale &Locale)
{
    QCollator collator(Locale);
    collator.setCaseSensitivity(CaseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive);
    return collator.compare(A, B);
}

TCellMatcher::TCellMatcher(const QString &FindText, const TSearchOptions &Options, const QLocale &Locale)
    : m_find(FindText), m_options(Options), m_collator(Locale)
{
    m_collator.setCaseSensitivity(Options.MatchCase ? Qt::CaseSensitive : Qt::CaseInsensitive);
}

bool TCellMatcher::Matches(const QString &CellText) const
{
    if (m_find.isEmpty())
        return false;
    // A whole-word match means the entire cell text equals the search text under the locale's
    // rules. Otherwise any part of the cell may match, without the locale.
    if (m_options.WholeWord)
        return m_collator.compare(CellText, m_find) == 0;
    return CellText.contains(m_find, m_options.MatchCase ? Qt::CaseSensitive : Qt::CaseInsensitive);
}

QString ReplacedText(const QString &CellText, const QString &FindText, const QString &ReplaceText,
                     const TSearchOptions &Options)
{
    // A whole-word match covers the full cell, so the replacement is the new text. The cell is not
    // tested here; the caller must have matched it.
    if (Options.WholeWord)
        return ReplaceText;
    QString result = CellText;
    // Replacing an empty string would insert the new text at every position.
    if (FindText.isEmpty())
        return result;
    return result.replace(FindText, ReplaceText, Options.MatchCase ? Qt::CaseSensitive : Qt::CaseInsensitive);
}

TSearchCells::~TSearchCells() = default;

// The case count is read once, so cases added later are out of reach for this object.
TDataSetCells::TDataSetCells(const TVex2Dat &Data) : m_data(Data), m_caseCount(Data.GetCaseCount()) {}

const TVexVariable *TDataSetCells::VariableOf(int Col, int Row) const
{
    // Cases count from 1 below the header rows, so header rows give 0 or less and yield no
    // variable.
    const int c = Row - EditorHeaderRows;
    if (c < 1 || c > m_caseCount)
        return nullptr;
    return m_data.GetVariable(Col);
}

bool TDataSetCells::IsBlank(int Col, int Row) const
{
    const TVexVariable *v = VariableOf(Col, Row);
    // Cells without a variable count as blank, which makes the search step over them.
    return !v || v->IsBlank(Row - EditorHeaderRows);
}

QString TDataSetCells::DisplayText(int Col, int Row) const
{
    const TVexVariable *v = VariableOf(Col, Row);
    return v ? v->GetDisplayText(Row - EditorHeaderRows) : QString();
}

namespace {

// The area's cells numbered 0 .. Size - 1 column by column, so that a step
// down is +1 and a step up -1, round the ends.
class TAreaOrder
{
public:
    explicit TAreaOrder(const TSheetBlock &Area)
        : m_area(Area), m_height(std::int64_t(Area.LastRow) - Area.FirstRow + 1),
          m_size(m_height * (std::int64_t(Area.LastCol) - Area.FirstCol + 1))
    {
    }

    std::int64_t Size() const { return m_size; }
    TSheetCell CellAt(std::int64_t K) const
    {
        // With three rows from row 5 and a first column of 2, number 4 is column 3, row 6.
        return {m_area.FirstCol + int(K / m_height), m_area.FirstRow + int(K % m_height)};
    }
    std::int64_t Next(std::int64_t K, bool Down) const
    {
        if (Down)
            return K + 1 == m_size ? 0 : K + 1;
        return K == 0 ? m_size - 1 : K - 1;
    }
    // The position of Cell; a cell outside the area stands for the first area
    // cell the scan meets at or after it in its direction.
    std::int64_t PositionOf(const TSheetCell &Cell, bool Down) const
    {
        const TSheetBlock &a = m_area;
        const auto at = [this, &a](int Col, int Row) {
            return (std::int64_t(Col) - a.FirstCol) * m_height + (Row - a.FirstRow);
        };
        if (Down) {
            if (Cell.Col < a.FirstCol || Cell.Col > a.LastCol)
                return 0;
            if (Cell.Row < a.FirstRow)
                return at(Cell.Col, a.FirstRow);
            // Below the area, a downward scan goes on at the top of the next column, and from the
            // last column back to number 0. The upward case further down mirrors this.
            if (Cell.Row > a.LastRow)
                return Next(at(Cell.Col, a.LastRow), true);
            return at(Cell.Col, Cell.Row);
        }
        if (Cell.Col < a.FirstCol || Cell.Col > a.LastCol)
            return m_size - 1;
        if (Cell.Row > a.LastRow)
            return at(Cell.Col, a.LastRow);
        if (Cell.Row < a.FirstRow)
            return Next(at(Cell.Col, a.FirstRow), false);
        return at(Cell.Col, Cell.Row);
    }

private:
    TSheetBlock m_area;
    std::int64_t m_height;
    std::int64_t m_size;
};

} // namespace

TSearchResult SearchCells(const TSearchCells &Cells, const TSearchRequest &Request)
{
    return SearchCells(Cells, Request, TCellMatcher(Request.FindText, Request.Options));
}

TSearchResult SearchCells(const TSearchCells &Cells, const TSearchRequest &Request, const TCellMatcher &Matcher)
{
    TSearchResult result;
    const TSheetBlock &a = Request.Area;
    // An empty area must be ruled out first, because TAreaOrder divides by its height.
    if (a.LastCol < a.FirstCol || a.LastRow < a.FirstRow)
        return result;
    const TAreaOrder order(a);
    const bool down = Request.Options.Down;
    const auto matches = [&](std::int64_t K) {
        const TSheetCell c = order.CellAt(K);
        return !Cells.IsBlank(c.Col, c.Row) && Matcher.Matches(Cells.DisplayText(c.Col, c.Row));
    };

    const std::int64_t origin = order.PositionOf(Request.Origin, down);
    const std::int64_t start = order.PositionOf(Request.SearchStart, down);
    // A first search tests the origin itself, with no move counted. A continued one steps on
    // first, or it would find the same cell again.
    if (!Request.FoundExists && matches(origin)) {
        result.Cell = order.CellAt(origin);
        return result;
    }
    std::int64_t k = origin;
    while (result.Moves < order.Size()) {
        k = order.Next(k, down);
        ++result.Moves;
        // Moving onto the search start reaches it, whether its cell is tested
        // or stepped over as blank.
        const bool atStart = Request.FoundExists && k == start;
        // The match is tested before the end of the round, so a hit in the start cell is still
        // reported, with SearchedAll set. With four cells, origin 2 and start 0, a downward search
        // tests 3 and then 0, and stops there.
        if (matches(k)) {
            result.Cell = order.CellAt(k);
            result.SearchedAll = atStart;
            return result;
        }
        if (atStart) {
            result.Cell = SearchedAllCell;
            result.SearchedAll = true;
            return result;
        }
        if (k == origin)
            break;
    }
    // Reached only in a first search, after a full round back to the origin. A continued search
    // meets its start cell within one round and ends above.
    result.Cell = NotFoundCell;
    return result;
}

/*
 * Stores cells as an append-only log and puts them in order only when someone reads. The setters
 * pass through Put, which appends and records in m_sorted whether row-and-column order still
 * holds. Texts go to one pool, and a cell refers to its text by index. The readers of cells and of
 * the used area call Normalize first, which sorts, drops overwritten cells and recomputes the
 * area, so filling the sheet completely before reading avoids repeated sorts.
 */
#include "workbook/CellSheet.h"

#include "base/VexExceptions.h"

#include <algorithm>
#include <tuple>

// Error kinds count as not text-like, although their text is kept in the pool as a string's is.
bool IsTextLikeCell(TCellValueKind Kind)
{
    switch (Kind) {
    case TCellValueKind::String:
    case TCellValueKind::Boolean:
    case TCellValueKind::FormulaString:
    case TCellValueKind::FormulaBoolean:
    case TCellValueKind::ArrayFormulaString:
        return true;
    default:
        return false;
    }
}

bool IsDateTimeCell(TCellValueKind Kind)
{
    return Kind == TCellValueKind::DateTime || Kind == TCellValueKind::FormulaDateTime;
}

TCellSheet::TCellSheet(QString Name)
    : m_name(std::move(Name))
{
}

// Equal texts are not merged here: adding one twice gives two indices, so sharing is up to the
// caller.
std::uint32_t TCellSheet::AddText(const QString &Text)
{
    // Offsets and lengths are kept in 32 bits, and the pool stops at 2,147,483,647 code units. The
    // first test keeps NoText from ever being a valid index.
    if (m_texts.size() >= NoText || std::int64_t(m_pool.size()) + Text.size() > std::int64_t(UINT32_MAX) / 2)
        throw ERangeError(QStringLiteral("Too many texts in sheet %1").arg(m_name));
    m_texts.emplace_back(std::uint32_t(m_pool.size()), std::uint32_t(Text.size()));
    // Copies the characters: a text made with QString::fromRawData would
    // otherwise be shared by reference when the pool is still empty.
    m_pool.append(Text.constData(), Text.size());
    return std::uint32_t(m_texts.size() - 1);
}

void TCellSheet::Put(const TCell &Cell)
{
    // Counts stored entries, so blank cells and overwritten ones not yet merged use up the limit
    // too.
    if (CellCount() >= MaxCells)
        throw ERangeError(QStringLiteral("Sheet %1 holds more than %2 cells").arg(m_name).arg(MaxCells));
    if (!m_cells.empty()) {
        const TCell &last = m_cells.back();
        // Equality also clears the flag, since a repeated cell needs merging: after (3,5), a cell
        // at (3,6) keeps the order, while (3,5) or (3,4) breaks it.
        if (std::tie(Cell.Row, Cell.Col) <= std::tie(last.Row, last.Col))
            m_sorted = false;
    }
    m_cells.push_back(Cell);
    m_areaValid = false;
}

void TCellSheet::SetNumber(std::uint32_t Row, std::uint32_t Col, double Value, TCellValueKind Kind)
{
    Put(TCell{Value, Row, Col, NoText, Kind});
}

void TCellSheet::SetBoolean(std::uint32_t Row, std::uint32_t Col, bool Value, TCellValueKind Kind)
{
    Put(TCell{Value ? 1.0 : 0.0, Row, Col, NoText, Kind});
}

void TCellSheet::SetText(std::uint32_t Row, std::uint32_t Col, const QString &Text, TCellValueKind Kind)
{
    // The text enters the pool before the cell is stored, and stays there when the cell is later
    // overwritten.
    SetTextIndex(Row, Col, AddText(Text), Kind);
}

void TCellSheet::SetTextIndex(std::uint32_t Row, std::uint32_t Col, std::uint32_t TextIndex, TCellValueKind Kind)
{
    if (TextIndex >= m_texts.size())
        throw ERangeError(QStringLiteral("Unknown text %1 in sheet %2").arg(TextIndex).arg(m_name));
    Put(TCell{0.0, Row, Col, TextIndex, Kind});
}

// Text indices handed out earlier become invalid; the name stays.
void TCellSheet::Clear()
{
    m_pool.clear();
    m_texts.clear();
    m_cells.clear();
    m_sorted = true;
    m_areaValid = false;
    m_textsCut = 0;
}

// Const but changes the mutable members, so the first read after a write must not run alongside
// another read.
void TCellSheet::Normalize() const
{
    if (!m_sorted) {
        // Stable, so that of two settings of one cell the later one ends last.
        std::stable_sort(m_cells.begin(), m_cells.end(), [](const TCell &a, const TCell &b) {
            return std::tie(a.Row, a.Col) < std::tie(b.Row, b.Col);
        });
        auto out = m_cells.begin();
        for (auto it = m_cells.begin(); it != m_cells.end(); ++it) {
            auto next = it + 1;
            // Skips a cell when the next has the same position: (2,1)=5, (2,1)=7 keeps only 7.
            if (next != m_cells.end() && next->Row == it->Row && next->Col == it->Col)
                continue;
            *out++ = *it;
        }
        m_cells.erase(out, m_cells.end());
        m_sorted = true;
    }
    if (!m_areaValid) {
        bool any = false;
        for (const TCell &c : m_cells) {
            // Merging came first, so a blank set over a number takes that number out of the area.
            if (c.Kind == TCellValueKind::Blank)
                continue;
            if (!any) {
                m_firstRow = m_lastRow = c.Row;
                m_firstCol = m_lastCol = c.Col;
                any = true;
            }
            m_lastRow = c.Row; // row order
            m_firstCol = std::min(m_firstCol, c.Col);
            m_lastCol = std::max(m_lastCol, c.Col);
        }
        if (!any)
            m_firstRow = m_lastRow = m_firstCol = m_lastCol = 0;
        m_areaValid = true;
    }
}

bool TCellSheet::IsEmpty() const
{
    Normalize();
    return std::none_of(m_cells.begin(), m_cells.end(), [](const TCell &c) { return c.Kind != TCellValueKind::Blank; });
}

std::uint32_t TCellSheet::FirstRow() const
{
    Normalize();
    return m_firstRow;
}

std::uint32_t TCellSheet::LastRow() const
{
    Normalize();
    return m_lastRow;
}

std::uint32_t TCellSheet::FirstCol() const
{
    Normalize();
    return m_firstCol;
}

std::uint32_t TCellSheet::LastCol() const
{
    Normalize();
    return m_lastCol;
}

// The pointer goes into m_cells and holds only until the sheet is next changed.
const TCellSheet::TCell *TCellSheet::Find(std::uint32_t Row, std::uint32_t Col) const
{
    Normalize();
    auto it = std::lower_bound(m_cells.begin(), m_cells.end(), std::make_pair(Row, Col),
                               [](const TCell &c, const std::pair<std::uint32_t, std::uint32_t> &key) {
                                   return std::tie(c.Row, c.Col) < std::tie(key.first, key.second);
                               });
    // The search stops at the first cell not before the key, which may be a different cell.
    if (it == m_cells.end() || it->Row != Row || it->Col != Col)
        return nullptr;
    return &*it;
}

TCellValueKind TCellSheet::Kind(std::uint32_t Row, std::uint32_t Col) const
{
    const TCell *c = Find(Row, Col);
    return c ? c->Kind : TCellValueKind::Blank;
}

double TCellSheet::Number(std::uint32_t Row, std::uint32_t Col) const
{
    const TCell *c = Find(Row, Col);
    return c && c->TextIndex == NoText ? c->Number : 0.0;
}

QString TCellSheet::TextAt(std::uint32_t TextIndex) const
{
    // Also catches NoText, so number cells yield an empty text.
    if (TextIndex >= m_texts.size())
        return {};
    const auto &[offset, length] = m_texts[TextIndex];
    return m_pool.mid(offset, length);
}

QString TCellSheet::TextOf(const TCell &Cell) const
{
    return TextAt(Cell.TextIndex);
}

QString TCellSheet::Text(std::uint32_t Row, std::uint32_t Col) const
{
    const TCell *c = Find(Row, Col);
    return c ? TextOf(*c) : QString();
}

int TCellSheet::CountCellsInRow(std::uint32_t Row) const
{
    Normalize();
    auto first = std::lower_bound(m_cells.begin(), m_cells.end(), Row,
                                  [](const TCell &c, std::uint32_t r) { return c.Row < r; });
    int n = 0;
    for (auto it = first; it != m_cells.end() && it->Row == Row; ++it)
        n += it->Kind != TCellValueKind::Blank;
    return n;
}

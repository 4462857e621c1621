/*
 * Keeps a sheet's contents sparsely by cell and its types, fonts, colours and locks as stamped
 * layers, where the newest write covering a cell wins. Setters change this state and then ask for
 * a repaint or a new layout, which NotifyRepaint and NotifyLayout hold back while redrawing is
 * off. Typed text goes from BeginEdit through EndEdit to CommitEntry, which stores it or lets an
 * error handler repair it. The user operations build on the plain setters and add the leave-cell
 * question and the signals. Changes of size must store the new count before spans, active cell and
 * scroll position are fitted to it.
 */
#include "grid/SheetModel.h"

#include "grid/CellSpans.h"
#include "grid/SheetMetrics.h"
#include "grid/SheetValues.h"

#include <QFontMetricsF>

#include <algorithm>
#include <cmath>

namespace {

// Windows' button-face family, the usual look of grid headers.
const QColor kHeaderBack(240, 240, 240);
const QColor kHeaderText(0, 0, 0);
const QColor kHeaderDark(160, 160, 160);
const QColor kHeaderLight(255, 255, 255);
const QColor kGrayArea(192, 192, 192);
const QColor kGridLine(192, 192, 192);

// Larger sizes are cut to these limits by SetColWidth and SetRowHeight. Widths count characters of
// the default font, heights count points.
constexpr double kMaxColWidth = 10000.0;
constexpr double kMaxRowHeight = 4096.0;

} // namespace

// The colour layers start from an invalid QColor, which stands for "no colour set"; BackColor and
// ForeColor then fall back to the header or data cell defaults.
TSheetModel::TSheetModel(QObject *parent)
    : QObject(parent)
    , m_types(TCellType::Text())
    , m_fonts(QFont(QStringLiteral("DejaVu Sans"), 9))
    , m_backColors(QColor())
    , m_foreColors(QColor())
    , m_locks(false)
    , m_shadowColor(kHeaderBack)
    , m_shadowText(kHeaderText)
    , m_shadowDark(kHeaderDark)
    , m_shadowLight(kHeaderLight)
    , m_grayBack(kGrayArea)
    , m_grayFore(Qt::black)
    , m_gridColor(kGridLine)
{
}

TSheetModel::~TSheetModel() = default;

// ---- Size ------------------------------------------------------------------

void TSheetModel::SetMaxCols(int count)
{
    count = std::max(0, count);
    // Keys are ordered by row first, so the columns to drop are scattered over the map and all of
    // it has to be walked.
    if (count < m_maxCols) {
        for (auto it = m_values.begin(); it != m_values.end();)
            it = KeyCol(it->first) > count ? m_values.erase(it) : std::next(it);
    }
    // FitSpans reads m_maxCols, so the new count has to be in place before it runs.
    m_maxCols = count;
    FitSpans();
    // A sheet without columns keeps 1 as its active column; the inner max also keeps the upper
    // bound of the clamp from falling below the lower one.
    m_activeCol = std::clamp(m_activeCol, 1, std::max(1, count));
    ClampScroll();
    NotifyLayout();
}

void TSheetModel::SetMaxRows(int count)
{
    // In virtual mode MaxRows is governed by the virtual count, so the request is passed on and
    // m_maxRows stays as it was.
    if (m_virtualMode) {
        SetVirtualMaxRows(count);
        return;
    }
    count = std::max(0, count);
    if (count < m_maxRows)
        DropRows(count + 1, kSheetMaxIndex);
    m_maxRows = count;
    FitSpans();
    m_activeRow = std::clamp(m_activeRow, 1, std::max(1, count));
    ClampScroll();
    NotifyLayout();
}

void TSheetModel::SetVirtualMaxRows(int count)
{
    count = std::max(0, count);
    if (m_virtualMode && count < m_virtualMaxRows) {
        DropRows(count + 1, kSheetMaxIndex);
        // The buffer may not claim rows past the new end.
        m_bufLast = std::min(m_bufLast, count);
    }
    m_virtualMaxRows = count;
    // Outside virtual mode the count is merely remembered, and the sheet keeps its size.
    if (m_virtualMode) {
        FitSpans();
        m_activeRow = std::clamp(m_activeRow, 1, std::max(1, count));
        ClampScroll();
        EnsureBuffer();
        NotifyLayout();
    }
}

// ---- Options ---------------------------------------------------------------

void TSheetModel::SetProtect(bool on)
{
    m_protect = on;
}

void TSheetModel::SetAllowCellOverflow(bool on)
{
    m_allowCellOverflow = on;
    NotifyRepaint();
}

void TSheetModel::SetFormat(const TSheetFormat &format)
{
    // Stored contents stay as they are: GetData applies the format whenever a cell is read, so a
    // repaint is enough to show it.
    m_format = format;
    NotifyRepaint();
}

void TSheetModel::SetDecimalSeparator(QChar separator)
{
    m_format.DecimalSeparator = separator;
    NotifyRepaint();
}

// ---- Repainting ------------------------------------------------------------

void TSheetModel::SetReDraw(bool on)
{
    if (m_reDraw == on)
        return;
    m_reDraw = on;
    // Both signals go out without checking what changed, because the Notify methods dropped their
    // requests while redrawing was off.
    if (on) {
        emit layoutChanged();
        emit repaintNeeded();
    }
}

void TSheetModel::BeginUpdate()
{
    // In a nested call redrawing is already off and this returns at once; the lock count alone
    // records the depth.
    SetReDraw(false);
    ++m_updateLock;
}

void TSheetModel::EndUpdate()
{
    --m_updateLock;
    // With two BeginUpdate calls the first EndUpdate leaves the count at 1 and nothing is drawn;
    // the second reaches 0 and redraws. An unmatched call would give -1, so the count is put back
    // to 0 for the next pair.
    if (m_updateLock <= 0) {
        m_updateLock = 0;
        SetReDraw(true);
    }
}

void TSheetModel::NotifyRepaint()
{
    if (m_reDraw)
        emit repaintNeeded();
}

void TSheetModel::NotifyLayout()
{
    if (m_reDraw)
        emit layoutChanged();
}

// ---- Cell contents -----------------------------------------------------------

bool TSheetModel::ValidCell(int col, int row) const
{
    // Row 0 and column 0 count as valid here, since they hold the headers. Callers that want data
    // cells must also test for at least 1.
    return col >= 0 && row >= 0 && col <= m_maxCols && row <= MaxRows();
}

void TSheetModel::StoreValue(int col, int row, const QString &value)
{
    const TCellKey key = MakeCellKey(col, row);
    // An empty value removes the entry instead of storing an empty string, so that HasData reports
    // the cell as empty.
    if (value.isEmpty())
        m_values.erase(key);
    else
        m_values[key] = value;
    // While CommitEntry waits for its error handler, a write to the cell in question counts as the
    // handler's repair.
    if (m_pending.Active && m_pending.Col == col && m_pending.Row == row)
        m_pending.Written = true;
    NotifyRepaint();
}

QString TSheetModel::GetData(int col, int row) const
{
    // During the error handler the cell reads as the rejected text, although m_values still holds
    // the earlier contents.
    if (m_pending.Active && m_pending.Col == col && m_pending.Row == row)
        return m_pending.Text;
    const auto it = m_values.find(MakeCellKey(col, row));
    if (it == m_values.end())
        return QString();
    // Header cells hold plain text and skip the conversion by cell type.
    if (col == 0 || row == 0)
        return it->second;
    return SheetValues::ToDisplay(CellType(col, row), m_format, it->second);
}

bool TSheetModel::SetData(int col, int row, const QString &text)
{
    if (!ValidCell(col, row))
        return false;
    if (col == 0 || row == 0) {
        StoreValue(col, row, text);
        return true;
    }
    // Text that the type cannot read clears the cell, and the result is still true; false means
    // the address lies outside the sheet. The type's range is not checked here, unlike in
    // CommitEntry.
    StoreValue(col, row, SheetValues::FromDisplay(CellType(col, row), m_format, text).value_or(QString()));
    return true;
}

QString TSheetModel::GetValue(int col, int row) const
{
    if (m_pending.Active && m_pending.Col == col && m_pending.Row == row)
        return m_pending.Text;
    const auto it = m_values.find(MakeCellKey(col, row));
    if (it == m_values.end())
        return QString();
    if (col == 0 || row == 0)
        return it->second;
    // GetData applies the sheet's format, whereas this text depends on the type and the stored
    // value alone.
    return SheetValues::ToValueText(CellType(col, row), it->second);
}

bool TSheetModel::SetValue(int col, int row, const QString &value)
{
    if (!ValidCell(col, row))
        return false;
    if (col == 0 || row == 0) {
        StoreValue(col, row, value);
        return true;
    }
    // As in SetData, a value the type cannot take empties the cell.
    StoreValue(col, row, SheetValues::FromValue(CellType(col, row), value).value_or(QString()));
    return true;
}

bool TSheetModel::HasData(int col, int row) const
{
    return m_values.count(MakeCellKey(col, row)) != 0;
}

void TSheetModel::ClearData(int col, int row)
{
    ClearDataRange(col, row, col, row);
}

void TSheetModel::ClearDataRange(int col, int row, int col2, int row2)
{
    const TCellRange range = TCellRange::Addressed(col, row, col2, row2);
    if (range.IsEmpty())
        return;
    // The rows of the range lie together in the map, but cells of other columns lie between them,
    // hence the Contains test on each entry.
    auto it = m_values.lower_bound(MakeCellKey(0, range.Row1));
    while (it != m_values.end() && KeyRow(it->first) <= range.Row2) {
        if (range.Contains(KeyCol(it->first), KeyRow(it->first)))
            it = m_values.erase(it);
        else
            ++it;
    }
    // Emptying the cell is a valid repair too: CommitEntry then succeeds with a cell that has no
    // contents.
    if (m_pending.Active && range.Contains(m_pending.Col, m_pending.Row))
        m_pending.Written = true;
    NotifyRepaint();
}

void TSheetModel::Clear(int col, int row)
{
    // The whole sheet, headers included, is emptied by dropping all entries. This also removes the
    // merged cells, which ClearRange leaves in place. Reset keeps each layer's base value, so the
    // default font survives.
    if (col == kSheetAll && row == kSheetAll) {
        m_values.clear();
        m_types.Reset();
        m_fonts.Reset();
        m_backColors.Reset();
        m_foreColors.Reset();
        m_locks.Reset();
        m_borders.Clear();
        m_spans.clear();
        if (m_pending.Active)
            m_pending.Written = true;
        NotifyRepaint();
        return;
    }
    ClearRange(col, row, col, row);
}

void TSheetModel::ClearRange(int col, int row, int col2, int row2)
{
    const TCellRange range = TCellRange::Addressed(col, row, col2, row2);
    if (range.IsEmpty())
        return;
    ClearDataRange(col, row, col2, row2);
    // The base value is written as a new entry, not merely erased, because a larger block may
    // still cover these cells. If a whole column has a type and one of its cells is cleared, the
    // newer stamp makes the base value win there.
    m_types.Set(range, m_types.Base(), NextStamp());
    m_fonts.Set(range, m_fonts.Base(), NextStamp());
    ResetColorRange(col, row, col2, row2);
    m_locks.Set(range, false, NextStamp());
    // A border that reaches beyond the range is kept whole, since it also belongs to cells that
    // are not being cleared.
    m_borders.EraseWithin(range.Row1, range.Row2, [&range](const TBorder &b) { return range.Contains(b.Range); });
    NotifyRepaint();
}

QString TSheetModel::ColumnLetters(int col)
{
    QString s;
    // Bijective base 26: 1 -> A, 26 -> Z, 27 -> AA.
    long long n = col;
    // Digits come out from the right. For 703, 702 % 26 = 0 gives A and leaves 27, 26 % 26 = 0
    // gives A and leaves 1, and that gives the last A: AAA. Zero and negative numbers give an
    // empty string.
    while (n > 0) {
        const long long d = (n - 1) % 26;
        s.prepend(QChar(static_cast<char16_t>(u'A' + d)));
        n = (n - 1) / 26;
    }
    return s;
}

QString TSheetModel::HeaderLabel(int col, int row) const
{
    // Text stored in a header cell takes precedence over the automatic letters or numbers.
    const auto it = m_values.find(MakeCellKey(col, row));
    if (it != m_values.end())
        return it->second;
    if (row == 0 && col > 0) {
        switch (m_colHeaderDisplay) {
        case THeaderDisplay::Letters: return ColumnLetters(col);
        case THeaderDisplay::Numbers: return QString::number(col);
        case THeaderDisplay::Blank: return QString();
        }
    }
    if (col == 0 && row > 0) {
        switch (m_rowHeaderDisplay) {
        case THeaderDisplay::Letters: return ColumnLetters(row);
        case THeaderDisplay::Numbers: return QString::number(row);
        case THeaderDisplay::Blank: return QString();
        }
    }
    // The corner cell has no automatic label, so it is blank unless text was stored in it.
    return QString();
}

QString TSheetModel::DisplayText(int col, int row) const
{
    return col == 0 || row == 0 ? HeaderLabel(col, row) : GetData(col, row);
}

TCellRange TSheetModel::UsedRange() const
{
    // The range starts inside out, so the first cell found sets all four sides. Col2 can remain 0
    // only if there was no data cell.
    TCellRange used{kSheetMaxIndex, kSheetMaxIndex, 0, 0};
    for (auto it = m_values.lower_bound(MakeCellKey(0, 1)); it != m_values.end(); ++it) {
        const int c = KeyCol(it->first);
        const int r = KeyRow(it->first);
        // The search starts at row 1, which leaves out the column headers; the row headers have to
        // be skipped one by one.
        if (c == 0)
            continue;
        used.Col1 = std::min(used.Col1, c);
        used.Col2 = std::max(used.Col2, c);
        used.Row1 = std::min(used.Row1, r);
        used.Row2 = std::max(used.Row2, r);
    }
    if (used.Col2 == 0)
        return TCellRange{};
    return used;
}

void TSheetModel::ForEachCell(const TCellRange &range, const std::function<void(int, int, const QString &)> &fn) const
{
    if (range.IsEmpty())
        return;
    // The function gets the stored text, row by row and left to right. It must not clear the cell
    // it is given, because the loop still stands on that entry.
    for (auto it = m_values.lower_bound(MakeCellKey(0, std::max(0, range.Row1)));
         it != m_values.end() && KeyRow(it->first) <= range.Row2; ++it) {
        const int c = KeyCol(it->first);
        if (c >= range.Col1 && c <= range.Col2)
            fn(c, KeyRow(it->first), it->second);
    }
}

void TSheetModel::ForEachShownCell(const TCellRange &range,
                                   const std::function<void(int, int, const QString &)> &fn) const
{
    // Headers are cut off here, so whole-sheet ranges visit data cells only.
    const TCellRange data = range.Intersected(TCellRange{1, 1, kSheetMaxIndex, kSheetMaxIndex});
    if (data.IsEmpty())
        return;
    // The entry being checked shows its typed text whether or not the cell
    // holds contents; it goes in its place among the stored cells.
    bool pendingDue = m_pending.Active && data.Contains(m_pending.Col, m_pending.Row) &&
                      !HasData(m_pending.Col, m_pending.Row) && !m_pending.Text.isEmpty();
    auto pendingBefore = [this](int col, int row) {
        return m_pending.Row < row || (m_pending.Row == row && m_pending.Col < col);
    };
    // With stored cells in columns 1 and 5 of a row and the pending entry in column 3, the calls
    // come in the order 1, 3, 5. A pending cell that has stored contents needs no extra call, as
    // GetData already returns its typed text.
    ForEachCell(data, [&](int col, int row, const QString &) {
        if (pendingDue && pendingBefore(col, row)) {
            fn(m_pending.Col, m_pending.Row, m_pending.Text);
            pendingDue = false;
        }
        const QString shown = GetData(col, row);
        if (!shown.isEmpty())
            fn(col, row, shown);
    });
    // The pending entry lies after the last stored cell, or there was no stored cell at all.
    if (pendingDue)
        fn(m_pending.Col, m_pending.Row, m_pending.Text);
}

// ---- Kinds -----------------------------------------------------------------

void TSheetModel::SetCellType(int col, int row, const TCellType &type)
{
    SetCellTypeRange(col, row, col, row, type);
}

void TSheetModel::SetCellTypeRange(int col, int row, int col2, int row2, const TCellType &type)
{
    const TCellRange range = TCellRange::Addressed(col, row, col2, row2);
    if (range.IsEmpty())
        return;
    // Contents already in the cells are neither converted nor checked; the new type is applied
    // when they are next read.
    m_types.Set(range, type, NextStamp());
    NotifyRepaint();
}

bool TSheetModel::IsValidEntry(int col, int row, const QString &text) const
{
    const TCellType &type = CellType(col, row);
    const auto value = SheetValues::FromDisplay(type, m_format, text);
    // Unreadable text gives no value at all, which must be ruled out before the range test uses
    // it.
    return value && SheetValues::IsInRange(type, *value);
}

// ---- Fonts -----------------------------------------------------------------

void TSheetModel::SetDefaultFont(const QFont &font)
{
    // Cells with a font of their own keep it, as the base is used where no write covers the cell.
    m_fonts.SetBase(font);
    // Column widths count characters of this font, so the measured width is discarded and
    // CharWidth measures again. This has to happen before the scroll position is fitted.
    m_charWidth = -1;
    ClampScroll();
    NotifyLayout();
    NotifyRepaint();
}

void TSheetModel::SetFont(int col, int row, const QFont &font)
{
    SetFontRange(col, row, col, row, font);
}

void TSheetModel::SetFontRange(int col, int row, int col2, int row2, const QFont &font)
{
    const TCellRange range = TCellRange::Addressed(col, row, col2, row2);
    if (range.IsEmpty())
        return;
    m_fonts.Set(range, font, NextStamp());
    NotifyRepaint();
}

// ---- Colours ---------------------------------------------------------------

void TSheetModel::SetColor(int col, int row, const QColor &back, const QColor &fore)
{
    SetColorRange(col, row, col, row, back, fore);
}

void TSheetModel::SetColorRange(int col, int row, int col2, int row2, const QColor &back, const QColor &fore)
{
    const TCellRange range = TCellRange::Addressed(col, row, col2, row2);
    if (range.IsEmpty())
        return;
    // An invalid colour means "leave as it is", so a caller can change the background without the
    // text colour, or the reverse. Removing a colour takes ResetColorRange.
    if (back.isValid())
        m_backColors.Set(range, back, NextStamp());
    if (fore.isValid())
        m_foreColors.Set(range, fore, NextStamp());
    NotifyRepaint();
}

void TSheetModel::ResetColorRange(int col, int row, int col2, int row2)
{
    const TCellRange range = TCellRange::Addressed(col, row, col2, row2);
    if (range.IsEmpty())
        return;
    // The invalid colour is stored as the newest write, which hides older and larger coloured
    // blocks and brings the default colours back.
    m_backColors.Set(range, QColor(), NextStamp());
    m_foreColors.Set(range, QColor(), NextStamp());
    NotifyRepaint();
}

QColor TSheetModel::BackColor(int col, int row) const
{
    const QColor &c = m_backColors.At(col, row);
    if (c.isValid())
        return c;
    return col == 0 || row == 0 ? m_shadowColor : QColor(Qt::white);
}

QColor TSheetModel::ForeColor(int col, int row) const
{
    const QColor &c = m_foreColors.At(col, row);
    if (c.isValid())
        return c;
    return col == 0 || row == 0 ? m_shadowText : QColor(Qt::black);
}

void TSheetModel::SetShadowColors(const QColor &color, const QColor &text, const QColor &dark, const QColor &light)
{
    // Invalid colours leave the current ones in force, so the four can be changed separately.
    if (color.isValid())
        m_shadowColor = color;
    if (text.isValid())
        m_shadowText = text;
    if (dark.isValid())
        m_shadowDark = dark;
    if (light.isValid())
        m_shadowLight = light;
    NotifyRepaint();
}

void TSheetModel::SetGrayAreaColors(const QColor &back, const QColor &fore)
{
    if (back.isValid())
        m_grayBack = back;
    if (fore.isValid())
        m_grayFore = fore;
    NotifyRepaint();
}

void TSheetModel::SetGridColor(const QColor &color)
{
    if (color.isValid())
        m_gridColor = color;
    NotifyRepaint();
}

// ---- Locks -----------------------------------------------------------------

void TSheetModel::SetLock(int col, int row, bool locked)
{
    SetLockRange(col, row, col, row, locked);
}

void TSheetModel::SetLockRange(int col, int row, int col2, int row2, bool locked)
{
    const TCellRange range = TCellRange::Addressed(col, row, col2, row2);
    if (range.IsEmpty())
        return;
    // No repaint is asked for; Editable looks the lock up when an entry is started or committed.
    m_locks.Set(range, locked, NextStamp());
}

// ---- Borders and grid lines --------------------------------------------------

void TSheetModel::SetBorderRange(int col, int row, int col2, int row2, int sides, TBorderStyle style, const QColor &color)
{
    const TCellRange range = TCellRange::Addressed(col, row, col2, row2);
    if (range.IsEmpty())
        return;
    // The style None removes borders lying wholly inside the range, whatever sides they have; the
    // sides argument plays no part.
    if (style == TBorderStyle::None) {
        m_borders.EraseWithin(range.Row1, range.Row2, [&range](const TBorder &b) { return range.Contains(b.Range); });
    } else if (sides != 0) {
        // Setting the same sides on the same block again replaces the earlier border, so repeated
        // calls do not pile up. Borders of that block with other sides stay beside it.
        m_borders.EraseExact(range.Row1, range.Row2, [&](const TBorder &b) { return b.Range == range && b.Sides == sides; });
        TStampedBorder border;
        border.Range = range;
        border.Sides = static_cast<std::uint8_t>(sides);
        border.Style = style;
        border.Color = color.isValid() ? color : QColor(Qt::black);
        border.Stamp = NextStamp();
        m_borders.Insert(std::move(border));
    }
    NotifyRepaint();
}

namespace {

// Puts borders in the order they were set, so that drawing them in turn leaves newer ones on top.
// The pointers lead into the border index, which must not change between collecting and copying.
template <class TStamped>
std::vector<TBorder> OldestFirst(std::vector<const TStamped *> &found)
{
    std::sort(found.begin(), found.end(), [](const TStamped *a, const TStamped *b) { return a->Stamp < b->Stamp; });
    std::vector<TBorder> borders;
    borders.reserve(found.size());
    for (const TStamped *b : found)
        borders.push_back(*b);
    return borders;
}

} // namespace

std::vector<TBorder> TSheetModel::Borders() const
{
    std::vector<const TStampedBorder *> found;
    found.reserve(m_borders.Size());
    m_borders.ForEach([&found](const TStampedBorder &b) { found.push_back(&b); });
    return OldestFirst(found);
}

std::vector<TBorder> TSheetModel::BordersInRow(int row) const
{
    std::vector<const TStampedBorder *> found;
    m_borders.ForEachInRow(row, [&found](const TStampedBorder &b) { found.push_back(&b); });
    return OldestFirst(found);
}

void TSheetModel::SetGridType(int bits)
{
    // Bits other than the three known flags are dropped.
    m_gridType = bits & (glHorizontal | glVertical | glSolid);
    NotifyRepaint();
}

// ---- Headers ---------------------------------------------------------------

void TSheetModel::SetColHeaderDisplay(THeaderDisplay mode)
{
    m_colHeaderDisplay = mode;
    NotifyRepaint();
}

void TSheetModel::SetRowHeaderDisplay(THeaderDisplay mode)
{
    m_rowHeaderDisplay = mode;
    NotifyRepaint();
}

// ---- Sizes -----------------------------------------------------------------

double TSheetModel::CharWidth() const
{
    // A value of zero or less marks the width as not yet measured. The lower limit of 1 keeps
    // PixelsToColWidth from dividing by zero.
    if (m_charWidth <= 0) {
        const QFontMetricsF fm(SheetPixelFont(DefaultFont()));
        m_charWidth = std::max(1.0, fm.horizontalAdvance(QLatin1Char('0')));
    }
    return m_charWidth;
}

double TSheetModel::ColWidth(int col) const
{
    if (const auto it = m_colWidths.find(col); it != m_colWidths.end())
        return it->second;
    // The row header column has its own default and does not follow the width set for all columns.
    return col == 0 ? m_rowHeaderWidth : m_defaultColWidth;
}

void TSheetModel::SetColWidth(int col, double width)
{
    if (col < kSheetAll || !(width >= 0)) // NaN and negative widths are refused
        return;
    width = std::min(width, kMaxColWidth);
    if (col == kSheetAll) {
        m_defaultColWidth = width;
        // A new default replaces the widths of single data columns as well. Starting after key 0
        // spares the row header column.
        m_colWidths.erase(m_colWidths.upper_bound(0), m_colWidths.end());
    } else {
        // The column is not compared with the sheet's size, so a width can be set before the
        // column exists.
        m_colWidths[col] = width;
    }
    ClampScroll();
    NotifyLayout();
}

double TSheetModel::DefaultRowHeight() const
{
    // A negative default means that no height was set and the default font decides.
    if (m_defaultRowHeight >= 0)
        return m_defaultRowHeight;
    const QFontMetricsF fm(SheetPixelFont(DefaultFont()));
    // A font 14.2 pixels high gives 15 + 4 = 19 pixels, which is 14.25 points.
    return PixelsToRowHeight(static_cast<int>(std::ceil(fm.height())) + 4);
}

double TSheetModel::RowHeight(int row) const
{
    if (const auto it = m_rowHeights.find(row); it != m_rowHeights.end())
        return it->second;
    return DefaultRowHeight();
}

void TSheetModel::SetRowHeight(int row, double height)
{
    // Written as a negated comparison so that NaN is refused along with negative heights.
    if (row < kSheetAll || !(height >= 0))
        return;
    height = std::min(height, kMaxRowHeight);
    if (row == kSheetAll) {
        m_defaultRowHeight = height;
        // The column header row, key 0, keeps its own height.
        m_rowHeights.erase(m_rowHeights.upper_bound(0), m_rowHeights.end());
    } else {
        m_rowHeights[row] = height;
    }
    ClampScroll();
    EnsureBuffer();
    NotifyLayout();
}

void TSheetModel::ResetColWidth(int col)
{
    // A column that already follows the default needs no new layout.
    if (m_colWidths.erase(col) == 0)
        return;
    ClampScroll();
    NotifyLayout();
}

void TSheetModel::ResetRowHeight(int row)
{
    if (m_rowHeights.erase(row) == 0)
        return;
    ClampScroll();
    EnsureBuffer();
    NotifyLayout();
}

void TSheetModel::ResetRowHeights()
{
    // Back to "not set", so DefaultRowHeight follows the default font again. The header row keeps
    // a height of its own.
    m_defaultRowHeight = -1;
    m_rowHeights.erase(m_rowHeights.upper_bound(0), m_rowHeights.end());
    ClampScroll();
    EnsureBuffer();
    NotifyLayout();
}

int TSheetModel::ColWidthToPixels(double width) const
{
    // With characters 7 pixels wide, a width of 8.5 makes 59.5 and is rounded to 60 pixels.
    // Negative widths count as zero.
    return static_cast<int>(std::lround(std::max(0.0, width) * CharWidth()));
}

double TSheetModel::PixelsToColWidth(int pixels) const
{
    return pixels / CharWidth();
}

// 15 points give 20 pixels.
int TSheetModel::RowHeightToPixels(double height)
{
    // Points at 96 pixels per inch.
    return static_cast<int>(std::lround(std::max(0.0, height) * 96.0 / 72.0));
}

double TSheetModel::PixelsToRowHeight(int pixels)
{
    return pixels * 72.0 / 96.0;
}

QSizeF TSheetModel::MaxTextCellSize(int col, int row) const
{
    const QFontMetricsF fm(SheetPixelFont(Font(col, row)));
    const QString text = DisplayText(col, row);
    // Room is made for both margins and one extra pixel: text 40.3 pixels wide needs 47.3, rounded
    // up to 48. A cell without text asks for no width, but still for the height of its font.
    const double w = text.isEmpty() ? 0.0 : fm.horizontalAdvance(text) + 2 * kSheetTextMargin + 1;
    const int h = static_cast<int>(std::ceil(fm.height())) + 4;
    return QSizeF(PixelsToColWidth(static_cast<int>(std::ceil(w))), PixelsToRowHeight(h));
}

// ---- Frozen rows and columns ---------------------------------------------------

void TSheetModel::SetFreeze(int cols, int rows)
{
    // The limit leaves a valid index for the first column or row after the frozen ones.
    cols = std::clamp(cols, 0, kSheetMaxIndex - 1);
    rows = std::clamp(rows, 0, kSheetMaxIndex - 1);
    // Changing only the frozen columns keeps m_frozenLoaded; a new number of frozen rows starts it
    // over.
    if (rows != m_frozenRows)
        m_frozenLoaded = 0;
    m_frozenCols = cols;
    m_frozenRows = rows;
    ClampScroll();
    EnsureBuffer();
    NotifyLayout();
}

// ---- Active cell and selection ---------------------------------------------------

bool TSheetModel::SetActiveCell(int col, int row)
{
    if (col < 1 || row < 1 || col > m_maxCols || row > MaxRows())
        return false;
    // An entry open in another cell is committed before the move. The move goes on even if the
    // text is rejected, since the result of EndEdit is not used.
    if (m_editing && (col != m_editCol || row != m_editRow))
        EndEdit();
    // Setting the same cell again succeeds without a signal.
    if (col == m_activeCol && row == m_activeRow)
        return true;
    m_activeCol = col;
    m_activeRow = row;
    emit activeCellChanged(col, row);
    NotifyRepaint();
    return true;
}

TCellRange TSheetModel::SelectBlockCells() const
{
    // Without a selected block, the active cell stands for the selection.
    if (!m_hasBlock)
        return TCellRange{m_activeCol, m_activeRow, m_activeCol, m_activeRow};
    return ResolvedBlock(m_block);
}

TCellRange TSheetModel::ResolvedBlock(const TCellRange &block) const
{
    // The mark for "all" is replaced by the sheet's size at the time of the call, so a selection
    // of whole rows or columns follows later changes of size.
    TCellRange r = block;
    if (r.Col1 == kSheetAll) {
        r.Col1 = 1;
        r.Col2 = m_maxCols;
    }
    if (r.Row1 == kSheetAll) {
        r.Row1 = 1;
        r.Row2 = MaxRows();
    }
    return r;
}

bool TSheetModel::AddCellSpan(int col, int row, int numCols, int numRows)
{
    if (numCols < 1 || numRows < 1)
        return false;
    // The far corner is computed in 64 bits, because a large count could overflow an int. Column 2
    // with 3 columns ends at 2 + 3 - 1 = 4.
    const qint64 col2 = qint64(col) + numCols - 1;
    const qint64 row2 = qint64(row) + numRows - 1;
    if (col2 > m_maxCols || row2 > MaxRows())
        return false;
    const TCellRange span{col, row, static_cast<int>(col2), static_cast<int>(row2)};
    if (!IsValidCellSpan(span, m_maxCols, MaxRows()))
        return false;
    // Older spans that share a cell with the new one are removed whole, which keeps the spans
    // disjoint. This comes after all checks, so a refused span changes nothing.
    m_spans.removeIf([&](const TCellRange &s) { return !s.Intersected(span).IsEmpty(); });
    m_spans.append(span);
    NotifyRepaint();
    return true;
}

void TSheetModel::RemoveCellSpan(int col, int row)
{
    // A span is removed by its top left cell; naming another of its cells has no effect.
    if (m_spans.removeIf([&](const TCellRange &s) { return s.Col1 == col && s.Row1 == row; }) > 0)
        NotifyRepaint();
}

bool TSheetModel::SetCellSpans(const QList<TCellRange> &spans)
{
    // All blocks are checked before the list is replaced, so one bad block leaves the current
    // spans untouched.
    for (const TCellRange &span : spans) {
        if (!IsValidCellSpan(span, m_maxCols, MaxRows()))
            return false;
    }
    if (CellSpansOverlap(spans))
        return false;
    m_spans = spans;
    NotifyRepaint();
    return true;
}

void TSheetModel::FitSpans()
{
    QList<TCellRange> fitted;
    for (const TCellRange &span : std::as_const(m_spans)) {
        // A span over columns 2 to 4 of one row becomes 2 to 3 in a sheet of three columns. With
        // two columns a single cell would remain, and the span is dropped.
        if (const TCellRange f = FitCellSpan(span, m_maxCols, MaxRows()); !f.IsEmpty())
            fitted.append(f);
    }
    m_spans = fitted;
}

TCellRange TSheetModel::CellOrSpan(int col, int row) const
{
    TCellRange span;
    if (GetCellSpan(col, row, span))
        return span;
    return TCellRange{col, row, col, row};
}

bool TSheetModel::GetCellSpan(int col, int row, TCellRange &span) const
{
    // Spans do not overlap, so the first hit is the only one. The caller's span is left unchanged
    // when there is none.
    for (const TCellRange &s : m_spans) {
        if (s.Contains(col, row)) {
            span = s;
            return true;
        }
    }
    return false;
}

QList<TCellRange> TSheetModel::SelectBlocks() const
{
    if (!m_hasBlock)
        return {};
    // The current block comes last, after the earlier ones in the order they were added.
    QList<TCellRange> blocks = m_earlierBlocks;
    blocks.append(m_block);
    return blocks;
}

QList<TCellRange> TSheetModel::SelectBlocksCells() const
{
    QList<TCellRange> blocks = SelectBlocks();
    for (TCellRange &b : blocks)
        b = ResolvedBlock(b);
    return blocks;
}

bool TSheetModel::InSelection(int col, int row) const
{
    if (!m_hasBlock)
        return false;
    if (ResolvedBlock(m_block).Contains(col, row))
        return true;
    return std::any_of(m_earlierBlocks.cbegin(), m_earlierBlocks.cend(),
                       [&](const TCellRange &b) { return ResolvedBlock(b).Contains(col, row); });
}

void TSheetModel::SetAllowMultiBlocks(bool on)
{
    m_allowMultiBlocks = on;
    // The current block stays selected; only the ones added before it go.
    if (!on && !m_earlierBlocks.isEmpty()) {
        m_earlierBlocks.clear();
        NotifyRepaint();
    }
}

void TSheetModel::SetSelectBlock(const TCellRange &block)
{
    m_earlierBlocks.clear();
    SetCurrentBlock(block);
}

void TSheetModel::SetCurrentBlock(const TCellRange &block)
{
    TCellRange b = block;
    if (b.Col1 != kSheetAll) {
        // A missing second column means a single column. This must be settled before the swap,
        // which could otherwise move the mark for "all" into Col1 and select every column. A block
        // drawn backwards from 5 to 3 then becomes 3 to 5.
        if (b.Col2 == kSheetAll)
            b.Col2 = b.Col1;
        if (b.Col2 < b.Col1)
            std::swap(b.Col1, b.Col2);
    } else {
        b.Col2 = kSheetAll;
    }
    if (b.Row1 != kSheetAll) {
        if (b.Row2 == kSheetAll)
            b.Row2 = b.Row1;
        if (b.Row2 < b.Row1)
            std::swap(b.Row1, b.Row2);
    } else {
        b.Row2 = kSheetAll;
    }
    m_block = b;
    // The earlier blocks are not touched here; SetSelectBlock clears them first.
    m_hasBlock = true;
    NotifyRepaint();
}

void TSheetModel::ClearSelectBlock()
{
    if (!m_hasBlock)
        return;
    m_hasBlock = false;
    m_earlierBlocks.clear();
    NotifyRepaint();
}

// ---- Editing -----------------------------------------------------------------

bool TSheetModel::Editable(int col, int row) const
{
    // Protection closes the whole sheet, a lock the cells it covers; either one is enough to
    // prevent editing.
    return !m_protect && !IsLocked(col, row);
}

void TSheetModel::SetEditText(const QString &text)
{
    if (m_editing)
        m_editText = text;
}

void TSheetModel::SetEditMode(bool on)
{
    if (on) {
        // Editing starts with the text as displayed. If an entry is already open, its text is
        // kept.
        if (!m_editing)
            BeginEdit(GetData(m_activeCol, m_activeRow));
    } else if (m_editing) {
        EndEdit();
    }
}

bool TSheetModel::BeginEdit(const QString &text)
{
    // In an open entry the text is merely replaced, without a second signal.
    if (m_editing) {
        m_editText = text;
        return true;
    }
    if (m_activeCol < 1 || m_activeRow < 1 || m_activeCol > m_maxCols || m_activeRow > MaxRows())
        return false;
    if (!Editable(m_activeCol, m_activeRow)) {
        emit editError(m_activeCol, m_activeRow, eeLocked);
        return false;
    }
    m_editing = true;
    // The cell is remembered separately, so that the text is committed where the entry began.
    m_editCol = m_activeCol;
    m_editRow = m_activeRow;
    const TCellType &type = CellType(m_editCol, m_editRow);
    // Only text cells have their starting text cut to the type's length.
    m_editText = type.Kind == TCellKind::Text ? text.left(type.MaxLength) : text;
    emit editModeChanged(true);
    return true;
}

bool TSheetModel::EndEdit()
{
    if (!m_editing)
        return false;
    // The entry is closed and its text copied out before any signal is sent. A handler that calls
    // EndEdit or SetActiveCell therefore finds no open entry and cannot commit it twice.
    m_editing = false;
    const QString text = m_editText;
    m_editText.clear();
    emit editModeChanged(false);
    return CommitEntry(m_editCol, m_editRow, text);
}

void TSheetModel::CancelEdit()
{
    if (!m_editing)
        return;
    // Nothing has to be restored, because the typed text was held in m_editText and never reached
    // the cell.
    m_editing = false;
    m_editText.clear();
    emit editModeChanged(false);
    NotifyRepaint();
}

bool TSheetModel::CommitEntry(int col, int row, const QString &text)
{
    // There is room for one pending entry, so a commit made from within the error handler is
    // refused.
    if (col < 1 || row < 1 || !ValidCell(col, row) || m_pending.Active)
        return false;
    if (!Editable(col, row)) {
        emit editError(col, row, eeLocked);
        return false;
    }
    const TCellKey key = MakeCellKey(col, row);
    const auto old = m_values.find(key);
    // A copy is taken because the store or the handler may change or erase the entry.
    const QString before = old == m_values.end() ? QString() : old->second;
    const TCellType &type = CellType(col, row);
    const auto value = SheetValues::FromDisplay(type, m_format, text);
    if (value && SheetValues::IsInRange(type, *value)) {
        // Retyping the same value succeeds without cellChanged.
        if (*value == before)
            return true;
        StoreValue(col, row, *value);
        emit cellChanged(col, row);
        return true;
    }
    // The handler sees the typed text through GetData and may write a repair.
    m_pending = TPendingEntry{true, col, row, text, false};
    // Directly connected handlers run inside this emit, while the entry is still pending. A queued
    // handler would come too late for its write to count as a repair.
    emit editError(col, row, eeInvalid);
    // The flag must be read before the next line resets it.
    const bool written = m_pending.Written;
    m_pending = TPendingEntry{};
    NotifyRepaint();
    // Without a repair the rejected text is lost and the cell keeps its earlier contents.
    if (!written)
        return false;
    // The cell is looked up again, since the handler may have erased the entry found earlier. If
    // the cell held 5 and the handler writes 7, cellChanged follows; if it writes 5 again, the
    // commit succeeds without the signal.
    const auto now = m_values.find(key);
    const QString after = now == m_values.end() ? QString() : now->second;
    if (after != before)
        emit cellChanged(col, row);
    return true;
}

// ---- User operations -----------------------------------------------------------

bool TSheetModel::UserMoveTo(int col, int row)
{
    // Targets outside the sheet are moved to its nearest edge, unlike in SetActiveCell, which
    // refuses them.
    col = std::clamp(col, 1, std::max(1, m_maxCols));
    row = std::clamp(row, 1, std::max(1, MaxRows()));
    // A covered cell cannot be active: the span is entered at its anchor.
    if (TCellRange span; GetCellSpan(col, row, span)) {
        col = span.Col1;
        row = span.Row1;
    }
    // Staying on the same cell only scrolls it into view; an open entry and the selection are
    // kept.
    if (col == m_activeCol && row == m_activeRow) {
        ShowCell(col, row, TShowPosition::InView);
        return true;
    }
    // The entry is committed before the leave handler is asked, so a cancelled move still ends the
    // editing.
    if (m_editing)
        EndEdit();
    if (m_leaveCell) {
        bool cancel = false;
        m_leaveCell(m_activeCol, m_activeRow, col, row, cancel);
        if (cancel)
            return false;
    }
    // The selection goes first, so that handlers of activeCellChanged no longer see the old block.
    ClearSelectBlock();
    SetActiveCell(col, row);
    ShowCell(col, row, TShowPosition::InView);
    return true;
}

void TSheetModel::StepTarget(int dCol, int dRow, qint64 &col, qint64 &row) const
{
    // From a span over columns 2 to 4, a step right leads to 4 + 1 = 5 and a step left to 2 - 1 =
    // 1. The axis without a step keeps the active cell's position, and 64 bits prevent overflow at
    // the far edge.
    const TCellRange from = CellOrSpan(m_activeCol, m_activeRow);
    col = dCol > 0 ? qint64(from.Col2) + dCol : dCol < 0 ? qint64(from.Col1) + dCol : m_activeCol;
    row = dRow > 0 ? qint64(from.Row2) + dRow : dRow < 0 ? qint64(from.Row1) + dRow : m_activeRow;
}

void TSheetModel::UserEnterMove()
{
    qint64 col = m_activeCol;
    qint64 row = m_activeRow;
    // Steps leave a span from its far edge (StepTarget); a move to the next
    // or previous row goes past the span's rows.
    const TCellRange from = CellOrSpan(m_activeCol, m_activeRow);
    switch (m_enterAction) {
    case TEnterAction::None:
    case TEnterAction::Same:
        return;
    case TEnterAction::Up: StepTarget(0, -1, col, row); break;
    case TEnterAction::Down: StepTarget(0, 1, col, row); break;
    case TEnterAction::Left: StepTarget(-1, 0, col, row); break;
    case TEnterAction::Right: StepTarget(1, 0, col, row); break;
    case TEnterAction::Next:
        StepTarget(1, 0, col, row);
        // Past the last column the move wraps: in a sheet of five columns, column 5 of row 2 leads
        // to column 1 of row 3.
        if (col > m_maxCols) {
            col = 1;
            row = qint64(from.Row2) + 1;
        }
        break;
    case TEnterAction::Previous:
        StepTarget(-1, 0, col, row);
        // The mirror case: before column 1 comes the last column of the row above.
        if (col < 1) {
            col = m_maxCols;
            row = qint64(from.Row1) - 1;
        }
        break;
    case TEnterAction::NextRow:
        col = 1;
        row = qint64(from.Row2) + 1;
        break;
    }
    // Moves off the sheet are dropped here because UserMoveTo would clamp them: Next from the last
    // cell would jump back to column 1 of the last row. The check also ensures that both casts
    // fit.
    if (col < 1 || row < 1 || col > m_maxCols || row > MaxRows())
        return;
    UserMoveTo(static_cast<int>(col), static_cast<int>(row));
}

void TSheetModel::UserResizeColumn(int col, double width)
{
    SetColWidth(col, width);
    // SetColWidth reports a new layout only; this signal tells listeners that the user made the
    // change.
    emit colWidthChanged(col, col);
}

void TSheetModel::UserResizeRow(int row, double height)
{
    SetRowHeight(row, height);
    emit rowHeightChanged(row, row);
}

void TSheetModel::UserSelectBlock(const TCellRange &block)
{
    SetSelectBlock(block);
    // The signal carries the block as put in order by SetCurrentBlock, with whole rows or columns
    // still marked as "all".
    emit blockSelected(m_block.Col1, m_block.Row1, m_block.Col2, m_block.Row2);
}

void TSheetModel::UserBlockDrawn()
{
    // Reports the current block as it stands, without setting it again.
    if (m_hasBlock)
        emit blockSelected(m_block.Col1, m_block.Row1, m_block.Col2, m_block.Row2);
}

bool TSheetModel::UserAddBlockAt(int col, int row)
{
    // When several blocks are not allowed, this is an ordinary move, which clears the selection.
    if (!m_allowMultiBlocks)
        return UserMoveTo(col, row);
    if (!ValidCell(col, row) || col < 1 || row < 1)
        return false;
    if (m_editing)
        EndEdit();
    if (m_leaveCell) {
        bool cancel = false;
        m_leaveCell(m_activeCol, m_activeRow, col, row, cancel);
        if (cancel)
            return false;
    }
    // If nothing was selected yet, the active cell becomes the first block, so it stays selected
    // beside the new one. This has to come before SetActiveCell replaces its position.
    m_earlierBlocks.append(m_hasBlock ? m_block : TCellRange{m_activeCol, m_activeRow, m_activeCol, m_activeRow});
    m_block = TCellRange{col, row, col, row};
    m_hasBlock = true;
    // SetActiveCell leaves the blocks alone, whereas UserMoveTo would clear the selection just
    // built.
    SetActiveCell(col, row);
    ShowCell(col, row, TShowPosition::InView);
    NotifyRepaint();
    return true;
}

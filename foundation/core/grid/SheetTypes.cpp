/*
 * Builds the blocks, cell types and format records that the sheet code passes around as plain
 * values. Addressed turns arguments that may hold -1 into concrete blocks, and the named
 * constructors of TCellType fill the fields their kind uses and leave the rest at their defaults.
 */
#include "grid/SheetTypes.h"

#include <algorithm>

TCellRange TCellRange::Intersected(const TCellRange &r) const
{
    // Disjoint blocks come out reversed, which IsEmpty reports: columns 1..3 and 5..8 give Col1 =
    // 5, Col2 = 3.
    return TCellRange{std::max(Col1, r.Col1), std::max(Row1, r.Row1), std::min(Col2, r.Col2), std::min(Row2, r.Row2)};
}

TCellRange TCellRange::Addressed(int col, int row)
{
    return Addressed(col, row, col, row);
}

TCellRange TCellRange::Addressed(int col, int row, int col2, int row2)
{
    TCellRange r;
    // One kSheetAll in either argument widens the whole dimension, whatever the other one holds.
    // Headers stay out because the span starts at 1.
    if (col == kSheetAll || col2 == kSheetAll) {
        r.Col1 = 1;
        r.Col2 = kSheetMaxIndex;
    } else {
        // Corners may come in any order: columns 5 and 2 give 2..5.
        r.Col1 = std::min(col, col2);
        r.Col2 = std::max(col, col2);
    }
    if (row == kSheetAll || row2 == kSheetAll) {
        r.Row1 = 1;
        r.Row2 = kSheetMaxIndex;
    } else {
        r.Row1 = std::min(row, row2);
        r.Row2 = std::max(row, row2);
    }
    // Negatives other than -1 yield the default block, which is empty.
    if (r.Col1 < 0 || r.Row1 < 0)
        return TCellRange{};
    return r;
}

TCellType TCellType::Text(int maxLength, TCellAlign align)
{
    TCellType t;
    t.Kind = TCellKind::Text;
    // QString::left returns the whole text for a negative length, so a negative limit becomes 0.
    t.MaxLength = std::max(0, maxLength);
    t.Align = align;
    return t;
}

TCellType TCellType::Number(int decimals, double min, double max)
{
    TCellType t;
    t.Kind = TCellKind::Number;
    t.Decimals = std::clamp(decimals, 0, 15);
    // The bounds are not swapped: min above max means no range to IsInRange.
    t.Min = min;
    t.Max = max;
    return t;
}

TCellType TCellType::Count()
{
    TCellType t;
    t.Kind = TCellKind::Count;
    t.Min = 0;
    t.Max = 2147483647.0;
    return t;
}

TCellType TCellType::Integer(qint64 min, qint64 max)
{
    TCellType t;
    t.Kind = TCellKind::Integer;
    t.Min = static_cast<double>(min);
    t.Max = static_cast<double>(max);
    return t;
}

TCellType TCellType::Date()
{
    TCellType t;
    t.Kind = TCellKind::Date;
    return t;
}

TCellType TCellType::Time(bool showSeconds)
{
    TCellType t;
    t.Kind = TCellKind::Time;
    t.ShowSeconds = showSeconds;
    return t;
}

TCellType TCellType::ComboBox(const QStringList &items, bool editable)
{
    TCellType t;
    t.Kind = TCellKind::ComboBox;
    t.Items = items;
    t.Editable = editable;
    return t;
}

TCellAlign TCellType::EffectiveAlign() const
{
    if (Align != TCellAlign::Default)
        return Align;
    switch (Kind) {
    case TCellKind::Number:
    case TCellKind::Count:
    case TCellKind::Integer:
        return TCellAlign::Right;
    default:
        return TCellAlign::Left;
    }
}

TSheetFormat TSheetFormat::FromSettings(const FormatSettings &fs)
{
    TSheetFormat f;
    f.DecimalSeparator = fs.DecimalSeparator;
    f.ShortDateFormat = FormatSettings::WithFourDigitYears(fs.ShortDateFormat);
    f.LongTimeFormat = fs.LongTimeFormat;
    f.ShortTimeFormat = fs.ShortTimeFormat;
    f.AmString = fs.TimeAMString;
    f.PmString = fs.TimePMString;
    return f;
}

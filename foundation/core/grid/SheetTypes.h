#pragma once

#include "values/FormatSettings.h"

#include <QChar>
#include <QColor>
#include <QString>
#include <QStringList>

#include <climits>
#include <cstdint>

// Value types shared by the sheet model (TSheetModel), its painter and its view.
//
// Addressing: columns and rows count from 1; row 0 is the column-header row and
// column 0 the row-header column. -1 in an argument stands for "all" of that
// dimension: all data columns 1.. or all data rows 1.. (the headers are
// addressed on their own with 0).

// The largest row or column number a sheet can have.
constexpr int kSheetMaxIndex = INT_MAX;
// "All rows" / "all columns" in an argument.
constexpr int kSheetAll = -1;

// An inclusive block of cells. As a selection block, Col1 == -1 marks whole
// rows (Row1..Row2) and Row1 == -1 whole columns (Col1..Col2); both -1 is the
// whole sheet. Elsewhere a block is always concrete (no -1).
struct TCellRange
{
    int Col1 = 0;
    int Row1 = 0;
    int Col2 = -1;
    int Row2 = -1;

    bool IsEmpty() const { return Col2 < Col1 || Row2 < Row1; }
    bool Contains(int col, int row) const
    {
        return col >= Col1 && col <= Col2 && row >= Row1 && row <= Row2;
    }
    bool Contains(const TCellRange &r) const
    {
        return r.Col1 >= Col1 && r.Col2 <= Col2 && r.Row1 >= Row1 && r.Row2 <= Row2;
    }
    bool Intersects(const TCellRange &r) const
    {
        return !(r.Col2 < Col1 || r.Col1 > Col2 || r.Row2 < Row1 || r.Row1 > Row2);
    }
    TCellRange Intersected(const TCellRange &r) const;
    // The block of cells one (col, row) argument pair addresses: -1 spans the
    // data cells 1..kSheetMaxIndex of its dimension, any other value that one
    // row or column (0 being a header).
    static TCellRange Addressed(int col, int row);
    static TCellRange Addressed(int col, int row, int col2, int row2);
    bool operator==(const TCellRange &) const = default;
};

// What a cell holds and how it is shown and entered. The value conventions
// (the text form GetValue returns and SetValue takes) are fixed per kind:
//   Text      the text itself
//   Number    decimal text with "." (shortest round-trip form), no grouping
//   Count     whole number 0..2147483647, decimal digits
//   Integer   whole number, decimal digits with an optional "-"
//   Date      "MMDDYYYY"
//   Time      "hhmmss" (24-hour clock)
//   ComboBox  the 0-based index of the item (an editable drop-down holding a
//             text that is no item gives that text)
// The shown text (GetData / SetData) follows the sheet's TSheetFormat: numbers
// with the decimal separator and the cell's decimals, dates in the short date
// format, times in the long (with seconds) or short format, drop-downs the
// item text. Number and count cells never show or take thousands separators.
enum class TCellKind : std::uint8_t {
    Text,
    Number,
    Count,
    Integer,
    Date,
    Time,
    ComboBox,
};

// Horizontal alignment of a cell's text. Default: numbers, counts and
// integers right, everything else left.
enum class TCellAlign : std::uint8_t { Default, Left, Center, Right };

// Cell kind with its parameters. Built with the named constructors.
struct TCellType
{
    TCellKind Kind = TCellKind::Text;
    TCellAlign Align = TCellAlign::Default;
    int MaxLength = 255;  // Text: longest text kept (longer texts are cut)
    int Decimals = 0;     // Number: decimals shown
    double Min = 0;       // Number, Count, Integer: smallest value accepted from the user
    double Max = 0;       // Number, Count, Integer: largest value accepted from the user
    bool ShowSeconds = false; // Time: shown with seconds
    QStringList Items;    // ComboBox: the items, in order
    bool Editable = false; // ComboBox: a text that is no item is accepted too

    static TCellType Text(int maxLength = 255, TCellAlign align = TCellAlign::Default);
    static TCellType Number(int decimals, double min, double max);
    // Whole counts 0..2147483647.
    static TCellType Count();
    static TCellType Integer(qint64 min, qint64 max);
    static TCellType Date();
    static TCellType Time(bool showSeconds);
    static TCellType ComboBox(const QStringList &items, bool editable);

    // The alignment in effect (Default resolved by kind).
    TCellAlign EffectiveAlign() const;
    bool operator==(const TCellType &) const = default;
};

// Number, date and time conventions of a sheet; the program fills it from its
// format settings (FromSettings). Format patterns use Qt's notation
// (QDate::toString); "AP" or "ap" in a time format stands for AmString /
// PmString. Dates are always shown with four-digit years, whatever the short
// date format says, so that a shown date reads back as the same day.
struct TSheetFormat
{
    QChar DecimalSeparator = QLatin1Char('.');
    QString ShortDateFormat = QStringLiteral("MM/dd/yyyy");
    QString LongTimeFormat = QStringLiteral("HH:mm:ss");
    QString ShortTimeFormat = QStringLiteral("HH:mm");
    QString AmString = QStringLiteral("AM");
    QString PmString = QStringLiteral("PM");

    // The sheet conventions of the system's format settings.
    static TSheetFormat FromSettings(const FormatSettings &fs);
    bool operator==(const TSheetFormat &) const = default;
};

// Labels a header shows where no text was set for it.
enum class THeaderDisplay : std::uint8_t { Blank = 0, Numbers = 1, Letters = 2 };

// Border sides of SetBorderRange, combinable. Left/Right/Top/Bottom apply to
// every cell of the block; Outline draws around the block as a whole.
enum TBorderSide : std::uint8_t {
    bsLeft = 1,
    bsRight = 2,
    bsTop = 4,
    bsBottom = 8,
    bsOutline = 16,
};

// Line style of a border. None removes the borders of a block.
enum class TBorderStyle : std::uint8_t { None = 0, Solid = 1, Dash = 2, Dot = 3, DashDot = 4, DashDotDot = 5 };

struct TBorder
{
    TCellRange Range;
    std::uint8_t Sides = 0; // TBorderSide bits
    TBorderStyle Style = TBorderStyle::Solid;
    QColor Color = Qt::black;
    bool operator==(const TBorder &) const = default;
};

// Grid-line bits (GridType): horizontal, vertical, solid (else dotted).
enum TGridLines : std::uint8_t { glHorizontal = 1, glVertical = 2, glSolid = 4 };

// Where Enter moves the active cell after it ends an edit.
enum class TEnterAction : std::uint8_t {
    None = 0, Up = 1, Down = 2, Left = 3, Right = 4, Next = 5, Previous = 6, Same = 7, NextRow = 8
};

// Where ShowCell puts a cell: as the top-left scrolling cell; with its row as
// the top scrolling row and its column just brought into view; or just far
// enough that it is in view (nothing moves when it already is). A frozen row
// or column put at the top or left scrolls that dimension back to its start.
enum class TShowPosition : std::uint8_t { TopLeft, InView, Top };

// Codes of the edit-error event.
enum TEditErrorCode : int {
    eeLocked = 1,  // an edit of a locked cell or of a protected sheet was refused
    eeInvalid = 5, // the entry does not fit the cell's kind or range
};

// Direction of a row query in virtual mode.
enum class TQueryDirection : std::uint8_t { Refresh = 0, Down = 1, Up = 2 };

// One row query in virtual mode: the owner loads rows Row..Row+RowsNeeded-1
// (SetData/SetValue/types as it likes) and reports how many it loaded.
struct TQueryData
{
    int Row = 0;
    int RowsNeeded = 0;
    int RowsLoaded = 0;
    TQueryDirection Direction = TQueryDirection::Refresh;
    bool AtTop = false;    // the query starts at the first scrolling row
    bool AtBottom = false; // the query ends at the last row
};

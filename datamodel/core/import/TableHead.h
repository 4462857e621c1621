#pragma once

#include "values/FormatSettings.h"

#include <QChar>
#include <QStringList>

#include <cstdint>
#include <vector>

class TCellSheet;

// The head of an imported table: the title rows above its names and where
// its names row puts the names. One rule decides what a title is, for the
// names guess over the sheet of any import and for the delimiter guess over
// the lines of a text file alike; it reads only the shapes of the rows.

// The shape of one row: of a sheet, or of a text line under a delimiter (the
// cells the text import makes of it).
struct TRowShape
{
    // Non-empty cells (an empty text is none).
    int Cells = 0;
    // Columns from the table's first column to the row's last cell.
    std::int64_t Span = 0;
    // The same to the last column the row reaches: its last cell or an empty
    // field of a text after it (an empty text or a blank cell marks it).
    std::int64_t Reach = 0;
    // Every cell holds a text (or a truth value).
    bool AllTexts = true;
    // Some cell holds a number or a date-time.
    bool HoldsNumber = false;
    // The cell in the table's first column holds a number or a text of
    // digits alone (R's row names, quoted or not).
    bool FirstIsNumeral = false;
};

// A text of digits alone (R's row names 1, 2, ... as write.table quotes them).
bool IsNumeral(const QString &Text);

// Title rows above the names at most (blank rows among them counted).
inline constexpr int MaxTitleRows = 5;
// The rows the rule reads: the titles, the names row and the row below it.
inline constexpr int TitleRuleRows = MaxTitleRows + 2;

// How many leading rows of Rows are titles (0 to MaxTitleRows): the most
// that stand above a names row (two or more cells, all texts) over rows that
// agree with it and hold numbers (the first row below it that is not blank
// holds one, and most of them reach two columns or more), each
// holding texts only, in one cell (a title line: in the first column, or
// short of the names row's last column) or in fewer columns than the names
// row (a title cut at the delimiter it holds); blank rows among them go with
// the titles. Otherwise the first row is the names row: a row holding a
// number is never a title, and a table of texts keeps its first row as its
// names (taking a title for names loses no cell, taking names for a title
// loses them).
int CountTitleRows(const std::vector<TRowShape> &Rows);

// The shape of sheet row Row, its span counted from the sheet's first column.
TRowShape ShapeOfSheetRow(const TCellSheet &Sheet, std::int64_t Row);
// The shapes of Count rows of Sheet from First on (blank ones included).
std::vector<TRowShape> ShapesOfSheetRows(const TCellSheet &Sheet, std::int64_t First, int Count);

// The shapes of Lines (one record each) as the text import writes them
// under Delimiter. Under the blank delimiter a line that reaches further than
// every line below it (as they are read) is a sentence, not a row of the
// table: it has the shape of one text, and a title so found comes into the
// sheet whole (ImportTextFile), where the names guess sees the same shape.
std::vector<TRowShape> ShapesOfTextLines(const QStringList &Lines, QChar Delimiter, const FormatSettings &Formats);
// The leading lines of Lines that are titles under Delimiter.
int CountTextTitleLines(const QStringList &Lines, QChar Delimiter, const FormatSettings &Formats);

// R's write.table writes the names of a table with row names one short: a
// names row of Width - 1 names from the first column on, over rows that each
// reach column Width (their empty last fields count, as R counts them, apart
// from those that a delimiter ending every row makes, which the names row may
// end in too) and either hold numbers or begin with R's row names 1, 2, ...
// (a table of texts quoted or not), names the columns after the first (the
// row names), as R and pandas read such a text. Below: the rows under the
// names (a few suffice).
bool NamesSkipRowNames(const TRowShape &Names, const std::vector<TRowShape> &Below, std::int64_t Width);

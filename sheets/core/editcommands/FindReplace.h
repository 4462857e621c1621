#pragma once

#include "editcommands/CellSearch.h"
#include "editcommands/ReplacementText.h"

#include <QPoint>
#include <QSize>
#include <QString>

#include <cstdint>
#include <optional>

class TVex2Dat;
class TVexVariable;

// The state of the open find or replace dialog, from its showing to its
// closing.
struct TFindState
{
    // The cell the last step matched: a real cell, NotFoundCell or
    // SearchedAllCell.
    TSheetCell Found = NotFoundCell;
    // The cell at which the dialog began searching.
    TSheetCell SearchStart = NotFoundCell;
    // The last step arrived back at the search start.
    bool SearchedAll = false;

    bool HasFoundCell() const { return Found.Col > 0 && Found.Row > 0; }
    // The dialog shows: the search starts at the active cell (a header row
    // taken as the first case row), nothing found yet.
    void Begin(int ActiveCol, int ActiveRow);
    void Reset();
};

// What one step needs besides the state: the area and the dialog's entries.
struct TFindQuery
{
    TSheetBlock Area;
    QString FindText;
    QString ReplaceText;
    TSearchOptions Options;
};

// The search area: the selection when there is one, else every column and
// the rows from the first case row to the sheet's last row.
TSheetBlock SearchAreaOf(const std::optional<TSheetBlock> &Selection, int ColCount, int SheetRowCount);

// One step: from the active cell when nothing is found yet (tested first),
// else on from the found cell. The result becomes the found cell and sets
// SearchedAll.
TSearchResult FindStep(const TSearchCells &Cells, TFindState &State, const TFindQuery &Query, int ActiveCol,
                       int ActiveRow);
TSearchResult FindStep(const TSearchCells &Cells, TFindState &State, const TFindQuery &Query, int ActiveCol,
                       int ActiveRow, const TCellMatcher &Matcher);

// The text a replacement stores in a variable of V's type, or none when the
// type cannot take Text: angles, proportions, percentages, times, weeks, days
// of the year, dates and linear numbers by the entry checks; day and month
// names and compass abbreviations when Text equals one ignoring case (the
// name as the variable writes it is stored); labels and subgroups always.
std::optional<QString> ValidReplacementText(const TVexVariable &V, const QString &Text);

// The replacement of one found cell: its display text with the find text
// replaced. Empty: the cell is emptied. Otherwise Valid says whether the
// variable takes Text. Where the display hides digits, seconds or a century
// and the same replacement made on the full text shows the same, Text is that
// full text, so that nothing hidden is lost (ReplacementKeepingHiddenText).
struct TCellReplacement
{
    QString Text;
    bool Valid = false;

    bool Empties() const { return Text.isEmpty(); }
};
TCellReplacement ReplacementFor(const TVexVariable &V, std::int32_t Case, const TFindQuery &Query);
// The same with a preview of V's shown texts kept over many cells.
TCellReplacement ReplacementFor(const TVexVariable &V, std::int32_t Case, const TFindQuery &Query,
                                TShownTextPreview &Preview);

// Replace All's loop on Data, from the state's found cell (a real cell, which
// the caller has made the search start): every found cell is replaced and
// the next searched, until the search is back at its start. An empty result
// makes the case missing; a result the variable cannot take is left out.
// Returns the number of cells replaced; the data set is not marked modified
// and no sheet is touched.
int ReplaceAllCells(TVex2Dat &Data, TFindState &State, const TFindQuery &Query);

// Where the dialogs are placed: section "WindowsInfo", "x,y" under these keys.
inline const QString FindDialogPosKey = QStringLiteral("FindDialogPos");
inline const QString ReplaceDialogPosKey = QStringLiteral("ReplaceDialogPos");
// The stored position on a screen of Screen's size: by default x = (width
// div 4) * 2 and y = (height div 4) * 2.5 rounded; a coordinate off the
// screen (or unreadable) takes its default.
QPoint FindDialogPosition(const QString &Stored, const QSize &Screen);
QString FindDialogPositionText(const QPoint &Position);

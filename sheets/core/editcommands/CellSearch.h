#pragma once

#include "editcommands/EditorBlocks.h"

#include <QCollator>
#include <QLocale>
#include <QString>

#include <cstdint>

class TVex2Dat;
class TVexVariable;

// Find and replace in the data editor: the options of the find and replace
// dialogs, the test of one cell, and the scan from cell to cell.

struct TSearchOptions
{
    bool MatchCase = false;
    bool WholeWord = false;
    // Down the columns (off: upward).
    bool Down = true;
};

// Compares two texts under Locale's collation, ignoring case unless
// CaseSensitive; below, at or above zero as A sorts before, equal to or after B.
int CompareString(const QString &A, const QString &B, bool CaseSensitive, const QLocale &Locale = QLocale());

// Tests cell texts against one find text. Without whole word the find text
// must occur in the cell (case as the options say); with whole word the whole
// cell must equal it under the user's locale. An empty find text matches
// nothing.
class TCellMatcher
{
public:
    TCellMatcher(const QString &FindText, const TSearchOptions &Options, const QLocale &Locale = QLocale());
    bool Matches(const QString &CellText) const;

private:
    QString m_find;
    TSearchOptions m_options;
    QCollator m_collator;
};

// The cell text with the find text replaced, case as the dialog's Match case
// says: a replacement made on a cell that Match case found touches only the
// occurrences with that case. With whole word the cell equals the find text,
// so the result is the replace text.
QString ReplacedText(const QString &CellText, const QString &FindText, const QString &ReplaceText,
                     const TSearchOptions &Options);

// What the scan reads of the sheet's cells (sheet numbers).
class TSearchCells
{
public:
    virtual ~TSearchCells();
    // An empty cell, which the scan steps over without testing.
    virtual bool IsBlank(int Col, int Row) const = 0;
    virtual QString DisplayText(int Col, int Row) const = 0;
};

// The cells of a data set as the data editor shows them: column j is variable
// j, row i + 2 case i; rows without a case are blank.
class TDataSetCells final : public TSearchCells
{
public:
    explicit TDataSetCells(const TVex2Dat &Data);
    bool IsBlank(int Col, int Row) const override;
    QString DisplayText(int Col, int Row) const override;

private:
    const TVexVariable *VariableOf(int Col, int Row) const;

    const TVex2Dat &m_data;
    std::int32_t m_caseCount = 0;
};

// The found cell of a step: a real cell, NotFoundCell (nothing found) or
// SearchedAllCell (the step came back to the search start).
inline constexpr TSheetCell NotFoundCell{-1, -1};
inline constexpr TSheetCell SearchedAllCell{-2, -2};

struct TSearchRequest
{
    TSheetBlock Area;
    // The cell the step begins at: with no found cell yet it is tested
    // first, otherwise the scan moves on before testing.
    TSheetCell Origin;
    bool FoundExists = false;
    TSheetCell SearchStart;
    QString FindText;
    TSearchOptions Options;
};

struct TSearchResult
{
    TSheetCell Cell = NotFoundCell;
    // The step reached the search start (a match there included).
    bool SearchedAll = false;
    // Cells moved over, tested or not.
    std::int64_t Moves = 0;
};

// One step of the scan, column by column through the area: down each column
// (up when not Down) and on to the next (previous) column, after the last
// column (before the first) round to the first (last). Blank cells are
// stepped over and the scan goes on down the column. The step ends at the
// first match, when it comes back to its origin (NotFoundCell) or, with a
// found cell existing, when it reaches or passes over the search start
// (SearchedAllCell; a match there is returned with SearchedAll on). It never
// moves over more cells than the area holds, so a search for absent text
// always ends.
TSearchResult SearchCells(const TSearchCells &Cells, const TSearchRequest &Request);
// The same with a matcher made once for many steps (Request's find text and
// options are then not read).
TSearchResult SearchCells(const TSearchCells &Cells, const TSearchRequest &Request, const TCellMatcher &Matcher);

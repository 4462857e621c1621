#pragma once

#include <cstdint>
#include <optional>

// Where the data editor's commands act, in sheet numbers: rows 1 and 2 are
// the type and name rows, case i is row i + 2, column j is variable j. The
// grid reports whole rows selected with -1 as the first column and whole
// columns selected with -1 as the first row.

inline constexpr int EditorHeaderRows = 2;
// The first case row.
inline constexpr int EditorFirstCaseRow = EditorHeaderRows + 1;

struct TSheetBlock
{
    int FirstCol = 0;
    int FirstRow = 0;
    int LastCol = 0;
    int LastRow = 0;

    friend bool operator==(const TSheetBlock &, const TSheetBlock &) = default;
};

// The block a command works on: the selection when there is one (whole rows:
// columns 1 .. ColCount; whole columns: rows 1 .. SheetRowCount), else the
// active cell alone.
TSheetBlock CommandBlock(const std::optional<TSheetBlock> &Selection, int ActiveCol, int ActiveRow, int ColCount,
                         int SheetRowCount);

// The rows and variables a copy takes, as the data set's CopyToClipboard
// wants them: the type row is never copied, so a block from the top starts at
// the names (row 0).
struct TCopyRange
{
    int FirstVar = 0;
    int LastVar = 0;
    std::int32_t FirstRow = 0;
    std::int32_t LastRow = 0;

    friend bool operator==(const TCopyRange &, const TCopyRange &) = default;
};
TCopyRange CopyRangeOf(const TSheetBlock &Block);

// The cell a paste starts at: the selection's first cell (-1 taken as 1) or
// the active cell; a start in the type row moves to the name row.
struct TSheetCell
{
    int Col = 0;
    int Row = 0;

    friend bool operator==(const TSheetCell &, const TSheetCell &) = default;
};
TSheetCell PasteStartOf(const std::optional<TSheetBlock> &Selection, int ActiveCol, int ActiveRow);

// A run of rows or columns to insert or delete: Start and Count (Count 0:
// nothing to do). 64-bit, because the dialog's count reaches 2,000,000,000
// and a sum with it must not wrap.
struct TRowColRun
{
    std::int64_t Start = 0;
    std::int64_t Count = 0;

    bool IsEmpty() const { return Count <= 0; }
    friend bool operator==(const TRowColRun &, const TRowColRun &) = default;
};

// Rows First..Last to insert: a header row is raised to the first case row,
// a row beyond the row after the last case is lowered to it, so inserting
// below the data adds empty cases from just after the last case down to Last.
TRowColRun InsertRowsRun(std::int64_t First, std::int64_t Last, std::int32_t CaseCount);
// Rows First..Last to delete: a header row is raised to the first case row.
// Only the rows that hold cases count, so a run below the data deletes
// nothing (and nothing is recorded for it).
TRowColRun DeleteRowsRun(std::int64_t First, std::int64_t Last, std::int32_t CaseCount);
// Columns First..Last to insert (anywhere up to just after the last variable).
TRowColRun InsertColumnsRun(std::int64_t First, std::int64_t Last, int VarCount);
// Columns First..Last to delete, limited to the variables that exist.
TRowColRun DeleteColumnsRun(std::int64_t First, std::int64_t Last, int VarCount);

// The insert and delete dialog's choice turned into sheet rows or columns
// First..Last (before the adjustments above).
struct TInsDelChoice
{
    bool Delete = false;
    bool Columns = false;
    bool AtEnd = false;
    std::int64_t Count = 1;
};
struct TSheetSpan
{
    std::int64_t First = 0;
    std::int64_t Last = 0;

    friend bool operator==(const TSheetSpan &, const TSheetSpan &) = default;
};
// At the cursor: active .. active + Count - 1. At the end: columns after (or
// the last Count of) the last variable; rows after the last sheet row when
// inserting, and the last Count cases when deleting. Deleting counts back
// from the last case's row, not from the sheet's last row: the sheet shows
// at least 20 case rows, and counting back from below the data would delete
// nothing.
TSheetSpan InsDelSpan(const TInsDelChoice &Choice, int ActiveCol, int ActiveRow, int VarCount,
                      std::int32_t CaseCount, int SheetRowCount);

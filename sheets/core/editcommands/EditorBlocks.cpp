#include "editcommands/EditorBlocks.h"

#include <algorithm>

TSheetBlock CommandBlock(const std::optional<TSheetBlock> &Selection, int ActiveCol, int ActiveRow, int ColCount,
                         int SheetRowCount)
{
    if (!Selection)
        return {ActiveCol, ActiveRow, ActiveCol, ActiveRow};
    TSheetBlock b = *Selection;
    if (b.FirstCol == -1) {
        b.FirstCol = 1;
        b.LastCol = ColCount;
    }
    if (b.FirstRow == -1) {
        b.FirstRow = 1;
        b.LastRow = SheetRowCount;
    }
    return b;
}

TCopyRange CopyRangeOf(const TSheetBlock &Block)
{
    const int firstRow = Block.FirstRow == 1 ? 2 : Block.FirstRow;
    return {Block.FirstCol, Block.LastCol, firstRow - EditorHeaderRows, Block.LastRow - EditorHeaderRows};
}

TSheetCell PasteStartOf(const std::optional<TSheetBlock> &Selection, int ActiveCol, int ActiveRow)
{
    TSheetCell c{ActiveCol, ActiveRow};
    if (Selection) {
        c.Col = Selection->FirstCol == -1 ? 1 : Selection->FirstCol;
        c.Row = Selection->FirstRow == -1 ? 1 : Selection->FirstRow;
    }
    if (c.Row == 1)
        c.Row = 2;
    return c;
}

TRowColRun InsertRowsRun(std::int64_t First, std::int64_t Last, std::int32_t CaseCount)
{
    First = std::max<std::int64_t>(First, EditorFirstCaseRow);
    First = std::min<std::int64_t>(First, std::int64_t(CaseCount) + EditorFirstCaseRow);
    if (Last < First)
        return {};
    return {First, Last - First + 1};
}

TRowColRun DeleteRowsRun(std::int64_t First, std::int64_t Last, std::int32_t CaseCount)
{
    First = std::max<std::int64_t>(First, EditorFirstCaseRow);
    Last = std::min<std::int64_t>(Last, std::int64_t(CaseCount) + EditorHeaderRows);
    if (Last < First)
        return {};
    return {First, Last - First + 1};
}

TRowColRun InsertColumnsRun(std::int64_t First, std::int64_t Last, int VarCount)
{
    if (Last < First)
        return {};
    const std::int64_t count = Last - First + 1;
    First = std::clamp<std::int64_t>(First, 1, std::int64_t(VarCount) + 1);
    return {First, count};
}

TRowColRun DeleteColumnsRun(std::int64_t First, std::int64_t Last, int VarCount)
{
    First = std::max<std::int64_t>(First, 1);
    Last = std::min<std::int64_t>(Last, VarCount);
    if (Last < First)
        return {};
    return {First, Last - First + 1};
}

TSheetSpan InsDelSpan(const TInsDelChoice &Choice, int ActiveCol, int ActiveRow, int VarCount,
                      std::int32_t CaseCount, int SheetRowCount)
{
    const std::int64_t n = Choice.Count;
    if (!Choice.AtEnd) {
        const std::int64_t active = Choice.Columns ? ActiveCol : ActiveRow;
        return {active, active + n - 1};
    }
    if (Choice.Columns) {
        if (Choice.Delete)
            return {std::int64_t(VarCount) - n + 1, VarCount};
        return {std::int64_t(VarCount) + 1, std::int64_t(VarCount) + n};
    }
    if (Choice.Delete) {
        const std::int64_t lastCaseRow = std::int64_t(CaseCount) + EditorHeaderRows;
        return {lastCaseRow - n + 1, lastCaseRow};
    }
    return {std::int64_t(SheetRowCount) + 1, std::int64_t(SheetRowCount) + n};
}

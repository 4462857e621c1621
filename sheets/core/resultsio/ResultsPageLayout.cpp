#include "resultsio/ResultsPageLayout.h"

#include "cells/SheetCellTypes.h"
#include "grid/SheetModel.h"

#include <algorithm>

namespace {

constexpr int kNewPageSize = 20;
constexpr int kLabelLength = 255;
constexpr int kMeasuredCols = 100;
constexpr int kMeasuredRows = 300;
constexpr double kWidthMargin = 1.25;

} // namespace

void InitResultsPageSheet(TSheetModel &Sheet, int Decimals)
{
    Sheet.BeginUpdate();
    Sheet.SetMaxCols(kNewPageSize);
    Sheet.SetMaxRows(kNewPageSize);
    Sheet.SetCellTypeRange(kSheetAll, kSheetAll, kSheetAll, kSheetAll, NumberCellType(Decimals));
    Sheet.SetCellTypeRange(1, kSheetAll, 1, kSheetAll, EditCellType(0, kLabelLength));
    Sheet.SetAllowCellOverflow(true);
    Sheet.SetProcessTab(true);
    Sheet.SetLockRange(kSheetAll, kSheetAll, kSheetAll, kSheetAll, true);
    Sheet.EndUpdate();
}

double ResultsBestColWidth(const TSheetModel &Sheet, bool SkipNumbers)
{
    double widest = Sheet.ColWidth(2) / kWidthMargin;
    const int lastCol = std::min(Sheet.MaxCols(), kMeasuredCols);
    const int lastRow = std::min(Sheet.MaxRows(), kMeasuredRows);
    Sheet.ForEachShownCell(TCellRange{2, 1, lastCol, lastRow}, [&](int col, int row, const QString &) {
        if (SkipNumbers && row > 1 && Sheet.CellType(col, row).Kind == TCellKind::Number)
            return;
        widest = std::max(widest, Sheet.MaxTextCellSize(col, row).width());
    });
    const double half = Sheet.PixelsToColWidth(Sheet.ClientSize().width()) / 2;
    return std::min(widest * kWidthMargin, half);
}

double ResultsRowHeaderWidth(long long Rows)
{
    static constexpr struct
    {
        long long Above;
        double Width;
    } kSteps[] = {{999999999LL, 12}, {99999999LL, 11}, {9999999LL, 10}, {999999LL, 9},
                  {99999LL, 8},      {9999LL, 7},      {999LL, 6}};
    for (const auto &step : kSteps)
        if (Rows > step.Above)
            return step.Width;
    return 0;
}

void RetypeResultCells(TSheetModel &Sheet, int Decimals, bool ShowSeconds)
{
    const auto entries = Sheet.TypeLayer().Entries();
    Sheet.BeginUpdate();
    for (const auto &entry : entries) {
        TCellType type = entry.Value;
        if (type.Kind == TCellKind::Number)
            type.Decimals = Decimals;
        else if (type.Kind == TCellKind::Time)
            type.ShowSeconds = ShowSeconds;
        const TCellRange &r = entry.Range;
        Sheet.SetCellTypeRange(r.Col1, r.Row1, r.Col2, r.Row2, type);
    }
    Sheet.EndUpdate();
}

/*
 * Keeps one sheet model as a page without a window and works out its column widths. The
 * constructor fixes the layout, writers then move the output row, and the width methods measure
 * what was written, so they belong at the end of a page.
 */
#include "writers/ResultsPage.h"

#include "cells/SheetCellTypes.h"

#include <algorithm>

namespace {

constexpr int kNewPageSize = 20;
constexpr int kMeasuredCols = 100;
constexpr int kMeasuredRows = 300;
constexpr double kWidthMargin = 1.25;

} // namespace

TStandaloneResultsPage::TStandaloneResultsPage(int Decimals, bool ShowSeconds)
    : m_decimals(Decimals)
    , m_showSeconds(ShowSeconds)
{
    m_sheet.SetMaxCols(kNewPageSize);
    m_sheet.SetMaxRows(kNewPageSize);
    m_sheet.SetCellTypeRange(-1, -1, -1, -1, NumberCellType(Decimals));
    // Has to follow the whole-sheet call, which would otherwise overwrite the text type of column
    // 1.
    m_sheet.SetCellTypeRange(1, -1, 1, -1, EditCellType(0, 255));
    m_sheet.SetAllowCellOverflow(true);
    m_sheet.SetLockRange(-1, -1, -1, -1, true);
}

void TStandaloneResultsPage::SetColWidth(double Width)
{
    const int last = m_sheet.MaxCols();
    for (int col = 2; col <= last; ++col)
        m_sheet.SetColWidth(col, Width);
}

void TStandaloneResultsPage::SetFirstColWidth(double Width)
{
    m_sheet.SetColWidth(1, Width);
}

double TStandaloneResultsPage::GetBestColWidth(bool SkipNumbers)
{
    // Cancels the margin applied below: a width of 10 starts at 8 and comes back as 10, so only
    // the half-sheet limit can narrow the columns.
    double widest = m_sheet.ColWidth(2) / kWidthMargin;
    const int lastCol = std::min(m_sheet.MaxCols(), kMeasuredCols);
    const int lastRow = std::min(m_sheet.MaxRows(), kMeasuredRows);
    m_sheet.ForEachShownCell(
        TCellRange{2, 1, lastCol, lastRow}, [&](int col, int row, const QString &) {
            if (SkipNumbers && row > 1 && m_sheet.CellType(col, row).Kind == TCellKind::Number)
                return;
            widest = std::max(widest, m_sheet.MaxTextCellSize(col, row).width());
        });
    const double half = m_sheet.PixelsToColWidth(m_sheet.ClientSize().width()) / 2;
    return std::min(widest * kWidthMargin, half);
}

void TStandaloneResultsPage::SetRowHeaderWidth()
{
    static constexpr struct
    {
        long long Above;
        double Width;
    } kSteps[] = {{999999999LL, 12}, {99999999LL, 11}, {9999999LL, 10}, {999999LL, 9},
                  {99999LL, 8},      {9999LL, 7},      {999LL, 6}};
    const long long rows = m_sheet.MaxRows();
    // The first step exceeded wins: 1200 rows give width 6. Up to 999 rows the width stays
    // unchanged.
    for (const auto &step : kSteps) {
        if (rows > step.Above) {
            m_sheet.SetColWidth(0, step.Width);
            return;
        }
    }
}

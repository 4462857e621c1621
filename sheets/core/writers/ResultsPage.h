#pragma once

#include "writers/ResultsOutput.h"

#include "grid/SheetModel.h"

// A results page without a window: one sheet model laid out as a new page of
// the results window (20 columns and rows, number cells, column 1 text cells,
// cell overflow, locked), with its own output row and column sizing. The
// writers' tests and benchmarks write into it; the results window uses its
// own pages.
class TStandaloneResultsPage : public TResultsPageHost
{
public:
    explicit TStandaloneResultsPage(int Decimals = 3, bool ShowSeconds = false);

    TSheetModel &PageSheet() override { return m_sheet; }
    int GetOutputRow() override { return m_outputRow; }
    void SetOutputRow(int Row) override { m_outputRow = Row; }
    void SetChanged() override { m_changed = true; }
    int Decimals() override { return m_decimals; }
    bool ShowSeconds() override { return m_showSeconds; }
    void SetColWidth(double Width) override;
    void SetFirstColWidth(double Width) override;
    // Over columns 2 to 100 and rows 1 to 300: the widest text, from the
    // width of column 2 / 1.25 up; times 1.25, at most half the sheet's width.
    double GetBestColWidth(bool SkipNumbers) override;
    void SetRowHeaderWidth() override;

    bool Changed() const { return m_changed; }
    void SetDecimals(int Decimals) { m_decimals = Decimals; }
    void SetShowSeconds(bool On) { m_showSeconds = On; }

private:
    TSheetModel m_sheet;
    int m_outputRow = 1;
    bool m_changed = false;
    int m_decimals;
    bool m_showSeconds;
};

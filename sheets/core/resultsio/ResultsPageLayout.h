#pragma once

class TSheetModel;

// Layout of a results page's sheet, shared by the results window and the
// pages written without one.

// Sets up a new page's sheet: 20 columns and 20 rows, every cell a number
// cell with Decimals, column 1 text cells (255 characters, left-aligned),
// cell overflow allowed, every cell locked (results are read-only).
void InitResultsPageSheet(TSheetModel &Sheet, int Decimals);

// The data-column width that fits the page: over columns 2 to 100 and rows 1
// to 300 the widest cell text, starting from the width of column 2 / 1.25;
// SkipNumbers leaves number cells below row 1 unmeasured. 1.25 times that,
// but at most half the sheet's width in column units.
double ResultsBestColWidth(const TSheetModel &Sheet, bool SkipNumbers);

// The row-header width for a page of Rows rows: 6 above 999 rows, 7 above
// 9,999, and so on to 12 above 999,999,999; 0 (keep the width) for fewer.
double ResultsRowHeaderWidth(long long Rows);

// Number cells again with Decimals and time cells again with ShowSeconds,
// after the window's decimals or seconds setting changed. Every type write of
// the sheet is replayed in its order, so the cells keep their kinds.
void RetypeResultCells(TSheetModel &Sheet, int Decimals, bool ShowSeconds);

#pragma once

#include "grid/SheetTypes.h"

#include <QList>

// The rules of merged cells (spans), shared by the sheet, which keeps its
// spans by them, and by the reader of sheet files, which refuses a file whose
// spans break them.

// Whether the block can be a span of a sheet with maxCols columns and maxRows
// rows: data cells only (no header row or column), inside the sheet, at least
// two cells.
bool IsValidCellSpan(const TCellRange &span, int maxCols, int maxRows);

// Whether two of the blocks share a cell; n log n, so that the spans of a
// file can be checked however many it holds.
bool CellSpansOverlap(const QList<TCellRange> &spans);

// The span cut to the first maxCols columns and maxRows rows; empty when less
// than two cells of it remain.
TCellRange FitCellSpan(const TCellRange &span, int maxCols, int maxRows);

#pragma once

#include "grid/SheetTypes.h"

#include <QStringList>

// The cell kinds of the sheet windows, as one value each; the windows apply
// them to a cell or a block (SetCellType, SetCellTypeRange) and the result
// pages type their cells with the same values.

// Text cells. Style: low two bits the alignment (0 left, 1 centre, 2 right);
// the windows add 0x80 (automatic horizontal scrolling of the edit), which
// changes nothing here.
TCellType EditCellType(int style, int maxLength);
// Numbers shown with decimals, accepted from -1e306 to 1e306.
TCellType NumberCellType(int decimals);
// Whole counts 0 .. 2147483647 (the frequency column).
TCellType CountCellType();
// A drop-down whose first item is empty, followed by the items; editable
// accepts a text that is no item.
TCellType ComboCellType(const QStringList &items, bool editable);

#pragma once

#include <QFont>

class TSheetModel;

// Fonts and row heights of a sheet window's sheet. Both act on every row at
// once (one entry in the model), so a virtual sheet of two thousand million
// rows costs no more than a short one.

// The lowest row height the sheet windows set, in points.
constexpr double kMinSheetRowHeight = 6.0;

// A height below the minimum, or not a number, becomes the minimum.
double SheetRowHeight(double height);
// Every data row gets SheetRowHeight(height); returns the height set.
double SetSheetRowHeights(TSheetModel &model, double height);

// Every cell in cellFont, which also becomes the sheet's own font (the unit
// of its column widths); the header row and the header column in headerFont.
void ApplySheetFonts(TSheetModel &model, const QFont &cellFont, const QFont &headerFont);

#include "sheetform/SheetFonts.h"

#include "grid/SheetModel.h"

#include <cmath>

double SheetRowHeight(double height)
{
    return std::isnan(height) || height < kMinSheetRowHeight ? kMinSheetRowHeight : height;
}

double SetSheetRowHeights(TSheetModel &model, double height)
{
    const double h = SheetRowHeight(height);
    model.SetRowHeight(kSheetAll, h);
    return h;
}

void ApplySheetFonts(TSheetModel &model, const QFont &cellFont, const QFont &headerFont)
{
    model.SetDefaultFont(cellFont);
    model.SetFont(kSheetAll, kSheetAll, cellFont);
    model.SetFont(kSheetAll, 0, headerFont);
    model.SetFont(0, kSheetAll, headerFont);
}

/*
 * Fills a combo box with the symbol names and draws the symbol in front of each name. The item
 * index is cast straight to TSymbolKind, so SymbolNames has to keep the order of that enum.
 */
#include "dialogs/SymbolCombo.h"

#include "drawing/ChartNames.h"
#include "drawing/DrawHelpers.h"

TSymbolCombo::TSymbolCombo(QWidget *parent)
    : TStyleSampleCombo(parent)
{
    addItems(SymbolNames);
    setCurrentIndex(0);
}

int TSymbolCombo::RecordSample(TChartCanvas &Canvas, const TRect &R, int Index) const
{
    if (Index < 0 || Index >= SymbolKindCount)
        return -1;
    // The cell: the item less 1 pixel at top and bottom and 3 at the left, made square.
    TRect cell{R.Left + 3, R.Top + 1, 0, R.Bottom - 1};
    // An item from 0 to 20 in height gives a cell from 1 to 19, 18 pixels square.
    cell.Right = cell.Left + (cell.Bottom - cell.Top);
    const TColor brush = Canvas.Brush().Color;
    Canvas.SetPen(TCanvasPen{clBlack, psSolid, 0});
    Canvas.SetBrushColor(clBlack);
    DrawSymbol(Canvas, QPoint((cell.Left + cell.Right) / 2, (cell.Top + cell.Bottom) / 2), cell.Bottom - cell.Top,
               0, static_cast<TSymbolKind>(Index));
    Canvas.SetBrushColor(brush);
    return cell.Right + 6;
}

int TSymbolCombo::SampleWidth() const
{
    return ItemHeight() + 6;
}

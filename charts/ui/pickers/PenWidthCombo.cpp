/*
 * Offers pen widths by row, each one more than its row number, so that width 0 and no selection
 * (row -1) convert into each other.
 */
#include "pickers/PenWidthCombo.h"

namespace {

constexpr int PenWidthItems = 10;
constexpr int PenWidthTextLeft = 50;

} // namespace

Tpenwidthcombo::Tpenwidthcombo(QWidget *Parent) : TStyleSampleCombo(Parent)
{
    for (int width = 1; width <= PenWidthItems; ++width)
        addItem(QString::number(width));
    setCurrentIndex(-1);
}

int Tpenwidthcombo::GetPenWidth() const
{
    return currentIndex() + 1;
}

void Tpenwidthcombo::SetPenWidth(int W)
{
    // Width 4 selects row 3; 0 and 11 both give -1.
    setCurrentIndex(W >= 1 && W <= PenWidthItems ? W - 1 : -1);
}

int Tpenwidthcombo::RecordSample(TChartCanvas &Canvas, const TRect &R, int Index) const
{
    const TRect box{R.Left + 3, R.Top + 3, R.Left + 48, R.Bottom - 3};
    const int middle = (box.Top + box.Bottom) / 2;
    Canvas.SetPen(TCanvasPen{clBlack, psSolid, Index + 1});
    Canvas.MoveTo(box.Left + 5, middle);
    Canvas.LineTo(box.Right - 5, middle);
    FrameSampleBox(Canvas, box);
    return R.Left + PenWidthTextLeft;
}

int Tpenwidthcombo::SampleWidth() const
{
    return PenWidthTextLeft;
}

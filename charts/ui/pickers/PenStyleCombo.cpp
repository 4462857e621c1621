/*
 * Offers pen styles whose row number is the TPenStyle value, with psInsideFrame standing for no
 * selection in both the getter and the setter, so that an empty choice survives being read and set
 * again.
 */
#include "pickers/PenStyleCombo.h"

namespace {

const char *const PenStyleItems[] = {"Solid", "Dash", "Dot", "DashDot", "DashDotDot", "Clear"};
constexpr int PenStyleTextLeft = 50;

} // namespace

Tpenstylecombo::Tpenstylecombo(QWidget *Parent) : TStyleSampleCombo(Parent)
{
    for (const char *item : PenStyleItems)
        addItem(QString::fromLatin1(item));
    setCurrentIndex(-1);
}

TPenStyle Tpenstylecombo::GetPenStyle() const
{
    return currentIndex() < 0 ? psInsideFrame : static_cast<TPenStyle>(currentIndex());
}

void Tpenstylecombo::SetPenStyle(int S)
{
    if (S >= psSolid && S <= psClear)
        setCurrentIndex(S);
    else if (S == psInsideFrame)
        setCurrentIndex(-1);
}

int Tpenstylecombo::RecordSample(TChartCanvas &Canvas, const TRect &R, int Index) const
{
    const TRect box{R.Left + 3, R.Top + 3, R.Left + 48, R.Bottom - 3};
    const int middle = (box.Top + box.Bottom) / 2;
    Canvas.SetPen(TCanvasPen{clBlack, static_cast<TPenStyle>(Index), 1});
    Canvas.MoveTo(box.Left, middle);
    Canvas.LineTo(box.Right, middle);
    // Framed after the line, because framing replaces the style's pen with a solid black one.
    FrameSampleBox(Canvas, box);
    // With R.Left at 0 the box ends at 48 and DrawItem writes the name from 50 + 2 = 52.
    return R.Left + PenStyleTextLeft;
}

int Tpenstylecombo::SampleWidth() const
{
    return PenStyleTextLeft;
}

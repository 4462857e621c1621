/*
 * Lists the brush patterns so that the row number is the TBrushStyle value, which lets the getter
 * and setter convert without a lookup. RecordSample records both the pattern box and the name, so
 * the base class adds no text.
 */
#include "pickers/BrushStyleCombo.h"

namespace {

constexpr int BrushTextOffset = 45;

} // namespace

// Rows are matched to TBrushStyle by position alone, so reordering these names would label the
// patterns wrongly.
const QStringList BrushPatternNames = {
    QStringLiteral("Solid"),          QStringLiteral("Clear"),         QStringLiteral("Horizontal"),
    QStringLiteral("Vertical"),       QStringLiteral("Diagonal Right"), QStringLiteral("Diagonal Left"),
    QStringLiteral("Cross"),          QStringLiteral("DiagCross"),
};

Tbrushstylecombo::Tbrushstylecombo(QWidget *Parent) : TStyleSampleCombo(Parent)
{
    addItems(BrushPatternNames);
    setCurrentIndex(-1);
}

TBrushStyle Tbrushstylecombo::GetBrushStyle() const
{
    return currentIndex() < 0 ? bsSolid : static_cast<TBrushStyle>(currentIndex());
}

void Tbrushstylecombo::SetBrushStyle(int S)
{
    if (S >= bsSolid && S <= bsDiagCross)
        setCurrentIndex(S);
}

int Tbrushstylecombo::RecordSample(TChartCanvas &Canvas, const TRect &R, int Index) const
{
    const TRect box{R.Left + 3, R.Top + 1, R.Left + 43, R.Bottom - 1};
    Canvas.SetPen(TCanvasPen{clBlack, psSolid, 1});
    Canvas.SetBrush(TCanvasBrush{clBlack, static_cast<TBrushStyle>(Index)});
    Canvas.Rectangle(box);
    // The name comes from the fixed list, whatever the item says.
    Canvas.SetBrushStyle(bsClear);
    Canvas.SetTextAlign(taLeft | taTop);
    Canvas.TextOut(box.Left + BrushTextOffset, box.Top, BrushPatternNames.value(Index));
    FrameSampleBox(Canvas, box);
    return -1;
}

int Tbrushstylecombo::SampleWidth() const
{
    // The name starts this far from the row's left edge: 3 pixels to the box, then 45, which makes
    // 48.
    return 3 + BrushTextOffset;
}

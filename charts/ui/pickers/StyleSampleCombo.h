#pragma once

#include "drawing/ChartCanvas.h"

#include <QComboBox>

class QPainter;

// A combo box whose items are drawn with a sample: a fixed item height, the
// sample recorded on a chart canvas and drawn by the QPainter player, in the
// open list and in the closed box alike. Not editable.
class TStyleSampleCombo : public QComboBox
{
    Q_OBJECT

public:
    explicit TStyleSampleCombo(QWidget *Parent = nullptr);

    // Draws item Index in R (painter coordinates): R filled with the list's
    // background (highlighted when Selected), the sample, then the item text.
    void DrawItem(QPainter &Painter, const QRect &R, int Index, bool Selected) const;
    // The height of every item, in pixels.
    int ItemHeight() const;
    // The width item Index needs, in pixels.
    int ItemWidth(int Index) const;

protected:
    // Records the sample of item Index for the item rectangle R (0, 0, width,
    // height) on Canvas, whose brush is the item's background and whose font
    // is the control's in the item's text colour. Gives the left edge of the
    // item text that the item drawing adds, or -1 when the sample draws its
    // own text.
    virtual int RecordSample(TChartCanvas &Canvas, const TRect &R, int Index) const = 0;
    // The width of the sample and its gap before the text.
    virtual int SampleWidth() const = 0;

    void paintEvent(QPaintEvent *Event) override;
};

// A box of an item's sample framed by a black line (no fill).
void FrameSampleBox(TChartCanvas &Canvas, const TRect &Box);

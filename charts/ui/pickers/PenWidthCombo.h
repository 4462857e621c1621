#pragma once

#include "pickers/StyleSampleCombo.h"

// Chooses a pen width of 1 to 10 pixels; item i is width i + 1, drawn as a
// line of that width. The control fills its own list when it is made and
// starts with nothing selected.
class Tpenwidthcombo : public TStyleSampleCombo
{
    Q_OBJECT

public:
    explicit Tpenwidthcombo(QWidget *Parent = nullptr);

    // The selected width; 0 when nothing is selected.
    int GetPenWidth() const;
    // Selects width W; a width without an item clears the selection.
    void SetPenWidth(int W);

protected:
    int RecordSample(TChartCanvas &Canvas, const TRect &R, int Index) const override;
    int SampleWidth() const override;
};

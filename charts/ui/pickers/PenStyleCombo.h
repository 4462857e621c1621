#pragma once

#include "pickers/StyleSampleCombo.h"

// Chooses a pen style; item i is TPenStyle i (solid to clear), each drawn as
// a line of that style. The control fills its own list when it is made and
// starts with nothing selected.
class Tpenstylecombo : public TStyleSampleCombo
{
    Q_OBJECT

public:
    explicit Tpenstylecombo(QWidget *Parent = nullptr);

    // The selected style; psInsideFrame, the value that clears the
    // selection, when nothing is selected.
    TPenStyle GetPenStyle() const;
    // Selects style S (psSolid .. psClear); psInsideFrame clears the
    // selection (it has no item); other values are ignored.
    void SetPenStyle(int S);

protected:
    int RecordSample(TChartCanvas &Canvas, const TRect &R, int Index) const override;
    int SampleWidth() const override;
};

#pragma once

#include "pickers/StyleSampleCombo.h"

// Chooses one of the twelve point symbols; each item shows the symbol in a
// square cell followed by its name.
class TSymbolCombo : public TStyleSampleCombo
{
    Q_OBJECT
public:
    explicit TSymbolCombo(QWidget *parent = nullptr);

protected:
    int RecordSample(TChartCanvas &Canvas, const TRect &R, int Index) const override;
    int SampleWidth() const override;
};

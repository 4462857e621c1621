#pragma once

#include "pickers/StyleSampleCombo.h"

#include <QStringList>

// The names of the brush patterns, in the order of TBrushStyle.
extern const QStringList BrushPatternNames;

// Chooses a brush pattern; item i is TBrushStyle i, drawn as a box filled
// with the pattern in black beside the pattern's name. The control fills its
// own list when it is made and starts with nothing selected.
class Tbrushstylecombo : public TStyleSampleCombo
{
    Q_OBJECT

public:
    explicit Tbrushstylecombo(QWidget *Parent = nullptr);

    // The selected pattern; bsSolid, the dialogs' default pattern, when
    // nothing is selected.
    TBrushStyle GetBrushStyle() const;
    // Selects pattern S (bsSolid .. bsDiagCross); other values are ignored.
    void SetBrushStyle(int S);

protected:
    int RecordSample(TChartCanvas &Canvas, const TRect &R, int Index) const override;
    int SampleWidth() const override;
};

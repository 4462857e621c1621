#pragma once

#include "dialogs/BaseNewGrDialog.h"

class TRadioGroup;

// "Distribution Plots": a sample against the uniform or the von Mises distribution.
class TDistGrDialog : public TBaseNewGrDialog
{
    Q_OBJECT
public:
    static constexpr int MainPageHelp = 606;
    static constexpr int AxesPageHelp = 6061;

    explicit TDistGrDialog(QWidget *parent = nullptr);

    TDistGraphOptions Options() const;

    TRadioGroup *DistType, *ExtAxesBox;
    QCheckBox *SubgrSinglePlot;
    QComboBox *NumGridLines, *DeciPlacesX, *DeciPlacesY;
    QSpinBox *XLabRot, *YLabRot;

    void DistTypeClick();

protected:
    void FormShow() override;
    void GroupOptClick() override;
};

#pragma once

#include "dialogs/Hist2Dialog.h"

// "Circular-Linear Plot": a circular variable against a linear one as
// points, arrows, bars or wedges.
class TTwoVarVectDialog : public THist2Dialog
{
    Q_OBJECT
public:
    static constexpr int MainPageHelp = 279000;
    static constexpr int OptPageHelp = 279001;

    explicit TTwoVarVectDialog(QWidget *parent = nullptr);

    TCircLinGraphOptions Options() const;

    QRadioButton *ScatterBtn, *ArrowBtn, *BarBtn, *WedgeBtn;
    QCheckBox *SubgrSinglePlot, *SDEllipse;

protected:
    void FormShow() override;
};

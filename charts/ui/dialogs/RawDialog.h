#pragma once

#include "dialogs/HistDialog.h"

// "Raw data plots": every case drawn as a point on the circle, from the
// margin inwards or outwards or from the centre outwards.
class TRawDialog : public THistDialog
{
    Q_OBJECT
public:
    static constexpr int MainPageHelp = 288000;

    explicit TRawDialog(QWidget *parent = nullptr);

    TRawGraphOptions Options() const;

    QLabel *ArrangedLabel;
    QRadioButton *RawMarginIn, *RawMarginOut, *RawCenterOut;
    QCheckBox *Stacked;
};

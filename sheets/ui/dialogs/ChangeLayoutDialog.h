#pragma once

#include "dialogrules/LayoutDialogRules.h"
#include "interaction/BaseDialog.h"

class QLabel;
class QRadioButton;

// "Change data layout": the layout changes the data allow, the most fitting
// one preselected.
class TChangeLayoutDlg : public TBaseRBDialog
{
    Q_OBJECT
public:
    explicit TChangeLayoutDlg(QWidget *parent = nullptr);

    TLayoutChoice Chosen() const;

    QRadioButton *Consol;
    QRadioButton *Unconsol;
    QRadioButton *RawToFreq;
    QRadioButton *FreqToRaw;
    QLabel *FuncDesc;

protected:
    void FormShow() override;
};

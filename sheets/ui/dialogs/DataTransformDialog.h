#pragma once

#include "interaction/BaseDialog.h"

class QCheckBox;
class QComboBox;
class QRadioButton;

// "Transform Data": one variable or all, and the transform; "Use Log(X+1)"
// is kept as "Log1_Checked".
class TDataTransformDialog : public TBaseRBDialog
{
    Q_OBJECT
public:
    explicit TDataTransformDialog(QWidget *parent = nullptr);

    // The variable chosen when the dialog opens, from 1.
    void SetVarIndex(int VarIndex) { m_varIndex = VarIndex; }
    // 1 radians to degrees, 2 log base 10, 3 log base e, 4 standardize,
    // 5 square root, 0 none.
    int GetTransformKind() const;
    // -1 for all variables, else the chosen variable's index from 1.
    int GetVariableIndex() const;
    bool AddOne() const;

    QComboBox *ChVar;
    QRadioButton *Radians;
    QRadioButton *Log10;
    QRadioButton *Loge;
    QRadioButton *Standard;
    QRadioButton *Sqrt;
    QCheckBox *Log1;

protected:
    void FormShow() override;

private:
    void ChVarChange();

    int m_varIndex = 1;
    bool m_showing = false;
};

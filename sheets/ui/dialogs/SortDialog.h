#pragma once

#include "interaction/BaseDialog.h"

class QCheckBox;
class QComboBox;

// "Sort Data": the first and an optional second sort variable, each with its
// own direction.
class TSortDialog : public TBaseRBDialog
{
    Q_OBJECT
public:
    explicit TSortDialog(QWidget *parent = nullptr);

    // The variable chosen first when the dialog opens, from 1.
    void SetVarIndex(int VarIndex) { m_firstVar = VarIndex; }
    // After OK: the first sort variable from 1; the second from 1, 0 for none.
    int FirstVar() const { return m_firstVar; }
    int SecondVar() const { return m_secondVar; }
    bool Reversed1() const;
    bool Reversed2() const;

    QComboBox *cbSortVar1;
    QComboBox *cbSortVar2;
    QCheckBox *Reverse1;
    QCheckBox *Reverse2;

protected:
    void FormShow() override;
    void FormClose() override;

private:
    int m_firstVar = 1;
    int m_secondVar = 0;
};

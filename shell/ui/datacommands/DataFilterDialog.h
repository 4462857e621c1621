#pragma once

#include "datacommands/FilterRules.h"
#include "interaction/BaseDialog.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class TRadioGroup;
class TVex2Dat;
class TVexVariable;

// "Set Data Filtering": on or off, the variable, the comparison and the value,
// which must be valid for the variable's type before OK closes the dialog.
class TDataFilterDialog : public TBaseBBDialog
{
    Q_OBJECT
public:
    // Data: the data set whose variables are listed (not owned).
    explicit TDataFilterDialog(TVex2Dat &Data, QWidget *parent = nullptr);

    void SetChoice(const TFilterChoice &Choice);
    TFilterChoice Choice() const;

    QRadioButton *NoFilter;
    QRadioButton *FilterData;
    QComboBox *FilterVar;
    QLabel *FilterVarLabel;
    TRadioGroup *CompType;
    QLineEdit *Value;
    QLabel *ValueLab;

    void NoFilterClick();
    void CompTypeIsEnabled();

protected:
    void FormShow() override;
    bool FormCloseQuery() override;

private:
    TVexVariable *chosenVariable() const;

    TVex2Dat &m_data;
};

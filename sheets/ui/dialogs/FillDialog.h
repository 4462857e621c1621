#pragma once

#include "dialogrules/FillDialogRules.h"
#include "interaction/BaseDialog.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QSpinBox;
class TRadioGroup;

// "Fill Variable With Data": the variable, the rows, the fill type and its
// values. Closing with OK checks the values (the dialog stays open with a
// message and the offending box focused until they pass) and hands back the
// fill request.
class TFillDialog : public TBaseRBDialog
{
    Q_OBJECT
public:
    explicit TFillDialog(QWidget *parent = nullptr);

    // Presets of the caller, before the dialog is shown. VarIndex from 1.
    void SetVarIndex(int VarIndex) { m_varIndex = VarIndex; }
    int VarIndex() const { return m_varIndex; }
    // A preset row is shown as given, whatever its value.
    void PresetStartRow(std::int32_t Row) { m_presets.StartRow = Row; }
    void PresetNumRows(std::int32_t Rows) { m_presets.NumRows = Rows; }
    // The request of a dialog closed with OK.
    const TFillDataParams &Params() const { return m_params; }

    TFillChoice Choice() const;
    // The type of the chosen variable (0 without one).
    int ChosenVarType() const;

    QComboBox *FillVar;
    QSpinBox *StartRow;
    QSpinBox *NumRows;
    QLineEdit *StartVal;
    QLineEdit *IncrVal;
    QLabel *StartLab;
    QLabel *IncrLab;
    QRadioButton *FillIdent;
    QRadioButton *FillIncr;
    QRadioButton *FillRand;
    QRadioButton *FillVMRand;
    QRadioButton *FillDate;
    TRadioGroup *DateFill;

protected:
    void FormShow() override;
    bool FormCloseQuery() override;
    void FormClose() override;

private:
    void FillTypeClick();
    void FillVarChange();
    QRadioButton *ButtonOf(TFillChoice Choice) const;

    int m_varIndex = 1;
    TFillRowPresets m_presets;
    TFillDataParams m_params;
    bool m_showing = false;
};

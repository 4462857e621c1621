#pragma once

#include "interaction/BaseDialog.h"

#include <functional>
#include <optional>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TRadioGroup;
class TVexVariable;

// "Change Variable Type": the variable, its new type, its grouping and, for
// lunar variables, the time-zone offset in hours.
class TChangeVarType : public TBaseRBDialog
{
    Q_OBJECT
public:
    explicit TChangeVarType(QWidget *parent = nullptr);

    // The variable, from 1 (preset by the caller, followed by the list).
    void SetVarIndex(int VarIndex) { m_varIndex = VarIndex; }
    int VarIndex() const { return m_varIndex; }
    // The chosen type code, and whether it differs from the chosen variable's type.
    int GetNewType(bool &Changed) const;
    bool Grouped() const;
    bool CreateNewVariable() const;
    double GroupWidth() const;
    // The offset box in minutes, rounded.
    int TimeZoneMinutes() const;

    QComboBox *ChVar;
    TRadioGroup *BasicVarType;
    QCheckBox *DataGrouped;
    QDoubleSpinBox *GrpWidth;
    QLabel *GroupsLabel;
    QCheckBox *CreateNew;
    QLineEdit *TZEdit;
    QPushButton *TZButton;
    QLabel *TZLabel;

    // Shows the zone chooser; tests replace it (nullopt: cancelled, else the
    // chosen zone's minutes east of UTC).
    std::function<std::optional<int>()> ChooseZone;

protected:
    void FormShow() override;

private:
    TVexVariable *Variable() const;
    void SetDataGrouped();
    void ChVarChange();
    void BasicVarTypeClick();
    void DataGroupedClick();
    void TZEditClickBtn();

    int m_varIndex = 1;
    int m_openTypeItem = -1;
    bool m_showing = false;
};

#pragma once

#include "interaction/BaseDialog.h"

class QCheckBox;
class QDoubleSpinBox;
class QLabel;

// "Confirm Grouped Data": asked by the blank-row removal for a circular
// variable whose values look grouped; the caller presets the width.
class TDataGroupedDlg : public TBaseBBDialog
{
    Q_OBJECT
public:
    explicit TDataGroupedDlg(QWidget *parent = nullptr);

    void SetVariableName(const QString &Name) { m_variableName = Name; }

    // The question naming the variable.
    static QString QuestionText(const QString &VariableName);

    QLabel *Label1;
    QDoubleSpinBox *GrpWidth;
    QCheckBox *Grouped;

protected:
    void FormShow() override;

private:
    QString m_variableName;
};

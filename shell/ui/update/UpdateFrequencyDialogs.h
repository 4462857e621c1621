#pragma once

#include "interaction/BaseDialog.h"

class QLabel;
class QPushButton;
class TRadioGroup;

// The question before the first scheduled update check, with the frequency
// of later checks.
class TAskCheckUpdateDialog : public TBaseDialog
{
    Q_OBJECT
public:
    explicit TAskCheckUpdateDialog(QWidget *parent = nullptr);

    QString AppName;
    QLabel *Label1 = nullptr;
    TRadioGroup *CheckFreq = nullptr;
    QPushButton *YesButton = nullptr; // result mrYes
    QPushButton *NoButton = nullptr;  // result mrNo

protected:
    void FormCreate() override;
    void FormShow() override;
};

// The frequency of the scheduled update checks.
class TCheckUpdateOptsDialog : public TBaseDialog
{
    Q_OBJECT
public:
    explicit TCheckUpdateOptsDialog(QWidget *parent = nullptr);

    QString AppName;
    TRadioGroup *CheckFreq = nullptr;
    QPushButton *OKBtn = nullptr;
    QPushButton *CancelBtn = nullptr;

protected:
    void FormCreate() override;
    void FormShow() override;
};

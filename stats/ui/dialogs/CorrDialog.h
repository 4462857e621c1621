#pragma once

#include "dialogs/BaseNewSelDialog.h"
#include "selection/AnalysisChoices.h"

class QCheckBox;
class QRadioButton;

// "Correlations": circular-circular or circular-linear correlations of two
// or more variables.
class TCorrDialog : public TBaseNewSelDialog
{
    Q_OBJECT
public:
    static constexpr int MainPageHelp = 58000;

    explicit TCorrDialog(QWidget *parent = nullptr);

    TCorrOptions Options() const { return m_choices.Options(); }

    QRadioButton *CircCircCorrel, *CircLinCorrel;
    QCheckBox *CalcProb;

protected:
    void FormShow() override;

private:
    TCorrOptions ReadControls() const;
    // The kind of correlation decides whether linear variables are listed.
    void CircCircCorrelClick();

    TCorrChoices m_choices;
};

#pragma once

#include "dialogs/BaseNewSelDialog.h"
#include "selection/AnalysisChoices.h"

#include <array>

class QCheckBox;
class QDoubleSpinBox;
class QLabel;
class QRadioButton;

// "Multisample Tests": one test of two or more samples, pairwise or as one
// multisample test, with the chi-squared test's class options.
class TPairTestDialog : public TBaseNewSelDialog
{
    Q_OBJECT
public:
    static constexpr int MainPageHelp = 57000;
    static constexpr int OptPageHelp = 57001;

    explicit TPairTestDialog(QWidget *parent = nullptr);

    TPairTestOptions Options() const { return m_choices.Options(); }
    const TPairTestChoices &Choices() const { return m_choices; }

    QRadioButton *FTest, *ChiSq, *MWWTest, *WatsonU2, *Hotellings, *Moores;
    TRadioGroup *TestType;
    QDoubleSpinBox *CWidth;
    QLabel *CWidthLabel;
    QCheckBox *DropZero;

protected:
    void FormShow() override;

private:
    // The test buttons in the order of TPairTestOptions::Test.
    std::array<QRadioButton *, 6> TestButtons() const;
    TPairTestOptions ReadControls() const;
    void FTestClick(TPairTestOptions::Test chosen);
    void ShowChoices();

    TPairTestChoices m_choices;
    bool m_showingChoices = false;
};

#pragma once

#include "dialogs/BaseNewSelDialog.h"
#include "selection/AnalysisChoices.h"

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;

// "Statistics": the single-sample statistics and tests to compute and show.
class TStatDialog : public TBaseNewSelDialog
{
    Q_OBJECT
public:
    static constexpr int MainPageHelp = 601;

    explicit TStatDialog(QWidget *parent = nullptr);

    // The choices as the engine takes them (valid once the dialog was shown).
    TStatOptions Options() const { return m_choices.Options(); }
    const TStatChoices &Choices() const { return m_choices; }

    QCheckBox *MeanAng, *LenVect, *Conc, *Variance, *StdDev, *StdErr, *ConfInt, *MedianAng, *Rayl, *VTest;
    QDoubleSpinBox *ExpMean;
    QLabel *ExpMeanLab;
    QCheckBox *RaoSpace, *WatsonsU2, *Kuipers;
    QComboBox *WatsonDist;
    QLabel *WatsonDistLabel;
    QCheckBox *ChiSq, *Hotellings, *Moores, *SaveMeans;

protected:
    void FormCreate() override;
    void FormShow() override;
    void FormClose() override;

private:
    TStatOptions ReadControls() const;
    void ControlChanged();
    void ShowChoices();

    TStatChoices m_choices;
    bool m_showingChoices = false;
};

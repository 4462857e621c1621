#pragma once

#include "interaction/Wizard.h"
#include "newfile/NewFileRules.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class TRadioGroup;

// "New File Wizard": asks for the data type, dates, grouping and the
// organisation of the data, with labels for the variables, page after page
// along the route the answers choose. "Switch to expert mode" closes it with
// the result SwitchModeResult.
class TNewFileWizDlg : public TWizardDialog
{
    Q_OBJECT
public:
    static constexpr int SwitchModeResult = 3;

    explicit TNewFileWizDlg(QWidget *parent = nullptr);

    // The answers as the controls hold them now.
    TNewFileAnswers Answers() const;
    // The title box of the finish page the wizard is on (empty elsewhere).
    QString FinishedTitle() const;

    TWizardPage *Page(TNewFileWizPage Page) const { return Wizard->Page(Page); }

    TRadioGroup *PrimaryDataType;
    TRadioGroup *DateType;
    QCheckBox *LunarVar;
    QLabel *LunarLabel;
    QRadioButton *Separate;
    QRadioButton *Subgrouped;
    QRadioButton *Freq;
    QSpinBox *NumGroupVar;
    QPlainTextEdit *GroupLabels;
    TRadioGroup *DataOrg;
    QSpinBox *NumCols;
    QPlainTextEdit *ColLabels;
    QSpinBox *NumFreqPairs;
    QPlainTextEdit *FreqColLabels;
    QCheckBox *InclFreqGroup;
    QSpinBox *NumDataColsLin;
    QPlainTextEdit *DataColLabelsLin;
    QSpinBox *NumLinVar;
    QPlainTextEdit *LinLabels;
    QSpinBox *NumVars;
    QLineEdit *Edit1;
    QLineEdit *Title;
    QPushButton *ExpertButton;

    void DateTypeClick();

private:
    void buildPages();
    int nextPage(TNewFileWizPage From);
};

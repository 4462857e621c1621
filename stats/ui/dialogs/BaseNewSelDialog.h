#pragma once

#include "interaction/BaseDialog.h"
#include "selection/VarSelectionModel.h"

#include <QMetaObject>

#include <memory>

class QAction;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QTabWidget;
class TCheckListBox;
class TRadioGroup;
class TVexVariable;

// The dynamic property that carries a control's (or a page's) help context number.
inline constexpr char HelpContextProperty[] = "HelpContext";
void SetHelpContext(QWidget *control, int context);

// Base of every dialog that starts an analysis or a graph: a pager whose
// last page, "Select", lists the data set's variables for checking, offers a
// frequency variable, a subgrouping variable with a date summary, and the
// data-filter button. Descendants fill the "Main" and "Options" pages. The
// rules live in a TVarSelectionModel; this dialog shows it and passes each
// user action on to it.
//
// Construct, add controls and stored properties, then initialize() (two
// phases, as TBaseDialog).
class TBaseNewSelDialog : public TBaseDialog
{
    Q_OBJECT
public:
    static constexpr int SelectPageHelp = 261000;

    explicit TBaseNewSelDialog(QWidget *parent = nullptr);
    ~TBaseNewSelDialog() override;

    // The frame's data-filter command, which the filter button runs (not owned).
    static void SetFilterAction(QAction *action);

    TVarSelectionModel &Model() { return *m_model; }
    const TVarSelectionModel &Model() const { return *m_model; }

    TVexVariable *GetVariable(int I) const { return m_model->GetVariable(I); }
    TVexVariable *GetFreqVariable() const { return m_model->GetFreqVariable(); }
    TVexVariable *GetGroupVariable() const { return m_model->GetGroupVariable(); }
    bool IsFrequencyMode() const { return m_model->IsFrequencyMode(); }
    TVarSelection Selection() const { return m_model->Selection(); }
    // The caller then refills the list (FillVarList).
    void SetIncludeLinear(bool flag) { m_model->SetIncludeLinear(flag); }
    void FillVarList();
    void UpdateGroupExclusion();

    // Controls.
    QTabWidget *Pager() const { return m_pager; }
    QWidget *MainPage() const { return m_mainPage; }
    QWidget *OptPage() const { return m_optPage; }
    QWidget *SelectPage() const { return m_selectPage; }
    TRadioGroup *SelType() const { return m_selType; }
    QGroupBox *VarGroupBox() const { return m_varGroupBox; }
    TCheckListBox *VarSelect() const { return m_varSelect; }
    QLabel *FreqLab() const { return m_freqLab; }
    TCheckListBox *FreqSelect() const { return m_freqSelect; }
    QRadioButton *NoGrouping() const { return m_noGrouping; }
    QRadioButton *Grouping() const { return m_grouping; }
    QComboBox *GroupVar() const { return m_groupVar; }
    TRadioGroup *SummType() const { return m_summType; }
    QPushButton *FilterButton() const { return m_filterButton; }
    QAction *SelectAll1() const { return m_selectAll; }
    QAction *DeselectAll1() const { return m_deselectAll; }
    QPushButton *OKBtn() const { return m_ok; }
    QPushButton *CancelBtn() const { return m_cancel; }
    QPushButton *HelpBtn() const { return m_help; }

    // Opens the help topic of the active page; a page without one opens the
    // dialog's own (Tag).
    void HelpBtnClick() { ShowHelp(); }
    void ShowHelp() override;
    // The filter button's caption follows the data set's filter.
    void FilterButtonClick();
    // WM_FILTERCHANGED: the frame changed the filter while the dialog is open.
    void WMFilterChanged() { FilterButtonClick(); }

protected:
    // Descendants with their own selection rules pass their model.
    TBaseNewSelDialog(std::unique_ptr<TVarSelectionModel> model, QWidget *parent);

    void FormCreate() override;
    void FormShow() override;
    bool FormCloseQuery() override;
    void FormClose() override;

    // Shows the model's state in the "Select" page's controls.
    void ShowModel();
    // Hides the tab of a page the dialog does not use.
    void HidePage(QWidget *page);
    // True from construction until the dialog is shown (handlers then do nothing).
    bool Loading() const { return m_loading; }

    // Runs a user action on the model and shows the result; nothing while
    // the dialog loads or while the model's state is being shown.
    template <typename Change>
    void Act(Change change)
    {
        if (m_showing || m_loading)
            return;
        change();
        ShowModel();
    }

private:
    void BuildControls();
    void ConnectControls();

    std::unique_ptr<TVarSelectionModel> m_model;
    bool m_loading = true;
    bool m_showing = false;
    QMetaObject::Connection m_filterConnection;

    QTabWidget *m_pager = nullptr;
    QWidget *m_mainPage = nullptr;
    QWidget *m_optPage = nullptr;
    QWidget *m_selectPage = nullptr;
    TRadioGroup *m_selType = nullptr;
    QGroupBox *m_varGroupBox = nullptr;
    TCheckListBox *m_varSelect = nullptr;
    QLabel *m_freqLab = nullptr;
    TCheckListBox *m_freqSelect = nullptr;
    QGroupBox *m_groupBoxGrouping = nullptr;
    QRadioButton *m_noGrouping = nullptr;
    QRadioButton *m_grouping = nullptr;
    QComboBox *m_groupVar = nullptr;
    TRadioGroup *m_summType = nullptr;
    QPushButton *m_filterButton = nullptr;
    QAction *m_selectAll = nullptr;
    QAction *m_deselectAll = nullptr;
    QPushButton *m_ok = nullptr;
    QPushButton *m_cancel = nullptr;
    QPushButton *m_help = nullptr;
};

// The open variable-selection dialog; nil when none is open.
extern TBaseNewSelDialog *SelDialogHandle;

#pragma once

#include "variables/VexGroup.h"

#include <QString>

#include <vector>

class TVex2Dat;
class TVexVariable;

// How a check list shows its checks: independent check boxes, or radio
// buttons of which at most one is checked.
enum class TCheckKind { CheckBoxes, RadioButtons };

// One item of a variable list: the variable's 1-based index in the data set,
// its text, its check and whether it can be changed.
struct TSelItem
{
    int VarIndex = 0;
    QString Text;
    bool Checked = false;
    bool Enabled = true;
};

// A list of checkable items, 0-based.
class TCheckList
{
public:
    TCheckKind Kind() const { return m_kind; }
    // Radio buttons keep only the first checked item checked.
    void SetKind(TCheckKind Kind);

    int Count() const { return int(m_items.size()); }
    const TSelItem &Item(int I) const { return m_items.at(std::size_t(I)); }
    const std::vector<TSelItem> &Items() const { return m_items; }
    void Clear() { m_items.clear(); }
    void Add(const TSelItem &Item) { m_items.push_back(Item); }

    // With radio buttons, checking an item unchecks the others.
    void SetChecked(int I, bool Checked);
    void SetEnabled(int I, bool Enabled) { m_items.at(std::size_t(I)).Enabled = Enabled; }
    // The checked item of a radio-button list; -1 when none is checked, and
    // always for a check-box list.
    int CheckedIndex() const;
    int CheckedCount() const;
    // The item of a variable index; -1 when none.
    int IndexOfVariable(int VarIndex) const;

private:
    TCheckKind m_kind = TCheckKind::CheckBoxes;
    std::vector<TSelItem> m_items;
};

// What the user chose on the "Select" page, as the command that opened the
// dialog reads it. Variables are 1-based indices into the data set.
struct TVarSelection
{
    std::vector<int> Variables;
    bool FrequencyMode = false;
    int FreqVariable = 0;           // 0: none
    int GroupVariable = 0;          // 0: no subgrouping
    TDateSummary DateSummary = dsNone;
    // Every item of the variable list, checked or not (progress totals).
    int ItemCount = 0;
    // The checked items of a check-box frequency list (the second-order
    // dialog's r variables), in list order.
    std::vector<int> CheckedFreqVariables;
};

// The logic of the variable-selection page that every analysis and graph
// dialog shares: which variables are listed and checked, the frequency
// (weight) variable, raw or frequency mode, the subgrouping choice and which
// controls are greyed, the check at OK and what is written back to the data
// set. The dialog shows this model and forwards each user action to it.
//
// The data set is CurrentDataSet, looked up at each use, unless one is set.
class TVarSelectionModel
{
public:
    // The items of the "Raw"/"Frequency" choice.
    static constexpr int RawIndex = 0;
    static constexpr int FrequencyIndex = 1;

    TVarSelectionModel();
    virtual ~TVarSelectionModel();
    TVarSelectionModel(const TVarSelectionModel &) = delete;
    TVarSelectionModel &operator=(const TVarSelectionModel &) = delete;

    // The data set the lists show (not owned); nil means no data set is open.
    TVex2Dat *DataSet() const;
    void SetDataSet(TVex2Dat *DataSet);
    // Back to following CurrentDataSet.
    void FollowCurrentDataSet();

    bool IncludeLinear() const { return m_includeLinear; }
    // The caller then refills the list (FillVarList).
    void SetIncludeLinear(bool Flag) { m_includeLinear = Flag; }
    int MinSelected() const { return m_minSelected; }
    void SetMinSelected(int N) { m_minSelected = N; }
    int SelectedCount() const { return m_selectedCount; }

    // The lists.
    const TCheckList &VarSelect() const { return m_varSelect; }
    const TCheckList &FreqSelect() const { return m_freqSelect; }
    const std::vector<TSelItem> &GroupVarItems() const { return m_groupVar; }
    const std::vector<bool> &CheckStates() const { return m_checkStates; }

    // The controls' states.
    int SelType() const { return m_selType; }
    bool SelTypeEnabled() const { return m_selTypeEnabled; }
    bool IsFrequencyMode() const { return m_selType == FrequencyIndex; }
    // The frequency list and its label are shown (and the variable list is short).
    bool FreqListShown() const { return m_freqListShown; }
    bool Grouping() const { return m_grouping; }
    bool GroupingEnabled() const { return m_groupingEnabled; }
    int GroupVarIndex() const { return m_groupVarIndex; }
    bool GroupVarEnabled() const { return m_groupVarEnabled; }
    int SummType() const { return m_summType; }
    bool SummTypeEnabled() const { return m_summTypeEnabled; }

    // The data-set variable of VarSelect item I (0-based); nil outside the list.
    TVexVariable *GetVariable(int I) const;
    // The variable of the checked frequency item; nil when none.
    TVexVariable *GetFreqVariable() const;
    // The variable chosen in the subgrouping list; nil when none.
    TVexVariable *GetGroupVariable() const;

    // What the dialog does when it is shown, after the stored choices were
    // read back (SelType among them): fills the lists, sets the subgrouping
    // controls, and fixes "Raw" when the data set has no frequency variable to offer.
    virtual void Show();

    // Lists the circular variables (and the linear ones with IncludeLinear),
    // checked by their Selected flags; a refill keeps the checks of the
    // variables listed before.
    virtual void FillVarList();
    void FillGroupList();
    virtual void FillFreqList();
    // Greys the subgrouping controls by the choice; then UpdateGroupExclusion.
    void GroupOptClick();
    // Greys and unchecks the variable chosen for subgrouping in the variable
    // list; gives the other items back their remembered check-box states.
    void UpdateGroupExclusion();
    // Remembers the check-box states of the enabled items.
    void SaveCheckStates();

    // User actions.
    void SetVarChecked(int I, bool Checked);
    void SetFreqChecked(int I, bool Checked);
    void SetSelType(int Index);
    // Raw data only: "Raw" chosen and the choice greyed.
    void FixRawMode();
    void SetGrouping(bool Grouping);
    void SetGroupVarIndex(int Index);
    void SetSummType(int Index) { m_summType = Index; }
    void SelectAll();
    void DeselectAll();

    // "Filtering - Active" while the data set's filter is on, else "Filtering".
    QString FilterCaption() const;

    // The close query: with OK and a data set, counts the checked variables
    // and writes each item's check to its variable's Selected flag. Returns
    // the message to show when too few are checked (the dialog then stays
    // open on the "Select" page), else an empty text.
    virtual QString CloseQuery(bool Accepted);
    // With OK: the checked radio items become the data set's frequency
    // variable and selected variable.
    virtual void Close(bool Accepted);

    TVarSelection Selection() const;

    // The list text of a variable: its name, or for a variable without a
    // name its type name followed by its index (Angles3).
    static QString ItemText(const TVexVariable &V, int Index);
    // "At least one variable must be selected." or "At least two variables
    // must be selected." and so on.
    static QString TooFewMessage(int MinSelected);

protected:
    // Shows the radio buttons or check boxes of the variable list and the
    // frequency list by the mode.
    virtual void SelTypeClick();
    void SetFreqListShown(bool Shown) { m_freqListShown = Shown; }
    TCheckList &VarList() { return m_varSelect; }
    TCheckList &FreqList() { return m_freqSelect; }
    // After a change of checks in the variable list.
    void VarSelectClickCheck() { SaveCheckStates(); }

private:
    TVex2Dat *m_dataSet = nullptr;
    bool m_followCurrent = true;
    bool m_includeLinear = false;
    int m_minSelected = 1;
    int m_selectedCount = 0;
    TCheckList m_varSelect;
    TCheckList m_freqSelect;
    std::vector<TSelItem> m_groupVar;
    std::vector<bool> m_checkStates;
    int m_selType = RawIndex;
    bool m_selTypeEnabled = true;
    bool m_freqListShown = false;
    bool m_grouping = false;
    bool m_groupingEnabled = true;
    int m_groupVarIndex = -1;
    bool m_groupVarEnabled = false;
    int m_summType = 0;
    bool m_summTypeEnabled = false;
};

/*
 * Keeps the state of a variable selection page without its window: the analysed variables, the
 * frequency variables, the grouping variable and what is enabled. Show fills the lists from the
 * data set, and user actions then pass through small setters that end in GroupOptClick or
 * SelTypeClick, both of which call UpdateGroupExclusion. The variable list has check boxes in raw
 * mode and radio buttons in frequency mode, while m_checkStates keeps the raw checks across mode
 * and grouping changes. CloseQuery writes the checks to the variables, Close sets the data set's
 * weight and selected variable, and Selection returns the choices as variable indices.
 */
#include "selection/VarSelectionModel.h"

#include "dataset/VexDataSet.h"
#include "text/NumberWords.h"
#include "variables/VexCircular.h"
#include "variables/VexDate.h"

namespace {

inline constexpr char FilteringCaption[] = "Filtering";
inline constexpr char FilteringActiveCaption[] = "Filtering - Active";
inline constexpr char AtLeastOneMessage[] = "At least one variable must be selected.";
inline constexpr char AtLeastSomeMessage[] = "At least %1 variables must be selected.";

bool IsCircular(const TVexVariable *V)
{
    return dynamic_cast<const TVexCircular *>(V) != nullptr;
}

} // namespace

// Going to radio buttons keeps the first check and drops the rest, so checks on items 1 and 3
// leave item 1. Going to check boxes changes no check.
void TCheckList::SetKind(TCheckKind Kind)
{
    m_kind = Kind;
    if (Kind == TCheckKind::RadioButtons) {
        bool seen = false;
        for (TSelItem &item : m_items) {
            if (item.Checked && seen)
                item.Checked = false;
            seen = seen || item.Checked;
        }
    }
}

// Radio buttons are all cleared before one is checked, which keeps at most one checked. Unchecking
// is accepted here and can leave none.
void TCheckList::SetChecked(int I, bool Checked)
{
    if (I < 0 || I >= Count())
        return;
    if (Checked && m_kind == TCheckKind::RadioButtons)
        for (TSelItem &item : m_items)
            item.Checked = false;
    m_items[std::size_t(I)].Checked = Checked;
}

// Check boxes give -1 even when some are checked, so callers can use the result as a test for a
// single choice.
int TCheckList::CheckedIndex() const
{
    if (m_kind != TCheckKind::RadioButtons)
        return -1;
    for (int i = 0; i < Count(); ++i)
        if (m_items[std::size_t(i)].Checked)
            return i;
    return -1;
}

int TCheckList::CheckedCount() const
{
    int n = 0;
    for (const TSelItem &item : m_items)
        n += item.Checked ? 1 : 0;
    return n;
}

int TCheckList::IndexOfVariable(int VarIndex) const
{
    for (int i = 0; i < Count(); ++i)
        if (m_items[std::size_t(i)].VarIndex == VarIndex)
            return i;
    return -1;
}

TVarSelectionModel::TVarSelectionModel() = default;
TVarSelectionModel::~TVarSelectionModel() = default;

// The current data set is looked up at each call, so a replaced one is picked up while following.
// After SetDataSet(nullptr) there is none, whatever the current one is.
TVex2Dat *TVarSelectionModel::DataSet() const
{
    return m_followCurrent ? CurrentDataSet : m_dataSet;
}

void TVarSelectionModel::SetDataSet(TVex2Dat *DataSet)
{
    m_dataSet = DataSet;
    m_followCurrent = false;
}

void TVarSelectionModel::FollowCurrentDataSet()
{
    m_dataSet = nullptr;
    m_followCurrent = true;
}

TVexVariable *TVarSelectionModel::GetVariable(int I) const
{
    TVex2Dat *ds = DataSet();
    if (!ds || I < 0 || I >= m_varSelect.Count())
        return nullptr;
    return ds->GetVariable(m_varSelect.Item(I).VarIndex);
}

TVexVariable *TVarSelectionModel::GetFreqVariable() const
{
    TVex2Dat *ds = DataSet();
    const int i = m_freqSelect.CheckedIndex();
    if (!ds || i < 0)
        return nullptr;
    return ds->GetVariable(m_freqSelect.Item(i).VarIndex);
}

TVexVariable *TVarSelectionModel::GetGroupVariable() const
{
    TVex2Dat *ds = DataSet();
    if (!ds || m_groupVarIndex < 0 || m_groupVarIndex >= int(m_groupVar.size()))
        return nullptr;
    return ds->GetVariable(m_groupVar[std::size_t(m_groupVarIndex)].VarIndex);
}

// An unnamed variable is shown as its type name followed by its data-set index, which tells
// unnamed variables of one type apart.
QString TVarSelectionModel::ItemText(const TVexVariable &V, int Index)
{
    if (!V.GetName().isEmpty())
        return V.GetName();
    return V.GetTypeName() + QString::number(Index);
}

QString TVarSelectionModel::TooFewMessage(int MinSelected)
{
    if (MinSelected == 1)
        return QString::fromLatin1(AtLeastOneMessage);
    return QString::fromLatin1(AtLeastSomeMessage).arg(NumberToWords(MinSelected).toLower().trimmed());
}

void TVarSelectionModel::Show()
{
    if (TVex2Dat *ds = DataSet()) {
        // The order matters: the frequency list looks at the variable list, and GroupOptClick
        // needs the group list to find the grouping variable.
        FillVarList();
        FillGroupList();
        GroupOptClick();
        if (const TVexTempGroup *group = ds->GetSubgrouping())
            m_summType = group->GetDateSummary();
        if (ds->HasCircularAndLinearTypes()) {
            FillFreqList();
        } else {
            m_selType = RawIndex;
            m_selTypeEnabled = false;
        }
    } else {
        m_selType = RawIndex;
        m_selTypeEnabled = false;
        GroupOptClick();
    }
    // Runs last and for both branches, so that list kind, visibility and greyed items match the
    // mode settled above.
    SelTypeClick();
}

void TVarSelectionModel::FillVarList()
{
    // A refill (another kind of analysis in the same dialog) keeps the user's
    // checks of the variables that stay listed.
    std::vector<std::pair<int, bool>> remembered;
    // The remembered states are read instead of the items' own checks, because in frequency mode
    // the items show only the radio choice.
    for (int i = 0; i < m_varSelect.Count() && std::size_t(i) < m_checkStates.size(); ++i)
        remembered.emplace_back(m_varSelect.Item(i).VarIndex, m_checkStates[std::size_t(i)]);
    const TCheckKind kind = m_varSelect.Kind();
    m_varSelect.Clear();
    m_varSelect.SetKind(TCheckKind::CheckBoxes);
    TVex2Dat *ds = DataSet();
    if (ds) {
        const TVexTempGroup *group = ds->GetSubgrouping();
        const TVexVariable *source = group ? group->GetSourceVariable() : nullptr;
        for (int i = 1; i <= ds->GetVariableCount(); ++i) {
            const TVexVariable *v = ds->GetVariable(i);
            if (!IsCircular(v) && !(m_includeLinear && v->GetVarType() == vtLinear))
                continue;
            // The source of the active subgrouping starts unchecked even if it is marked selected.
            // A remembered state takes precedence below.
            bool checked = v->GetSelected() && v != source;
            for (const auto &[index, state] : remembered)
                if (index == i)
                    checked = state;
            m_varSelect.Add(TSelItem{i, ItemText(*v, i), checked, true});
        }
    }
    // The old states belong to the previous items and must be cleared first. The new ones are
    // saved while the list still has check boxes, since returning to radio buttons would cut them
    // to one.
    m_checkStates.assign(std::size_t(m_varSelect.Count()), false);
    SaveCheckStates();
    m_varSelect.SetKind(kind);
}

void TVarSelectionModel::FillGroupList()
{
    m_groupVar.clear();
    m_groupVarIndex = -1;
    TVex2Dat *ds = DataSet();
    if (!ds)
        return;
    for (int i = 1; i <= ds->GetVariableCount(); ++i)
        m_groupVar.push_back(TSelItem{i, ItemText(*ds->GetVariable(i), i), false, true});
    if (m_groupVar.empty())
        return;
    m_groupVarIndex = 0;
    const TVexTempGroup *group = ds->GetSubgrouping();
    const TVexVariable *source = group ? group->GetSourceVariable() : nullptr;
    if (source) {
        m_grouping = true;
        // The group list holds every variable in data-set order, so variable 3 is at position 2.
        // The max keeps the position valid for an index below 1.
        m_groupVarIndex = std::max(0, source->GetIndex() - 1);
        return;
    }
    m_grouping = false;
    // Without a subgrouping the first variable that is not circular is proposed. If all are
    // circular, position 0 stays.
    for (int i = 1; i <= ds->GetVariableCount(); ++i) {
        if (!IsCircular(ds->GetVariable(i))) {
            m_groupVarIndex = i - 1;
            break;
        }
    }
}

void TVarSelectionModel::FillFreqList()
{
    m_freqSelect.Clear();
    m_freqSelect.SetKind(TCheckKind::RadioButtons);
    TVex2Dat *ds = DataSet();
    if (ds) {
        for (int i = 1; i <= ds->GetVariableCount(); ++i) {
            const TVexVariable *v = ds->GetVariable(i);
            if (v->GetVarType() != vtLinear || v->AllMissing())
                continue;
            // A linear variable that is the only one to analyse cannot weight itself.
            if (m_varSelect.Count() == 1 && m_varSelect.Item(0).VarIndex == i)
                continue;
            m_freqSelect.Add(TSelItem{i, ItemText(*v, i), false, true});
            // The first item is checked as a default. If the weight variable comes later, its
            // check clears the default, because the list already has radio buttons.
            if (m_freqSelect.Count() == 1 || v == ds->GetWeightVariable())
                m_freqSelect.SetChecked(m_freqSelect.Count() - 1, true);
        }
    }
    // The checks must be saved before GroupOptClick, which writes the saved states back to the
    // check boxes.
    SaveCheckStates();
    GroupOptClick();
}

void TVarSelectionModel::GroupOptClick()
{
    m_groupVarEnabled = m_grouping;
    // Only a date variable can be grouped by a date summary. Without a group variable the cast
    // gets null and the choice is greyed.
    m_summTypeEnabled = m_grouping && dynamic_cast<const TVexDate *>(GetGroupVariable()) != nullptr;
    m_groupingEnabled = !m_groupVar.empty();
    UpdateGroupExclusion();
}

// Greys and unchecks the item used for grouping and enables the others. Check boxes get their
// saved state back, so a variable that was checked before it became the grouping variable is
// checked again once it is released.
void TVarSelectionModel::UpdateGroupExclusion()
{
    const TVexVariable *group = m_grouping ? GetGroupVariable() : nullptr;
    const bool boxes = m_varSelect.Kind() == TCheckKind::CheckBoxes;
    const int count = m_varSelect.Count();
    for (int i = 0; i < count; ++i) {
        if (group && GetVariable(i) == group) {
            const bool wasChecked = m_varSelect.Item(i).Checked;
            m_varSelect.SetEnabled(i, false);
            m_varSelect.SetChecked(i, false);
            // The radio check moves on to the next item; an only item loses it.
            const int next = (i + 1) % count;
            if (!boxes && wasChecked && next != i)
                m_varSelect.SetChecked(next, true);
        } else {
            m_varSelect.SetEnabled(i, true);
            if (boxes && std::size_t(i) < m_checkStates.size())
                m_varSelect.SetChecked(i, m_checkStates[std::size_t(i)]);
        }
    }
}

void TVarSelectionModel::SaveCheckStates()
{
    // Greyed items are passed over, because their check was removed by the grouping and not by the
    // user. Their earlier state stays for later.
    m_checkStates.resize(std::size_t(m_varSelect.Count()), false);
    for (int i = 0; i < m_varSelect.Count(); ++i)
        if (m_varSelect.Item(i).Enabled)
            m_checkStates[std::size_t(i)] = m_varSelect.Item(i).Checked;
}

void TVarSelectionModel::SetVarChecked(int I, bool Checked)
{
    if (I < 0 || I >= m_varSelect.Count() || !m_varSelect.Item(I).Enabled)
        return;
    if (m_varSelect.Kind() == TCheckKind::RadioButtons) {
        // A radio button is unchecked only by checking another.
        if (Checked)
            m_varSelect.SetChecked(I, true);
        return;
    }
    m_varSelect.SetChecked(I, Checked);
    VarSelectClickCheck();
}

void TVarSelectionModel::SetFreqChecked(int I, bool Checked)
{
    if (I < 0 || I >= m_freqSelect.Count() || !m_freqSelect.Item(I).Enabled)
        return;
    // The kind is tested because a derived page may fill this list with check boxes, which can be
    // unchecked freely.
    if (m_freqSelect.Kind() == TCheckKind::RadioButtons && !Checked)
        return;
    m_freqSelect.SetChecked(I, Checked);
}

void TVarSelectionModel::SetSelType(int Index)
{
    m_selType = Index == FrequencyIndex ? FrequencyIndex : RawIndex;
    SelTypeClick();
}

void TVarSelectionModel::FixRawMode()
{
    m_selType = RawIndex;
    m_selTypeEnabled = false;
    SelTypeClick();
}

void TVarSelectionModel::SelTypeClick()
{
    // The check-box states are remembered apart from the one radio check, so
    // a visit to frequency mode gives the raw selection back unchanged.
    const bool frequency = IsFrequencyMode();
    // The kind has to change before UpdateGroupExclusion, which reads it to decide whether the
    // saved checks are put back.
    m_varSelect.SetKind(frequency ? TCheckKind::RadioButtons : TCheckKind::CheckBoxes);
    m_freqListShown = frequency;
    UpdateGroupExclusion();
}

void TVarSelectionModel::SetGrouping(bool Grouping)
{
    // Grouping cannot be switched on while the group list is empty.
    m_grouping = Grouping && m_groupingEnabled;
    GroupOptClick();
}

void TVarSelectionModel::SetGroupVarIndex(int Index)
{
    if (Index < 0 || Index >= int(m_groupVar.size()))
        return;
    m_groupVarIndex = Index;
    GroupOptClick();
}

void TVarSelectionModel::SelectAll()
{
    // Greyed items (the subgrouping variable) stay unchecked, so that they
    // are neither counted nor marked selected at OK.
    if (m_varSelect.Kind() == TCheckKind::RadioButtons)
        return;
    for (int i = 0; i < m_varSelect.Count(); ++i)
        if (m_varSelect.Item(i).Enabled)
            m_varSelect.SetChecked(i, true);
    SaveCheckStates();
}

void TVarSelectionModel::DeselectAll()
{
    for (int i = 0; i < m_varSelect.Count(); ++i)
        m_varSelect.SetChecked(i, false);
    // In frequency mode only the radio check is cleared, and the saved raw selection stays.
    if (m_varSelect.Kind() == TCheckKind::CheckBoxes)
        SaveCheckStates();
}

QString TVarSelectionModel::FilterCaption() const
{
    const TVex2Dat *ds = DataSet();
    return QString::fromLatin1(ds && ds->GetFilterActive() ? FilteringActiveCaption : FilteringCaption);
}

// An empty result lets the dialog close. The Selected flags are written before the count is
// tested, so they change even when the message for too few variables is returned.
QString TVarSelectionModel::CloseQuery(bool Accepted)
{
    if (!Accepted)
        return {};
    if (DataSet()) {
        m_selectedCount = m_varSelect.CheckedCount();
        for (int i = 0; i < m_varSelect.Count(); ++i)
            if (TVexVariable *v = GetVariable(i))
                v->SetSelected(m_varSelect.Item(i).Checked);
    }
    if (m_selectedCount < m_minSelected)
        return TooFewMessage(m_minSelected);
    return {};
}

void TVarSelectionModel::Close(bool Accepted)
{
    TVex2Dat *ds = DataSet();
    if (!Accepted || !ds)
        return;
    // The frequency choice becomes the weight variable even in raw mode, if the list has a radio
    // check.
    if (m_freqSelect.CheckedIndex() >= 0)
        ds->SetWeightVariable(GetFreqVariable());
    // The index is -1 for check boxes, so the selected variable is set only while the list has
    // radio buttons.
    if (m_varSelect.CheckedIndex() >= 0)
        ds->SetSelectedVariable(GetVariable(m_varSelect.CheckedIndex()));
}

// Only one of CheckedFreqVariables and FreqVariable can be filled, the first for check boxes and
// the second for radio buttons. Group variable and date summary are set only while grouping is on.
TVarSelection TVarSelectionModel::Selection() const
{
    TVarSelection s;
    for (const TSelItem &item : m_varSelect.Items())
        if (item.Checked)
            s.Variables.push_back(item.VarIndex);
    s.ItemCount = m_varSelect.Count();
    if (m_freqSelect.Kind() == TCheckKind::CheckBoxes)
        for (const TSelItem &item : m_freqSelect.Items())
            if (item.Checked)
                s.CheckedFreqVariables.push_back(item.VarIndex);
    s.FrequencyMode = IsFrequencyMode();
    if (const int f = m_freqSelect.CheckedIndex(); f >= 0)
        s.FreqVariable = m_freqSelect.Item(f).VarIndex;
    if (m_grouping && m_groupVarIndex >= 0 && m_groupVarIndex < int(m_groupVar.size())) {
        s.GroupVariable = m_groupVar[std::size_t(m_groupVarIndex)].VarIndex;
        s.DateSummary = TDateSummary(m_summType);
    }
    return s;
}

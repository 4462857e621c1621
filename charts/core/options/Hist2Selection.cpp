/*
 * Keeps the two variable lists of the two-variable histogram dialogs consistent, and holds the
 * segment boundaries and the rules for their controls. A click in either list ends in
 * SeparateChecks, which moves the check of the other list when both name the same variable. The
 * second list's last check on an enabled item is remembered apart from the check on display, so
 * that subgrouping can push it aside for a while. The data set receives the second variable only
 * when the dialog is accepted.
 */
#include "options/Hist2Selection.h"

#include "dataset/VexDataSet.h"
#include "values/NumberText.h"
#include "text/TextRoutines.h"
#include "variables/VarTypes.h"
#include "variables/VexFloat.h"

#include <algorithm>

// The base runs first, so the list ends as radio buttons whatever kind the base has set.
void THist2SelectionModel::SelTypeClick()
{
    TVarSelectionModel::SelTypeClick();
    VarList().SetKind(TCheckKind::RadioButtons);
}

void THist2SelectionModel::Show()
{
    TVarSelectionModel::Show();
    TCheckList &vars = VarList();
    vars.SetKind(TCheckKind::RadioButtons);
    // Index 0 stands when the data set has no selected variable or the list does not show it. An
    // empty list gets no check.
    if (vars.Count() > 0) {
        int index = 0;
        if (const TVex2Dat *ds = DataSet())
            if (const TVexVariable *selected = ds->GetSelectedVariable())
                for (int i = 0; i < vars.Count(); ++i)
                    if (GetVariable(i) == selected)
                        index = i;
        vars.SetChecked(index, true);
    }
    SaveCheckStates();
    // This comes last because filling the second list looks at the circular variable checked
    // above.
    FillSecondVarList();
}

void THist2SelectionModel::FillSecondVarList()
{
    m_var2.Clear();
    m_var2.SetKind(TCheckKind::RadioButtons);
    const TVex2Dat *ds = DataSet();
    if (ds) {
        const TCheckList &vars = VarSelect();
        // With a single circular variable its check has nowhere to move, so that variable is kept
        // out of the second list. Otherwise onlyVar is 0, which matches no 1-based index.
        const int onlyVar = vars.Count() == 1 ? vars.Item(0).VarIndex : 0;
        const TVexVariable *second = ds->GetSecondVariable();
        for (int k = 1; k <= ds->GetVariableCount(); ++k) {
            const TVexVariable *v = ds->GetVariable(k);
            if (!v || v->AllMissing() || !dynamic_cast<const TVexFloat *>(v) || v->GetVarType() == vtDate)
                continue;
            if (k == onlyVar)
                continue;
            TSelItem item;
            item.VarIndex = k;
            item.Text = ItemText(*v, k);
            m_var2.Add(item);
            // The first item added takes the check as a default, and the data set's second
            // variable takes it over when the loop reaches it.
            if (m_var2.Count() == 1 || v == second)
                m_var2.SetChecked(m_var2.Count() - 1, true);
        }
        // The comparison runs over the whole circular list, not just its checked item. If the
        // first numeric variable also appears there, the default moves on to item 1.
        if (!second && m_var2.Count() > 1)
            for (const TSelItem &item : vars.Items())
                if (item.VarIndex == m_var2.Item(0).VarIndex)
                    m_var2.SetChecked(1, true);
    }
    // The flags are sized for the new list first, because SaveSecondVarStates leaves them as they
    // are when there is no enabled check to save.
    m_secondVarStates.assign(std::size_t(m_var2.Count()), false);
    SaveSecondVarStates();
    // The pairing may replace the default check, then the circular list gives way to it, and the
    // subgrouping variable is greyed last, on the settled result.
    VarSelectChanged();
    Var2ClickCheck();
    Hist2GroupOptClick();
}

// The paired variable takes the check only if the second list shows it enabled; otherwise the old
// check stays. The second list then yields to the circular choice.
void THist2SelectionModel::VarSelectChanged()
{
    const int checked = VarSelect().CheckedIndex();
    if (checked >= 0)
        if (const auto *circular = dynamic_cast<const TVexFloat *>(GetVariable(checked)))
            if (const TVexFloat *paired = circular->GetPairedVariable())
                if (const TVex2Dat *ds = DataSet())
                    for (int i = 0; i < m_var2.Count(); ++i)
                        if (ds->GetVariable(m_var2.Item(i).VarIndex) == paired && m_var2.Item(i).Enabled)
                            m_var2.SetChecked(i, true);
    SeparateChecks(VarSelect(), m_var2);
    SaveSecondVarStates();
}

void THist2SelectionModel::SetVar2Checked(int I, bool Checked)
{
    // A radio button is unchecked only by checking another.
    if (I < 0 || I >= m_var2.Count() || !m_var2.Item(I).Enabled || !Checked)
        return;
    m_var2.SetChecked(I, true);
    Var2ClickCheck();
}

// The reverse of VarSelectChanged: here the second variable was chosen, so the circular list is
// passed as B and has to give way.
void THist2SelectionModel::Var2ClickCheck()
{
    SaveSecondVarStates();
    SeparateChecks(m_var2, VarList());
    SaveCheckStates();
}

// Returning early keeps the older memory when the current check sits on a greyed item.
void THist2SelectionModel::SaveSecondVarStates()
{
    const int checked = m_var2.CheckedIndex();
    if (checked < 0 || !m_var2.Item(checked).Enabled)
        return;
    m_secondVarStates.assign(std::size_t(m_var2.Count()), false);
    m_secondVarStates[std::size_t(checked)] = true;
}

// Without subgrouping group is null, so every item becomes enabled again. The size test guards
// against flags that do not yet match the list.
void THist2SelectionModel::Hist2GroupOptClick()
{
    const TVex2Dat *ds = DataSet();
    const TVexVariable *group = Grouping() ? GetGroupVariable() : nullptr;
    const int count = m_var2.Count();
    int remembered = -1;
    for (int i = 0; i < count; ++i) {
        const bool isGroup = group && ds && ds->GetVariable(m_var2.Item(i).VarIndex) == group;
        m_var2.SetEnabled(i, !isGroup);
        if (std::size_t(i) < m_secondVarStates.size() && m_secondVarStates[std::size_t(i)])
            remembered = i;
    }
    // The remembered check, or the next enabled item after it.
    int target = remembered >= 0 ? remembered : m_var2.CheckedIndex();
    // With four items and the remembered item 3 greyed, the search tries 0, 1 and 2. If none is
    // enabled, the list is left without a check.
    if (target >= 0 && !m_var2.Item(target).Enabled) {
        m_var2.SetChecked(target, false);
        for (int step = 1; step < count; ++step) {
            const int i = (target + step) % count;
            if (m_var2.Item(i).Enabled) {
                m_var2.SetChecked(i, true);
                break;
            }
        }
    } else if (target >= 0) {
        m_var2.SetChecked(target, true);
    }
    // The moved check is not remembered, so that turning subgrouping off
    // gives the user's own choice back.
    SeparateChecks(m_var2, VarList());
    SaveCheckStates();
}

// The argument order decides which list yields: A is never changed. With B's check at 2 of 4 items
// the search tries 3, 0 and 1, and stops before it returns to 2.
bool THist2SelectionModel::SeparateChecks(const TCheckList &A, TCheckList &B)
{
    const int a = A.CheckedIndex();
    const int b = B.CheckedIndex();
    if (a < 0 || b < 0 || A.Item(a).VarIndex != B.Item(b).VarIndex)
        return false;
    const int count = B.Count();
    for (int step = 1; step < count; ++step) {
        const int i = (b + step) % count;
        if (B.Item(i).Enabled) {
            B.SetChecked(i, true);
            return true;
        }
    }
    return false;
}

int THist2SelectionModel::FirstVariable() const
{
    const int i = VarSelect().CheckedIndex();
    return i >= 0 ? VarSelect().Item(i).VarIndex : 0;
}

int THist2SelectionModel::SecondVariable() const
{
    const int i = m_var2.CheckedIndex();
    return i >= 0 ? m_var2.Item(i).VarIndex : 0;
}

// With nothing checked in the second list, the data set keeps the second variable it had.
void THist2SelectionModel::Close(bool Accepted)
{
    TVarSelectionModel::Close(Accepted);
    if (!Accepted)
        return;
    if (TVex2Dat *ds = DataSet())
        if (const int second = SecondVariable())
            ds->SetSecondVariable(ds->GetVariable(second));
}

// Sorting here sets up the ascending order that the binary search in Add depends on.
void TSegmentBounds::SetValues(std::vector<double> Values)
{
    m_values = std::move(Values);
    std::stable_sort(m_values.begin(), m_values.end());
}

// Adding 5 to 2, 5, 5, 9 returns index 3.
int TSegmentBounds::Add(double Value)
{
    const auto at = std::upper_bound(m_values.begin(), m_values.end(), Value);
    return int(m_values.insert(at, Value) - m_values.begin());
}

void TSegmentBounds::Remove(int Index)
{
    if (Index >= 0 && Index < int(m_values.size()))
        m_values.erase(m_values.begin() + Index);
}

QStringList TSegmentBounds::Texts(const FormatSettings &Formats) const
{
    QStringList texts;
    for (double v : m_values)
        texts << FormatGeneral(v, Formats);
    return texts;
}

// The comma separates the elements, so a decimal comma from the locale would turn 10,5 into two
// boundaries. The invariant format avoids that.
QString TSegmentBounds::StoredText() const
{
    QStringList texts;
    for (double v : m_values)
        texts << FormatGeneral(v, FormatSettings::Invariant());
    return texts.join(QLatin1Char(','));
}

// The element is split off before it is parsed, so the loop moves on past an unreadable one too.
// Text such as "5,2" comes back in ascending order.
TSegmentBounds TSegmentBounds::FromStoredText(const QString &Text)
{
    std::vector<double> values;
    QString rest = Text;
    while (!rest.isEmpty()) {
        double v = 0;
        if (TryStrToFloat(SplitAtChar(rest, QLatin1Char(',')), v, FormatSettings::Invariant()))
            values.push_back(v);
    }
    TSegmentBounds bounds;
    bounds.SetValues(std::move(values));
    return bounds;
}

// Logarithmic segments grey the segment count but not their own box, which must stay reachable to
// be switched off again.
TSegmentControls SegmentRules(bool EditMode, bool AutoSeg, bool ManualSeg, bool LogSegments, bool BoundSelected)
{
    TSegmentControls c;
    if (EditMode) {
        c = TSegmentControls{false, false, false, false, false};
        return c;
    }
    c.NumSegsEnabled = AutoSeg && !LogSegments;
    c.LogSegmentsEnabled = AutoSeg;
    c.BoundsEnabled = ManualSeg;
    c.RemoveBoundEnabled = ManualSeg && BoundSelected;
    return c;
}

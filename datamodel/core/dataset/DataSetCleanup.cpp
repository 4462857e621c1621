// The whole-data-set clean-ups of TVex2Dat: the filter, the blank-row
// removal with its grouping confirmation, and the two resizing helpers.
#include "dataset/VexDataSet.h"

#include "dataset/DataSetNotifier.h"
#include "dataset/DataSetPrompts.h"
#include "variables/VexCircular.h"

#include "base/VexExceptions.h"
#include "interaction/MessageDialogs.h"
#include "interaction/StatusCtrls.h"
#include "values/NumberRoutines.h"

#include <algorithm>
#include <cmath>

namespace {
const char *const NoDataAfterFilterMessage =
    "No data left after filtering\r\n\r\nPlease change filtering criterion and try again";
const char *const GroupMisfitMessage =
    "Confirm data grouping\r\n\r\nThe data in variable \"%1\" do not appear to fit the requested group width "
    "of %2. A value of %3 seems to be a better fit. \r\n\r\nChange the group width to %3?";
constexpr std::int32_t ProgressStep = 1000;

// The status bar of one clean-up: busy, its text and a progress total;
// restored when the scope ends, also on failure.
class TProgressScope
{
public:
    TProgressScope(const QString &Text, std::int64_t Total) : m_busy(StatusCtrls, Text)
    {
        if (StatusCtrls)
            StatusCtrls->SetTotal(Total);
    }
    ~TProgressScope()
    {
        if (StatusCtrls)
            StatusCtrls->ResetProgress();
    }
    TProgressScope(const TProgressScope &) = delete;
    TProgressScope &operator=(const TProgressScope &) = delete;

    static void Visit(std::int32_t Case)
    {
        if (StatusCtrls && Case % ProgressStep == 0)
            StatusCtrls->StepBy(ProgressStep);
    }

private:
    TStatusBusyScope m_busy;
};

bool IsGroupableType(TVexVarType Type)
{
    return (Type >= vtAngles && Type <= vtTime) || Type == vtLunar;
}

QString GeneralNumber(double Value)
{
    return QString::number(Value, 'g', 6);
}

// Moves the kept cases of V to the front in their order and deletes the rest
// in one step; O(cases) however the deleted cases are spread.
void CompactCases(TVexVariable &V, const std::vector<bool> &Keep)
{
    THugeArray &data = V.GetData();
    const std::int32_t count = std::min<std::int32_t>(V.GetCount(), std::int32_t(Keep.size()));
    std::int32_t kept = 0;
    for (std::int32_t i = 1; i <= count; ++i) {
        if (!Keep[size_t(i - 1)])
            continue;
        ++kept;
        if (kept != i)
            data.SetAsVariant(kept, data.GetAsVariant(i));
    }
    V.DeleteRows(kept + 1, count - kept);
    V.SetAllMissingDirty(true);
}
} // namespace

void TVex2Dat::DeleteCases(const std::vector<bool> &Keep, std::int32_t Removed)
{
    if (Removed == 0)
        return;
    // All or nothing, as for any row change: the copies are compacted, then swapped in.
    std::vector<std::unique_ptr<TVexVariable>> copies;
    copies.reserve(m_variables.size());
    for (const auto &v : m_variables) {
        copies.push_back(CopyOf(*v));
        CompactCases(*copies.back(), Keep);
    }
    std::unique_ptr<TVexTempGroup> group;
    if (m_subgrouping) {
        group = std::make_unique<TVexTempGroup>(this, m_subgrouping->GetName(), m_subgrouping->GetCount(), m_services);
        group->Assign(*m_subgrouping);
        group->SetSourceIndex(m_subgrouping->GetSourceIndex());
        group->SetDateSummary(m_subgrouping->GetDateSummary());
        CompactCases(*group, Keep);
    }
    for (size_t i = 0; i < copies.size(); ++i) {
        TVexVariable *old = m_variables[i].get();
        if (m_selectedVariable == old)
            m_selectedVariable = copies[i].get();
        if (m_secondVariable == old)
            m_secondVariable = copies[i].get();
        if (m_weightVariable == old)
            m_weightVariable = copies[i].get();
        m_variables[i] = std::move(copies[i]);
    }
    if (group)
        SetSubgrouping(std::move(group));
}

void TVex2Dat::ApplyFilter()
{
    // An index that names no variable (a stale position) filters nothing.
    const TVexVariable *filter = GetVariable(m_filterVarIndex);
    if (!filter)
        return;
    const std::int32_t cases = GetCaseCount();
    std::int32_t left = cases;
    {
        TProgressScope progress(QStringLiteral("Filtering data..."), cases);
        std::vector<bool> keep(size_t(cases), true);
        for (std::int32_t i = cases; i >= 1; --i) {
            if (filter->IsFilteredOut(i)) {
                keep[size_t(i - 1)] = false;
                --left;
            }
            TProgressScope::Visit(i);
        }
        DeleteCases(keep, cases - left);
    }
    if (left == 0)
        ShowErrorMessage(QString::fromLatin1(NoDataAfterFilterMessage), 0, true);
}

void TVex2Dat::ConfirmGrouping()
{
    for (const auto &v : m_variables) {
        auto *circular = dynamic_cast<TVexCircular *>(v.get());
        if (!circular || !IsGroupableType(v->GetVarType()) || !circular->DetectGrouping())
            continue;
        const double estimated = circular->GetGroupWidth();
        const TGroupedDataReply reply = DataSetPrompts().AskGrouping({v->GetName(), estimated});
        if (!reply.Ok) {
            // Unconfirmed, so the question comes again next time.
            circular->SetGroupWidth(0);
            continue;
        }
        if (reply.Grouped) {
            double width = reply.GroupWidth;
            if (width != 0 && ModFloat(360, width) != 0)
                width = 360 / std::nearbyint(360 / width);
            circular->SetGroupWidth(width);
            if (circular->HasGroupWidthMisfit(-1)) {
                const QString text = QString::fromLatin1(GroupMisfitMessage)
                                         .arg(v->GetName(), GeneralNumber(width), GeneralNumber(estimated));
                if (TaskMessageDlg(text, TMsgDlgType::mtConfirmation, mbYesNo) == mrYes)
                    circular->SetGroupWidth(estimated);
            }
        } else {
            circular->SetGroupWidth(0);
        }
        circular->SetGroupingConfirmed(true);
        StepModified(true);
    }
}

void TVex2Dat::RemoveBlankRows()
{
    if (m_groupingChecked)
        return;
    ConfirmGrouping();
    const std::int32_t cases = GetCaseCount();
    std::int32_t removed = 0;
    {
        TProgressScope progress(QStringLiteral("Removing blank rows..."), cases);
        for (const auto &v : m_variables) {
            if (auto *group = dynamic_cast<TVexGroup *>(v.get()))
                group->PackLabels();
        }
        std::vector<bool> keep(size_t(cases), true);
        for (std::int32_t i = cases; i >= 1; --i) {
            const bool blank = std::all_of(m_variables.begin(), m_variables.end(),
                                           [i](const auto &v) { return v->IsMissingOrBlank(i); });
            if (blank) {
                keep[size_t(i - 1)] = false;
                ++removed;
            }
            TProgressScope::Visit(i);
        }
        DeleteCases(keep, removed);
        m_groupingChecked = true;
        if (m_subgrouping)
            BuildSubgroupLabels();
    }
    if (removed > 0) {
        NotifyCasesRemoved();
        emit DataSetNotifier().WM_REFRESHDATA();
    }
}

void TVex2Dat::TrimCapacity()
{
    for (const auto &v : m_variables)
        v->Resize(v->GetCount(), -1);
}

void TVex2Dat::EqualizeVariableLengths(bool KeepMissing)
{
    std::int32_t largest = 0;
    for (const auto &v : m_variables) {
        if (!KeepMissing)
            v->DeleteMissingRows();
        largest = std::max(largest, v->GetCount());
    }
    for (const auto &v : m_variables)
        v->Resize(largest, largest);
}

#include "dataset/DataSetLinks.h"

#include "dataset/DataSetNotifier.h"
#include "dataset/VexDataSet.h"
#include "variables/VexCircular.h"
#include "variables/VexFloat.h"
#include "variables/VexGroup.h"

#include <algorithm>
#include <utility>

namespace {

int PositionOf(const TVexVariable *V)
{
    return V ? std::max(0, V->GetIndex()) : 0;
}

// A copy of Group that belongs to Owner, with its source and date summary.
std::unique_ptr<TVexTempGroup> CopyOfGroup(const TVexTempGroup &Group, TVex2Dat *Owner)
{
    auto copy = std::make_unique<TVexTempGroup>(Owner, Group.GetName(), Group.GetCount(),
                                                Owner ? Owner->VariableServices() : nullptr);
    copy->Assign(Group);
    copy->SetSourceIndex(Group.GetSourceIndex());
    copy->SetDateSummary(Group.GetDateSummary());
    return copy;
}

} // namespace

TDataSetLinks::TDataSetLinks() = default;
TDataSetLinks::~TDataSetLinks() = default;
TDataSetLinks::TDataSetLinks(TDataSetLinks &&) noexcept = default;
TDataSetLinks &TDataSetLinks::operator=(TDataSetLinks &&) noexcept = default;

TDataSetLinks TDataSetLinks::Capture(const TVex2Dat &Data)
{
    TDataSetLinks links;
    links.m_variables.reserve(size_t(Data.GetVariableCount()));
    for (int i = 1; i <= Data.GetVariableCount(); ++i) {
        const TVexVariable &v = *Data.GetVariable(i);
        TVariableLinks own;
        own.ClassName = QString::fromLatin1(v.ClassName());
        own.FilterOp = v.GetFilterOp();
        own.FilterValue = v.GetFilterValue();
        own.Selected = v.GetSelected();
        if (const auto *numeric = dynamic_cast<const TVexFloat *>(&v))
            own.PairIndex = numeric->GetPairIndex();
        if (const auto *circular = dynamic_cast<const TVexCircular *>(&v))
            own.GroupingConfirmed = circular->GetGroupingConfirmed();
        links.m_variables.push_back(std::move(own));
    }
    links.m_filterVarIndex = Data.GetFilterVarIndex();
    links.m_filterActive = Data.GetFilterActive();
    if (const TVexTempGroup *group = Data.GetSubgrouping())
        links.m_subgrouping = CopyOfGroup(*group, nullptr);
    links.m_selectedIndex = PositionOf(Data.GetSelectedVariable());
    links.m_secondIndex = PositionOf(Data.GetSecondVariable());
    links.m_weightIndex = PositionOf(Data.GetWeightVariable());
    return links;
}

void TDataSetLinks::Restore(TVex2Dat &Data) const
{
    const int count = Data.GetVariableCount();
    auto variableAt = [&](int Position) {
        return Position >= 1 && Position <= count ? Data.GetVariable(Position) : nullptr;
    };
    for (int i = 1; i <= count && i <= int(m_variables.size()); ++i) {
        TVexVariable &v = *Data.GetVariable(i);
        const TVariableLinks &own = m_variables[size_t(i - 1)];
        if (own.ClassName != QLatin1String(v.ClassName()))
            continue;
        v.SetFilterOp(own.FilterOp);
        v.SetFilterValue(own.FilterValue);
        v.SetSelected(own.Selected);
        if (auto *numeric = dynamic_cast<TVexFloat *>(&v)) {
            const bool pairable = dynamic_cast<const TVexFloat *>(variableAt(own.PairIndex)) != nullptr;
            numeric->SetPairIndex(pairable ? own.PairIndex : 0);
        }
        if (auto *circular = dynamic_cast<TVexCircular *>(&v))
            circular->SetGroupingConfirmed(own.GroupingConfirmed);
    }
    Data.SetFilterVarIndex(variableAt(m_filterVarIndex) ? m_filterVarIndex : 0);
    Data.SetFilterActive(m_filterActive);
    Data.SetSelectedVariable(variableAt(m_selectedIndex));
    Data.SetSecondVariable(variableAt(m_secondIndex));
    Data.SetWeightVariable(variableAt(m_weightIndex));

    const auto key = [](const TVexTempGroup *Group) {
        return Group ? std::pair(Group->GetSourceIndex(), int(Group->GetDateSummary())) : std::pair(0, -1);
    };
    const auto keyBefore = key(Data.GetSubgrouping());
    const TVexVariable *source = m_subgrouping ? variableAt(m_subgrouping->GetSourceIndex()) : nullptr;
    const bool sourceThere = source && source->GetCount() == m_subgrouping->GetCount();
    Data.SetSubgrouping(sourceThere ? CopyOfGroup(*m_subgrouping, &Data) : nullptr);
    // The windows learn of a subgrouping that came or went, as when the user sets or clears one.
    if (key(Data.GetSubgrouping()) != keyBefore && CurrentDataSet == &Data)
        emit DataSetNotifier().WM_DATACHANGED(Data.GetFileName(), false);
}

#include "secondorder/SubgroupCases.h"

#include "variables/VexVariable.h"

QString MissingSubgroupLabel()
{
    return QStringLiteral("VEXMissing") + QChar(0xFF);
}

bool CaseInSubgroup(const TVexVariable *GroupVariable, const QString &Label, std::int32_t I)
{
    if (GroupVariable == nullptr)
        return true;
    // A case beyond the subgrouping's last one has a blank subgroup.
    const bool noSubgroup = I > GroupVariable->GetCount() || GroupVariable->IsMissingOrBlank(I);
    if (Label == MissingSubgroupLabel())
        return noSubgroup;
    return noSubgroup ? Label.isEmpty() : GroupVariable->GetAsString(I) == Label;
}

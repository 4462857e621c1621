#include "secondorder/SubgroupCases.h"

#include "variables/VexGroup.h"
#include "variables/VexVariable.h"

QString MissingSubgroupLabel()
{
    static const QString label = QStringLiteral("VEXMissing") + QChar(0xFF);
    return label;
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

TSubgroupMatcher::TSubgroupMatcher(const TVexVariable *GroupVariable, const QString &Label)
    : m_group(GroupVariable)
    , m_labels(dynamic_cast<const TVexGroup *>(GroupVariable))
    , m_label(Label)
    , m_missing(Label == MissingSubgroupLabel())
{
    if (!m_group)
        return;
    m_count = m_group->GetCount();
    if (m_labels) {
        m_matches.resize(std::size_t(m_labels->GetLabelCount()));
        for (int j = 0; j < m_labels->GetLabelCount(); ++j)
            m_matches[std::size_t(j)] = m_labels->GetLabel(j) == Label;
    }
}

bool TSubgroupMatcher::operator()(std::int32_t I) const
{
    if (m_group == nullptr)
        return true;
    const bool noSubgroup = I > m_count || m_group->IsMissingOrBlank(I);
    if (m_missing)
        return noSubgroup;
    if (noSubgroup)
        return m_label.isEmpty();
    if (!m_labels)
        return m_group->GetAsString(I) == m_label;
    // A subgroup's text is the label at its position (GetAsString).
    const std::int32_t index = m_labels->GetLabelIndex(I);
    if (index >= 0 && std::size_t(index) < m_matches.size())
        return m_matches[std::size_t(index)] != 0;
    return m_labels->GetLabel(index) == m_label;
}

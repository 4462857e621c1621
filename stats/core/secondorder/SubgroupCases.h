#pragma once

#include <QString>

#include <cstdint>
#include <vector>

class TVexGroup;
class TVexVariable;

// The subgroup label of the sample of cases whose subgroup value is missing or
// blank: "VEXMissing" followed by the character 255, which no typed label can be.
QString MissingSubgroupLabel();

// Case I belongs to the sample of subgroup Label: every case when there is no
// GroupVariable; with MissingSubgroupLabel, the cases whose subgroup is missing
// or blank; otherwise the cases whose subgroup text (GetAsString) equals Label
// exactly.
bool CaseInSubgroup(const TVexVariable *GroupVariable, const QString &Label, std::int32_t I);

// CaseInSubgroup for the cases of one sample: the label is compared with the
// subgrouping's label list once, so that a case costs a position look-up
// instead of a text comparison.
class TSubgroupMatcher
{
public:
    TSubgroupMatcher(const TVexVariable *GroupVariable, const QString &Label);
    bool operator()(std::int32_t I) const;

private:
    const TVexVariable *m_group;
    const TVexGroup *m_labels = nullptr;
    QString m_label;
    bool m_missing;
    std::int32_t m_count = 0;
    // Per label position: its text is the label.
    std::vector<char> m_matches;
};

#pragma once

#include <QString>

#include <cstdint>

class TVexVariable;

// The subgroup label of the sample of cases whose subgroup value is missing or
// blank: "VEXMissing" followed by the character 255, which no typed label can be.
QString MissingSubgroupLabel();

// Case I belongs to the sample of subgroup Label: every case when there is no
// GroupVariable; with MissingSubgroupLabel, the cases whose subgroup is missing
// or blank; otherwise the cases whose subgroup text (GetAsString) equals Label
// exactly.
bool CaseInSubgroup(const TVexVariable *GroupVariable, const QString &Label, std::int32_t I);

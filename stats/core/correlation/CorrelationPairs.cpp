#include "correlation/CorrelationPairs.h"

#include "basic/VexBasicStats.h"

#include "values/CircularUnits.h"
#include "variables/VexCircular.h"
#include "variables/VexFloat.h"
#include "variables/VexVariable.h"

#include <numbers>

const char *const NoGroupSampleLabel = "No group";

namespace {

constexpr double RadiansPerDegree = std::numbers::pi / 180.0;

// Case I belongs to the subgroup of sample S. Without a label the sample holds
// every case. A case beyond the subgrouping's last one has a blank subgroup.
bool InSampleSubgroup(const TVexBasicStats &S, std::int32_t I)
{
    const TVexVariable *group = S.GroupVariable();
    if (group == nullptr || S.GroupLabel().isEmpty())
        return true;
    if (I > group->GetCount() || group->IsMissingOrBlank(I))
        return S.GroupLabel() == QLatin1String(NoGroupSampleLabel);
    return group->GetAsString(I) == S.GroupLabel();
}

double DirectionRadians(const TVexCircular &V, std::int32_t I)
{
    const double angle = V.GetAngle(I);
    return (V.IsAxial() ? DoubleAngle(angle) / 2 : angle) * RadiansPerDegree;
}

// The value of a linear variable: its stored value.
double LinearValue(const TVexVariable &V, std::int32_t I)
{
    if (const auto *f = dynamic_cast<const TVexFloat *>(&V))
        return f->GetRawValue(I);
    return V.GetAsFloat(I);
}

// Collects the pairs of First (a circular variable) and Second over the cases
// 1 .. their common last data row that Take accepts; Value gives the second
// value of a case.
template <typename Take, typename Value>
TCorrelationPairs CollectPairs(const TVexCircular &First, const TVexVariable &Second, Take take, Value value)
{
    TCorrelationPairs pairs;
    const std::int32_t last = First.LastDataRow();
    if (last != Second.LastDataRow()) {
        pairs.LengthsDiffer = true;
        return pairs;
    }
    for (std::int32_t j = 1; j <= last; ++j) {
        if (First.IsMissingOrBlank(j) || Second.IsMissingOrBlank(j) || !take(j))
            continue;
        pairs.X.push_back(DirectionRadians(First, j));
        pairs.Y.push_back(value(j));
    }
    return pairs;
}

const TVexCircular &CircularOf(const TVexBasicStats &S)
{
    return dynamic_cast<const TVexCircular &>(*S.Variable());
}

} // namespace

TCorrelationPairs CircCircPairs(const TVexBasicStats &A, const TVexBasicStats &B)
{
    const TVexCircular &x = CircularOf(A);
    const TVexCircular &y = CircularOf(B);
    const bool subgroups = A.GroupVariable() != nullptr;
    return CollectPairs(
        x, y, [&](std::int32_t j) { return !subgroups || (InSampleSubgroup(A, j) && InSampleSubgroup(B, j)); },
        [&](std::int32_t j) { return DirectionRadians(y, j); });
}

TCorrelationPairs CircLinPairs(const TVexBasicStats &A, const TVexVariable &Linear)
{
    return CollectPairs(
        CircularOf(A), Linear, [&](std::int32_t j) { return InSampleSubgroup(A, j); },
        [&](std::int32_t j) { return LinearValue(Linear, j); });
}

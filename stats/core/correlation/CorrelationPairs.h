#pragma once

#include <cstdint>
#include <vector>

class TVexBasicStats;
class TVexVariable;

// The cases a correlation pairs, case j of one variable with case j of the
// other.
struct TCorrelationPairs {
    // The two variables hold data up to different last cases, so they are no
    // pairs of observations (ErrorCode 6 of the correlations).
    bool LengthsDiffer = false;
    // Directions of the first sample, radians.
    std::vector<double> X;
    // Directions of the second sample (radians), or the linear values.
    std::vector<double> Y;
};

// The label of the sample of cases whose subgroup is missing or blank, as the
// statistics of that sample carry it.
extern const char *const NoGroupSampleLabel;

// Pairs for the circular-circular correlation of the variables of samples A
// and B. A case is taken when neither value is missing or blank and, when A
// has a subgrouping, the case belongs to the subgroups of both samples (its
// subgroup text is the sample's label, or it has no subgroup and the sample
// is "No group"). A direction is the angle in radians; for an axial sample
// the axis, the angle less whole half turns, in [0, π).
TCorrelationPairs CircCircPairs(const TVexBasicStats &A, const TVexBasicStats &B);

// Pairs for the circular-linear correlation of sample A's variable with the
// linear variable Linear (its stored values), selected as above by A alone.
TCorrelationPairs CircLinPairs(const TVexBasicStats &A, const TVexVariable &Linear);

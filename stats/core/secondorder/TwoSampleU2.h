#pragma once

#include <vector>

// Watson's two-sample U² (Watson 1962; Zar 2010, ch. 27): with the
// empirical distribution functions F₁ and F₂ of the two samples evaluated at each distinct value v of the pooled sample,
// d = F₁(v) − F₂(v) and T the number of observations equal to v,
// U² = n₁n₂/N² · [Σ T d² − (Σ T d)²/N]. Angles in degrees, in any order; ties
// are matched by exact equality. O(N log N). NotComputedValue when either
// sample is empty.
double WatsonTwoSampleU2(std::vector<double> A, std::vector<double> B);

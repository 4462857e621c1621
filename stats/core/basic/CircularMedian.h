#pragma once

#include <cstdint>

// The median direction of a sample: the sample angle with the smallest mean
// deviation D(x) = 180 - (1/N) sum_j |180 - |theta_j - x|| (Fisher 1993,
// §2.3.2; Mardia and Jupp 2000, §2.2.2). Sorted: N angles in degrees,
// ascending (doubled angles for axial data; Axial halves the answer back).
//
// Ties: the sample angles whose D equals the smallest, each distinct value
// counted once (repeated values are one candidate). With an odd N one such
// value is the median and any tie leaves none; with an even N one value is the
// median and two tied values give their mean direction (the midpoint of the two
// middle values); more than two tied values, or two exactly opposite ones,
// leave none. No median gives NotComputedValue.
//
// D is found for every angle at once from prefix sums over the sorted angles,
// O(N) after the sort; the search gives the busy state an idle step now and
// then, so that the user can cancel (the silent abort then passes through).
double CircularMedian(const double *Sorted, std::int32_t N, bool Axial);

// D(x) of the sorted angles by the direct sum, for checks; degrees.
double CircularMeanDeviation(const double *Sorted, std::int32_t N, double X);

#pragma once

#include <cstdint>

// The median direction of a sample: the sample angle with the smallest mean
// deviation D(x) = 180 - (1/N) sum_j |180 - |theta_j - x|| (Fisher 1993,
// §2.3.2; Mardia and Jupp 2000, §2.2.2). Sorted: N angles in degrees within
// [0, 360], ascending (doubled angles for axial data; Axial halves the answer
// back).
//
// Ties: the sample angles whose D equals the smallest, each distinct direction
// counted once (repeated values are one candidate, and so are 0 and 360). With
// an odd N one such direction is the median and any tie leaves none; with an
// even N one direction is the median and two tied ones give their mean
// direction (the midpoint of the two middle values); more than two tied
// directions, or two exactly opposite ones, leave none. No median gives
// NotComputedValue. A median of 360 is given as 0.
//
// N D(x) is found for every angle in one pass from running sums over the
// sorted angles, exactly (fixed point): O(N) after the sort and no memory of
// its own. Two sums tie when they differ by less than 1e-9 degrees, whatever
// N is (see CircularMedian.cpp). The search gives the busy state an idle step
// now and then, so that the user can cancel (the silent abort then passes
// through).
double CircularMedian(const double *Sorted, std::int32_t N, bool Axial);

// D(x) of the sorted angles by the direct sum, for checks; degrees.
double CircularMeanDeviation(const double *Sorted, std::int32_t N, double X);

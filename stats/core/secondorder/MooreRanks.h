#pragma once

#include <vector>

// One vector of Moore's test: the value it is ranked by (its length) and the
// components of its unit direction (0, 0 for a vector without direction).
struct TRankedVector {
    double Length;
    double UnitX;
    double UnitY;
};

// Moore's R* (Moore 1980; Zar 2010, ch. 27): the vectors ranked by
// length ascending, R* = √((C/n)² + (S/n)²) / √n with C = Σ rank · UnitX and
// S = Σ rank · UnitY. Tied lengths are ranked in the order given (a stable
// sort: the callers pass the vectors in case order), so the result does not
// depend on the sort algorithm. NotComputedValue for no vector.
double MooreRStar(const std::vector<TRankedVector> &Vectors);

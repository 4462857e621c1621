#pragma once

#include "secondorder/VectorSums.h"

// Confidence limits of the direction of a grand mean vector, degrees in
// [0, 360); both NotComputedValue when there are none.
struct TDirectionLimits {
    double Low;
    double High;
};

// The directions of the two tangents from the origin to the Hotelling
// confidence ellipse of the mean vector at level Level (Batschelet 1981,
// ch. 7; Zar 2010, ch. 27): the ellipse
// n (μ − m)ᵀ S⁻¹ (μ − m) ≤ 2(n − 1)/(n − 2) · F(Level; 2, n − 2), S the
// covariance of the vectors and m their mean. Each limit is the direction of
// its point of contact, so that it is right however far it lies from the
// mean; Low is the one clockwise of the mean direction. None for fewer than
// four vectors, for vectors on one line, and when the ellipse holds the
// origin (every direction is then possible).
TDirectionLimits GrandMeanConfidenceLimits(const TVectorSums &Sums, double Level);

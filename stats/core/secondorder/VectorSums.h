#pragma once

#include <cstdint>

class TVexCircular;
class TVexFloat;

// Means, sums of squares and the sum of products of the Cartesian components
// of a set of vectors.
struct TVectorSums {
    double MeanX;
    double MeanY;
    double SSx;
    double SSy;
    double SPxy;
    // The mean length √(x² + y²) of the vectors: the scale below which a
    // mean vector counts as zero.
    double MeanLength;
    std::int32_t N = 0;
};

// The vectors (l cos θ, l sin θ) of the cases where neither the direction
// (degrees, doubled when Directions is axial) nor the length is missing or
// blank. With no such case every value is NotComputedValue and N is 0.
TVectorSums ComputeVectorSums(const TVexCircular &Directions, const TVexFloat &Lengths);

// |A - B| folded onto 0..180 degrees.
double AngularDistance(double A, double B);

// The Hotelling-type quadratic form of a mean vector (dx, dy) with the sums of
// squares and products SSx, SSy, SPxy, (dx² SSy − 2 dx dy SPxy + dy² SSx) / D
// with D = SSx SSy − SPxy², or a negative value when D is numerically zero
// (the vectors lie on one line: 1 − r² below 1e-12) or not finite.
double HotellingQuadraticForm(double dx, double dy, double SSx, double SSy, double SPxy);

#pragma once

#include <QString>

#include <cstdint>

class TVexCircular;
class TVexFloat;

// Hotelling's and Moore's tests for paired vectors.
struct TPairedSSCP {
    double F;
    double MooreR;
    double FProb;
    QString MoorePText;
    std::int32_t N = 0;
};

// The paired tests of the directions A and B (degrees, as stored: axial
// directions are not doubled), optionally with the lengths LA and LB (both
// nil for unit vectors). Pairs are the cases 1 .. the smaller count where
// neither direction (nor length) is missing or blank; each gives the
// difference vector b − a, with 360 taken as 0, so that equal directions
// differ by the zero vector.
// - Hotelling's paired test (Zar 2010, ch. 27): F with 2 and N − 2 degrees
//   of freedom on the mean difference; F and FProb stay NotComputedValue
//   with fewer than three pairs (no degrees of freedom) and when the
//   differences lie on one line.
// - Moore's paired test (Moore 1980; Zar 2010, ch. 27): R* of the unit
//   differences ranked by their lengths; a zero difference counts with no
//   direction. MooreR NotComputedValue and the text "*****" with fewer than
//   two pairs, which no table row covers.
TPairedSSCP ComputePairedTest(const TVexCircular &A, const TVexCircular &B, const TVexFloat *LA = nullptr,
                              const TVexFloat *LB = nullptr);

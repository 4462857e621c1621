#pragma once

#include <span>

// The product-moment correlation of X and Y (equal lengths), computed in one
// pass with running means (Welford 1962; Chan, Golub and LeVeque 1983), so
// that data far from zero keep their digits. NotComputedValue when it cannot
// be formed: fewer than two values, lengths that differ, or a variable
// without spread.
double PearsonCorrelation(std::span<const double> X, std::span<const double> Y);

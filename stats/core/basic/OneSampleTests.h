#pragma once

#include <cstdint>
#include <vector>

// The statistics of the one-sample tests, from the sorted angles (degrees,
// ascending) or from their distribution-function values. TVexBasicStats runs
// them on its sample; they are apart so that they can be checked alone.

// Rayleigh's probability of Z = n R² (Greenwood and Durand 1955; Zar 2010,
// eq. 27.4): the series to 1/n² below n = 50, e^-Z from there on. Not clamped.
double RayleighProbability(std::int32_t N, double Z);

// The V test's probability of u = sqrt(2n) V (Durand and Greenwood 1958;
// Batschelet 1981, §4.3), clamped into [0, 1].
double VTestProbability(std::int32_t N, double U);

// Rao's spacing U = ½ Σ |Tᵢ − 360/n| over the n spacings of the sorted angles,
// the last one wrapping round (Rao 1976; Zar 2010, eq. 27.10); degrees.
double RaoSpacingU(const double *Sorted, std::int32_t N);

// Watson's U² = Σ (zᵢ − (2i − 1)/2n)² − n (z̄ − ½)² + 1/12n of the sorted
// distribution-function values zᵢ (Watson 1961; Mardia and Jupp 2000, §6.3.2).
// Uniform applies the modification for a fully specified distribution,
// (U² − 0.1/n + 0.1/n²)(1 + 0.8/n) (Stephens 1970).
double WatsonU2Statistic(const std::vector<double> &Z, bool Uniform);

// Kuiper's modified V = (D⁺ + D⁻)(√n + 0.155 + 0.24/√n) of the
// distribution-function values of the sorted angles (Kuiper 1960; Stephens
// 1970; Fisher 1993, §4.3.1).
double KuiperVStatistic(const std::vector<double> &Z);

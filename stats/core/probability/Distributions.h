#pragma once

// The distribution functions the statistical tests use, as thin wrappers over
// Boost.Math. Every function answers 0 for arguments outside its domain (a NaN
// among them) instead of raising an error, which is what the tests expect of
// them; none of them throws.

// Upper-tail probability of the F distribution with nu1 and nu2 degrees of
// freedom, I_x(nu2 / 2, nu1 / 2) with x = nu2 / (nu2 + nu1 F) (the regularized
// incomplete beta function; Abramowitz and Stegun 26.6.2). 0 when nu1 < 1,
// nu2 < 1 or F < 0; 1 for F = 0.
double FUpperTailProb(double nu1, double nu2, double F);

// Upper-tail probability of the chi-square distribution with nu degrees of
// freedom, Q(nu / 2, chi2 / 2) = 1 - P(nu / 2, chi2 / 2) (the regularized
// incomplete gamma function; Abramowitz and Stegun 26.4.19). 0 unless nu > 0 and
// chi2 > 0.
double ChiSquareUpperTail(double nu, double chi2);

// Two-sided tail probability of the standard normal distribution,
// erfc(|u| / sqrt 2); exactly 1 for u = 0.
double NormalTwoTailProb(double u);

// Density of the standard normal distribution, exp(-u^2 / 2) / sqrt(2 pi);
// 0 once u^2 / 2 exceeds NormalDensityExponentLimit.
double NormalDensity(double u);

// The exponent beyond which NormalDensity answers 0 (exp of its negative is at
// the bottom of the normal double range).
inline constexpr double NormalDensityExponentLimit = 708.3964185322641;

// The F whose FUpperTailProb with (nu1, nu2) is 1 - p, the p-quantile of the F
// distribution (the 95% and 99% points for the confidence limits of a grand
// mean). 0 when nu1 < 1, nu2 < 1 or p is outside [0, 1).
double FQuantile(double nu1, double nu2, double p);

#pragma once

#include <vector>

// Modified Bessel functions of the first kind, in extended precision: the von
// Mises routines take kappa up to 11000, and I0 overflows a double above about
// 709.8.

// I0(x) and I1(x) by the polynomial approximations of Abramowitz and Stegun
// (1964), 9.8.1 to 9.8.4; relative error below about 2e-7.
long double BesselI0(long double x);
long double BesselI1(long double x);

// In(x) by forward recurrence from I0 and I1 (n >= 2). The recurrence is unstable once
// In falls far below I0; it stops as soon as a value turns negative and then
// gives 0, as it does for n < 0.
long double BesselIn(int n, long double x);

// Most orders BesselIRatiosToI0 returns (enough for x up to about 1e8 at 1e-20).
inline constexpr int MaxBesselRatioOrder = 100000;

// I_p(x) / I_0(x) for p = 1, 2, ..., N (element p - 1), for x > 0, where N is an
// order at which the value has fallen below `smallest` (> 0), or
// MaxBesselRatioOrder. The ratios I_p / I_(p-1) come from the backward recurrence
// I_(p-1) / I_p = 2p / x + I_(p+1) / I_p, which is stable, unlike the forward one
// (Gautschi 1967; Press et al. 2007, section 6.6): it needs neither I0 nor I1, so
// every order is good to a few 1e-18 relative, however large x is.
std::vector<long double> BesselIRatiosToI0(long double x, long double smallest);

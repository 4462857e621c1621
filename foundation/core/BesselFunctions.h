#pragma once

// Modified Bessel functions of the first kind, in extended precision: the von
// Mises routines need I0(kappa) up to kappa = 11000, far beyond the largest
// double (I0 overflows a double above about 709.8).

// I0(x) and I1(x) by the polynomial approximations of Abramowitz and Stegun
// (1964), 9.8.1 to 9.8.4; relative error below about 2e-7.
long double BesselI0(long double x);
long double BesselI1(long double x);

// In(x) by forward recurrence from I0 and I1 (n >= 2). The recurrence is unstable once
// In falls far below I0; it stops as soon as a value turns negative and then
// gives 0, as it does for n < 0.
long double BesselIn(int n, long double x);

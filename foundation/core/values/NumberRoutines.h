#pragma once

#include <cstdint>

// Rounding, remainders, tolerant comparison and the other small number routines
// used throughout the system.

// 10^n for any integer n, by repeated squaring of 10 (of 0.1 for negative n), at
// extended precision.
long double Power10(int n);

// Nearest integer with halves away from zero: trunc(x) + trunc(2 frac(x)).
// Used by the circular unit conversions and the compass. Raises ERangeError when
// the result does not fit a 32-bit integer or x is not a number.
std::int32_t RoundHalfAway(double x);

// x rounded to n decimals, ties to even: round(x 10^n) / 10^n at extended
// precision. A value too large to have n decimals comes back unchanged.
double RoundToDecimals(int n, double x);

// x reduced into [0, m). Raises EMathError for m <= 0 or a non-finite x.
int ModInt(int m, int x);
double ModFloat(double m, double x);

// atan2(Y, X) in degrees in [0, 360); (0, 0) gives 0, a NaN coordinate NaN.
double ArcTan2Degrees(double y, double x);

double MaxFloat(double a, double b);

// Equality within a relative tolerance of 1e-12 of the smaller magnitude, at
// least 1e-12 absolute. NaN is never equal to anything.
bool SameDouble(double a, double b);
// Low <= x <= High, each comparison with the tolerance of SameDouble.
bool InRangeFloat(double x, double low, double high);
// The fractional part is zero within 1e-12.
bool IsIntegral(double x);
// |x| <= 1e-12.
bool IsZeroValue(double x);
// log10(x), and 0 for x = 0. Raises EMathError for a negative or non-number x.
double Log10OrZero(double x);

void SwapInt(int &a, int &b);
void SwapDouble(double &a, double &b);

// A class width that divides the circle (360, or 180 for axial data) exactly:
// w <= 0 gives 1, w > 90 gives 90, a width that already divides the circle stays,
// any other becomes C / round(C / w) (ties to even).
double AdjustClassWidth(bool axial, double width);

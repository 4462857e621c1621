#include "distributions/BesselFunctions.h"

#include <cmath>

namespace {

// Abramowitz and Stegun 9.8.1 (|x| < 3.75) and 9.8.2 (x >= 3.75).
long double I0Small(long double t)
{
    const long double t2 = t * t;
    return 1.0L
           + t2 * (3.5156229L
                   + t2 * (3.0899424L
                           + t2 * (1.2067492L + t2 * (0.2659732L + t2 * (0.0360768L + t2 * 0.0045813L)))));
}

long double I0LargeScaled(long double u) // u = 3.75 / x
{
    return 0.39894228L
           + u * (0.01328592L
                  + u * (0.00225319L
                         + u * (-0.00157565L
                                + u * (0.00916281L
                                       + u * (-0.02057706L
                                              + u * (0.02635537L + u * (-0.01647633L + u * 0.00392377L)))))));
}

// Abramowitz and Stegun 9.8.3 (|x| < 3.75, without the factor x) and 9.8.4.
long double I1SmallOverX(long double t)
{
    const long double t2 = t * t;
    return 0.5L
           + t2 * (0.87890594L
                   + t2 * (0.51498869L
                           + t2 * (0.15084934L + t2 * (0.02658733L + t2 * (0.00301532L + t2 * 0.00032411L)))));
}

long double I1LargeScaled(long double u) // u = 3.75 / x
{
    return 0.39894228L
           + u * (-0.03988024L
                  + u * (-0.00362018L
                         + u * (0.00163801L
                                + u * (-0.01031555L
                                       + u * (0.02282967L
                                              + u * (-0.02895312L + u * (0.01787654L + u * -0.00420059L)))))));
}

} // namespace

long double BesselI0(long double x)
{
    const long double ax = std::fabs(x);
    if (ax < 3.75L)
        return I0Small(x / 3.75L);
    return std::exp(ax) / std::sqrt(ax) * I0LargeScaled(3.75L / ax);
}

long double BesselI1(long double x)
{
    const long double ax = std::fabs(x);
    if (ax < 3.75L)
        return x * I1SmallOverX(x / 3.75L);
    // I1 is odd: the large-argument form holds for |x| and takes the sign of x
    // (the small-argument polynomial is useless below -3.75).
    const long double value = std::exp(ax) / std::sqrt(ax) * I1LargeScaled(3.75L / ax);
    return x < 0 ? -value : value;
}

long double BesselIn(int n, long double x)
{
    if (n < 0)
        return 0;
    if (n == 0)
        return BesselI0(x);
    if (n == 1)
        return BesselI1(x);
    if (x == 0) // In(0) = 0 for n >= 1; the recurrence would divide by zero
        return 0;
    long double previous = BesselI0(x);
    long double current = BesselI1(x);
    // I(k+1) = I(k-1) - (2k / x) I(k) (Abramowitz and Stegun 9.6.26).
    for (int k = 1; k < n && current >= 0; ++k) {
        const long double next = previous - (2.0L * k / x) * current;
        previous = current;
        current = next;
    }
    return current < 0 ? 0 : current;
}

namespace {

// Upper bound of I_p(x) / I_(p-1)(x) for p >= 1, x > 0 (Amos 1974, Math. Comp.
// 28; Ruiz-Antolin and Segura 2016, J. Math. Anal. Appl. 443):
// x / (p - 1/2 + sqrt((p - 1/2)^2 + x^2)). It also serves as the starting value
// of the backward recurrence.
long double RatioUpperBound(int p, long double x)
{
    const long double a = p - 0.5L;
    return x / (a + std::sqrt(a * a + x * x));
}

// The backward recurrence starts where the bounds show that the error of its
// starting value has been damped below this factor at the last order returned.
constexpr long double RecurrenceDamping = 1e-21L;

} // namespace

std::vector<long double> BesselIRatiosToI0(long double x, long double smallest)
{
    // The product of the upper bounds is above I_p / I_0, so at the first order
    // where it falls below `smallest` the ratio itself has.
    int n = 1;
    for (long double bound = RatioUpperBound(1, x); bound >= smallest && n < MaxBesselRatioOrder; ++n)
        bound *= RatioUpperBound(n + 1, x);

    // Backward: r_p = I_p / I_(p-1) = x / (2p + x r_(p+1)). An error in r_(p+1)
    // reaches r_p multiplied by r_p r_(p+1) (relative), so an error of up to 100%
    // in the starting value is damped below RecurrenceDamping once the product of
    // the squared bounds is.
    int start = n;
    for (long double damping = 1; damping >= RecurrenceDamping && start < MaxBesselRatioOrder;) {
        ++start;
        const long double bound = RatioUpperBound(start, x);
        damping *= bound * bound;
    }
    std::vector<long double> ratios(start);
    long double r = RatioUpperBound(start, x);
    ratios[start - 1] = r;
    for (int p = start - 1; p >= 1; --p) {
        r = x / (2 * p + x * r);
        ratios[p - 1] = r;
    }
    // Forward: I_p / I_0 = r_1 r_2 ... r_p.
    long double product = 1;
    for (int p = 1; p <= n; ++p) {
        product *= ratios[p - 1];
        ratios[p - 1] = product;
    }
    ratios.resize(n);
    return ratios;
}

#pragma once

#include <functional>
#include <vector>

// The von Mises distribution and what the statistics, the graphs and the fill
// command need of it. Angles are radians, the concentration kappa >= 0.
// Computed in long double: exp(kappa) overflows a double above kappa = 709.8.

// The distribution series stops at the first term below this magnitude.
inline constexpr long double VonMisesSeriesTolerance = 1e-20L;
// Largest concentration for which the distribution functions are computed.
inline constexpr int MaxVonMisesKappa = 11000;
// Largest number of pieces of the deviate generator (kappa below 100.5).
inline constexpr int MaxVonMisesDeviatePieces = 201;

// Estimate of kappa from the mean resultant length R of n angles (Fisher 1993,
// eq. 4.40, with the small-sample correction of eq. 4.41, Best and Fisher 1981,
// for n <= 15). R outside 0..1 raises ERangeError "Illegal R value in
// concentration"; R = 1 and every arithmetic failure give NotComputedValue.
double KappaFromR(int n, double R);

// P(0 <= theta <= X) for mean direction 0, X in [0, 2 pi], by the Bessel series
// X / (2 pi) + (1 / pi) sum_p (Ip / I0) sin(pX) / p (Mardia and Jupp 2000,
// ch. 3.5; Hill 1977), with Ip / I0 from a stable backward recurrence. The series
// runs to the first order p whose (Ip / I0) / p, the largest its term can be, is
// below tolerance (1e-20 from every caller), or to a term that is 0 (X = 0).
// kappa <= 0 gives X / (2 pi); a NaN or infinite argument gives NaN.
long double VonMisesCDF(long double X, long double kappa, long double tolerance);

// P(0 <= theta <= X) for mean direction Mean (any real Mean; it is reduced into
// [0, 2 pi)), clamped into [0, 1]. kappa above 11000 shows the message
// "Concentration value too large..." and aborts silently.
double VonMisesIntervalProb(double X, double Mean, double kappa);

// VonMisesIntervalProb at many X for one Mean and kappa, for the goodness-of-fit
// tests of large samples: the series coefficients and the series at the mean
// are made once, and sin X and cos X are taken in double precision, so a
// million angles cost one short series sum each. Agrees with
// VonMisesIntervalProb to within 1e-14; the same kappa check.
class TVonMisesIntervalProb
{
public:
    TVonMisesIntervalProb(double Mean, double kappa);
    double operator()(double X) const;

private:
    std::vector<long double> m_coefficients;
    long double m_mean;       // reduced into [0, 2 pi)
    long double m_atMean;     // the series at the mean
    long double m_beforeMean; // the series at 2 pi - mean
};

// The X in [0, 2 pi] with VonMisesIntervalProb(X, Mean, kappa) = P, by
// bisection; P <= 0 gives Mean - pi and P >= 1 gives Mean + pi.
double VonMisesInverseCDF(double P, double Mean, double kappa);

// The mean resultant length above which the Rayleigh test of n angles is
// significant at level p: the first-order approximation of the Rayleigh
// probability, p = exp(-Z) (1 + (2Z - Z^2) / (4n)) with Z = nR^2 (Greenwood and
// Durand 1955; Mardia and Jupp 2000, ch. 6.3), solved for R; NotComputedValue when the approximation has no real root
// (n = 1 with small p) or n, p are out of range.
double RayleighCriticalR(int n, double p);

// Integral of exp(kappa cos theta) from a to b, by 6-point Gauss-Legendre
// quadrature (Abramowitz and Stegun 25.4.30).
long double IntegrateExpKCos(long double a, long double b, long double kappa);

// A source of uniform numbers in [0, 1).
using TUniformGenerator = std::function<double()>;

// One von Mises angle with mean 0, in [-pi, pi], by the piecewise Forsythe
// (von Neumann) comparison method (Forsythe 1972; Devroye 1986, ch. IV.2). kappa < 0 and
// kappa >= 100.5 (more than 201 pieces) raise EMathError "Invalid Value".
double VonMisesDeviate(const TUniformGenerator &uniform, double kappa);

// The pieces and weights VonMisesDeviate works from, computed once per kappa
// (they cost a quadrature per piece), for drawing many angles: Draw gives the
// same angles as VonMisesDeviate for the same uniforms.
class TVonMisesDeviateTable
{
public:
    // Raises as VonMisesDeviate does for kappa < 0 or kappa >= 100.5.
    explicit TVonMisesDeviateTable(double kappa);
    double Kappa() const { return m_kappa; }
    // One angle with mean 0, in [-pi, pi].
    double Draw(const TUniformGenerator &uniform) const;

private:
    double m_kappa = 0;
    // Breakpoints of [0, pi] and the normalized weight of each piece.
    std::vector<long double> m_bounds;
    std::vector<long double> m_weights;
};

// VonMisesDeviate with UniformRandom (RunTimeRandom.h).
double VonMisesRandom(double kappa);

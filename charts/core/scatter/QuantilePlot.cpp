#include "scatter/QuantilePlot.h"

#include "distributions/BesselFunctions.h"
#include "distributions/VonMises.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr double ProbabilityTolerance = 1e-12;
constexpr int MaxQuantileSteps = 200;

} // namespace

double HalfAngleSine(double Angle, double Centre)
{
    double d = std::fmod(Angle - Centre, 360.0);
    if (d >= 180)
        d -= 360;
    else if (d < -180)
        d += 360;
    return std::sin(d * std::numbers::pi / 360);
}

namespace {

// Up to this many quantiles each one is solved against the distribution's
// series. Above it the series is met only at anchors, every AnchorEvery
// quantiles, and the quantiles between step on from the one before by the
// density's integral over the short step: a plot of a million angles took
// seconds of series evaluations for points it cannot show apart.
constexpr int ExactQuantileLimit = 10000;
constexpr int AnchorEvery = 256;
// A quantile whose step from the one before is longer than this (radians,
// scaled by the distribution's spread) is solved against the series: the
// three-point rule below is exact to 1e-13 only over short steps.
constexpr double MaxStepInSpreads = 0.1;
// Quantiles between two calls of the progress callback.
constexpr int ProgressEvery = 1 << 16;

// The von Mises density and its integral over short intervals, written with
// exp(kappa (cos - 1)) so that no factor overflows a long double.
class TVonMisesDensity
{
public:
    // In double precision: the steps call it some ten times per quantile,
    // and exp(kappa (cos - 1)) <= 1 cannot overflow (far tails underflow to
    // 0, where the steps give way to the series).
    TVonMisesDensity(double Mean, double kappa)
        : m_mean(Mean)
        , m_kappa(kappa)
        , m_inverseNorm(static_cast<double>(
              1 / (2 * std::numbers::pi_v<long double> * BesselI0(kappa) * std::exp(-static_cast<long double>(kappa)))))
    {
    }

    double operator()(double x) const { return std::exp(m_kappa * (std::cos(x - m_mean) - 1)) * m_inverseNorm; }

    // Three-point Gauss-Legendre rule (Abramowitz and Stegun 25.4.29), scaled
    // to the distribution function's own total (see Calibrate).
    double Integral(double a, double b) const
    {
        constexpr double node = 0.7745966692414833770; // sqrt(3 / 5)
        const double half = (b - a) / 2;
        const double mid = (a + b) / 2;
        return m_scale * half
            * (5.0 / 9 * (*this)(mid - half * node) + 8.0 / 9 * (*this)(mid) + 5.0 / 9 * (*this)(mid + half * node));
    }

    // The integrals are steps of Cdf, so they must share its normalisation:
    // I0 is known to about 1e-7 only, which over 256 steps put quantiles
    // 2e-9 off in probability. The scale is Cdf's mass over a short interval
    // about the mode divided by the rule's.
    void Calibrate(const TVonMisesIntervalProb &Cdf, double Spread)
    {
        const double twoPi = 2 * std::numbers::pi;
        const double h = std::min(0.05 * Spread, 0.05);
        const double centre = std::clamp(m_mean, h, twoPi - h);
        const double rule = Integral(centre - h, centre + h) / m_scale;
        const double mass = Cdf(centre + h) - Cdf(centre - h);
        if (rule > 0 && mass > 0)
            m_scale = mass / rule;
    }

private:
    double m_mean;
    double m_kappa;
    double m_inverseNorm;
    double m_scale = 1;
};

} // namespace

std::vector<double> VonMisesPlotQuantiles(int n, double Mean, double kappa, const std::function<void(int)> &Progress)
{
    std::vector<double> quantiles;
    if (n <= 0)
        return quantiles;
    quantiles.reserve(static_cast<std::size_t>(n));
    const TVonMisesIntervalProb cdf(Mean, kappa);
    TVonMisesDensity density(Mean, kappa);
    const double twoPi = 2 * std::numbers::pi;
    // Newton steps against the series, kept inside [Lo, 2 pi].
    const auto solve = [&](double p, double lo) {
        double hi = twoPi;
        double x = lo;
        double f = cdf(x) - p;
        for (int step = 0; step < MaxQuantileSteps && std::fabs(f) >= ProbabilityTolerance; ++step) {
            if (f < 0)
                lo = x;
            else
                hi = x;
            const double d = density(x);
            double next = d > 0 ? x - f / d : lo - 1;
            // Outside the bracket (or where the density vanishes) a bisection
            // step replaces the Newton step.
            if (!(next > lo && next < hi))
                next = (lo + hi) / 2;
            if (next == x)
                break;
            x = next;
            f = cdf(x) - p;
        }
        return x;
    };
    const bool stepping = n > ExactQuantileLimit;
    const double spread = 1 / std::sqrt(std::max(kappa, 1.0));
    const double maxStep = MaxStepInSpreads * spread;
    if (stepping)
        density.Calibrate(cdf, spread);
    double previous = 0;
    // The distribution function at previous, kept by the steps.
    double atPrevious = 0;
    for (int i = 1; i <= n; ++i) {
        const double p = static_cast<double>(i) / (n + 1);
        double x = 0;
        bool solved = false;
        if (stepping && (i - 1) % AnchorEvery != 0) {
            // Newton steps on the integral from the quantile before.
            const double d = density(previous);
            x = d > 0 ? previous + (p - atPrevious) / d : previous + 2 * maxStep;
            double rise = 0;
            for (int step = 0; step < 4 && x > previous && x - previous <= maxStep; ++step) {
                rise = density.Integral(previous, x);
                const double g = atPrevious + rise - p;
                if (std::fabs(g) < ProbabilityTolerance) {
                    solved = true;
                    break;
                }
                const double dx = density(x);
                if (!(dx > 0))
                    break;
                x -= g / dx;
            }
            if (solved)
                atPrevious += rise;
        }
        if (!solved) {
            x = solve(p, previous);
            atPrevious = cdf(x);
        }
        quantiles.push_back(x);
        previous = x;
        if (Progress && i % ProgressEvery == 0)
            Progress(i);
    }
    return quantiles;
}

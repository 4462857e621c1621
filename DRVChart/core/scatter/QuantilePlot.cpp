/*
 * Numerical helpers for plots against a von Mises distribution. HalfAngleSine works in degrees,
 * while VonMisesPlotQuantiles works in radians over 0 to 2 pi and inverts the distribution
 * function by Newton steps kept inside a shrinking bracket.
 */
#include "scatter/QuantilePlot.h"

#include "distributions/BesselFunctions.h"
#include "distributions/VonMises.h"

#include <cmath>
#include <numbers>

namespace {

constexpr double ProbabilityTolerance = 1e-12;
constexpr int MaxQuantileSteps = 200;

} // namespace

double HalfAngleSine(double Angle, double Centre)
{
    // fmod keeps the sign of its first operand, so one wrap is enough to reach -180 up to but
    // excluding 180. Angle 350 and Centre 10 give 340, then -20, and the result is sin(-10
    // degrees), about -0.174.
    double d = std::fmod(Angle - Centre, 360.0);
    if (d >= 180)
        d -= 360;
    else if (d < -180)
        d += 360;
    return std::sin(d * std::numbers::pi / 360);
}

std::vector<double> VonMisesPlotQuantiles(int n, double Mean, double kappa)
{
    std::vector<double> quantiles;
    if (n <= 0)
        return quantiles;
    quantiles.reserve(static_cast<std::size_t>(n));
    const TVonMisesIntervalProb cdf(Mean, kappa);
    // The density exp(kappa cos(x - Mean)) / (2 pi I0(kappa)), written with
    // exp(kappa (cos - 1)) so that no factor overflows a long double.
    const long double scaledI0 = BesselI0(kappa) * std::exp(-static_cast<long double>(kappa));
    const auto density = [&](double x) {
        return static_cast<double>(std::exp(static_cast<long double>(kappa) * (std::cos(x - Mean) - 1))
                                   / (2 * std::numbers::pi_v<long double> * scaledI0));
    };
    const double twoPi = 2 * std::numbers::pi;
    double lo = 0;
    for (int i = 1; i <= n; ++i) {
        // Dividing by n + 1 keeps p strictly between 0 and 1: n = 3 gives 0.25, 0.5 and 0.75.
        const double p = static_cast<double>(i) / (n + 1);
        double hi = twoPi;
        double x = lo;
        double f = cdf(x) - p;
        for (int step = 0; step < MaxQuantileSteps && std::fabs(f) >= ProbabilityTolerance; ++step) {
            if (f < 0)
                lo = x;
            else
                hi = x;
            const double d = density(x);
            // A zero density yields lo - 1, which lies outside the bracket and so forces the
            // bisection below.
            double next = d > 0 ? x - f / d : lo - 1;
            // Outside the bracket (or where the density vanishes) a bisection
            // step replaces the Newton step.
            if (!(next > lo && next < hi))
                next = (lo + hi) / 2;
            // The step no longer changes x in double precision, so more iterations could not
            // improve it.
            if (next == x)
                break;
            x = next;
            f = cdf(x) - p;
        }
        quantiles.push_back(x);
        // Quantiles rise with p, so this one is the lower bound and starting point of the next
        // search.
        lo = x;
    }
    return quantiles;
}

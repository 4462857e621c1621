#include "correlation/CircCircCorrelation.h"

#include "correlation/CorrelationPairs.h"

#include "basic/VexBasicStats.h"

#include "base/MissingMarkers.h"
#include "interaction/StatusCtrls.h"

#include <cmath>
#include <cstddef>
#include <vector>

namespace {

// Leave-one-out coefficients between two idle steps of the busy state. Each
// costs a constant time here (the sums less one pair), so steps are sparse.
constexpr std::size_t IdleInterval = 4096;

// A factor n² − E² − F² below this times n² means directions on one axis.
constexpr long double DegenerateTolerance = 1e-12L;

// z of the two-sided 95% interval.
constexpr double Z95 = 1.96;

// The sums of ρ_T over m pairs, in extended precision so that removing one
// pair from the totals leaves the sums of the others to far below the
// tolerance.
struct TRhoSums {
    long double A = 0, B = 0, C = 0, D = 0, E = 0, F = 0, G = 0, H = 0;
    long double M = 0;

    void Add(double x, double y, long double sign)
    {
        const long double cx = std::cos(x), sx = std::sin(x), cy = std::cos(y), sy = std::sin(y);
        A += sign * cx * cy;
        B += sign * sx * sy;
        C += sign * cx * sy;
        D += sign * sx * cy;
        E += sign * (cx * cx - sx * sx);
        F += sign * 2 * sx * cx;
        G += sign * (cy * cy - sy * sy);
        H += sign * 2 * sy * cy;
        M += sign;
    }

    double Rho() const
    {
        const long double m2 = M * M;
        const long double p = m2 - E * E - F * F;
        const long double q = m2 - G * G - H * H;
        if (p <= DegenerateTolerance * m2 || q <= DegenerateTolerance * m2)
            return 0;
        return static_cast<double>(4 * (A * B - C * D) / std::sqrt(p * q));
    }
};

TRhoSums SumsOf(std::span<const double> X, std::span<const double> Y)
{
    TRhoSums sums;
    for (std::size_t i = 0; i < X.size(); ++i)
        sums.Add(X[i], Y[i], 1);
    return sums;
}

} // namespace

double CircCircCorrelation(std::span<const double> X, std::span<const double> Y)
{
    return SumsOf(X, Y).Rho();
}

TCircCircJackknife CircCircJackknife(std::span<const double> X, std::span<const double> Y)
{
    TCircCircJackknife jk{NotComputedValue, NotComputedValue, NotComputedValue,
                          NotComputedValue, NotComputedValue, NotComputedValue};
    const TRhoSums all = SumsOf(X, Y);
    jk.R = all.Rho();
    const std::size_t n = X.size();
    if (n < 3)
        return jk;

    std::vector<double> loo(n);
    long double total = 0;
    for (std::size_t s = 0; s < n; ++s) {
        TRhoSums without = all;
        without.Add(X[s], Y[s], -1);
        loo[s] = without.Rho();
        total += loo[s];
        if ((s + 1) % IdleInterval == 0 && StatusCtrls)
            StatusCtrls->Idle();
    }
    const long double nn = static_cast<long double>(n);
    const long double rbar = total / nn;
    long double ss = 0;
    for (const double r : loo)
        ss += (r - rbar) * (r - rbar);
    // The standard jackknife standard error; the sample variance of the
    // leave-one-out values over n would be too small by the factor n − 1.
    const double se = static_cast<double>(std::sqrt((nn - 1) / nn * ss));
    jk.RBar = static_cast<double>(rbar);
    jk.Estimate = static_cast<double>(nn * jk.R - (nn - 1) * rbar);
    jk.StdError = se;
    jk.Low = jk.Estimate - Z95 * se;
    jk.High = jk.Estimate + Z95 * se;
    return jk;
}

TCircCircCorrTestResult::TCircCircCorrTestResult(TPairTestSamples Samples, bool Jackknife)
    : TPairTestResult(std::move(Samples), true),
      m_jackknife(Jackknife),
      m_r(NotComputedValue),
      m_jackknifeEstimate(NotComputedValue),
      m_jackknifeLow(NotComputedValue),
      m_jackknifeHigh(NotComputedValue)
{
    Initialize();
}

void TCircCircCorrTestResult::Compute()
{
    m_prob = NotComputedValue;
    m_probText = QStringLiteral("*****");
    if (SampleCount() < 2)
        return;
    const TCorrelationPairs pairs = CircCircPairs(Sample(1), Sample(2));
    if (pairs.LengthsDiffer) {
        m_errorCode = PairTestLengthsDiffer;
        return;
    }
    m_totalN = static_cast<std::int32_t>(pairs.X.size());
    m_prob = -1;
    if (!m_jackknife) {
        m_r = CircCircCorrelation(pairs.X, pairs.Y);
        m_probText = QStringLiteral("-");
        return;
    }
    const TCircCircJackknife jk = CircCircJackknife(pairs.X, pairs.Y);
    m_r = jk.R;
    m_jackknifeEstimate = jk.Estimate;
    m_jackknifeLow = jk.Low;
    m_jackknifeHigh = jk.High;
    if (pairs.X.size() < 3)
        return;
    m_probText = jk.Low > 0 || jk.High < 0 ? QStringLiteral("< 0.05") : QStringLiteral("ns");
}

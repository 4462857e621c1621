/*
 * Measures how strongly a linear variable follows a direction, by regressing it on the cosine and
 * sine of the angle. CircLinCorrelation combines three Pearson coefficients into R, F and a
 * probability; the result class collects the paired cases, passes them to it and copies the
 * outcome into its fields. NotComputedValue marks what could not be formed, from the Pearson step
 * through to the stored result.
 */
#include "correlation/CircLinCorrelation.h"

#include "correlation/CorrelationPairs.h"

#include "basic/VexBasicStats.h"
#include "correlation/PearsonCorrelation.h"

#include "probability/Distributions.h"

#include "base/MissingMarkers.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// 1 − r² below this counts as 0: the two variables are collinear, or R = 1.
constexpr double CollinearTolerance = 1e-12;

} // namespace

TCircLinCorrelation CircLinCorrelation(std::span<const double> Theta, std::span<const double> X)
{
    // Starting from the markers lets each early return hand back what was formed so far: R alone
    // is set for three pairs.
    TCircLinCorrelation result{NotComputedValue, NotComputedValue, NotComputedValue};
    std::vector<double> c(Theta.size()), s(Theta.size());
    for (std::size_t i = 0; i < Theta.size(); ++i) {
        c[i] = std::cos(Theta[i]);
        s[i] = std::sin(Theta[i]);
    }
    const double rxs = PearsonCorrelation(X, s);
    const double rxc = PearsonCorrelation(X, c);
    const double rcs = PearsonCorrelation(c, s);
    if (rxs == NotComputedValue || rxc == NotComputedValue || rcs == NotComputedValue) // markers, compared exactly
        return result;
    const double collinear = 1 - rcs * rcs;
    // This is the divisor of r2, so it is tested before the division.
    if (collinear <= CollinearTolerance)
        return result;
    const double r2 = (rxc * rxc + rxs * rxs - 2 * rxc * rxs * rcs) / collinear;
    if (!std::isfinite(r2) || r2 < 0)
        return result;
    // R² cannot exceed 1; rounding may take a perfect fit a little above.
    result.R = std::sqrt(std::min(r2, 1.0));

    const double n = static_cast<double>(Theta.size());
    if (n <= 3)
        return result;
    // r2 is not capped as R is, so a value rounded above 1 also ends here, before 1 − r2 is used
    // as a divisor.
    if (1 - r2 <= CollinearTolerance) {
        result.Prob = 0;
        return result;
    }
    // The regression F of x on (cos θ, sin θ): (R²/2) / ((1 − R²)/(n − 3)).
    result.F = r2 * (n - 3) / (2 * (1 - r2));
    // For n = 10 and r2 = 0.5, F = 0.5 · 7 / (2 · 0.5) = 3.5, on 2 and 7 degrees of freedom.
    result.Prob = result.F > 0 ? FUpperTailProb(2, n - 3, result.F) : 1;
    return result;
}

TCircLinCorrTestResult::TCircLinCorrTestResult(TPairTestSamples Samples, bool ListOption,
                                               const TVexVariable &LinearVariable)
    : TPairTestResult(std::move(Samples), true, &LinearVariable),
      m_listOption(ListOption),
      m_r(NotComputedValue),
      m_f(NotComputedValue)
{
    // Called in this body because a virtual call made from the base constructor would not reach
    // this class's Compute.
    Initialize();
}

void TCircLinCorrTestResult::Compute()
{
    // The failed state is set first, so the early returns need only leave.
    m_prob = NotComputedValue;
    m_probText = QStringLiteral("*****");
    if (SampleCount() < 1 || LinearVariable() == nullptr)
        return;
    const TCorrelationPairs pairs = CircLinPairs(Sample(1), *LinearVariable());
    if (pairs.LengthsDiffer) {
        m_errorCode = PairTestLengthsDiffer;
        return;
    }
    m_totalN = static_cast<std::int32_t>(pairs.X.size());
    const TCircLinCorrelation corr = CircLinCorrelation(pairs.X, pairs.Y);
    m_r = corr.R;
    m_f = corr.F;
    m_prob = corr.Prob;
    if (m_prob != NotComputedValue) // marker, compared exactly
        m_probText.clear();
}

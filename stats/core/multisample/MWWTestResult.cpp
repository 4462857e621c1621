#include "multisample/MultisampleTests.h"

#include "basic/VexBasicStats.h"

#include "base/MissingMarkers.h"
#include "probability/Distributions.h"
#include "variables/VexAngles.h"
#include "variables/VexCircular.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// The smallest sample the test's chi-squared approximation admits.
constexpr std::int32_t MinSampleSize = 10;

// The uniform scores sum to the zero vector; more than this left over is a
// fault. The sums run in long double, so a million scores stay near 1e-12.
constexpr double ZeroResultantTolerance = 1e-8;

struct TPooledAngle {
    double Angle;
    std::int32_t Sample;
};

} // namespace

TMWWTestResult::TMWWTestResult(TPairTestSamples Samples)
    : TPairTestResult(std::move(Samples))
    , m_w(NotComputedValue)
{
    Initialize();
}

void TMWWTestResult::Compute()
{
    for (std::int32_t i = SampleCount(); i >= 1; --i) {
        const TVexBasicStats &s = Sample(i);
        if (s.IsGrouped()) {
            m_w = GroupedInvalidValue;
            m_prob = GroupedInvalidValue;
            return;
        }
        if (s.GetCount() < MinSampleSize) {
            if (SampleCount() < 3) {
                m_errorCode = PairTestMWWTooFew;
                return;
            }
            DeleteSample(i);
            m_warning = QStringLiteral("Some samples have fewer than 10 observations; these have been removed");
        }
    }
    const std::int32_t k = SampleCount();
    if (k < 2)
        return;

    // The pooled angles in sample order, each sample's already sorted; axial
    // samples are halved back to their axes. The stable sort then ranks tied
    // angles by sample and, within a sample, by position, so that the scores
    // never depend on the sort algorithm.
    std::vector<TPooledAngle> pooled;
    std::int32_t N = 0;
    for (const auto &s : m_samples)
        N += s->GetCount();
    pooled.reserve(static_cast<std::size_t>(N));
    for (std::int32_t j = 0; j < k; ++j) {
        const TVexBasicStats &s = *m_samples[std::size_t(j)];
        const double *angles = s.Angles().Values().Data();
        const double scale = s.IsAxial() ? 0.5 : 1;
        for (std::int32_t t = 0; t < s.GetCount(); ++t)
            pooled.push_back({angles[t] * scale, j});
    }
    std::stable_sort(pooled.begin(), pooled.end(),
                     [](const TPooledAngle &a, const TPooledAngle &b) { return a.Angle < b.Angle; });

    std::vector<long double> C(std::size_t(k), 0);
    std::vector<long double> S(std::size_t(k), 0);
    const double step = 2 * std::numbers::pi / N;
    for (std::int32_t r = 1; r <= N; ++r) {
        const double score = step * r;
        const auto j = std::size_t(pooled[std::size_t(r - 1)].Sample);
        C[j] += std::cos(score);
        S[j] += std::sin(score);
    }
    long double sumC = 0;
    long double sumS = 0;
    long double W = 0;
    for (std::int32_t j = 0; j < k; ++j) {
        sumC += C[std::size_t(j)];
        sumS += S[std::size_t(j)];
        W += (C[std::size_t(j)] * C[std::size_t(j)] + S[std::size_t(j)] * S[std::size_t(j)])
             / m_samples[std::size_t(j)]->GetCount();
    }
    const auto RAll = static_cast<double>(std::hypot(sumC, sumS));
    if (RAll > ZeroResultantTolerance)
        throw EVexInvalidMWWRAll(
            QStringLiteral("The overall R for the uniform scores of the Mardia-Watson-Wheeler test equals %1, not 0. "
                           "This indicates a problem with the calculations.\r\n\r\nPlease report this to the "
                           "authors (using the \"Report\" button). Thank you")
                .arg(RAll, 0, 'g'));

    m_totalN = N;
    m_w = static_cast<double>(2 * W);
    m_df1 = 2 * (k - 1);
    // W is 0 only when every sample's scores balance exactly.
    m_prob = m_w != 0 ? ChiSquareUpperTail(m_df1, m_w) : 1;
}

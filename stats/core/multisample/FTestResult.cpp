#include "multisample/MultisampleTests.h"

#include "basic/VexBasicStats.h"

#include "base/MissingMarkers.h"
#include "distributions/VonMises.h"
#include "probability/Distributions.h"
#include "values/NumberRoutines.h"
#include "variables/VexCircular.h"

#include <algorithm>
#include <cmath>

namespace {

// Grouped data are too coarse for the test beyond this class width (degrees).
constexpr double MaxGroupWidth = 10;

} // namespace

TFTestResult::TFTestResult(TPairTestSamples Samples)
    : TPairTestResult(std::move(Samples))
    , m_f(NotComputedValue)
    , m_meanAngle(NotComputedValue)
{
    Initialize();
}

void TFTestResult::Compute()
{
    const bool allAxial = AllSamplesAxial(m_samples);
    const bool noneAxial = std::none_of(m_samples.begin(), m_samples.end(), [](const auto &s) { return s->IsAxial(); });
    if (!allAxial && !noneAxial) {
        m_errorCode = PairTestAxialMixed;
        return;
    }
    m_kappaOK = true;
    for (const auto &s : m_samples) {
        if (!(s->Kappa() >= 0)) {
            m_kappaFailed = true;
            m_errorCode = PairTestKappaFailed;
            return;
        }
    }
    for (const auto &s : m_samples) {
        if (s->SampleVar().GetGroupWidth() > MaxGroupWidth) {
            m_f = GroupedInvalidValue;
            m_prob = GroupedInvalidValue;
            m_meanAngle = NotComputedValue;
            return;
        }
    }

    // Resultant lengths from the plain sums, without the grouping correction.
    long double sumR = 0;
    long double C = 0;
    long double S = 0;
    std::int32_t N = 0;
    for (const auto &s : m_samples) {
        sumR += std::hypot(s->SumCos(), s->SumSin());
        C += s->SumCos();
        S += s->SumSin();
        N += s->GetCount();
    }
    m_totalN = N;
    const auto k = static_cast<std::int32_t>(m_samples.size());
    const double R = static_cast<double>(sumR);
    const double RAll = static_cast<double>(std::hypot(C, S));
    m_df1 = k - 1;
    m_df2 = N - k;
    if (RAll > 0)
        m_meanAngle = ArcTan2Degrees(static_cast<double>(S) / RAll, static_cast<double>(C) / RAll)
                      / (allAxial ? 2 : 1);

    // One sample, or every sample without spread (R = N), leaves the ratio
    // undefined.
    const double within = N - R;
    if (k < 2 || !(within > 1e-12 * N))
        return;
    // R >= RAll by the triangle inequality; rounding may leave it a hair below.
    double F = std::max(R - RAll, 0.0) * (N - k) / (within * (k - 1));
    const double kappa = KappaFromR(N, std::min(R / N, 1.0));
    if (kappa > 0)
        F *= 1 + 3 / (8 * kappa);
    m_kappaOK = kappa > 1;
    m_f = F;
    // F is 0 only when every sample has the same mean direction.
    m_prob = F != 0 ? FUpperTailProb(k - 1, N - k, F) : 1;
    if (m_df2 < 1)
        m_prob = NotComputedValue;
}

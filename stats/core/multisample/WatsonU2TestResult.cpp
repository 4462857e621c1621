#include "multisample/MultisampleTests.h"

#include "basic/VexBasicStats.h"

#include "base/MissingMarkers.h"
#include "secondorder/TwoSampleU2.h"
#include "tables/CriticalTables.h"
#include "variables/VexAngles.h"

#include <algorithm>

namespace {

// The smallest sample the table of critical values covers.
constexpr std::int32_t MinSampleSize = 5;

// The sorted angles of a sample, axial ones halved back to their axes.
std::vector<double> SampleAngles(const TVexBasicStats &Sample)
{
    const double *angles = Sample.Angles().Values().Data();
    std::vector<double> result(angles, angles + Sample.GetCount());
    if (Sample.IsAxial())
        for (double &a : result)
            a /= 2;
    return result;
}

} // namespace

TWatsonU2TestResult::TWatsonU2TestResult(TPairTestSamples Samples)
    : TPairTestResult(std::move(Samples))
    , m_u2(NotComputedValue)
{
    Initialize();
}

void TWatsonU2TestResult::Compute()
{
    m_probText = NotComputedText;
    if (std::any_of(m_samples.begin(), m_samples.end(), [](const auto &s) { return s->IsGrouped(); })) {
        m_u2 = GroupedInvalidValue;
        m_prob = GroupedInvalidValue;
        m_probText = GroupedInvalidText;
        return;
    }
    if (std::any_of(m_samples.begin(), m_samples.end(),
                    [](const auto &s) { return s->GetCount() < MinSampleSize; })) {
        m_errorCode = PairTestU2TooFew;
        return;
    }
    if (SampleCount() < 2)
        return;
    const std::int32_t n1 = Sample(1).GetCount();
    const std::int32_t n2 = Sample(2).GetCount();
    // Ties between and within the samples are matched exactly.
    m_u2 = WatsonTwoSampleU2(SampleAngles(Sample(1)), SampleAngles(Sample(2)));
    m_df1 = std::min(n1, n2);
    m_df2 = std::max(n1, n2);
    m_probText = WatsonTwoSamplePLevelText(n1, n2, m_u2);
    m_prob = -1;
}

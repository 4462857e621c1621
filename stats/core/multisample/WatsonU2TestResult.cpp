#include "multisample/MultisampleTests.h"

#include "multisample/SampleDirections.h"

#include "basic/VexBasicStats.h"

#include "base/MissingMarkers.h"
#include "secondorder/TwoSampleU2.h"
#include "tables/CriticalTables.h"

#include <algorithm>

namespace {

// The smallest sample the table of critical values covers.
constexpr std::int32_t MinSampleSize = 5;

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
    // Ties between and within the samples are matched exactly, on the circle
    // [0, 360), where 0 and 360 tie; WatsonTwoSampleU2 sorts the copies.
    m_u2 = WatsonTwoSampleU2(SampleDirections(Sample(1)), SampleDirections(Sample(2)));
    m_df1 = std::min(n1, n2);
    m_df2 = std::max(n1, n2);
    m_probText = WatsonTwoSamplePLevelText(n1, n2, m_u2);
    m_prob = -1;
}

#include "multisample/PairTestResult.h"

#include "basic/VexBasicStats.h"

#include "base/MissingMarkers.h"

#include <algorithm>

QString PairTestErrorText(std::int32_t ErrorCode)
{
    switch (ErrorCode) {
    case PairTestEmptySample:
        return QStringLiteral("One or both samples does not have any data");
    case PairTestKappaFailed:
        return QStringLiteral("Concentration cannot be calculated for one or both samples.");
    case PairTestClassWidthsDiffer:
        return QStringLiteral("These grouped variables have different class widths");
    case PairTestMWWTooFew:
        return QStringLiteral("Can't calculate; one or more samples have fewer than 10 observations");
    case PairTestU2TooFew:
        return QStringLiteral("Can't calculate; one or more samples have fewer than 5 observations");
    case PairTestLengthsDiffer:
        return QStringLiteral("Can't calculate; samples have different numbers of observations");
    case PairTestAxialMixed:
        return QStringLiteral("Can't calculate; the samples are a mixture of axial and vectorial types");
    default:
        return {};
    }
}

bool AllSamplesAxial(const TPairTestSamples &Samples)
{
    return std::all_of(Samples.begin(), Samples.end(), [](const auto &s) { return s->IsAxial(); });
}

TPairTestResult::TPairTestResult(TPairTestSamples Samples, bool Paired, const TVexVariable *LinearVariable)
    : m_samples(std::move(Samples))
    , m_linearVariable(LinearVariable)
    , m_paired(Paired)
    , m_prob(NotComputedValue)
{
    m_multisample = m_samples.size() > 2;
    m_subgroups = !m_samples.empty() && m_samples.front()->GroupVariable() != nullptr;
}

TPairTestResult::~TPairTestResult() = default;

const TVexBasicStats &TPairTestResult::Sample(std::int32_t I) const
{
    return *m_samples.at(static_cast<std::size_t>(I - 1));
}

void TPairTestResult::Initialize()
{
    m_totalN = 0;
    for (const auto &sample : m_samples) {
        if (sample->GetCount() <= 0) {
            m_errorCode = PairTestEmptySample;
            m_totalN = 0;
            return;
        }
        m_totalN += sample->GetCount();
    }
    Compute();
}

void TPairTestResult::DeleteSample(std::int32_t I)
{
    if (I < 1 || I > SampleCount())
        return;
    m_samples.erase(m_samples.begin() + (I - 1));
    m_multisample = m_samples.size() > 2;
}

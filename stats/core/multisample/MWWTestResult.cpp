#include "multisample/MultisampleTests.h"

#include "multisample/SampleDirections.h"

#include "basic/VexBasicStats.h"

#include "base/MissingMarkers.h"
#include "probability/Distributions.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// The smallest sample the test's chi-squared approximation admits.
constexpr std::int32_t MinSampleSize = 10;

// The uniform scores sum to the zero vector; more than this left over is a
// fault. The sums run in long double, so a million scores stay near 1e-12.
constexpr double ZeroResultantTolerance = 1e-8;

// The next unranked direction of one sample, for the merge of the samples.
struct THead {
    double Direction;
    std::size_t Sample;
};

// Orders a heap with the smallest direction on top.
bool LaterHead(const THead &a, const THead &b)
{
    return b.Direction < a.Direction;
}

// Each sample's sums of the cosines and sines of its uniform scores.
struct TScoreSums {
    std::vector<long double> C;
    std::vector<long double> S;
    // Two or more angles were equal.
    bool Ties = false;
};

// The score sums of the samples' Sorted directions (none empty), N in all.
// The samples are merged: a run of equal directions over the ranks
// r+1 .. r+t, from any samples, is one tie, and each of its angles scores the
// mean of the t scores (the mean rank). The merge needs no pooled copy, and
// the order within a tie cannot matter.
TScoreSums SumUniformScores(const std::vector<std::vector<double>> &Sorted, std::int32_t N)
{
    const std::size_t k = Sorted.size();
    TScoreSums sums{std::vector<long double>(k, 0), std::vector<long double>(k, 0)};
    std::vector<THead> heads;
    std::vector<std::size_t> next(k, 0);
    for (std::size_t j = 0; j < k; ++j)
        heads.push_back({Sorted[j].front(), j});
    std::make_heap(heads.begin(), heads.end(), LaterHead);

    // The angles of the current tie in each sample, and those samples.
    std::vector<std::int32_t> tied(k, 0);
    std::vector<std::size_t> tiedSamples;
    const double step = 2 * std::numbers::pi / N;
    std::int32_t ranked = 0;
    while (!heads.empty()) {
        const double v = heads.front().Direction;
        std::int32_t t = 0;
        tiedSamples.clear();
        while (!heads.empty() && !(v < heads.front().Direction)) {
            std::pop_heap(heads.begin(), heads.end(), LaterHead);
            const std::size_t j = heads.back().Sample;
            heads.pop_back();
            const std::vector<double> &d = Sorted[j];
            std::size_t &p = next[j];
            const std::size_t first = p;
            while (p < d.size() && !(v < d[p]))
                ++p;
            tied[j] = static_cast<std::int32_t>(p - first);
            t += tied[j];
            tiedSamples.push_back(j);
            if (p < d.size()) {
                heads.push_back({d[p], j});
                std::push_heap(heads.begin(), heads.end(), LaterHead);
            }
        }
        if (t == 1) {
            ++ranked;
            sums.C[tiedSamples.front()] += std::cos(step * ranked);
            sums.S[tiedSamples.front()] += std::sin(step * ranked);
            continue;
        }
        sums.Ties = true;
        long double c = 0;
        long double s = 0;
        for (std::int32_t r = ranked + 1; r <= ranked + t; ++r) {
            c += std::cos(step * r);
            s += std::sin(step * r);
        }
        ranked += t;
        for (const std::size_t j : tiedSamples) {
            sums.C[j] += tied[j] * c / t;
            sums.S[j] += tied[j] * s / t;
        }
    }
    return sums;
}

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

    std::vector<std::vector<double>> directions;
    directions.reserve(std::size_t(k));
    std::int32_t N = 0;
    for (const auto &s : m_samples) {
        directions.push_back(SampleDirections(*s));
        std::sort(directions.back().begin(), directions.back().end());
        N += s->GetCount();
    }
    const TScoreSums sums = SumUniformScores(directions, N);
    m_tiesPresent = sums.Ties;
    const std::vector<long double> &C = sums.C;
    const std::vector<long double> &S = sums.S;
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

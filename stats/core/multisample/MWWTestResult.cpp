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

// The most splits of the pooled scores that the exact distribution of W
// enumerates (about 0.1 s); beyond them a small sample's test is refused.
constexpr double MaxExactSplits = 1e7;

// Rounding allowance of the exact tail: splits whose W equals the observed
// one by symmetry must count as reaching it.
constexpr double ExactRelTolerance = 1e-9;
constexpr double ExactAbsTolerance = 1e-12;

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

// The uniform score of one pooled angle.
struct TScore {
    double Cos;
    double Sin;
};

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
// the order within a tie cannot matter. Each angle's score is also appended
// to Scores when it is given.
TScoreSums SumUniformScores(const std::vector<std::vector<double>> &Sorted, std::int32_t N,
                            std::vector<TScore> *Scores = nullptr)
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
            const double c = std::cos(step * ranked);
            const double s = std::sin(step * ranked);
            sums.C[tiedSamples.front()] += c;
            sums.S[tiedSamples.front()] += s;
            if (Scores)
                Scores->push_back({c, s});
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
            if (Scores)
                Scores->insert(Scores->end(), std::size_t(tied[j]),
                               {static_cast<double>(c / t), static_cast<double>(s / t)});
        }
    }
    return sums;
}

// The number of ways to choose M of N, as a double (exact to 2^53).
double SplitCount(std::int32_t N, std::int32_t M)
{
    double count = 1;
    for (std::int32_t i = 1; i <= M; ++i)
        count = count * (N - M + i) / i;
    return count;
}

// Counts the choices of Left more scores from From on whose resultant with
// the running sums C, S reaches Threshold (squared length).
struct TSplitCounter {
    const std::vector<TScore> &Scores;
    double Threshold;
    std::int64_t Reached = 0;

    void Choose(std::size_t From, std::int32_t Left, double C, double S)
    {
        if (Left == 0) {
            if (C * C + S * S >= Threshold)
                ++Reached;
            return;
        }
        for (std::size_t i = From; i + std::size_t(Left) <= Scores.size(); ++i)
            Choose(i + 1, Left - 1, C + Scores[i].Cos, S + Scores[i].Sin);
    }
};

// The exact upper tail of W for two samples (a permutation test: under equal
// distributions each choice of which M of the N pooled scores form a sample
// of M is equally likely, ties staying where they are). Two-sample W is
// 2R²(1/n1 + 1/n2) with R the resultant of either sample's scores, since all
// scores sum to zero, so the tail is the share of the splits whose M scores
// have a resultant at least the observed R.
double ExactTwoSampleProb(const std::vector<TScore> &Scores, std::int32_t M, long double ObservedR2)
{
    const auto r2 = static_cast<double>(ObservedR2);
    TSplitCounter counter{Scores, r2 * (1 - ExactRelTolerance) - ExactAbsTolerance};
    counter.Choose(0, M, 0, 0);
    return static_cast<double>(counter.Reached) / SplitCount(static_cast<std::int32_t>(Scores.size()), M);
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
        // Two samples stay however small: their p is then exact.
        if (s.GetCount() < MinSampleSize && SampleCount() > 2) {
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
    // The smaller of two samples; below MinSampleSize its p comes from the
    // exact distribution of W instead of the chi-squared approximation.
    std::size_t small = 0;
    if (k == 2 && m_samples[1]->GetCount() < m_samples[0]->GetCount())
        small = 1;
    const std::int32_t m = m_samples[small]->GetCount();
    const bool exact = k == 2 && m < MinSampleSize;
    if (exact && SplitCount(N, m) > MaxExactSplits) {
        m_errorCode = PairTestMWWTooFew;
        return;
    }
    std::vector<TScore> scores;
    if (exact)
        scores.reserve(std::size_t(N));
    const TScoreSums sums = SumUniformScores(directions, N, exact ? &scores : nullptr);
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
    m_exactProb = exact;
    if (exact)
        m_prob = ExactTwoSampleProb(scores, m, C[small] * C[small] + S[small] * S[small]);
    else // W is 0 only when every sample's scores balance exactly.
        m_prob = m_w != 0 ? ChiSquareUpperTail(m_df1, m_w) : 1;
}

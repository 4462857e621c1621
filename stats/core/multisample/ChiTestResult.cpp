#include "multisample/MultisampleTests.h"

#include "basic/FrequencyTable.h"
#include "basic/VexBasicStats.h"

#include "base/MissingMarkers.h"
#include "probability/Distributions.h"
#include "values/NumberRoutines.h"
#include "variables/VexCircular.h"

#include <cmath>

TChiTestResult::TChiTestResult(bool DropZero, TPairTestSamples Samples, double ClassWidth)
    : TPairTestResult(std::move(Samples))
    , m_chiSquare(NotComputedValue)
    , m_dropZero(DropZero)
    , m_classWidth(AdjustClassWidth(AllSamplesAxial(m_samples), ClassWidth))
{
    Initialize();
}

void TChiTestResult::Compute()
{
    // Grouped samples are counted in their own classes, which must agree.
    double groupWidth = 0;
    for (const auto &s : m_samples) {
        const double w = s->SampleVar().GetGroupWidth();
        if (w == 0)
            continue;
        if (groupWidth == 0)
            groupWidth = w;
        else if (!SameDouble(w, groupWidth)) {
            m_errorCode = PairTestClassWidthsDiffer;
            return;
        }
    }
    const bool axial = AllSamplesAxial(m_samples);
    const double circle = axial ? 180 : 360;
    if (groupWidth != 0) {
        m_classWidth = groupWidth;
        // A group width that does not divide the circle leaves classes of
        // unequal width (and angles outside the table): no test.
        if (!IsIntegral(circle / groupWidth))
            return;
    }
    const auto k = static_cast<std::int32_t>(m_samples.size());
    const auto m = static_cast<std::int32_t>(std::nearbyint(circle / m_classWidth));
    if (k < 2 || m < 1)
        return;
    m_df1 = (m - 1) * (k - 1);

    std::vector<std::vector<double>> observed;
    observed.reserve(m_samples.size());
    std::vector<double> n;
    std::vector<double> columns(static_cast<std::size_t>(m), 0.0);
    double N = 0;
    for (const auto &s : m_samples) {
        TFreqTable table;
        BuildFrequencyTable(1, false, axial, m_classWidth, table, &s->SampleVar(), {}, {}, -1, 0, false);
        std::vector<double> row(table[0].begin(), table[0].begin() + m);
        for (std::int32_t j = 0; j < m; ++j)
            columns[std::size_t(j)] += row[std::size_t(j)];
        n.push_back(s->GetCount());
        N += s->GetCount();
        observed.push_back(std::move(row));
    }

    long double chi2 = 0;
    std::int32_t smallCells = 0;
    for (std::int32_t j = 0; j < m; ++j) {
        const double Cj = columns[std::size_t(j)];
        if (m_dropZero && Cj == 0) {
            m_df1 -= k - 1;
            continue;
        }
        for (std::int32_t i = 0; i < k; ++i) {
            const double E = Cj * n[std::size_t(i)] / N;
            if (E < 5)
                ++smallCells;
            if (E == 0)
                continue;
            const double d = observed[std::size_t(i)][std::size_t(j)] - E;
            chi2 += d * d / E;
        }
    }
    m_chiSquare = static_cast<double>(chi2);
    // Exact: a table whose rows are proportional throughout.
    m_prob = m_chiSquare != 0 ? ChiSquareUpperTail(m_df1, m_chiSquare) : 1;
    m_smallExpected = smallCells > 2.0 * k * m / 5;
}

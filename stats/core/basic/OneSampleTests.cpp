#include "basic/OneSampleTests.h"
#include "basic/VexBasicStats.h"

#include "base/MissingMarkers.h"
#include "distributions/VonMises.h"
#include "probability/Distributions.h"
#include "tables/CriticalTables.h"
#include "values/NumberRoutines.h"
#include "variables/VexAngles.h"
#include "variables/VexCircular.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr double ToRadians = std::numbers::pi / 180;

// Rayleigh's series holds below this sample size; from it on e^-Z alone.
constexpr std::int32_t RayleighSeriesLimit = 50;

// Watson's U² needs this many angles.
constexpr std::int32_t WatsonMinCount = 10;
// Rao's spacing test needs this many angles.
constexpr std::int32_t RaoMinCount = 4;

} // namespace

double RayleighProbability(std::int32_t N, double Z)
{
    const double p = std::exp(-Z);
    if (N >= RayleighSeriesLimit)
        return p;
    const double n = N;
    const double z2 = Z * Z;
    return p * (1 + (2 * Z - z2) / (4 * n) - (24 * Z - 132 * z2 + 76 * z2 * Z - 9 * z2 * z2) / (288 * n * n));
}

double VTestProbability(std::int32_t N, double U)
{
    const double n = N;
    const double c = NormalTwoTailProb(U);
    const double upperTail = U > 0 ? c / 2 : 1 - c / 2;
    const double u3 = U * U * U;
    const double u5 = u3 * U * U;
    const double u7 = u5 * U * U;
    const double p = upperTail
                   + NormalDensity(U) * ((3 * U - u3) / (16 * n) + (15 * U + 305 * u3 - 125 * u5 + 9 * u7) / (4608 * n * n));
    return std::clamp(p, 0.0, 1.0);
}

double RaoSpacingU(const double *Sorted, std::int32_t N)
{
    const long double expected = 360.0L / N;
    long double sum = 0;
    for (std::int32_t i = 0; i + 1 < N; ++i)
        sum += std::fabs((static_cast<long double>(Sorted[i + 1]) - Sorted[i]) - expected);
    sum += std::fabs((static_cast<long double>(Sorted[0]) + 360 - Sorted[N - 1]) - expected);
    return double(sum / 2);
}

double WatsonU2Statistic(const std::vector<double> &Z, bool Uniform)
{
    const std::size_t count = Z.size();
    const long double n = static_cast<long double>(count);
    long double sumZ = 0;
    long double sumSquares = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const long double d = Z[i] - (2.0L * static_cast<long double>(i + 1) - 1) / (2 * n);
        sumSquares += d * d;
        sumZ += Z[i];
    }
    const long double zBar = sumZ / n;
    long double u2 = sumSquares - n * (zBar - 0.5L) * (zBar - 0.5L) + 1 / (12 * n);
    if (Uniform)
        u2 = (u2 - 0.1L / n + 0.1L / (n * n)) * (1 + 0.8L / n);
    return double(u2);
}

double KuiperVStatistic(const std::vector<double> &Z)
{
    const std::size_t count = Z.size();
    const double n = double(count);
    double dPlus = -1e307;
    double dMinus = -1e307;
    for (std::size_t i = 0; i < count; ++i) {
        dPlus = std::max(dPlus, double(i + 1) / n - Z[i]);
        dMinus = std::max(dMinus, Z[i] - double(i) / n);
    }
    const double root = std::sqrt(n);
    return (dPlus + dMinus) * (root + 0.155 + 0.24 / root);
}

void TVexBasicStats::RayleighTest()
{
    const double z = m_n * m_r * m_r;
    const double p = RayleighProbability(m_n, z);
    // Any arithmetic failure gives no result at all.
    if (!std::isfinite(z) || !std::isfinite(p)) {
        m_rayleighZ = m_rayleighP = NotComputedValue;
        return;
    }
    m_rayleighZ = z;
    m_rayleighP = std::max(p, 0.0);
}

void TVexBasicStats::VTest()
{
    // An axial mean is halved back; the test compares the doubled axes.
    const double difference = (m_meanAngle - m_expectedMean) * (IsAxial() ? 2 : 1);
    m_vTestV = m_r * std::cos(difference * ToRadians);
    m_vTestU = std::sqrt(2.0 * m_n) * m_vTestV;
    m_vTestP = VTestProbability(m_n, m_vTestU);
}

void TVexBasicStats::RaoSpacingTest()
{
    if (IsGrouped()) {
        m_raoU = GroupedInvalidValue;
        m_raoPText = GroupedInvalidText;
        return;
    }
    if (m_n < RaoMinCount)
        return;
    m_raoU = RaoSpacingU(m_angles->Values().Data(), m_n);
    m_raoPText = RaoPLevelText(m_n, m_raoU);
}

bool TVexBasicStats::KappaUnusable() const
{
    // Exact comparisons with the marker and with a concentration of 0.
    return m_kappa == NotComputedValue || m_kappa == 0 || m_kappa > MaxVonMisesKappa;
}

const std::vector<double> &TVexBasicStats::DistributionValues(int DistIndex)
{
    if (m_distributionIndex == DistIndex)
        return m_distributionValues;
    const double *angles = m_angles->Values().Data();
    m_distributionValues.resize(size_t(m_n));
    if (DistIndex == 0) {
        for (std::int32_t i = 0; i < m_n; ++i)
            m_distributionValues[size_t(i)] = angles[i] / 360;
    } else {
        // The sorted angles are doubled for axial samples, so is the mean.
        const double mean = m_meanAngle * (IsAxial() ? 2 : 1) * ToRadians;
        const TVonMisesIntervalProb distribution(mean, m_kappa);
        for (std::int32_t i = 0; i < m_n; ++i)
            m_distributionValues[size_t(i)] = std::max(distribution(angles[i] * ToRadians), 0.0);
    }
    m_distributionIndex = DistIndex;
    return m_distributionValues;
}

void TVexBasicStats::WatsonU2Test(int DistIndex)
{
    if (IsGrouped()) {
        m_watsonU2 = GroupedInvalidValue;
        m_watsonPText = GroupedInvalidText;
        return;
    }
    if (m_n < WatsonMinCount || (DistIndex != 0 && KappaUnusable()))
        return;
    m_watsonU2 = WatsonU2Statistic(DistributionValues(DistIndex), DistIndex == 0);
    m_watsonPText = WatsonU2PLevelText(DistIndex, m_kappa, m_watsonU2);
}

void TVexBasicStats::KuiperTest(int DistIndex)
{
    if (IsGrouped()) {
        m_kuiperV = GroupedInvalidValue;
        m_kuiperPText = GroupedInvalidText;
        return;
    }
    if (DistIndex != 0 && KappaUnusable())
        return;
    m_kuiperV = KuiperVStatistic(DistributionValues(DistIndex));
    m_kuiperPText = KuiperPLevelText(m_kuiperV);
}

void TVexBasicStats::ChiSquareTest()
{
    if (!IsGrouped())
        return;
    const std::int32_t k = m_sampleVar->GetNumberOfGroups();
    if (k < 1 || double(m_n) / k < 2)
        return;
    // A class width that does not divide the circle (half circle for axial
    // data) leaves classes of unequal width: no test.
    const double width = m_sampleVar->GetGroupWidth();
    const double circle = IsAxial() ? 180 : 360;
    if (!IsIntegral(circle / width) || std::int32_t(std::nearbyint(circle / width)) != k)
        return;
    BuildFrequencyTable(1, false, IsAxial(), width, m_freqTable, m_sampleVar.get(), {}, {}, -1, 0, false);
    const double expected = double(m_n) / k;
    long double chi2 = 0;
    for (std::int32_t j = 0; j < k; ++j) {
        const double d = m_freqTable[0][size_t(j)] - expected;
        chi2 += d * d / expected;
    }
    m_chiSquare = double(chi2);
    // Exact: a table that matches the expected counts exactly.
    m_chiSquareP = m_chiSquare != 0 ? ChiSquareUpperTail(k - 1, m_chiSquare) : 1;
}

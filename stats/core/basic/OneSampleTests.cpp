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

// The series is kept while its first correction (Z² − 2Z)/4n is at most this
// share of the leading 1: an asymptotic series holds while its terms shrink.
// At a share of 1 the bracket already turns negative for six angles near
// R̄ = 1; at 0.9 it stays above 0.06 for every n below 50.
constexpr double RayleighSeriesReach = 0.9;

// Greenwood and Durand's series for n angles.
double RayleighSeries(double n, double Z)
{
    const double z2 = Z * Z;
    return std::exp(-Z)
         * (1 + (2 * Z - z2) / (4 * n) - (24 * Z - 132 * z2 + 76 * z2 * Z - 9 * z2 * z2) / (288 * n * n));
}

// Zar 2010, eq. 27.4, with R² = nZ.
double RayleighZarApproximation(double n, double Z)
{
    return std::exp(std::sqrt(1 + 4 * n + 4 * (n * n - n * Z)) - (1 + 2 * n));
}

// Watson's U² needs this many angles.
constexpr std::int32_t WatsonMinCount = 10;
// Rao's spacing test needs this many angles.
constexpr std::int32_t RaoMinCount = 4;

} // namespace

double RayleighProbability(std::int32_t N, double Z)
{
    if (N >= RayleighSeriesLimit)
        return std::exp(-Z);
    const double n = N;
    // Where the first correction reaches its limit: (Z² − 2Z)/4n = reach.
    const double reach = 1 + std::sqrt(1 + 4 * n * RayleighSeriesReach);
    if (Z <= reach)
        return RayleighSeries(n, Z);
    // Past it the series fails: it turns negative for concentrated small
    // samples (ten angles 0, 0, 0, 10, ..., 70 have an exact p of 1.2e-5, where
    // it gives -4.9e-6) and falls far too slowly for larger ones. Zar's form
    // stays positive and falls with Z; the scale joins it to the series, so
    // that p never rises as Z grows.
    return RayleighZarApproximation(n, Z) * (RayleighSeries(n, reach) / RayleighZarApproximation(n, reach));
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

void TFitStatistics::Add(double Z)
{
    ++m_added;
    const long double z = std::max(Z, 0.0);
    const long double d = z - (2.0L * m_added - 1) * m_halfStep;
    m_sumSquares += d * d;
    m_sumZ += z;
    m_dPlus = std::max(m_dPlus, m_added * m_step - Z);
    m_dMinus = std::max(m_dMinus, Z - (m_added - 1) * m_step);
}

double TFitStatistics::WatsonU2(bool Uniform) const
{
    const long double n = m_n;
    const long double zBar = m_sumZ / n;
    long double u2 = m_sumSquares - n * (zBar - 0.5L) * (zBar - 0.5L) + 1 / (12 * n);
    if (Uniform)
        u2 = (u2 - 0.1L / n + 0.1L / (n * n)) * (1 + 0.8L / n);
    return double(u2);
}

double TFitStatistics::KuiperV() const
{
    const double root = std::sqrt(double(m_n));
    return (m_dPlus + m_dMinus) * (root + 0.155 + 0.24 / root);
}

namespace {

TFitStatistics FitStatisticsOf(const std::vector<double> &Z)
{
    TFitStatistics fit(std::int32_t(Z.size()));
    for (double z : Z)
        fit.Add(z);
    return fit;
}

} // namespace

double WatsonU2Statistic(const std::vector<double> &Z, bool Uniform)
{
    return FitStatisticsOf(Z).WatsonU2(Uniform);
}

double KuiperVStatistic(const std::vector<double> &Z)
{
    return FitStatisticsOf(Z).KuiperV();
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
    m_raoU = RaoSpacingU(Angles().Values().Data(), m_n);
    m_raoPText = RaoPLevelText(m_n, m_raoU);
}

bool TVexBasicStats::KappaUnusable() const
{
    // Exact comparisons with the marker and with a concentration of 0.
    return m_kappa == NotComputedValue || m_kappa == 0 || m_kappa > MaxVonMisesKappa;
}

const TFitStatistics &TVexBasicStats::FitStatistics(int DistIndex)
{
    if (m_fitStatistics && m_fitIndex == DistIndex)
        return *m_fitStatistics;
    const double *angles = Angles().Values().Data();
    TFitStatistics fit(m_n);
    if (DistIndex == 0) {
        for (std::int32_t i = 0; i < m_n; ++i)
            fit.Add(angles[i] / 360);
    } else {
        // The sorted angles are doubled for axial samples, so is the mean.
        const double mean = m_meanAngle * (IsAxial() ? 2 : 1) * ToRadians;
        const TVonMisesIntervalProb distribution(mean, m_kappa);
        for (std::int32_t i = 0; i < m_n; ++i)
            fit.Add(distribution(angles[i] * ToRadians));
    }
    m_fitStatistics = fit;
    m_fitIndex = DistIndex;
    return *m_fitStatistics;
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
    m_watsonU2 = FitStatistics(DistIndex).WatsonU2(DistIndex == 0);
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
    m_kuiperV = FitStatistics(DistIndex).KuiperV();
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
    BuildFrequencyTable(1, false, IsAxial(), width, m_freqTable, m_sampleVar, {}, {}, -1, 0, false);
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

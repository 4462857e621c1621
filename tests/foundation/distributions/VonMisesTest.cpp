#include "distributions/BesselFunctions.h"
#include "CircularAssert.h"
#include "base/MissingMarkers.h"
#include "ScriptedUserInterface.h"
#include "base/VexExceptions.h"
#include "distributions/VonMises.h"

#include <boost/math/quadrature/gauss_kronrod.hpp>
#include <boost/math/special_functions/bessel.hpp>

#include <QFile>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

namespace {

constexpr double Pi = std::numbers::pi;

// Agreement required with R's pvonmises, which sums the same series with its
// exact besselI and meets integrate() of the density to about 1e-14; over the
// reference grid the two differ by at most 3.2e-15.
constexpr double ProbabilityTol = 1e-10;
// Against the long double quadrature below, which is good to about 1e-15.
constexpr double QuadratureTol = 1e-12;
// Bisection of the inverse stops when the probability is this close.
constexpr double InverseProbabilityTol = 1e-9;

double RadToDeg(double x)
{
    return x * 180 / Pi;
}

struct OracleRow
{
    QString kind;
    double a = 0, b = 0, c = 0, value = 0;
};

// tests/oracle/vonmises_reference.csv, written by vonmises_reference.R with R's
// `circular` package (version in vonmises_reference.version).
std::vector<OracleRow> ReadOracle(const QString &kind)
{
    QFile file(QStringLiteral(VEX_TEST_ORACLE_DIR "/vonmises_reference.csv"));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text));
    std::vector<OracleRow> rows;
    file.readLine(); // header
    while (!file.atEnd()) {
        const QStringList f = QString::fromLatin1(file.readLine()).trimmed().split(QLatin1Char(','));
        if (f.size() != 5 || f[0] != kind)
            continue;
        rows.push_back({f[0], f[1].toDouble(), f[2].toDouble(), f[3].toDouble(), f[4].toDouble()});
    }
    return rows;
}

// exp(-kappa) I0(kappa) from Boost.Math.
double I0Scaled(double kappa)
{
    return double(boost::math::cyl_bessel_i(0, static_cast<long double>(kappa)) * std::exp(-static_cast<long double>(kappa)));
}

// P(a <= theta <= b) for mean direction 0 by adaptive quadrature of the density
// (Boost.Math Gauss-Kronrod, long double, relative error below 1e-15), normalised
// by the same quadrature over the circle: a reference independent of any Bessel
// function, also where besselI of R overflows.
long double QuadratureProb(long double a, long double b, long double kappa)
{
    auto density = [kappa](long double t) { return std::exp(kappa * (std::cos(t) - 1)); };
    using Quadrature = boost::math::quadrature::gauss_kronrod<long double, 61>;
    const long double whole = 2 * Quadrature::integrate(density, 0.0L, std::numbers::pi_v<long double>, 15, 1e-15L);
    return Quadrature::integrate(density, a, b, 15, 1e-15L) / whole;
}

// Concentrations from nearly uniform to the largest the distribution functions
// accept. 0.18 and 74.254 are where a forward recurrence of the Bessel orders
// erred most (6e-6 and 2e-5).
const std::vector<double> KappaTable{0.05, 0.18, 1, 4.5, 37, 74.254, 300, 709, 3000, 11000};

TEST(VonMisesOracle, IntervalProbMatchesRCircular)
{
    const std::vector<OracleRow> rows = ReadOracle(QStringLiteral("pvonmises"));
    ASSERT_EQ(rows.size(), 1050u);
    double worst = 0;
    for (const OracleRow &r : rows) {
        SCOPED_TRACE(::testing::Message() << "q = " << r.a << ", mu = " << r.b << ", kappa = " << r.c);
        const double p = VonMisesIntervalProb(r.a, r.b, r.c);
        EXPECT_NEAR(p, r.value, ProbabilityTol);
        worst = std::max(worst, std::fabs(p - r.value));
    }
    RecordProperty("worst_difference", QString::number(worst, 'g', 3).toStdString());
}

TEST(VonMisesOracle, InverseMatchesRCircular)
{
    const std::vector<OracleRow> rows = ReadOracle(QStringLiteral("qvonmises"));
    ASSERT_EQ(rows.size(), 84u);
    for (const OracleRow &r : rows) {
        SCOPED_TRACE(::testing::Message() << "p = " << r.a << ", mu = " << r.b << ", kappa = " << r.c);
        const double x = VonMisesInverseCDF(r.a, r.b, r.c);
        // The bisection stops within 1e-9 of p, which moves the quantile by about
        // that over the density there; where the density vanishes (p = 0.5 at
        // mean 0 and large kappa) the quantile is not determined and R's root is
        // anywhere.
        const double density = std::exp(r.c * (std::cos(r.value - r.b) - 1)) / (2 * Pi * I0Scaled(r.c));
        const double tolerance = 2 * (InverseProbabilityTol + ProbabilityTol) / density;
        EXPECT_ANGLE_NEAR(RadToDeg(x), RadToDeg(r.value), RadToDeg(tolerance));
        EXPECT_NEAR(VonMisesIntervalProb(x, r.b, r.c), r.a, InverseProbabilityTol);
    }
}

TEST(VonMisesOracle, RayleighCriticalRMatchesRCircular)
{
    const std::vector<OracleRow> rows = ReadOracle(QStringLiteral("rayleigh"));
    ASSERT_EQ(rows.size(), 20u);
    for (const OracleRow &r : rows) {
        SCOPED_TRACE(::testing::Message() << "n = " << r.a << ", p = " << r.b);
        // R's rayleigh.test adds the second-order term below 50 angles and drops
        // the first-order one from 50 on, so the two approximations differ by up
        // to 1.3% of R on this grid (n = 10, p = 0.001).
        EXPECT_NEAR(RayleighCriticalR(int(r.a), r.b), r.value, 0.015 * r.value);
    }
}

TEST(VonMisesOracle, KappaFromRMatchesA1inv)
{
    const std::vector<OracleRow> rows = ReadOracle(QStringLiteral("A1inv"));
    ASSERT_EQ(rows.size(), 16u);
    for (const OracleRow &r : rows) {
        SCOPED_TRACE(::testing::Message() << "R = " << r.a);
        // Above 15 cases no small-sample correction is made.
        EXPECT_NEAR(KappaFromR(100, r.a), r.value, 1e-13 * std::max(1.0, r.value));
    }
}

TEST(VonMisesOracle, KappaFromRMatchesBiasCorrectedMle)
{
    const std::vector<OracleRow> rows = ReadOracle(QStringLiteral("mle"));
    ASSERT_EQ(rows.size(), 20u);
    for (const OracleRow &r : rows) {
        SCOPED_TRACE(::testing::Message() << "n = " << r.a << ", R = " << r.b);
        EXPECT_NEAR(KappaFromR(int(r.a), r.b), r.value, 1e-12 * std::max(1.0, r.value));
    }
}

TEST(VonMises, KappaFromRCasesAndErrors)
{
    // 2R + R^3 + 5R^5/6 at R = 0.5, no correction for n > 15.
    EXPECT_NEAR(KappaFromR(100, 0.5), 1.0 + 0.125 + 5.0 / 192, 1e-15);
    // Small-sample correction kappa - 2/(n kappa).
    EXPECT_NEAR(KappaFromR(10, 0.5), 1.1510416666666667 - 2 / (10 * 1.1510416666666667), 1e-15);
    EXPECT_NEAR(KappaFromR(20, 0.9), 1 / (0.729 - 3.24 + 2.7), 1e-12);
    EXPECT_EQ(KappaFromR(10, 1), NotComputedValue);
    EXPECT_EQ(KappaFromR(10, 1 + 1e-14), NotComputedValue);
    // R = 0 with the correction divides by zero.
    EXPECT_EQ(KappaFromR(10, 0), NotComputedValue);
    EXPECT_EQ(KappaFromR(20, 0), 0);
    for (double bad : {1.01, -0.01, std::nan("")}) {
        SCOPED_TRACE(bad);
        try {
            KappaFromR(10, bad);
            ADD_FAILURE() << "no error";
        } catch (const ERangeError &e) {
            EXPECT_EQ(e.message(), QStringLiteral("Illegal R value in concentration"));
        }
    }
}

TEST(VonMises, DistributionFunctionLandmarks)
{
    for (double kappa : {0.0, 0.4, 3.0, 40.0, 900.0, 11000.0}) {
        SCOPED_TRACE(kappa);
        EXPECT_NEAR(double(VonMisesCDF(std::numbers::pi_v<long double>, kappa, VonMisesSeriesTolerance)), 0.5, 1e-15);
        EXPECT_NEAR(double(VonMisesCDF(2 * std::numbers::pi_v<long double>, kappa, VonMisesSeriesTolerance)), 1.0,
                    1e-15);
        EXPECT_EQ(VonMisesCDF(0, kappa, VonMisesSeriesTolerance), 0);
        EXPECT_NEAR(VonMisesInverseCDF(0.5, 0, kappa), Pi, 1e-12);
        EXPECT_EQ(VonMisesInverseCDF(0, 1.2, kappa), 1.2 - Pi);
        EXPECT_EQ(VonMisesInverseCDF(1, 1.2, kappa), 1.2 + Pi);
    }
    for (double x : {0.3, 2.0, 5.0})
        for (double mean : {0.0, 1.0, 4.0, -2.0})
            EXPECT_NEAR(VonMisesIntervalProb(x, mean, 0), x / (2 * Pi), 1e-15) << x << " " << mean;
    // A negative concentration ends the series at once; a NaN or infinite one has
    // no distribution.
    EXPECT_EQ(VonMisesCDF(1, -2, VonMisesSeriesTolerance), 1 / (2 * std::numbers::pi_v<long double>));
    using Limits = std::numeric_limits<long double>;
    for (long double kappa : {Limits::quiet_NaN(), Limits::infinity()})
        EXPECT_TRUE(std::isnan(VonMisesCDF(1, kappa, VonMisesSeriesTolerance))) << double(kappa);
}

// A negative (or 2 pi and more) mean is the same direction as its reduction into
// [0, 2 pi), and so gives the same probability, with no whole turn added.
TEST(VonMises, IntervalProbOfNegativeMeanEqualsReducedMean)
{
    // R circular 0.4.95: pvonmises(circular(1), circular(-0.5), 2, from = circular(0))
    EXPECT_NEAR(VonMisesIntervalProb(1, -0.5, 2), 0.21897463392249328, ProbabilityTol);
    for (double mean : {-0.5, -3.0, -7.0, 2 * Pi + 1, 13.0}) {
        SCOPED_TRACE(mean);
        for (double x : {0.2, 1.0, 3.0, 6.0}) {
            const double reduced = std::fmod(std::fmod(mean, 2 * Pi) + 2 * Pi, 2 * Pi);
            EXPECT_NEAR(VonMisesIntervalProb(x, mean, 2), VonMisesIntervalProb(x, reduced, 2), 1e-12);
        }
    }
}

// Every result is a probability, also where rounding carries the sum past 0 or 1.
TEST(VonMises, IntervalProbStaysWithinZeroAndOne)
{
    for (double kappa : {500.0, 3000.0, 11000.0})
        for (double mean : {0.0, 0.001, 3.0, 6.28})
            for (double x = 0; x <= 2 * Pi; x += 0.0137) {
                const double p = VonMisesIntervalProb(x, mean, kappa);
                ASSERT_GE(p, 0) << kappa << " " << mean << " " << x;
                ASSERT_LE(p, 1) << kappa << " " << mean << " " << x;
            }
}

// The whole range of kappa, also where R's besselI overflows (above 709), against
// a reference that needs no Bessel function.
TEST(VonMises, DistributionMatchesQuadratureUpToMaxKappa)
{
    for (double kappa : KappaTable) {
        const long double sd = 1 / std::sqrt(static_cast<long double>(kappa));
        std::vector<long double> xs{0.1L * sd, 0.5L * sd, sd, 2 * sd, 3 * sd};
        for (long double x : {0.05L, 0.7L, 1.9L, 3.0742L, 4.4L, 6.1L})
            xs.push_back(x);
        for (long double x : xs) {
            if (x > 2 * std::numbers::pi_v<long double>)
                continue;
            SCOPED_TRACE(::testing::Message() << "kappa = " << kappa << ", x = " << double(x));
            EXPECT_NEAR(double(VonMisesCDF(x, kappa, VonMisesSeriesTolerance)), double(QuadratureProb(0, x, kappa)),
                        QuadratureTol);
        }
    }
}

// Where X is a rational multiple of pi, sin(pX) nearly vanishes at some order p:
// the series must run on past such a tiny term to its true end.
TEST(VonMises, SeriesRunsPastTermsWhereSinePXNearlyVanishes)
{
    for (double kappa : {0.18, 4.5, 37.0, 300.0})
        for (int n : {5, 8, 25, 50})
            for (int k = 1; k < n; k += 3) {
                const double x = 2 * Pi * k / n;
                SCOPED_TRACE(::testing::Message() << "kappa = " << kappa << ", x = 2 pi " << k << "/" << n);
                EXPECT_NEAR(double(VonMisesCDF(x, kappa, VonMisesSeriesTolerance)),
                            double(QuadratureProb(0, x, kappa)), QuadratureTol);
            }
}

// The half circle from the mode to the antimode holds half the mass, and an arc
// that stops short of the antimode holds less by the mass of the gap. The
// forward recurrence gave 0.5000195 for [0, 3.0742] at kappa = 74.254.
TEST(VonMises, HalfCircleFromTheModeHoldsHalfTheMass)
{
    for (double kappa : KappaTable) {
        SCOPED_TRACE(::testing::Message() << "kappa = " << kappa);
        EXPECT_NEAR(VonMisesIntervalProb(Pi, 0, kappa), 0.5, 1e-12);
        for (double x : {3.0742, 2.6, 1.6}) {
            SCOPED_TRACE(::testing::Message() << "x = " << x);
            const double p = VonMisesIntervalProb(x, 0, kappa);
            EXPECT_LE(p, 0.5);
            EXPECT_NEAR(0.5 - p, double(QuadratureProb(x, std::numbers::pi_v<long double>, kappa)), QuadratureTol);
        }
    }
}

// The probability of [0, X] never falls as X grows, whatever the mean direction.
// Only rounding (a few 1e-16) may show as a fall.
TEST(VonMises, IntervalProbRisesMonotonicallyInTheUpperLimit)
{
    constexpr double RoundingTol = 1e-14;
    for (double kappa : KappaTable)
        for (double mean : {0.0, 1.0, 4.0}) {
            SCOPED_TRACE(::testing::Message() << "kappa = " << kappa << ", mean = " << mean);
            double previous = 0;
            int falls = 0;
            for (int i = 0; i <= 500; ++i) {
                const double p = VonMisesIntervalProb(2 * Pi * i / 500, mean, kappa);
                if (p < previous - RoundingTol && ++falls <= 3)
                    ADD_FAILURE() << "falls from " << previous << " to " << p << " at step " << i;
                previous = std::max(previous, p);
            }
            EXPECT_EQ(falls, 0);
        }
}

TEST(VonMises, IntervalProbAboveMaxKappaShowsMessageAndAborts)
{
    TScriptedHost host;
    EXPECT_NO_THROW(VonMisesIntervalProb(1, 0, 11000));
    EXPECT_TRUE(host.ui().messages().isEmpty());
    EXPECT_THROW(VonMisesIntervalProb(1, 0, 11000.5), SilentAbort);
    ASSERT_EQ(host.ui().messages().size(), 1);
    EXPECT_EQ(host.ui().messages()[0].text,
              QStringLiteral("Concentration value too large\r\n\r\nThe von Mises distribution can't be calculated "
                             "for concentration values greater than 11000"));
    EXPECT_THROW(VonMisesInverseCDF(0.3, 0, 20000), SilentAbort);
}

TEST(VonMises, RayleighCriticalR)
{
    // sqrt((-ln p - (2 ln p + ln^2 p) / 4n) / n) at n = 10, p = 0.05 is 0.54048.
    EXPECT_NEAR(RayleighCriticalR(10, 0.05), 0.5405, 5e-5);
}

// For one angle the approximation has no real root below p = exp(-6): the
// result there is NotComputedValue rather than the root of a negative number.
TEST(VonMises, RayleighCriticalRIsNotComputedWithoutRealRoot)
{
    EXPECT_EQ(RayleighCriticalR(1, 0.001), NotComputedValue);
    EXPECT_EQ(RayleighCriticalR(1, 1e-10), NotComputedValue);
    EXPECT_GT(RayleighCriticalR(1, 0.01), 0);
    EXPECT_EQ(RayleighCriticalR(0, 0.05), NotComputedValue);
    EXPECT_EQ(RayleighCriticalR(10, 0), NotComputedValue);
}

// The deviate generator integrates exp(kappa cos theta) over its pieces, on each
// of which kappa (1 - cos theta) rises by 1. Six Gauss points meet the adaptive
// reference to 1e-8; the widest pieces (the first one below kappa = 1, over two
// radians long) are the worst, at 4e-9.
TEST(VonMises, IntegrateExpKCosOverDeviatePieces)
{
    using Quadrature = boost::math::quadrature::gauss_kronrod<long double, 61>;
    for (long double kappa : {0.6L, 1.0L, 5.0L, 50.0L, 100.4L}) {
        auto f = [kappa](long double t) { return std::exp(kappa * std::cos(t)); };
        std::vector<long double> bounds{0};
        for (int j = 1; j < int(2 * kappa + 1); ++j)
            bounds.push_back(std::acos(1 - j / kappa));
        if (bounds.back() < std::numbers::pi_v<long double>)
            bounds.push_back(std::numbers::pi_v<long double>);
        for (size_t j = 0; j + 1 < bounds.size(); ++j) {
            SCOPED_TRACE(::testing::Message() << "kappa = " << double(kappa) << ", piece " << j);
            // Reference: Boost.Math adaptive Gauss-Kronrod quadrature.
            const long double reference = Quadrature::integrate(f, bounds[j], bounds[j + 1], 15, 1e-15L);
            EXPECT_NEAR(double(IntegrateExpKCos(bounds[j], bounds[j + 1], kappa) / reference), 1.0, 1e-8);
        }
    }
    EXPECT_EQ(IntegrateExpKCos(0.3L, 0.3L, 2), 0);
}

} // namespace

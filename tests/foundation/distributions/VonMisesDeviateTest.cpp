#include "distributions/RunTimeRandom.h"
#include "base/VexExceptions.h"
#include "distributions/VonMises.h"

#include <boost/math/special_functions/bessel.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>
#include <vector>

namespace {

constexpr double Pi = std::numbers::pi;
constexpr int SampleSize = 20000;

// A1(kappa) = I1(kappa) / I0(kappa), the mean resultant length of the von Mises
// distribution; reference from Boost.Math cyl_bessel_i.
double A1(double kappa)
{
    return double(boost::math::cyl_bessel_i(1, static_cast<long double>(kappa))
                  / boost::math::cyl_bessel_i(0, static_cast<long double>(kappa)));
}

std::vector<double> Sample(double kappa, unsigned seed)
{
    std::mt19937_64 engine(seed);
    std::uniform_real_distribution<double> uniform(0.0, 1.0);
    TUniformGenerator generator = [&]() { return uniform(engine); };
    std::vector<double> angles(SampleSize);
    for (double &a : angles)
        a = VonMisesDeviate(generator, kappa);
    return angles;
}

class VonMisesDeviateTest : public ::testing::TestWithParam<double>
{
};

// The sample's mean resultant length lies within three standard errors of
// A1(kappa). With the mean direction known to be 0, the cosine mean estimates
// A1 with variance (1 - A1/kappa - A1^2) / N (from E cos 2theta =
// A2 = 1 - 2 A1 / kappa); the sine mean is 0 with variance (A1/kappa) / N.
TEST_P(VonMisesDeviateTest, MeanResultantLengthIsA1)
{
    const double kappa = GetParam();
    const std::vector<double> angles = Sample(kappa, 20240611u);
    double c = 0, s = 0;
    for (double a : angles) {
        ASSERT_GE(a, -Pi);
        ASSERT_LE(a, Pi);
        c += std::cos(a);
        s += std::sin(a);
    }
    c /= SampleSize;
    s /= SampleSize;
    const double a1 = A1(kappa);
    const double varCos = 1 - a1 / kappa - a1 * a1;
    const double varSin = a1 / kappa;
    const double rBar = std::hypot(c, s);
    // E(Rbar) exceeds A1 by about varSin / (2 A1 N), far below one standard error here.
    EXPECT_NEAR(rBar, a1, 3 * std::sqrt(varCos / SampleSize));
    EXPECT_NEAR(s, 0, 3 * std::sqrt(varSin / SampleSize));
}

// Kolmogorov-Smirnov distance between the sample and the series distribution
// function; 1.63 / sqrt(N) is its asymptotic 1% critical value (Massey 1951, Table 1).
TEST_P(VonMisesDeviateTest, SampleFollowsDistributionFunction)
{
    const double kappa = GetParam();
    std::vector<double> angles = Sample(kappa, 7u);
    std::sort(angles.begin(), angles.end());
    double d = 0;
    for (int i = 0; i < SampleSize; ++i) {
        // P(-pi <= theta <= a) = 1/2 + P(0 <= theta <= a) for a >= 0, by symmetry.
        const double a = angles[i];
        const double f = 0.5 + (a >= 0 ? 1 : -1) * double(VonMisesCDF(std::fabs(a), kappa, VonMisesSeriesTolerance));
        d = std::max({d, std::fabs(f - double(i) / SampleSize), std::fabs(f - double(i + 1) / SampleSize)});
    }
    EXPECT_LT(d, 1.63 / std::sqrt(double(SampleSize)));
}

// 0.5 is the last kappa with a single piece and 0.51 the first with two; 100.49
// uses all 201 pieces.
INSTANTIATE_TEST_SUITE_P(Kappas, VonMisesDeviateTest,
                         ::testing::Values(0.2, 0.5, 0.51, 1.0, 2.0, 7.5, 30.0, 100.49));

TEST(VonMisesDeviate, UniformAtKappaZero)
{
    const std::vector<double> angles = Sample(0, 99u);
    double c = 0, s = 0;
    for (double a : angles) {
        c += std::cos(a);
        s += std::sin(a);
    }
    // Uniform angles: cosine and sine means are 0 with variance 1 / (2N).
    EXPECT_NEAR(c / SampleSize, 0, 3 * std::sqrt(0.5 / SampleSize));
    EXPECT_NEAR(s / SampleSize, 0, 3 * std::sqrt(0.5 / SampleSize));
    const auto [lo, hi] = std::minmax_element(angles.begin(), angles.end());
    EXPECT_LT(*lo, -Pi + 0.01);
    EXPECT_GT(*hi, Pi - 0.01);
}

TEST(VonMisesDeviate, RefusesKappaOutsideRange)
{
    TUniformGenerator generator = [] { return 0.25; };
    for (double kappa : {-0.001, 100.5, 1e300, std::nan("")}) {
        SCOPED_TRACE(kappa);
        try {
            VonMisesDeviate(generator, kappa);
            ADD_FAILURE() << "no error";
        } catch (const EMathError &e) {
            EXPECT_EQ(e.message(), QStringLiteral("Invalid Value"));
        }
    }
}

TEST(RunTimeRandom, SeedReproducesSequence)
{
    SetRandSeed(12345u);
    std::vector<double> first;
    for (int i = 0; i < 100; ++i) {
        first.push_back(UniformRandom());
        ASSERT_GE(first.back(), 0.0);
        ASSERT_LT(first.back(), 1.0);
    }
    SetRandSeed(12345u);
    for (int i = 0; i < 100; ++i)
        EXPECT_EQ(UniformRandom(), first[i]);
    // Borland's generator from seed 0: the first seed is 1, then 134775814.
    SetRandSeed(0);
    EXPECT_EQ(UniformRandom(), 1 / 4294967296.0);
    EXPECT_EQ(RandSeed(), 1u);
    UniformRandom();
    EXPECT_EQ(RandSeed(), 134775814u);
    EXPECT_GE(VonMisesRandom(3.0), -Pi);
}

// The angles one seed gives, and the seed after them. Recorded from the
// generator as it stood before its pieces and weights were kept per kappa
// (commit dc71e16, six VonMisesRandom calls after SetRandSeed(12345)); the
// table kept for many draws must give exactly the same angles.
struct TRecordedDraws
{
    double Kappa;
    double Angles[6];
    quint32 SeedAfter;
};
constexpr TRecordedDraws RecordedDraws[] = {
    {0, {-1.93097825205782, 2.8910976443814822, -1.1508438346822361, -1.7593922028672839, 3.039932938734617,
         -0.079699042573599069}, 1376306845u},
    {0.3, {1.93097825205782, -1.1508438346822361, 1.7593922028672839, -0.079699042573599069, 2.3870259553837676,
           -1.538672091137252}, 1833291241u},
    {0.5, {1.93097825205782, -1.1508438346822361, 1.7593922028672839, -0.079699042573599069, 0.20498540008756289,
           -2.7429015347786718}, 2280605140u},
    {2, {-0.5413937370653491, -0.35772176445592246, 1.0206312036720646, -0.37748526856397713, -1.384564805325595,
         0.02699581132649724}, 3799932533u},
    {7.25, {0.28606436179376421, -0.12792960943023279, 0.25128353839532797, -0.80963901552867235,
            0.37850611160658693, -0.20654314567237006}, 1833291241u},
    {30, {0.14027140696355914, -0.063811839114450847, 0.12345456761146568, -0.3953253579718452,
          0.18496782022036978, -0.10182218736697204}, 1833291241u},
    {100, {0.076776044948041341, -0.035041716164473845, 0.067596820916775907, 0.21612104364313603,
           -0.055789104827188081, -0.19988479652692254}, 3799932533u},
};

TEST(VonMisesDeviate, SameSeedGivesSameAnglesThroughTableAndSingleDraws)
{
    for (const TRecordedDraws &row : RecordedDraws) {
        SCOPED_TRACE(row.Kappa);
        SetRandSeed(12345u);
        for (double expected : row.Angles)
            EXPECT_EQ(VonMisesRandom(row.Kappa), expected);
        EXPECT_EQ(RandSeed(), row.SeedAfter);

        SetRandSeed(12345u);
        const TVonMisesDeviateTable table(row.Kappa);
        const TUniformGenerator uniform = UniformRandom;
        for (double expected : row.Angles)
            EXPECT_EQ(table.Draw(uniform), expected);
        EXPECT_EQ(RandSeed(), row.SeedAfter);
    }
}

} // namespace

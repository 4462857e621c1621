#include "distributions/BesselFunctions.h"

#include <boost/math/special_functions/bessel.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Bounds of the approximations as Abramowitz and Stegun state them: 9.8.1 is good
// to 1.6e-7 absolute for |x| < 3.75 (I0 >= 1 there, so also relative) and 9.8.3
// to 8e-9 on I1(x) / x; 9.8.2 and 9.8.4 to 1.9e-7 and 2.2e-7 absolute on the
// scaled functions sqrt(x) exp(-x) I0(x) and sqrt(x) exp(-x) I1(x), which lie
// near 0.4, so about 5e-7 relative. The largest relative errors against Boost are
// found near x = 100 (4.7e-7 for I0, 5.5e-7 for I1).
constexpr long double SmallArgumentRelTol = 2e-7L;
constexpr long double ScaledAbsTolI0 = 1.9e-7L;
constexpr long double ScaledAbsTolI1 = 2.2e-7L;

// Arguments from 0 to the largest concentration the von Mises routines accept.
std::vector<long double> ArgumentGrid()
{
    std::vector<long double> grid;
    for (long double x = 0; x < 20; x += 0.125L)
        grid.push_back(x);
    for (long double x = 20; x < 1000; x *= 1.1L)
        grid.push_back(x);
    for (long double x : {1000.0L, 2500.0L, 5000.0L, 7777.7L, 10000.0L, 11000.0L})
        grid.push_back(x);
    return grid;
}

// Passes when approx meets reference within the bound of its approximation.
::testing::AssertionResult WithinBound(long double x, long double approx, long double reference,
                                       long double scaledAbsTol)
{
    const long double ax = std::fabs(x);
    long double error;
    long double bound;
    if (ax < 3.75L) {
        error = reference == 0 ? std::fabs(approx) : std::fabs(approx / reference - 1);
        bound = SmallArgumentRelTol;
    } else {
        error = std::fabs(approx - reference) * std::sqrt(ax) / std::exp(ax);
        bound = scaledAbsTol;
    }
    if (error <= bound)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "x = " << double(x) << ": error " << double(error) << " above "
                                         << double(bound);
}

TEST(BesselFunctions, I0AndI1MatchBoostWithinTheirBoundsUpTo11000)
{
    for (long double x : ArgumentGrid()) {
        SCOPED_TRACE(::testing::Message() << "x = " << double(x));
        // Reference: Boost.Math cyl_bessel_i in long double.
        const long double i0 = boost::math::cyl_bessel_i(0, x);
        const long double i1 = boost::math::cyl_bessel_i(1, x);
        ASSERT_TRUE(std::isfinite(BesselI0(x)));
        EXPECT_TRUE(WithinBound(x, BesselI0(x), i0, ScaledAbsTolI0));
        EXPECT_TRUE(WithinBound(x, BesselI1(x), i1, ScaledAbsTolI1));
    }
}

// I0 is even and I1 odd; for x <= -3.75 I1 takes the large-argument form of |x|,
// as the small-argument polynomial is wrong there by orders of magnitude.
TEST(BesselFunctions, BesselI1IsOddForEveryArgument)
{
    for (long double x : {0.5L, 3.7L, 3.75L, 4.0L, 10.0L, 50.0L, 700.0L, 11000.0L}) {
        SCOPED_TRACE(::testing::Message() << "x = " << double(x));
        EXPECT_EQ(BesselI1(-x), -BesselI1(x));
        EXPECT_EQ(BesselI0(-x), BesselI0(x));
        // Reference: Boost.Math cyl_bessel_i, which is odd in x for order 1.
        EXPECT_TRUE(WithinBound(-x, BesselI1(-x), boost::math::cyl_bessel_i(1, -x), ScaledAbsTolI1));
    }
}

TEST(BesselFunctions, ApproximationsMeetAt375)
{
    const long double below = std::nextafter(3.75L, 0.0L);
    EXPECT_NEAR(double(BesselI0(below) / BesselI0(3.75L)), 1.0, 1e-7);
    EXPECT_NEAR(double(BesselI1(below) / BesselI1(3.75L)), 1.0, 1e-7);
    EXPECT_EQ(BesselI0(0), 1);
}

TEST(BesselFunctions, InByRecurrence)
{
    // Low orders, where the recurrence has not yet lost the seeds' accuracy.
    // Reference: Boost.Math cyl_bessel_i; the error of I0 and I1 grows by about
    // one decade per order at these arguments, hence 1e-5 relative.
    struct Case
    {
        int n;
        long double x;
    };
    for (const Case &c : {Case{2, 1.0L}, Case{3, 2.5L}, Case{2, 10.0L}, Case{5, 10.0L}, Case{10, 100.0L},
                          Case{40, 11000.0L}}) {
        SCOPED_TRACE(::testing::Message() << "n = " << c.n << ", x = " << double(c.x));
        const long double expected = boost::math::cyl_bessel_i(c.n, c.x);
        EXPECT_LE(std::fabs(BesselIn(c.n, c.x) / expected - 1), 1e-5L);
    }
    EXPECT_EQ(BesselIn(0, 2.0L), BesselI0(2.0L));
    EXPECT_EQ(BesselIn(1, 2.0L), BesselI1(2.0L));
    EXPECT_EQ(BesselIn(-1, 2.0L), 0);
    EXPECT_EQ(BesselIn(3, 0.0L), 0);
    // I60(1) is about 1e-99: the recurrence turns negative long before and
    // the function then answers 0, never a negative value.
    EXPECT_EQ(BesselIn(60, 1.0L), 0);
    for (int n = 0; n < 200; ++n)
        EXPECT_GE(BesselIn(n, 3.0L), 0) << n;
}

// The von Mises series takes I_p / I_0 from the backward recurrence; every order it
// returns must be accurate, from nearly 0 to the largest concentration.
TEST(BesselFunctions, RatiosToI0MatchBoostAtEveryOrder)
{
    for (long double x : {1e-6L, 0.05L, 0.18L, 1.0L, 3.75L, 10.0L, 74.254L, 709.0L, 3000.0L, 11000.0L}) {
        SCOPED_TRACE(::testing::Message() << "x = " << double(x));
        const std::vector<long double> ratios = BesselIRatiosToI0(x, 1e-20L);
        ASSERT_FALSE(ratios.empty());
        // The orders go on until the ratio has fallen below the limit.
        EXPECT_LT(ratios.back(), 1e-20L);
        // Reference: Boost.Math cyl_bessel_i in long double, I_p(x) / I_0(x).
        const long double i0 = boost::math::cyl_bessel_i(0, x);
        long double worst = 0;
        for (size_t p = 1; p <= ratios.size(); ++p) {
            const long double expected = boost::math::cyl_bessel_i(int(p), x) / i0;
            worst = std::max(worst, std::fabs(ratios[p - 1] / expected - 1));
        }
        // At most 1.6e-18 is found (at x = 11000).
        EXPECT_LE(worst, 1e-17L);
    }
}

// A smaller limit reaches further orders, with the same relative accuracy where
// the values are tiny.
TEST(BesselFunctions, RatiosToI0ReachTinyValues)
{
    const std::vector<long double> ratios = BesselIRatiosToI0(0.5L, 1e-300L);
    ASSERT_GT(ratios.size(), 100u);
    const long double i0 = boost::math::cyl_bessel_i(0, 0.5L);
    for (int p : {1, 2, 50, int(ratios.size())}) {
        SCOPED_TRACE(p);
        // Reference: Boost.Math cyl_bessel_i in long double.
        EXPECT_LE(std::fabs(ratios[p - 1] / (boost::math::cyl_bessel_i(p, 0.5L) / i0) - 1), 1e-17L);
    }
}

} // namespace

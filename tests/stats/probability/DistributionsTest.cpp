#include "probability/Distributions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace {

struct TReferenceCase {
    std::string name;
    std::function<double()> compute;
    double expected;
};

// Relative agreement with R to 1e-12; the incomplete beta and gamma functions
// of Boost.Math and R's nmath agree to a few units in the last place.
constexpr double ReferenceRelativeTolerance = 1e-12;

void ExpectMatchesReference(const std::vector<TReferenceCase> &cases)
{
    for (const TReferenceCase &c : cases) {
        SCOPED_TRACE(c.name);
        const double actual = c.compute();
        ASSERT_TRUE(std::isfinite(actual));
        EXPECT_NEAR(actual, c.expected, std::fabs(c.expected) * ReferenceRelativeTolerance);
    }
}

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double Inf = std::numeric_limits<double>::infinity();

} // namespace

// Every expected value below: tests/oracle/probability_reference.R
// (R 4.2.2 Patched 2022-11-10 r83330), its output probability_reference.txt.
TEST(DistributionsTest, FUpperTailProbMatchesR)
{
    ExpectMatchesReference({
        // pf(1, 1, 1, lower.tail = FALSE)
        {"F 1 on 1 and 1", [] { return FUpperTailProb(1, 1, 1); }, 0.50000000000000044},
        // pf(3.5, 2, 10, lower.tail = FALSE)
        {"F 3.5 on 2 and 10", [] { return FUpperTailProb(2, 10, 3.5); }, 0.07042962777237427},
        // pf(19, 2, 2, lower.tail = FALSE)
        {"F 19 on 2 and 2", [] { return FUpperTailProb(2, 2, 19); }, 0.05000000000000001},
        // pf(0.25, 3, 27, lower.tail = FALSE)
        {"F 0.25 on 3 and 27", [] { return FUpperTailProb(3, 27, 0.25); }, 0.86061718583327873},
        // pf(2.3, 5, 100, lower.tail = FALSE)
        {"F 2.3 on 5 and 100", [] { return FUpperTailProb(5, 100, 2.3); }, 0.05046962528077667},
        // pf(1000, 2, 1, lower.tail = FALSE)
        {"F 1000 on 2 and 1", [] { return FUpperTailProb(2, 1, 1000); }, 0.022355091700494795},
        // pf(6.64, 1, 10000, lower.tail = FALSE)
        {"F 6.64 on 1 and 10000", [] { return FUpperTailProb(1, 10000, 6.64); }, 0.0099855946774187361},
        // pf(1.5, 30, 40, lower.tail = FALSE)
        {"F 1.5 on 30 and 40", [] { return FUpperTailProb(30, 40, 1.5); }, 0.11462218358887324},
    });
}

TEST(DistributionsTest, ChiSquareUpperTailMatchesR)
{
    ExpectMatchesReference({
        // pchisq(3.841458820694124, 1, lower.tail = FALSE)
        {"5% point on 1", [] { return ChiSquareUpperTail(1, 3.841458820694124); }, 0.049999999999999975},
        // pchisq(12.5, 11, lower.tail = FALSE)
        {"12.5 on 11", [] { return ChiSquareUpperTail(11, 12.5); }, 0.32725583555314808},
        // pchisq(0.1, 2, lower.tail = FALSE)
        {"0.1 on 2", [] { return ChiSquareUpperTail(2, 0.1); }, 0.95122942450071402},
        // pchisq(60, 35, lower.tail = FALSE)
        {"60 on 35", [] { return ChiSquareUpperTail(35, 60); }, 0.0053432223706283994},
        // pchisq(1e-08, 1, lower.tail = FALSE)
        {"1e-8 on 1", [] { return ChiSquareUpperTail(1, 1e-8); }, 0.99992021154405275},
        // pchisq(150, 200, lower.tail = FALSE)
        {"150 on 200", [] { return ChiSquareUpperTail(200, 150); }, 0.99664755850181297},
        // pchisq(80, 3, lower.tail = FALSE)
        {"80 on 3, far tail", [] { return ChiSquareUpperTail(3, 80); }, 3.0692774861724176e-17},
    });
}

TEST(DistributionsTest, NormalFunctionsMatchR)
{
    ExpectMatchesReference({
        // 2 * pnorm(-abs(1.959963984540054))
        {"two tails at the 5% point", [] { return NormalTwoTailProb(1.959963984540054); }, 0.050000000000000024},
        // 2 * pnorm(-abs(-1))
        {"two tails at -1", [] { return NormalTwoTailProb(-1); }, 0.31731050786291409},
        // 2 * pnorm(-abs(0.5))
        {"two tails at 0.5", [] { return NormalTwoTailProb(0.5); }, 0.61707507745197387},
        // 2 * pnorm(-abs(3))
        {"two tails at 3", [] { return NormalTwoTailProb(3); }, 0.0026997960632601892},
        // 2 * pnorm(-abs(-8))
        {"two tails at -8", [] { return NormalTwoTailProb(-8); }, 1.244192114854357e-15},
        // 2 * pnorm(-abs(37))
        {"two tails at 37", [] { return NormalTwoTailProb(37); }, 1.1451142445049154e-299},
        // dnorm(0)
        {"density at 0", [] { return NormalDensity(0); }, 0.3989422804014327},
        // dnorm(1)
        {"density at 1", [] { return NormalDensity(1); }, 0.24197072451914337},
        // dnorm(-2.5)
        {"density at -2.5", [] { return NormalDensity(-2.5); }, 0.01752830049356854},
        // dnorm(10)
        {"density at 10", [] { return NormalDensity(10); }, 7.6945986267064199e-23},
        // dnorm(37.6): u^2 / 2 = 706.88, just inside the limit
        {"density at 37.6", [] { return NormalDensity(37.6); }, 4.0441448093484521e-308},
    });
}

TEST(DistributionsTest, FQuantileMatchesR)
{
    ExpectMatchesReference({
        // qf(0.95, 2, 1)
        {"95% on 2 and 1", [] { return FQuantile(2, 1, 0.95); }, 199.49999999999966},
        // qf(0.95, 2, 3)
        {"95% on 2 and 3", [] { return FQuantile(2, 3, 0.95); }, 9.5520944959211533},
        // qf(0.99, 2, 10)
        {"99% on 2 and 10", [] { return FQuantile(2, 10, 0.99); }, 7.5594321575478984},
        // qf(0.95, 2, 98)
        {"95% on 2 and 98", [] { return FQuantile(2, 98, 0.95); }, 3.089203013020188},
        // qf(0.5, 5, 20)
        {"median on 5 and 20", [] { return FQuantile(5, 20, 0.5); }, 0.90037648327275566},
    });
    // qf(0, 2, 4) = 0
    EXPECT_EQ(FQuantile(2, 4, 0), 0.0);
}

TEST(DistributionsTest, FQuantileInvertsFUpperTailProb)
{
    for (const double p : {0.95, 0.99}) {
        for (const double nu2 : {1.0, 2.0, 7.0, 58.0, 998.0}) {
            SCOPED_TRACE(testing::Message() << "p " << p << ", nu2 " << nu2);
            EXPECT_NEAR(FUpperTailProb(2, nu2, FQuantile(2, nu2, p)), 1 - p, 1e-12);
        }
    }
}

// Each function answers 0 outside its domain instead of raising an error or
// returning NaN, and the tests build on that (a paired test with fewer than
// three pairs has no degrees of freedom and gets 0).
TEST(DistributionsTest, ArgumentsOutsideTheDomainGiveZero)
{
    struct TCase {
        std::string name;
        double actual;
    };
    const std::vector<TCase> cases{
        {"F without numerator df", FUpperTailProb(0, 5, 2)},
        {"F without denominator df", FUpperTailProb(2, 0, 2)},
        {"F with negative denominator df", FUpperTailProb(2, -1, 2)},
        {"F below 0", FUpperTailProb(2, 5, -0.5)},
        {"F NaN", FUpperTailProb(2, 5, NaN)},
        {"F infinite", FUpperTailProb(2, 5, Inf)},
        {"F df NaN", FUpperTailProb(NaN, 5, 1)},
        {"chi-square without df", ChiSquareUpperTail(0, 3)},
        {"chi-square negative df", ChiSquareUpperTail(-2, 3)},
        {"chi-square of 0", ChiSquareUpperTail(4, 0)},
        {"chi-square below 0", ChiSquareUpperTail(4, -1)},
        {"chi-square NaN", ChiSquareUpperTail(4, NaN)},
        {"chi-square infinite", ChiSquareUpperTail(4, Inf)},
        {"two tails of NaN", NormalTwoTailProb(NaN)},
        {"two tails of infinity", NormalTwoTailProb(-Inf)},
        {"density beyond the exponent limit", NormalDensity(37.7)},
        {"density of infinity", NormalDensity(Inf)},
        {"density of NaN", NormalDensity(NaN)},
        {"quantile without df", FQuantile(0, 5, 0.95)},
        {"quantile of p = 1", FQuantile(2, 5, 1)},
        {"quantile of p above 1", FQuantile(2, 5, 1.5)},
        {"quantile of p below 0", FQuantile(2, 5, -0.1)},
        {"quantile of p NaN", FQuantile(2, 5, NaN)},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.actual, 0.0);
    }
}

TEST(DistributionsTest, ValuesAtTheOriginAreExact)
{
    // An F of 0 and a normal deviate of 0 are certain to be exceeded.
    EXPECT_EQ(FUpperTailProb(2, 10, 0), 1.0);
    EXPECT_EQ(NormalTwoTailProb(0), 1.0);
    // The limit itself still gives the density: 0 only beyond it.
    const double atLimit = std::sqrt(2 * NormalDensityExponentLimit);
    EXPECT_GT(NormalDensity(atLimit * (1 - 1e-15)), 0.0);
}

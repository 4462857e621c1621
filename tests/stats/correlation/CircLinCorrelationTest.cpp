#include "CorrelationSamples.h"

#include "base/MissingMarkers.h"
#include "correlation/CircLinCorrelation.h"
#include "correlation/PearsonCorrelation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

namespace {

// The references are printed with 15 significant digits.
constexpr double OracleRelTol = 1e-12;

void ExpectRelNear(double actual, double expected)
{
    EXPECT_NEAR(actual, expected, OracleRelTol * std::fabs(expected)) << "expected " << expected;
}

std::vector<double> Radians(const std::vector<double> &Degrees)
{
    std::vector<double> r;
    for (const double d : Degrees)
        r.push_back(d * std::numbers::pi / 180);
    return r;
}

struct TCircLinOracle {
    const char *Name;
    std::vector<double> Theta, X;
    double R, F, P;
};

// tests/oracle/correlation_reference.txt (correlation_reference.R, R 4.2.2,
// circular 0.4.95): R = sqrt(Multiple R-squared), F and
// pf(F, 2, n - 3, lower.tail = FALSE) of summary(lm(x ~ cos(t) + sin(t)));
// the data are fisherB18 and fisherB20 of the package.
const TCircLinOracle Oracles[] = {
    {"fisherB18",
     {327, 91, 88, 305, 344, 270, 67, 21, 281, 8, 204, 86, 333, 18, 57, 6, 11, 27, 84},
     {28, 85.2, 80.5, 4.7, 45.9, 12.7, 72.5, 56.6, 31.5, 112, 20, 72.5, 16, 45.9, 32.6, 56.6, 52.6, 91.8, 55.2},
     0.722491999669737, 8.73621574012259, 0.00272559780972824},
    {"fisherB20",
     {67, 66, 74, 61, 58, 60, 100, 89, 171, 166, 98, 60, 197, 98, 86, 123,
      165, 133, 101, 105, 71, 84, 75, 98, 83, 71, 74, 91, 38, 200, 56},
     {107, 46, 33, 67, 122, 69, 43, 30, 12, 25, 37, 69, 5, 83, 68, 36,
      21, 1, 71, 60, 71, 71, 57, 53, 38, 70, 7, 48, 7, 21, 27},
     0.542218949094938, 5.83006733591656, 0.00764282392830234},
};

// F is the regression F, R²(n − 3) / (2(1 − R²)) on 2 and n − 3 degrees of
// freedom; twice that would make p far too small.
TEST(CircLinCorrelation, RAndFAreThoseOfTheRegressionOnCosineAndSine)
{
    for (const TCircLinOracle &o : Oracles) {
        SCOPED_TRACE(o.Name);
        const TCircLinCorrelation c = CircLinCorrelation(Radians(o.Theta), o.X);
        ExpectRelNear(c.R, o.R);
        ExpectRelNear(c.F, o.F);
        ExpectRelNear(c.Prob, o.P);

        const auto theta = MakeAngleVar(o.Theta);
        const auto x = MakeLinearVar(o.X);
        const TCircLinCorrTestResult result(MakeSamples(MakeSample(*theta)), true, *x);
        EXPECT_EQ(result.ErrorCode(), 0);
        EXPECT_EQ(result.TotalN(), static_cast<std::int32_t>(o.Theta.size()));
        EXPECT_EQ(result.LinearVariable(), x.get());
        EXPECT_TRUE(result.ListOption());
        ExpectRelNear(result.R(), o.R);
        ExpectRelNear(result.Prob(), o.P);
        EXPECT_TRUE(result.ProbText().isEmpty());
    }
}

TEST(CircLinCorrelation, DegenerateDataGiveNotComputedOrTheLimits)
{
    const std::vector<double> theta = {10, 50, 95, 140, 188, 230, 275, 300};
    std::vector<double> perfect;
    for (const double t : Radians(theta))
        perfect.push_back(2 + 3 * std::cos(t) - std::sin(t));
    struct TCase {
        const char *Name;
        std::vector<double> Theta, X;
        double R, F, Prob;
    };
    const TCase cases[] = {
        // r_xs cannot be formed.
        {"constant linear variable", theta, {4, 4, 4, 4, 4, 4, 4, 4}, NotComputedValue, NotComputedValue,
         NotComputedValue},
        // Directions on one axis: cos θ and sin θ are collinear, 1 − r_cs² = 0.
        {"directions on one axis", {30, 210, 30, 210, 30}, {1, 2, 3, 4, 5}, NotComputedValue, NotComputedValue,
         NotComputedValue},
        // x a function of (cos θ, sin θ): R = 1, F infinite, p = 0.
        {"perfect fit", theta, perfect, 1, NotComputedValue, 0},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Name);
        const TCircLinCorrelation r = CircLinCorrelation(Radians(c.Theta), c.X);
        EXPECT_NEAR(r.R, c.R, 1e-12);
        EXPECT_EQ(r.F, c.F);
        EXPECT_EQ(r.Prob, c.Prob);
    }
}

TEST(CircLinCorrelation, ThreePairsHaveNoDegreesOfFreedom)
{
    const auto theta = MakeAngleVar({10, 100, 250});
    const auto x = MakeLinearVar({3, 8, 1});
    const TCircLinCorrTestResult result(MakeSamples(MakeSample(*theta)), false, *x);
    // Three points always fit a plane exactly.
    EXPECT_NEAR(result.R(), 1, 1e-12);
    EXPECT_EQ(result.Prob(), NotComputedValue);
    EXPECT_EQ(result.ProbText(), QStringLiteral("*****"));
}

TEST(CircLinCorrelation, VariablesOfDifferentLengthsGiveErrorSix)
{
    const auto theta = MakeAngleVar({10, 50, 95, 140, 188});
    const auto x = MakeLinearVar({1, 2, 3, 4, 5, 6});
    const TCircLinCorrTestResult result(MakeSamples(MakeSample(*theta)), false, *x);
    EXPECT_EQ(result.ErrorCode(), 6);
    EXPECT_EQ(result.R(), NotComputedValue);
    EXPECT_EQ(result.Prob(), NotComputedValue);
    EXPECT_EQ(result.ProbText(), QStringLiteral("*****"));
}

TEST(PearsonCorrelation, KeepsItsDigitsFarFromZero)
{
    const std::vector<double> x = {1, 2, 3, 4, 5, 6};
    const std::vector<double> y = {2.1, 3.9, 6.2, 7.8, 10.1, 12.2};
    // tests/oracle/correlation_reference.txt: cor(1:6, c(2.1, 3.9, 6.2, 7.8, 10.1, 12.2)), R 4.2.2.
    const double expected = 0.999104932480818;
    EXPECT_NEAR(PearsonCorrelation(x, y), expected, 1e-14);
    std::vector<double> xFar, yFar;
    for (size_t i = 0; i < x.size(); ++i) {
        xFar.push_back(x[i] + 1e9);
        yFar.push_back(y[i] - 1e9);
    }
    EXPECT_NEAR(PearsonCorrelation(xFar, yFar), expected, 1e-9);
    EXPECT_EQ(PearsonCorrelation(x, std::vector<double>(6, 0.1)), NotComputedValue);
    EXPECT_EQ(PearsonCorrelation(std::vector<double>{1}, std::vector<double>{2}), NotComputedValue);
}

} // namespace

#include "CorrelationSamples.h"

#include "base/MissingMarkers.h"
#include "correlation/CircCircCorrelation.h"
#include "secondorder/SubgroupCases.h"
#include "variables/VexGroup.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <numbers>
#include <random>
#include <vector>

namespace {

// The references are printed with 15 significant digits.
constexpr double OracleTol = 1e-12;

std::vector<double> Radians(const std::vector<double> &Degrees)
{
    std::vector<double> r;
    for (const double d : Degrees)
        r.push_back(d * std::numbers::pi / 180);
    return r;
}

struct TJackknifeOracle {
    const char *Name;
    std::vector<double> X, Y;
    double R, RBar, Estimate, StdError, Low, High;
    const char *ProbText;
};

// tests/oracle/correlation_reference.txt (correlation_reference.R, R 4.2.2,
// circular 0.4.95): rho_T from its pairwise definition over i < j, the
// leave-one-out values likewise, the jackknife J = n r - (n - 1) rbar with
// standard error sqrt((n - 1)/n * sum((r_s - rbar)^2)) and J -/+ 1.96 se.
const TJackknifeOracle JackknifeOracles[] = {
    {"A: y about x + 40",
     {283, 102, 49, 324, 129, 344, 337, 178, 289, 58, 312, 120, 1, 306, 225, 26, 114, 304, 224, 10},
     {304, 187, 80, 12, 196, 354, 3, 219, 285, 78, 353, 145, 66, 49, 292, 38, 167, 351, 311, 45},
     0.7770368311811978, 0.7769846672061721, 0.7780279467066862, 0.0654351949992176, 0.6497749645082196,
     0.9062809289051528, "< 0.05"},
    {"B: independent",
     {155, 355, 312, 19, 15, 327, 183, 223, 25, 248, 16, 245, 277, 184, 307, 133, 25, 193, 52, 346, 222, 359, 147,
      109, 330},
     {35, 148, 141, 23, 252, 11, 225, 177, 328, 128, 107, 134, 96, 59, 236, 346, 104, 239, 159, 297, 204, 175, 283,
      38, 321},
     -0.0311691486036008, -0.0311819591455596, -0.0308616955965902, 0.0895061915361165, -0.2062938310073786,
     0.1445704398141981, "ns"},
};

TEST(CircCircCorrelation, JackknifeMatchesDirectComputationInR)
{
    for (const TJackknifeOracle &o : JackknifeOracles) {
        SCOPED_TRACE(o.Name);
        const TCircCircJackknife jk = CircCircJackknife(Radians(o.X), Radians(o.Y));
        EXPECT_NEAR(jk.R, o.R, OracleTol);
        EXPECT_NEAR(jk.RBar, o.RBar, OracleTol);
        EXPECT_NEAR(jk.Estimate, o.Estimate, OracleTol);
        EXPECT_NEAR(jk.StdError, o.StdError, OracleTol);
        EXPECT_NEAR(jk.Low, o.Low, OracleTol);
        EXPECT_NEAR(jk.High, o.High, OracleTol);
        EXPECT_NEAR(CircCircCorrelation(Radians(o.X), Radians(o.Y)), o.R, OracleTol);

        const auto x = MakeAngleVar(o.X);
        const auto y = MakeAngleVar(o.Y);
        const TCircCircCorrTestResult result(MakeSamples(MakeSample(*x), MakeSample(*y)), true);
        EXPECT_EQ(result.ErrorCode(), 0);
        EXPECT_EQ(result.TotalN(), static_cast<std::int32_t>(o.X.size()));
        EXPECT_TRUE(result.Paired());
        EXPECT_NEAR(result.R(), o.R, OracleTol);
        EXPECT_NEAR(result.JackknifeLow(), o.Low, OracleTol);
        EXPECT_NEAR(result.JackknifeHigh(), o.High, OracleTol);
        EXPECT_EQ(result.ProbText(), QString::fromLatin1(o.ProbText));
        EXPECT_EQ(result.Prob(), -1);
    }
}

// The standard jackknife standard error keeps the false-positive rate of
// "< 0.05" at or near its nominal 5% on independent data; √(v/n) of the
// leave-one-out variance, too small by the factor n − 1, gave 70-95%.
TEST(CircCircCorrelation, JackknifeFalsePositiveRateIsNearFivePercentOnIndependentData)
{
    struct TCase {
        const char *Name;
        // Standard deviation (radians) of the wrapped normal directions; 0
        // for uniform directions.
        double Spread;
        int MinSignificant;
        int MaxSignificant;
    };
    // 1000 replicates of 30 pairs: 5% is 50 with a binomial standard
    // deviation of about 7. With uniform directions rho_T is a degenerate
    // U-statistic whose jackknife error is too large, so the interval is
    // conservative (R, the same simulation with runif: 0 of 400); with
    // concentrated directions it is near nominal (R, von Mises kappa 2:
    // 24 of 400).
    const TCase cases[] = {{"uniform", 0, 0, 50}, {"concentrated", 0.8, 20, 100}};
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Name);
        // mt19937 is specified bit for bit, and the uniforms and normals are
        // made from its raw output, so the replicates are the same on every
        // platform.
        std::mt19937 gen(20261216u);
        auto uniform = [&] { return (double(gen()) + 0.5) / 4294967296.0; };
        auto direction = [&](double centre) {
            if (c.Spread == 0)
                return 2 * std::numbers::pi * uniform();
            // Box-Muller.
            const double z = std::sqrt(-2 * std::log(uniform())) * std::cos(2 * std::numbers::pi * uniform());
            return centre + c.Spread * z;
        };
        constexpr int Replicates = 1000;
        constexpr int N = 30;
        int significant = 0;
        for (int k = 0; k < Replicates; ++k) {
            std::vector<double> x(N), y(N);
            for (int i = 0; i < N; ++i) {
                x[size_t(i)] = direction(0);
                y[size_t(i)] = direction(1);
            }
            const TCircCircJackknife jk = CircCircJackknife(x, y);
            if (jk.Low > 0 || jk.High < 0)
                ++significant;
        }
        EXPECT_GE(significant, c.MinSignificant);
        EXPECT_LE(significant, c.MaxSignificant);
    }
}

TEST(CircCircCorrelation, RotationGivesOneAndReflectionMinusOne)
{
    const std::vector<double> x = {10, 47, 95, 140, 188, 230, 275, 300, 333, 359};
    struct TCase {
        const char *Name;
        double Sign;
        double Shift;
        double Expected;
    };
    const TCase cases[] = {{"y = x + 30", 1, 30, 1}, {"y = -x", -1, 0, -1}, {"y = 100 - x", -1, 100, -1}};
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Name);
        std::vector<double> y;
        for (const double a : x)
            y.push_back(std::fmod(c.Sign * a + c.Shift + 720, 360));
        const auto vx = MakeAngleVar(x);
        const auto vy = MakeAngleVar(y);
        const TCircCircCorrTestResult result(MakeSamples(MakeSample(*vx), MakeSample(*vy)), false);
        EXPECT_NEAR(result.R(), c.Expected, 1e-12);
        EXPECT_EQ(result.ProbText(), QStringLiteral("-"));
        EXPECT_EQ(result.Prob(), -1);
        EXPECT_EQ(result.JackknifeLow(), NotComputedValue);
    }
}

TEST(CircCircCorrelation, DirectionsWithoutSpreadGiveZero)
{
    // All x on one axis (20 and 200): n² − E² − F² is 0.
    const std::vector<double> x = Radians({20, 200, 20, 200, 20});
    const std::vector<double> y = Radians({5, 80, 170, 260, 300});
    EXPECT_EQ(CircCircCorrelation(x, y), 0);
    EXPECT_EQ(CircCircCorrelation({}, {}), 0);
    const TCircCircJackknife jk = CircCircJackknife(Radians({10, 20}), Radians({30, 50}));
    EXPECT_EQ(jk.Estimate, NotComputedValue);
}

TEST(CircCircCorrelation, VariablesOfDifferentLengthsGiveErrorSix)
{
    // The second variable has more valid pairs' worth of data but its last
    // case lies beyond the first's: not the same observations.
    const auto x = MakeAngleVar({10, 20, 30, 40});
    const auto y = MakeAngleVar({15, 25, 35, 45, Gap, 55});
    const TCircCircCorrTestResult result(MakeSamples(MakeSample(*x), MakeSample(*y)), true);
    EXPECT_EQ(result.ErrorCode(), 6);
    EXPECT_EQ(result.R(), NotComputedValue);
    EXPECT_EQ(result.Prob(), NotComputedValue);
    EXPECT_EQ(result.ProbText(), QStringLiteral("*****"));
    EXPECT_EQ(PairTestErrorText(result.ErrorCode()),
              QStringLiteral("Can't calculate; samples have different numbers of observations"));
}

TEST(CircCircCorrelation, CasesMissingInEitherVariableAreSkipped)
{
    const auto x = MakeAngleVar({10, Gap, 95, 140, 188, 230, 275});
    const auto y = MakeAngleVar({40, 60, Gap, 170, 218, 260, 305});
    const TCircCircCorrTestResult result(MakeSamples(MakeSample(*x), MakeSample(*y)), false);
    EXPECT_EQ(result.TotalN(), 5);
    EXPECT_NEAR(result.R(), 1, 1e-12);
}

TEST(CircCircCorrelation, AxialDirectionsAreAxesInTheHalfCircle)
{
    // 200 and 20 are one axis: adding 180 to some axes changes nothing.
    const std::vector<double> x = {10, 47, 95, 140, 170, 33, 120};
    const std::vector<double> xTurned = {190, 47, 275, 140, 350, 213, 120};
    const std::vector<double> y = {30, 80, 100, 170, 15, 60, 175};
    const auto a = MakeAngleVar(x, true);
    const auto b = MakeAngleVar(xTurned, true);
    const auto c = MakeAngleVar(y, true);
    const TCircCircCorrTestResult plain(MakeSamples(MakeSample(*a), MakeSample(*c)), false);
    const TCircCircCorrTestResult turned(MakeSamples(MakeSample(*b), MakeSample(*c)), false);
    EXPECT_NEAR(plain.R(), CircCircCorrelation(Radians(x), Radians(y)), 1e-12);
    EXPECT_NEAR(turned.R(), plain.R(), 1e-12);
}

// The "No group" sample takes the cases whose subgroup is missing or blank;
// a labelled sample takes the cases of its label only.
TEST(CircCircCorrelation, SubgroupSamplesPairOnlyTheirOwnCases)
{
    const std::vector<double> x = {10, 50, 95, 140, 188, 230, 275, 300, 20, 100, 200, 310};
    const std::vector<double> y = {40, 80, 125, 170, 218, 260, 305, 330, 90, 30, 250, 10};
    TVexGroup group(nullptr, QStringLiteral("Site"));
    const char *labels[] = {"East", "East", "East", "East", "East", "West", "West", "West", "", "", "", ""};
    for (int i = 0; i < 12; ++i)
        group.SetAsString(i + 1, QString::fromLatin1(labels[i]));
    group.SetMissing(9);
    group.SetMissing(10);
    group.SetBlank(11);
    group.SetBlank(12);
    const auto vx = MakeAngleVar(x);
    const auto vy = MakeAngleVar(y);

    struct TCase {
        const char *Name;
        QString Label;
        std::vector<int> Cases;
    };
    const TCase cases[] = {{"East", QStringLiteral("East"), {0, 1, 2, 3, 4}},
                           {"West", QStringLiteral("West"), {5, 6, 7}},
                           {"No group", MissingSubgroupLabel(), {8, 9, 10, 11}}};
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Name);
        std::vector<double> sx, sy;
        for (const int i : c.Cases) {
            sx.push_back(x[size_t(i)]);
            sy.push_back(y[size_t(i)]);
        }
        const TCircCircCorrTestResult result(
            MakeSamples(MakeSample(*vx, &group, c.Label), MakeSample(*vy, &group, c.Label)), false);
        EXPECT_EQ(result.TotalN(), static_cast<std::int32_t>(c.Cases.size()));
        EXPECT_NEAR(result.R(), CircCircCorrelation(Radians(sx), Radians(sy)), 1e-12);
    }
}

} // namespace

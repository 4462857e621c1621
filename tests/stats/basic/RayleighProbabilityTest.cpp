#include "BasicStatsSamples.h"

#include "basic/OneSampleTests.h"
#include "basic/VexBasicStats.h"
#include "options/AnalysisOptions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

std::unique_ptr<TVexBasicStats> RayleighOf(const std::vector<double> &angles)
{
    TStatOptions options;
    options.Rayl = true;
    return std::make_unique<TVexBasicStats>(*MakeAngles(angles), nullptr, QString(), 0.0, 0, &options, 0);
}

// Far in the tail every approximation of Rayleigh's probability is off by a
// factor; within 2 of the exact tail is the accuracy asked of it there (Zar's
// approximation alone is 2.3 times the exact p of the ten angles below, the
// series is negative).
constexpr double TailFactor = 2;

void ExpectWithinTailFactor(double p, double reference)
{
    EXPECT_GT(p, reference / TailFactor);
    EXPECT_LT(p, reference * TailFactor);
}

struct TRayleighSampleCase {
    const char *name;
    std::vector<double> angles;
    double z;
    double p;
};

TEST(RayleighProbability, IsRsWhereTheSeriesHolds)
{
    // tests/oracle/rayleigh_reference.R (R 4.2.2, circular 0.4.95):
    // rayleigh.test(x), Z = n rho^2.
    const TRayleighSampleCase cases[] = {
        {"six angles", {0, 10, 20, 30, 40, 100}, 4.36614142280669, 0.0064450962909739},
        {"six angles, wider", {0, 15, 30, 45, 60, 90}, 4.56931476965206, 0.00461410074752595},
        {"ten angles", {0, 5, 10, 20, 30, 40, 60, 80, 100, 120}, 6.0506035711255, 0.000905651836455847},
    };
    for (const TRayleighSampleCase &c : cases) {
        SCOPED_TRACE(c.name);
        const auto s = RayleighOf(c.angles);
        EXPECT_NEAR(s->RayleighZ(), c.z, 1e-12);
        EXPECT_NEAR(s->RayleighP(), c.p, 1e-10 * c.p);
    }
}

TEST(RayleighProbability, ConcentratedSmallSamplesKeepAProbabilityNearTheExactTail)
{
    // tests/oracle/rayleigh_reference.R (R 4.2.2, circular 0.4.95): the exact
    // P(R̄ >= rho) by Kluyver's integral. rayleigh.test gives 0, 2.144e-5,
    // 2.141e-5 and 1.203e-7 (the series, clamped at 0).
    const TRayleighSampleCase cases[] = {
        {"ten angles 0, 0, 0, 10, ..., 70", {0, 0, 0, 10, 20, 30, 40, 50, 60, 70}, 8.25585074140236,
         1.2330090392032e-05},
        {"ten angles 0, 0, 0, 10, ..., 60, 90", {0, 0, 0, 10, 20, 30, 40, 50, 60, 90}, 7.76887224484585,
         4.22242815586449e-05},
        {"twelve angles", {350, 0, 0, 10, 20, 30, 40, 50, 60, 70, 80, 100}, 8.39454764440791,
         3.08939608596459e-05},
        {"fisherB11", Samples::FisherB11, 15.1472939262192, 4.47317849427975e-09},
    };
    for (const TRayleighSampleCase &c : cases) {
        SCOPED_TRACE(c.name);
        const auto s = RayleighOf(c.angles);
        EXPECT_NEAR(s->RayleighZ(), c.z, 1e-12);
        ExpectWithinTailFactor(s->RayleighP(), c.p);
    }
}

TEST(RayleighProbability, TenConcentratedAnglesAgreeWithASimulation)
{
    // tests/oracle/rayleigh_reference.R (R 4.2.2): set.seed(20261216), 2e7
    // samples of ten uniform angles; 239 had R̄ >= 0.908617121861698, so
    // P = 1.195e-5 with a standard error of 7.7e-7.
    const double simulated = 1.195e-5;
    const double p = RayleighOf({0, 0, 0, 10, 20, 30, 40, 50, 60, 70})->RayleighP();
    ExpectWithinTailFactor(p, simulated);
}

TEST(RayleighProbability, PastTheSeriesStaysNearTheExactTail)
{
    struct TTailCase {
        int n;
        double rBar2;
        double exact;
    };
    // tests/oracle/rayleigh_reference.R (R 4.2.2): the exact P(R̄² >= rBar2)
    // for n uniform angles by Kluyver's integral, at Z = n rBar2.
    const TTailCase cases[] = {
        {7, 0.90, 8.74540556370373e-05},  {8, 0.85, 8.40972723111788e-05},  {10, 0.80, 2.43282801886124e-05},
        {12, 0.75, 9.42235709289196e-06}, {15, 0.70, 1.86820317160663e-06}, {20, 0.60, 5.69263392757868e-07},
        {30, 0.50, 2.99941800285808e-08}, {40, 0.40, 1.80907444580214e-08},
    };
    for (const TTailCase &c : cases) {
        SCOPED_TRACE(testing::Message() << "n " << c.n << ", R² " << c.rBar2);
        ExpectWithinTailFactor(RayleighProbability(c.n, c.n * c.rBar2), c.exact);
    }
}

TEST(RayleighProbability, StaysWithinZeroAndOneAndFallsAsZGrows)
{
    // Z = n R̄² runs from 0 to n (all angles equal).
    constexpr int Steps = 4000;
    for (int n = 1; n <= 60; ++n) {
        SCOPED_TRACE(n);
        double previous = 1;
        for (int i = 0; i <= Steps; ++i) {
            const double z = n * double(i) / Steps;
            const double p = RayleighProbability(n, z);
            ASSERT_GT(p, 0) << "Z " << z;
            ASSERT_LE(p, 1) << "Z " << z;
            // Rounding may leave two neighbours equal to the last digits.
            ASSERT_LE(p, previous * (1 + 1e-12)) << "Z " << z;
            previous = p;
        }
    }
}

} // namespace

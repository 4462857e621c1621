#include "BasicStatsSamples.h"

#include "base/MissingMarkers.h"
#include "basic/OneSampleTests.h"
#include "basic/VexBasicStats.h"
#include "distributions/VonMises.h"
#include "options/AnalysisOptions.h"
#include "probability/Distributions.h"
#include "tables/CriticalTables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr double Pi = std::numbers::pi;

TStatOptions AllTests()
{
    TStatOptions options;
    options.Rayl = options.VTest = options.RaoSpace = options.WatsonsU2 = options.Kuipers = options.ChiSq = true;
    return options;
}

std::unique_ptr<TVexBasicStats> Tested(const TVexVariable &v, double expectedMean = 0, std::uint8_t dist = 0)
{
    const TStatOptions options = AllTests();
    return std::make_unique<TVexBasicStats>(v, nullptr, QString(), expectedMean, dist, &options, 0);
}

struct TTestCase {
    const char *name;
    const std::vector<double> *angles;
    double rayleighZ, rayleighP;
    // R's series probability holds (FisherB11 is too concentrated for it:
    // RayleighProbabilityTest.cpp checks it against the exact tail).
    bool rayleighSeriesHolds;
    double mu, v, u, vP;
    double raoU;
    double watsonUniform;
    double kuiperUniform;
};

// tests/oracle/one_sample_reference.R (R 4.2.2, circular 0.4.95):
// rayleigh.test(x) (Z = n rho^2) and rayleigh.test(x, mu) for the V test,
// rao.spacing.test, watson.test(dist = "uniform"), kuiper.test.
const TTestCase TestCases[] = {
    {"Zar", &Samples::Zar, 5.44787461092705, 0.00164419739511717, true, 90, 0.815085522334962, 3.26034208933985,
     0.000173873366924938, 206, NotComputedValue, 2.13927295711287},
    {"FisherB7", &Samples::FisherB7, 37.2172141049896, 6.86703533953115e-17, true, 180, 0.609144095989068,
     8.61459841987238, 5.50668571218049e-18, 252, 2.27421208, 5.06688},
    {"FisherB11", &Samples::FisherB11, 15.1472939262192, 1.20312193154941e-07, false, 0, 0.828552537606229,
     5.49599577267338, 1.15144364156273e-08, 234.909090909091, 0.958007570540112, 3.41771666347314},
    {"FisherB12", &Samples::FisherB12, 6.09339230008812, 0.00131804385014049, true, 180, 0.631338222863066,
     3.45798186077325, 0.000145722680143919, 199, 0.37758207133059, 2.2494730938607},
};

TEST(OneSampleTests, StatisticsMatchR)
{
    for (const TTestCase &c : TestCases) {
        SCOPED_TRACE(c.name);
        const auto v = MakeAngles(*c.angles);
        const auto s = Tested(*v, c.mu);
        const int n = s->GetCount();
        EXPECT_NEAR(s->RayleighZ(), c.rayleighZ, 1e-10);
        if (c.rayleighSeriesHolds) {
            EXPECT_NEAR(s->RayleighP(), c.rayleighP, 1e-10 * c.rayleighP);
        }
        EXPECT_NEAR(s->VTestV(), c.v, 1e-12);
        EXPECT_NEAR(s->VTestU(), c.u, 1e-10);
        // R takes 1 - pnorm(u), which keeps the upper tail only to about 1e-16
        // absolute (at u = 8.6 the tail, 3.5e-18, is lost); we take it from erfc.
        EXPECT_NEAR(s->VTestP(), c.vP, 1e-15);
        EXPECT_NEAR(s->RaoU(), c.raoU, 1e-9);
        EXPECT_EQ(s->RaoPText(), RaoPLevelText(n, c.raoU));
        if (c.watsonUniform == NotComputedValue) {
            EXPECT_EQ(s->WatsonU2(), NotComputedValue);
            EXPECT_EQ(s->WatsonPText(), NotComputedText);
        } else {
            EXPECT_NEAR(s->WatsonU2(), c.watsonUniform, 1e-10);
            EXPECT_EQ(s->WatsonPText(), WatsonU2PLevelText(0, s->Kappa(), c.watsonUniform));
        }
        EXPECT_NEAR(s->KuiperV(), c.kuiperUniform, 1e-10);
        EXPECT_EQ(s->KuiperPText(), QStringLiteral("< 0.01"));
    }
}

TEST(OneSampleTests, PLevelTextsOfZarsAngles)
{
    // Zar 2010, Example 27.6 (Rao's U = 206 degrees, n = 8): p < 0.01 as
    // rao.spacing.test finds (0.001 < p < 0.01).
    const auto s = Tested(*MakeAngles(Samples::Zar));
    EXPECT_EQ(s->RaoPText(), QStringLiteral("< 0.01"));
}

struct TVonMisesCase {
    const char *name;
    const std::vector<double> *angles;
    double muHat, kappaHat;
    double watson, kuiper;
};

// tests/oracle/one_sample_reference.R (R 4.2.2, circular 0.4.95):
// watson.test(dist = "vonmises") with its mle.vonmises(bias = FALSE) estimates,
// and Kuiper's V of the pvonmises values at the same estimates.
const TVonMisesCase VonMisesCases[] = {
    {"Zar", &Samples::Zar, 98.9877519503965, 3.20725664628909, 0.0235751981489286, 0.847613070307405},
    {"FisherB7", &Samples::FisherB7, 183.13851622594, 1.5507134806757, 0.319640290874192, 2.43968639930381},
    {"FisherB11", &Samples::FisherB11, 3.10037213106225, 3.27932669863831, 0.06780086705874, 1.07531482801821},
    {"FisherB12", &Samples::FisherB12, 172.118575326216, 1.67167344385831, 0.114997294195754, 1.51135492583986},
};

TEST(OneSampleTests, VonMisesStatisticsMatchRAtRsEstimates)
{
    for (const TVonMisesCase &c : VonMisesCases) {
        SCOPED_TRACE(c.name);
        std::vector<double> sorted = *c.angles;
        std::sort(sorted.begin(), sorted.end());
        const TVonMisesIntervalProb F(c.muHat * Pi / 180, c.kappaHat);
        std::vector<double> z;
        for (double a : sorted)
            z.push_back(F(a * Pi / 180));
        EXPECT_NEAR(WatsonU2Statistic(z, false), c.watson, 1e-9);
        EXPECT_NEAR(KuiperVStatistic(z), c.kuiper, 1e-9);
    }
}

TEST(OneSampleTests, BatchVonMisesDistributionAgreesWithSingleEvaluation)
{
    // The fit tests evaluate F through TVonMisesIntervalProb (sines in double
    // precision); VonMisesIntervalProb is the extended-precision reference.
    for (double kappa : {0.01, 0.5, 2.0, 37.0, 700.0, 11000.0}) {
        for (double mean : {0.0, 1.0, 3.5, 6.0, -2.0}) {
            const TVonMisesIntervalProb F(mean, kappa);
            for (double x = 0; x <= 2 * Pi; x += 0.0173)
                ASSERT_NEAR(F(x), VonMisesIntervalProb(x, mean, kappa), 1e-14) << kappa << " " << mean << " " << x;
        }
    }
}

TEST(OneSampleTests, VonMisesTestsOfASample)
{
    // Above n = 15 the concentration is Fisher's approximation of A1inv
    // (within 2e-4 of R's kappa.hat), which moves U² by less than 1e-4.
    for (int i : {1, 2}) {
        const TVonMisesCase &c = VonMisesCases[i];
        SCOPED_TRACE(c.name);
        const auto s = Tested(*MakeAngles(*c.angles), 0, 1);
        EXPECT_NEAR(s->WatsonU2(), c.watson, 1e-4);
        EXPECT_EQ(s->WatsonPText(), WatsonU2PLevelText(1, s->Kappa(), s->WatsonU2()));
        EXPECT_NEAR(s->KuiperV(), c.kuiper, 1e-3);
        EXPECT_EQ(s->KuiperPText(), KuiperPLevelText(s->KuiperV()));
    }
}

TEST(OneSampleTests, RayleighSeriesBelowFifty)
{
    for (int n : {49, 50}) {
        SCOPED_TRACE(n);
        const double z = 2.5;
        const double series = std::exp(-z) * (1 + (2 * z - z * z) / (4 * n)
                                              - (24 * z - 132 * z * z + 76 * z * z * z - 9 * z * z * z * z)
                                                    / (288.0 * n * n));
        EXPECT_DOUBLE_EQ(RayleighProbability(n, z), n < 50 ? series : std::exp(-z));
    }
}

TEST(OneSampleTests, VTestAgainstTheMeanAndItsOpposite)
{
    const auto v = MakeAngles(Samples::FisherB11);
    const double mean = Tested(*v)->MeanAngle();
    const auto along = Tested(*v, mean);
    EXPECT_NEAR(along->VTestV(), along->R(), 1e-12);
    const auto against = Tested(*v, mean + 180);
    EXPECT_NEAR(against->VTestV(), -against->R(), 1e-12);
    EXPECT_GT(against->VTestP(), 0.99);
    EXPECT_LE(against->VTestP(), 1.0);
}

TEST(OneSampleTests, VTestProbabilityStaysWithinZeroAndOne)
{
    for (int n : {2, 3, 5, 10, 40}) {
        for (double u = -8; u <= 8; u += 0.25) {
            const double p = VTestProbability(n, u);
            EXPECT_GE(p, 0) << n << " " << u;
            EXPECT_LE(p, 1) << n << " " << u;
        }
    }
}

TEST(OneSampleTests, VTestOfAxesComparesDoubledAngles)
{
    // Axes about 175 degrees tested against the expected axis 5: the same
    // orientation within 10 degrees, so V is positive and significant.
    const auto axes = MakeAngles({170, 172, 175, 176, 178, 179, 180, 172}, true);
    const auto s = Tested(*axes, 5);
    EXPECT_GT(s->VTestV(), 0.9 * s->R());
    EXPECT_LT(s->VTestP(), 0.01);
    // Tested against the perpendicular axis 85 the axes lie away from it.
    EXPECT_LT(Tested(*axes, 85)->VTestV(), -0.9 * s->R());
}

TEST(OneSampleTests, RaoOfEquallySpacedAnglesIsZero)
{
    EXPECT_NEAR(RaoSpacingU(std::vector<double>{0, 90, 180, 270}.data(), 4), 0, 1e-12);
    // Exactly equally spaced angles have no mean direction, so no test runs on
    // them; a hair off, U is 0 within 1e-6 and above the 0.99 level.
    const auto leaning = Tested(*MakeAngles({0, 90, 180, 270.000001}));
    EXPECT_NEAR(leaning->RaoU(), 0, 1e-5);
    EXPECT_EQ(leaning->RaoPText(), QStringLiteral("> 0.99"));
}

TEST(OneSampleTests, TooFewAnglesForRaoAndWatson)
{
    const auto three = Tested(*MakeAngles({10, 20, 40}));
    EXPECT_EQ(three->RaoU(), NotComputedValue);
    EXPECT_EQ(three->RaoPText(), NotComputedText);
    std::vector<double> nine = {10, 20, 25, 30, 40, 50, 55, 60, 70};
    EXPECT_EQ(Tested(*MakeAngles(nine))->WatsonU2(), NotComputedValue);
    nine.push_back(80);
    EXPECT_NE(Tested(*MakeAngles(nine))->WatsonU2(), NotComputedValue);
}

TEST(OneSampleTests, VonMisesFitNeedsAConcentration)
{
    // Ten angles whose small-sample kappa is 0: the uniform tests run, the
    // von Mises ones do not.
    const std::vector<double> spread = {0, 40, 75, 110, 150, 185, 220, 250, 290, 330};
    const auto vm = Tested(*MakeAngles(spread), 0, 1);
    ASSERT_EQ(vm->Kappa(), 0);
    EXPECT_EQ(vm->WatsonU2(), NotComputedValue);
    EXPECT_EQ(vm->WatsonPText(), NotComputedText);
    EXPECT_EQ(vm->KuiperV(), NotComputedValue);
    EXPECT_EQ(vm->KuiperPText(), NotComputedText);
    const auto uniform = Tested(*MakeAngles(spread), 0, 0);
    EXPECT_NE(uniform->WatsonU2(), NotComputedValue);
    EXPECT_NE(uniform->KuiperV(), NotComputedValue);
}

TEST(OneSampleTests, GroupedSamplesHaveNoSpacingOrFitTests)
{
    const auto s = Tested(*MakeAngles(Samples::FisherB7, false, 30));
    for (double value : {s->RaoU(), s->WatsonU2(), s->KuiperV()})
        EXPECT_EQ(value, GroupedInvalidValue);
    for (const QString &text : {s->RaoPText(), s->WatsonPText(), s->KuiperPText()})
        EXPECT_EQ(text, GroupedInvalidText);
}

TEST(OneSampleTests, ChiSquareOfGroupedDataMatchesR)
{
    // tests/oracle/one_sample_reference.R: chisq.test of fisherB7 in 12 classes
    // of 30 degrees (R 4.2.2): X-squared = 152.24, df = 11, p = 5.19381184449402e-27.
    const auto s = Tested(*MakeAngles(Samples::FisherB7, false, 30));
    EXPECT_NEAR(s->ChiSquare(), 152.24, 1e-10);
    EXPECT_NEAR(s->ChiSquareP(), 5.19381184449402e-27, 1e-9 * 5.19381184449402e-27);
    EXPECT_EQ(s->FreqTable()[0], (std::vector<double>{2, 4, 4, 3, 6, 18, 38, 15, 2, 4, 2, 2}));
}

TEST(OneSampleTests, ChiSquareNeedsTwoPerClass)
{
    std::vector<double> angles;
    for (int i = 0; i < 30; ++i)
        angles.push_back((i % 12) * 30.0);
    const auto thirty = Tested(*MakeAngles(angles, false, 30));
    EXPECT_NE(thirty->ChiSquare(), NotComputedValue); // 30 / 12 = 2.5
    angles.resize(20);
    const auto twenty = Tested(*MakeAngles(angles, false, 30));
    EXPECT_EQ(twenty->ChiSquare(), NotComputedValue);
    EXPECT_EQ(twenty->ChiSquareP(), NotComputedValue);
    // Ungrouped data: no test.
    EXPECT_EQ(Tested(*MakeAngles(Samples::FisherB7))->ChiSquare(), NotComputedValue);
}

TEST(OneSampleTests, ChiSquareNeedsAWidthThatDividesTheCircle)
{
    std::vector<double> angles;
    for (int i = 0; i < 60; ++i)
        angles.push_back((i % 14) * 25.0 + 5);
    const auto s = Tested(*MakeAngles(angles, false, 25));
    EXPECT_EQ(s->ChiSquare(), NotComputedValue);
    EXPECT_EQ(s->ChiSquareP(), NotComputedValue);
    // Axial data are grouped on the half circle: 25 does not divide 180 either.
    std::vector<double> axes(angles.begin(), angles.begin() + 40);
    for (double &a : axes)
        a = std::fmod(a, 180);
    EXPECT_EQ(Tested(*MakeAngles(axes, true, 25))->ChiSquare(), NotComputedValue);
}

TEST(OneSampleTests, ChiSquareOfAxialDataCountsEachAxisOnce)
{
    // Axes in classes of 30 degrees: 6 classes on the half circle, counts
    // 5, 4, 4, 4, 4, 3 (half the axes given by their other end): expected 4
    // each, chi-square (1 + 1) / 4 with 5 degrees of freedom.
    const int counts[] = {5, 4, 4, 4, 4, 3};
    std::vector<double> axes;
    for (int j = 0; j < 6; ++j) {
        for (int i = 0; i < counts[j]; ++i)
            axes.push_back(j * 30.0 + (i % 2 == 0 ? 180 : 0));
    }
    const auto s = Tested(*MakeAngles(axes, true, 30));
    EXPECT_NEAR(s->ChiSquare(), 0.5, 1e-12);
    EXPECT_NEAR(s->ChiSquareP(), ChiSquareUpperTail(5, 0.5), 1e-15);
}

TEST(OneSampleTests, KuiperPLevelBounds)
{
    // Each bound belongs to the more significant side.
    EXPECT_EQ(KuiperPLevelText(2.001), QStringLiteral("< 0.01"));
    EXPECT_EQ(KuiperPLevelText(1.537), QStringLiteral("0.15 > p > 0.10"));
    EXPECT_EQ(KuiperPLevelText(1.5), QStringLiteral("> 0.15"));
}

} // namespace

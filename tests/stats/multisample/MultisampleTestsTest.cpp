#include "MultisampleFixtures.h"

#include "CircularAssert.h"

#include "base/MissingMarkers.h"
#include "basic/VexBasicStats.h"
#include "distributions/VonMises.h"
#include "multisample/MultisampleTests.h"
#include "tables/CriticalTables.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

using namespace MultisampleData;

namespace {

// Relative tolerance against R's 15 printed digits, with room for the
// long-double sums and Boost's distribution functions.
constexpr double RelTol = 1e-10;

// The pooled mean resultant length sum(R_i)/N of the samples.
double PooledRBar(const TPairTestResult &Result)
{
    double sumR = 0;
    for (const auto &s : Result.Samples())
        sumR += static_cast<double>(std::hypot(s->SumCos(), s->SumSin()));
    return sumR / Result.TotalN();
}

} // namespace

// --- Watson-Williams F test -------------------------------------------------

struct TWatsonWilliamsCase {
    const char *Name;
    std::vector<std::vector<double>> Samples;
    // watson.williams.test (circular 0.4.95): F, p and kappa.all.
    double RF;
    double RKappa;
    int Df1;
    int Df2;
};

TEST(WatsonWilliams, MatchesRAfterTheConcentrationFactor)
{
    const TWatsonWilliamsCase cases[] = {
        // Rscript multisample_reference.R: watson.williams F, kappa.all, df of fisherB10
        {"fisherB10", {FisherB10Set1, FisherB10Set2, FisherB10Set3}, 0.39511499867403, 2.8776705954292, 2, 58},
        // Rscript multisample_reference.R: watson.williams F, kappa.all, df of a and b
        {"a and b", {A, B}, 99.2955573347516, 0.366065747984949, 1, 43},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        std::vector<std::unique_ptr<TVexAngles>> vars;
        TPairTestSamples samples;
        for (const auto &values : c.Samples) {
            vars.push_back(MakeAngles(values));
            samples.push_back(std::make_unique<TVexBasicStats>(*vars.back(), nullptr, QString(), 0.0, 0, nullptr, 0));
        }
        const TFTestResult t(std::move(samples));
        ASSERT_EQ(t.ErrorCode(), 0);
        EXPECT_EQ(t.Df1(), c.Df1);
        EXPECT_EQ(t.Df2(), c.Df2);
        // R multiplies by 1 + 3/(8 kappa) with kappa = A1inv(sum(R_i)/N); the
        // program takes kappa from the same R-bar by KappaFromR (Fisher's
        // approximation). Take R's factor out and put the program's in.
        const double kappa = KappaFromR(t.TotalN(), PooledRBar(t));
        const double expected = c.RF / (1 + 3 / (8 * c.RKappa)) * (1 + 3 / (8 * kappa));
        EXPECT_NEAR(t.F(), expected, RelTol * expected);
        EXPECT_EQ(t.KappaOK(), kappa > 1);
    }
}

TEST(WatsonWilliams, MeanAngleIsThePooledDirectionHalvedForAxes)
{
    const auto a = MakeAngles({10, 20, 30}, true);
    const auto b = MakeAngles({40, 50, 60}, true);
    const TFTestResult t(MakeSamples({a.get(), b.get()}));
    // Doubled: 20..120 in steps of 20 around 70; halved back: 35.
    EXPECT_ANGLE_NEAR(t.MeanAngle(), 35, 1e-9);
    EXPECT_EQ(t.ErrorCode(), 0);
}

TEST(WatsonWilliams, AxialMixedWithVectorialIsErrorSeven)
{
    const auto a = MakeAngles({10, 20, 30}, true);
    const auto b = MakeAngles({40, 50, 60});
    const TFTestResult t(MakeSamples({a.get(), b.get()}));
    EXPECT_EQ(t.ErrorCode(), PairTestAxialMixed);
    EXPECT_EQ(t.F(), NotComputedValue);
    EXPECT_EQ(t.Prob(), NotComputedValue);
    EXPECT_EQ(PairTestErrorText(t.ErrorCode()),
              QStringLiteral("Can't calculate; the samples are a mixture of axial and vectorial types"));
}

TEST(WatsonWilliams, UncomputedConcentrationIsErrorTwo)
{
    // Three equal angles: R = 1, no concentration estimate.
    const auto a = MakeAngles({10, 10, 10});
    const auto b = MakeAngles({40, 50, 60});
    const TFTestResult t(MakeSamples({a.get(), b.get()}));
    EXPECT_EQ(t.ErrorCode(), PairTestKappaFailed);
    EXPECT_TRUE(t.KappaFailed());
    EXPECT_EQ(t.F(), NotComputedValue);
}

TEST(WatsonWilliams, GroupedWiderThanTenDegreesIsNotValid)
{
    for (const double width : {15.0, 10.0}) {
        SCOPED_TRACE(width);
        const auto a = MakeAngles({0, 15, 30, 30, 45, 60}, false, width);
        const auto b = MakeAngles({30, 45, 60, 60, 75, 90}, false, width);
        const TFTestResult t(MakeSamples({a.get(), b.get()}));
        if (width > 10) {
            EXPECT_EQ(t.F(), GroupedInvalidValue);
            EXPECT_EQ(t.Prob(), GroupedInvalidValue);
            EXPECT_EQ(t.MeanAngle(), NotComputedValue);
        } else {
            EXPECT_GT(t.F(), 0);
            EXPECT_GT(t.Prob(), 0);
        }
    }
}

TEST(WatsonWilliams, DispersedSamplesClearKappaOK)
{
    const auto a = MakeAngles(Spread(12, 0, 50));
    const auto b = MakeAngles(Spread(12, 20, 50));
    const TFTestResult t(MakeSamples({a.get(), b.get()}));
    EXPECT_EQ(t.ErrorCode(), 0);
    EXPECT_FALSE(t.KappaOK());
}

// --- the error code of an empty sample, for every test ------------------------

TEST(PairTestResult, EmptySampleIsErrorOneForEveryTest)
{
    using TMake = std::function<std::unique_ptr<TPairTestResult>(TPairTestSamples)>;
    const std::pair<const char *, TMake> makers[] = {
        {"F", [](TPairTestSamples s) { return std::make_unique<TFTestResult>(std::move(s)); }},
        {"chi", [](TPairTestSamples s) { return std::make_unique<TChiTestResult>(false, std::move(s), 20); }},
        {"MWW", [](TPairTestSamples s) { return std::make_unique<TMWWTestResult>(std::move(s)); }},
        {"U2", [](TPairTestSamples s) { return std::make_unique<TWatsonU2TestResult>(std::move(s)); }},
        {"paired", [](TPairTestSamples s) { return std::make_unique<THotellingMoorePairedTestResult>(std::move(s)); }},
    };
    const auto full = MakeAngles(Spread(12, 0, 25));
    const auto empty = MakeAngles({MissingValue, BlankValue});
    for (const auto &[name, make] : makers) {
        SCOPED_TRACE(name);
        const auto t = make(MakeSamples({full.get(), empty.get()}));
        EXPECT_EQ(t->ErrorCode(), PairTestEmptySample);
        EXPECT_EQ(t->TotalN(), 0);
        EXPECT_EQ(t->Prob(), NotComputedValue);
        EXPECT_FALSE(t->Multisample());
        EXPECT_EQ(PairTestErrorText(t->ErrorCode()), QStringLiteral("One or both samples does not have any data"));
    }
}

// --- chi-squared contingency test -------------------------------------------

TEST(ChiSquare, MatchesChisqTestWithEmptyClassesDropped)
{
    struct TCase {
        const char *Name;
        std::vector<std::vector<double>> Samples;
        double X2;
        double P;
        int Df;
    };
    const TCase cases[] = {
        // Rscript multisample_reference.R: chisq.test(correct = FALSE), 30-degree classes, empty ones dropped
        {"fisherB10", {FisherB10Set1, FisherB10Set2, FisherB10Set3}, 14.8621299302549, 0.671411083246476, 18},
        // Rscript multisample_reference.R: chisq.test(correct = FALSE) of a and b, as above
        {"a and b", {A, B}, 33.525, 0.000432359536375432, 11},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        std::vector<std::unique_ptr<TVexAngles>> vars;
        TPairTestSamples samples;
        for (const auto &values : c.Samples) {
            vars.push_back(MakeAngles(values));
            samples.push_back(std::make_unique<TVexBasicStats>(*vars.back(), nullptr, QString(), 0.0, 0, nullptr, 0));
        }
        const TChiTestResult t(true, std::move(samples), 30);
        ASSERT_EQ(t.ErrorCode(), 0);
        EXPECT_DOUBLE_EQ(t.ClassWidth(), 30);
        EXPECT_EQ(t.Df1(), c.Df);
        EXPECT_NEAR(t.ChiSquare(), c.X2, RelTol * c.X2);
        EXPECT_NEAR(t.Prob(), c.P, RelTol * c.P);
        // Few observations in many classes: most cells expect fewer than 5.
        EXPECT_TRUE(t.SmallExpected());
    }
}

TEST(ChiSquare, DegreesOfFreedomDropOnlyWithDropZero)
{
    // 36 angles in the 18 classes of 20 degrees but three (classes 3, 8, 14).
    std::vector<double> a;
    std::vector<double> b;
    for (int j = 0; j < 18; ++j) {
        if (j == 3 || j == 8 || j == 14)
            continue;
        a.push_back(20 * j + 5);
        b.push_back(20 * j + 15);
        b.push_back(20 * j + 12);
    }
    const auto va = MakeAngles(a);
    const auto vb = MakeAngles(b);
    const TChiTestResult kept(false, MakeSamples({va.get(), vb.get()}), 20);
    EXPECT_EQ(kept.Df1(), 17);
    const TChiTestResult dropped(true, MakeSamples({va.get(), vb.get()}), 20);
    EXPECT_EQ(dropped.Df1(), 14);
    // Every class holds a third of its angles in a: the rows are proportional.
    EXPECT_NEAR(dropped.ChiSquare(), 0, 1e-12);
    EXPECT_EQ(kept.Prob(), 1);
}

TEST(ChiSquare, GroupedSamplesOfDifferentWidthsAreErrorThree)
{
    const auto a = MakeAngles({0, 10, 20, 30}, false, 10);
    const auto b = MakeAngles({0, 15, 30, 45}, false, 15);
    const auto c = MakeAngles({1, 12, 27, 33});
    const TChiTestResult t(false, MakeSamples({a.get(), c.get(), b.get()}), 20);
    EXPECT_EQ(t.ErrorCode(), PairTestClassWidthsDiffer);
    EXPECT_EQ(t.ChiSquare(), NotComputedValue);
    // One grouped sample sets the width for the others.
    const TChiTestResult one(false, MakeSamples({c.get(), a.get()}), 20);
    EXPECT_EQ(one.ErrorCode(), 0);
    EXPECT_DOUBLE_EQ(one.ClassWidth(), 10);
    EXPECT_EQ(one.Df1(), 35);
}

TEST(ChiSquare, GroupWidthThatDoesNotDivideTheCircleIsNotComputed)
{
    // 7 degrees leaves a class of 3 degrees at the end of the circle; 355
    // would lie beyond the table's last class.
    const auto a = MakeAngles({0, 7, 14, 355}, false, 7);
    const auto b = MakeAngles({7, 14, 21, 350}, false, 7);
    std::unique_ptr<TChiTestResult> t;
    ASSERT_NO_THROW(t = std::make_unique<TChiTestResult>(false, MakeSamples({a.get(), b.get()}), 20));
    EXPECT_EQ(t->ErrorCode(), 0);
    EXPECT_EQ(t->ChiSquare(), NotComputedValue);
    EXPECT_EQ(t->Prob(), NotComputedValue);
}

TEST(ChiSquare, ClassWidthIsMadeToDivideTheCircle)
{
    const auto a = MakeAngles(Spread(20, 0, 17));
    const auto b = MakeAngles(Spread(20, 5, 17));
    // 360 / 25 = 14.4 classes: 14 classes of 360/14 degrees.
    const TChiTestResult t(false, MakeSamples({a.get(), b.get()}), 25);
    EXPECT_DOUBLE_EQ(t.ClassWidth(), 360.0 / 14);
    EXPECT_EQ(t.Df1(), 13);
    // Axial samples are counted on the half circle.
    const auto x = MakeAngles(Spread(20, 0, 17), true);
    const auto y = MakeAngles(Spread(20, 5, 17), true);
    const TChiTestResult axial(false, MakeSamples({x.get(), y.get()}), 20);
    EXPECT_EQ(axial.Df1(), 8);
}

// --- Mardia-Watson-Wheeler ---------------------------------------------------

// Samples of angles for a table of cases, each a whole variable.
struct TSampleSet {
    std::vector<std::unique_ptr<TVexAngles>> Variables;

    explicit TSampleSet(const std::vector<std::vector<double>> &Samples)
    {
        for (const auto &values : Samples)
            Variables.push_back(MakeAngles(values));
    }
    TPairTestSamples Make() const
    {
        TPairTestSamples samples;
        for (const auto &v : Variables)
            samples.push_back(std::make_unique<TVexBasicStats>(*v, nullptr, QString(), 0.0, 0, nullptr, 0));
        return samples;
    }
};

struct TMWWCase {
    const char *Name;
    std::vector<std::vector<double>> Samples;
    double W;
    double P;
    bool Ties;
};

TEST(MardiaWatsonWheeler, TiedAnglesShareTheMeanOfTheirScores)
{
    const std::vector<double> b7First(Samples::FisherB7.begin(), Samples::FisherB7.begin() + 50);
    const std::vector<double> b7Second(Samples::FisherB7.begin() + 50, Samples::FisherB7.end());
    const TMWWCase cases[] = {
        // Rscript multisample_reference.R: mww W, p of fisherB10 (three samples, tied within and between)
        {"fisherB10", {FisherB10Set1, FisherB10Set2, FisherB10Set3}, 7.08767519555348, 0.13132689834544, true},
        // Rscript multisample_reference.R: mww W, p of fisherB7 cases 1-50 against 51-100 (360 there reduced to 0)
        {"fisherB7 halves", {b7First, b7Second}, 1.52388112935329, 0.466759770058951, true},
        // Rscript multisample_reference.R: mww W, p of x against y (0 and 360 in both)
        {"x and y", {{0, 360, 0, 20, 40, 60, 80, 100, 120, 140, 160, 180},
                     {360, 360, 10, 30, 50, 70, 90, 110, 130, 150, 170, 300}},
         0.00146481757757993, 0.999267859357059, true},
        // Rscript multisample_reference.R: mww W, p of a and b (no ties)
        {"a and b", {A, B}, 31.8156925116417, 1.23398577163542e-07, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        const TSampleSet set(c.Samples);
        const TMWWTestResult t(set.Make());
        ASSERT_EQ(t.ErrorCode(), 0);
        EXPECT_EQ(t.Df1(), 2 * (static_cast<int>(c.Samples.size()) - 1));
        EXPECT_EQ(t.Multisample(), c.Samples.size() > 2);
        EXPECT_NEAR(t.W(), c.W, RelTol * c.W);
        EXPECT_NEAR(t.Prob(), c.P, RelTol * c.P);
        EXPECT_EQ(t.TiesPresent(), c.Ties);
        EXPECT_TRUE(t.Warning().isEmpty());
    }
}

TEST(MardiaWatsonWheeler, IdenticalOrAllTiedSamplesShowNoDifference)
{
    const std::vector<double> z0 = {0, 0, 0, 0, 0, 30, 60, 90, 120, 150, 200, 250};
    const std::vector<double> z360 = {360, 360, 360, 360, 360, 30, 60, 90, 120, 150, 200, 250};
    const TMWWCase cases[] = {
        // Rscript multisample_reference.R: mww W 2.3e-31, p 1 of fisherB10 set 2 against itself
        {"identical with ties", {FisherB10Set2, FisherB10Set2}, 0, 1, true},
        // Rscript multisample_reference.R: mww W 3.0e-31, p 1 of twelve at 45 against ten at 45
        {"all tied", {std::vector<double>(12, 45), std::vector<double>(10, 45)}, 0, 1, true},
        // Rscript multisample_reference.R: mww W 8.3e-32, p 1 of z0 against z360
        {"0 against 360", {z0, z360}, 0, 1, true},
        // A against itself: each angle ties once across the samples, so each
        // sample holds half of every tie's scores and W = 0 (Σ scores = 0).
        {"identical untied", {A, A}, 0, 1, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        const TSampleSet set(c.Samples);
        const TMWWTestResult t(set.Make());
        ASSERT_EQ(t.ErrorCode(), 0);
        // W is a sum of squares of sums that cancel: rounding leaves ~1e-30.
        EXPECT_NEAR(t.W(), c.W, 1e-20);
        EXPECT_NEAR(t.Prob(), c.P, 1e-15);
        EXPECT_EQ(t.TiesPresent(), c.Ties);
    }
}

TEST(MardiaWatsonWheeler, TwoSamplesMatchWatsonWheelerTest)
{
    const auto a = MakeAngles(A);
    const auto b = MakeAngles(B);
    const TMWWTestResult t(MakeSamples({a.get(), b.get()}));
    ASSERT_EQ(t.ErrorCode(), 0);
    EXPECT_EQ(t.Df1(), 2);
    EXPECT_EQ(t.TotalN(), 45);
    // Rscript multisample_reference.R: watson.wheeler.test(a, b) W (circular 0.4.95); for two
    // samples R's W is 2(N - 1)(C1² + S1²)/(n1 n2), the program's W times (N - 1)/N.
    EXPECT_NEAR(t.W() * 44 / 45, 31.1086771224941, RelTol * 31.1);
    // Rscript multisample_reference.R: mww of a and b, p from pchisq(W, 2)
    EXPECT_NEAR(t.Prob(), 1.23398577163542e-07, RelTol * 1.23e-7);
}

TEST(MardiaWatsonWheeler, SmallSampleIsDroppedOnlyAmongThreeOrMore)
{
    const auto big1 = MakeAngles(A);
    const auto big2 = MakeAngles(B);
    const auto small = MakeAngles(Spread(8, 3, 40));
    const TMWWTestResult three(MakeSamples({big1.get(), small.get(), big2.get()}));
    EXPECT_EQ(three.ErrorCode(), 0);
    EXPECT_EQ(three.SampleCount(), 2);
    EXPECT_EQ(three.Warning(),
              QStringLiteral("Some samples have fewer than 10 observations; these have been removed"));
    const TMWWTestResult two(MakeSamples({big1.get(), big2.get()}));
    EXPECT_EQ(three.Df1(), 2);
    EXPECT_DOUBLE_EQ(three.W(), two.W());

    // Two samples stay: the small one is tested exactly.
    const TMWWTestResult pair(MakeSamples({big1.get(), small.get()}));
    EXPECT_EQ(pair.ErrorCode(), 0);
    EXPECT_EQ(pair.SampleCount(), 2);
    EXPECT_TRUE(pair.Warning().isEmpty());
    EXPECT_GT(pair.Prob(), 0);
    EXPECT_LE(pair.Prob(), 1);
}

// The 12-case fixture of the analysis command tests (Dir and Dir2 split by
// Site; tests/oracle/dispatch_subgroups.R): every sample has 3 to 5 angles.
namespace DispatchSamples {
const std::vector<double> DirX = {10, 20, 40, 25};
const std::vector<double> DirY = {30, 350, 60, 45, 35};
const std::vector<double> DirNoGroup = {5, 15, 355};
const std::vector<double> Dir2X = {200, 210, 220, 230};
const std::vector<double> Dir2Y = {190, 170, 240, 205, 215};
const std::vector<double> Dir2NoGroup = {185, 195, 175};
} // namespace DispatchSamples

// Two samples, one of fewer than 10 angles: W as ever, p from W's exact
// permutation distribution; refused only past 10^7 splits.
TEST(MardiaWatsonWheeler, SmallTwoSampleTestIsExact)
{
    using namespace DispatchSamples;
    const TMWWCase cases[] = {
        // Rscript mww_small_samples.R (R 4.2.2, circular 0.4.95): watson.wheeler.test W 2.12216291573291
        // times 9/8, and the exact p over the 126 splits (combn), of Dir-x & Dir-y
        {"Dir-x & Dir-y", {DirX, DirY}, 2.38743328019953, 0.428571428571429, false},
        // Rscript mww_small_samples.R (R 4.2.2, circular 0.4.95): watson.wheeler.test W 5.97487373415292
        // times 8/7, and the exact p over the 70 splits, of Dir-x & Dir2-x
        {"Dir-x & Dir2-x", {DirX, Dir2X}, 6.82842712474619, 0.114285714285714, false},
        // Rscript mww_small_samples.R (R 4.2.2, circular 0.4.95): watson.wheeler.test W 7.5399378875997
        // times 10/9, and the exact p over the 252 splits, of Dir-y & Dir2-y
        {"Dir-y & Dir2-y", {DirY, Dir2Y}, 8.37770876399966, 0.0396825396825397, false},
        // Rscript mww_small_samples.R (R 4.2.2, circular 0.4.95): watson.wheeler.test W 4.44444444444444
        // times 6/5, and the exact p over the 20 splits, of Dir-No group & Dir2-No group
        {"3 & 3", {DirNoGroup, Dir2NoGroup}, 5.33333333333333, 0.3, false},
        // Rscript mww_small_samples.R (R 4.2.2, circular 0.4.95): watson.wheeler.test W 2.8 times 8/7,
        // and the exact p over the 56 splits, of Dir2-y & Dir2-No group
        {"5 & 3", {Dir2Y, Dir2NoGroup}, 3.2, 0.428571428571429, false},
        // Rscript mww_small_samples.R (R 4.2.2): W from the mean scores of the ties, and the exact p
        // over the 792 splits, of the tied samples
        {"tied", {{10, 20, 20, 30, 80}, {20, 40, 50, 50, 60, 90, 100}}, 2.79316221240719, 0.281565656565657,
         true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        const TSampleSet set(c.Samples);
        const TMWWTestResult t(set.Make());
        ASSERT_EQ(t.ErrorCode(), 0);
        EXPECT_EQ(t.Df1(), 2);
        EXPECT_EQ(t.TotalN(), static_cast<int>(c.Samples[0].size() + c.Samples[1].size()));
        EXPECT_NEAR(t.W(), c.W, RelTol * c.W);
        EXPECT_NEAR(t.Prob(), c.P, RelTol * c.P);
        EXPECT_EQ(t.TiesPresent(), c.Ties);
    }

    // 3 against 400 angles: C(403, 3) = 10,827,401 splits, past 10^7.
    const TSampleSet tooMany({Spread(3, 0, 10), Spread(400, 0.5, 0.9)});
    const TMWWTestResult refused(tooMany.Make());
    EXPECT_EQ(refused.ErrorCode(), PairTestMWWTooFew);
    EXPECT_EQ(refused.W(), NotComputedValue);
    EXPECT_EQ(refused.Prob(), NotComputedValue);
}

TEST(MardiaWatsonWheeler, GroupedSampleIsNotValid)
{
    const auto a = MakeAngles(Spread(12, 0, 30), false, 30);
    const auto b = MakeAngles(A);
    const TMWWTestResult t(MakeSamples({b.get(), a.get()}));
    EXPECT_EQ(t.W(), GroupedInvalidValue);
    EXPECT_EQ(t.Prob(), GroupedInvalidValue);
}

TEST(MardiaWatsonWheeler, AxialSamplesAreRankedOnTheirAxes)
{
    // As axes, 190 is 10 and ranks first; doubled it would be 20.
    const auto axes = MakeAngles(Spread(10, 190, 7), true);
    const auto same = MakeAngles(Spread(10, 10, 7), true);
    const auto other = MakeAngles(Spread(10, 13, 7));
    const TMWWTestResult mixed(MakeSamples({axes.get(), other.get()}));
    const TMWWTestResult plain(MakeSamples({same.get(), other.get()}));
    EXPECT_EQ(mixed.ErrorCode(), 0);
    EXPECT_DOUBLE_EQ(mixed.W(), plain.W());
}

// --- Watson's two-sample U² --------------------------------------------------

TEST(WatsonU2TwoSample, MatchesWatsonTwoTestOnUntiedData)
{
    const auto a = MakeAngles(A);
    const auto b = MakeAngles(B);
    const TWatsonU2TestResult t(MakeSamples({b.get(), a.get()}));
    ASSERT_EQ(t.ErrorCode(), 0);
    // Rscript multisample_reference.R: watson.two.test(a, b) (circular 0.4.95)
    EXPECT_NEAR(t.U2(), 0.819140740740741, RelTol);
    EXPECT_EQ(t.Df1(), 20);
    EXPECT_EQ(t.Df2(), 25);
    EXPECT_EQ(t.Prob(), -1);
    EXPECT_EQ(t.ProbText(), WatsonTwoSamplePLevelText(20, 25, t.U2()));
    EXPECT_EQ(t.ProbText(), QStringLiteral("< 0.001"));
}

TEST(WatsonU2TwoSample, IdenticalSamplesGiveZero)
{
    const auto a = MakeAngles(Spread(10, 5, 31));
    const auto b = MakeAngles(Spread(10, 5, 31));
    const TWatsonU2TestResult t(MakeSamples({a.get(), b.get()}));
    EXPECT_DOUBLE_EQ(t.U2(), 0);
    EXPECT_EQ(t.ProbText(), QStringLiteral("> 0.5"));
}

TEST(WatsonU2TwoSample, SmallOrGroupedSamples)
{
    const auto four = MakeAngles({10, 20, 30, 40});
    const auto twelve = MakeAngles(Spread(12, 0, 25));
    const TWatsonU2TestResult small(MakeSamples({four.get(), twelve.get()}));
    EXPECT_EQ(small.ErrorCode(), PairTestU2TooFew);
    EXPECT_EQ(small.U2(), NotComputedValue);
    EXPECT_EQ(small.ProbText(), NotComputedText);

    const auto grouped = MakeAngles(Spread(12, 0, 30), false, 30);
    const TWatsonU2TestResult g(MakeSamples({twelve.get(), grouped.get()}));
    EXPECT_EQ(g.ErrorCode(), 0);
    EXPECT_EQ(g.U2(), GroupedInvalidValue);
    EXPECT_EQ(g.Prob(), GroupedInvalidValue);
    EXPECT_EQ(g.ProbText(), GroupedInvalidText);
}

TEST(WatsonU2TwoSample, TiesAreMatchedOnTheCircle)
{
    const std::vector<double> b7First(Samples::FisherB7.begin(), Samples::FisherB7.begin() + 50);
    const std::vector<double> b7Second(Samples::FisherB7.begin() + 50, Samples::FisherB7.end());
    struct TCase {
        const char *Name;
        std::vector<double> First;
        std::vector<double> Second;
        double U2;
    };
    const TCase cases[] = {
        // Rscript multisample_reference.R: u2.ties of fisherB7 cases 1-50 against 51-100
        {"fisherB7 halves", b7First, b7Second, 0.048744},
        // Rscript multisample_reference.R: u2.ties of x against y (0 and 360 in both)
        {"x and y", {0, 360, 0, 20, 40, 60, 80, 100, 120, 140, 160, 180},
         {360, 360, 10, 30, 50, 70, 90, 110, 130, 150, 170, 300}, 0.0101273148148148},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        const auto a = MakeAngles(c.First);
        const auto b = MakeAngles(c.Second);
        const TWatsonU2TestResult t(MakeSamples({a.get(), b.get()}));
        ASSERT_EQ(t.ErrorCode(), 0);
        EXPECT_NEAR(t.U2(), c.U2, RelTol * c.U2);
    }
}

// --- 0 and 360 are one direction ----------------------------------------------

// Every two-sample test gives the sample holding 360 for 0 the result of the
// sample against itself, and that result is "no difference".
TEST(TurnOfTheCircle, ZeroAndThreeSixtyAreOneDirectionInEveryTest)
{
    const auto z0 = MakeAngles({0, 0, 0, 0, 0, 30, 60, 90, 120, 150, 200, 250});
    const auto z360 = MakeAngles({360, 360, 360, 360, 360, 30, 60, 90, 120, 150, 200, 250});
    struct TCase {
        const char *Name;
        std::function<std::unique_ptr<TPairTestResult>(TPairTestSamples)> Make;
        std::function<double(const TPairTestResult &)> Statistic;
        // Rscript multisample_reference.R, z0 against z360 reduced modulo 360.
        double Expected;
        // -1 where only a p-level text applies.
        double Prob;
    };
    const TCase cases[] = {
        // mww W 8.3e-32 (0 but for rounding)
        {"Mardia-Watson-Wheeler", [](TPairTestSamples s) { return std::make_unique<TMWWTestResult>(std::move(s)); },
         [](const TPairTestResult &r) { return static_cast<const TMWWTestResult &>(r).W(); }, 0, 1},
        // u2.ties U2 0
        {"two-sample U2", [](TPairTestSamples s) { return std::make_unique<TWatsonU2TestResult>(std::move(s)); },
         [](const TPairTestResult &r) { return static_cast<const TWatsonU2TestResult &>(r).U2(); }, 0, -1},
        // watson.williams F 0, p 1
        {"Watson-Williams", [](TPairTestSamples s) { return std::make_unique<TFTestResult>(std::move(s)); },
         [](const TPairTestResult &r) { return static_cast<const TFTestResult &>(r).F(); }, 0, 1},
        // chisq.dropzero X2 0, p 1 (30-degree classes; 360 counts in the class of 0)
        {"chi-squared", [](TPairTestSamples s) { return std::make_unique<TChiTestResult>(true, std::move(s), 30); },
         [](const TPairTestResult &r) { return static_cast<const TChiTestResult &>(r).ChiSquare(); }, 0, 1},
        // Moore's paired R*: every difference is 0 and has no direction, so R* = 0
        // (Zar 2010, ch. 27); sin 360° left unreduced gives five differences of
        // 1e-16 pointing one way, and R* = 1.2. Hotelling's F has no spread to
        // work on and is not computed.
        {"Moore paired",
         [](TPairTestSamples s) { return std::make_unique<THotellingMoorePairedTestResult>(std::move(s)); },
         [](const TPairTestResult &r) { return static_cast<const THotellingMoorePairedTestResult &>(r).MooreR(); },
         0, NotComputedValue},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        const auto turned = c.Make(MakeSamples({z0.get(), z360.get()}));
        const auto same = c.Make(MakeSamples({z0.get(), z0.get()}));
        ASSERT_EQ(turned->ErrorCode(), 0);
        // Sums of cosines and sines that cancel leave rounding of ~1e-30.
        EXPECT_NEAR(c.Statistic(*turned), c.Expected, 1e-20);
        EXPECT_NEAR(c.Statistic(*turned), c.Statistic(*same), 1e-20);
        EXPECT_EQ(turned->ProbText(), same->ProbText());
        EXPECT_NEAR(turned->Prob(), c.Prob, 1e-15);
    }
}

TEST(TurnOfTheCircle, FiveAtZeroAgainstFiveAtThreeSixtyIsNoDifference)
{
    const auto zeros = MakeAngles(std::vector<double>(5, 0));
    const auto turns = MakeAngles(std::vector<double>(5, 360));
    const TWatsonU2TestResult t(MakeSamples({zeros.get(), turns.get()}));
    ASSERT_EQ(t.ErrorCode(), 0);
    // Rscript multisample_reference.R: u2.ties U2 0 of five at 0 against five at 360
    EXPECT_DOUBLE_EQ(t.U2(), 0);
    EXPECT_EQ(t.ProbText(), QStringLiteral("> 0.5"));
}

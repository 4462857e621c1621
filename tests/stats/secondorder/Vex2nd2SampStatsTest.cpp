#include "SecondOrderFixtures.h"

#include "base/MissingMarkers.h"
#include "secondorder/PairedTest.h"
#include "secondorder/TwoSampleU2.h"
#include "secondorder/Vex2nd2SampStats.h"
#include "tables/CriticalTables.h"
#include "variables/VexLabel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

// The references are printed with 12 significant digits.
constexpr double OracleRelTol = 1e-10;

void ExpectRelNear(double actual, double expected)
{
    EXPECT_NEAR(actual, expected, OracleRelTol * std::fabs(expected)) << "expected " << expected;
}

std::vector<TVectorCase> FirstCases(const std::vector<TVectorCase> &Cases, std::size_t N)
{
    return {Cases.begin(), Cases.begin() + static_cast<std::ptrdiff_t>(N)};
}

TEST(Vex2nd2SampStats, MatchesROnFisherDataSets)
{
    const TVectorVariables b18 = MakeVectors(FisherB18);
    const TVectorVariables b20 = MakeVectors(FisherB20);
    TVex2nd2SampStats stats(false);
    stats.AddSamples(*b18.Directions, *b20.Directions, *b18.Lengths, *b20.Lengths);
    stats.Compute();
    EXPECT_EQ(stats.N1(), 19);
    EXPECT_EQ(stats.N2(), 31);
    EXPECT_EQ(stats.Label(), QStringLiteral(" & "));
    // second_order_reference.R (R 4.2.2): anova(lm(cbind(x, y) ~ g),
    // test = "Hotelling-Lawley"), row g.
    ExpectRelNear(stats.HotellingF(), 8.749018372);
    ExpectRelNear(stats.HotellingP(), 0.000588785384461);
    // second_order_reference.R: U² from its definition with ties (fisherB20
    // repeats case 6 as case 12) of the directions about the grand mean.
    ExpectRelNear(stats.U2(), 0.360013093379);
    EXPECT_EQ(stats.U2PText(), WatsonTwoSamplePLevelText(19, 31, stats.U2()));
    // The paired tests pair the first 19 cases of both sets.
    EXPECT_EQ(stats.PairedN(), 19);
    // second_order_reference.R: anova(lm(cbind(dx, dy) ~ 1),
    // test = "Hotelling-Lawley") of the differences, Moore's R* with
    // rank(ties.method = "first").
    ExpectRelNear(stats.PairedF(), 5.78502455248);
    ExpectRelNear(stats.PairedP(), 0.0121219487534);
    ExpectRelNear(stats.MooreR(), 1.05081140653);
    EXPECT_EQ(stats.MoorePText(), MoorePLevelText(19, stats.MooreR()));
}

TEST(Vex2nd2SampStats, NonparametricTestMatchesWatsonTwoTestOnUntiedData)
{
    std::vector<TVectorCase> b20 = FisherB20;
    b20.erase(b20.begin() + 11);
    const TVectorVariables a = MakeVectors(FisherB18);
    const TVectorVariables b = MakeVectors(b20);
    TVex2nd2SampStats stats(false);
    stats.AddSamples(*a.Directions, *b.Directions, *a.Lengths, *b.Lengths);
    stats.Compute();
    // second_order_reference.R: watson.two.test (circular 0.4.95) of the
    // directions about the grand mean, fisherB20 without case 12.
    ExpectRelNear(stats.U2(), 0.375080558539);
    EXPECT_EQ(stats.U2PText(), WatsonTwoSamplePLevelText(19, 30, stats.U2()));
}

TEST(Vex2nd2SampStats, IdenticalSetsDoNotDiffer)
{
    const std::vector<TVectorCase> cases = {{10, 1}, {40, 2}, {75, 1.5}, {20, 0.7}, {350, 1.1}, {60, 0.4}};
    const TVectorVariables a = MakeVectors(cases);
    const TVectorVariables b = MakeVectors(cases);
    TVex2nd2SampStats stats(false);
    stats.AddSamples(*a.Directions, *b.Directions, *a.Lengths, *b.Lengths);
    stats.Compute();
    EXPECT_EQ(stats.HotellingF(), 0);
    EXPECT_EQ(stats.HotellingP(), 1);
    EXPECT_EQ(stats.U2(), 0);
    EXPECT_EQ(stats.U2PText(), WatsonTwoSamplePLevelText(6, 6, 0));
    // Every paired difference is zero: no F, and R* = 0.
    EXPECT_EQ(stats.PairedF(), NotComputedValue);
    EXPECT_EQ(stats.PairedP(), NotComputedValue);
    EXPECT_EQ(stats.MooreR(), 0);
}

// Three vectors in all leave Hotelling's two-sample F no degrees of freedom
// (N − 3 = 0); fewer than five directions a set leave U² without a table row.
TEST(Vex2nd2SampStats, TestsWithoutDegreesOfFreedomAreNotComputed)
{
    const TVectorVariables a = MakeVectors({{10, 1}, {50, 2}});
    const TVectorVariables b = MakeVectors({{200, 1}});
    TVex2nd2SampStats stats(false);
    stats.AddSamples(*a.Directions, *b.Directions, *a.Lengths, *b.Lengths);
    stats.Compute();
    EXPECT_EQ(stats.HotellingF(), NotComputedValue);
    EXPECT_EQ(stats.HotellingP(), NotComputedValue);
    EXPECT_EQ(stats.U2(), NotComputedValue);
    EXPECT_EQ(stats.U2PText(), NotComputedText);
    EXPECT_EQ(stats.PairedN(), 1);
    EXPECT_EQ(stats.PairedF(), NotComputedValue);
    EXPECT_EQ(stats.MooreR(), NotComputedValue);
    EXPECT_EQ(stats.MoorePText(), NotComputedText);
}

TEST(Vex2nd2SampStats, EmptySetComputesNothing)
{
    const TVectorVariables a = MakeVectors({{10, 1}, {50, 2}, {30, 1}});
    TVectorVariables b = MakeVectors({{20, 1}});
    b.Lengths->SetMissing(1);
    TVex2nd2SampStats stats(false);
    stats.AddSamples(*a.Directions, *b.Directions, *a.Lengths, *b.Lengths);
    EXPECT_EQ(stats.N2(), 1);
    stats.Compute();
    EXPECT_EQ(stats.HotellingF(), NotComputedValue);
    EXPECT_EQ(stats.U2(), NotComputedValue);
    EXPECT_EQ(stats.PairedF(), NotComputedValue);
    EXPECT_EQ(stats.N2(), 1);
}

// A vector equal to the grand mean has no direction about it: it is left out
// of the nonparametric test, not given the direction of its rounding error.
TEST(Vex2nd2SampStats, VectorAtTheGrandMeanIsLeftOutOfTheNonparametricTest)
{
    // Ten vectors 0.5 from g = (1, 0) at every 36 degrees, five to each set,
    // and g itself (direction 0, length 1) in the first set.
    std::vector<TVectorCase> first = {{0, 1}};
    std::vector<TVectorCase> second;
    std::vector<double> expectedFirst;
    std::vector<double> expectedSecond;
    for (int k = 0; k < 10; ++k) {
        const double a = k * 36 * std::numbers::pi / 180;
        const double x = 1 + 0.5 * std::cos(a);
        const double y = 0.5 * std::sin(a);
        (k % 2 == 0 ? first : second).push_back({DirectionDegrees(y, x), std::hypot(x, y)});
        (k % 2 == 0 ? expectedFirst : expectedSecond).push_back(k * 36);
    }
    const TVectorVariables a = MakeVectors(first);
    const TVectorVariables b = MakeVectors(second);
    TVex2nd2SampStats stats(false);
    stats.AddSamples(*a.Directions, *b.Directions, *a.Lengths, *b.Lengths);
    std::vector<double> centredFirst;
    std::vector<double> centredSecond;
    stats.CentredDirections(centredFirst, centredSecond);
    ASSERT_EQ(centredFirst.size(), 5u);
    ASSERT_EQ(centredSecond.size(), 5u);
    for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_NEAR(centredFirst[i], expectedFirst[i], 1e-9);
        EXPECT_NEAR(centredSecond[i], expectedSecond[i], 1e-9);
    }
    stats.Compute();
    EXPECT_NEAR(stats.U2(), WatsonTwoSampleU2(expectedFirst, expectedSecond), 1e-12);
}

// Axial vectors are taken doubled by every test: turning axes end for end
// (θ + 180) changes nothing.
TEST(Vex2nd2SampStats, AxialVectorsAreAnalysedDoubled)
{
    const std::vector<TVectorCase> a = {{10, 1}, {20, 2}, {175, 1.5}, {35, 1.2}, {5, 0.8}, {28, 1.1}};
    const std::vector<TVectorCase> b = {{60, 1}, {80, 1.4}, {45, 0.5}, {95, 1.2}, {70, 0.9}, {30, 1.3}};
    std::vector<TVectorCase> aTurned = a;
    std::vector<TVectorCase> bTurned = b;
    aTurned[1].Theta += 180;
    aTurned[4].Theta += 180;
    bTurned[0].Theta += 180;
    const auto compute = [](const std::vector<TVectorCase> &x, const std::vector<TVectorCase> &y) {
        const TVectorVariables vx = MakeVectors(x, true);
        const TVectorVariables vy = MakeVectors(y, true);
        auto stats = std::make_unique<TVex2nd2SampStats>(true);
        stats->AddSamples(*vx.Directions, *vy.Directions, *vx.Lengths, *vy.Lengths);
        stats->Compute();
        return stats;
    };
    const auto plain = compute(a, b);
    const auto turned = compute(aTurned, bTurned);
    EXPECT_NE(plain->HotellingF(), NotComputedValue);
    EXPECT_NEAR(turned->HotellingF(), plain->HotellingF(), 1e-9 * plain->HotellingF());
    EXPECT_NE(plain->U2(), NotComputedValue);
    EXPECT_NEAR(turned->U2(), plain->U2(), 1e-12);
}

// Under a subgrouping, the sets hold the cases of their labels; sets of two
// different labels hold different cases, which the paired tests cannot pair.
TEST(Vex2nd2SampStats, PairedTestsNeedTheSameSubgroup)
{
    const std::vector<TVectorCase> cases = {{10, 1},  {20, 2}, {15, 1.5}, {40, 1.2}, {5, 0.8},
                                            {60, 1.1}, {25, 1}, {30, 0.6}, {50, 1.3}, {35, 0.9}};
    const TVectorVariables m1 = MakeVectors(cases);
    const TVectorVariables m2 = MakeVectors({{70, 1}, {80, 2}, {65, 1.5}, {90, 1.2}, {55, 0.8},
                                             {100, 1.1}, {75, 1}, {85, 0.6}, {95, 1.3}, {60, 0.9}});
    TVexLabel group(nullptr, QStringLiteral("G"));
    for (int i = 0; i < 10; ++i)
        group.AppendString(i % 2 == 0 ? QStringLiteral("a") : QStringLiteral("b"));

    TVex2nd2SampStats same(false);
    same.AddSamples(*m1.Directions, *m2.Directions, *m1.Lengths, *m2.Lengths, &group, QStringLiteral("a"),
                    QStringLiteral("a"));
    same.Compute();
    EXPECT_EQ(same.Label(), QStringLiteral("a & a"));
    EXPECT_EQ(same.N1(), 5);
    EXPECT_EQ(same.PairedN(), 5);
    EXPECT_NE(same.PairedF(), NotComputedValue);

    TVex2nd2SampStats different(false);
    different.AddSamples(*m1.Directions, *m2.Directions, *m1.Lengths, *m2.Lengths, &group, QStringLiteral("a"),
                         QStringLiteral("b"));
    different.Compute();
    EXPECT_EQ(different.Label(), QStringLiteral("a & b"));
    EXPECT_NE(different.HotellingF(), NotComputedValue);
    EXPECT_EQ(different.PairedF(), NotComputedValue);
    EXPECT_EQ(different.PairedP(), NotComputedValue);
    EXPECT_EQ(different.PairedN(), 0);
    EXPECT_EQ(different.MooreR(), NotComputedValue);
    EXPECT_EQ(different.MoorePText(), NotComputedText);
}

// The paired tests of directions alone (unit vectors), by the number of
// valid pairs: F needs three, Moore's R* two.
TEST(ComputePairedTest, NeedsThreePairsForFAndTwoForMoore)
{
    const std::vector<TVectorCase> a = {{10, 1}, {20, 1}, {30, 1}, {40, 1}};
    const std::vector<TVectorCase> b = {{50, 1}, {35, 1}, {90, 1}, {45, 1}};
    for (std::size_t n = 1; n <= 4; ++n) {
        SCOPED_TRACE(n);
        const TVectorVariables va = MakeVectors(FirstCases(a, n));
        const TVectorVariables vb = MakeVectors(FirstCases(b, n));
        const TPairedSSCP r = ComputePairedTest(*va.Directions, *vb.Directions);
        EXPECT_EQ(r.N, static_cast<int>(n));
        EXPECT_EQ(r.F != NotComputedValue, n >= 3);
        EXPECT_EQ(r.FProb != NotComputedValue, n >= 3);
        EXPECT_EQ(r.MooreR != NotComputedValue, n >= 2);
        EXPECT_EQ(r.MoorePText, n >= 2 ? MoorePLevelText(static_cast<int>(n), r.MooreR) : NotComputedText);
    }
}

TEST(ComputePairedTest, MatchesROnDirectionsAlone)
{
    const TVectorVariables a = MakeVectors(FisherB18);
    const TVectorVariables b = MakeVectors(FirstCases(FisherB20, FisherB18.size()));
    const TPairedSSCP r = ComputePairedTest(*a.Directions, *b.Directions);
    EXPECT_EQ(r.N, 19);
    // second_order_reference.R (R 4.2.2): anova(lm(cbind(dx, dy) ~ 1),
    // test = "Hotelling-Lawley") of the differences of the unit vectors,
    // Moore's R* with rank(ties.method = "first").
    ExpectRelNear(r.F, 15.9954910205);
    ExpectRelNear(r.FProb, 0.000123830777043);
    ExpectRelNear(r.MooreR, 1.62285344485);
    EXPECT_EQ(r.MoorePText, MoorePLevelText(19, r.MooreR));
}

TEST(ComputePairedTest, SkipsPairsWithAMissingDirection)
{
    TVectorVariables a = MakeVectors({{10, 1}, {20, 1}, {30, 1}, {40, 1}, {50, 1}});
    const TVectorVariables b = MakeVectors({{50, 1}, {35, 1}, {90, 1}});
    a.Directions->SetMissing(2);
    const TPairedSSCP r = ComputePairedTest(*a.Directions, *b.Directions);
    EXPECT_EQ(r.N, 2);
}

// Two-sample U² with ties: against the definition evaluated by hand for samples {10, 20, 20, 30} and {20, 40}.
TEST(WatsonTwoSampleU2, CountsTiesOnceAtTheirValue)
{
    // Distinct values 10, 20, 30, 40: F₁ = 1/4, 3/4, 1, 1; F₂ = 0, 1/2, 1/2, 1;
    // d = 1/4, 1/4, 1/2, 0; T = 1, 3, 1, 1; Σ T d = 1/4 + 3/4 + 1/2 = 3/2,
    // Σ T d² = 1/16 + 3/16 + 1/4 = 1/2; U² = 8/36 · (1/2 − (3/2)²/6) = 1/36.
    EXPECT_NEAR(WatsonTwoSampleU2({30, 20, 10, 20}, {40, 20}), 1.0 / 36, 1e-15);
    EXPECT_EQ(WatsonTwoSampleU2({}, {40, 20}), NotComputedValue);
}

} // namespace

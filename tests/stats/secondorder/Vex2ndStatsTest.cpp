#include "SecondOrderFixtures.h"

#include "CircularAssert.h"
#include "base/MissingMarkers.h"
#include "secondorder/SubgroupCases.h"
#include "secondorder/Vex2ndStats.h"
#include "tables/CriticalTables.h"
#include "variables/VexLabel.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// The references are printed with 12 significant digits.
constexpr double OracleRelTol = 1e-10;

void ExpectRelNear(double actual, double expected)
{
    EXPECT_NEAR(actual, expected, OracleRelTol * std::fabs(expected)) << "expected " << expected;
}

struct TOneSampleOracle {
    const char *Name;
    const std::vector<TVectorCase> *Cases;
    double MeanAngle;
    double R;
    double F;
    double P;
    double MooreR;
};

// tests/oracle/second_order_reference.txt (second_order_reference.R, R 4.2.2):
// mean and R from the components, F and p from
// anova(lm(cbind(x, y) ~ 1), test = "Hotelling-Lawley"), Moore's R* with
// rank(l, ties.method = "first").
const TOneSampleOracle OneSampleOracles[] = {
    {"fisherB18", &FisherB18, 37.4293844208, 34.9716849898, 10.3627351684, 0.00114135618433, 1.57904420751},
    {"fisherB20", &FisherB20, 82.4319473906, 42.5224772436, 37.1667391649, 9.9603767553e-09, 2.56933546132},
};

TEST(Vex2ndStats, MatchesROnFisherDataSets)
{
    for (const TOneSampleOracle &o : OneSampleOracles) {
        SCOPED_TRACE(o.Name);
        const TVectorVariables v = MakeVectors(*o.Cases);
        TVex2ndStats stats(false);
        stats.AddVariables(*v.Directions, *v.Lengths);
        stats.Compute();
        EXPECT_EQ(stats.N(), static_cast<int>(o.Cases->size()));
        EXPECT_ANGLE_NEAR(stats.MeanAngle(), o.MeanAngle, 1e-9);
        ExpectRelNear(stats.R(), o.R);
        ExpectRelNear(stats.HotellingF(), o.F);
        ExpectRelNear(stats.HotellingP(), o.P);
        ExpectRelNear(stats.MooreR(), o.MooreR);
        EXPECT_EQ(stats.MoorePText(), MoorePLevelText(stats.N(), o.MooreR));
        EXPECT_EQ(stats.MeanVarName(), QStringLiteral("Dir"));
        EXPECT_EQ(stats.RVarName(), QStringLiteral("Len"));
        EXPECT_EQ(stats.VarType(), vtAngles);
    }
}

// What each size computes: the grand mean from one vector, Hotelling's and
// Moore's tests from three, the 95% limits from four, the 99% ones from five.
TEST(Vex2ndStats, ResultsGrowWithTheNumberOfVectors)
{
    const std::vector<TVectorCase> all = {{10, 1}, {12, 1.05}, {11, 0.97}, {13, 1.02}, {9, 0.99}};
    struct Row {
        int n;
        bool hotelling, moore, limits95, limits99;
    };
    const Row rows[] = {
        {1, false, false, false, false},
        {2, false, true, false, false},
        {3, true, true, false, false},
        {4, true, true, true, false},
        {5, true, true, true, true},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.n);
        TVex2ndStats stats(false);
        for (int i = 0; i < row.n; ++i)
            stats.AddSample(false, all[i].Theta, all[i].Length);
        stats.Compute();
        EXPECT_GT(stats.R(), 0);
        EXPECT_GE(stats.MeanAngle(), 0);
        EXPECT_EQ(stats.HotellingF() != NotComputedValue, row.hotelling);
        EXPECT_EQ(stats.HotellingP() != NotComputedValue, row.hotelling);
        EXPECT_EQ(stats.MooreR() != NotComputedValue, row.moore);
        EXPECT_EQ(stats.MoorePText().isEmpty(), !row.moore);
        EXPECT_EQ(stats.ConfLow95() != NotComputedValue, row.limits95);
        EXPECT_EQ(stats.ConfHigh95() != NotComputedValue, row.limits95);
        EXPECT_EQ(stats.ConfLow99() != NotComputedValue, row.limits99);
        EXPECT_EQ(stats.ConfHigh99() != NotComputedValue, row.limits99);
    }
}

// Two vectors leave Hotelling's F no degrees of freedom (n − 2 = 0).
TEST(Vex2ndStats, HotellingWithoutDegreesOfFreedomIsNotComputed)
{
    TVex2ndStats stats(false);
    stats.AddSample(false, 10, 1);
    stats.AddSample(false, 80, 3);
    stats.Compute();
    EXPECT_EQ(stats.HotellingF(), NotComputedValue);
    EXPECT_EQ(stats.HotellingP(), NotComputedValue);
}

TEST(Vex2ndStats, OppositeVectorsOfEqualLengthStopAtZeroLength)
{
    TVex2ndStats stats(false);
    stats.AddSample(false, 30, 2);
    stats.AddSample(false, 210, 2);
    stats.AddSample(false, 100, 1);
    stats.AddSample(false, 280, 1);
    stats.Compute();
    EXPECT_EQ(stats.R(), 0);
    EXPECT_EQ(stats.MeanAngle(), NotComputedValue);
    EXPECT_EQ(stats.HotellingF(), NotComputedValue);
    EXPECT_EQ(stats.MooreR(), NotComputedValue);
    EXPECT_EQ(stats.ConfLow95(), NotComputedValue);
}

TEST(Vex2ndStats, SampleWithoutMeanIsNotAdded)
{
    TVex2ndStats stats(false);
    stats.AddSample(false, NotComputedValue, 0.5);
    stats.AddSample(false, 20, 0.5);
    EXPECT_EQ(stats.N(), 1);
    EXPECT_EQ(stats.MeansVar().GetCount(), 1);
}

TEST(Vex2ndStats, GroupedSetHasNoHotellingTest)
{
    TVex2ndStats stats(false);
    stats.AddSample(false, 10, 1);
    stats.AddSample(true, 40, 0.5);
    stats.AddSample(false, 25, 0.7);
    stats.AddSample(false, 60, 0.9);
    stats.Compute();
    EXPECT_TRUE(stats.Grouped());
    EXPECT_EQ(stats.HotellingF(), GroupedInvalidValue);
    EXPECT_EQ(stats.HotellingP(), GroupedInvalidValue);
    EXPECT_NE(stats.MooreR(), NotComputedValue);
}

// Axial vectors are analysed doubled: the grand mean is halved back, the
// limits are left out, and turning any axis end for end (θ + 180) changes
// neither Hotelling's nor Moore's test.
TEST(Vex2ndStats, AxialVectorsAreAnalysedDoubled)
{
    const std::vector<TVectorCase> axes = {{10, 1}, {20, 2}, {175, 1.5}, {35, 1.2}, {5, 0.8}, {28, 1.1}};
    std::vector<TVectorCase> flipped = axes;
    flipped[1].Theta += 180;
    flipped[3].Theta += 180;
    std::vector<TVectorCase> doubled;
    for (const TVectorCase &c : axes)
        doubled.push_back({std::fmod(2 * c.Theta, 360), c.Length});

    const auto compute = [](const std::vector<TVectorCase> &cases, bool axial) {
        auto stats = std::make_unique<TVex2ndStats>(axial);
        for (const TVectorCase &c : cases)
            stats->AddSample(false, c.Theta, c.Length);
        stats->Compute();
        return stats;
    };
    const auto plain = compute(axes, true);
    const auto turned = compute(flipped, true);
    const auto circular = compute(doubled, false);

    EXPECT_ANGLE_NEAR(2 * plain->MeanAngle(), circular->MeanAngle(), 1e-9);
    EXPECT_LT(plain->MeanAngle(), 180);
    EXPECT_EQ(plain->ConfLow95(), NotComputedValue);
    EXPECT_EQ(plain->ConfHigh99(), NotComputedValue);
    for (const TVex2ndStats *s : {turned.get(), circular.get()}) {
        EXPECT_NEAR(s->HotellingF(), plain->HotellingF(), 1e-9 * plain->HotellingF());
        EXPECT_NEAR(s->MooreR(), plain->MooreR(), 1e-12);
        EXPECT_EQ(s->MoorePText(), plain->MoorePText());
    }
    EXPECT_NEAR(turned->R(), plain->R(), 1e-12);
}

// Tied lengths are ranked in case order, whatever the sort: swapping the
// directions of two tied vectors changes Moore's R*.
TEST(Vex2ndStats, TiedLengthsAreRankedInCaseOrder)
{
    TVex2ndStats first(false);
    TVex2ndStats second(false);
    for (TVex2ndStats *s : {&first, &second}) {
        s->AddSample(false, 0, 1);
        s->AddSample(false, s == &first ? 90 : 180, 2);
        s->AddSample(false, s == &first ? 180 : 90, 2);
        s->Compute();
    }
    // Ranks 1, 2, 3: C = 1 − 3 = −2, S = 2 (first); C = 1 − 2 = −1, S = 3 (second);
    // R* = √(C² + S²)/3/√3.
    EXPECT_NEAR(first.MooreR(), std::sqrt(8.0) / 3 / std::sqrt(3.0), 1e-14);
    EXPECT_NEAR(second.MooreR(), std::sqrt(10.0) / 3 / std::sqrt(3.0), 1e-14);
}

// A subgrouping selects the cases of one label by their text; the missing
// subgroup label takes the cases whose subgroup is missing or blank; cases
// missing either value are skipped.
TEST(Vex2ndStats, AddVariablesTakesTheCasesOfOneSubgroup)
{
    TVectorVariables v = MakeVectors({{10, 1}, {20, 2}, {30, 3}, {40, 4}, {50, 5}, {60, 6}});
    v.Lengths->SetMissing(6);
    TVexLabel group(nullptr, QStringLiteral("G"));
    for (const char *label : {"a", "b", "a", "", "a", "a"})
        group.AppendString(QString::fromLatin1(label));
    group.SetBlank(4);

    struct Row {
        QString label;
        int n;
        double firstTheta;
    };
    const Row rows[] = {{QStringLiteral("a"), 3, 10}, {QStringLiteral("b"), 1, 20},
                        {QStringLiteral("A"), 0, 0}, {MissingSubgroupLabel(), 1, 40}};
    for (const Row &row : rows) {
        SCOPED_TRACE(row.label.toStdString());
        TVex2ndStats stats(false);
        stats.AddVariables(*v.Directions, *v.Lengths, &group, row.label);
        EXPECT_EQ(stats.N(), row.n);
        EXPECT_EQ(stats.GroupLabel(), row.label);
        EXPECT_EQ(stats.GroupVariable(), &group);
        if (row.n > 0) {
            EXPECT_EQ(stats.MeansVar().GetRawValue(1), row.firstTheta);
        }
    }
}

} // namespace

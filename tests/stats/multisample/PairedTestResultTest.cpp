/*
 * Checks the paired comparison of two direction samples, which reports Hotelling's F with its
 * probability and Moore's R* with its own probability text. The plain tests build two samples from
 * fixture angles and compare the results with values from R or with the markers for results that
 * cannot be given. The subgroup tests fill a data set of two direction variables and a grouping
 * variable, choose one label per sample, and compare the result with ComputePairedTest run on just
 * the cases that should have been paired.
 */
#include "MultisampleFixtures.h"

#include "base/MissingMarkers.h"
#include "basic/VexBasicStats.h"
#include "dataset/VexDataSet.h"
#include "multisample/MultisampleTests.h"
#include "secondorder/PairedTest.h"
#include "secondorder/SubgroupCases.h"
#include "tables/CriticalTables.h"
#include "variables/VexGroup.h"

#include <gtest/gtest.h>

using namespace MultisampleData;

namespace {

// Multiplied by the size of the expected value for F, but used as an absolute bound for Moore's
// R*, which is close to 2.
constexpr double RelTol = 1e-10;

// n must not exceed Values.size(): the end iterator is advanced without a check.
std::vector<double> FirstOf(const std::vector<double> &Values, std::size_t n)
{
    return {Values.begin(), Values.begin() + static_cast<std::ptrdiff_t>(n)};
}

} // namespace

TEST(PairedTests, MatchHotellingLawleyAndMooreOnTheDifferences)
{
    const auto a = MakeAngles(A);
    // The reference values belong to 20 differences, so B is cut to that many cases.
    const auto b = MakeAngles(FirstOf(B, 20));
    const THotellingMoorePairedTestResult t(MakeSamples({a.get(), b.get()}));
    EXPECT_TRUE(t.Paired());
    EXPECT_EQ(t.TotalN(), 20);
    // Rscript multisample_reference.R: anova(lm(cbind(dx, dy) ~ 1), test = "Hotelling-Lawley") of b - a
    EXPECT_NEAR(t.F(), 89.2289313598806, RelTol * 89.2);
    // F has 2 and n − 2 = 18 degrees of freedom, so the tail is (1 + 2F/18)^-9, about 4.55e-10. An
    // absolute bound of 1e-10 would allow an error of a fifth of that, hence the bound scaled to
    // the value.
    EXPECT_NEAR(t.Prob(), 4.55017197042713e-10, 1e-6 * 4.55e-10);
    // Rscript multisample_reference.R: Moore's R* of the differences, rank(d, ties.method = "first")
    EXPECT_NEAR(t.MooreR(), 1.92394380325224, RelTol);
    // ProbText belongs to Moore's test, while Prob belongs to F.
    EXPECT_EQ(t.ProbText(), MoorePLevelText(20, t.MooreR()));
}

TEST(PairedTests, EqualDirectionsLeaveFNotComputedAndRStarZero)
{
    // Equal arguments give equal angles, so each difference vector is zero. F then has no scatter
    // to divide by, whereas an R* of 0 is a real result and not a marker.
    const auto a = MakeAngles(Spread(12, 7, 29));
    const auto b = MakeAngles(Spread(12, 7, 29));
    const THotellingMoorePairedTestResult t(MakeSamples({a.get(), b.get()}));
    EXPECT_EQ(t.F(), NotComputedValue);
    EXPECT_EQ(t.Prob(), NotComputedValue);
    EXPECT_DOUBLE_EQ(t.MooreR(), 0);
}

TEST(PairedTests, GroupedSampleIsNotValid)
{
    const auto a = MakeAngles(Spread(12, 0, 30), false, 30);
    const auto b = MakeAngles(Spread(12, 10, 30));
    // The grouped sample goes second, so looking at the first sample alone would not be enough to
    // reject the pair.
    const THotellingMoorePairedTestResult t(MakeSamples({b.get(), a.get()}));
    EXPECT_EQ(t.F(), GroupedInvalidValue);
    EXPECT_EQ(t.Prob(), GroupedInvalidValue);
    EXPECT_EQ(t.ProbText(), GroupedInvalidText);
}

// Two direction variables of twelve cases under a subgrouping: X (cases 1-5),
// Y (6-9), Z (12 only), and no subgroup for case 10 (missing) and case 11
// (blank).
class SubgroupedPairs : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // static_cast checks nothing at run time, so the type code passed to AddVariable must
        // create an object of the class cast to.
        first = static_cast<TVexFloat *>(data.AddVariable(vtAngles, QStringLiteral("First"), -1, 0));
        second = static_cast<TVexFloat *>(data.AddVariable(vtAngles, QStringLiteral("Second"), -1, 0));
        group = static_cast<TVexGroup *>(data.AddVariable(vtSubgroup, QStringLiteral("Site"), -1, 0));
        // The order fixes the label indices used below: X is 0, Y is 1, Z is 2.
        group->Labels() = {QStringLiteral("X"), QStringLiteral("Y"), QStringLiteral("Z")};
        // Cases count from 1 and the arrays from 0: case 6 takes a[5] = 200 and b[5] = 190 and
        // gets label index 1, Y.
        for (int i = 1; i <= 12; ++i) {
            first->SetRawValue(i, a[i - 1]);
            second->SetRawValue(i, b[i - 1]);
            if (i == 10)
                group->SetLabelIndex(i, MissingInt);
            else if (i == 11)
                group->SetBlank(i);
            else
                group->SetLabelIndex(i, i <= 5 ? 0 : i <= 9 ? 1 : 2);
        }
    }

    // Both samples share the grouping variable but have their own label, so a test can ask for
    // equal or different subgroups.
    std::unique_ptr<THotellingMoorePairedTestResult> Test(const QString &LabelA, const QString &LabelB)
    {
        TPairTestSamples samples;
        samples.push_back(std::make_unique<TVexBasicStats>(*first, group, LabelA, 0.0, 0, nullptr, 0));
        samples.push_back(std::make_unique<TVexBasicStats>(*second, group, LabelB, 0.0, 0, nullptr, 0));
        return std::make_unique<THotellingMoorePairedTestResult>(std::move(samples));
    }

    // The paired tests of the cases From..To (1-based) alone.
    TPairedSSCP Expected(std::vector<int> Cases)
    {
        std::vector<double> x;
        std::vector<double> y;
        for (int i : Cases) {
            x.push_back(a[i - 1]);
            y.push_back(b[i - 1]);
        }
        // The expected values come from the library's own function, so the subgroup tests check
        // which cases are paired, not the arithmetic.
        return ComputePairedTest(*MakeAngles(x), *MakeAngles(y));
    }

    const double a[12] = {10, 25, 40, 62, 80, 200, 215, 240, 250, 300, 310, 5};
    const double b[12] = {30, 31, 70, 90, 85, 190, 230, 270, 255, 330, 20, 50};
    TVex2Dat data;
    TVexFloat *first = nullptr;
    TVexFloat *second = nullptr;
    TVexGroup *group = nullptr;
};

TEST_F(SubgroupedPairs, PairsOnlyTheCasesOfTheSamplesSubgroup)
{
    struct TCase {
        const char *Name;
        QString Label;
        std::vector<int> Cases;
    };
    // Both subgroups have at least three pairs, so real F values are compared and not two equal
    // markers.
    const TCase cases[] = {
        {"X", QStringLiteral("X"), {1, 2, 3, 4, 5}},
        {"Y", QStringLiteral("Y"), {6, 7, 8, 9}},
    };
    // All twelve pairs, giving the F that would result if the subgroup were ignored.
    const auto whole = ComputePairedTest(*static_cast<TVexCircular *>(first), *static_cast<TVexCircular *>(second));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        const auto t = Test(c.Label, c.Label);
        const TPairedSSCP expected = Expected(c.Cases);
        EXPECT_EQ(t->TotalN(), static_cast<std::int32_t>(c.Cases.size()));
        EXPECT_DOUBLE_EQ(t->F(), expected.F);
        EXPECT_DOUBLE_EQ(t->Prob(), expected.FProb);
        EXPECT_DOUBLE_EQ(t->MooreR(), expected.MooreR);
        EXPECT_EQ(t->ProbText(), expected.MoorePText);
        // Not the whole variables' result.
        EXPECT_NE(t->F(), whole.F);
    }
}

TEST_F(SubgroupedPairs, SamplesOfDifferentSubgroupsAreNoPair)
{
    const auto t = Test(QStringLiteral("X"), QStringLiteral("Y"));
    EXPECT_EQ(t->F(), NotComputedValue);
    EXPECT_EQ(t->Prob(), NotComputedValue);
    EXPECT_EQ(t->MooreR(), NotComputedValue);
    EXPECT_EQ(t->ProbText(), NotComputedText);
    // TotalN counts pairs, not the 5 + 4 cases in the two samples.
    EXPECT_EQ(t->TotalN(), 0);
}

TEST_F(SubgroupedPairs, NoGroupPairsTheCasesWithMissingOrBlankSubgroup)
{
    const auto t = Test(MissingSubgroupLabel(), MissingSubgroupLabel());
    const TPairedSSCP expected = Expected({10, 11});
    // The samples take the same cases as the pairs.
    EXPECT_EQ(t->Sample(1).GetCount(), 2);
    EXPECT_EQ(t->Sample(2).GetCount(), 2);
    EXPECT_EQ(t->Sample(1).GroupLabel(), QStringLiteral("No group"));
    EXPECT_EQ(t->TotalN(), 2);
    // Only R* is compared, because two pairs give no F.
    EXPECT_DOUBLE_EQ(t->MooreR(), expected.MooreR);
}

TEST_F(SubgroupedPairs, FewerThanThreePairsHaveNoF)
{
    // Two pairs: no F, Moore's R* from its table row for two.
    const auto two = Test(MissingSubgroupLabel(), MissingSubgroupLabel());
    // With n = 2 the denominator degrees of freedom, n − 2, are 0.
    EXPECT_EQ(two->F(), NotComputedValue);
    EXPECT_EQ(two->Prob(), NotComputedValue);
    EXPECT_NE(two->MooreR(), NotComputedValue);
    EXPECT_NE(two->ProbText(), NotComputedText);
    // One pair: no Moore's test either.
    const auto one = Test(QStringLiteral("Z"), QStringLiteral("Z"));
    // The single pair is counted although neither test can use it, unlike samples of different
    // subgroups, which count 0.
    EXPECT_EQ(one->TotalN(), 1);
    EXPECT_EQ(one->F(), NotComputedValue);
    EXPECT_EQ(one->MooreR(), NotComputedValue);
    EXPECT_EQ(one->ProbText(), NotComputedText);
}

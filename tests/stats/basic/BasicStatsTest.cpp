/*
 * Checks the one-sample circular statistics against R's results, hand calculations and the results
 * of related samples. A test builds a variable with MakeAngles, the factory or the SampleDataSet
 * fixture, constructs TVexBasicStats on it and compares the getters. Errors and cancellation are
 * expected from the constructor itself, so options, weights, pairing and markers must be in place
 * before it runs. A result that cannot be computed is expected to equal NotComputedValue or
 * NotComputedText, and several tests check for these markers rather than for zero.
 */
#include "BasicStatsSamples.h"

#include "CircularAssert.h"
#include "ScriptedUserInterface.h"

#include "base/MissingMarkers.h"
#include "base/VexExceptions.h"
#include "basic/VexBasicStats.h"
#include "dataset/VexDataSet.h"
#include "options/AnalysisOptions.h"
#include "secondorder/SubgroupCases.h"
#include "secondorder/Vex2ndStats.h"
#include "tables/CriticalTables.h"
#include "variables/VariableFactory.h"
#include "variables/VexCircular.h"
#include "variables/VexGroup.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>

namespace {

constexpr double Pi = std::numbers::pi;

// Only the descriptive statistics: no median, no test.
std::unique_ptr<TVexBasicStats> Describe(const TVexVariable &v)
{
    // When no case is dropped and no weights are paired, the result refers to v itself instead of
    // a copy, so v must outlive any use of SampleVar().
    return std::make_unique<TVexBasicStats>(v, nullptr, QString(), 0.0, 0, nullptr, 0);
}

// The median and every test.
TStatOptions Everything()
{
    // Conc is not set here; the test that compares a sample with its copy turns it on separately.
    TStatOptions options;
    options.MedianAng = options.Rayl = options.VTest = options.RaoSpace = true;
    options.WatsonsU2 = options.Kuipers = options.ChiSq = true;
    return options;
}

// Holds the address of a sample, not its contents. The vectors are defined in another source file
// and may be constructed after this table, so they may be read only once the tests run.
struct TDescriptiveCase {
    const char *name;
    const std::vector<double> *angles;
    double mean;
    double rho;
    double kappa;
    double median;
};

// Expected values: tests/oracle/one_sample_reference.R (R 4.2.2, circular
// 0.4.95): mean.circular, rho.circular; kappa from mle.vonmises(bias = TRUE)
// for n <= 15 and A1inv(rho) above, as the estimator corrects for bias only up
// to n = 15; median.circular. The estimator approximates A1inv (Fisher 1993,
// eq. 4.40), which agrees with it to within 2e-4, so kappa is compared to 1e-3
// relative.
const TDescriptiveCase DescriptiveCases[] = {
    {"Zar", &Samples::Zar, 98.9877519503965, 0.825217744820045, 2.11555582630222, 103},
    {"FisherB7", &Samples::FisherB7, 183.13851622594, 0.610059129142329, 1.5507134806757, 180},
    // The median of B.11 is 2 (Fisher 1993, §2.3.2: the two middle values 1
    // and 3); R's median.circular interpolates (2.333) and is not used here.
    {"FisherB11", &Samples::FisherB11, 3.10037213106225, 0.829767051817973, 3.27932669863831, 2},
    {"FisherB12", &Samples::FisherB12, 172.118575326216, 0.637358732064767, 1.59191304937265, 150},
};

// Runs with the tests switched on as well, because the median is compared here and is requested
// through the options. The derived quantities are recomputed from the reference length, so a
// mistake in one getter does not hide in another.
TEST(BasicStats, DescriptiveStatisticsMatchR)
{
    const TStatOptions options = Everything();
    for (const TDescriptiveCase &c : DescriptiveCases) {
        SCOPED_TRACE(c.name);
        const auto v = MakeAngles(*c.angles);
        const TVexBasicStats s(*v, nullptr, QString(), 0.0, 0, &options, 0);
        EXPECT_EQ(s.GetCount(), std::int32_t(c.angles->size()));
        EXPECT_ANGLE_NEAR(s.MeanAngle(), c.mean, 1e-9);
        EXPECT_NEAR(s.R(), c.rho, 1e-12);
        // The tolerance scales with the value: for Zar's kappa of 2.1156 it is about 0.0021.
        EXPECT_NEAR(s.Kappa(), c.kappa, 1e-3 * c.kappa);
        EXPECT_NEAR(s.CircVariance(), 1 - c.rho, 1e-12);
        // The deviation is sqrt(-2 ln R) in radians, turned into degrees. For Zar, R = 0.8252
        // gives 0.620 radians, or about 35.5 degrees.
        EXPECT_NEAR(s.CircStdDev(), std::sqrt(-2 * std::log(c.rho)) * 180 / Pi, 1e-9);
        EXPECT_ANGLE_NEAR(s.MedianAngle(), c.median, 1e-9);
        // Zar 2010, eq. 26.28 / Fisher 1993, eq. 4.22: SE = 1 / sqrt(n R kappa).
        const double se = 180 / Pi / std::sqrt(s.GetCount() * s.R() * s.Kappa());
        // The expected error uses the object's own R and kappa, so the loose tolerance on kappa
        // does not enter and 1e-9 can hold. For Zar, 8 * 0.8252 * 2.1156 is about 13.97, which
        // gives 57.296 / 3.737, or about 15.3 degrees.
        EXPECT_NEAR(s.StdError(), se, 1e-9);
        // The interval is one half-width in degrees, not a pair of limits: for Zar about 1.9604 *
        // 15.33, or 30.1 degrees on either side of the mean.
        EXPECT_NEAR(s.ConfInt95(), 1.9604 * se, 1e-9);
        EXPECT_NEAR(s.ConfInt99(), 2.5762 * se, 1e-9);
    }
}

TEST(BasicStats, ZarMeanAngleAndLength)
{
    // Zar 2010, Example 26.5: mean 99 degrees, r = 0.82522.
    const auto v = MakeAngles(Samples::Zar);
    const auto s = Describe(*v);
    EXPECT_ANGLE_NEAR(s->MeanAngle(), 98.99, 0.005);
    EXPECT_NEAR(s->R(), 0.8252, 5e-5);
    // The name comes from MakeAngles, which falls back to "Angles" when it is given none.
    EXPECT_EQ(s->SampleName(), QStringLiteral("Angles"));
    EXPECT_EQ(s->GroupLabel(), QString());
    EXPECT_EQ(s->GetVarType(), vtAngles);
    // Angles are read by case number from 1, so cases 1 and 8 are the first and last of the
    // sample.
    EXPECT_DOUBLE_EQ(s->GetAngle(1), 45);
    EXPECT_DOUBLE_EQ(s->GetAngle(8), 154);
}

TEST(BasicStats, AxialSampleIsAnalysedOnDoubledAngles)
{
    // tests/oracle/one_sample_reference.R: mean.circular and rho.circular of the
    // doubled fisherB12 angles (R 4.2.2, circular 0.4.95).
    const auto axes = MakeAngles(Samples::FisherB12, true);
    const auto s = Describe(*axes);
    EXPECT_TRUE(s->IsAxial());
    // Only the direction is halved on the way back: 288.92 becomes 144.46 degrees, while R below
    // stays the length found for the doubled angles.
    EXPECT_ANGLE_NEAR(s->MeanAngle(), 288.922037558621 / 2, 1e-9);
    EXPECT_NEAR(s->R(), 0.281766127339001, 1e-12);

    // Axes 10 and 50 are directions 20 and 100: mean 30, and variance,
    // deviation and standard error half those of the doubled angles.
    const auto pair = MakeAngles({10, 50}, true);
    const auto doubled = MakeAngles({20, 100});
    const auto a = Describe(*pair);
    const auto d = Describe(*doubled);
    EXPECT_ANGLE_NEAR(a->MeanAngle(), 30, 1e-12);
    EXPECT_ANGLE_NEAR(d->MeanAngle(), 60, 1e-12);
    // Both lengths are cos 40, about 0.766, as 20 and 100 lie 40 degrees either side of 60. The
    // variance is then about 0.234 for the doubled angles and 0.117 for the axes.
    EXPECT_NEAR(a->R(), d->R(), 1e-15);
    EXPECT_NEAR(a->CircVariance(), d->CircVariance() / 2, 1e-15);
    EXPECT_NEAR(a->CircStdDev(), d->CircStdDev() / 2, 1e-12);
    // Without this check an error of 0 on both sides would pass the halving test below.
    ASSERT_GT(d->StdError(), 0);
    EXPECT_NEAR(a->StdError(), d->StdError() / 2, 1e-12);
}

TEST(BasicStats, AllMissingSampleComputesNothing)
{
    // With the tests switched on, an uncomputed result must come from the empty sample and not
    // from an option that was left off.
    const TStatOptions options = Everything();
    const auto v = MakeAngles({MissingValue, BlankValue, MissingValue});
    const TVexBasicStats s(*v, nullptr, QString(), 0.0, 0, &options, 1);
    EXPECT_EQ(s.GetCount(), 0);
    for (double value : {s.MeanAngle(), s.R(), s.Kappa(), s.CircVariance(), s.CircStdDev(), s.StdError(),
                         s.ConfInt95(), s.ConfInt99(), s.MedianAngle(), s.RayleighZ(), s.RayleighP(), s.VTestV(),
                         s.VTestU(), s.VTestP(), s.RaoU(), s.WatsonU2(), s.KuiperV(), s.ChiSquare(), s.ChiSquareP(),
                         s.WeightedMeanAngle(), s.WeightedR(), s.WeightedRScaled()})
        EXPECT_EQ(value, NotComputedValue);
    for (const QString &text : {s.RaoPText(), s.WatsonPText(), s.KuiperPText()})
        EXPECT_EQ(text, NotComputedText);
}

TEST(BasicStats, MissingAndBlankCasesAreLeftOut)
{
    // Dropping the two marked cases leaves the eight angles of Zar in their order, so the
    // reference mean of that sample applies.
    const auto v = MakeAngles({45, MissingValue, 55, 81, BlankValue, 96, 110, 117, 132, 154});
    const auto s = Describe(*v);
    EXPECT_EQ(s->GetCount(), 8);
    EXPECT_ANGLE_NEAR(s->MeanAngle(), 98.9877519503965, 1e-9);
}

TEST(BasicStats, ZeroMeanVectorHasNoDirection)
{
    // cos 180 leaves R of about 6e-17 in floating point: it must count as 0.
    for (const std::vector<double> &angles : std::vector<std::vector<double>>{{0, 180}, {30, 150, 270}, {90, 270}}) {
        const auto v = MakeAngles(angles);
        const TStatOptions options = Everything();
        const TVexBasicStats s(*v, nullptr, QString(), 0.0, 0, &options, 0);
        // R itself is still reported, as a value near 0, so it is compared with a bound. The
        // direction would be the angle of mere rounding noise, and the results built on it are
        // withheld too.
        EXPECT_LT(s.R(), 1e-12);
        EXPECT_EQ(s.MeanAngle(), NotComputedValue);
        EXPECT_EQ(s.Kappa(), NotComputedValue);
        EXPECT_EQ(s.CircVariance(), NotComputedValue);
        EXPECT_EQ(s.RayleighZ(), NotComputedValue);
    }
}

TEST(BasicStats, GroupingCorrectionFromThirtyDegrees)
{
    // The uncorrected length is about 0.646, far enough below 1 that the factors below show in
    // full and are not cut off.
    const std::vector<double> angles = {0, 45, 45, 90, 90, 90, 135, 180};
    const double plain = Describe(*MakeAngles(angles))->R();
    // The factor is what the uncorrected length is multiplied by: 45 degrees gives 0.3927 /
    // 0.3827, about 1.026, and 30 degrees about 1.012. The width of exactly 30 shows that the
    // limit itself is corrected, while 20 leaves the length as it is.
    struct Case {
        const char *name;
        bool axial;
        double width;
        double factor;
    };
    // c / 2 / sin(c / 2) with c the class width of the analysed angles.
    const Case cases[] = {
        {"width 45", false, 45, (Pi / 8) / std::sin(Pi / 8)},
        {"width 20: no correction", false, 20, 1.0},
        {"width 30", false, 30, (Pi / 12) / std::sin(Pi / 12)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const auto s = Describe(*MakeAngles(angles, c.axial, c.width));
        EXPECT_NEAR(s->R(), plain * c.factor, 1e-12);
        // The correction stretches the mean vector without turning it, so the mean must match the
        // ungrouped one.
        EXPECT_ANGLE_NEAR(s->MeanAngle(), Describe(*MakeAngles(angles))->MeanAngle(), 1e-12);
    }
    // A corrected length above 1 becomes 1.
    const auto tight = Describe(*MakeAngles({90, 90, 90, 90, 100}, false, 90));
    // The length is about 0.9976 and the factor for 90 degrees about 1.111, so the product would
    // be 1.108. The cap makes it exactly 1, which allows an exact comparison.
    EXPECT_EQ(tight->R(), 1.0);
}

TEST(BasicStats, AxialGroupingCorrectionUsesDoubledWidth)
{
    // Axes recorded in classes of 30 degrees are analysed as doubled angles in
    // classes of 60 degrees.
    const std::vector<double> axes = {0, 30, 30, 60, 60, 60, 90};
    const double plain = Describe(*MakeAngles(axes, true))->R();
    const auto s = Describe(*MakeAngles(axes, true, 30));
    // The class width of the doubled angles, 60 degrees in radians. The factor is 0.5236 / 0.5,
    // about 1.047; using the 30 degrees as recorded would give only about 1.012, so the two cannot
    // be confused.
    const double c = Pi / 3;
    EXPECT_NEAR(s->R(), plain * (c / 2) / std::sin(c / 2), 1e-12);
}

// Whether kappa counts as too small depends on its size and on the number of angles together. The
// samples are built to a wanted mean length, and the assertions on kappa first confirm that they
// fall in the intended range.
TEST(BasicStats, KappaTooSmallByConcentrationAndSize)
{
    // Samples whose kappa lands near 0.8 with 30 and 20 angles and near 1.8 with 9.
    auto sampleFor = [](double targetR, int n) {
        // n angles at +-d about 90 with cos d = targetR.
        const double d = std::acos(targetR) * 180 / Pi;
        // With an even count the sideways parts cancel and the length is targetR. With 9 angles,
        // five lie on one side and four on the other, which raises a target of 0.775 to about
        // 0.778.
        std::vector<double> a;
        for (int i = 0; i < n; ++i)
            a.push_back(i % 2 == 0 ? 90 + d : 90 - d);
        if (n % 2 == 1)
            a.back() = 90 + d;
        return a;
    };
    {
        const auto s = Describe(*MakeAngles(sampleFor(0.37, 30)));
        // A failed range check ends the test here, since the verdict below would then concern
        // another range of kappa than the one meant.
        ASSERT_GT(s->Kappa(), 0.4);
        ASSERT_LT(s->Kappa(), 1.0);
        EXPECT_FALSE(s->KappaTooSmall());
    }
    {
        // The same length as with 30 angles, hence about the same kappa; only the smaller count
        // turns the verdict.
        const auto s = Describe(*MakeAngles(sampleFor(0.37, 20)));
        ASSERT_GT(s->Kappa(), 0.4);
        ASSERT_LT(s->Kappa(), 1.0);
        EXPECT_TRUE(s->KappaTooSmall());
    }
    {
        // Nine angles fall under the small-sample bias correction, which brings kappa below 2 for
        // this length.
        const auto s = Describe(*MakeAngles(sampleFor(0.775, 9)));
        ASSERT_GT(s->Kappa(), 1.5);
        ASSERT_LT(s->Kappa(), 2.0);
        EXPECT_TRUE(s->KappaTooSmall());
    }
    // A concentration that cannot be estimated (every angle alike) is too small.
    const auto same = Describe(*MakeAngles({40, 40, 40}));
    EXPECT_EQ(same->Kappa(), NotComputedValue);
    // The variance is withheld as well, although 1 - R would be about 0 for identical angles.
    EXPECT_EQ(same->CircVariance(), NotComputedValue);
    EXPECT_TRUE(same->KappaTooSmall());
}

TEST(BasicStats, InvalidAngleStopsTheComputation)
{
    auto v = MakeAngles({10, 20, 30});
    // Data() counts from 0, so this overwrites case 2. Writing to the storage directly leaves the
    // statistics to find the bad value.
    v->Values().Data()[1] = 400; // past the variable's own check
    try {
        TVexBasicStats s(*v, nullptr, QString(), 0.0, 0, nullptr, 0);
        // Reached only if the constructor accepts the angle; without it, a missing exception would
        // let the test pass.
        FAIL() << "no error";
    } catch (const EVexError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Invalid angle encountered (400)"));
    }
}

TEST(BasicStats, NonCircularVariableIsRefused)
{
    TVexFloat linear(nullptr, QStringLiteral("L"));
    // The variable has a case with a value, so it is refused for its kind and not for being empty.
    linear.SetRawValue(1, 3);
    EXPECT_THROW(TVexBasicStats(linear, nullptr, QString(), 0.0, 0, nullptr, 0), EVexError);
}

TEST(BasicStats, DistributionNames)
{
    const auto v = MakeAngles(Samples::Zar);
    // The fifth argument chooses the distribution: 0 gives the uniform one and 1 the von Mises.
    EXPECT_EQ(TVexBasicStats(*v, nullptr, QString(), 0.0, 0, nullptr, 0).GetDistName(), QStringLiteral("Uniform"));
    EXPECT_EQ(TVexBasicStats(*v, nullptr, QString(), 0.0, 1, nullptr, 0).GetDistName(), QStringLiteral("von Mises"));
}

// A data set with angles, a subgrouping and a weighting variable.
class SampleDataSet : public ::testing::Test
{
protected:
    // Fills six cases: A holds 0 and 90, B holds 10 and 80, case 5 (350) has no subgroup and b
    // holds 100. The variables are added in the order angles, weights, group, and Pair() relies on
    // that order.
    void SetUp() override
    {
        angles = static_cast<TVexFloat *>(data.AddVariable(vtAngles, QStringLiteral("Dir"), -1, 0));
        weights = static_cast<TVexFloat *>(data.AddVariable(vtLinear, QStringLiteral("Len"), -1, 0));
        group = static_cast<TVexGroup *>(data.AddVariable(vtSubgroup, QStringLiteral("Site"), -1, 0));
        const double a[] = {0, 90, 10, 80, 350, 100};
        const double w[] = {1, 3, 2, 2, 1, 1};
        // Labels that differ only by case are different subgroups.
        group->Labels() = {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("b")};
        // Label indices count from 0, unlike cases; MissingInt leaves a case without a subgroup.
        const std::int32_t g[] = {0, 0, 1, 1, MissingInt, 2};
        for (int i = 1; i <= 6; ++i) {
            angles->SetRawValue(i, a[i - 1]);
            weights->SetRawValue(i, w[i - 1]);
            group->SetLabelIndex(i, g[i - 1]);
        }
    }
    // Points the angles at the second variable of the data set, the weights. Variable positions
    // count from 1, and a pair index of 0 takes the pairing away again.
    void Pair() { angles->SetPairIndex(2); }

    // The data set hands out the pointers below, and the fixture does not delete them. GoogleTest
    // builds a new fixture for each test, so changed cases and pairings do not carry over.
    TVex2Dat data;
    TVexFloat *angles = nullptr;
    TVexFloat *weights = nullptr;
    TVexGroup *group = nullptr;
};

TEST_F(SampleDataSet, SubgroupTakesCasesWithExactlyItsLabel)
{
    const TVexBasicStats a(*angles, group, QStringLiteral("A"), 0.0, 0, nullptr, 0);
    EXPECT_EQ(a.GetCount(), 2);
    EXPECT_ANGLE_NEAR(a.MeanAngle(), 45, 1e-12);
    EXPECT_EQ(a.GroupLabel(), QStringLiteral("A"));
    // If labels were matched without regard to case, the angle 100 of subgroup b would join in and
    // the count would be 3.
    const TVexBasicStats b(*angles, group, QStringLiteral("B"), 0.0, 0, nullptr, 0);
    EXPECT_EQ(b.GetCount(), 2);
    EXPECT_ANGLE_NEAR(b.MeanAngle(), 45, 1e-12);
    // The label for missing subgroups picks out the cases without a label index, here only case 5.
    const TVexBasicStats none(*angles, group, MissingSubgroupLabel(), 0.0, 0, nullptr, 0);
    EXPECT_EQ(none.GetCount(), 1);
    EXPECT_DOUBLE_EQ(none.GetAngle(1), 350);
    EXPECT_EQ(none.GroupLabel(), QStringLiteral("No group"));
    // No label: the whole variable.
    EXPECT_EQ(TVexBasicStats(*angles, group, QString(), 0.0, 0, nullptr, 0).GetCount(), 6);
}

TEST_F(SampleDataSet, WeightedMeanVector)
{
    Pair();
    const TVexBasicStats s(*angles, nullptr, QString(), 0.0, 0, nullptr, 0);
    // Sums of w cos and w sin over the six cases, by hand.
    double x = 0;
    double y = 0;
    const double a[] = {0, 90, 10, 80, 350, 100};
    const double w[] = {1, 3, 2, 2, 1, 1};
    for (int i = 0; i < 6; ++i) {
        // The sums come to about x = 4.128 and y = 6.128, a direction of about 56.0 degrees.
        x += w[i] * std::cos(a[i] * Pi / 180);
        y += w[i] * std::sin(a[i] * Pi / 180);
    }
    // The sums are divided by the number of cases, 6, and not by the total weight of 10. The
    // length can therefore exceed 1: here it is about 1.23.
    EXPECT_NEAR(s.WeightedR(), std::hypot(x / 6, y / 6), 1e-12);
    EXPECT_ANGLE_NEAR(s.WeightedMeanAngle(), std::atan2(y, x) * 180 / Pi, 1e-9);
    EXPECT_NEAR(s.WeightMean(), 10.0 / 6, 1e-12);
    EXPECT_EQ(s.WeightMax(), 3);
    // Dividing by the largest weight makes the length comparable between weight scales: 1.23 / 3
    // is about 0.41.
    EXPECT_NEAR(s.WeightedRScaled(), s.WeightedR() / 3, 1e-15);
    EXPECT_GT(s.EllipseX(), 0);
    EXPECT_GT(s.EllipseY(), 0);
}

TEST_F(SampleDataSet, WeightedVectorsGetHotellingsAndMooresTests)
{
    Pair();
    const TVexBasicStats s(*angles, nullptr, QString(), 0.0, 0, nullptr, 0);
    TVex2ndStats second(false);
    // Both variables must be added before Compute(), and the results are read only after it.
    second.AddVariables(*static_cast<TVexCircular *>(angles), *weights);
    second.Compute();
    ASSERT_EQ(second.N(), 6);
    // Compared exactly, as the same cases put through the same second-order computation should not
    // differ even by rounding.
    EXPECT_EQ(s.HotellingF(), second.HotellingF());
    EXPECT_EQ(s.HotellingP(), second.HotellingP());
    EXPECT_EQ(s.MooreR(), second.MooreR());
    EXPECT_EQ(s.MoorePText(), second.MoorePText());
    // Guards the comparison above, which two empty texts would also satisfy.
    EXPECT_FALSE(s.MoorePText().isEmpty());
}

TEST_F(SampleDataSet, WeightedPartWithoutPairIsNotComputed)
{
    const TVexBasicStats s(*angles, nullptr, QString(), 0.0, 0, nullptr, 0);
    EXPECT_EQ(s.Weights(), nullptr);
    EXPECT_EQ(s.WeightedMeanAngle(), NotComputedValue);
    EXPECT_EQ(s.WeightedR(), NotComputedValue);
    EXPECT_EQ(s.EllipseX(), NotComputedValue);
    // Moore's statistic stays at 0 and its text empty when there are no weights, unlike the other
    // weighted results, which take NotComputedValue. Code that looks for the marker will not find
    // it here.
    EXPECT_EQ(s.MooreR(), 0);
    EXPECT_EQ(s.MoorePText(), QString());
}

TEST_F(SampleDataSet, MissingWeightsCountAsOne)
{
    Pair();
    for (int i = 1; i <= 6; ++i)
        weights->SetMissing(i);
    const TVexBasicStats s(*angles, nullptr, QString(), 0.0, 0, nullptr, 0);
    // With a weight of 1 per case, the weighted sums reduce to the plain sums of cosines and
    // sines. The mean weight and the weighted mean vector are still reported as not computed,
    // since no weight is actually present.
    EXPECT_NEAR(double(s.SumWeightedX()), double(s.SumCos()), 1e-15);
    EXPECT_NEAR(double(s.SumWeightedY()), double(s.SumSin()), 1e-15);
    EXPECT_EQ(s.WeightMean(), NotComputedValue);
    EXPECT_EQ(s.WeightedR(), NotComputedValue);
    EXPECT_EQ(s.WeightedMeanAngle(), NotComputedValue);
}

TEST_F(SampleDataSet, WeightedRScaledNeedsNonzeroLargestWeight)
{
    Pair();
    // The largest weight is 0 because the others are negative. The weighted vector still has a
    // length, but dividing it by that maximum is impossible.
    const double w[] = {0, -3, -2, -2, -1, -1};
    for (int i = 1; i <= 6; ++i)
        weights->SetRawValue(i, w[i - 1]);
    const TVexBasicStats s(*angles, nullptr, QString(), 0.0, 0, nullptr, 0);
    EXPECT_EQ(s.WeightMax(), 0);
    EXPECT_GT(s.WeightedR(), 0);
    EXPECT_EQ(s.WeightedRScaled(), NotComputedValue);
}

TEST_F(SampleDataSet, WeightsTravelWithTheirCases)
{
    Pair();
    const TVexBasicStats s(*angles, group, QStringLiteral("A"), 0.0, 0, nullptr, 0);
    ASSERT_NE(s.Weights(), nullptr);
    ASSERT_EQ(s.Weights()->GetCount(), 2);
    // Subgroup A keeps cases 1 and 2, so its weights must be 1 and 3 in that order. Weights that
    // slipped against their angles would turn the mean, expected at about 71.6 degrees.
    EXPECT_EQ(s.Weights()->GetRawValue(1), 1);
    EXPECT_EQ(s.Weights()->GetRawValue(2), 3);
    // Directions 0 and 90 with weights 1 and 3.
    EXPECT_ANGLE_NEAR(s.WeightedMeanAngle(), std::atan2(3.0, 1.0) * 180 / Pi, 1e-9);
}

// A sample of every case reads the variable in place; cases to drop (missing
// or blank ones, those of other subgroups) or weights to carry along make it
// a copy of the cases that remain.
TEST_F(SampleDataSet, SampleOfEveryCaseReadsTheVariableInPlace)
{
    // The rows share one data set and run from top to bottom, so their changes add up. The row
    // with a missing case first takes back the pairing of the row before, and the last row
    // restores case 3 before it blanks case 6. Reordering the rows would change the expected
    // counts.
    const struct
    {
        const char *name;
        std::function<void()> change;
        const TVexVariable *subgrouping;
        QString label;
        bool inPlace;
        std::int32_t count;
    } cases[] = {
        {"every case", [] {}, nullptr, {}, true, 6},
        {"every case of a subgrouping", [] {}, group, {}, true, 6},
        {"one subgroup", [] {}, group, QStringLiteral("A"), false, 2},
        {"paired with weights", [&] { Pair(); }, nullptr, {}, false, 6},
        {"a missing case", [&] { angles->SetPairIndex(0); angles->SetMissing(3); }, nullptr, {}, false, 5},
        {"a blank case last", [&] { angles->SetRawValue(3, 10); angles->SetBlank(6); }, nullptr, {}, false, 5},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        c.change();
        const TVexBasicStats s(*angles, c.subgrouping, c.label, 0.0, 0, nullptr, 0);
        // Compares addresses: only a sample that reads the original variable has the same one.
        EXPECT_EQ(&s.SampleVar() == angles, c.inPlace);
        EXPECT_EQ(s.GetCount(), c.count);
        EXPECT_EQ(s.SampleVar().GetCount(), c.count);
        for (std::int32_t i = 1; i <= c.count; ++i)
            EXPECT_FALSE(s.SampleVar().IsMissingOrBlank(i)) << i;
    }
}

// Read in place or copied, a sample gives the same results to the last bit,
// for every circular kind: the same sums in the same order, the same group
// width (a weekday variable whose width was changed is analysed with the
// width of its kind, as its copy has it).
TEST(BasicStats, SampleReadInPlaceGivesTheResultsOfItsCopy)
{
    // The width of one weekday in degrees, about 51.43. The raw weekday values are the middles of
    // the classes: days / 2 is 25.71 for the first and 13 * days / 2 is 334.29 for the seventh.
    const double days = 360.0 / 7;
    const struct
    {
        const char *name;
        TVexVarType type;
        std::vector<double> raw;
        // The mark for the kind's own width has to be negative, because 0 is a width that one of
        // the rows sets.
        double groupWidth; // -1: the kind's own
    } cases[] = {
        {"angles", vtAngles, {10, 35.5, 80, 200, 355, 120, 47, 300, 15, 22}, -1},
        {"angles grouped", vtAngles, {45, 135, 45, 225, 315, 45, 135, 45, 45, 135, 225, 45}, 90},
        {"axes", vtAxial, {10, 35.5, 80, 170, 5, 120, 47, 100, 15, 22}, -1},
        {"proportions", vtCircProport, {10, 35.5, 80, 200, 355, 120, 47, 300, 15, 22}, -1},
        {"percentages", vtCircPercent, {10, 35.5, 80, 200, 355, 120, 47, 300, 15, 22}, -1},
        {"times", vtTime, {10, 35.5, 80, 200, 355, 120, 47, 300, 15, 22}, -1},
        {"weekdays", vtDayOfWeek, {days / 2, 3 * days / 2, days / 2, 5 * days / 2, 13 * days / 2, days / 2,
                                   3 * days / 2, 9 * days / 2, days / 2, 3 * days / 2}, -1},
        {"weekdays of another width", vtDayOfWeek, {days / 2, 3 * days / 2, days / 2, 5 * days / 2, 13 * days / 2,
                                                     days / 2, 3 * days / 2, 9 * days / 2, days / 2, 3 * days / 2}, 0},
        {"months", vtMonthOfYear, {15, 45, 15, 75, 345, 15, 45, 195, 15, 45}, -1},
        {"weeks", vtWeekOfYear, {1, 5, 20, 33, 52, 12, 8, 40, 2, 3}, -1},
        {"days of the year", vtDayOfYear, {1, 45, 120, 200, 365, 300, 17, 250, 3, 9}, -1},
        {"compass points", vtCompass, {0, 22.5, 45, 90, 180, 270, 337.5, 112.5, 0, 22.5}, -1},
        {"lunar dates", vtLunar, {45000, 45003.5, 45010, 45017, 45021, 45025, 45030, 45100, 45002, 45001}, -1},
    };
    TStatOptions options = Everything();
    options.Conc = true;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The same cases, and once more with a missing case after them,
        // which the sample leaves out of a copy.
        std::unique_ptr<TVexCircular> made[2];
        // The first variable can be read in place. The second has the same values plus one missing
        // case, which forces a copy.
        for (int k = 0; k < 2; ++k) {
            // The factory's result is taken over as a circular variable. The cast gives null for
            // any other kind, and the assertion below then stops the test.
            made[k].reset(dynamic_cast<TVexCircular *>(CreateVariable(c.type).release()));
            ASSERT_NE(made[k], nullptr);
            for (std::size_t i = 0; i < c.raw.size(); ++i)
                made[k]->SetRawValue(std::int32_t(i + 1), c.raw[i]);
            // The missing case comes after the last value, so dropping it leaves the others in
            // their places and the sums are formed in the same order.
            if (k == 1)
                made[k]->SetMissing(std::int32_t(c.raw.size() + 1));
            if (c.groupWidth >= 0)
                made[k]->SetGroupWidth(c.groupWidth);
        }
        const TVexBasicStats whole(*made[0], nullptr, QString(), 90.0, 1, &options, 0);
        const TVexBasicStats copied(*made[1], nullptr, QString(), 90.0, 1, &options, 0);
        // Confirms that the second sample really is a copy; otherwise the comparison below would
        // not test what it is meant to.
        EXPECT_NE(&copied.SampleVar(), made[1].get());
        ASSERT_EQ(whole.GetCount(), copied.GetCount());
        EXPECT_EQ(whole.IsGrouped(), copied.IsGrouped());
        EXPECT_EQ(whole.SampleVar().GetGroupWidth(), copied.SampleVar().GetGroupWidth());
        const std::pair<const char *, double (TVexBasicStats::*)() const> results[] = {
            {"mean", &TVexBasicStats::MeanAngle},         {"R", &TVexBasicStats::R},
            {"kappa", &TVexBasicStats::Kappa},            {"variance", &TVexBasicStats::CircVariance},
            {"deviation", &TVexBasicStats::CircStdDev},   {"error", &TVexBasicStats::StdError},
            {"interval", &TVexBasicStats::ConfInt95},     {"median", &TVexBasicStats::MedianAngle},
            {"Rayleigh z", &TVexBasicStats::RayleighZ},   {"Rayleigh p", &TVexBasicStats::RayleighP},
            {"V test", &TVexBasicStats::VTestU},          {"Rao", &TVexBasicStats::RaoU},
            {"Watson", &TVexBasicStats::WatsonU2},        {"Kuiper", &TVexBasicStats::KuiperV},
            {"chi-square", &TVexBasicStats::ChiSquare},
        };
        // Exact equality is intended: a tolerance would hide sums formed in another order or
        // another group width.
        for (const auto &[name, result] : results)
            EXPECT_EQ((whole.*result)(), (copied.*result)()) << name;
        EXPECT_EQ(whole.SumCos(), copied.SumCos());
        EXPECT_EQ(whole.SumSin(), copied.SumSin());
        for (std::int32_t i = 1; i <= whole.GetCount(); ++i)
            EXPECT_EQ(whole.GetAngle(i), copied.GetAngle(i)) << i;
    }
}

TEST(BasicStats, MedianSearchYieldsAndCanBeCancelled)
{
    TScriptedHost host;
    std::vector<double> angles;
    // Spreads 10000 angles over 0 to 60 degrees, enough work for the median search to process
    // events on its way.
    for (int i = 0; i < 10000; ++i)
        angles.push_back(std::fmod(i * 0.7, 60.0));
    const auto v = MakeAngles(angles);
    // The counter may not start at 0, so only its increase during the construction is tested.
    const int before = host.ui().processEventsCount();
    // Without options, the last argument of 1 asks for the median, which the search below depends
    // on.
    const TVexBasicStats s(*v, nullptr, QString(), 0.0, 0, nullptr, 1);
    EXPECT_GT(host.ui().processEventsCount(), before);

    // The request to stop is raised from within event processing, as a user's would be. The search
    // has to notice it afterwards and leave the constructor with SilentAbort, so no half-computed
    // object remains.
    host.ui().onProcessEvents = [&] { host.status().SetAbortRequested(true); };
    EXPECT_THROW(TVexBasicStats(*v, nullptr, QString(), 0.0, 0, nullptr, 1), SilentAbort);
}

} // namespace

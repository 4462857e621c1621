#include "base/MissingMarkers.h"
#include "distributions/VonMises.h"
#include "scatter/DRVUniformChart.h"
#include "scatter/QuantilePlot.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

// The plotted points of the distribution and quantile-quantile plots. The
// expected values come from tests/oracle/quantile_plots.R (R 4.2.2, package
// circular 0.4.95), whose output is tests/oracle/quantile_plots.txt.
namespace {

// The sample of the oracle (degrees), in case order.
const TDRVDynArrayDouble Sample = {80, 345.4, 12, 160, 47, 300, 35, 250, 110, 200};

void SetSample(TDRVUniformChart &chart, const TDRVDynArrayInt &groups = {})
{
    chart.SetData({}, Sample, {}, groups, nullptr, static_cast<int>(Sample.size()), -1);
}

void ExpectValues(const TDRVDynArrayDouble &actual, const std::vector<double> &expected, double tolerance)
{
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR(actual[i], expected[i], tolerance) << "point " << i;
}

} // namespace

TEST(QuantilePlotTest, UniformPlotIsRankPositionAgainstSortedFraction)
{
    TDRVUniformChart chart;
    chart.SetQuantileKind(TDRVUniformChart::UniformKind);
    SetSample(chart);
    // quantile_plots.txt: uniformX = (1:n)/(n+1), uniformY = sort(x)/360.
    ExpectValues(chart.XData(),
                 {0.090909090909090912, 0.18181818181818182, 0.27272727272727271, 0.36363636363636365,
                  0.45454545454545453, 0.54545454545454541, 0.63636363636363635, 0.72727272727272729,
                  0.81818181818181823, 0.90909090909090906},
                 1e-15);
    ExpectValues(chart.YData(),
                 {0.033333333333333333, 0.097222222222222224, 0.13055555555555556, 0.22222222222222221,
                  0.30555555555555558, 0.44444444444444442, 0.55555555555555558, 0.69444444444444442,
                  0.83333333333333337, 0.95944444444444443},
                 1e-15);
    EXPECT_EQ(chart.PlotCount(), 10);
    EXPECT_EQ(chart.SampleValues(), Sample);
    EXPECT_DOUBLE_EQ(chart.DataYMax(), 0.95944444444444443);
}

// Each point keeps the subgroup of the case it came from, not of the case
// that stood at its rank.
TEST(QuantilePlotTest, SortedSampleCarriesItsGroupIndices)
{
    // Group of each case = its case number (1-based), so the plotted order of
    // the groups is R's order(x): uniformOrder and vonMisesOrder.
    TDRVDynArrayInt caseNumbers;
    for (int i = 1; i <= 10; ++i)
        caseNumbers.push_back(i);
    struct Row
    {
        const char *name;
        std::uint8_t kind;
        TDRVDynArrayInt order;
    };
    const Row rows[] = {
        {"uniform", TDRVUniformChart::UniformKind, {3, 7, 5, 1, 9, 4, 10, 8, 6, 2}},
        {"von Mises", TDRVUniformChart::VonMisesKind, {8, 6, 2, 3, 7, 5, 1, 9, 4, 10}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        TDRVUniformChart chart;
        chart.SetQuantileKind(row.kind);
        chart.SetKappa(2);
        chart.SetMeanDirection(34.8);
        SetSample(chart, caseNumbers);
        EXPECT_EQ(chart.GroupIndex(), row.order);
        // Extension points take the groups of the points they repeat.
        chart.SetExtendedAxes(true);
        chart.ComputeQuantiles();
        TDRVDynArrayInt extended = row.order;
        extended.insert(extended.end(), {row.order[0], row.order[1], row.order[9], row.order[8]});
        EXPECT_EQ(chart.GroupIndex(), extended);
    }
}

TEST(QuantilePlotTest, VonMisesPlotAgainstQvonmises)
{
    TDRVUniformChart chart;
    chart.SetQuantileKind(TDRVUniformChart::VonMisesKind);
    chart.SetKappa(2);
    chart.SetMeanDirection(34.8);
    SetSample(chart);
    // quantile_plots.txt: vonMisesX = sin((qvonmises(i/11, mu = pi, kappa = 2) - pi)/2);
    // R's quantiles hold to about 1e-13 (its tol), ours to 1e-12 in probability.
    ExpectValues(chart.XData(),
                 {-0.52419682388500777, -0.35364063823087877, -0.23444765529301664, -0.13497743487108382,
                  -0.044155107860809228, 0.04415510786080945, 0.13497743487108405, 0.23444765529301664,
                  0.35364063823086961, 0.52419682388519329},
                 1e-9);
    // vonMisesY = sort(sin(d/2)), d = x - 34.8 taken into -180..180 degrees.
    ExpectValues(chart.YData(),
                 {-0.95319066779294703, -0.73609708711973432, -0.41786707380107702, -0.19765734037912625,
                  0.0017453283658982095, 0.1062640713362331, 0.3842953226598036, 0.6101451639012675,
                  0.88781538513640124, 0.99167116238309039},
                 1e-14);
}

// The quantiles invert the program's own distribution function: their
// probabilities lie within 1e-9 of i / (n + 1), for a wide and a narrow
// distribution and a sample large enough to step through the tails.
TEST(QuantilePlotTest, VonMisesQuantilesInvertTheDistribution)
{
    for (const double kappa : {0.01, 2.0, 50.0, 700.0}) {
        SCOPED_TRACE(kappa);
        const int n = 2000;
        const std::vector<double> q = VonMisesPlotQuantiles(n, std::numbers::pi, kappa);
        ASSERT_EQ(q.size(), static_cast<std::size_t>(n));
        for (int i = 1; i <= n; i += 37) {
            const double p = static_cast<double>(i) / (n + 1);
            EXPECT_NEAR(VonMisesIntervalProb(q[static_cast<std::size_t>(i - 1)], std::numbers::pi, kappa), p, 1e-9)
                << "i = " << i;
        }
        for (std::size_t i = 1; i < q.size(); ++i)
            ASSERT_LT(q[i - 1], q[i]);
    }
    // quantile_plots.txt: vonMises50X (n = 5, kappa = 50).
    const std::vector<double> q = VonMisesPlotQuantiles(5, std::numbers::pi, 50);
    const double expected[] = {-0.068580431399810016, -0.030534073390464891, 0, 0.030534073390464891,
                               0.068580431400673075};
    for (int i = 0; i < 5; ++i)
        EXPECT_NEAR(std::sin((q[static_cast<std::size_t>(i)] - std::numbers::pi) / 2), expected[i], 1e-9);
}

// Large plots step from quantile to quantile along the density's integral
// and meet the series every 256 quantiles: the probabilities stay within
// 1e-9 of i / (n + 1), across the whole range of concentrations, and rise.
TEST(QuantilePlotTest, SteppedQuantilesOfLargePlotsInvertTheDistribution)
{
    for (const double kappa : {0.01, 2.0, 50.0, 700.0, 5000.0}) {
        SCOPED_TRACE(kappa);
        const int n = 30000;
        const std::vector<double> q = VonMisesPlotQuantiles(n, std::numbers::pi, kappa);
        ASSERT_EQ(q.size(), static_cast<std::size_t>(n));
        for (int i = 1; i <= n; i += 97) {
            const double p = static_cast<double>(i) / (n + 1);
            EXPECT_NEAR(VonMisesIntervalProb(q[static_cast<std::size_t>(i - 1)], std::numbers::pi, kappa), p, 1e-9)
                << "i = " << i;
        }
        for (std::size_t i = 1; i < q.size(); ++i)
            ASSERT_LT(q[i - 1], q[i]) << "i = " << i;
    }
}

// A long computation reports its progress, and a callback that raises (the
// user's Cancel) stops it.
TEST(QuantilePlotTest, LongQuantileComputationsReportProgressAndCanStop)
{
    std::vector<int> heard;
    const std::vector<double> q =
        VonMisesPlotQuantiles(140000, std::numbers::pi, 3.0, [&](int done) { heard.push_back(done); });
    EXPECT_EQ(q.size(), 140000u);
    EXPECT_EQ(heard, (std::vector<int>{65536, 131072}));
    struct TStop
    {
    };
    EXPECT_THROW(VonMisesPlotQuantiles(140000, std::numbers::pi, 3.0, [](int) { throw TStop{}; }), TStop);
}

// A concentration that could not be estimated (-999) or is out of range has
// no von Mises distribution to plot against: no points.
TEST(QuantilePlotTest, VonMisesPlotWithoutConcentrationHasNoPoints)
{
    for (const double kappa : {-999.0, 0.0, std::nan(""), 1e6}) {
        SCOPED_TRACE(kappa);
        TDRVUniformChart chart;
        chart.SetQuantileKind(TDRVUniformChart::VonMisesKind);
        chart.SetKappa(kappa);
        SetSample(chart);
        EXPECT_TRUE(chart.XData().empty());
        EXPECT_TRUE(chart.YData().empty());
        EXPECT_EQ(chart.PlotCount(), 0);
    }
}

// The plotting position about a centre takes the difference into
// -180..180 before halving it: 345.4 about a median of 34.8 lies 49.4
// degrees before it and plots below 0.
TEST(QuantilePlotTest, HalfAngleSineTakesDifferenceOntoCircleFirst)
{
    struct Row
    {
        double angle;
        double centre;
        double expected; // quantile_plots.txt
    };
    const Row rows[] = {
        {345.4, 34.8, -0.41786707380107702}, // halfSine345.4about34.8
        {10, 350, 0.17364817766693033},      // halfSine10about350
        {190, 10, -1},                       // halfSine190about10
        {34.8, 34.8, 0},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.angle);
        EXPECT_NEAR(HalfAngleSine(row.angle, row.centre), row.expected, 1e-15);
    }
}

TEST(QuantilePlotTest, TwoSamplesPairedByRank)
{
    struct Row
    {
        const char *name;
        TDRVDynArrayDouble first;
        TDRVDynArrayDouble second;
        std::vector<double> expectedX;
        std::vector<double> expectedY;
    };
    TDRVDynArrayDouble ten;
    TDRVDynArrayDouble twenty;
    for (int i = 10; i >= 1; --i)
        ten.push_back(i / 20.0);
    for (int i = 1; i <= 20; ++i)
        twenty.push_back(-i / 25.0);
    std::vector<double> tenSorted;
    for (int i = 1; i <= 10; ++i)
        tenSorted.push_back(i / 20.0);
    TDRVDynArrayDouble seven = {0.7, 0.1, 0.5, 0.3, 0.6, 0.2, 0.4};
    const Row rows[] = {
        // quantile_plots.txt: qqEqualX, qqEqualY (R's qqplot of equal sizes).
        {"equal sizes",
         {0.3, -0.2, 0.5, 0.1, -0.4, 0.25},
         {-0.1, 0.45, 0.05, -0.35, 0.2, 0.6},
         {-0.40000000000000002, -0.20000000000000001, 0.10000000000000001, 0.25, 0.29999999999999999, 0.5},
         {-0.34999999999999998, -0.10000000000000001, 0.050000000000000003, 0.20000000000000001,
          0.45000000000000001, 0.59999999999999998}},
        // qq10vs20Index 2 4 ... 20, qq10vs20Y: the even elements of the sorted second sample.
        {"ten against twenty",
         ten,
         twenty,
         tenSorted,
         {-0.76000000000000001, -0.68000000000000005, -0.59999999999999998, -0.52000000000000002, -0.44,
          -0.35999999999999999, -0.28000000000000003, -0.20000000000000001, -0.12, -0.040000000000000001}},
        // qq7vs3Index 2 4 6: elements 2, 4, 6 of the sorted first sample.
        {"seven against three", seven, {0.9, -0.9, 0}, {0.2, 0.4, 0.6}, {-0.9, 0, 0.9}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        TDRVUniformChart chart;
        chart.SetQuantileKind(TDRVUniformChart::TwoSampleKind);
        const int n = static_cast<int>(std::min(row.first.size(), row.second.size()));
        chart.SetData(row.first, row.second, {}, TDRVDynArrayInt(std::max(row.first.size(), row.second.size()), 0),
                      nullptr, n, -1);
        ExpectValues(chart.XData(), row.expectedX, 1e-15);
        ExpectValues(chart.YData(), row.expectedY, 1e-15);
        EXPECT_EQ(chart.GroupIndex().size(), static_cast<std::size_t>(n));
        // Computing again (the graph editor does after reloading) changes nothing.
        chart.ComputeQuantiles();
        ExpectValues(chart.XData(), row.expectedX, 1e-15);
        ExpectValues(chart.YData(), row.expectedY, 1e-15);
    }
}

// An extended uniform plot of 10 values has 14 points: the two smallest
// again above 1 and the two largest again below 0.
TEST(QuantilePlotTest, ExtendedUniformPlotRepeatsAFifthAtEachEnd)
{
    TDRVUniformChart chart;
    chart.SetQuantileKind(TDRVUniformChart::UniformKind);
    chart.SetExtendedAxes(true);
    SetSample(chart);
    ASSERT_EQ(chart.XData().size(), 14u);
    EXPECT_EQ(chart.PlotCount(), 14);
    const TDRVDynArrayDouble &x = chart.XData();
    const TDRVDynArrayDouble &y = chart.YData();
    // From uniformX and uniformY of quantile_plots.txt, moved by +1 and -1.
    const double expectedX[] = {1.0909090909090909, 1.1818181818181819, -0.090909090909090939, -0.18181818181818177};
    const double expectedY[] = {1.0333333333333333, 1.0972222222222223, -0.040555555555555567, -0.16666666666666663};
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(x[static_cast<std::size_t>(10 + i)], expectedX[i], 1e-15) << i;
        EXPECT_NEAR(y[static_cast<std::size_t>(10 + i)], expectedY[i], 1e-15) << i;
    }
    EXPECT_NEAR(chart.DataXMin(), -0.18181818181818177, 1e-15);
    EXPECT_NEAR(chart.DataYMax(), 1.0972222222222223, 1e-15);
    // Computing again starts from the sample, not from the extended points.
    chart.ComputeQuantiles();
    EXPECT_EQ(chart.XData().size(), 14u);
}

/*
 * Checks the builders that turn samples and plot options into Q-Q, distribution and scatter plot
 * pages. Each test adds variables to the fixture's data set, wraps them in statistics where the
 * builder takes samples, and passes them with the options to a stub sink that keeps charts and
 * captions in memory. The page number returned leads to the chart, which is cast to its concrete
 * type so that its state can be read. Input that cannot be plotted is checked by what it leaves
 * behind: an exception or -1, and no page.
 */
#include "builders/ScatterBuilders.h"

#include "basic/VexBasicStats.h"
#include "builders/GraphPageSink.h"
#include "scatter/DRVUniformChart.h"
#include "scatter/VexScatterChart.h"
#include "secondorder/SubgroupCases.h"
#include "variables/VarTypes.h"

#include "SelectionTestData.h"
#include "StubPageSink.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using PagesStub = TStubPageSink;

// GoogleTest makes a new fixture for each test, so the sink starts without pages and the first
// page added is number 0.
class ScatterBuildersTest : public SelectionDataTest
{
protected:
    // Adds a variable with one case per value. Cases are numbered from 1 and the vector from 0,
    // hence i + 1 when storing.
    TVexVariable *Angles(const QString &Name, const std::vector<double> &Values, int Type = vtAngles)
    {
        TVexVariable *v = ds.AddVariable(Type, Name, -1, std::int32_t(Values.size()));
        for (std::size_t i = 0; i < Values.size(); ++i)
            v->SetAsFloat(std::int32_t(i + 1), Values[i]);
        return v;
    }
    // V is dereferenced at once and must not be null. No subgroup variable is passed; a test that
    // needs one builds its statistics directly.
    std::unique_ptr<TVexBasicStats> Stats(const TVexVariable *V)
    {
        // ForceMedian: the Q-Q plot needs each sample's median.
        return std::make_unique<TVexBasicStats>(*V, nullptr, QString(), 0, 0, nullptr, 1);
    }

    PagesStub sink;
};

std::vector<double> Spread(int n, double first, double step)
{
    std::vector<double> v;
    for (int i = 0; i < n; ++i)
        v.push_back(first + i * step);
    return v;
}

} // namespace

TEST_F(ScatterBuildersTest, QQPlotOfThirtyAndTwentyFiveTakesTwentyFivePoints)
{
    const auto a = Stats(Angles(QStringLiteral("North"), Spread(30, 11, 3.1)));
    const auto b = Stats(Angles(QStringLiteral("South"), Spread(25, 201, 2.3)));
    TScatterGraphOptions o;
    o.GraphType = 1;
    const int page = AddQQPlot(sink, *a, *b, o, formats, &ds);
    // The lines below index pages[0], so a failure here has to end the test.
    ASSERT_EQ(page, 0);
    const auto *chart = dynamic_cast<TDRVUniformChart *>(sink.pages[0].get());
    ASSERT_NE(chart, nullptr);
    // The smaller sample sets the number of points: 30 against 25 gives 25.
    EXPECT_EQ(chart->SampleSize(), 25);
    EXPECT_EQ(chart->QuantileKind(), TDRVUniformChart::TwoSampleKind);
    EXPECT_EQ(sink.captions[0], QStringLiteral("North, South"));
    EXPECT_EQ(chart->Title(), QStringLiteral("Q-Q Plot"));
    EXPECT_EQ(chart->XAxisTitle(), QStringLiteral("North"));
}

TEST_F(ScatterBuildersTest, QQPlotOfASampleWithoutMedianIsRefusedWithoutPage)
{
    // Four angles a quarter circle apart: every one is a median candidate.
    const auto tied = Stats(Angles(QStringLiteral("Tied"), {0, 90, 180, 270}));
    const auto b = Stats(Angles(QStringLiteral("South"), Spread(25, 201, 2.3)));
    // Confirms the precondition: -999 is what MedianAngle gives for these tied candidates, and it
    // is the state the builder has to refuse.
    ASSERT_EQ(tied->MedianAngle(), -999);
    TScatterGraphOptions o;
    o.GraphType = 1;
    EXPECT_ANY_THROW(AddQQPlot(sink, *tied, *b, o, formats, &ds));
    EXPECT_TRUE(sink.pages.empty());
    // The stub opens the group when a page is added and closes it only in RemoveEmptyGroup. This
    // therefore holds if the builder refuses before adding a page, or if it removes both the page
    // and the group.
    EXPECT_FALSE(sink.groupOpen);
    const QStringList shown = host.ui().messageTexts();
    // Calling last() on an empty list is not allowed, so the test stops here if no message was
    // shown.
    ASSERT_FALSE(shown.isEmpty());
    EXPECT_TRUE(shown.last().contains(QStringLiteral("Tied")));
}

TEST_F(ScatterBuildersTest, VonMisesPlotOfAnAxialSampleUsesTheDoubledMean)
{
    // Axes 30 and 50: doubled 60 and 100, mean 80, as an axis 40.
    const auto s = Stats(Angles(QStringLiteral("Cracks"), {30, 50, 35, 45}, vtAxial));
    // The statistics report the mean as an axis, 40, while the chart below must hold it on the
    // doubled scale, 80. The other two axes, 35 and 45, double to 70 and 90 and leave that mean
    // unchanged.
    ASSERT_NEAR(s->MeanAngle(), 40, 1e-9);
    TDistGraphOptions o;
    o.DistType = 1;
    const int page = AddDistributionPlot(sink, *s, o, formats, &ds);
    ASSERT_EQ(page, 0);
    const auto *chart = dynamic_cast<TDRVUniformChart *>(sink.pages[0].get());
    EXPECT_NEAR(chart->MeanDirection(), 80, 1e-9);
    EXPECT_EQ(chart->XAxisTitle(), QStringLiteral("Von Mises Quantiles"));
    EXPECT_EQ(chart->YAxisTitle(), QStringLiteral("Sample Quantiles"));
    EXPECT_EQ(sink.captions[0], QStringLiteral("Cracks"));
}

TEST_F(ScatterBuildersTest, ScatterplotOfDaysAgainstValues)
{
    TVexVariable *day = ds.AddVariable(vtDayOfYear, QStringLiteral("Day"), -1, 4);
    TVexVariable *depth = ds.AddVariable(vtLinear, QStringLiteral("Depth"), -1, 4);
    for (int i = 1; i <= 4; ++i) {
        day->SetAsString(i, QString::number(10 * i));
        depth->SetAsFloat(i, i);
    }
    // A case missing in one variable must drop out of both: day 30 goes along with depth 3, which
    // leaves three X values and the depths 1, 2, 4.
    depth->SetMissing(3);
    TScatterGraphOptions o;
    const int page = AddScatterPlot(sink, *day, *depth, QString(), o, formats, &ds);
    ASSERT_EQ(page, 0);
    const auto *chart = dynamic_cast<TVexScatterChart *>(sink.pages[0].get());
    EXPECT_EQ(chart->XData().size(), 3u);
    EXPECT_EQ(chart->YData(), (std::vector<double>{1, 2, 4}));
    EXPECT_EQ(chart->Title(), QStringLiteral("Scatterplot"));
    // The ampersand is doubled because a single one marks a shortcut key in Qt captions.
    EXPECT_EQ(sink.captions[0], QStringLiteral("Day && Depth"));
    EXPECT_EQ(chart->YAxisTitle(), QStringLiteral("Depth"));
    EXPECT_EQ(chart->XAxisTitle(), QStringLiteral("DOY"));
}

// Case 1 is missing and case 2 is blank in the second variable, so no complete pair remains
// although the first variable has both values. The builder reports this with -1 and does not
// throw.
TEST_F(ScatterBuildersTest, ScatterplotWithoutUsableCaseLeavesNoPage)
{
    TVexVariable *x = Angles(QStringLiteral("A"), {10, 20});
    TVexVariable *y = ds.AddVariable(vtLinear, QStringLiteral("B"), -1, 2);
    y->SetMissing(1);
    y->SetBlank(2);
    TScatterGraphOptions o;
    EXPECT_EQ(AddScatterPlot(sink, *x, *y, QString(), o, formats, &ds), -1);
    EXPECT_TRUE(sink.pages.empty());
}

// A Q-Q plot of all subgroups pairs the samples by rank; each point keeps the
// subgroup of the first sample's case it was made from, however the cases lie
// in the data set. First sample in case order: 100 B, 10 A, 50 (no subgroup),
// 30 A, 70 B, so sorted A, A, No group, B, B.
TEST_F(ScatterBuildersTest, QQPointOfAllSubgroupsTakesItsFirstSampleCasesSubgroup)
{
    TVexVariable *wind = Angles(QStringLiteral("Wind"), {100, 10, 50, 30, 70});
    TVexVariable *season = ds.AddVariable(vtSubgroup, QStringLiteral("Season"), -1, 5);
    const char *labels[5] = {"B", "A", nullptr, "A", "B"};
    for (int i = 1; i <= 5; ++i) {
        // A null label stands for a case without a subgroup, which the plot is expected to list as
        // "No group".
        if (labels[i - 1] == nullptr)
            season->SetMissing(i);
        else
            season->SetAsString(i, QString::fromLatin1(labels[i - 1]));
    }
    const TVexBasicStats first(*wind, season, QString(), 0, 0, nullptr, 1);
    struct Case
    {
        std::vector<double> Second;
        QStringList Groups; // of the plotted points, in plotted order
    };
    // Five against five pairs in order; five against three takes the first
    // sample's elements trunc((k - 0.5) 5 / 3) + 1 = 1, 3, 5.
    const Case cases[] = {
        {{200, 210, 220, 230, 240}, {"A", "A", "No group", "B", "B"}},
        {{200, 210, 220}, {"A", "No group", "B"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Second.size());
        const auto second = Stats(Angles(QStringLiteral("Gust"), c.Second));
        TScatterGraphOptions o;
        o.GraphType = 1;
        o.SubgrSinglePlot = true;
        const int page = AddQQPlot(sink, first, *second, o, formats, &ds);
        // Both passes add to the same sink, so the page number grows and the chart must be looked
        // up by the number returned, not as page 0.
        ASSERT_GE(page, 0);
        const auto *chart = dynamic_cast<TDRVUniformChart *>(sink.pages[std::size_t(page)].get());
        ASSERT_NE(chart, nullptr);
        ASSERT_EQ(chart->GroupIndex().size(), std::size_t(c.Groups.size()));
        QStringList shown;
        // Compares names, not indices, so the test does not depend on the order in which the chart
        // numbers its groups. An index without a name gives an empty string and shows up as a
        // mismatch.
        for (const std::int32_t g : chart->GroupIndex())
            shown.append(chart->GroupNames().value(g));
        EXPECT_EQ(shown, c.Groups);
    }

    // Without one plot of all subgroups every point is in the one group.
    TScatterGraphOptions o;
    o.GraphType = 1;
    const auto second = Stats(Angles(QStringLiteral("Gust"), {200, 210, 220}));
    const int page = AddQQPlot(sink, first, *second, o, formats, &ds);
    ASSERT_GE(page, 0);
    const auto *chart = dynamic_cast<TDRVUniformChart *>(sink.pages[std::size_t(page)].get());
    // Three points, as in the smaller sample, all with index 0 and no group names, although the
    // first sample still carries its subgroup variable.
    EXPECT_EQ(chart->GroupIndex(), (TDRVDynArrayInt{0, 0, 0}));
    EXPECT_TRUE(chart->GroupNames().isEmpty());
}

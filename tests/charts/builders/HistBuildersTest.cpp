/*
 * Checks that graph builders turn a sample into a chart page with the right data, subgroups,
 * captions and weights, and that a refused graph leaves nothing behind. The fixture fills a data
 * set, Sample wraps it in statistics, a builder hands the chart to a sink, and the tests read the
 * chart back from there. A builder returns the page's index, returns -1 for an empty sample, and
 * throws where the classes cannot be formed. The sink's page list and its groupOpen and edited
 * flags show whether a refusal left traces. The last test swaps the stub for the real page store
 * and sends its pages through a write and a read.
 */
#include "builders/GraphPagesSink.h"
#include "builders/HistBuilders.h"
#include "builders/TwoVarBuilders.h"
#include "builders/ScatterBuilders.h"
#include "scatter/DRVUniformChart.h"

#include "base/MissingMarkers.h"

#include "basic/VexBasicStats.h"
#include "graphs/GraphPages.h"
#include "graphs/GraphsState.h"
#include "hist/VexHistChart.h"
#include "secondorder/SubgroupCases.h"
#include "variables/VarTypes.h"
#include "base/VexExceptions.h"
#include "variables/VexFloat.h"
#include "variables/VexCircular.h"

#include "AllocationWatch.h"
#include "SelectionTestData.h"
#include "StubPageSink.h"

#include <QBuffer>

#include <gtest/gtest.h>

#include <functional>
#include <iterator>
#include <memory>
#include <vector>

namespace {

using StubSink = TStubPageSink;

// Nine cases: angles in subgroups A, B, C, with missing and blank subgroup
// cells (the cells of tests/oracle/graph_builders.py, "subgroups").
class HistBuildersTest : public SelectionDataTest
{
protected:
    // Cases count from 1 and the arrays from 0, hence the i - 1. A null cell becomes a missing
    // subgroup (cases 3 and 7) and an empty string a blank one (cases 5 and 8). The two are stored
    // differently, so the tests can show that both end up in "No group".
    HistBuildersTest()
    {
        wind = ds.AddVariable(vtAngles, QStringLiteral("Wind"), -1, 9);
        season = ds.AddVariable(vtSubgroup, QStringLiteral("Season"), -1, 9);
        const double angles[9] = {10, 40, 100, 130, 200, 220, 300, 330, 350};
        const char *cells[9] = {"A", "B", nullptr, "C", "", "A", nullptr, "", "B"};
        for (int i = 1; i <= 9; ++i) {
            wind->SetAsFloat(i, angles[i - 1]);
            if (cells[i - 1] == nullptr)
                season->SetMissing(i);
            else if (*cells[i - 1] == '\0')
                season->SetBlank(i);
            else
                season->SetAsString(i, QString::fromUtf8(cells[i - 1]));
        }
    }

    // An empty Label takes the whole sample, while a subgroup's label limits it to that subgroup's
    // cases. With Grouped false no subgroup variable is passed at all, which the two-variable
    // graphs need because their groups come from the second variable.
    std::unique_ptr<TVexBasicStats> Sample(const QString &Label, bool Grouped = true)
    {
        return std::make_unique<TVexBasicStats>(*wind, Grouped ? season : nullptr, Label, 0, 0, nullptr, 0);
    }

    TVexVariable *wind = nullptr;
    TVexVariable *season = nullptr;
    // GoogleTest builds a new fixture for each test, so the sink starts empty and the first page
    // made has index 0.
    StubSink sink;
};

} // namespace

TEST_F(HistBuildersTest, StackedRoseOfAllSubgroupsHasNoGroupLast)
{
    const auto stats = Sample(QString());
    THistGraphOptions o;
    o.Kind = htStackRose;
    o.NumBars = 4;
    const int page = AddHistogram(sink, *stats, o, THistDialogKind::Hist, formats, &ds);
    ASSERT_EQ(page, 0);
    const TVexHistChart *chart = sink.Hist(page);
    // The names are in index order, so GroupIndex() holds positions in this list, one per case:
    // case 4 is "C" and gets 2, while cases 3, 5, 7 and 8 get 3.
    EXPECT_EQ(chart->GroupNames(), (QStringList{"A", "B", "C", "No group"}));
    // Expected: tests/oracle/graph_builders.py, "subgroups": blanks join the missing.
    EXPECT_EQ(chart->GroupIndex(), (std::vector<std::int32_t>{0, 1, 3, 2, 3, 0, 3, 3, 1}));
    // The outer index is the group and the inner one the class. Both happen to be 4 here, four
    // groups and four bars, so the size alone does not tell them apart.
    ASSERT_EQ(chart->FreqTable().size(), 4u);
    // 90-degree classes: No group holds 100 (class 1), 200 (2), 300 and 330 (3).
    EXPECT_EQ(chart->FreqTable()[3], (std::vector<double>{0, 1, 1, 2}));
    EXPECT_EQ(chart->LegendTitle(), QStringLiteral("Season"));

    // Expected: tests/oracle/graph_builders.py, "subgroup means" (Zar 2010,
    // section 27.4, second-order mean of the group mean vectors).
    const TSubStatsList &sub = chart->SubStats();
    ASSERT_EQ(sub.Count(), 4);
    // A holds 10 and 220, which lie 150 degrees apart across north: their mean is 220 + 75 = 295
    // and r is cos 75 = 0.2588. B holds 40 and 350, 50 degrees apart, giving 15 and cos 25 =
    // 0.9063. C has the single angle 130, so r is 1.
    const double means[4] = {295.0, 15.0, 130.0, 289.258378245040};
    const double rs[4] = {0.258819045103, 0.906307787037, 1.0, 0.191527154828};
    for (int g = 0; g < 4; ++g) {
        SCOPED_TRACE(g);
        // Items counts from 1, unlike the group indexes of the chart, so group g is found at g +
        // 1.
        EXPECT_NEAR(sub.Items(g + 1).MeanAngle, means[g], 1e-9);
        EXPECT_NEAR(sub.Items(g + 1).R, rs[g], 1e-11);
    }
    EXPECT_EQ(sub.Items(4).Label, QStringLiteral("No group"));
    // Each group's mean vector counts once, whatever its number of cases, and "No group" counts
    // like the others. The four vectors add up to about (0.405, 0.585); a quarter of that has
    // length 0.178 and points to 55.3 degrees.
    EXPECT_NEAR(sub.GrandMeanAngle, 55.302953307306, 1e-9);
    EXPECT_NEAR(sub.GrandR, 0.177953642869, 1e-11);
    EXPECT_TRUE(chart->DrawEnabled());
    EXPECT_TRUE(sink.edited);
}

TEST_F(HistBuildersTest, NoGroupSamplePlotsExactlyTheCasesWithoutSubgroup)
{
    // The label of the missing subgroup selects cases 3, 5, 7 and 8, so blank cells must be found
    // by it as well as missing ones. The angles are expected in case order, and the caption joins
    // variable and subgroup name with a dash.
    const auto stats = Sample(MissingSubgroupLabel());
    THistGraphOptions o;
    const int page = AddHistogram(sink, *stats, o, THistDialogKind::Hist, formats, &ds);
    ASSERT_EQ(page, 0);
    EXPECT_EQ(sink.Hist(page)->XData(), (std::vector<double>{100, 200, 300, 330}));
    EXPECT_EQ(sink.captions[0], QStringLiteral("Wind - No group"));
}

namespace {

// A second variable beside the nine angles: values 0, 5, 12, 35, then
// missing, then more values.
TVexVariable *AddSpeed(TVex2Dat &ds)
{
    TVexVariable *speed = ds.AddVariable(vtLinear, QStringLiteral("Speed"), -1, 9);
    // A negative entry is just this table's mark for a missing case. A test that needs a real
    // negative speed has to set it after the call, as the tests of the logarithmic classes do with
    // case 2.
    const double v[9] = {0, 5, 12, 35, -1, 3, 14, 30, 8};
    for (int i = 1; i <= 9; ++i) {
        if (v[i - 1] < 0)
            speed->SetMissing(i);
        else
            speed->SetAsFloat(i, v[i - 1]);
    }
    return speed;
}

} // namespace

// A sample without values: every builder says so by the sample's name and
// makes no page (neither a stop with "Illegal value for a vector length
// (-999)" nor an empty page of the uniform plot).
// A rose keeps one array of the sample's angles: the chart takes over the
// builder's array, filled in room reserved for it (no larger array from
// growing it, no second copy).
TEST_F(HistBuildersTest, RoseKeepsOneArrayOfTheAnglesWithoutCopies)
{
    constexpr int kCases = 3000;
    TVexVariable *many = ds.AddVariable(vtAngles, QStringLiteral("Many"), -1, kCases);
    TVexVariable *part = ds.AddVariable(vtSubgroup, QStringLiteral("Part"), -1, kCases);
    for (int i = 1; i <= kCases; ++i) {
        // Whole numbers are held exactly in a double, so the test can compare them without a
        // tolerance. They are not in ascending order either (case 51 gives 357, case 52 gives 4),
        // so a chart that sorted its angles would fail.
        many->SetAsFloat(i, (i * 7) % 360);
        part->SetAsString(i, QStringLiteral("P%1").arg(i % 10));
    }
    const struct
    {
        const char *name;
        TVexVariable *group;
        THistType kind;
    } cases[] = {{"rose", nullptr, htRose}, {"stacked rose of the subgroups", part, htStackRose}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The statistics, the options and the sink are made before the watch starts, so that their
        // own memory is not counted as the builder's.
        const TVexBasicStats stats(*many, c.group, QString(), 0, 0, nullptr, 0);
        THistGraphOptions o;
        o.Kind = c.kind;
        StubSink pages;
        const std::size_t arrayBytes = kCases * sizeof(double);
        int page = -1;
        std::size_t arrays = 0;
        std::size_t largest = 0;
        {
            // The inner block limits the watch to the AddHistogram call. Its figures are copied to
            // variables outside the block because the watch is gone once the block ends, and the
            // assertions run after that.
            TAllocationWatch watch(arrayBytes);
            page = AddHistogram(pages, stats, o, THistDialogKind::Hist, formats, &ds);
            arrays = watch.Count();
            largest = watch.Largest();
        }
        ASSERT_EQ(page, 0);
        EXPECT_EQ(arrays, 1u);
        EXPECT_EQ(largest, arrayBytes);
        const auto &chart = dynamic_cast<const TVexHistChart &>(*pages.pages.at(0));
        ASSERT_EQ(chart.XData().size(), std::size_t(kCases));
        // The very values stored in the sample, compared exactly.
        for (int i = 1; i <= kCases; ++i)
            ASSERT_EQ(chart.XData()[std::size_t(i - 1)], double((i * 7) % 360)) << i;
    }
}

// A rose copies the variable's stored doubles in one piece where a case's
// angle is what it stores, and reads case by case where the kind computes
// its angle (day and week of year from their numbers, the lunar phase from
// a date): every kind's chart holds each case's angle and its paired weight
// exactly, missing cases as their marker.
TEST_F(HistBuildersTest, RoseHoldsEachCasesAngleOfEveryCircularKind)
{
    const TVexVarType kinds[] = {vtAngles,    vtAxial,   vtCircProport, vtCircPercent, vtTime,
                                 vtDayOfWeek, vtMonthOfYear, vtWeekOfYear, vtDayOfYear, vtCompass, vtLunar};
    // Values each kind takes as typed: a day or week number, a date serial,
    // a proportion, an angle.
    const double typed[] = {0.25, 3, 45, 12, 45700.5, 0.75, 7, 45731.25};
    // One case more than there are typed values: the last one is left for a missing angle,
    // whatever the kind accepts.
    constexpr int kCases = int(std::size(typed)) + 1;
    for (const TVexVarType kind : kinds) {
        SCOPED_TRACE(VarTypeName(kind).toStdString());
        // The kind's number in the names keeps the variables of the different kinds apart, as they
        // all go into the same data set.
        TVexVariable *v = ds.AddVariable(kind, QStringLiteral("K%1").arg(int(kind)), -1, kCases);
        TVexVariable *weight = ds.AddVariable(vtLinear, QStringLiteral("W%1").arg(int(kind)), -1, kCases);
        auto &circular = dynamic_cast<TVexCircular &>(*v);
        for (int i = 1; i < kCases; ++i) {
            // A value the kind cannot hold as an angle leaves its case missing.
            try {
                v->SetAsFloat(i, typed[i - 1]);
                // Called for its exception, not for its result: a value may be accepted when
                // stored and still fail when it is turned into an angle. Either failure leads to
                // the same handler.
                circular.GetAngle(i);
            } catch (const EVexError &) {
                v->SetMissing(i);
            }
            weight->SetAsFloat(i, 10 * i);
        }
        // The missing angle still has a weight, 1, unlike the 10 to 80 of the others. A chart that
        // dropped the case or its weight would be caught by the size or by the value in the last
        // place.
        v->SetMissing(kCases);
        weight->SetAsFloat(kCases, 1);
        circular.SetPairedVariable(dynamic_cast<TVexFloat *>(weight));
        const TVexBasicStats stats(*v, nullptr, QString(), 0, 0, nullptr, 0);
        // If a kind could take none of the typed values, the builder would refuse the empty sample
        // with -1, so there is no chart to compare.
        if (stats.GetCount() == 0)
            continue;
        StubSink pages;
        ASSERT_EQ(AddHistogram(pages, stats, THistGraphOptions{}, THistDialogKind::Hist, formats, &ds), 0);
        const auto &chart = dynamic_cast<const TVexHistChart &>(*pages.pages.at(0));
        ASSERT_EQ(chart.XData().size(), std::size_t(kCases));
        ASSERT_EQ(chart.Lengths().size(), std::size_t(kCases));
        // The loop includes the missing last case. Its marker is compared with EXPECT_EQ too,
        // which works just because the marker equals itself; a NaN would not.
        for (int i = 1; i <= kCases; ++i) {
            // The very doubles the variables give, compared exactly.
            EXPECT_EQ(chart.XData()[std::size_t(i - 1)], circular.GetAngle(i)) << i;
            EXPECT_EQ(chart.Lengths()[std::size_t(i - 1)], double(i < kCases ? 10 * i : 1)) << i;
        }
    }
}

// All six builders share one sink, so a page left by one of them would also fail the checks of
// those after it.
TEST_F(HistBuildersTest, EmptySampleIsRefusedByNameWithoutPage)
{
    TVexVariable *calm = ds.AddVariable(vtAngles, QStringLiteral("Calm"), -1, 3);
    for (int i = 1; i <= 3; ++i)
        calm->SetBlank(i);
    TVexVariable *speed = AddSpeed(ds);
    const TVexBasicStats stats(*calm, nullptr, QString(), 0, 0, nullptr, 0);
    // The Q-Q plot takes two samples. This one has values, so the refusal must name the other,
    // "Calm".
    const auto full = Sample(QString(), false);
    ASSERT_EQ(stats.GetCount(), 0);
    // The calls are wrapped in functions so that each runs inside the loop, after the messages
    // have been cleared. That is what lets the test ask for exactly one message per builder.
    const std::vector<std::pair<const char *, std::function<int()>>> builders = {
        {"histogram", [&] { return AddHistogram(sink, stats, THistGraphOptions{}, THistDialogKind::Hist, formats, &ds); }},
        {"raw data", [&] { return AddHistogram(sink, stats, TRawGraphOptions{}, THistDialogKind::Raw, formats, &ds); }},
        {"uniform", [&] { return AddDistributionPlot(sink, stats, TDistGraphOptions{}, formats, &ds); }},
        {"Q-Q", [&] { return AddQQPlot(sink, *full, stats, TScatterGraphOptions{}, formats, &ds); }},
        {"two-variable", [&] { return AddTwoVarHistogram(sink, stats, *speed, THist2GraphOptions{}, formats, &ds); }},
        {"circular-linear", [&] { return AddCircLinPlot(sink, stats, *speed, TCircLinGraphOptions{}, formats, &ds); }},
    };
    for (const auto &[name, build] : builders) {
        SCOPED_TRACE(name);
        host.ui().clearMessages();
        EXPECT_EQ(build(), -1);
        EXPECT_TRUE(sink.pages.empty());
        EXPECT_FALSE(sink.groupOpen);
        EXPECT_FALSE(sink.edited);
        const QStringList shown = host.ui().messageTexts();
        ASSERT_EQ(shown.size(), 1);
        EXPECT_TRUE(shown.first().contains(QStringLiteral("\"Calm\" has no values"))) << shown.first().toStdString();
    }
}


TEST_F(HistBuildersTest, TwoVariableHistogramClassesTheSecondVariable)
{
    TVexVariable *speed = AddSpeed(ds);
    // The sample is ungrouped: the chart's groups are the classes of Speed, not the seasons.
    const auto stats = Sample(QString(), false);
    THist2GraphOptions o;
    o.Kind = htStackRose;
    o.NumSegs = 3;
    o.NumBars = 4;
    const int page = AddTwoVarHistogram(sink, *stats, *speed, o, formats, &ds);
    ASSERT_EQ(page, 0);
    const TVexHistChart *chart = sink.Hist(page);
    EXPECT_EQ(chart->GroupNames(), (QStringList{"0 - 10", ">10 - 20", ">20", "Missing data"}));
    // Case by case the speeds are 0, 5, 12, 35, missing, 3, 14, 30 and 8. The zero belongs to no
    // class and is excluded, although the first label starts at 0; it is counted in ZeroPercent()
    // instead. The missing speed gets a group of its own after the three classes.
    EXPECT_EQ(chart->GroupIndex(), (std::vector<std::int32_t>{ExcludedInt, 0, 1, 2, 3, 0, 1, 2, 0}));
    // One zero among nine cases.
    EXPECT_DOUBLE_EQ(chart->ZeroPercent(), 100.0 / 9);
    EXPECT_EQ(chart->LegendTitle(), QStringLiteral("Speed"));
    // The doubled ampersand is Qt's way to show a single one in texts where & marks a shortcut
    // key. The caption names both variables, the chart's title just the first.
    EXPECT_EQ(sink.captions[0], QStringLiteral("Wind && Speed"));
    EXPECT_EQ(chart->Title(), QStringLiteral("Wind"));
}

TEST_F(HistBuildersTest, RefusedLogClassesLeaveNoPage)
{
    TVexVariable *speed = AddSpeed(ds);
    // A negative speed has no logarithm, so logarithmic classes cannot be formed.
    speed->SetAsFloat(2, -5);
    const auto stats = Sample(QString(), false);
    THist2GraphOptions o;
    o.Kind = htStackRose;
    o.LogSegments = true;
    // Unlike an empty sample, which gives -1, this refusal reaches the caller as an exception. The
    // user is still told, by a message that names the variable at fault, and the sink must be as
    // it was.
    EXPECT_ANY_THROW(AddTwoVarHistogram(sink, *stats, *speed, o, formats, &ds));
    EXPECT_TRUE(sink.pages.empty());
    EXPECT_FALSE(sink.groupOpen);
    const QStringList shown = host.ui().messageTexts();
    ASSERT_FALSE(shown.isEmpty());
    EXPECT_TRUE(shown.last().contains(QStringLiteral("\"Speed\"")));
}

TEST_F(HistBuildersTest, AxialCircularLinearPlotDrawsEachPairTwice)
{
    TVexVariable *axes = ds.AddVariable(vtAxial, QStringLiteral("Cracks"), -1, 10);
    TVexVariable *depth = ds.AddVariable(vtLinear, QStringLiteral("Depth"), -1, 10);
    for (int i = 1; i <= 10; ++i) {
        axes->SetAsFloat(i, 15.0 * i);
        depth->SetAsFloat(i, i);
    }
    const TVexBasicStats stats(*axes, nullptr, QString(), 0, 0, nullptr, 0);
    TCircLinGraphOptions o;
    o.Kind = htCircLinScatter;
    const int page = AddCircLinPlot(sink, stats, *depth, o, formats, &ds);
    ASSERT_EQ(page, 0);
    const TVexHistChart *chart = sink.Hist(page);
    ASSERT_EQ(chart->FreqTable().size(), 2u);
    EXPECT_EQ(chart->FreqTable()[0].size(), 20u);
    // An axis points both ways, so ten pairs give twenty points: the angles as they are, then all
    // of them turned by 180 degrees. Index 10 is therefore case 1 again, at 15 + 180 = 195 with
    // its depth of 1. FreqTable() holds the angles in its first row and the depths in its second.
    EXPECT_DOUBLE_EQ(chart->FreqTable()[0][10], 195);
    EXPECT_DOUBLE_EQ(chart->FreqTable()[1][10], 1);
    EXPECT_EQ(chart->XData().size(), 20u);
}

TEST_F(HistBuildersTest, DistributionPointsKeepTheirOwnCasesSubgroup)
{
    // Case 1 moved to 250, so that case order and sorted order differ.
    wind->SetAsFloat(1, 250);
    // The sample is built after the angle has been changed, so that its statistics see 250.
    const auto stats = Sample(QString());
    TDistGraphOptions o;
    o.SubgrSinglePlot = true;
    const int page = AddDistributionPlot(sink, *stats, o, formats, &ds);
    ASSERT_EQ(page, 0);
    const auto *chart = dynamic_cast<const TDRVUniformChart *>(sink.pages[0].get());
    ASSERT_NE(chart, nullptr);
    // Sorted: 40 B, 100 -, 130 C, 200 -, 220 A, 250 A, 300 -, 330 -, 350 B
    // (- is "No group": missing and blank cells).
    EXPECT_EQ(chart->GroupIndex(), (std::vector<std::int32_t>{1, 3, 2, 3, 0, 0, 3, 3, 1}));
    EXPECT_EQ(chart->GroupNames(), (QStringList{"A", "B", "C", "No group"}));
    ASSERT_EQ(chart->YData().size(), 9u);
    // The lowest angle as a share of the full circle: 40 of 360 degrees, about 0.111.
    EXPECT_DOUBLE_EQ(chart->YData()[0], 40.0 / 360);
}

TEST_F(HistBuildersTest, DesktopAfterRefusedGraphsHoldsOnlyDrawnPages)
{
    // The sink here is a thin layer over the real page store, so groups are opened on the store
    // and graphs are added through the sink.
    TGraphPages pages;
    TGraphPagesSink windowSink(pages);
    const auto stacked = Sample(QString());
    THistGraphOptions o;
    o.Kind = htStackRose;
    pages.AddGroup(QStringLiteral("Roses"));
    ASSERT_EQ(AddHistogram(windowSink, *stacked, o, THistDialogKind::Hist, formats, &ds), 0);

    // A group whose only graph is refused goes with it.
    pages.AddGroup(QStringLiteral("Refused"));
    TVexVariable *speed = AddSpeed(ds);
    speed->SetAsFloat(2, -5);
    const auto plain = Sample(QString(), false);
    THist2GraphOptions log;
    log.Kind = htStackRose;
    log.LogSegments = true;
    EXPECT_ANY_THROW(AddTwoVarHistogram(windowSink, *plain, *speed, log, formats, &ds));

    pages.AddGroup(QStringLiteral("Scatter"));
    TScatterGraphOptions s;
    // The page index is 1 because the refused graph used up none.
    ASSERT_EQ(AddScatterPlot(windowSink, *wind, *speed, QString(), s, formats, &ds), 1);
    ASSERT_EQ(pages.PageCount(), 2);
    ASSERT_EQ(pages.GroupCount(), 2);
    EXPECT_TRUE(windowSink.PagesEdited());

    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    WriteGraphsState(buffer, pages);
    buffer.close();
    // Closing and opening the buffer again puts the read position back at the start; the bytes
    // written stay in it.
    buffer.open(QIODevice::ReadOnly);
    TGraphPages restored;
    ReadGraphsState(buffer, 7, restored);
    // The reader must use exactly what the writer wrote. Bytes left over would mean that the two
    // disagree about the layout.
    EXPECT_EQ(buffer.bytesAvailable(), 0);
    ASSERT_EQ(restored.PageCount(), 2);
    EXPECT_EQ(restored.GroupCaption(0), QStringLiteral("Roses"));
    EXPECT_EQ(restored.GroupCaption(1), QStringLiteral("Scatter"));
    EXPECT_EQ(restored.PageCaption(0), QStringLiteral("Wind"));
    EXPECT_EQ(restored.PageCaption(1), QStringLiteral("Wind && Speed"));
    const auto *rose = dynamic_cast<const TVexHistChart *>(restored.ChartOfPage(0));
    ASSERT_NE(rose, nullptr);
    EXPECT_EQ(rose->FreqTable(), dynamic_cast<const TVexHistChart *>(pages.ChartOfPage(0))->FreqTable());
}

/*
 * Tests how cases are sorted into subgroups and value classes, how graph titles and captions are
 * put together, how class counts are listed, and where the points of a QQ plot lie. The sorting
 * functions give an index per case along with the class names, so the tests check that the two
 * agree. Inputs are small enough to work out by hand. The double-width counts are checked twice
 * with the same data, first as a list and then as cells of the written page.
 */
#include "builders/HistBuilderCases.h"

#include "base/MissingMarkers.h"
#include "hist/DRVHistChart.h"
#include "secondorder/SubgroupCases.h"
#include "variables/VarTypes.h"

#include "PinnedFormats.h"
#include "WriterFixture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Subgroup cells: nullptr for a missing cell, "" for a blank one.
TSubgroupCases Subgroups(const QStringList &Labels, const std::vector<const char *> &Cells)
{
    // Label, Missing and Index get one entry per cell, so they stay the same length. Blank and
    // missing cells both count as missing and differ only in the index marker. A text that is not
    // in Labels would get -1 from indexOf, so cells must use the given labels.
    TSubgroupCases s;
    s.Labels = Labels;
    for (const char *c : Cells) {
        const bool missing = c == nullptr || *c == '\0';
        s.Missing.push_back(missing);
        s.Label << (missing ? QString() : QString::fromUtf8(c));
        s.Index.push_back(missing ? (c == nullptr ? MissingInt : BlankInt)
                                  : std::int32_t(Labels.indexOf(QString::fromUtf8(c))));
    }
    return s;
}

} // namespace

TEST(HistBuilderCases, MissingSubgroupIsKnownByItsMarkerNotItsName)
{
    // A real subgroup labelled "No group" beside cases without a subgroup.
    const TSubgroupCases s = Subgroups({"A", "No group"}, {"A", "No group", nullptr, "", "No group", "A"});
    // One flag per case. The results are case indices from 0: cases 2 and 3 have no subgroup, 1
    // and 4 have the real "No group", and case 5 drops out although it is an A.
    const std::vector<bool> usable = {true, true, true, true, true, false};
    EXPECT_EQ(SubgroupCaseIndices(usable, s, MissingSubgroupLabel()), (std::vector<std::int32_t>{2, 3}));
    EXPECT_EQ(SubgroupCaseIndices(usable, s, QStringLiteral("No group")), (std::vector<std::int32_t>{1, 4}));
    // The unusable case 6 is left out of its subgroup.
    EXPECT_EQ(SubgroupCaseIndices(usable, s, QStringLiteral("A")), (std::vector<std::int32_t>{0}));
    EXPECT_EQ(ShownSubgroupLabel(MissingSubgroupLabel()), QStringLiteral("No group"));
}

// Expected: tests/oracle/graph_builders.py, "subgroups".
TEST(HistBuilderCases, BlankSubgroupJoinsNoGroup)
{
    // Cases without a subgroup, blank or missing, go to one extra group after the real ones, here
    // index 3 behind A, B and C. They are cases 2, 4, 6 and 7.
    const TSubgroupCases s = Subgroups({"A", "B", "C"}, {"A", "B", nullptr, "C", "", "A", nullptr, "", "B"});
    const TStackedGroups g = StackedGroups(s);
    EXPECT_EQ(g.GroupIndex, (std::vector<std::int32_t>{0, 1, 3, 2, 3, 0, 3, 3, 1}));
    EXPECT_EQ(g.Names, (QStringList{"A", "B", "C", "No group"}));
    EXPECT_EQ(g.GroupCount, 4);
    // Every case stacks in a row of the table: no index outside the groups.
    TFreqTable table;
    // All nine values are 10 and fall in the first 30 degree class, so column 0 holds the group
    // sizes: 2 + 2 + 1 + 4 = 9.
    std::vector<double> x(9, 10.0);
    BuildFrequencyTable(g.GroupCount, false, false, 30, table, nullptr, x, g.GroupIndex, -1, 0, false);
    ASSERT_EQ(table.size(), 4u);
    EXPECT_DOUBLE_EQ(table[0][0], 2);
    EXPECT_DOUBLE_EQ(table[1][0], 2);
    EXPECT_DOUBLE_EQ(table[2][0], 1);
    EXPECT_DOUBLE_EQ(table[3][0], 4);
}

TEST(HistBuilderCases, SegmentClassesOfTheSecondVariable)
{
    const FormatSettings fs = PinnedFormats::English();
    // Values 0, 5, 12 (and 35, so that three segments make the bounds 0, 10,
    // 20): the 0 is excluded and counted, 5 falls in 0 - 10 and 12 in >10 - 20.
    TSegmentInput in;
    in.Values = {0, 5, 12, 35};
    in.Missing = {false, false, false, false};
    in.NumSegs = 3;
    const TSegmentClasses c = MakeSegmentClasses(in, fs);
    ASSERT_GE(c.Names.size(), 2);
    EXPECT_EQ(c.Bounds[0], 0);
    EXPECT_EQ(c.Bounds[1], 10);
    EXPECT_EQ(c.Names[0], QStringLiteral("0 - 10"));
    EXPECT_EQ(c.Names[1], QStringLiteral(">10 - 20"));
    EXPECT_EQ(c.GroupIndex[0], ExcludedInt);
    EXPECT_EQ(c.GroupIndex[1], 0);
    EXPECT_EQ(c.GroupIndex[2], 1);
    EXPECT_EQ(c.GroupIndex[3], 2);
    EXPECT_EQ(c.Names[2], QStringLiteral(">20"));
    EXPECT_EQ(c.Zeros, 1);
    EXPECT_FALSE(c.HasMissingClass);

    // A missing value adds "Missing data" after every other class.
    in.Missing[3] = true;
    // The flag alone makes the case missing, as its value is still 35. The checks look at the last
    // entries, since the missing class comes at the end however many others there are.
    const TSegmentClasses m = MakeSegmentClasses(in, fs);
    EXPECT_TRUE(m.HasMissingClass);
    EXPECT_EQ(m.Names.last(), QStringLiteral("Missing data"));
    EXPECT_EQ(m.GroupIndex[3], m.Names.size() - 1);
    EXPECT_EQ(m.Bounds.back(), MissingValue - 1);

    // Distinct values 1, 2, 2, 3 name the classes 1, 2, 3; a value is in the
    // class of the last bound it reaches.
    TSegmentInput u;
    u.Values = {1, 2, 2, 3};
    u.Missing = {false, false, false, false};
    u.Mode = TSegmentMode::Unique;
    const TSegmentClasses d = MakeSegmentClasses(u, fs);
    EXPECT_EQ(d.Names, (QStringList{"1", "2", "3"}));
    // A 2 reaches the bounds 1 and 2 but not 3, so both copies go to class 1.
    EXPECT_EQ(d.GroupIndex, (std::vector<std::int32_t>{0, 1, 1, 2}));
}

TEST(HistBuilderCases, LogSegmentsThatGiveNoClassFallBackToPlainBounds)
{
    const FormatSettings fs = PinnedFormats::English();
    TSegmentInput in;
    in.LogSegments = true;
    // An upper end of 0.05 (or 0.5, 1) gives no decade above the first.
    in.Values = {0.01, 0.02, 0.05};
    in.Missing = {false, false, false};
    const TSegmentClasses c = MakeSegmentClasses(in, fs);
    // The fallback is not a refusal: LogRefused stays false and the usual bounds are made, with
    // LogSegments still set.
    EXPECT_FALSE(c.LogRefused);
    EXPECT_GE(c.Bounds.size(), 2u);
    for (std::int32_t g : c.GroupIndex)
        EXPECT_LT(g, std::int32_t(c.Bounds.size()));

    // Values below 0 are refused.
    in.Values = {-3, 4, 50};
    EXPECT_TRUE(MakeSegmentClasses(in, fs).LogRefused);

    // 0.5 to 500: the end rounds up to 1000 = 10^3, which makes three
    // classes: 0 - 1, >1 - 10 and >10.
    in.Values = {0.5, 5, 50, 500};
    // Missing needs an entry for each value, so it grows along with Values to four.
    in.Missing = {false, false, false, false};
    // The five segments asked for don't count here, as the decades decide. 50 and 500 share the
    // open last class, index 2.
    in.NumSegs = 5;
    const TSegmentClasses l = MakeSegmentClasses(in, fs);
    EXPECT_EQ(l.Bounds, (std::vector<double>{0, 1, 10}));
    EXPECT_EQ(l.GroupIndex, (std::vector<std::int32_t>{0, 1, 2, 2}));
    EXPECT_EQ(l.Names, (QStringList{"0 - 1", ">1 - 10", ">10"}));
}

TEST(HistBuilderCases, WeekdaySegmentsFollowTheDays)
{
    TSegmentInput in;
    in.VarType = vtDayOfWeek;
    // A day spans 360 / 7 = 51.43 degrees. The second value, 52.43, is just inside day 1, and 300
    // / 51.43 = 5.83 falls in day 5, counted from Monday as 0.
    in.Values = {0, 360.0 / 7 + 1, 300};
    in.Missing = {false, false, false};
    const TSegmentClasses c = MakeSegmentClasses(in, PinnedFormats::English());
    ASSERT_EQ(c.Names.size(), 7);
    EXPECT_EQ(c.Names.front(), QStringLiteral("Monday"));
    EXPECT_EQ(c.Names.back(), QStringLiteral("Sunday"));
    EXPECT_EQ(c.GroupIndex[1], 1);
    EXPECT_EQ(c.GroupIndex[2], 5);
    EXPECT_FALSE(c.XMax.has_value());
}

TEST(HistBuilderCases, TitlesAndCaptions)
{
    struct Row
    {
        const char *name;
        TGraphTitleInput in;
        QString title, caption;
    };
    TGraphTitleInput wind;
    wind.SampleName = QStringLiteral("Wind");
    wind.HasGroupVariable = true;
    wind.GroupLabel = QStringLiteral("Spring");
    wind.FilterText = FilterText(QStringLiteral("Year"), QStringLiteral(">"), QStringLiteral("2000"));
    TGraphTitleInput noGroup = wind;
    noGroup.GroupLabel = MissingSubgroupLabel();
    noGroup.FilterText.clear();
    // Copied from noGroup and not from wind, so that it starts without filter text.
    TGraphTitleInput week = noGroup;
    week.GroupLabel = QStringLiteral("12");
    week.SubgroupPrefix = QStringLiteral(" - Week ");
    TGraphTitleInput two;
    two.SampleName = QStringLiteral("Wind");
    two.SecondName = QStringLiteral("Speed");
    TGraphTitleInput twoVar = two;
    twoVar.TwoVarTitle = true;
    TGraphTitleInput titled = wind;
    titled.ChartTitle = QStringLiteral("Gales");
    TGraphTitleInput plain = wind;
    plain.AppendSubgroup = false;
    // The filter text appears in the title only. The caption doubles the ampersand, which Qt would
    // otherwise take as a shortcut mark. A dialog title replaces the sample name but keeps the
    // subgroup and filter, while switching off AppendSubgroup drops both.
    const Row rows[] = {
        {"subgroup and filter", wind, "Wind - Spring (Year > '2000')", "Wind - Spring"},
        {"missing subgroup shown as No group", noGroup, "Wind - No group", "Wind - No group"},
        {"week subgrouping", week, "Wind - Week 12", "Wind - Week 12"},
        {"second name", two, "Wind & Speed", "Wind && Speed"},
        {"second name, two-variable title", twoVar, "Wind", "Wind && Speed"},
        {"dialog title", titled, "Gales - Spring (Year > '2000')", "Gales - Spring"},
        {"nothing appended", plain, "Wind", "Wind"},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        const TGraphTitles t = HistGraphTitles(r.in);
        EXPECT_EQ(t.Title, r.title);
        EXPECT_EQ(t.Caption, r.caption);
    }
}

// Expected: tests/oracle/graph_builders.py, "double width 15 degree classes".
TEST(HistBuilderCases, DoubleWidthTableListsItsOwnClasses)
{
    TDRVHistChart chart;
    chart.SetHistType(htLin);
    chart.SetLinHistOpt(lhoDouble);
    chart.SetClassWidth(15);
    const std::vector<double> x = {0, 7.5, 14.9, 15, 44, 90, 91, 180, 270.5, 359.9, 360, 123};
    chart.SetData(x, {}, {}, {}, nullptr, int(x.size()), -1);
    chart.ComputeFrequencies();
    // The chart's own table has 48 columns, twice the 360 / 15 = 24 classes that the list must
    // come down to.
    ASSERT_EQ(chart.FreqTable().front().size(), 48u);
    const TFreqTable listed = FrequencyTableToList(chart);
    ASSERT_EQ(listed.size(), 1u);
    // A class includes its lower bound: 15 counts in class 1 and 90 in class 6. 360 counts as 0,
    // so the first class holds 0, 7.5, 14.9 and 360. The counts add up to the 12 values.
    const std::vector<double> expected = {4, 1, 1, 0, 0, 0, 2, 0, 1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    EXPECT_EQ(listed[0], expected);
}

// Needed as a suite of its own, because GoogleTest does not allow TEST and TEST_F in the same
// suite.
class ChartFrequencyPageTest : public WriterTest
{
};

// Expected: tests/oracle/graph_builders.py, "double width 15 degree classes":
// 24 classes of 15 degrees, each counted once.
TEST_F(ChartFrequencyPageTest, DoubleWidthPageListsTheTablesOwnClasses)
{
    TDRVHistChart chart;
    chart.SetHistType(htLin);
    chart.SetLinHistOpt(lhoDouble);
    chart.SetClassWidth(15);
    chart.SetVarType(vtAngles);
    chart.SetPageLabel(QStringLiteral("Wind"));
    const std::vector<double> x = {0, 7.5, 14.9, 15, 44, 90, 91, 180, 270.5, 359.9, 360, 123};
    chart.SetData(x, {}, {}, {}, nullptr, int(x.size()), -1);
    chart.ComputeFrequencies();
    WriteChartFrequencyTable(out, chart);
    const int heading = FindLabel(QStringLiteral("Frequency bin"));
    ASSERT_GT(heading, 0);
    const QStringList counts = {"4", "1", "1", "0", "0", "0", "2", "0", "1", "0", "0", "0",
                                "1", "0", "0", "0", "0", "0", "1", "0", "0", "0", "0", "1"};
    // Class c stands c + 1 rows below the heading, so the classes end at heading + 24 and the
    // total follows at heading + 25.
    for (int c = 0; c < 24; ++c)
        EXPECT_EQ(Text(2, heading + 1 + c), counts[c]) << c;
    EXPECT_EQ(Text(1, heading + 25), QStringLiteral("Total"));
    EXPECT_EQ(Text(2, heading + 25), QStringLiteral("12"));
}

// Expected: tests/oracle/graph_builders.py, "qq" (d brought into -180..180).
TEST(HistBuilderCases, QQPositionsTakeTheShortDifferenceFromTheMedian)
{
    const auto p = QQPlotPositions({345.4, 10.0, 34.8, 200.0, 214.8, 215.0}, 34.8);
    ASSERT_TRUE(p.has_value());
    // Each position is the sine of half the difference, in input order. For 345.4 the difference
    // 310.6 becomes -49.4, and sin(-24.7) = -0.418. 214.8 lies exactly opposite the median and is
    // taken as -180, which gives -1 and not 1.
    const double expected[] = {-0.417867073801077, -0.214735327167063, 0.0,
                               0.991671162383090,  -1.0,               -0.999998476913288};
    for (std::size_t i = 0; i < 6; ++i)
        EXPECT_NEAR((*p)[i], expected[i], 1e-12) << i;
    // No median (tied candidates): no plot.
    EXPECT_FALSE(QQPlotPositions({0, 90, 180, 270}, -999).has_value());
    EXPECT_TRUE(NoMedianMessage(QStringLiteral("Wind")).contains(QStringLiteral("Wind")));
}

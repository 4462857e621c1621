/*
 * Tests a histogram chart through its public calls, from setter ranges and defaults to class
 * counts and the frequency axis. Settings such as axial, class width and area scaling go in first,
 * because filling the chart builds the frequency table from them. Data then arrives through
 * FillHistChart, or straight into FreqTable followed by ComputeFrequencyScale, and
 * SetFrequencyAxis turns a range into limits, divisions and labels. Refusals come in two forms: an
 * EVexError whose text is compared, or a SilentAbort after a message that TScriptedHost has
 * gathered. Tests share no chart, only the small helpers and the expected counts read from a text
 * file.
 */
#include "HistTestData.h"
#include "ScriptedUserInterface.h"

#include "base/MissingMarkers.h"
#include "base/VexExceptions.h"
#include "hist/VexHistChart.h"
#include "values/NumberRoutines.h"

#include <QFile>
#include <QTextStream>

#include <gtest/gtest.h>

#include <cmath>
#include <map>

namespace {

// One row of a setter table: a value to set and the exact error text expected for it.
struct TRangeCase
{
    const char *Name;
    double Value;
    // Empty when the value is accepted.
    const char *Message;
};

// Runs one row against a setter and its getter. An accepted value must read back unchanged; a
// refused one must raise the expected text and leave the old value in place.
void ExpectRangeCheck(const TRangeCase &c, const std::function<void(double)> &set,
                      const std::function<double()> &get)
{
    SCOPED_TRACE(c.Name);
    // Read before the set, since a refused value is checked against it. The chart is shared by the
    // rows of a table, so this is the last accepted value: 0 for the refused means.
    const double before = get();
    if (!*c.Message) {
        EXPECT_NO_THROW(set(c.Value));
        EXPECT_EQ(get(), c.Value);
        return;
    }
    // Caught by hand instead of with EXPECT_THROW, so that the message text can be compared too.
    try {
        set(c.Value);
        // Not fatal, so the comparison with the old value below still runs when no error was
        // raised.
        ADD_FAILURE() << "no error";
    } catch (const EVexError &e) {
        EXPECT_EQ(e.message(), QString::fromUtf8(c.Message));
    }
    EXPECT_EQ(get(), before);
}

} // namespace

TEST(HistChartStatistics, SettersCheckTheirRanges)
{
    TDRVHistChart chart;
    // Pins the decimal point that the expected messages contain, so that they do not depend on the
    // settings of the machine.
    chart.SetFormats(PinnedFormats::English());
    const TRangeCase means[] = {
        {"none", -999, ""},
        {"top of range", 360, ""},
        {"zero", 0, ""},
        {"just above", 360.5, "Illegal value for a mean vector (360.5)"},
        {"negative", -0.25, "Illegal value for a mean vector (-0.25)"},
        {"not a number", std::nan(""), "Illegal value for a mean vector (NAN)"},
    };
    for (const TRangeCase &c : means)
        ExpectRangeCheck(c, [&](double x) { chart.SetMean(x); }, [&] { return chart.MeanAngle(); });
    const TRangeCase lengths[] = {
        {"one", 1, ""},
        {"zero", 0, ""},
        {"below", -0.01, "Illegal value for a vector length (-0.01)"},
        {"above", 1.5, "Illegal value for a vector length (1.5)"},
    };
    for (const TRangeCase &c : lengths)
        ExpectRangeCheck(c, [&](double x) { chart.SetVectorLength(x); }, [&] { return chart.MeanVectorLength(); });
    const TRangeCase weighted[] = {
        {"none", -999, ""},
        {"inside", 359.75, ""},
        {"above", 361, "Illegal value for a weighted mean vector (361)"},
    };
    for (const TRangeCase &c : weighted)
        ExpectRangeCheck(c, [&](double x) { chart.SetWeightedMean(x); }, [&] { return chart.WeightedMeanAngle(); });
    // Two negative codes, -999 and -1, are accepted here while -0.5 is not, so a plain check for
    // negative numbers would be wrong. The upper limit must lie above 473.1 and below 720.5.
    const TRangeCase halfWidths[] = {
        {"not computed", -999, ""},
        {"no intervals", -1, ""},
        {"zero", 0, ""},
        {"whole circle", 360, ""},
        // A 99% interval grows with the 95% one, which may reach 360.
        {"99% of a 95% at 360", 473.1, ""},
        {"above", 720.5, "Illegal value for a confidence interval (720.5)"},
        {"other negative", -0.5, "Illegal value for a confidence interval (-0.5)"},
        {"huge", 1e300, "Illegal value for a confidence interval (1E300)"},
        {"not a number", std::nan(""), "Illegal value for a confidence interval (NAN)"},
    };
    // Both half-widths share the limits and the message text, so one table serves the two setters.
    for (const TRangeCase &c : halfWidths) {
        ExpectRangeCheck(c, [&](double x) { chart.SetConfInt95(x); }, [&] { return chart.ConfInt95(); });
        ExpectRangeCheck(c, [&](double x) { chart.SetConfInt99(x); }, [&] { return chart.ConfInt99(); });
    }
}

// The number inside an error message is written with the chart's own formats: 360.5 becomes 360,5
// when the decimal sign is a comma.
TEST(HistChartStatistics, MessageNumbersFollowTheFormatSettings)
{
    TDRVHistChart chart;
    chart.SetFormats(PinnedFormats::CommaDecimal());
    try {
        chart.SetMean(360.5);
        // Leaves the test at once; reaching it means that the setter accepted 360.5.
        FAIL();
    } catch (const EVexError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Illegal value for a mean vector (360,5)"));
    }
}

// A requested class width is fitted so that a whole number of classes fills the circle, or the
// half circle of an axial chart. The width read back can therefore differ from the one set.
TEST(HistChartStatistics, DefaultsAndClassWidthDividesTheCircle)
{
    TDRVHistChart chart;
    EXPECT_EQ(chart.ClassWidth(), 10);
    EXPECT_EQ(chart.XMax(), 360);
    EXPECT_EQ(chart.CycleLength(), 360);
    EXPECT_EQ(chart.StatsLinesColor(), clBlack);
    EXPECT_EQ(chart.HistType(), htRose);
    EXPECT_TRUE(chart.Clockwise());
    EXPECT_EQ(chart.SubStats().Count(), 0);

    // 360 / 7 is 51.43, which rounds to 51 classes of about 7.06 degrees.
    chart.SetClassWidth(7);
    // 360 / round(360 / 7) = 360 / 51.
    EXPECT_DOUBLE_EQ(chart.ClassWidth(), 360.0 / 51);
    // The width is requested again after the switch, so that it is fitted to 180 degrees: 180 / 7
    // is 25.71, giving 26 classes of about 6.92.
    chart.SetAxial(true);
    chart.SetClassWidth(7);
    // 180 / round(180 / 7) = 180 / 26.
    EXPECT_DOUBLE_EQ(chart.ClassWidth(), 180.0 / 26);
    // The 26 classes must add up to 180 without a remainder; a sum slightly off would leave one
    // that is far from 0.
    EXPECT_DOUBLE_EQ(std::fmod(180, chart.ClassWidth() * 26), 0);
}

// Items are numbered from 1, and slots are added in blocks of ten ahead of the count. The list
// takes each item over as a unique_ptr.
TEST(HistChartStatistics, SubgroupListGrowsByTenAndOwnsItsItems)
{
    TSubStatsList list;
    list.Clear();
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(list.SlotCount(), 10);
    // Eleven items are just enough to cross a block: the tenth still fits in 10 slots, the
    // eleventh brings 20. The mean angle of 10 times the index shows later which item sits where.
    for (int i = 1; i <= 11; ++i) {
        list.Add(std::make_unique<TSubStats>(TEllipseAxes{1, 2}, 10.0 * i, 5, 7, 0.5, 0.25L, 3.0L, 20.0L,
                                             QStringLiteral("G%1").arg(i), i == 3));
        EXPECT_EQ(list.SlotCount(), i <= 10 ? 10 : 20) << i;
    }
    EXPECT_EQ(list.Items(3).Label, QStringLiteral("G3"));
    EXPECT_TRUE(list.Items(3).KappaTooSmall);
    EXPECT_EQ(list.Items(11).MeanAngle, 110);
    EXPECT_EQ(list.Items(1).EllipseY, 2);
    list.Items(1).SetLabel(QStringLiteral("No group"));
    EXPECT_EQ(list.Items(1).Label, QStringLiteral("No group"));

    // A position past the end is ignored by Delete, whereas Items raises ERangeError for one.
    list.Delete(12);
    EXPECT_EQ(list.Count(), 11);
    // Removing the second item moves the later ones down, so G3 is now found at 2 and the valid
    // positions end at 10.
    list.Delete(2);
    EXPECT_EQ(list.Count(), 10);
    EXPECT_EQ(list.Items(2).Label, QStringLiteral("G3"));
    EXPECT_THROW(list.Items(0), ERangeError);
    EXPECT_THROW(list.Items(11), ERangeError);
    list.Clear();
    EXPECT_EQ(list.Count(), 0);
}

// The factory maps a saved class name to an object of exactly that class, and gives null for a
// name that is not a histogram chart.
TEST(HistChartClasses, CreatedByTheirSavedNames)
{
    std::unique_ptr<TDRVHistChart> vex = CreateHistChartOfClass(QStringLiteral("TVexHistChart"));
    ASSERT_NE(vex, nullptr);
    EXPECT_NE(dynamic_cast<TVexHistChart *>(vex.get()), nullptr);
    // The cast below must fail: a plain chart built as the derived class would still pass the null
    // check.
    std::unique_ptr<TDRVHistChart> plain = CreateHistChartOfClass(QStringLiteral("TDRVHistChart"));
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(dynamic_cast<TVexHistChart *>(plain.get()), nullptr);
    EXPECT_EQ(CreateHistChartOfClass(QStringLiteral("TDRVScatterChart")), nullptr);

    // The window's type code and the base's are two fields.
    TVexHistChart chart;
    // Two different values are set before either is read, so one field behind both setters would
    // show up as a wrong 5.
    chart.SetVexVarType(5);
    chart.SetVarType(7);
    EXPECT_EQ(chart.VexVarType(), 5);
    EXPECT_EQ(chart.DataVarType(), 7);
}

// Checks how the sets of kinds nest, raw within symbol within point, and that the name lists keep
// their length and order, since names are looked up by position.
TEST(HistChartKinds, SetsAndNames)
{
    int circular = 0;
    for (int t = 0; t < HistTypeCount; ++t) {
        const auto kind = THistType(t);
        // The membership test adds 1 or 0, which makes this a count of the circular kinds.
        circular += InHistTypes(CircularHistTypes, kind);
        // Every raw kind plots symbols and points; every symbol kind is a point kind.
        if (InHistTypes(RawHistTypes, kind)) {
            EXPECT_TRUE(InHistTypes(SymbolHistTypes, kind)) << t;
        }
        if (InHistTypes(SymbolHistTypes, kind)) {
            EXPECT_TRUE(InHistTypes(PointHistTypes, kind)) << t;
        }
    }
    EXPECT_EQ(circular, 16);
    EXPECT_FALSE(InHistTypes(CircularHistTypes, htStackLin));
    EXPECT_EQ(NPlacementNames.size(), NPlaceTypeCount);
    EXPECT_EQ(NPlacementNames[6], QStringLiteral("Bottom Right"));
    EXPECT_EQ(MinorDivisionNames.size(), 6);
    EXPECT_EQ(MinorDivisionNames[0], QStringLiteral("Basic \u2013 90\u00B0/E/6:00"));
    EXPECT_EQ(MinorDivisionNames[3], QStringLiteral("Medium fine - 15\u00B0/1:00"));

    TDRVHistChart chart;
    // The raw kind reports a width of 1 without losing the 15 set here, which is reported again
    // once the kind is htArrow.
    chart.SetClassWidth(15);
    chart.SetHistType(htRawCenter);
    EXPECT_EQ(chart.GetClassWidth(), 1);
    chart.SetHistType(htArrow);
    EXPECT_EQ(chart.GetClassWidth(), 15);
}

// Placement gives the compass angle of data zero; the data angle is added clockwise and subtracted
// anticlockwise, then wrapped into the circle. Bottom left lies at 225, so 200 gives 425, which is
// 65.
TEST(HistChartAngles, ScreenAngleFollowsPlacementAndRotation)
{
    struct TCase
    {
        const char *Name;
        TNPlaceType Placement;
        bool Clockwise;
        TLinHistOpt Option;
        // Set when X is the start of a class and not a point. Anticlockwise the class width is
        // then subtracted as well, so that the result is the edge met first going clockwise: 0 -
        // 10 wraps to 350.
        bool WithWidth;
        double X;
        double Expected;
    };
    // Compass angles: clockwise from the top.
    const TCase cases[] = {
        {"top clockwise", nptTop, true, lhoNorm, true, 0, 0},
        {"right: 0 is east", nptRight, true, lhoNorm, true, 0, 90},
        {"right: 90 is south", nptRight, true, lhoNorm, false, 90, 180},
        {"bottom left wraps", nptBottomLeft, true, lhoNorm, false, 200, 65},
        {"anticlockwise class 0 starts at 350", nptTop, false, lhoNorm, true, 0, 350},
        {"anticlockwise point", nptTop, false, lhoNorm, false, 90, 270},
        {"anticlockwise from the left", nptLeft, false, lhoNorm, false, 0, 270},
        {"anticlockwise from the left, 90 below", nptLeft, false, lhoNorm, false, 90, 180},
        // Only 0-180 plotted: a class covers 20 degrees, so class 0 starts at 340.
        {"half circle anticlockwise class 0", nptTop, false, lhoHalf, true, 0, 340},
        {"half circle anticlockwise class 1", nptTop, false, lhoHalf, true, 20, 320},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Name);
        // A new chart for each case keeps the placement and direction of one from leaking into the
        // next.
        TDRVHistChart chart;
        chart.SetNPlacement(c.Placement);
        chart.SetClockwise(c.Clockwise);
        chart.SetLinHistOpt(c.Option);
        EXPECT_DOUBLE_EQ(chart.ToScreenAngle(c.WithWidth, c.X), c.Expected);
    }
    TDRVHistChart chart;
    chart.SetNPlacement(nptBottomRight);
    EXPECT_EQ(chart.ZeroOffset(), 135);
    // A placement number cast from 9 must still read as 135 here, not as some unrelated offset.
    chart.SetNPlacement(TNPlaceType(9));
    EXPECT_EQ(chart.ZeroOffset(), 135);
}

// ---------------------------------------------------------------- frequencies

namespace {

// Rows of tests/oracle/hist_class_counts.txt by case name and group.
std::map<std::pair<QString, int>, std::vector<double>> OracleCounts()
{
    std::map<std::pair<QString, int>, std::vector<double>> rows;
    QFile file(QStringLiteral(VEX_TEST_ORACLE_DIR "/hist_class_counts.txt"));
    // A file that cannot be opened gives an empty map, which the caller's check on the number of
    // rows turns into a failure.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return rows;
    QTextStream in(&file);
    while (!in.atEnd()) {
        // Empty parts are skipped, so runs of spaces used to align columns do not shift the
        // fields.
        const QStringList fields = in.readLine().split(QLatin1Char(' '), Qt::SkipEmptyParts);
        // A usable row needs a name, a group and at least one count; blank and shorter lines are
        // passed over.
        if (fields.size() < 3)
            continue;
        std::vector<double> counts;
        for (qsizetype i = 2; i < fields.size(); ++i)
            counts.push_back(fields[i].toDouble());
        rows[{fields[0], fields[1].toInt()}] = counts;
    }
    return rows;
}

} // namespace

// Fills a chart for each case and compares its frequency table, group by group, with the counts of
// the same name in the file.
TEST(HistChartFrequencies, ClassCountsMatchR)
{
    // Expected: tests/oracle/hist_class_counts.R (R 4.2.2, table(cut(x, seq(0, 360, w), right = FALSE))),
    // with 0 and 360 counted in class 0.
    const auto oracle = OracleCounts();
    // Fatal, since without the rows the lookups below could only fail one after another.
    ASSERT_EQ(oracle.size(), 8u);
    const std::vector<double> x = OracleAngles();
    std::vector<double> withEnds = x;
    withEnds.push_back(0);
    withEnds.push_back(360);

    struct TCase
    {
        const char *Name;
        THistType Kind;
        // The requested width, before fitting: 7.06 gives 360 / 7.06 = 50.99, so 51 classes.
        double Width;
        bool Axial;
        bool Centred;
        bool Ends;
    };
    const TCase cases[] = {
        {"plain10", htRose, 10, false, false, true},
        {"plain7.06", htCirc, 7.06, false, false, true},
        {"stacked10", htStackRose, 10, false, false, false},
        {"axial10", htRose, 10, true, false, false},
        {"centred10", htRose, 10, false, true, false},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Name);
        TDRVHistChart chart;
        // Goes before the width, because SetClassWidth divides 180 degrees on an axial chart and
        // 360 otherwise.
        chart.SetAxial(c.Axial);
        chart.SetClassWidth(c.Width);
        chart.SetCentredClasses(c.Centred);
        const bool stacked = InHistTypes(StackedHistTypes, c.Kind);
        std::vector<std::int32_t> groups;
        // Group numbers count from 0 and index the names. Starting i at 1 puts the first case in
        // group 1, then 2, then 0.
        if (stacked)
            for (int i = 1; i <= int(x.size()); ++i)
                groups.push_back(i % 3);
        FillHistChart(chart, c.Kind, c.Ends ? withEnds : x, groups,
                      stacked ? QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}
                              : QStringList{});
        const TFreqTable &table = chart.FreqTable();
        // A stacked kind keeps one row of classes for each group, the others a single row. Fatal,
        // because the loop below looks up a file row for each of them.
        ASSERT_EQ(table.size(), stacked ? 3u : 1u);
        for (int g = 0; g < int(table.size()); ++g) {
            const auto it = oracle.find({QString::fromLatin1(c.Name), g});
            ASSERT_NE(it, oracle.end()) << g;
            // Compares the number of classes as well as the counts. Exact equality is fine, as
            // whole numbers of this size are exact in a double.
            EXPECT_EQ(table[size_t(g)], it->second) << "group " << g;
        }
    }
}

// An axial chart enters a case twice in the table, so the classes add up to 40, but the sample
// size used for scaling must stay at 20.
TEST(HistChartFrequencies, AxialSampleCountsEachCaseOnce)
{
    TDRVHistChart chart;
    chart.SetAxial(true);
    FillHistChart(chart, htRose, OracleAngles(20));
    double entries = 0;
    for (double v : chart.FreqTable()[0])
        entries += v;
    EXPECT_EQ(entries, 40);
    EXPECT_EQ(chart.FreqDataYMax(), 20);
}

// Blank and missing markers must neither fall into a class nor raise the number of observations,
// which stays at 2.
TEST(HistChartFrequencies, BlankAndMissingCasesAreNoObservations)
{
    // {15, 45, blank, missing} in 30-degree classes: tests/oracle/chart_frequency_blanks.R gives 1 1 0 ...
    TDRVHistChart chart;
    chart.SetClassWidth(30);
    FillHistChart(chart, htCirc, {15, 45, BlankValue, MissingValue});
    const std::vector<double> expected = {1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(chart.FreqTable()[0], expected);
    EXPECT_EQ(chart.FreqDataYMax(), 2);
}

// FreqTabMax is the tallest class as drawn, stacked over the groups where the kind stacks them,
// while FreqDataYMax is the number of cases, 7 with any of the three settings.
TEST(HistChartFrequencies, RangesOfPlainStackedAndAreaTables)
{
    // Three groups; class 0 holds 2 + 1 + 3 cases, class 9 (90-100) 1 + 0 + 0.
    const std::vector<double> x = {1, 2, 3, 4, 5, 6, 95};
    const std::vector<std::int32_t> g = {0, 0, 1, 2, 2, 2, 0};
    const QStringList names = {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")};
    {
        TDRVHistChart chart;
        FillHistChart(chart, htStackRose, x, g, names);
        EXPECT_EQ(chart.FreqTabMax(), 6);
        EXPECT_EQ(chart.FreqTabMin(), 0);
        EXPECT_EQ(chart.FreqDataYMax(), 7);
    }
    {
        // Not stacked: the largest single entry.
        TDRVHistChart chart;
        FillHistChart(chart, htRose, x);
        EXPECT_EQ(chart.FreqTabMax(), 6);
        EXPECT_EQ(chart.GroupCount(), 1);
    }
    {
        // Area: the table holds square roots, the stacked range is the root of
        // the class total of squares.
        TDRVHistChart chart;
        chart.SetCircHistOpt(choArea);
        FillHistChart(chart, htStackRose, x, g, names);
        EXPECT_DOUBLE_EQ(chart.FreqTable()[0][0], std::sqrt(2.0));
        // The squares are added before the root is taken: 2 + 1 + 3 gives the root of 6, about
        // 2.45. Adding the roots themselves would give about 4.15.
        EXPECT_DOUBLE_EQ(chart.FreqTabMax(), std::sqrt(6.0));
        EXPECT_DOUBLE_EQ(chart.FreqDataYMax(), 7);
    }
}

// A sample with only missing values leaves no count above 0, which must raise an error instead of
// leaving an empty table to scale by.
TEST(HistChartFrequencies, EmptySampleRaisesTheEngineError)
{
    TDRVHistChart chart;
    try {
        FillHistChart(chart, htRose, {MissingValue});
        FAIL();
    } catch (const EVexError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("A problem has occurred creating the frequency table; all elements are 0"));
    }
}

// For circular-linear kinds the table's first row holds angles and the second the values that go
// with them. With only 0-180 plotted, pairs beyond 180 must not affect the scale.
TEST(HistChartFrequencies, HalfCircleCircularLinearWithoutDataStops)
{
    TScriptedHost host;
    TDRVHistChart chart;
    chart.SetHistType(htCircLinBar);
    chart.SetLinHistOpt(lhoHalf);
    chart.FreqTable() = {{200, 250}, {3, 4}};
    EXPECT_THROW(chart.ComputeFrequencyScale(2, false, true, false), SilentAbort);
    // Fatal, as the next check reads the first message.
    ASSERT_EQ(host.ui().messages().size(), 1);
    EXPECT_EQ(host.ui().messages()[0].text,
              QStringLiteral("The sample has no data less than 180\u00B0 and cannot be plotted with the "
                             "\"Plot 0-180\u00B0\" option."));
    // With a case below 180 only its value counts.
    chart.FreqTable() = {{20, 250}, {3, 4}};
    // The pair at 250 is left out, so the maximum is 3 and not the 4 that goes with it.
    chart.ComputeFrequencyScale(2, false, true, false);
    EXPECT_EQ(chart.FreqDataYMax(), 3);
    EXPECT_EQ(chart.FreqTabMax(), 3);
}

// ---------------------------------------------------------------- frequency axis

TEST(HistChartAxis, ManualMinimumRoundsDownToItsStep)
{
    struct TCase
    {
        double Min;
        double Expected;
    };
    // s x trunc(min / s - 0.999) with s = 1 from -15 up, 5 down to -100, 50 below.
    const TCase cases[] = {{-20, -20}, {-7, -7}, {-101, -150}, {-15, -15}, {-16, -20}, {4, 0}};
    // For -101 the step is 50: -2.02 - 0.999 = -3.019, cut to -3, gives -150. A minimum already on
    // a step stays: -20 / 5 - 0.999 = -4.999, cut to -4, gives -20. The positive minimum 4 does
    // not follow the formula; its axis starts at 0.
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Min);
        TDRVHistChart chart;
        chart.SetFormats(PinnedFormats::English());
        chart.SetYDivisions(5);
        chart.SetFrequencyAxis(true, 100, c.Min);
        EXPECT_EQ(chart.YMin(), c.Expected);
        EXPECT_EQ(chart.YLabels().size(), 5);
        EXPECT_EQ(chart.YLabels().last(), QStringLiteral("100"));
    }
}

// Automatic steps may extend the top past the data but not cut it off. On a percent scale the
// labels are shares of the sample, while YMax stays in cases.
TEST(HistChartAxis, AutomaticAndPercentScales)
{
    TDRVHistChart chart;
    chart.SetFormats(PinnedFormats::English());
    chart.SetYAutoDivisions(true);
    chart.SetFrequencyAxis(false, 17, 0);
    EXPECT_EQ(chart.YMin(), 0);
    EXPECT_GE(chart.YMax(), 17);
    EXPECT_EQ(chart.YLabels().first(), QStringLiteral("0"));
    EXPECT_EQ(chart.YLabels().size(), chart.YDivisions());

    // 40 observations and a largest class of 10: steps chosen on 0 .. 0.25.
    std::vector<double> x(10, 5.0);
    // Puts one case in each class from 20 to 310, so class 0 with its 10 cases remains the
    // largest.
    for (int i = 0; i < 30; ++i)
        x.push_back(20 + 10 * i);
    TDRVHistChart percent;
    percent.SetPercentScale(true);
    percent.SetYAutoDivisions(true);
    FillHistChart(percent, htRose, x);
    // The percentages rest on this total: 10 of 40 cases is 25%, the last label, and YMax is those
    // 10 cases.
    ASSERT_EQ(percent.FreqDataYMax(), 40);
    percent.SetFrequencyAxis(false, percent.FreqTabMax(), percent.FreqTabMin());
    EXPECT_EQ(percent.YMax(), 10);
    EXPECT_EQ(percent.YLabels(), (QStringList{QStringLiteral("0%"), QStringLiteral("5%"), QStringLiteral("10%"),
                                              QStringLiteral("15%"), QStringLiteral("20%"), QStringLiteral("25%")}));
}

TEST(HistChartAxis, LogScaleSpansAtLeastOneDecade)
{
    struct TCase
    {
        double Max;
        double ExpectedMax;
        int Divisions;
    };
    // 10^round(log10 max + 0.499999), at least 10: a largest class of 1 would
    // give log10 1 = 0 to divide by.
    const TCase cases[] = {{1, 10, 2}, {0, 10, 2}, {7, 10, 2}, {10, 10, 2}, {11, 100, 3}, {250, 1000, 4}};
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Max);
        TDRVHistChart chart;
        chart.SetFormats(PinnedFormats::English());
        chart.SetLogY(true);
        chart.SetFrequencyAxis(false, c.Max, 0);
        EXPECT_EQ(chart.YMax(), c.ExpectedMax);
        EXPECT_EQ(chart.YDivisions(), c.Divisions);
        EXPECT_EQ(chart.YLabels().first(), QStringLiteral("1"));
    }
}

// The same negative minimum on a log scale has two outcomes: a direct call to SetFrequencyAxis
// reports it and stops, while a redraw must neither show a message nor throw.
TEST(HistChartAxis, LogScaleWithNegativeValuesStopsOnlyWhileBuilding)
{
    TScriptedHost host;
    TDRVHistChart chart;
    chart.SetFormats(PinnedFormats::English());
    chart.SetLogY(true);
    chart.SetYAxisTitle(QStringLiteral("Speed"));
    EXPECT_THROW(chart.SetFrequencyAxis(false, 30, -5), SilentAbort);
    ASSERT_EQ(host.ui().messages().size(), 1);
    EXPECT_EQ(host.ui().messages()[0].text,
              QStringLiteral("A negative or zero data value was found in variable \"Speed\".\r\n\r\n"
                             "These cannot be plotted on log scale graphs,so they will be ignored."));

    // A drawing of the same chart shows nothing and draws a linear scale.
    host.ui().clearMessages();
    // Gives the chart pairs whose smallest value is -5, so that the drawing meets the same
    // condition as the call above.
    chart.SetHistType(htCircLinBar);
    chart.FreqTable() = {{10, 100, 200}, {-5, 12, 30}};
    chart.ComputeFrequencyScale(3, false, true, false);
    chart.SetControlSize(400, 300);
    // Enabling drawing is what draws the chart, so the data, scale and size have to be in place
    // before it.
    EXPECT_NO_THROW(chart.SetDrawEnabled(true));
    EXPECT_TRUE(host.ui().messages().isEmpty());
    EXPECT_FALSE(chart.List().IsEmpty());
    // A minimum below 0 shows that the linear scale was used, as a log axis cannot reach there.
    EXPECT_LT(chart.YMin(), 0);
}

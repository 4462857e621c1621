/*
 * Checks how plot options become axis labels, divisions, scales and quantile plot settings,
 * working directly on chart objects without samples or pages. A chart is given its variable types
 * and cycles first, then the options are applied and the chart is read back; the label rules are
 * also tested alone through a table of axes. The expected texts, such as "12:00 AM", depend on the
 * English formats passed in.
 */
#include "builders/ScatterOptionsToChart.h"

#include "cycles/CompassPoints.h"
#include "scatter/DRVUniformChart.h"
#include "scatter/VexScatterChart.h"
#include "variables/VarTypes.h"

#include "PinnedFormats.h"

#include <gtest/gtest.h>

namespace {

// Sets the type and cycle of both axes on the caller's chart and returns that same chart. This has
// to come before ApplyScatterOptions, whose labels and scales depend on the types.
TVexScatterChart &Typed(TVexScatterChart &c, int XType, int XCycle, int YType, int YCycle)
{
    c.SetXVarType(std::uint8_t(XType));
    c.SetXCycle(XCycle);
    c.SetYVarType(std::uint8_t(YType));
    c.SetYCycle(YCycle);
    return c;
}

} // namespace

// Expected labels: the axis rules worked by hand (days 1, 74, ... are 1 + k
// x 73, a fifth of the 365 days after day 1).
TEST(ScatterAxisLabels, DayOfYearAgainstLinearValues)
{
    TVexScatterChart chart;
    Typed(chart, vtDayOfYear, 366, vtLinear, 100);
    TScatterGraphOptions o;
    ApplyScatterOptions(chart, o, PinnedFormats::English());
    EXPECT_EQ(chart.XLabels(), (QStringList{"1", "74", "147", "220", "293", "366"}));
    EXPECT_EQ(chart.XAxisTitle(), QStringLiteral("DOY"));
    // Divisions count the labels, not the gaps between them: six labels, five steps of 73.
    EXPECT_EQ(chart.XDivisions(), 6);
    // The linear axis keeps the chart's own scale.
    EXPECT_TRUE(chart.YLabels().isEmpty());
    EXPECT_DOUBLE_EQ(chart.YMin(), 0);
    EXPECT_DOUBLE_EQ(chart.YMax(), 0);
}

TEST(ScatterAxisLabels, AxisRulesByVariableType)
{
    const FormatSettings en = PinnedFormats::English();
    struct Row
    {
        const char *name;
        TScatterAxis axis;
        QStringList labels;
        int divisions;
    };
    // Entries four apart, with the first repeated at the end because the axis closes the circle.
    const QStringList compass = {DefaultCompassAbbrevs.value(1), DefaultCompassAbbrevs.value(5),
                                 DefaultCompassAbbrevs.value(9), DefaultCompassAbbrevs.value(13),
                                 DefaultCompassAbbrevs.value(1)};
    // Weeks run from 1 to the cycle in equal whole steps: 53 weeks leave 52 = 4 x 13, so five
    // labels, while 52 weeks leave 51 = 3 x 17, so only four. The time row asks for 9 divisions
    // but is automatic, so it still gets 5, and its last label is "24:00" rather than a second
    // "12:00 AM".
    const Row rows[] = {
        {"compass, 5 divisions", {vtCompass, 360, false, 0, 5, {}}, compass, 5},
        {"week of a 53-week year", {vtWeekOfYear, 53, true, 0, 0, {}}, {"1", "14", "27", "40", "53"}, 5},
        {"week of a 52-week year", {vtWeekOfYear, 52, true, 0, 0, {}}, {"1", "18", "35", "52"}, 4},
        {"time, automatic", {vtTime, 360, true, 0, 9, {}},
         {"12:00 AM", "6:00 AM", "12:00 PM", "6:00 PM", "24:00"}, 5},
        {"proportions", {vtCircProport, 1, true, 2, 0, {}}, {"0.00", "0.25", "0.50", "0.75", "1.00"}, 5},
        {"angles 0-360", {vtAngles, 360, true, 0, 0, {}}, {"0", "90", "180", "270", "360"}, 5},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        const TScatterAxisLabels l = ScatterAxisLabels(r.axis, true, false, en);
        EXPECT_EQ(l.Labels, r.labels) << l.Labels.join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(l.Divisions, r.divisions);
    }
}

TEST(ScatterOptionsToChart, ManualScaleOnlyForAnglesAxialAndLinear)
{
    TScatterGraphOptions o;
    // Both axes ask for a manual scale, but only the linear Y axis may take it; the time axis must
    // ignore 10 to 20 and stay automatic.
    o.ManScaleX = o.ManScaleY = true;
    o.MinX = 10;
    o.MaxX = 20;
    o.MinY = 1;
    o.MaxY = 2;
    TVexScatterChart time;
    Typed(time, vtTime, 360, vtLinear, 100);
    ApplyScatterOptions(time, o, PinnedFormats::English());
    EXPECT_TRUE(time.XAutoScale());
    EXPECT_FALSE(time.YAutoScale());
    EXPECT_DOUBLE_EQ(time.YMax(), 2);
    EXPECT_EQ(time.YDivisions(), 5);
}

TEST(ScatterOptionsToChart, QQChoiceMakesATwoSamplePlot)
{
    TDRVUniformChart chart;
    TScatterGraphOptions o;
    o.GraphType = 1;
    // Degree signs and a log axis are requested here and must be dropped for a Q-Q plot.
    o.IncludeDegree = true;
    o.LogScaleX = true;
    ApplyScatterOptions(chart, o, PinnedFormats::English());
    EXPECT_EQ(chart.QuantileKind(), 2);
    EXPECT_FALSE(chart.DegreeSign());
    EXPECT_FALSE(chart.LogX());

    TDistGraphOptions d;
    d.DistType = 1;
    d.ExtAxes = 1;
    // The same chart is reused, so each call must replace the kind left by the one before: 2, then
    // 1, then 0. Extended axes are asked for both times but take effect only with DistType 0.
    ApplyDistOptions(chart, d);
    EXPECT_EQ(chart.QuantileKind(), 1);
    EXPECT_FALSE(chart.ExtendedAxes());
    d.DistType = 0;
    ApplyDistOptions(chart, d);
    EXPECT_EQ(chart.QuantileKind(), 0);
    EXPECT_TRUE(chart.ExtendedAxes());
}

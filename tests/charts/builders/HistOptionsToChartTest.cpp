/*
 * Checks how the settings of the histogram dialogs become settings of a chart: axis labels and
 * titles, ticks, class widths, statistics overlay, vertical scale, and titles and colours. Each
 * test fills an options object, applies it to a chart and reads the chart's properties, without
 * drawing a page. What depends on the data must be on the chart before the options are applied:
 * the variable's kind decides the labels, and a scale in percent needs the frequencies first.
 * Several tests apply options twice to one chart, to show which settings are replaced and which
 * are kept.
 */
#include "builders/HistOptionsToChart.h"

#include "cycles/LunarPhase.h"
#include "hist/VexHistChart.h"
#include "variables/VarTypes.h"

#include "PinnedFormats.h"

#include <gtest/gtest.h>

namespace {

// A histogram chart with the state the builders give it before the options.
struct ChartCase
{
    // The table rows fill these fields by position, so a new field belongs at the end; put in
    // between, it would shift the values of the rows. The defaults let a row stop after the last
    // option it changes.
    const char *name;
    int varType;
    THistType kind;
    // The rows use 0 for the basic four divisions of the circle, 1 for eight and 2 for sixteen. On
    // a time axis that is a label place every 6, 3 and 1.5 hours.
    int minorDiv = 0;
    bool labelMinDiv = false;
    int linType = 0;
    bool scale180 = false;
    int daysInYear = 365;
    bool centerBars = false;
    bool compassAlways = false;
};

// The kind and the days in the year are set before the options because the options do not carry
// them, yet the labels depend on both. The caller owns the chart and can look at its other
// settings afterwards.
QStringList LabelsFor(const ChartCase &c, const FormatSettings &fs, TVexHistChart &chart)
{
    chart.SetVexVarType(static_cast<std::uint8_t>(c.varType));
    chart.SetDaysInYear(c.daysInYear);
    chart.SetCycleLength(360);
    THistGraphOptions o;
    o.Kind = c.kind;
    o.MinorDiv = c.minorDiv;
    o.LabelMinDiv = c.labelMinDiv;
    o.LinType = c.linType;
    o.Scale180 = c.scale180;
    o.CenterBars = c.centerBars;
    o.CompassAlways = c.compassAlways;
    ApplyHistOptions(chart, o, fs);
    return chart.XLabels();
}

} // namespace

// Expected labels: the label rules worked by hand over the pinned formats'
// time formats ("h:mm AP" and "HH:mm") and day and month names.
TEST(HistAngleLabels, LabelTablesUnderPinnedFormats)
{
    const FormatSettings en = PinnedFormats::English();
    const FormatSettings de = PinnedFormats::CommaDecimal();
    struct Row
    {
        ChartCase c;
        // Points to one of the two local formats above, which therefore have to outlive the rows.
        const FormatSettings *fs;
        QStringList expected;
    };
    const QStringList e4 = {QString(), QString(), QString()};
    // A linear axis of angles or times has a closing label for its right end, so four divisions
    // give five labels; on a rose the end falls on the start and there are four. Double width
    // shares the label in the middle: 5 + 4 = 9. Kinds whose labels name whole sectors, such as
    // months, have no closing label, so half a year gives six.
    const std::vector<Row> rows = {
        // Linear time, basic divisions: 0, 6, 12, 18 and the end of the day.
        // A 12-hour 23:00 ("11:00 PM") holds no "23": the end is "24:00".
        {{"time linear 12h", vtTime, htLin}, &en, {"12:00 AM", "6:00 AM", "12:00 PM", "6:00 PM", "24:00"}},
        {{"time linear 24h", vtTime, htLin}, &de, {"00:00", "06:00", "12:00", "18:00", "24:00"}},
        // Coarse minor divisions every 3 hours; unlabelled ones stay empty.
        {{"time linear coarse", vtTime, htLin, 1}, &de,
         {"00:00", "", "06:00", "", "12:00", "", "18:00", "", "24:00"}},
        // Medium divisions labelled: every 1.5 hours, minutes shown.
        {{"time rose medium labelled", vtTime, htRose, 2, true}, &de,
         {"00:00", "01:30", "03:00", "04:30", "06:00", "07:30", "09:00", "10:30", "12:00", "13:30", "15:00",
          "16:30", "18:00", "19:30", "21:00", "22:30"}},
        // Coarse linear angles: 0 to 360 with empty labels at the 45s.
        {{"angles linear coarse", vtAngles, htLin, 1}, &en,
         {"0", "", "90", "", "180", "", "270", "", "360"}},
        {{"angles rose basic", vtAngles, htRose}, &en, {"0", "90", "180", "270"}},
        // Half width keeps January to June on a linear month histogram.
        {{"months linear half", vtMonthOfYear, htLin, 0, false, lhoHalf}, &en,
         {"January", "February", "March", "April", "May", "June"}},
        {{"weekdays rose", vtDayOfWeek, htRose}, &de,
         {"Montag", "Dienstag", "Mittwoch", "Donnerstag", "Freitag", "Samstag", "Sonntag"}},
        // Double width repeats all but the first label.
        {{"angles linear double", vtAngles, htLin, 0, false, lhoDouble}, &en,
         {"0", "90", "180", "270", "360", "90", "180", "270", "360"}},
        // A half-circle rose keeps the first half.
        {{"angles rose 0-180", vtAngles, htRose, 0, false, 0, true}, &en, {"0", "90"}},
        // Compass, coarse divisions labelled: every second point.
        {{"compass rose coarse", vtCompass, htRose, 1, true}, &en, {"N", "NE", "E", "SE", "S", "SW", "W", "NW"}},
        // Lunar, linear basic: the principal phases at 0, 90, 180, 270 and
        // the new moon again at the end of the axis.
        {{"lunar linear", vtLunar, htLin}, &en, {"New", "1st quarter", "Full", "3rd quarter", "New"}},
        // Every phase's tick; the phases between the principal ones unlabelled.
        {{"lunar linear coarse", vtLunar, htLin, 1}, &en,
         {"New", "", "1st quarter", "", "Full", "", "3rd quarter", "", "New"}},
        {{"lunar linear coarse labelled", vtLunar, htLin, 1, true}, &en,
         {"New", "Waxing crescent", "1st quarter", "Waxing gibbous", "Full", "Waning gibbous", "3rd quarter",
          "Waning crescent", "New"}},
        // Labels centred in their sectors name the sectors: no closing label.
        {{"lunar linear centred", vtLunar, htLin, 0, false, 0, false, 365, true}, &en,
         {"New", "1st quarter", "Full", "3rd quarter"}},
        {{"lunar linear half", vtLunar, htLin, 0, false, lhoHalf}, &en, {"New", "1st quarter", "Full"}},
        {{"lunar linear double", vtLunar, htLin, 0, false, lhoDouble}, &en,
         {"New", "1st quarter", "Full", "3rd quarter", "New", "1st quarter", "Full", "3rd quarter", "New"}},
        // Compass points over an angle variable at the ticks: north closes the axis.
        {{"compass linear at ticks", vtAngles, htLin, 0, false, 0, false, 365, false, true}, &en,
         {"N", "E", "S", "W", "N"}},
        {{"lunar rose", vtLunar, htRose}, &en,
         {TVexLunarPhaseObj::GetDefaultLabel(1), TVexLunarPhaseObj::GetDefaultLabel(3),
          TVexLunarPhaseObj::GetDefaultLabel(5), TVexLunarPhaseObj::GetDefaultLabel(7)}},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.c.name);
        // A new chart for each row, so that no setting of one row reaches the next.
        TVexHistChart chart;
        const QStringList got = LabelsFor(r.c, *r.fs, chart);
        // The bar between the joined labels makes empty ones visible in a failure message.
        EXPECT_EQ(got, r.expected) << got.join(QLatin1Char('|')).toStdString();
    }
}

TEST(HistAngleLabels, DayOfYearOf366DaysLabelsEveryTwentiethDay)
{
    TVexHistChart chart;
    // There is one label place per day, but just the multiples of 20 carry text, 18 of them from
    // 20 to 360. The other places stay in the list as empty strings, so that a label's position
    // still tells its day.
    const QStringList labels = LabelsFor({"doy", vtDayOfYear, htRose, 0, false, 0, false, 366},
                                         PinnedFormats::English(), chart);
    // An assertion that stops the test, because the loop below indexes the list up to day 366.
    ASSERT_EQ(labels.size(), 366);
    for (int k = 1; k <= 366; ++k)
        EXPECT_EQ(labels[k - 1], k % 20 == 0 ? QString::number(k) : QString()) << k;
    // The count is stored with a minus sign, so code that reads it has to allow for negative
    // values.
    EXPECT_EQ(chart.MinorTickCount(), -366);
    EXPECT_EQ(chart.XAxisTitle(), QStringLiteral("DOY"));
    EXPECT_TRUE(chart.GridAtLabelsOnly());
}

TEST(HistAngleLabels, EmptyAxisTitleTakesTheVariableKindsTitle)
{
    TVexHistChart chart;
    // The returned labels are not needed; the call is made for the title it leaves on the chart.
    LabelsFor({"time", vtTime, htLin}, PinnedFormats::English(), chart);
    EXPECT_EQ(chart.XAxisTitle(), QStringLiteral("Time"));
    THistGraphOptions o;
    o.XAxisTitle = QStringLiteral("Hour of landing");
    // Applying options again replaces the title that was derived from the kind, so a title typed
    // by the user wins.
    ApplyHistOptions(chart, o, PinnedFormats::English());
    EXPECT_EQ(chart.XAxisTitle(), QStringLiteral("Hour of landing"));
}

TEST(HistOptionsToChart, ControlValuesBecomeChartSettings)
{
    struct Row
    {
        const char *name;
        int circleDiamIndex;
        int expectedDiam;
        int labRot;
        int expectedRotation;
    };
    // The index counts the entries of a list whose first is "None". From 1 on the divisor is the
    // index plus 2, so index 13 gives 15. The rotation changes its sense and is brought into 0 to
    // 359: 30 becomes 330, -30 becomes 30, and 0 stays 0 instead of 360.
    const Row rows[] = {
        {"None gives 0", 0, 0, 30, 330},
        {"1/3", 1, 3, -30, 30},
        {"1/5", 3, 5, 0, 0},
        {"1/15", 13, 15, 90, 270},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        TVexHistChart chart;
        THistGraphOptions o;
        o.CircleDiam = r.circleDiamIndex;
        o.XLabRot = r.labRot;
        o.YLabRot = r.labRot;
        ApplyHistOptions(chart, o, PinnedFormats::English());
        EXPECT_EQ(chart.CircleDiam(), r.expectedDiam);
        EXPECT_EQ(chart.XLabelRotation(), r.expectedRotation);
        EXPECT_EQ(chart.YLabelRotation(), r.expectedRotation);
    }
}

TEST(HistOptionsToChart, StatisticsOverlayByChoices)
{
    struct Row
    {
        const char *name;
        bool mean, rvect, confInt, conf95, weighted, ellipse;
        THistDialogKind dialog;
        TStatsOverlay expected;
    };
    // The rows show which choice wins. The ellipse goes before the mean even when both are ticked.
    // The 95 or 99 percent level counts just when the interval itself is on: "mean alone" has
    // conf95 set and still gives the plain mean.
    const Row rows[] = {
        {"mean 95", true, false, true, true, false, false, THistDialogKind::Hist, soMean95},
        {"mean 99", true, false, true, false, false, false, THistDialogKind::Hist, soMean99},
        {"mean alone", true, false, false, true, false, false, THistDialogKind::Hist, soMean},
        {"r vector", false, true, false, false, false, false, THistDialogKind::Hist, soRVector},
        {"weighted mean", true, false, false, false, true, false, THistDialogKind::CircLin, soWeightedMean},
        {"weighted r", false, true, false, false, true, false, THistDialogKind::CircLin, soWeightedRVector},
        {"ellipse first", true, false, true, true, true, true, THistDialogKind::CircLin, soEllipse},
        {"none", false, false, false, false, false, false, THistDialogKind::Hist, soNone},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        // The circular-linear options serve for the rows of both dialogs, since they have all six
        // fields; which dialog is meant is passed separately.
        TCircLinGraphOptions o;
        o.Mean = r.mean;
        o.RVect = r.rvect;
        o.ConfInt = r.confInt;
        o.Conf95 = r.conf95;
        o.WeightedMean = r.weighted;
        o.SDEllipse = r.ellipse;
        EXPECT_EQ(HistStatsOverlay(o, r.dialog), r.expected);
    }
}

TEST(HistOptionsToChart, MinorTicksAndClassWidth)
{
    TVexHistChart chart;
    chart.SetVexVarType(vtAngles);
    THistGraphOptions o;
    o.MinorDiv = 3;
    o.NumBars = 24;
    o.Scale180 = true;
    ApplyHistOptions(chart, o, PinnedFormats::English());
    // 24 ticks halved for the half circle.
    EXPECT_EQ(chart.MinorTickCount(), 12);
    // The half circle halves the ticks but not the class width, which stays 360 / 24 = 15 degrees.
    EXPECT_DOUBLE_EQ(chart.ClassWidth(), 15);
    // Nothing here sets a linear width: the half circle chosen for the rose also puts the linear
    // histogram at half width.
    EXPECT_EQ(chart.LinHistOpt(), lhoHalf);
    chart.SetFixedClassWidth(true);
    // With 36 bars the width would become 10 degrees. The fixed width set on the chart takes
    // precedence, so 15 remains.
    o.NumBars = 36;
    ApplyHistOptions(chart, o, PinnedFormats::English());
    EXPECT_DOUBLE_EQ(chart.ClassWidth(), 15);
}

TEST(HistOptionsToChart, ManualPercentScaleIsAShareOfTheFrequencyTotal)
{
    TVexHistChart chart;
    chart.SetVexVarType(vtAngles);
    // 250 angles, so that the frequency total is 250.
    std::vector<double> x;
    for (int i = 0; i < 250; ++i)
        x.push_back(i * 1.44);
    chart.SetData(x, {}, {}, {}, nullptr, 250, -1);
    THistGraphOptions o;
    o.ManScale = true;
    o.PercentScale = true;
    o.MaxY = 40;
    ApplyHistOptions(chart, o, PinnedFormats::English());
    // The order matters: 40 percent can be turned into a frequency just when the total is known.
    // So the scale has a step of its own, run after the frequencies have been computed.
    chart.ComputeFrequencies();
    ApplyHistScale(chart, o);
    // 40 % of 250.
    EXPECT_DOUBLE_EQ(chart.YMax(), 100);
    EXPECT_DOUBLE_EQ(chart.UserMaxY(), 100);
    EXPECT_FALSE(chart.YAutoScale());
    EXPECT_EQ(chart.YDivisions(), 5);
    EXPECT_FALSE(chart.YAutoDivisions());

    // PercentScale and MaxY are still set, but without the manual scale they have no effect. The
    // maximum goes back to 0 rather than staying at the 100 of the first pass.
    o.ManScale = false;
    ApplyHistOptions(chart, o, PinnedFormats::English());
    ApplyHistScale(chart, o);
    EXPECT_TRUE(chart.YAutoScale());
    EXPECT_DOUBLE_EQ(chart.YMax(), 0);
}

TEST(HistOptionsToChart, CommonOptionsReachTheChart)
{
    TVexHistChart chart;
    TGraphCommonOptions o;
    o.MainTitle = QStringLiteral("Winds");
    // Hiding the title must not lose it: the text still reaches the chart, with the display turned
    // off.
    o.ShowMainTitle = false;
    o.LegendTitle = QStringLiteral("Season");
    o.PlotColors = {0x0000FF, 0x00FF00};
    o.PlotPatterns = {bsClear, bsHorizontal};
    o.PlotSymbols = {skSquare};
    o.MonoPlot = true;
    o.GridStyle = psDash;
    o.AltHatchPrint = true;
    ApplyCommonOptions(chart, o);
    EXPECT_EQ(chart.Title(), QStringLiteral("Winds"));
    EXPECT_FALSE(chart.ShowTitle());
    EXPECT_EQ(chart.LegendTitle(), QStringLiteral("Season"));
    // Asking for the second entry shows that the lists are taken over in order, not just their
    // first colour or pattern.
    EXPECT_EQ(chart.GetSeriesColor(1), TColor(0x00FF00));
    EXPECT_EQ(chart.GetSeriesPattern(1), bsHorizontal);
    EXPECT_EQ(chart.GetSeriesSymbol(0), skSquare);
    EXPECT_TRUE(chart.PatternedBars());
    EXPECT_EQ(chart.GridStyle(), psDash);
    // The two settings have opposite senses: the alternative hatching is on, so the chart must not
    // use the API's.
    EXPECT_FALSE(chart.UseAPIHatching());
}

/*
 * Checks the rules behind the graph option dialogs by working on plain control records instead of
 * windows. A typical test writes the starting state into a record, calls the click handler that
 * applies the rules, then reads the checks and enabled flags back from the same record. State has
 * to be complete before the handler runs, because the handler derives the dependent controls from
 * it. Table-driven cases name their row through SCOPED_TRACE, so that a failure tells which
 * starting state broke. The tests built on SelectionDataTest also fill a data set or the settings
 * store first, since defaults, width texts and variable lists depend on them.
 */
#include "options/GraphChoices.h"
#include "options/Hist2Selection.h"
#include "options/HistChoices.h"
#include "options/ScatterChoices.h"

#include "SelectionTestData.h"

#include "hist/DRVHistChart.h"
#include "variables/VexCircular.h"
#include "variables/VexFloat.h"

#include <gtest/gtest.h>

namespace {

using namespace GraphChoices;

// Stored series lists: a bad element is skipped, so that it cannot keep the dialog from opening.
TEST(GraphStoredLists, MalformedAndOutOfRangeElementsAreSkipped)
{
    struct Case
    {
        const char *Name;
        QString Text;
        // Upper end of the accepted range, passed with a fixed lower end of 0. It differs by list:
        // 7 for patterns, 11 for symbols.
        int High;
        std::vector<int> Expected;
    };
    // 9 lies above the limit of 7 used by the rows that expect this default, so {9, 9} can only
    // come from the fallback and not from parsed text.
    const std::vector<int> def = {9, 9};
    // Elements are judged one by one: "8,7,-1" with limit 7 drops 8 as too high and -1 as too low
    // and keeps {7}. "1.5,2" gives {2}, so a fraction is dropped whole and not cut down to 1. The
    // default replaces the list only when no element survives.
    const Case cases[] = {
        {"well formed", "3,1,0", 7, {3, 1, 0}},
        {"malformed element skipped", "3,x,5", 7, {3, 5}},
        {"empty elements skipped", "2,,4,", 7, {2, 4}},
        {"pattern above 7 skipped", "8,7,-1", 7, {7}},
        {"symbol above 11 skipped", "11,12,200", 11, {11}},
        {"blank before a number read", " 4", 11, {4}},
        {"decimal point refused", "1.5,2", 11, {2}},
        {"nothing usable gives the default", "a,b,99", 7, def},
        {"empty text gives the default", "", 7, def},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(ParseStoredList(c.Text, 0, c.High, def), c.Expected);
    }
    // Joining applies no upper limit such as 7 or 11: the large values come out as plain decimals,
    // separated by commas without blanks, which is the form the parser splits.
    EXPECT_EQ(JoinStoredList({255, 0, 16777215}), "255,0,16777215");
}

TEST(GraphStoredLists, DefaultsAreTheChartsSeriesAttributes)
{
    const std::vector<TColor> colors = DefaultPlotColors();
    // An ASSERT, because the loop below indexes colors up to 19 and must not run on a shorter
    // list.
    ASSERT_EQ(colors.size(), 20u);
    // Blue, Red, Yellow, Fuchsia, Silver, Lime, Aqua, Black, Maroon, Gray,
    // Green, White, Olive, Navy, Purple, Teal, MoneyGreen, SkyBlue, Cream, MedGray.
    const QStringList names = {"Blue",  "Red",   "Yellow", "Fuchsia", "Silver", "Lime",       "Aqua",
                               "Black", "Maroon", "Gray",  "Green",   "White",  "Olive",      "Navy",
                               "Purple", "Teal", "MoneyGreen", "SkyBlue", "Cream", "MedGray"};
    // Series are numbered from 1 in the text but from 0 in the list, so i = 0 must read "Series 1
    // - Blue". Passing each colour through ColorName checks the order of the defaults and the
    // names in one go.
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(SeriesItemText(i, ColorName(colors[std::size_t(i)])),
                  QStringLiteral("Series %1 - ").arg(i + 1) + names[i]);
    EXPECT_EQ(DefaultPlotPatterns(), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(DefaultPlotSymbols().size(), 12u);
    // Pattern 7 is the last one with a name; the first code past it gives empty text.
    EXPECT_EQ(PatternName(7), "DiagCross");
    EXPECT_EQ(PatternName(8), "");
}

TEST(GraphStoredLists, SymbolCodeNamesByItsLowSevenBitsAndAboveElevenNamesNothing)
{
    struct Case
    {
        int Code;
        int Index;
    };
    // Bit 0x80 is masked off before the range check: 0x80 | 3 is 131 and its low seven bits give
    // 3, while 0x80 | 12 still leaves 12, one above the last symbol. 0x7F keeps all seven low
    // bits, 127, and so has no symbol either.
    const Case cases[] = {{0, 0}, {11, 11}, {0x80 | 3, 3}, {12, -1}, {0x7F, -1}, {0x80 | 12, -1}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Code);
        EXPECT_EQ(SymbolIndex(c.Code), c.Index);
        // The name must be empty exactly where the index is negative, which keeps the two lookups
        // in step.
        EXPECT_EQ(SymbolName(c.Code).isEmpty(), c.Index < 0);
    }
}

TEST(GraphPenRules, DashedPensAreOnePixelWide)
{
    struct Case
    {
        const char *Name;
        TPenChoice Start;
        // Tells which control was touched last, and so which of the two handlers runs. The setting
        // just changed wins and the other one gives way.
        bool StyleChanged;
        TPenChoice Expected;
    };
    // The same pen, dashed with width 3, ends in two ways: choosing the dash cuts the width to 1,
    // choosing the width turns the line solid. Combinations that are already allowed, a solid pen
    // of width 3 or a dotted one of width 1, pass through unchanged.
    const Case cases[] = {
        {"dash sets width 1", {psDash, 3}, true, {psDash, 1}},
        {"solid keeps width", {psSolid, 3}, true, {psSolid, 3}},
        {"width 3 sets solid", {psDash, 3}, false, {psSolid, 3}},
        {"width 1 keeps dots", {psDot, 1}, false, {psDot, 1}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        TPenChoice pen = c.Start;
        if (c.StyleChanged)
            PenStyleChanged(pen);
        else
            PenWidthChanged(pen);
        EXPECT_EQ(pen, c.Expected);
    }
    EXPECT_FALSE(AppendSubgroupEnabled(true, true));
    EXPECT_TRUE(AppendSubgroupEnabled(true, false));
    // The angle changes sign and is brought into the half turn around zero: 45 becomes -45, and
    // 315 becomes -315 + 360 = 45. The half turn itself stays 180 and does not become -180.
    EXPECT_EQ(LabelAngleFromRotation(0), 0);
    EXPECT_EQ(LabelAngleFromRotation(45), -45);
    EXPECT_EQ(LabelAngleFromRotation(180), 180);
    EXPECT_EQ(LabelAngleFromRotation(315), 45);
}

// Adds nothing of its own; it gives the histogram tests the data set, the settings store and the
// Add helpers of the base fixture.
class HistChoicesTest : public SelectionDataTest
{
};

// Statistics rules: one row per starting state and the controls that follow.
TEST_F(HistChoicesTest, StatisticsRules)
{
    struct Case
    {
        const char *Name;
        bool Mean, RVect, ConfInt, SubgroupMeans, WeightedMean, PlotCritical;
        // The expected state after the click. Conf95Enabled serves for both confidence levels, as
        // they are enabled and greyed together.
        bool ConfIntChecked, ConfIntEnabled, Conf95Enabled, PlotCriticalChecked, PlotCriticalEnabled, PValueEnabled;
    };
    // Intervals belong to the unweighted mean: the box stays enabled with or without its check,
    // and the levels open only when it is checked. The critical value belongs to the r vector and
    // is lost as soon as subgroup means or weighting is on. In the weighted rows a check set at
    // the start must be cleared as well as greyed.
    const Case cases[] = {
        {"mean with intervals", true, false, true, false, false, false, true, true, true, false, false, false},
        {"mean without intervals", true, false, false, false, false, false, false, true, false, false, false, false},
        {"weighted mean greys intervals and critical value", true, false, true, false, true, true, false, false,
         false, false, false, false},
        {"r vector offers the critical value", false, true, false, false, false, true, false, false, false, true,
         true, true},
        {"r vector with subgroup means has none", false, true, false, true, false, true, false, false, false, false,
         false, false},
        {"weighted r vector has none", false, true, false, false, true, true, false, false, false, false, false,
         false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        THistChoices choices(THistDialogKind::Hist, "HistDialog");
        // A reference, so that the changes made by the click handler show up in k.
        THistControls &k = choices.Controls();
        k.Mean.Checked = c.Mean;
        k.RVect.Checked = c.RVect;
        // Derived from the other two so that exactly one of the three statistics is checked, as no
        // row sets both the mean and the r vector.
        k.NoStats.Checked = !c.Mean && !c.RVect;
        k.ConfInt.Checked = c.ConfInt;
        k.SubgroupMeans.Checked = c.SubgroupMeans;
        k.WeightedMean.Checked = c.WeightedMean;
        k.PlotCritical.Checked = c.PlotCritical;
        // This one handler has to settle the critical value and p controls too, so it also serves
        // the rows that are not about intervals.
        choices.ConfIntClick();
        EXPECT_EQ(k.ConfInt.Checked, c.ConfIntChecked);
        EXPECT_EQ(k.ConfInt.Enabled, c.ConfIntEnabled);
        EXPECT_EQ(k.Conf95.Enabled, c.Conf95Enabled);
        EXPECT_EQ(k.Conf99.Enabled, c.Conf95Enabled);
        EXPECT_EQ(k.PlotCritical.Checked, c.PlotCriticalChecked);
        EXPECT_EQ(k.PlotCritical.Enabled, c.PlotCriticalEnabled);
        EXPECT_EQ(k.PValueEnabled, c.PValueEnabled);
    }
}

TEST_F(HistChoicesTest, ScaleRules)
{
    struct Case
    {
        const char *Name;
        bool Log, Man, Percent;
        bool ManChecked, ManEnabled, MaxYEnabled, PercentChecked, PercentEnabled, GridEnabled;
    };
    // The log scale beats the other two: with all three checked, manual and percentage lose their
    // checks and are greyed, and the grid line count closes as well. On a linear scale the grid
    // count stays open, and only the maximum depends on the manual check.
    const Case cases[] = {
        {"log scale unchecks and greys manual and percentage", true, true, true, false, false, false, false, false,
         false},
        {"manual scale opens the maximum", false, true, false, true, true, true, false, true, true},
        {"automatic linear scale", false, false, true, false, true, false, true, true, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        THistChoices choices(THistDialogKind::Hist, "HistDialog");
        THistControls &k = choices.Controls();
        k.LogScale.Checked = c.Log;
        k.ManScale.Checked = c.Man;
        k.PercentScale.Checked = c.Percent;
        choices.ManScaleClick();
        EXPECT_EQ(k.ManScale.Checked, c.ManChecked);
        EXPECT_EQ(k.ManScale.Enabled, c.ManEnabled);
        EXPECT_EQ(k.MaxYEnabled, c.MaxYEnabled);
        EXPECT_EQ(k.PercentScale.Checked, c.PercentChecked);
        EXPECT_EQ(k.PercentScale.Enabled, c.PercentEnabled);
        EXPECT_EQ(k.NumGridLinesYEnabled, c.GridEnabled);
    }
}

TEST_F(HistChoicesTest, KindRules)
{
    struct Case
    {
        const char *Name;
        THistDialogKind Dialog;
        // A pointer to member lets the table name a button before any control record exists; it is
        // applied to the record built for the row.
        TToggle THistControls::*Button;
        bool Edit, Fixed, Grouping;
        bool RoseType, LinType, RVectEnabled, LabRot, CircleDiam, MonoPlot, Arrows, NumBars, SubgroupMeans;
    };
    // In these rows the linear kinds are the ones that grey the r vector and open label rotation.
    // The fixed class width row matches the plain linear row except for the number of bars, which
    // closes because the existing width already determines it.
    const Case cases[] = {
        {"rose", THistDialogKind::Hist, &THistControls::Rose, false, false, false, true, false, true, false, false,
         true, false, true, false},
        {"linear", THistDialogKind::Hist, &THistControls::Linear, false, false, false, false, true, false, true,
         false, true, false, true, false},
        {"circular", THistDialogKind::Hist, &THistControls::Circ, false, false, false, false, false, true, false,
         true, true, false, true, false},
        {"arrow", THistDialogKind::Hist, &THistControls::Arrow, false, false, false, false, false, true, false, false,
         false, true, true, false},
        {"stacked rose with subgroups", THistDialogKind::Hist, &THistControls::StackRose, false, false, true, true,
         false, true, false, false, true, false, true, true},
        {"fixed class width keeps the bars fixed", THistDialogKind::Hist, &THistControls::Linear, true, true, false,
         false, true, false, true, false, true, false, false, false},
        {"two-variable stacked linear", THistDialogKind::Hist2, &THistControls::StackLinear2, false, false, false,
         false, true, false, true, false, true, false, true, true},
        {"circular-linear bars", THistDialogKind::CircLin, &THistControls::BarBtn, false, false, false, false, false,
         true, false, true, true, true, true, true},
        {"circular-linear scatter", THistDialogKind::CircLin, &THistControls::ScatterBtn, false, false, false,
         false, false, true, false, false, true, true, false, true},
        {"raw outward", THistDialogKind::Raw, &THistControls::RawMarginOut, false, false, false, true, false, true,
         false, true, true, true, true, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        THistChoices choices(c.Dialog, "HistDialog");
        // Edit mode and grouping are inputs of the rules, so both are set before TypeClick.
        choices.SetEditMode(c.Edit, c.Fixed);
        choices.SetGrouping(c.Grouping);
        THistControls &k = choices.Controls();
        // Starting with the r vector checked and the mean unchecked makes the hand-over visible:
        // the mean can end up checked only if the rules moved the check.
        k.RVect.Checked = true;
        k.Mean.Checked = false;
        // Writing Checked on one toggle does not clear its neighbours, so these buttons are
        // released by hand before the row's own button is set.
        for (TToggle *t : {&k.Rose, &k.StackRose2, &k.ScatterBtn, &k.RawMarginIn})
            t->Checked = false;
        // The circular-linear rows keep the stacked rose checked next to their bar or scatter
        // button. The stacked linear row leaves it off, or two kinds of the same dialog would be
        // chosen at once.
        if (c.Dialog == THistDialogKind::Hist2 || c.Dialog == THistDialogKind::CircLin)
            k.StackRose2.Checked = c.Button != &THistControls::StackLinear2;
        // Rose stays checked in the other dialogs to show that they ignore it: the two-variable
        // stacked linear row must still enable the linear options and not the rose ones.
        if (c.Dialog != THistDialogKind::Hist)
            k.Rose.Checked = true;
        (k.*c.Button).Checked = true;
        choices.TypeClick();
        EXPECT_EQ(k.RoseTypeEnabled, c.RoseType);
        EXPECT_EQ(k.LinTypeEnabled, c.LinType);
        EXPECT_EQ(k.RVect.Enabled, c.RVectEnabled);
        // A greyed r vector hands its check to the mean.
        EXPECT_EQ(k.Mean.Checked, !c.RVectEnabled);
        EXPECT_EQ(k.LabRotEnabled, c.LabRot);
        EXPECT_EQ(k.CircleDiamEnabled, c.CircleDiam);
        EXPECT_EQ(k.MonoPlotEnabled, c.MonoPlot);
        EXPECT_EQ(k.SymbolControlsEnabled, c.Arrows);
        EXPECT_EQ(k.NumBarsEnabled, c.NumBars);
        EXPECT_EQ(k.SubgroupMeans.Enabled, c.SubgroupMeans);
    }
}

TEST_F(HistChoicesTest, TitleBoxesFollowTheKindAndTheirStoredChecks)
{
    // Stored under the section name handed to the constructor below, with different values for X
    // and Y so that the two boxes cannot be mixed up unnoticed.
    settings.store().WriteInteger("HistDialog", "ShowXTitle_Checked", 0);
    settings.store().WriteInteger("HistDialog", "ShowYTitle_Checked", 1);
    THistChoices choices(THistDialogKind::Hist, "HistDialog");
    THistControls &k = choices.Controls();
    // A new record starts on the rose, which has no axis titles, so the boxes are greyed whatever
    // the store holds. Changing to the linear kind brings the stored checks back: X off, Y on.
    choices.TypeClick();
    EXPECT_FALSE(k.ShowXTitle.Enabled);
    EXPECT_FALSE(k.ShowXTitle.Checked);
    EXPECT_FALSE(k.AxisTitlesEnabled);
    EXPECT_FALSE(k.ShowLegendTitle.Enabled);
    k.Rose.Checked = false;
    k.Linear.Checked = true;
    choices.TypeClick();
    EXPECT_TRUE(k.ShowXTitle.Enabled);
    EXPECT_FALSE(k.ShowXTitle.Checked);
    EXPECT_TRUE(k.ShowYTitle.Checked);
    EXPECT_TRUE(k.AxisTitlesEnabled);
}

TEST_F(HistChoicesTest, StackedKindWithoutSubgroupsFallsBackToRose)
{
    THistChoices choices(THistDialogKind::Hist, "HistDialog");
    THistControls &k = choices.Controls();
    // Step circles need subgroups, so grouping is turned on before the kind is chosen and the
    // rules run.
    choices.SetGrouping(true);
    k.Rose.Checked = false;
    k.StepCirc.Checked = true;
    choices.GroupOptClick();
    EXPECT_EQ(choices.ChosenKind(), htStepCirc);
    EXPECT_TRUE(k.ShowLegendTitle.Enabled);
    // Turning grouping off must do more than grey the button: a greyed kind may not stay chosen,
    // so the choice returns to the rose and the legend title closes with it.
    choices.SetGrouping(false);
    choices.GroupOptClick();
    EXPECT_FALSE(k.StepCirc.Enabled);
    EXPECT_EQ(choices.ChosenKind(), htRose);
    EXPECT_FALSE(k.ShowLegendTitle.Enabled);
}

TEST_F(HistChoicesTest, DataSetChoosesTheBarsOfANewHistogram)
{
    {
        SCOPED_TRACE("weekdays only");
        Add(vtDayOfWeek, "Days");
        Add(vtDayOfWeek, "More days");
        // With only weekday variables in the set, the number of bars is not open to choice.
        EXPECT_FALSE(THistChoices::DataDefaults(&ds).NumBarsEnabled);
    }
    ds.Clear();
    {
        SCOPED_TRACE("angles grouped by 10 degrees");
        Add(vtLinear, "Length");
        AddGrouped(vtAngles, "Wind", 10);
        // The linear variable in front is passed over, and the angles grouped by 10 degrees give
        // 360 / 10 = 36 bars, one for each group. The bars are not centred.
        const THistDataDefaults d = THistChoices::DataDefaults(&ds);
        EXPECT_TRUE(d.NumBarsEnabled);
        EXPECT_EQ(d.NumBars, 36);
        EXPECT_FALSE(d.CenterBars);
    }
    ds.Clear();
    {
        SCOPED_TRACE("ungrouped angles first");
        Add(vtAngles, "Raw");
        AddGrouped(vtAngles, "Wind", 10);
        // The first circular variable decides. It is ungrouped here, so no count is suggested,
        // although a grouped variable follows it.
        EXPECT_FALSE(THistChoices::DataDefaults(&ds).NumBars.has_value());
    }
    ds.Clear();
    {
        SCOPED_TRACE("lunar");
        Add(vtLunar, "Moon");
        const THistDataDefaults d = THistChoices::DataDefaults(&ds);
        // NumBars is optional, and comparing it with a plain number also fails when it holds no
        // value.
        EXPECT_EQ(d.NumBars, 30);
        EXPECT_TRUE(d.CenterBars);
    }
}

TEST_F(HistChoicesTest, WidthTextIsInTheUnitsOfTheData)
{
    struct Case
    {
        const char *Name;
        int Type;
        QString Expected;
    };
    // 24 bars are 15° wide: one hour of a day, 1/24 = 0.0417 of a proportion.
    const Case cases[] = {
        {"angles", vtAngles, QStringLiteral("(Width: 15.00\u00B0)")},
        {"times", vtTime, "(Width: 01:00:00)"},
        {"proportions", vtCircProport, "(Width: 0.042)"},
        {"percentages", vtCircPercent, "(Width: 4.17%)"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        ds.Clear();
        // The last argument is the one that makes a variable all missing in the second-variable
        // test below, so the text has to come from the type and not from any values.
        Add(c.Type, "A", false, true);
        Add(c.Type, "B", false, true);
        // The full circle is divided by the bar count in the variable's own unit and then rounded:
        // 1 / 24 = 0.04167 shows as 0.042 with three decimals, 100 / 24 = 4.167 as 4.17% with two.
        EXPECT_EQ(THistChoices::WidthText(24, &ds), c.Expected);
    }
    // Zero bars have no width, so the text is empty and nothing is divided by zero.
    EXPECT_EQ(THistChoices::WidthText(0, &ds), "");
}

TEST(HistChoices, CriticalPStaysAboveZero)
{
    // Zero and negative values rise to MinCriticalP and not to 0, because p = 0 has no critical
    // radius. The upper end is 1 itself, and values in between come back unchanged.
    EXPECT_EQ(ClampCriticalP(0), MinCriticalP);
    EXPECT_EQ(ClampCriticalP(-1), MinCriticalP);
    EXPECT_EQ(ClampCriticalP(0.05), 0.05);
    EXPECT_EQ(ClampCriticalP(2), 1);
}

TEST(HistChoices, RawOutwardDiameterKeepsItsIndex)
{
    const QStringList base = THistChoices::BaseDiamItems();
    const QStringList outer = THistChoices::RawOuterDiamItems();
    // The two lists are parallel: a chosen position keeps its meaning when one replaces the other,
    // which needs equal lengths. The lookup below also needs the entry "1/5", as indexOf returns
    // -1 for text it cannot find.
    ASSERT_EQ(base.size(), outer.size());
    const int index = int(base.indexOf("1/5"));
    EXPECT_EQ(outer[index], "11/14");
    EXPECT_EQ(base.first(), "None");
    EXPECT_EQ(base.last(), "1/15");
    EXPECT_EQ(outer.first(), "Full size");
    EXPECT_EQ(outer.last(), "1/14");
}

TEST(HistChoices, ChartOverlayChoosesTheStatistics)
{
    struct Case
    {
        TStatsOverlay Overlay;
        bool Mean, NoStats, RVect, ConfInt, Conf95, Conf99, Weighted;
    };
    // The soMean95 row shows that the overlay overrides the remembered levels: it turns 95 on and
    // 99 off, the opposite of what is passed in. A weighted overlay sets two flags, its statistic
    // and the weighting.
    const Case cases[] = {
        {soNone, false, true, false, false, false, true, false},
        {soMean, true, false, false, false, false, true, false},
        {soMean95, true, false, false, true, true, false, false},
        {soMean99, true, false, false, true, false, true, false},
        {soRVector, false, false, true, false, false, true, false},
        {soWeightedMean, true, false, false, false, false, true, true},
        {soWeightedRVector, false, false, true, false, false, true, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(int(c.Overlay));
        TDRVHistChart chart;
        chart.SetStatsOverlay(c.Overlay);
        THistGraphOptions o;
        bool numBars = false;
        // The remembered levels (CI95 off, CI99 on) fill in where the overlay has none.
        HistOptionsFromChart(chart, false, true, o, numBars);
        EXPECT_EQ(o.Mean, c.Mean);
        EXPECT_EQ(o.NoStats, c.NoStats);
        EXPECT_EQ(o.RVect, c.RVect);
        EXPECT_EQ(o.ConfInt, c.ConfInt);
        EXPECT_EQ(o.Conf95, c.Conf95);
        EXPECT_EQ(o.Conf99, c.Conf99);
        EXPECT_EQ(o.WeightedMean, c.Weighted);
    }
}

TEST(HistChoices, FixedClassWidthKeepsNumBarsOff)
{
    TDRVHistChart chart;
    chart.SetFixedClassWidth(true);
    THistGraphOptions o;
    // Starts as true so that the call has to clear it. The bar count in the options is filled in
    // all the same.
    bool numBars = true;
    HistOptionsFromChart(chart, true, false, o, numBars);
    EXPECT_FALSE(numBars);
    EXPECT_EQ(o.NumBars, 18);
    // p = 0 has no critical radius: the dialog keeps its own p.
    EXPECT_EQ(o.PValue, 0.05);
    // The same options object is used again: the p of 0.05 it kept from the first call must now
    // give way to the chart's own value.
    chart.SetCriticalP(0.01);
    HistOptionsFromChart(chart, true, false, o, numBars);
    EXPECT_EQ(o.PValue, 0.01);
}

TEST(SegmentBounds, KeptAscendingShownInTheLocaleStoredWithPoint)
{
    // Added out of order and with 5 twice: each Add puts the value in its sorted place, and
    // duplicates are kept.
    TSegmentBounds bounds;
    bounds.Add(10);
    bounds.Add(2);
    bounds.Add(5);
    bounds.Add(2.5);
    bounds.Add(5);
    EXPECT_EQ(bounds.Texts(PinnedFormats::English()), (QStringList{"2", "2.5", "5", "5", "10"}));
    EXPECT_EQ(bounds.Texts(PinnedFormats::CommaDecimal()), (QStringList{"2", "2,5", "5", "5", "10"}));
    // The stored form uses the decimal point in any locale because the comma separates the
    // elements; "2,5" would read back as two boundaries, 2 and 5.
    EXPECT_EQ(bounds.StoredText(), "2,2.5,5,5,10");
    // The index counts in sorted order, so 1 removes 2.5 and not 2, which was the second value
    // added.
    bounds.Remove(1);
    EXPECT_EQ(bounds.StoredText(), "2,5,5,10");
    // Reading skips what is not a number, accepts negative values and sorts the rest, so the
    // stored text need not be in order.
    EXPECT_EQ(TSegmentBounds::FromStoredText("10,x,-1.5,2").Values(), (std::vector<double>{-1.5, 2, 10}));
}

TEST(SegmentBounds, SegmentControlsFollowTheSegmentChoice)
{
    struct Case
    {
        const char *Name;
        bool Edit, Auto, Manual, Log, Selected;
        TSegmentControls Expected;
    };
    // Among the expected flags, the first is off only in edit mode, the second needs automatic
    // segments without a log scale, the third automatic segments, the fourth manual ones and the
    // fifth a selected boundary as well. The last row has automatic and selected set and still
    // expects nothing enabled, so edit mode overrides the rest.
    const Case cases[] = {
        {"automatic", false, true, false, false, false, {true, true, true, false, false}},
        {"automatic log scale has no count", false, true, false, true, false, {true, false, true, false, false}},
        {"manual without selection", false, false, true, false, false, {true, false, false, true, false}},
        {"manual with a selected boundary", false, false, true, false, true, {true, false, false, true, true}},
        {"unique values", false, false, false, false, false, {true, false, false, false, false}},
        {"edit mode keeps the chart's segments", true, true, false, false, true, {false, false, false, false, false}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(SegmentRules(c.Edit, c.Auto, c.Manual, c.Log, c.Selected), c.Expected);
    }
}

TEST(ScatterChoicesRules, QQPlotHasNoLogOrManualScalesAndOneGridCount)
{
    TScatterControls c;
    // Log X and manual Y are checked so that the change to the Q-Q plot has something to clear.
    // The grid counts differ so that the direction of the later copy can be seen.
    c.LogScaleX.Checked = true;
    c.ManScaleY.Checked = true;
    c.NumGridLinesX = 4;
    c.NumGridLinesY = 7;
    ScatterChoices::GraphTypeClick(c);
    EXPECT_FALSE(c.NumGridLinesXEnabled);
    // On the first click the log scale on X greys the manual scale and grid count of that axis,
    // while the manual scale on Y opens its range.
    EXPECT_FALSE(c.ManScaleX.Enabled);
    EXPECT_TRUE(c.RangeYEnabled);
    c.GraphType = ScatterChoices::QQPlotIndex;
    ScatterChoices::GraphTypeClick(c);
    for (const TToggle *t : {&c.LogScaleX, &c.LogScaleY, &c.ManScaleX, &c.ManScaleY}) {
        EXPECT_FALSE(t->Checked);
        EXPECT_FALSE(t->Enabled);
    }
    // The Q-Q plot takes one grid count for both axes: Y receives the 4 of X, its own 7 is lost,
    // and only the X control stays open.
    EXPECT_EQ(c.NumGridLinesY, 4);
    EXPECT_TRUE(c.NumGridLinesXEnabled);
    EXPECT_FALSE(c.NumGridLinesYEnabled);
    EXPECT_FALSE(c.Scale360Enabled);
    EXPECT_FALSE(c.RangeXEnabled || c.RangeYEnabled);
    // The flag lowers the Q-Q plot's minimum from two variables to one; the scatterplot needs two
    // even with the flag set.
    EXPECT_EQ(ScatterChoices::MinSelected(ScatterChoices::QQPlotIndex, true), 1);
    EXPECT_EQ(ScatterChoices::MinSelected(ScatterChoices::QQPlotIndex, false), 2);
    EXPECT_EQ(ScatterChoices::MinSelected(ScatterChoices::ScatterplotIndex, true), 2);
    EXPECT_FALSE(ScatterChoices::ExtAxesEnabled(1));
    EXPECT_TRUE(ScatterChoices::ExtAxesEnabled(0));
}

class Hist2SelectionTest : public SelectionDataTest
{
protected:
    // The model works on the fixture's data set, which as a base class member is built before the
    // model and destroyed after it. Tests add their variables before calling Show.
    Hist2SelectionTest() { model.SetDataSet(&ds); }
    THist2SelectionModel model;
};

TEST_F(Hist2SelectionTest, SeparateChecksStopsAfterOneRound)
{
    TCheckList a;
    a.SetKind(TCheckKind::RadioButtons);
    a.Add({3, "A", true, true});
    TCheckList b;
    b.SetKind(TCheckKind::RadioButtons);
    b.Add({1, "x", false, false});
    b.Add({3, "A", true, true});
    b.Add({4, "y", false, false});
    // No other enabled item: the check stays (this once looped for ever).
    EXPECT_FALSE(THist2SelectionModel::SeparateChecks(a, b));
    EXPECT_EQ(b.CheckedIndex(), 1);
    // The next enabled item, cyclically.
    b.SetEnabled(0, true);
    // From position 1 the search passes the disabled item 2, wraps round to 0 and moves the check
    // there, which it reports with true.
    EXPECT_TRUE(THist2SelectionModel::SeparateChecks(a, b));
    EXPECT_EQ(b.CheckedIndex(), 0);
}

TEST_F(Hist2SelectionTest, SecondVariableChecksStayApartAndAvoidTheSubgroupingVariable)
{
    Add(vtAngles, "Wind");     // 1
    Add(vtLinear, "Speed");    // 2
    Add(vtLinear, "Height");   // 3
    Add(vtDate, "When");       // 4: dates are not offered
    Add(vtLinear, "Empty", false, true); // 5: all missing
    Add(vtSubgroup, "Site");   // 6
    model.Show();
    EXPECT_EQ(model.VarSelect().Kind(), TCheckKind::RadioButtons);
    EXPECT_EQ(model.FirstVariable(), 1);
    std::vector<int> listed;
    for (const TSelItem &item : model.Var2().Items())
        listed.push_back(item.VarIndex);
    // The circular variable is numeric too, but it is the only listed one and is skipped.
    EXPECT_EQ(listed, (std::vector<int>{2, 3}));
    EXPECT_EQ(model.SecondVariable(), 2);

    // Subgrouping by Speed greys its item and moves the check; turning it
    // off gives the check back.
    model.SetGrouping(true);
    const auto &groups = model.GroupVarItems();
    // SetGroupVarIndex takes a position in the grouping list and not a variable number, so the
    // position of variable 2 is looked up.
    for (int i = 0; i < int(groups.size()); ++i)
        if (groups[std::size_t(i)].VarIndex == 2)
            model.SetGroupVarIndex(i);
    // Checked for null first, since the comparison below would also hold if both pointers were
    // null.
    ASSERT_NE(model.GetGroupVariable(), nullptr);
    ASSERT_EQ(model.GetGroupVariable(), ds.GetVariable(2));
    model.Hist2GroupOptClick();
    EXPECT_FALSE(model.Var2().Item(0).Enabled);
    EXPECT_EQ(model.SecondVariable(), 3);
    model.SetGrouping(false);
    model.Hist2GroupOptClick();
    EXPECT_TRUE(model.Var2().Item(0).Enabled);
    EXPECT_EQ(model.SecondVariable(), 2);

    // The argument is a position in the second list: 1 is Height, which is variable 3.
    model.SetVar2Checked(1, true);
    EXPECT_EQ(model.SecondVariable(), 3);
    // Closing with true passes the choice on to the data set, where it is read back.
    model.Close(true);
    EXPECT_EQ(ds.GetSecondVariable(), ds.GetVariable(3));
}

TEST_F(Hist2SelectionTest, CheckingTheSameVariableInBothListsMovesTheFirstListsCheck)
{
    Add(vtAngles, "Wind");  // 1
    Add(vtAngles, "Gusts"); // 2
    Add(vtLinear, "Speed"); // 3
    model.Show();
    ASSERT_EQ(model.FirstVariable(), 1);
    // Both angles are numeric and listed as second variables; the first is
    // the circular choice, so the second list starts on item 1.
    EXPECT_EQ(model.SecondVariable(), 2);
    // Checking Wind as the second variable moves the circular check to Gusts.
    model.SetVar2Checked(0, true);
    EXPECT_EQ(model.SecondVariable(), 1);
    EXPECT_EQ(model.FirstVariable(), 2);
}

} // namespace

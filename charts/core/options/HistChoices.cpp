/*
 * Decides which controls of the histogram dialogs are enabled and checked, and derives starting
 * values from a data set or an existing chart. One record of controls serves four dialog kinds:
 * the update routines apply the one-variable rules first, then later blocks overwrite them for
 * two-variable, circular-linear and raw plots. The click routines change that record in place, so
 * the order of their steps matters, above all when subgrouping changes. Reading options back from
 * a chart works apart from the record, on plain values the caller passes in.
 */
#include "options/HistChoices.h"

#include "chart/DRVBaseChart.h"
#include "dataset/VexDataSet.h"
#include "hist/DRVHistChart.h"
#include "values/CircularUnits.h"
#include "values/NumberText.h"
#include "variables/VarTypes.h"
#include "variables/VexCircular.h"

#include <cmath>
#include <utility>

namespace {

// Checks Button and unchecks the others of its radio set.
void CheckOnly(TToggle &Button, std::initializer_list<TToggle *> Set)
{
    // Button is usually a member of Set as well, so it has to be checked after the loop has
    // cleared the set.
    for (TToggle *t : Set)
        t->Checked = false;
    Button.Checked = true;
}

// This and the next test compare ranges, so they depend on the numeric order of the type codes. A
// code inserted between the end points joins the group without any change here.
bool IsCalendarType(int Type)
{
    return Type >= vtDayOfWeek && Type <= vtCompass;
}

bool IsDegreeType(int Type)
{
    return (Type >= vtAngles && Type <= vtTime) || Type == vtLunar;
}

} // namespace

// The negated comparison also catches NaN, which fails every comparison and so becomes
// MinCriticalP.
double ClampCriticalP(double P)
{
    if (!(P >= MinCriticalP))
        return MinCriticalP;
    return P > MaxCriticalP ? MaxCriticalP : P;
}

THistChoices::THistChoices(THistDialogKind Kind, QString Section)
    : m_kind(Kind)
    , m_section(std::move(Section))
{
    // The symbol page's subgroup representation is greyed at design time
    // where the plots have no symbols per subgroup.
    m_c.RepreSubgroupsEnabled = Kind == THistDialogKind::Raw || Kind == THistDialogKind::CircLin;
}

// Only the flags are stored here. The controls follow at the next UpdateTypeControls or
// GroupOptClick, so set the mode before calling those.
void THistChoices::SetEditMode(bool Edit, bool FixedClassWidth)
{
    m_edit = Edit;
    m_fixedClassWidth = FixedClassWidth;
}

// Looks at the one-variable buttons only; code for the two-variable dialogs tests StackLinear2
// itself.
bool THistChoices::LinearKind() const
{
    return m_c.Linear.Checked || m_c.StackLinear.Checked;
}

// Each dialog kind reads its own set of buttons and ends in a fixed result, so a set without a
// check still gives a valid type: stacked rose, scatter, raw or rose.
THistType THistChoices::ChosenKind() const
{
    const THistControls &c = m_c;
    switch (m_kind) {
    case THistDialogKind::Hist2:
        if (c.StackCirc2.Checked)
            return htStackCirc;
        if (c.StepCirc2.Checked)
            return htStepCirc;
        if (c.StackLinear2.Checked)
            return htStackLin;
        return htStackRose;
    case THistDialogKind::CircLin:
        if (c.ArrowBtn.Checked)
            return htCircLinArrow;
        if (c.BarBtn.Checked)
            return htCircLinBar;
        if (c.WedgeBtn.Checked)
            return htCircLinWedge;
        return htCircLinScatter;
    case THistDialogKind::Raw: {
        // A stacking choice greyed for want of subgroups draws one plot.
        const bool stacked = c.Stacked.Checked && c.Stacked.Enabled;
        if (c.RawMarginOut.Checked)
            return stacked ? htStackRawOuter : htRawOuter;
        if (c.RawCenterOut.Checked)
            return stacked ? htStackRawCenter : htRawCenter;
        return stacked ? htStackRaw : htRaw;
    }
    case THistDialogKind::Hist:
        break;
    }
    // Rose is absent because it is the result when none of these is checked.
    const std::pair<const TToggle *, THistType> kinds[] = {
        {&c.Circ, htCirc},           {&c.Linear, htLin},         {&c.Arrow, htArrow},
        {&c.StackCirc, htStackCirc}, {&c.StackRose, htStackRose}, {&c.StepCirc, htStepCirc},
        {&c.StackLinear, htStackLin},
    };
    for (const auto &[button, kind] : kinds)
        if (button->Checked)
            return kind;
    return htRose;
}

// A type that a table does not hold leaves that set's checks alone. The stacked types stand in two
// tables, so in a two-variable dialog htStackLin checks both StackLinear and StackLinear2.
void THistChoices::CheckChartKind(THistType Kind)
{
    THistControls &c = m_c;
    const std::pair<TToggle *, THistType> kinds[] = {
        {&c.Linear, htLin},        {&c.StackLinear, htStackLin}, {&c.Rose, htRose},
        {&c.Circ, htCirc},         {&c.Arrow, htArrow},          {&c.StackCirc, htStackCirc},
        {&c.StackRose, htStackRose}, {&c.StepCirc, htStepCirc},
    };
    for (const auto &[button, kind] : kinds)
        if (kind == Kind)
            CheckOnly(*button, {&c.Rose, &c.Circ, &c.Linear, &c.Arrow, &c.StackCirc, &c.StackRose, &c.StepCirc,
                                &c.StackLinear});
    if (m_kind == THistDialogKind::Hist2 || m_kind == THistDialogKind::CircLin) {
        const std::pair<TToggle *, THistType> kinds2[] = {
            {&c.StackLinear2, htStackLin}, {&c.StackCirc2, htStackCirc}, {&c.StackRose2, htStackRose},
            {&c.StepCirc2, htStepCirc},
        };
        for (const auto &[button, kind] : kinds2)
            if (kind == Kind)
                CheckOnly(*button, {&c.StackRose2, &c.StackCirc2, &c.StepCirc2, &c.StackLinear2});
    }
    if (m_kind == THistDialogKind::CircLin) {
        const std::pair<TToggle *, THistType> kinds3[] = {
            {&c.ArrowBtn, htCircLinArrow}, {&c.BarBtn, htCircLinBar}, {&c.WedgeBtn, htCircLinWedge},
            {&c.ScatterBtn, htCircLinScatter},
        };
        for (const auto &[button, kind] : kinds3)
            if (kind == Kind)
                CheckOnly(*button, {&c.ScatterBtn, &c.ArrowBtn, &c.BarBtn, &c.WedgeBtn});
    }
    if (m_kind == THistDialogKind::Raw) {
        const std::pair<TToggle *, THistType> raw[] = {
            {&c.RawMarginIn, htRaw},         {&c.RawMarginIn, htStackRaw},       {&c.RawMarginOut, htRawOuter},
            {&c.RawMarginOut, htStackRawOuter}, {&c.RawCenterOut, htRawCenter}, {&c.RawCenterOut, htStackRawCenter},
        };
        for (const auto &[button, kind] : raw)
            if (kind == Kind) {
                CheckOnly(*button, {&c.RawMarginIn, &c.RawMarginOut, &c.RawCenterOut});
                // Each raw button stands for a plain and a stacked type, and this check tells them
                // apart. ChosenKind reads the pair back the same way.
                c.Stacked.Checked = InHistTypes(StackedHistTypes, Kind);
            }
    }
}

// The type controls go first and the titles second; both read the same kind buttons.
void THistChoices::TypeClick()
{
    UpdateTypeControls();
    UpdateTitleControls();
}

// The blocks run from general to special and the later ones win. A circular-linear dialog passes
// through the common rules, the two-variable block and its own block, so moving a block changes
// the outcome.
void THistChoices::UpdateTypeControls()
{
    THistControls &c = m_c;
    // A greyed r vector hands its check to the mean.
    const auto greyRVect = [&c](bool enabled) {
        c.RVect.Enabled = enabled;
        if (!enabled && c.RVect.Checked)
            CheckOnly(c.Mean, {&c.Mean, &c.NoStats, &c.RVect});
    };

    const bool linear = LinearKind();
    c.RoseTypeEnabled = c.Rose.Checked || c.StackRose.Checked;
    c.LinTypeEnabled = linear;
    greyRVect(!linear);
    // Outside edit mode the common rules leave this flag as it was. A chart whose class width is
    // fixed cannot take another number of bars.
    if (m_edit)
        c.NumBarsEnabled = !m_fixedClassWidth;
    c.LabRotEnabled = linear;
    c.PlacementEnabled = !linear;
    c.CenterBars.Enabled = !linear;
    // Only the kinds drawn as circular histograms use the inner circle's size here; the blocks
    // below replace this for their own buttons.
    c.CircleDiamEnabled = c.Circ.Checked || c.StackCirc.Checked || c.StepCirc.Checked;
    c.MonoPlotEnabled = !c.Arrow.Checked;
    c.VarArrowheadEnabled = c.Arrow.Checked;
    c.SymbolControlsEnabled = c.Arrow.Checked;
    // Subgroup means need both active subgrouping and a stacked or stepped kind. Only the enabling
    // changes, and the check itself is kept.
    c.SubgroupMeans.Enabled = m_grouping
        && (c.StackRose.Checked || c.StackCirc.Checked || c.StackLinear.Checked || c.StepCirc.Checked);

    if (m_kind == THistDialogKind::Hist2 || m_kind == THistDialogKind::CircLin) {
        c.RoseTypeEnabled = c.StackRose2.Checked;
        c.LinTypeEnabled = c.StackLinear2.Checked;
        greyRVect(!c.StackLinear2.Checked);
        // In these dialogs the box does not depend on subgrouping, so the result from above is
        // overruled.
        c.SubgroupMeans.Enabled = true;
        c.LabRotEnabled = c.StackLinear2.Checked;
        c.CircleDiamEnabled = c.Circ.Checked || c.StackCirc.Checked || c.StepCirc.Checked || c.StackCirc2.Checked
            || c.StepCirc2.Checked;
    }
    if (m_kind == THistDialogKind::CircLin) {
        c.RoseTypeEnabled = c.WedgeBtn.Checked;
        c.CenterBars.Enabled = false;
        c.CircleDiamEnabled = c.BarBtn.Checked;
        c.RotateSymbEnabled = c.ScatterBtn.Checked;
        c.VarArrowheadEnabled = c.ArrowBtn.Checked;
        c.SymbolControlsEnabled = true;
        // Arrows and scatter symbols are not drawn from classes, so the number of bars matters for
        // wedges and bars only.
        c.NumBarsEnabled = c.WedgeBtn.Checked || c.BarBtn.Checked;
        c.RepreSubgroupsEnabled = c.ScatterBtn.Checked;
    }
    if (m_kind == THistDialogKind::Raw) {
        c.VarArrowheadEnabled = true;
        c.SymbolControlsEnabled = true;
        c.CircleDiamEnabled = c.RawCenterOut.Checked || c.RawMarginOut.Checked;
        c.SubgroupMeans.Enabled = c.Stacked.Checked;
    }
}

// The box's present check serves as the default, so it survives when nothing readable is stored.
bool THistChoices::ReadStored(const TToggle &Box, const QString &Name) const
{
    return GraphChoices::ReadStoredCheck(m_section, Name, Box.Checked);
}

// A greyed box also loses its check, while an enabled one takes the stored check at each call. A
// user's click therefore outlasts the next call only if it has been stored before.
void THistChoices::UpdateTitleControls()
{
    THistControls &c = m_c;
    const auto follow = [this](TToggle &box, const QString &name, bool enabled) {
        box.Enabled = enabled;
        box.Checked = enabled ? ReadStored(box, name) : false;
    };
    const bool linear = LinearKind();
    follow(c.ShowXTitle, QStringLiteral("ShowXTitle"), linear);
    follow(c.ShowYTitle, QStringLiteral("ShowYTitle"), linear);
    c.AxisTitlesEnabled = c.ShowXTitle.Enabled;
    const bool stacked = c.StackRose.Checked || c.StackCirc.Checked || c.StackLinear.Checked || c.StepCirc.Checked;
    // A legend title needs subgroups and a kind that shows them, so a plain rose has none even
    // with subgrouping on.
    follow(c.ShowLegendTitle, QStringLiteral("ShowLegendTitle"), m_grouping && stacked);
    c.LegendTitleEnabled = c.ShowLegendTitle.Enabled;
    // This has to come last, because it replaces the results above with the two-variable rules.
    if (m_kind == THistDialogKind::Hist2 || m_kind == THistDialogKind::CircLin)
        Hist2TitleControls();
}

// Here the axis titles depend on StackLinear2 instead of the one-variable linear buttons.
void THistChoices::Hist2TitleControls()
{
    THistControls &c = m_c;
    const bool linear = c.StackLinear2.Checked;
    for (auto [box, name] : {std::pair{&c.ShowXTitle, QStringLiteral("ShowXTitle")},
                             std::pair{&c.ShowYTitle, QStringLiteral("ShowYTitle")}}) {
        box->Enabled = linear;
        box->Checked = linear ? ReadStored(*box, name) : false;
    }
    c.AxisTitlesEnabled = c.ShowXTitle.Enabled;
    // Every two-variable plot has a legend of its segments.
    c.ShowLegendTitle.Enabled = true;
    c.ShowLegendTitle.Checked = ReadStored(c.ShowLegendTitle, QStringLiteral("ShowLegendTitle"));
    c.LegendTitleEnabled = true;
}

// The critical radius belongs to a single unweighted r vector, so subgroup means or a weighted
// mean rule it out and clear its check. The p-value field needs that box both enabled and checked.
void THistChoices::ConfIntClick()
{
    THistControls &c = m_c;
    const bool critical = c.RVect.Checked && !c.SubgroupMeans.Checked && !c.WeightedMean.Checked;
    if (!critical)
        c.PlotCritical.Checked = false;
    c.PlotCritical.Enabled = critical;
    c.PValueEnabled = c.PlotCritical.Enabled && c.PlotCritical.Checked;
    // A weighted mean has no confidence interval here. Turning it off enables the interval box
    // again when the mean is checked, but does not bring its check back.
    if (c.WeightedMean.Checked) {
        c.ConfInt.Checked = false;
        c.ConfInt.Enabled = false;
        c.Conf95.Enabled = false;
        c.Conf99.Enabled = false;
    } else {
        c.ConfInt.Enabled = c.Mean.Checked;
        // Both confidence levels follow the interval box, so they are worked out after its
        // enabling is settled. Their own checks are left alone, which keeps the chosen level.
        c.Conf95.Enabled = c.ConfInt.Checked && c.ConfInt.Enabled;
        c.Conf99.Enabled = c.Conf95.Enabled;
    }
}

// A logarithmic scale excludes manual scaling, percentages and a chosen number of grid lines.
void THistChoices::ManScaleClick()
{
    THistControls &c = m_c;
    const bool log = c.LogScale.Checked;
    c.ManScale.Enabled = !log;
    if (log)
        c.ManScale.Checked = false;
    // Read only after the check may have been cleared, or the maximum would stay open for input on
    // a logarithmic scale.
    c.MaxYEnabled = c.ManScale.Checked;
    c.NumGridLinesYEnabled = !log;
    c.PercentScale.Enabled = !log;
    if (!c.PercentScale.Enabled)
        c.PercentScale.Checked = false;
}

void THistChoices::PlotCriticalClick()
{
    m_c.PValueEnabled = m_c.PlotCritical.Checked;
}

// With 0 minor divisions there is nothing to label.
void THistChoices::MinorDivChange()
{
    m_c.LabelMinDivEnabled = m_c.MinorDiv > 0;
}

// Expects m_grouping to hold the new setting already. When subgrouping ends while a stacked or
// stepped kind is checked, that kind is greyed and the check goes to the rose.
void THistChoices::GroupOptClick()
{
    THistControls &c = m_c;
    TToggle *stacked[] = {&c.StackCirc, &c.StackRose, &c.StepCirc, &c.StackLinear};
    for (TToggle *t : stacked)
        t->Enabled = m_grouping;
    UpdateTitleControls();
    for (TToggle *t : stacked)
        if (t->Checked && !t->Enabled)
            CheckOnly(c.Rose, {&c.Rose, &c.Circ, &c.Linear, &c.Arrow, &c.StackCirc, &c.StackRose, &c.StepCirc,
                               &c.StackLinear});
    if (m_kind == THistDialogKind::Raw)
        c.Stacked.Enabled = m_grouping;
    // The subgroup choice belongs to the making of a graph, not to its editing.
    if (m_kind == THistDialogKind::CircLin)
        c.SubgrSinglePlot.Enabled = m_grouping && !m_edit;
    // The subgroup means follow the subgrouping and a kind that may have
    // changed just now.
    UpdateTypeControls();
    // Repeated because the kind may have changed since the first call: after a fall from stacked
    // linear to rose, the axis titles must be greyed and unchecked.
    UpdateTitleControls();
}

// Without a data set the plain defaults are returned.
THistDataDefaults THistChoices::DataDefaults(const TVex2Dat *DataSet)
{
    THistDataDefaults d;
    if (!DataSet)
        return d;
    d.HasVectorPairs = DataSet->HasVectorPairs();
    const int firstType = DataSet->GetFirstCircularType();
    // When every circular variable shares one calendar type, the classes are given by the type, so
    // the number of bars is not open to choice.
    if (DataSet->AllCircularSameType() && IsCalendarType(firstType)) {
        d.NumBarsEnabled = false;
    } else {
        for (int k = 1; k <= DataSet->GetVariableCount(); ++k) {
            const auto *v = dynamic_cast<const TVexCircular *>(DataSet->GetVariable(k));
            if (!v || !IsDegreeType(v->GetVarType()))
                continue;
            // A group width of 10 degrees gives 36 bars, so the bars match the groups. Only the
            // first variable of a degree type counts: the loop stops there even if it is not
            // grouped.
            if (v->IsGrouped())
                d.NumBars = int(std::lround(360.0 / v->GetGroupWidth()));
            break;
        }
    }
    // Placed after the loop so that 30 centred bars replace a number derived from grouped lunar
    // data.
    if (firstType == vtLunar) {
        d.CenterBars = true;
        d.NumBars = 30;
    }
    return d;
}

// The early return also avoids a division by zero. For 18 bars the width is 20 degrees, about
// 0.056 as a proportion or 5.56 percent; for time data 24 bars are 15 degrees, one hour. Variables
// of mixed types are described in degrees.
QString THistChoices::WidthText(int NumBars, const TVex2Dat *DataSet)
{
    if (NumBars == 0)
        return QString();
    const double w = 360.0 / NumBars;
    const QString prefix = QStringLiteral("(Width: ");
    if (DataSet && DataSet->AllCircularSameType()) {
        switch (DataSet->GetFirstCircularType()) {
        case vtCircProport:
            return prefix + FloatToCompactStr(3, w / 360) + QLatin1Char(')');
        case vtCircPercent:
            return prefix + FloatToCompactStr(2, w / 360 * 100) + QStringLiteral("%)");
        case vtTime:
            return prefix + AngleToTimeStr(true, w) + QLatin1Char(')');
        default:
            break;
        }
    }
    return prefix + FloatToCompactStr(2, w) + QStringLiteral("\u00B0)");
}

// Item 0 is "None" and item i stands for 1/(i + 2), so item 1 is "1/3". HistOptionsFromChart
// relies on this offset when it subtracts 2.
QStringList THistChoices::BaseDiamItems()
{
    QStringList items{QStringLiteral("None")};
    for (int d = 3; d <= 15; ++d)
        items << QStringLiteral("1/%1").arg(d);
    return items;
}

// Item i stands for (14 - i)/14. The list has 14 entries like BaseDiamItems, so an item index
// stays in range when the lists are exchanged.
QStringList THistChoices::RawOuterDiamItems()
{
    QStringList items{QStringLiteral("Full size")};
    for (int n = 13; n >= 1; --n)
        items << QStringLiteral("%1/14").arg(n);
    return items;
}

QStringList THistChoices::CircleDiamItems() const
{
    return m_kind == THistDialogKind::Raw && m_c.RawMarginOut.Checked ? RawOuterDiamItems() : BaseDiamItems();
}

// Fills o in place, and fields not assigned here keep what the caller put in. NumBarsEnabled is an
// output, false for a chart with a fixed class width.
void HistOptionsFromChart(const TDRVHistChart &Chart, bool CI95, bool CI99, THistGraphOptions &o,
                          bool &NumBarsEnabled)
{
    switch (Chart.HistType()) {
    case htLin:
    case htStackLin:
    case htRose:
    case htCirc:
    case htArrow:
    case htStackCirc:
    case htStackRose:
    case htStepCirc:
        o.Kind = Chart.HistType();
        break;
    // Types outside the one-variable and stacked kinds leave o.Kind as the caller set it.
    default:
        break;
    }
    o.RoseType = Chart.CircHistOpt();
    o.LinType = Chart.LinHistOpt();

    // The chart holds one overlay code where the dialog has several controls. For example,
    // soMean95 sets Mean, ConfInt and Conf95, while soWeightedRVector sets RVect and WeightedMean.
    const int s = Chart.StatsOverlay();
    o.RVect = s == soRVector || s == soWeightedRVector;
    o.NoStats = s == soNone;
    o.ConfInt = s == soMean95 || s == soMean99;
    o.Conf95 = s == soMean95;
    o.Conf99 = s == soMean99;
    // Without an interval in the chart, the levels passed in by the caller are preselected, while
    // ConfInt itself stays off.
    if (!o.Conf95 && !o.Conf99) {
        o.Conf95 = CI95;
        o.Conf99 = CI99;
    }
    o.Mean = s == soMean || s == soMean95 || s == soMean99 || s == soWeightedMean;
    o.WeightedMean = s == soWeightedMean || s == soWeightedRVector;

    NumBarsEnabled = !Chart.FixedClassWidth();
    // A class width of 20 degrees gives 18 bars. The test for a positive width prevents a division
    // by zero, and o.NumBars then keeps its value.
    if (NumBarsEnabled && Chart.GetClassWidth() > 0)
        o.NumBars = int(std::lround(360.0 / Chart.GetClassWidth()));

    o.VarArrowhead = Chart.VarArrowhead();
    o.ArrowSize = Chart.ArrowSize();
    o.ManScale = !Chart.YAutoScale();
    o.PercentScale = Chart.PercentScale();
    // In area mode the chart's maximum is squared for the dialog: a YMax of 5 becomes 25. On a
    // percent scale with a DataYMax of 50, that is shown as 50 percent.
    o.MaxY = Chart.CircHistOpt() == choArea ? Chart.YMax() * Chart.YMax() : Chart.YMax();
    if (o.PercentScale && Chart.DataYMax() != 0)
        o.MaxY = o.MaxY / Chart.DataYMax() * 100;
    o.SubgroupMeans = Chart.SubgroupMeans();
    o.CenterBars = Chart.CentredClasses();
    // The dialog counts the lines between divisions, so 5 divisions are 4 lines. A 0 stands for
    // automatic.
    o.NumGridLinesY = Chart.YAutoDivisions() ? 0 : Chart.YDivisions() - 1;
    o.LabelYGrid = Chart.RadiusLabelPosition();
    o.NPlacement = Chart.NPlacement();
    o.MinorDiv = Chart.MinorDivisions();
    o.LabelMinDiv = Chart.LabelMinorDivisions();
    o.CircDeciPlaces = Chart.YDecimals();
    o.AngDeciPlaces = Chart.XDecimals();
    o.CompassAlways = Chart.CompassAlways();
    o.XLabRot = GraphChoices::LabelAngleFromRotation(Chart.XLabelRotation());
    o.YLabRot = GraphChoices::LabelAngleFromRotation(Chart.YLabelRotation());
    o.Rotation = Chart.Clockwise() ? 0 : 1;
    o.LogScale = Chart.LogY();
    // Converts the divisor to an item index of the diameter list: 3 becomes 1, the item "1/3", and
    // 0 stays "None".
    o.CircleDiam = Chart.CircleDiam() != 0 ? Chart.CircleDiam() - 2 : 0;
    o.RotateSymb = Chart.RotateSymbols();
    o.PlotCritical = Chart.PlotCritical();
    // A chart without a usable p (0 has no critical radius) keeps the dialog's.
    if (Chart.CriticalP() > 0)
        o.PValue = ClampCriticalP(Chart.CriticalP());
    o.IncludeDegree = Chart.DegreeSign();
    // The same option value is shared with the linear kinds, where it does not mean a half circle,
    // so those are excluded.
    o.Scale180 = Chart.LinHistOpt() == lhoHalf && Chart.HistType() != htLin && Chart.HistType() != htStackLin;
}

// Copies the settings shared by all chart kinds. AppendSubgroup is not touched, so the caller's
// value stands.
void CommonOptionsFromChart(const TDRVBaseChart &Chart, TGraphCommonOptions &o)
{
    o.MainTitle = Chart.Title();
    o.ShowMainTitle = Chart.ShowTitle();
    o.ShowXTitle = Chart.ShowXTitle();
    o.ShowYTitle = Chart.ShowYTitle();
    o.ShowLegendTitle = Chart.ShowLegendTitle();
    o.LegendTitle = Chart.LegendTitle();
    o.XAxisTitle = Chart.XAxisTitle();
    o.YAxisTitle = Chart.YAxisTitle();
    o.LegendPos = Chart.LegendPosition();
    o.LegendBox = Chart.LegendBoxStyle();
    o.TitleBox = Chart.TitleBoxStyle();
    o.ChartBack = Chart.BackgroundColor();
    o.GridBack = Chart.GridBackgroundColor();
    o.LegendBack = Chart.LegendBackgroundColor();
    o.TitleBack = Chart.TitleBackgroundColor();
    o.StatsColor = Chart.StatsLinesColor();
    o.InaccStatsColor = Chart.InaccurateStatsColor();
    o.GridColor = Chart.GridColor();
    o.AxesColor = Chart.AxesColor();
    // The three lists are emptied before they are filled, because o may arrive with entries and
    // the new ones would otherwise be added behind them. Afterwards they hold 20 colours, 8
    // patterns and 12 symbols.
    o.PlotColors.clear();
    for (int i = 0; i < GraphChoices::DefaultColorCount; ++i)
        o.PlotColors.push_back(Chart.GetSeriesColor(i));
    o.AxesStyle = Chart.AxesStyle();
    o.AxesWidth = Chart.AxesWidth();
    o.GridStyle = Chart.GridStyle();
    o.GridWidth = Chart.GridWidth();
    o.StatsStyle = Chart.StatsPenStyle();
    o.StatsWidth = Chart.StatsPenWidth();
    o.MonoPlot = Chart.PatternedBars();
    o.OutlineShapes = Chart.OutlineShapes();
    o.OutlineSymbols = Chart.OutlineSymbols();
    o.DrawGrid = Chart.DrawGrid();
    // The dialog's flag has the opposite sense of the chart's, so it must be inverted again when
    // it is written back.
    o.AltHatchPrint = !Chart.UseAPIHatching();
    o.PlotPatterns.clear();
    for (int i = 0; i < GraphChoices::PatternCount; ++i)
        o.PlotPatterns.push_back(Chart.GetSeriesPattern(i));
    o.SymbSize = Chart.SymbolSize();
    o.PlotSymbols.clear();
    for (int i = 0; i < GraphChoices::SymbolCount; ++i)
        o.PlotSymbols.push_back(Chart.GetSeriesSymbol(i));
    o.RepreSubgroups = Chart.SubgroupRepresentation();
    o.TitleFont = Chart.TitleFont();
    o.AxesFont = Chart.AxesLabelFont();
    o.LargeAxFont = Chart.AxisLargeFont();
    o.SmallAxFont = Chart.AxisSmallFont();
    o.LegendFont = Chart.LegendFont();
}

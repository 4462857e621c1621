/*
 * Builds scatter, Q-Q and distribution plots as new pages of a page sink. Each builder adds a
 * page, copies the dialog's options into its chart, gathers the observations with a subgroup index
 * for each, and hands both to the chart. Titles, the page caption and axis titles that are still
 * empty follow, which is why the options must go in first. Drawing is enabled last, and the sink
 * is told of the edit only on success; an exception drops the page and is thrown on.
 */
#include "builders/ScatterBuilders.h"

#include "basic/VexBasicStats.h"
#include "builders/HistBuilderCases.h"
#include "builders/HistBuilders.h"
#include "builders/ScatterOptionsToChart.h"
#include "dataset/VexDataSet.h"
#include "interaction/MessageDialogs.h"
#include "scatter/DRVUniformChart.h"
#include "scatter/QuantilePlot.h"
#include "scatter/VexScatterChart.h"
#include "secondorder/SubgroupCases.h"
#include "variables/VarTypes.h"
#include "variables/VexCircular.h"
#include "variables/VexFloat.h"
#include "variables/VexGroup.h"
#include "variables/VexYearNumbers.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

// Defined by exclusion: a type not listed here counts as circular, so ValueOf asks it for an
// angle. A new non-circular type has to be added to the list.
bool IsCircularType(int Type)
{
    return Type != vtLinear && Type != vtDate && Type != vtLabel && Type != vtSubgroup && Type != vtUnknown;
}

// The length of one turn in the variable's own units. ScatterAxisLabels picks its week and day
// labels by this number, for example 52 or 53 weeks and 365 or 366 days.
int CycleOf(const TVexVariable &V)
{
    if (const auto *d = dynamic_cast<const TVexDOY *>(&V))
        return d->GetDaysInYear();
    if (const auto *w = dynamic_cast<const TVexWOY *>(&V))
        return w->GetWeeksInYear();
    // The range maximum is a floating value but the cycle is whole, so it is rounded rather than
    // cut: 99.9999 gives 100, not 99.
    if (V.GetVarType() == vtCircProport || V.GetVarType() == vtCircPercent)
        if (const auto *f = dynamic_cast<const TVexFloat *>(&V))
            return int(std::lround(f->GetRangeMax()));
    return 360;
}

// Answers 0 for a variable that is not a TVexFloat and so has no maximum to give.
double MaxValueOf(const TVexVariable &V)
{
    const auto *f = dynamic_cast<const TVexFloat *>(&V);
    return f != nullptr ? f->GetMaxValue() : 0;
}

// The number plotted for case I, counted from 1. The circular test comes first, so a circular
// variable gives its angle even where it could also give a raw value.
double ValueOf(const TVexVariable &V, std::int32_t I)
{
    if (IsCircularType(V.GetVarType()))
        if (const auto *c = dynamic_cast<const TVexCircular *>(&V))
            return c->GetAngle(I);
    if (const auto *f = dynamic_cast<const TVexFloat *>(&V))
        return f->GetRawValue(I);
    return V.GetAsFloat(I);
}

// The sample's name with its subgroup, as the Q-Q plot's caption and axes show it.
QString SampleTitle(const TVexBasicStats &S, const QString &Prefix)
{
    // The subgroup label wins over the group label. With neither, or without a group variable, the
    // plain sample name is shown and the prefix is dropped with it.
    const QString label = S.SubgroupLabel().isEmpty() ? S.GroupLabel() : S.SubgroupLabel();
    if (S.GroupVariable() != nullptr && !label.isEmpty())
        return S.SampleName() + Prefix + ShownSubgroupLabel(label);
    return S.SampleName();
}

} // namespace

QString NoVonMisesEstimatesMessage(const QString &SampleName)
{
    return QStringLiteral("The mean direction or concentration of \"%1\" could not be estimated, so no von Mises "
                          "plot can be drawn.")
        .arg(SampleName);
}

int AddScatterPlot(TGraphPageSink &Sink, const TVexVariable &XVar, const TVexVariable &YVar, const QString &Label,
                   const TScatterGraphOptions &Options, const FormatSettings &Formats, const TVex2Dat *DataSet)
{
    int page = -1;
    TVexScatterChart *chart = AddChartPage<TVexScatterChart>(Sink, Formats, page);
    if (!chart)
        return -1;
    // From here on the page exists, so a path that ends without a plot has to drop it.
    const TGraphPageGuard guard{Sink, page};
    try {
        // Types and cycles must be on the chart before ApplyScatterOptions, which reads them back
        // to choose the axis labels, allow a manual scale and allow a log scale.
        chart->SetXVarType(XVar.GetVarType());
        chart->SetYVarType(YVar.GetVarType());
        chart->SetXCycle(CycleOf(XVar));
        chart->SetYCycle(CycleOf(YVar));
        chart->SetXMax(MaxValueOf(XVar));
        chart->SetYMax(MaxValueOf(YVar));
        chart->SetReversedAxes(Options.ReverseXY);
        ApplyScatterOptions(*chart, Options, Formats);

        const TVexTempGroup *sub = DataSet != nullptr ? DataSet->GetSubgrouping() : nullptr;
        const bool single = Options.SubgrSinglePlot;
        const bool missingLabel = Label == MissingSubgroupLabel();
        const int labels = sub != nullptr ? sub->GetLabelCount() : 0;
        bool anyMissingGroup = false;
        TDRVDynArrayDouble x, y;
        TDRVDynArrayInt index;
        // Rows are paired by case number from 1, so the shorter variable ends the loop: 50 and 40
        // rows give at most 40 points.
        const std::int32_t last = std::min(XVar.LastDataRow(), YVar.LastDataRow());
        for (std::int32_t i = 1; i <= last; ++i) {
            if (XVar.IsMissingOrBlank(i) || YVar.IsMissingOrBlank(i))
                continue;
            std::int32_t g = 0;
            if (sub != nullptr) {
                // The grouping may be shorter than the data; rows past its end count as having no
                // subgroup, and testing the count first keeps them from being looked up.
                const bool noGroup = i > sub->GetCount() || sub->IsMissingOrBlank(i);
                // Cases with a subgroup, and all cases of a single plot, are filtered by Label
                // when there is one. In separate plots a case without a subgroup is taken only
                // when Label is MissingSubgroupLabel().
                if (!noGroup || single) {
                    if (!Label.isEmpty() && (noGroup || sub->GetAsString(i) != Label))
                        continue;
                    // A case without a subgroup joins "No group" after the labels.
                    g = noGroup ? labels : sub->GetAsInteger(i);
                    anyMissingGroup = anyMissingGroup || noGroup;
                } else if (!missingLabel) {
                    continue;
                }
            }
            // The three arrays grow together, so position k in each belongs to the same case. A
            // skipped case must not reach any of them.
            x.push_back(ValueOf(XVar, i));
            y.push_back(ValueOf(YVar, i));
            index.push_back(g);
        }
        // The page was added before it was known whether any case is usable, so it is taken away
        // again here, and the sink is not told of an edit.
        if (x.empty()) {
            guard.Drop();
            return -1;
        }
        QStringList names;
        const bool named = sub != nullptr && single;
        if (named) {
            names = sub->Labels();
            // The extra name must come last to match the index given above: with three labels, a
            // case without a subgroup has index 3, the fourth name. The loop's flag also covers
            // rows past the end of the grouping.
            if (anyMissingGroup || sub->HasMissing())
                names << NoGroupName();
        }
        chart->SetData(x, y, {}, index, named ? &names : nullptr, int(x.size()), -1);
        chart->SetLineMode(0);

        QString title = chart->Title();
        QString caption = title;
        if (title.isEmpty()) {
            title = QStringLiteral("Scatterplot");
            // The ampersand is doubled because Qt reads a single one in tab and menu texts as a
            // shortcut mark.
            caption = XVar.GetName() + QStringLiteral(" && ") + YVar.GetName();
        }
        if (chart->AppendSubgroup()) {
            QString s;
            if (sub != nullptr && !Label.isEmpty())
                s = SubgroupPrefixOf(DataSet) + ShownSubgroupLabel(Label);
            // The order matters: the caption takes the subgroup alone, and the filter text is
            // added to s afterwards, so only the longer chart title carries it.
            caption += s;
            s += DataSetFilterText(DataSet);
            title += s;
        }
        chart->SetTitle(title);
        Sink.SetPageCaption(page, caption);
        // The options may already have given the axis a typed title or a default such as "Time";
        // the variable's name is used only when neither did.
        if (chart->XAxisTitle().isEmpty())
            chart->SetXAxisTitle(XVar.GetName());
        if (chart->YAxisTitle().isEmpty())
            chart->SetYAxisTitle(YVar.GetName());
        chart->SetDrawEnabled(true);
    } catch (...) {
        guard.Drop();
        throw;
    }
    Sink.SetPagesEdited();
    return page;
}

namespace {

// A sample's angles (sorted, doubled when axial), halved for an axial sample.
std::vector<double> SortedAnglesOf(const TVexBasicStats &S)
{
    std::vector<double> angles;
    // GetAngle gives axial angles doubled, so half of it is the axis itself: 300 becomes 150.
    const double factor = S.IsAxial() ? 0.5 : 1.0;
    for (std::int32_t i = 1; i <= S.GetCount(); ++i)
        angles.push_back(S.GetAngle(i) * factor);
    return angles;
}

// The observations of a Q-Q plot's first sample: with one plot of all
// subgroups, its variable's usable cases in case order (axial angles taken
// as the statistics take them, doubled and halved again) with each case's
// subgroup index and the subgroups' names; otherwise the sorted sample
// without groups.
struct QQCases
{
    std::vector<double> Angles;
    // Runs parallel to Angles, one index into Names for each observation; left empty for an
    // ungrouped sample.
    TDRVDynArrayInt GroupIndex;
    // Empty means no groups, which is how AddQQPlot tells the two cases apart.
    QStringList Names;
};

QQCases QQCasesOf(const TVexBasicStats &S, bool SinglePlot)
{
    QQCases out;
    const TVexVariable *group = S.GroupVariable();
    const auto *circular = dynamic_cast<const TVexCircular *>(S.Variable());
    // Case order needs all three: a group variable, the single plot and a circular variable to
    // read the cases from. If one is lacking, the sorted sample is used without groups.
    if (group == nullptr || !SinglePlot || circular == nullptr) {
        out.Angles = SortedAnglesOf(S);
        return out;
    }
    const TStackedGroups groups = StackedGroups(SubgroupCasesOf(*group));
    for (std::int32_t i = 1; i <= circular->GetCount(); ++i) {
        // Cases count from 1 but GroupIndex from 0, so case i is at i - 1. Cases past the end of
        // the grouping are left out.
        if (circular->IsMissingOrBlank(i) || std::size_t(i - 1) >= groups.GroupIndex.size())
            continue;
        const double a = circular->GetAngle(i);
        // Both ends of an axis fall on one value below 180: 200 doubles to 400, wraps to 40 and
        // halves to 20, the same as for 20 itself.
        out.Angles.push_back(S.IsAxial() ? std::fmod(2 * a, 360.0) / 2 : a);
        out.GroupIndex.push_back(groups.GroupIndex[std::size_t(i - 1)]);
    }
    out.Names = groups.Names;
    return out;
}

// The plotting positions of a sample's observations about its median,
// refused (with a message naming the sample) when it has no median.
std::vector<double> QQPositionsOf(const TVexBasicStats &S, const std::vector<double> &angles)
{
    auto positions = QQPlotPositions(angles, S.MedianAngle());
    if (!positions)
        ShowErrorMessage(NoMedianMessage(S.SampleName()), 0, true);
    return positions ? *positions : std::vector<double>{};
}

} // namespace

int AddQQPlot(TGraphPageSink &Sink, const TVexBasicStats &Stats1, const TVexBasicStats &Stats2,
              const TScatterGraphOptions &Options, const FormatSettings &Formats, const TVex2Dat *DataSet)
{
    // Tested before a page is added, so a refusal has nothing to remove. If the first sample is
    // refused, the second is not tested.
    if (RefuseEmptySample(Stats1) || RefuseEmptySample(Stats2))
        return -1;
    int page = -1;
    TDRVUniformChart *chart = AddChartPage<TDRVUniformChart>(Sink, Formats, page);
    if (!chart)
        return -1;
    const TGraphPageGuard guard{Sink, page};
    try {
        ApplyScatterOptions(*chart, Options, Formats);
        // With one plot of all subgroups, the first sample's cases in case
        // order with each case's own subgroup: the chart pairs the points by
        // rank and a point keeps the subgroup of its first sample's case.
        // Otherwise one group for all of them.
        const QQCases first = QQCasesOf(Stats1, Options.SubgrSinglePlot);
        const std::vector<double> x = QQPositionsOf(Stats1, first.Angles);
        const std::vector<double> y = QQPositionsOf(Stats2, SortedAnglesOf(Stats2));
        // The smaller size is the count given to the chart, although both full arrays are passed:
        // 12 and 9 observations give 9.
        const int count = int(std::min(x.size(), y.size()));
        // Without groups the index is all zeros and as long as the longer sample. With groups it
        // follows the first sample's cases.
        const TDRVDynArrayInt index = first.Names.isEmpty() ? TDRVDynArrayInt(std::max(x.size(), y.size()), 0)
                                                            : first.GroupIndex;
        chart->SetData(x, y, {}, index, first.Names.isEmpty() ? nullptr : &first.Names, count, -1);
        chart->SetLineMode(5);

        QString title = chart->Title().isEmpty() ? QStringLiteral("Q-Q Plot") : chart->Title();
        if (chart->AppendSubgroup())
            title += DataSetFilterText(DataSet);
        chart->SetTitle(title);
        // These names serve both the caption and the default axis titles, the first sample on X
        // and the second on Y.
        const QString prefix = SubgroupPrefixOf(DataSet);
        const QString name1 = SampleTitle(Stats1, prefix), name2 = SampleTitle(Stats2, prefix);
        Sink.SetPageCaption(page, name1 + QStringLiteral(", ") + name2);
        if (chart->XAxisTitle().isEmpty())
            chart->SetXAxisTitle(name1);
        if (chart->YAxisTitle().isEmpty())
            chart->SetYAxisTitle(name2);
        chart->SetDrawEnabled(true);
    } catch (...) {
        guard.Drop();
        throw;
    }
    Sink.SetPagesEdited();
    return page;
}

int AddDistributionPlot(TGraphPageSink &Sink, const TVexBasicStats &Stats, const TDistGraphOptions &Options,
                        const FormatSettings &Formats, const TVex2Dat *DataSet)
{
    if (RefuseEmptySample(Stats))
        return -1;
    int page = -1;
    TDRVUniformChart *chart = AddChartPage<TDRVUniformChart>(Sink, Formats, page);
    if (!chart)
        return -1;
    const TGraphPageGuard guard{Sink, page};
    try {
        // Sets the quantile kind, which the check below and the default X-axis title read back
        // from the chart.
        ApplyDistOptions(*chart, Options);
        const std::int32_t n = Stats.GetCount();
        const bool axial = Stats.IsAxial();
        if (chart->QuantileKind() == TDRVUniformChart::VonMisesKind
            && (Stats.MeanAngle() == StatsNotComputed || Stats.Kappa() == StatsNotComputed
                || !std::isfinite(Stats.MeanAngle()) || !std::isfinite(Stats.Kappa())))
            ShowErrorMessage(NoVonMisesEstimatesMessage(Stats.SampleName()), 0, true);
        // With one plot of all subgroups, the sample's cases in case order with
        // each case's own subgroup (the chart carries them through its sort);
        // otherwise the sorted sample (doubled when axial), one group.
        TDRVDynArrayDouble y;
        TDRVDynArrayInt index;
        QStringList names;
        const TVexVariable *group = Stats.GroupVariable();
        const auto *circular = dynamic_cast<const TVexCircular *>(Stats.Variable());
        if (group != nullptr && Options.SubgrSinglePlot && circular != nullptr) {
            const TStackedGroups groups = StackedGroups(SubgroupCasesOf(*group));
            for (std::int32_t i = 1; i <= circular->GetCount(); ++i) {
                if (circular->IsMissingOrBlank(i) || std::size_t(i - 1) >= groups.GroupIndex.size())
                    continue;
                const double a = circular->GetAngle(i);
                // Axial angles stay doubled here, unlike in QQCasesOf, to match what GetAngle
                // gives in the other branch: 200 becomes 400 and wraps to 40.
                y.push_back(axial ? std::fmod(2 * a, 360.0) : a);
                index.push_back(groups.GroupIndex[std::size_t(i - 1)]);
            }
            names = groups.Names;
        } else {
            for (std::int32_t i = 1; i <= n; ++i)
                y.push_back(Stats.GetAngle(i));
            index.assign(std::size_t(n), 0);
        }
        const auto count = static_cast<int>(y.size());
        // Only y carries observations; x is filled with zeros to the same length because SetData
        // takes the two together.
        const TDRVDynArrayDouble x(y.size(), 0.0);
        // The mean of an axial sample is put on the same doubled scale as y: 170 becomes 340. The
        // fmod keeps it below 360.
        chart->SetMeanDirection(axial ? std::fmod(Stats.MeanAngle() * 2, 360.0) : Stats.MeanAngle());
        chart->SetKappa(Stats.Kappa());
        chart->SetData(x, y, {}, index, names.isEmpty() ? nullptr : &names, count, -1);
        chart->SetLineMode(5);

        // The title and caption rules are those of HistGraphTitles, so this only collects its
        // inputs. The subgroup label again wins over the group label.
        TGraphTitleInput in;
        in.ChartTitle = chart->Title();
        in.SampleName = Stats.SampleName();
        in.AppendSubgroup = chart->AppendSubgroup();
        in.HasGroupVariable = Stats.GroupVariable() != nullptr;
        in.GroupLabel = Stats.SubgroupLabel().isEmpty() ? Stats.GroupLabel() : Stats.SubgroupLabel();
        in.SubgroupPrefix = SubgroupPrefixOf(DataSet);
        in.FilterText = DataSetFilterText(DataSet);
        const TGraphTitles t = HistGraphTitles(in);
        chart->SetTitle(t.Title);
        Sink.SetPageCaption(page, t.Caption);
        // ApplyDistOptions makes no default axis titles, so an empty X title is named here after
        // the quantile kind in use.
        if (chart->XAxisTitle().isEmpty())
            chart->SetXAxisTitle(chart->QuantileKind() == TDRVUniformChart::VonMisesKind ? VonMisesQuantilesTitle
                                                                                         : UniformQuantilesTitle);
        if (chart->YAxisTitle().isEmpty())
            chart->SetYAxisTitle(SampleQuantilesTitle);
        chart->SetDrawEnabled(true);
    } catch (...) {
        guard.Drop();
        throw;
    }
    Sink.SetPagesEdited();
    return page;
}

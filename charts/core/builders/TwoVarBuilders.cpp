/*
 * Fills a histogram chart page from a circular sample and a second variable, which is either cut
 * into classes that become the chart's groups or kept as raw values paired with the angles. Both
 * builders turn away an empty sample first, add the page, and hold it under a guard whose Drop is
 * called on an empty result or an exception. Then data and groups go in, followed by units,
 * options and statistics, then frequencies or scale, and drawing is enabled last. Case numbers
 * start at 1 in the variables, while the collected arrays start at 0.
 */
#include "builders/TwoVarBuilders.h"

#include "base/MissingMarkers.h"
#include "basic/VexBasicStats.h"
#include "builders/HistBuilderCases.h"
#include "builders/HistBuilders.h"
#include "builders/HistOptionsToChart.h"
#include "hist/VexHistChart.h"
#include "interaction/MessageDialogs.h"
#include "secondorder/SubgroupCases.h"
#include "values/NumberRoutines.h"
#include "variables/VarTypes.h"
#include "variables/VexCircular.h"
#include "variables/VexFloat.h"
#include "variables/VexGroup.h"
#include "variables/VexYearNumbers.h"

#include <memory>

namespace {

// Nothing is checked here for missing cases; the plotting loop skips them before it asks for a
// value.
double RawValue(const TVexVariable &V, std::int32_t I)
{
    if (const auto *f = dynamic_cast<const TVexFloat *>(&V))
        return f->GetRawValue(I);
    return V.GetAsFloat(I);
}

// The sample's subgroup code: its label's position, MissingInt for the
// cases without a subgroup; nullopt without a subgroup variable.
bool InSampleSubgroup(const TVexBasicStats &Stats, std::int32_t I)
{
    const TVexVariable *group = Stats.GroupVariable();
    if (group == nullptr)
        return true;
    // The subgroup's own label wins, and the group label stands in only when that is empty.
    const QString label = Stats.SubgroupLabel().isEmpty() ? Stats.GroupLabel() : Stats.SubgroupLabel();
    if (label == MissingSubgroupLabel())
        return group->IsMissingOrBlank(I);
    const auto *g = dynamic_cast<const TVexGroup *>(group);
    const int code = g != nullptr ? g->IndexOfLabel(label) : -1;
    // Blank cases are ruled out before the codes are compared, so whatever integer a blank case
    // answers cannot count as a match.
    return !group->IsMissingOrBlank(I) && group->GetAsInteger(I) == code;
}

// Days or weeks in the year are passed on only when the sample has that type, but the cycle length
// is set for every sample. A float sample with a range maximum of 24 gives a cycle of 24; one with
// a maximum of 0, or a sample of another type, gives 360.
void SetYearUnits(TVexHistChart &Chart, const TVexBasicStats &Stats)
{
    const TVexVariable &sample = Stats.SampleVar();
    if (const auto *d = dynamic_cast<const TVexDOY *>(&sample))
        Chart.SetDaysInYear(d->GetDaysInYear());
    if (const auto *w = dynamic_cast<const TVexWOY *>(&sample))
        Chart.SetWeeksInYear(w->GetWeeksInYear());
    const auto *f = dynamic_cast<const TVexFloat *>(&sample);
    Chart.SetCycleLength(f != nullptr && f->GetRangeMax() > 0 ? f->GetRangeMax() : 360);
}

} // namespace

// Each case of the sample's subgroup adds one angle to x and one entry to seg at the same
// position, so the class index made from seg lines up with the angles handed to SetData. Lengths
// are collected only with a paired variable and stay empty otherwise.
int AddTwoVarHistogram(TGraphPageSink &Sink, const TVexBasicStats &Stats, const TVexVariable &V2,
                       const THist2GraphOptions &Options, const FormatSettings &Formats, const TVex2Dat *DataSet)
{
    if (RefuseEmptySample(Stats))
        return -1;
    int page = -1;
    TVexHistChart *chart = AddChartPage<TVexHistChart>(Sink, Formats, page);
    if (!chart)
        return -1;
    const TGraphPageGuard guard{Sink, page};
    try {
        // A reference cast throws when the variable is not circular; the handler below then drops
        // the page and passes the exception on.
        const auto &variable = dynamic_cast<const TVexCircular &>(*Stats.Variable());
        const TVexFloat *paired = variable.GetPairedVariable();
        chart->SetTwoVariables(true);
        chart->SetCompassLinear(Stats.SampleVar().GetVarType() == vtCompass && V2.GetVarType() == vtLinear);
        chart->SetExcludeZeros(Options.ExcludeZeros);

        TDRVDynArrayDouble x, lengths;
        TSegmentInput seg;
        const auto *v2Float = dynamic_cast<const TVexFloat *>(&V2);
        const bool grouped = Stats.GroupVariable() != nullptr;
        const std::int32_t n2 = V2.GetCount();
        x.reserve(std::size_t(variable.GetCount()));
        seg.Values.reserve(x.capacity());
        seg.Missing.reserve(x.capacity());
        for (std::int32_t i = 1; i <= variable.GetCount(); ++i) {
            if (grouped && !InSampleSubgroup(Stats, i))
                continue;
            x.push_back(variable.GetAngle(i));
            if (paired != nullptr)
                lengths.push_back(paired->GetRawValue(i));
            // The second variable may have fewer cases than the sample. With 10 angles and 8
            // values, cases 9 and 10 count as missing, and testing the bound first keeps V2 from
            // being asked for them.
            const bool missing = i > n2 || V2.IsMissingOrBlank(i);
            seg.Missing.push_back(missing);
            // The 0.0 only holds the place of a missing value, so that Values and Missing stay
            // equally long.
            seg.Values.push_back(missing ? 0.0 : (v2Float != nullptr ? v2Float->GetRawValue(i) : V2.GetAsFloat(i)));
        }
        if (x.empty()) {
            guard.Drop();
            return -1;
        }
        seg.VarType = V2.GetVarType();
        seg.Name = V2.GetName();
        seg.Mode = Options.SegMode;
        seg.LogSegments = Options.LogSegments;
        seg.NumSegs = Options.NumSegs;
        seg.ManualBounds = Options.Bounds;
        const TSegmentClasses classes = MakeSegmentClasses(seg, Formats);
        // A refused logarithmic division is reported but does not end the build; it goes on with
        // the classes that were returned.
        if (classes.LogRefused)
            ShowErrorMessage(LogSegmentsRefusedMessage(V2.GetName()), 0, true);
        if (classes.XMin)
            chart->SetXMin(*classes.XMin);
        if (classes.XMax)
            chart->SetXMax(*classes.XMax);
        if (classes.XMin)
            chart->SetXDivisions(classes.XDivisions);

        const int m = int(classes.Bounds.size());
        chart->SetGroupCount(m);
        chart->SetData(x, {}, lengths, classes.GroupIndex, &classes.Names, int(x.size()), -1);
        chart->SetGroupCount(m);
        // Read back from the chart instead of taken from m, so the two counts agree whatever the
        // setter made of m.
        chart->SetNumGroups(chart->GetGroupCount());
        chart->SetVexVarType(Stats.GetVarType());
        SetYearUnits(*chart, Stats);
        const std::int32_t n = variable.GetCount();
        chart->SetZeroPercent(n > 0 ? classes.Zeros * 100.0 / n : 0);

        ApplyHistOptions(*chart, Options, Formats);
        SetHistStatistics(Sink, page, *chart, Stats, V2.GetName(), true, DataSet);
        // Tested after the options and statistics are applied, so a legend title already set by
        // then is kept.
        if (chart->LegendTitle().isEmpty())
            chart->SetLegendTitle(V2.GetName());
        chart->ComputeFrequencies();
        ApplyHistScale(*chart, Options);
        chart->SetDrawEnabled(true);
    } catch (...) {
        // A refused graph leaves no empty page behind.
        guard.Drop();
        throw;
    }
    // Reached only when the page stays; the early returns and the rethrow skip it.
    Sink.SetPagesEdited();
    return page;
}

// Two sets of data go into the chart: all cases through SetData, and in the frequency table only
// the pairs complete in both variables. For axial samples both sets are doubled in the same way.
int AddCircLinPlot(TGraphPageSink &Sink, const TVexBasicStats &Stats, const TVexVariable &V2,
                   const TCircLinGraphOptions &Options, const FormatSettings &Formats, const TVex2Dat *DataSet)
{
    if (RefuseEmptySample(Stats))
        return -1;
    int page = -1;
    TVexHistChart *chart = AddChartPage<TVexHistChart>(Sink, Formats, page);
    if (!chart)
        return -1;
    const TGraphPageGuard guard{Sink, page};
    try {
        const auto &variable = dynamic_cast<const TVexCircular &>(*Stats.Variable());
        const TVexFloat *paired = variable.GetPairedVariable();
        const TVexVariable *group = Stats.GroupVariable();
        // With all subgroups in one plot the index array tells them apart and the subgroup filter
        // below is off; otherwise a grouped sample plots only the cases of its own subgroup.
        const bool single = group != nullptr && Options.SubgrSinglePlot;
        const bool axial = Stats.IsAxial();
        chart->SetTwoVariables(true);
        chart->SetCompassLinear(Stats.SampleVar().GetVarType() == vtCompass && V2.GetVarType() == vtLinear);

        TDRVDynArrayDouble x, lengths;
        TDRVDynArrayInt index;
        QStringList names;
        const std::int32_t n = variable.GetCount();
        TStackedGroups groups;
        if (single)
            groups = StackedGroups(SubgroupCasesOf(*group));
        for (std::int32_t i = 1; i <= n; ++i) {
            x.push_back(variable.GetAngle(i));
            lengths.push_back(paired != nullptr ? paired->GetRawValue(i) : 0.0);
            // Case 1 reads entry 0 of the group index. A case past the end of that array falls
            // into group 0, as do all cases when there is no single plot.
            index.push_back(single && std::size_t(i - 1) < groups.GroupIndex.size() ? groups.GroupIndex[std::size_t(i - 1)]
                                                                                    : 0);
        }
        if (single)
            names = groups.Names;
        // An axis has two ends, so each case is repeated half a turn away: 30 also gives 210. The
        // size is taken before the loop because the arrays grow inside it.
        if (axial) {
            const std::size_t k = x.size();
            for (std::size_t i = 0; i < k; ++i) {
                x.push_back(ModFloat(360, x[i] + 180));
                lengths.push_back(lengths[i]);
                index.push_back(index[i]);
            }
        }
        // Without a paired variable the lengths are only zeros that kept the arrays parallel, so
        // an empty array is passed instead.
        chart->SetData(x, {}, paired != nullptr ? lengths : TDRVDynArrayDouble{}, index, single ? &names : nullptr,
                       int(x.size()), -1);
        if (single)
            chart->SetGroupCount(groups.GroupCount);

        // The plotted pairs: angles in row 0, the second variable in row 1.
        TFreqTable &table = chart->FreqTable();
        table.assign(2, {});
        for (std::int32_t i = 1; i <= n; ++i) {
            if (variable.IsMissingOrBlank(i) || i > V2.GetCount() || V2.IsMissingOrBlank(i))
                continue;
            if (group != nullptr && !single && !InSampleSubgroup(Stats, i))
                continue;
            table[0].push_back(variable.GetAngle(i));
            table[1].push_back(RawValue(V2, i));
        }
        if (table[0].empty()) {
            guard.Drop();
            return -1;
        }
        // The value is repeated with the turned angle: the pair 30 and 5 also gives 210 and 5.
        if (axial) {
            const std::size_t k = table[0].size();
            for (std::size_t i = 0; i < k; ++i) {
                table[0].push_back(ModFloat(360, table[0][i] + 180));
                table[1].push_back(table[1][i]);
            }
        }
        chart->SetVexVarType(Stats.GetVarType());
        SetYearUnits(*chart, Stats);
        ApplyHistOptions(*chart, Options, Formats);
        SetHistStatistics(Sink, page, *chart, Stats, V2.GetName(), false, DataSet);
        if (group != nullptr && chart->LegendTitle().isEmpty())
            chart->SetLegendTitle(group->GetName());
        // The table already holds the pairs, so only the scale is computed here. The count
        // includes the doubling: 8 axial pairs count as 16.
        chart->ComputeFrequencyScale(int(table[0].size()), false, true, false);
        ApplyHistScale(*chart, Options);
        chart->SetDrawEnabled(true);
    } catch (...) {
        guard.Drop();
        throw;
    }
    Sink.SetPagesEdited();
    return page;
}

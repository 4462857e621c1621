/*
 * Turns a sample's statistics and the dialog's options into a finished chart page. AddHistogram
 * adds the page, hands the chart its points (the whole sample, one subgroup, or the whole sample
 * split into stacked groups) and then runs a fixed sequence: variable type and cycle, options,
 * statistics, frequencies, scale. The chart carries the state between these steps, so a step moved
 * forward would read values not yet set. SetHistStatistics writes titles, class width and means
 * and ends in SetSubgroupStatistics, which works from the points the chart already holds.
 */
#include "builders/HistBuilders.h"

#include "basic/VexBasicStats.h"
#include "lists/StatsList.h"
#include "secondorder/Vex2ndStats.h"
#include "builders/HistBuilderCases.h"
#include "builders/HistOptionsToChart.h"
#include "dataset/VexDataSet.h"
#include "hist/VexHistChart.h"
#include "secondorder/SubgroupCases.h"
#include "storage/HugePageAllocator.h"
#include "variables/VarTypes.h"
#include "variables/VexCircular.h"
#include "variables/VexFloat.h"
#include "variables/VexGroup.h"
#include "variables/VexLunar.h"
#include "variables/VexYearNumbers.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <utility>

// Reads 1-based cases into 0-based arrays: case i lies at i - 1 in Missing, Index and Label, which
// grow together and stay equally long.
TSubgroupCases SubgroupCasesOf(const TVexVariable &GroupVariable)
{
    TSubgroupCases s;
    const std::int32_t n = GroupVariable.GetCount();
    for (std::int32_t i = 1; i <= n; ++i) {
        const bool missing = GroupVariable.IsMissingOrBlank(i);
        s.Missing.push_back(missing);
        // A missing or blank case gets the marker and an empty label; its own code and text are
        // not asked for.
        s.Index.push_back(missing ? MissingInt : GroupVariable.GetAsInteger(i));
        s.Label << (missing ? QString() : GroupVariable.GetAsString(i));
    }
    if (const auto *g = dynamic_cast<const TVexGroup *>(&GroupVariable))
        s.Labels = g->Labels();
    return s;
}

QString DataSetFilterText(const TVex2Dat *DataSet)
{
    if (DataSet == nullptr || !DataSet->GetFilterActive() || DataSet->GetFilterVarIndex() <= 0)
        return {};
    const TVexVariable *v = DataSet->GetVariable(DataSet->GetFilterVarIndex());
    if (v == nullptr)
        return {};
    return FilterText(v->GetName(), FilterOpNames.at(v->GetFilterOp()), v->GetFilterValueText());
}

QString SubgroupPrefixOf(const TVex2Dat *DataSet)
{
    const TVexTempGroup *g = DataSet != nullptr ? DataSet->GetSubgrouping() : nullptr;
    if (g != nullptr) {
        if (g->GetDateSummary() == dsWeekOfYear)
            return QStringLiteral(" - Week ");
        if (g->GetDateSummary() == dsDayOfYear)
            return QStringLiteral(" - Day ");
    }
    return QStringLiteral(" - ");
}

namespace {

int DaysInYearOf(const TVexVariable &V)
{
    const auto *d = dynamic_cast<const TVexDOY *>(&V);
    return d != nullptr ? d->GetDaysInYear() : 365;
}

int WeeksInYearOf(const TVexVariable &V)
{
    const auto *w = dynamic_cast<const TVexWOY *>(&V);
    return w != nullptr ? w->GetWeeksInYear() : 52;
}

// A range of 0 or below counts as unset and becomes 360: the cycle length set from it is divided
// into label steps, and a cycle of 0 would make their count 0 / 0.
double RangeMaxOf(const TVexVariable &V)
{
    const auto *f = dynamic_cast<const TVexFloat *>(&V);
    return f != nullptr && f->GetRangeMax() > 0 ? f->GetRangeMax() : 360;
}

// Asks for huge pages for Values' room before it is written: the angles of
// 10^7 cases would otherwise fault in 20,000 pages of 4 kB each time a chart
// is made. Only rooms of 32 MB and more, which glibc always maps on their own
// (its largest mmap threshold), so that the advice ends with the array.
void AdviseHugePagesForRoom(const TDRVDynArrayDouble &Values)
{
    constexpr std::size_t OwnMapping = std::size_t(32) << 20;
    // The capacity is tested, not the size, because StoredCases calls this while the array is
    // still empty.
    if (Values.capacity() * sizeof(double) >= OwnMapping)
        AdviseHugePages(const_cast<double *>(Values.data()), Values.capacity() * sizeof(double));
}

// Cases 1..N of V: copied from its storage in one piece when ReadsStored (a
// case's reading is its stored double), else read case by case by Read.
template <typename TRead>
TDRVDynArrayDouble StoredCases(const TVexFloat &V, std::int32_t N, bool ReadsStored, TRead Read)
{
    TDRVDynArrayDouble values;
    const std::size_t count = std::size_t(std::max(N, 0));
    values.reserve(count);
    AdviseHugePagesForRoom(values);
    // Storage with fewer than N values is not copied, as that would read past its end; the cases
    // are then read one by one.
    if (ReadsStored && V.Values().Count() >= N) {
        const double *stored = V.Values().Data();
        values.assign(stored, stored + count);
    } else {
        for (std::int32_t i = 1; i <= N; ++i)
            values.push_back(Read(i));
    }
    return values;
}

// The year numbers and the lunar kind compute a case's angle from what they
// store; every other kind reads its stored double.
bool ComputesItsValues(const TVexFloat &V)
{
    // A further kind that computes its readings has to be named here too, or StoredCases would
    // copy its raw storage in place of the angles.
    return dynamic_cast<const TVexYearNumbers *>(&V) != nullptr || dynamic_cast<const TVexLunar *>(&V) != nullptr;
}

} // namespace

// Expects points and options to be on the chart already: the title, the append-subgroup flag and
// the half or double width are read from it, and the title is then overwritten.
void SetHistStatistics(TGraphPageSink &Sink, int Page, TVexHistChart &Chart, const TVexBasicStats &Stats,
                       const QString &SecondName, bool TwoVarTitle, const TVex2Dat *DataSet)
{
    TGraphTitleInput in;
    in.ChartTitle = Chart.Title();
    in.SampleName = Stats.SampleName();
    in.SecondName = SecondName;
    in.TwoVarTitle = TwoVarTitle;
    in.AppendSubgroup = Chart.AppendSubgroup();
    in.HasGroupVariable = Stats.GroupVariable() != nullptr;
    in.GroupLabel = Stats.SubgroupLabel().isEmpty() ? Stats.GroupLabel() : Stats.SubgroupLabel();
    in.SubgroupPrefix = SubgroupPrefixOf(DataSet);
    in.FilterText = DataSetFilterText(DataSet);
    const TGraphTitles t = HistGraphTitles(in);
    // Asked before SetTitle below replaces the dialog's title with the composed one; afterwards an
    // empty entry could no longer be recognised.
    if (Chart.Title().isEmpty())
        Chart.SetSecondName(SecondName);
    Chart.SetTitle(t.Title);
    Sink.SetPageCaption(Page, t.Caption);

    // Holds for the types whose classes the calendar or the compass gives; the default case clears
    // it again. While it is set, a later ApplyHistOptions leaves the class width alone instead of
    // taking 360 / NumBars.
    Chart.SetFixedClassWidth(true);
    const TVexVarType type = Stats.GetVarType();
    Chart.SetVarType(type);
    Chart.SetKappaTooSmall(Stats.KappaTooSmall());
    Chart.SetAxial(Stats.IsAxial());
    const TVexVariable &sample = Stats.SampleVar();
    switch (type) {
    // In these cases XMax counts classes while the width is in degrees: 7 classes of 360 / 7,
    // about 51.43 degrees, close the circle.
    case vtDayOfWeek: Chart.SetClassWidth(360.0 / 7); Chart.SetXMax(7); break;
    case vtMonthOfYear: Chart.SetClassWidth(30); Chart.SetXMax(12); break;
    case vtDayOfYear:
        Chart.SetClassWidth(360.0 / DaysInYearOf(sample));
        Chart.SetXMax(DaysInYearOf(sample));
        break;
    case vtWeekOfYear:
        Chart.SetClassWidth(360.0 / WeeksInYearOf(sample));
        Chart.SetXMax(WeeksInYearOf(sample));
        break;
    case vtCompass: Chart.SetClassWidth(22.5); Chart.SetXMax(16); break;
    default:
        Chart.SetClassWidth(Chart.GetClassWidth());
        Chart.SetFixedClassWidth(false);
        // Half width also occurs on circular kinds, through Scale180, so it is tested without
        // regard to the kind; double width belongs to linear kinds, where XMax spans two cycles, 2
        // * 360 = 720.
        if (type == vtTime)
            Chart.SetXMax(24);
        else if (Chart.LinHistOpt() == lhoHalf)
            Chart.SetXMax(180);
        else if (InHistTypes(LinearHistTypes, Chart.HistType()) && Chart.LinHistOpt() == lhoDouble)
            Chart.SetXMax(720);
        else
            Chart.SetXMax(360);
        break;
    }
    Chart.SetVectorLength(Stats.R());
    Chart.SetMean(Stats.MeanAngle());
    if (Stats.WeightedMeanAngle() != -999) { // the statistics' marker for no weighting
        Chart.SetWeightedMean(Stats.WeightedMeanAngle());
        Chart.SetWeightedRScaled(Stats.WeightedRScaled());
        Chart.SetWeightedR(Stats.WeightedR());
        Chart.SetEllipse({Stats.EllipseX(), Stats.EllipseY()});
    } else {
        // The plain figures stand in, so that a weighted overlay finds a mean and an R and not the
        // marker -999.
        Chart.SetWeightedMean(Stats.MeanAngle());
        Chart.SetWeightedRScaled(Stats.R());
        Chart.SetWeightedR(Stats.R());
    }
    Chart.SetConfInt95(Stats.ConfInt95());
    Chart.SetConfInt99(Stats.ConfInt99());
    Chart.SetCaseCount(Stats.GetCount());
    SetSubgroupStatistics(Chart, Stats);
}

void SetSubgroupStatistics(TVexHistChart &Chart, const TVexBasicStats &Stats)
{
    TSubStatsList &list = Chart.SubStats();
    // Cleared before the early return, so that a chart with fewer than two groups does not keep
    // the entries of an earlier call.
    list.Clear();
    const int groups = Chart.GetGroupCount();
    if (groups < 2)
        return;
    const auto &variable = dynamic_cast<const TVexCircular &>(*Stats.Variable());
    const bool paired = variable.GetPairedVariable() != nullptr;
    const TDRVDynArrayDouble &x = Chart.XData();
    const TDRVDynArrayDouble &lengths = Chart.Lengths();
    const TDRVDynArrayInt &index = Chart.GroupIndex();

    // A working data set per group, alive until the grand mean is computed.
    std::vector<std::unique_ptr<TVex2Dat>> work;
    // Declared after work and therefore destroyed before it, so the statistics go before the data
    // sets they were made from.
    TStatsList means;

    // The points of each group, bucketed in one pass (the missing group last).
    std::vector<std::vector<std::size_t>> buckets(std::size_t(groups) + 1);
    // Three groups make four buckets: 0 to 2 for the groups and 3 for MissingInt. Another index
    // falls into no bucket, and points beyond the end of the index are left out as well.
    for (std::size_t i = 0; i < x.size() && i < index.size(); ++i) {
        const std::int32_t g = index[i];
        if (g >= 0 && g < groups)
            buckets[std::size_t(g)].push_back(i);
        else if (g == MissingInt)
            buckets.back().push_back(i);
    }

    // An empty group adds no entry, so a position in the list is not a group number: groups A, B
    // and C with B empty give the entries A and C, told apart by name.
    auto addGroup = [&](const std::vector<std::size_t> &Points, const QString &Name) {
        const auto n = static_cast<std::int32_t>(Points.size());
        if (n == 0)
            return;
        work.push_back(std::make_unique<TVex2Dat>());
        TVex2Dat &set = *work.back();
        TVexVariable *angles = set.AddVariable(Stats.IsAxial() ? vtAxial : vtAngles, QStringLiteral("TDat"), -1, n);
        auto *linear =
            paired ? dynamic_cast<TVexFloat *>(set.AddVariable(vtLinear, QStringLiteral("TLin"), -1, n)) : nullptr;
        if (linear != nullptr)
            dynamic_cast<TVexFloat &>(*angles).SetPairedVariable(linear);
        std::int32_t k = 0;
        for (std::size_t i : Points) {
            ++k;
            angles->SetAsFloat(k, x[i]);
            if (linear != nullptr && i < lengths.size())
                linear->SetAsFloat(k, lengths[i]);
        }
        auto s = std::make_unique<TVexBasicStats>(*angles, nullptr, QString(), 0, 0, nullptr, 0);
        // The figures are taken out of s first, because the move into means below leaves it null.
        list.Add(std::make_unique<TSubStats>(TEllipseAxes{s->EllipseX(), s->EllipseY()}, s->MeanAngle(),
                                             s->ConfInt95(), s->ConfInt99(), s->R(), s->WeightedRScaled(),
                                             s->WeightedR(), s->WeightedMeanAngle(), Name, s->KappaTooSmall()));
        means.Add(std::move(s));
    };
    const QStringList &names = Chart.GroupNames();
    for (int g = 0; g < groups; ++g)
        addGroup(buckets[std::size_t(g)], names.value(g));
    addGroup(buckets.back(), NoGroupName());
    if (means.Count() > 0) {
        means.ComputeSecondOrder();
        if (const TVex2ndStats *second = means.SecondOrder()) {
            list.GrandMeanAngle = second->MeanAngle();
            list.GrandR = second->R();
        }
    }
}

int AddHistogram(TGraphPageSink &Sink, const TVexBasicStats &Stats, const THistGraphOptions &Options,
                 THistDialogKind Dialog, const FormatSettings &Formats, const TVex2Dat *DataSet)
{
    if (RefuseEmptySample(Stats))
        return -1;
    int page = -1;
    TVexHistChart *chart = AddChartPage<TVexHistChart>(Sink, Formats, page);
    if (!chart)
        return -1;
    // Serves both ways out after the page was added: a subgroup without usable cases and an
    // exception. The page goes first, as its group can be empty only afterwards.
    auto drop = [&] {
        Sink.RemovePage(page);
        Sink.RemoveEmptyGroup();
    };
    try {
        // A variable that is not circular makes this cast throw std::bad_cast, which the handler
        // below answers by removing the page.
        const auto &variable = dynamic_cast<const TVexCircular &>(*Stats.Variable());
        const TVexFloat *paired = variable.GetPairedVariable();
        const std::int32_t n = variable.GetCount();
        const TVexVariable *group = Stats.GroupVariable();
        // With a group variable, an empty label stands for the subgroups stacked in one chart,
        // another label for that single subgroup.
        const QString label = Stats.SubgroupLabel().isEmpty() ? Stats.GroupLabel() : Stats.SubgroupLabel();
        // The chart takes the arrays over (moved, not copied), each filled
        // in room reserved for it.
        TDRVDynArrayDouble x, lengths;
        auto reserve = [&](std::size_t count) {
            x.reserve(count);
            if (paired != nullptr)
                lengths.reserve(count);
        };
        // Takes a 1-based case. Angle and length are pushed together, so lengths[k] belongs to
        // x[k]; without a paired variable lengths stays empty.
        auto take = [&](std::int32_t i) {
            x.push_back(variable.GetAngle(i));
            if (paired != nullptr)
                lengths.push_back(paired->GetRawValue(i));
        };
        if (group == nullptr) {
            // Every case: copied from the variables' storage in one piece.
            x = StoredCases(variable, n, !ComputesItsValues(variable),
                            [&](std::int32_t i) { return variable.GetAngle(i); });
            if (paired != nullptr)
                lengths = StoredCases(*paired, n, !ComputesItsValues(*paired),
                                      [&](std::int32_t i) { return paired->GetRawValue(i); });
            chart->SetData(std::move(x), {}, std::move(lengths), {}, nullptr, n, -1);
        } else if (!label.isEmpty()) {
            // Position i - 1 holds case i, the 0-based count in which SubgroupCaseIndices answers;
            // hence the c + 1 in the loop below.
            std::vector<bool> usable(std::size_t(n), false);
            for (std::int32_t i = 1; i <= n; ++i)
                usable[std::size_t(i - 1)] = !variable.IsMissingOrBlank(i);
            const std::vector<std::int32_t> cases = SubgroupCaseIndices(usable, SubgroupCasesOf(*group), label);
            if (cases.empty()) {
                drop();
                return -1;
            }
            reserve(cases.size());
            for (std::int32_t c : cases)
                take(c + 1);
            chart->SetData(std::move(x), {}, std::move(lengths), {}, nullptr, int(cases.size()),
                           -1);
        } else {
            reserve(std::size_t(std::max(n, 0)));
            // Missing cases are taken too: skipping one would shift the points after it against
            // the group index, which has an entry per case.
            for (std::int32_t i = 1; i <= n; ++i)
                take(i);
            const TStackedGroups g = StackedGroups(SubgroupCasesOf(*group));
            TDRVDynArrayInt index(g.GroupIndex.begin(), g.GroupIndex.end());
            index.resize(x.size(), g.GroupCount - 1);
            chart->SetGroupCount(g.GroupCount);
            chart->SetData(std::move(x), {}, std::move(lengths), index, &g.Names,
                           Stats.SampleVar().GetCount(), 0);
            chart->SetNumGroups(g.GroupCount);
        }
        if (group == nullptr || !label.isEmpty())
            chart->SetNumGroups(chart->GetGroupCount());
        // These four settings come before ApplyHistOptions, which derives the tick count and the
        // axis labels from them.
        chart->SetVexVarType(Stats.GetVarType());
        chart->SetDaysInYear(DaysInYearOf(Stats.SampleVar()));
        chart->SetWeeksInYear(WeeksInYearOf(Stats.SampleVar()));
        chart->SetCycleLength(RangeMaxOf(Stats.SampleVar()));
        // Options go first: they put the dialog's title and the append-subgroup flag on the chart,
        // which SetHistStatistics reads before it sets the final title.
        ApplyHistOptions(*chart, Options, Dialog, Formats);
        SetHistStatistics(Sink, page, *chart, Stats, QString(), false, DataSet);
        if (group != nullptr && chart->LegendTitle().isEmpty())
            chart->SetLegendTitle(group->GetName());
        // The class width is final by now. The scale follows the frequencies because a percentage
        // maximum is taken of FreqDataYMax.
        chart->ComputeFrequencies();
        ApplyHistScale(*chart, Options);
        chart->SetDrawEnabled(true);
    } catch (...) {
        // No page stays behind empty and never drawn.
        drop();
        throw;
    }
    Sink.SetPagesEdited();
    return page;
}

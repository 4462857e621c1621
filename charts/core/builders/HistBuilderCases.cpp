/*
 * Prepares what histogram and Q-Q graphs are built from: the cases of a subgroup, the segment
 * class of each value, titles and messages, and the frequency table for the results page. The
 * functions share no state and work from their arguments. Missing cases are kept apart throughout:
 * StackedGroups gives them a group after the labels and MakeSegmentClasses a class after the real
 * bounds, so indices, names and bounds have to stay in step.
 */
#include "builders/HistBuilderCases.h"

#include "base/MissingMarkers.h"
#include "basic/VexBasicStats.h"
#include "interaction/MessageDialogs.h"
#include "hist/DRVHistChart.h"
#include "scatter/QuantilePlot.h"
#include "secondorder/SubgroupCases.h"
#include "tablewriters/FrequencyTableWriter.h"
#include "values/AxisScale.h"
#include "values/NumberRoutines.h"
#include "values/NumberText.h"
#include "variables/VarTypes.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

namespace {

// FormatFloat("0.##"): at most two decimals, none shown when they are 0.
QString TwoDecimalText(double x, const FormatSettings &fs) { return FormatGeneral(RoundToDecimals(2, x), fs); }

} // namespace

bool TSubgroupCases::HasMissing() const { return std::find(Missing.begin(), Missing.end(), true) != Missing.end(); }

QString NoGroupName() { return QStringLiteral("No group"); }

QString ShownSubgroupLabel(const QString &GroupLabel)
{
    return GroupLabel == MissingSubgroupLabel() ? NoGroupName() : GroupLabel;
}

// Returns the positions of the usable cases in one subgroup, in ascending order. With Usable
// {true, true, false} and Missing {false, true, true}, the missing-group label yields just case 1.
std::vector<std::int32_t> SubgroupCaseIndices(const std::vector<bool> &Usable, const TSubgroupCases &Subgroups,
                                              const QString &GroupLabel)
{
    std::vector<std::int32_t> out;
    const bool missingGroup = GroupLabel == MissingSubgroupLabel();
    const auto n = std::min<std::size_t>(Usable.size(), Subgroups.Missing.size());
    for (std::size_t i = 0; i < n; ++i) {
        if (!Usable[i])
            continue;
        // A case flagged missing is taken only for the missing group, whatever text its Label
        // entry holds.
        const bool take = missingGroup ? bool(Subgroups.Missing[i])
                                       : (!Subgroups.Missing[i] && Subgroups.Label.value(qsizetype(i)) == GroupLabel);
        if (take)
            out.push_back(static_cast<std::int32_t>(i));
    }
    return out;
}

// Missing cases get the index just past the last label. With three labels they become group 3,
// GroupCount is 4 and "No group" is the fourth name; without missing cases no such group is added.
TStackedGroups StackedGroups(const TSubgroupCases &Subgroups)
{
    TStackedGroups g;
    const int labels = static_cast<int>(Subgroups.Labels.size());
    g.GroupIndex.resize(Subgroups.Missing.size());
    for (std::size_t i = 0; i < Subgroups.Missing.size(); ++i) {
        if (Subgroups.Missing[i]) {
            g.GroupIndex[i] = labels;
            g.HasMissingGroup = true;
        } else {
            // Index must have an entry for each case that is not missing.
            g.GroupIndex[i] = Subgroups.Index[i];
        }
    }
    g.Names = Subgroups.Labels;
    g.GroupCount = labels;
    if (g.HasMissingGroup) {
        g.Names << NoGroupName();
        ++g.GroupCount;
    }
    return g;
}

QString LogSegmentsRefusedMessage(const QString &VarName)
{
    return QStringLiteral("A negative or zero data value was found in variable \"%1\".\r\n\r\n"
                          "These cannot be plotted on log scale graphs,so they will be ignored.")
        .arg(VarName);
}

namespace {

// Start, step and tick count of the nice axis over the usable values.
bool AutomaticAxis(const TSegmentInput &in, double &Start, double &Step, int &Ticks)
{
    double lo = 0, hi = 0;
    // Lets the first usable value replace the initial zeros; otherwise a sample from 5 to 9 would
    // get a lower limit of 0.
    bool any = false;
    for (std::size_t i = 0; i < in.Values.size(); ++i) {
        // Values beyond the end of Missing count as present.
        if (i < in.Missing.size() && in.Missing[i])
            continue;
        const double v = in.Values[i];
        lo = any ? std::min(lo, v) : v;
        hi = any ? std::max(hi, v) : v;
        any = true;
    }
    int decimals = 0, fault = 0;
    // Segments lie between ticks, so one tick more than the segments is asked for: 10 segments ask
    // for 11 ticks.
    NiceAxisScale(lo, hi, in.NumSegs + 1, 1, Start, Step, Ticks, decimals, fault);
    return fault <= 0;
}

std::vector<double> DistinctValues(const TSegmentInput &in)
{
    // Distinct values gathered by hashing, then only those sorted: far fewer
    // than the cases as a rule.
    std::unordered_set<double> seen;
    // Negative zero is stored as plain 0, so the bound does not depend on which of the two equal
    // values came first.
    for (std::size_t i = 0; i < in.Values.size(); ++i)
        if (i >= in.Missing.size() || !in.Missing[i])
            seen.insert(in.Values[i] == 0 ? 0.0 : in.Values[i]);
    std::vector<double> v(seen.begin(), seen.end());
    std::sort(v.begin(), v.end());
    return v;
}

} // namespace

// Works in three steps: the lower bounds of the classes, then each value's index into them, then
// the names. The last real class has no upper bound. Weekdays and months have fixed classes and
// leave the X range and divisions unset.
TSegmentClasses MakeSegmentClasses(const TSegmentInput &in, const FormatSettings &fs)
{
    TSegmentClasses out;
    std::vector<double> &B = out.Bounds;
    // Weekday and month variables ignore the Unique mode, as their classes are fixed.
    const bool unique = in.Mode == TSegmentMode::Unique && in.VarType != vtDayOfWeek && in.VarType != vtMonthOfYear;

    if (in.VarType == vtDayOfWeek || in.VarType == vtMonthOfYear) {
        // Equal sectors of the circle: months start at 0, 30, 60 and so on up to 330 degrees.
        const int m = in.VarType == vtDayOfWeek ? 7 : 12;
        for (int i = 0; i < m; ++i)
            B.push_back(i * 360.0 / m);
    } else {
        double start = 0, step = 1;
        int T = 2;
        AutomaticAxis(in, start, step, T);
        out.XMin = start;
        out.XMax = start + T * step;
        out.XDivisions = T - 1;
        const int m = T - 1;
        // With start 0, step 10 and T = 11 the bounds are 0, 10 and so on up to 90, which makes
        // ten classes.
        auto automatic = [&] {
            B.clear();
            for (int i = 0; i < m; ++i)
                B.push_back(start + i * step);
        };
        // A single manual bound is not enough and falls through to the logarithmic or automatic
        // bounds.
        if (in.Mode == TSegmentMode::Manual && in.ManualBounds.size() > 1) {
            // Gives values below the first manual bound a class of their own: start 0 with bounds
            // 10 and 20 becomes 0, 10, 20.
            if (start < in.ManualBounds.front())
                B.push_back(start);
            B.insert(B.end(), in.ManualBounds.begin(), in.ManualBounds.end());
        } else if (in.LogSegments) {
            // On refusal the bounds, indices and names are left empty, so a caller must test
            // LogRefused before using them.
            if (start < 0) {
                out.LogRefused = true;
                return out;
            }
            const double end = *out.XMax;
            const double lbStart = 0;
            // Adding just under a half rounds the logarithm up, while an exact power of ten stays
            // put. An end of 500 gives 2.699 + 0.5, rounded to 3, and so the bounds 0, 1 and 10;
            // an end of 1000 also gives 3.
            const int exponent = static_cast<int>(std::nearbyint(std::log10(end) + 0.499999));
            // Decades up to an end of 1 or less give no class above the
            // first: the plain bounds are used instead.
            if (exponent < 1 || !std::isfinite(end) || end <= 0) {
                automatic();
            } else {
                B.push_back(lbStart);
                for (int i = 1; i < exponent; ++i)
                    B.push_back(std::pow(10.0, i - 1) + lbStart);
            }
        } else if (unique) {
            B = DistinctValues(in);
        } else {
            automatic();
        }
    }

    // Each value's class by binary search over the bounds above the first.
    const auto m = B.size();
    out.GroupIndex.resize(in.Values.size());
    for (std::size_t i = 0; i < in.Values.size(); ++i) {
        const double v = in.Values[i];
        if (i < in.Missing.size() && in.Missing[i]) {
            if (!out.HasMissingClass) {
                out.HasMissingClass = true;
            }
            // m counts the real classes only, because the bound for missing data is appended after
            // this loop. The index therefore matches the place that class later takes in Bounds
            // and Names.
            out.GroupIndex[i] = static_cast<std::int32_t>(m);
            continue;
        }
        if (v == 0) { // an exact zero is the excluded class, as entered
            out.GroupIndex[i] = ExcludedInt;
            ++out.Zeros;
            continue;
        }
        // With a single class there is no bound above the first to search.
        if (m < 2) {
            out.GroupIndex[i] = 0;
            continue;
        }
        const auto first = B.begin() + 1, last = B.end();
        // Segments include their upper edge: with bounds 0, 10, 20 the value 10 falls in class 0
        // and 10.5 in class 1. Unique values must land on their own bound instead: with 3, 5, 8
        // the value 5 gets index 1, where lower_bound would give 0.
        const auto it = unique ? std::upper_bound(first, last, v) : std::lower_bound(first, last, v);
        out.GroupIndex[i] = static_cast<std::int32_t>(it - first);
    }

    // Class names.
    if (in.VarType == vtDayOfWeek) {
        // The day numbers passed run from 2 to 7 and then 1: d = 0 gives 2 and d = 6 gives 1.
        for (int d = 0; d < 7; ++d)
            out.Names << fs.LongDayName((d + 1) % 7 + 1);
    } else if (in.VarType == vtMonthOfYear) {
        for (int k = 1; k <= 12; ++k)
            out.Names << fs.LongMonthName(k);
    } else if (unique) {
        for (double b : B)
            out.Names << FormatGeneral(b, fs);
    } else if (m == 1) {
        out.Names << TwoDecimalText(B[0], fs);
    } else {
        // The names follow the edge rule of the search: bounds 0, 10, 20 read "0 - 10", ">10 - 20"
        // and ">20".
        for (std::size_t j = 0; j < m; ++j) {
            const QString lo = TwoDecimalText(B[j], fs);
            if (j + 1 == m)
                out.Names << QStringLiteral(">") + lo;
            else
                out.Names << (j == 0 ? QString() : QStringLiteral(">")) + lo + QStringLiteral(" - ")
                        + TwoDecimalText(B[j + 1], fs);
        }
    }
    if (out.HasMissingClass) {
        // Appended only after the search and the naming of ranges, since it would break the
        // ascending order the search needs and would turn the last open class into a range.
        B.push_back(MissingValue - 1);
        out.Names << QStringLiteral("Missing data");
    }
    return out;
}

QString FilterText(const QString &VarName, const QString &OpName, const QString &ValueText)
{
    return QStringLiteral(" (%1 %2 '%3')").arg(VarName, OpName, ValueText);
}

TGraphTitles HistGraphTitles(const TGraphTitleInput &in)
{
    TGraphTitles t;
    if (!in.ChartTitle.isEmpty()) {
        t.Title = t.Caption = in.ChartTitle;
    } else {
        t.Title = t.Caption = in.SampleName;
        if (!in.SecondName.isEmpty()) {
            // A single ampersand marks a shortcut key in Qt captions, so the caption doubles it
            // while the title has just one.
            t.Caption += QStringLiteral(" && ") + in.SecondName;
            if (!in.TwoVarTitle)
                t.Title += QStringLiteral(" & ") + in.SecondName;
        }
    }
    if (in.AppendSubgroup) {
        QString s;
        if (in.HasGroupVariable && !in.GroupLabel.isEmpty())
            s = in.SubgroupPrefix + ShownSubgroupLabel(in.GroupLabel);
        // The caption takes the subgroup alone; the filter text is added to s afterwards and so
        // reaches only the title.
        t.Caption += s;
        s += in.FilterText;
        t.Title += s;
    }
    return t;
}

TFreqTable FrequencyTableToList(const TDRVHistChart &Chart)
{
    TFreqTable table = Chart.FreqTable();
    // The double-width table repeats its classes for the second cycle: the
    // page lists each class once, with the table's own width.
    if (InHistTypes(LinearHistTypes, Chart.HistType()) && Chart.LinHistOpt() == lhoDouble) {
        const double w = Chart.GetClassWidth();
        if (w > 0) {
            // Classes in one cycle: a width of 30 gives 12, so a row of 24 is cut to its first 12.
            // Rounding absorbs the error of widths such as 360/7.
            const auto own = static_cast<std::size_t>(std::nearbyint(360 / w));
            for (auto &row : table)
                if (row.size() > own)
                    row.resize(own);
        }
    }
    return table;
}

void WriteChartFrequencyTable(TResultsOutput &Output, const TDRVHistChart &Chart)
{
    WriteFrequencyTable(Output, FrequencyTableToList(Chart), Chart.GroupNames(),
                        static_cast<TVexVarType>(Chart.DataVarType()), Chart.PageLabel(), true,
                        Chart.CentredClasses(), Chart.CircHistOpt() == choArea, nullptr);
}

std::optional<std::vector<double>> QQPlotPositions(const std::vector<double> &Angles, double Median)
{
    // Returning nothing tells the caller that no plot can be drawn, which differs from an empty
    // list for an empty sample.
    if (Median == StatsNotComputed || !std::isfinite(Median)) // the statistics' marker for no median
        return std::nullopt;
    std::vector<double> out;
    out.reserve(Angles.size());
    for (double a : Angles)
        out.push_back(HalfAngleSine(a, Median));
    return out;
}

// True means the sample was refused and the user has been told, so the caller has to stop.
bool RefuseEmptySample(const TVexBasicStats &Stats)
{
    if (Stats.GetCount() > 0)
        return false;
    // An empty sample has only the statistics' markers to give the chart's
    // setters: it is refused here with a message of its own, and no page is
    // made for it.
    ShowErrorMessage(QStringLiteral("The sample \"%1\" has no values, so it cannot be plotted.")
                         .arg(Stats.SampleName()));
    return true;
}

QString NoMedianMessage(const QString &SampleName)
{
    return QStringLiteral("The median of \"%1\" is not defined, so no Q-Q plot can be drawn.").arg(SampleName);
}

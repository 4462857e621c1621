#pragma once

#include "basic/FrequencyTable.h"
#include "options/GraphOptions.h"
#include "values/FormatSettings.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <vector>

class TDRVHistChart;
class TVexBasicStats;
class TResultsOutput;

// The cases, groups, classes and titles of the graphs the graphs window
// builds from a sample, on plain arrays of the data set's cases so that they
// are tested without a window or a data set.

// A subgroup variable as the builders see it: per case its subgroup index
// (GetAsInteger) and label (GetAsString), and whether the case's subgroup is
// missing or blank; and the subgrouping's labels.
struct TSubgroupCases
{
    std::vector<std::int32_t> Index;
    QStringList Label;
    std::vector<bool> Missing;
    QStringList Labels;

    std::int32_t Count() const { return static_cast<std::int32_t>(Missing.size()); }
    bool HasMissing() const;
};

// The name the chart shows for the subgroup of cases without a subgroup.
QString NoGroupName();
// A sample's subgroup label as shown: the missing subgroup's marker label as
// "No group", any other label as it stands.
QString ShownSubgroupLabel(const QString &GroupLabel);

// The 0-based cases of one subgroup's histogram: those whose value is usable
// (neither missing nor blank) and whose subgroup label equals GroupLabel; for
// MissingSubgroupLabel() those whose subgroup is missing or blank. The missing
// subgroup is known by that marker, so that a real subgroup labelled
// "No group" is plotted with its own cases.
std::vector<std::int32_t> SubgroupCaseIndices(const std::vector<bool> &Usable, const TSubgroupCases &Subgroups,
                                              const QString &GroupLabel);

// The groups of a stacked chart of all subgroups: a case's index is its
// subgroup index; a case whose subgroup is missing or blank joins the extra
// group "No group" after the labels (blank is no subgroup either, and a
// blank's own code lies outside the table's rows).
struct TStackedGroups
{
    std::vector<std::int32_t> GroupIndex;
    QStringList Names;
    int GroupCount = 0;
    bool HasMissingGroup = false;
};
TStackedGroups StackedGroups(const TSubgroupCases &Subgroups);

// The classes of the second variable of a two-variable histogram.
struct TSegmentInput
{
    // The second variable's values per case; Missing marks missing or blank ones.
    std::vector<double> Values;
    std::vector<bool> Missing;
    // vtDayOfWeek, vtMonthOfYear or any other type code.
    int VarType = 12;
    QString Name;
    TSegmentMode Mode = TSegmentMode::Automatic;
    bool LogSegments = false;
    int NumSegs = 5;
    std::vector<double> ManualBounds;
};

struct TSegmentClasses
{
    // Lower bounds of the classes; with a missing class one more entry.
    std::vector<double> Bounds;
    QStringList Names;
    // Per case: its class, ExcludedInt for a value of 0.
    std::vector<std::int32_t> GroupIndex;
    int Zeros = 0;
    bool HasMissingClass = false;
    // The axis the automatic bounds set (XMin, XMax, XDivisions); unset for
    // day of week and month.
    std::optional<double> XMin, XMax;
    int XDivisions = 0;
    // Set when log bounds were asked for over data reaching 0 or below: the
    // builder reports it (with the variable's name) and plots nothing.
    bool LogRefused = false;
};

// Class bounds: day of week and month by their days and months; otherwise a
// nice axis over the values' range (NumSegs + 1 positions), then the manual
// bounds, decade bounds or the distinct values when asked for. A value's
// class is the last bound it exceeds (reaches, for distinct values), found
// by binary search; 0 is excluded and counted; a missing value goes to the
// class "Missing data" after all others.
TSegmentClasses MakeSegmentClasses(const TSegmentInput &Input, const FormatSettings &Formats);

// The message that refuses log class bounds over values of 0 and below.
QString LogSegmentsRefusedMessage(const QString &VarName);

// The title and page caption of a graph of a sample.
struct TGraphTitleInput
{
    // The dialog's main title, already on the chart (empty: none).
    QString ChartTitle;
    QString SampleName;
    QString SecondName;
    bool TwoVarTitle = false;
    bool AppendSubgroup = true;
    bool HasGroupVariable = false;
    QString GroupLabel;
    // " - Week ", " - Day " or " - ", by the subgrouping's date summary.
    QString SubgroupPrefix = QStringLiteral(" - ");
    // The active filter's text (FilterText), empty without a filter.
    QString FilterText;
};
struct TGraphTitles
{
    QString Title;
    QString Caption;
};
TGraphTitles HistGraphTitles(const TGraphTitleInput &Input);
// " (Year > '2000')": the filter variable's name, the comparison and the value.
QString FilterText(const QString &VarName, const QString &OpName, const QString &ValueText);

// The frequency table the results page lists for a chart: its own classes,
// one width apart round the circle, without the repeated second cycle of a
// double-width linear histogram.
TFreqTable FrequencyTableToList(const TDRVHistChart &Chart);

// The frequency-table results page of a chart (the first part of sending a
// page's frequency table to the results window, which adds the page and then
// brings the graphs window to the front): the listed classes, the groups'
// names, the variable's type and the page's label as title.
void WriteChartFrequencyTable(TResultsOutput &Output, const TDRVHistChart &Chart);

// The statistics' marker for a value that could not be computed.
inline constexpr double StatsNotComputed = -999;

// The positions of a two-sample Q-Q plot's points: sin(d / 2) of each angle's
// difference d from the sample's median, d within -180 .. 180. Nothing when
// the median is undefined (NotComputed, -999).
std::optional<std::vector<double>> QQPlotPositions(const std::vector<double> &Angles, double Median);
// The message that refuses a Q-Q plot of a sample without a median.
QString NoMedianMessage(const QString &SampleName);
// Whether a builder must refuse Stats for having no values; it then says so,
// naming the sample, and the builder adds no page.
bool RefuseEmptySample(const TVexBasicStats &Stats);

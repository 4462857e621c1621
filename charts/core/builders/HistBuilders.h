#pragma once

#include "builders/GraphPageSink.h"
#include "builders/HistBuilderCases.h"
#include "options/GraphOptions.h"
#include "options/HistChoices.h"
#include "values/FormatSettings.h"

class TVex2Dat;
class TVexBasicStats;
class TVexHistChart;
class TVexVariable;

// The histogram-family builders of the graphs window over a page sink: each
// puts a new chart on a page, gives it the sample's cases, applies the
// dialog's options, titles and statistics, and computes its frequencies.

// The subgroup variable's cases as the builders see them (1-based cases 1 ..
// Count of the variable).
TSubgroupCases SubgroupCasesOf(const TVexVariable &GroupVariable);

// " (name op 'value')" of the data set's active filter; empty without one.
QString DataSetFilterText(const TVex2Dat *DataSet);
// " - Week ", " - Day " or " - " by the data set's subgrouping.
QString SubgroupPrefixOf(const TVex2Dat *DataSet);

// Titles, caption and statistics of a histogram page, with the statistics
// of its subgroups.
void SetHistStatistics(TGraphPageSink &Sink, int Page, TVexHistChart &Chart, const TVexBasicStats &Stats,
                       const QString &SecondName, bool TwoVarTitle, const TVex2Dat *DataSet);

// The statistics of every group of the chart's points (and of the points
// without a group, as "No group") with their second-order grand mean; none
// for fewer than two groups.
void SetSubgroupStatistics(TVexHistChart &Chart, const TVexBasicStats &Stats);

// A histogram, rose, arrow or raw-data page of the sample; the page index,
// or -1 when no page was made. A sample without cases to plot, or any
// failure after the page was added, removes the page again (and the group
// when it is left empty); a failure then passes on.
int AddHistogram(TGraphPageSink &Sink, const TVexBasicStats &Stats, const THistGraphOptions &Options,
                 THistDialogKind Dialog, const FormatSettings &Formats, const TVex2Dat *DataSet);

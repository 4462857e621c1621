#pragma once

#include "builders/GraphPageSink.h"
#include "options/GraphOptions.h"
#include "values/FormatSettings.h"

#include <QString>

class TVex2Dat;
class TVexBasicStats;
class TVexVariable;

// The builders of the two-sample and distribution plots. Each answers the
// page index, or -1 when no page was made; a page without points, or any
// failure after it was added, is removed again (with a group left empty),
// and a failure passes on.

// One variable against another. Label: empty for every case, a subgroup
// label, or MissingSubgroupLabel() for the cases without a subgroup.
int AddScatterPlot(TGraphPageSink &Sink, const TVexVariable &XVar, const TVexVariable &YVar, const QString &Label,
                   const TScatterGraphOptions &Options, const FormatSettings &Formats, const TVex2Dat *DataSet);

// Two samples against each other, each angle as its half-angle sine about
// its sample's median. A sample without a median (tied candidates) is
// refused with a message naming it.
int AddQQPlot(TGraphPageSink &Sink, const TVexBasicStats &Stats1, const TVexBasicStats &Stats2,
              const TScatterGraphOptions &Options, const FormatSettings &Formats, const TVex2Dat *DataSet);

// One sample against uniform or von Mises quantiles. A von Mises plot of a
// sample without a mean or a concentration is refused with a message.
int AddDistributionPlot(TGraphPageSink &Sink, const TVexBasicStats &Stats, const TDistGraphOptions &Options,
                        const FormatSettings &Formats, const TVex2Dat *DataSet);

// The message that refuses a von Mises plot of a sample without estimates.
QString NoVonMisesEstimatesMessage(const QString &SampleName);

#pragma once

#include "builders/GraphPageSink.h"
#include "options/GraphOptions.h"
#include "values/FormatSettings.h"

class TVex2Dat;
class TVexBasicStats;
class TVexVariable;

// The builders of the graphs that split a circular sample by a second
// variable: the two-variable histogram (classes of the second variable
// stacked) and the circular-linear plot (each case at its angle and value).
// SecondVariable is the sample's paired variable when it has one, else the
// dialog's second variable. Both answer the page index, or -1 when no page
// was made; a page without points, or any failure after it was added, is
// removed again (with a group left empty), and a failure passes on.

int AddTwoVarHistogram(TGraphPageSink &Sink, const TVexBasicStats &Stats, const TVexVariable &SecondVariable,
                       const THist2GraphOptions &Options, const FormatSettings &Formats, const TVex2Dat *DataSet);

int AddCircLinPlot(TGraphPageSink &Sink, const TVexBasicStats &Stats, const TVexVariable &SecondVariable,
                   const TCircLinGraphOptions &Options, const FormatSettings &Formats, const TVex2Dat *DataSet);

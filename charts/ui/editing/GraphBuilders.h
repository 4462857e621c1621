#pragma once

#include "builders/HistBuilders.h"
#include "builders/ScatterBuilders.h"
#include "builders/TwoVarBuilders.h"

class TGraphicsWin;

// The graph builders on the graphs window: each makes the window's page sink
// and calls the builder of the same name, answering its page index (-1: no
// page). The histogram builders send the new page's frequency table to the
// results window when the options ask for it.

int AddHistogram(TGraphicsWin &Win, const TVexBasicStats &Stats, const THistGraphOptions &Options,
                 THistDialogKind Dialog, const FormatSettings &Formats, const TVex2Dat *DataSet);
int AddTwoVarHistogram(TGraphicsWin &Win, const TVexBasicStats &Stats,
                       const TVexVariable &SecondVariable, const THist2GraphOptions &Options,
                       const FormatSettings &Formats, const TVex2Dat *DataSet);
int AddCircLinPlot(TGraphicsWin &Win, const TVexBasicStats &Stats,
                   const TVexVariable &SecondVariable, const TCircLinGraphOptions &Options,
                   const FormatSettings &Formats, const TVex2Dat *DataSet);
int AddScatterPlot(TGraphicsWin &Win, const TVexVariable &XVar, const TVexVariable &YVar,
                   const QString &Label, const TScatterGraphOptions &Options,
                   const FormatSettings &Formats, const TVex2Dat *DataSet);
int AddQQPlot(TGraphicsWin &Win, const TVexBasicStats &Stats1, const TVexBasicStats &Stats2,
              const TScatterGraphOptions &Options, const FormatSettings &Formats,
              const TVex2Dat *DataSet);
int AddDistributionPlot(TGraphicsWin &Win, const TVexBasicStats &Stats,
                        const TDistGraphOptions &Options, const FormatSettings &Formats,
                        const TVex2Dat *DataSet);

// The current chart's frequency table on a new frequency-table page of the
// results window (made when there is none, in the graphs window's frame and
// shown, as the analysis commands make it), the graphs window then brought to
// the front. A page that is no histogram has no table: nothing happens.
void SendFrequencyTable(TGraphicsWin &Win);

// Connects the graphs window's Edit Graph command to GraphEditClick. Done
// once when the editing code is linked in; calling it again does no harm.
void InstallGraphEditing();

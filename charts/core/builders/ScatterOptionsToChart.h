#pragma once

#include "options/GraphOptions.h"
#include "values/FormatSettings.h"

#include <QStringList>

class TDRVBaseChart;
class TDRVScatterChart;
class TDRVUniformChart;

// The graphs window's copying of the "Two Sample Plots" and "Distribution
// Plots" choices into the current chart; both end with ApplyCommonOptions.

// For a TVexScatterChart also the axis labels by the axes' variable types
// (SetScatterAxisLabels); a TDRVUniformChart becomes a two-sample Q-Q plot
// with the Q-Q choice.
void ApplyScatterOptions(TDRVScatterChart &Chart, const TScatterGraphOptions &Options,
                         const FormatSettings &Formats);
void ApplyDistOptions(TDRVUniformChart &Chart, const TDistGraphOptions &Options);

// One axis of a scatterplot as its labels are made.
struct TScatterAxis
{
    int VarType = 1;
    int Cycle = 360;
    bool AutoScale = true;
    int Decimals = 0;
    int Divisions = 0;
    QString Title;
};
// What the labels routine gives an axis: labels, title, divisions, whether
// labels sit between ticks, and the range an automatic scale takes (0 to 0:
// the chart's own scale from the data).
struct TScatterAxisLabels
{
    QStringList Labels;
    QString Title;
    int Divisions = 0;
    bool Centred = false;
    double Min = 0;
    double Max = 360;
};
TScatterAxisLabels ScatterAxisLabels(const TScatterAxis &Axis, bool ZeroTo360, bool DegreeSign,
                                     const FormatSettings &Formats);

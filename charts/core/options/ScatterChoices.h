#pragma once

#include "options/GraphChoices.h"
#include "options/GraphOptions.h"

class TDRVBaseChart;
class TDRVUniformChart;

// The controls of "Two Sample Plots" whose state depends on one another.
struct TScatterControls
{
    // 0 scatterplot, 1 Q-Q plot.
    int GraphType = 0;
    bool Scale360Enabled = true;
    int NumGridLinesX = 0;
    int NumGridLinesY = 0;
    // The grid-line counts with their labels.
    bool NumGridLinesXEnabled = true;
    bool NumGridLinesYEnabled = true;
    TToggle LogScaleX, LogScaleY, ManScaleX, ManScaleY;
    // Minimum, maximum and their labels.
    bool RangeXEnabled = false;
    bool RangeYEnabled = false;

    bool operator==(const TScatterControls &) const = default;
};

// The rules of "Two Sample Plots" and "Distribution Plots", apart from their windows.
namespace ScatterChoices {

inline constexpr int ScatterplotIndex = 0;
inline constexpr int QQPlotIndex = 1;

// A scatterplot may use linear variables; a Q-Q plot compares circular samples.
inline bool IncludeLinear(int GraphType)
{
    return GraphType == ScatterplotIndex;
}
// GraphTypeClick: a Q-Q plot has no log or manual scales and one grid count
// for both axes; then ManScaleClick.
void GraphTypeClick(TScatterControls &C);
// A log scale is automatic; the range boxes follow the manual choice.
void ManScaleClick(TScatterControls &C);
// The least number of variables to select: a Q-Q plot of subgroups takes
// its two samples from one variable.
int MinSelected(int GraphType, bool Grouping);

// "Distribution Plots": the extent of the axes is a uniform plot's choice.
inline bool ExtAxesEnabled(int DistType)
{
    return DistType == 0;
}

// Edit mode: the options a chart was drawn with.
void DistOptionsFromChart(const TDRVUniformChart &Chart, TDistGraphOptions &Options);
void ScatterOptionsFromChart(const TDRVBaseChart &Chart, TScatterGraphOptions &Options);

} // namespace ScatterChoices

/*
 * Keeps the dependent controls of the two-sample dialog consistent and reads a drawn chart's
 * settings back into option records for editing. The click rules change only the control record
 * passed in, and a change of graph type ends by running the manual-scale rule. The chart readers
 * write into the caller's options and leave the chart untouched.
 */
#include "options/ScatterChoices.h"

#include "scatter/DRVUniformChart.h"
#include "scatter/VexScatterChart.h"

namespace ScatterChoices {

void GraphTypeClick(TScatterControls &C)
{
    const bool scatter = C.GraphType == ScatterplotIndex;
    C.Scale360Enabled = scatter;
    if (!scatter)
        C.NumGridLinesY = C.NumGridLinesX;
    C.NumGridLinesXEnabled = !C.LogScaleX.Checked;
    C.NumGridLinesYEnabled = scatter && !C.LogScaleY.Checked;
    C.LogScaleX.Enabled = scatter;
    C.LogScaleY.Enabled = scatter;
    C.ManScaleX.Enabled = scatter && !C.LogScaleX.Checked;
    C.ManScaleY.Enabled = scatter && !C.LogScaleY.Checked;
    // The enabling lines above read the log checks before they are cleared here, so the X grid
    // count, greyed by a checked log scale, has to be enabled again.
    if (!scatter) {
        C.LogScaleX.Checked = false;
        C.LogScaleY.Checked = false;
        C.ManScaleX.Checked = false;
        C.ManScaleY.Checked = false;
        // The grid count follows the unchecked log scale.
        C.NumGridLinesXEnabled = true;
    }
    // Runs last because it derives the range boxes from the final checks; for a Q-Q plot both end
    // up disabled.
    ManScaleClick(C);
}

void ManScaleClick(TScatterControls &C)
{
    // Clearing comes before the range lines, so a checked log scale also disables that axis's
    // range boxes.
    if (C.LogScaleX.Checked)
        C.ManScaleX.Checked = false;
    if (C.LogScaleY.Checked)
        C.ManScaleY.Checked = false;
    C.RangeXEnabled = C.ManScaleX.Checked;
    C.RangeYEnabled = C.ManScaleY.Checked;
}

int MinSelected(int GraphType, bool Grouping)
{
    return Grouping && GraphType == QQPlotIndex ? 1 : 2;
}

void DistOptionsFromChart(const TDRVUniformChart &Chart, TDistGraphOptions &o)
{
    o.ExtAxes = Chart.ExtendedAxes() ? 1 : 0;
    o.DistType = Chart.QuantileKind();
    o.DeciPlacesX = Chart.XDecimals();
    o.DeciPlacesY = Chart.YDecimals();
    o.XLabRot = GraphChoices::LabelAngleFromRotation(Chart.XLabelRotation());
    o.YLabRot = GraphChoices::LabelAngleFromRotation(Chart.YLabelRotation());
    // Divisions are turned into the lines between them: 6 divisions give 5, while 0 is stored for
    // an automatic scale.
    o.NumGridLines = Chart.XAutoScale() ? 0 : Chart.XDivisions() - 1;
}

void ScatterOptionsFromChart(const TDRVBaseChart &Chart, TScatterGraphOptions &o)
{
    // The chart's run-time type decides the graph type; a chart of neither tested class counts as
    // a scatterplot and leaves Scale360 as the caller set it.
    const bool qq = dynamic_cast<const TDRVUniformChart *>(&Chart) != nullptr;
    o.GraphType = qq ? QQPlotIndex : ScatterplotIndex;
    if (qq)
        o.Scale360 = false;
    else if (const auto *scatter = dynamic_cast<const TVexScatterChart *>(&Chart))
        o.Scale360 = scatter->ZeroTo360();
    o.DeciPlacesX = Chart.XDecimals();
    o.DeciPlacesY = Chart.YDecimals();
    o.LogScaleX = Chart.LogX();
    o.LogScaleY = Chart.LogY();
    o.NumGridLinesX = Chart.XAutoDivisions() ? 0 : Chart.XDivisions() - 1;
    o.NumGridLinesY = Chart.YAutoDivisions() ? 0 : Chart.YDivisions() - 1;
    o.ReverseXY = Chart.ReversedAxes();
    o.ManScaleX = !Chart.XAutoScale();
    o.ManScaleY = !Chart.YAutoScale();
    o.MinX = Chart.XMin();
    o.MaxX = Chart.XMax();
    o.MinY = Chart.YMin();
    o.MaxY = Chart.YMax();
    o.XLabRot = GraphChoices::LabelAngleFromRotation(Chart.XLabelRotation());
    o.YLabRot = GraphChoices::LabelAngleFromRotation(Chart.YLabelRotation());
    o.IncludeDegree = Chart.DegreeSign();
}

} // namespace ScatterChoices

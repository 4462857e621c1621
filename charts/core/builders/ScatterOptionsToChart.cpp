/*
 * Turns the choices of the scatter, Q-Q and distribution dialogs into chart settings.
 * ApplyScatterOptions first sets divisions, scales and log axes, then for a scatterplot passes
 * each axis, as the chart now holds it, to ScatterAxisLabels and copies the labels, divisions and
 * limits back. ApplyDistOptions is the simpler path, with one grid line setting for both axes.
 * Both end with ApplyCommonOptions, which must come last in the scatter path because the default
 * axis titles are found on the way.
 */
#include "builders/ScatterOptionsToChart.h"

#include "builders/HistOptionsToChart.h"
#include "cycles/CompassPoints.h"
#include "cycles/LunarPhase.h"
#include "scatter/DRVUniformChart.h"
#include "scatter/VexScatterChart.h"
#include "values/NumberText.h"
#include "variables/VarTypes.h"

namespace {

// Other types have a fixed cycle, so a manual range chosen for them is ignored and the axis stays
// automatic.
bool ManualScaleAllowed(int VarType) { return VarType == vtAngles || VarType == vtAxial || VarType == vtLinear; }

QStringList NumberLabels(std::initializer_list<int> Values)
{
    QStringList out;
    for (int v : Values)
        out << QString::number(v);
    return out;
}

} // namespace

// Works out one axis without touching a chart. Divisions comes in as the wanted number of labels,
// 0 meaning automatic, and goes out as the number made. Where no labels are made for the type, Max
// is set to 0.
TScatterAxisLabels ScatterAxisLabels(const TScatterAxis &a, bool ZeroTo360, bool DegreeSign,
                                     const FormatSettings &fs)
{
    TScatterAxisLabels out;
    out.Title = a.Title;
    int b = a.Divisions;
    const double C = a.Cycle;
    // A title typed by the user is kept; the default only fills an empty one.
    auto defaultTitle = [&](const char *t) {
        if (out.Title.isEmpty())
            out.Title = QString::fromLatin1(t);
    };
    switch (a.VarType) {
    case vtCircProport:
    case vtCircPercent:
        if (b == 0)
            b = 5;
        // b counts the labels with both ends, so there are b - 1 steps: a cycle of 100 with b = 5
        // gives 0, 25, 50, 75 and 100. A b of 1 would divide by zero; ApplyScatterOptions passes 0
        // or the grid lines plus one.
        for (int k = 0; k < b; ++k)
            out.Labels << FormatFloatDigits(a.Decimals, k * C / (b - 1), fs);
        break;
    case vtTime:
        if (a.AutoScale || b == 0)
            b = 5;
        // With b = 5 this writes hours 0, 6, 12 and 18. The last label is added apart, since the
        // end of the day needs a text of its own.
        for (int k = 0; k <= b - 2; ++k)
            out.Labels << HourLabelText(24.0 * k / (b - 1), fs);
        out.Labels << EndOfDayLabelText(fs);
        defaultTitle("Time");
        b = int(out.Labels.size());
        break;
    case vtDayOfWeek:
        // Runs through day numbers 2 to 7 and then 1, so the day numbered 1 comes last.
        for (int d = 0; d < 7; ++d)
            out.Labels << fs.LongDayName((d + 1) % 7 + 1);
        defaultTitle("DOW");
        out.Centred = true;
        b = 7;
        break;
    case vtMonthOfYear:
        for (int m = 1; m <= 12; ++m)
            out.Labels << fs.LongMonthName(m);
        defaultTitle("MOY");
        out.Centred = true;
        b = 12;
        break;
    case vtWeekOfYear:
        // Evenly spaced lists that hit both the first and the last week: steps of 13 for 53 weeks,
        // 17 for 52. Another cycle has no list and ends with no labels and no divisions.
        if (a.Cycle == 53)
            out.Labels = NumberLabels({1, 14, 27, 40, 53});
        else if (a.Cycle == 52)
            out.Labels = NumberLabels({1, 18, 35, 52});
        defaultTitle("WOY");
        if (out.Labels.isEmpty()) {
            out.Max = 0;
            b = 0;
        } else {
            b = int(out.Labels.size());
        }
        break;
    case vtDayOfYear:
        // The same idea for days: steps of 73 for 366 days and 52 for 365, each ending on the last
        // day.
        if (a.Cycle == 366)
            out.Labels = NumberLabels({1, 74, 147, 220, 293, 366});
        else if (a.Cycle == 365)
            out.Labels = NumberLabels({1, 53, 105, 157, 209, 261, 313, 365});
        defaultTitle("DOY");
        if (out.Labels.isEmpty()) {
            out.Max = 0;
            b = 0;
        } else {
            b = int(out.Labels.size());
        }
        break;
    case vtCompass: {
        // d is the step between compass points, chosen to divide 16 so that the labels close
        // evenly. The default of 4 gives points 1, 5, 9 and 13 and then 1 again, five labels; a
        // step of 8 gives three, 2 gives nine and 1 gives seventeen.
        const int d = a.AutoScale ? 4 : (b <= 3 ? 8 : b <= 6 ? 4 : b <= 10 ? 2 : 1);
        for (int p = 1; p <= CompassPointCount; p += d)
            out.Labels << CompassPointLabel(p);
        out.Labels << CompassPointLabel(1);
        defaultTitle("Direction");
        b = int(out.Labels.size());
        break;
    }
    case vtLunar: {
        // The same for eight phases: a step of 4 gives three labels, 2 gives five and 1 gives
        // nine, the first phase repeated at the end.
        const int d = a.AutoScale ? 2 : (b <= 3 ? 4 : b <= 6 ? 2 : 1);
        for (int p = 1; p <= PhaseCount; p += d)
            out.Labels << LunarPhaseLabel(p);
        out.Labels << LunarPhaseLabel(1);
        defaultTitle("Lunar Phase");
        b = int(out.Labels.size());
        break;
    }
    case vtLinear:
        out.Max = 0;
        break;
    default:
        // Fixed labels are only for an automatic axis shown over the full cycle: 360 with b = 5
        // gives 0, 90, 180, 270 and 360. With a manual scale the caller ignores Max.
        if (ZeroTo360 && a.AutoScale) {
            if (b == 0)
                b = 5;
            const QString degree = DegreeSign ? QStringLiteral("\u00B0") : QString();
            for (int k = 0; k < b; ++k)
                out.Labels << FormatFloatDigits(a.Decimals, k * C / (b - 1), fs) + degree;
        } else {
            out.Max = 0;
        }
        break;
    }
    out.Divisions = b;
    return out;
}

void ApplyScatterOptions(TDRVScatterChart &Chart, const TScatterGraphOptions &Options, const FormatSettings &Formats)
{
    // A copy, because the default axis titles are written into it before ApplyCommonOptions reads
    // it.
    TScatterGraphOptions o = Options;
    auto *vex = dynamic_cast<TVexScatterChart *>(&Chart);
    // A chart that is not a TVexScatterChart has no variable types and counts as linear, which
    // lets it take a manual scale.
    const int xType = vex != nullptr ? int(vex->XVarType()) : int(vtLinear);
    const int yType = vex != nullptr ? int(vex->YVarType()) : int(vtLinear);

    Chart.SetSymbolSize(o.SymbSize);
    Chart.SetXDecimals(o.DeciPlacesX);
    Chart.SetYDecimals(o.DeciPlacesY);
    Chart.SetXAutoDivisions(o.NumGridLinesX == 0);
    Chart.SetYAutoDivisions(o.NumGridLinesY == 0);
    // Grid lines lie between the ends, so 4 lines make 5 divisions; 0 leaves the number to the
    // chart.
    Chart.SetXDivisions(Chart.XAutoDivisions() ? 0 : o.NumGridLinesX + 1);
    Chart.SetYDivisions(Chart.YAutoDivisions() ? 0 : o.NumGridLinesY + 1);

    if (!o.ManScaleX || !ManualScaleAllowed(xType)) {
        Chart.SetXAutoScale(true);
        Chart.SetXMin(0);
        Chart.SetXMax(0);
    } else {
        Chart.SetXAutoScale(false);
        Chart.SetXMin(o.MinX);
        Chart.SetXMax(o.MaxX);
        // A manual scale always gets a fixed number of divisions, 5 when none was chosen. This has
        // to follow the lines above, which set the flag it tests.
        if (Chart.XAutoDivisions()) {
            Chart.SetXDivisions(5);
            Chart.SetXAutoDivisions(false);
        }
    }
    if (!o.ManScaleY || !ManualScaleAllowed(yType)) {
        Chart.SetYAutoScale(true);
        Chart.SetYMin(0);
        Chart.SetYMax(0);
    } else {
        Chart.SetYAutoScale(false);
        Chart.SetYMin(o.MinY);
        Chart.SetYMax(o.MaxY);
        if (Chart.YAutoDivisions()) {
            Chart.SetYDivisions(5);
            Chart.SetYAutoDivisions(false);
        }
    }
    // A log scale needs a linear variable and the scatterplot, graph type 0; otherwise the choice
    // is dropped.
    Chart.SetLogX(o.LogScaleX && xType == vtLinear && o.GraphType == 0);
    Chart.SetLogY(o.LogScaleY && yType == vtLinear && o.GraphType == 0);
    Chart.SetXLabelRotation(LabelRotationOf(o.XLabRot));
    Chart.SetYLabelRotation(LabelRotationOf(o.YLabRot));

    if (o.GraphType == 0) {
        Chart.SetDegreeSign(o.IncludeDegree);
        if (vex != nullptr) {
            vex->SetZeroTo360(o.Scale360);
            const TScatterAxisLabels x = ScatterAxisLabels(
                {xType, vex->XCycle(), Chart.XAutoScale(), Chart.XDecimals(), Chart.XDivisions(), o.XAxisTitle},
                o.Scale360, o.IncludeDegree, Formats);
            Chart.SetXLabels(x.Labels);
            o.XAxisTitle = x.Title;
            Chart.SetXDivisions(x.Divisions);
            Chart.SetXLabelsCentred(x.Centred);
            // Only an automatic axis takes the limits found with the labels; a manual one keeps
            // the user's minimum and maximum set above.
            if (Chart.XAutoScale()) {
                Chart.SetXMin(x.Min);
                Chart.SetXMax(x.Max);
            }
            const TScatterAxisLabels y = ScatterAxisLabels(
                {yType, vex->YCycle(), Chart.YAutoScale(), Chart.YDecimals(), Chart.YDivisions(), o.YAxisTitle},
                o.Scale360, o.IncludeDegree, Formats);
            Chart.SetYLabels(y.Labels);
            o.YAxisTitle = y.Title;
            Chart.SetYDivisions(y.Divisions);
            Chart.SetYLabelsCentred(y.Centred);
            if (Chart.YAutoScale()) {
                Chart.SetYMin(y.Min);
                Chart.SetYMax(y.Max);
            }
        }
    } else {
        Chart.SetDegreeSign(false);
        if (auto *u = dynamic_cast<TDRVUniformChart *>(&Chart)) {
            u->SetQuantileKind(2);
            u->SetExtendedAxes(false);
        }
    }
    ApplyCommonOptions(Chart, o);
}

void ApplyDistOptions(TDRVUniformChart &Chart, const TDistGraphOptions &o)
{
    Chart.SetSymbolSize(o.SymbSize);
    Chart.SetXDecimals(o.DeciPlacesX);
    Chart.SetYDecimals(o.DeciPlacesY);
    // No grid lines chosen makes both the scale and the divisions automatic on both axes; 3 lines
    // give 4 divisions on each.
    const bool automatic = o.NumGridLines == 0;
    Chart.SetXAutoScale(automatic);
    Chart.SetYAutoScale(automatic);
    Chart.SetXAutoDivisions(automatic);
    Chart.SetYAutoDivisions(automatic);
    Chart.SetXDivisions(automatic ? 0 : o.NumGridLines + 1);
    Chart.SetYDivisions(automatic ? 0 : o.NumGridLines + 1);
    Chart.SetXLabelRotation(LabelRotationOf(o.XLabRot));
    Chart.SetYLabelRotation(LabelRotationOf(o.YLabRot));
    // The extended axes choice counts only for distribution type 0 and is switched off for the
    // other.
    if (o.DistType == 0) {
        Chart.SetExtendedAxes(o.ExtAxes == 1);
        Chart.SetQuantileKind(0);
    } else {
        Chart.SetExtendedAxes(false);
        Chart.SetQuantileKind(1);
    }
    ApplyCommonOptions(Chart, o);
}

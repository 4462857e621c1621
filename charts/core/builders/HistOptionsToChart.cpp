/*
 * Translates the dialog's options into chart settings. ApplyHistOptions sets kind, overlay, widths
 * and ticks, has MakeHistAngleLabels make the axis labels from what is then on the chart, and
 * finishes with ApplyCommonOptions for titles, fonts, colours and pens. ApplyHistScale is a
 * separate step because it needs the computed frequencies. The chart is both target and source:
 * its variable type, year lengths and cycle length must be set beforehand, and the half or double
 * width, decimals and degree sign before the labels that read them.
 */
#include "builders/HistOptionsToChart.h"

#include "cycles/CompassPoints.h"
#include "cycles/LunarPhase.h"
#include "hist/VexHistChart.h"
#include "values/DateTimeText.h"
#include "values/NumberText.h"
#include "variables/VarTypes.h"

#include <QTime>

#include <cmath>

namespace {

// Delphi's Round: halves go to the even neighbour.
int RoundEvenInt(double x) { return static_cast<int>(std::nearbyint(x)); }

bool IsLinearKind(THistType t) { return InHistTypes(LinearHistTypes, t); }

// The label step tables, by the minor-division choice (index 1..4 when the
// kind is linear or minor divisions are labelled; otherwise the last entry).
int StepIndex(const THistGraphOptions &o, bool Linear)
{
    if ((Linear || o.LabelMinDiv) && o.MinorDiv >= 1 && o.MinorDiv <= 4)
        return o.MinorDiv;
    // Entry 0 of the tables serves when no choice from 1 to 4 applies: labels 6 hours, 4 compass
    // points, 2 phases or a quarter of the cycle apart.
    return 0;
}
// Hours between labels: choice 2 gives 0, 1.5, 3 and so on to 22.5, which makes 16 labels.
constexpr double TimeSteps[5] = {6, 3, 1.5, 6, 1};
constexpr int CompassSteps[5] = {4, 2, 1, 4, 4};
constexpr int LunarSteps[5] = {2, 1, 1, 2, 2};
// Unlike the tables above, these are numbers of steps per cycle, not step sizes: 16 on a cycle of
// 360 gives steps of 22.5.
constexpr int AngleDivisors[5] = {4, 8, 16, 24, 36};

THistType KindOf(const THistGraphOptions &o) { return o.Kind; }

} // namespace

QString CompassPointLabel(int Point)
{
    if (const TVexCompassObj *c = CompassObj())
        return c->GetAbbrev(Point);
    return DefaultCompassAbbrevs.value(Point);
}

QString LunarPhaseLabel(int Phase)
{
    if (const TVexLunarPhaseObj *l = LunarPhaseObj())
        return l->GetLabel(Phase);
    return TVexLunarPhaseObj::GetDefaultLabel(Phase);
}

// Turns the sense of rotation round without giving a negative angle: -30 becomes 30, and 30
// becomes 330.
int LabelRotationOf(int Value) { return Value <= 0 ? -Value : 360 - Value; }

void ApplyCommonOptions(TDRVBaseChart &Chart, const TGraphCommonOptions &o)
{
    Chart.SetTitle(o.MainTitle);
    Chart.SetShowTitle(o.ShowMainTitle);
    Chart.SetXAxisTitle(o.XAxisTitle);
    Chart.SetShowXTitle(o.ShowXTitle);
    Chart.SetYAxisTitle(o.YAxisTitle);
    Chart.SetShowYTitle(o.ShowYTitle);
    Chart.SetLegendTitle(o.LegendTitle);
    Chart.SetShowLegendTitle(o.ShowLegendTitle);
    Chart.SetAppendSubgroup(o.AppendSubgroup);

    // The option numbers are cast as they stand to the chart's enumerations, here and for pens,
    // patterns and symbols below, so the dialog's items and the enumerators must keep the same
    // order.
    Chart.SetTitleBoxStyle(static_cast<TDRVBoxStyle>(o.TitleBox));
    Chart.SetLegendBoxStyle(static_cast<TDRVBoxStyle>(o.LegendBox));
    Chart.SetLegendPosition(static_cast<std::uint8_t>(o.LegendPos));

    Chart.SetTitleFont(o.TitleFont);
    Chart.SetAxesLabelFont(o.AxesFont);
    Chart.SetAxisLargeFont(o.LargeAxFont);
    Chart.SetAxisSmallFont(o.SmallAxFont);
    Chart.SetLegendFont(o.LegendFont);

    Chart.SetBackgroundColor(o.ChartBack);
    Chart.SetGridBackgroundColor(o.GridBack);
    Chart.SetTitleBackgroundColor(o.TitleBack);
    Chart.SetLegendBackgroundColor(o.LegendBack);
    Chart.SetAxesColor(o.AxesColor);
    Chart.SetGridColor(o.GridColor);
    Chart.SetStatsLinesColor(o.StatsColor);
    Chart.SetInaccurateStatsColor(o.InaccStatsColor);

    Chart.SetOutlineShapes(o.OutlineShapes);
    Chart.SetOutlineSymbols(o.OutlineSymbols);
    Chart.SetDrawGrid(o.DrawGrid);
    // The alternate hatching box is not offered on this platform.
    Chart.SetUseAPIHatching(false);

    for (std::size_t i = 0; i < o.PlotColors.size(); ++i)
        Chart.SetSeriesColor(static_cast<int>(i), o.PlotColors[i]);

    Chart.SetSubgroupRepresentation(static_cast<std::uint8_t>(o.RepreSubgroups));

    Chart.SetAxesStyle(static_cast<TPenStyle>(o.AxesStyle));
    Chart.SetAxesWidth(o.AxesWidth);
    Chart.SetGridStyle(static_cast<TPenStyle>(o.GridStyle));
    Chart.SetGridWidth(o.GridWidth);
    Chart.SetStatsPenStyle(static_cast<TPenStyle>(o.StatsStyle));
    Chart.SetStatsPenWidth(o.StatsWidth);

    Chart.SetPatternedBars(o.MonoPlot);

    for (std::size_t i = 0; i < o.PlotPatterns.size(); ++i)
        Chart.SetSeriesPattern(static_cast<int>(i), static_cast<TBrushStyle>(o.PlotPatterns[i]));
    for (std::size_t i = 0; i < o.PlotSymbols.size(); ++i)
        Chart.SetSeriesSymbol(static_cast<int>(i), static_cast<TSymbolKind>(o.PlotSymbols[i]));
}

TStatsOverlay HistStatsOverlay(const THistGraphOptions &o, THistDialogKind Dialog)
{
    // The cast is valid because CircLin goes with TCircLinGraphOptions; a caller that passes
    // Dialog itself has to keep that pairing. The ellipse takes precedence over means and vectors.
    if (Dialog == THistDialogKind::CircLin && static_cast<const TCircLinGraphOptions &>(o).SDEllipse)
        return soEllipse;
    // Confidence limits go with the plain mean, so a weighted choice ends here without looking at
    // ConfInt.
    if (o.WeightedMean) {
        if (o.RVect)
            return soWeightedRVector;
        if (o.Mean)
            return soWeightedMean;
        return soNone;
    }
    if (o.RVect)
        return soRVector;
    if (o.Mean)
        return o.ConfInt ? (o.Conf95 ? soMean95 : soMean99) : soMean;
    return soNone;
}

QString HourLabelText(double Hours, const FormatSettings &Formats)
{
    int h = static_cast<int>(std::floor(Hours));
    int m = RoundEvenInt((Hours - h) * 60);
    // Rounding can give 60 minutes: 5.9999 hours are 5 hours and 59.994 minutes, which round to 60
    // and are carried to 6:00.
    if (m >= 60) {
        ++h;
        m -= 60;
    }
    return FormatDateTimeText(Formats.ShortTimeFormat, QDate(), QTime(h % 24, m), Formats);
}

QString EndOfDayLabelText(const FormatSettings &Formats)
{
    // QTime has no hour 24, and HourLabelText would wrap it to 0, so the text is made for 23:00
    // and its hour replaced; the time format stays as set.
    QString text = HourLabelText(23, Formats);
    // A 12-hour clock writes 23:00 as "11:00 PM", which holds no "23" to
    // replace: the end of the day is then written on the 24-hour clock.
    if (!text.contains(QLatin1String("23")))
        return QStringLiteral("24") + Formats.TimeSeparator + QStringLiteral("00");
    return text.replace(QLatin1String("23"), QLatin1String("24"));
}

// Besides returning the labels this changes the chart: centring, sectors, divisions and, for time,
// the tick count. Empty strings hold the place of labels not shown, so that positions still match
// the steps.
THistAngleLabels MakeHistAngleLabels(TVexHistChart &Chart, const THistGraphOptions &o, const FormatSettings &Formats)
{
    THistAngleLabels out;
    QStringList &labels = out.Labels;
    const THistType kind = Chart.HistType();
    const bool linear = IsLinearKind(kind);
    // L: a linear kind without labelled minor divisions shows only the main labels.
    const bool L = linear && !o.LabelMinDiv;
    const int k = StepIndex(o, linear);
    const int varType = Chart.VexVarType();

    switch (varType) {
    case vtTime: {
        const double h = TimeSteps[k];
        // Stops short of 24, which on a circle is 0 again; a linear axis gets its closing label
        // below.
        for (double t = 0; t <= 23 + 1e-9; t += h) {
            if (L && RoundEvenInt(t) % 6 != 0)
                labels << QString();
            else
                labels << HourLabelText(t, Formats);
        }
        if (linear)
            labels << EndOfDayLabelText(Formats);
        // Replaces the 36 (18 at half width) that ApplyHistOptions set for this choice just
        // before, so that the 24 ticks match the hours.
        if (o.MinorDiv == 4)
            Chart.SetMinorTickCount(24);
        out.DefaultTitle = QStringLiteral("Time");
        if (!linear)
            Chart.SetCentredClasses(o.CenterBars);
        break;
    }
    case vtDayOfWeek:
        // From Monday: the settings number days from Sunday = 1.
        for (int d = 0; d < 7; ++d)
            labels << Formats.LongDayName((d + 1) % 7 + 1);
        out.DefaultTitle = QStringLiteral("DOW");
        Chart.SetXLabelsCentred(true);
        Chart.SetLabelsInSectors(true);
        break;
    case vtMonthOfYear:
        for (int m = 1; m <= 12; ++m)
            labels << Formats.LongMonthName(m);
        out.DefaultTitle = QStringLiteral("MOY");
        Chart.SetXLabelsCentred(true);
        Chart.SetLabelsInSectors(true);
        break;
    case vtWeekOfYear:
    case vtDayOfYear: {
        const bool weeks = varType == vtWeekOfYear;
        Chart.SetGridAtLabelsOnly(true);
        const int n = weeks ? Chart.WeeksInYear() : Chart.DaysInYear();
        const int every = weeks ? 5 : 20;
        // One entry per class, empty ones between: 52 weeks are labelled at 5, 10 and on to 50,
        // 365 days at 20, 40 and on to 360.
        for (int i = 1; i <= n; ++i)
            labels << (i % every == 0 ? QString::number(i) : QString());
        out.DefaultTitle = weeks ? QStringLiteral("WOY") : QStringLiteral("DOY");
        Chart.SetXLabelsCentred(true);
        Chart.SetLabelsInSectors(true);
        break;
    }
    default:
        Chart.SetXDivisions(0);
        // Tested before the lunar type, so CompassAlways puts compass labels on lunar data as well
        // as on plain angles.
        if (varType == vtCompass || o.CompassAlways) {
            const int s = CompassSteps[k];
            for (int p = 1; p <= CompassPointCount; p += s)
                labels << ((L && !TVexCompassObj::IsCardinal(p)) ? QString() : CompassPointLabel(p));
            out.DefaultTitle = QStringLiteral("Direction");
            // Compass data has one class per point, so its labels and bars are centred whatever
            // CenterBars says.
            Chart.SetXLabelsCentred(varType == vtCompass ? true : o.CenterBars);
            Chart.SetCentredClasses(Chart.XLabelsCentred());
            // Labels at the ticks of a linear axis run from 0 to the end of
            // the cycle, which is north again.
            if (linear && !Chart.XLabelsCentred())
                labels << labels.first();
        } else if (varType == vtLunar) {
            // Phases 1, 3, 5 and 7 are the principal ones (new, first quarter,
            // full, last quarter): a linear axis without labelled minor
            // divisions keeps them and leaves the ones between unlabelled.
            const int s = LunarSteps[k];
            for (int p = 1; p <= PhaseCount; p += s)
                labels << ((L && p % 2 == 0) ? QString() : LunarPhaseLabel(p));
            out.DefaultTitle = QStringLiteral("Lunar Phase");
            Chart.SetXLabelsCentred(o.CenterBars);
            Chart.SetCentredClasses(Chart.XLabelsCentred());
            // The end of a linear axis's cycle is the new moon again.
            if (linear && !Chart.XLabelsCentred())
                labels << labels.first();
        } else {
            // The cycle need not be 360, so steps are shares of it. With 16 steps a cycle of 360
            // is labelled 0, 22.5 and on to 337.5, and a linear axis closes with 360 as the 17th
            // label.
            const double cycle = Chart.CycleLength();
            const double step = cycle / AngleDivisors[k];
            const QString degree = Chart.DegreeSign() ? QStringLiteral("\u00B0") : QString();
            auto text = [&](double a) { return FormatFloatDigits(Chart.XDecimals(), a, Formats) + degree; };
            // The count of steps, so that accumulated rounding neither adds
            // nor drops the label before the cycle's end.
            const int n = RoundEvenInt(cycle / step);
            for (int i = 0; i < n; ++i) {
                const double a = i * step;
                labels << ((L && RoundEvenInt(a) % 90 != 0) ? QString() : text(a));
            }
            if (linear)
                labels << text(cycle);
            out.DefaultTitle = QStringLiteral("Angles");
            if (!linear)
                Chart.SetCentredClasses(o.CenterBars);
        }
        break;
    }

    // Half and double widths.
    const bool named = varType == vtDayOfWeek || varType == vtMonthOfYear;
    const qsizetype n = labels.size();
    const TLinHistOpt lho = Chart.LinHistOpt();
    if (linear && lho == lhoHalf) {
        // 17 labels from 0 to 360 become 17 / 2 + 1 = 9, from 0 to 180. Twelve month names become
        // 7 and lose the last, leaving 6. The minimum keeps an empty list from growing by one.
        labels.resize(std::min(n, n / 2 + 1));
        if (named && !labels.isEmpty())
            labels.removeLast();
    } else if (linear && lho == lhoDouble) {
        // On an axis labelled at its ticks, the closing label of the first cycle also starts the
        // second, so the repeat leaves out its first entry: 17 labels and 16 more make 33. Names
        // are repeated whole, 7 days to 14.
        const QStringList once = labels;
        labels += named ? once : once.mid(1);
    } else if (!linear && lho == lhoHalf) {
        labels.resize(std::min(n, n / 2));
        if (named && !labels.isEmpty())
            labels.removeLast();
    }
    return out;
}

void ApplyHistOptions(TVexHistChart &Chart, const THistGraphOptions &Options, THistDialogKind Dialog,
                      const FormatSettings &Formats)
{
    // The copy holds the THistGraphOptions part alone. It takes the default axis title below,
    // while fields of the derived options have to be read from Options.
    THistGraphOptions o = Options;
    const THistType kind = KindOf(o);
    Chart.SetHistType(kind);
    Chart.SetStatsOverlay(HistStatsOverlay(Options, Dialog));

    // Runs before SetCircHistOpt below because it compares the chart's old setting with the new
    // one. Going from radius to RoseType 1 turns a value of 9 into 3; going from area to RoseType
    // 0 turns 3 back into 9. An unchanged setting touches nothing, so applying the options again
    // does not take the root twice. Values of 0 and below stay as they are.
    if (Dialog == THistDialogKind::CircLin && Chart.FreqTable().size() > 1) {
        auto &row = Chart.FreqTable()[1];
        if (Chart.CircHistOpt() == choRadius && o.RoseType == 1) {
            for (double &v : row)
                if (v > 0)
                    v = std::sqrt(v);
        } else if (Chart.CircHistOpt() == choArea && o.RoseType == 0) {
            for (double &v : row)
                if (v > 0)
                    v = v * v;
        }
    }

    const bool rose = kind == htRose || kind == htStackRose || kind == htCircLinWedge;
    Chart.SetCircHistOpt(rose ? static_cast<TCircHistOpt>(o.RoseType) : choRadius);

    TLinHistOpt lho = lhoNorm;
    if (IsLinearKind(kind))
        lho = static_cast<TLinHistOpt>(o.LinType);
    else if (o.Scale180)
        lho = lhoHalf;
    Chart.SetLinHistOpt(lho);

    // 24 bars give classes of 15 degrees. A count of 0 would divide by zero, so it leaves the
    // width as it is.
    if (!Chart.FixedClassWidth() && o.NumBars > 0)
        Chart.SetClassWidth(360.0 / o.NumBars);

    Chart.SetSymbolSize(o.SymbSize);
    Chart.SetArrowSize(o.ArrowSize);
    Chart.SetVarArrowhead(o.VarArrowhead);
    if (Dialog == THistDialogKind::Raw || Dialog == THistDialogKind::CircLin)
        Chart.SetRotateSymbols(o.RotateSymb);

    Chart.SetSubgroupMeans(o.SubgroupMeans
                           && (InHistTypes(StackedHistTypes, kind) || Dialog == THistDialogKind::Hist2));
    if (Dialog == THistDialogKind::Hist2)
        Chart.SetExcludeZeros(static_cast<const THist2GraphOptions &>(Options).ExcludeZeros);

    Chart.SetNPlacement(static_cast<TNPlaceType>(o.NPlacement));
    Chart.SetClockwise(o.Rotation == 0);
    Chart.SetMinorDivisions(static_cast<std::uint8_t>(o.MinorDiv));
    Chart.SetLabelMinorDivisions(o.LabelMinDiv);
    Chart.SetYDecimals(o.CircDeciPlaces);
    Chart.SetXDecimals(o.AngDeciPlaces);
    Chart.SetCompassAlways(o.CompassAlways);
    Chart.SetLogY(o.LogScale);
    Chart.SetPercentScale(o.PercentScale);

    Chart.SetXLabelRotation(LabelRotationOf(o.XLabRot));
    Chart.SetYLabelRotation(LabelRotationOf(o.YLabRot));

    // "None" is the first item; item i > 0 is the diameter 1/(i + 2).
    Chart.SetCircleDiam(o.CircleDiam == 0 ? 0 : o.CircleDiam + 2);
    Chart.SetDegreeSign(o.IncludeDegree);

    int ticks = 0;
    switch (Chart.VexVarType()) {
    case vtDayOfWeek: ticks = -7; break;
    case vtMonthOfYear: ticks = -12; break;
    case vtWeekOfYear: ticks = -Chart.WeeksInYear(); break;
    case vtDayOfYear: ticks = -Chart.DaysInYear(); break;
    default: {
        constexpr int byDivision[5] = {0, 8, 16, 24, 36};
        ticks = (o.MinorDiv >= 1 && o.MinorDiv <= 4) ? byDivision[o.MinorDiv] : 0;
        if (lho == lhoHalf)
            ticks /= 2;
        break;
    }
    }
    Chart.SetMinorTickCount(ticks);

    const THistAngleLabels labels = MakeHistAngleLabels(Chart, o, Formats);
    Chart.SetXLabels(labels.Labels);
    // The title the dialog would have shown for an empty entry.
    if (o.XAxisTitle.isEmpty())
        o.XAxisTitle = labels.DefaultTitle;

    // Choice 5 of the minor divisions hides the cross; for the rings, 1 hides them and 0 asks for
    // automatic divisions.
    Chart.SetShowCross(o.MinorDiv != 5);
    Chart.SetGridRingsShown(o.NumGridLinesY != 1);
    Chart.SetYAutoDivisions(o.NumGridLinesY == 0);
    Chart.SetRadiusLabelPosition(static_cast<std::uint8_t>(o.LabelYGrid));
    Chart.SetPlotCritical(o.PlotCritical);
    Chart.SetCriticalP(o.PValue);

    // Comes last so that the default X title filled in above reaches the chart.
    ApplyCommonOptions(Chart, o);
}

// This overload and the three below fix the dialog kind by the type of the options, which makes
// the casts to THist2GraphOptions and TCircLinGraphOptions valid.
void ApplyHistOptions(TVexHistChart &Chart, const THistGraphOptions &Options, const FormatSettings &Formats)
{
    ApplyHistOptions(Chart, Options, THistDialogKind::Hist, Formats);
}

void ApplyHistOptions(TVexHistChart &Chart, const THist2GraphOptions &Options, const FormatSettings &Formats)
{
    ApplyHistOptions(Chart, Options, THistDialogKind::Hist2, Formats);
}

void ApplyHistOptions(TVexHistChart &Chart, const TCircLinGraphOptions &Options, const FormatSettings &Formats)
{
    ApplyHistOptions(Chart, Options, THistDialogKind::CircLin, Formats);
}

void ApplyHistOptions(TVexHistChart &Chart, const TRawGraphOptions &Options, const FormatSettings &Formats)
{
    ApplyHistOptions(Chart, Options, THistDialogKind::Raw, Formats);
}

void ApplyHistScale(TDRVHistChart &Chart, const THistGraphOptions &o)
{
    // Grid lines lie between divisions, so 4 lines make 5 divisions. YAutoDivisions comes from
    // ApplyHistOptions, which has to run first.
    Chart.SetYDivisions(Chart.YAutoDivisions() ? 0 : o.NumGridLinesY + 1);
    if (!o.ManScale) {
        Chart.SetYAutoScale(true);
        Chart.SetYMin(0);
        Chart.SetYMax(0);
        return;
    }
    Chart.SetYAutoScale(false);
    Chart.SetYMin(0);
    // A percentage is converted to the data's own unit: with FreqDataYMax at 80, a maximum of 50
    // percent becomes 40.
    Chart.SetYMax(o.PercentScale ? o.MaxY / 100 * Chart.FreqDataYMax() : o.MaxY);
    Chart.SetUserMaxY(Chart.YMax());
    // A manual maximum gets a fixed number of divisions in place of automatic ones: with a maximum
    // of 40, the five are 8 apart.
    if (Chart.YAutoDivisions()) {
        Chart.SetYDivisions(5);
        Chart.SetYAutoDivisions(false);
    }
}

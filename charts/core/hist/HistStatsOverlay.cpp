// The statistics overlays of TDRVHistChart: mean lines, mean vectors,
// confidence arcs, the deviation ellipse, the Rayleigh test's critical circle
// and the subgroup means, drawn over the finished plot.

#include "hist/DRVHistChart.h"

#include "chart/ChartPixels.h"

#include "base/MissingMarkers.h"
#include "distributions/VonMises.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace {

constexpr char HalfCircleWarning[] = "Warning - data over 180\u00B0 have been ignored; graph could be misleading.";
constexpr char GrandMeanLabel[] = "Grand mean";

int RoundEven(double x)
{
    return PixelRound(x);
}

int Trunc(double x)
{
    return PixelTrunc(x);
}

// Means and intervals that could not be computed hold NotComputedValue, which
// is compared exactly as stored.
bool HasValue(double v)
{
    return v != NotComputedValue && std::isfinite(v);
}

// A confidence half-width (degrees) that can be drawn as an interval: -999
// (not computed) and other negatives draw none, and from 180 on the interval
// covers the whole circle.
bool DrawableHalfWidth(double c)
{
    return c >= 0 && c < 180;
}

} // namespace

// One set of statistics to draw. Directions and half-widths are angles on the
// drawn circle: the data's times the angle factor (doubled when only 0-180 is
// plotted), directions NotComputedValue when there is none.
struct TDRVHistChart::TOverlaySet
{
    double EllipseX = 0;
    double EllipseY = 0;
    bool KappaTooSmall = false;
    bool FullCircle = true;
    QString Label;
    double ConfInt99 = 0;
    double ConfInt95 = 0;
    // The weighted mean vector's length in data units and scaled to 0..1.
    double WeightedR = 0;
    double WeightedRScaled = 0;
    double WeightedMeanAngle = NotComputedValue;
    double R = 0;
    double MeanAngle = NotComputedValue;
};

namespace {

// A direction or half-width on the drawn circle; markers stay as they are.
double OnCircle(double v, double F)
{
    return HasValue(v) ? v * F : v;
}

} // namespace

TDRVHistChart::TOverlaySet TDRVHistChart::ChartOverlaySet() const
{
    const double F = AngleFactor();
    TOverlaySet set;
    set.EllipseX = EllipseX();
    set.EllipseY = EllipseY();
    set.KappaTooSmall = KappaTooSmall();
    set.FullCircle = FLinHistOpt != lhoHalf;
    // The half-widths turn with the directions: an interval of +-30 about an
    // axis spans +-60 on the doubled circle.
    set.ConfInt99 = OnCircle(ConfInt99(), F);
    set.ConfInt95 = OnCircle(ConfInt95(), F);
    set.WeightedR = WeightedR();
    set.WeightedRScaled = WeightedRScaled();
    set.WeightedMeanAngle = OnCircle(WeightedMeanAngle(), F);
    set.R = MeanVectorLength();
    set.MeanAngle = OnCircle(MeanAngle(), F);
    return set;
}

TDRVHistChart::TOverlaySet TDRVHistChart::SubgroupOverlaySet(const TSubStats &S) const
{
    const double F = AngleFactor();
    TOverlaySet set;
    set.EllipseX = S.EllipseX;
    set.EllipseY = S.EllipseY;
    set.KappaTooSmall = S.KappaTooSmall;
    set.FullCircle = FLinHistOpt != lhoHalf;
    set.ConfInt99 = OnCircle(S.ConfInt99, F);
    set.ConfInt95 = OnCircle(S.ConfInt95, F);
    set.WeightedR = double(S.WeightedR);
    set.WeightedRScaled = double(S.WeightedRScaled);
    set.WeightedMeanAngle = OnCircle(double(S.WeightedMeanAngle), F);
    set.R = S.R;
    set.MeanAngle = OnCircle(S.MeanAngle, F);
    return set;
}

TDRVHistChart::TOverlaySet TDRVHistChart::GrandMeanOverlaySet() const
{
    const TSubStatsList &list = SubStats();
    TOverlaySet set;
    if (list.Count() >= 1) {
        set.EllipseX = list.Items(1).EllipseX;
        set.EllipseY = list.Items(1).EllipseY;
    }
    set.FullCircle = FLinHistOpt != lhoHalf;
    set.MeanAngle = OnCircle(list.GrandMeanAngle, AngleFactor());
    set.R = list.GrandR;
    // The grand mean is the mean of the subgroups' means whichever vector the
    // overlay shows: with weighted overlays it points along the grand mean
    // with its length, not at 0 with none.
    set.WeightedMeanAngle = set.MeanAngle;
    set.WeightedRScaled = list.GrandR;
    set.WeightedR = YMin() + list.GrandR * (YMax() - YMin());
    return set;
}

std::optional<int> TDRVHistChart::CriticalCircleRadius() const
{
    const TStatsOverlay overlay = StatsOverlay();
    // The critical circle is a mean vector length, which a linear axis does not show.
    if (overlay == soNone || !PlotCritical() || SubgroupMeans() || overlay == soWeightedMean || overlay == soWeightedRVector
        || InHistTypes(LinearHistTypes, FHistType))
        return std::nullopt;
    const double p = RayleighCriticalR(CaseCount(), CriticalP());
    // A critical length that cannot be computed (p <= 0, or no root for
    // one case at small p) draws no circle.
    if (!HasValue(p) || p < 0)
        return std::nullopt;
    const bool outerRaw = FHistType == htRawOuter || FHistType == htStackRawOuter;
    const double R = FOuterRadiusPx;
    const double r0 = FBasalRadiusPx;
    return RoundEven(outerRaw ? r0 * p : r0 + (R - r0) * p);
}

void TDRVHistChart::DrawStatsOverlays(TChartCanvas &Canvas)
{
    const TStatsOverlay overlay = StatsOverlay();
    if (overlay == soNone)
        return;
    ResetCanvas(Canvas);
    const bool linear = InHistTypes(LinearHistTypes, FHistType);
    const bool mono = PatternedBars();
    // Lines in the colour of the first series are drawn inverting, so that
    // they stay visible over its bars.
    const bool invert = mono || GetSeriesColor(0) == StatsLinesColor();
    const TCanvasPen statsPen{mono ? clBlack : StatsLinesColor(), StatsPenStyle(), ScaleWidth(StatsPenWidth())};

    // A critical circle beyond the outer ring (a sample too small for the
    // level: its critical length exceeds 1) is not drawn; the notes say why.
    if (const std::optional<int> r = CriticalCircleRadius(); r && *r <= FOuterRadiusPx) {
        const QPoint c = Centre();
        Canvas.SetBrushStyle(bsClear);
        Canvas.SetPen(TCanvasPen{StatsLinesColor(), StatsPenStyle(), ScaleWidth(StatsPenWidth())});
        Canvas.SetRop2(GetSeriesColor(0) == StatsLinesColor() ? R2_NOT : R2_COPYPEN);
        Canvas.Ellipse(TRect{c.x() - *r, c.y() - *r, c.x() + *r, c.y() + *r});
        Canvas.SetRop2(R2_COPYPEN);
    }

    Canvas.SetPen(statsPen);
    Canvas.SetBrush(TCanvasBrush{mono ? clBlack : StatsLinesColor(), bsSolid});
    Canvas.SetRop2(invert ? R2_NOT : R2_COPYPEN);

    if (linear) {
        DrawLinearStats(Canvas, statsPen);
    } else if (FLinHistOpt == lhoHalf && FDataBeyondHalf) {
        Canvas.SetRop2(R2_COPYPEN);
        ResetCanvas(Canvas);
        Canvas.SetFont(TCanvasFont{AxisSmallFont(), 0, 0});
        Canvas.SetTextAlign(taLeft | taTop);
        const int h = Canvas.TextHeight(QStringLiteral("Test"));
        Canvas.TextOut(10, RenderHeight() - 3 * h, QString::fromUtf8(HalfCircleWarning));
    } else if (SubgroupMeans() && SubStats().Count() > 0) {
        DrawSubgroupStats(Canvas);
    } else {
        DrawStatsOverlay(Canvas, ChartOverlaySet(), GetSeriesSymbol(FLastSymbolSeries));
    }
    Canvas.SetRop2(R2_COPYPEN);
    ResetCanvas(Canvas);
}

void TDRVHistChart::DrawSubgroupStats(TChartCanvas &Canvas)
{
    const TSubStatsList &list = SubStats();
    for (int i = 1; i <= list.Count(); ++i)
        if (HasValue(list.Items(i).MeanAngle))
            DrawStatsOverlay(Canvas, SubgroupOverlaySet(list.Items(i)), GetSeriesSymbol(i - 1));
    const int width = Canvas.Pen().Width;
    Canvas.SetPenWidth(2 * width);
    DrawStatsOverlay(Canvas, GrandMeanOverlaySet(), GetSeriesSymbol(0));
    Canvas.SetPenWidth(width);
    if (StatsOverlay() == soEllipse)
        return;
    for (int i = 1; i <= list.Count(); ++i) {
        if (!HasValue(list.Items(i).MeanAngle))
            continue;
        TOverlaySet set = SubgroupOverlaySet(list.Items(i));
        set.Label = list.Items(i).Label;
        DrawStatsOverlay(Canvas, set, GetSeriesSymbol(i - 1));
    }
    TOverlaySet grand = GrandMeanOverlaySet();
    grand.Label = QString::fromUtf8(GrandMeanLabel);
    DrawStatsOverlay(Canvas, grand, GetSeriesSymbol(0));
}

void TDRVHistChart::DrawStatsOverlay(TChartCanvas &Canvas, const TOverlaySet &Set, TSymbolKind Symbol)
{
    const TStatsOverlay overlay = StatsOverlay();
    const bool weighted = overlay == soWeightedMean || overlay == soWeightedRVector || overlay == soEllipse;
    const double direction = weighted ? Set.WeightedMeanAngle : Set.MeanAngle;
    // A set without a mean has no direction to draw.
    if (!HasValue(direction))
        return;
    const bool circLin = InHistTypes(CircLinHistTypes, FHistType);
    double fraction = Set.R;
    if (overlay == soWeightedMean || overlay == soWeightedRVector)
        fraction = circLin ? (YMax() > 0 ? Set.WeightedR / YMax() : 0) : Set.WeightedRScaled;
    else if (overlay == soEllipse)
        fraction = Set.WeightedR;

    const bool outerRaw = FHistType == htRawOuter || FHistType == htStackRawOuter;
    const bool meanLine = overlay == soMean || overlay == soMean95 || overlay == soMean99;
    const double R = FOuterRadiusPx;
    const double r0 = FBasalRadiusPx;
    const double base = outerRaw ? 0 : r0;
    double radius = outerRaw ? (meanLine ? InnerStatsRadius() : r0) : R;
    // Lines that reach past the circle (the mean's, the weighted mean's) end
    // at that radius whatever the basal circle, where the arcs stand; vectors
    // scale their length over the ring between the basal and the outer circle.
    bool beyond = false;
    if (overlay == soRVector || overlay == soWeightedRVector || overlay == soEllipse) {
        radius *= fraction;
    } else if (overlay == soWeightedMean) {
        radius += FTickLen;
        beyond = true;
    } else {
        radius += FTickLen / 3;
        beyond = true;
    }
    const double k = base > 0 ? (R - base) / R : 1;
    const double tip = beyond ? radius : base + radius * k;

    if (!Set.Label.isEmpty()) {
        const double a = ToScreenAngle(false, direction);
        const QPoint at = Polar(a, tip + FTickLen / 8);
        DrawAngleLabel(Canvas, at.x(), at.y(), Set.Label, direction);
        return;
    }

    if (overlay == soEllipse) {
        // The point stands at its own angle, as the circular-linear points do.
        const double a = ToScreenAngle(false, direction);
        const QPoint P = Polar(a, CircLinLength(fraction));
        DrawSymbol(Canvas, P, 2 * FSymbolPx, 0, Symbol);
        const TCanvasBrush brush = Canvas.Brush();
        const TPenStyle penStyle = Canvas.Pen().Style;
        Canvas.SetBrushStyle(bsClear);
        Canvas.SetPenStyle(psSolid);
        const int lx = RoundEven(std::clamp(CircLinLength(Set.EllipseX), 0.0, 1e7));
        const int ly = RoundEven(std::clamp(CircLinLength(Set.EllipseY), 0.0, 1e7));
        const int turn = RoundEven(ZeroOffset());
        DrawRotatedEllipse(Canvas, TRect{P.x() - lx, P.y() - ly, P.x() + lx, P.y() + ly},
                           FLinHistOpt == lhoHalf ? (turn + 90) % 360 : turn);
        Canvas.SetBrush(brush);
        Canvas.SetPenStyle(penStyle);
        return;
    }

    const int head = meanLine ? 0 : FArrowPx;
    // A basal circle as large as the outer one leaves no ring to draw over.
    const double length = k > 0 ? (tip - base) / k : 0;
    DrawArrow(Canvas, true, false, base, head, length, direction);
    if (Axial() && Set.FullCircle)
        DrawArrow(Canvas, true, false, base, head, length, direction + 180);

    if ((overlay == soMean95 || overlay == soMean99) && ConfInt95() != -1 && ConfInt99() != -1) {
        const double c = overlay == soMean95 ? Set.ConfInt95 : Set.ConfInt99;
        if (DrawableHalfWidth(c)) {
            const TCanvasPen pen = Canvas.Pen();
            const TRop2 mode = Canvas.Rop2();
            Canvas.SetPenColor(Set.KappaTooSmall ? InaccurateStatsColor()
                                                 : (PatternedBars() ? clBlack : StatsLinesColor()));
            Canvas.SetRop2(R2_COPYPEN);
            DrawConfidenceArcs(Canvas, Set.FullCircle, outerRaw ? InnerStatsRadius() : R, c, direction);
            // The next set is drawn in the statistics pen again.
            Canvas.SetPen(pen);
            Canvas.SetRop2(mode);
        }
    }
}

void TDRVHistChart::DrawConfidenceArcs(TChartCanvas &Canvas, bool FullCircle, double Radius, double C,
                                       double Direction)
{
    const double a = ToScreenAngle(false, Direction);
    const int sixth = FTickLen / 6;
    auto arcAt = [&](double centre) {
        DrawArc(Canvas, Radius + FTickLen / 3, centre + C, centre - C);
        for (const double end : {centre + C, centre - C}) {
            const QPoint from = Polar(end, Radius + sixth);
            const QPoint to = Polar(end, Radius + 3 * sixth);
            Canvas.MoveTo(from.x(), from.y());
            Canvas.LineTo(to.x(), to.y());
        }
    };
    arcAt(a);
    if (Axial() && FullCircle)
        arcAt(a + 180);
}

void TDRVHistChart::DrawArc(TChartCanvas &Canvas, double Radius, double To, double From)
{
    const int n = Trunc(std::fmod(std::fmod(To - From, 360) + 360, 360));
    // An arc of no width (the grand mean's) is only its end ticks.
    if (n == 0)
        return;
    std::vector<QPoint> points;
    points.reserve(std::size_t(n) + 1);
    for (int i = 0; i < n; ++i)
        points.push_back(Polar(From + i, Radius));
    points.push_back(Polar(To, Radius));
    Canvas.Polyline(points.data(), int(points.size()));
}

void TDRVHistChart::DrawLinearStats(TChartCanvas &Canvas, const TCanvasPen &StatsPen)
{
    const TStatsOverlay overlay = StatsOverlay();
    const double K = FLinHistOpt == lhoHalf ? 180 : (FLinHistOpt == lhoDouble ? 720 : 360);
    auto x = [&](double v) { return Trunc(v / K * PlotWidth()); };
    const int bottom = PlotBottom();
    const int labelTop = RoundEven(1.75 * PlotTop());
    // The axis shows the circle from 0 on: a direction (degrees, any turn)
    // stands at every place the axis shows it, so that a line left of 0 or
    // right of 360 wraps into the plot, the doubled axis has it twice, and an
    // axial direction stands at both its ends, as on the circular kinds.
    const double period = Axial() ? 180 : 360;
    auto places = [&](double v) {
        std::vector<int> at;
        if (!std::isfinite(v))
            return at;
        double a = std::fmod(v, period);
        if (a < 0)
            a += period;
        for (; a <= K; a += period)
            at.push_back(PlotLeft() + x(a));
        return at;
    };
    auto vertical = [&](double v, int top) {
        for (const int at : places(v)) {
            Canvas.MoveTo(at, bottom);
            Canvas.LineTo(at, top);
        }
    };
    const TSubStatsList &list = SubStats();
    const bool groups = SubgroupMeans() && list.Count() > 0;
    // A subgroup mean's label rises at 45 degrees from the top of its line:
    // a line ends low enough for its label to stay below the page's top edge.
    auto meanTop = [&](const QString &Label) {
        const TCanvasFont font = Canvas.Font();
        Canvas.SetFont(TCanvasFont{AxisSmallFont(), 0, 0});
        const QSize extent = Canvas.TextExtent(Label);
        Canvas.SetFont(font);
        const double rise = (extent.width() + extent.height()) * std::numbers::sqrt2 / 2;
        return std::max(labelTop, int(std::ceil(rise)) + 1);
    };
    const QString grandLabel = QString::fromUtf8(GrandMeanLabel);
    if (groups) {
        for (int i = 1; i <= list.Count(); ++i)
            if (HasValue(list.Items(i).MeanAngle))
                vertical(list.Items(i).MeanAngle, meanTop(list.Items(i).Label));
        if (HasValue(list.GrandMeanAngle))
            vertical(list.GrandMeanAngle, meanTop(grandLabel));
    } else {
        const bool weighted = overlay == soWeightedMean || overlay == soWeightedRVector;
        const double v = weighted ? WeightedMeanAngle() : MeanAngle();
        if (HasValue(v))
            vertical(v, PlotTop());
    }

    if ((overlay == soMean95 || overlay == soMean99) && ConfInt95() != -1 && ConfInt99() != -1) {
        auto interval = [&](double mean, double c, bool inaccurate, int top) {
            if (!HasValue(mean) || !DrawableHalfWidth(c))
                return;
            Canvas.SetBrushStyle(bsClear);
            Canvas.SetPen(TCanvasPen{inaccurate ? InaccurateStatsColor() : StatsPen.Color, psDash, 1});
            Canvas.SetRop2(R2_COPYPEN);
            vertical(mean + c, top);
            vertical(mean - c, top);
        };
        if (groups) {
            for (int i = 1; i <= list.Count(); ++i) {
                const TSubStats &s = list.Items(i);
                interval(s.MeanAngle, overlay == soMean95 ? s.ConfInt95 : s.ConfInt99, s.KappaTooSmall, labelTop);
            }
        } else {
            interval(MeanAngle(), overlay == soMean95 ? ConfInt95() : ConfInt99(), KappaTooSmall(), PlotTop());
        }
        Canvas.SetRop2(R2_COPYPEN);
        ResetCanvas(Canvas);
    }

    if (groups) {
        const TCanvasBrush brush = Canvas.Brush();
        const TCanvasFont font = Canvas.Font();
        Canvas.SetRop2(R2_COPYPEN);
        Canvas.SetFont(TCanvasFont{AxisSmallFont(), 0, 0});
        SetFontEscapement(Canvas, 45);
        Canvas.SetBrush(TCanvasBrush{GridBackgroundColor(), bsSolid});
        Canvas.SetTextAlign(taLeft | taBottom);
        auto label = [&](double v, const QString &Text) {
            const int top = meanTop(Text);
            for (const int at : places(v))
                Canvas.TextOut(at, top, Text);
        };
        for (int i = 1; i <= list.Count(); ++i)
            if (HasValue(list.Items(i).MeanAngle))
                label(list.Items(i).MeanAngle, list.Items(i).Label);
        if (HasValue(list.GrandMeanAngle))
            label(list.GrandMeanAngle, grandLabel);
        Canvas.SetTextAlign(taLeft | taTop);
        Canvas.SetBrush(brush);
        Canvas.SetFont(font);
    }
}

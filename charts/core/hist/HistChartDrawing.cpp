// The drawing of TDRVHistChart: layout, circular axes, shapes and legend.

#include "hist/DRVHistChart.h"

#include "chart/AxisLabelFit.h"
#include "chart/ChartPixels.h"
#include "chart/LegendNameFit.h"

#include "base/MissingMarkers.h"
#include "base/VexExceptions.h"
#include "values/NumberRoutines.h"
#include "values/NumberText.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>
#include <vector>

namespace {

constexpr QChar DegreeSignChar(0x00B0);
// A radius beyond any picture: lengths from absurd scale values are cut to it
// so that no coordinate leaves the integers (a drawing throws nothing).
constexpr double MaxDrawRadius = 1e7;

int RoundEven(double x)
{
    return PixelRound(x);
}

int Trunc(double x)
{
    return PixelTrunc(x);
}

// Gives 0 for a row or column outside the table, for a short row and for NaN or infinity. The
// drawing routines can so ask for the second row of a one-row table, or walk series that have
// fewer classes, without tests of their own.
double EntryAt(const TFreqTable &Table, int Row, int Column)
{
    if (Row < 0 || Row >= int(Table.size()) || Column < 0 || Column >= int(Table[size_t(Row)].size()))
        return 0;
    const double v = Table[size_t(Row)][size_t(Column)];
    return std::isfinite(v) ? v : 0;
}

// The offset of the point at radius r and drawing angle a from the centre.
QPoint PolarOffset(double a, double r)
{
    // The clamp turns an infinite radius into the limit, but lets NaN through, which the next test
    // catches.
    r = std::clamp(r, -MaxDrawRadius, MaxDrawRadius);
    if (!std::isfinite(r) || !std::isfinite(a))
        return QPoint(0, 0);
    // Drawing angles start at the top and grow clockwise, and screen rows grow downwards, hence
    // the minus: angle 0 with radius 100 gives (0, -100) and angle 90 gives (100, 0).
    return QPoint(RoundEven(r * std::sin(a * std::numbers::pi / 180)),
                  -RoundEven(r * std::cos(a * std::numbers::pi / 180)));
}

// A value just below a multiple leaves a remainder near 90 and one just above leaves a remainder
// near 0, so both ends are tested. Angles found by division seldom hit the multiple exactly.
bool IsMultipleOf90(double a)
{
    const double r = std::fmod(std::fabs(a), 90.0);
    return r < 1e-9 || 90 - r < 1e-9;
}

// The top-left corner of an angle label relative to the centre (y upwards):
// beyond the circle of radius R (tick pixels out) or inside the basal circle r0
// (tick pixels in).
QPoint AngleLabelCorner(bool Outside, double R, int r0, int Tick, double a, int tw, int th)
{
    int x = 0;
    int y = 0;
    // The text is set so that it grows away from the circle. Straight above or below it is
    // centred: for the point (0, 112) and a text 30 wide and 10 high the corner is (-15, 122),
    // which puts the text's lower edge on the point.
    if (Outside) {
        x = PolarToX(R + Tick, a);
        y = PolarToY(R + Tick, a);
        if (x != 0) {
            if (y == 0)
                y += th / 2;
            if (x < 0)
                x -= tw;
        } else {
            x -= tw / 2;
            if (y > 0)
                y += th;
        }
    } else {
        // A whole tick inside the basal circle, clear of the cross's ticks
        // (half a tick long), which would otherwise run into the label as
        // a sign ("-270").
        x = PolarToX(r0 - Tick, a);
        y = PolarToY(r0 - Tick, a);
        // Inside, the text grows towards the centre instead. Points near the vertical, within 0.32
        // of the outer radius, are centred: with R = 100 an x of 31 is centred, while an x of 40
        // moves the text a full width to the left.
        if (x == 0 || std::abs(x) / R < 0.32)
            x -= tw / 2;
        else if (x > 0)
            x -= tw;
        if (y == 0)
            y += th / 2;
        else if (y < 0)
            y += th;
    }
    return QPoint(x, y);
}

// The nearest and the farthest distance of a box's pixels from a point.
struct TBoxReach
{
    double Nearest = 0;
    double Farthest = 0;
};
// The nearest point comes from clamping C to the box, so the distance is 0 when C lies inside; the
// farthest is always a corner. A box from 10 to 30 across and 0 to 10 down, seen from (0, 0),
// gives 10 and about 31.6. The edges are left + width, because QRect::right() is one less.
TBoxReach BoxReach(const QRect &Box, QPoint C)
{
    const int left = Box.left();
    const int right = Box.left() + Box.width();
    const int top = Box.top();
    const int bottom = Box.top() + Box.height();
    const double nx = std::clamp(C.x(), left, right) - C.x();
    const double ny = std::clamp(C.y(), top, bottom) - C.y();
    const double fx = std::max(std::abs(left - C.x()), std::abs(right - C.x()));
    const double fy = std::max(std::abs(top - C.y()), std::abs(bottom - C.y()));
    return {std::hypot(nx, ny), std::hypot(fx, fy)};
}

// Text cut to at most Width pixels in the canvas's font, an ellipsis in
// place of its end.
QString Elided(const TChartCanvas &Canvas, const QString &Text, int Width)
{
    return ElideEnd(Text, Width, [&Canvas](const QString &t) { return Canvas.TextWidth(t); });
}

// The tick length the angle labels stand beyond a circle of radius R.
int AngleLabelTick(int R)
{
    // The two truncations repeat what DrawCircularAxes and then DrawAngleLabels do to FTickLen. A
    // radius of 109 gives 10 and then 12, where a single step would give 13. Should the formulas
    // part, labels would be fitted in one place and drawn in another.
    return PixelTrunc(1.2 * PixelTrunc(0.1 * R));
}

// Restores the drawing flag however a drawing ends.
class TDrawingFlag
{
public:
    explicit TDrawingFlag(bool &flag) : m_flag(flag) { m_flag = true; }
    // The flag goes back to false, not to its earlier value, so these objects must not be nested
    // on one flag. Copying is barred because the first copy destroyed would clear the flag while
    // the drawing still runs.
    ~TDrawingFlag() { m_flag = false; }
    TDrawingFlag(const TDrawingFlag &) = delete;
    TDrawingFlag &operator=(const TDrawingFlag &) = delete;

private:
    bool &m_flag;
};

} // namespace

QPoint TDRVHistChart::Polar(double a, double r) const
{
    return Centre() + PolarOffset(a, r);
}

// Turns a frequency into a length on an axis from 0 to YMax. With YMax = 50 and Length = 200 a
// value of 10 gives 40; on a log axis with YMax = 100 it gives 100. The negated tests send NaN to
// 0 as well. A value above YMax is not cut and comes out longer than Length.
double TDRVHistChart::ScaleFrequency(double v, double Length) const
{
    if (!(v > 0) || !std::isfinite(v) || !(YMax() > 0))
        return 0;
    if (FDrawLogY) {
        // Classes below 1 (the log axis starts at 10^0) draw nothing.
        if (v <= 1 || YMax() <= 1)
            return 0;
        return std::log10(v) * Length / std::log10(YMax());
    }
    return Length / YMax() * v;
}

// Unlike ScaleFrequency, this measures from YMin, which stands at the centre. With YMin = 10, YMax
// = 110 and a radius of 200, V = 60 gives 100. On a linear axis a V below YMin gives a negative
// length, which Polar places on the opposite side; on a log axis it gives 0.
double TDRVHistChart::CircLinLength(double V) const
{
    const double R = FOuterRadiusPx;
    const double span = YMax() - YMin();
    if (FDrawLogY)
        return V - YMin() > 1 && span > 1 ? std::log10(V - YMin()) * R / std::log10(span) : 0;
    return span > 0 ? (V - YMin()) * R / span : 0;
}

// Chooses what tells the groups apart: the symbol alone, the colour alone, or otherwise both. In
// that last case the two indexes wrap separately, so a pair repeats only after a common multiple
// of both counts. The legend asks the same method and so matches the plot.
void TDRVHistChart::SeriesLook(int Series, bool HasGroups, int &Symbol, int &Colour) const
{
    Symbol = 0;
    Colour = 0;
    if (!HasGroups)
        return;
    switch (SubgroupRepresentation()) {
    case 0: Symbol = Series; break;
    case 1: Colour = Series; break;
    default:
        Symbol = Series % SymbolKindCount;
        Colour = Series % 20;
        break;
    }
}

void TDRVHistChart::SetSeriesBrush(TChartCanvas &Canvas, int Index, bool Outline)
{
    if (!PatternedBars()) {
        const TColor colour = GetSeriesColor(Index);
        Canvas.SetBrush(TCanvasBrush{colour, bsSolid});
        // Without an outline the pen takes the fill colour, so that the edge merges with the
        // shape. In the patterned branch below the pen is left as the caller set it.
        if (!Outline)
            Canvas.SetPenColor(colour);
        return;
    }
    Canvas.SetBrush(TCanvasBrush{clBlack, bsSolid});
    const TBrushStyle pattern = GetSeriesPattern(Index);
    // A system hatch paints only its lines, so the gaps are made opaque white. Otherwise the
    // shapes drawn earlier would show through.
    if (UseAPIHatching() && IsHatchStyle(pattern)) {
        Canvas.SetBrush(TCanvasBrush{clBlack, pattern});
        Canvas.SetBkMode(bkOpaque);
        Canvas.SetBkColor(clWhite);
    } else if (pattern == bsClear) {
        // An empty pattern is painted solid in the background colour rather than left hollow:
        // stacked series are drawn over each other, and a hollow one would show the larger shape
        // behind it.
        Canvas.SetBrush(TCanvasBrush{GridBackgroundColor(), bsSolid});
    } else {
        Canvas.SetBrush(TCanvasBrush{clBlack, pattern});
    }
}

// A pattern not drawn by the system gets a solid layer in the background colour first, for the
// same reason as the opaque hatch: a nearer series has to cover the one behind.
void TDRVHistChart::FillShape(TChartCanvas &Canvas, const QPoint *Points, int Count)
{
    if (PatternedBars() && !UseAPIHatching())
        DiffBrushDraw(Canvas, GridBackgroundColor(), Points, Count, bsSolid);
    Canvas.Polygon(Points, Count);
}

// ---------------------------------------------------------------- shapes

void TDRVHistChart::DrawArrow(TChartCanvas &Canvas, bool Filled, bool VariableHead, double Base, int HeadSize,
                              double Length, double Angle)
{
    const double R = FOuterRadiusPx;
    int head = 2 * HeadSize;
    // The head grows with the arrow, from a quarter of its size at length 0 to the full size at
    // length R. With HeadSize 8 and half the radius it is (0.375 + 0.25) * 16 = 10 pixels.
    if (VariableHead)
        head = RoundEven((Length / R * 0.75 + 0.25) * head);
    // Lengths are given for the whole radius and squeezed into the ring between Base and the rim.
    // With R = 200 and Base = 50 the factor is 0.75, so a Length of 100 ends at 125 and one of 200
    // exactly on the rim.
    const double k = Base > 0 ? (R - Base) / R : 1;
    const double a = ToScreenAngle(false, Angle);
    const QPoint tip = Polar(a, Base + Length * k);
    const QPoint from = Polar(a, Base);
    if (HeadSize == 0) {
        Canvas.MoveTo(from.x(), from.y());
        Canvas.LineTo(tip.x(), tip.y());
        return;
    }
    // The shaft stops one head's length short of the tip, so that a thick pen does not blunt the
    // point. The sides of the head open 20 degrees to either side of the shaft.
    const QPoint shaftEnd = tip + PolarOffset(a + 180, head);
    Canvas.MoveTo(from.x(), from.y());
    Canvas.LineTo(shaftEnd.x(), shaftEnd.y());
    const QPoint points[3] = {tip, tip + PolarOffset(a + 160, head), tip + PolarOffset(a - 160, head)};
    if (Filled)
        Canvas.Polygon(points, 3);
    else
        Canvas.Polyline(points, 3);
}

// Centred classes turn the bar back by half a class; the sign changes with the direction of the
// scale, because Angle then grows the other way on the screen. DrawBarAt does the rest from a
// plain drawing angle.
void TDRVHistChart::DrawCircularBar(TChartCanvas &Canvas, bool Centred, double BaseHeight, double BasalRadius,
                                    double AngularWidth, double PixelWidth, double Height, double Angle)
{
    double p = Centred ? AngularWidth / 2 : 0;
    if (!FClockwise)
        p = -p;
    DrawBarAt(Canvas, ToScreenAngle(true, Angle) - p, BaseHeight, BasalRadius, PixelWidth, Height);
}

void TDRVHistChart::DrawBarAt(TChartCanvas &Canvas, double b, double BaseHeight, double BasalRadius,
                              double PixelWidth, double Height)
{
    const double R = FOuterRadiusPx;
    // Heights are scaled into the ring outside the basal circle, as in DrawArrow: with R = 200 and
    // a basal radius of 40 a height of 100 becomes 80 pixels. Each corner is reached from the one
    // before by an offset along or across the bar, which gives it parallel sides.
    const double k = (R - BasalRadius) / R;
    const double h = k * Height;
    QPoint points[4];
    points[0] = Polar(b, BasalRadius + k * BaseHeight) + PolarOffset(b + 270, PixelWidth / 2);
    points[1] = points[0] + PolarOffset(b, h);
    points[2] = points[1] + PolarOffset(b + 90, PixelWidth);
    points[3] = points[2] + PolarOffset(b + 180, h);
    FillShape(Canvas, points, 4);
}

void TDRVHistChart::DrawRoseWedge(TChartCanvas &Canvas, bool Centred, bool Curved, double Width, double Radius,
                                  double Angle)
{
    double p = Centred ? Width / 2 : 0;
    if (!FClockwise)
        p = -p;
    // From here the wedge runs clockwise from s to s + Width, in either direction of the scale.
    const double s = ToScreenAngle(true, Angle) - p;
    std::vector<QPoint> points;
    points.push_back(Centre());
    points.push_back(Polar(s, Radius));
    if (Curved) {
        // The arc is a chain of points one degree apart. For a width of 30 they lie at 2 to 29
        // degrees, between the two edges added outside the loop. A wedge narrower than 3 degrees
        // gets none and ends in a straight chord.
        const int n = Trunc(Width);
        for (int t = 2; t <= n - 1; ++t)
            points.push_back(Polar(s + t, Radius));
    }
    points.push_back(Polar(s + Width, Radius));
    FillShape(Canvas, points.data(), int(points.size()));
}

// Prints the label of a mean near (X, Y) in stages: move it clear of the arcs, cut it to the room
// on its side, then look for a free place among the texts already recorded in FLabelBoxes. The
// circle, legend and angle labels must therefore be in place first.
void TDRVHistChart::DrawAngleLabel(TChartCanvas &Canvas, int X, int Y, const QString &Text, double Angle)
{
    const TCanvasBrush brush = Canvas.Brush();
    const TCanvasFont font = Canvas.Font();
    const double a = ToScreenAngle(false, Angle);
    Canvas.SetFont(TCanvasFont{AxisSmallFont(), 0, 0});
    Canvas.SetBrush(TCanvasBrush{GridBackgroundColor(), bsSolid});
    // On the left half the text ends at the point and on the right half it starts there; in the
    // upper half it stands above the point and in the lower half it hangs below. So it grows away
    // from the centre.
    const bool rightAligned = a > 180;
    const bool bottomAligned = a > 270 || a <= 90;
    Canvas.SetTextAlign((rightAligned ? taRight : taLeft) | (bottomAligned ? taBottom : taTop));
    // The label stays on its side of the circle's rim (beyond it, or within
    // it where the means stand inside the circle), below the title and off
    // the legend. One longer than the room on its side, the legend's side
    // too where its rows reach the legend, is cut with an ellipsis rather
    // than pushed back over the rim and the statistics.
    const QRect area(0, FTitleBottom, RenderWidth(), RenderHeight() - FTitleBottom);
    const QPoint c = Centre();
    const double rim = FOuterRadiusPx;
    const bool inside = std::hypot(X - c.x(), Y - c.y()) < rim;
    // The confidence arcs' end ticks reach TickLen div 2 past the radius the
    // means end at (the rim, or the inner radius of means inside the circle),
    // their pen half its width further: a label starts clear of every
    // subgroup's arcs.
    const int halfPen = (ScaleWidth(StatsPenWidth()) + 1) / 2;
    const double clear = (inside ? InnerStatsRadius() : rim) + FTickLen / 2 + halfPen + 1;
    // A start too near the centre is moved out along its own angle, so the label still points to
    // its mean.
    if (std::hypot(X - c.x(), Y - c.y()) < clear) {
        const QPoint moved = Polar(a, clear);
        X = moved.x();
        Y = moved.y();
    }
    const int th = Canvas.TextHeight(Text);
    int roomLeft = 0;
    int roomRight = RenderWidth();
    const int rowsTop = bottomAligned ? Y - th : Y;
    // The legend limits the width only when the label's rows overlap it. A label above or below
    // the legend may use the full width.
    if (rowsTop < FLegendRect.Bottom && rowsTop + th > FLegendRect.Top)
        HorizontalRoom(roomLeft, roomRight);
    int room = rightAligned ? X - roomLeft : roomRight - X;
    if (inside) {
        // Inside the circle the room ends at the rim, taken at the row farthest from the centre,
        // where the chord is shortest. With a rim of 100 and a row 60 away half the chord is 80;
        // two pixels are kept free.
        const int rows = std::max(std::abs(Y - c.y()), std::abs(Y + (bottomAligned ? -th : th) - c.y()));
        const double half = rows < rim ? std::sqrt(rim * rim - double(rows) * rows) : 0;
        room = std::min(room, int(rightAligned ? X - (c.x() - half) : c.x() + half - X) - 2);
    }
    // The text is cut only if at least one wide letter and the ellipsis fit. Otherwise it stays
    // whole and the search below decides whether it can be printed at all.
    const bool cut = Canvas.TextWidth(Text) > room && room >= Canvas.TextWidth(QStringLiteral("W\u2026"));
    const QString shown = cut ? Elided(Canvas, Text, room) : Text;
    const int tw = Canvas.TextWidth(shown);
    // Means close together would print their labels over each other (a
    // subgroup's over "Grand mean"): the label moves a line at a time, down
    // and up by turns, to the nearest place in that room that is free.
    const QRect legend(FLegendRect.Left, FLegendRect.Top, FLegendRect.Width(), FLegendRect.Height());
    const QRect box(rightAligned ? X - tw : X, bottomAligned ? Y - th : Y, tw, th);
    // This is the sideways shift that brings the box into the area. The inner max keeps the upper
    // limit of the clamp from falling below the lower one when the text is wider than the picture,
    // which std::clamp does not allow.
    const int x = std::clamp(box.left(), area.left(), std::max(area.left(), area.right() + 1 - tw)) - box.left();
    auto onItsSide = [&](const QRect &b) {
        const TBoxReach reach = BoxReach(b, c);
        return reach.Nearest >= clear - 1 && (!inside || reach.Farthest <= rim - 1);
    };
    auto freeOffset = [&]() -> std::optional<int> {
        for (int k = 0; k <= 20; ++k) {
            // The order is 0, 1 down, 1 up, 2 down, 2 up and so on to 10 lines each way, a line
            // being the text height plus one pixel. For k = 3 the step is 2 lines down, for k = 4
            // it is 2 lines up.
            const int step = (k + 1) / 2 * (k % 2 == 1 ? 1 : -1) * (th + 1);
            const QRect moved = box.translated(x, step);
            if (!area.contains(moved) || !onItsSide(moved))
                continue;
            const QRect spaced = moved.adjusted(-1, -1, 1, 1);
            if (!legend.intersects(spaced)
                && std::none_of(FLabelBoxes.begin(), FLabelBoxes.end(),
                                [&](const QRect &b) { return b.intersects(spaced); }))
                return step;
        }
        return std::nullopt;
    };
    // Where nothing is free (a small circle with its means inside), the
    // label is left out rather than printed over another text or across the
    // rim: the legend names the subgroups and the grand mean's line is the
    // thicker one.
    if (const std::optional<int> dy = freeOffset()) {
        // The offsets were found for the box but hold for the anchor point too, whatever the
        // alignment. The box is recorded so that the next label keeps away from this one.
        Canvas.TextOut(X + x, Y + *dy, shown);
        FLabelBoxes.push_back(box.translated(x, *dy));
    }
    Canvas.SetTextAlign(taLeft | taTop);
    Canvas.SetBrush(brush);
    Canvas.SetFont(font);
}

// ---------------------------------------------------------------- the drawing

void TDRVHistChart::FitAngleLabels(TChartCanvas &Canvas)
{
    // Long angle labels ("Waxing crescent") beyond the circle would be cut at
    // the picture's edges: the circle shrinks until every label lies inside.
    const TCanvasFont font = Canvas.Font();
    Canvas.SetFont(TCanvasFont{AxisLargeFont(), 0, 0});
    const QStringList &labels = XLabels();
    std::vector<QSize> sizes;
    // The texts are measured once, because their size does not depend on the radius that the loop
    // below tries. Empty labels get an empty size and keep their index, which must match that of
    // the angles.
    for (const QString &text : labels)
        sizes.push_back(text.isEmpty() ? QSize() : Canvas.TextExtent(text));
    Canvas.SetFont(font);
    const std::vector<double> angles = AngleLabelAngles();
    const QPoint c = Centre();
    int roomLeft = 0;
    int roomRight = RenderWidth();
    HorizontalRoom(roomLeft, roomRight);
    auto fits = [&](int R) {
        const int tick = AngleLabelTick(R);
        for (std::size_t i = 0; i < sizes.size(); ++i) {
            if (sizes[i].isEmpty())
                continue;
            const QPoint at = AngleLabelCorner(true, R, 0, tick, angles[i], sizes[i].width(), sizes[i].height());
            const int left = c.x() + at.x();
            // AngleLabelCorner counts y upwards, so it is subtracted here.
            const int top = c.y() - at.y();
            if (left < roomLeft || top < FTitleBottom || left + sizes[i].width() > roomRight
                || top + sizes[i].height() > RenderHeight())
                return false;
        }
        return true;
    };
    // The radius goes down pixel by pixel and ends at 1 even if a label still does not fit, so the
    // loop always ends.
    while (FOuterRadiusPx > 1 && !fits(FOuterRadiusPx))
        --FOuterRadiusPx;
}

void TDRVHistChart::HorizontalRoom(int &Left, int &Right) const
{
    Left = 0;
    Right = RenderWidth();
    if (FLegendRect.Width() <= 0)
        return;
    // A pixel column between the legend and the circle's texts.
    constexpr int gap = 4;
    // The sum of the two edges is twice the legend's middle, so this asks whether the legend
    // stands right of the picture's middle. In a width of 600 a legend from 450 to 590 leaves 0 to
    // 446, and one from 10 to 150 leaves 154 to 600. At least one pixel always remains.
    if (FLegendRect.Left + FLegendRect.Right > Right)
        Right = std::max(Left + 1, FLegendRect.Left - gap);
    else
        Left = std::min(Right - 1, FLegendRect.Right + gap);
}

// Needs the bottom of the title and the legend's rectangle, so it runs after both are drawn. The
// radius is settled first, since the basal circle, the symbols and the arrows are all measured
// from it.
void TDRVHistChart::LayOutCircle(TChartCanvas &Canvas)
{
    const int H = RenderHeight();
    // The circle takes the width the legend leaves.
    int left = 0;
    int right = 0;
    HorizontalRoom(left, right);
    const int halfWidth = (right - left) / 2;
    const int cx = left + halfWidth;
    const int cy = (H + FTitleBottom) / 2;
    FPlotLeft = cx;
    FPlotBottom = cy;
    // A large title in a small window leaves no room: the radius would turn
    // negative and draw the plot inside out, so it is at least 1.
    FOuterRadiusPx = std::max(1, std::min(Trunc(0.8 * halfWidth), Trunc(0.8 * cy) - FTitleBottom));
    const bool outerRaw = FHistType == htRawOuter || FHistType == htStackRawOuter;
    // Raw plots outside the circle carry their angle labels inside the basal circle, so there is
    // nothing to fit against the edges.
    if (!outerRaw)
        FitAngleLabels(Canvas);
    const double R = FOuterRadiusPx;
    double r0 = 0;
    double C = 0;
    if (InHistTypes(BasalCircleHistTypes, FHistType)) {
        if (outerRaw) {
            // For these plots a value of 9 gives 7 fourteenths, half the radius, and 2 gives the
            // whole of it.
            r0 = FCircleDiam == 0 ? R : R * (16 - FCircleDiam) / 14;
            C = 2 * std::numbers::pi * r0;
        } else if (FCircleDiam == 0) {
            // Bars take their width from the circumference, so without a basal circle they get
            // that of a circle of radius R / 20. A circumference of 0 would leave them without any
            // width.
            C = std::numbers::pi * R / 10;
        } else {
            r0 = R / FCircleDiam;
            C = 2 * std::numbers::pi * r0;
        }
    }
    FBasalRadiusPx = RoundEven(r0);
    FBasalCircumference = C;
    // The unit is the length of half a degree on the rim: a radius of 230 gives 2 pixels. The
    // lower limit of 1 below keeps symbols and arrow heads visible in tiny pictures.
    const int unit = RoundEven(R * std::numbers::pi / 360);
    FSymbolPx = std::max(1, unit * SymbolSize());
    FArrowPx = std::max(1, unit * ArrowSize());
    FSymbolsPerDot = 1;
    if (InHistTypes(RawHistTypes, FHistType)) {
        int room = 0;
        if (outerRaw)
            room = RoundEven(R / 1.2 - r0);
        else if (FHistType == htRawCenter || FHistType == htStackRawCenter)
            room = RoundEven(R / 2 - r0);
        else
            room = RoundEven(R / 2);
        const int maxStack = std::max(1, room / FSymbolPx);
        // Adding 0.999 before the truncation rounds whole counts up: with a highest frequency of
        // 31 and room for 10 symbols, 4.099 gives 4 observations per symbol, and a frequency of 30
        // gives 3. The cap keeps the result within an int.
        if (maxStack < FFreqTabMax)
            FSymbolsPerDot = std::max(1, Trunc(std::min(FFreqTabMax / maxStack + 0.999, 2e9)));
    }
}

// The order matters: the frequency axis is set first, then title and legend take their place, then
// the circle is laid out in what is left. After the axes come the shapes, the statistics and last
// the ring labels.
void TDRVHistChart::DrawChart(TChartCanvas &Canvas)
{
    TDrawingFlag drawing(FDrawing);
    const TFreqTable &table = FreqTable();
    SetGroupCount(int(table.size()));
    const bool circLin = InHistTypes(CircLinHistTypes, FHistType);
    const bool linear = InHistTypes(LinearHistTypes, FHistType);
    const bool stacked = InHistTypes(StackedHistTypes, FHistType);
    FClasses = table.empty() ? 0 : int(table[0].size());
    const int G = std::min(GetGroupCount(), int(table.size()));

    // These fields collect results during one drawing and have to be cleared for the next. Labels
    // left from an earlier drawing would block places that are free now; -1 stands for no label
    // measured inside the circle.
    FDataBeyondHalf = false;
    FLastSymbolSeries = 0;
    FLabelBoxes.clear();
    FRingLabelCount = 0;
    FInnerLabelDistance = -1;
    if (FLinHistOpt == lhoHalf) {
        if (circLin) {
            if (!Axial())
                for (int m = 0; m < FClasses; ++m)
                    if (EntryAt(table, 0, m) > 180)
                        FDataBeyondHalf = true;
        } else {
            // Circular-linear tables hold one case per column, so only their angles are looked at.
            // Other tables hold classes: 12 of them become 6, and anything counted in the second
            // half sets the flag. Axial data never set it.
            FClasses /= 2;
            if (!Axial())
                for (const auto &row : table)
                    for (std::size_t c = std::size_t(FClasses); c < row.size(); ++c)
                        if (row[c] != 0)
                            FDataBeyondHalf = true;
        }
    }

    // An empty table has no range: the axis then runs over 0..1.
    const bool noRange = !(FFreqTabMax >= FFreqTabMin);
    const double tabMax = noRange ? 1 : FFreqTabMax;
    const double tabMin = noRange ? 0 : FFreqTabMin;
    if (YAutoScale())
        SetFrequencyAxis(false, tabMax, tabMin);
    else if (FCircHistOpt == choArea)
        SetFrequencyAxis(true, std::sqrt(std::max(0.0, FUserMaxY)), tabMin);
    else
        SetFrequencyAxis(true, YMax(), tabMin);

    FPlotLeft = 0;
    FPlotBottom = RenderHeight();
    DrawTitle(Canvas);
    if (LegendPosition() != 0
        && ((stacked && GetGroupCount() > 1) || (circLin && !GroupNames().isEmpty())))
        DrawLegend(Canvas);
    else
        FLegendRect = TRect{};

    if (linear) {
        FPlotLeft = 0;
        FPlotBottom = RenderHeight();
        FBasalRadiusPx = 0;
        FBasalCircumference = 0;
        FSymbolsPerDot = 1;
        if (XAxisTitle().isEmpty())
            SetXAxisTitle(QStringLiteral("Classes"));
        if (YAxisTitle().isEmpty())
            SetYAxisTitle(QStringLiteral("Frequency"));
    } else {
        LayOutCircle(Canvas);
    }
    const int r0 = FBasalRadiusPx;

    switch (FHistType) {
    case htLin:
    case htStackLin: DrawAxes(Canvas); break;
    case htCirc:
    case htStackCirc:
    case htStepCirc:
    case htCircLinBar:
    case htCircLinWedge: DrawCircularAxes(Canvas, DrawGrid(), r0); break;
    case htRaw:
    case htStackRaw:
    case htRawCenter:
    case htStackRawCenter: DrawCircularAxes(Canvas, false, 0); break;
    case htRawOuter:
    // The negative sign selects the other form of the axes, with the ticks and labels inside the
    // basal circle.
    case htStackRawOuter: DrawCircularAxes(Canvas, false, -r0); break;
    default: DrawCircularAxes(Canvas, DrawGrid(), 0); break;
    }

    const double w = GetClassWidth();
    double E = 0;
    if (linear) {
        const double D = FLinHistOpt == lhoHalf ? 180 : (FLinHistOpt == lhoDouble ? 720 : 360);
        // E is the width of one class in pixels. Classes of 30 degrees on a full circle take a
        // twelfth: 50 pixels of a plot 600 wide.
        E = w / D * PlotWidth();
    } else {
        E = w / (FLinHistOpt == lhoHalf ? 180 : 360) * FBasalCircumference;
    }

    const bool pointKind = InHistTypes(PointHistTypes, FHistType);
    Canvas.SetPenStyle(psSolid);
    if (PatternedBars()) {
        Canvas.SetPen(TCanvasPen{clBlack, psSolid, Canvas.Pen().Width});
        Canvas.SetBrush(TCanvasBrush{clBlack, bsSolid});
    } else {
        const bool black = pointKind ? OutlineSymbols() : OutlineShapes();
        Canvas.SetPenColor(black ? clBlack : PlotColor());
        Canvas.SetBrush(TCanvasBrush{PlotColor(), bsSolid});
    }

    if (circLin) {
        DrawCircLinCases(Canvas, w);
    } else if (InHistTypes(RawHistTypes, FHistType)) {
        for (int m = 0; m < FClasses; ++m)
            DrawRawClass(Canvas, m, std::max(1, G));
    } else {
        for (int m = 0; m < FClasses; ++m)
            DrawClass(Canvas, m, std::max(1, G), E);
    }

    // The bars start with straight edges, whose corners reach into the basal circle. Painting the
    // disc after them, one pixel larger, covers these and leaves a clean round edge.
    if (r0 != 0 && FHistType != htRawOuter && FHistType != htStackRawOuter) {
        Canvas.SetBrush(TCanvasBrush{GridBackgroundColor(), bsSolid});
        Canvas.SetPen(TCanvasPen{GridColor(), psSolid, ScaleWidth(GridWidth())});
        const QPoint c = Centre();
        Canvas.Ellipse(TRect{c.x() - r0 - 1, c.y() - r0 - 1, c.x() + r0 + 1, c.y() + r0 + 1});
    }
    ResetCanvas(Canvas);
    DrawStatsOverlays(Canvas);
    // The ring labels come last, over the shapes and the statistics lines,
    // so that no line runs through their digits.
    if (FRingLabelCount > 0) {
        ResetCanvas(Canvas);
        Canvas.SetRop2(R2_COPYPEN);
        Canvas.SetBrush(TCanvasBrush{GridBackgroundColor(), bsSolid});
        DrawRingLabels(Canvas, FRingLabelCount, FRingLabelStep);
        ResetCanvas(Canvas);
    }
}

void TDRVHistChart::DrawClass(TChartCanvas &Canvas, int m, int G, double E)
{
    const TFreqTable &table = FreqTable();
    const double F = AngleFactor();
    const double w = GetClassWidth();
    const bool area = FCircHistOpt == choArea;
    // Gives the stack's height up to and including series o. The loops below run from the last
    // series to the first, so the tallest shape is painted first and the shorter ones over it: 3,
    // 2 and 4 give heights 9, 5 and 3, and bands of 4, 2 and 3 stay visible.
    auto sumUpTo = [&](int o, bool squares) {
        double sum = 0;
        for (int g = 0; g <= o; ++g) {
            const double v = EntryAt(table, g, m);
            sum += squares ? v * v : v;
        }
        return sum;
    };
    const double R = FOuterRadiusPx;
    switch (FHistType) {
    case htLin:
    case htStackLin:
        for (int o = G - 1; o >= 0; --o) {
            SetSeriesBrush(Canvas, o, OutlineShapes());
            const int left = Trunc(m * E + PlotLeft());
            // The last class ends at the plot's edge, whatever the truncations before it have
            // lost. The others reach one pixel further, so that neighbours share a border instead
            // of leaving a gap.
            const int right = m == FClasses - 1 ? PlotRight() : Trunc((m + 1) * E + PlotLeft()) + 1;
            const int top = Trunc(PlotBottom() - ScaleFrequency(sumUpTo(o, false), PlotHeight()));
            const QPoint points[4] = {QPoint(left, PlotBottom()), QPoint(left, top), QPoint(right, top),
                                      QPoint(right, PlotBottom())};
            if (PatternedBars() && !UseAPIHatching())
                DiffBrushDraw(Canvas, GridBackgroundColor(), points, 4, bsSolid);
            Canvas.Rectangle(TRect{left, top, right, PlotBottom()});
        }
        break;
    case htRose:
    case htStackRose:
        for (int o = G - 1; o >= 0; --o) {
            SetSeriesBrush(Canvas, o, OutlineShapes());
            // With area scaling the entries act as radii, so their squares add up: 3 and 4 give
            // the root of 25, which is 5, and the outer band keeps an area of 16 against 9.
            const double radius = area ? ScaleFrequency(std::sqrt(sumUpTo(o, true)), R)
                                       : ScaleFrequency(sumUpTo(o, false), R);
            DrawRoseWedge(Canvas, CentredClasses(), true, w * F, radius, w * m * F);
        }
        break;
    case htCirc:
    case htStackCirc:
    case htStepCirc: {
        // This is the middle of the class: class 2 of 30 degrees gives 15 + 60 = 75 clockwise. For
        // centred classes DrawCircularBar takes the half class off again.
        const double angle = FClockwise ? w * F / 2 + w * m * F : w * m * F - w * F / 2;
        for (int o = G - 1; o >= 0; --o) {
            SetSeriesBrush(Canvas, o, OutlineShapes());
            const double outer = ScaleFrequency(sumUpTo(o, false), R);
            double pixelWidth = E;
            double base = 0;
            // Stepped bars widen outwards, and each series covers only its own part of the height.
            // With 3 series and E = 20 the widths are 10, 20 and 30. In the other forms each bar
            // starts at 0 and relies on the painting order.
            if (FHistType == htStepCirc && G > 1) {
                pixelWidth = double(o + 1) / G * E * 1.5;
                base = o > 0 ? ScaleFrequency(sumUpTo(o - 1, false), R) : 0;
            }
            DrawCircularBar(Canvas, CentredClasses(), base, FBasalRadiusPx, w * F, pixelWidth, outer - base, angle);
        }
        break;
    }
    case htArrow: {
        const double length = ScaleFrequency(EntryAt(table, 0, m), R);
        // Without this an empty class would still draw an arrow head at the centre.
        if (length <= 0)
            break;
        const double angle = CentredClasses() ? w * m * F : w * F / 2 + w * m * F;
        DrawArrow(Canvas, true, VarArrowhead(), 0, FArrowPx, length, angle);
        break;
    }
    default: break;
    }
}

TDRVHistChart::TCircLinMark TDRVHistChart::CircLinMark(int m) const
{
    const TFreqTable &table = FreqTable();
    // Each column is one case: the first row holds its angle, the second its linear value.
    const double A = EntryAt(table, 0, m);
    TCircLinMark mark;
    if (FLinHistOpt == lhoHalf && A > 180)
        return mark;
    mark.Drawn = true;
    if (!GroupIndex().empty() && m < int(GroupIndex().size())) {
        mark.Series = GroupIndex()[size_t(m)];
        // A case without a group joins the last named one. With no names at all the max gives 0,
        // not -1.
        if (mark.Series == MissingInt || mark.Series == BlankInt)
            mark.Series = std::max(0, int(GroupNames().size()) - 1);
    }
    mark.Angle = AngleFactor() * A;
    // A circular-linear point stands at its own angle (a wedge is centred on it).
    mark.ScreenAngle = ToScreenAngle(false, mark.Angle);
    mark.Length = CircLinLength(EntryAt(table, 1, m));
    return mark;
}

void TDRVHistChart::DrawCircLinCase(TChartCanvas &Canvas, const TCircLinMark &Mark, double w)
{
    const double F = AngleFactor();
    const bool hasGroups = !GroupIndex().empty();
    const int series = Mark.Series;
    const double L = Mark.Length;
    const double a = Mark.ScreenAngle;
    switch (FHistType) {
    case htCircLinArrow:
        SetSeriesBrush(Canvas, series, hasGroups ? OutlineSymbols() : OutlineShapes());
        DrawArrow(Canvas, true, VarArrowhead(), 0, FArrowPx, L, Mark.Angle);
        break;
    case htCircLinBar:
        SetSeriesBrush(Canvas, series, OutlineShapes());
        // The angle is already a screen angle and the bar stands centred on it, so the class shift
        // of DrawCircularBar is left out.
        DrawBarAt(Canvas, a, 0, FBasalRadiusPx, w * F, L);
        break;
    case htCircLinWedge:
        SetSeriesBrush(Canvas, series, OutlineShapes());
        DrawRoseWedge(Canvas, true, true, w * F, L, Mark.Angle);
        break;
    case htCircLinScatter: {
        int symbol = 0;
        int colour = 0;
        SeriesLook(series, hasGroups, symbol, colour);
        const TColor c = PatternedBars() ? clBlack : GetSeriesColor(colour);
        Canvas.SetPenColor(OutlineSymbols() ? clBlack : c);
        Canvas.SetBrush(TCanvasBrush{c, bsSolid});
        DrawSymbol(Canvas, Polar(a, L), 2 * FSymbolPx, RotateSymbols() ? -a : 0, GetSeriesSymbol(symbol));
        FLastSymbolSeries = symbol;
        break;
    }
    default: break;
    }
}

void TDRVHistChart::DrawRawClass(TChartCanvas &Canvas, int m, int G)
{
    const TFreqTable &table = FreqTable();
    const bool inward = FHistType == htRaw || FHistType == htStackRaw;
    // The first symbol's centre lies one symbol radius from the circle, and each step is a full
    // symbol width, so the symbols touch without overlapping. s runs on from series to series,
    // which stacks the groups in one column.
    double s = inward ? FOuterRadiusPx - FSymbolPx : RoundEven(FSymbolPx + FBasalRadiusPx);
    const double step = inward ? -2.0 * FSymbolPx : 2.0 * FSymbolPx;
    const double a = ToScreenAngle(true, m * AngleFactor());
    const bool hasGroups = !GroupIndex().empty();
    for (int o = 0; o < G; ++o) {
        int symbol = 0;
        int colour = 0;
        SeriesLook(o, hasGroups, symbol, colour);
        const TColor c = PatternedBars() ? clBlack : GetSeriesColor(colour);
        Canvas.SetPenColor(OutlineSymbols() ? clBlack : c);
        Canvas.SetBrush(TCanvasBrush{c, bsSolid});
        const double entry = std::min(EntryAt(table, o, m), 2e9);
        // The cap above keeps the conversion within an int. With 10 observations and 3 per symbol
        // the loop visits 0, 3, 6 and 9 and draws 4 symbols, so a part of a symbol counts as a
        // whole one, separately for each series.
        const int count = Trunc(entry);
        // Every SymbolsPerDot-th observation draws a symbol.
        for (int k = 0; k < count; k += FSymbolsPerDot) {
            DrawSymbol(Canvas, Polar(a, s), 2 * FSymbolPx, RotateSymbols() ? -a : 0, GetSeriesSymbol(symbol));
            FLastSymbolSeries = symbol;
            s += step;
        }
    }
}

// ---------------------------------------------------------------- axes

void TDRVHistChart::DrawAxes(TChartCanvas &Canvas)
{
    TDRVBaseChart::DrawAxes(Canvas);
    if ((StatsOverlay() == soWeightedMean || StatsOverlay() == soWeightedRVector)) {
        Canvas.SetFont(TCanvasFont{AxisSmallFont(), 0, 0});
        Canvas.SetTextAlign(taLeft | taTop);
        const int h = Canvas.TextHeight(QStringLiteral("Test"));
        Canvas.TextOut(10, RenderHeight() - h, QStringLiteral("Mean weighted by \"%1\"").arg(SecondName()));
    }
}

QStringList TDRVHistChart::FitXLabels(TChartCanvas &Canvas, const QStringList &Labels, double Pitch)
{
    // A space's width between neighbours, so that no two read as one.
    const int gap = Canvas.TextWidth(QStringLiteral(" "));
    return FitAxisLabels(
        Labels, Pitch, gap, [&](const QString &Text) { return Canvas.TextWidth(Text); }, Formats());
}

// The sign of Basal chooses the form: zero or more draws rings, a cross and labels beyond the rim;
// a negative value draws one circle of radius -Basal with short ticks and labels inside. FTickLen
// is set anew here, as DrawAngleLabels lengthens it.
void TDRVHistChart::DrawCircularAxes(TChartCanvas &Canvas, bool WithGrid, int Basal)
{
    const bool mono = PatternedBars();
    const int R = FOuterRadiusPx;
    const QPoint c = Centre();
    Canvas.SetBrush(TCanvasBrush{mono ? clWhite : GridBackgroundColor(), bsSolid});
    Canvas.SetPen(TCanvasPen{mono ? clBlack : AxesColor(), AxesStyle(), ScaleWidth(AxesWidth())});
    FTickLen = Trunc(0.1 * R);

    if (XLabels().size() < 4) {
        const FormatSettings &fs = Formats();
        QStringList labels;
        // Fewer than four labels are replaced by the quarters of the scale, such as 0, 90, 180 and
        // 270 for a maximum of 360. They are stored in the chart, so later steps and drawings find
        // them too.
        for (const double v : {0.0, XMax() / 4, XMax() / 2, 3 * XMax() / 4}) {
            QString text = v == 0 ? QStringLiteral("0") : FormatGeneral(v, fs, 15);
            if (DegreeSign())
                text += DegreeSignChar;
            labels.append(text);
        }
        SetXLabels(labels);
    }

    const TCanvasPen gridPen{mono ? clBlack : GridColor(), GridStyle(), ScaleWidth(GridWidth())};
    if (Basal >= 0) {
        int d = 1;
        double step = 0;
        if (WithGrid) {
            d = YDivisions() - 1;
            // The step is a fraction of the radius. With R = 200, Basal = 50 and 4 divisions d is
            // 3 and the step 0.25, which puts the rings at 200, 150 and 100. The scale's zero is
            // the basal circle itself and gets no ring.
            step = d > 0 ? double(R - Basal) / R / d : double(R - Basal) / R;
            // A scale of one division still has its outer circle.
            d = std::max(1, d);
        }
        double f = 1;
        for (int i = 1; i <= d; ++i) {
            const int r = RoundEven(f * R);
            Canvas.Ellipse(TRect{c.x() - r, c.y() - r, c.x() + r, c.y() + r});
            if (WithGrid) {
                f -= step;
                // The pen changes after the first pass, so the outer circle keeps the look of the
                // axes and only the inner rings that of the grid.
                Canvas.SetPen(gridPen);
            }
        }
        if (ShowCross()) {
            // The cross reaches half a tick past the circle: a line that ran
            // up to the angle label beyond it would read as a sign ("-90").
            const int reach = R + FTickLen / 2;
            Canvas.SetPen(TCanvasPen{mono ? clBlack : AxesColor(), AxesStyle(), ScaleWidth(AxesWidth())});
            Canvas.MoveTo(c.x(), c.y() - reach);
            Canvas.LineTo(c.x(), c.y() + reach);
            Canvas.MoveTo(c.x() - reach, c.y());
            Canvas.LineTo(c.x() + reach, c.y());
            Canvas.SetPenStyle(GridStyle());
            Canvas.SetPenWidth(ScaleWidth(GridWidth()));
            DrawMinorDivisions(Canvas, true, 0);
        }
        // The labels come after the cross, because they lengthen FTickLen and the cross needs the
        // shorter value.
        DrawAngleLabels(Canvas, true, 0);
        ResetCanvas(Canvas);
        // The ring labels are drawn over the wedges and the statistics, at
        // the end of the drawing.
        if (WithGrid) {
            FRingLabelCount = d;
            FRingLabelStep = step;
        }
    } else {
        const int r0 = -Basal;
        Canvas.Ellipse(TRect{c.x() - r0, c.y() - r0, c.x() + r0, c.y() + r0});
        if (ShowCross()) {
            const int t = FTickLen / 2;
            Canvas.MoveTo(c.x(), c.y() - r0);
            Canvas.LineTo(c.x(), c.y() - r0 + t);
            Canvas.MoveTo(c.x() + r0, c.y());
            Canvas.LineTo(c.x() + r0 - t, c.y());
            Canvas.MoveTo(c.x(), c.y() + r0);
            Canvas.LineTo(c.x(), c.y() + r0 - t);
            Canvas.MoveTo(c.x() - r0, c.y());
            Canvas.LineTo(c.x() - r0 + t, c.y());
            DrawMinorDivisions(Canvas, false, r0);
        }
        DrawAngleLabels(Canvas, false, r0);
        ResetCanvas(Canvas);
    }
    DrawCircleNotes(Canvas);
}

void TDRVHistChart::DrawMinorDivisions(TChartCanvas &Canvas, bool Outside, int r0)
{
    if (FMinorDivisions == 0)
        return;
    std::vector<double> angles;
    // A negative count means sectors, with lines in the middle of each: -12 gives 15, 45 and so on
    // to 345. Many sectors are thinned: above 51 every fifth is drawn, above 364 every twentieth,
    // so -365 gives 18 lines. A positive 24 gives every 15 degrees, and 0 none.
    if (FMinorTickCount < 0) {
        const int n = -FMinorTickCount;
        const int every = n <= 51 ? 1 : (n <= 364 ? 5 : 20);
        for (int i = 1; i <= n; ++i)
            if (every == 1 || i % every == 0)
                angles.push_back((i - 0.5) * 360 / n);
    } else {
        const int count = FMinorTickCount;
        for (int i = 0; i < count; ++i)
            angles.push_back(double(i + 1) * 360 / count);
    }
    const QPoint c = Centre();
    for (const double a : angles) {
        // The cross already has its lines here; a second one in the grid's style would spoil them.
        if (IsMultipleOf90(a))
            continue;
        // Outside, the lines run from the rim to the centre; in the other form they are ticks half
        // a tick length long, pointing inwards from the basal circle.
        if (Outside) {
            const QPoint p = Polar(a, FOuterRadiusPx);
            Canvas.MoveTo(p.x(), p.y());
            Canvas.LineTo(c.x(), c.y());
        } else {
            const QPoint p = Polar(a, r0);
            const QPoint q = Polar(a, r0 - FTickLen / 2);
            Canvas.MoveTo(p.x(), p.y());
            Canvas.LineTo(q.x(), q.y());
        }
    }
}

// Shared by the fitting and the drawing of the labels, which must agree on the angles.
// Counterclockwise the four labels of a quartered circle stand at 360, 270, 180 and 90. The
// placement adds part of a turn, so angles may exceed 360, which does no harm to sines and
// cosines.
std::vector<double> TDRVHistChart::AngleLabelAngles() const
{
    static constexpr double PlacementTurn[NPlaceTypeCount] = {0, 0.25, 0.75, 0.5, 0.125, 0.875, 0.375, 0.625};
    const int n = int(XLabels().size());
    std::vector<double> angles;
    for (int i = 0; i < n; ++i) {
        double fraction = FClockwise ? double(i) / n : double(n - i) / n;
        // Labels in sectors move on by half a sector in the direction of the scale: with 12 labels
        // that is 15 degrees.
        double half = FLabelsInSectors ? (360.0 / n) / 2 : 0;
        if (!FClockwise)
            half = -half;
        if (FNPlacement < NPlaceTypeCount)
            fraction += PlacementTurn[FNPlacement];
        angles.push_back(fraction * 360 + half);
    }
    return angles;
}

void TDRVHistChart::DrawAngleLabels(TChartCanvas &Canvas, bool Outside, int r0)
{
    // The member itself is lengthened, and the statistics labels later use the longer value. A
    // second call in the same drawing would lengthen it again.
    FTickLen = Trunc(1.2 * FTickLen);
    Canvas.SetFont(TCanvasFont{AxisLargeFont(), 0, 0});
    Canvas.SetBrushStyle(bsClear);
    Canvas.SetTextAlign(taLeft | taTop);
    const QStringList &labels = XLabels();
    const std::vector<double> angles = AngleLabelAngles();
    const QPoint c = Centre();
    for (int i = 0; i < int(labels.size()); ++i) {
        const QString &text = labels[i];
        const int tw = Canvas.TextWidth(text);
        const int th = Canvas.TextHeight(text);
        const QPoint at = AngleLabelCorner(Outside, FOuterRadiusPx, r0, FTickLen, angles[size_t(i)], tw, th);
        Canvas.TextOut(c.x() + at.x(), c.y() - at.y(), text);
        if (text.isEmpty())
            continue;
        const QRect box(c.x() + at.x(), c.y() - at.y(), tw, th);
        FLabelBoxes.push_back(box);
        if (!Outside) {
            // The distance from the centre to the nearest edge, 0 when the centre lies within the
            // box on that axis. The smallest one limits how far InnerStatsRadius may reach.
            const int dx = std::max({box.left() - c.x(), c.x() - box.right(), 0});
            const int dy = std::max({box.top() - c.y(), c.y() - box.bottom(), 0});
            const double d = std::hypot(dx, dy);
            if (FInnerLabelDistance < 0 || d < FInnerLabelDistance)
                FInnerLabelDistance = d;
        }
    }
}

double TDRVHistChart::InnerStatsRadius() const
{
    // Means inside the circle end at 85 percent of the basal radius, or earlier if a label is in
    // the way. With a basal radius of 100, a label 60 away, a tick length of 12 and half a pen of
    // 1 the result is 60 - 6 - 1 - 2 = 51. The label distance is known only after the axes are
    // drawn.
    const double r = 0.85 * FBasalRadiusPx;
    if (FInnerLabelDistance < 0)
        return r;
    // The end ticks reach TickLen div 2 past the radius and their pen half
    // its width beyond; two pixels more apart.
    const int halfPen = (ScaleWidth(StatsPenWidth()) + 1) / 2;
    return std::clamp(FInnerLabelDistance - FTickLen / 2 - halfPen - 2, 0.0, r);
}

void TDRVHistChart::DrawRingLabels(TChartCanvas &Canvas, int d, double step)
{
    Canvas.SetFont(TCanvasFont{AxisSmallFont(), 0, 0});
    Canvas.SetTextAlign(taLeft | taTop);
    const QStringList &labels = YLabels();
    const QPoint c = Centre();
    const int pos = RadiusLabelPosition();
    const bool top = pos == 0 || pos == 1 || pos == 5;
    const bool left = pos == 0 || pos == 2 || pos == 6;
    const bool right = pos == 0 || pos == 3 || pos == 6;
    const bool bottom = pos == 0 || pos == 4 || pos == 5;
    const int aw = AxesWidth();
    double f = 1;
    for (int i = 1; i <= d; ++i, f -= step) {
        // Rings are walked from the rim inwards while labels count outwards from the centre, so
        // ring 1 takes label d and the last ring label 1. Label 0 belongs to the centre and is not
        // printed.
        const int index = d - i + 1;
        if (index < 0 || index >= labels.size())
            continue;
        const QString &text = labels[index];
        const int r = RoundEven(f * FOuterRadiusPx);
        const int tw = Canvas.TextWidth(text);
        const int th = Canvas.TextHeight(text);
        const int w = tw / 2;
        const int h = th / 2;
        const int ringLeft = c.x() - r;
        const int ringRight = c.x() + r;
        const int ringTop = c.y() - r;
        const int ringBottom = c.y() + r;
        // A ring or the cross that runs up to a label's side reads as a sign
        // ("-50"): the label stands on a clear strip half its height
        // wider on both sides. Rings closer than their labels are wide
        // ("25.0020.00"): a label whose strip would cover or touch one already
        // drawn is left out.
        const int pad = std::max(4, th / 2);
        auto place = [&](int x, int y) {
            const QRect strip = QRect(x, y, tw, th).adjusted(-pad, 0, pad, 0);
            const QRect spaced = strip.adjusted(-1, -1, 1, 1);
            for (const QRect &b : FLabelBoxes)
                if (b.intersects(spaced))
                    return;
            FLabelBoxes.push_back(strip);
            Canvas.FillRect(TRect{strip.left(), strip.top(), strip.right() + 1, strip.bottom() + 1});
            Canvas.TextOut(x, y, text);
        };
        // The labels of the outer ring stand just within it, away from the angle labels beyond the
        // rim. Those of the inner rings are centred on their lines.
        if (i == 1) {
            if (left)
                place(ringLeft + 2 * aw, c.y() - h);
            if (right)
                place(ringRight - tw - 2 * aw, c.y() - h);
            if (top)
                place(c.x() - w, ringTop + aw);
            if (bottom)
                place(c.x() - w, ringBottom - th - aw);
        } else {
            if (left)
                place(ringLeft - w, c.y() - h);
            if (right)
                place(ringRight - w, c.y() - h);
            if (top)
                place(c.x() - w, ringTop - h);
            if (bottom)
                place(c.x() - w, ringBottom - h);
        }
    }
}

void TDRVHistChart::DrawCircleNotes(TChartCanvas &Canvas)
{
    const int H = RenderHeight();
    int roomLeft = 0;
    int roomRight = 0;
    HorizontalRoom(roomLeft, roomRight);
    const int x0 = roomLeft + 8 * FSymbolPx;
    Canvas.SetFont(TCanvasFont{AxisSmallFont(), 0, 0});
    Canvas.SetTextAlign(taLeft | taTop);
    Canvas.SetBkMode(bkTransparent);
    const int th = Canvas.TextHeight(QStringLiteral("Test"));
    bool symbolNote = false;
    if (InHistTypes(RawHistTypes, FHistType) && FSymbolsPerDot > 1) {
        symbolNote = true;
        // With one group the note shows the symbol itself. Several groups have different looks, so
        // it is put in words.
        if (GetGroupCount() <= 1) {
            const TColor colour = PatternedBars() ? clBlack : PlotColor();
            Canvas.SetPen(TCanvasPen{OutlineSymbols() ? clBlack : colour, psSolid, 1});
            Canvas.SetBrush(TCanvasBrush{colour, bsSolid});
            DrawSymbol(Canvas, QPoint(x0 + FSymbolPx, H - th / 2), 2 * FSymbolPx, 0, GetSeriesSymbol(0));
            Canvas.SetBkMode(bkTransparent);
            Canvas.TextOut(x0 + 2 * FSymbolPx, H - th, QStringLiteral(" = %1 observations").arg(FSymbolsPerDot));
        } else {
            Canvas.TextOut(x0, H - th, QStringLiteral("Each symbol = %1 observations").arg(FSymbolsPerDot));
        }
    }
    // The notes are stacked upwards from the lower edge. If the symbol note holds the bottom row
    // the next one starts in the second, and the increment moves the last note up only when the
    // weighting note was printed.
    int line = symbolNote ? 2 : 1;
    if ((StatsOverlay() == soWeightedMean || StatsOverlay() == soWeightedRVector) && !SecondName().isEmpty())
        Canvas.TextOut(x0, H - line++ * th, QStringLiteral("Mean weighted by \"%1\"").arg(SecondName()));
    // A critical radius beyond the rim cannot be drawn within the scale, so this note takes its
    // place.
    if (const std::optional<int> r = CriticalCircleRadius(); r && *r > FOuterRadiusPx)
        Canvas.TextOut(x0, H - line * th,
                       QStringLiteral("n = %1 is too small for a Rayleigh critical circle at p = %2")
                           .arg(CaseCount())
                           .arg(FormatGeneral(CriticalP(), Formats(), 15)));
    ResetCanvas(Canvas);
}

// ---------------------------------------------------------------- legend

void TDRVHistChart::DrawLegend(TChartCanvas &Canvas)
{
    QStringList names = GroupNames();
    // Groups without a name get an empty one, so that each group has a row and its colour or
    // symbol appears.
    while (names.size() < GetGroupCount())
        names.append(QString());
    const TCanvasFont savedFont = Canvas.Font();
    Canvas.SetFont(TCanvasFont{LegendFont(), 0, 0});
    const int h = Canvas.TextHeight(QStringLiteral("Temp"));
    // The legend takes at most a third of the picture's width, beside the
    // circle: longer names are cut with an ellipsis, each where it still
    // reads apart from the others, so that names alike in their first words
    // still tell their colours apart.
    const int longest = std::max(3 * h, RenderWidth() / 3 - 4 * h);
    const QStringList shown =
        ElideNamesApart(names, longest, [&Canvas](const QString &t) { return Canvas.TextWidth(t); });
    TDRVFont legendTitleFont = LegendFont();
    legendTitleFont.Style |= fsBold | fsUnderline;
    Canvas.SetFont(TCanvasFont{legendTitleFont, 0, 0});
    const QString legendTitle = Elided(Canvas, LegendTitle(), longest + 2 * h);
    Canvas.SetFont(TCanvasFont{LegendFont(), 0, 0});
    // The size below adds 4 * h for the margins, the swatch and its gap. The title and the zero
    // text start further left than the names, so the part they do not need is taken off first.
    int w = Canvas.TextWidth(legendTitle) - 2 * h;
    int g = h;
    const QString zeroText = Elided(
        Canvas, QStringLiteral("Zero values - %1%").arg(FormatFloatDigits(2, FZeroPercent, Formats())), longest + 3 * h);
    if (FExcludeZeros) {
        w = std::max(w, Canvas.TextWidth(zeroText) - 3 * h);
        g = std::max(g, Canvas.TextHeight(zeroText) - 3 * h);
    }
    for (const QString &name : shown) {
        w = std::max(w, Canvas.TextWidth(name));
        g = std::max(g, Canvas.TextHeight(name));
    }
    if (LegendTitle().isEmpty())
        SetShowLegendTitle(false);
    const int t = ShowLegendTitle() ? 2 * h : 0;
    const int c = h + t;
    const int n = int(names.size());
    // With a title, h and g of 15 and two names, the first row starts at 45 and the height is 45 +
    // 60 = 105; the row for the zero values adds 30. FLegendRect is what the circle's layout and
    // the labels read afterwards.
    const QPoint size(w + 4 * h, FExcludeZeros ? c + (2 * n + 2) * g : c + 2 * n * g);
    QPoint P;
    PlaceLegend(Canvas, P, FLegendRect, size);
    const int X = P.x();
    const int Y = P.y();

    Canvas.SetTextAlign(taLeft | taTop);
    Canvas.SetBrush(TCanvasBrush{LegendBackgroundColor(), bsSolid});
    if (ShowLegendTitle()) {
        Canvas.SetFont(TCanvasFont{legendTitleFont, 0, 0});
        Canvas.TextOut(X + h, Y + h, legendTitle);
        Canvas.SetFont(TCanvasFont{LegendFont(), 0, 0});
    }
    int row = Y + c;
    if (!names.isEmpty() && !names[0].isEmpty()) {
        const QString &first = names[0];
        // While zeros are excluded the label of the first subgroup carries a leading '>', and
        // drawing the legend adds or removes it. The test keeps a name that already has the mark
        // from getting a second one. The items count from 1.
        const bool marked = first.startsWith(QLatin1Char('>'));
        if (FExcludeZeros) {
            Canvas.TextOut(X + h, Y + c, zeroText);
            if (!marked && SubStats().Count() >= 1)
                SubStats().Items(1).SetLabel(QLatin1Char('>') + first);
            row = Y + h + 2 * g + t;
        } else if (marked && SubStats().Count() >= 1) {
            SubStats().Items(1).SetLabel(first.mid(1));
        }
    }
    const bool symbols = InHistTypes(SymbolHistTypes, FHistType);
    for (int i = 0; i < n; ++i, row += 2 * h) {
        if (symbols) {
            int symbol = 0;
            // Passing true makes the legend show the looks as for grouped data, the same that
            // DrawRawClass and DrawCircLinCase use.
            int colour = 0;
            SeriesLook(i, true, symbol, colour);
            const TColor col = PatternedBars() ? clBlack : GetSeriesColor(colour);
            Canvas.SetPen(TCanvasPen{OutlineSymbols() ? clBlack : col, psSolid, 1});
            Canvas.SetBrush(TCanvasBrush{col, bsSolid});
            DrawSymbol(Canvas, QPoint(X + h, row + g / 2), g, 0, GetSeriesSymbol(symbol));
        } else {
            Canvas.SetPen(TCanvasPen{clBlack, psSolid, 1});
            // The outline flag keeps the pen black, so that even a swatch in the background's
            // colour can be seen.
            SetSeriesBrush(Canvas, i, true);
            const QPoint swatch[4] = {QPoint(X + h, row), QPoint(X + 2 * h, row), QPoint(X + 2 * h, row + h),
                                      QPoint(X + h, row + h)};
            FillShape(Canvas, swatch, 4);
        }
        Canvas.SetBrush(TCanvasBrush{LegendBackgroundColor(), bsSolid});
        Canvas.TextOut(X + 3 * h, row, shown[i]);
    }
    Canvas.SetFont(savedFont);
    ResetCanvas(Canvas);
}

/*
 * Checks the statistics overlays of histograms: mean lines, vectors, confidence arcs, critical
 * circles, ellipses and their labels. The geometry tests hand a setup function to DrawOverlay,
 * which draws the chart without and with its overlay, lets ReadShapes turn both display lists into
 * self-contained shapes, and keeps the surplus in a TOverlay. Tests then pick shapes out by
 * operation, pen colour or position, often by index, so the recording order matters to them.
 * Expected positions come from the drawn chart's own centre, radii and tick length. The last tests
 * look at rendered images and at exported PDF, EMF and WMF files, which the external tools convert
 * when they are installed.
 */
#include "ChartListReader.h"
#include "ExternalTool.h"
#include "HistTestData.h"
#include "PictureCompare.h"
#include "TempFolder.h"

#include "base/MissingMarkers.h"
#include "export/ChartExport.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QStandardPaths>
#include <QSvgRenderer>

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <functional>
#include <numbers>

// The statistics overlays of the histograms, read back from the recorded
// display list: the shapes recorded after those of the same chart without
// an overlay are the overlay's.
namespace {

// TColor keeps red in the lowest byte, as RgbOf below decodes it, so 0x0000FF is pure red and not
// blue. The two colours must differ, since tests tell reliable from unreliable intervals by pen
// colour alone.
constexpr TColor StatsRed = 0x0000FF;
constexpr TColor InaccurateGreen = 0x00A000;

// A shape with the raster operation in force when it was recorded.
struct TOverlayShape
{
    TDrawOp Op = TDrawOp::Line;
    std::vector<QPoint> Points;
    TCanvasPen Pen;
    TCanvasBrush Brush;
    TRop2 Mode = R2_COPYPEN;
};

// What one overlay added to a chart, with the layout measures needed to judge it. The measures are
// copied out because the chart itself is gone once DrawOverlay returns.
struct TOverlay
{
    std::vector<TOverlayShape> Shapes;
    std::vector<TListText> Texts;
    QPoint Centre;
    double R = 0;
    double r0 = 0;
    // An integer, and the expected radii divide it as one: with a length of 20, TickLen / 3 is 6
    // and TickLen / 6 is 3. Switching to floating point here would shift the expected arcs and
    // ticks by up to a pixel.
    int TickLen = 0;
    double InnerStatsRadius = 0;

    // Returns pointers into Shapes, in recording order. They hold only while this object lives and
    // Shapes is left unchanged, so callers keep the TOverlay in a named variable beside the
    // result.
    std::vector<const TOverlayShape *> Of(TDrawOp op) const
    {
        std::vector<const TOverlayShape *> found;
        for (const TOverlayShape &s : Shapes)
            if (s.Op == op)
                found.push_back(&s);
        return found;
    }
    // Compares the whole string, so a label that merely contains the text does not count.
    bool HasText(const QString &text) const
    {
        for (const TListText &t : Texts)
            if (t.Text == text)
                return true;
        return false;
    }
};

// Replays a display list. State records only change the current pen, brush, font, alignment or
// raster operation; each drawing record is stored with a copy of the state then in force, so a
// shape can be examined without walking the list again. Results are appended, so callers pass
// empty vectors.
void ReadShapes(const TDisplayList &list, std::vector<TOverlayShape> &shapes, std::vector<TListText> &texts)
{
    TCanvasPen pen;
    TCanvasBrush brush;
    TCanvasFont font;
    // Until a Rop2 record changes it, drawing counts as plain copying of the pen colour.
    TRop2 mode = R2_COPYPEN;
    std::uint32_t align = 0;
    for (const TDrawRecord &r : list.Records) {
        switch (r.Op) {
        // For pens, brushes and fonts, First is an index into the list's own table; for TextAlign
        // and Rop2 further down it is the value itself.
        case TDrawOp::Pen: pen = list.Pens[r.First]; break;
        case TDrawOp::Brush: brush = list.Brushes[r.First]; break;
        case TDrawOp::Font: font = list.Fonts[r.First]; break;
        case TDrawOp::TextAlign: align = r.First; break;
        case TDrawOp::Rop2: mode = TRop2(r.First); break;
        // Background records are dropped on purpose: falling into the default branch they would be
        // stored as shapes and upset the counts that DrawOverlay relies on.
        case TDrawOp::BkMode:
        case TDrawOp::BkColor: break;
        // Text records use the two fields differently from shapes: Count is the index of the
        // string and First the index of its single anchor point.
        case TDrawOp::Text: texts.push_back(TListText{list.Texts[r.Count], list.Points[r.First], align, font}); break;
        default:
            // PointsOf gives the first point and Count the number of points, which are copied so
            // that the shape outlives the list.
            shapes.push_back(TOverlayShape{r.Op, std::vector<QPoint>(list.PointsOf(r), list.PointsOf(r) + r.Count),
                                           pen, brush, mode});
        }
    }
}

// Renders the chart that Setup makes twice, without and with its overlay,
// at 600 x 600, and answers what the overlay added.
TOverlay DrawOverlay(const std::function<void(TDRVHistChart &)> &Setup)
{
    // Setup runs once per chart, so it must build the same chart each time; a setup that changes
    // captured state between calls would make the two lists differ in more than the overlay.
    TDRVHistChart plain;
    Setup(plain);
    // Has to follow Setup, which normally chooses an overlay itself; the other way round, both
    // charts would carry one and the difference would be empty.
    plain.SetStatsOverlay(soNone);
    plain.SetControlSize(600, 600);
    plain.SetDrawEnabled(true);
    TDRVHistChart chart;
    Setup(chart);
    chart.SetControlSize(600, 600);
    chart.SetDrawEnabled(true);

    // The split goes by count, not by content: if the plain chart records 40 shapes and the full
    // one 43, the last three are the overlay. This holds only as long as the overlay is recorded
    // after the rest of the chart and leaves the earlier shapes' number alone.
    std::vector<TOverlayShape> before;
    std::vector<TListText> beforeTexts;
    ReadShapes(plain.List(), before, beforeTexts);
    TOverlay overlay;
    std::vector<TOverlayShape> all;
    std::vector<TListText> texts;
    ReadShapes(chart.List(), all, texts);
    // A failed expectation does not stop the function, so the std::min calls below keep the start
    // of the range within the vector even when the second chart recorded fewer shapes or texts.
    EXPECT_GE(all.size(), before.size());
    overlay.Shapes.assign(all.begin() + std::ptrdiff_t(std::min(before.size(), all.size())), all.end());
    overlay.Texts.assign(texts.begin() + std::ptrdiff_t(std::min(beforeTexts.size(), texts.size())), texts.end());
    // Measured on the chart that has the overlay, since its shapes were laid out with these
    // values.
    overlay.Centre = chart.Centre();
    overlay.R = chart.OuterRadiusPx();
    overlay.r0 = chart.BasalRadiusPx();
    overlay.TickLen = chart.TickLen();
    overlay.InnerStatsRadius = chart.InnerStatsRadius();
    return overlay;
}

// Ten cases about 99 degrees in a rose, with the statistics the builder sets.
void RoseWithStats(TDRVHistChart &chart, THistType kind = htRose)
{
    // The values tests override later are set here as a baseline: mean 99, half-widths 30 and 40,
    // mean vector length 0.6. Any test that needs another value must set it after this call, or it
    // is overwritten. The scaled weighted length 0.4 is the 4 below divided by the ten cases.
    FillHistChart(chart, kind, {88, 92, 95, 96, 98, 100, 101, 103, 105, 110});
    chart.SetStatsLinesColor(StatsRed);
    chart.SetInaccurateStatsColor(InaccurateGreen);
    chart.SetMean(99);
    chart.SetVectorLength(0.6);
    chart.SetConfInt95(30);
    chart.SetConfInt99(40);
    chart.SetWeightedMean(99);
    chart.SetWeightedRScaled(0.4);
    chart.SetWeightedR(4);
    chart.SetCaseCount(10);
}

// Swapping the usual atan2 arguments and flipping y, which grows downwards on the screen, puts 0
// at the top and counts clockwise. A point 10 pixels right of the centre gives atan2(10, 0) = 90;
// one to the left gives -90, which becomes 270. For the centre itself the result says nothing, so
// tests avoid asking.
double AngleFrom(QPoint centre, QPoint p)
{
    double a = std::atan2(p.x() - centre.x(), centre.y() - p.y()) * 180 / std::numbers::pi;
    return a < 0 ? a + 360 : a;
}

double DistanceFrom(QPoint centre, QPoint p)
{
    return std::hypot(p.x() - centre.x(), p.y() - centre.y());
}

// The difference of two drawing angles on the circle, in [0, 180].
double AngleGap(double a, double b)
{
    // Angles either side of north must come out close: 350 and 10 differ by 340, and 360 - 340
    // gives the 20 wanted. The fmod also takes in differences of more than a full turn.
    const double d = std::fmod(std::fabs(a - b), 360);
    return std::min(d, 360 - d);
}

// Points are rounded to whole pixels: at a radius of 150 pixels or more
// half a pixel subtends under 0.2 degrees.
constexpr double AngleTolerance = 0.3;
// Rounding both coordinates moves a point by at most half a pixel's diagonal, about 0.71, so one
// pixel covers it for distances.
constexpr double PixelTolerance = 1;

// Looks at the pen only, not at the brush, and keeps the recording order of the shapes it passes
// on.
std::vector<const TOverlayShape *> InColour(const std::vector<const TOverlayShape *> &shapes, TColor colour)
{
    std::vector<const TOverlayShape *> found;
    for (const TOverlayShape *s : shapes)
        if (s->Pen.Color == colour)
            found.push_back(s);
    return found;
}

// Line records that are radial ticks (start and end on the same ray, off the centre).
std::vector<const TOverlayShape *> Ticks(const TOverlay &o)
{
    // Only the start point is tested: mean lines and vectors begin at the centre or on the basal
    // circle, well inside R, while interval ticks begin just outside it.
    std::vector<const TOverlayShape *> found;
    for (const TOverlayShape *s : o.Of(TDrawOp::Line))
        if (DistanceFrom(o.Centre, s->Points[0]) > o.R)
            found.push_back(s);
    return found;
}

} // namespace

// Each case expects exactly one red line. Its start is held against From and its far end, or the
// arrow's tip, against To, both as distances from the centre.
TEST(HistOverlay, MeanLinesAndVectorsReachTheirRadius)
{
    // Drawing angle 99 (north up, clockwise). From and To are radii: the mean
    // lines run from the basal circle to TickLen div 3 past the outer circle
    // (past the inner statistics radius for the outer raw kinds, at most
    // 0.85 r0), vectors over the ring in proportion.
    struct TCase
    {
        const char *Name;
        THistType Kind;
        int CircleDiam;
        TStatsOverlay Overlay;
        // Functions rather than numbers, because R, r0 and the tick length are known only after
        // the chart has been laid out at 600 x 600.
        std::function<double(const TOverlay &)> From;
        std::function<double(const TOverlay &)> To;
        // Whether an arrowhead, recorded as a polygon, is expected at the far end.
        bool Head;
    };
    const TCase cases[] = {
        {"mean line, rose", htRose, 0, soMean, [](const TOverlay &) { return 0.0; },
         [](const TOverlay &o) { return o.R + o.TickLen / 3; }, false},
        {"mean line, basal circle", htCirc, 4, soMean, [](const TOverlay &o) { return o.r0; },
         [](const TOverlay &o) { return o.R + o.TickLen / 3; }, false},
        {"mean line, outer raw kind", htRawOuter, 8, soMean, [](const TOverlay &) { return 0.0; },
         [](const TOverlay &o) { return o.InnerStatsRadius + o.TickLen / 3; }, false},
        {"r vector, rose: R x r", htRose, 0, soRVector, [](const TOverlay &) { return 0.0; },
         [](const TOverlay &o) { return o.R * 0.6; }, true},
        {"r vector, basal circle", htCirc, 4, soRVector, [](const TOverlay &o) { return o.r0; },
         [](const TOverlay &o) { return o.r0 + (o.R - o.r0) * 0.6; }, true},
        {"weighted mean: TickLen past the circle", htRose, 0, soWeightedMean, [](const TOverlay &) { return 0.0; },
         [](const TOverlay &o) { return o.R + o.TickLen; }, true},
        {"weighted r vector: scaled length", htRose, 0, soWeightedRVector, [](const TOverlay &) { return 0.0; },
         [](const TOverlay &o) { return o.R * 0.4; }, true},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Name);
        const TOverlay o = DrawOverlay([&](TDRVHistChart &chart) {
            chart.SetCircleDiam(c.CircleDiam);
            RoseWithStats(chart, c.Kind);
            chart.SetStatsOverlay(c.Overlay);
        });
        // Pins down the radius that To uses for this kind; without these bounds, a zero or
        // overlarge inner radius could go unnoticed because the expected value would follow it.
        if (c.Kind == htRawOuter) {
            EXPECT_GT(o.InnerStatsRadius, 0);
            EXPECT_LE(o.InnerStatsRadius, 0.85 * o.r0);
        }
        // The vector's shaft and the mean line are both Line records in the statistics colour;
        // soMean and the vector overlays add no interval ticks, hence a single one.
        const auto lines = InColour(o.Of(TDrawOp::Line), StatsRed);
        ASSERT_EQ(lines.size(), 1u);
        const QPoint from = lines[0]->Points[0];
        EXPECT_NEAR(DistanceFrom(o.Centre, from), c.From(o), PixelTolerance);
        // A line starting at the centre has no start angle to check. Close to the centre the pixel
        // grid is coarse: with a basal radius of 20 pixels, asin(0.75 / 20) allows about 2.1
        // degrees. The std::min keeps the argument of asin within its domain for radii under 0.75.
        if (c.From(o) > 0) {
            // Half a pixel's diagonal at the basal circle's radius.
            const double tolerance = std::asin(std::min(1.0, 0.75 / c.From(o))) * 180 / std::numbers::pi;
            EXPECT_NEAR(AngleFrom(o.Centre, from), 99, tolerance);
        }
        // A plain line ends at its own second point. With a head, the reach is judged by the
        // polygon's first vertex, the tip, as the shaft need not run that far.
        QPoint tip = lines[0]->Points[1];
        const auto heads = o.Of(TDrawOp::Polygon);
        if (c.Head) {
            ASSERT_EQ(heads.size(), 1u);
            tip = heads[0]->Points[0];
        } else {
            EXPECT_TRUE(heads.empty());
        }
        EXPECT_NEAR(DistanceFrom(o.Centre, tip), c.To(o), PixelTolerance);
        EXPECT_NEAR(AngleFrom(o.Centre, tip), 99, AngleTolerance);
    }
}

// The circle marks the mean vector length a sample must reach to be significant, so it has to use
// the same scale as the r vector: a fraction of the ring between the basal and outer circles.
TEST(HistOverlay, CriticalCircleOfTheRayleighTest)
{
    // Critical mean vector lengths from tests/oracle/hist_overlay_geometry.py
    // (Greenwood and Durand's series inverted to first order, "first-order";
    // the series' own root is within 0.0006 of it, under half a pixel here).
    struct TCase
    {
        const char *Name;
        THistType Kind;
        int CircleDiam;
        int n;
        double p;
        // The critical length as a fraction from 0 to 1, not in pixels; the test turns it into a
        // radius with the chart's own measures.
        double Critical;
    };
    const TCase cases[] = {
        {"rose, n 10, p 0.05", htRose, 0, 10, 0.05, 0.5404774362},
        {"basal circle: r0 + (R - r0) x 0.5405", htCirc, 4, 10, 0.05, 0.5404774362},
        {"outer raw kind: r0 x 0.5405", htRawOuter, 8, 10, 0.05, 0.5404774362},
        {"rose, n 30, p 0.01", htRose, 0, 30, 0.01, 0.3875217450},
        {"rose, n 5, p 0.1", htRose, 0, 5, 0.1, 0.6734610155},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Name);
        const TOverlay o = DrawOverlay([&](TDRVHistChart &chart) {
            chart.SetCircleDiam(c.CircleDiam);
            // The case count must be set after this call, which puts it at 10; otherwise the cases
            // with 30 and 5 would be drawn for ten.
            RoseWithStats(chart, c.Kind);
            chart.SetStatsOverlay(soMean);
            chart.SetPlotCritical(true);
            chart.SetCaseCount(c.n);
            chart.SetCriticalP(c.p);
        });
        const auto circles = o.Of(TDrawOp::Ellipse);
        ASSERT_EQ(circles.size(), 1u);
        // With R = 200 and r0 = 40, a critical length of 0.5405 gives 40 + 160 x 0.5405 = 126.5.
        // The outer raw kind has its statistics inside the basal circle, so there the length is a
        // share of r0 alone.
        const double expected = c.Kind == htRawOuter ? o.r0 * c.Critical : o.r0 + (o.R - o.r0) * c.Critical;
        // The corners are compared exactly, without a tolerance, so the radius has to be rounded
        // once, before it is added to and taken from the centre. Rounding each corner by itself
        // could give an uneven box.
        const int r = int(std::nearbyint(expected));
        EXPECT_EQ(circles[0]->Points[0], o.Centre - QPoint(r, r));
        EXPECT_EQ(circles[0]->Points[1], o.Centre + QPoint(r, r));
        EXPECT_EQ(circles[0]->Brush.Style, bsClear);
        EXPECT_EQ(circles[0]->Pen.Color, StatsRed);
    }
}

TEST(HistOverlay, NoCriticalCircleWithoutACriticalLength)
{
    // RayleighCriticalR answers -999 for p <= 0 and for one case at small p;
    // that would be a radius of -540 pixels.
    struct TCase
    {
        const char *Name;
        std::function<void(TDRVHistChart &)> Setup;
    };
    // Every setup starts from ten cases at p = 0.05 with the mean overlay, a combination known
    // from the test above to give a circle. Each case then changes one thing that must suppress
    // it.
    const TCase cases[] = {
        {"p 0", [](TDRVHistChart &c) { c.SetCriticalP(0); }},
        {"p negative", [](TDRVHistChart &c) { c.SetCriticalP(-0.05); }},
        {"one case at p 0.001", [](TDRVHistChart &c) {
             c.SetCaseCount(1);
             c.SetCriticalP(0.001);
         }},
        {"no cases", [](TDRVHistChart &c) { c.SetCaseCount(0); }},
        {"weighted mean overlay", [](TDRVHistChart &c) { c.SetStatsOverlay(soWeightedMean); }},
        {"weighted r vector overlay", [](TDRVHistChart &c) { c.SetStatsOverlay(soWeightedRVector); }},
        {"subgroup means", [](TDRVHistChart &c) {
             // One subgroup with mean 99 and half-widths 30 and 40 is enough: with subgroup means
             // on, the circle for the whole sample is not wanted.
             c.SubStats().Add(std::make_unique<TSubStats>(TEllipseAxes{}, 99, 30, 40, 0.6, 0.6L, 0.6L, 99.0L,
                                                          QStringLiteral("A"), false));
             c.SetSubgroupMeans(true);
         }},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Name);
        const TOverlay o = DrawOverlay([&](TDRVHistChart &chart) {
            RoseWithStats(chart);
            chart.SetStatsOverlay(soMean);
            chart.SetPlotCritical(true);
            chart.SetCriticalP(0.05);
            c.Setup(chart);
        });
        // The second check guards the first. If the overlay were missing altogether there would be
        // no ellipse either, so some line must still be there.
        EXPECT_TRUE(o.Of(TDrawOp::Ellipse).empty());
        EXPECT_FALSE(o.Of(TDrawOp::Line).empty());
    }
}

// A sample too small for the level has a critical length above 1: its circle
// would lie beyond the outer ring, over the labels and cut by the picture's
// edge. It is not drawn, and the chart's notes say why.
TEST(HistOverlay, CriticalCircleOfATooSmallSampleIsANoteNotACircle)
{
    // The same setup with three sample sizes: exactly one of circle and note is expected for each.
    struct TCase
    {
        int n;
        bool Circle;
    };
    // Critical lengths at p = 0.05 (tests/oracle/hist_overlay_geometry.py,
    // first order): n 1 gives 1.5, n 2 gives 1.145, n 10 gives 0.5405.
    const TCase cases[] = {{1, false}, {2, false}, {10, true}};
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.n);
        const TOverlay o = DrawOverlay([&](TDRVHistChart &chart) {
            RoseWithStats(chart);
            chart.SetStatsOverlay(soMean);
            chart.SetPlotCritical(true);
            chart.SetCaseCount(c.n);
            chart.SetCriticalP(0.05);
        });
        // Compared as a whole string, so the sample size and the way p is written are part of what
        // is tested.
        const QString note = QStringLiteral("n = %1 is too small for a Rayleigh critical circle at p = 0.05").arg(c.n);
        EXPECT_EQ(o.Of(TDrawOp::Ellipse).size(), c.Circle ? 1u : 0u);
        EXPECT_EQ(o.HasText(note), !c.Circle);
        // The second point of an ellipse record is its lower right corner, so its x distance from
        // the centre is the radius. For the small samples the loop has nothing to visit.
        for (const TOverlayShape *e : o.Of(TDrawOp::Ellipse))
            EXPECT_LE(e->Points[1].x() - o.Centre.x(), o.R);
    }
}

// Means far outside the circle (a subgroup's statistics are not checked by a
// setter) stay on integer coordinates: a linear histogram must not convert
// them to int as they stand, which is undefined.
TEST(HistOverlay, LinearStatisticsLinesStayWithinTheIntegers)
{
    // The subgroup's mean and half-widths and the grand mean are all set to magnitudes of 1e300,
    // so the mean lines and the interval lines both meet values no int can hold.
    const TOverlay o = DrawOverlay([](TDRVHistChart &chart) {
        RoseWithStats(chart, htLin);
        chart.SubStats().Add(std::make_unique<TSubStats>(TEllipseAxes{}, -1e300, 1e300, 1e300, 0.6, 0.6L, 0.6L,
                                                         99.0L, QStringLiteral("A"), false));
        chart.SubStats().GrandMeanAngle = 1e300;
        chart.SetSubgroupMeans(true);
        chart.SetStatsOverlay(soMean95);
    });
    // Needed so that the loop below does not pass simply because nothing was drawn.
    ASSERT_FALSE(o.Of(TDrawOp::Line).empty());
    for (const TOverlayShape &s : o.Shapes)
        for (const QPoint &p : s.Points) {
            // The coordinate is widened before std::abs, since the absolute value of the smallest
            // int does not fit into an int. The bound leaves room for lines off the picture while
            // staying far from the limits of int.
            EXPECT_LE(std::abs(qint64(p.x())), qint64(20000000));
            EXPECT_LE(std::abs(qint64(p.y())), qint64(20000000));
        }
}

// Covers how an interval in data degrees becomes drawing angles: doubling, the place of zero, the
// direction of turning, and the second arc of axial data.
TEST(HistOverlay, ConfidenceArcsSpanTheIntervalOnTheDrawnCircle)
{
    // Start and end drawing angles of each arc from
    // tests/oracle/hist_overlay_geometry.py: only 0-180 plotted doubles the
    // directions and so the interval, 99 +- 30 standing at 198 +- 60.
    struct TCase
    {
        const char *Name;
        double Mean;
        double Half;
        TLinHistOpt Option;
        bool Axial;
        TNPlaceType Zero;
        bool Clockwise;
        // Degrees covered on the drawn circle, twice 2 x Half where the directions are doubled.
        double Span;
        // Start and end of each arc in the order recorded, clockwise from the top whichever way
        // the chart itself turns.
        std::vector<std::pair<double, double>> Arcs;
    };
    // The third case in steps: 99 +- 30 is 69 to 129, doubled 138 to 258. With zero at the right
    // (drawing angle 90) and turning anticlockwise, the ends are 90 - 138 = -48, or 312, and 90 -
    // 258 = -168, or 192, so the clockwise arc runs from 192 to 312. The last case works alike
    // from 180: 325 lands on 215 and 375 on 165.
    const TCase cases[] = {
        {"full-clockwise-top", 99, 30, lhoNorm, false, nptTop, true, 60, {{69, 129}}},
        {"half-clockwise-top", 99, 30, lhoHalf, true, nptTop, true, 120, {{138, 258}}},
        {"half-anticlockwise-right", 99, 30, lhoHalf, true, nptRight, false, 120, {{192, 312}}},
        {"axial-full-clockwise-top", 99, 30, lhoNorm, true, nptTop, true, 60, {{69, 129}, {249, 309}}},
        {"full-anticlockwise-bottom", 350, 25, lhoNorm, false, nptBottom, false, 50, {{165, 215}}},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Name);
        const TOverlay o = DrawOverlay([&](TDRVHistChart &chart) {
            chart.SetAxial(c.Axial);
            chart.SetLinHistOpt(c.Option);
            chart.SetNPlacement(c.Zero);
            chart.SetClockwise(c.Clockwise);
            RoseWithStats(chart);
            chart.SetMean(c.Mean);
            chart.SetConfInt95(c.Half);
            chart.SetStatsOverlay(soMean95);
        });
        const auto arcs = o.Of(TDrawOp::Polyline);
        ASSERT_EQ(arcs.size(), c.Arcs.size());
        const auto ticks = Ticks(o);
        // Two ticks close each arc; the mean line starts at the centre and so is not among them.
        ASSERT_EQ(ticks.size(), 2 * c.Arcs.size());
        for (std::size_t i = 0; i < arcs.size(); ++i) {
            const auto &pts = arcs[i]->Points;
            // A point per degree and the end point.
            EXPECT_EQ(int(pts.size()), int(c.Span) + 1);
            EXPECT_LT(AngleGap(AngleFrom(o.Centre, pts.front()), c.Arcs[i].first), AngleTolerance);
            EXPECT_LT(AngleGap(AngleFrom(o.Centre, pts.back()), c.Arcs[i].second), AngleTolerance);
            // The arc lies between the ends of its ticks: with a tick length of 20 it runs at R +
            // 6 while the ticks reach from R + 3 to R + 9.
            for (const QPoint &p : pts)
                EXPECT_NEAR(DistanceFrom(o.Centre, p), o.R + o.TickLen / 3, PixelTolerance);
            EXPECT_EQ(arcs[i]->Pen.Color, StatsRed);
            EXPECT_EQ(arcs[i]->Mode, R2_COPYPEN);
            // The end ticks stand at both ends, from R + TickLen div 6 to R + 3 (TickLen div 6).
            for (const double end : {c.Arcs[i].first, c.Arcs[i].second}) {
                // Ticks are matched by angle and not by index, so their recording order is free.
                // Exactly one must stand at each end: none means a missing tick, two a duplicate.
                int found = 0;
                for (const TOverlayShape *t : ticks)
                    if (AngleGap(AngleFrom(o.Centre, t->Points[0]), end) < AngleTolerance) {
                        ++found;
                        EXPECT_NEAR(DistanceFrom(o.Centre, t->Points[0]), o.R + o.TickLen / 6, PixelTolerance);
                        EXPECT_NEAR(DistanceFrom(o.Centre, t->Points[1]), o.R + 3 * (o.TickLen / 6),
                                    PixelTolerance);
                    }
                EXPECT_EQ(found, 1) << "tick at " << end;
            }
        }
    }
}

// Tests both sides of the limit at which an interval would close on itself, and the half-widths
// that carry no interval at all.
TEST(HistOverlay, NoArcsForHalfWidthsThatCannotBeDrawn)
{
    // An interval that could not be computed holds -999: drawn literally, its
    // arc would span (-1998) mod 360 = 162 degrees. From 180 on (on the
    // drawn circle) an interval covers the whole circle.
    struct TCase
    {
        const char *Name;
        TStatsOverlay Overlay;
        double Ci95;
        double Ci99;
        TLinHistOpt Option;
        int ArcPoints; // 0: no arcs
    };
    // The expected number of points is twice the drawn half-width plus one. 179 gives 2 x 179 + 1
    // = 359; on the doubled circle 89 becomes 178 and gives 357, while 95 becomes 190, past the
    // limit, and draws nothing. In the last case a valid 95% half-width is still ignored because
    // the 99% one is negative.
    const TCase cases[] = {
        {"95% of 179 draws", soMean95, 179, 40, lhoNorm, 359},
        {"95% of 180", soMean95, 180, 40, lhoNorm, 0},
        {"95% not computed", soMean95, NotComputedValue, 40, lhoNorm, 0},
        {"99% not computed", soMean99, 30, NotComputedValue, lhoNorm, 0},
        {"95% of 95 on the doubled circle", soMean95, 95, 40, lhoHalf, 0},
        {"95% of 89 on the doubled circle", soMean95, 89, 40, lhoHalf, 357},
        {"99% of -1: no intervals at all", soMean95, 30, -1, lhoNorm, 0},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Name);
        const TOverlay o = DrawOverlay([&](TDRVHistChart &chart) {
            // Axial data on the half option is what doubles the directions; the other cases keep
            // the plain full circle.
            chart.SetAxial(c.Option == lhoHalf);
            chart.SetLinHistOpt(c.Option);
            RoseWithStats(chart);
            chart.SetConfInt95(c.Ci95);
            chart.SetConfInt99(c.Ci99);
            chart.SetStatsOverlay(c.Overlay);
        });
        const auto arcs = o.Of(TDrawOp::Polyline);
        // The ticks belong to the arc and must vanish with it; a pair of ticks alone would suggest
        // an interval that was never computed.
        if (c.ArcPoints == 0) {
            EXPECT_TRUE(arcs.empty());
            EXPECT_TRUE(Ticks(o).empty());
        } else {
            ASSERT_EQ(arcs.size(), 1u);
            EXPECT_EQ(int(arcs[0]->Points.size()), c.ArcPoints);
        }
        // The mean line is drawn all the same.
        EXPECT_EQ(InColour(o.Of(TDrawOp::Line), StatsRed).size(), 1u + (c.ArcPoints ? 2 : 0));
    }
}

// An unreliable interval changes the colour of the arc and its ticks only, and the mean line keeps
// the normal statistics colour.
TEST(HistOverlay, LowConcentrationArcsInTheInaccurateColour)
{
    for (const bool tooSmall : {false, true}) {
        SCOPED_TRACE(tooSmall);
        const TOverlay o = DrawOverlay([&](TDRVHistChart &chart) {
            RoseWithStats(chart);
            chart.SetKappaTooSmall(tooSmall);
            chart.SetStatsOverlay(soMean99);
        });
        const auto arcs = o.Of(TDrawOp::Polyline);
        ASSERT_EQ(arcs.size(), 1u);
        EXPECT_EQ(arcs[0]->Pen.Color, tooSmall ? InaccurateGreen : StatsRed);
        // 99 +- 40.
        EXPECT_EQ(arcs[0]->Points.size(), 81u);
        // Counts lines in the colour the arc should have. Green finds the two end ticks; red finds
        // those two and the mean line, hence three.
        EXPECT_EQ(InColour(o.Of(TDrawOp::Line), tooSmall ? InaccurateGreen : StatsRed).size(), tooSmall ? 2u : 3u);
    }
}

TEST(HistOverlay, AxialMeanLinesPointBothWaysOnTheFullCircle)
{
    struct TCase
    {
        const char *Name;
        TLinHistOpt Option;
        // Expected drawing angles in recording order: the data direction first, then the opposite
        // one.
        std::vector<double> Angles;
    };
    const TCase cases[] = {
        {"full circle: two opposite lines", lhoNorm, {99, 279}},
        {"only 0-180: one line at the doubled direction", lhoHalf, {198}},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Name);
        const TOverlay o = DrawOverlay([&](TDRVHistChart &chart) {
            chart.SetAxial(true);
            chart.SetLinHistOpt(c.Option);
            RoseWithStats(chart);
            chart.SetStatsOverlay(soMean);
        });
        const auto lines = o.Of(TDrawOp::Line);
        ASSERT_EQ(lines.size(), c.Angles.size());
        for (std::size_t i = 0; i < lines.size(); ++i) {
            // The charts here have no basal circle, so the lines must start exactly at the centre,
            // not merely near it.
            EXPECT_EQ(lines[i]->Points[0], o.Centre);
            EXPECT_LT(AngleGap(AngleFrom(o.Centre, lines[i]->Points[1]), c.Angles[i]), AngleTolerance);
        }
    }
}

// Steps through the overlay kinds as integers, from soMean to soEllipse, so a kind inserted
// between the two is tested as well. Not a single shape may be added: -999 taken as an angle would
// point at 81 degrees and look like a real mean.
TEST(HistOverlay, SampleWithoutAMeanDrawsNoDirection)
{
    // R = 0 leaves the mean at -999 (and the weighted mean with it).
    for (int overlay = soMean; overlay <= soEllipse; ++overlay) {
        SCOPED_TRACE(overlay);
        const TOverlay o = DrawOverlay([&](TDRVHistChart &chart) {
            RoseWithStats(chart);
            chart.SetMean(NotComputedValue);
            chart.SetWeightedMean(NotComputedValue);
            chart.SetVectorLength(0);
            chart.SetConfInt95(NotComputedValue);
            chart.SetConfInt99(NotComputedValue);
            chart.SetStatsOverlay(TStatsOverlay(overlay));
        });
        EXPECT_TRUE(o.Shapes.empty());
    }
}

namespace {

// Three subgroups, the second without a mean, and their grand mean at 330.
void WithSubgroups(TDRVHistChart &chart, TStatsOverlay overlay)
{
    // The sample's own statistics remain set but give way to the subgroups once SetSubgroupMeans
    // is on. The tests below depend on the order in which the three groups are added.
    RoseWithStats(chart);
    TSubStatsList &list = chart.SubStats();
    // Mean 40 with half-widths 20 and 25. The 0.7L is the share of R that the weighted vector must
    // reach in the test of the weighted grand mean.
    list.Add(std::make_unique<TSubStats>(TEllipseAxes{}, 40, 20, 25, 0.8, 0.7L, 7.0L, 40.0L,
                                         QStringLiteral("Spring"), false));
    list.Add(std::make_unique<TSubStats>(TEllipseAxes{}, NotComputedValue, NotComputedValue, NotComputedValue, 0,
                                         0.0L, 0.0L, NotComputedValue, QStringLiteral("Summer"), false));
    // A mean whose interval could not be computed.
    list.Add(std::make_unique<TSubStats>(TEllipseAxes{}, 260, NotComputedValue, NotComputedValue, 1, 1.0L, 10.0L,
                                         260.0L, QStringLiteral("Autumn"), false));
    // The grand mean is set directly on the list and not derived from the groups, so tests can
    // expect exactly 330 degrees and half the radius.
    list.GrandMeanAngle = 330;
    list.GrandR = 0.5;
    chart.SetSubgroupMeans(true);
    chart.SetStatsPenWidth(2);
    chart.SetStatsOverlay(overlay);
}

} // namespace

TEST(HistOverlay, SubgroupMeansAndTheirGrandMean)
{
    const TOverlay o = DrawOverlay([](TDRVHistChart &chart) { WithSubgroups(chart, soMean95); });
    const auto lines = o.Of(TDrawOp::Line);
    // Lines from the centre are means; the remaining Line records are interval ticks outside the
    // circle. Filtering by start point keeps the two apart although they may share colour and
    // width.
    std::vector<const TOverlayShape *> means;
    for (const TOverlayShape *l : lines)
        if (l->Points[0] == o.Centre)
            means.push_back(l);
    // Spring, Autumn, then the grand mean; Summer has no mean.
    ASSERT_EQ(means.size(), 3u);
    // From here on the indices rely on the groups being drawn in the order they were added, with
    // the grand mean last.
    EXPECT_LT(AngleGap(AngleFrom(o.Centre, means[0]->Points[1]), 40), AngleTolerance);
    EXPECT_LT(AngleGap(AngleFrom(o.Centre, means[1]->Points[1]), 260), AngleTolerance);
    EXPECT_LT(AngleGap(AngleFrom(o.Centre, means[2]->Points[1]), 330), AngleTolerance);
    EXPECT_EQ(means[0]->Pen.Width, 2);
    EXPECT_EQ(means[1]->Pen.Width, 2);
    // The grand mean is drawn with twice the pen width.
    EXPECT_EQ(means[2]->Pen.Width, 4);
    EXPECT_EQ(means[2]->Pen.Color, StatsRed);

    // Arcs: Spring's 40 +- 20; Autumn's interval is -999 and draws none; the
    // grand mean's half-width 0 leaves two ticks at the mean.
    const auto arcs = o.Of(TDrawOp::Polyline);
    // Only Spring has an arc: 2 x 20 degrees and the end point make 41 points, starting at 40 - 20
    // = 20.
    ASSERT_EQ(arcs.size(), 1u);
    EXPECT_EQ(arcs[0]->Points.size(), 41u);
    EXPECT_LT(AngleGap(AngleFrom(o.Centre, arcs[0]->Points.front()), 20), AngleTolerance);
    const auto ticks = Ticks(o);
    // The first two ticks are Spring's. The last two are the grand mean's and fall on each other,
    // because an interval of width 0 has both ends at 330; they share the double pen width of its
    // line.
    ASSERT_EQ(ticks.size(), 4u);
    EXPECT_EQ(ticks[2]->Points, ticks[3]->Points);
    EXPECT_LT(AngleGap(AngleFrom(o.Centre, ticks[2]->Points[0]), 330), AngleTolerance);
    EXPECT_EQ(ticks[2]->Pen.Width, 4);

    // Labels beyond the line ends, the grand mean's too.
    EXPECT_TRUE(o.HasText(QStringLiteral("Spring")));
    EXPECT_TRUE(o.HasText(QStringLiteral("Autumn")));
    EXPECT_TRUE(o.HasText(QStringLiteral("Grand mean")));
    EXPECT_FALSE(o.HasText(QStringLiteral("Summer")));
}

TEST(HistOverlay, WeightedGrandMeanPointsAlongTheGrandMean)
{
    const TOverlay o = DrawOverlay([](TDRVHistChart &chart) { WithSubgroups(chart, soWeightedRVector); });
    const auto heads = o.Of(TDrawOp::Polygon);
    // One arrowhead each for Spring, Autumn and the grand mean. Summer has no direction and adds
    // none, so index 2 is the grand mean.
    ASSERT_EQ(heads.size(), 3u);
    // Spring 0.7 R at 40, Autumn R at 260, the grand mean 0.5 R at 330.
    EXPECT_NEAR(DistanceFrom(o.Centre, heads[0]->Points[0]), 0.7 * o.R, PixelTolerance);
    EXPECT_NEAR(DistanceFrom(o.Centre, heads[2]->Points[0]), 0.5 * o.R, PixelTolerance);
    EXPECT_LT(AngleGap(AngleFrom(o.Centre, heads[2]->Points[0]), 330), AngleTolerance);
}

// R2_NOT inverts whatever is already on the canvas, so a line stays visible over bars of its own
// colour, where copying the pen would make it disappear.
TEST(HistOverlay, LinesInTheFirstSeriesColourInvert)
{
    struct TCase
    {
        const char *Name;
        TColor Stats;
        bool Mono;
        TRop2 Mode;
        // The pen colour expected in the record. It still matters for R2_NOT, because an output
        // without raster operations has to choose a colour from it.
        TColor Pen;
    };
    // The first series colour is 0xFF0000.
    const TCase cases[] = {
        {"colour of the bars", 0xFF0000, false, R2_NOT, 0xFF0000},
        {"another colour", StatsRed, false, R2_COPYPEN, StatsRed},
        {"monochrome", StatsRed, true, R2_NOT, clBlack},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Name);
        const TOverlay o = DrawOverlay([&](TDRVHistChart &chart) {
            RoseWithStats(chart);
            chart.SetStatsLinesColor(c.Stats);
            chart.SetPatternedBars(c.Mono);
            chart.SetStatsOverlay(soMean95);
        });
        const auto lines = o.Of(TDrawOp::Line);
        // The mean line comes first, followed by the two ticks of the interval. Only the mean line
        // crosses the bars, so it is the one whose mode is checked.
        ASSERT_EQ(lines.size(), 3u);
        EXPECT_EQ(lines[0]->Mode, c.Mode);
        EXPECT_EQ(lines[0]->Pen.Color, c.Pen);
        // The arcs are copied in their colour.
        EXPECT_EQ(o.Of(TDrawOp::Polyline)[0]->Mode, R2_COPYPEN);
    }
}

// Two of the five directions, 200 and 210, lie beyond the half circle. For ordinary directions
// they cannot be shown, so a mean of the full sample would mislead and the warning takes its
// place. The same numbers as axial data still get their mean line.
TEST(HistOverlay, HalfCircleWithDataBeyondShowsTheWarningInstead)
{
    for (const bool axial : {false, true}) {
        SCOPED_TRACE(axial);
        const TOverlay o = DrawOverlay([&](TDRVHistChart &chart) {
            chart.SetAxial(axial);
            chart.SetLinHistOpt(lhoHalf);
            // The sample is filled in directly because the values in RoseWithStats all lie below
            // 180 and would never raise the warning.
            FillHistChart(chart, htRose, {20, 30, 40, 200, 210});
            chart.SetStatsLinesColor(StatsRed);
            chart.SetMean(30);
            chart.SetVectorLength(0.5);
            chart.SetStatsOverlay(soMean);
        });
        const QString warning = QStringLiteral("Warning - data over 180\u00B0 have been ignored; graph could be misleading.");
        // Axial data are plotted over 0-180 whole.
        EXPECT_EQ(o.HasText(warning), !axial);
        EXPECT_EQ(o.Of(TDrawOp::Line).size(), axial ? 1u : 0u);
        if (!axial) {
            // Points into o.Texts, so it is valid while o is in scope. If the text is absent it
            // stays null and the assertion ends the test before it is used.
            const TListText *t = nullptr;
            for (const TListText &x : o.Texts)
                if (x.Text == warning)
                    t = &x;
            ASSERT_NE(t, nullptr);
            // Three text heights above the bottom.
            EXPECT_EQ(t->At.x(), 10);
            // The text height is not known here, only that the distance from the bottom is three
            // times a whole number. With a height of 14 the text stands at 600 - 42 = 558; the
            // bounds below accept heights between 8 and 30 pixels.
            EXPECT_EQ((600 - t->At.y()) % 3, 0);
            EXPECT_GT(600 - t->At.y(), 3 * 8);
            EXPECT_LT(600 - t->At.y(), 3 * 30);
        }
    }
}

TEST(HistOverlay, LinearHistogramsShowVerticalLines)
{
    struct TCase
    {
        const char *Name;
        TLinHistOpt Option;
        // Length of the axis in degrees; an angle a stands at a / K of the plot width.
        double K;
        double Ci95;
        bool Intervals;
    };
    const TCase cases[] = {
        {"0-360", lhoNorm, 360, 30, true},
        {"0-180", lhoHalf, 180, 30, true},
        {"0-720", lhoDouble, 720, 30, true},
        {"interval not computed", lhoNorm, 360, NotComputedValue, false},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Name);
        // TOverlay has no plot edges, so a second chart with the same axis and sample supplies
        // them. It leaves out the overlay, which works as long as an overlay does not change the
        // plot area.
        TDRVHistChart probe;
        int left = 0, width = 0, top = 0, bottom = 0;
        const TOverlay o = DrawOverlay([&](TDRVHistChart &chart) {
            chart.SetAxial(c.Option == lhoHalf);
            chart.SetLinHistOpt(c.Option);
            RoseWithStats(chart, htLin);
            chart.SetConfInt95(c.Ci95);
            chart.SetStatsOverlay(soMean95);
        });
        {
            probe.SetAxial(c.Option == lhoHalf);
            probe.SetLinHistOpt(c.Option);
            RoseWithStats(probe, htLin);
            probe.SetControlSize(600, 600);
            probe.SetDrawEnabled(true);
            left = probe.PlotLeft();
            width = probe.PlotWidth();
            top = probe.PlotTop();
            bottom = probe.PlotBottom();
        }
        const auto lines = o.Of(TDrawOp::Line);
        // The doubled axis shows each direction twice, at both turns.
        const std::size_t turns = c.Option == lhoDouble ? 2 : 1;
        // Lines are recorded kind by kind: the mean at each turn, then the upper limit at each
        // turn, then the lower. That is why the upper limit is found at index turns and the lower
        // at 2 * turns.
        ASSERT_EQ(lines.size(), (c.Intervals ? 3 : 1) * turns);
        // Positions are cut to whole pixels, not rounded: on a plot 500 wide, 99 / 360 x 500 =
        // 137.5 gives 137. The expected value has to cut in the same way to match exactly.
        const int x = left + int(99 / c.K * width);
        EXPECT_EQ(lines[0]->Points[0], QPoint(x, bottom));
        EXPECT_EQ(lines[0]->Points[1], QPoint(x, top));
        EXPECT_EQ(lines[0]->Pen.Color, StatsRed);
        if (turns == 2) {
            // The second turn stands at 459 of 720 degrees, calculated afresh from the angle.
            // Adding half the width to the first position could be a pixel off.
            EXPECT_EQ(lines[1]->Points[0].x(), left + int((99 + 360) / c.K * width));
        }
        if (c.Intervals) {
            EXPECT_EQ(lines[turns]->Points[0].x(), left + int((99 + 30) / c.K * width));
            EXPECT_EQ(lines[2 * turns]->Points[0].x(), left + int((99 - 30) / c.K * width));
            // The limits are dashed and one pixel wide, which also lets the next test separate
            // them from mean lines.
            EXPECT_EQ(lines[turns]->Pen.Style, psDash);
            EXPECT_EQ(lines[turns]->Pen.Width, 1);
        }
    }
}

// The axis repeats the circle: a line that would fall left of 0 or right of
// the axis's end stands where the axis shows its direction, inside the plot.
TEST(HistOverlay, LinearLinesWrapIntoTheAxis)
{
    struct TCase
    {
        const char *Name;
        TLinHistOpt Option;
        bool Axial;
        double Mean;
        double Ci95;
        // Angles on the axis, not data directions: they may exceed 360 on the doubled axis, and
        // one direction may be listed twice.
        std::vector<double> MeanAt;
        std::vector<double> IntervalAt;
    };
    // Further cases in numbers: 350 + 25 = 375 returns as 15. On the half axis the period is 180,
    // so 170 + 20 = 190 returns as 10. Axial data on a full axis repeat everything 180 further on,
    // 99 also at 279. A mean at exactly 0 belongs to both ends of the axis and gets a line at
    // each.
    const TCase cases[] = {
        // The "Wind and ozone" sample: 16.7 +- 31.9 puts the lower line at -15.2.
        {"lower line wraps", lhoNorm, false, 16.7, 31.9, {16.7}, {48.6, 344.8}},
        {"upper line wraps", lhoNorm, false, 350, 25, {350}, {15, 325}},
        {"doubled axis shows both turns", lhoDouble, false, 16.7, 31.9, {16.7, 376.7},
         {48.6, 344.8, 408.6, 704.8}},
        {"axial lines at both ends", lhoNorm, true, 99, 30, {99, 279}, {69, 129, 249, 309}},
        {"half axis wraps by half a turn", lhoHalf, true, 170, 20, {170}, {10, 150}},
        {"mean at 0 on both edges", lhoNorm, false, 0, NotComputedValue, {0, 360}, {}},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Name);
        // One setup serves both DrawOverlay and the probe, so the edges read from the probe belong
        // to the same layout as the lines.
        auto setup = [&](TDRVHistChart &chart) {
            chart.SetAxial(c.Axial);
            chart.SetLinHistOpt(c.Option);
            RoseWithStats(chart, htLin);
            chart.SetMean(c.Mean);
            chart.SetConfInt95(c.Ci95);
            chart.SetStatsOverlay(soMean95);
        };
        const TOverlay o = DrawOverlay(setup);
        TDRVHistChart probe;
        setup(probe);
        probe.SetControlSize(600, 600);
        probe.SetDrawEnabled(true);
        const double K = c.Option == lhoHalf ? 180 : c.Option == lhoDouble ? 720 : 360;
        // Turns axis angles into pixel columns with the chart's own truncation. Both sides are
        // sorted before comparison, so the test fixes where lines stand and how many there are,
        // but not the order in which they are drawn.
        auto expected = [&](const std::vector<double> &angles) {
            std::vector<int> xs;
            for (const double a : angles)
                xs.push_back(probe.PlotLeft() + int(a / K * probe.PlotWidth()));
            std::sort(xs.begin(), xs.end());
            return xs;
        };
        // The pen style decides the list a line goes into: dashed lines are interval limits, the
        // others means.
        std::vector<int> means, intervals;
        for (const TOverlayShape *l : o.Of(TDrawOp::Line)) {
            // Both ends share one column, so the line is vertical and its first point is enough
            // for the edge checks and the comparison.
            EXPECT_EQ(l->Points[0].x(), l->Points[1].x());
            EXPECT_GE(l->Points[0].x(), probe.PlotLeft());
            EXPECT_LE(l->Points[0].x(), probe.PlotRight());
            (l->Pen.Style == psDash ? intervals : means).push_back(l->Points[0].x());
        }
        std::sort(means.begin(), means.end());
        std::sort(intervals.begin(), intervals.end());
        EXPECT_EQ(means, expected(c.MeanAt));
        EXPECT_EQ(intervals, expected(c.IntervalAt));
    }
}

TEST(HistOverlay, LinearSubgroupMeansAreLabelledAtAnAngle)
{
    int left = 0, width = 0, top = 0;
    const TOverlay o = DrawOverlay([&](TDRVHistChart &chart) {
        // The helper fills the chart as a rose; the type is changed afterwards and the frequencies
        // are computed again for the linear kind.
        WithSubgroups(chart, soMean95);
        chart.SetHistType(htLin);
        chart.ComputeFrequencies();
    });
    {
        // Supplies the plot edges from a linear chart of the same sample and size; the subgroups
        // are not needed for that.
        TDRVHistChart probe;
        RoseWithStats(probe, htLin);
        probe.SetControlSize(600, 600);
        probe.SetDrawEnabled(true);
        left = probe.PlotLeft();
        width = probe.PlotWidth();
        top = probe.PlotTop();
    }
    // y grows downwards, so 1.75 x top lies below the plot's upper edge: with top at 40 the lines
    // stop at 70, which leaves room for the slanted labels above them.
    const int labelTop = int(std::nearbyint(1.75 * top));
    const auto lines = o.Of(TDrawOp::Line);
    // Spring, Autumn, the grand mean, then Spring's interval (Autumn's is -999).
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0]->Points[1], QPoint(left + int(40.0 / 360 * width), labelTop));
    EXPECT_EQ(lines[2]->Points[1], QPoint(left + int(330.0 / 360 * width), labelTop));
    // The limit is the mean's column plus the half-width's columns, each cut to whole pixels
    // separately. On a plot 500 wide that is 55 + 27 = 82, while cutting 60 / 360 x 500 once would
    // give 83.
    EXPECT_EQ(lines[3]->Points[0].x(), left + int(40.0 / 360 * width) + int(20.0 / 360 * width));
    for (const char *name : {"Spring", "Autumn", "Grand mean"}) {
        SCOPED_TRACE(name);
        const TListText *t = nullptr;
        for (const TListText &x : o.Texts)
            if (x.Text == QLatin1String(name))
                t = &x;
        ASSERT_NE(t, nullptr);
        // Escapement counts tenths of a degree, so 450 is a slope of 45 degrees. Together with the
        // left and bottom alignment, the text rises to the right from the top of its line.
        EXPECT_EQ(t->Font.Escapement, 450);
        EXPECT_EQ(t->Align, std::uint32_t(taLeft | taBottom));
        EXPECT_EQ(t->At.y(), labelTop);
    }
    EXPECT_FALSE(o.HasText(QStringLiteral("Summer")));
}

TEST(HistOverlay, DeviationEllipseAboutTheWeightedMean)
{
    // A circular-linear scatter of lengths 0..10; the weighted mean of length
    // 5 at 60 degrees with half-axes 2 and 1 (data units).
    struct TCase
    {
        const char *Name;
        TLinHistOpt Option;
        // Drawing angle of the weighted mean. On the half option the data direction 60 is doubled
        // to 120.
        double Direction; // on the circle
    };
    const TCase cases[] = {
        {"full circle: not turned", lhoNorm, 60},
        {"only 0-180: turned by 90", lhoHalf, 120},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Name);
        double yMin = 0, yMax = 0;
        // Used for the overlay and again for the probe that reads the scale, which must come from
        // the same data to convert lengths to pixels correctly.
        auto setup = [&](TDRVHistChart &chart) {
            chart.SetFormats(PinnedFormats::English());
            chart.SetHistType(htCircLinScatter);
            chart.SetLinHistOpt(c.Option);
            chart.SetAxial(c.Option == lhoHalf);
            const std::vector<double> angles = {30, 50, 60, 70, 90, 120};
            const std::vector<double> lengths = {2, 4, 6, 5, 10, 3};
            chart.SetData(angles, lengths, {}, {}, nullptr, 6, -1);
            // The scatter is given its angle and length pairs here, before the scale is computed;
            // nothing in this setup goes through FillHistChart.
            chart.FreqTable() = {angles, lengths};
            chart.ComputeFrequencyScale(6, false, true, false);
            chart.SetStatsLinesColor(StatsRed);
            chart.SetWeightedMean(60);
            chart.SetWeightedR(5);
            chart.SetEllipse(TEllipseAxes{2, 1});
            chart.SetStatsOverlay(soEllipse);
        };
        const TOverlay o = DrawOverlay(setup);
        {
            TDRVHistChart probe;
            setup(probe);
            probe.SetControlSize(600, 600);
            probe.SetDrawEnabled(true);
            // The value range of the radial axis decides where a length lands, and TOverlay does
            // not hold it.
            yMin = probe.YMin();
            yMax = probe.YMax();
        }
        // Converts a length in data units to pixels from the centre. On a scale of 0 to 10 with R
        // = 200, the length 5 is at 100 and the half-axis 2 becomes 40.
        auto L = [&](double v) { return (v - yMin) * o.R / (yMax - yMin); };
        const double a = c.Direction * std::numbers::pi / 180;
        // Sine goes to x and cosine to y because angles start at the top; y is subtracted as it
        // grows downwards. A length of 100 pixels at 60 degrees gives 87 to the right and 50 up.
        const QPoint P = o.Centre + QPoint(int(std::nearbyint(L(5) * std::sin(a))),
                                           -int(std::nearbyint(L(5) * std::cos(a))));
        // The symbol, then the ellipse with a clear brush.
        ASSERT_GE(o.Shapes.size(), 2u);
        // Taken from the end and not by index, as the symbol before it may consist of more than
        // one shape.
        const TOverlayShape &ellipse = o.Shapes.back();
        EXPECT_EQ(ellipse.Brush.Style, bsClear);
        EXPECT_EQ(ellipse.Pen.Style, psSolid);
        const int lx = int(std::nearbyint(L(2)));
        const int ly = int(std::nearbyint(L(1)));
        if (c.Option == lhoNorm) {
            ASSERT_EQ(ellipse.Op, TDrawOp::Ellipse);
            EXPECT_EQ(ellipse.Points[0], P - QPoint(lx, ly));
            EXPECT_EQ(ellipse.Points[1], P + QPoint(lx, ly));
        } else {
            // Turned by 90 degrees: the long axis upright.
            ASSERT_EQ(ellipse.Op, TDrawOp::BezierPath);
            // The turned ellipse is a path of curves, so it is judged by its bounding box. The
            // starting values are reversed extremes that the first point replaces. Control points
            // are included; where curves meet at the ends of the axes, these lie on the tangents
            // there and do not widen the box.
            int minX = INT_MAX, maxX = INT_MIN, minY = INT_MAX, maxY = INT_MIN;
            for (const QPoint &p : ellipse.Points) {
                minX = std::min(minX, p.x());
                maxX = std::max(maxX, p.x());
                minY = std::min(minY, p.y());
                maxY = std::max(maxY, p.y());
            }
            // Width and height have changed places compared with the unturned case. The tolerances
            // allow for rounding on both sides of the box.
            EXPECT_NEAR(maxX - minX, 2 * ly, 2);
            EXPECT_NEAR(maxY - minY, 2 * lx, 2);
            EXPECT_NEAR((minX + maxX) / 2.0, P.x(), 1.5);
            EXPECT_NEAR((minY + maxY) / 2.0, P.y(), 1.5);
        }
    }
}

// ---------------------------------------------------------------- pixels and pictures

namespace {

// Swaps the byte order: 0xFF0000 has its low byte, red, at 0 and its high byte, blue, at 255, so
// it becomes plain blue. The mask removes alpha, and pixels compared with the result must be
// masked in the same way.
QRgb RgbOf(TColor c)
{
    return qRgb(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF) & RGB_MASK;
}

bool HaveTool(const char *name)
{
    // findExecutable searches the PATH and returns an empty string when the program is not there.
    return !QStandardPaths::findExecutable(QLatin1String(name)).isEmpty();
}


// A rose whose bars and statistics lines share the first series colour.
void SameColourRose(TDRVHistChart &chart)
{
    RoseWithStats(chart);
    // Has to come after RoseWithStats, which sets the lines to red. The equal colours are what
    // makes the chart draw its mean line inverting.
    chart.SetStatsLinesColor(chart.PlotColor());
    chart.SetStatsPenWidth(2);
    chart.SetStatsOverlay(soMean);
}

// Pixels of colour `near` (each channel within 60) in the image.
int CountNear(const QImage &image, QRgb near)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            // The whole && expression is evaluated first and adds 1 or 0. The margin of 60 per
            // channel admits the blended pixels along smoothed edges.
            n += std::abs(qRed(p) - qRed(near)) < 60 && std::abs(qGreen(p) - qGreen(near)) < 60
                 && std::abs(qBlue(p) - qBlue(near)) < 60;
        }
    return n;
}

// Summary statistics of a sample, enough for pictures: the mean direction
// and mean vector length of the angles (degrees).
void MeanOf(const std::vector<double> &angles, double &mean, double &r)
{
    // Averages unit vectors, since averaging the angles themselves fails across north. For 330 and
    // 350 the vector average has length 0.985 and atan2 answers -20, which the last step turns
    // into 340. The sample must not be empty, because dividing by its size would leave no number.
    double c = 0, s = 0;
    for (const double a : angles) {
        c += std::cos(a * std::numbers::pi / 180);
        s += std::sin(a * std::numbers::pi / 180);
    }
    c /= double(angles.size());
    s /= double(angles.size());
    r = std::hypot(c, s);
    mean = std::atan2(s, c) * 180 / std::numbers::pi;
    if (mean < 0)
        mean += 360;
}

// A chart as the graphs window builds one from the seeded sample: the rose
// (or, for the ellipse, a circular-linear scatter) with its statistics and,
// with Groups, the three clusters' statistics and their grand mean.
void PictureChart(TDRVHistChart &chart, TStatsOverlay overlay, bool groups, THistType kind = htRose)
{
    // Sample, colours and statistics are fixed, so the pictures can be compared from run to run.
    // The half-widths and the ellipse are chosen values, not computed from the sample; only the
    // mean and the vector length are.
    std::vector<double> x;
    std::vector<std::int32_t> g;
    SeededSample(240, x, g);
    const QStringList names = {QStringLiteral("Spring"), QStringLiteral("Summer"), QStringLiteral("Autumn")};
    chart.SetTitle(QStringLiteral("Wind directions"));
    chart.SetGridBackgroundColor(0xF4F4F4);
    chart.SetDrawGrid(true);
    chart.SetYAutoDivisions(true);
    chart.SetDegreeSign(true);
    chart.SetArrowSize(3);
    chart.SetStatsLinesColor(0x0000C0);
    chart.SetStatsPenWidth(2);
    chart.SetInaccurateStatsColor(0x00A000);
    if (kind == htCircLinScatter) {
        chart.SetFormats(PinnedFormats::English());
        chart.SetHistType(kind);
        std::vector<double> angles, lengths;
        std::vector<std::int32_t> groupsOf;
        // Every fourth case is enough for a scatter whose symbols should stay apart. The group
        // numbers are picked in the same step so that the three lists keep matching.
        for (std::size_t i = 0; i < x.size(); i += 4) {
            angles.push_back(x[i]);
            // Gives lengths between 2 and 16 that depend on the direction: at 90 degrees with i =
            // 4 it is 2 + 8 + 4 = 14.
            lengths.push_back(2 + 8 * std::fabs(std::sin(x[i] * std::numbers::pi / 180)) + double(i % 7));
            groupsOf.push_back(g[i]);
        }
        chart.SetData(angles, lengths, {}, groupsOf, &names, int(angles.size()), 3);
        chart.FreqTable() = {angles, lengths};
        chart.ComputeFrequencyScale(int(angles.size()), false, true, false);
        chart.SetSymbolSize(2);
    } else {
        FillHistChart(chart, kind, x);
    }
    chart.SetXLabels({QStringLiteral("0\u00B0"), QStringLiteral("90\u00B0"), QStringLiteral("180\u00B0"),
                      QStringLiteral("270\u00B0")});
    double mean = 0, r = 0;
    MeanOf(x, mean, r);
    chart.SetMean(mean);
    chart.SetVectorLength(r);
    chart.SetConfInt95(18);
    chart.SetConfInt99(24);
    chart.SetWeightedMean(mean);
    chart.SetWeightedRScaled(r);
    // In the scatter this is a length on the radial axis, in the units of the data, so 4 falls
    // within the plotted range; the mean vector length, at most 1, would sit near the centre.
    chart.SetWeightedR(kind == htCircLinScatter ? 4 : r);
    chart.SetEllipse(TEllipseAxes{2.5, 1.2});
    chart.SetCaseCount(int(x.size()));
    chart.SetStatsOverlay(overlay);
    if (!groups)
        return;
    // Sums the unit vectors of the group means, so each group counts once, whatever its number of
    // cases.
    double gc = 0, gs = 0;
    for (int k = 0; k < 3; ++k) {
        std::vector<double> part;
        for (std::size_t i = 0; i < x.size(); ++i)
            if (g[i] == k)
                part.push_back(x[i]);
        double m = 0, rk = 0;
        MeanOf(part, m, rk);
        // Only the direction of the group's mean goes in, not its length rk. The half-widths
        // passed on below grow with the group, 10, 14 and 18 degrees for the 95% interval, which
        // makes the arcs easy to tell apart.
        gc += std::cos(m * std::numbers::pi / 180);
        gs += std::sin(m * std::numbers::pi / 180);
        // The third cluster's interval drawn as not reliable.
        chart.SubStats().Add(std::make_unique<TSubStats>(TEllipseAxes{1.5 + k, 1.0}, m, 10 + 4 * k, 14 + 4 * k, rk,
                                                         static_cast<long double>(rk), static_cast<long double>(4 + k),
                                                         static_cast<long double>(m), names[k], k == 2));
    }
    double grand = std::atan2(gs, gc) * 180 / std::numbers::pi;
    chart.SubStats().GrandMeanAngle = grand < 0 ? grand + 360 : grand;
    // Divided by the number of groups, the length lies between 0 and 1 and is 1 only when all
    // three means agree.
    chart.SubStats().GrandR = std::hypot(gc, gs) / 3;
    chart.SetSubgroupMeans(true);
}

// Leaves the chart sized and enabled, so callers can go on to read its centre and radii or export
// it, as the tests below do.
QImage DrawImage(TDRVHistChart &chart, int width = 500, int height = 420)
{
    chart.SetControlSize(width, height);
    chart.SetDrawEnabled(true);
    return RenderChartImage(chart.List(), chart.BackgroundColor());
}

} // namespace

TEST(HistOverlayPixels, LinesStayVisibleOverBarsOfTheirColourOnAnImage)
{
    TDRVHistChart chart;
    SameColourRose(chart);
    const QImage image = DrawImage(chart, 600, 600);
    SavePictureForReview(image, QStringLiteral("hist-overlay-check-same-colour"));
    const QRgb bar = RgbOf(chart.PlotColor());
    const QPoint c = chart.Centre();
    // Along the mean line (99 degrees) where the bar of 90-100 lies either
    // side of it, the line shows the inverse of the bar (yellow on blue).
    int underBar = 0;
    int hidden = 0;
    // Walks outwards along the mean line, starting at 20 pixels because nearer the centre the bar
    // is too narrow to sample beside the line.
    for (int r = 20; r < chart.OuterRadiusPx(); ++r) {
        auto at = [&](double a) {
            return image.pixel(c.x() + int(std::lround(r * std::sin(a * std::numbers::pi / 180))),
                               c.y() - int(std::lround(r * std::cos(a * std::numbers::pi / 180))))
                   & RGB_MASK;
        };
        // Counts only radii where the bar is really there. Close to the centre the sample at 97.5
        // can fall on the line itself, and beyond the bar's end both samples show something else;
        // such radii are passed over.
        if (at(95) != bar || at(97.5) != bar)
            continue;
        ++underBar;
        hidden += at(99) == bar;
    }
    // Without a minimum of radii inside the bar, the check for hidden pixels would pass on an
    // empty set.
    EXPECT_GT(underBar, 20);
    EXPECT_EQ(hidden, 0);
    EXPECT_GT(CountNear(image, qRgb(255, 255, 0)), 40);
}

TEST(HistOverlayPixels, IntervalsThatCannotBeComputedDrawNothing)
{
    // Both half-widths get the same value, so one lambda serves the 95% and the 99% overlay.
    auto draw = [](TStatsOverlay overlay, double ci) {
        TDRVHistChart chart;
        RoseWithStats(chart);
        chart.SetConfInt95(ci);
        chart.SetConfInt99(ci);
        chart.SetStatsOverlay(overlay);
        return DrawImage(chart);
    };
    const QImage line = draw(soMean, 30);
    for (const TStatsOverlay overlay : {soMean95, soMean99}) {
        SCOPED_TRACE(int(overlay));
        const QImage withArcs = draw(overlay, 30);
        const QImage notComputed = draw(overlay, NotComputedValue);
        // Shows first that a valid interval does alter the picture; otherwise the equality below
        // would prove nothing.
        EXPECT_NE(withArcs, line);
        // Exactly the picture of the mean line alone.
        EXPECT_EQ(notComputed, line);
    }
}

TEST(HistOverlayPixels, LinesStayVisibleOverBarsOfTheirColourOnAPdfPage)
{
    if (!HaveTool("pdftoppm"))
        GTEST_SKIP() << "pdftoppm is not installed";
    TTempFolder folder;
    const QString pdf = folder.filePath(QStringLiteral("overlay.pdf"));
    TDRVHistChart chart;
    SameColourRose(chart);
    chart.SetControlSize(600, 600);
    chart.SetDrawEnabled(true);
    {
        // The writer lives in its own block because the PDF is completed when it is destroyed, and
        // pdftoppm must not read it before that.
        QPdfWriter writer(pdf);
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
        chart.Print(writer, 1, TChartMargins{20, 20, 20, 20});
    }
    // Given without an extension: with -singlefile, pdftoppm adds .png itself and no page number,
    // which is the name opened below.
    const QString base = folder.filePath(QStringLiteral("page"));
    // Without anti-aliasing every pixel has a colour that was drawn.
    const TToolResult r = RunExternalTool(
        QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("100"), QStringLiteral("-aa"),
                                     QStringLiteral("no"), QStringLiteral("-aaVector"), QStringLiteral("no"),
                                     QStringLiteral("-png"), QStringLiteral("-singlefile"), pdf, base});
    ASSERT_EQ(r.ExitCode, 0) << r.Err.toStdString();
    const QImage page(base + QStringLiteral(".png"));
    ASSERT_FALSE(page.isNull());
    SavePictureForReview(page, QStringLiteral("hist-overlay-check-same-colour-pdf"));
    // A PDF has no raster operations: the inverting line is drawn in the
    // complement of its colour, yellow over the blue bars.
    const int bars = CountNear(page, qRgb(0, 0, 255));
    const int line = CountNear(page, qRgb(255, 255, 0));
    EXPECT_GT(bars, 500);
    EXPECT_GT(line, 40);
    // Some of the line stands over the bar: yellow pixels with blue beside them.
    int overBar = 0;
    // Looks two pixels to either side of each yellow pixel, far enough to step off a thin line
    // onto the bar. A blue neighbour on one side is sufficient. The outermost pixels are left out
    // and the neighbours clamped, so x = 1 reads column 0 and not -1.
    for (int y = 1; y < page.height() - 1; ++y)
        for (int x = 1; x < page.width() - 1; ++x) {
            const QRgb p = page.pixel(x, y);
            if (!(qRed(p) > 200 && qGreen(p) > 200 && qBlue(p) < 60))
                continue;
            const QRgb left = page.pixel(x - 2 < 0 ? 0 : x - 2, y);
            const QRgb right = page.pixel(std::min(page.width() - 1, x + 2), y);
            overBar += (qBlue(left) > 200 && qRed(left) < 60) || (qBlue(right) > 200 && qRed(right) < 60);
        }
    EXPECT_GT(overBar, 10);
}

TEST(HistOverlayPictures, EveryOverlayWithAndWithoutSubgroupMeans)
{
    // Indexed by the overlay's numeric value, so the order must follow the enumeration; the empty
    // first entry is never reached, as the loop starts at soMean.
    const char *const names[] = {"", "mean", "mean95", "mean99", "rvector", "wmean", "wrvector", "ellipse"};
    // A missing converter only drops the export in that format; the images are drawn and checked
    // regardless.
    const bool emf = HaveTool("emf2svg-conv");
    const bool wmf = HaveTool("wmf2gd");
    TTempFolder folder;
    const QString fontMap = folder.writeFile(QStringLiteral("Fontmap"), LiberationFontMap);
    // Exports the chart and has an independent program read the file, so a metafile that only this
    // program understands would fail. SaveToFile returns the name that is then passed to the
    // converter.
    auto exportAndOpen = [&](TDRVHistChart &chart, const QString &name) {
        if (emf) {
            const QString file = chart.SaveToFile(folder.filePath(name + QStringLiteral(".emf")), cffEmf);
            const QString svg = folder.filePath(name + QStringLiteral(".svg"));
            const TToolResult r = RunExternalTool(QStringLiteral("emf2svg-conv"),
                                                  {QStringLiteral("-i"), file, QStringLiteral("-o"), svg});
            EXPECT_EQ(r.ExitCode, 0) << r.Err.toStdString();
            // A zero exit code alone does not prove usable output, so the SVG is also parsed; for
            // the WMF the converted PNG is loaded for the same reason.
            EXPECT_TRUE(QSvgRenderer(TTempFolder::readFile(svg)).isValid());
        }
        if (wmf) {
            const QString file = chart.SaveToFile(folder.filePath(name + QStringLiteral(".wmf")), cffWmf);
            const QString png = folder.filePath(name + QStringLiteral("-wmf.png"));
            const TToolResult r = RunExternalTool(
                QStringLiteral("wmf2gd"), {QStringLiteral("--wmf-fontdir=/usr/share/fonts/truetype/liberation"),
                                           QStringLiteral("--wmf-gs-fontmap=") + fontMap, QStringLiteral("-o"), png,
                                           file});
            EXPECT_EQ(r.ExitCode, 0) << r.Err.toStdString();
            const QImage image(png);
            EXPECT_FALSE(image.isNull());
            // Keeps two of the converted pictures. The prefix "hist-overlay-" has 13 characters,
            // so mid(13) turns "hist-overlay-2-mean95-groups" into "2-mean95-groups".
            if (name.endsWith(QLatin1String("mean95-groups")) || name.endsWith(QLatin1String("linear-groups")))
                SavePictureForReview(image, QStringLiteral("hist-overlay-wmf2gd-") + name.mid(13));
        }
    };
    for (int overlay = soMean; overlay <= soEllipse; ++overlay) {
        for (const bool groups : {false, true}) {
            const QString name = QStringLiteral("hist-overlay-%1-%2%3")
                                     .arg(overlay)
                                     .arg(QLatin1String(names[overlay]))
                                     .arg(groups ? QStringLiteral("-groups") : QString());
            SCOPED_TRACE(name.toStdString());
            TDRVHistChart chart;
            // The ellipse needs lengths as well as directions, so that overlay gets the scatter;
            // the others use the rose.
            PictureChart(chart, TStatsOverlay(overlay), groups,
                         overlay == soEllipse ? htCircLinScatter : htRose);
            // The colour sought below, red 0xC0, is the 0x0000C0 that PictureChart sets, with its
            // bytes in QRgb order.
            const QImage image = DrawImage(chart);
            // The statistics colour shows.
            EXPECT_GT(CountNear(image, qRgb(0xC0, 0, 0)), 30);
            SavePictureForReview(image, name);
            exportAndOpen(chart, name);
        }
    }
    // The critical circle, on a rose and on a circular histogram with a basal circle.
    for (const THistType kind : {htRose, htCirc}) {
        TDRVHistChart chart;
        chart.SetCircleDiam(kind == htCirc ? 5 : 0);
        PictureChart(chart, soMean95, false, kind);
        chart.SetPlotCritical(true);
        chart.SetCriticalP(0.05);
        // Replaces the size of the seeded sample set by PictureChart. The critical length shrinks
        // as the sample grows, so ten cases put the circle about halfway out, where it is easy to
        // see.
        chart.SetCaseCount(10);
        const QString name = QStringLiteral("hist-overlay-critical-%1").arg(kind == htRose ? "rose" : "circ");
        SavePictureForReview(DrawImage(chart), name);
        exportAndOpen(chart, name);
    }
    // Only 0-180 plotted for directions that reach past 180: the warning.
    {
        TDRVHistChart chart;
        chart.SetLinHistOpt(lhoHalf);
        PictureChart(chart, soMean95, false);
        SavePictureForReview(DrawImage(chart), QStringLiteral("hist-overlay-half-warning"));
        exportAndOpen(chart, QStringLiteral("hist-overlay-half-warning"));
    }
    // Axial data on the half circle: arcs twice as wide as the interval in degrees.
    {
        TDRVHistChart chart;
        chart.SetAxial(true);
        chart.SetLinHistOpt(lhoHalf);
        // All values lie within 0-180 and the mean of 99 is near their middle. On the doubled
        // circle 99 +- 30 is drawn as 198 +- 60, an arc of 120 degrees.
        FillHistChart(chart, htRose, {80, 85, 90, 95, 96, 99, 100, 102, 104, 110, 115, 118});
        chart.SetTitle(QStringLiteral("Axes, 0-180"));
        chart.SetStatsLinesColor(0x0000C0);
        chart.SetStatsPenWidth(2);
        chart.SetMean(99);
        chart.SetVectorLength(0.9);
        chart.SetConfInt95(30);
        chart.SetConfInt99(40);
        chart.SetStatsOverlay(soMean95);
        SavePictureForReview(DrawImage(chart), QStringLiteral("hist-overlay-half-axial"));
    }
    // A linear histogram with subgroup means and intervals.
    {
        TDRVHistChart chart;
        PictureChart(chart, soMean95, true, htLin);
        // Replaces the four labels PictureChart sets for a circle: a linear axis has two ends and
        // needs a label for 360 too.
        chart.SetXLabels({QStringLiteral("0"), QStringLiteral("90"), QStringLiteral("180"), QStringLiteral("270"),
                          QStringLiteral("360")});
        SavePictureForReview(DrawImage(chart), QStringLiteral("hist-overlay-linear-groups"));
        exportAndOpen(chart, QStringLiteral("hist-overlay-linear-groups"));
    }
}

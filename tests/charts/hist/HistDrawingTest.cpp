/*
 * Checks where the histogram charts put their shapes and texts, for round and linear kinds. A test
 * sets options and data on a TDRVHistChart, has Render size it and switch drawing on, then parses
 * the chart's display list with ReadList into shapes and texts with pixel positions. AngleFrom,
 * DistanceFrom, Wedges and HasCircle turn those positions into angles, radii and counts that can
 * be compared with values worked out by hand. Most expectations rest on a 600 x 400 window, which
 * gives centre (300, 200) and radius 160. Tolerances allow for corners rounded to whole pixels.
 */
#include "ChartListReader.h"
#include "HistTestData.h"
#include "ScriptedUserInterface.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

// The drawing of the histograms, read back from the recorded display list.
namespace {

// The drawing angle (clockwise from the top) of a point seen from the centre.
double AngleFrom(QPoint centre, QPoint p)
{
    // Screen y grows downwards, so centre minus point is the upward offset; with the sideways
    // offset as first argument, 0 is the top and angles grow clockwise. A point 10 px to the right
    // gives atan2(10, 0) = 90 degrees, one 10 px to the left gives -90.
    double a = std::atan2(p.x() - centre.x(), centre.y() - p.y()) * 180 / std::numbers::pi;
    // Points left of the centre come out negative and are moved into 180 to 360: -90 becomes 270.
    return a < 0 ? a + 360 : a;
}

double DistanceFrom(QPoint centre, QPoint p)
{
    return std::hypot(p.x() - centre.x(), p.y() - centre.y());
}

// Wedges: polygons from the centre with a non-zero radius, in drawing order.
std::vector<const TListShape *> Wedges(const TListContents &list, QPoint centre)
{
    std::vector<const TListShape *> found;
    // The size test must come first, since it guards the reads of Points[0] and Points[1]. An
    // empty class has its second point on the centre too and is dropped. The result holds
    // pointers, so callers keep the TListContents in a local variable while they use them.
    for (const TListShape *s : list.ShapesOf(TDrawOp::Polygon))
        if (s->Points.size() >= 3 && s->Points.front() == centre && s->Points[1] != centre)
            found.push_back(s);
    return found;
}

// A circle of radius r about the centre (an ellipse record).
bool HasCircle(const TListContents &list, QPoint c, int r)
{
    // An ellipse is recorded by two opposite corners of its bounding box. Both must match to the
    // pixel; there is no tolerance here.
    for (const TListShape *s : list.ShapesOf(TDrawOp::Ellipse))
        if (s->Points[0] == QPoint(c.x() - r, c.y() - r) && s->Points[1] == QPoint(c.x() + r, c.y() + r))
            return true;
    return false;
}

void Render(TDRVHistChart &chart, int width, int height)
{
    // Data and options have to be in place before this call, because the tests read the display
    // list straight after it.
    chart.SetControlSize(width, height);
    chart.SetDrawEnabled(true);
}

} // namespace

TEST(HistChartLayout, CentreAndRadius)
{
    TDRVHistChart chart;
    FillHistChart(chart, htRose, OracleAngles());
    Render(chart, 600, 400);
    EXPECT_EQ(chart.Centre(), QPoint(300, 200));
    EXPECT_EQ(chart.OuterRadiusPx(), 160);
    EXPECT_TRUE(HasCircle(ReadList(chart.List()), QPoint(300, 200), 160));
    // R pi / 360 = 1.396 rounds to 1, times SymbolSize 2.
    EXPECT_EQ(chart.SymbolPx(), 2);
}

TEST(HistChartLayout, LargeTitleInSmallWindowKeepsThePlotRightSideOut)
{
    // The default title font is 36 px high: trunc(0.8 x 43) - 36 = -2 would
    // turn the plot inside out.
    TDRVHistChart chart;
    // The data and title are set before the size, so the first layout already has to cope with a
    // title that takes up most of the 50 px height.
    FillHistChart(chart, htRose, OracleAngles());
    chart.SetTitle(QStringLiteral("Wind directions"));
    Render(chart, 300, 50);
    EXPECT_GE(chart.OuterRadiusPx(), 1);
    const TListContents list = ReadList(chart.List());
    for (const TListShape *w : Wedges(list, chart.Centre()))
        for (const QPoint &p : w->Points)
            EXPECT_LE(DistanceFrom(chart.Centre(), p), chart.OuterRadiusPx() + 1.5);
}

TEST(HistChartLayout, RoseClassZeroByRotationAndCentring)
{
    struct TCase
    {
        const char *Name;
        bool Clockwise;
        bool Centred;
        TLinHistOpt Option;
        double From;
        double To;
    };
    // From and To are the drawing angles of the wedge's first and last rim points, in clockwise
    // order whichever way the chart turns. Anticlockwise, class 0 to 10 is mirrored to 360 - 10 =
    // 350 up to 360; at double width it starts at 360 - 20 = 340.
    const TCase cases[] = {
        {"clockwise: right of the top", true, false, lhoNorm, 0, 10},
        {"anticlockwise: left of the top", false, false, lhoNorm, 350, 360},
        {"centred about the zero direction", true, true, lhoNorm, 355, 5},
        // Only 0-180 plotted: every angle doubled, class 0 covers 20 degrees.
        {"half circle clockwise", true, false, lhoHalf, 0, 20},
        {"half circle anticlockwise", false, false, lhoHalf, 340, 360},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Name);
        TDRVHistChart chart;
        chart.SetClockwise(c.Clockwise);
        chart.SetCentredClasses(c.Centred);
        chart.SetLinHistOpt(c.Option);
        // Every case in class 0.
        FillHistChart(chart, htRose, {0.5, 1, 2, 3, 4.5});
        // The five angles stay below 5, so they share one class both when it runs from 0 to 10 and
        // when it is centred and runs from -5 to 5. That is why one wedge is expected in each
        // case.
        Render(chart, 600, 400);
        const TListContents list = ReadList(chart.List());
        const auto wedges = Wedges(list, chart.Centre());
        ASSERT_EQ(wedges.size(), 1u);
        const auto &pts = wedges[0]->Points;
        EXPECT_NEAR(AngleFrom(chart.Centre(), pts[1]), c.From, 0.5);
        // An end at the top may be measured as 0 or just under 360. Adding 359.9, taking the
        // remainder and adding 0.1 reads 0 as 360 and leaves the others alone: 10 gives 369.9,
        // then 9.9, then 10.
        EXPECT_NEAR(std::fmod(AngleFrom(chart.Centre(), pts.back()) + 359.9, 360) + 0.1, c.To == 0 ? 360 : c.To,
                    0.5);
        // The class fills the whole radius.
        EXPECT_NEAR(DistanceFrom(chart.Centre(), pts[1]), chart.OuterRadiusPx() * 5 / chart.YMax(), 1);
    }
}

TEST(HistChartLayout, HalfCircleDrawsHalfTheClassesTwiceAsWide)
{
    TDRVHistChart chart;
    chart.SetLinHistOpt(lhoHalf);
    // One case in the middle of each 10 degree class: 5, 15, up to 355. The 18 classes below 180
    // are drawn; the cases from 185 on are what DataBeyondHalf reports.
    std::vector<double> x;
    for (int c = 0; c < 36; ++c)
        x.push_back(c * 10 + 5);
    FillHistChart(chart, htRose, x);
    Render(chart, 600, 400);
    const TListContents list = ReadList(chart.List());
    const auto wedges = Wedges(list, chart.Centre());
    ASSERT_EQ(wedges.size(), 18u);
    // Class m starts at 10 m degrees, doubled to 20 m on the drawing, so the last one, m = 17,
    // starts at 340.
    for (std::size_t m = 0; m < wedges.size(); ++m)
        EXPECT_NEAR(AngleFrom(chart.Centre(), wedges[m]->Points[1]), 20.0 * m, 0.5) << m;
    EXPECT_TRUE(chart.DataBeyondHalf());
}

TEST(HistChartLayout, NorthPlacedRightPutsNinetySouth)
{
    TDRVHistChart chart;
    chart.SetNPlacement(nptRight);
    chart.SetCentredClasses(true);
    FillHistChart(chart, htRose, {90, 90, 90});
    Render(chart, 600, 400);
    const TListContents list = ReadList(chart.List());
    const auto wedges = Wedges(list, chart.Centre());
    ASSERT_EQ(wedges.size(), 1u);
    // With zero at the right, drawing angle 90, and clockwise turning, a direction of 90 is drawn
    // at 180. The centred class reaches 5 degrees to either side, hence 175 and 185.
    EXPECT_NEAR(AngleFrom(chart.Centre(), wedges[0]->Points[1]), 175, 0.5);
    EXPECT_NEAR(AngleFrom(chart.Centre(), wedges[0]->Points.back()), 185, 0.5);
}

TEST(HistChartLayout, SteppedBarsWidenOutwards)
{
    // Three groups in class 0: the outer step is 1.5 E wide, the inner ones 1/3 and 2/3 of that.
    TDRVHistChart chart;
    const QStringList names = {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")};
    FillHistChart(chart, htStepCirc, {5, 5, 5, 5, 5, 5}, {0, 0, 1, 1, 2, 2}, names);
    Render(chart, 600, 400);
    // No basal circle: C = pi R / 10, E = 10 / 360 C.
    const double E = 10.0 / 360 * std::numbers::pi * 160 / 10;
    std::vector<double> widths;
    const TListContents list = ReadList(chart.List());
    // A bar's long side runs from point 0 to point 1 and its width from point 1 to point 2.
    // Background-coloured shapes and those with a first side of 5 px or less are not counted as
    // steps.
    for (const TListShape *s : list.ShapesOf(TDrawOp::Polygon))
        if (s->Points.size() == 4 && s->Brush.Color != chart.GridBackgroundColor()
            && DistanceFrom(s->Points[0], s->Points[1]) > 5)
            widths.push_back(DistanceFrom(s->Points[1], s->Points[2]));
    ASSERT_EQ(widths.size(), 3u);
    // Drawn from the outer group inwards; rounding of the corners gives up to 1.5 px.
    EXPECT_NEAR(widths[0], 1.5 * E, 1.5);
    EXPECT_NEAR(widths[1], 1.5 * E * 2 / 3, 1.5);
    EXPECT_NEAR(widths[2], 1.5 * E / 3, 1.5);
}

TEST(HistChartLayout, BasalCircleCoversTheInnerBarEnds)
{
    TDRVHistChart chart;
    chart.SetCircleDiam(4);
    FillHistChart(chart, htCirc, OracleAngles());
    Render(chart, 600, 400);
    EXPECT_EQ(chart.BasalRadiusPx(), 40);
    const TListContents list = ReadList(chart.List());
    // The last circle drawn is the basal one, radius r0 + 1, filled with the grid background.
    const auto ellipses = list.ShapesOf(TDrawOp::Ellipse);
    // Stops the test before back() is called on an empty vector.
    ASSERT_FALSE(ellipses.empty());
    const TListShape *last = ellipses.back();
    EXPECT_EQ(last->Points[0], QPoint(300 - 41, 200 - 41));
    EXPECT_EQ(last->Brush.Color, chart.GridBackgroundColor());
    // Every bar stands on the basal circle.
    int bars = 0;
    for (const TListShape *s : list.ShapesOf(TDrawOp::Polygon)) {
        if (s->Points.size() != 4)
            continue;
        ++bars;
        // Points 0 and 3 are the two inner corners, so their midpoint is the bar's foot. Integer
        // division and rounded corners explain the 2 px allowance around the radius of 40.
        const QPoint foot((s->Points[0].x() + s->Points[3].x()) / 2, (s->Points[0].y() + s->Points[3].y()) / 2);
        EXPECT_NEAR(DistanceFrom(chart.Centre(), foot), 40, 2);
    }
    EXPECT_EQ(bars, 36);
}

TEST(HistChartLayout, RawPlotWithTallClassesCountsSeveralObservationsPerSymbol)
{
    TDRVHistChart chart;
    // The class of 500 sets the scale: 500 / 40 = 12.5, rounded up to 13 observations per symbol.
    // The lone case at 200 must still show, as trunc(1 / 13) + 1 = 1 symbol.
    std::vector<double> x(500, 45.5);
    x.push_back(200);
    FillHistChart(chart, htRaw, x);
    Render(chart, 600, 400);
    // Room round(R / 2) = 80 px for symbols of 2 px: 40 in a stack, so 13 per symbol.
    EXPECT_EQ(chart.SymbolsPerDot(), 13);
    const TListContents list = ReadList(chart.List());
    EXPECT_NE(list.FindText(QStringLiteral(" = 13 observations")), nullptr);
    // trunc(500 / 13) + 1 symbols in class 45 and one at 200.
    int symbols = 0;
    // With symbols of 2 px the limit is 5 px across, which keeps the large plot circle out of the
    // count.
    for (const TListShape *s : list.ShapesOf(TDrawOp::Ellipse))
        if (s->Points[1].x() - s->Points[0].x() <= 2 * chart.SymbolPx() + 1)
            ++symbols;
    EXPECT_EQ(symbols, 39 + 1 + 1 /* the note's symbol */);

    // Few observations: one symbol each and no note.
    TDRVHistChart few;
    FillHistChart(few, htRaw, {10, 10, 20});
    Render(few, 600, 400);
    EXPECT_EQ(few.SymbolsPerDot(), 1);
    EXPECT_EQ(ReadList(few.List()).FindText(QStringLiteral(" = 1 observations")), nullptr);
}

TEST(HistChartLayout, StackedLegendOnlyWithSeveralGroups)
{
    // Kind, legend position and title are the same in both rounds; only the number of groups
    // differs, so it alone decides whether the legend takes any width.
    for (const bool several : {false, true}) {
        SCOPED_TRACE(several);
        TDRVHistChart chart;
        chart.SetLegendPosition(2);
        chart.SetLegendTitle(QStringLiteral("Seasons"));
        const QStringList names = several ? QStringList{QStringLiteral("Spring"), QStringLiteral("Summer")}
                                          : QStringList{QStringLiteral("Spring")};
        FillHistChart(chart, htStackRose, {10, 20, 30, 40}, several ? std::vector<std::int32_t>{0, 1, 0, 1}
                                                                    : std::vector<std::int32_t>{0, 0, 0, 0},
                      names);
        Render(chart, 600, 400);
        const TListContents list = ReadList(chart.List());
        EXPECT_EQ(list.FindText(QStringLiteral("Seasons")) != nullptr, several);
        EXPECT_EQ(chart.LegendRect().Width() > 0, several);
    }
}

TEST(HistChartLayout, FewerThanFourAngleLabelsBecomeTheQuarters)
{
    TDRVHistChart chart;
    FillHistChart(chart, htRose, OracleAngles());
    chart.SetXLabels({QStringLiteral("N"), QStringLiteral("S")});
    chart.SetDegreeSign(true);
    Render(chart, 600, 400);
    const QStringList expected = {QStringLiteral("0\u00B0"), QStringLiteral("90\u00B0"), QStringLiteral("180\u00B0"),
                                  QStringLiteral("270\u00B0")};
    // Drawing replaces the chart's own label list, not just the texts shown: the two labels set
    // above are gone afterwards.
    EXPECT_EQ(chart.XLabels(), expected);
    const TListContents list = ReadList(chart.List());
    for (const QString &label : expected)
        EXPECT_NE(list.FindText(label), nullptr) << label.toStdString();
    // "90" stands right of the circle, "180" below it.
    EXPECT_GT(list.FindText(expected[1])->At.x(), 300 + 160);
    EXPECT_GT(list.FindText(expected[2])->At.y(), 200 + 160);
}

TEST(HistChartLayout, LogScaleLeavesEmptyAndSingleClassesUndrawn)
{
    TDRVHistChart chart;
    chart.SetLogY(true);
    // One class of 1, one of 40, the others empty.
    std::vector<double> x(40, 100);
    x.push_back(5);
    FillHistChart(chart, htRose, x);
    Render(chart, 600, 400);
    // The top of the log scale is the power of ten above the largest count, here 40. A class of 1
    // has log10 1 = 0 and so no radius, which is why Wedges leaves it out.
    EXPECT_EQ(chart.YMax(), 100);
    const TListContents list = ReadList(chart.List());
    const auto wedges = Wedges(list, chart.Centre());
    // Only the class of 40 reaches out: log10 40 / log10 100 of the radius.
    ASSERT_EQ(wedges.size(), 1u);
    // log10 40 = 1.602, half of it is 0.801, and 0.801 of 160 px is about 128 px.
    EXPECT_NEAR(DistanceFrom(chart.Centre(), wedges[0]->Points[1]), 160 * std::log10(40.0) / 2, 1);
}

TEST(HistChartLayout, CircularLinearPointsStandAtTheirOwnAngle)
{
    // Anticlockwise, a bar and a symbol of a case at 30 degrees stand at 330.
    for (const THistType kind : {htCircLinBar, htCircLinScatter, htCircLinWedge}) {
        SCOPED_TRACE(int(kind));
        TDRVHistChart chart;
        chart.SetFormats(PinnedFormats::English());
        chart.SetClockwise(false);
        chart.SetHistType(kind);
        // Two columns of equal length, the angles first and the linear values second: one case at
        // 30 degrees with the value 10. The scale is computed after the table is filled.
        chart.FreqTable() = {{30}, {10}};
        chart.ComputeFrequencyScale(1, false, true, false);
        Render(chart, 600, 400);
        const TListContents list = ReadList(chart.List());
        QPoint sum(0, 0);
        int n = 0;
        const TListShape *shape = nullptr;
        // Each match overwrites the one before, so the last shape drawn in the plot colour is the
        // one measured.
        for (const TListShape &s : list.Shapes)
            if (s.Brush.Color == chart.PlotColor() && (s.Op == TDrawOp::Polygon || s.Op == TDrawOp::Ellipse))
                shape = &s;
        ASSERT_NE(shape, nullptr);
        for (const QPoint &p : shape->Points) {
            sum += p;
            ++n;
        }
        // Averaging the points works for all three kinds: it gives the middle of a bar or symbol,
        // and for a wedge a point on its axis, nearer the centre but at the same angle. Mirrored,
        // 30 becomes 360 - 30 = 330.
        const QPoint mid = sum / n;
        EXPECT_NEAR(AngleFrom(chart.Centre(), mid), 330, 2);
    }
}

TEST(HistChartLayout, MonochromeShapesGetOpaqueGapsFirst)
{
    TDRVHistChart chart;
    chart.SetPatternedBars(true);
    chart.SetSeriesPattern(0, bsDiagCross);
    FillHistChart(chart, htRose, {5, 5, 5});
    Render(chart, 600, 400);
    const TListContents list = ReadList(chart.List());
    const auto wedges = Wedges(list, chart.Centre());
    ASSERT_EQ(wedges.size(), 2u);
    // The same polygon twice: the grid background solid, then the pattern in black.
    EXPECT_EQ(wedges[0]->Points, wedges[1]->Points);
    // The order matters: a solid background drawn second would hide the pattern.
    EXPECT_EQ(wedges[0]->Brush, (TCanvasBrush{chart.GridBackgroundColor(), bsSolid}));
    EXPECT_EQ(wedges[1]->Brush, (TCanvasBrush{clBlack, bsDiagCross}));
}

TEST(HistChartLayout, LinearHistogramBarsAndTitles)
{
    TDRVHistChart chart;
    FillHistChart(chart, htLin, {5, 5, 15, 355});
    Render(chart, 600, 400);
    EXPECT_EQ(chart.XAxisTitle(), QStringLiteral("Classes"));
    EXPECT_EQ(chart.YAxisTitle(), QStringLiteral("Frequency"));
    const TListContents list = ReadList(chart.List());
    std::vector<const TListShape *> bars;
    for (const TListShape *s : list.ShapesOf(TDrawOp::Rectangle))
        if (s->Brush.Color == chart.PlotColor())
            bars.push_back(s);
    // The data fill only three classes, yet all 36 leave a rectangle, so an index into bars is
    // also the class number.
    ASSERT_EQ(bars.size(), 36u);
    // Class 0 twice as high as class 1; the last class ends at the plot's right edge.
    const int h0 = bars[0]->Points[1].y() - bars[0]->Points[0].y();
    const int h1 = bars[1]->Points[1].y() - bars[1]->Points[0].y();
    EXPECT_NEAR(h0, 2 * h1, 1);
    EXPECT_EQ(bars.back()->Points[1].x(), chart.PlotRight());
    EXPECT_EQ(bars[0]->Points[0].x(), chart.PlotLeft());
}

TEST(HistChartLayout, EveryKindDrawsWithoutMessages)
{
    // The host is created before the first chart and outlives the loop, so the check at the end
    // covers the messages of all kinds together.
    TScriptedHost host;
    std::vector<double> x;
    std::vector<std::int32_t> g;
    SeededSample(300, x, g);
    const QStringList names = {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")};
    for (int t = 0; t < HistTypeCount; ++t) {
        SCOPED_TRACE(t);
        TDRVHistChart chart;
        const auto kind = THistType(t);
        // Circular-linear kinds need a value beside each angle, so their table and scale are set
        // directly. The others go through FillHistChart, with groups and names only for the
        // stacked kinds.
        if (InHistTypes(CircLinHistTypes, kind)) {
            chart.SetFormats(PinnedFormats::English());
            chart.SetHistType(kind);
            chart.FreqTable() = {x, std::vector<double>(x.size(), 3.0)};
            chart.ComputeFrequencyScale(int(x.size()), false, true, false);
        } else {
            FillHistChart(chart, kind, x, InHistTypes(StackedHistTypes, kind) ? g : std::vector<std::int32_t>{},
                          InHistTypes(StackedHistTypes, kind) ? names : QStringList{});
        }
        EXPECT_NO_THROW(Render(chart, 500, 400));
        EXPECT_FALSE(chart.List().IsEmpty());
        EXPECT_GE(chart.OuterRadiusPx(), 1);
    }
    EXPECT_TRUE(host.ui().messages().isEmpty());
}

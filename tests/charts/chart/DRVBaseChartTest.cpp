/*
 * Tests the behaviour shared by charts through TTestXYChart: defaults, data ranges, when a change
 * renders, and where titles, labels, boxes and legends land. Most layout tests fill a chart,
 * enable drawing, read the recorded drawing list back with ReadList and compare it with positions
 * worked out from measured text and a tick unit of height div 75. Enabling drawing renders at
 * once, so the settings under test come before it. Messages noted during a rendering wait in the
 * event queue until DeliverQueuedMessages runs.
 */
#include "ChartListReader.h"
#include "PinnedFormats.h"
#include "ScriptedUserInterface.h"
#include "TestXYChart.h"
#include "base/VexExceptions.h"

#include <QCoreApplication>
#include <QEvent>

#include <gtest/gtest.h>

#include <cmath>

namespace {

// The size fixes the numbers expected below: the tick unit is 600 div 75 = 8 pixels, and the
// plot's right edge without a legend is 0.95 x 800 = 760.
constexpr int ChartWidth = 800;
constexpr int ChartHeight = 600;

// A chart of nine points over 0..360 degrees with counts 1..9, set up the
// way the builders do: fields first, drawing enabled last.
void FillChart(TTestXYChart &chart)
{
    // Pinned formats keep label texts such as "0.1" the same whatever the machine's locale is.
    chart.SetFormats(PinnedFormats::English());
    TDRVDynArrayDouble x;
    TDRVDynArrayDouble y;
    for (int i = 0; i < 9; ++i) {
        x.push_back(i * 45.0);
        y.push_back(i + 1.0);
    }
    chart.SetData(x, y, {}, {}, nullptr, 9, -1);
    chart.SetControlSize(ChartWidth, ChartHeight);
}

// Tells what was noted during renderings (the chart tells it after them,
// through the event queue).
void DeliverQueuedMessages()
{
    // A null receiver means the queued calls of all objects in this thread. The filter on MetaCall
    // leaves other posted events, such as deferred deletions, where they are.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
}

} // namespace

TEST(DRVBaseChart, DefaultsOfANewChart)
{
    TTestXYChart chart;
    // Five Arial fonts sized from the default size 8: 3x, 2x, 1x, 0.75x, 0.75x.
    EXPECT_EQ(chart.TitleFont().Name, QStringLiteral("Arial"));
    EXPECT_EQ(chart.TitleFont().Size, 24);
    EXPECT_EQ(chart.AxesLabelFont().Size, 16);
    EXPECT_EQ(chart.AxisLargeFont().Size, 8);
    EXPECT_EQ(chart.AxisSmallFont().Size, 6);
    EXPECT_EQ(chart.LegendFont().Size, 6);
    EXPECT_EQ(chart.SeriesCount(), 20);
    EXPECT_EQ(chart.GetSeriesColor(0), 0xFF0000);
    EXPECT_EQ(chart.GetSeriesColor(19), 0xA4A0A0);
    EXPECT_EQ(chart.GetSeriesPattern(7), bsDiagCross);
    EXPECT_EQ(chart.GetSeriesPattern(8), bsSolid);
    EXPECT_EQ(chart.GetSeriesSymbol(11), skArrowhead);
    EXPECT_EQ(chart.GetSeriesSymbol(12), skCircle);
    // Beyond the arrays: black, solid, circle; a write grows the array.
    EXPECT_EQ(chart.GetSeriesColor(25), 0);
    chart.SetSeriesColor(25, 0x123456);
    // Indices start at 0, so writing index 25 makes the count 26.
    EXPECT_EQ(chart.SeriesCount(), 26);
    EXPECT_EQ(chart.GetSeriesColor(25), 0x123456);
    EXPECT_FALSE(chart.DrawEnabled());
    EXPECT_FALSE(chart.ReversedAxes());
}

TEST(DRVBaseChart, GroupCountCountsDistinctIndicesUnlessItIsSet)
{
    struct TCase
    {
        const char *Name;
        TDRVDynArrayInt Index;
        // -1 stands for "not set" and leaves the count to the indices: 0, 2, 2, 5 hold three
        // distinct values. A set count wins over that, 7 here, but without indices there is one
        // group whatever is set.
        int GroupCount;
        int Expected;
    };
    const TCase cases[] = {
        {"no indices", {}, -1, 1},
        {"no indices, count set", {}, 4, 1},
        {"0, 2, 2, 5", {0, 2, 2, 5}, -1, 3},
        {"count set", {0, 2, 2, 5}, 7, 7},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Name);
        TTestXYChart chart;
        chart.SetGroupIndex(c.Index);
        chart.SetGroupCount(c.GroupCount);
        EXPECT_EQ(chart.GetGroupCount(), c.Expected);
    }
}

TEST(DRVBaseChart, DataRangesOfNegativeAndMixedData)
{
    TTestXYChart chart;
    // The arrays differ in length on purpose. The count passed is 3, yet the smallest positive Y
    // expected below is 0.25, the fourth value: the ranges run over the whole array.
    chart.SetData({-5, -2, -9}, {3, 0, -1, 0.25}, {2, 7}, {}, nullptr, 3, -1);
    // All negative: the maximum is the least negative value; no positive value.
    EXPECT_EQ(chart.DataXMax(), -2);
    EXPECT_EQ(chart.DataXMin(), -9);
    EXPECT_EQ(chart.MinPositiveX(), NoDataMinimum);
    EXPECT_EQ(chart.DataYMin(), -1);
    EXPECT_EQ(chart.DataYMax(), 3);
    EXPECT_EQ(chart.MinPositiveY(), 0.25);
    EXPECT_EQ(chart.DataLenMin(), 2);
    EXPECT_EQ(chart.DataLenMax(), 7);
    EXPECT_EQ(chart.DataGroupCount(), -1);

    // Values that are not finite are left out; nothing left gives 0..0.
    chart.SetXData({std::nan(""), 4, HUGE_VAL, 1});
    // Of NaN, 4, infinity and 1 only 4 and 1 remain. The NaN stands first because a search that
    // started from it would never leave it: comparisons with NaN are false.
    EXPECT_EQ(chart.DataXMin(), 1);
    EXPECT_EQ(chart.DataXMax(), 4);
    chart.SetXData({});
    EXPECT_EQ(chart.DataXMin(), 0);
    EXPECT_EQ(chart.DataXMax(), 0);
    EXPECT_EQ(chart.MinPositiveX(), NoDataMinimum);
}

TEST(DRVBaseChart, NothingRendersBeforeDrawingIsEnabledThenOnePerChange)
{
    TTestXYChart chart;
    FillChart(chart);
    chart.SetTitle(QStringLiteral("Directions"));
    chart.SetDrawGrid(true);
    // Even an explicit request to redraw does nothing while drawing is disabled.
    chart.RedrawIfAllowed();
    EXPECT_EQ(chart.RenderCount(), 0);
    EXPECT_TRUE(chart.List().IsEmpty());

    chart.SetDrawEnabled(true);
    // One rendering covers all the settings stored so far, and enabling a second time adds none.
    EXPECT_EQ(chart.RenderCount(), 1);
    EXPECT_EQ(chart.List().Width, ChartWidth);
    EXPECT_EQ(chart.List().Height, ChartHeight);
    chart.SetDrawEnabled(true);
    EXPECT_EQ(chart.RenderCount(), 1);

    // A redrawing setter renders once; a storing one not at all.
    chart.SetAxesColor(0x0000FF);
    EXPECT_EQ(chart.RenderCount(), 2);
    chart.SetXDecimals(2);
    chart.SetShowTitle(false);
    // The decimals and the hidden title are stored only; they show with the next rendering, here
    // the one the title font causes.
    EXPECT_EQ(chart.RenderCount(), 2);
    chart.SetTitleFont(TDRVFont{QStringLiteral("Arial"), 30, 0, fsBold});
    EXPECT_EQ(chart.RenderCount(), 3);

    // The graphs window holds redrawing off while it inserts the chart.
    chart.SetRedrawAllowed(false);
    chart.SetGridColor(0x00FF00);
    EXPECT_EQ(chart.RenderCount(), 3);
    chart.SetRedrawAllowed(true);

    // Without a host size there is nothing to render (never 0 x 0).
    TTestXYChart unsized;
    // Enabling alone is not enough: this chart never got a control size, so the rendering is
    // skipped.
    unsized.SetDrawEnabled(true);
    EXPECT_EQ(unsized.RenderCount(), 0);
    // ... and no picture to save: saying so beats an empty file.
    EXPECT_THROW(unsized.SaveToFile(QStringLiteral("/nonexistent/never.png"), 3), EVexError);
}

TEST(DRVBaseChart, UpdateBracketsNestAndNeverGoBelowZero)
{
    TTestXYChart chart;
    FillChart(chart);
    chart.SetDrawEnabled(true);
    const int rendered = chart.RenderCount();

    // Two brackets are opened, so the first close leaves the count at 1 and the legend position
    // set after it is still held back.
    chart.SetUpdating(true);
    chart.SetUpdating(true);
    chart.SetTitle(QStringLiteral("One"));
    chart.SetUpdating(false);
    EXPECT_EQ(chart.UpdateCount(), 1);
    chart.SetLegendPosition(2);
    // Closing the brackets does not redraw.
    chart.SetUpdating(false);
    EXPECT_EQ(chart.UpdateCount(), 0);
    // Neither the changes inside the brackets nor their closing rendered. The new title and legend
    // position wait for the next rendering, so code that wants them shown must ask for a redraw.
    EXPECT_EQ(chart.RenderCount(), rendered);

    // Surplus closes are ignored. If they counted down to -2, the opening that follows would give
    // -1 instead of 1 and the brackets would be out of step from then on.
    chart.SetUpdating(false);
    chart.SetUpdating(false);
    EXPECT_EQ(chart.UpdateCount(), 0);
    chart.SetUpdating(true);
    EXPECT_EQ(chart.UpdateCount(), 1);
    chart.SetUpdating(false);
    chart.SetTitle(QStringLiteral("Two"));
    // With the count back at 0 a redrawing setter renders again, exactly once.
    EXPECT_EQ(chart.RenderCount(), rendered + 1);
}

TEST(DRVBaseChart, PlotTopWithoutTitleIsThreeTickUnits)
{
    TTestXYChart chart;
    FillChart(chart);
    chart.SetTitle(QStringLiteral("Hidden"));
    chart.SetShowTitle(false);
    chart.SetDrawEnabled(true);
    EXPECT_EQ(chart.TitleBottom(), 0);
    // 3 x (600 div 75) = 24.
    EXPECT_EQ(chart.PlotTop(), 24);
    // The title is still stored, so its space and its text both have to disappear from the
    // rendering.
    EXPECT_EQ(ReadList(chart.List()).FindText(QStringLiteral("Hidden")), nullptr);
}

TEST(DRVBaseChart, PlotRectangleMakesRoomForTitlesAndLabels)
{
    TTestXYChart chart;
    FillChart(chart);
    chart.SetTitle(QStringLiteral("Rose & Wind"));
    chart.SetXAxisTitle(QStringLiteral("Direction"));
    chart.SetYAxisTitle(QStringLiteral("Count"));
    chart.SetDrawEnabled(true);

    // The tick unit, 8 pixels at this height; the gaps around the plot are multiples of it.
    const int o = ChartHeight / 75;
    // Tick labels: 0..360 takes steps of 100 (0 .. 400), counts 1..9 steps of 1.
    int widestY = 0;
    for (int i = 1; i <= 9; ++i)
        widestY = std::max(widestY, MeasuredExtent(QString::number(i), 8).width());
    // The extents use the default font sizes: 16 for axis titles, 24 for the chart title, 8 for
    // tick labels. A changed default moves each rectangle edge computed from them.
    const QSize xTitle = MeasuredExtent(QStringLiteral("Direction"), 16);
    const QSize yTitle = MeasuredExtent(QStringLiteral("Count"), 16);
    const QSize title = MeasuredExtent(QStringLiteral("Rose & Wind"), 24);
    EXPECT_EQ(chart.TitleBottom(), title.height());
    EXPECT_EQ(chart.PlotTop(), 3 * o + title.height());
    // The Y title is turned, so its height, not its width, takes room at the left; the widest tick
    // label and 4 x 8 = 32 pixels of gaps follow.
    EXPECT_EQ(chart.PlotLeft(), yTitle.height() + widestY + 4 * o);
    EXPECT_EQ(chart.PlotBottom(), ChartHeight - xTitle.height() - MeasuredExtent(QStringLiteral("400"), 8).height() - 4 * o);
    EXPECT_EQ(chart.PlotRight(), 760); // round(0.95 x 800)
    EXPECT_EQ(chart.XMin(), 0);
    EXPECT_EQ(chart.XMax(), 400);
    // Divisions count the ticks, not the gaps: 0 to 400 in steps of 100 has five ticks and four
    // gaps.
    EXPECT_EQ(chart.XDivisions(), 5);
    EXPECT_EQ(chart.YDivisions(), 9);

    const TListContents contents = ReadList(chart.List());
    // X labels from right to left: 400 at the right end, 0 at the axis.
    const TListText *zero = contents.FindText(QStringLiteral("0"));
    const TListText *last = contents.FindText(QStringLiteral("400"));
    ASSERT_NE(zero, nullptr);
    ASSERT_NE(last, nullptr);
    // Labels hang two tick units, 16 pixels, below the axis and are centred on their tick.
    EXPECT_EQ(zero->At, QPoint(chart.PlotLeft(), chart.PlotBottom() + 2 * o));
    EXPECT_EQ(last->At, QPoint(chart.PlotRight(), chart.PlotBottom() + 2 * o));
    EXPECT_EQ(zero->Align, taCenter | taTop);
    // Y labels right-aligned on their baseline left of the ticks; 9 at the top.
    const TListText *nine = contents.FindText(QStringLiteral("9"));
    ASSERT_NE(nine, nullptr);
    EXPECT_EQ(nine->At, QPoint(chart.PlotLeft() - 2 * o, chart.PlotTop()));
    EXPECT_EQ(nine->Align, taRight | taBaseline);
    // The Y title turned by 90 degrees, centred on the plot's height.
    const TListText *count = contents.FindText(QStringLiteral("Count"));
    ASSERT_NE(count, nullptr);
    // Escapement is in tenths of a degree, so 900 is a quarter turn.
    EXPECT_EQ(count->Font.Escapement, 900);
    // The turned text runs upwards from its anchor, so the anchor lies half the text's width below
    // the middle of the plot.
    EXPECT_EQ(count->At, QPoint(1, chart.PlotTop() + chart.PlotHeight() / 2 + yTitle.width() / 2));
}

TEST(DRVBaseChart, TitleShowsItsAmpersandAndIsCentred)
{
    TTestXYChart chart;
    FillChart(chart);
    chart.SetTitle(QStringLiteral("Wind & Sun"));
    chart.SetDrawEnabled(true);
    const TListContents contents = ReadList(chart.List());
    const TListText *title = contents.FindText(QStringLiteral("Wind & Sun"));
    ASSERT_NE(title, nullptr);
    const QSize extent = MeasuredExtent(QStringLiteral("Wind & Sun"), 24);
    EXPECT_NEAR(title->At.x(), (ChartWidth - extent.width()) / 2.0, 1.0);
    // Title rectangle from 0.15 h to 1.3 h; the text centred in it.
    const int top = static_cast<int>(std::nearbyint(0.15 * extent.height()));
    const int bottom = static_cast<int>(std::nearbyint(1.3 * extent.height()));
    EXPECT_EQ(title->At.y(), top + (bottom - top - extent.height()) / 2);
}

TEST(DRVBaseChart, BoxStylesDrawTheirFrames)
{
    // At 96 pixels per inch: a double frame is 96 div 50 = 1 pixel inside,
    // a drop shadow 96 div 25 = 3 pixels right and down; rounded corners are
    // (height div 5) wide.
    struct TCase
    {
        TDRVBoxStyle Style;
        std::vector<TDrawOp> Ops;
        std::vector<TRect> Rects;
        // What DrawBox reports back through its outer argument. With a drop shadow this is the
        // shadow's rectangle, not the union of shadow and frame, and without a frame it is the
        // rectangle passed in.
        TRect Outer;
    };
    // 200 wide and 50 high, so rounded corners measure 50 div 5 = 10 pixels.
    const TRect r{100, 50, 300, 100};
    const TCase cases[] = {
        {drvboxNone, {}, {}, r},
        {drvboxSingle, {TDrawOp::Rectangle}, {r}, r},
        {drvboxDouble, {TDrawOp::Rectangle, TDrawOp::Rectangle}, {r, {101, 51, 299, 99}}, r},
        {drvboxDropShadow, {TDrawOp::Rectangle, TDrawOp::Rectangle}, {{103, 53, 303, 103}, r}, {103, 53, 303, 103}},
        {drvboxRSingle, {TDrawOp::RoundRect}, {r}, r},
        {drvboxRDouble, {TDrawOp::RoundRect, TDrawOp::RoundRect}, {r, {101, 51, 299, 99}}, r},
        {drvboxRDropShadow, {TDrawOp::RoundRect, TDrawOp::RoundRect}, {{103, 53, 303, 103}, r}, {103, 53, 303, 103}},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(BoxStyleNames[c.Style].toStdString());
        TTestXYChart chart;
        TChartCanvas canvas(96);
        canvas.SetBrush(TCanvasBrush{0x00FFFF, bsSolid});
        // An impossible rectangle, so that a style which forgets to set it cannot pass by
        // accident.
        TRect outer{-1, -1, -1, -1};
        chart.DrawBox(canvas, c.Style, outer, r);
        EXPECT_EQ(outer, c.Outer);
        const TListContents contents = ReadList(canvas.List());
        // The sizes must agree before the loop indexes the shapes; the order counts too, as shapes
        // are compared in the order they were drawn.
        ASSERT_EQ(contents.Shapes.size(), c.Ops.size());
        for (std::size_t i = 0; i < c.Ops.size(); ++i) {
            const TListShape &shape = contents.Shapes[i];
            EXPECT_EQ(shape.Op, c.Ops[i]);
            EXPECT_EQ(shape.Points[0], QPoint(c.Rects[i].Left, c.Rects[i].Top));
            EXPECT_EQ(shape.Points[1], QPoint(c.Rects[i].Right, c.Rects[i].Bottom));
            if (shape.Op == TDrawOp::RoundRect) {
                // A rounded rectangle carries a third point, the width and height of its corners.
                EXPECT_EQ(shape.Points[2], QPoint(10, 10));
            }
        }
        // The shadow is black, the frame on top keeps the brush it was given.
        if (c.Style == drvboxDropShadow || c.Style == drvboxRDropShadow) {
            // The shadow is drawn first, so that the frame covers all of it but the strip at the
            // right and bottom.
            EXPECT_EQ(contents.Shapes[0].Brush.Color, clBlack);
            EXPECT_EQ(contents.Shapes[1].Brush.Color, 0x00FFFF);
        }
    }
}

TEST(DRVBaseChart, LegendsSitAtTheirPositions)
{
    // A colour of its own tells the legend's box from its black shadow and from other rectangles
    // in the list.
    constexpr TColor legendColour = 0xE0FFFF;
    // The depth of the drop shadow: 96 div 25 = 3 pixels.
    const int s = 96 / 25;
    for (int position = 1; position <= 6; ++position) {
        SCOPED_TRACE(LegendPosNames[position].toStdString());
        TTestXYChart chart;
        FillChart(chart);
        chart.SetGroupNames({QStringLiteral("North"), QStringLiteral("South")});
        chart.SetLegendBackgroundColor(legendColour);
        chart.SetLegendBoxStyle(drvboxDropShadow);
        chart.SetLegendPosition(static_cast<std::uint8_t>(position));
        chart.SetDrawEnabled(true);

        // The size of the box without its shadow, which is why the right and bottom positions
        // below subtract s as well.
        const QPoint size = chart.LastLegendSize;
        const int w = size.x();
        const int h = size.y();
        const int W = ChartWidth;
        const int H = ChartHeight;
        // Indexed by position; entry 0 only fills the gap, since the loop starts at 1. Positions 1
        // to 3 go down the right side, 4 to 6 up the left. H / 2 - h / 2 divides twice and may
        // differ by a pixel from (H - h) / 2: a height of 51 gives 300 - 25 = 275, not 274.
        const QPoint expected[7] = {{},
                                    {W - w - s, 0},
                                    {W - w - s, H / 2 - h / 2},
                                    {W - w - s, H - h - s},
                                    {0, H - h - s},
                                    {0, H / 2 - h / 2},
                                    {0, 0}};
        const TListContents contents = ReadList(chart.List());
        const TListShape *box = nullptr;
        for (const TListShape &shape : contents.Shapes)
            if (shape.Op == TDrawOp::Rectangle && shape.Brush.Color == legendColour)
                box = &shape;
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->Points[0], expected[position]);
        EXPECT_EQ(box->Points[1], expected[position] + size);
        if (position == 3) {
            // The bottom-right box ends PPI div 25 before the edges, its
            // shadow reaches them.
            EXPECT_EQ(box->Points[1], QPoint(W - s, H - s));
            // LegendRect includes the shadow, unlike the box: 797 + 3 = 800.
            EXPECT_EQ(chart.LegendRect().Right, W);
            EXPECT_EQ(chart.LegendRect().Bottom, H);
        }
        // The plot keeps clear of a legend on either side.
        if (position <= 3) {
            // The plot takes 95 percent of the width left of the legend: with the legend at 700 it
            // would end at 665.
            EXPECT_EQ(chart.PlotRight(), static_cast<int>(std::nearbyint(0.95 * chart.LegendRect().Left)));
        } else {
            EXPECT_GT(chart.PlotLeft(), chart.LegendRect().Right);
        }
    }
}

TEST(DRVBaseChart, LogAxisRunsOverWholeDecades)
{
    TTestXYChart chart;
    FillChart(chart);
    chart.SetData({0.5, 3, 40, 250}, {1, 2, 3, 4}, {}, {}, nullptr, 4, -1);
    chart.SetLogX(true);
    TScriptedHost host;
    chart.SetDrawEnabled(true);
    DeliverQueuedMessages();
    // All X values are positive, so the log scale has nothing to report even after the queue is
    // emptied.
    EXPECT_TRUE(host.ui().messages().isEmpty());
    // Data 0.5 .. 250: 10^round(log10 0.5 - 0.499999) = 0.1 to
    // 10^round(log10 250 + 0.499999) = 1000, round(3 - (-1)) + 1 = 5 divisions.
    EXPECT_DOUBLE_EQ(chart.XMin(), 0.1);
    // Adding 0.499999 rather than 0.5 keeps an end that is already a whole decade: for 100 the sum
    // is 2.499999, which rounds back to 2.
    EXPECT_DOUBLE_EQ(chart.XMax(), 1000);
    EXPECT_EQ(chart.XDivisions(), 5);
    const TListContents contents = ReadList(chart.List());
    const int o = ChartHeight / 75;
    const QStringList labels = {QStringLiteral("0.1"), QStringLiteral("1"), QStringLiteral("10"),
                                QStringLiteral("100"), QStringLiteral("1000")};
    for (int i = 0; i < labels.size(); ++i) {
        SCOPED_TRACE(labels[i].toStdString());
        // On the X labels' row (Y has labels of its own).
        const TListText *text = contents.FindTextOnRow(labels[i], chart.PlotBottom() + 2 * o);
        ASSERT_NE(text, nullptr);
        // Five decades have four equal gaps, so label i stands at i quarters of the plot's width;
        // a pixel is allowed for rounding.
        EXPECT_NEAR(text->At.x(), chart.PlotLeft() + i * chart.PlotWidth() / 4.0, 1.0);
    }
}

// The log-axis message is noted while drawing and told once afterwards, not
// on every rendering and never from inside one.
TEST(DRVBaseChart, LogAxisMessageIsToldOnceAfterTheRendering)
{
    TScriptedHost host;
    TTestXYChart chart;
    FillChart(chart);
    chart.SetData({-1, 0.5, 250}, {1, 2, 3}, {}, {}, nullptr, 3, -1);
    chart.SetXAxisTitle(QStringLiteral("Wind speed"));
    chart.SetLogX(true);
    chart.SetDrawEnabled(true);
    // The rendering has already happened here, but its message is still queued, so nobody is
    // interrupted while drawing.
    EXPECT_TRUE(host.ui().messages().isEmpty());
    DeliverQueuedMessages();
    ASSERT_EQ(host.ui().messages().size(), 1);
    EXPECT_EQ(host.ui().messages()[0].type, TMsgDlgType::mtInformation);
    EXPECT_EQ(host.ui().messages()[0].text,
              QStringLiteral("A negative or zero data value was found in variable \"Wind speed\".\r\n\r\n"
                             "These cannot be plotted on log scale graphs,so they will be ignored."));
    // The scale starts at the smallest positive value's decade.
    EXPECT_DOUBLE_EQ(chart.XMin(), 0.1);

    // Resizes and changes render again without telling it again.
    chart.SetControlSize(640, 480);
    chart.RedrawIfAllowed();
    chart.SetDrawGrid(true);
    DeliverQueuedMessages();
    // The same data were rendered several times more, yet the count stays at 1: telling is tied to
    // the data and not to the rendering.
    EXPECT_EQ(host.ui().messages().size(), 1);

    // New data with the same fault are told again.
    chart.SetXData({-2, 4, 9});
    // Setting the X data makes the chart ready to tell again; this rendering finds the -2 and
    // notes the message anew.
    chart.RedrawIfAllowed();
    DeliverQueuedMessages();
    EXPECT_EQ(host.ui().messages().size(), 2);
}

TEST(DRVBaseChart, LogAxisWithoutPositiveValuesIsDrawnLinear)
{
    TScriptedHost host;
    TTestXYChart chart;
    FillChart(chart);
    chart.SetData({-5, -3, -1}, {1, 2, 3}, {}, {}, nullptr, 3, -1);
    chart.SetLogX(true);
    chart.SetDrawEnabled(true);
    DeliverQueuedMessages();
    // The user is still told, although the axis then falls back to a linear scale.
    EXPECT_EQ(host.ui().messages().size(), 1);
    // DRVInterval over -5 .. -1 with 3 to 8 divisions: step 1, -5 .. -1.
    EXPECT_DOUBLE_EQ(chart.XMin(), -5);
    EXPECT_DOUBLE_EQ(chart.XMax(), -1);
    // From -5 to -1 in steps of 1 there are five ticks.
    EXPECT_EQ(chart.XDivisions(), 5);
    const TListContents contents = ReadList(chart.List());
    ASSERT_NE(contents.FindText(QStringLiteral("-5")), nullptr);
    // The logarithm of a negative number is NaN, so a scale that stayed logarithmic could show it
    // as a label.
    for (const TListText &text : contents.Texts)
        EXPECT_FALSE(text.Text.contains(QStringLiteral("NAN"), Qt::CaseInsensitive)) << text.Text.toStdString();
    // Positions computed from NaN or infinity tend to land far outside the 800 x 600 chart; 10000
    // leaves ample room for the valid ones.
    for (const TListShape &shape : contents.Shapes)
        for (const QPoint &p : shape.Points)
            EXPECT_TRUE(std::abs(p.x()) < 10000 && std::abs(p.y()) < 10000);
}

TEST(DRVBaseChart, OneDivisionDrawsOneTickInTheMiddle)
{
    struct TCase
    {
        const char *Name;
        bool AutoScale;
        QStringList XLabels;
        QString Shown;
    };
    const TCase cases[] = {
        {"manual scale 0..10", false, {}, QStringLiteral("5")},
        {"one label", true, {QStringLiteral("All")}, QStringLiteral("All")},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Name);
        TTestXYChart chart;
        FillChart(chart);
        chart.SetXAutoScale(c.AutoScale);
        chart.SetXMin(0);
        chart.SetXMax(10);
        // Without labels the scale is manual, 0 to 10 with one division, and the tick shows the
        // middle value 5. With one label the divisions are left at 0 and the label settles the
        // count.
        chart.SetXDivisions(c.XLabels.isEmpty() ? 1 : 0);
        chart.SetXLabels(c.XLabels);
        chart.SetDrawEnabled(true);
        const int o = ChartHeight / 75;
        // Ticks are normally spread over one gap fewer than there are divisions. A single division
        // has no gap to divide by, so its tick belongs in the middle.
        const int middle = chart.PlotLeft() + chart.PlotWidth() / 2;
        const TListContents contents = ReadList(chart.List());
        const TListText *label = contents.FindTextOnRow(c.Shown, chart.PlotBottom() + 2 * o);
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->At.x(), middle);
        int ticks = 0;
        // Each comparison adds 1 or 0. A tick starts on the axis line and ends one tick unit below
        // it, which sets it apart from grid and frame lines.
        for (const TListShape *line : contents.ShapesOf(TDrawOp::Line))
            ticks += line->Points[0].y() == chart.PlotBottom() && line->Points[1].y() == chart.PlotBottom() + o;
        EXPECT_EQ(ticks, 1);
    }
}

TEST(DRVBaseChart, RotatedXLabelsTakeTheirWidthAsBand)
{
    TTestXYChart chart;
    FillChart(chart);
    chart.SetXLabelRotation(90);
    chart.SetDrawEnabled(true);
    const int o = ChartHeight / 75;
    // Turned by 90 degrees, the label's width becomes the height of the band below the plot.
    const int wx = MeasuredExtent(QStringLiteral("400"), 8).width();
    // No X title is set here, so its share is what an empty text measures at the title's size.
    EXPECT_EQ(chart.PlotBottom(), ChartHeight - MeasuredExtent(QString(), 16).height() - wx - 4 * o);
    // The contents outlive the pointer into them.
    const auto contents = ReadList(chart.List());
    const TListText *label = contents.FindText(QStringLiteral("400"));
    ASSERT_NE(label, nullptr);
    // Turned text, right-aligned at the tick, moved left by half its height.
    EXPECT_EQ(label->Font.Escapement, 900);
    EXPECT_EQ(label->Align, taRight | taTop);
    // The text's height now runs across the page; moving left by half of it centres the label on
    // its tick.
    EXPECT_EQ(label->At.x(), chart.PlotRight() - MeasuredExtent(QStringLiteral("400"), 8).height() / 2);
}

TEST(DRVBaseChart, AFailedRenderingClosesItsBracket)
{
    TTestXYChart chart;
    FillChart(chart);
    // Set before drawing is enabled, so that the first rendering is the one that throws.
    chart.FailDrawing = true;
    EXPECT_THROW(chart.SetDrawEnabled(true), std::runtime_error);
    // A bracket left open by the exception would silence the chart: later setters would find an
    // update in progress and not render.
    EXPECT_EQ(chart.UpdateCount(), 0);
    chart.FailDrawing = false;
    chart.SetTitle(QStringLiteral("Again"));
    // The failed attempt is not counted, and drawing stayed enabled, so the new title brings the
    // first complete rendering.
    EXPECT_EQ(chart.RenderCount(), 1);
}

#include "ChartListReader.h"
#include "PinnedFormats.h"

#include "base/MissingMarkers.h"
#include "scatter/DRVScatterChart.h"
#include "scatter/VexScatterChart.h"

#include <gtest/gtest.h>

#include <cmath>

// The scatterplot as recorded in its display list: which points are drawn
// where, with which symbol and colour, the legend and the reference line.
namespace {

constexpr int Width = 600;
constexpr int Height = 400;

int Round(double x)
{
    return static_cast<int>(std::nearbyint(x));
}

// The point symbols of a list: the ellipses and polygons (axes and ticks are
// lines and rectangles).
std::vector<TListShape> Symbols(const TListContents &contents)
{
    std::vector<TListShape> found;
    for (const TListShape &s : contents.Shapes)
        if (s.Op == TDrawOp::Ellipse || s.Op == TDrawOp::Polygon)
            found.push_back(s);
    return found;
}

QPoint CentreOf(const TListShape &ellipse)
{
    return QPoint((ellipse.Points[0].x() + ellipse.Points[1].x()) / 2,
                  (ellipse.Points[0].y() + ellipse.Points[1].y()) / 2);
}

// The shape DrawSymbol records for one symbol kind (the reference a point's
// recorded shape is compared with).
TListShape ReferenceSymbol(QPoint centre, int size, TSymbolKind kind)
{
    TChartCanvas canvas;
    canvas.SetBrush(TCanvasBrush{0x123456, bsSolid});
    canvas.SetPen(TCanvasPen{0x123456, psSolid, 1});
    DrawSymbol(canvas, centre, size, 0, kind);
    const TListContents contents = ReadList(canvas.List());
    const auto shapes = Symbols(contents);
    return shapes.empty() ? TListShape{} : shapes.front();
}

// A chart on manual axes 0..10 both ways.
void UseManualAxes(TDRVScatterChart &chart)
{
    chart.SetXAutoScale(false);
    chart.SetYAutoScale(false);
    chart.SetXMin(0);
    chart.SetXMax(10);
    chart.SetYMin(0);
    chart.SetYMax(10);
    chart.SetXDivisions(6);
    chart.SetYDivisions(6);
}

} // namespace

TEST(ScatterChartTest, NewChartHasSymbolSizeTwoAndNoLine)
{
    TDRVScatterChart chart;
    EXPECT_EQ(chart.SymbolSize(), 2);
    EXPECT_EQ(chart.LineMode(), 0);
    EXPECT_EQ(chart.PointCount(), 0);
    TVexScatterChart vex;
    EXPECT_EQ(vex.SymbolSize(), 2);
    EXPECT_FALSE(vex.ZeroTo360());
}

// Symbol size in pixels: round((height + width) / 600) x SymbolSize, ties to
// even, but never below the symbol's own size, SymbolSize x 3 pixels at 96 dpi
// scaled with the resolution: at the default page size (431 x 392) points
// were 2-pixel dots.
TEST(ScatterChartTest, SymbolsStayVisibleAtEverySize)
{
    struct Row
    {
        int width;
        int height;
        int pixelsPerInch;
        int symbolSize;
        int expected;
    };
    const Row rows[] = {
        {431, 392, 96, 2, 6},     // page rule 1 x 2 = 2: the own size 6 holds
        {100, 100, 96, 3, 9},     // page rule 0: the own size 9 holds
        {750, 750, 96, 1, 3},     // 2.5 rounds to 2, below the own size 3
        {3000, 3000, 96, 2, 20},  // a large page: 10 x 2
        {4800, 3600, 600, 2, 38}, // a printer page: 2 x 3 x 600 / 96 = 37.5, ties to even
        {4800, 3600, 96, 2, 28},  // the same page at the screen's resolution: 14 x 2
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(testing::Message() << row.width << " x " << row.height << " at " << row.pixelsPerInch);
        TDRVScatterChart chart;
        chart.SetSymbolSize(row.symbolSize);
        EXPECT_EQ(chart.SymbolPixels(row.width, row.height, row.pixelsPerInch), row.expected);
    }
    // On the list: a 431 x 392 rendering draws circles 6 pixels across.
    TDRVScatterChart chart;
    chart.SetData({1, 2, 3}, {3, 1, 2}, {}, {}, nullptr, 3, -1);
    chart.RenderTo(392, 431, 96);
    const auto symbols = Symbols(ReadList(chart.List()));
    ASSERT_EQ(symbols.size(), 3u);
    for (const TListShape &s : symbols) {
        ASSERT_EQ(s.Op, TDrawOp::Ellipse);
        EXPECT_EQ(s.Points[1].x() - s.Points[0].x(), 6);
        EXPECT_EQ(s.Points[1].y() - s.Points[0].y(), 6);
    }
}

// With a log X axis the points with X <= 0 are left out and the others sit
// at their decade positions: data 0.5 .. 250 give an axis of 0.1 .. 1000.
TEST(ScatterChartTest, LogXSkipsValuesNotAboveZero)
{
    TDRVScatterChart chart;
    chart.SetFormats(PinnedFormats::English());
    UseManualAxes(chart);
    chart.SetLogX(true);
    const TDRVDynArrayDouble x = {-1, 0, 0.5, 5, 50, 250};
    chart.SetData(x, {1, 2, 3, 4, 5, 6}, {}, {}, nullptr, 6, -1);
    chart.RenderTo(Height, Width, 96);
    ASSERT_DOUBLE_EQ(chart.XMin(), 0.1);
    ASSERT_DOUBLE_EQ(chart.XMax(), 1000);
    const auto symbols = Symbols(ReadList(chart.List()));
    ASSERT_EQ(symbols.size(), 4u);
    // log10(x / 0.1) of the four decades' width, and Y on the 0..10 axis.
    const double decades[] = {std::log10(5.0), std::log10(50.0), std::log10(500.0), std::log10(2500.0)};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const QPoint c = CentreOf(symbols[static_cast<std::size_t>(i)]);
        EXPECT_EQ(c.x(), chart.PlotLeft() + Round(chart.PlotWidth() * decades[i] / 4));
        EXPECT_EQ(c.y(), chart.PlotBottom() - Round(chart.PlotHeight() * (i + 3) / 10.0));
    }
}

// Points beyond a manual scale are left out; the edges themselves are drawn.
TEST(ScatterChartTest, PointsBeyondTheAxesAreLeftOut)
{
    TDRVScatterChart chart;
    UseManualAxes(chart);
    chart.SetData({-1, 0, 10, 11, 5, 5, 1e300}, {5, 0, 10, 5, -0.5, 10.5, 5}, {}, {}, nullptr, 7, -1);
    chart.RenderTo(Height, Width, 96);
    const auto symbols = Symbols(ReadList(chart.List()));
    ASSERT_EQ(symbols.size(), 2u);
    EXPECT_EQ(CentreOf(symbols[0]), QPoint(chart.PlotLeft(), chart.PlotBottom()));
    EXPECT_EQ(CentreOf(symbols[1]), QPoint(chart.PlotLeft() + chart.PlotWidth(), chart.PlotTop()));
}

// PointCount limits the points drawn; 0 stands for all of XData.
TEST(ScatterChartTest, PointCountLimitsThePoints)
{
    TDRVScatterChart chart;
    UseManualAxes(chart);
    chart.SetData({1, 2, 3, 4}, {1, 2, 3, 4}, {}, {}, nullptr, 4, -1);
    chart.RenderTo(Height, Width, 96);
    EXPECT_EQ(chart.PointCount(), 4);
    EXPECT_EQ(Symbols(ReadList(chart.List())).size(), 4u);
    chart.SetPointCount(2);
    chart.RenderTo(Height, Width, 96);
    EXPECT_EQ(Symbols(ReadList(chart.List())).size(), 2u);
}

// Symbol and colour of each point by SubgroupRepresentation; the missing
// group takes the last group name's series; without group indices every
// point is series 0.
TEST(ScatterChartTest, SymbolsAndColoursBySubgroupRepresentation)
{
    const TDRVDynArrayInt groups = {0, 1, 2, MissingInt, 25};
    const QStringList names = {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"),
                               QStringLiteral("No group")};
    struct Row
    {
        const char *name;
        std::uint8_t representation;
        bool withGroups;
        // Series index of the symbol and of the colour of each point.
        int symbols[5];
        int colours[5];
    };
    const Row rows[] = {
        {"symbols", 0, true, {0, 1, 2, 3, 25}, {0, 0, 0, 0, 0}},
        {"colours", 1, true, {0, 0, 0, 0, 0}, {0, 1, 2, 3, 25}},
        {"both", 2, true, {0, 1, 2, 3, 1}, {0, 1, 2, 3, 5}},
        {"no group indices", 2, false, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        TDRVScatterChart chart;
        UseManualAxes(chart);
        chart.SetSubgroupRepresentation(row.representation);
        chart.SetData({5, 5, 5, 5, 5}, {5, 5, 5, 5, 5}, {}, row.withGroups ? groups : TDRVDynArrayInt{}, &names, 5,
                      -1);
        chart.RenderTo(Height, Width, 96);
        const auto symbols = Symbols(ReadList(chart.List()));
        // All five points share one pixel: a point in the series of the one
        // drawn just before it changes nothing and is not drawn again.
        std::vector<int> drawn;
        for (int i = 0; i < 5; ++i)
            if (i == 0 || row.symbols[i] != row.symbols[i - 1] || row.colours[i] != row.colours[i - 1])
                drawn.push_back(i);
        ASSERT_EQ(symbols.size(), drawn.size());
        const QPoint centre(chart.PlotLeft() + Round(chart.PlotWidth() / 2.0),
                            chart.PlotBottom() - Round(chart.PlotHeight() / 2.0));
        for (std::size_t k = 0; k < drawn.size(); ++k) {
            const int i = drawn[k];
            SCOPED_TRACE(i);
            const TListShape &shape = symbols[k];
            const TListShape expected =
                ReferenceSymbol(centre, chart.SymbolPixels(Width, Height), chart.GetSeriesSymbol(row.symbols[i]));
            EXPECT_EQ(shape.Op, expected.Op);
            EXPECT_EQ(shape.Points, expected.Points);
            EXPECT_EQ(shape.Brush.Color, chart.GetSeriesColor(row.colours[i]));
        }
    }
    // Series 25 lies beyond the 20 default entries: black circles.
    TDRVScatterChart chart;
    EXPECT_EQ(chart.GetSeriesColor(25), clBlack);
    EXPECT_EQ(chart.GetSeriesSymbol(25), skCircle);
}

TEST(ScatterChartTest, OutlinedSymbolsHaveBlackPens)
{
    for (const bool outline : {false, true}) {
        SCOPED_TRACE(outline);
        TDRVScatterChart chart;
        UseManualAxes(chart);
        chart.SetSubgroupRepresentation(1);
        chart.SetOutlineSymbols(outline);
        chart.SetData({5}, {5}, {}, {2}, nullptr, 1, -1);
        chart.RenderTo(Height, Width, 96);
        const auto symbols = Symbols(ReadList(chart.List()));
        ASSERT_EQ(symbols.size(), 1u);
        EXPECT_EQ(symbols[0].Brush.Color, chart.GetSeriesColor(2));
        if (outline) {
            EXPECT_EQ(symbols[0].Pen.Color, clBlack);
            EXPECT_EQ(symbols[0].Pen.Style, psSolid);
        } else {
            // Pen and brush alike: the symbol has no outline of its own.
            EXPECT_EQ(symbols[0].Pen.Style, psClear);
        }
    }
}

// The legend's size and rows, measured with Qt's font metrics: h is the
// height of "Temp" in the legend font; the box is (w + 4h) wide, w the widest
// name (or the title less 2h), and 2 n h + h + 2h high with a title.
TEST(ScatterChartTest, LegendSizeAndRows)
{
    const QStringList names = {QStringLiteral("Spring"), QStringLiteral("Summer")};
    struct Row
    {
        const char *name;
        QString title;
    };
    const Row rows[] = {
        {"short title", QStringLiteral("Season")},
        {"long title", QStringLiteral("Seasons of the years 1990 to 2020")},
        {"no title", QString()},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        TDRVScatterChart chart;
        UseManualAxes(chart);
        chart.SetLegendPosition(1);
        chart.SetLegendTitle(row.title);
        chart.SetSubgroupRepresentation(2);
        // Four groups but two names: two empty names are added.
        chart.SetData({1, 2, 3, 4}, {1, 2, 3, 4}, {}, {0, 1, 2, 3}, &names, 4, -1);
        chart.RenderTo(Height, Width, 96);
        ASSERT_EQ(chart.GroupNames().size(), 4);
        EXPECT_TRUE(chart.GroupNames()[3].isEmpty());

        const int points = chart.LegendFont().Size;
        const int h = MeasuredExtent(QStringLiteral("Temp"), points).height();
        int w = MeasuredExtent(row.title, points).width() - 2 * h;
        for (const QString &name : names)
            w = std::max(w, MeasuredExtent(name, points).width());
        const bool titled = !row.title.isEmpty();
        EXPECT_EQ(chart.ShowLegendTitle(), titled);
        const int boxWidth = w + 4 * h;
        const int boxHeight = 2 * 4 * h + h + (titled ? 2 * h : 0);
        EXPECT_EQ(chart.LegendRect(), (TRect{Width - boxWidth, 0, Width, boxHeight}));

        const TListContents contents = ReadList(chart.List());
        const int x = Width - boxWidth;
        const int firstRow = h + (titled ? 2 * h : 0);
        if (titled) {
            const TListText *title = contents.FindText(row.title);
            ASSERT_NE(title, nullptr);
            EXPECT_EQ(title->At, QPoint(x + h, h));
            EXPECT_EQ(title->Font.Font.Style, fsBold | fsUnderline);
        }
        for (int i = 0; i < 2; ++i) {
            const TListText *text = contents.FindText(names[i]);
            ASSERT_NE(text, nullptr);
            EXPECT_EQ(text->At, QPoint(x + 3 * h, firstRow + 2 * h * i));
        }
        // A row symbol per name (group 1 is a triangle, 3 a left triangle),
        // h high, centred at (x + h, row + h / 2).
        const TListShape expected = ReferenceSymbol(QPoint(x + h, firstRow + 2 * h + h / 2), h, skTriangle);
        bool found = false;
        for (const TListShape &s : Symbols(contents))
            found = found || (s.Points == expected.Points && s.Brush.Color == chart.GetSeriesColor(1));
        EXPECT_TRUE(found);
    }
}

TEST(ScatterChartTest, DiagonalReferenceLine)
{
    for (const std::uint8_t mode : {std::uint8_t(0), std::uint8_t(5)}) {
        SCOPED_TRACE(int(mode));
        TDRVScatterChart chart;
        UseManualAxes(chart);
        chart.SetGridColor(0x00AA00);
        chart.SetLineMode(mode);
        chart.SetData({1, 9}, {1, 9}, {}, {}, nullptr, 2, -1);
        chart.RenderTo(Height, Width, 96);
        int diagonals = 0;
        const TListContents contents = ReadList(chart.List());
        for (const TListShape *line : contents.ShapesOf(TDrawOp::Line)) {
            if (line->Points[0] == QPoint(chart.PlotLeft(), chart.PlotBottom())
                && line->Points[1] == QPoint(chart.PlotRight(), chart.PlotTop())) {
                ++diagonals;
                EXPECT_EQ(line->Pen, (TCanvasPen{0x00AA00, psSolid, 2}));
            }
        }
        EXPECT_EQ(diagonals, mode == 5 ? 1 : 0);
    }
}

// Empty axis titles become "X" and "Y".
TEST(ScatterChartTest, EmptyAxisTitlesBecomeXAndY)
{
    TDRVScatterChart chart;
    chart.SetData({1, 2}, {1, 2}, {}, {}, nullptr, 2, -1);
    chart.RenderTo(Height, Width, 96);
    EXPECT_EQ(chart.XAxisTitle(), QStringLiteral("X"));
    EXPECT_EQ(chart.YAxisTitle(), QStringLiteral("Y"));
    const TListContents contents = ReadList(chart.List());
    EXPECT_NE(contents.FindText(QStringLiteral("X")), nullptr);
    EXPECT_NE(contents.FindText(QStringLiteral("Y")), nullptr);
}

#include "ChartListReader.h"
#include "PinnedFormats.h"

#include "scatter/DRVUniformChart.h"
#include "scatter/QuantilePlot.h"

#include <gtest/gtest.h>

#include <cmath>

// The distribution and Q-Q charts as drawn: fixed axes and their labels, the
// common automatic scale of an extended plot whose points leave the extended
// square, the X title that follows the kind, and the points drawn.
namespace {

constexpr int Width = 600;
constexpr int Height = 600;

// The sample of tests/oracle/quantile_plots.R (degrees).
const TDRVDynArrayDouble Sample = {80, 345.4, 12, 160, 47, 300, 35, 250, 110, 200};

QStringList Texts(std::initializer_list<const char *> texts)
{
    QStringList list;
    for (const char *t : texts)
        list.append(QString::fromLatin1(t));
    return list;
}

int CountSymbols(const TDisplayList &list)
{
    return static_cast<int>(ReadList(list).ShapesOf(TDrawOp::Ellipse).size());
}

} // namespace

TEST(UniformChartTest, FixedAxesByKind)
{
    struct Row
    {
        const char *name;
        std::uint8_t kind;
        bool extended;
        bool automatic;
        int divisions; // XDivisions when not automatic
        int decimals;  // XDecimals
        QStringList xLabels;
        QStringList yLabels;
    };
    const Row rows[] = {
        {"uniform", 0, false, true, 0, 0, Texts({"0", "0.2", "0.4", "0.6", "0.8", "1"}),
         Texts({"0", "0.2", "0.4", "0.6", "0.8", "1"})},
        // The first label is the general form of the minimum, the others have the decimals.
        {"uniform, 1 decimal", 0, false, true, 0, 1, Texts({"0", "0.2", "0.4", "0.6", "0.8", "1.0"}),
         Texts({"0", "0.2", "0.4", "0.6", "0.8", "1"})},
        {"uniform, 3 manual divisions", 0, false, false, 3, 0, Texts({"0", "0.5", "1"}), Texts({"0", "0.5", "1"})},
        {"uniform extended", 0, true, true, 0, 0, Texts({"-0.2", "0", "0.2", "0.4", "0.6", "0.8", "1", "1.2"}),
         Texts({"-0.2", "0", "0.2", "0.4", "0.6", "0.8", "1", "1.2"})},
        // Y takes the X decimals for von Mises and Q-Q plots.
        {"von Mises, 2 decimals", 1, false, true, 0, 2, Texts({"-1", "-0.50", "0.00", "0.50", "1.00"}),
         Texts({"-1", "-0.50", "0.00", "0.50", "1.00"})},
        {"Q-Q, 3 manual divisions", 2, false, false, 3, 0, Texts({"-1", "0", "1"}), Texts({"-1", "0", "1"})},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        TDRVUniformChart chart;
        chart.SetFormats(PinnedFormats::English());
        chart.SetQuantileKind(row.kind);
        chart.SetExtendedAxes(row.extended);
        chart.SetKappa(2);
        chart.SetXAutoScale(row.automatic);
        chart.SetXAutoDivisions(row.automatic);
        chart.SetXDivisions(row.divisions);
        chart.SetXDecimals(row.decimals);
        if (row.kind == TDRVUniformChart::TwoSampleKind)
            chart.SetData({0.1, -0.3, 0.5}, {0.2, 0.4, -0.6}, {}, {}, nullptr, 3, -1);
        else
            chart.SetData({}, Sample, {}, {}, nullptr, 10, -1);
        chart.RenderTo(Height, Width, 96);
        EXPECT_EQ(chart.XLabels(), row.xLabels);
        EXPECT_EQ(chart.YLabels(), row.yLabels);
        EXPECT_EQ(chart.XMin(), chart.YMin());
        EXPECT_EQ(chart.XMax(), chart.YMax());
        EXPECT_EQ(chart.XDivisions(), row.xLabels.size());
        EXPECT_EQ(chart.YDivisions(), row.yLabels.size());
        // Every point of these plots lies on the axes and is drawn.
        EXPECT_EQ(CountSymbols(chart.List()), chart.PlotCount());
        // The tick labels are drawn as given.
        const TListContents contents = ReadList(chart.List());
        for (const QString &label : row.xLabels)
            EXPECT_NE(contents.FindText(label), nullptr) << label.toStdString();
    }
}

// An extended uniform plot whose repeated points leave -0.2 .. 1.2 puts both
// axes on one automatic scale over all points: the sample 100 .. 350 degrees
// repeats its smallest value at 1 + 100/360 = 1.28.
TEST(UniformChartTest, ExtendedPointsBeyondTheSquareShareOneAutomaticScale)
{
    TDRVUniformChart chart;
    chart.SetFormats(PinnedFormats::English());
    chart.SetQuantileKind(TDRVUniformChart::UniformKind);
    chart.SetExtendedAxes(true);
    chart.SetData({}, {100, 150, 200, 250, 300, 350, 120, 170, 220, 270}, {}, {}, nullptr, 10, -1);
    ASSERT_GT(chart.DataYMax(), 1.2);
    chart.RenderTo(Height, Width, 96);
    // Smallest point -0.0909 (X of 10/11 - 1), largest 1.2778 (Y of 100/360 + 1).
    // DRVInterval with 4 to 8 divisions over -0.0909 .. 1.2778 steps by 0.25
    // (steps of 0.2 would need 9 ticks): -0.25 .. 1.5 on both axes.
    EXPECT_DOUBLE_EQ(chart.XMin(), -0.25);
    EXPECT_DOUBLE_EQ(chart.XMax(), 1.5);
    EXPECT_DOUBLE_EQ(chart.YMin(), -0.25);
    EXPECT_DOUBLE_EQ(chart.YMax(), 1.5);
    EXPECT_EQ(chart.XLabels(), Texts({"-0.25", "0", "0.25", "0.5", "0.75", "1", "1.25", "1.5"}));
    EXPECT_EQ(chart.YLabels(), chart.XLabels());
    EXPECT_EQ(chart.XDivisions(), 8);
    EXPECT_EQ(chart.YDivisions(), 8);
    EXPECT_EQ(CountSymbols(chart.List()), 14);
}

// The X title follows the kind when it is the other kind's title, and is
// left alone otherwise.
TEST(UniformChartTest, XTitleFollowsTheKind)
{
    struct Row
    {
        std::uint8_t kind;
        QString title;
        QString expected;
    };
    const Row rows[] = {
        {0, VonMisesQuantilesTitle, QStringLiteral("Uniform Quantiles")},
        {1, UniformQuantilesTitle, QStringLiteral("Von Mises Quantiles")},
        {0, UniformQuantilesTitle, QStringLiteral("Uniform Quantiles")},
        {1, QStringLiteral("Angles"), QStringLiteral("Angles")},
        {2, UniformQuantilesTitle, QStringLiteral("Uniform Quantiles")},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.title.toStdString());
        TDRVUniformChart chart;
        chart.SetQuantileKind(row.kind);
        chart.SetKappa(2);
        chart.SetXAxisTitle(row.title);
        chart.SetData({0.1, 0.2}, {30, 60}, {}, {}, nullptr, 2, -1);
        chart.RenderTo(Height, Width, 96);
        EXPECT_EQ(chart.XAxisTitle(), row.expected);
        const TListContents contents = ReadList(chart.List());
        const TListText *title = contents.FindText(row.expected);
        ASSERT_NE(title, nullptr);
        // Centred under the plot, on the bottom edge, in the axis-title font.
        const QSize extent = MeasuredExtent(row.expected, chart.AxesLabelFont().Size);
        EXPECT_EQ(title->At, QPoint(chart.PlotLeft() + chart.PlotWidth() / 2 - extent.width() / 2,
                                    Height - extent.height()));
    }
}

// The points drawn: SampleSize of them, or PlotCount when extended, each at
// its quantile position on the fixed axes.
TEST(UniformChartTest, PointsSitAtTheirQuantiles)
{
    TDRVUniformChart chart;
    chart.SetQuantileKind(TDRVUniformChart::UniformKind);
    chart.SetData({}, Sample, {}, {}, nullptr, 10, -1);
    chart.RenderTo(Height, Width, 96);
    EXPECT_EQ(chart.PointCount(), 10);
    const TListContents contents = ReadList(chart.List());
    const auto ellipses = contents.ShapesOf(TDrawOp::Ellipse);
    ASSERT_EQ(ellipses.size(), 10u);
    // quantile_plots.txt: uniformX[0] = 1/11, uniformY[0] = 12/360; symbols of
    // the chart's own size.
    const int px = chart.PlotLeft() + static_cast<int>(std::nearbyint(chart.PlotWidth() / 11.0));
    const int py = chart.PlotBottom() - static_cast<int>(std::nearbyint(chart.PlotHeight() * 0.033333333333333333));
    const int h = chart.SymbolPixels(Width, Height) / 2;
    EXPECT_EQ(ellipses[0]->Points[0], QPoint(px - h, py - h));
    EXPECT_EQ(ellipses[0]->Points[1], QPoint(px + h, py + h));

    chart.SetExtendedAxes(true);
    chart.ComputeQuantiles();
    chart.RenderTo(Height, Width, 96);
    EXPECT_EQ(chart.PointCount(), 14);
    EXPECT_EQ(CountSymbols(chart.List()), 14);
}

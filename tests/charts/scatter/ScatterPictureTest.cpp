/*
 * Each test builds a fixed data pattern, sets up a chart and passes it to one shared helper that
 * renders, checks and saves it. The automatic checks cover only the image size and whether
 * anything but background shows in the plot; titles, legends, scales and point positions are left
 * to the eye. The patterns use no random numbers, so runs can be compared. A chart needs its data
 * and options before it reaches the helper, which switches drawing on.
 */
#include "PictureCompare.h"
#include "PinnedFormats.h"

#include "base/MissingMarkers.h"
#include "export/ChartExport.h"
#include "scatter/DRVUniformChart.h"
#include "scatter/QuantilePlot.h"
#include "scatter/VexScatterChart.h"

#include <gtest/gtest.h>

#include <cmath>

// Pictures of the scatter, distribution and Q-Q charts for a person to look
// at, written under VEX_TEST_OUTPUT_DIR/drawing by the QPainter player.
namespace {

constexpr int PictureWidth = 600;
constexpr int PictureHeight = 450;

// Renders the chart and saves its picture; checks that points were drawn
// inside the plot area.
void SavePicture(TDRVBaseChart &chart, const QString &name)
{
    chart.SetFormats(PinnedFormats::English());
    // Chart colours hold blue in the high byte, QColor takes red first; equal bytes read the same
    // either way. Change this together with the QColor in the mask check below.
    chart.SetGridBackgroundColor(0xF4F4F4);
    chart.SetControlSize(PictureWidth, PictureHeight);
    chart.SetDrawEnabled(true);
    const QImage image = RenderChartImage(chart.List(), chart.BackgroundColor());
    // On a wrong size this leaves only the helper: no picture is saved, and the calling test goes
    // on.
    ASSERT_EQ(image.size(), QSize(PictureWidth, PictureHeight));
    // Two pixels are cut from each side, so lines along the plot's border do not count as content.
    const QImage plot = image.copy(chart.PlotLeft() + 2, chart.PlotTop() + 2, chart.PlotWidth() - 4,
                                   chart.PlotHeight() - 4);
    EXPECT_FALSE(DrawnMask(plot, QColor(0xF4, 0xF4, 0xF4)).isNull());
    SavePictureForReview(image, name);
}

// Angles of a von Mises-like sample about 40 degrees (a fixed pattern, no
// random numbers), in degrees.
TDRVDynArrayDouble Angles(int n, double centre, double spread)
{
    TDRVDynArrayDouble angles;
    for (int i = 0; i < n; ++i) {
        // Midpoints keep u strictly between 0 and 1, so the tangent's argument stays within 1.3
        // either way, short of the pole at pi/2. With n = 40, centre 40 and spread 25, the first
        // angle is 40 - 79.9 = -39.9.
        const double u = (i + 0.5) / n;
        double a = centre + spread * std::tan((u - 0.5) * 2.6);
        // fmod keeps the sign, so negative angles still need a turn added: -39.9 becomes 320.1.
        a = std::fmod(a, 360.0);
        angles.push_back(a < 0 ? a + 360 : a);
    }
    // Case order is not rank order.
    for (int i = 0; i + 3 < n; i += 4)
        std::swap(angles[static_cast<std::size_t>(i)], angles[static_cast<std::size_t>(i + 3)]);
    return angles;
}

} // namespace

TEST(ScatterPictures, SubgroupsWithLegendAndReferenceLine)
{
    TVexScatterChart chart;
    TDRVDynArrayDouble x;
    TDRVDynArrayDouble y;
    TDRVDynArrayInt groups;
    for (int i = 0; i < 45; ++i) {
        // The last x is 10 + 44 * 7.5 = 340, so the directions stay within one turn.
        x.push_back(10 + i * 7.5);
        y.push_back(30 + i * 6 + 40 * std::sin(i * 0.7) + (i % 3) * 25);
        // Cases 8, 17, 26, 35 and 44 lose their group. All five would have been in group 2, which
        // leaves groups of 15, 15 and 10.
        groups.push_back(i % 9 == 8 ? MissingInt : i % 3);
    }
    const QStringList names = {QStringLiteral("Spring"), QStringLiteral("Summer"), QStringLiteral("Autumn"),
                               QStringLiteral("No group")};
    chart.SetData(x, y, {}, groups, &names, 45, -1);
    chart.SetTitle(QStringLiteral("Wind direction and temperature"));
    chart.SetXAxisTitle(QStringLiteral("Direction"));
    chart.SetYAxisTitle(QStringLiteral("Temperature"));
    chart.SetLegendTitle(QStringLiteral("Season"));
    chart.SetLegendPosition(2);
    chart.SetLegendBoxStyle(drvboxSingle);
    chart.SetSubgroupRepresentation(2);
    chart.SetOutlineSymbols(true);
    chart.SetSymbolSize(3);
    chart.SetLineMode(TDRVScatterChart::DiagonalLineMode);
    chart.SetGridColor(0x808080);
    SavePicture(chart, QStringLiteral("scatter_subgroups_legend"));
}

TEST(ScatterPictures, LogX)
{
    TVexScatterChart chart;
    TDRVDynArrayDouble x = {-2, 0};
    TDRVDynArrayDouble y = {5, 5};
    for (int i = 0; i < 30; ++i) {
        // Runs from 0.3 to about 1800, nearly four decades.
        x.push_back(0.3 * std::pow(1.35, i));
        // Reads the x just appended, so the order of the two calls matters. Y is linear in
        // log10(x) plus a small wave, so the points follow a straight band on the log axis.
        y.push_back(2 + std::log10(x.back()) * 3 + std::sin(i) * 0.8);
    }
    chart.SetData(x, y, {}, {}, nullptr, static_cast<int>(x.size()), -1);
    chart.SetTitle(QStringLiteral("Log X (two values at or below 0 left out)"));
    chart.SetXAxisTitle(QStringLiteral("Distance"));
    chart.SetYAxisTitle(QStringLiteral("Speed"));
    chart.SetLogX(true);
    chart.SetDrawGrid(true);
    SavePicture(chart, QStringLiteral("scatter_log_x"));
}

TEST(ScatterPictures, DistributionAndQQPlots)
{
    const TDRVDynArrayDouble sample = Angles(40, 40, 25);
    struct Row
    {
        const char *name;
        std::uint8_t kind;
        bool extended;
    };
    const Row rows[] = {
        {"uniform_plot", TDRVUniformChart::UniformKind, false},
        {"uniform_plot_extended", TDRVUniformChart::UniformKind, true},
        {"von_mises_plot", TDRVUniformChart::VonMisesKind, false},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        TDRVUniformChart chart;
        // Kind, extension and kappa are set before the data; extending the axes afterwards would
        // take a ComputeQuantiles call.
        chart.SetQuantileKind(row.kind);
        chart.SetExtendedAxes(row.extended);
        chart.SetKappa(4.5);
        chart.SetMeanDirection(40);
        // A uniform plot of a clustered sample bends away from the diagonal;
        // the extended one repeats 8 points at each end.
        chart.SetData({}, row.kind == TDRVUniformChart::UniformKind ? Angles(40, 180, 60) : sample, {}, {}, nullptr,
                      40, -1);
        chart.SetTitle(QString::fromLatin1(row.name).replace(QLatin1Char('_'), QLatin1Char(' ')));
        // This is the other kind's title. The chart replaces it with its own kind's when rendered,
        // so the uniform pictures read "Uniform Quantiles".
        chart.SetXAxisTitle(row.kind == TDRVUniformChart::VonMisesKind ? UniformQuantilesTitle
                                                                       : VonMisesQuantilesTitle);
        chart.SetYAxisTitle(SampleQuantilesTitle);
        chart.SetLineMode(TDRVScatterChart::DiagonalLineMode);
        chart.SetDrawGrid(true);
        chart.SetXDecimals(1);
        SavePicture(chart, QString::fromLatin1(row.name));
    }

    // Two samples about medians 34.8 and 200: their plotting positions, one
    // of them 345.4 (below 0 on the X axis), sorted and paired by rank.
    TDRVDynArrayDouble first;
    // Each sample is measured from its own median, which centres both on 0 and keeps them within
    // the fixed axes of -1 to 1.
    for (const double a : Angles(30, 34.8, 20))
        first.push_back(HalfAngleSine(a, 34.8));
    // Going through 0, 345.4 lies 49.4 degrees before 34.8, hence the negative side.
    first.push_back(HalfAngleSine(345.4, 34.8));
    TDRVDynArrayDouble second;
    for (const double a : Angles(45, 200, 35))
        second.push_back(HalfAngleSine(a, 200));
    TDRVUniformChart chart;
    chart.SetQuantileKind(TDRVUniformChart::TwoSampleKind);
    // The samples differ in size, 31 and 45: the count follows the first, the group array the
    // second.
    chart.SetData(first, second, {}, TDRVDynArrayInt(second.size(), 0), nullptr, static_cast<int>(first.size()), -1);
    chart.SetTitle(QStringLiteral("Q-Q Plot"));
    chart.SetXAxisTitle(QStringLiteral("Morning"));
    chart.SetYAxisTitle(QStringLiteral("Evening"));
    chart.SetLineMode(TDRVScatterChart::DiagonalLineMode);
    chart.SetDrawGrid(true);
    chart.SetXDecimals(1);
    SavePicture(chart, QStringLiteral("qq_plot"));
}

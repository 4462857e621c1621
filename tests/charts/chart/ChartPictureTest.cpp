/*
 * Renders sheets of small charts that differ in box style, legend position or axis settings, and
 * saves each sheet as a picture. Every test makes a list of setup functions. Panels gives each one
 * a new chart with the same data, runs the setup on it, plays the chart's display list into an
 * image and tiles the images into a sheet. How the panels look is left to the viewer.
 */
#include "PictureCompare.h"
#include "PinnedFormats.h"
#include "ScriptedUserInterface.h"
#include "TestXYChart.h"

#include "export/ChartExport.h"

#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

// Pictures of the chart base for a person to look at, written under
// VEX_TEST_OUTPUT_DIR/drawing: each panel is a small XY chart of three
// subgroups drawn by the QPainter player.
namespace {

constexpr int PanelWidth = 400;
constexpr int PanelHeight = 300;

// Gives 24 points in three groups of eight, dealt out in turn by i % 3. X runs from 5 to 5 + 23 x
// 14.5 = 338.5, which stays inside the fixed range of 0 to 360 used by the "Categories" panel.
void FillPictureChart(TTestXYChart &chart)
{
    chart.SetFormats(PinnedFormats::English());
    TDRVDynArrayDouble x;
    TDRVDynArrayDouble y;
    TDRVDynArrayInt group;
    for (int i = 0; i < 24; ++i) {
        x.push_back(5 + i * 14.5);
        y.push_back(20 + 15 * std::sin(i / 3.0) + i);
        group.push_back(i % 3);
    }
    const QStringList names = {QStringLiteral("Spring"), QStringLiteral("Summer"), QStringLiteral("Autumn")};
    chart.SetData(x, y, {}, group, &names, 24, 3);
    chart.SetTitle(QStringLiteral("Wind & Sun"));
    chart.SetXAxisTitle(QStringLiteral("Direction"));
    chart.SetYAxisTitle(QStringLiteral("Speed"));
    chart.SetSymbolSize(3);
    // Panels passes this same grey to DrawnMask as the background, so the two must change
    // together.
    chart.SetGridBackgroundColor(0xF4F4F4);
    chart.SetControlSize(PanelWidth, PanelHeight);
}

// Panels side by side, `columns` to a row, one rendering each.
QImage Panels(const std::vector<std::function<void(TTestXYChart &)>> &setups, int columns)
{
    // Rounds up so that a part-filled last row gets its space: 7 panels in 4 columns give (7 + 3)
    // / 4 = 2 rows.
    const int rows = (static_cast<int>(setups.size()) + columns - 1) / columns;
    QImage sheet(columns * PanelWidth, rows * PanelHeight, QImage::Format_RGB32);
    sheet.fill(Qt::gray);
    QPainter painter(&sheet);
    for (std::size_t i = 0; i < setups.size(); ++i) {
        TTestXYChart chart;
        FillPictureChart(chart);
        // Runs after the common settings, so a setup can override any of them, and before drawing
        // is enabled and the list is read.
        setups[i](chart);
        chart.SetDrawEnabled(true);
        const QImage panel = RenderChartImage(chart.List(), chart.BackgroundColor());
        EXPECT_EQ(panel.size(), QSize(PanelWidth, PanelHeight));
        // Something was drawn in the plot area.
        const QImage mask = DrawnMask(panel.copy(chart.PlotLeft(), chart.PlotTop(), chart.PlotWidth(),
                                                 chart.PlotHeight()),
                                      QColor(0xF4, 0xF4, 0xF4));
        EXPECT_LT(MaskIoU(mask, QImage(mask.size(), QImage::Format_Mono)), 1.0) << i;
        // Panels fill the sheet row by row: with 4 columns, panel 5 goes to column 1 of row 1,
        // counting from 0.
        const int col = static_cast<int>(i) % columns;
        const int row = static_cast<int>(i) / columns;
        painter.drawImage(col * PanelWidth, row * PanelHeight, panel);
        painter.setPen(Qt::darkGray);
        // A rectangle outlined with a one-pixel pen covers one pixel more than its width and
        // height, so 1 is taken off to keep the frame inside its own panel.
        painter.drawRect(col * PanelWidth, row * PanelHeight, PanelWidth - 1, PanelHeight - 1);
    }
    return sheet;
}

} // namespace

TEST(ChartPictures, BoxStyles)
{
    std::vector<std::function<void(TTestXYChart &)>> setups;
    for (int style = drvboxNone; style <= drvboxRDropShadow; ++style)
        setups.push_back([style](TTestXYChart &chart) {
            chart.SetTitle(BoxStyleNames[style]);
            chart.SetTitleBoxStyle(static_cast<TDRVBoxStyle>(style));
            chart.SetTitleBackgroundColor(0xE0FFFF);
            chart.SetLegendBoxStyle(static_cast<TDRVBoxStyle>(style));
            chart.SetLegendBackgroundColor(0xFFF0E0);
            chart.SetLegendPosition(1);
        });
    SavePictureForReview(Panels(setups, 4), QStringLiteral("chart_box_styles"));
}

TEST(ChartPictures, LegendPositions)
{
    std::vector<std::function<void(TTestXYChart &)>> setups;
    // Positions start at 1 and also index the names, so each panel's title tells which position it
    // shows.
    for (int position = 1; position <= 6; ++position)
        setups.push_back([position](TTestXYChart &chart) {
            chart.SetTitle(LegendPosNames[position]);
            chart.SetLegendBoxStyle(drvboxDropShadow);
            chart.SetLegendBackgroundColor(0xFFF0E0);
            chart.SetLegendPosition(static_cast<std::uint8_t>(position));
        });
    SavePictureForReview(Panels(setups, 3), QStringLiteral("chart_legend_positions"));
}

TEST(ChartPictures, GridLogScaleAndRotatedLabels)
{
    TScriptedHost host;
    const std::vector<std::function<void(TTestXYChart &)>> setups = {
        [](TTestXYChart &chart) {
            chart.SetTitle(QStringLiteral("Grid"));
            chart.SetDrawGrid(true);
        },
        [](TTestXYChart &chart) {
            chart.SetTitle(QStringLiteral("Log X"));
            chart.SetDrawGrid(true);
            // This is a copy; the chart changes only when SetXData hands it back. The new values
            // are all positive, as a log scale requires, and grow by a constant factor from 0.5 to
            // about 209, so they lie evenly spaced on the log axis.
            TDRVDynArrayDouble x = chart.XData();
            for (std::size_t i = 0; i < x.size(); ++i)
                x[i] = 0.5 * std::pow(1.3, static_cast<double>(i));
            chart.SetXData(x);
            chart.SetLogX(true);
        },
        [](TTestXYChart &chart) {
            chart.SetTitle(QStringLiteral("X at 45, Y at 90"));
            chart.SetXDecimals(0);
            chart.SetDegreeSign(true);
            chart.SetXLabelRotation(45);
            chart.SetYLabelRotation(90);
        },
        [](TTestXYChart &chart) {
            chart.SetTitle(QStringLiteral("Categories"));
            chart.SetDrawGrid(true);
            chart.SetXLabelsCentred(true);
            chart.SetXAutoScale(false);
            chart.SetXMin(0);
            chart.SetXMax(360);
            chart.SetXLabels({QStringLiteral("N"), QStringLiteral("E"), QStringLiteral("S"), QStringLiteral("W")});
            chart.SetXLabelRotation(90);
        },
    };
    SavePictureForReview(Panels(setups, 2), QStringLiteral("chart_grid_log_rotated"));
}

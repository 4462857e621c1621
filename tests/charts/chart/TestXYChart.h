#pragma once

#include "chart/DRVBaseChart.h"
#include "interaction/StatusCtrls.h"

#include <cmath>
#include <stdexcept>

// The smallest chart kind that draws: title, a legend of the series names
// with their symbols, XY axes and one symbol per data point in the colour and
// symbol of its subgroup. The chart tests, the view tests and the benchmark
// render it.
class TTestXYChart : public TDRVBaseChart
{
public:
    using TDRVBaseChart::TDRVBaseChart;
    using TDRVBaseChart::DrawBox;

    // The legend size asked for by the last rendering (pixels).
    QPoint LastLegendSize;
    // Makes the next renderings fail (a drawing error inside a rendering).
    bool FailDrawing = false;
    // Renderings look at the progress once, half way, as long drawings do.
    bool LooksAtProgress = false;

protected:
    void DrawChart(TChartCanvas &Canvas) override
    {
        if (FailDrawing)
            throw std::runtime_error("drawing failed");
        DrawTitleAndLegend(Canvas);
        DrawAxes(Canvas);
        if (LooksAtProgress)
            ShowOperationStep(0.5);
        DrawPoints(Canvas);
    }

    void DrawLegend(TChartCanvas &Canvas) override
    {
        Canvas.SetFont(TCanvasFont{LegendFont(), 0, 0});
        const int lineHeight = Canvas.TextHeight(QStringLiteral("Ag"));
        int widest = 0;
        for (const QString &name : GroupNames())
            widest = std::max(widest, Canvas.TextWidth(name));
        const int pad = lineHeight / 2;
        LastLegendSize = QPoint(widest + 2 * lineHeight + 2 * pad,
                                static_cast<int>(GroupNames().size()) * lineHeight + 2 * pad);
        QPoint at;
        PlaceLegend(Canvas, at, FLegendRect, LastLegendSize);
        Canvas.SetFont(TCanvasFont{LegendFont(), 0, 0});
        Canvas.SetBkMode(bkTransparent);
        Canvas.SetTextAlign(taLeft | taTop);
        for (int i = 0; i < GroupNames().size(); ++i) {
            const int y = at.y() + pad + i * lineHeight;
            Canvas.SetBrush(TCanvasBrush{GetSeriesColor(i), bsSolid});
            Canvas.SetPen(TCanvasPen{clBlack, psSolid, 1});
            DrawSymbol(Canvas, QPoint(at.x() + pad + lineHeight / 2, y + lineHeight / 2), lineHeight * 0.6, 0,
                       GetSeriesSymbol(i));
            Canvas.SetBkMode(bkTransparent);
            Canvas.TextOut(at.x() + pad + 2 * lineHeight, y, GroupNames()[i]);
        }
        ResetCanvas(Canvas);
    }

private:
    double Position(double v, double low, double high, bool log, int from, int length, int sign) const
    {
        double t = 0.5;
        if (log && v > 0 && low > 0 && high > low)
            t = (std::log10(v) - std::log10(low)) / (std::log10(high) - std::log10(low));
        else if (high != low)
            t = (v - low) / (high - low);
        return from + sign * t * length;
    }

    void DrawPoints(TChartCanvas &Canvas)
    {
        const auto &x = XData();
        const auto &y = YData();
        const std::size_t n = std::min(x.size(), y.size());
        const double size = SymbolSize() * 3.0 * RenderHeight() / 480;
        for (std::size_t i = 0; i < n; ++i) {
            const int group = i < GroupIndex().size() ? GroupIndex()[i] : 0;
            const double px = Position(x[i], XMin(), XMax(), LogX(), PlotLeft(), PlotWidth(), 1);
            const double py = Position(y[i], YMin(), YMax(), LogY(), PlotBottom(), PlotHeight(), -1);
            Canvas.SetBrush(TCanvasBrush{GetSeriesColor(group), bsSolid});
            Canvas.SetPen(TCanvasPen{OutlineSymbols() ? clBlack : GetSeriesColor(group), psSolid, 1});
            DrawSymbol(Canvas, QPoint(static_cast<int>(std::lround(px)), static_cast<int>(std::lround(py))), size,
                       0, GetSeriesSymbol(group));
        }
        ResetCanvas(Canvas);
    }
};

#include "scatter/DRVScatterChart.h"

#include "chart/ChartPixels.h"

#include "base/MissingMarkers.h"
#include "interaction/StatusCtrls.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <optional>

namespace {

// Symbols and colours the series numbers cycle through under "both".
constexpr int SymbolCycle = 12;
constexpr int ColourCycle = 20;
// Points between two looks at the progress bar and the user's Cancel.
constexpr std::size_t PointsBetweenLooks = 1 << 15;

// Rounding to the nearest integer, ties to even.
int ChartRound(double x)
{
    return static_cast<int>(std::nearbyint(x));
}

// One axis of the plot: where a data value lands in pixels.
struct TScatterAxis
{
    bool Log = false;
    double Origin = 0; // the axis minimum, or its log10
    double Span = 0;   // the axis range, or the decades it spans

    TScatterAxis(bool log, double minimum, double maximum)
        : Log(log)
    {
        if (log) {
            Origin = std::log10(minimum);
            Span = std::log10(maximum) - Origin;
        } else {
            Origin = minimum;
            Span = maximum - minimum;
        }
    }

    // The offset in pixels from the axis start over a length of Length
    // pixels; none for a value a log axis cannot show and for offsets that
    // are not finite or too large for an integer (an empty axis range, a log
    // axis over no positive value).
    std::optional<int> Offset(double value, int length) const
    {
        if (Log && !(value > 0))
            return std::nullopt;
        const double u = Log ? std::log10(value) - Origin : value - Origin;
        const double pixels = std::nearbyint(length * u / Span);
        if (!std::isfinite(pixels) || std::fabs(pixels) > INT_MAX / 2)
            return std::nullopt;
        return static_cast<int>(pixels);
    }
};

} // namespace

TDRVScatterChart::TDRVScatterChart(QObject *parent)
    : TDRVBaseChart(parent)
{
    SetSymbolSize(2);
}

void TDRVScatterChart::SetLineMode(std::uint8_t Value)
{
    FLineMode = Value;
    Changed();
}

int TDRVScatterChart::SymbolPixels(int RenderWidth, int RenderHeight, int PixelsPerInch) const
{
    // The page rule alone would give 1- or 2-pixel dots at the default page size.
    const int own = PixelRound(double(SymbolSize()) * MinSymbolPixels * std::max(PixelsPerInch, 1)
                               / ScreenPixelsPerInch);
    return std::max({1, own, ChartRound((RenderHeight + RenderWidth) / 600.0) * SymbolSize()});
}

void TDRVScatterChart::PointSeries(bool HasGroups, int g, int &SymbolIndex, int &ColourIndex) const
{
    SymbolIndex = 0;
    ColourIndex = 0;
    if (!HasGroups)
        return;
    if (g == MissingInt)
        g = std::max(0, static_cast<int>(GroupNames().size()) - 1);
    switch (SubgroupRepresentation()) {
    case 0: SymbolIndex = g; break;
    case 1: ColourIndex = g; break;
    default:
        SymbolIndex = g % SymbolCycle;
        ColourIndex = g % ColourCycle;
        break;
    }
}

void TDRVScatterChart::DrawChart(TChartCanvas &Canvas)
{
    DrawScatter(Canvas);
}

void TDRVScatterChart::DrawScatter(TChartCanvas &Canvas)
{
    if (FPointCount == 0)
        FPointCount = static_cast<int>(XData().size());
    if (XAxisTitle().isEmpty())
        SetXAxisTitle(QStringLiteral("X"));
    if (YAxisTitle().isEmpty())
        SetYAxisTitle(QStringLiteral("Y"));
    DrawTitleAndLegend(Canvas);
    DrawAxes(Canvas);
    DrawPoints(Canvas);
    if (FLineMode == DiagonalLineMode) {
        Canvas.SetPen(TCanvasPen{GridColor(), psSolid, ScaleWidth(2)});
        Canvas.MoveTo(FPlotLeft, FPlotBottom);
        Canvas.LineTo(FPlotRight, FPlotTop);
    }
    ResetCanvas(Canvas);
}

void TDRVScatterChart::DrawPoints(TChartCanvas &Canvas)
{
    const TScatterAxis xAxis(LogX(), XMin(), XMax());
    const TScatterAxis yAxis(LogY(), YMin(), YMax());
    const int size = SymbolPixels(RenderWidth(), RenderHeight(), Canvas.PixelsPerInch());
    const TDRVDynArrayDouble &x = XData();
    const TDRVDynArrayDouble &y = YData();
    const TDRVDynArrayInt &groups = GroupIndex();
    const bool hasGroups = !groups.empty();
    // A point count beyond the data draws the points there are.
    const std::size_t count = std::min({static_cast<std::size_t>(std::max(FPointCount, 0)), x.size(), y.size()});

    Canvas.SetPenStyle(psSolid);
    Canvas.SetBrushStyle(bsSolid);
    struct TDrawnSymbol
    {
        int X = INT_MIN;
        int Y = INT_MIN;
        int Symbol = -1;
        int Colour = -1;
        bool operator==(const TDrawnSymbol &) const = default;
    };
    TDrawnSymbol last;
    for (std::size_t i = 0; i < count; ++i) {
        if ((i + 1) % PointsBetweenLooks == 0)
            ShowOperationStep(double(i + 1) / double(count));
        int symbol = 0;
        int colour = 0;
        PointSeries(hasGroups && i < groups.size(), hasGroups && i < groups.size() ? groups[i] : 0, symbol, colour);
        const std::optional<int> u = xAxis.Offset(x[i], FPlotWidth);
        if (!u)
            continue;
        const int px = FPlotLeft + *u;
        if (px < FPlotLeft || px > FPlotLeft + FPlotWidth)
            continue;
        const std::optional<int> v = yAxis.Offset(y[i], FPlotHeight);
        if (!v)
            continue;
        const int py = FPlotBottom - *v;
        if (py < FPlotBottom - FPlotHeight || py > FPlotBottom)
            continue;
        // A symbol on the very pixel of the one drawn just before, in its
        // series, changes nothing in the picture: a plot of a million
        // sorted angles draws each pixel's symbol once.
        const TDrawnSymbol drawn{px, py, symbol, colour};
        if (drawn == last)
            continue;
        last = drawn;
        const TColor c = GetSeriesColor(colour);
        Canvas.SetPen(TCanvasPen{OutlineSymbols() ? clBlack : c, psSolid, 1});
        Canvas.SetBrush(TCanvasBrush{c, bsSolid});
        DrawSymbol(Canvas, QPoint(px, py), size, 0, GetSeriesSymbol(symbol));
    }
}

void TDRVScatterChart::DrawLegend(TChartCanvas &Canvas)
{
    QStringList names = GroupNames();
    while (names.size() < GetGroupCount())
        names.append(QString());
    SetGroupNames(names);

    const TCanvasFont savedFont = Canvas.Font();
    const TCanvasFont legendFont{LegendFont(), 0, 0};
    Canvas.SetFont(legendFont);
    const int h = Canvas.TextHeight(QStringLiteral("Temp"));
    int w = Canvas.TextWidth(LegendTitle()) - 2 * h;
    int g = h;
    for (const QString &name : names) {
        w = std::max(w, Canvas.TextWidth(name));
        g = std::max(g, Canvas.TextHeight(name));
    }
    if (LegendTitle().isEmpty())
        SetShowLegendTitle(false);
    const int t = ShowLegendTitle() ? 2 * h : 0;
    const int c = h + t;
    const int n = static_cast<int>(names.size());
    QPoint at;
    PlaceLegend(Canvas, at, FLegendRect, QPoint(w + 4 * h, 2 * n * g + c));

    Canvas.SetTextAlign(taLeft | taTop);
    if (ShowLegendTitle()) {
        TCanvasFont titleFont = legendFont;
        titleFont.Font.Style |= fsBold | fsUnderline;
        Canvas.SetFont(titleFont);
        Canvas.SetBrush(TCanvasBrush{LegendBackgroundColor(), bsSolid});
        Canvas.TextOut(at.x() + h, at.y() + h, LegendTitle());
        Canvas.SetFont(legendFont);
    }
    for (int i = 0; i < n; ++i) {
        const int row = at.y() + c + 2 * h * i;
        int symbol = 0;
        int colour = 0;
        PointSeries(true, i, symbol, colour);
        const TColor fill = GetSeriesColor(colour);
        Canvas.SetPen(TCanvasPen{OutlineSymbols() ? clBlack : fill, psSolid, 1});
        Canvas.SetBrush(TCanvasBrush{fill, bsSolid});
        DrawSymbol(Canvas, QPoint(at.x() + h, row + g / 2), g, 0, GetSeriesSymbol(symbol));
        Canvas.SetBrush(TCanvasBrush{LegendBackgroundColor(), bsSolid});
        Canvas.TextOut(at.x() + 3 * h, row, names[i]);
    }
    Canvas.SetFont(savedFont);
    ResetCanvas(Canvas);
}

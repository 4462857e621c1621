/*
 * Holds a chart's data, axis settings and look, and turns them into a display list that is cached,
 * saved or printed. Appearance setters store a value and call Changed, which redraws unless
 * drawing is off or an update is open. RecordChart is where a picture is made: it sets the render
 * size, prepares a canvas and calls DrawChart. The drawing steps share layout fields, so
 * DrawTitleAndLegend has to run before DrawAxes, which builds the plot rectangle from the title
 * and legend positions. Messages noted while drawing are shown later from the event queue.
 */
#include "chart/DRVBaseChart.h"

#include "base/MissingMarkers.h"
#include "base/VexExceptions.h"
#include "drawing/CanvasPlayer.h"
#include "export/ChartExport.h"
#include "interaction/CommandGuard.h"
#include "interaction/MessageDialogs.h"
#include "values/AxisScale.h"
#include "values/NumberText.h"

#include <QFontMetrics>
#include <QMetaObject>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPen>

#include <algorithm>
#include <cmath>
#include <set>
#include <utility>

namespace {

// The message a log axis gives when the data hold values it cannot show.
constexpr char LogScaleMessage[] =
    "A negative or zero data value was found in variable \"%1\".\r\n\r\n"
    "These cannot be plotted on log scale graphs,so they will be ignored.";

constexpr QChar DegreeSignChar(0x00B0);

// The class library's default font size, which the chart fonts are sized from.
constexpr int DefaultFontSize = 8;
// Common length of the three series tables at the start. The setters lengthen a table when a
// higher index is set.
constexpr int InitialSeriesCount = 20;

constexpr TColor DefaultSeriesColors[InitialSeriesCount] = {
    0xFF0000, 0x0000FF, 0x00FFFF, 0xFF00FF, 0xC0C0C0, 0x00FF00, 0xFFFF00, 0x000000, 0x000080, 0x808080,
    0x008000, 0xFFFFFF, 0x008080, 0x800000, 0x800080, 0x808000, 0xC0DCC0, 0xF0CAA6, 0xF0FBFF, 0xA4A0A0,
};

// Rounding to the nearest integer, ties to even.
int ChartRound(double x)
{
    // With the default rounding mode 2.5 gives 2 and 3.5 gives 4. Unlike PixelRound this does not
    // bound x, which must already fit an int.
    return static_cast<int>(std::nearbyint(x));
}

TDRVFont ArialOfSize(int size)
{
    TDRVFont font;
    font.Name = QStringLiteral("Arial");
    font.Size = size;
    return font;
}

// Minimum, maximum and smallest positive value of one array. The smallest
// positive value starts at NoDataMinimum; an array without a finite value has
// the range 0..0.
void RangeOf(const TDRVDynArrayDouble &values, double &minimum, double &maximum, double &minPositive)
{
    // Kept apart from the minimum for log axes: {-2, 0.5, 3} gives minimum -2, maximum 3 and
    // minPositive 0.5.
    minPositive = NoDataMinimum;
    // The limits start the wrong way round, so the first finite value replaces both. If none
    // comes, minimum stays above maximum, which is the test after the loop.
    minimum = NoDataMinimum;
    maximum = -NoDataMinimum;
    for (const double v : values) {
        // A value that is not finite has no place on an axis.
        if (!std::isfinite(v))
            continue;
        minimum = std::min(minimum, v);
        maximum = std::max(maximum, v);
        if (v > 0)
            minPositive = std::min(minPositive, v);
    }
    if (minimum > maximum) {
        minimum = 0;
        maximum = 0;
    }
}

} // namespace

TDRVBaseChart::TDRVBaseChart(QObject *parent)
    : QObject(parent)
    , FTitleFont(ArialOfSize(3 * DefaultFontSize))
    , FAxesLabelFont(ArialOfSize(2 * DefaultFontSize))
    , FAxisLargeFont(ArialOfSize(DefaultFontSize))
    , FAxisSmallFont(ArialOfSize(ChartRound(0.75 * DefaultFontSize)))
    , FLegendFont(ArialOfSize(ChartRound(0.75 * DefaultFontSize)))
    , FFormats(FormatSettings::System())
{
    FSeriesColors.assign(std::begin(DefaultSeriesColors), std::end(DefaultSeriesColors));
    // The brush styles up to bsDiagCross come first in ordinal order and the remaining series stay
    // solid. The loop writes by index, so the table must be filled to its length before it.
    FSeriesPatterns.assign(InitialSeriesCount, bsSolid);
    for (int i = 0; i <= bsDiagCross; ++i)
        FSeriesPatterns[static_cast<std::size_t>(i)] = static_cast<TBrushStyle>(i);
    // Same scheme for the symbols: one of each kind, then circles. SymbolKindCount must not exceed
    // InitialSeriesCount.
    FSeriesSymbols.assign(InitialSeriesCount, skCircle);
    for (int i = 0; i < SymbolKindCount; ++i)
        FSeriesSymbols[static_cast<std::size_t>(i)] = static_cast<TSymbolKind>(i);
}

TDRVBaseChart::~TDRVBaseChart() = default;

// ---------------------------------------------------------------- data

void TDRVBaseChart::SetData(TDRVDynArrayDouble X, const TDRVDynArrayDouble &Y,
                            TDRVDynArrayDouble Lengths, const TDRVDynArrayInt &GroupIndex,
                            const QStringList *GroupNames, int Count, int GroupCount)
{
    Q_UNUSED(Count);
    FXData = std::move(X);
    FYData = Y;
    FLengths = std::move(Lengths);
    FGroupIndex = GroupIndex;
    // A null pointer keeps the group names of an earlier call; an empty list clears them.
    if (GroupNames)
        FGroupNames = *GroupNames;
    FDataGroupCount = GroupCount;
    // Has to follow the assignments, as it reads the new arrays. Nothing here calls Changed, so
    // the new data show at the next redraw the caller brings about.
    ComputeDataRanges();
}

void TDRVBaseChart::SetXData(const TDRVDynArrayDouble &Value)
{
    FXData = Value;
    RangeOf(FXData, FDataXMin, FDataXMax, FMinPositiveX);
    // New values may need the log scale warning again, even if the same text was shown for the old
    // ones.
    ForgetToldMessages();
}

void TDRVBaseChart::SetYData(const TDRVDynArrayDouble &Value)
{
    FYData = Value;
    RangeOf(FYData, FDataYMin, FDataYMax, FMinPositiveY);
    ForgetToldMessages();
}

// Leaves the told messages alone, because the log scale warning is decided from the X and Y data
// and not from the lengths.
void TDRVBaseChart::SetLengths(const TDRVDynArrayDouble &Value)
{
    FLengths = Value;
    RangeOf(FLengths, FDataLenMin, FDataLenMax, FMinPositiveLen);
}

void TDRVBaseChart::ComputeDataRanges()
{
    RangeOf(FXData, FDataXMin, FDataXMax, FMinPositiveX);
    RangeOf(FYData, FDataYMin, FDataYMax, FMinPositiveY);
    RangeOf(FLengths, FDataLenMin, FDataLenMax, FMinPositiveLen);
    ForgetToldMessages();
}

// Without a group index all data form one group. A count other than -1 takes precedence; otherwise
// the distinct index values are counted, so {0, 2, 2, 5} gives 3 and not 6.
int TDRVBaseChart::GetGroupCount() const
{
    if (FGroupIndex.empty())
        return 1;
    if (FGroupCount != -1)
        return FGroupCount;
    const std::set<std::int32_t> distinct(FGroupIndex.begin(), FGroupIndex.end());
    return static_cast<int>(distinct.size());
}

// ---------------------------------------------------------------- setters

void TDRVBaseChart::SetXDivisions(int Value) { FXDivisions = Value; Changed(); }
// The value is the number of ticks, not of gaps between them. Drawing may overwrite it: on a log
// axis, with automatic divisions, or when it is 0 or less.
void TDRVBaseChart::SetYDivisions(int Value) { FYDivisions = Value; Changed(); }

// Does not call Changed, so the picture keeps its old scale until something else redraws it.
void TDRVBaseChart::SetLogX(bool Value)
{
    FLogX = Value;
    ForgetToldMessages();
}

void TDRVBaseChart::SetLogY(bool Value)
{
    FLogY = Value;
    ForgetToldMessages();
}

// A list that is not empty replaces the computed labels. AxisLabels is then not run for this axis,
// so the axis limits are not recomputed either.
void TDRVBaseChart::SetXLabels(const QStringList &Value) { FXLabels = Value; Changed(); }
void TDRVBaseChart::SetYLabels(const QStringList &Value) { FYLabels = Value; Changed(); }

void TDRVBaseChart::SetTitle(const QString &Value) { FTitle = Value; Changed(); }

void TDRVBaseChart::SetXAxisTitle(const QString &Value)
{
    FXAxisTitle = Value;
    Changed();
}

void TDRVBaseChart::SetYAxisTitle(const QString &Value)
{
    FYAxisTitle = Value;
    Changed();
}

void TDRVBaseChart::SetLegendTitle(const QString &Value) { FLegendTitle = Value; Changed(); }

void TDRVBaseChart::SetAxesColor(TColor Value) { FAxesColor = Value; Changed(); }
void TDRVBaseChart::SetGridColor(TColor Value) { FGridColor = Value; Changed(); }
void TDRVBaseChart::SetLegendBackgroundColor(TColor Value) { FLegendBackgroundColor = Value; Changed(); }
void TDRVBaseChart::SetBackgroundColor(TColor Value) { FBackgroundColor = Value; Changed(); }
void TDRVBaseChart::SetGridBackgroundColor(TColor Value) { FGridBackgroundColor = Value; Changed(); }
void TDRVBaseChart::SetTitleBackgroundColor(TColor Value) { FTitleBackgroundColor = Value; Changed(); }
void TDRVBaseChart::SetStatsLinesColor(TColor Value) { FStatsLinesColor = Value; Changed(); }
void TDRVBaseChart::SetInaccurateStatsColor(TColor Value) { FInaccurateStatsColor = Value; Changed(); }

void TDRVBaseChart::SetTitleBoxStyle(TDRVBoxStyle Value) { FTitleBoxStyle = Value; Changed(); }
void TDRVBaseChart::SetLegendBoxStyle(TDRVBoxStyle Value) { FLegendBoxStyle = Value; Changed(); }
void TDRVBaseChart::SetAxesStyle(TPenStyle Value) { FAxesStyle = Value; Changed(); }
void TDRVBaseChart::SetGridStyle(TPenStyle Value) { FGridStyle = Value; Changed(); }
void TDRVBaseChart::SetStatsPenStyle(TPenStyle Value) { FStatsPenStyle = Value; Changed(); }
void TDRVBaseChart::SetAxesWidth(int Value) { FAxesWidth = Value; Changed(); }
void TDRVBaseChart::SetGridWidth(int Value) { FGridWidth = Value; Changed(); }
void TDRVBaseChart::SetStatsPenWidth(int Value) { FStatsPenWidth = Value; Changed(); }
// 0 hides the legend. 1 to 3 place it at the right edge from top to bottom, 4 to 6 at the left
// edge from bottom to top; PlaceLegend holds the mapping.
void TDRVBaseChart::SetLegendPosition(std::uint8_t Value) { FLegendPosition = Value; Changed(); }
void TDRVBaseChart::SetPatternedBars(bool Value) { FPatternedBars = Value; Changed(); }
void TDRVBaseChart::SetOutlineShapes(bool Value) { FOutlineShapes = Value; Changed(); }
void TDRVBaseChart::SetOutlineSymbols(bool Value) { FOutlineSymbols = Value; Changed(); }
void TDRVBaseChart::SetDrawGrid(bool Value) { FDrawGrid = Value; Changed(); }
void TDRVBaseChart::SetPrintFrame(bool Value) { FPrintFrame = Value; Changed(); }
void TDRVBaseChart::SetSymbolSize(int Value) { FSymbolSize = Value; Changed(); }

void TDRVBaseChart::SetTitleFont(const TDRVFont &Value) { FTitleFont = Value; Changed(); }
void TDRVBaseChart::SetAxesLabelFont(const TDRVFont &Value) { FAxesLabelFont = Value; Changed(); }
void TDRVBaseChart::SetAxisLargeFont(const TDRVFont &Value) { FAxisLargeFont = Value; Changed(); }
void TDRVBaseChart::SetAxisSmallFont(const TDRVFont &Value) { FAxisSmallFont = Value; Changed(); }
void TDRVBaseChart::SetLegendFont(const TDRVFont &Value) { FLegendFont = Value; Changed(); }

TColor TDRVBaseChart::GetSeriesColor(int I) const
{
    return I >= 0 && I < static_cast<int>(FSeriesColors.size()) ? FSeriesColors[static_cast<std::size_t>(I)] : 0;
}

void TDRVBaseChart::SetSeriesColor(int I, TColor Value)
{
    if (I < 0)
        return;
    if (I >= static_cast<int>(FSeriesColors.size()))
        FSeriesColors.resize(static_cast<std::size_t>(I) + 1, 0);
    FSeriesColors[static_cast<std::size_t>(I)] = Value;
    Changed();
}

TBrushStyle TDRVBaseChart::GetSeriesPattern(int I) const
{
    return I >= 0 && I < static_cast<int>(FSeriesPatterns.size()) ? FSeriesPatterns[static_cast<std::size_t>(I)]
                                                                    : bsSolid;
}

void TDRVBaseChart::SetSeriesPattern(int I, TBrushStyle Value)
{
    if (I < 0)
        return;
    // The filler equals the fallback of GetSeriesPattern, so the skipped series keep their look.
    if (I >= static_cast<int>(FSeriesPatterns.size()))
        FSeriesPatterns.resize(static_cast<std::size_t>(I) + 1, bsSolid);
    FSeriesPatterns[static_cast<std::size_t>(I)] = Value;
    Changed();
}

TSymbolKind TDRVBaseChart::GetSeriesSymbol(int I) const
{
    return I >= 0 && I < static_cast<int>(FSeriesSymbols.size()) ? FSeriesSymbols[static_cast<std::size_t>(I)]
                                                                   : skCircle;
}

void TDRVBaseChart::SetSeriesSymbol(int I, TSymbolKind Value)
{
    if (I < 0)
        return;
    // The filler equals the fallback of GetSeriesSymbol; change both together.
    if (I >= static_cast<int>(FSeriesSymbols.size()))
        FSeriesSymbols.resize(static_cast<std::size_t>(I) + 1, skCircle);
    FSeriesSymbols[static_cast<std::size_t>(I)] = Value;
    Changed();
}

// ---------------------------------------------------------------- drawing state

void TDRVBaseChart::SetDrawEnabled(bool Value)
{
    // Switching on catches up at once with the changes made while drawing was off. Passing true
    // when it is already on draws nothing.
    if (Value && !FDrawEnabled) {
        // Redraw renders only while drawing is on.
        FDrawEnabled = true;
        Redraw();
    }
    FDrawEnabled = Value;
}

// Calls nest: each true needs its own false, and a surplus false at level 0 is ignored. Closing
// the last level does not redraw, so the caller has to do that when the picture should follow.
void TDRVBaseChart::SetUpdating(bool Value)
{
    if (Value)
        ++FUpdateCount;
    else if (FUpdateCount > 0)
        --FUpdateCount;
}

// A change made while an update is open is not remembered for later; the setter has stored its
// value, but no redraw is queued.
void TDRVBaseChart::Changed()
{
    if (FDrawEnabled && FUpdateCount == 0)
        RedrawIfAllowed();
}

// Does not look at the update level, so a direct call draws even between SetUpdating(true) and
// SetUpdating(false).
void TDRVBaseChart::RedrawIfAllowed()
{
    if (FDrawEnabled && FRedrawAllowed)
        Redraw();
}

void TDRVBaseChart::Redraw()
{
    // A chart renders at the size its host gives; without one there is
    // nothing to draw yet (never a picture of 0 x 0 or of a made-up size).
    if (FControlWidth <= 0 || FControlHeight <= 0)
        return;
    // RenderTo and RecordChart take the height before the width; both are ints, so a swap would
    // compile.
    RenderTo(FControlHeight, FControlWidth, ScreenPixelsPerInch);
}

// Stores the size without drawing. Negative sizes become 0, which Redraw takes as having no size
// yet.
void TDRVBaseChart::SetControlSize(int Width, int Height)
{
    FControlWidth = std::max(0, Width);
    FControlHeight = std::max(0, Height);
}

void TDRVBaseChart::RenderTo(int Height, int Width, int PixelsPerInch)
{
    // Recorded into a local first: if drawing throws, the previous picture stays in FList, the
    // count does not move and Rendered is not emitted.
    TDisplayList list = RecordChart(Height, Width, PixelsPerInch);
    FList = std::move(list);
    ++FRenderCount;
    emit Rendered();
}

TDisplayList TDRVBaseChart::RecordChart(int Height, int Width, int PixelsPerInch)
{
    // The title, legend and axes take their measures from these fields, so they are set before any
    // drawing. They keep the new size afterwards, which is why PrintCopies saves and restores
    // them.
    FRenderWidth = Width;
    FRenderHeight = Height;
    TChartCanvas canvas(PixelsPerInch != 0 ? PixelsPerInch : ScreenPixelsPerInch);
    canvas.SetSize(Width, Height);
    // Drawing may go through setters of this chart. The open update level keeps Changed from
    // starting another rendering inside this one.
    SetUpdating(true);
    try {
        // Comes before FillRect, which names no colour of its own and relies on the background
        // brush set here.
        ResetCanvas(canvas);
        // The background belongs to the picture: the raster exports fill it
        // under the list, but metafiles, SVG and printed pages only have
        // what the list draws, and showed the titles' coloured boxes on white.
        canvas.FillRect(TRect{0, 0, Width, Height});
        DrawChart(canvas);
    } catch (...) {
        // The level must be closed on this path too; left open, it would keep Changed from ever
        // redrawing. Messages of the broken rendering are dropped with it.
        SetUpdating(false);
        FNotedMessages.clear();
        throw;
    }
    SetUpdating(false);
    ScheduleNotedMessages();
    return canvas.TakeList();
}

// ---------------------------------------------------------------- messages

void TDRVBaseChart::NoteMessage(const QString &Message)
{
    // A step may note the same text several times in one rendering; it is kept once, in the order
    // of first appearance.
    if (!FNotedMessages.contains(Message))
        FNotedMessages.append(Message);
}

void TDRVBaseChart::ScheduleNotedMessages()
{
    if (FNotedMessages.isEmpty() || FTellScheduled)
        return;
    // The flag lets several renderings share one queued call. Since the call is queued with this
    // chart as its context, Qt discards it if the chart is destroyed first.
    FTellScheduled = true;
    QMetaObject::invokeMethod(this, [this] { TellNotedMessages(); }, Qt::QueuedConnection);
}

void TDRVBaseChart::TellNotedMessages()
{
    FTellScheduled = false;
    // The flag is cleared and the list taken out before anything is shown. If a message runs an
    // event loop and the chart renders in it, new notes go to a fresh list with a call of its own.
    const QStringList noted = std::exchange(FNotedMessages, {});
    for (const QString &message : noted) {
        // Every rendering notes its warnings again, but the user sees each text once until the
        // data or the log setting change.
        if (FToldMessages.contains(message))
            continue;
        // Entered before the message is shown, so a rendering that happens meanwhile cannot bring
        // up the same text a second time.
        FToldMessages.append(message);
        // Told from the event queue: nothing may leave this call.
        RunCommand([&message] { ShowInfoMessage(message); });
    }
}

// ---------------------------------------------------------------- drawing steps

void TDRVBaseChart::ResetCanvas(TChartCanvas &Canvas) const
{
    // The state that drawing steps return to when they are done. Font and text alignment are not
    // part of it, so a step that needs them has to set them itself.
    Canvas.SetBrush(TCanvasBrush{FBackgroundColor, bsSolid});
    Canvas.SetBkMode(bkOpaque);
    Canvas.SetPen(TCanvasPen{FAxesColor, psSolid, 1});
}

void TDRVBaseChart::FillBackground(TChartCanvas &Canvas, const TRect &Rect) const
{
    Canvas.SetBrush(TCanvasBrush{FBackgroundColor, bsSolid});
    // The pen takes the background colour too, as Rectangle would otherwise draw a visible border
    // in the axes colour.
    Canvas.SetPen(TCanvasPen{FBackgroundColor, psSolid, 1});
    Canvas.Rectangle(Rect);
    ResetCanvas(Canvas);
}

// Widths below 2 are left as they are. PrintCopies raises the factor for the printer's resolution:
// with factor 6 a width of 3 becomes 18, while 1 stays 1.
int TDRVBaseChart::ScaleWidth(int W) const
{
    return W < 2 ? W : W * FLineWidthFactor;
}

void TDRVBaseChart::DiffBrushDraw(TChartCanvas &Canvas, TColor Colour, const QPoint *Points, int Count,
                                  TBrushStyle Style) const
{
    Q_ASSERT_X(!FUseAPIHatching, "DRVChart\\DRVBaseChart", "Attempt to use DiffBrushDraw when UseAPIHatching is true");
    // Just the brush is put back, on both paths; the outline uses whatever pen the caller has set.
    const TCanvasBrush saved = Canvas.Brush();
    try {
        Canvas.SetBrush(TCanvasBrush{Colour, Style});
        Canvas.Polygon(Points, Count);
    } catch (...) {
        Canvas.SetBrush(saved);
        throw;
    }
    Canvas.SetBrush(saved);
}

// Draws with the caller's brush and pen, so both must be set before. OuterRect returns the area to
// keep clear, which differs from Rect only when there is a shadow.
void TDRVBaseChart::DrawBox(TChartCanvas &Canvas, TDRVBoxStyle Style, TRect &OuterRect, const TRect &Rect) const
{
    const bool rounded = Style == drvboxRSingle || Style == drvboxRDouble || Style == drvboxRDropShadow;
    const int corner = Rect.Height() / 5;
    auto frame = [&](const TRect &r) {
        if (rounded)
            Canvas.RoundRect(r, corner, corner);
        else
            Canvas.Rectangle(r);
    };
    OuterRect = Rect;
    switch (Style) {
    case drvboxNone:
        break;
    case drvboxSingle:
    case drvboxRSingle:
        frame(Rect);
        break;
    case drvboxDouble:
    case drvboxRDouble: {
        // The inner frame is inset by a fiftieth of an inch, which is 1 pixel at 96 per inch and
        // 12 at 600.
        const int d = Canvas.PixelsPerInch() / 50;
        frame(Rect);
        frame(TRect{Rect.Left + d, Rect.Top + d, Rect.Right - d, Rect.Bottom - d});
        break;
    }
    case drvboxDropShadow:
    case drvboxRDropShadow: {
        // A twenty-fifth of an inch: 3 pixels at 96 per inch. PlaceLegend computes the same figure
        // to leave room for the shadow, so change both together.
        const int d = Canvas.PixelsPerInch() / 25;
        const TRect shadow{Rect.Left + d, Rect.Top + d, Rect.Right + d, Rect.Bottom + d};
        const TCanvasBrush brush = Canvas.Brush();
        Canvas.SetBrush(TCanvasBrush{clBlack, bsSolid});
        // The shadow goes first, and the box then covers all of it but the strips at the right and
        // the bottom.
        frame(shadow);
        Canvas.SetBrush(brush);
        frame(Rect);
        // Callers read the right and bottom edges from here, and those are the shadow's.
        OuterRect = shadow;
        break;
    }
    }
}

void TDRVBaseChart::DrawTitleAndLegend(TChartCanvas &Canvas)
{
    // DrawAxes moves these two edges with += and -=, so they must start afresh in each rendering;
    // otherwise the plot would shrink every time.
    FPlotLeft = 0;
    FPlotBottom = FRenderHeight;
    // The title comes first because PlaceLegend reads FTitleClearance, which is set there.
    DrawTitle(Canvas);
    if (FLegendPosition != 0 && !FGroupNames.isEmpty())
        DrawLegend(Canvas);
    else
        FLegendRect = TRect{};
}

void TDRVBaseChart::DrawTitle(TChartCanvas &Canvas)
{
    if (FTitle.isEmpty() || !FShowTitle) {
        // Without a title both are 0, so the plot and the legend may start at the top edge.
        FTitleBottom = 0;
        FTitleClearance = 0;
        return;
    }
    // Set before TextExtent, which measures in the current font.
    Canvas.SetFont(TCanvasFont{FTitleFont, 0, 0});
    Canvas.SetBrush(TCanvasBrush{FTitleBackgroundColor, bsSolid});
    const QSize extent = Canvas.TextExtent(FTitle);
    const int h = extent.height();
    const int w = extent.width();
    const int W = FRenderWidth;
    TRect rect;
    // The left edge moves out by 5 % of its distance and the right edge mirrors it. For W = 800
    // and w = 200 the box runs from 285 to 515, leaving 15 pixels on each side of the text.
    rect.Left = ChartRound((W / 2 - w / 2) * 0.95);
    rect.Right = W - rect.Left;
    // The box is 1.15 text heights tall: for h = 40 it runs from 6 to 52.
    rect.Top = ChartRound(0.15 * h);
    rect.Bottom = ChartRound(1.3 * h);
    if (FTitleBoxStyle != drvboxNone) {
        TRect outer;
        DrawBox(Canvas, FTitleBoxStyle, outer, rect);
        FTitleBottom = outer.Bottom;
    } else {
        FTitleBottom = h;
    }
    // Single line, centred both ways. Qt takes no "&" as a prefix, so the
    // title is drawn as it stands (no doubling, no hidden characters).
    Canvas.SetTextAlign(taLeft | taTop);
    // For h = 40 the text starts at 6 + (46 - 40) / 2 = 9 and ends at 49, while FTitleBottom
    // without a box is 40.
    const int textTop = rect.Top + (rect.Height() - h) / 2;
    Canvas.TextOut(rect.Left + (rect.Width() - w) / 2, textTop, FTitle);
    // Without a box the text reaches a little below FTitleBottom.
    FTitleClearance = std::max(FTitleBottom, textTop + h);
    ResetCanvas(Canvas);
}

void TDRVBaseChart::PlaceLegend(TChartCanvas &Canvas, QPoint &P, TRect &LegendRect, QPoint S)
{
    const int W = FRenderWidth;
    const int H = FRenderHeight;
    // S is the size of the legend as width and height. P returns its top left corner, from which
    // the caller can place the contents; a position outside 1 to 6 leaves P as it was passed in.
    const int w = S.x();
    const int h = S.y();
    const int s = FLegendBoxStyle == drvboxDropShadow || FLegendBoxStyle == drvboxRDropShadow
        ? Canvas.PixelsPerInch() / 25
        : 0;
    // The legend stands below the title, never over it.
    const int top = FTitleClearance > 0 ? FTitleClearance + 2 : 0;
    switch (FLegendPosition) {
    case 1: P = QPoint(W - w - s, top); break;
    // The lower bound keeps a tall legend from rising over the title; what does not fit runs off
    // the bottom instead. The shadow width s is taken off so that the shadow stays inside the
    // picture.
    case 2: P = QPoint(W - w - s, std::max(top, H / 2 - h / 2)); break;
    case 3: P = QPoint(W - w - s, std::max(top, H - h - s)); break;
    case 4: P = QPoint(0, std::max(top, H - h - s)); break;
    case 5: P = QPoint(0, std::max(top, H / 2 - h / 2)); break;
    case 6: P = QPoint(0, top); break;
    default: break;
    }
    Canvas.SetBrush(TCanvasBrush{FLegendBackgroundColor, bsSolid});
    DrawBox(Canvas, FLegendBoxStyle, LegendRect, TRect{P.x(), P.y(), P.x() + w, P.y() + h});
    ResetCanvas(Canvas);
}

// ---------------------------------------------------------------- axes

QStringList TDRVBaseChart::AxisLabels(bool XAxis)
{
    const bool log = XAxis ? FLogX : FLogY;
    const bool autoScale = XAxis ? FXAutoScale : FYAutoScale;
    const bool autoDivisions = XAxis ? FXAutoDivisions : FYAutoDivisions;
    const TDRVDynArrayDouble &data = XAxis ? FXData : FYData;
    const double dataMin = XAxis ? FDataXMin : FDataYMin;
    const double dataMax = XAxis ? FDataXMax : FDataYMax;
    const double minPositive = XAxis ? FMinPositiveX : FMinPositiveY;
    // These are references into the chart: besides returning labels, the method stores the limits
    // and the number of divisions that the tick drawing reads afterwards.
    double &axisMin = XAxis ? FXMin : FYMin;
    double &axisMax = XAxis ? FXMax : FYMax;
    int &divisions = XAxis ? FXDivisions : FYDivisions;
    const int decimals = XAxis ? FXDecimals : FYDecimals;

    auto label = [&](double value) {
        QString text = FormatFloatDigits(decimals, value, FFormats);
        if (XAxis && FDegreeSign)
            text += DegreeSignChar;
        return text;
    };

    QStringList labels;
    bool drawLog = log;
    if (log) {
        double low = dataMin;
        if (!(dataMin > 0)) {
            // An empty array has the range 0..0 and comes here too, but then there is no offending
            // value to report.
            if (!data.empty())
                NoteMessage(QString::fromLatin1(LogScaleMessage).arg(XAxis ? FXAxisTitle : FYAxisTitle));
            low = minPositive;
        }
        // Without a positive value there is no log scale to draw: the axis
        // is drawn linear (the message above has said why).
        drawLog = low > 0 && low < NoDataMinimum && dataMax > 0;
        if (drawLog) {
            // Taking off or adding just under a half before rounding gives the power at or below
            // low and the one at or above dataMax, with a little tolerance for log10 errors. Data
            // from 20 to 3000 give powers 1 and 4, an axis of 10 to 10000.
            const int lowPower = ChartRound(std::log10(low) - 0.499999);
            const int highPower = ChartRound(std::log10(dataMax) + 0.499999);
            axisMin = std::pow(10.0, lowPower);
            axisMax = std::pow(10.0, highPower);
            // One tick for each power, both ends included: powers 1 to 4 make 4. On a log axis
            // this replaces a count or limits set by the user.
            divisions = highPower - lowPower + 1;
            for (int k = 0; k < divisions; ++k)
                labels.append(label(std::pow(10.0, lowPower + k)));
            return labels;
        }
    }

    double step = 0;
    if (autoScale) {
        double start = 0;
        double end = 0;
        DRVInterval(3, 8, dataMin, dataMax, start, step, end);
        axisMin = start;
        axisMax = end;
        // Ticks are one more than gaps: 0 to 10 in steps of 2 makes 6. A fixed count of 2 or more
        // keeps the limits and respaces the ticks instead, so 5 ticks over 0 to 10 stand 2.5
        // apart.
        if (autoDivisions || divisions == 0)
            divisions = ChartRound((end - start) / step) + 1;
        else if (divisions >= 2)
            step = (axisMax - axisMin) / (divisions - 1);
    } else if (divisions >= 2) {
        step = (axisMax - axisMin) / (divisions - 1);
    }
    // One division has no step: its single tick sits in the middle of the
    // axis and shows the middle of the range.
    if (divisions < 2) {
        // Stored back because the tick drawing reads the same field; it then draws the one middle
        // tick this label belongs to. A count of 0 lands here as well.
        divisions = 1;
        labels.append(label((axisMin + axisMax) / 2));
        return labels;
    }
    // Runs from the lowest value to the highest, an order the tick drawing relies on. Multiplying
    // by k keeps rounding errors from adding up.
    for (int k = 0; k < divisions; ++k)
        labels.append(label(axisMin + k * step));
    return labels;
}

void TDRVBaseChart::DrawAxes(TChartCanvas &Canvas)
{
    const int W = FRenderWidth;
    const int H = FRenderHeight;
    // The unit of the axis layout: ticks are o long and labels start at 2 * o. A height of 600
    // gives 8 pixels.
    const int o = H / 75;

    Canvas.SetFont(TCanvasFont{FAxesLabelFont, 0, 0});
    // Measured while the title font is set; the tick font replaces it below. A hidden title takes
    // no room.
    const QSize xTitle = FShowXTitle ? Canvas.TextExtent(FXAxisTitle) : QSize(0, 0);
    const QSize yTitle = FShowYTitle ? Canvas.TextExtent(FYAxisTitle) : QSize(0, 0);

    // AxisLabels may also change the limits and divisions, so this has to come before the ticks
    // are drawn.
    const QStringList xLabels = FXLabels.isEmpty() ? AxisLabels(true) : FXLabels;
    const QStringList yLabels = FYLabels.isEmpty() ? AxisLabels(false) : FYLabels;

    // Label bands in the tick font.
    Canvas.SetFont(TCanvasFont{FAxisLargeFont, 0, 0});
    int wx = 0;
    for (const QString &text : xLabels)
        wx = std::max(wx, Canvas.TextWidth(text));
    int wy = 0;
    for (const QString &text : yLabels)
        wy = std::max(wy, Canvas.TextWidth(text));
    if (!xLabels.isEmpty()) {
        // A quarter turn makes the text height the room needed sideways. Other steep angles are
        // estimated at half the widest label.
        if (FYLabelRotation == 90 || FYLabelRotation == 270)
            wy = yLabels.isEmpty() ? 0 : Canvas.TextHeight(yLabels.first());
        else if (FYLabelRotation > 60 && FYLabelRotation < 300)
            wy /= 2;
    }
    // The height of the band under the axis: the text height for upright labels, half the widest
    // label for turns below 30 degrees either way, and the full width beyond that.
    int hx = 0;
    if (FXLabelRotation == 0)
        hx = xLabels.isEmpty() ? 0 : Canvas.TextHeight(xLabels.first());
    else if (FXLabelRotation < 30 || FXLabelRotation > 330)
        hx = ChartRound(wx / 2.0);
    else
        hx = wx;

    // The plot rectangle.
    const bool legendLeft = FLegendRect.Right < W / 2;
    const bool legendRight = FLegendRect.Left > W / 2;
    // The Y title is drawn turned by 90 degrees, so its height is what it takes sideways. With a
    // title height of 24, labels 30 wide and o = 8 the plot starts at 24 + 30 + 32 = 86.
    FPlotLeft += yTitle.height() + wy + 4 * o;
    // An absent legend has an empty rectangle and counts as left too, but its right edge is 0 and
    // adds nothing.
    if (legendLeft)
        FPlotLeft += FLegendRect.Right;
    FPlotBottom -= xTitle.height() + hx + 4 * o;
    // The top Y label stands on its tick by its base line: on a small page the
    // plot starts low enough for the label to clear the title or the top edge.
    int yLabelRise = 0;
    if (FYLabelRotation == 0 && !yLabels.isEmpty())
        yLabelRise = QFontMetrics(CanvasQFont(Canvas.Font(), Canvas.PixelsPerInch())).ascent() + 1;
    // At least 3 * o stay free above the plot. FTitleBottom is 0 without a title, so this also
    // holds at the top edge.
    FPlotTop = std::max(3 * o, yLabelRise) + FTitleBottom;
    FPlotHeight = FPlotBottom - FPlotTop;
    // A margin of 5 % stays free at the right, measured from the legend or the page edge: a width
    // of 800 ends the plot at 760.
    FPlotRight = legendRight ? ChartRound(0.95 * FLegendRect.Left) : ChartRound(0.95 * W);
    FPlotWidth = FPlotRight - FPlotLeft;

    Canvas.SetBrush(TCanvasBrush{FGridBackgroundColor, bsSolid});
    Canvas.SetPen(TCanvasPen{FGridBackgroundColor, psSolid, 1});
    // Filled before the axes, ticks and grid, which are drawn on top of it.
    Canvas.Rectangle(TRect{FPlotLeft, FPlotTop, FPlotRight, FPlotBottom});
    ResetCanvas(Canvas);

    // Axis titles.
    Canvas.SetFont(TCanvasFont{FAxesLabelFont, 0, 0});
    Canvas.SetTextAlign(taLeft | taTop);
    // Text turned by 90 degrees runs upwards from its starting point, so half its length is added
    // to the middle of the plot to centre it.
    if (FShowYTitle && !FYAxisTitle.isEmpty())
        DrawRotatedText(Canvas, FYAxisTitle, legendLeft ? FLegendRect.Right + 1 : 1,
                        FPlotTop + FPlotHeight / 2 + yTitle.width() / 2, 90);
    if (FShowXTitle && !FXAxisTitle.isEmpty())
        Canvas.TextOut(FPlotLeft + FPlotWidth / 2 - xTitle.width() / 2, H - xTitle.height(), FXAxisTitle);

    // Axes.
    const TCanvasPen axesPen{FAxesColor, FAxesStyle, ScaleWidth(FAxesWidth)};
    const TCanvasPen gridPen{FGridColor, FGridStyle, ScaleWidth(FGridWidth)};
    Canvas.SetPen(axesPen);
    Canvas.MoveTo(FPlotLeft, FPlotBottom);
    Canvas.LineTo(FPlotLeft, FPlotTop);
    Canvas.MoveTo(FPlotLeft, FPlotBottom);
    Canvas.LineTo(FPlotRight, FPlotBottom);

    DrawYTicks(Canvas, yLabels, o, axesPen, gridPen);
    // Upright labels are fitted to the distance of their ticks, laid as
    // DrawXTicks lays them; turned labels are the user's own remedy.
    QStringList xShown = xLabels;
    // Follows the rule of DrawXTicks, where 0 divisions means one tick for each label.
    const qsizetype xCount = FXDivisions == 0 ? xLabels.size() : FXDivisions;
    if (FXLabelRotation == 0 && xCount >= 2) {
        // Centred labels keep half a slot free at both ends. With a plot 600 wide and 4 ticks, c =
        // 75 and the pitch is 450 / 3 = 150; otherwise it is 600 / 3 = 200.
        const int c = (FPlotWidth / int(xCount)) / 2;
        const double pitch = FXLabelsCentred ? static_cast<double>(FPlotWidth - 2 * c) / double(xCount - 1)
                                             : static_cast<double>(FPlotWidth) / double(xCount - 1);
        // DrawYTicks may have left a turned font behind; upright labels must be measured in an
        // upright one.
        Canvas.SetFont(TCanvasFont{FAxisLargeFont, 0, 0});
        xShown = FitXLabels(Canvas, xLabels, pitch);
    }
    DrawXTicks(Canvas, xShown, o, axesPen, gridPen);

    // The tick drawing leaves a clear brush, a line pen and perhaps a turned font, so what is
    // drawn next starts from a known state with the upright tick font.
    ResetCanvas(Canvas);
    Canvas.SetFont(TCanvasFont{FAxisLargeFont, 0, 0});
    Canvas.SetTextAlign(taLeft | taTop);
}

// Keeps the labels as they are, whatever the pitch.
QStringList TDRVBaseChart::FitXLabels(TChartCanvas &, const QStringList &Labels, double)
{
    return Labels;
}

void TDRVBaseChart::DrawYTicks(TChartCanvas &Canvas, const QStringList &Labels, int o, const TCanvasPen &AxesPen,
                               const TCanvasPen &GridPen)
{
    // Canvas fonts take their angle in tenths of a degree, so the comparisons below use 900 for 90
    // degrees.
    const int orientation = FYLabelRotation * 10;
    Canvas.SetFont(TCanvasFont{FAxisLargeFont, orientation, orientation});
    Canvas.SetBrushStyle(bsClear);
    // The label count is stored in the field, so it remains the number of divisions after this
    // drawing.
    if (FYDivisions == 0)
        FYDivisions = static_cast<int>(Labels.size());
    const int count = FYDivisions;
    if (count <= 0)
        return;
    const int height = FPlotHeight;
    auto labelAt = [&](int i) {
        // Ticks run from the top down while labels are listed from the lowest up: of 5 ticks, tick
        // 0 takes Labels[4]. A tick beyond the list gets an empty text.
        const qsizetype index = count - 1 - i;
        return index >= 0 && index < Labels.size() ? Labels[index] : QString();
    };
    auto tick = [&](int i, int y) {
        Canvas.SetPen(AxesPen);
        Canvas.MoveTo(FPlotLeft, y);
        Canvas.LineTo(FPlotLeft - o, y);
        // Unless labels are centred, the first and last ticks lie on the edges of the plot, so no
        // grid line is drawn there.
        if (FDrawGrid && (FYLabelsCentred || (i != 0 && i != count - 1))) {
            Canvas.SetPen(GridPen);
            Canvas.MoveTo(FPlotLeft, y);
            Canvas.LineTo(FPlotRight, y);
        }
        const QString text = labelAt(i);
        const int x = FPlotLeft - 2 * o;
        // At 90 and 270 degrees the text runs along the axis, so it is centred on its tick. Angles
        // from 90 upwards are shifted by half a text height; smaller ones stand on the tick by
        // their base line.
        if (orientation == 2700) {
            Canvas.SetTextAlign(taCenter | taTop);
            Canvas.TextOut(x, y, text);
        } else if (orientation == 900) {
            Canvas.SetTextAlign(taCenter | taBottom);
            Canvas.TextOut(x, y, text);
        } else if (orientation >= 900) {
            Canvas.SetTextAlign(taRight | taTop);
            Canvas.TextOut(x, y - Canvas.TextHeight(text) / 2, text);
        } else {
            Canvas.SetTextAlign(taRight | taBaseline);
            Canvas.TextOut(x, y, text);
        }
    };
    // A single division has no step: one tick in the middle.
    if (count < 2) {
        tick(0, FPlotTop + height / 2);
        return;
    }
    // Half a slot at each end when labels are centred: a height of 400 with 5 ticks gives d = 40
    // and step 80, so the ticks lie 40, 120, 200, 280 and 360 below the top.
    const int d = (height / count) / 2;
    const double step = FYLabelsCentred ? static_cast<double>(height - 2 * d) / (count - 1)
                                        : static_cast<double>(height) / (count - 1);
    for (int i = 0; i < count; ++i)
        tick(i, ChartRound(FPlotTop + i * step + (FYLabelsCentred ? d : 0)));
}

void TDRVBaseChart::DrawXTicks(TChartCanvas &Canvas, const QStringList &Labels, int o, const TCanvasPen &AxesPen,
                               const TCanvasPen &GridPen)
{
    const int orientation = FXLabelRotation * 10;
    Canvas.SetFont(TCanvasFont{FAxisLargeFont, orientation, orientation});
    Canvas.SetBrushStyle(bsClear);
    if (FXDivisions == 0)
        FXDivisions = static_cast<int>(Labels.size());
    const int count = FXDivisions;
    if (count <= 0)
        return;
    const int width = FPlotWidth;
    auto labelAt = [&](int i) {
        // Tick 0 is the rightmost one and takes the label at count - 1. With 5 ticks and 3 labels
        // the first two ticks from the right stay without text.
        const qsizetype index = count - 1 - i;
        return index >= 0 && index < Labels.size() ? Labels[index] : QString();
    };
    auto tick = [&](int i, int x) {
        const QString text = labelAt(i);
        Canvas.SetPen(AxesPen);
        Canvas.MoveTo(x, FPlotBottom);
        Canvas.LineTo(x, FPlotBottom + o);
        // With FGridAtLabelsOnly a tick whose label is empty still gets its mark on the axis, but
        // no line across the plot.
        if (FDrawGrid && (FXLabelsCentred || (i != 0 && i != count - 1))
            && (!FGridAtLabelsOnly || !text.isEmpty())) {
            Canvas.SetPen(GridPen);
            Canvas.MoveTo(x, FPlotBottom);
            Canvas.LineTo(x, FPlotTop);
        }
        const int y = FPlotBottom + 2 * o;
        // Turns below 180 degrees end the text at the tick, larger ones start it there. When it is
        // steeper than 45 degrees it moves by half a text height so that it stays centred under
        // the tick.
        if (orientation == 0) {
            Canvas.SetTextAlign(taCenter | taTop);
            Canvas.TextOut(x, y, text);
        } else if (orientation < 1800) {
            Canvas.SetTextAlign(taRight | taTop);
            Canvas.TextOut(orientation > 450 ? x - Canvas.TextHeight(text) / 2 : x, y, text);
        } else {
            Canvas.SetTextAlign(taLeft | taTop);
            Canvas.TextOut(orientation < 3150 ? x + Canvas.TextHeight(text) / 2 : x, y, text);
        }
    };
    // A single division has no step: one tick in the middle.
    if (count < 2) {
        tick(0, FPlotLeft + width / 2);
        return;
    }
    // Same spacing as the pitch worked out in DrawAxes for FitXLabels; change both together.
    const int c = (width / count) / 2;
    const double step = FXLabelsCentred ? static_cast<double>(width - 2 * c) / (count - 1)
                                        : static_cast<double>(width) / (count - 1);
    // Laid from right to left; the last label in the list is the rightmost.
    for (int i = 0; i < count; ++i)
        tick(i, ChartRound(FPlotRight - i * step - (FXLabelsCentred ? c : 0)));
}

// ---------------------------------------------------------------- export

const TDisplayList &TDRVBaseChart::RenderedList()
{
    // The cached list is reused as long as there is one. Redraw does nothing for a chart without a
    // host size, so the returned list can still be empty.
    if (FList.IsEmpty() || FRenderWidth <= 0 || FRenderHeight <= 0)
        Redraw();
    return FList;
}

QString TDRVBaseChart::SaveToFile(const QString &FileName, int Format)
{
    // Called for its effect: it draws the chart if that has not happened yet, which also sets the
    // render size tested next.
    RenderedList();
    // Only a chart that was never given a size comes here without one; a
    // file of nothing would be taken for the picture.
    if (FRenderWidth <= 0 || FRenderHeight <= 0)
        throw EVexError(QStringLiteral("Cannot save the graph to \"%1\": it has not been drawn yet.").arg(FileName));
    // The metafiles take the cached list as it is. The fresh recording for the other formats does
    // not replace FList and emits no Rendered.
    if (Format == cffEmf || Format == cffWmf)
        return SaveChartToFile(FList, FBackgroundColor, FileName, Format);
    // The raster formats draw a fresh rendering of the render size.
    const TDisplayList list = RecordChart(FRenderHeight, FRenderWidth, ScreenPixelsPerInch);
    return SaveChartToFile(list, FBackgroundColor, FileName, Format);
}

// ---------------------------------------------------------------- printing

TChartPrintPage ChartPrintPageOf(const QPagedPaintDevice &Device)
{
    TChartPrintPage page;
    page.Width = Device.width();
    page.Height = Device.height();
    page.WidthMM = Device.widthMM();
    page.HeightMM = Device.heightMM();
    const QPageLayout layout = Device.pageLayout();
    const int dpi = Device.logicalDpiX();
    // Both rectangles use the same resolution, so the differences below are the unprintable strips
    // at the left and top in device pixels.
    const QRect full = layout.fullRectPixels(dpi);
    const QRect paint = layout.paintRectPixels(dpi);
    page.OffsetX = paint.left() - full.left();
    page.OffsetY = paint.top() - full.top();
    return page;
}

TChartPrintPlacement ChartPrintPlacement(const TChartPrintPage &Page, const TChartMargins &Margins,
                                         int RenderWidth, int RenderHeight)
{
    TChartPrintPlacement placement;
    // The placement is returned as constructed when a size is missing; PrintCopies prints nothing
    // if its width or height is not positive.
    if (Page.Width <= 0 || Page.Height <= 0 || RenderWidth <= 0 || RenderHeight <= 0)
        return placement;
    // Whole pixels per millimetre, as the printer reports them.
    const int pxx = Page.Width / std::max(1, Page.WidthMM);
    const int pxy = Page.Height / std::max(1, Page.HeightMM);
    // Margins count from the paper edge, while drawing starts at the printable area, hence the
    // offset. At 24 pixels per millimetre a margin of 10 with an offset of 100 leaves 140; the
    // result is at least 1.
    const double left = std::max(1.0, pxx * Margins.Left - Page.OffsetX);
    const double right = std::max(1.0, pxx * Margins.Right - Page.OffsetX);
    const double top = std::max(1.0, pxy * Margins.Top - Page.OffsetY);
    const double bottom = std::max(1.0, pxy * Margins.Bottom - Page.OffsetY);
    const int freeWidth = Page.Width - ChartRound(left + right);
    const int freeHeight = Page.Height - ChartRound(top + bottom);
    const double aspect = static_cast<double>(RenderHeight) / RenderWidth;
    int w = 0;
    int h = 0;
    if (aspect >= 1) {
        // A tall picture is fitted by height first and by width if it is then too wide. With
        // aspect 1.5 and 3000 x 6000 free, h = 6000 asks for w = 4000, so it ends as 3000 x 4500.
        h = std::max(freeHeight, Page.Height / 10);
        w = ChartRound(h / aspect);
        if (freeWidth < w) {
            w = freeWidth;
            h = ChartRound(aspect * w);
        }
        // The share of the page along the longer side; PrintCopies scales the font sizes by it.
        placement.Scale = static_cast<double>(h) / Page.Height;
    } else {
        // The same for a wide picture with the sides exchanged: aspect 0.75 and 4000 x 2500 free
        // first give 4000 x 3000, then 3333 x 2500.
        w = std::max(freeWidth, Page.Width / 10);
        h = ChartRound(w * aspect);
        if (freeHeight < h) {
            h = freeHeight;
            w = ChartRound(h / aspect);
        }
        placement.Scale = static_cast<double>(w) / Page.Width;
    }
    placement.Width = w;
    placement.Height = h;
    // Centred in the free area: with 4000 free and w = 3333 the picture moves 333 pixels in from
    // the margin.
    placement.X = ChartRound(left) + (freeWidth - w) / 2;
    placement.Y = ChartRound(top) + (freeHeight - h) / 2;
    return placement;
}

void TDRVBaseChart::Print(QPagedPaintDevice &Device, int Copies, const TChartMargins &Margins,
                          bool DeviceMakesCopies)
{
    QPainter painter;
    if (!painter.begin(&Device))
        throw EInOutError(QStringLiteral("Printing could not start."), 0);
    try {
        // A device that makes the copies itself gets the page once. A count below 2, including 0
        // or less, also prints one.
        PrintCopies(painter, Device, DeviceMakesCopies || Copies < 2 ? 1 : Copies, Margins);
    } catch (...) {
        painter.end();
        throw;
    }
    painter.end();
}

void TDRVBaseChart::PrintOn(QPainter &Painter, QPagedPaintDevice &Device, const TChartMargins &Margins)
{
    // The caller has begun the painter and will end it; with a single copy no new page is started
    // here.
    PrintCopies(Painter, Device, 1, Margins);
}

void TDRVBaseChart::PrintCopies(QPainter &Painter, QPagedPaintDevice &Device, int Copies,
                                const TChartMargins &Margins)
{
    // The aspect of the screen rendering, or of the host's size when the
    // chart was never rendered.
    int renderWidth = FRenderWidth > 0 ? FRenderWidth : FControlWidth;
    int renderHeight = FRenderHeight > 0 ? FRenderHeight : FControlHeight;
    // Stops a debug build; where assertions are compiled out, the test after it returns without
    // printing.
    Q_ASSERT_X(renderWidth > 0 && renderHeight > 0, "TDRVBaseChart::Print", "chart has no size");
    if (renderWidth <= 0 || renderHeight <= 0)
        return;
    const TChartPrintPlacement at = ChartPrintPlacement(ChartPrintPageOf(Device), Margins, renderWidth, renderHeight);
    if (at.Width <= 0 || at.Height <= 0)
        return;

    // What the printout changes and puts back: fonts, line widths and the
    // layout of the screen rendering (which stays the cached one).
    struct TSaved
    {
        TDRVFont Fonts[5];
        int RenderWidth, RenderHeight, TitleBottom, PlotLeft, PlotTop, PlotRight, PlotBottom, PlotWidth, PlotHeight;
        TRect LegendRect;
    };
    // Pointers to the live fields, so that one loop can scale them and another put them back. The
    // order must match the one in which saved.Fonts is filled.
    TDRVFont *fonts[5] = {&FTitleFont, &FAxesLabelFont, &FAxisLargeFont, &FAxisSmallFont, &FLegendFont};
    TSaved saved{{FTitleFont, FAxesLabelFont, FAxisLargeFont, FAxisSmallFont, FLegendFont},
                 FRenderWidth, FRenderHeight, FTitleBottom, FPlotLeft, FPlotTop, FPlotRight, FPlotBottom,
                 FPlotWidth, FPlotHeight, FLegendRect};
    // Run after success and after an exception alike. It also closes the update level opened
    // before the try block, so it must run exactly once.
    auto restore = [&] {
        for (int i = 0; i < 5; ++i)
            *fonts[i] = saved.Fonts[i];
        FRenderWidth = saved.RenderWidth;
        FRenderHeight = saved.RenderHeight;
        FTitleBottom = saved.TitleBottom;
        FPlotLeft = saved.PlotLeft;
        FPlotTop = saved.PlotTop;
        FPlotRight = saved.PlotRight;
        FPlotBottom = saved.PlotBottom;
        FPlotWidth = saved.PlotWidth;
        FPlotHeight = saved.PlotHeight;
        FLegendRect = saved.LegendRect;
        FLineWidthFactor = 1;
        SetUpdating(false);
    };

    SetUpdating(true);
    try {
        // Cut to a whole number and raised by 1, so a small scale cannot bring a size to 0: 24 at
        // scale 0.5 becomes 13.
        for (TDRVFont *font : fonts)
            font->Size = static_cast<int>(std::trunc(font->Size * at.Scale)) + 1;
        const int dpi = Device.logicalDpiX();
        // A whole factor of at least 1: 600 dots per inch against 96 on the screen gives 6.
        FLineWidthFactor = std::max(1, dpi / ScreenPixelsPerInch);
        // Laid out anew at the printed size instead of enlarging the screen picture. It is
        // recorded once, after the fonts and line factor are set, and replayed for every copy.
        const TDisplayList list = RecordChart(at.Height, at.Width, dpi);
        for (int copy = 0; copy < Copies; ++copy) {
            if (copy > 0)
                Device.newPage();
            // Saved and restored for each copy, as the translation would otherwise add up from
            // page to page.
            Painter.save();
            if (FPrintFrame) {
                Painter.setPen(QPen(Qt::black, FLineWidthFactor));
                Painter.setBrush(Qt::NoBrush);
                // Drawn before the translation, in page coordinates, and just outside the picture
                // so that it covers none of it.
                Painter.drawRect(QRect(QPoint(at.X - 1, at.Y - 1), QPoint(at.X + at.Width + 1, at.Y + at.Height + 1)));
            }
            // The list counts from 0, 0; this moves it to its place on the page.
            Painter.translate(at.X, at.Y);
            PlayDisplayList(list, Painter);
            Painter.restore();
        }
    } catch (...) {
        restore();
        throw;
    }
    restore();
}

#pragma once

#include "drawing/ChartCanvas.h"
#include "drawing/ChartNames.h"
#include "drawing/DrawHelpers.h"
#include "values/DRVFont.h"
#include "values/DynArrays.h"
#include "values/FormatSettings.h"
#include "values/WinColor.h"

#include <QObject>
#include <QPoint>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

class QIODevice;
class QPagedPaintDevice;
class QPainter;

// The resolution the screen renderings are made at, and the one the
// line-width factor of a printout is taken against.
inline constexpr int ScreenPixelsPerInch = 96;

// "No value yet" of the data minima and of the smallest positive values.
inline constexpr double NoDataMinimum = 3.4e38;

// Page margins of a printout, in millimetres.
struct TChartMargins
{
    double Left = 0;
    double Right = 0;
    double Top = 0;
    double Bottom = 0;
};

// The device as the chart's printing sees it: the printable area in device
// pixels and in millimetres, and where the printable area starts on the
// paper (device pixels).
struct TChartPrintPage
{
    int Width = 0;
    int Height = 0;
    int WidthMM = 0;
    int HeightMM = 0;
    int OffsetX = 0;
    int OffsetY = 0;
};

// Where a chart goes on the page: its rectangle in the device pixels of the
// printable area, and the factor the chart's fonts are scaled by.
struct TChartPrintPlacement
{
    int X = 0;
    int Y = 0;
    int Width = 0;
    int Height = 0;
    double Scale = 1;
};

// The page geometry of a printout: the margins in whole pixels per
// millimetre less the printable area's offset (at least 1 pixel each), the
// chart as large as the free area allows with its aspect kept (at least a
// tenth of the page), centred in the free area.
TChartPrintPlacement ChartPrintPlacement(const TChartPrintPage &Page, const TChartMargins &Margins,
                                         int RenderWidth, int RenderHeight);
// The page geometry of a paint device.
TChartPrintPage ChartPrintPageOf(const QPagedPaintDevice &Device);

// Fields of the saved block that the chart keeps without using them: written
// as they are held (zeros, empty texts and lists unless read so) and read back.
struct TBaseChartReserved
{
    // The doubles after YMax and after YMin of the axis ranges (with data).
    double Double1 = 0;
    double Double2 = 0;
    // After YDivisions.
    std::int32_t Integer = 0;
    // After the Y axis title.
    QString Text;
    // After YLabels and after GroupNames.
    QStringList List1;
    QStringList List2;
    // After ShowYTitle and after LogY.
    std::uint8_t Flag1 = 0;
    std::uint8_t Flag2 = 0;
};

// The base of the chart controls: a model without widgets holding what every
// chart kind shares (data and their ranges, the XY scales and tick labels,
// titles, series colours, patterns and symbols, five fonts, colours and pen
// styles) and the layout of title, legend and plot area. It never draws on a
// screen itself: a rendering records the whole chart into a display list,
// which views play and blit, printers play and exports save.
//
// Fields are set through setters named Set followed by the field's name;
// those that change the picture call Changed, the others only store (the
// builders set many fields and enable drawing last, which renders once).
class TDRVBaseChart : public QObject
{
    Q_OBJECT

public:
    explicit TDRVBaseChart(QObject *parent = nullptr);
    ~TDRVBaseChart() override;

    // Data.
    const TDRVDynArrayDouble &XData() const { return FXData; }
    const TDRVDynArrayDouble &YData() const { return FYData; }
    const TDRVDynArrayDouble &Lengths() const { return FLengths; }
    const TDRVDynArrayInt &GroupIndex() const { return FGroupIndex; }
    // Stores the arrays and their ranges; GroupNames replaces the series
    // names when given; GroupCount (-1: no subgroups) becomes DataGroupCount.
    // Count is not used by the base. X and Lengths are taken over: a caller
    // that moves its arrays in spares a copy of n values each.
    virtual void SetData(TDRVDynArrayDouble X, const TDRVDynArrayDouble &Y, TDRVDynArrayDouble Lengths,
                         const TDRVDynArrayInt &GroupIndex, const QStringList *GroupNames, int Count,
                         int GroupCount);
    void SetXData(const TDRVDynArrayDouble &Value);
    void SetYData(const TDRVDynArrayDouble &Value);
    void SetLengths(const TDRVDynArrayDouble &Value);
    void SetGroupIndex(const TDRVDynArrayInt &Value) { FGroupIndex = Value; }
    void ComputeDataRanges();
    int DataGroupCount() const { return FDataGroupCount; }
    void SetDataGroupCount(int Value) { FDataGroupCount = Value; }
    double DataXMin() const { return FDataXMin; }
    double DataXMax() const { return FDataXMax; }
    double DataYMin() const { return FDataYMin; }
    double DataYMax() const { return FDataYMax; }
    double DataLenMin() const { return FDataLenMin; }
    double DataLenMax() const { return FDataLenMax; }
    double MinPositiveX() const { return FMinPositiveX; }
    double MinPositiveY() const { return FMinPositiveY; }
    double MinPositiveLen() const { return FMinPositiveLen; }
    int GroupCount() const { return FGroupCount; }
    void SetGroupCount(int Value) { FGroupCount = Value; }
    int NumGroups() const { return FNumGroups; }
    void SetNumGroups(int Value) { FNumGroups = Value; }
    const QStringList &GroupNames() const { return FGroupNames; }
    void SetGroupNames(const QStringList &Value) { FGroupNames = Value; }
    // 1 without group indices; GroupCount when it is set; else the number of
    // distinct group indices.
    int GetGroupCount() const;

    // Scales and labels.
    double XMin() const { return FXMin; }
    void SetXMin(double Value) { FXMin = Value; }
    double XMax() const { return FXMax; }
    void SetXMax(double Value) { FXMax = Value; }
    double YMin() const { return FYMin; }
    void SetYMin(double Value) { FYMin = Value; }
    double YMax() const { return FYMax; }
    void SetYMax(double Value) { FYMax = Value; }
    int XDivisions() const { return FXDivisions; }
    void SetXDivisions(int Value);
    int YDivisions() const { return FYDivisions; }
    void SetYDivisions(int Value);
    bool XAutoScale() const { return FXAutoScale; }
    void SetXAutoScale(bool Value) { FXAutoScale = Value; }
    bool YAutoScale() const { return FYAutoScale; }
    void SetYAutoScale(bool Value) { FYAutoScale = Value; }
    bool XAutoDivisions() const { return FXAutoDivisions; }
    void SetXAutoDivisions(bool Value) { FXAutoDivisions = Value; }
    bool YAutoDivisions() const { return FYAutoDivisions; }
    void SetYAutoDivisions(bool Value) { FYAutoDivisions = Value; }
    bool LogX() const { return FLogX; }
    void SetLogX(bool Value);
    bool LogY() const { return FLogY; }
    void SetLogY(bool Value);
    int XDecimals() const { return FXDecimals; }
    void SetXDecimals(int Value) { FXDecimals = Value; }
    int YDecimals() const { return FYDecimals; }
    void SetYDecimals(int Value) { FYDecimals = Value; }
    int XLabelRotation() const { return FXLabelRotation; }
    void SetXLabelRotation(int Value) { FXLabelRotation = Value; }
    int YLabelRotation() const { return FYLabelRotation; }
    void SetYLabelRotation(int Value) { FYLabelRotation = Value; }
    // Tick labels from left to right and from bottom to top; a list that is
    // not empty is drawn as it stands and no scale is computed for its axis.
    const QStringList &XLabels() const { return FXLabels; }
    void SetXLabels(const QStringList &Value);
    const QStringList &YLabels() const { return FYLabels; }
    void SetYLabels(const QStringList &Value);
    bool XLabelsCentred() const { return FXLabelsCentred; }
    void SetXLabelsCentred(bool Value) { FXLabelsCentred = Value; }
    bool YLabelsCentred() const { return FYLabelsCentred; }
    void SetYLabelsCentred(bool Value) { FYLabelsCentred = Value; }
    bool GridAtLabelsOnly() const { return FGridAtLabelsOnly; }
    void SetGridAtLabelsOnly(bool Value) { FGridAtLabelsOnly = Value; }
    bool DegreeSign() const { return FDegreeSign; }
    void SetDegreeSign(bool Value) { FDegreeSign = Value; }
    bool PercentScale() const { return FPercentScale; }
    void SetPercentScale(bool Value) { FPercentScale = Value; }

    // Texts.
    const QString &Title() const { return FTitle; }
    void SetTitle(const QString &Value);
    const QString &XAxisTitle() const { return FXAxisTitle; }
    void SetXAxisTitle(const QString &Value);
    const QString &YAxisTitle() const { return FYAxisTitle; }
    void SetYAxisTitle(const QString &Value);
    const QString &LegendTitle() const { return FLegendTitle; }
    void SetLegendTitle(const QString &Value);
    const QString &FileName() const { return FFileName; }
    void SetFileName(const QString &Value) { FFileName = Value; }
    const QString &PageLabel() const { return FPageLabel; }
    void SetPageLabel(const QString &Value) { FPageLabel = Value; }
    bool ShowTitle() const { return FShowTitle; }
    void SetShowTitle(bool Value) { FShowTitle = Value; }
    bool ShowXTitle() const { return FShowXTitle; }
    void SetShowXTitle(bool Value) { FShowXTitle = Value; }
    bool ShowYTitle() const { return FShowYTitle; }
    void SetShowYTitle(bool Value) { FShowYTitle = Value; }
    bool ShowLegendTitle() const { return FShowLegendTitle; }
    void SetShowLegendTitle(bool Value) { FShowLegendTitle = Value; }

    // Colours (0x00BBGGRR).
    TColor AxesColor() const { return FAxesColor; }
    void SetAxesColor(TColor Value);
    TColor GridColor() const { return FGridColor; }
    void SetGridColor(TColor Value);
    TColor LegendBackgroundColor() const { return FLegendBackgroundColor; }
    void SetLegendBackgroundColor(TColor Value);
    TColor BackgroundColor() const { return FBackgroundColor; }
    void SetBackgroundColor(TColor Value);
    TColor GridBackgroundColor() const { return FGridBackgroundColor; }
    void SetGridBackgroundColor(TColor Value);
    TColor TitleBackgroundColor() const { return FTitleBackgroundColor; }
    void SetTitleBackgroundColor(TColor Value);
    TColor StatsLinesColor() const { return FStatsLinesColor; }
    void SetStatsLinesColor(TColor Value);
    TColor InaccurateStatsColor() const { return FInaccurateStatsColor; }
    void SetInaccurateStatsColor(TColor Value);

    // Frames, pens and flags.
    TDRVBoxStyle TitleBoxStyle() const { return FTitleBoxStyle; }
    void SetTitleBoxStyle(TDRVBoxStyle Value);
    TDRVBoxStyle LegendBoxStyle() const { return FLegendBoxStyle; }
    void SetLegendBoxStyle(TDRVBoxStyle Value);
    TPenStyle AxesStyle() const { return FAxesStyle; }
    void SetAxesStyle(TPenStyle Value);
    TPenStyle GridStyle() const { return FGridStyle; }
    void SetGridStyle(TPenStyle Value);
    TPenStyle StatsPenStyle() const { return FStatsPenStyle; }
    void SetStatsPenStyle(TPenStyle Value);
    int AxesWidth() const { return FAxesWidth; }
    void SetAxesWidth(int Value);
    int GridWidth() const { return FGridWidth; }
    void SetGridWidth(int Value);
    int StatsPenWidth() const { return FStatsPenWidth; }
    void SetStatsPenWidth(int Value);
    // 0 none, 1 top right, 2 right, 3 bottom right, 4 bottom left, 5 left,
    // 6 top left (LegendPosNames).
    std::uint8_t LegendPosition() const { return FLegendPosition; }
    void SetLegendPosition(std::uint8_t Value);
    bool PatternedBars() const { return FPatternedBars; }
    void SetPatternedBars(bool Value);
    bool OutlineShapes() const { return FOutlineShapes; }
    void SetOutlineShapes(bool Value);
    bool OutlineSymbols() const { return FOutlineSymbols; }
    void SetOutlineSymbols(bool Value);
    bool DrawGrid() const { return FDrawGrid; }
    void SetDrawGrid(bool Value);
    bool UseAPIHatching() const { return FUseAPIHatching; }
    void SetUseAPIHatching(bool Value) { FUseAPIHatching = Value; }
    bool PrintFrame() const { return FPrintFrame; }
    void SetPrintFrame(bool Value);
    // 0 symbols, 1 colours, 2 both.
    std::uint8_t SubgroupRepresentation() const { return FSubgroupRepresentation; }
    void SetSubgroupRepresentation(std::uint8_t Value) { FSubgroupRepresentation = Value; }
    int SymbolSize() const { return FSymbolSize; }
    void SetSymbolSize(int Value);
    int ArrowSize() const { return FArrowSize; }
    void SetArrowSize(int Value) { FArrowSize = Value; }
    bool AppendSubgroup() const { return FAppendSubgroup; }
    void SetAppendSubgroup(bool Value) { FAppendSubgroup = Value; }
    // Whether the graphs window exchanged the X and Y axes; kept in memory
    // only (a restored graph counts as not reversed).
    bool ReversedAxes() const { return FReversedAxes; }
    void SetReversedAxes(bool Value) { FReversedAxes = Value; }

    // Series attributes, 20 entries to start with, grown on demand; reading
    // beyond the arrays gives 0 (black, solid, circle).
    TColor GetSeriesColor(int I) const;
    void SetSeriesColor(int I, TColor Value);
    TBrushStyle GetSeriesPattern(int I) const;
    void SetSeriesPattern(int I, TBrushStyle Value);
    TSymbolKind GetSeriesSymbol(int I) const;
    void SetSeriesSymbol(int I, TSymbolKind Value);
    int SeriesCount() const { return static_cast<int>(FSeriesColors.size()); }
    // The three series arrays as held (the saved block keeps their lengths).
    const std::vector<TColor> &SeriesColors() const { return FSeriesColors; }
    const std::vector<TBrushStyle> &SeriesPatterns() const { return FSeriesPatterns; }
    const std::vector<TSymbolKind> &SeriesSymbols() const { return FSeriesSymbols; }
    TColor PlotColor() const { return GetSeriesColor(0); }
    TBrushStyle PlotPattern() const { return GetSeriesPattern(0); }

    // Fonts, sizes in points.
    const TDRVFont &TitleFont() const { return FTitleFont; }
    void SetTitleFont(const TDRVFont &Value);
    const TDRVFont &AxesLabelFont() const { return FAxesLabelFont; }
    void SetAxesLabelFont(const TDRVFont &Value);
    const TDRVFont &AxisLargeFont() const { return FAxisLargeFont; }
    void SetAxisLargeFont(const TDRVFont &Value);
    const TDRVFont &AxisSmallFont() const { return FAxisSmallFont; }
    void SetAxisSmallFont(const TDRVFont &Value);
    const TDRVFont &LegendFont() const { return FLegendFont; }
    void SetLegendFont(const TDRVFont &Value);

    // The conventions of the generated tick labels (the system's by default).
    const FormatSettings &Formats() const { return FFormats; }
    void SetFormats(const FormatSettings &Value) { FFormats = Value; }

    // Drawing state.
    bool DrawEnabled() const { return FDrawEnabled; }
    // Turning drawing on renders at once.
    void SetDrawEnabled(bool Value);
    bool RedrawAllowed() const { return FRedrawAllowed; }
    void SetRedrawAllowed(bool Value) { FRedrawAllowed = Value; }
    // Opens (true) or closes (false) an update bracket; brackets nest, the
    // counter never goes below 0, closing does not redraw.
    void SetUpdating(bool Value);
    int UpdateCount() const { return FUpdateCount; }
    int LineWidthFactor() const { return FLineWidthFactor; }
    // Renders again when drawing is on and no update bracket is open.
    void Changed();
    void RedrawIfAllowed();
    // Renders at the control size at the screen's resolution.
    void Redraw();

    // The size the host gives the chart (its view's size, or the size of the
    // page it will be shown on); screen renderings, exports without a cached
    // rendering and printouts without one take it.
    void SetControlSize(int Width, int Height);
    int ControlWidth() const { return FControlWidth; }
    int ControlHeight() const { return FControlHeight; }

    // Records the chart at the given size and resolution (0: the screen's)
    // and keeps it as the cached rendering.
    void RenderTo(int Height, int Width, int PixelsPerInch);
    // The last rendering.
    const TDisplayList &List() const { return FList; }
    // The last rendering, made first at the host's size when there is none
    // (a chart on a page that was never shown exports and copies all the same).
    const TDisplayList &RenderedList();
    // Renderings made so far (each change that redraws makes one).
    int RenderCount() const { return FRenderCount; }
    int RenderWidth() const { return FRenderWidth; }
    int RenderHeight() const { return FRenderHeight; }

    // Layout of the last rendering.
    int TitleBottom() const { return FTitleBottom; }
    // The lowest row the title covers, its box or its text (0: no title).
    int TitleClearance() const { return FTitleClearance; }
    const TRect &LegendRect() const { return FLegendRect; }
    int PlotLeft() const { return FPlotLeft; }
    int PlotTop() const { return FPlotTop; }
    int PlotRight() const { return FPlotRight; }
    int PlotBottom() const { return FPlotBottom; }
    int PlotWidth() const { return FPlotWidth; }
    int PlotHeight() const { return FPlotHeight; }

    // The saved block: the whole state, the data arrays and ranges with
    // WithData. Each class writes its base's block first, then its own
    // fields; the reader takes the fields a stream of Version holds and
    // stores them without running setters or drawing. A stream that ends
    // early raises EStreamError, a value out of range EVexDataCorrupt; the
    // chart is then not to be used.
    virtual void SaveToStream(QIODevice &Stream, bool WithData) const;
    virtual void LoadFromStream(QIODevice &Stream, std::uint16_t Version, bool WithData);
    const TBaseChartReserved &Reserved() const { return FReserved; }
    void SetReserved(const TBaseChartReserved &Value) { FReserved = Value; }

    // Saves the chart as an image (TChartFileFormat; 1 is always written as
    // ".wmf"); renders first when nothing is cached. Returns the file written.
    QString SaveToFile(const QString &FileName, int Format);

    // Prints Copies copies, each on a page of its own unless the device makes
    // the copies itself (DeviceMakesCopies: the caller set the copy count of
    // a printer that supports it). Opens and ends the document.
    void Print(QPagedPaintDevice &Device, int Copies, const TChartMargins &Margins,
               bool DeviceMakesCopies = false);
    // Prints one copy on the current page of a document the caller opened
    // with Painter (several charts as one job: the caller starts each page
    // after the first).
    void PrintOn(QPainter &Painter, QPagedPaintDevice &Device, const TChartMargins &Margins);

signals:
    // A new cached rendering is ready.
    void Rendered();

protected:
    // The Y maximum as the saved block holds it (a chart that keeps a
    // transformed maximum while drawing gives back the user's).
    virtual double SavedYMax() const { return FYMax; }
    // Draws the whole chart; descendants begin with DrawTitleAndLegend.
    virtual void DrawChart(TChartCanvas &Canvas) = 0;
    virtual void DrawTitle(TChartCanvas &Canvas);
    virtual void DrawAxes(TChartCanvas &Canvas);
    // The X tick labels as DrawAxes draws them, on ticks Pitch pixels apart,
    // measured in the canvas's font; the base draws them as they are.
    virtual QStringList FitXLabels(TChartCanvas &Canvas, const QStringList &Labels, double Pitch);
    // Sizes and fills the legend, placing it with PlaceLegend.
    virtual void DrawLegend(TChartCanvas &Canvas) = 0;
    // Places a legend of size S by LegendPosition into P, draws its box and
    // returns the box's outer rectangle in LegendRect.
    virtual void PlaceLegend(TChartCanvas &Canvas, QPoint &P, TRect &LegendRect, QPoint S);

    // What every DrawChart does first: the plot starts at the left edge and
    // the render height, then the title and (with a legend position and
    // series names) the legend.
    void DrawTitleAndLegend(TChartCanvas &Canvas);
    void ResetCanvas(TChartCanvas &Canvas) const;
    void FillBackground(TChartCanvas &Canvas, const TRect &Rect) const;
    int ScaleWidth(int W) const;
    // A polygon in a brush of its own, for patterns drawn without the
    // system's hatched brushes; the canvas brush is restored afterwards.
    void DiffBrushDraw(TChartCanvas &Canvas, TColor Colour, const QPoint *Points, int Count,
                       TBrushStyle Style) const;
    void DrawBox(TChartCanvas &Canvas, TDRVBoxStyle Style, TRect &OuterRect, const TRect &Rect) const;

    // Layout state written while drawing.
    int FTitleBottom = 0;
    int FTitleClearance = 0;
    TRect FLegendRect;
    int FPlotLeft = 0;
    int FPlotTop = 0;
    int FPlotRight = 0;
    int FPlotBottom = 0;
    int FPlotWidth = 0;
    int FPlotHeight = 0;

private:
    // Records the chart into a new list (render size and layout fields set).
    TDisplayList RecordChart(int Height, int Width, int PixelsPerInch);
    void PrintCopies(QPainter &Painter, QPagedPaintDevice &Device, int Copies, const TChartMargins &Margins);
    // The tick labels of one axis (its scale fields updated); notes the
    // log-scale message when the data hold values that cannot be drawn on it.
    QStringList AxisLabels(bool XAxis);
    // Ticks, grid lines and tick labels of the two axes (o: the tick unit).
    void DrawYTicks(TChartCanvas &Canvas, const QStringList &Labels, int o, const TCanvasPen &AxesPen,
                    const TCanvasPen &GridPen);
    void DrawXTicks(TChartCanvas &Canvas, const QStringList &Labels, int o, const TCanvasPen &AxesPen,
                    const TCanvasPen &GridPen);
    void NoteMessage(const QString &Message);
    // Tells the noted messages once the rendering is over (queued, so that
    // no message box opens inside a resize or paint handler).
    void ScheduleNotedMessages();
    void TellNotedMessages();
    // Forgets which messages were told (the data or the scale changed).
    void ForgetToldMessages() { FToldMessages.clear(); }

    TDRVDynArrayDouble FXData;
    TDRVDynArrayDouble FYData;
    TDRVDynArrayDouble FLengths;
    TDRVDynArrayInt FGroupIndex;
    int FDataGroupCount = -1;
    double FDataXMin = 0;
    double FDataXMax = 0;
    double FDataYMin = 0;
    double FDataYMax = 0;
    double FDataLenMin = 0;
    double FDataLenMax = 0;
    double FMinPositiveX = NoDataMinimum;
    double FMinPositiveY = NoDataMinimum;
    double FMinPositiveLen = NoDataMinimum;
    int FGroupCount = -1;
    int FNumGroups = 0;
    QStringList FGroupNames;

    double FXMin = 0;
    double FXMax = 0;
    double FYMin = 0;
    double FYMax = 0;
    int FXDivisions = 0;
    int FYDivisions = 0;
    bool FXAutoScale = true;
    bool FYAutoScale = true;
    bool FXAutoDivisions = false;
    bool FYAutoDivisions = false;
    bool FLogX = false;
    bool FLogY = false;
    int FXDecimals = 0;
    int FYDecimals = 0;
    int FXLabelRotation = 0;
    int FYLabelRotation = 0;
    QStringList FXLabels;
    QStringList FYLabels;
    bool FXLabelsCentred = false;
    bool FYLabelsCentred = false;
    bool FGridAtLabelsOnly = false;
    bool FDegreeSign = false;
    bool FPercentScale = false;

    QString FTitle;
    QString FXAxisTitle;
    QString FYAxisTitle;
    QString FLegendTitle;
    QString FFileName;
    QString FPageLabel;
    bool FShowTitle = true;
    bool FShowXTitle = true;
    bool FShowYTitle = true;
    bool FShowLegendTitle = true;

    TColor FAxesColor = clBlack;
    TColor FGridColor = clBlack;
    TColor FLegendBackgroundColor = clWhite;
    TColor FBackgroundColor = clWhite;
    TColor FGridBackgroundColor = clWhite;
    TColor FTitleBackgroundColor = clWhite;
    TColor FStatsLinesColor = 0xFF0000;
    TColor FInaccurateStatsColor = clBlack;

    TDRVBoxStyle FTitleBoxStyle = drvboxNone;
    TDRVBoxStyle FLegendBoxStyle = drvboxNone;
    TPenStyle FAxesStyle = psSolid;
    TPenStyle FGridStyle = psDash;
    TPenStyle FStatsPenStyle = psSolid;
    int FAxesWidth = 1;
    int FGridWidth = 1;
    int FStatsPenWidth = 1;
    std::uint8_t FLegendPosition = 0;
    bool FPatternedBars = false;
    bool FOutlineShapes = false;
    bool FOutlineSymbols = false;
    bool FDrawGrid = false;
    bool FUseAPIHatching = false;
    bool FPrintFrame = false;
    std::uint8_t FSubgroupRepresentation = 0;
    int FSymbolSize = 2;
    int FArrowSize = 0;
    bool FAppendSubgroup = false;
    bool FReversedAxes = false;

    std::vector<TColor> FSeriesColors;
    std::vector<TBrushStyle> FSeriesPatterns;
    std::vector<TSymbolKind> FSeriesSymbols;

    TDRVFont FTitleFont;
    TDRVFont FAxesLabelFont;
    TDRVFont FAxisLargeFont;
    TDRVFont FAxisSmallFont;
    TDRVFont FLegendFont;

    FormatSettings FFormats;
    TBaseChartReserved FReserved;

    bool FDrawEnabled = false;
    bool FRedrawAllowed = true;
    int FUpdateCount = 0;
    int FLineWidthFactor = 1;
    int FControlWidth = 0;
    int FControlHeight = 0;
    int FRenderWidth = 0;
    int FRenderHeight = 0;
    int FRenderCount = 0;
    TDisplayList FList;

    // Log-scale messages: noted while drawing, told once after the rendering
    // (never from inside it, nor on every rendering); a message is told again
    // only after the data or the scale changed.
    QStringList FNotedMessages;
    QStringList FToldMessages;
    bool FTellScheduled = false;
};

#pragma once

#include "hist/DRVBaseHistChart.h"

#include <QPoint>
#include <QRect>
#include <QStringList>

#include <cstdint>
#include <vector>

struct THistRecord;

// The eighteen plot kinds, in the order of their stored values.
enum THistType : std::uint8_t {
    htLin,
    htStackLin,
    htRose,
    htCirc,
    htRaw,
    htArrow,
    htStackCirc,
    htStackRose,
    htStepCirc,
    htStackRaw,
    htCircLinArrow,
    htCircLinBar,
    htCircLinWedge,
    htCircLinScatter,
    htRawOuter,
    htStackRawOuter,
    htRawCenter,
    htStackRawCenter,
};
inline constexpr int HistTypeCount = 18;

// A set of kinds as a bit mask.
using THistTypes = std::uint32_t;
constexpr THistTypes HistTypeBit(THistType t) { return THistTypes(1) << t; }
constexpr bool InHistTypes(THistTypes set, THistType t) { return (set & HistTypeBit(t)) != 0; }

inline constexpr THistTypes LinearHistTypes = HistTypeBit(htLin) | HistTypeBit(htStackLin);
inline constexpr THistTypes CircularHistTypes = ((THistTypes(1) << HistTypeCount) - 1) & ~LinearHistTypes;
inline constexpr THistTypes BasalCircleHistTypes = HistTypeBit(htCirc) | HistTypeBit(htStackCirc)
    | HistTypeBit(htStepCirc) | HistTypeBit(htCircLinBar) | HistTypeBit(htRawOuter) | HistTypeBit(htStackRawOuter)
    | HistTypeBit(htRawCenter) | HistTypeBit(htStackRawCenter);
inline constexpr THistTypes StackedHistTypes = HistTypeBit(htStackLin) | HistTypeBit(htStackCirc)
    | HistTypeBit(htStackRose) | HistTypeBit(htStepCirc) | HistTypeBit(htStackRaw) | HistTypeBit(htStackRawOuter)
    | HistTypeBit(htStackRawCenter);
inline constexpr THistTypes RawHistTypes = HistTypeBit(htRaw) | HistTypeBit(htStackRaw) | HistTypeBit(htRawOuter)
    | HistTypeBit(htStackRawOuter) | HistTypeBit(htRawCenter) | HistTypeBit(htStackRawCenter);
inline constexpr THistTypes SymbolHistTypes = RawHistTypes | HistTypeBit(htCircLinScatter);
inline constexpr THistTypes PointHistTypes = SymbolHistTypes | HistTypeBit(htArrow) | HistTypeBit(htCircLinArrow);
inline constexpr THistTypes CircLinHistTypes = HistTypeBit(htCircLinArrow) | HistTypeBit(htCircLinBar)
    | HistTypeBit(htCircLinWedge) | HistTypeBit(htCircLinScatter);

// lhoHalf: only 0 to 180 is plotted (circular plots double every angle);
// lhoDouble: linear plots run 0 to 720 with the data repeated.
enum TLinHistOpt : std::uint8_t { lhoNorm, lhoHalf, lhoDouble };
// The frequency is the wedge's radius, or its area (the table holds roots).
enum TCircHistOpt : std::uint8_t { choRadius, choArea };
// Where direction 0 is drawn.
enum TNPlaceType : std::uint8_t {
    nptTop,
    nptRight,
    nptLeft,
    nptBottom,
    nptTopRight,
    nptTopLeft,
    nptBottomRight,
    nptBottomLeft,
};
inline constexpr int NPlaceTypeCount = 8;

// The drawing angle (degrees clockwise from the top) of direction 0 for each placement.
double NPlacementAngle(TNPlaceType P);

// Display names for the histogram options dialog.
extern const QStringList NPlacementNames;
extern const QStringList MinorDivisionNames;

// The histogram chart: rose diagrams, circular, stacked, stepped and arrow
// histograms, linear histograms, raw-data plots and circular-linear plots.
// A drawing recomputes its whole layout from the stored frequency table.
class TDRVHistChart : public TDRVBaseHistChart
{
    Q_OBJECT

public:
    explicit TDRVHistChart(QObject *parent = nullptr);
    ~TDRVHistChart() override;

    THistType HistType() const { return FHistType; }
    void SetHistType(THistType Value);
    TCircHistOpt CircHistOpt() const { return FCircHistOpt; }
    void SetCircHistOpt(TCircHistOpt Value);
    TLinHistOpt LinHistOpt() const { return FLinHistOpt; }
    void SetLinHistOpt(TLinHistOpt Value) { FLinHistOpt = Value; }
    TNPlaceType NPlacement() const { return FNPlacement; }
    // Also sets ZeroOffset; a value outside the enumeration changes nothing else.
    void SetNPlacement(TNPlaceType P);
    double ZeroOffset() const { return FZeroOffset; }
    bool Clockwise() const { return FClockwise; }
    void SetClockwise(bool Value) { FClockwise = Value; }
    // The frequency axis maximum asked for (a squared radius for area roses).
    double UserMaxY() const { return FUserMaxY; }
    void SetUserMaxY(double Value) { FUserMaxY = Value; }
    double FreqTabMin() const { return FFreqTabMin; }
    void SetFreqTabMin(double Value) { FFreqTabMin = Value; }
    double FreqTabMax() const { return FFreqTabMax; }
    void SetFreqTabMax(double Value) { FFreqTabMax = Value; }
    bool ExcludeZeros() const { return FExcludeZeros; }
    void SetExcludeZeros(bool Value) { FExcludeZeros = Value; }
    // Percent of the cases left out by ExcludeZeros.
    double ZeroPercent() const { return FZeroPercent; }
    void SetZeroPercent(double Value) { FZeroPercent = Value; }
    // 0: no basal circle; else its size code.
    int CircleDiam() const { return FCircleDiam; }
    void SetCircleDiam(int Value) { FCircleDiam = Value; }
    // 0..5 (5: no grid).
    std::uint8_t MinorDivisions() const { return FMinorDivisions; }
    void SetMinorDivisions(std::uint8_t Value) { FMinorDivisions = Value; }
    bool LabelMinorDivisions() const { return FLabelMinorDivisions; }
    void SetLabelMinorDivisions(bool Value) { FLabelMinorDivisions = Value; }
    bool LabelsInSectors() const { return FLabelsInSectors; }
    void SetLabelsInSectors(bool Value) { FLabelsInSectors = Value; }
    // Ticks round the circle; -n: n equal sectors of a categorical cycle.
    int MinorTickCount() const { return FMinorTickCount; }
    void SetMinorTickCount(int Value) { FMinorTickCount = Value; }
    bool FixedClassWidth() const { return FFixedClassWidth; }
    void SetFixedClassWidth(bool Value) { FFixedClassWidth = Value; }
    bool CompassAlways() const { return FCompassAlways; }
    void SetCompassAlways(bool Value) { FCompassAlways = Value; }
    bool CompassLinear() const { return FCompassLinear; }
    void SetCompassLinear(bool Value) { FCompassLinear = Value; }

    // The number of observations percentage scales rest on (set with the
    // frequency range).
    double FreqDataYMax() const { return FFreqDataYMax; }

    double GetClassWidth() const override;

    // The histogram block after the histogram base block; reading ends with
    // the frequency range recomputed (HistChartStorage.cpp).
    void SaveToStream(QIODevice &Stream, bool WithData) const override;
    void LoadFromStream(QIODevice &Stream, std::uint16_t Version, bool WithData) override;
    // The symbol size and quadrant-labels flag of blocks older than version
    // 4, held as read and written back (0 otherwise).
    std::int32_t LegacySymbolSize() const { return FLegacySymbolSize; }
    bool LegacyQuadrantLabels() const { return FLegacyQuadrantLabels; }

private:
    THistRecord BlockRecord() const;

public:
    // The drawing angle (degrees clockwise from the top, in [0, 360)) of data
    // angle X; anticlockwise, WithWidth takes the width a class covers on the
    // circle off, so that the angle is where the class's shape starts.
    double ToScreenAngle(bool WithWidth, double X) const;
    // Builds the frequency table from the data and options.
    void ComputeFrequencies();
    // FreqTabMin, FreqTabMax and the observation count from the table.
    // Silent: no message for a half-circle plot without data below 180 (the
    // loading of a stored chart, which must not stop a whole desktop).
    void ComputeFrequencyScale(int Classes, bool Stacked, bool CircLin, bool Area, bool Silent = false);
    // The frequency scale and its labels (YMax, YMin, YDivisions, YLabels).
    void SetFrequencyAxis(bool Manual, double Max, double Min);

    // Drawing state of the last rendering.
    QPoint Centre() const { return QPoint(FPlotLeft, FPlotBottom); }
    int OuterRadiusPx() const { return FOuterRadiusPx; }
    int BasalRadiusPx() const { return FBasalRadiusPx; }
    double BasalCircumference() const { return FBasalCircumference; }
    int SymbolPx() const { return FSymbolPx; }
    int ArrowPx() const { return FArrowPx; }
    int TickLen() const { return FTickLen; }
    int SymbolsPerDot() const { return FSymbolsPerDot; }
    bool DataBeyondHalf() const { return FDataBeyondHalf; }
    // The outer raw kinds: the radius the mean lines and confidence arcs stand
    // at inside the basal circle, 0.85 of its radius or less, so that the
    // arcs and their end ticks keep clear of the angle labels inside it.
    double InnerStatsRadius() const;

protected:
    // A manual area scale keeps its maximum squared (UserMaxY) once read or
    // drawn; the block holds the maximum the user gave, so that saving again
    // before the next drawing does not square it twice.
    double SavedYMax() const override;
    void DrawChart(TChartCanvas &Canvas) override;
    void DrawLegend(TChartCanvas &Canvas) override;
    void DrawAxes(TChartCanvas &Canvas) override;
    // A linear kind's labels that do not fit side by side are abbreviated,
    // then thinned (FitAxisLabels).
    QStringList FitXLabels(TChartCanvas &Canvas, const QStringList &Labels, double Pitch) override;

    void DrawCircularAxes(TChartCanvas &Canvas, bool WithGrid, int Basal);
    void DrawArrow(TChartCanvas &Canvas, bool Filled, bool VariableHead, double Base, int HeadSize, double Length,
                   double Angle);
    void DrawCircularBar(TChartCanvas &Canvas, bool Centred, double BaseHeight, double BasalRadius,
                         double AngularWidth, double PixelWidth, double Height, double Angle);
    void DrawRoseWedge(TChartCanvas &Canvas, bool Centred, bool Curved, double Width, double Radius, double Angle);
    void DrawAngleLabel(TChartCanvas &Canvas, int X, int Y, const QString &Text, double Angle);
    void SetSeriesBrush(TChartCanvas &Canvas, int Index, bool Outline);

    // The statistics drawn over the plot, the last step of a drawing.
    struct TOverlaySet;
    void DrawStatsOverlays(TChartCanvas &Canvas);
    // The pixel radius of the Rayleigh test's critical circle when the chart
    // shows one and it can be computed (none otherwise).
    std::optional<int> CriticalCircleRadius() const;
    void DrawStatsOverlay(TChartCanvas &Canvas, const TOverlaySet &Set, TSymbolKind Symbol);
    // Arcs at Radius + TickLen div 3 over Direction +- C (degrees on the circle).
    void DrawConfidenceArcs(TChartCanvas &Canvas, bool FullCircle, double Radius, double C, double Direction);
    // A polyline round the centre from drawing angle From to To, a point per degree.
    void DrawArc(TChartCanvas &Canvas, double Radius, double To, double From);

private:
    // Whole-chart steps of a drawing.
    void LayOutCircle(TChartCanvas &Canvas);
    // The columns of the picture left to the circle and its texts: the
    // whole width less the legend's side.
    void HorizontalRoom(int &Left, int &Right) const;
    // Shrinks the outer radius until the angle labels beyond it lie inside the picture.
    void FitAngleLabels(TChartCanvas &Canvas);
    // The drawing angle of each angle label.
    std::vector<double> AngleLabelAngles() const;
    void DrawClass(TChartCanvas &Canvas, int m, int G, double E);
    // One case of a circular-linear plot: its series, its angle on the
    // circle and drawing angle (degrees) and its distance from the centre
    // (pixels); Drawn is false for a case the plot leaves out.
    struct TCircLinMark
    {
        bool Drawn = false;
        int Series = 0;
        double Angle = 0;
        double ScreenAngle = 0;
        double Length = 0;
    };
    TCircLinMark CircLinMark(int m) const;
    // Which marks show in the picture (see CircLinMarks.cpp).
    std::vector<char> VisibleCircLinMarks(const std::vector<TCircLinMark> &Marks) const;
    void DrawCircLinCases(TChartCanvas &Canvas, double w);
    void DrawCircLinCase(TChartCanvas &Canvas, const TCircLinMark &Mark, double w);
    void DrawRawClass(TChartCanvas &Canvas, int m, int G);
    void DrawCircleNotes(TChartCanvas &Canvas);
    void DrawMinorDivisions(TChartCanvas &Canvas, bool Outside, int r0);
    void DrawAngleLabels(TChartCanvas &Canvas, bool Outside, int r0);
    void DrawRingLabels(TChartCanvas &Canvas, int d, double step);
    // The bar of DrawCircularBar about the drawing angle b.
    void DrawBarAt(TChartCanvas &Canvas, double b, double BaseHeight, double BasalRadius, double PixelWidth,
                   double Height);
    // Fills a bar or wedge, with the opaque gaps of a monochrome pattern.
    void FillShape(TChartCanvas &Canvas, const QPoint *Points, int Count);
    // A frequency as a length in pixels along an axis of Length pixels.
    double ScaleFrequency(double v, double Length) const;
    // A circular-linear value as a distance from the centre in pixels.
    double CircLinLength(double V) const;
    // Statistics overlay steps.
    TOverlaySet ChartOverlaySet() const;
    TOverlaySet SubgroupOverlaySet(const TSubStats &S) const;
    TOverlaySet GrandMeanOverlaySet() const;
    void DrawLinearStats(TChartCanvas &Canvas, const TCanvasPen &StatsPen);
    void DrawSubgroupStats(TChartCanvas &Canvas);
    // The symbol and colour index of a series by SubgroupRepresentation.
    void SeriesLook(int Series, bool HasGroups, int &Symbol, int &Colour) const;
    QPoint Polar(double a, double r) const;
    // Whether this drawing is under lhoHalf (every class position doubled).
    double AngleFactor() const { return FLinHistOpt == lhoHalf ? 2.0 : 1.0; }

    THistType FHistType = htRose;
    TCircHistOpt FCircHistOpt = choRadius;
    TLinHistOpt FLinHistOpt = lhoNorm;
    TNPlaceType FNPlacement = nptTop;
    double FZeroOffset = 0;
    bool FClockwise = true;
    double FUserMaxY = 0;
    // YMax as the last block read gave it, before a manual area scale squared it.
    double FYMaxAsRead = 0;
    double FFreqTabMin = 0;
    double FFreqTabMax = 0;
    bool FExcludeZeros = false;
    double FZeroPercent = 0;
    int FCircleDiam = 0;
    std::uint8_t FMinorDivisions = 0;
    bool FLabelMinorDivisions = false;
    bool FLabelsInSectors = false;
    int FMinorTickCount = 0;
    bool FFixedClassWidth = false;
    bool FCompassAlways = false;
    bool FCompassLinear = false;
    double FFreqDataYMax = 0;
    std::int32_t FLegacySymbolSize = 0;
    bool FLegacyQuadrantLabels = false;

    // Drawing state, recomputed by every drawing.
    bool FDrawing = false;
    int FClasses = 0;
    int FOuterRadiusPx = 1;
    int FBasalRadiusPx = 0;
    double FBasalCircumference = 0;
    int FSymbolPx = 1;
    int FArrowPx = 1;
    int FTickLen = 0;
    int FSymbolsPerDot = 1;
    bool FDataBeyondHalf = false;
    // The series whose symbol the data points were last drawn with.
    int FLastSymbolSeries = 0;
    // The boxes of the texts drawn so far in this drawing, which later
    // texts keep clear of.
    std::vector<QRect> FLabelBoxes;
    // The least distance from the centre to an angle label drawn inside the
    // basal circle (none drawn: -1).
    double FInnerLabelDistance = -1;
    // The grid rings DrawCircularAxes left to be labelled over the shapes
    // (none when 0) and their spacing as a fraction of the outer radius.
    int FRingLabelCount = 0;
    double FRingLabelStep = 0;
    // The frequency scale drawn: log only when it could be set up.
    bool FDrawLogY = false;
};

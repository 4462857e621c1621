#pragma once

#include "chart/DRVBaseChart.h"
#include "hist/SubStats.h"
#include "basic/FrequencyTable.h"

#include <QString>

#include <cstdint>

struct THistBaseRecord;

// What the overlays of a histogram draw over its bars.
enum TStatsOverlay : std::uint8_t {
    soNone,
    soMean,
    soMean95,
    soMean99,
    soRVector,
    soWeightedMean,
    soWeightedRVector,
    soEllipse,
};

// The rules of the statistics setters, which the readers of saved charts
// apply too. A direction is NotComputedValue ("no mean", compared exactly as
// stored) or lies in 0..360, both ends included; a mean vector length lies
// in 0..1.
bool IsHistDirectionOrNone(double X);
bool IsHistVectorLength(double X);
// A confidence half-width (degrees): 0 .. 720, or a marker for none
// (NotComputedValue, or -1 for no intervals at all).
bool IsHistHalfWidthOrNone(double X);

// The base of the circular and linear histograms: besides the chart base it
// carries the sample's statistics that the overlays draw, the class width, the
// frequency table and the statistics of every subgroup with their grand mean.
// The plot kinds and the drawing are TDRVHistChart's.
class TDRVBaseHistChart : public TDRVBaseChart
{
    Q_OBJECT

public:
    explicit TDRVBaseHistChart(QObject *parent = nullptr);
    ~TDRVBaseHistChart() override;

    bool Axial() const { return FAxial; }
    void SetAxial(bool Value) { FAxial = Value; }
    bool KappaTooSmall() const { return FKappaTooSmall; }
    void SetKappaTooSmall(bool Value) { FKappaTooSmall = Value; }

    // Degrees; NotComputedValue when the sample has no mean. Raises EVexError
    // "Illegal value for a mean vector (%g)" outside 0..360 and keeps the old value.
    double MeanAngle() const { return FMeanAngle; }
    void SetMean(double X);
    // Half-widths of the confidence intervals, degrees. Raise EVexError
    // "Illegal value for a confidence interval (%g)" for a value that is
    // neither a half-width nor a marker, and keep the old value.
    double ConfInt95() const { return FConfInt95; }
    void SetConfInt95(double Value);
    double ConfInt99() const { return FConfInt99; }
    void SetConfInt99(double Value);
    // The mean vector length (saved as "R"); raises outside 0..1.
    double MeanVectorLength() const { return FMeanVectorLength; }
    void SetVectorLength(double X);

    TStatsOverlay StatsOverlay() const { return FStatsOverlay; }
    void SetStatsOverlay(TStatsOverlay Code);

    // Degrees; always a width that divides the circle (half circle for axial data).
    double ClassWidth() const { return FClassWidth; }
    void SetClassWidth(double W);
    bool CentredClasses() const { return FCentredClasses; }
    void SetCentredClasses(bool Value) { FCentredClasses = Value; }
    bool TwoVariables() const { return FTwoVariables; }
    void SetTwoVariables(bool Value) { FTwoVariables = Value; }

    // [group][class]; for circular-linear plots row 0 holds the angles and row
    // 1 the linear values, one column per case.
    TFreqTable &FreqTable() { return FFreqTable; }
    const TFreqTable &FreqTable() const { return FFreqTable; }

    bool VarArrowhead() const { return FVarArrowhead; }
    void SetVarArrowhead(bool Value) { FVarArrowhead = Value; }
    TSubStatsList &SubStats() { return FSubStats; }
    const TSubStatsList &SubStats() const { return FSubStats; }
    bool SubgroupMeans() const { return FSubgroupMeans; }
    void SetSubgroupMeans(bool Value) { FSubgroupMeans = Value; }
    bool RotateSymbols() const { return FRotateSymbols; }
    void SetRotateSymbols(bool Value) { FRotateSymbols = Value; }
    // The data variable's type code (saved as "VarType").
    std::uint8_t DataVarType() const { return FDataVarType; }
    void SetVarType(std::uint8_t Value) { FDataVarType = Value; }
    int DaysInYear() const { return FDaysInYear; }
    void SetDaysInYear(int Value) { FDaysInYear = Value; }
    int WeeksInYear() const { return FWeeksInYear; }
    void SetWeeksInYear(int Value) { FWeeksInYear = Value; }

    // Degrees; NotComputedValue when there is none. Raises EVexError
    // "Illegal value for a weighted mean vector (%g)" outside 0..360.
    double WeightedMeanAngle() const { return FWeightedMeanAngle; }
    void SetWeightedMean(double X);
    // The weighting (or segmenting) variable's name.
    const QString &SecondName() const { return FSecondName; }
    void SetSecondName(const QString &S) { FSecondName = S; }
    bool ShowCross() const { return FShowCross; }
    void SetShowCross(bool Value) { FShowCross = Value; }
    bool GridRingsShown() const { return FGridRingsShown; }
    void SetGridRingsShown(bool Value) { FGridRingsShown = Value; }
    // 0 all four half-axes, 1 top, 2 left, 3 right, 4 bottom, 5 top and
    // bottom, 6 left and right.
    std::uint8_t RadiusLabelPosition() const { return FRadiusLabelPosition; }
    void SetRadiusLabelPosition(std::uint8_t Value) { FRadiusLabelPosition = Value; }
    bool PlotCritical() const { return FPlotCritical; }
    void SetPlotCritical(bool Value) { FPlotCritical = Value; }
    double CriticalP() const { return FCriticalP; }
    void SetCriticalP(double Value) { FCriticalP = Value; }
    int CaseCount() const { return FCaseCount; }
    void SetCaseCount(int Value) { FCaseCount = Value; }
    double WeightedRScaled() const { return FWeightedRScaled; }
    void SetWeightedRScaled(double Value) { FWeightedRScaled = Value; }
    double WeightedR() const { return FWeightedR; }
    void SetWeightedR(double Value) { FWeightedR = Value; }
    double EllipseX() const { return FEllipseX; }
    double EllipseY() const { return FEllipseY; }
    void SetEllipse(TEllipseAxes Value);
    // The length of the data's cycle in its own units (not saved).
    double CycleLength() const { return FCycleLength; }
    void SetCycleLength(double Value) { FCycleLength = Value; }

    // 1 for the kinds that plot raw points, else ClassWidth.
    virtual double GetClassWidth() const { return FClassWidth; }

    // The histogram base block after the chart base's (HistChartStorage.cpp).
    void SaveToStream(QIODevice &Stream, bool WithData) const override;
    void LoadFromStream(QIODevice &Stream, std::uint16_t Version, bool WithData) override;
    // The block's reserved double after the frequency table, kept unused.
    double HistReserved() const { return FHistReserved; }
    void SetHistReserved(double Value) { FHistReserved = Value; }

private:
    // The block's fields as held; the table only With its data.
    THistBaseRecord BlockRecord(bool WithTable) const;

public:

protected:
    void DrawChart(TChartCanvas &Canvas) override;

private:
    bool FAxial = false;
    bool FKappaTooSmall = false;
    double FMeanAngle = 0;
    double FConfInt95 = 0;
    double FConfInt99 = 0;
    double FMeanVectorLength = 0;
    TStatsOverlay FStatsOverlay = soNone;
    double FClassWidth = 10;
    bool FCentredClasses = false;
    bool FTwoVariables = false;
    TFreqTable FFreqTable;
    bool FVarArrowhead = false;
    TSubStatsList FSubStats;
    bool FSubgroupMeans = false;
    bool FRotateSymbols = false;
    std::uint8_t FDataVarType = 0;
    int FDaysInYear = 365;
    int FWeeksInYear = 52;
    double FWeightedMeanAngle = 0;
    QString FSecondName;
    bool FShowCross = false;
    bool FGridRingsShown = false;
    std::uint8_t FRadiusLabelPosition = 0;
    bool FPlotCritical = false;
    double FCriticalP = 0;
    int FCaseCount = 0;
    double FWeightedRScaled = 0;
    double FWeightedR = 0;
    double FEllipseX = 0;
    double FEllipseY = 0;
    double FCycleLength = 360;
    double FHistReserved = 0;
};

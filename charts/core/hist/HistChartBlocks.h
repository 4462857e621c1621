#pragma once

#include "values/DynArrays.h"

#include <QString>

#include <cstdint>
#include <vector>

class QIODevice;

// The saved blocks of the histograms, as plain routines over their field
// values: a histogram's SaveToStream copies its fields into these records
// and writes them after its base's block; its LoadFromStream fills the
// records with its current values, reads (fields a stream of Version does not
// hold keep those values) and stores them back. Forms as in chart/
// ChartBlockStreams.h: a stream that ends early raises EStreamError, a value
// out of its range EVexDataCorrupt.

// The ordinal counts the readers check the enumeration bytes against, from
// the histogram classes' own enumerations.
struct THistBlockRanges
{
    int StatsOverlayCount = 0;
    int RadiusLabelPositionCount = 0;
    int VarTypeCount = 0;
    int HistTypeCount = 0;
    int CircHistOptCount = 0;
    int LinHistOptCount = 0;
    int NPlacementCount = 0;
    // The choices of MinorDivisions in the current format.
    int MinorDivisionsCount = 0;
};

// The ranges of TDRVBaseHistChart, TDRVHistChart and TVexHistChart.
THistBlockRanges HistBlockRanges();

// Bounds of the stored numbers that the drawing and the frequency scale turn
// into loops and radii: a corrupt block must not make a rendering run for
// hours or draw inside out. The dialogs stay far inside them.
// Degrees: at most 360000 classes round the circle.
inline constexpr double MinStoredClassWidth = 0.001;
inline constexpr double MaxStoredClassWidth = 360;
// A label per day or week of the year.
inline constexpr std::int32_t MaxStoredDaysInYear = 1000;
inline constexpr std::int32_t MaxStoredWeeksInYear = 1000;
// A tick per hundredth of a degree, or as many sectors of a categorical cycle.
inline constexpr std::int32_t MaxStoredMinorTicks = 36000;
// 0 no basal circle, else the divisor of the radius (raw plots outside the
// circle: 16 - n fourteenths of it), which keeps the circle inside the plot.
inline constexpr std::int32_t MaxStoredCircleDiam = 16;

// One subgroup's statistics (degrees; lengths 0..1 unless said).
struct TSubStatsRecord
{
    double MeanAngle = 0;
    double ConfInt95 = 0;
    double ConfInt99 = 0;
    double R = 0;
    QString Label;
    // From version 6, stored in the 10-byte extended form.
    long double WeightedRScaled = 0;
    long double WeightedR = 0;
    long double WeightedMeanAngle = 0;
    bool KappaTooSmall = false;
    // From version 7.
    double EllipseX = 0;
    double EllipseY = 0;
};

// The subgroup list: a count, the items, then (from version 7) the grand mean.
struct TSubStatsListRecord
{
    std::vector<TSubStatsRecord> Items;
    double GrandMeanAngle = 0;
    double GrandR = 0;
};

// The histogram base's fields, after the chart base block.
struct THistBaseRecord
{
    bool Axial = false;
    bool KappaTooSmall = false;
    double MeanAngle = 0;
    double ConfInt95 = 0;
    double ConfInt99 = 0;
    std::uint8_t StatsOverlay = 0;
    double ClassWidth = 0;
    double R = 0;
    bool CentredClasses = false;
    bool TwoVariables = false;
    // With data only.
    TDRV2dDynArrayDouble FreqTable;
    // Version 2.
    double Reserved = 0;
    bool VarArrowhead = false;
    // Version 3.
    TSubStatsListRecord SubStats;
    bool SubgroupMeans = false;
    // Version 4.
    bool RotateSymbols = false;
    std::uint8_t VarType = 0;
    std::int32_t DaysInYear = 0;
    std::int32_t WeeksInYear = 0;
    double WeightedMeanAngle = 0;
    QString SecondName;
    // Version 5.
    bool ShowCross = false;
    bool GridRingsShown = false;
    std::uint8_t RadiusLabelPosition = 0;
    bool PlotCritical = false;
    double CriticalP = 0;
    std::int32_t CaseCount = 0;
    // Version 6.
    double WeightedRScaled = 0;
    double WeightedR = 0;
    // Version 7.
    double EllipseX = 0;
    double EllipseY = 0;
};

// The histogram's own fields, after the histogram base block.
struct THistRecord
{
    std::uint8_t HistType = 0;
    // Written as held (0 unless read from a stream older than version 4,
    // where it gives SymbolSize and ArrowSize).
    std::int32_t LegacySymbolSize = 0;
    std::uint8_t CircHistOpt = 0;
    // The same: the quadrant labels of streams older than version 4.
    bool LegacyQuadrantLabels = false;
    bool CompassLinear = false;
    double ZeroPercent = 0;
    bool ExcludeZeros = false;
    std::uint8_t LinHistOpt = 0;
    // Version 4.
    double ZeroOffset = 0;
    std::uint8_t NPlacement = 0;
    bool Clockwise = false;
    // Read from an older stream as adjusted by AdjustStoredMinorDivisions.
    std::uint8_t MinorDivisions = 0;
    bool LabelMinorDivisions = false;
    bool LabelsInSectors = false;
    std::int32_t MinorTickCount = 0;
    bool FixedClassWidth = false;
    bool CompassAlways = false;
    std::int32_t CircleDiam = 0;
};

void WriteSubStatsList(QIODevice &Stream, const TSubStatsListRecord &List);
// Replaces the items; the grand mean is read from version 7 on.
void ReadSubStatsList(QIODevice &Stream, std::uint16_t Version, TSubStatsListRecord &List);

void WriteHistBaseBlock(QIODevice &Stream, bool WithData, const THistBaseRecord &Block);
void ReadHistBaseBlock(QIODevice &Stream, std::uint16_t Version, bool WithData, const THistBlockRanges &Ranges,
                       THistBaseRecord &Block);

void WriteHistBlock(QIODevice &Stream, const THistRecord &Block);
// MinorDivisions comes back adjusted to the current choices. The caller then
// sets ShowCross := (MinorDivisions is not 5) when Version >= 4, and runs the
// legacy, UserMaxY and frequency-scale steps of its reading.
void ReadHistBlock(QIODevice &Stream, std::uint16_t Version, const THistBlockRanges &Ranges, THistRecord &Block);
// A MinorDivisions of a stream older than version 7 above 2 moves up by one
// (a choice was inserted at place 3); a value outside the choices raises
// EVexDataCorrupt.
std::uint8_t AdjustStoredMinorDivisions(std::uint8_t Stored, std::uint16_t Version, int ChoiceCount);

// TVexHistChart's byte after the histogram block, read from version 3 on.
void WriteVexHistBlock(QIODevice &Stream, std::uint8_t VarType);
void ReadVexHistBlock(QIODevice &Stream, std::uint16_t Version, const THistBlockRanges &Ranges,
                      std::uint8_t &VarType);

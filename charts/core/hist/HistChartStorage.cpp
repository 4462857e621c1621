/*
 * Saves and restores histogram charts layer by layer: each SaveToStream and LoadFromStream calls
 * its base class first and then handles its own block, so blocks are read in the order they were
 * written. For the two larger classes a plain record stands between the fields and the stream,
 * filled by BlockRecord on both paths. TDRVHistChart's loading goes further: it adapts settings of
 * older versions and recomputes the frequency scale from the state restored before it.
 */
#include "hist/DRVBaseHistChart.h"
#include "hist/DRVHistChart.h"
#include "hist/HistChartBlocks.h"
#include "hist/VexHistChart.h"

#include "chart/ChartBlockStreams.h"

#include <QIODevice>

namespace {

// The legacy symbol size becomes SymbolSize and ArrowSize, bounded as the
// base block bounds them.
constexpr std::int32_t MaxStoredSymbolSize = 10000;
// The drawing's "no grid" choice of MinorDivisions, which also hides the cross.
constexpr std::uint8_t NoGridMinorDivisions = 5;
// Stored quadrant labels: the four labels of a circular plot's axes.
constexpr int QuadrantLabelCount = 4;

// Halves go to the even neighbour under the default rounding mode: a class width of 144 gives 360
// / 144 = 2.5 and so 2 classes, while 3.5 would give 4.
int RoundEven(double x)
{
    return static_cast<int>(std::nearbyint(x));
}

TSubStatsListRecord ToRecord(const TSubStatsList &List)
{
    TSubStatsListRecord record;
    record.Items.reserve(static_cast<std::size_t>(List.Count()));
    // The list counts from 1 and the record's vector from 0, so item 1 lands in Items[0];
    // FromRecord relies on the same order to number the subgroups as before.
    for (std::int32_t i = 1; i <= List.Count(); ++i) {
        const TSubStats &s = List.Items(i);
        TSubStatsRecord item;
        item.MeanAngle = s.MeanAngle;
        item.ConfInt95 = s.ConfInt95;
        item.ConfInt99 = s.ConfInt99;
        item.R = s.R;
        item.Label = s.Label;
        item.WeightedRScaled = s.WeightedRScaled;
        item.WeightedR = s.WeightedR;
        item.WeightedMeanAngle = s.WeightedMeanAngle;
        item.KappaTooSmall = s.KappaTooSmall;
        item.EllipseX = s.EllipseX;
        item.EllipseY = s.EllipseY;
        record.Items.push_back(std::move(item));
    }
    record.GrandMeanAngle = List.GrandMeanAngle;
    record.GrandR = List.GrandR;
    return record;
}

void FromRecord(const TSubStatsListRecord &Record, TSubStatsList &List)
{
    // Add appends, so without this the subgroups already held would stay in front of the loaded
    // ones.
    List.Clear();
    // The constructor takes WeightedRScaled before WeightedR, among a run of plain numbers; a
    // swapped pair would still compile and silently mix up the statistics.
    for (const TSubStatsRecord &item : Record.Items)
        List.Add(std::make_unique<TSubStats>(TEllipseAxes{item.EllipseX, item.EllipseY}, item.MeanAngle,
                                             item.ConfInt95, item.ConfInt99, item.R, item.WeightedRScaled,
                                             item.WeightedR, item.WeightedMeanAngle, item.Label,
                                             item.KappaTooSmall));
    // Clear removes the items but leaves the two grand values alone, so they have to be set here
    // even when the record holds no subgroups.
    List.GrandMeanAngle = Record.GrandMeanAngle;
    List.GrandR = Record.GrandR;
}

} // namespace

// ---------------------------------------------------------------- histogram base

THistBaseRecord TDRVBaseHistChart::BlockRecord(bool WithTable) const
{
    THistBaseRecord b;
    b.Axial = FAxial;
    b.KappaTooSmall = FKappaTooSmall;
    b.MeanAngle = FMeanAngle;
    b.ConfInt95 = FConfInt95;
    b.ConfInt99 = FConfInt99;
    b.StatsOverlay = FStatsOverlay;
    b.ClassWidth = FClassWidth;
    b.R = FMeanVectorLength;
    b.CentredClasses = FCentredClasses;
    b.TwoVariables = FTwoVariables;
    // Loading asks for no table, since it either takes the one from the stream or keeps the
    // chart's own, and so avoids a needless copy.
    if (WithTable)
        b.FreqTable = FFreqTable;
    b.Reserved = FHistReserved;
    b.VarArrowhead = FVarArrowhead;
    b.SubStats = ToRecord(FSubStats);
    b.SubgroupMeans = FSubgroupMeans;
    b.RotateSymbols = FRotateSymbols;
    b.VarType = FDataVarType;
    b.DaysInYear = FDaysInYear;
    b.WeeksInYear = FWeeksInYear;
    b.WeightedMeanAngle = FWeightedMeanAngle;
    b.SecondName = FSecondName;
    b.ShowCross = FShowCross;
    b.GridRingsShown = FGridRingsShown;
    b.RadiusLabelPosition = FRadiusLabelPosition;
    b.PlotCritical = FPlotCritical;
    b.CriticalP = FCriticalP;
    b.CaseCount = FCaseCount;
    b.WeightedRScaled = FWeightedRScaled;
    b.WeightedR = FWeightedR;
    b.EllipseX = FEllipseX;
    b.EllipseY = FEllipseY;
    return b;
}

void TDRVBaseHistChart::SaveToStream(QIODevice &Stream, bool WithData) const
{
    TDRVBaseChart::SaveToStream(Stream, WithData);
    // WithData goes to both the record and the writer, so the table is filled in whenever the
    // writer is told to expect data.
    WriteHistBaseBlock(Stream, WithData, BlockRecord(WithData));
}

void TDRVBaseHistChart::LoadFromStream(QIODevice &Stream, std::uint16_t Version, bool WithData)
{
    TDRVBaseChart::LoadFromStream(Stream, Version, WithData);
    // The record starts from the current values, which the fields a stream of
    // this version lacks keep.
    THistBaseRecord b = BlockRecord(false);
    // Reading goes into the record and the fields are assigned afterwards, so an exception thrown
    // here leaves this class's own fields unchanged, although the base chart has been loaded by
    // then.
    ReadHistBaseBlock(Stream, Version, WithData, HistBlockRanges(), b);

    FAxial = b.Axial;
    FKappaTooSmall = b.KappaTooSmall;
    FMeanAngle = b.MeanAngle;
    FConfInt95 = b.ConfInt95;
    FConfInt99 = b.ConfInt99;
    // The record holds the enumerator's number, so renumbering TStatsOverlay would change the
    // meaning of charts already saved.
    FStatsOverlay = static_cast<TStatsOverlay>(b.StatsOverlay);
    FClassWidth = b.ClassWidth;
    FMeanVectorLength = b.R;
    FCentredClasses = b.CentredClasses;
    FTwoVariables = b.TwoVariables;
    // The record was started without a table, so assigning it regardless would lose the chart's
    // current frequencies when loading without data.
    if (WithData)
        FFreqTable = std::move(b.FreqTable);
    FHistReserved = b.Reserved;
    FVarArrowhead = b.VarArrowhead;
    // From version 3 on the list is rebuilt, which frees the old items and ends any reference to
    // them; for older streams items and grand values stay as they are.
    if (Version >= 3)
        FromRecord(b.SubStats, FSubStats);
    FSubgroupMeans = b.SubgroupMeans;
    FRotateSymbols = b.RotateSymbols;
    FDataVarType = b.VarType;
    FDaysInYear = b.DaysInYear;
    FWeeksInYear = b.WeeksInYear;
    FWeightedMeanAngle = b.WeightedMeanAngle;
    FSecondName = b.SecondName;
    FShowCross = b.ShowCross;
    FGridRingsShown = b.GridRingsShown;
    FRadiusLabelPosition = b.RadiusLabelPosition;
    FPlotCritical = b.PlotCritical;
    FCriticalP = b.CriticalP;
    FCaseCount = b.CaseCount;
    FWeightedRScaled = b.WeightedRScaled;
    FWeightedR = b.WeightedR;
    FEllipseX = b.EllipseX;
    FEllipseY = b.EllipseY;
}

// ---------------------------------------------------------------- histogram

THistRecord TDRVHistChart::BlockRecord() const
{
    THistRecord h;
    h.HistType = FHistType;
    h.LegacySymbolSize = FLegacySymbolSize;
    h.CircHistOpt = FCircHistOpt;
    h.LegacyQuadrantLabels = FLegacyQuadrantLabels;
    h.CompassLinear = FCompassLinear;
    h.ZeroPercent = FZeroPercent;
    h.ExcludeZeros = FExcludeZeros;
    h.LinHistOpt = FLinHistOpt;
    h.ZeroOffset = FZeroOffset;
    h.NPlacement = FNPlacement;
    h.Clockwise = FClockwise;
    h.MinorDivisions = FMinorDivisions;
    h.LabelMinorDivisions = FLabelMinorDivisions;
    h.LabelsInSectors = FLabelsInSectors;
    h.MinorTickCount = FMinorTickCount;
    h.FixedClassWidth = FFixedClassWidth;
    h.CompassAlways = FCompassAlways;
    h.CircleDiam = FCircleDiam;
    return h;
}

void TDRVHistChart::SaveToStream(QIODevice &Stream, bool WithData) const
{
    TDRVBaseHistChart::SaveToStream(Stream, WithData);
    WriteHistBlock(Stream, BlockRecord());
}

void TDRVHistChart::LoadFromStream(QIODevice &Stream, std::uint16_t Version, bool WithData)
{
    // This has to come first: the steps at the end use the frequency table and class width that it
    // restores.
    TDRVBaseHistChart::LoadFromStream(Stream, Version, WithData);
    THistRecord h = BlockRecord();
    ReadHistBlock(Stream, Version, HistBlockRanges(), h);
    // Only the older versions hand this size on to the symbol and arrow setters below, so only
    // they need the bound, checked before any field of this class changes.
    if (Version < 4)
        CheckStreamValue(h.LegacySymbolSize, 0, MaxStoredSymbolSize, "SymbolSize");

    FHistType = static_cast<THistType>(h.HistType);
    FLegacySymbolSize = h.LegacySymbolSize;
    FCircHistOpt = static_cast<TCircHistOpt>(h.CircHistOpt);
    FLegacyQuadrantLabels = h.LegacyQuadrantLabels;
    FCompassLinear = h.CompassLinear;
    FZeroPercent = h.ZeroPercent;
    FExcludeZeros = h.ExcludeZeros;
    FLinHistOpt = static_cast<TLinHistOpt>(h.LinHistOpt);
    FZeroOffset = h.ZeroOffset;
    FNPlacement = static_cast<TNPlaceType>(h.NPlacement);
    FClockwise = h.Clockwise;
    FMinorDivisions = h.MinorDivisions;
    FLabelMinorDivisions = h.LabelMinorDivisions;
    FLabelsInSectors = h.LabelsInSectors;
    FMinorTickCount = h.MinorTickCount;
    FFixedClassWidth = h.FixedClassWidth;
    FCompassAlways = h.CompassAlways;
    FCircleDiam = h.CircleDiam;

    // The new chart draws nothing yet: the setters below only store.
    if (Version >= 4) {
        // Applied after the base block's own ShowCross was loaded, so from version 4 on
        // MinorDivisions decides: 5 hides the cross, any other value shows it.
        SetShowCross(FMinorDivisions != NoGridMinorDivisions);
    } else {
        // Old circular plots kept their four quadrant labels among the X labels.
        if (FLegacyQuadrantLabels && XLabels().size() > QuadrantLabelCount
            && !InHistTypes(LinearHistTypes, FHistType)) {
            // Twelve stored labels, for example, are cut to the first four and the divisions set
            // to match; four or fewer are left alone.
            SetXDivisions(QuadrantLabelCount);
            SetXLabels(XLabels().mid(0, QuadrantLabelCount));
        }
        SetSymbolSize(FLegacySymbolSize);
        SetArrowSize(FLegacySymbolSize);
    }

    // An area rose keeps its manual maximum as a squared radius.
    if (!YAutoScale() && FCircHistOpt == choArea) {
        // Kept before squaring: a stored maximum of 5 gives FYMaxAsRead 5 and FUserMaxY 25. Taken
        // after SetYMax it would be 25, and SavedYMax could no longer return the stored value.
        FYMaxAsRead = YMax();
        FUserMaxY = YMax() * YMax();
        SetYMax(FUserMaxY);
    } else {
        FUserMaxY = YMax();
    }

    // Silently: a stored half-circle plot without data below 180 would
    // otherwise stop the loading of the whole desktop it belongs to.
    if (InHistTypes(CircLinHistTypes, FHistType)) {
        // An empty table counts as no cases, because front() must not be called on it; otherwise
        // the first row's length is the case count.
        const int cases = FreqTable().empty() ? 0 : static_cast<int>(FreqTable().front().size());
        ComputeFrequencyScale(cases, false, true, false, true);
    } else {
        // The class width was bounded on reading: at most 360000 classes.
        ComputeFrequencyScale(RoundEven(360 / GetClassWidth()), InHistTypes(StackedHistTypes, FHistType), false,
                              FCircHistOpt == choArea, true);
    }
}

// In the example of 25 read from a stored 5, this returns exactly 5 without taking a root. If the
// maximum, the auto scale or the area option no longer matches, the current maximum is returned as
// it stands.
double TDRVHistChart::SavedYMax() const
{
    // Still the squared maximum of the last reading (not drawn since): the
    // block gets back the value it gave.
    if (!YAutoScale() && FCircHistOpt == choArea && YMax() == FUserMaxY)
        return FYMaxAsRead;
    return YMax();
}

// ---------------------------------------------------------------- TVexHistChart

void TVexHistChart::SaveToStream(QIODevice &Stream, bool WithData) const
{
    TDRVHistChart::SaveToStream(Stream, WithData);
    WriteVexHistBlock(Stream, FVexVarType);
}

void TVexHistChart::LoadFromStream(QIODevice &Stream, std::uint16_t Version, bool WithData)
{
    // The frequency scale is computed inside this call, before FVexVarType is read, so that
    // computation still runs with the previous value.
    TDRVHistChart::LoadFromStream(Stream, Version, WithData);
    ReadVexHistBlock(Stream, Version, HistBlockRanges(), FVexVarType);
}

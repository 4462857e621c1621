/*
 * Converts the histograms' saved state between plain records and a binary stream. The writers put
 * out the newest layout in full and take no version. The readers take the stream's version and
 * walk the same bytes in the same order, stopping or skipping where an older version holds less,
 * so the write and read of a block must change together. The base block nests the subgroup list,
 * which applies the version again to its own items. Enumeration bytes are checked against counts
 * that the caller passes in, and selected numbers against fixed bounds or rules. No state is kept
 * between calls.
 */
#include "hist/HistChartBlocks.h"

#include "base/VexExceptions.h"
#include "chart/ChartBlockStreams.h"
#include "hist/DRVHistChart.h"
#include "storage/DynArrayStreams.h"
#include "storage/StreamRoutines.h"
#include "variables/VarTypes.h"

#include <QIODevice>

#include <limits>

namespace {

// Sizes of the stored forms, not of the C++ types: a long double in memory is often 12 or 16
// bytes, while the stream's extended form takes 10.
constexpr qint64 DoubleBytes = 8;
constexpr qint64 IntBytes = 4;
constexpr qint64 ExtendedBytes = 10;
// RadiusLabelPosition: all four half-axes, top, left, right, bottom, top and
// bottom, left and right.
constexpr int RadiusLabelPositionCount = 7;

// The fewest bytes one subgroup item takes in a stream of Version: four
// doubles and an empty label, then three extended values and a byte, then two
// doubles.
qint64 SubStatsItemBytes(std::uint16_t Version)
{
    qint64 bytes = 4 * DoubleBytes + IntBytes;
    if (Version >= 6)
        bytes += 3 * ExtendedBytes + 1;
    if (Version >= 7)
        bytes += 2 * DoubleBytes;
    // By version: 4 * 8 + 4 = 36 bytes up to version 5, 36 + 31 = 67 in version 6, and 67 + 16 =
    // 83 from version 7 on. A field added to the items must be added here under its version too.
    return bytes;
}

} // namespace

THistBlockRanges HistBlockRanges()
{
    THistBlockRanges r;
    // The last ordinal plus one serves as the count, here and for choArea and lhoDouble. An
    // enumerator added behind one of these must take its place, or the readers would refuse its
    // byte.
    r.StatsOverlayCount = soEllipse + 1;
    r.RadiusLabelPositionCount = RadiusLabelPositionCount;
    r.VarTypeCount = VarTypeCount;
    r.HistTypeCount = HistTypeCount;
    r.CircHistOptCount = choArea + 1;
    r.LinHistOptCount = lhoDouble + 1;
    r.NPlacementCount = NPlaceTypeCount;
    r.MinorDivisionsCount = static_cast<int>(MinorDivisionNames.size());
    return r;
}

// The items go out in the version 7 form whatever stream they came from. Fields that an older
// stream did not hold are written with the values their records have.
void WriteSubStatsList(QIODevice &Stream, const TSubStatsListRecord &List)
{
    WriteStreamInt32(Stream, static_cast<std::int32_t>(List.Items.size()));
    for (const TSubStatsRecord &item : List.Items) {
        WriteStreamDouble(Stream, item.MeanAngle);
        WriteStreamDouble(Stream, item.ConfInt95);
        WriteStreamDouble(Stream, item.ConfInt99);
        WriteStreamDouble(Stream, item.R);
        WriteStreamStr(Stream, item.Label);
        WriteStreamExtended(Stream, item.WeightedRScaled);
        WriteStreamExtended(Stream, item.WeightedR);
        WriteStreamExtended(Stream, item.WeightedMeanAngle);
        WriteStreamBool(Stream, item.KappaTooSmall);
        WriteStreamDouble(Stream, item.EllipseX);
        WriteStreamDouble(Stream, item.EllipseY);
    }
    // The grand mean follows the items even when the list is empty, so an empty list still takes
    // the count and two doubles.
    WriteStreamDouble(Stream, List.GrandMeanAngle);
    WriteStreamDouble(Stream, List.GrandR);
}

namespace {

// A stored statistic passes the rule of its setter, or the stream is corrupt:
// drawing a refused value would put it on the picture as it stands.
void CheckStoredStatistic(double Value, bool (*Rule)(double), const char *Field)
{
    if (!Rule(Value))
        throw EVexDataCorrupt(
            QStringLiteral("Corrupt stream: %1 of %2 is not allowed").arg(QString::fromLatin1(Field)).arg(Value));
}

} // namespace

// The items are collected in a local vector, so an exception among them leaves List as it was.
// Fields missing from an old version get the zeros of a new record, not the values of the items
// replaced.
void ReadSubStatsList(QIODevice &Stream, std::uint16_t Version, TSubStatsListRecord &List)
{
    // The count is followed by a reservation whose cast would turn a negative number into a huge
    // one, so the code relies on ReadStreamCount to return zero or more.
    const std::int32_t count = ReadStreamCount(Stream, SubStatsItemBytes(Version));
    std::vector<TSubStatsRecord> items;
    items.reserve(static_cast<std::size_t>(count));
    for (std::int32_t i = 0; i < count; ++i) {
        TSubStatsRecord item;
        item.MeanAngle = ReadStreamDouble(Stream);
        CheckStoredStatistic(item.MeanAngle, IsHistDirectionOrNone, "MeanAngle");
        item.ConfInt95 = ReadStreamDouble(Stream);
        item.ConfInt99 = ReadStreamDouble(Stream);
        item.R = ReadStreamDouble(Stream);
        ReadStreamStr(Stream, item.Label);
        if (Version >= 6) {
            item.WeightedRScaled = ReadStreamExtended(Stream);
            item.WeightedR = ReadStreamExtended(Stream);
            item.WeightedMeanAngle = ReadStreamExtended(Stream);
            item.KappaTooSmall = ReadStreamBool(Stream, "KappaTooSmall");
        }
        if (Version >= 7) {
            item.EllipseX = ReadStreamDouble(Stream);
            item.EllipseY = ReadStreamDouble(Stream);
        }
        items.push_back(std::move(item));
    }
    List.Items = std::move(items);
    // An older stream still replaces the items, but leaves the grand mean that List came with.
    if (Version >= 7) {
        List.GrandMeanAngle = ReadStreamDouble(Stream);
        CheckStoredStatistic(List.GrandMeanAngle, IsHistDirectionOrNone, "GrandMeanAngle");
        List.GrandR = ReadStreamDouble(Stream);
    }
}

// Nothing in this block records whether the table was written, so the reader must be called with
// the same WithData. With a different one, every field after TwoVariables would be read from the
// wrong place.
void WriteHistBaseBlock(QIODevice &Stream, bool WithData, const THistBaseRecord &Block)
{
    WriteStreamBool(Stream, Block.Axial);
    WriteStreamBool(Stream, Block.KappaTooSmall);
    WriteStreamDouble(Stream, Block.MeanAngle);
    WriteStreamDouble(Stream, Block.ConfInt95);
    WriteStreamDouble(Stream, Block.ConfInt99);
    WriteStreamByte(Stream, Block.StatsOverlay);
    WriteStreamDouble(Stream, Block.ClassWidth);
    WriteStreamDouble(Stream, Block.R);
    WriteStreamBool(Stream, Block.CentredClasses);
    WriteStreamBool(Stream, Block.TwoVariables);
    if (WithData)
        Write2dDoubleArray(Stream, Block.FreqTable);
    // These eight bytes are read back from version 2 on; leaving them out would shift all the
    // fields behind them.
    WriteStreamDouble(Stream, Block.Reserved);
    WriteStreamBool(Stream, Block.VarArrowhead);
    WriteSubStatsList(Stream, Block.SubStats);
    WriteStreamBool(Stream, Block.SubgroupMeans);
    WriteStreamBool(Stream, Block.RotateSymbols);
    WriteStreamByte(Stream, Block.VarType);
    WriteStreamInt32(Stream, Block.DaysInYear);
    WriteStreamInt32(Stream, Block.WeeksInYear);
    WriteStreamDouble(Stream, Block.WeightedMeanAngle);
    WriteStreamStr(Stream, Block.SecondName);
    WriteStreamBool(Stream, Block.ShowCross);
    WriteStreamBool(Stream, Block.GridRingsShown);
    WriteStreamByte(Stream, Block.RadiusLabelPosition);
    WriteStreamBool(Stream, Block.PlotCritical);
    WriteStreamDouble(Stream, Block.CriticalP);
    WriteStreamInt32(Stream, Block.CaseCount);
    // Here the two weighted lengths are plain doubles, whereas the subgroup items store theirs in
    // the extended form. The two cannot share one reading routine.
    WriteStreamDouble(Stream, Block.WeightedRScaled);
    WriteStreamDouble(Stream, Block.WeightedR);
    WriteStreamDouble(Stream, Block.EllipseX);
    WriteStreamDouble(Stream, Block.EllipseY);
}

// The version tests are cumulative: a version 4 stream passes the first three groups and ends
// after SecondName. Values go straight into Block, so after an exception the record is partly
// filled and must not be stored back into the chart.
void ReadHistBaseBlock(QIODevice &Stream, std::uint16_t Version, bool WithData, const THistBlockRanges &Ranges,
                       THistBaseRecord &Block)
{
    Block.Axial = ReadStreamBool(Stream, "Axial");
    Block.KappaTooSmall = ReadStreamBool(Stream, "KappaTooSmall");
    Block.MeanAngle = ReadStreamDouble(Stream);
    CheckStoredStatistic(Block.MeanAngle, IsHistDirectionOrNone, "MeanAngle");
    Block.ConfInt95 = ReadStreamDouble(Stream);
    CheckStoredStatistic(Block.ConfInt95, IsHistHalfWidthOrNone, "ConfInt95");
    Block.ConfInt99 = ReadStreamDouble(Stream);
    CheckStoredStatistic(Block.ConfInt99, IsHistHalfWidthOrNone, "ConfInt99");
    Block.StatsOverlay = ReadStreamEnum(Stream, Ranges.StatsOverlayCount, "StatsOverlay");
    Block.ClassWidth = ReadStreamDouble(Stream);
    // The negated test also refuses NaN, for which both comparisons are false. A width of 0, which
    // would give endless classes, fails as well.
    if (!(Block.ClassWidth >= MinStoredClassWidth && Block.ClassWidth <= MaxStoredClassWidth))
        throw EVexDataCorrupt(QStringLiteral("Corrupt stream: ClassWidth of %1 is outside %2 .. %3")
                                  .arg(Block.ClassWidth)
                                  .arg(MinStoredClassWidth)
                                  .arg(MaxStoredClassWidth));
    Block.R = ReadStreamDouble(Stream);
    CheckStoredStatistic(Block.R, IsHistVectorLength, "R");
    Block.CentredClasses = ReadStreamBool(Stream, "CentredClasses");
    Block.TwoVariables = ReadStreamBool(Stream, "TwoVariables");
    if (WithData)
        Read2dDoubleArray(Stream, Block.FreqTable);
    if (Version >= 2) {
        Block.Reserved = ReadStreamDouble(Stream);
        Block.VarArrowhead = ReadStreamBool(Stream, "VarArrowhead");
    }
    if (Version >= 3) {
        // The list lies in the middle of the block and has its own version steps, so version 6 and
        // 7 bytes occur here as well as at the end. A version 5 item takes 36 bytes plus its
        // label's text.
        ReadSubStatsList(Stream, Version, Block.SubStats);
        Block.SubgroupMeans = ReadStreamBool(Stream, "SubgroupMeans");
    }
    if (Version >= 4) {
        Block.RotateSymbols = ReadStreamBool(Stream, "RotateSymbols");
        Block.VarType = ReadStreamEnum(Stream, Ranges.VarTypeCount, "VarType");
        Block.DaysInYear = ReadStreamIntIn(Stream, 0, MaxStoredDaysInYear, "DaysInYear");
        Block.WeeksInYear = ReadStreamIntIn(Stream, 0, MaxStoredWeeksInYear, "WeeksInYear");
        Block.WeightedMeanAngle = ReadStreamDouble(Stream);
        CheckStoredStatistic(Block.WeightedMeanAngle, IsHistDirectionOrNone, "WeightedMeanAngle");
        ReadStreamStr(Stream, Block.SecondName);
    }
    if (Version >= 5) {
        Block.ShowCross = ReadStreamBool(Stream, "ShowCross");
        Block.GridRingsShown = ReadStreamBool(Stream, "GridRingsShown");
        Block.RadiusLabelPosition = ReadStreamEnum(Stream, Ranges.RadiusLabelPositionCount, "RadiusLabelPosition");
        Block.PlotCritical = ReadStreamBool(Stream, "PlotCritical");
        Block.CriticalP = ReadStreamDouble(Stream);
        // The upper bound is the largest value the type holds, so only negative counts are
        // refused.
        Block.CaseCount = ReadStreamIntIn(Stream, 0, std::numeric_limits<std::int32_t>::max(), "CaseCount");
    }
    if (Version >= 6) {
        Block.WeightedRScaled = ReadStreamDouble(Stream);
        Block.WeightedR = ReadStreamDouble(Stream);
    }
    if (Version >= 7) {
        Block.EllipseX = ReadStreamDouble(Stream);
        Block.EllipseY = ReadStreamDouble(Stream);
    }
}

void WriteHistBlock(QIODevice &Stream, const THistRecord &Block)
{
    WriteStreamByte(Stream, Block.HistType);
    WriteStreamInt32(Stream, Block.LegacySymbolSize);
    WriteStreamByte(Stream, Block.CircHistOpt);
    WriteStreamBool(Stream, Block.LegacyQuadrantLabels);
    WriteStreamBool(Stream, Block.CompassLinear);
    WriteStreamDouble(Stream, Block.ZeroPercent);
    WriteStreamBool(Stream, Block.ExcludeZeros);
    WriteStreamByte(Stream, Block.LinHistOpt);
    WriteStreamDouble(Stream, Block.ZeroOffset);
    WriteStreamByte(Stream, Block.NPlacement);
    WriteStreamBool(Stream, Block.Clockwise);
    // MinorDivisions is written in the current numbering. The stream must therefore carry a
    // version of at least 7, or reading would shift the value once more.
    WriteStreamByte(Stream, Block.MinorDivisions);
    WriteStreamBool(Stream, Block.LabelMinorDivisions);
    WriteStreamBool(Stream, Block.LabelsInSectors);
    WriteStreamInt32(Stream, Block.MinorTickCount);
    WriteStreamBool(Stream, Block.FixedClassWidth);
    WriteStreamBool(Stream, Block.CompassAlways);
    WriteStreamInt32(Stream, Block.CircleDiam);
}

void ReadHistBlock(QIODevice &Stream, std::uint16_t Version, const THistBlockRanges &Ranges, THistRecord &Block)
{
    Block.HistType = ReadStreamEnum(Stream, Ranges.HistTypeCount, "HistType");
    Block.LegacySymbolSize = ReadStreamInt32(Stream);
    Block.CircHistOpt = ReadStreamEnum(Stream, Ranges.CircHistOptCount, "CircHistOpt");
    Block.LegacyQuadrantLabels = ReadStreamBool(Stream, "QuadrantLabels");
    Block.CompassLinear = ReadStreamBool(Stream, "CompassLinear");
    Block.ZeroPercent = ReadStreamDouble(Stream);
    Block.ExcludeZeros = ReadStreamBool(Stream, "ExcludeZeros");
    Block.LinHistOpt = ReadStreamEnum(Stream, Ranges.LinHistOptCount, "LinHistOpt");
    // One early return is enough because the fields below all came with version 4. A field of a
    // later version belongs behind CircleDiam under a test of its own.
    if (Version < 4)
        return;
    Block.ZeroOffset = ReadStreamDouble(Stream);
    Block.NPlacement = ReadStreamEnum(Stream, Ranges.NPlacementCount, "NPlacement");
    Block.Clockwise = ReadStreamBool(Stream, "Clockwise");
    // The byte is read raw, not as an enumeration: an old value has to be moved to the current
    // numbering before it can be compared with the current count.
    Block.MinorDivisions = AdjustStoredMinorDivisions(ReadStreamByte(Stream), Version, Ranges.MinorDivisionsCount);
    Block.LabelMinorDivisions = ReadStreamBool(Stream, "LabelMinorDivisions");
    Block.LabelsInSectors = ReadStreamBool(Stream, "LabelsInSectors");
    // Both signs are valid. A negative number stands for that many sectors, with the lines drawn
    // between them, and a positive one for evenly spaced ticks.
    Block.MinorTickCount = ReadStreamIntIn(Stream, -MaxStoredMinorTicks, MaxStoredMinorTicks, "MinorTickCount");
    Block.FixedClassWidth = ReadStreamBool(Stream, "FixedClassWidth");
    Block.CompassAlways = ReadStreamBool(Stream, "CompassAlways");
    Block.CircleDiam = ReadStreamIntIn(Stream, 0, MaxStoredCircleDiam, "CircleDiam");
}

std::uint8_t AdjustStoredMinorDivisions(std::uint8_t Stored, std::uint16_t Version, int ChoiceCount)
{
    // The sum is made in an int so that a stored 255 becomes 256 and fails the check below instead
    // of wrapping to 0. In a version 6 stream 2 stays 2 and 3 becomes 4; in version 7 a 3 stays 3.
    int value = Stored;
    if (Version < 7 && value > 2)
        ++value;
    // A value beyond the choices is a corrupt block, refused like any other,
    // rather than a range error that the loading of a desktop does not expect.
    CheckStreamValue(value, 0, ChoiceCount - 1, "MinorDivisions");
    return static_cast<std::uint8_t>(value);
}

void WriteVexHistBlock(QIODevice &Stream, std::uint8_t VarType)
{
    WriteStreamByte(Stream, VarType);
}

// This byte exists from version 3 on, while the VarType of the base block begins with version 4.
// For an older stream VarType keeps the value the caller passed in.
void ReadVexHistBlock(QIODevice &Stream, std::uint16_t Version, const THistBlockRanges &Ranges,
                      std::uint8_t &VarType)
{
    if (Version >= 3)
        VarType = ReadStreamEnum(Stream, Ranges.VarTypeCount, "VarType");
}

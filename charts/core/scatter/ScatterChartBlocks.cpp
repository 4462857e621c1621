/*
 * Saves and loads three scatter charts as flat runs of fields. Each class calls its parent's
 * method first, so a block holds the base chart, then the scatter fields, then the subclass's own.
 * Nothing here names a field in the stream, so each load must read in exactly the order and widths
 * its save wrote.
 */
#include "scatter/DRVScatterChart.h"
#include "scatter/DRVUniformChart.h"
#include "scatter/VexScatterChart.h"

#include "chart/ChartBlockStreams.h"
#include "storage/DynArrayStreams.h"
#include "storage/StreamRoutines.h"
#include "variables/VarTypes.h"

#include <QIODevice>

#include <limits>

namespace {

constexpr std::int32_t MaxInt = std::numeric_limits<std::int32_t>::max();
// One past the last kind, 2 + 1 = 3; a kind added after TwoSampleKind must raise it.
constexpr int QuantileKindCount = TDRVUniformChart::TwoSampleKind + 1;

} // namespace

void TDRVScatterChart::SaveToStream(QIODevice &Stream, bool WithData) const
{
    TDRVBaseChart::SaveToStream(Stream, WithData);
    WriteStreamByte(Stream, FScatterReserved.Flag1);
    WriteStreamByte(Stream, FScatterReserved.Flag2);
    WriteStreamInt32(Stream, FScatterReserved.Integer);
    WriteStreamByte(Stream, FLineMode);
    WriteStreamByte(Stream, FScatterReserved.Flag3);
    WriteStreamInt32(Stream, FPointCount);
}

void TDRVScatterChart::LoadFromStream(QIODevice &Stream, std::uint16_t Version, bool WithData)
{
    TDRVBaseChart::LoadFromStream(Stream, Version, WithData);
    FScatterReserved.Flag1 = ReadStreamByte(Stream);
    FScatterReserved.Flag2 = ReadStreamByte(Stream);
    FScatterReserved.Integer = ReadStreamInt32(Stream);
    // Every value is a line mode: 5 draws the diagonal, the others nothing.
    FLineMode = ReadStreamByte(Stream);
    FScatterReserved.Flag3 = ReadStreamByte(Stream);
    // In a uniform chart this value is short-lived: its DrawChart sets the point count again
    // before drawing.
    FPointCount = ReadStreamIntIn(Stream, 0, MaxInt, "PointCount");
}

void TDRVUniformChart::SaveToStream(QIODevice &Stream, bool WithData) const
{
    TDRVScatterChart::SaveToStream(Stream, WithData);
    WriteStreamBool(Stream, FExtendedAxes);
    WriteStreamInt32(Stream, FSampleSize);
    WriteStreamInt32(Stream, FPlotCount);
    WriteStreamDouble(Stream, FKappa);
    WriteStreamDouble(Stream, FMeanDirection);
    WriteStreamByte(Stream, FQuantileKind);
    // The plotted points are sorted and converted to positions, so only this array lets
    // ComputeQuantiles start again from the angles.
    WriteDoubleArray(Stream, FSampleValues);
}

void TDRVUniformChart::LoadFromStream(QIODevice &Stream, std::uint16_t Version, bool WithData)
{
    TDRVScatterChart::LoadFromStream(Stream, Version, WithData);
    FExtendedAxes = ReadStreamBool(Stream, "ExtendedAxes");
    FSampleSize = ReadStreamIntIn(Stream, 0, MaxInt, "SampleSize");
    // Differs from SampleSize once the axes are extended: 10 angles gain round(0.2 x 10) = 2
    // points at each end, giving 14.
    FPlotCount = ReadStreamIntIn(Stream, 0, MaxInt, "PlotCount");
    // Any double is accepted, since ComputeQuantiles tests kappa's range before using it.
    FKappa = ReadStreamDouble(Stream);
    FMeanDirection = ReadStreamDouble(Stream);
    FQuantileKind = ReadStreamEnum(Stream, QuantileKindCount, "QuantileKind");
    ReadDoubleArray(Stream, FSampleValues);
    // The stored group indices are in plotted order already.
    FCaseGroups.clear();
}

void TVexScatterChart::SaveToStream(QIODevice &Stream, bool WithData) const
{
    TDRVScatterChart::SaveToStream(Stream, WithData);
    WriteStreamBool(Stream, FZeroTo360);
    WriteStreamByte(Stream, FXVarType);
    WriteStreamByte(Stream, FYVarType);
    WriteStreamInt32(Stream, FXCycle);
    WriteStreamInt32(Stream, FYCycle);
}

void TVexScatterChart::LoadFromStream(QIODevice &Stream, std::uint16_t Version, bool WithData)
{
    TDRVScatterChart::LoadFromStream(Stream, Version, WithData);
    // Blocks before version 3 end here; reading on would consume bytes that belong to whatever
    // follows. The five fields keep their current values.
    if (Version < 3)
        return;
    FZeroTo360 = ReadStreamBool(Stream, "ZeroTo360");
    FXVarType = ReadStreamEnum(Stream, VarTypeCount, "XVarType");
    FYVarType = ReadStreamEnum(Stream, VarTypeCount, "YVarType");
    FXCycle = ReadStreamInt32(Stream);
    FYCycle = ReadStreamInt32(Stream);
}

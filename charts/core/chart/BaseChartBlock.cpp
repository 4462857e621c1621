/*
 * Writes and reads a base chart's settings, and on request its data, as one run of fields with no
 * tags between them. The two methods must therefore handle the same fields in the same order and
 * width; a field moved in one alone shifts everything after it. Newer fields follow at the end in
 * version steps, so that older blocks can still be read. Counts, sizes and enum codes are checked
 * against fixed bounds while reading, whereas colours and plain doubles are taken as they come.
 */
#include "chart/DRVBaseChart.h"

#include "chart/ChartBlockStreams.h"
#include "drawing/ChartNames.h"
#include "storage/DynArrayStreams.h"
#include "storage/StreamRoutines.h"

#include <QIODevice>

namespace {

// Bounds of the stored counts and sizes that the drawing turns into loops,
// label lists and pixel arithmetic: a corrupt block must not make a
// rendering run for hours, exhaust memory or overflow. The dialogs stay far
// inside them.
constexpr std::int32_t MaxStoredDivisions = 10000;
// This bound and the rotation bound below apply to both signs: the reader takes -30 to 30 decimals
// and -3600 to 3600 for a rotation.
constexpr std::int32_t MaxStoredDecimals = 30;
constexpr std::int32_t MaxStoredRotation = 3600;
constexpr std::int32_t MaxStoredSize = 10000;
// Legends list a row per group.
constexpr std::int32_t MaxStoredGroups = 65536;

// Each count is one more than the highest code accepted. A style added after psInsideFrame, for
// instance, would be written but fall outside the range on reading until its count here is raised.
constexpr int BoxStyleCount = drvboxRDropShadow + 1;
constexpr int PenStyleCount = psInsideFrame + 1;
constexpr int BrushStyleCount = bsDiagCross + 1;
// These two settings are held as plain codes rather than an enum, so their counts are written out:
// 0 to 6 for the legend position, 0 to 2 for the subgroup representation.
constexpr int LegendPositionCount = 7;
constexpr int SubgroupRepresentationCount = 3;

// Takes -1 as well as 0 to 65536, unlike ReadSize, which starts at 0.
std::int32_t ReadGroupCount(QIODevice &Stream, const char *Field)
{
    return ReadStreamIntIn(Stream, -1, MaxStoredGroups, Field);
}

std::int32_t ReadSize(QIODevice &Stream, const char *Field)
{
    return ReadStreamIntIn(Stream, 0, MaxStoredSize, Field);
}

// The elements are stored as integers, the form in which ReadEnumArray reads them back, and not as
// the single bytes used for lone styles.
template <typename TEnum>
void WriteEnumArray(QIODevice &Stream, const std::vector<TEnum> &Values)
{
    WriteIntArray(Stream, TDRVDynArrayInt(Values.begin(), Values.end()));
}

// Each code is checked before the cast, and the result is a new vector, so the caller's member is
// assigned only after the whole array has been gone through. TEnum appears only in the result, so
// the caller has to name it.
template <typename TEnum>
std::vector<TEnum> ReadEnumArray(QIODevice &Stream, int Count, const char *Field)
{
    TDRVDynArrayInt codes;
    ReadIntArray(Stream, codes);
    std::vector<TEnum> values;
    values.reserve(codes.size());
    for (const std::int32_t code : codes) {
        CheckStreamValue(code, 0, Count - 1, Field);
        values.push_back(static_cast<TEnum>(code));
    }
    return values;
}

} // namespace

// The full layout of the newest version is written each time, and the version number itself is not
// part of it. LoadFromStream gets that number as an argument, so the caller has to keep it with
// the block, and it must be at least 7 for the last field to be read again.
void TDRVBaseChart::SaveToStream(QIODevice &Stream, bool WithData) const
{
    // Nothing in the block tells whether this part is there, so loading needs the same WithData
    // value as saving.
    if (WithData) {
        WriteDoubleArray(Stream, FLengths);
        WriteDoubleArray(Stream, FYData);
        WriteDoubleArray(Stream, FXData);
        WriteIntArray(Stream, FGroupIndex);
        // The Y maximum is written through SavedYMax(), while loading puts the stored number
        // straight into FYMax.
        for (const double v : {FXMax, SavedYMax(), FReserved.Double1, FXMin, FYMin, FReserved.Double2, FDataXMax,
                               FDataYMax, FDataLenMax, FDataXMin, FDataYMin, FDataLenMin})
            WriteStreamDouble(Stream, v);
        WriteStreamInt32(Stream, FDataGroupCount);
        WriteStreamInt32(Stream, FGroupCount);
    }
    WriteStreamInt32(Stream, FXDivisions);
    WriteStreamInt32(Stream, FYDivisions);
    WriteStreamInt32(Stream, FReserved.Integer);
    // The FReserved members hold their places in the layout. They are read into the same members
    // and written out again, so their contents survive loading and saving.
    for (const QString *s : {&FXAxisTitle, &FYAxisTitle, &FReserved.Text, &FTitle, &FLegendTitle, &FFileName})
        WriteStreamStr(Stream, *s);
    for (const TColor c : {FAxesColor, FGridColor, FLegendBackgroundColor, FBackgroundColor, FGridBackgroundColor,
                           FTitleBackgroundColor, FStatsLinesColor})
        WriteStreamInt32(Stream, c);
    WriteStreamByte(Stream, FLegendBoxStyle);
    WriteStreamByte(Stream, FTitleBoxStyle);
    WriteStreamByte(Stream, FAxesStyle);
    WriteStreamByte(Stream, FGridStyle);
    WriteStreamInt32(Stream, FAxesWidth);
    WriteStreamInt32(Stream, FGridWidth);
    WriteStreamBool(Stream, FPatternedBars);
    WriteStreamBool(Stream, FOutlineShapes);
    WriteStreamBool(Stream, FOutlineSymbols);
    for (const QStringList *l : {&FXLabels, &FYLabels, &FReserved.List1, &FGroupNames, &FReserved.List2})
        WriteStreamStrings(Stream, l);
    WriteIntArray(Stream, FSeriesColors);
    WriteEnumArray(Stream, FSeriesPatterns);
    for (const TDRVFont *f : {&FAxisSmallFont, &FLegendFont, &FTitleFont, &FAxesLabelFont, &FAxisLargeFont})
        WriteStreamFont(Stream, *f);
    WriteStreamBool(Stream, FXLabelsCentred);
    WriteStreamBool(Stream, FPrintFrame);
    WriteStreamBool(Stream, FUseAPIHatching);
    WriteStreamByte(Stream, FLegendPosition);
    WriteStreamBool(Stream, FDrawGrid);
    // Version 1.
    WriteStreamBool(Stream, FShowTitle);
    WriteStreamBool(Stream, FShowXTitle);
    WriteStreamBool(Stream, FShowYTitle);
    WriteStreamByte(Stream, FReserved.Flag1);
    WriteStreamBool(Stream, FShowLegendTitle);
    WriteStreamStr(Stream, FPageLabel);
    // Version 2.
    WriteStreamInt32(Stream, FNumGroups);
    WriteStreamBool(Stream, FXAutoScale);
    WriteStreamBool(Stream, FYAutoScale);
    // Version 4.
    WriteStreamInt32(Stream, FYDecimals);
    // Y comes before X here, the reverse of the divisions above. Both are integers with the same
    // bounds, so a swap in one method would pass the checks and exchange the two settings.
    WriteStreamInt32(Stream, FXDecimals);
    WriteStreamBool(Stream, FGridAtLabelsOnly);
    WriteStreamInt32(Stream, FXLabelRotation);
    WriteStreamInt32(Stream, FYLabelRotation);
    WriteStreamBool(Stream, FLogX);
    WriteStreamBool(Stream, FLogY);
    WriteStreamByte(Stream, FReserved.Flag2);
    WriteStreamBool(Stream, FPercentScale);
    WriteEnumArray(Stream, FSeriesSymbols);
    WriteStreamInt32(Stream, FSymbolSize);
    WriteStreamBool(Stream, FXAutoDivisions);
    WriteStreamBool(Stream, FYAutoDivisions);
    WriteStreamByte(Stream, FSubgroupRepresentation);
    // The smallest positive values are written with the settings, not with the data part, so they
    // are present even when WithData is false.
    WriteStreamDouble(Stream, FMinPositiveX);
    WriteStreamDouble(Stream, FMinPositiveY);
    WriteStreamDouble(Stream, FMinPositiveLen);
    WriteStreamInt32(Stream, FArrowSize);
    // Version 5.
    WriteStreamInt32(Stream, FInaccurateStatsColor);
    WriteStreamByte(Stream, FStatsPenStyle);
    WriteStreamInt32(Stream, FStatsPenWidth);
    WriteStreamBool(Stream, FAppendSubgroup);
    // Version 7.
    WriteStreamBool(Stream, FDegreeSign);
}

// Values go straight into the members as they are read, so a failure part way leaves the earlier
// fields already replaced.
void TDRVBaseChart::LoadFromStream(QIODevice &Stream, std::uint16_t Version, bool WithData)
{
    if (WithData) {
        ReadDoubleArray(Stream, FLengths);
        ReadDoubleArray(Stream, FYData);
        ReadDoubleArray(Stream, FXData);
        ReadIntArray(Stream, FGroupIndex);
        // The order of this list has to match the one in SaveToStream, since all the entries are
        // doubles and a mix-up would show no error.
        for (double *v : {&FXMax, &FYMax, &FReserved.Double1, &FXMin, &FYMin, &FReserved.Double2, &FDataXMax,
                          &FDataYMax, &FDataLenMax, &FDataXMin, &FDataYMin, &FDataLenMin})
            *v = ReadStreamDouble(Stream);
        FDataGroupCount = ReadGroupCount(Stream, "DataGroupCount");
        FGroupCount = ReadGroupCount(Stream, "GroupCount");
    }
    // Both ends are accepted, so 0 divisions can be loaded as well as 10000.
    FXDivisions = ReadStreamIntIn(Stream, 0, MaxStoredDivisions, "XDivisions");
    FYDivisions = ReadStreamIntIn(Stream, 0, MaxStoredDivisions, "YDivisions");
    FReserved.Integer = ReadStreamInt32(Stream);
    for (QString *s : {&FXAxisTitle, &FYAxisTitle, &FReserved.Text, &FTitle, &FLegendTitle, &FFileName})
        ReadStreamStr(Stream, *s);
    for (TColor *c : {&FAxesColor, &FGridColor, &FLegendBackgroundColor, &FBackgroundColor, &FGridBackgroundColor,
                      &FTitleBackgroundColor, &FStatsLinesColor})
        *c = ReadStreamInt32(Stream);
    FLegendBoxStyle = static_cast<TDRVBoxStyle>(ReadStreamEnum(Stream, BoxStyleCount, "LegendBoxStyle"));
    FTitleBoxStyle = static_cast<TDRVBoxStyle>(ReadStreamEnum(Stream, BoxStyleCount, "TitleBoxStyle"));
    FAxesStyle = static_cast<TPenStyle>(ReadStreamEnum(Stream, PenStyleCount, "AxesStyle"));
    FGridStyle = static_cast<TPenStyle>(ReadStreamEnum(Stream, PenStyleCount, "GridStyle"));
    FAxesWidth = ReadSize(Stream, "AxesWidth");
    FGridWidth = ReadSize(Stream, "GridWidth");
    FPatternedBars = ReadStreamBool(Stream, "PatternedBars");
    FOutlineShapes = ReadStreamBool(Stream, "OutlineShapes");
    FOutlineSymbols = ReadStreamBool(Stream, "OutlineSymbols");
    for (QStringList *l : {&FXLabels, &FYLabels, &FReserved.List1, &FGroupNames, &FReserved.List2})
        ReadStreamStrings(Stream, *l);
    ReadIntArray(Stream, FSeriesColors);
    FSeriesPatterns = ReadEnumArray<TBrushStyle>(Stream, BrushStyleCount, "SeriesPatterns");
    for (TDRVFont *f : {&FAxisSmallFont, &FLegendFont, &FTitleFont, &FAxesLabelFont, &FAxisLargeFont})
        ReadStreamFont(Stream, *f);
    FXLabelsCentred = ReadStreamBool(Stream, "XLabelsCentred");
    FPrintFrame = ReadStreamBool(Stream, "PrintFrame");
    FUseAPIHatching = ReadStreamBool(Stream, "UseAPIHatching");
    FLegendPosition = ReadStreamEnum(Stream, LegendPositionCount, "LegendPosition");
    FDrawGrid = ReadStreamBool(Stream, "DrawGrid");
    // The steps add up: a version 4 block passes this test and the next two. Members of a step
    // that is not reached keep the value they had before loading, so the result for an older block
    // depends on the chart's state beforehand.
    if (Version >= 1) {
        FShowTitle = ReadStreamBool(Stream, "ShowTitle");
        FShowXTitle = ReadStreamBool(Stream, "ShowXTitle");
        FShowYTitle = ReadStreamBool(Stream, "ShowYTitle");
        // Read as a raw byte and not as a bool, so any value is kept for the next saving.
        FReserved.Flag1 = ReadStreamByte(Stream);
        FShowLegendTitle = ReadStreamBool(Stream, "ShowLegendTitle");
        ReadStreamStr(Stream, FPageLabel);
    }
    if (Version >= 2) {
        FNumGroups = ReadGroupCount(Stream, "NumGroups");
        FXAutoScale = ReadStreamBool(Stream, "XAutoScale");
        FYAutoScale = ReadStreamBool(Stream, "YAutoScale");
    }
    // No step belongs to version 3, so such a block is read like version 2; in the same way
    // version 6 is read like version 5.
    if (Version >= 4) {
        FYDecimals = ReadStreamIntIn(Stream, -MaxStoredDecimals, MaxStoredDecimals, "YDecimals");
        FXDecimals = ReadStreamIntIn(Stream, -MaxStoredDecimals, MaxStoredDecimals, "XDecimals");
        FGridAtLabelsOnly = ReadStreamBool(Stream, "GridAtLabelsOnly");
        FXLabelRotation = ReadStreamIntIn(Stream, -MaxStoredRotation, MaxStoredRotation, "XLabelRotation");
        FYLabelRotation = ReadStreamIntIn(Stream, -MaxStoredRotation, MaxStoredRotation, "YLabelRotation");
        FLogX = ReadStreamBool(Stream, "LogX");
        FLogY = ReadStreamBool(Stream, "LogY");
        FReserved.Flag2 = ReadStreamByte(Stream);
        FPercentScale = ReadStreamBool(Stream, "PercentScale");
        FSeriesSymbols = ReadEnumArray<TSymbolKind>(Stream, SymbolKindCount, "SeriesSymbols");
        FSymbolSize = ReadSize(Stream, "SymbolSize");
        FXAutoDivisions = ReadStreamBool(Stream, "XAutoDivisions");
        FYAutoDivisions = ReadStreamBool(Stream, "YAutoDivisions");
        FSubgroupRepresentation = ReadStreamEnum(Stream, SubgroupRepresentationCount, "SubgroupRepresentation");
        FMinPositiveX = ReadStreamDouble(Stream);
        FMinPositiveY = ReadStreamDouble(Stream);
        FMinPositiveLen = ReadStreamDouble(Stream);
        FArrowSize = ReadSize(Stream, "ArrowSize");
    }
    if (Version >= 5) {
        FInaccurateStatsColor = ReadStreamInt32(Stream);
        FStatsPenStyle = static_cast<TPenStyle>(ReadStreamEnum(Stream, PenStyleCount, "StatsPenStyle"));
        FStatsPenWidth = ReadSize(Stream, "StatsPenWidth");
        FAppendSubgroup = ReadStreamBool(Stream, "AppendSubgroup");
    }
    if (Version >= 7)
        FDegreeSign = ReadStreamBool(Stream, "DegreeSign");
    // Messages told about the old data are told again for the new.
    ForgetToldMessages();
}

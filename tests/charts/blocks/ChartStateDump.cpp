/*
 * Turns the saved state of a chart into a map from field name to text, so that two charts can be
 * compared as strings. DumpChart enters the fields of the base chart, then finds out by
 * qobject_cast which derived classes the object belongs to and adds their fields to the same map,
 * the histogram part through DumpHistogram. The small Dump functions fix one text form per kind of
 * value, and a test that builds an expected map by hand has to use the same ones. DumpDifferences
 * lists where two maps disagree and gives an empty text when they agree.
 */
#include "ChartStateDump.h"

#include "chart/ChartBlockStreams.h"
#include "chart/DRVBaseChart.h"
#include "hist/DRVHistChart.h"
#include "hist/VexHistChart.h"
#include "scatter/DRVScatterChart.h"
#include "scatter/DRVUniformChart.h"
#include "scatter/VexScatterChart.h"

#include <cstring>
#include <sstream>

namespace {

// Arrays longer than this are dumped as their length and a hash of their
// bits (FNV-1a), which tells any difference apart as well.
constexpr std::size_t FullArrayLimit = 64;

// The length comes first in both forms, so arrays of different length differ before an item is
// looked at. The integers 1 and 2 give "2:1,2,", an empty array gives "0:", and 65 items give
// "65:#" and the hash. The long form hashes raw memory, so T must be a type without padding bytes,
// as double and std::int32_t are.
template <typename T>
std::string DumpArray(const std::vector<T> &Values, std::string (*Item)(T))
{
    std::ostringstream out;
    out << Values.size() << ':';
    if (Values.size() <= FullArrayLimit) {
        // The comma after each item keeps 1 and 23 apart from 12 and 3.
        for (const T v : Values)
            out << Item(v) << ',';
        return out.str();
    }
    // Each byte is XORed in before the multiplication, and the hash relies on the unsigned product
    // wrapping modulo 2 to the 64th. Going over bytes instead of values keeps 0 and -0 apart, as
    // the short form does.
    std::uint64_t hash = 14695981039346656037ULL;
    const auto *bytes = reinterpret_cast<const unsigned char *>(Values.data());
    for (std::size_t i = 0; i < Values.size() * sizeof(T); ++i)
        hash = (hash ^ bytes[i]) * 1099511628211ULL;
    // std::hex stays set on the stream, so the length has to be written before it to come out in
    // decimal.
    out << "#" << std::hex << hash;
    return out.str();
}

// DumpArray takes a pointer to a function of exactly T, and DumpInt takes std::int64_t, so its
// address would not fit an array of std::int32_t.
std::string IntItem(std::int32_t v) { return DumpInt(v); }
std::string DoubleItem(double v) { return DumpDouble(v); }

// Lets enumeration arrays go through DumpInts: the range constructor converts each element to an
// integer. The conversion is implicit, so a scoped enumeration would not compile here.
template <typename TEnum>
TDRVDynArrayInt Codes(const std::vector<TEnum> &Values)
{
    return TDRVDynArrayInt(Values.begin(), Values.end());
}

} // namespace

// The wide parameter lets flags, enumerations and counts share one text form: true becomes 1, and
// negative numbers keep their sign.
std::string DumpInt(std::int64_t Value)
{
    return std::to_string(Value);
}

// Hexadecimal without leading zeros: 1.0 gives 0x3ff0000000000000, 0.0 gives 0x0 and -0.0 gives
// 0x8000000000000000. Compared as text, a NaN equals another with the same bits, which == on
// doubles would deny.
std::string DumpDouble(double Value)
{
    std::uint64_t bits;
    // Copying the bytes is the defined way to see them as an integer; reading the double through a
    // cast pointer would break the aliasing rules.
    std::memcpy(&bits, &Value, sizeof bits);
    std::ostringstream out;
    out << "0x" << std::hex << bits;
    return out.str();
}

// UTF-8 between quotes, without escaping. An empty text shows as two quotes and so stays visible
// in a message.
std::string DumpString(const QString &Value)
{
    return '"' + Value.toStdString() + '"';
}

// The texts a and b give 2["a","b",]. The leading count and the quotes tell an empty list, 0[],
// from a list of one empty text, 1["",].
std::string DumpStrings(const QStringList &Value)
{
    std::string text = std::to_string(Value.size()) + "[";
    for (const QString &s : Value)
        text += DumpString(s) + ",";
    return text + "]";
}

// Size and style follow the quoted name after slashes, as in "Arial"/9/1.
std::string DumpFont(const TDRVFont &Value)
{
    return DumpString(Value.Name) + "/" + DumpInt(Value.Size) + "/" + DumpInt(Value.Style);
}

std::string DumpDoubles(const TDRVDynArrayDouble &Value)
{
    return DumpArray<double>(Value, &DoubleItem);
}

std::string DumpInts(const TDRVDynArrayInt &Value)
{
    return DumpArray<std::int32_t>(Value, &IntItem);
}

// Each row carries its own length from DumpDoubles, so rows of 2 and 3 values differ from rows of
// 3 and 2. A row longer than FullArrayLimit is hashed by itself, while the number of rows stays
// readable.
std::string DumpTable(const TDRV2dDynArrayDouble &Value)
{
    std::string text = std::to_string(Value.size()) + "{";
    for (const TDRVDynArrayDouble &row : Value)
        text += DumpDoubles(row) + ";";
    return text + "}";
}

// Uses the encoded bytes instead of the memory of the long double, whose size and padding depend
// on the platform. Ten bytes give an x and 20 digits.
std::string DumpExtended(long double Value)
{
    const TExtendedBytes bytes = EncodeExtended(Value);
    std::ostringstream out;
    out << "x";
    // Two digits per byte, high half first, keep leading zeros: the byte 10 gives 0a. The shift
    // and the mask also make an int of the byte, which would otherwise be streamed as a character.
    for (const std::uint8_t b : bytes)
        out << std::hex << (b >> 4) << (b & 15);
    return out.str();
}

// The three weighted values stay long double up to DumpExtended, because a pass through double
// would round them. DumpHistogram gets the order of the parts from here, so an expected text built
// with this function matches it.
std::string DumpSubStat(double MeanAngle, double ConfInt95, double ConfInt99, double R, const QString &Label,
                        long double WeightedRScaled, long double WeightedR, long double WeightedMeanAngle,
                        bool KappaTooSmall, double EllipseX, double EllipseY)
{
    std::ostringstream out;
    out << '(' << DumpDouble(MeanAngle) << ',' << DumpDouble(ConfInt95) << ',' << DumpDouble(ConfInt99) << ','
        << DumpDouble(R) << ',' << DumpString(Label) << ',' << DumpExtended(WeightedRScaled) << ','
        << DumpExtended(WeightedR) << ',' << DumpExtended(WeightedMeanAngle) << ',' << DumpInt(KappaTooSmall)
        << ',' << DumpDouble(EllipseX) << ',' << DumpDouble(EllipseY) << ')';
    return out.str();
}

// The items come already dumped by DumpSubStat and need no separator, since each stands in
// parentheses. Without subgroups the text is 0[] followed by the two grand values.
std::string DumpSubStatsList(const std::vector<std::string> &Items, double GrandMeanAngle, double GrandR)
{
    std::string text = std::to_string(Items.size()) + "[";
    for (const std::string &item : Items)
        text += item;
    return text + "]" + DumpDouble(GrandMeanAngle) + "," + DumpDouble(GrandR);
}

namespace {

// Adds to the map that DumpChart has begun, so a key here must not equal one used there: assigning
// to an existing key replaces the earlier entry silently. The prefix of Hist.Reserved keeps it
// clear of the base chart's reserved entries.
void DumpHistogram(const TDRVBaseHistChart &h, TChartDump &d)
{
    d["Axial"] = DumpInt(h.Axial());
    d["KappaTooSmall"] = DumpInt(h.KappaTooSmall());
    d["MeanAngle"] = DumpDouble(h.MeanAngle());
    d["ConfInt95"] = DumpDouble(h.ConfInt95());
    d["ConfInt99"] = DumpDouble(h.ConfInt99());
    d["StatsOverlay"] = DumpInt(h.StatsOverlay());
    d["ClassWidth"] = DumpDouble(h.ClassWidth());
    // Keys need not match the accessors: MeanVectorLength is entered as R and DataVarType as
    // VarType, and an expected dump has to use these keys.
    d["R"] = DumpDouble(h.MeanVectorLength());
    d["CentredClasses"] = DumpInt(h.CentredClasses());
    d["TwoVariables"] = DumpInt(h.TwoVariables());
    d["FreqTable"] = DumpTable(h.FreqTable());
    d["Hist.Reserved"] = DumpDouble(h.HistReserved());
    d["VarArrowhead"] = DumpInt(h.VarArrowhead());
    std::vector<std::string> items;
    const TSubStatsList &list = h.SubStats();
    // The list counts from 1, so Count() itself is the last index, and an empty list skips the
    // loop.
    for (std::int32_t i = 1; i <= list.Count(); ++i) {
        const TSubStats &s = list.Items(i);
        items.push_back(DumpSubStat(s.MeanAngle, s.ConfInt95, s.ConfInt99, s.R, s.Label, s.WeightedRScaled,
                                    s.WeightedR, s.WeightedMeanAngle, s.KappaTooSmall, s.EllipseX, s.EllipseY));
    }
    d["SubStats"] = DumpSubStatsList(items, list.GrandMeanAngle, list.GrandR);
    d["SubgroupMeans"] = DumpInt(h.SubgroupMeans());
    d["RotateSymbols"] = DumpInt(h.RotateSymbols());
    d["VarType"] = DumpInt(h.DataVarType());
    d["DaysInYear"] = DumpInt(h.DaysInYear());
    d["WeeksInYear"] = DumpInt(h.WeeksInYear());
    d["WeightedMeanAngle"] = DumpDouble(h.WeightedMeanAngle());
    d["SecondName"] = DumpString(h.SecondName());
    d["ShowCross"] = DumpInt(h.ShowCross());
    d["GridRingsShown"] = DumpInt(h.GridRingsShown());
    d["RadiusLabelPosition"] = DumpInt(h.RadiusLabelPosition());
    d["PlotCritical"] = DumpInt(h.PlotCritical());
    d["CriticalP"] = DumpDouble(h.CriticalP());
    d["CaseCount"] = DumpInt(h.CaseCount());
    // The chart's own weighted values are dumped as doubles, unlike the subgroup values of the
    // same names, which go through DumpExtended. The two text forms do not match even for equal
    // numbers.
    d["WeightedRScaled"] = DumpDouble(h.WeightedRScaled());
    d["WeightedR"] = DumpDouble(h.WeightedR());
    d["EllipseX"] = DumpDouble(h.EllipseX());
    d["EllipseY"] = DumpDouble(h.EllipseY());
    // qobject_cast gives null for an object of another class, so these entries exist just for
    // charts that have the fields. Their absence shows up in DumpDifferences as missing.
    if (const auto *c = qobject_cast<const TDRVHistChart *>(&h)) {
        d["HistType"] = DumpInt(c->HistType());
        d["LegacySymbolSize"] = DumpInt(c->LegacySymbolSize());
        d["CircHistOpt"] = DumpInt(c->CircHistOpt());
        d["LegacyQuadrantLabels"] = DumpInt(c->LegacyQuadrantLabels());
        d["CompassLinear"] = DumpInt(c->CompassLinear());
        d["ZeroPercent"] = DumpDouble(c->ZeroPercent());
        d["ExcludeZeros"] = DumpInt(c->ExcludeZeros());
        d["LinHistOpt"] = DumpInt(c->LinHistOpt());
        d["ZeroOffset"] = DumpDouble(c->ZeroOffset());
        d["NPlacement"] = DumpInt(c->NPlacement());
        d["Clockwise"] = DumpInt(c->Clockwise());
        d["MinorDivisions"] = DumpInt(c->MinorDivisions());
        d["LabelMinorDivisions"] = DumpInt(c->LabelMinorDivisions());
        d["LabelsInSectors"] = DumpInt(c->LabelsInSectors());
        d["MinorTickCount"] = DumpInt(c->MinorTickCount());
        d["FixedClassWidth"] = DumpInt(c->FixedClassWidth());
        d["CompassAlways"] = DumpInt(c->CompassAlways());
        d["CircleDiam"] = DumpInt(c->CircleDiam());
    }
    // Tested apart from the cast above and not in an else, so a chart that passes both gets both
    // sets of fields.
    if (const auto *v = qobject_cast<const TVexHistChart *>(&h))
        d["VexVarType"] = DumpInt(v->VexVarType());
}

} // namespace

// The order of the assignments does not change the result, since the map sorts by key, but each
// key may be used once. A field added to the saved state needs an entry here, or two charts that
// differ in nothing else would compare equal.
TChartDump DumpChart(const TDRVBaseChart &c)
{
    TChartDump d;
    d["Lengths"] = DumpDoubles(c.Lengths());
    d["YData"] = DumpDoubles(c.YData());
    d["XData"] = DumpDoubles(c.XData());
    d["GroupIndex"] = DumpInts(c.GroupIndex());
    // The reserved values are entered as well, under the prefix Reserved., so that one lost
    // between reading and writing a chart shows up as a difference.
    const TBaseChartReserved &r = c.Reserved();
    d["XMax"] = DumpDouble(c.XMax());
    d["YMax"] = DumpDouble(c.YMax());
    d["Reserved.Double1"] = DumpDouble(r.Double1);
    d["XMin"] = DumpDouble(c.XMin());
    d["YMin"] = DumpDouble(c.YMin());
    d["Reserved.Double2"] = DumpDouble(r.Double2);
    d["DataXMax"] = DumpDouble(c.DataXMax());
    d["DataYMax"] = DumpDouble(c.DataYMax());
    d["DataLenMax"] = DumpDouble(c.DataLenMax());
    d["DataXMin"] = DumpDouble(c.DataXMin());
    d["DataYMin"] = DumpDouble(c.DataYMin());
    d["DataLenMin"] = DumpDouble(c.DataLenMin());
    d["DataGroupCount"] = DumpInt(c.DataGroupCount());
    d["GroupCount"] = DumpInt(c.GroupCount());
    d["XDivisions"] = DumpInt(c.XDivisions());
    d["YDivisions"] = DumpInt(c.YDivisions());
    d["Reserved.Integer"] = DumpInt(r.Integer);
    d["XAxisTitle"] = DumpString(c.XAxisTitle());
    d["YAxisTitle"] = DumpString(c.YAxisTitle());
    d["Reserved.Text"] = DumpString(r.Text);
    d["Title"] = DumpString(c.Title());
    d["LegendTitle"] = DumpString(c.LegendTitle());
    d["FileName"] = DumpString(c.FileName());
    d["AxesColor"] = DumpInt(c.AxesColor());
    d["GridColor"] = DumpInt(c.GridColor());
    d["LegendBackgroundColor"] = DumpInt(c.LegendBackgroundColor());
    d["BackgroundColor"] = DumpInt(c.BackgroundColor());
    d["GridBackgroundColor"] = DumpInt(c.GridBackgroundColor());
    d["TitleBackgroundColor"] = DumpInt(c.TitleBackgroundColor());
    d["StatsLinesColor"] = DumpInt(c.StatsLinesColor());
    d["LegendBoxStyle"] = DumpInt(c.LegendBoxStyle());
    d["TitleBoxStyle"] = DumpInt(c.TitleBoxStyle());
    d["AxesStyle"] = DumpInt(c.AxesStyle());
    d["GridStyle"] = DumpInt(c.GridStyle());
    d["AxesWidth"] = DumpInt(c.AxesWidth());
    d["GridWidth"] = DumpInt(c.GridWidth());
    d["PatternedBars"] = DumpInt(c.PatternedBars());
    d["OutlineShapes"] = DumpInt(c.OutlineShapes());
    d["OutlineSymbols"] = DumpInt(c.OutlineSymbols());
    d["XLabels"] = DumpStrings(c.XLabels());
    d["YLabels"] = DumpStrings(c.YLabels());
    d["Reserved.List1"] = DumpStrings(r.List1);
    d["GroupNames"] = DumpStrings(c.GroupNames());
    d["Reserved.List2"] = DumpStrings(r.List2);
    d["SeriesColors"] = DumpInts(c.SeriesColors());
    // Patterns, like the symbols further down, are enumeration values and have to pass through
    // Codes; colours already are integers.
    d["SeriesPatterns"] = DumpInts(Codes(c.SeriesPatterns()));
    d["AxisSmallFont"] = DumpFont(c.AxisSmallFont());
    d["LegendFont"] = DumpFont(c.LegendFont());
    d["TitleFont"] = DumpFont(c.TitleFont());
    d["AxesLabelFont"] = DumpFont(c.AxesLabelFont());
    d["AxisLargeFont"] = DumpFont(c.AxisLargeFont());
    d["XLabelsCentred"] = DumpInt(c.XLabelsCentred());
    d["PrintFrame"] = DumpInt(c.PrintFrame());
    d["UseAPIHatching"] = DumpInt(c.UseAPIHatching());
    d["LegendPosition"] = DumpInt(c.LegendPosition());
    d["DrawGrid"] = DumpInt(c.DrawGrid());
    d["ShowTitle"] = DumpInt(c.ShowTitle());
    d["ShowXTitle"] = DumpInt(c.ShowXTitle());
    d["ShowYTitle"] = DumpInt(c.ShowYTitle());
    d["Reserved.Flag1"] = DumpInt(r.Flag1);
    d["ShowLegendTitle"] = DumpInt(c.ShowLegendTitle());
    d["PageLabel"] = DumpString(c.PageLabel());
    d["NumGroups"] = DumpInt(c.NumGroups());
    d["XAutoScale"] = DumpInt(c.XAutoScale());
    d["YAutoScale"] = DumpInt(c.YAutoScale());
    d["YDecimals"] = DumpInt(c.YDecimals());
    d["XDecimals"] = DumpInt(c.XDecimals());
    d["GridAtLabelsOnly"] = DumpInt(c.GridAtLabelsOnly());
    d["XLabelRotation"] = DumpInt(c.XLabelRotation());
    d["YLabelRotation"] = DumpInt(c.YLabelRotation());
    d["LogX"] = DumpInt(c.LogX());
    d["LogY"] = DumpInt(c.LogY());
    d["Reserved.Flag2"] = DumpInt(r.Flag2);
    d["PercentScale"] = DumpInt(c.PercentScale());
    d["SeriesSymbols"] = DumpInts(Codes(c.SeriesSymbols()));
    d["SymbolSize"] = DumpInt(c.SymbolSize());
    d["XAutoDivisions"] = DumpInt(c.XAutoDivisions());
    d["YAutoDivisions"] = DumpInt(c.YAutoDivisions());
    d["SubgroupRepresentation"] = DumpInt(c.SubgroupRepresentation());
    d["MinPositiveX"] = DumpDouble(c.MinPositiveX());
    d["MinPositiveY"] = DumpDouble(c.MinPositiveY());
    d["MinPositiveLen"] = DumpDouble(c.MinPositiveLen());
    d["ArrowSize"] = DumpInt(c.ArrowSize());
    d["InaccurateStatsColor"] = DumpInt(c.InaccurateStatsColor());
    d["StatsPenStyle"] = DumpInt(c.StatsPenStyle());
    d["StatsPenWidth"] = DumpInt(c.StatsPenWidth());
    d["AppendSubgroup"] = DumpInt(c.AppendSubgroup());
    d["DegreeSign"] = DumpInt(c.DegreeSign());

    // The casts from here on do not depend on each other, so a chart collects the fields of each
    // tested class that it belongs to.
    if (const auto *h = qobject_cast<const TDRVBaseHistChart *>(&c))
        DumpHistogram(*h, d);
    if (const auto *s = qobject_cast<const TDRVScatterChart *>(&c)) {
        // The prefix Scatter. separates these from the base chart's reserved values, some of which
        // have the same member names.
        const TScatterChartReserved &sr = s->ScatterReserved();
        d["Scatter.Flag1"] = DumpInt(sr.Flag1);
        d["Scatter.Flag2"] = DumpInt(sr.Flag2);
        d["Scatter.Integer"] = DumpInt(sr.Integer);
        d["LineMode"] = DumpInt(s->LineMode());
        d["Scatter.Flag3"] = DumpInt(sr.Flag3);
        d["PointCount"] = DumpInt(s->PointCount());
    }
    if (const auto *u = qobject_cast<const TDRVUniformChart *>(&c)) {
        d["ExtendedAxes"] = DumpInt(u->ExtendedAxes());
        d["SampleSize"] = DumpInt(u->SampleSize());
        d["PlotCount"] = DumpInt(u->PlotCount());
        d["Kappa"] = DumpDouble(u->Kappa());
        d["MeanDirection"] = DumpDouble(u->MeanDirection());
        d["QuantileKind"] = DumpInt(u->QuantileKind());
        // A sample of more than 64 values appears as length and hash, so a failure message tells
        // that it differs but not where.
        d["SampleValues"] = DumpDoubles(u->SampleValues());
    }
    if (const auto *v = qobject_cast<const TVexScatterChart *>(&c)) {
        d["ZeroTo360"] = DumpInt(v->ZeroTo360());
        d["XVarType"] = DumpInt(v->XVarType());
        d["YVarType"] = DumpInt(v->YVarType());
        d["XCycle"] = DumpInt(v->XCycle());
        d["YCycle"] = DumpInt(v->YCycle());
    }
    return d;
}

// Two passes are needed: the first goes over the expected keys and finds missing and differing
// entries, the second finds keys that the actual dump has in addition. GroupCount expected as 1
// and found as 2 gives "GroupCount: expected 1, got 2".
std::string DumpDifferences(const TChartDump &Expected, const TChartDump &Actual)
{
    std::string text;
    // Cuts the message and not the comparison, which uses the whole texts. Two long values that
    // first differ after 200 bytes therefore look alike in the message.
    auto shorten = [](const std::string &s) { return s.size() > 200 ? s.substr(0, 200) + "..." : s; };
    for (const auto &[key, value] : Expected) {
        const auto it = Actual.find(key);
        if (it == Actual.end())
            text += key + ": missing\n";
        else if (it->second != value)
            text += key + ": expected " + shorten(value) + ", got " + shorten(it->second) + "\n";
    }
    for (const auto &[key, value] : Actual)
        if (!Expected.count(key))
            text += key + ": not expected (" + shorten(value) + ")\n";
    return text;
}

/*
 * Makes test models of chart blocks and works out both sides of a reading test from them: the
 * bytes of the block and the dump a reader should produce. Field tables give each chart class its
 * fields in stream order; MakeModel draws one value per field, so Fields[i] and Values[i] belong
 * together. FitModelToVersion may then adjust the values for an old version, and must do so before
 * EncodeModel and ExpectedDump use them. ApplyHistReading adds to the dump what reading a
 * histogram changes, and ReloadedDump gives the dump after a further save and read.
 */
#include "ChartBlockModel.h"

#include "chart/ChartBlockStreams.h"

#include <QStringList>

#include <cmath>

#include <cstring>
#include <limits>
#include <stdexcept>

namespace {

using K = TFieldKind;

constexpr std::int64_t IntMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int64_t IntMax = std::numeric_limits<std::int32_t>::max();
// Sizes for round 1: 100000 doubles are 800000 bytes of values, 50000 integers 200000 bytes.
constexpr std::size_t HugeDoubles = 100000;
constexpr std::size_t HugeInts = 50000;
constexpr int HugeList = 300;

// The initialisers run name, kind, first version that holds the field, whether it is written only
// with data, and the lowest and highest value MakeValue may draw.
TFieldSpec Int(const char *Name, int Version = 0, std::int64_t Low = IntMin, std::int64_t High = IntMax)
{
    return {Name, K::Int, Version, false, Low, High};
}
// Stored from version 0 on, but only in blocks written with their data.
TFieldSpec DataInt(const char *Name, std::int64_t Low, std::int64_t High)
{
    return {Name, K::Int, 0, true, Low, High};
}
TFieldSpec Dbl(const char *Name, int Version = 0) { return {Name, K::Double, Version, false, 0, 0}; }
TFieldSpec DataDbl(const char *Name) { return {Name, K::Double, 0, true, 0, 0}; }
TFieldSpec Byte(const char *Name, std::int64_t High, int Version = 0) { return {Name, K::Byte, Version, false, 0, High}; }
// A byte limited to 0 and 1, so no other value is drawn for a flag.
TFieldSpec Bool(const char *Name, int Version = 0) { return Byte(Name, 1, Version); }
TFieldSpec Str(const char *Name, int Version = 0) { return {Name, K::String, Version, false, 0, 0}; }
TFieldSpec Strs(const char *Name) { return {Name, K::Strings, 0, false, 0, 0}; }
TFieldSpec Font(const char *Name) { return {Name, K::Font, 0, false, 0, 0}; }
TFieldSpec Dbls(const char *Name, bool DataOnly) { return {Name, K::Doubles, 0, DataOnly, 0, 0}; }
TFieldSpec Ints(const char *Name, bool DataOnly, int Version = 0, std::int64_t Low = IntMin,
                std::int64_t High = IntMax)
{
    return {Name, K::Ints, Version, DataOnly, Low, High};
}

// The chart base's block (the bounds are those the reader enforces).
const std::vector<TFieldSpec> BaseFields = {
    Dbls("Lengths", true), Dbls("YData", true), Dbls("XData", true), Ints("GroupIndex", true),
    DataDbl("XMax"), DataDbl("YMax"), DataDbl("Reserved.Double1"), DataDbl("XMin"), DataDbl("YMin"),
    DataDbl("Reserved.Double2"), DataDbl("DataXMax"), DataDbl("DataYMax"), DataDbl("DataLenMax"),
    DataDbl("DataXMin"), DataDbl("DataYMin"), DataDbl("DataLenMin"),
    DataInt("DataGroupCount", -1, 65536), DataInt("GroupCount", -1, 65536),
    Int("XDivisions", 0, 0, 10000), Int("YDivisions", 0, 0, 10000), Int("Reserved.Integer"),
    Str("XAxisTitle"), Str("YAxisTitle"), Str("Reserved.Text"), Str("Title"), Str("LegendTitle"), Str("FileName"),
    Int("AxesColor"), Int("GridColor"), Int("LegendBackgroundColor"), Int("BackgroundColor"),
    Int("GridBackgroundColor"), Int("TitleBackgroundColor"), Int("StatsLinesColor"),
    Byte("LegendBoxStyle", 6), Byte("TitleBoxStyle", 6), Byte("AxesStyle", 6), Byte("GridStyle", 6),
    Int("AxesWidth", 0, 0, 10000), Int("GridWidth", 0, 0, 10000),
    Bool("PatternedBars"), Bool("OutlineShapes"), Bool("OutlineSymbols"),
    Strs("XLabels"), Strs("YLabels"), Strs("Reserved.List1"), Strs("GroupNames"), Strs("Reserved.List2"),
    Ints("SeriesColors", false), Ints("SeriesPatterns", false, 0, 0, 7),
    Font("AxisSmallFont"), Font("LegendFont"), Font("TitleFont"), Font("AxesLabelFont"), Font("AxisLargeFont"),
    Bool("XLabelsCentred"), Bool("PrintFrame"), Bool("UseAPIHatching"), Byte("LegendPosition", 6),
    Bool("DrawGrid"),
    Bool("ShowTitle", 1), Bool("ShowXTitle", 1), Bool("ShowYTitle", 1), Byte("Reserved.Flag1", 255, 1),
    Bool("ShowLegendTitle", 1), Str("PageLabel", 1),
    Int("NumGroups", 2, -1, 65536), Bool("XAutoScale", 2), Bool("YAutoScale", 2),
    Int("YDecimals", 4, -30, 30), Int("XDecimals", 4, -30, 30),
    Bool("GridAtLabelsOnly", 4), Int("XLabelRotation", 4, -3600, 3600), Int("YLabelRotation", 4, -3600, 3600),
    Bool("LogX", 4), Bool("LogY", 4), Byte("Reserved.Flag2", 255, 4), Bool("PercentScale", 4),
    Ints("SeriesSymbols", false, 4, 0, 11), Int("SymbolSize", 4, 0, 10000),
    Bool("XAutoDivisions", 4), Bool("YAutoDivisions", 4), Byte("SubgroupRepresentation", 2, 4),
    Dbl("MinPositiveX", 4), Dbl("MinPositiveY", 4), Dbl("MinPositiveLen", 4), Int("ArrowSize", 4, 0, 10000),
    Int("InaccurateStatsColor", 5), Byte("StatsPenStyle", 6, 5), Int("StatsPenWidth", 5, 0, 10000),
    Bool("AppendSubgroup", 5),
    Bool("DegreeSign", 7),
};

// The order of entries is the order of the bytes, as EncodeModel walks the table from front to
// back. A new entry belongs where the stream has the field, whatever its version.
const std::vector<TFieldSpec> ScatterFields = {
    Byte("Scatter.Flag1", 255), Byte("Scatter.Flag2", 255), Int("Scatter.Integer"),
    Byte("LineMode", 255), Byte("Scatter.Flag3", 255), Int("PointCount", 0, 0, IntMax),
};

const std::vector<TFieldSpec> UniformFields = {
    Bool("ExtendedAxes"), Int("SampleSize", 0, 0, IntMax), Int("PlotCount", 0, 0, IntMax),
    Dbl("Kappa"), Dbl("MeanDirection"), Byte("QuantileKind", 2), Dbls("SampleValues", false),
};

// Width, Direction, Length and HalfWidth are all written as plain doubles. They are kinds of their
// own because each has a different accepted range, which MakeValue knows; the zero bounds here are
// not used.
TFieldSpec Width(const char *Name) { return {Name, K::Width, 0, false, 0, 0}; }
TFieldSpec Direction(const char *Name, int Version = 0) { return {Name, K::Direction, Version, false, 0, 0}; }
TFieldSpec Length(const char *Name) { return {Name, K::Length, 0, false, 0, 0}; }
TFieldSpec HalfWidth(const char *Name) { return {Name, K::HalfWidth, 0, false, 0, 0}; }
TFieldSpec Table(const char *Name) { return {Name, K::Table, 0, true, 0, 0}; }
TFieldSpec SubStats(const char *Name) { return {Name, K::SubStats, 3, false, 0, 0}; }

// The histogram base's block, the histogram's and TVexHistChart's byte.
const std::vector<TFieldSpec> HistBaseFields = {
    Bool("Axial"), Bool("KappaTooSmall"), Direction("MeanAngle"), HalfWidth("ConfInt95"), HalfWidth("ConfInt99"),
    Byte("StatsOverlay", 7), Width("ClassWidth"), Length("R"), Bool("CentredClasses"), Bool("TwoVariables"),
    Table("FreqTable"),
    Dbl("Hist.Reserved", 2), Bool("VarArrowhead", 2),
    SubStats("SubStats"), Bool("SubgroupMeans", 3),
    Bool("RotateSymbols", 4), Byte("VarType", 15, 4), Int("DaysInYear", 4, 0, 1000), Int("WeeksInYear", 4, 0, 1000),
    Direction("WeightedMeanAngle", 4), Str("SecondName", 4),
    Bool("ShowCross", 5), Bool("GridRingsShown", 5), Byte("RadiusLabelPosition", 6, 5), Bool("PlotCritical", 5),
    Dbl("CriticalP", 5), Int("CaseCount", 5, 0, IntMax),
    Dbl("WeightedRScaled", 6), Dbl("WeightedR", 6),
    Dbl("EllipseX", 7), Dbl("EllipseY", 7),
};

// LegacySymbolSize has no bounds here, so any 32-bit value may be drawn; FitModelToVersion limits
// it for the versions in which it takes effect.
const std::vector<TFieldSpec> HistFields = {
    Byte("HistType", 17), Int("LegacySymbolSize"), Byte("CircHistOpt", 1), Bool("LegacyQuadrantLabels"),
    Bool("CompassLinear"), Dbl("ZeroPercent"), Bool("ExcludeZeros"), Byte("LinHistOpt", 2),
    Dbl("ZeroOffset", 4), Byte("NPlacement", 7, 4), Bool("Clockwise", 4), Byte("MinorDivisions", 5, 4),
    Bool("LabelMinorDivisions", 4), Bool("LabelsInSectors", 4), Int("MinorTickCount", 4, -36000, 36000),
    Bool("FixedClassWidth", 4), Bool("CompassAlways", 4), Int("CircleDiam", 4, 0, 16),
};

const std::vector<TFieldSpec> VexHistFields = {
    Byte("VexVarType", 15, 3),
};

const std::vector<TFieldSpec> VexScatterFields = {
    Bool("ZeroTo360", 3), Byte("XVarType", 15, 3), Byte("YVarType", 15, 3), Int("XCycle", 3), Int("YCycle", 3),
};

// Copies the bit pattern unchanged, which allows NaNs with a chosen sign and payload.
double Bits(std::uint64_t bits)
{
    double d;
    std::memcpy(&d, &bits, sizeof d);
    return d;
}

// The first two entries have a fixed role: MakeValue takes entry 0 for round 0 and entry 1 for
// round 1. New values go after them.
const std::vector<double> &EdgeDoubles()
{
    static const std::vector<double> values = {
        -std::numeric_limits<double>::infinity(), std::numeric_limits<double>::infinity(),
        std::numeric_limits<double>::quiet_NaN(), Bits(0xFFF8000000000001ULL) /* negative NaN with payload */,
        -0.0, 0.0, std::numeric_limits<double>::max(), std::numeric_limits<double>::denorm_min(),
        std::numeric_limits<double>::min(), 1.5, -123.456, 3.4e38,
    };
    return values;
}

// Each entry pairs the stored bytes with the text a reader should make of them. Entry 0 (empty)
// and entry 1 (5000 letters) serve rounds 0 and 1 in MakeValue, so they must keep their places.
const std::vector<TTestString> &TestStrings()
{
    static const std::vector<TTestString> strings = [] {
        std::vector<TTestString> s;
        s.push_back({QByteArray(), QString()});
        s.push_back({QByteArray(5000, 'L'), QString(5000, QLatin1Char('L'))});
        s.push_back({QByteArray("\xC3\xA9t\xC3\xA9 \xCE\xA9 \xE8\xA7\x92"), QString::fromUtf8("été Ω 角")});
        // These bytes are not valid UTF-8. The expected text takes them as Windows-1252, where FC
        // is ü and 80 is the euro sign.
        s.push_back({QByteArray("Z\xFCrich \x80"), QString::fromUtf8("Zürich €")});
        s.push_back({QByteArray("Angles (\xB0)"), QString::fromUtf8("Angles (°)")});
        // The length is given because the literal would otherwise end at its zero byte. The
        // expected text stops there, so the bytes cannot be rebuilt from it, and false marks the
        // entry as not canonical.
        s.push_back({QByteArray("a\0b", 3), QStringLiteral("a"), false});
        s.push_back({QByteArray("\0", 1), QString(), false});
        return s;
    }();
    return strings;
}

// Both ends are included, so callers that pick an index pass size - 1. Low must not exceed High.
std::int64_t Pick(std::mt19937 &Rng, std::int64_t Low, std::int64_t High)
{
    return std::uniform_int_distribution<std::int64_t>(Low, High)(Rng);
}

// Half the draws come from the edge values, the other half are arbitrary 64-bit patterns, which
// can also be NaNs, infinities or subnormals. Comparisons must therefore go by bits, not by ==.
double RandomDouble(std::mt19937 &Rng)
{
    if (Pick(Rng, 0, 1) == 0)
        return EdgeDoubles()[static_cast<std::size_t>(Pick(Rng, 0, static_cast<std::int64_t>(EdgeDoubles().size()) - 1))];
    std::uint64_t bits = (static_cast<std::uint64_t>(Rng()) << 32) | Rng();
    return Bits(bits);
}

const TTestString &RandomString(std::mt19937 &Rng)
{
    return TestStrings()[static_cast<std::size_t>(Pick(Rng, 0, static_cast<std::int64_t>(TestStrings().size()) - 1))];
}

// Favours the bounds: a quarter of the draws give Low, a quarter High, and half fall anywhere in
// the range. For 0..6 the value 0 thus comes up in 1/4 + 1/2 * 1/7, about 32% of cases.
std::int64_t RandomIn(std::mt19937 &Rng, std::int64_t Low, std::int64_t High)
{
    switch (Pick(Rng, 0, 3)) {
    case 0:
        return Low;
    case 1:
        return High;
    default:
        return Pick(Rng, Low, High);
    }
}

// Where long double is wider than double, the first two values show a loss on the way through
// double: 1e-4000 would become 0, and -1.1 would lose its low bits.
long double RandomExtended(std::mt19937 &Rng)
{
    switch (Pick(Rng, 0, 3)) {
    case 0:
        return 1e-4000L;
    case 1:
        return -1.1L;
    default:
        return static_cast<long double>(RandomDouble(Rng));
    }
}

// Widths within the reader's bounds, 0.001 .. 360 degrees.
double RandomWidth(std::mt19937 &Rng)
{
    static const double widths[] = {0.001, 0.5, 1, 7.5, 10, 45, 90, 180, 360};
    if (Pick(Rng, 0, 1) == 0)
        return widths[Pick(Rng, 0, std::size(widths) - 1)];
    return std::uniform_real_distribution<double>(0.001, 360)(Rng);
}

// A direction the readers accept: none (-999), either end, or one between.
double RandomDirection(std::mt19937 &Rng)
{
    static const double edges[] = {-999, 0, 360};
    if (Pick(Rng, 0, 1) == 0)
        return edges[Pick(Rng, 0, std::size(edges) - 1)];
    return std::uniform_real_distribution<double>(0, 360)(Rng);
}

// A half-width the readers accept: a marker for none (-999, -1), either end,
// or one between.
double RandomHalfWidth(std::mt19937 &Rng)
{
    static const double edges[] = {-999, -1, 0, 720};
    if (Pick(Rng, 0, 1) == 0)
        return edges[Pick(Rng, 0, std::size(edges) - 1)];
    return std::uniform_real_distribution<double>(0, 720)(Rng);
}

// The caller chooses the label, so that round 1 can go through all the test strings in turn. The
// confidence limits and R are arbitrary doubles here, unlike the chart's own fields of kinds
// HalfWidth and Length.
TTestSubStats RandomSubStats(std::mt19937 &Rng, const TTestString &Label)
{
    TTestSubStats s;
    s.MeanAngle = RandomDirection(Rng);
    s.ConfInt95 = RandomDouble(Rng);
    s.ConfInt99 = RandomDouble(Rng);
    s.R = RandomDouble(Rng);
    s.Label = Label;
    s.WeightedRScaled = RandomExtended(Rng);
    s.WeightedR = RandomExtended(Rng);
    s.WeightedMeanAngle = RandomExtended(Rng);
    s.KappaTooSmall = Pick(Rng, 0, 1) != 0;
    s.EllipseX = RandomDouble(Rng);
    s.EllipseY = RandomDouble(Rng);
    return s;
}

// Round 0 gives the least or empty value of each kind, round 1 the greatest or a very long one,
// and later rounds random ones. Only the members that belong to the field's kind are set, and
// EncodeModel and ExpectedDump read just those.
TFieldValue MakeValue(const TFieldSpec &Field, int Round, std::mt19937 &Rng)
{
    TFieldValue v;
    const bool least = Round == 0;
    const bool most = Round == 1;
    switch (Field.Kind) {
    case K::Int:
    case K::Byte:
        v.Int = least ? Field.Low : most ? Field.High : RandomIn(Rng, Field.Low, Field.High);
        break;
    case K::Double:
        // Minus infinity in round 0, plus infinity in round 1.
        v.Double = least ? EdgeDoubles().front() : most ? EdgeDoubles()[1] : RandomDouble(Rng);
        break;
    case K::String:
        v.Text = least ? TestStrings()[0] : most ? TestStrings()[1] : RandomString(Rng);
        break;
    case K::Strings: {
        const int n = least ? 0 : most ? HugeList : static_cast<int>(Pick(Rng, 0, 4));
        // In round 1 the index runs through the seven test strings again and again, so the 300
        // entries contain every one of them.
        for (int i = 0; i < n; ++i)
            v.List.push_back(most ? TestStrings()[static_cast<std::size_t>(i) % TestStrings().size()]
                                  : RandomString(Rng));
        break;
    }
    case K::Font:
        v.Text = least ? TestStrings()[0] : most ? TestStrings()[1] : RandomString(Rng);
        v.FontSize = static_cast<std::int32_t>(least ? IntMin : most ? IntMax : RandomIn(Rng, IntMin, IntMax));
        v.FontStyle = static_cast<std::uint8_t>(least ? 0 : most ? 15 : Pick(Rng, 0, 15));
        break;
    case K::Doubles: {
        const std::size_t n = least ? 0 : most ? HugeDoubles : static_cast<std::size_t>(Pick(Rng, 0, 12));
        // Rounds 0 and 1 fix only the count; the values themselves are random in any round.
        for (std::size_t i = 0; i < n; ++i)
            v.Doubles.push_back(RandomDouble(Rng));
        break;
    }
    case K::Ints: {
        const std::size_t n = least ? 0 : most ? HugeInts : static_cast<std::size_t>(Pick(Rng, 0, 25));
        for (std::size_t i = 0; i < n; ++i)
            v.Ints.push_back(static_cast<std::int32_t>(RandomIn(Rng, Field.Low, Field.High)));
        break;
    }
    case K::Width:
        v.Double = least ? 0.001 : most ? 360 : RandomWidth(Rng);
        break;
    case K::Direction:
        v.Double = least ? -999 : most ? 360 : RandomDirection(Rng);
        break;
    case K::Length:
        v.Double = least ? 0 : most ? 1 : std::uniform_real_distribution<double>(0, 1)(Rng);
        break;
    case K::HalfWidth:
        v.Double = least ? -999 : most ? 720 : RandomHalfWidth(Rng);
        break;
    case K::Table: {
        const std::size_t rows = least ? 0 : most ? 20 : static_cast<std::size_t>(Pick(Rng, 0, 3));
        // No rows means no columns either, matching the 0 that EncodeModel writes for an empty
        // table. Round 1 gives 20 rows of 5000, again 100000 doubles. The rows must be of equal
        // length, because the block holds a single column count.
        const std::size_t columns = rows == 0 ? 0 : most ? 5000 : static_cast<std::size_t>(Pick(Rng, 1, 6));
        v.Table.assign(rows, TDRVDynArrayDouble(columns));
        for (TDRVDynArrayDouble &row : v.Table)
            for (double &d : row)
                d = RandomDouble(Rng);
        break;
    }
    case K::SubStats: {
        const int n = least ? 0 : most ? 40 : static_cast<int>(Pick(Rng, 0, 3));
        for (int i = 0; i < n; ++i)
            v.SubStats.push_back(RandomSubStats(
                Rng, most ? TestStrings()[static_cast<std::size_t>(i) % TestStrings().size()] : RandomString(Rng)));
        // Set even when the list is empty, since from version 7 on the two values are written
        // after the items regardless of their number.
        v.GrandMeanAngle = least ? 0 : RandomDirection(Rng);
        v.GrandR = least ? 0 : RandomDouble(Rng);
        break;
    }
    }
    return v;
}

// Writes the low 32 bits, least significant byte first, whatever the host's byte order: 258
// becomes 02 01 00 00, and -1 becomes FF FF FF FF.
void PutInt(QByteArray &Out, std::int64_t Value)
{
    const auto u = static_cast<std::uint32_t>(Value);
    for (int i = 0; i < 4; ++i)
        Out.append(static_cast<char>((u >> (8 * i)) & 0xFF));
}

// Works on the bit pattern, so a NaN's payload and the sign of -0.0 reach the stream: 1.5 becomes
// six zero bytes, then F8 3F.
void PutDouble(QByteArray &Out, double Value)
{
    std::uint64_t u;
    std::memcpy(&u, &Value, sizeof u);
    for (int i = 0; i < 8; ++i)
        Out.append(static_cast<char>((u >> (8 * i)) & 0xFF));
}

// The count is of bytes, not characters: the accented sample text has 7 characters but is written
// with the length 12.
void PutString(QByteArray &Out, const TTestString &S)
{
    PutInt(Out, S.Bytes.size());
    Out.append(S.Bytes);
}

void PutExtended(QByteArray &Out, long double Value)
{
    const TExtendedBytes bytes = EncodeExtended(Value);
    Out.append(reinterpret_cast<const char *>(bytes.data()), static_cast<qsizetype>(bytes.size()));
}

// Each item grows with the version: four doubles and the label at first, three extended values and
// a flag byte from version 6, the ellipse from version 7. Two grand mean doubles follow the whole
// list from version 7 on, so an empty list takes 4 bytes before that and 20 after.
void PutSubStats(QByteArray &Out, const TFieldValue &V, int Version)
{
    PutInt(Out, static_cast<std::int64_t>(V.SubStats.size()));
    for (const TTestSubStats &s : V.SubStats) {
        for (const double d : {s.MeanAngle, s.ConfInt95, s.ConfInt99, s.R})
            PutDouble(Out, d);
        PutString(Out, s.Label);
        if (Version >= 6) {
            for (const long double e : {s.WeightedRScaled, s.WeightedR, s.WeightedMeanAngle})
                PutExtended(Out, e);
            Out.append(static_cast<char>(s.KappaTooSmall ? 1 : 0));
        }
        if (Version >= 7) {
            PutDouble(Out, s.EllipseX);
            PutDouble(Out, s.EllipseY);
        }
    }
    if (Version >= 7) {
        PutDouble(Out, V.GrandMeanAngle);
        PutDouble(Out, V.GrandR);
    }
}

// The counterpart of PutSubStats. The version limits of the two must be changed together, or the
// expected dump no longer matches the bytes written.
std::string ExpectedSubStats(const TFieldValue &V, int Version)
{
    std::vector<std::string> items;
    for (const TTestSubStats &s : V.SubStats) {
        const bool v6 = Version >= 6;
        const bool v7 = Version >= 7;
        // Fields the stream lacks are those of a new item.
        items.push_back(DumpSubStat(s.MeanAngle, s.ConfInt95, s.ConfInt99, s.R, s.Label.Read,
                                    v6 ? s.WeightedRScaled : 0, v6 ? s.WeightedR : 0, v6 ? s.WeightedMeanAngle : 0,
                                    v6 && s.KappaTooSmall, v7 ? s.EllipseX : 0, v7 ? s.EllipseY : 0));
    }
    // Before version 7 the grand mean keeps a new chart's.
    return DumpSubStatsList(items, Version >= 7 ? V.GrandMeanAngle : 0, Version >= 7 ? V.GrandR : 0);
}

// EncodeModel and ExpectedDump both ask here, so they agree on which fields a block holds.
// FreqTable, for example, is missing from any block written without data, and SubStats from blocks
// before version 3.
bool Present(const TFieldSpec &Field, int Version, bool WithData)
{
    return Field.MinVersion <= Version && (WithData || !Field.DataOnly);
}

std::vector<QString> ReadTexts(const std::vector<TTestString> &List)
{
    std::vector<QString> texts;
    for (const TTestString &s : List)
        texts.push_back(s.Read);
    return texts;
}

} // namespace

// Searches by name and returns the value itself, so a change through the reference changes the
// model. A name the class does not have throws std::invalid_argument; histogram fields may only be
// asked for after IsHistClass has said yes.
TFieldValue &TBlockModel::Value(const char *Name)
{
    for (std::size_t i = 0; i < Fields.size(); ++i)
        if (std::strcmp(Fields[i].Name, Name) == 0)
            return Values[i];
    throw std::invalid_argument(Name);
}

const TFieldValue &TBlockModel::Value(const char *Name) const
{
    // The cast is only there to share the search: the other overload alters nothing, and the
    // result is handed on as const.
    return const_cast<TBlockModel *>(this)->Value(Name);
}

// Appends the tables from base class to derived class, the order in which their blocks follow one
// another. A name that matches none of the tests gets the base and scatter fields.
std::vector<TFieldSpec> ChartFields(const QString &ClassName)
{
    std::vector<TFieldSpec> fields = BaseFields;
    if (IsHistClass(ClassName)) {
        fields.insert(fields.end(), HistBaseFields.begin(), HistBaseFields.end());
        fields.insert(fields.end(), HistFields.begin(), HistFields.end());
        if (ClassName == QLatin1String("TVexHistChart"))
            fields.insert(fields.end(), VexHistFields.begin(), VexHistFields.end());
        return fields;
    }
    fields.insert(fields.end(), ScatterFields.begin(), ScatterFields.end());
    if (ClassName == QLatin1String("TDRVUniformChart"))
        fields.insert(fields.end(), UniformFields.begin(), UniformFields.end());
    else if (ClassName == QLatin1String("TVexScatterChart"))
        fields.insert(fields.end(), VexScatterFields.begin(), VexScatterFields.end());
    return fields;
}

// Values are drawn in field order, one for each field. The result therefore depends on the state
// of Rng on entry, and a field added in the middle shifts the random values of those after it.
TBlockModel MakeModel(const QString &ClassName, int Round, std::mt19937 &Rng)
{
    TBlockModel model{ClassName, ChartFields(ClassName), {}};
    for (const TFieldSpec &field : model.Fields)
        model.Values.push_back(MakeValue(field, Round, Rng));
    return model;
}

// Writes the fields one after another, with no names or markers between them, so a single field
// too many or too few displaces all that follows.
QByteArray EncodeModel(const TBlockModel &Model, int Version, bool WithData)
{
    QByteArray out;
    for (std::size_t i = 0; i < Model.Fields.size(); ++i) {
        const TFieldSpec &field = Model.Fields[i];
        const TFieldValue &v = Model.Values[i];
        if (!Present(field, Version, WithData))
            continue;
        switch (field.Kind) {
        case K::Int:
            PutInt(out, v.Int);
            break;
        case K::Byte:
            out.append(static_cast<char>(v.Int & 0xFF));
            break;
        case K::Double:
            PutDouble(out, v.Double);
            break;
        case K::String:
            PutString(out, v.Text);
            break;
        case K::Strings:
            PutInt(out, static_cast<std::int64_t>(v.List.size()));
            for (const TTestString &s : v.List)
                PutString(out, s);
            break;
        case K::Font:
            PutString(out, v.Text);
            PutInt(out, v.FontSize);
            out.append(static_cast<char>(v.FontStyle));
            break;
        case K::Doubles:
            PutInt(out, static_cast<std::int64_t>(v.Doubles.size()));
            for (const double d : v.Doubles)
                PutDouble(out, d);
            break;
        case K::Ints:
            PutInt(out, static_cast<std::int64_t>(v.Ints.size()));
            for (const std::int32_t n : v.Ints)
                PutInt(out, n);
            break;
        case K::Width:
        case K::Direction:
        case K::Length:
        case K::HalfWidth:
            PutDouble(out, v.Double);
            break;
        case K::Table:
            PutInt(out, static_cast<std::int64_t>(v.Table.size()));
            // The row and column counts come first, then the cells row by row. The count of the
            // first row stands for all of them.
            PutInt(out, v.Table.empty() ? 0 : static_cast<std::int64_t>(v.Table.front().size()));
            for (const TDRVDynArrayDouble &row : v.Table)
                for (const double d : row)
                    PutDouble(out, d);
            break;
        case K::SubStats:
            PutSubStats(out, v, Version);
            break;
        }
    }
    return out;
}

// Builds the dump from the values as drawn, using each text's expected reading rather than its
// bytes. Fields the block lacks are taken from Defaults. What a histogram changes after reading is
// not included; ApplyHistReading adds it.
TChartDump ExpectedDump(const TBlockModel &Model, int Version, bool WithData, const TChartDump &Defaults)
{
    TChartDump dump;
    for (std::size_t i = 0; i < Model.Fields.size(); ++i) {
        const TFieldSpec &field = Model.Fields[i];
        const TFieldValue &v = Model.Values[i];
        std::string &entry = dump[field.Name];
        if (!Present(field, Version, WithData)) {
            const auto it = Defaults.find(field.Name);
            // A field missing from Defaults leaves a readable marker in its entry instead of an
            // exception.
            entry = it == Defaults.end() ? "(no default)" : it->second;
            continue;
        }
        switch (field.Kind) {
        case K::Int:
        case K::Byte:
            entry = DumpInt(v.Int);
            break;
        case K::Double:
            entry = DumpDouble(v.Double);
            break;
        case K::String:
            entry = DumpString(v.Text.Read);
            break;
        case K::Strings: {
            QStringList list;
            for (const QString &s : ReadTexts(v.List))
                list.append(s);
            entry = DumpStrings(list);
            break;
        }
        case K::Font: {
            TDRVFont font;
            font.Name = v.Text.Read;
            font.Size = v.FontSize;
            font.Style = v.FontStyle;
            entry = DumpFont(font);
            break;
        }
        case K::Doubles:
            entry = DumpDoubles(v.Doubles);
            break;
        case K::Ints:
            entry = DumpInts(v.Ints);
            break;
        case K::Width:
        case K::Direction:
        case K::Length:
        case K::HalfWidth:
            entry = DumpDouble(v.Double);
            break;
        case K::Table:
            entry = DumpTable(v.Table);
            break;
        case K::SubStats:
            entry = ExpectedSubStats(v, Version);
            break;
        }
    }
    return dump;
}

// One text marked as not canonical, in a field, a list or a label, is enough for false. Round 1
// models are never canonical, as their long string lists include the entries with a zero byte.
bool IsCanonical(const TBlockModel &Model)
{
    for (const TFieldValue &v : Model.Values) {
        if (!v.Text.Canonical)
            return false;
        for (const TTestString &s : v.List)
            if (!s.Canonical)
                return false;
        for (const TTestSubStats &s : v.SubStats)
            if (!s.Label.Canonical)
                return false;
    }
    return true;
}

bool IsHistClass(const QString &ClassName)
{
    return ClassName == QLatin1String("TDRVHistChart") || ClassName == QLatin1String("TVexHistChart");
}

// Alters the model itself, so that the bytes and the expected dump start from the same values.
// Other chart classes have neither field and are left alone.
void FitModelToVersion(TBlockModel &Model, int Version)
{
    if (!IsHistClass(Model.ClassName))
        return;
    // Stored 0..4 before version 7 (the adjustment takes 3 and 4 to 4 and 5).
    std::int64_t &minor = Model.Value("MinorDivisions").Int;
    // The value 5 can only be stored from version 7 on, so a drawn 5 becomes 4. Before version 4
    // the field is not written, and the change has no effect on the bytes.
    if (Version < 7 && minor > 4)
        minor = 4;
    std::int64_t &legacy = Model.Value("LegacySymbolSize").Int;
    // Before version 4 this value becomes SymbolSize and ArrowSize, whose range is 0 to 10000; -7
    // becomes 0 and 20000 becomes 10000. Later versions keep the full 32-bit range.
    if (Version < 4 && (legacy < 0 || legacy > 10000))
        legacy = legacy < 0 ? 0 : 10000;
}

namespace {

// Reads back a number that DumpInt wrote. A missing entry, or one that is no number such as the
// marker for a missing default, throws.
std::int64_t DumpedInt(const TChartDump &Dump, const char *Name)
{
    return std::stoll(Dump.at(Name));
}

// Skips the two characters in front and takes the hexadecimal digits as the bit pattern, so the
// value comes back exactly.
double DumpedDouble(const TChartDump &Dump, const char *Name)
{
    const std::uint64_t bits = std::stoull(Dump.at(Name).substr(2), nullptr, 16);
    return Bits(bits);
}

} // namespace

// Changes the dump in place, and works mostly from the dump's entries rather than the model's, so
// that defaults of absent fields count as well. It must run once only: a second pass would raise
// MinorDivisions and square YMax again.
void ApplyHistReading(TChartDump &Dump, const TBlockModel &Model, int Version)
{
    if (!IsHistClass(Model.ClassName))
        return;
    if (Version >= 4) {
        std::int64_t minor = DumpedInt(Dump, "MinorDivisions");
        // In versions 4 to 6 a stored 3 becomes 4 and 4 becomes 5, while 0 to 2 keep their
        // meaning.
        if (Version < 7 && minor > 2)
            ++minor;
        Dump["MinorDivisions"] = DumpInt(minor);
        // Replaces whatever the block held for ShowCross: the cross is off for the value 5 and on
        // for the others. In version 6 a stored 4 thus turns it off.
        Dump["ShowCross"] = DumpInt(minor != 5);
    } else {
        // Labels, divisions and the legacy fields are in every version's block.
        const bool linear = DumpedInt(Dump, "HistType") <= 1;
        // The labels are taken from the model because the dump holds the list only as one
        // formatted string.
        QStringList labels;
        for (const TTestString &s : Model.Value("XLabels").List)
            labels.append(s.Read);
        // Applies to circular types only, and only if there is something to cut: 6 labels become
        // the first 4 with 4 divisions, while a list of exactly 4 leaves XDivisions as it was.
        if (DumpedInt(Dump, "LegacyQuadrantLabels") != 0 && labels.size() > 4 && !linear) {
            Dump["XDivisions"] = DumpInt(4);
            Dump["XLabels"] = DumpStrings(labels.mid(0, 4));
        }
        // Neither size is in a block before version 4, so these lines replace the defaults that
        // ExpectedDump put there.
        Dump["SymbolSize"] = Dump.at("LegacySymbolSize");
        Dump["ArrowSize"] = Dump.at("LegacySymbolSize");
    }
    // With a fixed scale and CircHistOpt 1 the maximum is squared, so 3 becomes 9. Both conditions
    // are read from the dump, since before version 2 YAutoScale is a default; a YMax that came
    // from the defaults is squared too.
    if (DumpedInt(Dump, "YAutoScale") == 0 && DumpedInt(Dump, "CircHistOpt") == 1) {
        const double y = DumpedDouble(Dump, "YMax");
        Dump["YMax"] = DumpDouble(y * y);
    }
}

// Expects a dump that ApplyHistReading has already treated. The rule for ShowCross from version 4
// on is applied whatever version the dump came from, because ApplyHistReading leaves ShowCross
// alone for older blocks.
TChartDump ReloadedDump(const TChartDump &Read)
{
    TChartDump dump = Read;
    const auto opt = Read.find("CircHistOpt");
    // Only histogram classes have this field, so other charts should read back unchanged.
    if (opt == Read.end())
        return dump;
    // A manual area rose saves the maximum the user gave, so reading again
    // squares it to the same value.
    dump["ShowCross"] = DumpInt(DumpedInt(Read, "MinorDivisions") != 5);
    return dump;
}

/*
 * Checks how charts are stored and read back, working on memory buffers. The main path draws field
 * values with MakeModel, turns them into bytes with EncodeModel, loads these into a chart and
 * compares its dump with the one predicted from the model. Saved and Loaded handle a bare block,
 * while SavedGraph, Prefixed and ReadGraph handle a block with its class name in front. The
 * helpers do not find the format version in the bytes, so a caller passes the one they were
 * encoded for. Other tests damage blocks and watch the memory that reading takes, or compare with
 * bytes computed outside the program.
 */
#include "AllocationWatch.h"
#include "ChartBlockModel.h"
#include "ChartStateDump.h"

#include "base/VexExceptions.h"
#include "blocks/ChartClassTable.h"
#include "chart/ChartBlockStreams.h"
#include "scatter/DRVScatterChart.h"
#include "scatter/DRVUniformChart.h"
#include "scatter/VexScatterChart.h"
#include "storage/StreamRoutines.h"

#include <QBuffer>
#include <QFile>

#include <gtest/gtest.h>

#include <random>
#include <set>

namespace {

// The block alone, without class name or version: whoever loads the result has to supply both, and
// the same WithData.
QByteArray Saved(const TDRVBaseChart &Chart, bool WithData)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    Chart.SaveToStream(buffer, WithData);
    return buffer.data();
}

// Unlike Saved, this puts the class name before the block, so ReadGraph can choose the class from
// the bytes.
QByteArray SavedGraph(const TDRVBaseChart &Chart)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    WriteSavedGraph(buffer, Chart);
    return buffer.data();
}

// Reads Bytes into a new chart of ClassName; the whole block must be taken.
std::unique_ptr<TDRVBaseChart> Loaded(const QString &ClassName, const QByteArray &Bytes, int Version, bool WithData)
{
    // ClassName must be one from the class table, because an unknown name gives a null pointer and
    // the chart is used without a check.
    std::unique_ptr<TDRVBaseChart> chart = CreateChartOfClass(ClassName);
    // QBuffer works on a byte array it does not own and takes a non-const pointer, hence a local
    // copy that outlives the buffer.
    QByteArray data = Bytes;
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    chart->LoadFromStream(buffer, static_cast<std::uint16_t>(Version), WithData);
    // A non-fatal check, so the chart is still returned and the caller's dump comparison can show
    // which fields went wrong. Errors the reader throws pass through to the caller.
    EXPECT_TRUE(buffer.atEnd()) << "the reader left " << buffer.bytesAvailable() << " bytes";
    return chart;
}

// Reads a class name and its block. It does not check that the bytes are used up, so tests that
// need this go through Loaded.
std::unique_ptr<TDRVBaseChart> ReadGraph(const QByteArray &Bytes, int Version = ChartBlockVersion)
{
    QByteArray data = Bytes;
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    return ReadSavedGraph(buffer, static_cast<std::uint16_t>(Version));
}

// The state of a newly constructed chart, which is what fields absent from an older or dataless
// block must still show after reading.
TChartDump DefaultsOf(const QString &ClassName)
{
    return DumpChart(*CreateChartOfClass(ClassName));
}

// Taken from the class table in its order, so a class added there enters every test that loops
// over these names.
std::vector<QString> ClassNames()
{
    std::vector<QString> names;
    for (const TChartClassEntry &entry : ChartClassTable())
        names.push_back(QString::fromLatin1(entry.ClassName));
    return names;
}

// Builds the layout of SavedGraph from a name and block chosen separately, which allows names no
// chart has and blocks made by the encoder. The name is written as a stream string, its length
// before its characters.
QByteArray Prefixed(const QString &ClassName, const QByteArray &Block)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    WriteStreamStr(buffer, ClassName);
    return buffer.data() + Block;
}

// The model with every long text made short, for the tests that read a
// block once per byte.
TBlockModel WithShortTexts(TBlockModel Model)
{
    // Bytes and Read are replaced together, since the expected dump uses one and the encoder the
    // other. A text of exactly 64 bytes stays as it is.
    auto shorten = [](TTestString &s) {
        if (s.Bytes.size() > 64)
            s = {QByteArray("Short"), QStringLiteral("Short")};
    };
    for (TFieldValue &v : Model.Values) {
        shorten(v.Text);
        for (TTestString &s : v.List)
            shorten(s);
    }
    return Model;
}

// ---------------------------------------------------------------- registry

TEST(ChartClassTable, MakesEveryStoredClassAndNamesItBack)
{
    // Compared as a list, so the order and number of the table's entries count as well as the
    // names.
    const std::vector<QString> expected = {QStringLiteral("TDRVHistChart"),    QStringLiteral("TVexHistChart"),
                                           QStringLiteral("TDRVScatterChart"), QStringLiteral("TDRVScatter2Plot"),
                                           QStringLiteral("TDRVUniformChart"), QStringLiteral("TVexScatterChart")};
    EXPECT_EQ(ClassNames(), expected);
    for (const QString &name : expected) {
        SCOPED_TRACE(name.toStdString());
        const auto chart = CreateChartOfClass(name);
        ASSERT_TRUE(chart);
        EXPECT_EQ(ChartClassName(*chart), name);
        EXPECT_FALSE(chart->DrawEnabled());
    }
}

// The lookup has to match the whole name exactly: an empty name, the base class, another letter
// case, a trailing space and an extra letter must each fail.
TEST(ChartClassTable, UnknownClassNameIsCorruptNotNil)
{
    for (const char *name : {"", "TDRVBaseChart", "tdrvscatterchart", "TDRVScatterChart ", "TDRVHistChartX"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(CreateChartOfClass(QString::fromLatin1(name)));
        // The block behind the name is a valid scatter block, so the name is the only reason left
        // for refusing the graph.
        const QByteArray bytes = Prefixed(QString::fromLatin1(name), Saved(TDRVScatterChart(), true));
        EXPECT_THROW(ReadGraph(bytes), EVexDataCorrupt);
    }
}

// ---------------------------------------------------------------- round trips

TEST(ChartBlocks, DumpListsExactlyTheStoredFields)
{
    // Comparing the two sets finds a stored field missing from the dump and a dumped one missing
    // from the field table. Without this, the dump comparisons below could pass while a field went
    // unchecked. The insertion result also shows a name listed twice for one class.
    for (const QString &name : ClassNames()) {
        SCOPED_TRACE(name.toStdString());
        std::set<std::string> stored;
        for (const TFieldSpec &field : ChartFields(name))
            EXPECT_TRUE(stored.insert(field.Name).second) << field.Name;
        std::set<std::string> dumped;
        for (const auto &entry : DefaultsOf(name))
            dumped.insert(entry.first);
        EXPECT_EQ(stored, dumped);
    }
}

// Blocks of every class, every version a reader may meet and both data
// modes, with edge and random values in every field: the reader takes
// exactly the fields of its version (the others keep their construction
// values), runs the histogram's reading steps and consumes the whole block;
// what it read written again and read back is the same state (an area rose
// with a manual maximum is not squared a second time), and the writer gives
// the encoder's bytes.
TEST(ChartBlocks, EveryVersionReadsItsFieldsAndRoundTrips)
{
    // A fixed seed makes each run draw the same values, so a failure named by the trace can be
    // repeated.
    std::mt19937 rng(20261217);
    constexpr int Rounds = 6;
    for (const QString &name : ClassNames()) {
        const TChartDump defaults = DefaultsOf(name);
        for (int version = 0; version <= ChartBlockVersion; ++version) {
            for (const bool withData : {true, false}) {
                for (int round = 0; round < Rounds; ++round) {
                    SCOPED_TRACE(name.toStdString() + " version " + std::to_string(version)
                                 + (withData ? " with data" : " without data") + " round " + std::to_string(round));
                    TBlockModel model = MakeModel(name, round, rng);
                    // Must come before encoding and before the expected dump, as both are made
                    // from the adjusted model.
                    FitModelToVersion(model, version);
                    const auto chart = Loaded(name, EncodeModel(model, version, withData), version, withData);
                    const TChartDump read = DumpChart(*chart);
                    // Two steps in this order: first the values as the stream holds them, with
                    // defaults for absent fields, then the changes a histogram makes to them once
                    // its fields are read.
                    TChartDump expected = ExpectedDump(model, version, withData, defaults);
                    ApplyHistReading(expected, model, version);
                    ASSERT_TRUE(expected == read) << DumpDifferences(expected, read);

                    // Saving uses the current format whatever version was read, which is why the
                    // second load below passes ChartBlockVersion and not version.
                    const QByteArray written = Saved(*chart, withData);
                    // The bytes can be compared only if the block was already in the current
                    // version, its texts are ones the writer would produce, and another reading
                    // would leave the state unchanged. Other cases are still covered by the
                    // comparison of dumps below.
                    if (version == ChartBlockVersion && IsCanonical(model) && ReloadedDump(read) == read) {
                        // A histogram's cross follows its minor divisions.
                        TBlockModel asRead = model;
                        // The model's own ShowCross may disagree with what reading made of it:
                        // MinorDivisions 5 gives 0, any other value gives 1.
                        if (IsHistClass(name))
                            asRead.Value("ShowCross").Int = asRead.Value("MinorDivisions").Int != 5;
                        EXPECT_EQ(written, EncodeModel(asRead, version, withData));
                    }
                    const TChartDump again = DumpChart(*Loaded(name, written, ChartBlockVersion, withData));
                    const TChartDump reloaded = ReloadedDump(read);
                    ASSERT_TRUE(reloaded == again) << DumpDifferences(reloaded, again);
                }
            }
        }
    }
}

// The class is not told to the reader here but found from the name in the bytes. The first dump
// passes through ReloadedDump because the second chart has gone through the reading steps once
// more than the first.
TEST(ChartBlocks, SavedGraphRoundTripsThroughItsClassName)
{
    std::mt19937 rng(7);
    for (const QString &name : ClassNames()) {
        SCOPED_TRACE(name.toStdString());
        const auto chart = Loaded(name, EncodeModel(MakeModel(name, 2, rng), 7, true), 7, true);
        const auto back = ReadGraph(SavedGraph(*chart));
        EXPECT_EQ(ChartClassName(*back), name);
        const TChartDump before = ReloadedDump(DumpChart(*chart));
        const TChartDump after = DumpChart(*back);
        EXPECT_TRUE(before == after) << DumpDifferences(before, after);
    }
}

// Items 20 to 27 of the base block came with version 4 and later: a version-3
// block leaves decimals, rotations, log flags, symbols and the statistics pen
// as constructed, and still reads what version 3 has.
TEST(ChartBlocks, Version3KeepsConstructionDefaultsOfLaterItems)
{
    // NumGroups is the control: version 3 has it, so it must arrive as 4. The other values set
    // here belong to later versions, so the encoder leaves them out and none of them may show up
    // in the chart.
    std::mt19937 rng(3);
    TBlockModel model = MakeModel(QStringLiteral("TDRVScatterChart"), 2, rng);
    model.Value("NumGroups").Int = 4;
    model.Value("XDecimals").Int = 3;
    model.Value("XLabelRotation").Int = 45;
    model.Value("LogX").Int = 1;
    model.Value("SymbolSize").Int = 9;
    model.Value("StatsPenWidth").Int = 5;
    model.Value("DegreeSign").Int = 1;
    const auto chart = Loaded(model.ClassName, EncodeModel(model, 3, true), 3, true);
    const TDRVScatterChart fresh;
    EXPECT_EQ(chart->NumGroups(), 4);
    EXPECT_EQ(chart->XDecimals(), fresh.XDecimals());
    EXPECT_EQ(chart->YDecimals(), fresh.YDecimals());
    EXPECT_EQ(chart->XLabelRotation(), fresh.XLabelRotation());
    EXPECT_EQ(chart->LogX(), fresh.LogX());
    EXPECT_EQ(chart->SeriesSymbols(), fresh.SeriesSymbols());
    // Checked against a plain 2 and not against the fresh chart, so a changed construction default
    // is noticed here too.
    EXPECT_EQ(chart->SymbolSize(), 2);
    EXPECT_EQ(chart->StatsPenStyle(), fresh.StatsPenStyle());
    EXPECT_EQ(chart->StatsPenWidth(), fresh.StatsPenWidth());
    EXPECT_EQ(chart->InaccurateStatsColor(), fresh.InaccurateStatsColor());
    EXPECT_FALSE(chart->DegreeSign());
}

// One model is encoded on both sides of the boundary. At version 2 the block lacks the two fields
// and the chart keeps 0 for both; at version 3 they arrive as 365 and 4.
TEST(ChartBlocks, VexScatterBeforeVersion3KeepsItsAxisFields)
{
    std::mt19937 rng(5);
    TBlockModel model = MakeModel(QStringLiteral("TVexScatterChart"), 2, rng);
    model.Value("XCycle").Int = 365;
    model.Value("XVarType").Int = 4;
    for (const int version : {2, 3}) {
        SCOPED_TRACE(version);
        const auto chart = Loaded(model.ClassName, EncodeModel(model, version, true), version, true);
        // A cast to a reference throws if the table made a chart of another class, so the test
        // fails instead of going on with a wrong object.
        const auto &vex = dynamic_cast<const TVexScatterChart &>(*chart);
        EXPECT_EQ(vex.XCycle(), version >= 3 ? 365 : 0);
        EXPECT_EQ(vex.XVarType(), version >= 3 ? 4 : 0);
    }
}

// The sample of a distribution chart is written also without data, and the
// stored points are not computed again from it.
TEST(ChartBlocks, UniformChartKeepsSampleWithoutDataAndItsStoredPoints)
{
    // With the sample 90, 10, 300 stored but no data, YData must come back empty: points computed
    // from the sample on loading would show up here. With data, the points and group indexes must
    // equal those of the chart that was saved.
    TDRVUniformChart chart;
    chart.SetQuantileKind(TDRVUniformChart::UniformKind);
    chart.SetData({}, {90, 10, 300}, {}, {0, 1, 0}, nullptr, 3, 2);
    chart.SetExtendedAxes(true);
    const TDRVDynArrayDouble plotted = chart.YData();
    const auto back = Loaded(QStringLiteral("TDRVUniformChart"), Saved(chart, false), 7, false);
    const auto &uniform = dynamic_cast<const TDRVUniformChart &>(*back);
    EXPECT_EQ(uniform.SampleValues(), (TDRVDynArrayDouble{90, 10, 300}));
    EXPECT_TRUE(uniform.YData().empty());
    EXPECT_TRUE(uniform.ExtendedAxes());
    const auto withData = Loaded(QStringLiteral("TDRVUniformChart"), Saved(chart, true), 7, true);
    EXPECT_EQ(withData->YData(), plotted);
    EXPECT_EQ(withData->GroupIndex(), chart.GroupIndex());
}

// Both classes read the same block and must write equal bytes, so only the name in front tells
// them apart. In the saved graph it follows a four-byte length, hence the 16 characters taken from
// offset 4.
TEST(ChartBlocks, Scatter2PlotWritesExactlyTheScatterBlock)
{
    std::mt19937 rng(11);
    const TBlockModel model = MakeModel(QStringLiteral("TDRVScatterChart"), 2, rng);
    const QByteArray block = EncodeModel(model, 7, true);
    const auto scatter = Loaded(QStringLiteral("TDRVScatterChart"), block, 7, true);
    const auto plot = Loaded(QStringLiteral("TDRVScatter2Plot"), block, 7, true);
    EXPECT_EQ(Saved(*scatter, true), Saved(*plot, true));
    EXPECT_EQ(SavedGraph(*plot).mid(4, 16), QByteArray("TDRVScatter2Plot"));
}

// ---------------------------------------------------------------- corrupt blocks

// Every field with a narrower range than its type: one value past each end.
TEST(ChartBlocks, ValuesOutOfRangeAreCorrupt)
{
    std::mt19937 rng(13);
    for (const QString &name : ClassNames()) {
        const TBlockModel valid = MakeModel(name, 2, rng);
        for (std::size_t i = 0; i < valid.Fields.size(); ++i) {
            const TFieldSpec &field = valid.Fields[i];
            const bool isInt = field.Kind == TFieldKind::Int || field.Kind == TFieldKind::Ints;
            // The bounds of the stored type, so that values the field cannot even encode are left
            // out. A Byte field accepting 0 to 1 is tried with 2 but not with -1. The 64-bit
            // arithmetic lets Low - 1 and High + 1 pass the 32-bit limits without overflow.
            const std::int64_t typeLow = isInt ? std::numeric_limits<std::int32_t>::min() : 0;
            const std::int64_t typeHigh = isInt ? std::numeric_limits<std::int32_t>::max() : 255;
            if (field.Kind != TFieldKind::Int && field.Kind != TFieldKind::Byte && field.Kind != TFieldKind::Ints)
                continue;
            for (const std::int64_t bad : {field.Low - 1, field.High + 1}) {
                if (bad < typeLow || bad > typeHigh)
                    continue;
                SCOPED_TRACE(name.toStdString() + " " + field.Name + " = " + std::to_string(bad));
                TBlockModel model = valid;
                // The bad item comes second, behind a valid one, so a reader checking only the
                // first item would be caught.
                if (field.Kind == TFieldKind::Ints)
                    model.Values[i].Ints = {static_cast<std::int32_t>(field.Low), static_cast<std::int32_t>(bad)};
                else
                    model.Values[i].Int = bad;
                // Written for version 7 with data so that fields which depend on either are
                // present in the block.
                EXPECT_THROW(Loaded(name, EncodeModel(model, 7, true), 7, true), EVexDataCorrupt);
            }
        }
    }
}

// Short texts matter here because the graph is read once for each of its bytes, so the work grows
// with the square of its size.
TEST(ChartBlocks, StreamCutAtEveryByteRaisesReadError)
{
    std::mt19937 rng(17);
    for (const QString &name : ClassNames()) {
        SCOPED_TRACE(name.toStdString());
        TBlockModel model = WithShortTexts(MakeModel(name, 2, rng));
        // Set by hand so that an array, a text and a list are certain to have contents for a cut
        // to fall into.
        model.Value("XData").Doubles = {1, 2, 3};
        model.Value("Title").Text = {QByteArray("Wind"), QStringLiteral("Wind")};
        model.Value("XLabels").List = {{QByteArray("N"), QStringLiteral("N")}, {QByteArray("S"), QStringLiteral("S")}};
        const QByteArray whole = Prefixed(name, EncodeModel(model, 7, true));
        // Shows that the whole graph is readable, so that each refusal in the loop is due to the
        // cut.
        ASSERT_NO_THROW(ReadGraph(whole));
        for (qsizetype cut = 0; cut < whole.size(); ++cut) {
            // A new watch for each cut, started before the read, so that one result does not carry
            // over into the next.
            TAllocationWatch watch;
            try {
                ReadGraph(whole.left(cut));
                ADD_FAILURE() << "a graph cut at byte " << cut << " of " << whole.size() << " was read";
            } catch (const EStreamError &) {
            } catch (const EVexDataCorrupt &) {
                // A count that the rest of the stream cannot hold.
            }
            // The margin of 4096 bytes leaves room for allocations that do not depend on the
            // stream. An array sized from a count before checking what is left would go beyond it
            // if the count were large.
            EXPECT_LT(watch.Largest(), static_cast<std::size_t>(whole.size()) + 4096) << "cut at " << cut;
        }
    }
}

// The watch the two tests above and below rely on sees the block's arrays.
TEST(ChartBlocks, AllocationWatchSeesTheArraysRead)
{
    // Guards against a watch that sees nothing, with which the upper limits in the neighbouring
    // tests would always hold. Reading 5000 doubles needs 40000 bytes in one piece, so the largest
    // allocation must be at least that.
    std::mt19937 rng(23);
    TBlockModel model = WithShortTexts(MakeModel(QStringLiteral("TDRVScatterChart"), 2, rng));
    model.Value("XData").Doubles.assign(5000, 1.0);
    const QByteArray bytes = Prefixed(model.ClassName, EncodeModel(model, 7, true));
    TAllocationWatch watch;
    ReadGraph(bytes);
    EXPECT_GE(watch.Largest(), 5000u * sizeof(double));
}

// Any four bytes of a block overwritten with the largest or a negative count:
// the reader either reads a block or refuses it, never allocating more than
// the stream could hold.
TEST(ChartBlocks, OverwrittenCountsNeverAllocateHugely)
{
    std::mt19937 rng(19);
    for (const QString &name : ClassNames()) {
        SCOPED_TRACE(name.toStdString());
        TBlockModel model = WithShortTexts(MakeModel(name, 2, rng));
        model.Value("XData").Doubles = {1, 2, 3};
        model.Value("GroupNames").List = {{QByteArray("A"), QStringLiteral("A")}};
        const QByteArray whole = Prefixed(name, EncodeModel(model, 7, true));
        // As signed 32-bit counts these are 2147483647, -2147483648 and 268435455. The last is
        // positive and, times eight bytes for a double, gives 2147483640, which still fits in 32
        // bits, so a check that relies on overflow would miss it.
        for (const std::uint32_t pattern : {0x7FFFFFFFu, 0x80000000u, 0x0FFFFFFFu}) {
            // Goes through every offset, not just those of counts, so no knowledge of the layout
            // is needed and patterns also straddle neighbouring fields.
            for (qsizetype at = 0; at + 4 <= whole.size(); ++at) {
                QByteArray bytes = whole;
                // Lowest byte first, as the stream stores integers: 0x0FFFFFFF becomes FF FF FF
                // 0F.
                for (int k = 0; k < 4; ++k)
                    bytes[at + k] = static_cast<char>((pattern >> (8 * k)) & 0xFF);
                TAllocationWatch watch;
                // A successful read is no failure here, since the pattern may land in a field that
                // takes any value, such as a double. An exception that is not an EVexError escapes
                // and fails the test.
                try {
                    ReadGraph(bytes);
                } catch (const EVexError &) {
                }
                EXPECT_LT(watch.Largest(), static_cast<std::size_t>(whole.size()) + 4096)
                    << "pattern " << pattern << " at " << at;
            }
        }
    }
}

// ---------------------------------------------------------------- byte layout

// The bytes of tests/oracle/chart_block_layout.py (Python's struct.pack, field
// by field; its output is chart_block_layout.txt), copied here.
constexpr const char *PythonLayout[] = {
    "10000000545665785363617474657243686172740000000001000000000000000000D03F02000000000000000000F83F00000000000000C00200000000000000",
    "02000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000F83F00000000",
    "0000D03F000000000000000000000000000000C0000000000000D03F000000000000000003000000FFFFFFFF0500000000000000000000000000000000000000",
    "000000000400000057696E6400000000000000000000000000000000FFFFFF00FFFFFF00FFFFFF00FFFFFF000000FF0000000001010000000100000000000000",
    "00000000000000000000000000000000000000140000000000FF00FF000000FFFF0000FF00FF00C0C0C00000FF000000FFFF0000000000800000008080800000",
    "800000FFFFFF0080800000000080008000800000808000C0DCC000A6CAF000FFFBF000A0A0A40014000000000000000100000002000000030000000400000005",
    "00000006000000070000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000500000041",
    "7269616C060000000005000000417269616C060000000005000000417269616C180000000005000000417269616C100000000005000000417269616C08000000",
    "00000000030001010100010000000000000000010100000000000000000000000000000000000000000014000000000000000100000002000000030000000400",
    "000005000000060000000700000008000000090000000A0000000B00000000000000000000000000000000000000000000000000000000000000000000000200",
    "0000000000000000000000F83F000000000000D03FADDF8CC733F9EF470000000000000000000100000000000000000000000500070000000001006801000000",
    "000000",
};

// The other tests use an encoder written in this program's own language and types; this one
// compares with a layout produced by Python. The setters have to build the very chart that layout
// describes, so a change to either needs the other changed with it.
TEST(ChartBlocks, SavedGraphBytesMatchPythonStructLayout)
{
    TVexScatterChart chart;
    chart.SetData({1.5, -2}, {0.25}, {}, {0, 2}, nullptr, 2, 3);
    chart.SetTitle(QStringLiteral("Wind"));
    chart.SetXDivisions(5);
    chart.SetLegendPosition(3);
    chart.SetLineMode(5);
    chart.SetPointCount(7);
    chart.SetXVarType(1);
    chart.SetXCycle(360);
    QByteArray expected;
    for (const char *line : PythonLayout)
        expected += QByteArray::fromHex(line);
    // Compared as hexadecimal text so that a mismatch prints in the same form as the table above.
    EXPECT_EQ(SavedGraph(chart).toHex().toUpper(), expected.toHex().toUpper());
    // Reads the expected bytes, not those just written, so the reader is checked against the
    // outside layout independently of the writer.
    const TChartDump read = DumpChart(*ReadGraph(expected));
    const TChartDump built = DumpChart(chart);
    EXPECT_TRUE(read == built) << DumpDifferences(built, read);
}

// Keeps the copy in step with the script's output file: if either is changed alone, this fails.
// Each line is given a newline, the last one too, and text mode turns Windows line ends into plain
// ones before the comparison.
TEST(ChartBlocks, PythonLayoutFileIsTheOneCopiedHere)
{
    QFile file(QStringLiteral(VEX_TEST_ORACLE_DIR "/chart_block_layout.txt"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text));
    QByteArray copied;
    for (const char *line : PythonLayout)
        copied += QByteArray(line) + '\n';
    EXPECT_EQ(file.readAll(), copied);
}

} // namespace

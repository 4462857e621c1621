#include "DataSetTestSupport.h"

#include "variables/DataModelErrors.h"
#include "variables/VexCircular.h"
#include "variables/VexGroup.h"
#include "variables/VexLunar.h"

#include "base/VexExceptions.h"
#include "prefs/GlobalPrefs.h"
#include "settings/AppSettings.h"
#include "settings/DRVIniFile.h"

#include "ExternalTool.h"
#include "TempFolder.h"

#include <QBuffer>
#include <QFile>
#include <QtEndian>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

namespace {

void Load(TVex2Dat &Data, QByteArray Bytes)
{
    QBuffer buffer(&Bytes);
    buffer.open(QIODevice::ReadOnly);
    Data.LoadFromStream(buffer);
}

// One variable of each kind, three cases each ("" is a missing case).
struct KindRow
{
    TVexVarType Type;
    const char *Name;
    std::array<const char *, 3> Texts;
};

const KindRow EveryKind[] = {
    {vtAngles, "Dir", {"10.5", "", "359"}},
    {vtAxial, "Axis", {"20", "200", ""}},
    {vtCircProport, "Prop", {"0.25", "", "0.5"}},
    {vtCircPercent, "Pct", {"50", "75", ""}},
    {vtTime, "Hour", {"06:30:00", "", "23:59:59"}},
    {vtDayOfWeek, "Wday", {"Monday", "", "Sunday"}},
    {vtMonthOfYear, "Month", {"March", "December", ""}},
    {vtWeekOfYear, "Week", {"12", "", "53"}},
    {vtDayOfYear, "Yday", {"200", "1", ""}},
    {vtCompass, "Wind", {"NE", "", "SSW"}},
    {vtDate, "When", {"3/14/2024", "", "12/31/1999"}},
    {vtLinear, "Len", {"1.25", "", "-3"}},
    {vtLabel, "Note", {"Gr\u00fc\u00dfe", "\u5317", ""}},
    {vtSubgroup, "Site", {"North", "South", ""}},
    {vtLunar, "Moon", {"3/14/2024", "", "1/1/2000"}},
};

class DataSetStreamTest : public DataSetTest
{
protected:
    void FillEveryKind()
    {
        ds.SetTitle(QString::fromUtf8("Spuren \u2013 Nord"));
        for (const KindRow &row : EveryKind) {
            TVexVariable *v = ds.AddVariable(row.Type, QString::fromUtf8(row.Name), -1, -1);
            for (std::int32_t c = 1; c <= 3; ++c) {
                const QString text = QString::fromUtf8(row.Texts[size_t(c - 1)]);
                if (text.isEmpty())
                    v->SetMissing(c);
                else
                    v->SetAsString(c, text);
            }
        }
        Circular(1)->SetGroupWidth(30);
        Circular(1)->SetGroupingConfirmed(true);
        // Confirmed without a width: the stream keeps the width only.
        Circular(2)->SetGroupingConfirmed(true);
        dynamic_cast<TVexLunar *>(ds.GetVariable(15))->SetTimeZone(-300);
        ds.GetVariable(12)->SetDecimals(5);
        ds.GetVariable(12)->SetBlank(2);
        dynamic_cast<TVexFloat *>(ds.GetVariable(1))->SetPairedVariable(ds.GetVariable(12));
        ds.GetVariable(12)->SetFilterOp(foGreater);
        ds.SetSubgroupVariable(ds.GetVariable(14), dsNone);
    }

    TVexCircular *Circular(int Index) const { return dynamic_cast<TVexCircular *>(ds.GetVariable(Index)); }

    // A data set that a failed load must leave as it is.
    void FillBefore(TVex2Dat &Data)
    {
        Data.SetTitle("Before");
        auto *old = Data.AddVariable(vtLinear, "Old", -1, -1);
        old->SetAsFloat(1, 7);
    }

    void ExpectBefore(const TVex2Dat &Data)
    {
        EXPECT_EQ(Data.GetTitle(), "Before");
        ASSERT_EQ(Data.GetVariableCount(), 1);
        EXPECT_EQ(Data.GetVarName(1), "Old");
        EXPECT_EQ(Data.GetVariable(1)->GetAsFloat(1), 7);
    }
};

// The stream's own example: the length 1, the character T and the count 0.
TEST_F(DataSetStreamTest, EmptyDataSetWritesNineBytes)
{
    ds.SetTitle("T");
    EXPECT_EQ(Saved(ds), QByteArray("\x01\x00\x00\x00T\x00\x00\x00\x00", 9));
}

TEST_F(DataSetStreamTest, RoundTripRestoresEveryKindButNotPairsFiltersOrSubgrouping)
{
    FillEveryKind();
    TVex2Dat copy;
    copy.SetVariableServices(&services);
    Load(copy, Saved(ds));

    EXPECT_EQ(copy.GetTitle(), ds.GetTitle());
    ASSERT_EQ(copy.GetVariableCount(), 15);
    for (int i = 1; i <= 15; ++i) {
        SCOPED_TRACE(ds.GetVarName(i).toStdString());
        const TVexVariable *was = ds.GetVariable(i);
        const TVexVariable *now = copy.GetVariable(i);
        EXPECT_EQ(now->GetVarType(), was->GetVarType());
        EXPECT_EQ(now->GetName(), was->GetName());
        EXPECT_EQ(now->GetCount(), 3);
        EXPECT_EQ(now->GetCapacity(), was->GetCapacity());
        EXPECT_EQ(now->GetDecimals(), was->GetDecimals());
        EXPECT_EQ(now->GetOwner(), &copy);
        for (std::int32_t c = 1; c <= was->GetCapacity(); ++c) {
            EXPECT_EQ(now->IsMissing(c), was->IsMissing(c)) << c;
            EXPECT_EQ(now->IsBlank(c), was->IsBlank(c)) << c;
            EXPECT_EQ(now->GetFileText(c), was->GetFileText(c)) << c;
        }
        if (const auto *circular = dynamic_cast<const TVexCircular *>(now)) {
            const double width = dynamic_cast<const TVexCircular *>(was)->GetGroupWidth();
            EXPECT_EQ(circular->GetGroupWidth(), width);
            EXPECT_EQ(circular->GetGroupingConfirmed(), width != 0);
        }
        if (const auto *numeric = dynamic_cast<const TVexFloat *>(now)) {
            EXPECT_EQ(numeric->GetPairIndex(), 0);
        }
        EXPECT_EQ(now->GetFilterOp(), foNone);
    }
    EXPECT_EQ(Circular(1)->GetGroupWidth(), 30);
    EXPECT_FALSE(dynamic_cast<TVexCircular *>(copy.GetVariable(2))->GetGroupingConfirmed());
    EXPECT_EQ(dynamic_cast<TVexLunar *>(copy.GetVariable(15))->GetTimeZone(), -300);
    EXPECT_EQ(dynamic_cast<TVexGroup *>(copy.GetVariable(14))->Labels(), QStringList({"North", "South"}));
    EXPECT_EQ(copy.GetVariable(13)->GetAsString(2), QString::fromUtf8("\u5317"));
    EXPECT_EQ(copy.GetSubgrouping(), nullptr);
}

// How a case of the edge-value table is stored: through the data file's
// reader, as typed, as a raw double, or as missing or blank.
struct EdgeCell
{
    enum How { File, Typed, Raw, Missing, Blank } how;
    QString text = {};
    double raw = 0;
};

EdgeCell File(const QString &Token)
{
    return {EdgeCell::File, Token};
}
EdgeCell Typed(const QString &Text)
{
    return {EdgeCell::Typed, Text};
}
EdgeCell Raw(double Value)
{
    return {EdgeCell::Raw, {}, Value};
}
const EdgeCell MissingCell{EdgeCell::Missing};
const EdgeCell BlankCell{EdgeCell::Blank};

struct EdgeRow
{
    const char *name;
    TVexVarType type;
    QString varName;
    std::vector<EdgeCell> cells;
    QString title = QStringLiteral("Edges");
};

// Texts with what a label, a subgroup label or a name can hold once stored:
// tab, CR and LF become blanks and double quotes single ones on entry; the
// zero character, other controls, C1 controls, Windows-1252 letters whose
// bytes read as UTF-8, non-Latin scripts and characters beyond the BMP stay.
std::vector<EdgeCell> OddTexts()
{
    return {
        Typed(QStringLiteral("tab\there")),
        Typed(QStringLiteral("CR\rLF\nend")),
        Typed(QString::fromUtf16(u"zero\0inside", 11)),
        Typed(QStringLiteral("\"quoted\"")),
        Typed(QString::fromUtf8("ctrl \x01\x07\x1b\x7f")),
        Typed(QString::fromUtf16(u"C1 \u0081\u008d\u009d")),
        Typed(QString::fromUtf16(u"\u00c3\u00a9 reads as UTF-8")),
        Typed(QString::fromUtf16(u"\u5317\u4eac \u0395\u03bb\u03bb\u03ac\u03b4\u03b1 \U0001F600")),
        Typed(QStringLiteral(".")),
        MissingCell,
        BlankCell,
    };
}

// Every kind with the values at the ends of its range. Date serials are days
// since 1899-12-30, from Python: date(y, m, d).toordinal() - 693594.
std::vector<EdgeRow> EdgeRows()
{
    return {
        {"DayOfYear", vtDayOfYear, QStringLiteral("Yday"),
         {File("1"), File("200"), File("365"), File("366"), File("0"), MissingCell, BlankCell}},
        {"WeekOfYear", vtWeekOfYear, QStringLiteral("Week"),
         {File("0"), File("1"), File("52"), File("53"), MissingCell}},
        {"Angles", vtAngles, QStringLiteral("Dir"),
         {Raw(0), Raw(360), Raw(359.99999999999994), Raw(4.9406564584124654e-324), MissingCell, BlankCell}},
        {"Axial", vtAxial, QStringLiteral("Axis"), {Raw(0), Raw(180), Raw(360), BlankCell}},
        {"CircProportional", vtCircProport, QStringLiteral("Prop"),
         {Typed("0"), Typed("1"), Typed("0.999"), MissingCell}},
        {"CircPercentage", vtCircPercent, QStringLiteral("Pct"), {Typed("0"), Typed("100"), MissingCell}},
        // 360 x 86399.999 / 86400: a thousandth of a second before midnight.
        {"Time", vtTime, QStringLiteral("Hour"),
         {File("00:00:00"), File("23:59:59"), Raw(359.9999958333333), MissingCell, BlankCell}},
        {"DayOfWeek", vtDayOfWeek, QStringLiteral("Wday"), {Typed("Monday"), Typed("Sunday"), MissingCell}},
        {"MonthOfYear", vtMonthOfYear, QStringLiteral("Month"), {Typed("January"), Typed("December"), BlankCell}},
        {"Compass", vtCompass, QStringLiteral("Wind"), {Typed("N"), Typed("NNW"), Typed("S"), MissingCell}},
        {"Date", vtDate, QStringLiteral("When"),
         {File("0001-01-01"), File("0099-12-31"), File("0100-01-01"), File("9999-12-31"),
          // 0001-01-01 12:00 (before the epoch the fraction counts forwards)
          // and 9999-12-31 23:59:59.
          Raw(-693593.5), Raw(2958465 + 86399.0 / 86400), MissingCell, BlankCell}},
        {"Lunar", vtLunar, QStringLiteral("Moon"),
         {File("0001-01-01"), File("0099-12-31"), File("0100-01-01"), File("9999-12-31"), MissingCell}},
        {"Linear", vtLinear, QStringLiteral("Len"),
         {Raw(1.7976931348623157e308), Raw(-1.7976931348623157e308), Raw(4.9406564584124654e-324), Raw(-0.0),
          Raw(0.1), MissingCell, BlankCell}},
        {"Label", vtLabel, QStringLiteral("Note"), OddTexts()},
        {"Subgroup", vtSubgroup, QStringLiteral("Site"), OddTexts()},
        {"NameWithControls", vtLinear, QString::fromUtf16(u"a\0b\u0001c\u00ff", 6), {Raw(1)}},
        {"EmptyName", vtAngles, QString(), {Raw(1)}},
        {"TitleWithZero", vtLinear, QStringLiteral("Len"), {Raw(1)}, QString::fromUtf16(u"Title\0with zero", 15)},
    };
}

void PrintTo(const EdgeRow &Row, std::ostream *Out)
{
    *Out << Row.name;
}

class EdgeValueStreamTest : public DataSetStreamTest, public ::testing::WithParamInterface<EdgeRow>
{
};

// What a data set stores comes back from the stream unchanged, whatever the
// kind and however close to the ends of its range.
TEST_P(EdgeValueStreamTest, EveryStoredValueSurvivesTheStreamRoundTrip)
{
    const EdgeRow &row = GetParam();
    ds.SetTitle(row.title);
    TVexVariable *v = ds.AddVariable(row.type, QStringLiteral("x"), -1, -1);
    ASSERT_NE(v, nullptr);
    v->SetName(row.varName);
    std::int32_t i = 0;
    for (const EdgeCell &cell : row.cells) {
        ++i;
        switch (cell.how) {
        case EdgeCell::File:
            v->SetFileText(i, cell.text);
            break;
        case EdgeCell::Typed:
            v->SetAsString(i, cell.text);
            break;
        case EdgeCell::Raw:
            dynamic_cast<TVexFloat &>(*v).SetRawValue(i, cell.raw);
            break;
        case EdgeCell::Missing:
            v->SetMissing(i);
            break;
        case EdgeCell::Blank:
            // A blank case beyond the count is no case: make the case first.
            v->SetMissing(i);
            v->SetBlank(i);
            break;
        }
        ASSERT_EQ(v->GetCount(), i);
    }
    // The stream carries a grouping as its width (confirmed when not 0); the
    // undo items keep the flag itself beside the stream.
    if (auto *circular = dynamic_cast<TVexCircular *>(v))
        circular->SetGroupingConfirmed(circular->GetGroupWidth() != 0);

    TVex2Dat copy;
    copy.SetVariableServices(&services);
    ASSERT_NO_THROW(Load(copy, Saved(ds)));
    ExpectSameDataSetState(ds, copy);
}

INSTANTIATE_TEST_SUITE_P(, EdgeValueStreamTest, ::testing::ValuesIn(EdgeRows()),
                         [](const auto &row) { return std::string(row.param.name); });

// Dates of the years 1 to 99 are kept by the data file as by the stream: the
// writer writes what the reader stores, and a reload gives the same dates.
TEST_F(DataSetStreamTest, DatesOfTheFirstCenturyKeepTheirValueThroughTheDataFile)
{
    if (!GlobalPrefs())
        CreateGlobalPrefs();
    AppSettings()->WriteBool(SettingsNames::PreferencesSection, PrefNames::CreateBAKFiles, false);
    TVexVariable *when = ds.AddVariable(vtDate, QStringLiteral("When"), -1, -1);
    const char *tokens[] = {"0001-01-01", "0050-06-15", "0099-12-31", "2024-02-29"};
    for (std::int32_t i = 1; i <= 4; ++i)
        when->SetFileText(i, QString::fromLatin1(tokens[i - 1]));
    TTempFolder folder;
    const QString path = folder.filePath(QStringLiteral("early.vex"));
    ASSERT_TRUE(ds.WriteFile(path, 2));
    TVex2Dat again;
    again.SetVariableServices(&services);
    again.LoadFromFile(path);
    ASSERT_EQ(again.GetCaseCount(), 4);
    for (std::int32_t i = 1; i <= 4; ++i) {
        SCOPED_TRACE(tokens[i - 1]);
        EXPECT_EQ(again.GetVariable(1)->GetFileText(i), QString::fromLatin1(tokens[i - 1]));
        EXPECT_EQ(again.GetVariable(1)->GetAsDateTime(i), when->GetAsDateTime(i));
    }
    again.UnlockFile();
    ds.UnlockFile();
}

TEST_F(DataSetStreamTest, LoadReplacesVariablesAndTitleAndClearsTheSubgrouping)
{
    FillEveryKind();
    const QByteArray bytes = Saved(ds);
    ds.SetSelectedVariable(ds.GetVariable(1));
    Load(ds, bytes);
    EXPECT_EQ(ds.GetVariableCount(), 15);
    EXPECT_EQ(ds.GetSubgrouping(), nullptr);
    EXPECT_EQ(ds.GetSelectedVariable(), nullptr);
    EXPECT_EQ(ds.GetCaseCount(), 3);
}

struct CorruptStreamCase
{
    const char *name;
    // Offset and bytes written over the stream of title "T" and one Angles
    // variable "A" with two cases.
    int offset;
    QByteArray patch;
    const char *expected; // "unknown", "corrupt", "read", or "loaded" for a stream that is whole
    // Bytes appended to the stream.
    QByteArray tail = {};
};

class CorruptStreamTest : public DataSetStreamTest, public ::testing::WithParamInterface<CorruptStreamCase>
{
};

// Offsets: title length 0, title 4, variable count 5, type code 9, name
// length 10, name 14, count 15, record type 19, decimals 20, store rows 24, first value 28.
TEST_P(CorruptStreamTest, DamagedStreamRaisesAndLeavesTheDataSetAsItWas)
{
    const CorruptStreamCase &c = GetParam();
    TVex2Dat source;
    source.SetTitle("T");
    auto *a = source.AddVariable(vtAngles, "A", -1, -1);
    a->SetAsFloat(1, 10);
    a->SetAsFloat(2, 20);
    source.TrimCapacity();
    QByteArray bytes = Saved(source);
    bytes.replace(c.offset, c.patch.size(), c.patch);
    bytes += c.tail;

    FillBefore(ds);
    const std::string expected = c.expected;
    try {
        Load(ds, bytes);
        EXPECT_EQ(expected, "loaded");
        EXPECT_EQ(ds.GetVariableCount(), 2);
        return;
    } catch (const EVexUnknownVariableType &e) {
        EXPECT_EQ(expected, "unknown");
        EXPECT_EQ(e.message(), "An unknown variable type has been read from the stream.");
    } catch (const EVexDataCorrupt &) {
        EXPECT_EQ(expected, "corrupt");
    } catch (const EStreamError &) {
        EXPECT_EQ(expected, "read");
    }
    ExpectBefore(ds);
}

QByteArray Int32(std::int32_t Value)
{
    QByteArray bytes(4, '\0');
    qToLittleEndian(Value, bytes.data());
    return bytes;
}

QByteArray Double(double Value)
{
    QByteArray bytes(8, '\0');
    qToLittleEndian(Value, bytes.data());
    return bytes;
}

// The record of a Linear variable "B" holding Cases cases of 1.0.
QByteArray SecondVariable(std::int32_t Cases)
{
    QByteArray bytes(1, char(vtLinear));
    bytes += Int32(1) + "B" + Int32(Cases) + QByteArray(1, char(vtLinear)) + Int32(3) + Int32(Cases);
    for (std::int32_t i = 0; i < Cases; ++i)
        bytes += Double(1);
    return bytes;
}

INSTANTIATE_TEST_SUITE_P(
    , CorruptStreamTest,
    ::testing::Values(CorruptStreamCase{"TypeCode16", 9, QByteArray(1, '\x10'), "unknown"},
                      CorruptStreamCase{"TypeCode0", 9, QByteArray(1, '\x00'), "unknown"},
                      CorruptStreamCase{"HugeVariableCount", 5, Int32(0x7FFFFFFF), "corrupt"},
                      CorruptStreamCase{"NegativeVariableCount", 5, Int32(-1), "corrupt"},
                      CorruptStreamCase{"SecondVariableMissing", 5, Int32(2), "read"},
                      CorruptStreamCase{"TypeCodeDisagreesWithRecord", 9, QByteArray(1, '\x0C'), "corrupt"},
                      CorruptStreamCase{"CountAboveStoreRows", 15, Int32(3), "corrupt"},
                      CorruptStreamCase{"NegativeCount", 15, Int32(-1), "corrupt"},
                      CorruptStreamCase{"HugeStoreRows", 24, Int32(0x10000000), "corrupt"},
                      // The first value: an angle off the circle could only fail later, when it is shown or saved.
                      CorruptStreamCase{"AngleOffTheCircle", 28, Double(400), "corrupt"},
                      CorruptStreamCase{"AngleNotANumber", 28, Double(std::nan("")), "corrupt"},
                      // A second variable (Linear "B", one case) after the first.
                      CorruptStreamCase{"VariablesDifferInCases", 5, Int32(2), "corrupt", SecondVariable(1)},
                      CorruptStreamCase{"SecondVariableAgrees", 5, Int32(2), "loaded", SecondVariable(2)}),
    [](const auto &row) { return std::string(row.param.name); });

TEST_F(DataSetStreamTest, LoadThatFailsPartWayLeavesTheDataSetAsItWas)
{
    FillEveryKind();
    const QByteArray whole = Saved(ds);
    TVex2Dat target;
    FillBefore(target);
    for (qsizetype cut = 0; cut < whole.size(); ++cut) {
        SCOPED_TRACE(cut);
        EXPECT_THROW(Load(target, whole.left(cut)), EVexError);
        ExpectBefore(target);
        if (HasFailure())
            break;
    }
}

// The fields of a written stream as an independent decoder reads them
// (tests/oracle/binary_stream_decoder.py, Python struct module), compared
// field by field with the values put into the data set.
TEST_F(DataSetStreamTest, StreamAgreesFieldByFieldWithAnIndependentDecoder)
{
    ds.SetTitle(QString::fromUtf8("Spuren \u2013 Nord"));
    auto *dir = AddAngles("Dir", {10.5, std::nullopt, 359});
    dynamic_cast<TVexCircular *>(dir)->SetGroupWidth(30);
    auto *len = AddLinear("Len", {1.25, 0, -3});
    len->SetDecimals(5);
    len->SetBlank(2);
    auto *note = ds.AddVariable(vtLabel, "Note", -1, -1);
    note->SetAsString(1, QString::fromUtf8("Gr\u00fc\u00dfe"));
    note->SetAsString(2, QString::fromUtf8("\u5317"));
    note->SetMissing(3);
    auto *site = dynamic_cast<TVexGroup *>(ds.AddVariable(vtSubgroup, "Site", -1, -1));
    site->SetAsString(1, "North");
    site->SetAsString(2, QString::fromUtf8("S\u00fcd"));
    site->SetMissing(3);
    auto *moon = dynamic_cast<TVexLunar *>(ds.AddVariable(vtLunar, "Moon", -1, -1));
    for (std::int32_t c = 1; c <= 3; ++c)
        moon->SetMissing(c);
    moon->SetTimeZone(-300);
    ds.TrimCapacity();

    TTempFolder folder;
    const QString path = folder.filePath("stream.bin");
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ds.SaveToStream(file);
    }
    QFile script(QStringLiteral(VEX_TEST_ORACLE_DIR "/binary_stream_decoder.py"));
    ASSERT_TRUE(script.open(QIODevice::ReadOnly));
    // The script's main() runs only as __main__; -c gives it that name too.
    const TTable rows = RunPythonTable(QString::fromUtf8(script.readAll()), {path});

    // Doubles as Python's repr prints them; the markers are the missing
    // (3.4e38) and blank (1.7e38) values, the missing label five 0xFF
    // characters, the missing subgroup 0x7FFFFFFE.
    const QString missingLabel(5, QChar(0xFF));
    const TTable expected = {
        {"title", QString::fromUtf8("Spuren \u2013 Nord")},
        {"variables", "5"},
        {"1.code", "1"}, {"1.name", "Dir"}, {"1.count", "3"}, {"1.type", "1"}, {"1.decimals", "3"},
        {"1.rows", "3"}, {"1.row.1", "10.5"}, {"1.row.2", "3.4e+38"}, {"1.row.3", "359.0"},
        {"1.groupwidth", "30.0"},
        {"2.code", "12"}, {"2.name", "Len"}, {"2.count", "3"}, {"2.type", "12"}, {"2.decimals", "5"},
        {"2.rows", "3"}, {"2.row.1", "1.25"}, {"2.row.2", "1.7e+38"}, {"2.row.3", "-3.0"},
        {"3.code", "13"}, {"3.name", "Note"}, {"3.count", "3"}, {"3.type", "13"}, {"3.decimals", "3"},
        {"3.rows", "3"}, {"3.row.1", QString::fromUtf8("Gr\u00fc\u00dfe")}, {"3.row.2", QString::fromUtf8("\u5317")},
        {"3.row.3", missingLabel},
        {"4.code", "14"}, {"4.name", "Site"}, {"4.count", "3"}, {"4.type", "14"}, {"4.decimals", "3"},
        {"4.rows", "3"}, {"4.row.1", "0"}, {"4.row.2", "1"}, {"4.row.3", "2147483646"},
        {"4.labels", "2"}, {"4.label.1", "North"}, {"4.label.2", QString::fromUtf8("S\u00fcd")},
        {"5.code", "15"}, {"5.name", "Moon"}, {"5.count", "3"}, {"5.type", "15"}, {"5.decimals", "3"},
        {"5.rows", "3"}, {"5.row.1", "3.4e+38"}, {"5.row.2", "3.4e+38"}, {"5.row.3", "3.4e+38"},
        {"5.groupwidth", "0.0"}, {"5.timezone", "-300"},
        {"rest", "0"},
    };
    ASSERT_EQ(rows.size(), expected.size());
    for (size_t i = 0; i < rows.size(); ++i)
        EXPECT_EQ(rows[i], expected[i]) << "field " << i;
}

// A stream built field by field from the layout with Python's struct module
// (tests/oracle/binary_stream_decoder.py --write-fixture); the values are
// noted in the script's fixture().
TEST_F(DataSetStreamTest, StreamBuiltFromTheLayoutLoadsToItsValues)
{
    QFile file(QStringLiteral(VEX_TEST_ORACLE_DIR "/binary_stream_fixture.bin"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    ds.LoadFromStream(file);

    EXPECT_EQ(ds.GetTitle(), QString::fromUtf8("Py \u2013 Stream"));
    EXPECT_EQ(Names(), QStringList({"Axis", "Site", "Note"}));
    ASSERT_EQ(ds.GetCaseCount(), 2);
    auto *axis = dynamic_cast<TVexCircular *>(ds.GetVariable(1));
    ASSERT_NE(axis, nullptr);
    EXPECT_EQ(axis->GetVarType(), vtAxial);
    EXPECT_EQ(axis->GetDecimals(), 2);
    EXPECT_EQ(axis->GetCapacity(), 3);
    EXPECT_EQ(axis->GetAsFloat(1), 45.5);
    EXPECT_TRUE(axis->IsMissing(2));
    EXPECT_TRUE(axis->IsBlank(3));
    EXPECT_EQ(axis->GetGroupWidth(), 15);
    EXPECT_TRUE(axis->GetGroupingConfirmed());
    auto *site = dynamic_cast<TVexGroup *>(ds.GetVariable(2));
    ASSERT_NE(site, nullptr);
    EXPECT_EQ(site->Labels(), QStringList({"Nord", QString::fromUtf8("S\u00fcd")}));
    EXPECT_EQ(site->GetAsString(1), QString::fromUtf8("S\u00fcd"));
    EXPECT_EQ(site->GetAsString(2), "Nord");
    EXPECT_EQ(ds.GetVariable(3)->GetVarType(), vtLabel);
    EXPECT_EQ(ds.GetVariable(3)->GetAsString(1), QString::fromUtf8("Gr\u00f6\u00dfe"));
    // Every byte of the length belongs to the text, a zero byte too.
    EXPECT_EQ(ds.GetVariable(3)->GetAsString(2), QString::fromUtf16(u"abc\0def", 7));
    EXPECT_TRUE(file.atEnd());
}

} // namespace

#include "DataSetTestSupport.h"

#include "files/Vex1DataFile.h"
#include "variables/VexCircular.h"
#include "variables/VexGroup.h"

#include "base/VexExceptions.h"
#include "prefs/GlobalPrefs.h"

#include "RestrictedChild.h"
#include "TempFolder.h"

#include <QFile>

#include <gtest/gtest.h>

#include <deque>

namespace {

QString DataFile(const char *Name)
{
    return QStringLiteral(VEX_TEST_DATA_DIR "/datafiles/") + QString::fromLatin1(Name);
}

// The kind question answering from a queue (cancelled when it is empty);
// records every request.
class TScriptedKindPrompt final : public TVer1KindPrompt
{
public:
    TScriptedKindPrompt() : m_previous(InstallVer1KindPrompt(this)) {}
    ~TScriptedKindPrompt() override { InstallVer1KindPrompt(m_previous); }
    std::optional<TVer1Kind> ChooseKind(const TVer1KindRequest &Request) override
    {
        Requests.push_back(Request);
        if (Replies.empty())
            return std::nullopt;
        const TVer1Kind kind = Replies.front();
        Replies.pop_front();
        return kind;
    }
    std::deque<TVer1Kind> Replies;
    std::vector<TVer1KindRequest> Requests;

private:
    TVer1KindPrompt *m_previous;
};

class Ver1FileTest : public DataSetTest
{
protected:
    Ver1FileTest()
    {
        if (!GlobalPrefs())
            CreateGlobalPrefs();
        GlobalPrefs()->SetGroupVer1(false);
    }
    ~Ver1FileTest() override { ds.UnlockFile(); }

    // The values of variable Index: times as "hh:mm:ss", numbers as their
    // shortest text, "." for missing.
    QStringList Texts(int Index) const
    {
        const TVexVariable *v = ds.GetVariable(Index);
        if (v->GetVarType() != vtTime)
            return Column(Index);
        QStringList texts;
        for (std::int32_t i = 1; i <= v->GetCount(); ++i)
            texts << v->GetFileText(i);
        return texts;
    }

    // Exports the data set in the version-1 layout and returns the file's bytes.
    QByteArray Exported()
    {
        const QString path = folder.filePath("export.vex");
        QFile::remove(path);
        EXPECT_TRUE(ds.WriteFile(path, 1));
        return TTempFolder::readFile(path);
    }

    TVexVariable *AddKind(TVexVarType Type, const QString &Name, const QStringList &Texts)
    {
        TVexVariable *v = ds.AddVariable(Type, Name, -1, -1);
        for (int i = 0; i < Texts.size(); ++i) {
            if (Texts[i].isEmpty())
                v->SetMissing(i + 1);
            else
                v->SetAsString(i + 1, Texts[i]);
        }
        return v;
    }

    TTempFolder folder;
    TScriptedKindPrompt kinds;
};

// ---- Reading -----------------------------------------------------------------

struct Ver1ReadCase
{
    const char *name;
    const char *file;
    bool grouped;
    QString title;
    QStringList names;
    std::vector<TVexVarType> types;
    // The file texts of each variable.
    std::vector<QStringList> columns;
};

class Ver1ReadTest : public Ver1FileTest, public ::testing::WithParamInterface<Ver1ReadCase>
{
};

// The fixtures were written by hand from the layout (tests/data/datafiles/README.md).
TEST_P(Ver1ReadTest, HandBuiltFileReadsToItsValues)
{
    const Ver1ReadCase &c = GetParam();
    GlobalPrefs()->SetGroupVer1(c.grouped);
    ds.LoadFromFile(DataFile(c.file));

    EXPECT_TRUE(host.ui().messages().isEmpty()) << host.ui().messageTexts().join("|").toStdString();
    EXPECT_EQ(ds.GetTitle(), c.title);
    EXPECT_EQ(Names(), c.names);
    ASSERT_EQ(ds.GetVariableCount(), int(c.columns.size()));
    for (int i = 1; i <= ds.GetVariableCount(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(ds.GetVariable(i)->GetVarType(), c.types[size_t(i - 1)]);
        if (ds.GetVariable(i)->GetVarType() == vtSubgroup) {
            QStringList texts;
            for (std::int32_t k = 1; k <= ds.GetVariable(i)->GetCount(); ++k)
                texts << ds.GetVariable(i)->GetAsString(k);
            EXPECT_EQ(texts, c.columns[size_t(i - 1)]);
        } else {
            EXPECT_EQ(Texts(i), c.columns[size_t(i - 1)]);
        }
        // Capacities are cut to the cases.
        EXPECT_EQ(ds.GetVariable(i)->GetCapacity(), ds.GetVariable(i)->GetCount());
    }
    EXPECT_EQ(ds.GetFileName(), DataFile(c.file));
    // The formats the variables use keep their own separator.
    EXPECT_EQ(formats.TimeSeparator, QLatin1Char(':'));
}

INSTANTIATE_TEST_SUITE_P(
    , Ver1ReadTest,
    ::testing::Values(
        Ver1ReadCase{"AxialSamples", "ver1-axial.vex", false, "Test", {"a", "b"}, {vtAxial, vtAxial},
                     {{"10", "20"}, {"30", "."}}},
        Ver1ReadCase{"AxialConsolidated", "ver1-axial.vex", true, "Test", {"Subgroup", "Test"},
                     {vtSubgroup, vtAxial}, {{"a", "a", "b"}, {"10", "20", "30"}}},
        Ver1ReadCase{"VectorSamplesAcrossTabsAndLines", "ver1-vector.vex", false, "Nest sites", {"East", "West"},
                     {vtAngles, vtAngles}, {{"0", "90.5", "360"}, {"270.25", "180", "."}}},
        Ver1ReadCase{"VectorConsolidated", "ver1-vector.vex", true, "Nest sites", {"Subgroup", "Nest sites"},
                     {vtSubgroup, vtAngles}, {{"East", "East", "East", "West", "West"},
                                              {"0", "90.5", "360", "270.25", "180"}}},
        Ver1ReadCase{"TimesWithDotsAndAmPm", "ver1-time-ampm.vex", false, "Shifts", {"day", "night", "Day"},
                     {vtTime, vtTime, vtTime},
                     {{"14:30:00", "11:15:00"}, {"21:05:00", "00:00:00"}, {"12:00:00", "."}}},
        // "day" and "Day" share a subgroup: labels are matched without case.
        Ver1ReadCase{"TimesConsolidated", "ver1-time-ampm.vex", true, "Shifts", {"Subgroup", "Shifts"},
                     {vtSubgroup, vtTime},
                     {{"day", "day", "night", "night", "day"},
                      {"14:30:00", "11:15:00", "21:05:00", "00:00:00", "12:00:00"}}},
        Ver1ReadCase{"TimesWithColons", "ver1-time-24h.vex", false, "Clock", {"x", "y"}, {vtTime, vtTime},
                     {{"06:30:15", "23:59:00"}, {"00:00:00", "."}}}),
    [](const auto &row) { return std::string(row.param.name); });

TEST_F(Ver1FileTest, SingleSampleIsNeverConsolidated)
{
    GlobalPrefs()->SetGroupVer1(true);
    ds.LoadFromFile(folder.writeFile("one.vex", "1 VECTOR T\r\nonly 10 20 -1\r\n"));
    EXPECT_EQ(Names(), QStringList({"only"}));
    EXPECT_EQ(Texts(1), QStringList({"10", "20"}));
}

struct Ver1ErrorCase
{
    const char *name;
    QByteArray bytes;
    QString message;
};

class Ver1ErrorTest : public Ver1FileTest, public ::testing::WithParamInterface<Ver1ErrorCase>
{
};

TEST_P(Ver1ErrorTest, BadValueRefusesTheFileAndClearsTheDataSet)
{
    const Ver1ErrorCase &c = GetParam();
    AddLinear("Old", {1});
    EXPECT_THROW(ds.LoadFromFile(folder.writeFile("bad.vex", c.bytes)), SilentAbort);
    EXPECT_EQ(ds.GetVariableCount(), 0);
    ASSERT_EQ(host.ui().messages().size(), 1);
    EXPECT_EQ(host.ui().messages()[0].text, c.message);
    EXPECT_EQ(formats.TimeSeparator, QLatin1Char(':'));
}

INSTANTIATE_TEST_SUITE_P(
    , Ver1ErrorTest,
    ::testing::Values(
        Ver1ErrorCase{"AngleAbove360", "2 VECTOR T\r\na 10 -1\r\nb 20 400 -1\r\n",
                      "'400' was read when an angle in the range of 0-360 was expected (sample 'b')"},
        Ver1ErrorCase{"NegativeAngle", "1 AXIAL T\r\na -5 -1\r\n",
                      "'-5' was read when an angle in the range of 0-360 was expected (sample 'a')"},
        Ver1ErrorCase{"NotANumber", "1 VECTOR T\r\nsite 10 x1 -1\r\n",
                      "'x1' was read when a numeral was expected (sample 'site')"},
        Ver1ErrorCase{"CommaDecimal", "1 VECTOR T\r\nsite 10,5 -1\r\n",
                      "'10,5' was read when a numeral was expected (sample 'site')"},
        Ver1ErrorCase{"FirstTimeWithoutSeparator", "1 TIME T\r\nmorning 1430 -1\r\n",
                      "'1430' was read when a time datum was expected (sample 'morning')"},
        Ver1ErrorCase{"LaterTimeWithoutSeparator", "2 TIME T\r\na 10:30 -1\r\nb 1430 -1\r\n",
                      "'1430' was read when a time datum was expected (sample 'b')"},
        Ver1ErrorCase{"HourOutOfRange", "1 TIME T\r\na 10:30 25:10 -1\r\n",
                      "'25:10' was read when a time datum was expected (sample 'a')"},
        Ver1ErrorCase{"BadAmPmTime", "1 TIME T\r\na 2.30 PM 2.x5 AM -1\r\n",
                      "'2.x5 AM' was read when a time datum was expected (sample 'a')"}),
    [](const auto &row) { return std::string(row.param.name); });

// A damaged first line must not make the reader set up a variable per claimed
// sample before reading any: variables come with the samples actually read.
TEST_F(Ver1FileTest, SampleCountBeyondTheFileMakesOnlyTheSamplesRead)
{
    for (const bool grouped : {false, true}) {
        SCOPED_TRACE(grouped);
        GlobalPrefs()->SetGroupVer1(grouped);
        ds.UnlockFile();
        ds.LoadFromFile(folder.writeFile("huge.vex", "1000000000 VECTOR T\r\na 10 -1\r\nb 20 30\r\n"));
        if (grouped) {
            EXPECT_EQ(Names(), QStringList({"Subgroup", "T"}));
            EXPECT_EQ(Texts(2), QStringList({"10", "20", "30"}));
        } else {
            EXPECT_EQ(Names(), QStringList({"a", "b"}));
            EXPECT_EQ(Texts(2), QStringList({"20", "30"}));
        }
    }
}

struct Ver1PaddingCase
{
    const char *name;
    // Samples without values, beside one sample of Longest values.
    int emptySamples;
    int longest;
    bool loads;
};

void PrintTo(const Ver1PaddingCase &c, std::ostream *os)
{
    *os << c.name;
}

class Ver1PaddingTest : public Ver1FileTest, public ::testing::WithParamInterface<Ver1PaddingCase>
{
};

// Samples are padded with missing values to the longest, and that padding is
// bounded by the file's size (at least 2^20 values): a file of many empty
// samples beside a long one is refused before it can fill memory. The load
// runs in a child whose address space is limited, so that a reader that
// pads regardless fails there and not on the machine.
TEST_P(Ver1PaddingTest, PaddingToTheLongestSampleIsBoundedByTheFileSize)
{
    const Ver1PaddingCase &c = GetParam();
    QByteArray bytes = QByteArray::number(c.emptySamples + 1) + " VECTOR T\r\nlong ";
    for (int i = 0; i < c.longest; ++i)
        bytes += "1 ";
    bytes += "-1\r\n";
    for (int i = 0; i < c.emptySamples; ++i)
        bytes += "e -1\r\n";
    const QString path = folder.writeFile("uneven.vex", bytes);

    TChildLimits limits;
    limits.MemoryBytes = 2LL << 30;
    const QString outcome = RunInChild(limits, [&] {
        try {
            ds.LoadFromFile(path);
        } catch (const SilentAbort &) {
            return QStringLiteral("refused: %1 variables|%2").arg(ds.GetVariableCount()).arg(host.ui().messageTexts().join('|'));
        }
        std::int64_t values = 0;
        for (int i = 1; i <= ds.GetVariableCount(); ++i)
            values += ds.GetVariable(i)->GetCapacity();
        return QStringLiteral("loaded %1 x %2, %3 values").arg(ds.GetVariableCount()).arg(ds.GetCaseCount()).arg(values);
    });

    const int samples = c.emptySamples + 1;
    if (c.loads) {
        EXPECT_EQ(outcome.toStdString(), QStringLiteral("loaded %1 x %2, %3 values")
                                             .arg(samples)
                                             .arg(c.longest)
                                             .arg(std::int64_t(samples) * c.longest)
                                             .toStdString());
    } else {
        EXPECT_EQ(outcome.toStdString(),
                  QStringLiteral("refused: 0 variables|This file (%1) appears to be damaged: padding its samples to "
                                 "the longest (%2 values) would make a data set far larger than the file.")
                      .arg(path)
                      .arg(c.longest)
                      .toStdString());
    }
}

INSTANTIATE_TEST_SUITE_P(
    , Ver1PaddingTest,
    ::testing::Values(Ver1PaddingCase{"FewShortSamplesBesideALongOne", 30, 5000, true},
                      // 1024 samples of 1024 values: 2^20, the least the bound allows.
                      Ver1PaddingCase{"AtTheBound", 1023, 1024, true},
                      Ver1PaddingCase{"JustAboveTheBound", 1024, 1024, false},
                      // About 320 KB that would pad to 1.6e9 values (12.8 GB).
                      Ver1PaddingCase{"ManyEmptySamplesBesideALongOne", 40000, 40000, false}),
    [](const auto &row) { return std::string(row.param.name); });

TEST_F(Ver1FileTest, SamplesBeyondTheHeaderCountAreIgnored)
{
    ds.LoadFromFile(folder.writeFile("more.vex", "1 VECTOR T\r\na 10 -1\r\nb 20 -1\r\n"));
    EXPECT_EQ(Names(), QStringList({"a"}));
}

// ---- Names -------------------------------------------------------------------

struct SampleNameCase
{
    const char *name;
    QString input;
    int maxLen;
    QString expected;
};

class SampleNameTest : public ::testing::TestWithParam<SampleNameCase>
{
};

TEST_P(SampleNameTest, NameIsOneTokenOfAtMostFourteenCharacters)
{
    const SampleNameCase &c = GetParam();
    EXPECT_EQ(MakeVer1SampleName(c.input, c.maxLen), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    , SampleNameTest,
    ::testing::Values(SampleNameCase{"BlanksBecomeUnderscores", "North east corner", 14, "North_east_cor"},
                      SampleNameCase{"CutToMaxLen", "North east corner", 7, "North_e"},
                      SampleNameCase{"ShortNameKept", "Site 1", 14, "Site_1"},
                      SampleNameCase{"MaxLenAboveFourteen", "abcdefghijklmnopq", 20, "abcdefghijklmn"},
                      // Every separator of the reader, not only the blank.
                      SampleNameCase{"TabAndLineEndsBecomeUnderscores", "a\tb\r\nc", 14, "a_b__c"},
                      SampleNameCase{"ControlCharactersBecomeUnderscores", QString("x") + QChar(1) + "y", 14, "x_y"},
                      SampleNameCase{"Empty", "", 14, ""}),
    [](const auto &row) { return std::string(row.param.name); });

// ---- Writing -----------------------------------------------------------------

TEST_F(Ver1FileTest, ExportWritesTheLayoutAndKeepsTheFileName)
{
    ds.SetTitle("Nests");
    ds.SetFileName(folder.filePath("own.vex"));
    AddAngles("North east corner", {10, std::nullopt, 359.99999, 0.5});
    AddLinear("Len", {1, 2, 3, 4});
    EXPECT_EQ(Exported(), QByteArray("1 VECTOR Nests\r\nNorth_east_cor 10.0000 360.0000 0.5000 -1\r\n"));
    EXPECT_EQ(ds.GetFileName(), folder.filePath("own.vex"));
    EXPECT_TRUE(kinds.Requests.empty());
}

TEST_F(Ver1FileTest, ValuesBreakLinesAfterEveryTenthCase)
{
    ds.SetTitle("T");
    auto *v = ds.AddVariable(vtAxial, "A", -1, -1);
    for (std::int32_t i = 1; i <= 25; ++i)
        v->SetAsFloat(i, i);
    QByteArray expected = "1 AXIAL T\r\nA ";
    for (int i = 1; i <= 25; ++i) {
        expected += QByteArray::number(i) + ".0000 ";
        if (i % 10 == 0)
            expected += "\r\n";
    }
    expected += "-1\r\n";
    EXPECT_EQ(Exported(), expected);
}

TEST_F(Ver1FileTest, TimesAreWrittenWithSecondsAndReadBack)
{
    ds.SetTitle("Clock");
    AddKind(vtTime, "Hour", {"06:30:15", "", "23:59:00"});
    EXPECT_EQ(Exported(), QByteArray("1 TIME Clock\r\nHour 06:30:15 23:59:00 -1\r\n"));
    ds.LoadFromFile(folder.filePath("export.vex"));
    EXPECT_EQ(Names(), QStringList({"Hour"}));
    EXPECT_EQ(Texts(1), QStringList({"06:30:15", "23:59:00"}));
}

TEST_F(Ver1FileTest, SubgroupedExportWritesASamplePerLabelWithTheSourceLeftOut)
{
    ds.SetTitle("T");
    AddAngles("North east corner", {10, 20, 30});
    auto *site = AddKind(vtLabel, "Site", {"Site 1", "Site\t2", "Site 1"});
    // A second angle variable as the subgrouping's source: of the chosen kind,
    // yet neither a sample nor counted in the first line.
    AddAngles("Src", {1, 2, 1});
    ds.SetSubgroupVariable(ds.GetVariable(3), dsNone);
    ASSERT_NE(ds.GetSubgrouping(), nullptr);
    EXPECT_EQ(Exported(), QByteArray("2 VECTOR T\r\n"
                                     "North_e-1.000 10.0000 30.0000 -1\r\n"
                                     "North_e-2.000 20.0000 -1\r\n"));
    ds.SetSubgroupVariable(site, dsNone);
    EXPECT_EQ(Exported(), QByteArray("4 VECTOR T\r\n"
                                     "North_e-Site_1 10.0000 30.0000 -1\r\n"
                                     "North_e-Site_2 20.0000 -1\r\n"
                                     "Src-Site_1 1.0000 1.0000 -1\r\n"
                                     "Src-Site_2 2.0000 -1\r\n"));
}

// The reader refuses a first line that counts no samples, so such a file is never written.
TEST_F(Ver1FileTest, SubgroupingWithoutLabelsRefusesTheExport)
{
    AddAngles("A", {10, 20});
    auto *empty = AddKind(vtLabel, "Empty", {"", ""});
    ds.SetSubgroupVariable(empty, dsNone);
    ASSERT_NE(ds.GetSubgrouping(), nullptr);
    ASSERT_EQ(ds.GetSubgrouping()->GetLabelCount(), 0);
    const QString path = folder.filePath("none.vex");
    EXPECT_THROW(ds.WriteFile(path, 1), SilentAbort);
    EXPECT_FALSE(QFile::exists(path));
    ASSERT_EQ(host.ui().messages().size(), 1);
    EXPECT_TRUE(host.ui().messages()[0].text.contains("no subgroups"));
}

TEST_F(Ver1FileTest, SeveralKindsAskWhichToExport)
{
    ds.SetTitle("T");
    AddKind(vtTime, "Hour", {"06:00:00"});
    AddAngles("Dir", {90});
    kinds.Replies = {TVer1Kind::Vector};
    EXPECT_EQ(Exported(), QByteArray("1 VECTOR T\r\nDir 90.0000 -1\r\n"));
    ASSERT_EQ(kinds.Requests.size(), 1u);
    EXPECT_TRUE(kinds.Requests[0].TimeEnabled);
    EXPECT_FALSE(kinds.Requests[0].AxialEnabled);
    EXPECT_TRUE(kinds.Requests[0].OthersEnabled);
    EXPECT_EQ(kinds.Requests[0].Checked, TVer1Kind::Time);
}

TEST_F(Ver1FileTest, FirstEnabledKindIsCheckedWithoutTimes)
{
    AddKind(vtAxial, "Axis", {"10"});
    AddKind(vtCompass, "Wind", {"NE"});
    kinds.Replies = {TVer1Kind::Axial};
    EXPECT_EQ(Exported(), QByteArray("1 AXIAL \r\nAxis 10.0000 -1\r\n"));
    ASSERT_EQ(kinds.Requests.size(), 1u);
    EXPECT_FALSE(kinds.Requests[0].TimeEnabled);
    EXPECT_EQ(kinds.Requests[0].Checked, TVer1Kind::Axial);
}

struct RefusedExportCase
{
    const char *name;
    bool withCircular;
    QString message;
};

class RefusedExportTest : public Ver1FileTest, public ::testing::WithParamInterface<RefusedExportCase>
{
};

TEST_P(RefusedExportTest, NothingIsWrittenAndTheOldFileStays)
{
    const RefusedExportCase &c = GetParam();
    AddLinear("Len", {1});
    if (c.withCircular) {
        AddKind(vtTime, "Hour", {"06:00:00"});
        AddAngles("Dir", {90});
    }
    const QString path = folder.writeFile("old.vex", "old");
    EXPECT_THROW(ds.WriteFile(path, 1), SilentAbort);
    EXPECT_EQ(TTempFolder::readFile(path), "old");
    EXPECT_EQ(host.ui().messageTexts(), QStringList({c.message}));
}

INSTANTIATE_TEST_SUITE_P(, RefusedExportTest,
                         ::testing::Values(RefusedExportCase{"NoCircularData", false, "No circular data found to export"},
                                           RefusedExportCase{"KindQuestionCancelled", true, "Data export cancelled"}),
                         [](const auto &row) { return std::string(row.param.name); });

TEST_F(Ver1FileTest, UnnamedVariableBecomesSampleAndItsIndex)
{
    AddLinear("Len", {1});
    AddAngles("", {5});
    ds.GetVariable(2)->SetName("");
    ASSERT_TRUE(ds.GetVarName(2).isEmpty());
    EXPECT_EQ(Exported(), QByteArray("1 VECTOR \r\nSample2 5.0000 -1\r\n"));
}

TEST_F(Ver1FileTest, ExportedNamesWithTabsReadBackAsOneSampleEach)
{
    ds.SetTitle("T");
    AddAngles("a\tb", {10});
    AddAngles("c d", {20});
    Exported();
    ds.LoadFromFile(folder.filePath("export.vex"));
    EXPECT_EQ(Names(), QStringList({"a_b", "c_d"}));
    EXPECT_EQ(Texts(1), QStringList({"10"}));
    EXPECT_EQ(Texts(2), QStringList({"20"}));
}

} // namespace

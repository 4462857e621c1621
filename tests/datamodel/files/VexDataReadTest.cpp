// The data file's reader against the layout: files cut short, damaged case
// counts, and every kind's tokens read as the variable itself reads them.
#include "DataSetTestSupport.h"

#include "files/VexDataFile.h"
#include "variables/VexFloat.h"
#include "variables/VexGroup.h"

#include "base/VexExceptions.h"
#include "prefs/GlobalPrefs.h"

#include "TempFolder.h"

#include <QFileInfo>

#include <functional>
#include <vector>

namespace {

const QString ConversionWarning =
    "Error converting data\r\n\r\nSome data being read from the file are not compatible with the type of variable. "
    "These have been replaced with missing values.";

// Case I as the variable stores it: missing, blank, the stored double's
// exact value, the label position, or the text.
QString StoredCase(const TVexVariable &V, std::int32_t I)
{
    if (V.IsMissing(I))
        return QStringLiteral("missing");
    if (V.IsBlank(I))
        return QStringLiteral("blank");
    if (const auto *numeric = dynamic_cast<const TVexFloat *>(&V))
        return QString::asprintf("%a", numeric->Values().GetItem(I));
    if (const auto *group = dynamic_cast<const TVexGroup *>(&V))
        return QStringLiteral("label %1").arg(group->GetLabelIndex(I));
    return QLatin1Char('"') + V.GetAsString(I) + QLatin1Char('"');
}

class DataReadTest : public DataSetTest
{
protected:
    DataReadTest()
    {
        if (!GlobalPrefs())
            CreateGlobalPrefs();
    }
    ~DataReadTest() override { ds.UnlockFile(); }

    QString Load(const QByteArray &Bytes)
    {
        ds.UnlockFile();
        const QString path = folder.writeFile(QStringLiteral("in%1.vex").arg(++m_files), Bytes);
        ds.LoadFromFile(path);
        return path;
    }

    int Warnings()
    {
        int n = 0;
        for (const auto &message : host.ui().messages())
            n += message.text == ConversionWarning ? 1 : 0;
        return n;
    }

    TTempFolder folder;

private:
    int m_files = 0;
};

// ---- A file cut short --------------------------------------------------------

// A 400-case file written by hand from the layout: an angle, a linear value,
// a time, a subgroup position and a label per case.
struct TCutSource
{
    QByteArray Bytes;
    // Where each case line starts; the last entry is the end of the file.
    std::vector<qsizetype> LineStarts;

    TCutSource()
    {
        Bytes = "*VEX2 5 400 Cut\r\n"
                "\"Dir\"\t\"Len\"\t\"Hour\"\t\"Site\"\t\"Note\"\r\n"
                "\"Angles\"\t\"Linear\"\t\"Time\"\t\"Subgroup\"\t\"Label\"\r\n"
                "SubgroupLabels\t4\t3\t\"North\"\t\"East\"\t\"South\"\r\n";
        for (int k = 1; k <= 400; ++k) {
            LineStarts.push_back(Bytes.size());
            const int seconds = k * 97;
            Bytes += QString::asprintf("%.3f\t%.3f\t%02d:%02d:%02d\t%d\t\"n%d\"\r\n", k * 0.9, k * 1.25,
                                          seconds / 3600, seconds / 60 % 60, seconds % 60, k % 3, k)
                         .toLatin1();
        }
        LineStarts.push_back(Bytes.size());
    }
};

const TCutSource &CutSource()
{
    static const TCutSource source;
    return source;
}

struct CutCase
{
    const char *name;
    // The bytes kept.
    std::function<qsizetype(const TCutSource &)> cut;
    // Cases whose line is whole.
    std::int32_t wholeCases;
    // Of the case after them: the variables read whole (as in the uncut
    // file), and the one whose token the cut shortened (0 for none) with its
    // value as a shortest number text or a label text.
    int wholeColumns = 0;
    int cutColumn = 0;
    QString cutText;
};

class FileCutShortTest : public DataReadTest, public ::testing::WithParamInterface<CutCase>
{
};

TEST_P(FileCutShortTest, LoadsEveryAnnouncedCaseWithTheRestMissing)
{
    const CutCase &c = GetParam();
    const TCutSource &source = CutSource();
    Load(source.Bytes);
    // The uncut file's cases, the reference of the whole lines.
    std::vector<QStringList> wholeCases(6);
    for (int v = 1; v <= 5; ++v) {
        for (std::int32_t i = 1; i <= 400; ++i)
            wholeCases[size_t(v)] << StoredCase(*ds.GetVariable(v), i);
    }
    host.ui().clearMessages();

    const qsizetype kept = c.cut(source);
    const QString path = Load(source.Bytes.left(kept));

    const bool complete = c.wholeCases == 400;
    EXPECT_EQ(Warnings(), complete ? 0 : 1);
    EXPECT_EQ(host.ui().messages().size(), complete ? 0 : 1);
    // The data set holds the file, not cleared.
    ASSERT_EQ(Names(), QStringList({"Dir", "Len", "Hour", "Site", "Note"}));
    EXPECT_EQ(ds.GetFileName(), path);
    EXPECT_EQ(dynamic_cast<TVexGroup *>(ds.GetVariable(4))->Labels(), QStringList({"North", "East", "South"}));
    ASSERT_EQ(ds.GetCaseCount(), 400);
    const std::int32_t partial = c.wholeCases + 1;
    for (int v = 1; v <= 5; ++v) {
        SCOPED_TRACE(v);
        const TVexVariable &variable = *ds.GetVariable(v);
        EXPECT_EQ(variable.GetCapacity(), 400);
        for (std::int32_t i = 1; i <= 400; ++i) {
            const bool read = i <= c.wholeCases || (i == partial && v <= c.wholeColumns);
            if (read)
                ASSERT_EQ(StoredCase(variable, i), wholeCases[size_t(v)][i - 1]) << "case " << i;
            else if (i == partial && v == c.cutColumn)
                EXPECT_EQ(v == 5 ? Texts(v)[i - 1] : Column(v)[i - 1], c.cutText);
            else
                ASSERT_TRUE(variable.IsMissing(i)) << "case " << i;
        }
    }
}

// The offset of the N-th tab of case line Line (1-based), plus one.
qsizetype AfterTab(const TCutSource &Source, int Line, int N)
{
    qsizetype at = Source.LineStarts[size_t(Line - 1)];
    for (int n = 0; n < N; ++n)
        at = Source.Bytes.indexOf('\t', at) + 1;
    return at;
}

INSTANTIATE_TEST_SUITE_P(
    , FileCutShortTest,
    ::testing::Values(
        CutCase{"BeforeTheFirstCase", [](const TCutSource &s) { return s.LineStarts[0]; }, 0, 0, 0, {}},
        CutCase{"AfterWholeLines", [](const TCutSource &s) { return s.LineStarts[120]; }, 120, 0, 0, {}},
        CutCase{"BeforeALineEnd", [](const TCutSource &s) { return s.LineStarts[121] - 2; }, 121, 0, 0, {}},
        // Case 121 starts "108.900": the cut keeps "108".
        CutCase{"WithinTheFirstNumber", [](const TCutSource &s) { return s.LineStarts[120] + 3; }, 120, 0, 1, "108"},
        CutCase{"AfterATab", [](const TCutSource &s) { return AfterTab(s, 121, 1); }, 120, 1, 0, {}},
        // The label of case 121 is "n121": the cut keeps its quote and "n1".
        CutCase{"WithinAQuotedLabel", [](const TCutSource &s) { return AfterTab(s, 121, 4) + 3; }, 120, 4, 5, "n1"},
        CutCase{"BeforeTheLastLineEnd", [](const TCutSource &s) { return s.LineStarts[400] - 2; }, 400, 0, 0, {}},
        CutCase{"Uncut", [](const TCutSource &s) { return s.LineStarts[400]; }, 400, 0, 0, {}}),
    [](const auto &row) { return std::string(row.param.name); });

// ---- Case counts no file could fill ------------------------------------------

struct CountCase
{
    const char *name;
    QByteArray bytes;
    // Cases loaded, and the values of the first variable.
    std::int32_t cases;
    QStringList first;
};

class AnnouncedCountTest : public DataReadTest, public ::testing::WithParamInterface<CountCase>
{
};

TEST_P(AnnouncedCountTest, StorageFollowsTheFileNotTheHeader)
{
    const CountCase &c = GetParam();
    Load(c.bytes);
    ASSERT_GE(ds.GetVariableCount(), 1);
    ASSERT_EQ(ds.GetCaseCount(), c.cases);
    for (int v = 1; v <= ds.GetVariableCount(); ++v)
        EXPECT_EQ(ds.GetVariable(v)->GetCapacity(), c.cases) << v;
    const TVexVariable &first = *ds.GetVariable(1);
    QStringList read;
    for (std::int32_t i = 1; i <= std::int32_t(c.first.size()); ++i)
        read << QString::number(first.GetAsFloat(i));
    EXPECT_EQ(read, c.first);
    // Everything after what the file holds is missing.
    std::int32_t missing = 0;
    for (std::int32_t i = std::int32_t(c.first.size()) + 1; i <= c.cases; ++i)
        missing += first.IsMissing(i) ? 1 : 0;
    EXPECT_EQ(missing, c.cases - c.first.size());
    EXPECT_EQ(Warnings(), 1);
}

constexpr std::int64_t Floor = VexDataFile::MissingTailValues;

QByteArray OneLinearHeader(std::int64_t Cases, const QByteArray &Title = "T")
{
    return "*VEX2 1 " + QByteArray::number(Cases) + ' ' + Title + "\r\n\"A\"\r\n\"Linear\"\r\n";
}

INSTANTIATE_TEST_SUITE_P(
    , AnnouncedCountTest,
    ::testing::Values(
        CountCase{"TwoBillionCasesOfWhichThreeAreThere", OneLinearHeader(2000000000) + "1\r\n2\r\n3\r\n", 3,
                  {"1", "2", "3"}},
        CountCase{"TwoBillionCasesEndingWithinALine",
                  "*VEX2 3 2000000000 T\r\n\"A\"\t\"B\"\t\"C\"\r\n\"Linear\"\t\"Linear\"\t\"Linear\"\r\n1\t2", 1,
                  {"1"}},
        CountCase{"MissingTailUpToTheFloorIsMade", OneLinearHeader(Floor + 1) + "5\r\n", std::int32_t(Floor + 1),
                  {"5"}},
        CountCase{"MissingTailBeyondTheFloorIsNot", OneLinearHeader(Floor + 2) + "5\r\n", 1, {"5"}},
        // A title of Floor + 64 bytes: the file is larger than the tail.
        CountCase{"MissingTailWithinTheFileSizeIsMade", OneLinearHeader(Floor + 2, QByteArray(Floor + 64, 't')) + "5\r\n",
                  std::int32_t(Floor + 2), {"5"}}),
    [](const auto &row) { return std::string(row.param.name); });

// ---- Tokens read as the variables read them -----------------------------------

struct TokenCase
{
    const char *name;
    TVexVarType type;
    // Tokens as the file holds them; a token in double quotes is a quoted one.
    std::vector<QByteArray> tokens;
};

class CaseTokenTest : public DataReadTest, public ::testing::WithParamInterface<TokenCase>
{
};

// The reader reads the writer's plain forms from their bytes; each case must
// come out as the variable's own reading of the token's text stores it, with
// one warning when some token was refused.
TEST_P(CaseTokenTest, EveryTokenIsStoredAsTheVariableReadsIt)
{
    const TokenCase &c = GetParam();
    const QStringList labels = {"a", "b", "c"};
    QByteArray bytes = QByteArray("*VEX2 1 ") + QByteArray::number(qsizetype(c.tokens.size())) + " T\r\n\"V\"\r\n\"" +
                       VarTypeName(c.type).toLatin1() + "\"\r\n";
    if (c.type == vtSubgroup)
        bytes += "SubgroupLabels\t1\t3\t\"a\"\t\"b\"\t\"c\"\r\n";
    for (const QByteArray &token : c.tokens)
        bytes += token + "\r\n";

    TVex2Dat reference;
    reference.SetVariableServices(&services);
    TVexVariable *expected = reference.AddVariable(c.type, QStringLiteral("V"), -1, -1);
    ASSERT_NE(expected, nullptr);
    if (auto *group = dynamic_cast<TVexGroup *>(expected))
        group->Labels() = labels;
    bool refused = false;
    for (size_t k = 0; k < c.tokens.size(); ++k) {
        const std::int32_t i = std::int32_t(k) + 1;
        const QByteArray &token = c.tokens[k];
        const bool quoted = token.startsWith('"');
        const QString text = QString::fromLatin1(quoted ? token.mid(1, token.size() - 2) : token);
        try {
            if (quoted)
                expected->SetQuotedFileText(i, text);
            else
                expected->SetFileText(i, text);
        } catch (const EVexError &) {
            expected->SetMissing(i);
            refused = true;
        }
    }

    Load(bytes);
    ASSERT_EQ(ds.GetCaseCount(), std::int32_t(c.tokens.size()));
    const TVexVariable &loaded = *ds.GetVariable(1);
    EXPECT_EQ(loaded.GetVarType(), c.type);
    for (size_t k = 0; k < c.tokens.size(); ++k) {
        const std::int32_t i = std::int32_t(k) + 1;
        EXPECT_EQ(StoredCase(loaded, i), StoredCase(*expected, i)) << "token " << c.tokens[k].constData();
    }
    EXPECT_EQ(Warnings(), refused ? 1 : 0);
}

const std::vector<QByteArray> NumberTokens = {
    "0", "45", "45.5", "0.000", "-0.000", "359.999", "360", "360.0001", "400", "-1", "1e2", "1E2", "1e-2",
    "1.5e+1", "1e400", "1e-400", "4.9e-324", ".5", "5.", "1,5", "+1", "1.2.3", "abc", "1e", "--1", "0x10",
    "00012.50", "0.1234567890123456789", "12345678901234567890", "\"12\"", "\".\"", "\"\"", "."};

INSTANTIATE_TEST_SUITE_P(
    , CaseTokenTest,
    ::testing::Values(
        TokenCase{"Angles", vtAngles, NumberTokens}, TokenCase{"Axial", vtAxial, NumberTokens},
        TokenCase{"Proportions", vtCircProport, NumberTokens}, TokenCase{"Percentages", vtCircPercent, NumberTokens},
        TokenCase{"Compass", vtCompass, NumberTokens}, TokenCase{"Linear", vtLinear, NumberTokens},
        TokenCase{"WeeksOfYear", vtWeekOfYear, {"0", "1", "52", "53", "54", "52.5", "-1", "1e1", "x", "."}},
        TokenCase{"DaysOfYear", vtDayOfYear, {"0", "1", "365", "366", "367", "200.25", "2e2", "x", "."}},
        TokenCase{"Times",
                  vtTime,
                  {"00:00:00", "23:59:59", "06:30:00", "24:00:00", "12:60:00", "12:30:60", "12:30", "12:3:45",
                   "1:30:00", "12:30:45x", "12-30-45", "ab:cd:ef", "-1:00:00", "\"06:30:00\"", "."}},
        TokenCase{"Subgroups",
                  vtSubgroup,
                  {"0", "1", "2", "3", "-1", "+1", "007", "x", "1.0", "999999999", "9999999999", "\"1\"", "\".\"", "."}},
        TokenCase{"Dates", vtDate, {"2024-02-29", "2023-02-29", "0001-01-01", "9999-12-31", "2024-2-1", "x", "."}},
        TokenCase{"Labels", vtLabel, {"\"a b\"", "plain", "\".\"", "\"\"", "."}},
        TokenCase{"Weekdays", vtDayOfWeek, {"1", "7", "8", "0", "x", "."}}),
    [](const auto &row) { return std::string(row.param.name); });

// ---- Line ends ------------------------------------------------------------------

TEST_F(DataReadTest, LineEndsOfEveryKindReadAlike)
{
    const QByteArray crlf = TTempFolder::readFile(QStringLiteral(VEX_TEST_DATA_DIR "/datafiles/every-kind.vex"));
    Load(crlf);
    const TDataSetState expected = DataSetState(ds);
    const struct {
        const char *name;
        QByteArray lineEnd;
    } rows[] = {{"LF", "\n"}, {"CR", "\r"}};
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        QByteArray bytes = crlf;
        bytes.replace("\r\n", row.lineEnd);
        const QString path = Load(bytes);
        TDataSetState actual = DataSetState(ds);
        // The file name is the one difference the line ends may make.
        actual.Lines.replaceInStrings(QFileInfo(path).fileName(), QStringLiteral("in1.vex"));
        ExpectSameDataSetState(expected, actual);
    }
    EXPECT_EQ(host.ui().messages().size(), 0);
}

} // namespace

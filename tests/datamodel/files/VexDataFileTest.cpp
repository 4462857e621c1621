/*
 * Tests how a data set is read from and written to Vexlor data files: values and titles,
 * first-line checks, type suffixes, damaged input, file locking, and what a save does to the old
 * file. The fixtures form a chain in which the base supplies the data set, the scripted answers
 * and the message log, the next adds a temporary folder and a fixed backup setting, and the last
 * adds an older file at the save target. A typical test fills the data set by a load or by hand,
 * writes it, then compares bytes, mode bits, owners or messages. Saves that need fewer rights or a
 * size limit run in a child process, which reports back only a string.
 */
#include "DataSetTestSupport.h"

#include "files/VexDataFile.h"
#include "variables/VexCircular.h"
#include "variables/VexGroup.h"
#include "variables/VexLunar.h"

#include "base/VexExceptions.h"
#include "prefs/GlobalPrefs.h"
#include "settings/AppSettings.h"
#include "settings/DRVIniFile.h"

#include "FileModes.h"
#include "RestrictedChild.h"
#include "TempFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// The macro must expand to a string literal, since it is joined to the folder name at compile
// time.
QString DataFile(const char *Name)
{
    return QStringLiteral(VEX_TEST_DATA_DIR "/datafiles/") + QString::fromLatin1(Name);
}

// Takes its argument by value, so the replacement changes a copy and the caller's bytes keep their
// CR LF.
QByteArray LfOnly(QByteArray Bytes)
{
    return Bytes.replace("\r\n", "\n");
}

class DataFileTest : public DataSetTest
{
protected:
    // The preferences are shared by the whole process, so they are created only once. The backup
    // setting is switched off for each test because several tests switch it on and leave it so.
    DataFileTest()
    {
        if (!GlobalPrefs())
            CreateGlobalPrefs();
        SetBackups(false);
    }
    // The destructor body runs before the member folder is destroyed, so the lock is let go while
    // the loaded file still exists.
    ~DataFileTest() override { ds.UnlockFile(); }

    void SetBackups(bool On) { AppSettings()->WriteBool(SettingsNames::PreferencesSection, PrefNames::CreateBAKFiles, On); }

    // Loads Bytes written to a file of the folder.
    void LoadBytes(const QByteArray &Bytes, const QString &Name = QStringLiteral("in.vex"))
    {
        ds.LoadFromFile(folder.writeFile(Name, Bytes));
    }

    // A new folder for each test. Tests count its entries, so a stray file left by a save shows
    // up.
    TTempFolder folder;
};

TEST_F(DataFileTest, HandWrittenFileReadsToItsValues)
{
    ds.LoadFromFile(DataFile("every-kind.vex"));

    EXPECT_EQ(ds.GetTitle(), "Nest orientations");
    EXPECT_EQ(Names(), QStringList({"Dir", "Len", "Colony", "When", "Hour", "Note", "Moon", "Axis", "Day"}));
    const TVexVarType types[] = {vtAngles, vtLinear, vtSubgroup, vtDate,       vtTime,
                                 vtLabel,  vtLunar,  vtAxial,    vtDayOfWeek};
    // Variables count from 1 and the array from 0, hence the i - 1.
    for (int i = 1; i <= 9; ++i)
        EXPECT_EQ(ds.GetVariable(i)->GetVarType(), types[i - 1]) << i;
    ASSERT_EQ(ds.GetCaseCount(), 4);
    EXPECT_EQ(Column(1), QStringList({"45", "90", ".", "135"}));
    EXPECT_EQ(Column(2), QStringList({"1.5", ".", "2.25", "0.125"}));
    auto *dir = dynamic_cast<TVexCircular *>(ds.GetVariable(1));
    EXPECT_EQ(dir->GetGroupWidth(), 45);
    EXPECT_TRUE(dir->GetGroupingConfirmed());
    auto *colony = dynamic_cast<TVexGroup *>(ds.GetVariable(3));
    EXPECT_EQ(colony->Labels(), QStringList({"North", "South"}));
    EXPECT_EQ(colony->GetAsString(2), "South");
    // Case 4 has no group, which is missing and not a third label beside North and South.
    EXPECT_TRUE(colony->IsMissing(4));
    EXPECT_EQ(ds.GetVariable(5)->GetFileText(1), "06:30:00");
    EXPECT_EQ(ds.GetVariable(6)->GetAsString(1), "first one");
    // Windows-1252 bytes FC DF.
    EXPECT_EQ(ds.GetVariable(6)->GetAsString(3), QString::fromUtf8("Gr\u00fc\u00dfe"));
    EXPECT_EQ(ds.GetVariable(6)->GetAsString(4), QStringLiteral("VEXMissing") + QChar(0xFF));
    EXPECT_EQ(dynamic_cast<TVexLunar *>(ds.GetVariable(7))->GetTimeZone(), 60);
    EXPECT_EQ(ds.GetVariable(9)->GetFileText(2), "7");
    ASSERT_NE(ds.GetSubgrouping(), nullptr);
    // The subgrouping is derived from variable 4, the date "When", summarised by month: the date
    // of case 2 falls in April.
    EXPECT_EQ(ds.GetSubgrouping()->GetSourceIndex(), 4);
    EXPECT_EQ(ds.GetSubgrouping()->GetDateSummary(), dsMonthOfYear);
    EXPECT_EQ(ds.GetSubgrouping()->GetAsString(2), "April");
    // Variable 1 "Dir" is paired with variable 2 "Len", the angle with its length.
    EXPECT_EQ(dynamic_cast<TVexFloat *>(ds.GetVariable(1))->GetPairIndex(), 2);
    EXPECT_FALSE(ds.IsModified());
    EXPECT_EQ(ds.GetFileName(), DataFile("every-kind.vex"));
    // No message means that each value suited its variable; an unsuitable one would have raised
    // the conversion warning.
    EXPECT_TRUE(host.ui().messages().isEmpty());
}

// Both line-end styles must load alike, and the writer must give CR LF whichever it read: the LF
// copy is also compared with the golden file, not with its own former bytes.
TEST_F(DataFileTest, LoadThenSaveReproducesTheFileByteForByte)
{
    const QByteArray golden = TTempFolder::readFile(DataFile("every-kind.vex"));
    for (const bool lfOnly : {false, true}) {
        SCOPED_TRACE(lfOnly ? "LF only" : "CR LF");
        // After the first pass the data set still holds that pass's file, so it is let go before
        // the next one is made.
        ds.UnlockFile();
        // The flag fills %1 as 0 or 1, giving copy0.vex and copy1.vex.
        const QString path = folder.writeFile(QStringLiteral("copy%1.vex").arg(lfOnly), lfOnly ? LfOnly(golden) : golden);
        ds.LoadFromFile(path);
        // A quiet load can return without reading anything, so the case count is checked before
        // the file is overwritten.
        ASSERT_EQ(ds.GetCaseCount(), 4);
        ASSERT_TRUE(ds.WriteFile(path, 2));
        EXPECT_EQ(TTempFolder::readFile(path), golden);
    }
    EXPECT_TRUE(host.ui().statusHistory().contains("Loading data..."));
    EXPECT_TRUE(host.ui().statusHistory().contains("Writing data..."));
    // The busy state must have ended along with the loads and writes.
    EXPECT_FALSE(host.status().Busy());
}

TEST_F(DataFileTest, ReloadedDataSetEqualsTheSavedOne)
{
    ds.LoadFromFile(DataFile("every-kind.vex"));
    const QString path = folder.filePath("saved.vex");
    ASSERT_TRUE(ds.WriteFile(path, 2));
    TVex2Dat again;
    // The second data set is made by hand and not by the fixture, so it is given the services
    // here, ahead of the load that creates its variables.
    again.SetVariableServices(&services);
    again.LoadFromFile(path);
    ASSERT_EQ(again.GetVariableCount(), ds.GetVariableCount());
    for (int i = 1; i <= ds.GetVariableCount(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(again.GetVarName(i), ds.GetVarName(i));
        // Compares the text as it goes to a file, which works for each kind of variable. Cases
        // count from 1, like variables.
        for (std::int32_t c = 1; c <= ds.GetCaseCount(); ++c)
            EXPECT_EQ(again.GetVariable(i)->GetFileText(c), ds.GetVariable(i)->GetFileText(c));
    }
    EXPECT_FALSE(again.IsModified());
}

struct HeaderCase
{
    // Becomes part of the test's name, so it must be unique within its list and hold only letters,
    // digits and underscores.
    const char *name;
    // The first line without its line end, which the test adds.
    QByteArray line;
    bool valid;
    // The message of the loud read; empty for a valid line.
    QString message;
};

class HeaderTest : public DataFileTest, public ::testing::WithParamInterface<HeaderCase>
{
};

// A quiet read (true) reports a bad line only by its result. A loud one (false) shows exactly one
// message and then throws SilentAbort, so callers need not report the error again.
TEST_P(HeaderTest, FirstLineIsCheckedLoudlyOrQuietly)
{
    const HeaderCase &c = GetParam();
    // The lines after the first are the same in each case, so only the first line can decide the
    // outcome.
    const QString path = folder.writeFile("h.vex", c.line + "\r\n\"A\"\r\n\"Linear\"\r\n1\r\n");
    TVexDataHeader header;
    EXPECT_EQ(ReadVexFileHeader(path, header, true), c.valid);
    EXPECT_TRUE(host.ui().messages().isEmpty());
    if (c.valid) {
        EXPECT_TRUE(ReadVexFileHeader(path, header, false));
        return;
    }
    EXPECT_THROW(ReadVexFileHeader(path, header, false), SilentAbort);
    ASSERT_EQ(host.ui().messages().size(), 1);
    // A message without %1 stays as it is, so the same check serves texts with and without the
    // path.
    EXPECT_EQ(host.ui().messages()[0].text, c.message.arg(path));
}

// The marker is accepted in lower case. A line that starts with a number and not with "*" is read
// as version 1, which has the number of samples and then the kind: "12 SPIRAL T" fails at the
// kind, "0 AXIAL" already at the count.
INSTANTIATE_TEST_SUITE_P(
    , HeaderTest,
    ::testing::Values(
        HeaderCase{"LowerCase", "*vex2 1 1 T", true, {}},
        HeaderCase{"NotVex", "*ABC2 1 1 T", false,
                   "Invalid File\r\n\r\nFile %1 does not appear to be a Vexlor data file; first line not of required format."},
        HeaderCase{"NoVariables", "*VEX2 0 1 T", false,
                   "Invalid File\r\n\r\nInvalid Vexlor data file; '0' read instead of the number of variables."},
        HeaderCase{"BadCases", "*VEX2 1 abc T", false,
                   "Invalid File\r\n\r\nInvalid Vexlor data file; 'abc' read instead of the number of cases."},
        HeaderCase{"VersionOneBadKind", "12 SPIRAL T", false,
                   "Error reading file\r\n\r\nInvalid Vexlor data file; SPIRAL read instead of a valid data type."},
        HeaderCase{"VersionOneNoSamples", "0 AXIAL", false,
                   "Invalid File\r\n\r\nInvalid Vexlor data file; '0' read instead of the number of samples."}),
    [](const auto &row) { return std::string(row.param.name); });

TEST_F(DataFileTest, HeaderFieldsAndTitle)
{
    TVexDataHeader header;
    ASSERT_TRUE(ReadVexFileHeader(folder.writeFile("a.vex", "*VEX2 3 120  Nest orientations  \r\n"), header, true));
    EXPECT_EQ(header.Version, 2);
    EXPECT_EQ(header.NumVars, 3);
    EXPECT_EQ(header.NumCases, 120);
    // Only one blank parts the case count from the title. Of the two blanks after 120 the second
    // belongs to the title, while the blanks at the end are dropped.
    EXPECT_EQ(header.Title, " Nest orientations");

    // Without a title, and with LF line ends, the next line is no title.
    ASSERT_TRUE(ReadVexFileHeader(folder.writeFile("b.vex", "*VEX2 1 1\n\"A\"\n"), header, true));
    EXPECT_EQ(header.Title, "");

    // Without a marker the version is 1. Here 25 is the number of samples, and the kind is
    // accepted in lower case.
    ASSERT_TRUE(ReadVexFileHeader(folder.writeFile("c.vex", "25 time Clock\r\n"), header, true));
    EXPECT_EQ(header.Version, 1);
    EXPECT_EQ(header.NumCases, 25);
    EXPECT_TRUE(header.TimeData);
    EXPECT_FALSE(header.AxialData);

    // A file that does not exist also gives false in a quiet read, without an exception.
    EXPECT_FALSE(ReadVexFileHeader(folder.filePath("none.vex"), header, true));
}

TEST_F(DataFileTest, QuietHeaderReadOfANonNumericVersionGivesFalse)
{
    const QString path = folder.writeFile("v.vex", "*VEXx 1 1 T\r\n");
    TVexDataHeader header;
    EXPECT_FALSE(ReadVexFileHeader(path, header, true));
    // The loud read lets the failed number conversion through as EConvertError, unlike the other
    // bad first lines, which end in SilentAbort after a message.
    EXPECT_THROW(ReadVexFileHeader(path, header, false), EConvertError);
    // LoadFromFile reads quietly: nothing changes, nothing is shown.
    AddLinear("Kept", {1});
    ds.LoadFromFile(path);
    EXPECT_EQ(Names(), QStringList({"Kept"}));
    EXPECT_TRUE(host.ui().messages().isEmpty());
}

// One type token as it stands in the file, and what it must give. The width is compared only for
// circular variables and the zone only for lunar ones; in other rows these fields are fillers.
struct TypeTokenCase
{
    const char *name;
    QByteArray token;
    TVexVarType type;
    // -1: not confirmed.
    double width;
    std::int32_t zone;
};

class TypeTokenTest : public DataFileTest, public ::testing::WithParamInterface<TypeTokenCase>
{
};

TEST_P(TypeTokenTest, TypeSuffixGivesWidthOrZone)
{
    const TypeTokenCase &c = GetParam();
    // The smallest file that carries the token: one variable and one case, whose value is missing,
    // so that no value can conflict with the type.
    LoadBytes("*VEX2 1 1 T\r\n\"V\"\r\n\"" + c.token + "\"\r\n.\r\n");
    ASSERT_EQ(ds.GetVariableCount(), 1);
    const TVexVariable *v = ds.GetVariable(1);
    EXPECT_EQ(v->GetVarType(), c.type);
    EXPECT_EQ(v->GetName(), "V");
    // Lunar is tried first, as its suffix is a time zone and not a group width. A label matches
    // neither cast, and then only type and name are checked.
    if (const auto *lunar = dynamic_cast<const TVexLunar *>(v)) {
        EXPECT_EQ(lunar->GetTimeZone(), c.zone);
    } else if (const auto *circular = dynamic_cast<const TVexCircular *>(v)) {
        // A width of 0 counts as confirmed: it says that the data are ungrouped, whereas -1 in the
        // table says that no usable width was given.
        EXPECT_EQ(circular->GetGroupingConfirmed(), c.width >= 0);
        if (c.width >= 0) {
            EXPECT_NEAR(circular->GetGroupWidth(), c.width, 1e-12);
        }
    }
}

// A width is adjusted so that whole classes fill the circle: 360 / 7 is about 51.4, giving 51
// classes of about 7.06 degrees, and 360 / 80 is 4.5, giving 4 classes of 90. Only the first
// hyphen separates the suffix, so "Lunar--300" means -300 and "Angles--5" means -5, which is
// ignored as a width. The type name may be in lower case.
INSTANTIATE_TEST_SUITE_P(, TypeTokenTest,
                         ::testing::Values(TypeTokenCase{"SevenSnapsTo51Classes", "Angles-7", vtAngles, 360.0 / 51, 0},
                                           TypeTokenCase{"Thirty", "Angles-30", vtAngles, 30, 0},
                                           TypeTokenCase{"EightySnapsToNinety", "axial-80", vtAxial, 90, 0},
                                           TypeTokenCase{"ZeroIsConfirmedUngrouped", "Angles-0", vtAngles, 0, 0},
                                           TypeTokenCase{"WidthAboveCircleIgnored", "Angles-800", vtAngles, -1, 0},
                                           TypeTokenCase{"NegativeWidthIgnored", "Angles--5", vtAngles, -1, 0},
                                           TypeTokenCase{"NoSuffix", "Angles", vtAngles, -1, 0},
                                           TypeTokenCase{"LunarZone", "Lunar--300", vtLunar, -1, -300},
                                           TypeTokenCase{"UnknownTypeIsLabel", "Spiral", vtLabel, -1, 0}),
                         [](const auto &row) { return std::string(row.param.name); });

// Case 2 has an unusable angle but a good second value, so only the angle becomes missing. Case 3
// is promised by the header but lies beyond the end of the file, so both its values are missing.
// One warning covers them all.
TEST_F(DataFileTest, BadValuesAndAnEarlyEndBecomeMissingWithOneWarning)
{
    ds.LoadFromFile(DataFile("truncated-with-bad-angle.vex"));
    ASSERT_EQ(ds.GetCaseCount(), 3);
    EXPECT_EQ(Column(1), QStringList({"10", ".", "."}));
    EXPECT_EQ(Column(2), QStringList({"1", "2", "."}));
    ASSERT_EQ(host.ui().messages().size(), 1);
    EXPECT_EQ(host.ui().messages()[0].text,
              "Error converting data\r\n\r\nSome data being read from the file are not compatible with the type of "
              "variable. These have been replaced with missing values.");
    EXPECT_NEAR(dynamic_cast<TVexCircular *>(ds.GetVariable(1))->GetGroupWidth(), 360.0 / 51, 1e-12);
}

// An unquoted full stop stands for a missing value in the data lines. The label is written in
// quotes, and its text must survive the round trip.
TEST_F(DataFileTest, LabelOfAFullStopIsReadBackAsItsText)
{
    auto *label = ds.AddVariable(vtLabel, "L", -1, -1);
    label->SetAsString(1, ".");
    label->SetAsString(2, "x");
    const QString path = folder.filePath("l.vex");
    ASSERT_TRUE(ds.WriteFile(path, 2));
    EXPECT_TRUE(TTempFolder::readFile(path).contains("\r\n\".\"\r\n\"x\"\r\n"));
    ds.LoadFromFile(path);
    EXPECT_EQ(ds.GetVariable(1)->GetAsString(1), ".");
}

struct CorruptCase
{
    const char *name;
    QByteArray bytes;
    // May hold %1, which the test replaces with the path of the file.
    QString message;
};

class CorruptFileTest : public DataFileTest, public ::testing::WithParamInterface<CorruptCase>
{
};

TEST_P(CorruptFileTest, DamagedFileIsRefusedWithTheReadError)
{
    const CorruptCase &c = GetParam();
    AddLinear("Old", {1});
    const QString path = folder.writeFile("bad.vex", c.bytes);
    EXPECT_THROW(ds.LoadFromFile(path), SilentAbort);
    // The old variable is gone as well: a load that fails after the first line leaves an empty
    // data set, not the former one. A bad first line, by contrast, leaves the data set as it was.
    EXPECT_EQ(ds.GetVariableCount(), 0);
    ASSERT_EQ(host.ui().messages().size(), 1);
    EXPECT_EQ(host.ui().messages()[0].text, QString(c.message).arg(path));
}

const QString NoLabels = "This file (%1) contains subgrouping variables, but the subgroup labels were not found.";
const QString EndOfFile = "Unexpected end of file encountered";

// The label line gives a variable's index, the number of labels and the labels. Index 7 is beyond
// the only variable, and index 1 in the two-variable file is the linear "A", so "G" is left
// without labels. The counts of 2000000000 must end in the end-of-file error, which means that the
// reader cannot rely on a stated count being matched by data.
INSTANTIATE_TEST_SUITE_P(
    , CorruptFileTest,
    ::testing::Values(
        CorruptCase{"LabelsMissing", "*VEX2 1 1 T\r\n\"G\"\r\n\"Subgroup\"\r\n0\r\n", NoLabels},
        CorruptCase{"LabelIndexOutOfRange", "*VEX2 1 1 T\r\n\"G\"\r\n\"Subgroup\"\r\nSubgroupLabels\t7\t1\t\"a\"\r\n0\r\n",
                    NoLabels},
        CorruptCase{"LabelIndexNotASubgroup",
                    "*VEX2 2 1 T\r\n\"A\"\t\"G\"\r\n\"Linear\"\t\"Subgroup\"\r\nSubgroupLabels\t1\t1\t\"a\"\r\n0\t0\r\n",
                    NoLabels},
        CorruptCase{"HugeLabelCount",
                    "*VEX2 1 1 T\r\n\"G\"\r\n\"Subgroup\"\r\nSubgroupLabels\t1\t2000000000\t\"a\"\r\n", EndOfFile},
        CorruptCase{"HugeVariableCount", "*VEX2 2000000000 1 T\r\n\"A\"\r\n", EndOfFile},
        CorruptCase{"VersionOneAngleOutOfRange", "2 AXIAL T\r\na 10 400 -1\r\n",
                    "'400' was read when an angle in the range of 0-360 was expected (sample 'a')"}),
    [](const auto &row) { return std::string(row.param.name); });

// The first line is read whole: a tab stays in the title, a line end cannot.
TEST_F(DataFileTest, TitleLineEndsAreWrittenAsBlanksAndTabsKept)
{
    AddLinear("A", {1});
    ds.SetTitle("one\r\ntwo\tthree");
    const QString path = folder.filePath("t.vex");
    ASSERT_TRUE(ds.WriteFile(path, 2));
    // CR and LF become one blank each, hence the two blanks. Written as they are, they would end
    // the first line early, and the rest of the title would stand where the variable names belong.
    EXPECT_TRUE(TTempFolder::readFile(path).startsWith("*VEX2 1 1 one  two\tthree\r\n\"A\"\r\n"));
    ds.LoadFromFile(path);
    EXPECT_EQ(ds.GetTitle(), "one  two\tthree");
}

// The lock is tested from another process, the way a second program would meet it.
TEST_F(DataFileTest, LoadedFileIsSeenInUseByAnotherProcess)
{
    if (QStandardPaths::findExecutable("flock").isEmpty())
        GTEST_SKIP() << "the flock command is not installed";
    const QString path = folder.writeFile("held.vex", TTempFolder::readFile(DataFile("every-kind.vex")));
    // With --nonblock, flock exits with 1 at once if the lock is held elsewhere. Otherwise it runs
    // "true" and exits with 0. An exclusive request conflicts with a shared lock as well as an
    // exclusive one.
    auto tryExclusive = [&] { return QProcess::execute("flock", {"--nonblock", "--exclusive", path, "true"}); };
    ds.LoadFromFile(path);
    EXPECT_EQ(tryExclusive(), 1);
    // Saving lets go for the write and takes the file again.
    ASSERT_TRUE(ds.WriteFile(path, 2));
    EXPECT_EQ(tryExclusive(), 1);
    ds.UnlockFile();
    EXPECT_EQ(tryExclusive(), 0);

    // A read-only data set loads the file without holding it, so others can still lock it
    // exclusively.
    ds.SetReadOnly(true);
    ds.LoadFromFile(path);
    EXPECT_EQ(tryExclusive(), 0);
}

// Starts each test with two cases in memory and an unrelated older file at the target. The data
// set was not loaded from that file and does not yet have its name.
class SaveTest : public DataFileTest
{
protected:
    SaveTest()
    {
        AddLinear("A", {1, 2});
        target = folder.writeFile("data.vex", oldContent);
    }
    // Differs from the new content in title, variable name and number of cases, so a test can tell
    // which of the two a file holds. The new file starts with "*VEX2 1 2", this one with "*VEX2 1
    // 1".
    const QByteArray oldContent = "*VEX2 1 1 old\r\n\"Old\"\r\n\"Linear\"\r\n7.000\r\n";
    QString target;
};

TEST_F(SaveTest, BackupKeepsThePreviousContentWhenWanted)
{
    SetBackups(true);
    ASSERT_TRUE(ds.WriteFile(target, 2));
    // The backup's name has the extension "~ve" in place of "vex".
    EXPECT_EQ(TTempFolder::readFile(folder.filePath("data.~ve")), oldContent);
    // The title is empty, but the blank before it is still written.
    EXPECT_TRUE(TTempFolder::readFile(target).startsWith("*VEX2 1 2 \r\n"));

    SetBackups(false);
    // The first backup is removed so that its absence later proves that the second save made none.
    QFile::remove(folder.filePath("data.~ve"));
    ASSERT_TRUE(ds.WriteFile(target, 2));
    EXPECT_FALSE(QFile::exists(folder.filePath("data.~ve")));
}

// The backup of a data file is as private as the file: it has the file's
// mode bits, whatever the umask and whatever mode an older backup had.
TEST_F(SaveTest, BackupHasTheModeBitsOfTheSavedFile)
{
    SetBackups(true);
    // Under this umask an ordinary new file would get 0644, which is neither of the modes tested,
    // so a right result cannot come about by chance.
    const TScopedUmask umask(022);
    const QString backup = folder.filePath("data.~ve");
    folder.writeFile("data.~ve", "older backup");
    // More open than both modes tested: a save that kept the older backup's mode would fail in the
    // first pass.
    ASSERT_EQ(::chmod(QFile::encodeName(backup).constData(), 0644), 0);
    for (const mode_t mode : {mode_t(0600), mode_t(0640)}) {
        SCOPED_TRACE(QString::number(mode, 8).toStdString());
        ASSERT_EQ(::chmod(QFile::encodeName(target).constData(), mode), 0);
        ASSERT_TRUE(ds.WriteFile(target, 2));
        // The mask drops the file type but keeps the set-ID and sticky bits besides the
        // permissions.
        EXPECT_EQ(ModeOf(backup) & 07777, mode);
        EXPECT_EQ(ModeOf(target) & 07777, mode);
    }
}

// A saved data file keeps its group, and its backup has it too, though the
// folder's group (the one a new file gets) is another.
TEST_F(SaveTest, SaveKeepsTheGroupOfTheFileAndGivesItToTheBackup)
{
    const std::optional<gid_t> group = OtherGroupOfUser();
    if (!group)
        GTEST_SKIP() << "the user belongs to no group besides its own";
    SetBackups(true);
    // If the folder had this group too, a new file might get it without the save doing anything,
    // and the test would prove nothing.
    ASSERT_NE(GroupOf(folder.path()), *group);
    // An owner of -1 leaves the owner as it is. A file's owner may give it to another group they
    // belong to without being the superuser.
    ASSERT_EQ(::lchown(QFile::encodeName(target).constData(), uid_t(-1), *group), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(target).constData(), 0640), 0);
    ASSERT_TRUE(ds.WriteFile(target, 2));
    for (const QString &file : {target, folder.filePath("data.~ve")}) {
        SCOPED_TRACE(file.toStdString());
        EXPECT_EQ(GroupOf(file), *group);
        EXPECT_EQ(ModeOf(file) & 07777, 0640u);
    }
}

// The superuser's save of another user's data file leaves the file and its
// backup that user's and in that group, with the permission bits only: a
// private file stays readable by its owner, and a set-user-ID bit never makes
// the superuser's copy of the user's bytes a program that runs as the
// superuser.
TEST_F(SaveTest, TheSuperusersSaveKeepsTheOwnerAndGroupAndNoSetIdBit)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only the superuser can save a file that stays another user's";
    SetBackups(true);
    const TScopedUmask umask(022);
    // User 65534 (nobody), and group 100: neither the folder's.
    const uid_t owner = 65534;
    const gid_t group = 100;
    // 06755 is set-user-ID (04000) and set-group-ID (02000) on top of 0755, and only 0755 may
    // remain. 0600 must come through unchanged and not be widened.
    const struct {
        mode_t Old;
        mode_t Expected;
    } cases[] = {{06755, 0755}, {0600, 0600}};
    for (const auto &c : cases) {
        SCOPED_TRACE(QString::number(c.Old, 8).toStdString());
        ASSERT_EQ(::lchown(QFile::encodeName(target).constData(), owner, group), 0);
        // Must follow the change of owner, which can clear the set-ID bits.
        ASSERT_EQ(::chmod(QFile::encodeName(target).constData(), c.Old), 0);
        ASSERT_TRUE(ds.WriteFile(target, 2));
        for (const QString &file : {target, folder.filePath("data.~ve")}) {
            SCOPED_TRACE(file.toStdString());
            EXPECT_EQ(OwnerOf(file), owner);
            EXPECT_EQ(GroupOf(file), group);
            EXPECT_EQ(ModeOf(file) & 07777, c.Expected);
        }
    }
}

TEST_F(SaveTest, SaveKeepsModeBitsAndReplacesALinkInsteadOfFollowingIt)
{
    // Read and write for the owner and read for the group make the 0640 expected below.
    ASSERT_TRUE(QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));
    ASSERT_TRUE(ds.WriteFile(target, 2));
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(target).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0640u);

    // A link planted at the chosen name, to a file and to a place where none is yet.
    const QString before = QString::fromLatin1(TTempFolder::readFile(target));
    const QString nowhere = folder.filePath("planted.vex");
    for (const QString &linkTo : {target, nowhere}) {
        SCOPED_TRACE(linkTo.toStdString());
        const QString link = folder.filePath("link.vex");
        // The first pass leaves an ordinary file under this name, and a link cannot be made where
        // a name is already taken.
        QFile::remove(link);
        ASSERT_TRUE(QFile::link(linkTo, link));
        ASSERT_TRUE(ds.WriteFile(link, 2));
        EXPECT_FALSE(QFileInfo(link).isSymLink());
        EXPECT_TRUE(TTempFolder::readFile(link).startsWith("*VEX2 1 2"));
        EXPECT_EQ(QString::fromLatin1(TTempFolder::readFile(target)), before);
        // Writing through the dangling link would have created this file.
        EXPECT_FALSE(QFileInfo::exists(nowhere));
        // The data set takes the name that was chosen, not the one the link pointed to.
        EXPECT_EQ(ds.GetFileName(), link);
    }
}

TEST_F(SaveTest, PlantedLinkBesideTheTargetIsNotFollowed)
{
    const QString victim = folder.writeFile("victim.txt", "precious");
    // A guessable temporary name beside the target: its name with the extension "$%$".
    ASSERT_TRUE(QFile::link(victim, folder.filePath("data.$%$")));
    ASSERT_TRUE(ds.WriteFile(target, 2));
    EXPECT_EQ(TTempFolder::readFile(victim), "precious");
    EXPECT_TRUE(QFileInfo(folder.filePath("data.$%$")).isSymLink());
    // The target, the victim and the planted link. Backups are off, so a fourth entry would be a
    // temporary file left behind.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::System | QDir::Hidden).size(), 3);
}

// Runs a save in a child process, as an unprivileged user (even when the
// tests run as root) or under a file-size limit, and reports its outcome.
QString SaveInChild(TVex2Dat &Data, const QString &Target, bool Unprivileged, long long FileSizeBytes = -1)
{
    TChildLimits limits;
    // Only the superuser has privileges to give up; any other user already runs the tests without
    // them.
    limits.Unprivileged = Unprivileged && ::geteuid() == 0;
    limits.FileSizeBytes = FileSizeBytes;
    // The save works on the child's copy of the data set. Its changes do not reach the test, which
    // sees only the returned string and the files.
    return RunInChild(limits, [&] {
        QString result;
        // The string "gave up" stands for a false result, that is a question answered against
        // saving. If the save throws, the description of the exception is returned instead.
        const QString outcome = OutcomeOf([&] { result = Data.WriteFile(Target, 2) ? "written" : "gave up"; });
        return outcome == "no error" ? result : outcome;
    });
}

// The old file itself may be written by anyone, so it is the folder, where no file can be made or
// renamed, that stops this save.
TEST_F(SaveTest, SaveIntoAReadOnlyFolderLeavesTheOldFile)
{
    ::chmod(QFile::encodeName(folder.path()).constData(), 0555);
    ::chmod(QFile::encodeName(target).constData(), 0666);
    // The folder question is answered with Cancel.
    EXPECT_EQ(SaveInChild(ds, target, true), "gave up");
    ::chmod(QFile::encodeName(folder.path()).constData(), 0700);
    // The folder's rights are given back first, so that the file can be checked and the folder
    // removed.
    EXPECT_EQ(TTempFolder::readFile(target), oldContent);
}

// The read-only question concerns the file at the chosen name: a link there
// is replaced by the save, whatever the file it names; a file this user may
// not write is asked about (and the question declined here).
TEST_F(SaveTest, ReadOnlyQuestionConcernsTheChosenNameItself)
{
    // The file must belong to the superuser while the child runs as someone else. Otherwise its
    // mode 0644 would not keep the child from writing it.
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs a file of another owner, made as root";
    const QByteArray other("*VEX2 1 1 other\r\n");
    const QString unwritable = folder.writeFile("other.vex", other);
    ::chmod(QFile::encodeName(unwritable).constData(), 0644);
    const QString link = folder.filePath("link.vex");
    ASSERT_TRUE(QFile::link(unwritable, link));
    ::chmod(QFile::encodeName(folder.path()).constData(), 0777);
    // Both rows concern the same unwritable file. Through the link the save succeeds, because only
    // the link is replaced, which needs rights in the folder and not on the file.
    const struct
    {
        const char *Name;
        QString Target;
        const char *Outcome;
    } cases[] = {{"a link to a file this user may not write", link, "written"},
                 {"a file this user may not write", unwritable, "gave up"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(SaveInChild(ds, c.Target, true), c.Outcome);
    }
    ::chmod(QFile::encodeName(folder.path()).constData(), 0700);
    EXPECT_FALSE(QFileInfo(link).isSymLink());
    EXPECT_TRUE(TTempFolder::readFile(link).startsWith("*VEX2 1 2"));
    // Holds for both rows: the file was neither written through the link nor replaced after the
    // declined question.
    EXPECT_EQ(TTempFolder::readFile(unwritable), other);
}

TEST_F(SaveTest, SaveWhoseRenameFailsLeavesTheOldFile)
{
    SetBackups(true);
    // In a sticky folder only a file's owner may replace it: the user's own
    // file is saved by renames, and the rename of its backup over an older
    // backup of the superuser's fails.
    ::chmod(QFile::encodeName(folder.path()).constData(), 01777);
    ::chmod(QFile::encodeName(target).constData(), 0666);
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs a file of another owner, made as root";
    // The target now belongs to the unprivileged user, while the older backup made next stays the
    // superuser's. Its mode 0666 allows writing it but, in a sticky folder, not replacing it.
    ASSERT_EQ(::chown(QFile::encodeName(target).constData(), 65534, 65534), 0);
    const QByteArray olderBackup("an older backup");
    const QString backup = folder.writeFile("data.~ve", olderBackup);
    ::chmod(QFile::encodeName(backup).constData(), 0666);
    const QString outcome = SaveInChild(ds, target, true);
    ::chmod(QFile::encodeName(folder.path()).constData(), 0700);
    EXPECT_TRUE(outcome.startsWith("EFCreateError")) << outcome.toStdString();
    EXPECT_EQ(TTempFolder::readFile(target), oldContent);
    EXPECT_EQ(TTempFolder::readFile(backup), olderBackup);
    // At most the target and the older backup may remain, so the failed save must have removed its
    // temporary files.
    const QStringList left = QDir(folder.path()).entryList(QDir::Files | QDir::Hidden);
    EXPECT_TRUE(left.size() <= 2) << left.join(' ').toStdString();
}

// A file of another user that this user may write (here one anyone may
// write, in a sticky folder, where it could not be replaced) is written over
// in place: it stays its owner's, with its mode.
TEST_F(SaveTest, SaveOfAnotherUsersFileWritesItInPlace)
{
    ::chmod(QFile::encodeName(folder.path()).constData(), 01777);
    ::chmod(QFile::encodeName(target).constData(), 0666);
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs a file of another owner, made as root";
    const QString outcome = SaveInChild(ds, target, true);
    ::chmod(QFile::encodeName(folder.path()).constData(), 0700);
    EXPECT_EQ(outcome.toStdString(), "written");
    EXPECT_TRUE(TTempFolder::readFile(target).startsWith("*VEX2 1 2 \r\n"));
    // The file still belongs to the superuser. Had it been replaced by a new file, it would belong
    // to the child's user.
    EXPECT_EQ(OwnerOf(target), uid_t(0));
    EXPECT_EQ(ModeOf(target) & 07777, mode_t(0666));
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"data.vex"});
}

TEST_F(SaveTest, WriteThatFailsLeavesTheOldFile)
{
    // A file-size limit below the new content's size.
    for (int i = 3; i <= 500; ++i)
        ds.GetVariable(1)->SetAsFloat(i, i);
    // The 498 added values take at least three bytes each with their line ends, about 1500 in all,
    // so the write must fail at 100 bytes.
    const QString outcome = SaveInChild(ds, target, false, 100);
    EXPECT_TRUE(outcome.startsWith("EFCreateError")) << outcome.toStdString();
    EXPECT_EQ(TTempFolder::readFile(target), oldContent);
}

TEST_F(SaveTest, SaveClearsTheModifiedStateBeforeItNotifies)
{
    ds.SetFileName(target);
    ds.StepModified(true);
    // Starts as true, so the check also fails if no notification comes at all.
    bool modifiedWhenNotified = true;
    // Asks the data set from inside the notification, since listeners may look at the modified
    // state at that moment.
    auto connection = QObject::connect(&DataSetNotifier(), &TDataSetNotifier::WM_DATACHANGED,
                                       [&](const QString &, bool) { modifiedWhenNotified = ds.IsModified(); });
    EXPECT_EQ(ds.Save(), 1);
    EXPECT_FALSE(modifiedWhenNotified);

    ds.StepModified(true);
    // The file name with which the scripted save dialog will be answered.
    prompts.SaveFiles = {folder.filePath("other.vex")};
    modifiedWhenNotified = true;
    EXPECT_EQ(ds.SaveAs(), 1);
    EXPECT_FALSE(modifiedWhenNotified);
    EXPECT_EQ(ds.GetFileName(), folder.filePath("other.vex"));
    // The handler refers to local variables of this test, so it must not outlive them.
    QObject::disconnect(connection);
    // One entry for each save, so setting the name or the modified state does not notify by
    // itself.
    EXPECT_EQ(notes.Entries, QStringList({"DATACHANGED(1)", "DATACHANGED(1)"}));
}

TEST_F(SaveTest, SaveByModeReplaceAnswersWriteOnce)
{
    struct Row
    {
        const char *name;
        int answer;
        // The name given to the save dialog. It is empty where no dialog may be opened.
        const char *chosen;
        QString fileName;
        int saveRequests;
    };
    const Row rows[] = {
        {"YesSaves", mrYes, "", "data.vex", 0},
        {"NoChoosesAnotherName", mrNo, "other.vex", "other.vex", 1},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        ds.SetFileName(target);
        // The save in the previous row cleared this state, so it is set again for each row.
        ds.StepModified(true);
        prompts.SaveRequests.clear();
        prompts.SaveFiles.clear();
        if (*row.chosen)
            prompts.SaveFiles = {folder.filePath(row.chosen)};
        host.ui().clearMessages();
        host.ui().queueAnswer(row.answer);
        notes.Entries.clear();

        EXPECT_EQ(ds.SaveByMode(1), 1);

        // Later messages are allowed; only the first must be the question about replacing.
        ASSERT_GE(host.ui().messages().size(), 1);
        EXPECT_EQ(host.ui().messages()[0].text, target + " already exists. \r\nDo you want to replace it?");
        EXPECT_EQ(int(prompts.SaveRequests.size()), row.saveRequests);
        EXPECT_EQ(ds.GetFileName(), folder.filePath(row.fileName));
        EXPECT_EQ(notes.Entries, QStringList({"DATACHANGED(1)"}));
        EXPECT_FALSE(ds.IsModified());
    }
}

// A result of 1 means that the caller may go on: nothing was changed, the user declined to save,
// or the save succeeded. Cancel throws SilentAbort, which stops the caller as well.
TEST_F(SaveTest, QuerySaveAsksOnlyWhenModified)
{
    EXPECT_EQ(ds.QuerySave(), 1);
    EXPECT_TRUE(host.ui().messages().isEmpty());
    ds.StepModified(true);
    host.ui().queueAnswer(mrCancel);
    EXPECT_THROW(ds.QuerySave(), SilentAbort);
    host.ui().queueAnswer(mrNo);
    EXPECT_EQ(ds.QuerySave(), 1);
    // Answering No discards nothing and leaves the data marked as modified, so the next call asks
    // again.
    EXPECT_TRUE(ds.IsModified());
    // Gives the Yes below a file to save to.
    ds.SetFileName(target);
    host.ui().queueAnswer(mrYes);
    EXPECT_EQ(ds.QuerySave(), 1);
    EXPECT_FALSE(ds.IsModified());
    // Since this question is the last message, the save after Yes did not ask whether to replace
    // the existing file.
    EXPECT_EQ(host.ui().messages().last().text, "Data have been modified; save to disk?");
}

// The error must come before the target is touched, so an emptied data set cannot wipe out an
// older file.
TEST_F(SaveTest, DataSetWithoutVariablesIsNotWritten)
{
    ds.Clear();
    EXPECT_THROW(ds.WriteFile(target, 2), EVexError);
    EXPECT_EQ(TTempFolder::readFile(target), oldContent);
}

TEST_F(SaveTest, SaveAsCancelledEndsSilently)
{
    // No file name has been prepared for the dialog, which therefore counts as cancelled.
    EXPECT_THROW(ds.SaveAs(), SilentAbort);
    ASSERT_EQ(prompts.SaveRequests.size(), 1u);
    EXPECT_EQ(prompts.SaveRequests[0].Title, "Save data as");
    EXPECT_EQ(prompts.SaveRequests[0].Filter, "Data files (*.vex)|*.vex");
    EXPECT_EQ(TTempFolder::readFile(target), oldContent);
}

} // namespace

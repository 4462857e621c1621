#include "DataSetTestSupport.h"

#include "RestrictedChild.h"
#include "TempFolder.h"
#include "interaction/CommandGuard.h"
#include "prefs/GlobalPrefs.h"
#include "settings/AppSettings.h"
#include "settings/DRVIniFile.h"
#include "variables/VexFloat.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <csignal>

namespace {

const QString kSaved = QStringLiteral("saved");
const QString kFailed = QStringLiteral("failed");
// Between the lines of a child's report (messages may hold line breaks).
constexpr QChar kSeparator(0x1F);

// A data set saved once as data.vex, then grown, so that its next save
// writes a file several times the old one's size.
class FileSizeLimitTest : public DataSetTest
{
protected:
    FileSizeLimitTest()
    {
        if (!GlobalPrefs())
            CreateGlobalPrefs();
        SetBackups(false);
        values = AddLinear(QStringLiteral("Wind speed"), {});
        for (int i = 1; i <= 200; ++i)
            values->SetAsFloat(i, i * 0.5);
        target = folder.filePath(QStringLiteral("data.vex"));
        EXPECT_TRUE(ds.WriteFile(target, 2));
        // A child shares this process's lock on the file and could not drop
        // it before its save; here the data set lets go, and the save in the
        // child locks the file anew.
        ds.UnlockFile();
        oldContent = TTempFolder::readFile(target);
        for (int i = 201; i <= 3000; ++i)
            values->SetAsFloat(i, i * 0.5);
        // As the editor's entry of a value marks it.
        ds.StepModified(true);
        EXPECT_TRUE(ds.IsModified());
    }
    ~FileSizeLimitTest() override { ds.UnlockFile(); }

    void SetBackups(bool On) { AppSettings()->WriteBool(SettingsNames::PreferencesSection, PrefNames::CreateBAKFiles, On); }

    // The size of the file the next save writes (saved elsewhere in a child,
    // so that the data set here keeps its file and its changes).
    long long NewFileSize()
    {
        const QString probe = folder.filePath(QStringLiteral("probe.vex"));
        const QString size = RunInChild(TChildLimits{}, [&] {
            ds.WriteFile(probe, 2);
            return QString::number(QFileInfo(probe).size());
        });
        QFile::remove(probe);
        return size.toLongLong();
    }

    // The data editor's Save command in a child under the limit: the data
    // set's save through the command wrapper, which shows an error to the
    // user. Gives "saved" or "failed", the text of each message shown, and
    // whether the data set still holds unsaved changes.
    QString SaveCommandInChild(long long Limit, bool ProgramSignals)
    {
        TChildLimits limits;
        limits.FileSizeBytes = Limit;
        limits.ProgramSignals = ProgramSignals;
        return RunInChild(limits, [&] {
            host.ui().clearMessages();
            QStringList report{RunCommand([&] { ds.SaveByMode(0); }) ? kSaved : kFailed};
            for (const TMessageRequest &m : host.ui().messages())
                report << m.text;
            report << (ds.IsModified() ? QStringLiteral("modified") : QStringLiteral("unmodified"));
            return report.join(kSeparator);
        });
    }

    TTempFolder folder;
    TVexFloat *values = nullptr;
    QString target;
    QByteArray oldContent;
};

} // namespace

// Under a file-size limit (ulimit -f) a save that writes beyond it must fail
// as an error the user sees, keeping the old file and the unsaved changes,
// not end the program with SIGXFSZ. The child sets up the program's own
// start-up signal handling; without it the same save kills the process.
TEST_F(FileSizeLimitTest, SaveBeyondTheLimitShowsTheErrorAndKeepsTheOldFile)
{
    const long long size = NewFileSize();
    ASSERT_GT(size, 4 * oldContent.size());
    const struct
    {
        const char *name;
        long long limit;
        bool backups;
        bool programSignals;
        QString outcome; // "saved", "failed" or how the child ended
    } cases[] = {
        {"4 KB", 4096, false, true, kFailed},
        {"half the new file", size / 2, false, true, kFailed},
        {"one byte below the new file", size - 1, false, true, kFailed},
        {"one byte below the new file, with backups", size - 1, true, true, kFailed},
        {"the new file's size", size, false, true, kSaved},
        // What the program's signal handling prevents.
        {"one byte below, default signal action", size - 1, false, false,
         QStringLiteral("<killed by signal %1>").arg(SIGXFSZ)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.name << ", limit " << c.limit);
        SetBackups(c.backups);
        folder.writeFile(QStringLiteral("data.vex"), oldContent);
        const QStringList report = SaveCommandInChild(c.limit, c.programSignals).split(kSeparator);
        const QStringList files = QDir(folder.path()).entryList(QDir::Files | QDir::Hidden);
        ASSERT_FALSE(report.isEmpty());
        ASSERT_EQ(report[0], c.outcome) << report.join(QLatin1String(" | ")).toStdString();
        if (c.outcome == kSaved) {
            EXPECT_EQ(report.mid(1), QStringList{QStringLiteral("unmodified")});
            EXPECT_EQ(QFileInfo(target).size(), size);
            EXPECT_EQ(files, QStringList{QStringLiteral("data.vex")});
            continue;
        }
        EXPECT_EQ(TTempFolder::readFile(target), oldContent);
        EXPECT_EQ(files, QStringList{QStringLiteral("data.vex")});
        if (c.outcome == kFailed) {
            // One message naming the file, and the changes are still there
            // to be saved elsewhere.
            ASSERT_EQ(report.size(), 3) << report.join(QLatin1String(" | ")).toStdString();
            EXPECT_TRUE(report[1].contains(target)) << report[1].toStdString();
            EXPECT_EQ(report[2], QStringLiteral("modified"));
        }
    }
}

/*
 * Checks three separate steps of a program start: choosing what to open, holding a lock file while
 * a copy runs, and copying the samples into a documents folder. The choice gets its file check
 * passed in as a function, so no desktop file has to exist. The lock and the samples use real
 * files in temporary folders, and the lock is probed from another process.
 */
#include "startup/StartCommand.h"

#include "ExternalTool.h"
#include "TempFolder.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

// Every absolute path begins with "/", so only "-" marks a switch; a switch
// opens nothing and keeps the last desktop closed.
TEST(StartCommand, PlanFollowsTheCommandLineThenTheLastDesktop)
{
    const QString last = QStringLiteral("/home/ann/last.vdk");
    const auto exists = [](const QString &path) { return path == QStringLiteral("/home/ann/last.vdk"); };
    const auto gone = [](const QString &) { return false; };
    const struct
    {
        const char *name;
        QStringList args;
        bool autoRestore;
        bool lastExists;
        TStartPlan::TKind kind;
        QString file;
        // Checked apart from file, since the plan can name a desktop it does not open: with the
        // last one gone, file is empty and this is still last.
        QString desktopName;
    } cases[] = {
        {"absolute path opens", {QStringLiteral("/data/birds.vex")}, true, true, TStartPlan::spOpenFile,
         QStringLiteral("/data/birds.vex"), QString()},
        {"further arguments ignored", {QStringLiteral("a.vdk"), QStringLiteral("b.vdk")}, false, true,
         TStartPlan::spOpenFile, QStringLiteral("a.vdk"), QString()},
        {"switch opens nothing, no restore", {QStringLiteral("-x")}, true, true, TStartPlan::spNothing, QString(),
         QString()},
        {"no arguments restores", {}, true, true, TStartPlan::spRestoreDesktop, last, last},
        {"restore off", {}, false, true, TStartPlan::spNothing, QString(), QString()},
        {"last desktop gone keeps its name", {}, true, false, TStartPlan::spNothing, QString(), last},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The two lambdas have different types, so each is wrapped in the same std::function type
        // to let the conditional choose between them.
        const TStartPlan plan =
            PlanStart(c.args, c.autoRestore, last, c.lastExists ? std::function<bool(const QString &)>(exists)
                                                                 : std::function<bool(const QString &)>(gone));
        EXPECT_EQ(plan.Kind, c.kind);
        EXPECT_EQ(plan.FileName, c.file);
        EXPECT_EQ(plan.DesktopName, c.desktopName);
    }
}

// util-linux flock(1) stands for an installer that asks whether the program
// runs: its exclusive lock is refused while a copy holds the lock file, and a
// second copy shares it.
TEST(StartCommand, RunningLockIsSharedByCopiesAndRefusesAnExclusiveLock)
{
    TTempFolder folder;
    const QString lockFile = QDir(folder.path()).filePath(AppMutexName);
    // With -n flock fails at once instead of waiting, so a refusal shows as a nonzero exit code.
    // When granted, it runs /bin/true, whose 0 comes back, and the lock ends with that process.
    const auto exclusiveGranted = [&] {
        return RunExternalTool(QStringLiteral("/usr/bin/flock"),
                               {QStringLiteral("-n"), QStringLiteral("-x"), lockFile, QStringLiteral("/bin/true")})
                   .ExitCode == 0;
    };
    {
        TRunningLock first(folder.path());
        ASSERT_TRUE(first.Held());
        EXPECT_EQ(first.FileName(), lockFile);
        TRunningLock second(folder.path());
        EXPECT_TRUE(second.Held());
        EXPECT_FALSE(exclusiveGranted());
    }
    // Both locks went out of scope with the block above, so nothing holds the file any more.
    EXPECT_TRUE(exclusiveGranted());
    // A folder that does not exist: nothing held, nothing raised.
    TRunningLock none(folder.filePath(QStringLiteral("no/such/folder")));
    EXPECT_FALSE(none.Held());
}

TEST(StartCommand, SamplesAreCopiedOnceAndAnExistingFolderIsLeftAlone)
{
    TTempFolder source;
    source.writeFile(QStringLiteral("fisherB7.vex"), QByteArray("sample one"));
    source.writeFile(QStringLiteral("zar26_5.vex"), QByteArray("sample two"));
    TTempFolder docs;
    ASSERT_TRUE(CopySampleData(source.path(), docs.path()));
    const QString samples = QDir(docs.path()).filePath(QStringLiteral("Sample Data"));
    EXPECT_EQ(QDir(samples).entryList(QDir::Files).size(), 2);
    EXPECT_EQ(TTempFolder::readFile(QDir(samples).filePath(QStringLiteral("zar26_5.vex"))), QByteArray("sample two"));

    // Deleting one of the two files makes a repeated copy visible: it would bring the count back
    // to 2, but the call returns false and 1 file remains.
    QFile::remove(QDir(samples).filePath(QStringLiteral("fisherB7.vex")));
    EXPECT_FALSE(CopySampleData(source.path(), docs.path()));
    EXPECT_EQ(QDir(samples).entryList(QDir::Files).size(), 1);
}

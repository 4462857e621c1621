#include "storage/FileStream.h"

#include "FileModes.h"
#include "RestrictedChild.h"
#include "TempFolder.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The user and group the superuser's restricted child runs as (RestrictedChild).
constexpr uid_t kChildUser = 65534;
constexpr gid_t kChildGroup = 65534;

const QString kBackupExtension = QStringLiteral(".bak");

// Saves Content over Target through the safe save, keeping a backup.
void SaveWithBackup(const QString &Target, const QByteArray &Content)
{
    TDRVFileStream stream(Target, fmCreate);
    WriteAll(stream, Content.constData(), Content.size(), Target);
    stream.Commit(kBackupExtension);
}

// The way new files are made (unnamed, or named in a private folder) for the
// life of a test.
class TNewFileWay
{
public:
    explicit TNewFileWay(bool Unnamed) : m_old(SetUnnamedNewFiles(Unnamed)) {}
    ~TNewFileWay() { SetUnnamedNewFiles(m_old); }
    TNewFileWay(const TNewFileWay &) = delete;
    TNewFileWay &operator=(const TNewFileWay &) = delete;

private:
    bool m_old;
};

// "unnamed new file, mode 640": a case's way and the old file's mode.
std::string CaseName(bool Unnamed, mode_t Mode)
{
    return (Unnamed ? "unnamed new file, mode " : "named new file, mode ") + QString::number(Mode, 8).toStdString();
}

int SetMode(const QString &File, mode_t Mode)
{
    return ::chmod(QFile::encodeName(File).constData(), Mode);
}

int SetOwner(const QString &File, uid_t User, gid_t Group)
{
    return ::lchown(QFile::encodeName(File).constData(), User, Group);
}

} // namespace

// A backup is exactly as private as the file it copies: it has that file's
// mode bits, whatever the umask and whatever mode an older backup had.
TEST(FileStreamAccessTest, ABackupHasTheModeBitsOfTheFileItCopies)
{
    const TScopedUmask umask(022);
    for (const bool unnamed : {true, false}) {
        const TNewFileWay way(unnamed);
        for (const mode_t mode : {mode_t(0600), mode_t(0640)}) {
            for (const bool olderBackup : {false, true}) {
                SCOPED_TRACE(CaseName(unnamed, mode) + (olderBackup ? ", an older backup at 0644" : ""));
                TTempFolder folder;
                const QString target = folder.writeFile(QStringLiteral("desk.vdk"), "old content");
                ASSERT_EQ(SetMode(target, mode), 0);
                const QString backup = folder.filePath(QStringLiteral("desk.bak"));
                if (olderBackup) {
                    folder.writeFile(QStringLiteral("desk.bak"), "older backup");
                    ASSERT_EQ(SetMode(backup, 0644), 0);
                }
                SaveWithBackup(target, "new content");
                EXPECT_EQ(TTempFolder::readFile(backup), QByteArray("old content"));
                EXPECT_EQ(ModeOf(backup) & 07777, mode);
                EXPECT_EQ(TTempFolder::readFile(target), QByteArray("new content"));
                EXPECT_EQ(ModeOf(target) & 07777, mode);
            }
        }
    }
}

// The file a save replaces keeps its group, and so does its backup: the group
// that could read or write the file still can. The folder's group (the one a
// new file gets) differs from the file's.
TEST(FileStreamAccessTest, ASaveKeepsTheGroupOfTheFileItReplaces)
{
    const std::optional<gid_t> group = OtherGroupOfUser();
    if (!group)
        GTEST_SKIP() << "the user belongs to no group besides its own";
    const TScopedUmask umask(022);
    for (const bool unnamed : {true, false}) {
        const TNewFileWay way(unnamed);
        for (const mode_t mode : {mode_t(0640), mode_t(0660)}) {
            SCOPED_TRACE(CaseName(unnamed, mode));
            TTempFolder folder;
            ASSERT_NE(GroupOf(folder.path()), *group);
            const QString target = folder.writeFile(QStringLiteral("desk.vdk"), "old content");
            ASSERT_EQ(SetOwner(target, uid_t(-1), *group), 0);
            ASSERT_EQ(SetMode(target, mode), 0);
            SaveWithBackup(target, "new content");
            const QString backup = folder.filePath(QStringLiteral("desk.bak"));
            for (const QString &file : {target, backup}) {
                SCOPED_TRACE(file.toStdString());
                EXPECT_EQ(GroupOf(file), *group);
                EXPECT_EQ(ModeOf(file) & 07777, mode);
            }
        }
    }
}

// A user who may not give the new file the old file's group (a file in a
// group its owner is not in) gets a file without group rights: the group
// bits would otherwise open the content to the user's own group, which never
// had them; nor may a program run with the rights of a group other than its
// own. The bits for others stay as they were.
TEST(FileStreamAccessTest, AGroupThatCannotBeKeptLosesTheGroupBits)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only the superuser can make a file in a group its owner is not in";
    const TScopedUmask umask(022);
    // 100: any group of which the child is no member (it keeps no supplementary groups).
    const gid_t foreignGroup = 100;
    // The old file's mode, and the same without the group bits and the
    // set-group-ID bit: the mode the new file and the backup get.
    const struct {
        mode_t Old;
        mode_t Expected;
    } cases[] = {{0640, 0600}, {0664, 0604}, {02750, 0700}};
    for (const bool unnamed : {true, false}) {
        const TNewFileWay way(unnamed);
        for (const auto &c : cases) {
            SCOPED_TRACE(CaseName(unnamed, c.Old));
            TTempFolder folder;
            ASSERT_EQ(SetMode(folder.path(), 0755), 0);
            const QString own = folder.filePath(QStringLiteral("own"));
            ASSERT_TRUE(QDir().mkpath(own));
            ASSERT_EQ(SetOwner(own, kChildUser, kChildGroup), 0);
            const QString target = folder.writeFile(QStringLiteral("own/desk.vdk"), "old content");
            ASSERT_EQ(SetOwner(target, kChildUser, foreignGroup), 0);
            ASSERT_EQ(SetMode(target, c.Old), 0);
            TChildLimits unprivileged;
            unprivileged.Unprivileged = true;
            const QString outcome = RunInChild(unprivileged, [&] {
                return OutcomeOf([&] { SaveWithBackup(target, "new content"); });
            });
            ASSERT_EQ(outcome.toStdString(), "no error");
            EXPECT_EQ(TTempFolder::readFile(target), QByteArray("new content"));
            const QString backup = folder.filePath(QStringLiteral("own/desk.bak"));
            for (const QString &file : {target, backup}) {
                SCOPED_TRACE(file.toStdString());
                EXPECT_EQ(GroupOf(file), kChildGroup);
                EXPECT_EQ(ModeOf(file) & 07777, c.Expected);
            }
        }
    }
}

// A saved file and its backup take the permission bits only, never a
// set-user-ID or set-group-ID bit: the superuser's write leaves those bits in
// place, and its copy of another user's program (mode 4755) would run as the
// superuser. Own files, and as the superuser files of user 65534.
TEST(FileStreamAccessTest, ASavedFileAndItsBackupNeverTakeASetIdBit)
{
    const TScopedUmask umask(022);
    const struct {
        mode_t Old;
        mode_t Expected;
    } cases[] = {{06755, 0755}, {04755, 0755}, {02750, 0750}, {01644, 0644}};
    const bool superuser = ::geteuid() == 0;
    for (const bool unnamed : {true, false}) {
        const TNewFileWay way(unnamed);
        for (const bool anotherUsers : {false, true}) {
            if (anotherUsers && !superuser)
                continue;
            for (const auto &c : cases) {
                SCOPED_TRACE(CaseName(unnamed, c.Old) + (anotherUsers ? ", user 65534's file" : ", own file"));
                TTempFolder folder;
                const QString target = folder.writeFile(QStringLiteral("run.vex"), "old content");
                if (anotherUsers) {
                    ASSERT_EQ(SetOwner(target, kChildUser, kChildGroup), 0);
                }
                ASSERT_EQ(SetMode(target, c.Old), 0);
                ASSERT_EQ(ModeOf(target) & 07777, c.Old);
                SaveWithBackup(target, "new content");
                const QString backup = folder.filePath(QStringLiteral("run.bak"));
                EXPECT_EQ(TTempFolder::readFile(backup), QByteArray("old content"));
                for (const QString &file : {target, backup}) {
                    SCOPED_TRACE(file.toStdString());
                    EXPECT_EQ(ModeOf(file) & 07777, c.Expected);
                }
            }
        }
    }
}

// The superuser's save of another user's file leaves the file, and its
// backup, that user's and in that group: a private file (0600) saved by the
// superuser stays readable by its owner. The folder is the superuser's, in
// its group, as a new file's owner and group would be.
TEST(FileStreamAccessTest, TheSuperusersSaveKeepsTheOwnerAndGroupOfAnotherUsersFile)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only the superuser can save a file that stays another user's";
    const TScopedUmask umask(022);
    // 100: a group other than the owner's own and the folder's.
    const gid_t group = 100;
    for (const bool unnamed : {true, false}) {
        const TNewFileWay way(unnamed);
        for (const mode_t mode : {mode_t(0600), mode_t(0640)}) {
            SCOPED_TRACE(CaseName(unnamed, mode));
            TTempFolder folder;
            ASSERT_NE(OwnerOf(folder.path()), kChildUser);
            ASSERT_NE(GroupOf(folder.path()), group);
            const QString target = folder.writeFile(QStringLiteral("desk.vdk"), "old content");
            ASSERT_EQ(SetOwner(target, kChildUser, group), 0);
            ASSERT_EQ(SetMode(target, mode), 0);
            SaveWithBackup(target, "new content");
            EXPECT_EQ(TTempFolder::readFile(target), QByteArray("new content"));
            const QString backup = folder.filePath(QStringLiteral("desk.bak"));
            for (const QString &file : {target, backup}) {
                SCOPED_TRACE(file.toStdString());
                EXPECT_EQ(OwnerOf(file), kChildUser);
                EXPECT_EQ(GroupOf(file), group);
                EXPECT_EQ(ModeOf(file) & 07777, mode);
            }
        }
    }
}

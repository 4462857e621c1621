#include "storage/FileStream.h"

#include "FileModes.h"
#include "RestrictedChild.h"
#include "TempFolder.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <gtest/gtest.h>

#include <acl/libacl.h>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sched.h>
#include <memory>
#include <random>
#include <string>
#include <sys/acl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>
#include <utility>
#include <vector>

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

// The users of the access-list tests: the owner of the shared file (daemon,
// who belongs to Debian's users group), the user it is shared with (nobody),
// and a member of users with no entry of its own (an id without a name).
const TChildIdentity kAclOwner{1, 1, {100}};
const TChildIdentity kSharedWith{65534, 65534, {}};
const TChildIdentity kUsersMember{4242, 4242, {100}};
constexpr gid_t kUsersGroup = 100;

// The file the owner shares with one user: private to the owner and its
// group, readable and writable by nobody (user 65534) through the list.
constexpr char kSharedAcl[] = "u::rw-,u:65534:rw-,g::---,m::rw-,o::---";

struct TAclFree
{
    void operator()(void *Acl) const { ::acl_free(Acl); }
};
using TAclHolder = std::unique_ptr<std::remove_pointer_t<acl_t>, TAclFree>;

// Sets the access list (Default: the default list of a folder) of File from
// its short text; 0, or errno when that fails.
int SetAcl(const QString &File, const char *Text, bool Default = false)
{
    const TAclHolder acl(::acl_from_text(Text));
    if (!acl)
        return errno;
    return ::acl_set_file(QFile::encodeName(File).constData(), Default ? ACL_TYPE_DEFAULT : ACL_TYPE_ACCESS,
                          acl.get()) == 0
               ? 0
               : errno;
}

// The access list of File in short text with numeric ids
// ("u::rw-,g::r--,o::---"); "" when it cannot be read.
std::string AccessAclOf(const QString &File)
{
    const TAclHolder acl(::acl_get_file(QFile::encodeName(File).constData(), ACL_TYPE_ACCESS));
    if (!acl)
        return {};
    char *text = ::acl_to_any_text(acl.get(), nullptr, ',', TEXT_ABBREVIATE | TEXT_NUMERIC_IDS);
    const std::string result = text ? text : "";
    ::acl_free(text);
    return result;
}

// Whether the file system of Folder keeps access lists.
bool KeepsAccessLists(const TTempFolder &Folder)
{
    const QString probe = Folder.writeFile(QStringLiteral("acl-probe"), "");
    const bool kept = SetAcl(probe, kSharedAcl) != ENOTSUP;
    QFile::remove(probe);
    return kept;
}

// What Who may do with each of Files, as access(2) tells it in a child that
// runs as Who: "rw", "r-", "-w" or "--" for each, joined by spaces.
QString RightsOf(const TChildIdentity &Who, const QStringList &Files)
{
    TChildLimits limits;
    limits.Identity = Who;
    return RunInChild(limits, [&] {
        QStringList rights;
        for (const QString &file : Files) {
            const QByteArray path = QFile::encodeName(file);
            rights << QStringLiteral("%1%2")
                          .arg(::access(path.constData(), R_OK) == 0 ? QLatin1Char('r') : QLatin1Char('-'))
                          .arg(::access(path.constData(), W_OK) == 0 ? QLatin1Char('w') : QLatin1Char('-'));
        }
        return rights.join(QLatin1Char(' '));
    });
}

// The fault the safe save meets in the access lists for the life of a test.
class TAclFaultScope
{
public:
    explicit TAclFaultScope(FileStreamTest::TAclFault Fault) : m_old(FileStreamTest::SetAclFault(Fault)) {}
    ~TAclFaultScope() { FileStreamTest::SetAclFault(m_old); }
    TAclFaultScope(const TAclFaultScope &) = delete;
    TAclFaultScope &operator=(const TAclFaultScope &) = delete;

private:
    FileStreamTest::TAclFault m_old;
};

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

// A user who may not give a new file the old file's group (a file in a
// group its owner is not in) writes the file over in place, so that it stays
// in its group with its bits, less the set-group-ID bit that the system drops
// on a write by an ordinary user. The backup is the user's, in the user's own
// group; its list keeps the old group's rights as a named group's, and gives
// the user's group only what others had: the group bits would otherwise open
// it to the user's own group, which never had them.
TEST(FileStreamAccessTest, ASaveThatCannotKeepTheGroupWritesInPlaceAndItsBackupKeepsTheGroupsRights)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only the superuser can make a file in a group its owner is not in";
    const TScopedUmask umask(022);
    // 100: any group of which the child is no member (it keeps no supplementary groups).
    const gid_t foreignGroup = 100;
    const struct {
        mode_t Old;
        mode_t Target;
        const char *BackupAcl;
    } cases[] = {
        {0640, 0640, "u::rw-,g::---,g:100:r--,m::r--,o::---"},
        {0664, 0664, "u::rw-,g::r--,g:100:rw-,m::rw-,o::r--"},
        {02750, 0750, "u::rwx,g::---,g:100:r-x,m::r-x,o::---"},
    };
    for (const bool unnamed : {true, false}) {
        const TNewFileWay way(unnamed);
        for (const auto &c : cases) {
            SCOPED_TRACE(CaseName(unnamed, c.Old));
            TTempFolder folder;
            if (!KeepsAccessLists(folder))
                GTEST_SKIP() << "the file system of " << folder.path().toStdString() << " keeps no access lists";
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
            EXPECT_EQ(GroupOf(target), foreignGroup);
            EXPECT_EQ(ModeOf(target) & 07777, c.Target);
            const QString backup = folder.filePath(QStringLiteral("own/desk.bak"));
            EXPECT_EQ(TTempFolder::readFile(backup), QByteArray("old content"));
            EXPECT_EQ(OwnerOf(backup), kChildUser);
            EXPECT_EQ(GroupOf(backup), kChildGroup);
            EXPECT_EQ(AccessAclOf(backup), c.BackupAcl);
        }
    }
}

// A saved file and its backup take the permission bits only, never a
// set-user-ID or set-group-ID bit: the superuser's write leaves those bits in
// place, and its copy of another user's program (mode 4755) would run as the
// superuser. Own files, and as the superuser files of user 65534; files of
// one name, replaced, and of two names, written over in place.
TEST(FileStreamAccessTest, ASavedFileAndItsBackupNeverTakeASetIdBit)
{
    const TScopedUmask umask(022);
    const struct
    {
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
                for (const bool twoNames : {false, true}) {
                    SCOPED_TRACE(CaseName(unnamed, c.Old) +
                                 (anotherUsers ? ", user 65534's file" : ", own file") +
                                 (twoNames ? ", two names" : ""));
                    TTempFolder folder;
                    const QString target =
                        folder.writeFile(QStringLiteral("run.vex"), "old content");
                    if (twoNames) {
                        ASSERT_EQ(
                            ::link(QFile::encodeName(target).constData(),
                                   QFile::encodeName(folder.filePath(QStringLiteral("run2.vex")))
                                       .constData()),
                            0);
                    }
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

// A file its owner shares with one user through its access list keeps that
// list when its owner or the superuser saves it, and so does its backup: the
// owning group's entry (none) stays apart from the mask (read and write),
// which the group bits of the mode show. Taken for the group's rights, the
// mask would open the data and the backup to every member of the group,
// while the user it is shared with could no longer write it.
TEST(FileStreamAccessTest, ASaveAndItsBackupKeepTheAccessListOfTheFile)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only the superuser can make a file of another user and save it as that user";
    const TScopedUmask umask(022);
    for (const bool byOwner : {true, false}) {
        for (const bool unnamed : {true, false}) {
            const TNewFileWay way(unnamed);
            SCOPED_TRACE(CaseName(unnamed, 0600) + (byOwner ? ", saved by its owner" : ", saved by the superuser"));
            TTempFolder folder;
            if (!KeepsAccessLists(folder))
                GTEST_SKIP() << "the file system of " << folder.path().toStdString() << " keeps no access lists";
            ASSERT_EQ(SetMode(folder.path(), 0755), 0);
            const QString own = folder.filePath(QStringLiteral("own"));
            ASSERT_TRUE(QDir().mkpath(own));
            ASSERT_EQ(SetOwner(own, kAclOwner.User, kAclOwner.Group), 0);
            const QString target = folder.writeFile(QStringLiteral("own/c.vex"), "old content");
            ASSERT_EQ(SetOwner(target, kAclOwner.User, kUsersGroup), 0);
            ASSERT_EQ(SetMode(target, 0600), 0);
            ASSERT_EQ(SetAcl(target, kSharedAcl), 0);
            ASSERT_EQ(ModeOf(target) & 07777, mode_t(0660));
            if (byOwner) {
                TChildLimits owner;
                owner.Identity = kAclOwner;
                const QString outcome = RunInChild(owner, [&] {
                    return OutcomeOf([&] { SaveWithBackup(target, "new content"); });
                });
                ASSERT_EQ(outcome.toStdString(), "no error");
            } else {
                SaveWithBackup(target, "new content");
            }
            const QString backup = folder.filePath(QStringLiteral("own/c.bak"));
            EXPECT_EQ(TTempFolder::readFile(target), QByteArray("new content"));
            EXPECT_EQ(TTempFolder::readFile(backup), QByteArray("old content"));
            for (const QString &file : {target, backup}) {
                SCOPED_TRACE(file.toStdString());
                EXPECT_EQ(AccessAclOf(file), kSharedAcl);
                EXPECT_EQ(OwnerOf(file), kAclOwner.User);
                EXPECT_EQ(GroupOf(file), kUsersGroup);
            }
            EXPECT_EQ(RightsOf(kUsersMember, {target, backup}).toStdString(), "-- --");
            EXPECT_EQ(RightsOf(kSharedWith, {target, backup}).toStdString(), "rw rw");
        }
    }
}

// A save gives the new file and its backup the access list of the file they
// stand for, and no more: entries of the folder's default list, which a new
// file takes when it is made, are gone once the old file's list is given (a
// plain 0660 file of a folder that by default shares with user 65534).
TEST(FileStreamAccessTest, ASaveGivesNoAccessListEntriesTheFileLacks)
{
    const TScopedUmask umask(022);
    for (const bool unnamed : {true, false}) {
        const TNewFileWay way(unnamed);
        SCOPED_TRACE(CaseName(unnamed, 0660));
        TTempFolder folder;
        if (!KeepsAccessLists(folder))
            GTEST_SKIP() << "the file system of " << folder.path().toStdString() << " keeps no access lists";
        const QString target = folder.writeFile(QStringLiteral("desk.vdk"), "old content");
        ASSERT_EQ(SetAcl(folder.path(), "u::rwx,u:65534:rw-,g::r-x,m::rwx,o::r-x", true), 0);
        ASSERT_EQ(SetMode(target, 0660), 0);
        ASSERT_EQ(AccessAclOf(target), "u::rw-,g::rw-,o::---");
        SaveWithBackup(target, "new content");
        const QString backup = folder.filePath(QStringLiteral("desk.bak"));
        EXPECT_EQ(TTempFolder::readFile(backup), QByteArray("old content"));
        for (const QString &file : {target, backup}) {
            SCOPED_TRACE(file.toStdString());
            EXPECT_EQ(AccessAclOf(file), "u::rw-,g::rw-,o::---");
            EXPECT_EQ(ModeOf(file) & 07777, mode_t(0660));
        }
    }
}

// Where a file's access list cannot be given to the new file and its backup,
// they take the permission bits with the group's bits of the owning group's
// entry (within the mask), never the mask's: the users the list named lose
// their rights, but nobody gains one. Where the list cannot even be read, the
// group bits may be a mask: the group gets no rights.
TEST(FileStreamAccessTest, WithoutItsAccessListAFileTakesTheGroupBitsOfItsOwningGroup)
{
    using FileStreamTest::TAclFault;
    const TScopedUmask umask(022);
    const struct {
        const char *Name;
        TAclFault Fault;
        const char *Acl;
        const char *Expected;
    } cases[] = {
        {"shared with nobody, the list refused", TAclFault::Give, kSharedAcl, "u::rw-,g::---,o::---"},
        {"the group reads, the list refused", TAclFault::Give, "u::rw-,u:65534:rw-,g::r--,m::rw-,o::r--",
         "u::rw-,g::r--,o::r--"},
        {"the group's entry beyond the mask, the list refused", TAclFault::Give,
         "u::rw-,g::rw-,g:100:r--,m::r--,o::---", "u::rw-,g::r--,o::---"},
        {"the group reads, the list unread", TAclFault::Read, "u::rw-,u:65534:rw-,g::r--,m::rw-,o::r--",
         "u::rw-,g::---,o::r--"},
        {"a plain file, the list unread", TAclFault::Read, "u::rw-,g::rw-,o::r--", "u::rw-,g::---,o::r--"},
    };
    for (const bool unnamed : {true, false}) {
        const TNewFileWay way(unnamed);
        for (const auto &c : cases) {
            SCOPED_TRACE(std::string(unnamed ? "unnamed new file, " : "named new file, ") + c.Name);
            TTempFolder folder;
            if (!KeepsAccessLists(folder))
                GTEST_SKIP() << "the file system of " << folder.path().toStdString() << " keeps no access lists";
            const QString target = folder.writeFile(QStringLiteral("desk.vdk"), "old content");
            ASSERT_EQ(SetAcl(target, c.Acl), 0);
            {
                const TAclFaultScope fault(c.Fault);
                SaveWithBackup(target, "new content");
            }
            const QString backup = folder.filePath(QStringLiteral("desk.bak"));
            EXPECT_EQ(TTempFolder::readFile(backup), QByteArray("old content"));
            for (const QString &file : {target, backup}) {
                SCOPED_TRACE(file.toStdString());
                EXPECT_EQ(AccessAclOf(file), c.Expected);
            }
        }
    }
}

namespace {

// A user with no group besides its own, named in no list: nobody the files
// below were ever opened to.
const TChildIdentity kStranger{4243, 4243, {}};

// The name of a backup SaveWithBackup keeps of Target.
QString BackupOf(const QString &Target)
{
    return ChangeFileExt(Target, kBackupExtension);
}

ino_t InodeOf(const QString &File)
{
    struct stat info {};
    return ::lstat(QFile::encodeName(File).constData(), &info) == 0 ? info.st_ino : 0;
}

} // namespace

// Another member of a folder shared by a group (2775, no sticky bit)
// exchanges the data file with a symbolic link to the saver's private notes
// (in a folder only the saver may enter), again and again, while the saver
// saves with backups. The backup copies the file the save checked, through
// the descriptor it holds: it never holds the notes, and always what some
// save wrote into the data file. Without the superuser, both run as the
// same user, which shows the same fault.
TEST(FileStreamAccessTest, ABackupCopiesTheCheckedFileNeverALinkSwappedInAtItsName)
{
    const bool superuser = ::geteuid() == 0;
    const TScopedUmask umask(022);
    TTempFolder folder;
    ASSERT_EQ(SetMode(folder.path(), 0755), 0);
    const QString own = folder.filePath(QStringLiteral("own"));
    const QString shared = folder.filePath(QStringLiteral("shared"));
    ASSERT_TRUE(QDir().mkpath(own));
    ASSERT_TRUE(QDir().mkpath(shared));
    const QByteArray secret("the saver's private notes");
    const QString notes = folder.writeFile(QStringLiteral("own/notes.txt"), secret);
    const QString target = folder.writeFile(QStringLiteral("shared/d.vex"), "content of round -1");
    const QString link = shared + QStringLiteral("/link");
    const QString stop = shared + QStringLiteral("/stop");
    {
        const QString probe = folder.writeFile(QStringLiteral("shared/probe"), "");
        if (::renameat2(AT_FDCWD, QFile::encodeName(probe).constData(), AT_FDCWD,
                        QFile::encodeName(target).constData(), RENAME_EXCHANGE) != 0)
            GTEST_SKIP() << "the file system cannot exchange two names: " << std::strerror(errno);
        ::renameat2(AT_FDCWD, QFile::encodeName(probe).constData(), AT_FDCWD, QFile::encodeName(target).constData(),
                    RENAME_EXCHANGE);
        QFile::remove(probe);
    }
    if (superuser) {
        for (const QString &file : {own, notes, target})
            ASSERT_EQ(SetOwner(file, kAclOwner.User, kAclOwner.Group), 0);
        ASSERT_EQ(SetOwner(shared, kAclOwner.User, kUsersGroup), 0);
    }
    ASSERT_EQ(SetMode(own, 0700), 0);
    ASSERT_EQ(SetMode(notes, 0644), 0);
    ASSERT_EQ(SetMode(shared, 02775), 0);

    TChildLimits member;
    member.Identity = kUsersMember;
    TRunningChild other = StartInChild(member, [&] {
        const QByteArray targetPath = QFile::encodeName(target);
        const QByteArray linkPath = QFile::encodeName(link);
        const QByteArray notesPath = QFile::encodeName(notes);
        const QByteArray stopPath = QFile::encodeName(stop);
        long exchanges = 0;
        for (long round = 0;; ++round) {
            if (round % 64 == 0 && ::access(stopPath.constData(), F_OK) == 0)
                break;
            // A save that replaced the link leaves files at both names: the
            // link is planted again in place of the older one.
            struct stat atLink {}, atTarget {};
            if ((::lstat(linkPath.constData(), &atLink) != 0 || !S_ISLNK(atLink.st_mode)) &&
                ::lstat(targetPath.constData(), &atTarget) == 0 && !S_ISLNK(atTarget.st_mode)) {
                ::unlink(linkPath.constData());
                if (::symlink(notesPath.constData(), linkPath.constData()) != 0)
                    return QStringLiteral("cannot plant the link");
            }
            if (::renameat2(AT_FDCWD, targetPath.constData(), AT_FDCWD, linkPath.constData(), RENAME_EXCHANGE) ==
                0)
                ++exchanges;
        }
        return QString::number(exchanges);
    });
    ASSERT_GT(other.Pid, 0);

    TChildLimits saver;
    saver.Identity = kAclOwner;
    saver.TimeoutMs = 60000;
    const QString report = RunInChild(saver, [&] {
        int backups = 0;
        int leaks = 0;
        int firstLeak = -1;
        for (int round = 0; round < 200; ++round) {
            const QByteArray content = "content of round " + QByteArray::number(round);
            try {
                SaveWithBackup(target, content);
            } catch (const EVexError &) {
                // A save may meet the name in the middle of an exchange.
            }
            const QByteArray kept = TTempFolder::readFile(BackupOf(target));
            if (kept.isEmpty())
                continue;
            ++backups;
            if (!kept.startsWith("content of round ")) {
                ++leaks;
                if (firstLeak < 0)
                    firstLeak = round;
            }
        }
        if (leaks > 0)
            return QStringLiteral("the backup held another file after %1 of %2 saves that left one, first in round %3")
                .arg(leaks)
                .arg(backups)
                .arg(firstLeak);
        return QStringLiteral("backups: %1").arg(backups > 0 ? "made" : "none");
    });
    ASSERT_TRUE(QFile(stop).open(QIODevice::WriteOnly));
    const QString exchanged = FinishChild(other);
    EXPECT_EQ(report.toStdString(), "backups: made");
    EXPECT_GT(exchanged.toLong(), 0) << exchanged.toStdString();
    EXPECT_EQ(TTempFolder::readFile(notes), secret);
}

// A save by a user who may not give the new file the old file's owner (the
// user a file is shared with through its list, or a member of its group)
// writes the file over in place: it stays its owner's, in its group, with its
// mode and its list, and all who could use it still can. The backup is the
// saver's file, open to exactly those the old file was open to, the old
// owner included, and to nobody else.
TEST(FileStreamAccessTest, ASaveByAnotherUserLeavesTheFileItsOwnersAndItsBackupOpenToTheSameUsers)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only the superuser can make files of other users and save them as another";
    const TScopedUmask umask(022);
    const struct {
        const char *Name;
        TChildIdentity Owner;
        gid_t Group;
        mode_t Mode;
        const char *Acl; // none: the mode alone
        mode_t FolderMode;
        TChildIdentity Saver;
        // What the owner, the saver and two others may do with the file and
        // with its backup.
        std::vector<std::pair<TChildIdentity, const char *>> Rights;
    } cases[] = {
        {"saved by the user the list names", kAclOwner, kUsersGroup, 0600, kSharedAcl, 0777, kSharedWith,
         {{kAclOwner, "rw rw"}, {kSharedWith, "rw rw"}, {kUsersMember, "-- --"}, {kStranger, "-- --"}}},
        {"saved by a member of its group, the owner in no group", kStranger, kUsersGroup, 0660, nullptr, 02775,
         kUsersMember,
         {{kStranger, "rw rw"}, {kUsersMember, "rw rw"}, {kAclOwner, "rw rw"}, {kSharedWith, "-- --"}}},
        {"read by others, saved by a member of its group", kStranger, kUsersGroup, 0664, nullptr, 02775,
         kUsersMember,
         {{kStranger, "rw rw"}, {kUsersMember, "rw rw"}, {kSharedWith, "r- r-"}}},
    };
    for (const bool unnamed : {true, false}) {
        const TNewFileWay way(unnamed);
        for (const auto &c : cases) {
            SCOPED_TRACE(std::string(unnamed ? "unnamed new file, " : "named new file, ") + c.Name);
            TTempFolder folder;
            if (c.Acl && !KeepsAccessLists(folder))
                GTEST_SKIP() << "the file system of " << folder.path().toStdString() << " keeps no access lists";
            ASSERT_EQ(SetMode(folder.path(), 0755), 0);
            const QString shared = folder.filePath(QStringLiteral("shared"));
            ASSERT_TRUE(QDir().mkpath(shared));
            ASSERT_EQ(SetOwner(shared, c.Owner.User, c.Group), 0);
            ASSERT_EQ(SetMode(shared, c.FolderMode), 0);
            const QString target = folder.writeFile(QStringLiteral("shared/c.vex"), "old content");
            ASSERT_EQ(SetOwner(target, c.Owner.User, c.Group), 0);
            ASSERT_EQ(SetMode(target, c.Mode), 0);
            if (c.Acl) {
                ASSERT_EQ(SetAcl(target, c.Acl), 0);
            }
            const std::string aclBefore = AccessAclOf(target);
            const mode_t modeBefore = ModeOf(target);
            const ino_t inode = InodeOf(target);

            TChildLimits saver;
            saver.Identity = c.Saver;
            const QString outcome = RunInChild(saver, [&] {
                return OutcomeOf([&] { SaveWithBackup(target, "new content"); });
            });
            ASSERT_EQ(outcome.toStdString(), "no error");
            const QString backup = BackupOf(target);
            EXPECT_EQ(TTempFolder::readFile(target), QByteArray("new content"));
            EXPECT_EQ(TTempFolder::readFile(backup), QByteArray("old content"));
            EXPECT_EQ(InodeOf(target), inode);
            EXPECT_EQ(OwnerOf(target), c.Owner.User);
            EXPECT_EQ(GroupOf(target), c.Group);
            EXPECT_EQ(ModeOf(target), modeBefore);
            EXPECT_EQ(AccessAclOf(target), aclBefore);
            EXPECT_EQ(OwnerOf(backup), c.Saver.User);
            for (const auto &[who, rights] : c.Rights) {
                SCOPED_TRACE("user " + std::to_string(who.User));
                EXPECT_EQ(RightsOf(who, {target, backup}).toStdString(), rights);
            }
            EXPECT_EQ(QDir(shared).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                      (QStringList{QStringLiteral("c.bak"), QStringLiteral("c.vex")}));
        }
    }
}

// A file with more than one name (hard links) is written over in place after
// its backup is made, so that every name shows what was saved; a write that
// fails on the way (here a full disk after 100 bytes) is reported and puts the
// old content back, under every name.
TEST(FileStreamAccessTest, AFileWithMoreThanOneNameIsWrittenOverUnderAllOfThem)
{
    const TScopedUmask umask(022);
    const QByteArray old(3000, 'o');
    const QByteArray shorter("new content");
    const QByteArray longer(200000, 'n');
    const struct {
        const char *Name;
        QByteArray Content;
        bool Backup;
        qint64 Room; // -1: the disk holds it all
        QString Outcome;
    } cases[] = {
        {"shorter, with a backup", shorter, true, -1, QStringLiteral("no error")},
        {"longer, without a backup", longer, false, -1, QStringLiteral("no error")},
        {"longer, the disk full on the way, with a backup", longer, true, 100,
         QStringLiteral("EFCreateError %1").arg(ENOSPC)},
        {"longer, the disk full on the way, without a backup", longer, false, 100,
         QStringLiteral("EFCreateError %1").arg(ENOSPC)},
    };
    for (const bool unnamed : {true, false}) {
        const TNewFileWay way(unnamed);
        for (const auto &c : cases) {
            SCOPED_TRACE(std::string(unnamed ? "unnamed new file, " : "named new file, ") + c.Name);
            TTempFolder folder;
            const QString first = folder.writeFile(QStringLiteral("h1.vex"), old);
            const QString second = folder.filePath(QStringLiteral("h2.vex"));
            ASSERT_EQ(::link(QFile::encodeName(first).constData(), QFile::encodeName(second).constData()), 0);
            ASSERT_EQ(SetMode(first, 0640), 0);
            const qint64 room = FileStreamTest::SetWriteOverRoom(c.Room);
            const QString outcome = OutcomeOf([&] {
                TDRVFileStream stream(first, fmCreate);
                WriteAll(stream, c.Content.constData(), c.Content.size(), first);
                stream.Commit(c.Backup ? kBackupExtension : QString());
            });
            FileStreamTest::SetWriteOverRoom(room);
            EXPECT_EQ(outcome.toStdString(), c.Outcome.toStdString());
            const QByteArray expected = c.Room < 0 ? c.Content : old;
            for (const QString &name : {first, second})
                EXPECT_TRUE(TTempFolder::readFile(name) == expected) << name.toStdString() << " holds the wrong content";
            EXPECT_EQ(InodeOf(first), InodeOf(second));
            EXPECT_EQ(ModeOf(first) & 07777, mode_t(0640));
            QStringList names{QStringLiteral("h1.vex"), QStringLiteral("h2.vex")};
            if (c.Backup) {
                EXPECT_TRUE(TTempFolder::readFile(BackupOf(first)) == old);
                EXPECT_NE(InodeOf(BackupOf(first)), InodeOf(first));
                names.prepend(QStringLiteral("h1.bak"));
            }
            EXPECT_EQ(QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), names);
        }
    }
}

// The same on a real full disk: a small memory file system of its own (in a
// mount namespace of the child's) with room for the new content beside the
// old, but not for the file to grow to it. The write over the file fails on
// the way; the old content is back under both names and nothing else is left.
TEST(FileStreamAccessTest, AWriteOverThatFillsTheDiskPutsTheOldContentBack)
{
    TTempFolder folder;
    const QString disk = folder.filePath(QStringLiteral("disk"));
    ASSERT_TRUE(QDir().mkpath(disk));
    const QByteArray old(4096, 'o');
    const QByteArray content(16384, 'n');
    const QString report = RunInChild(TChildLimits{}, [&]() -> QString {
        const QByteArray path = QFile::encodeName(disk);
        if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            ::mount("tmpfs", path.constData(), "tmpfs", 0, "size=64k") != 0)
            return QStringLiteral("<no file system of its own: %1>").arg(QString::fromLocal8Bit(std::strerror(errno)));
        const QString first = disk + QStringLiteral("/h1.vex");
        const QString second = disk + QStringLiteral("/h2.vex");
        QFile file(first);
        if (!file.open(QIODevice::WriteOnly) || file.write(old) != old.size())
            return QStringLiteral("<cannot write the old file>");
        file.close();
        if (::link(QFile::encodeName(first).constData(), QFile::encodeName(second).constData()) != 0)
            return QStringLiteral("<cannot link>");
        // The new content and the copy of the old fit; a file grown to the
        // new content's size beside them does not.
        struct statvfs room {};
        if (::statvfs(path.constData(), &room) != 0)
            return QStringLiteral("<no room figure>");
        const qint64 free = qint64(room.f_bavail) * qint64(room.f_bsize);
        const qint64 left = content.size() + old.size() + 4096;
        QFile filler(disk + QStringLiteral("/filler"));
        if (free < left || !filler.open(QIODevice::WriteOnly) ||
            filler.write(QByteArray(free - left, 'f')) != free - left || !filler.flush())
            return QStringLiteral("<cannot fill the disk>");
        filler.close();
        const QString outcome = OutcomeOf([&] {
            TDRVFileStream stream(first, fmCreate);
            WriteAll(stream, content.constData(), content.size(), first);
            stream.Commit();
        });
        QStringList lines{outcome};
        for (const QString &name : {first, second})
            lines << (TTempFolder::readFile(name) == old ? QStringLiteral("old content") : QStringLiteral("changed"));
        lines << QDir(disk).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).join(QLatin1Char(' '));
        return lines.join(QLatin1Char('\n'));
    });
    if (report.startsWith(QStringLiteral("<no file system of its own")))
        GTEST_SKIP() << report.toStdString();
    EXPECT_EQ(report.toStdString(),
              QStringLiteral("EFCreateError %1\nold content\nold content\nfiller h1.vex h2.vex").arg(ENOSPC).toStdString());
}

namespace {

// The names in Folder other than "." and "..", hidden ones included.
QStringList EntriesOf(const QString &Folder)
{
    return QDir(Folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
}

// The file a save writes over in place, how, and who may read what is kept
// of it: the owner (who, when the superuser runs the test, is not the saver
// of a group file) and a stranger to the file.
struct TInPlaceSave
{
    const char *Name;
    bool GroupMembersSave; // else a file with two names, saved by its owner
};

// Makes the file of Save in a folder "sub" inside Folder, with Old as its
// content: "sub/c.vex", a 0660 file of kStranger's in group users (the
// folder theirs too, 2775), saved by kUsersMember; or "sub/c.vex" with a
// second name "sub/c2.vex", 0640, saved by the test's own user. Gives the
// file's name, or "" when it cannot be made.
QString MakeInPlaceTarget(const TTempFolder &Folder, const TInPlaceSave &Save, const QByteArray &Old)
{
    const QString sub = Folder.filePath(QStringLiteral("sub"));
    if (!QDir().mkpath(sub) || SetMode(Folder.path(), 0755) != 0)
        return {};
    const QString target = Folder.writeFile(QStringLiteral("sub/c.vex"), Old);
    if (Save.GroupMembersSave) {
        if (SetOwner(sub, kStranger.User, kUsersGroup) != 0 || SetMode(sub, 02775) != 0 ||
            SetOwner(target, kStranger.User, kUsersGroup) != 0 || SetMode(target, 0660) != 0)
            return {};
    } else if (::link(QFile::encodeName(target).constData(), QFile::encodeName(sub + QStringLiteral("/c2.vex")).constData()) != 0 ||
               SetMode(target, 0640) != 0) {
        return {};
    }
    return target;
}

TChildLimits SaverOf(const TInPlaceSave &Save)
{
    TChildLimits saver;
    if (Save.GroupMembersSave)
        saver.Identity = kUsersMember;
    saver.TimeoutMs = 60000;
    return saver;
}

// What a save killed on the way left of Target, whose content was Old and
// was to become New: "" when all is sound (the file holds the old or the new
// content whole, or else a copy beside it holds the old content whole, and
// every copy beside it holds it whole, readable by Owner and not by a
// stranger), else what is wrong.
QString KilledSaveFault(const QString &Target, const QByteArray &Old, const QByteArray &New,
                        const TChildIdentity &Owner)
{
    const QString folder = QFileInfo(Target).path();
    const QString name = QFileInfo(Target).fileName();
    const QByteArray now = TTempFolder::readFile(Target);
    const bool whole = now == Old || now == New;
    bool oldBeside = false;
    for (const QString &entry : EntriesOf(folder)) {
        if (!entry.startsWith(name + QLatin1Char('~')))
            continue;
        const QString copy = folder + QLatin1Char('/') + entry;
        if (TTempFolder::readFile(copy) != Old)
            return entry + QStringLiteral(" does not hold the old content whole");
        oldBeside = true;
        if (::geteuid() == 0) {
            const QString owner = RightsOf(Owner, {copy});
            const QString stranger = RightsOf(kSharedWith, {copy});
            if (!owner.startsWith(QLatin1Char('r')) || stranger != QStringLiteral("--"))
                return QStringLiteral("%1: its owner may %2, a stranger %3").arg(entry, owner, stranger);
        }
    }
    if (!whole && !oldBeside)
        return QStringLiteral("the file holds %1 bytes, neither old nor new, and no copy of the old is beside it")
            .arg(now.size());
    return {};
}

// The content of round Round of a test: Size bytes that differ from those of
// every other round at every 4 KiB, so that a file made of two rounds' parts
// never passes for either.
QByteArray RoundContent(int Round, qsizetype Size)
{
    QByteArray content(Size, char('a' + Round % 26));
    for (qsizetype at = 0; at < Size; at += 4096) {
        const QByteArray mark = QByteArray::number(Round) + ':' + QByteArray::number(at) + ';';
        content.replace(at, mark.size(), mark);
    }
    return content;
}

const TInPlaceSave kInPlaceSaves[] = {
    {"a member of its group saves it", true},
    {"a file with two names", false},
};

} // namespace

// A save that writes over a file in place and is killed on the way, at any
// moment, leaves the old content whole: in the file, or in a copy beside it
// that its owner may read and nobody else the file was closed to, even
// without a backup; a save that ends well leaves nothing beside the file.
// The kills fall at chosen points of the write (before its first byte, in
// the middle, after its last byte) and at random moments of a 32 MiB save
// over 24 MiB.
TEST(FileStreamAccessTest, ASaveWrittenOverInPlaceAndKilledLeavesTheOldContentWholeInTheFileOrBesideIt)
{
    const bool superuser = ::geteuid() == 0;
    const TScopedUmask umask(022);
    const QByteArray small = RoundContent(0, 300 * 1024);
    const QByteArray smallNew = RoundContent(1, 420 * 1024);
    const QByteArray large = RoundContent(2, 24 << 20);
    const QByteArray largeNew = RoundContent(3, 32 << 20);
    for (const bool unnamed : {true, false}) {
        const TNewFileWay way(unnamed);
        for (const TInPlaceSave &save : kInPlaceSaves) {
            if (save.GroupMembersSave && !superuser)
                continue;
            SCOPED_TRACE(std::string(unnamed ? "unnamed new file, " : "named new file, ") + save.Name);
            const TChildIdentity owner = save.GroupMembersSave ? kStranger : TChildIdentity{::geteuid(), ::getegid(), {}};

            // Killed where the write has written this many bytes over the file.
            for (const qint64 killAt : {qint64(0), qint64(FileCopyChunk), qint64(smallNew.size() / 2),
                                        qint64(smallNew.size())}) {
                SCOPED_TRACE("killed after " + std::to_string(killAt) + " bytes");
                TTempFolder folder;
                const QString target = MakeInPlaceTarget(folder, save, small);
                ASSERT_FALSE(target.isEmpty());
                const QString report = RunInChild(SaverOf(save), [&] {
                    FileStreamTest::SetWriteOverHook([killAt](qint64 Written) {
                        if (Written >= killAt)
                            ::raise(SIGKILL);
                    });
                    TDRVFileStream stream(target, fmCreate);
                    WriteAll(stream, smallNew.constData(), smallNew.size(), target);
                    stream.Commit();
                    return QStringLiteral("not killed");
                });
                EXPECT_EQ(report.toStdString(), "<killed by signal 9>");
                EXPECT_EQ(KilledSaveFault(target, small, smallNew, owner).toStdString(), "");
                const QStringList entries = EntriesOf(QFileInfo(target).path());
                EXPECT_TRUE(entries.contains(QStringLiteral("c.vex~"))) << entries.join(QLatin1Char(' ')).toStdString();
            }

            // Killed at random moments of a large save; the moments span the
            // time a whole save takes, measured first. A save that ends well
            // leaves nothing beside the file.
            qint64 wholeSaveMs = 0;
            {
                TTempFolder folder;
                const QString target = MakeInPlaceTarget(folder, save, large);
                ASSERT_FALSE(target.isEmpty());
                QElapsedTimer clock;
                clock.start();
                const QString outcome = RunInChild(SaverOf(save), [&] {
                    return OutcomeOf([&] {
                        TDRVFileStream stream(target, fmCreate);
                        WriteAll(stream, largeNew.constData(), largeNew.size(), target);
                        stream.Commit();
                    });
                });
                wholeSaveMs = clock.elapsed();
                ASSERT_EQ(outcome.toStdString(), "no error");
                EXPECT_TRUE(TTempFolder::readFile(target) == largeNew);
                const QStringList expected = save.GroupMembersSave
                                                 ? QStringList{QStringLiteral("c.vex")}
                                                 : QStringList{QStringLiteral("c.vex"), QStringLiteral("c2.vex")};
                EXPECT_EQ(EntriesOf(QFileInfo(target).path()), expected);
            }
            std::mt19937 random(20261218);
            std::uniform_int_distribution<qint64> moment(0, wholeSaveMs * 1000);
            for (int round = 0; round < 8; ++round) {
                const qint64 delayUs = moment(random);
                SCOPED_TRACE("killed after " + std::to_string(delayUs) + " µs of a save that takes " +
                             std::to_string(wholeSaveMs) + " ms");
                TTempFolder folder;
                const QString target = MakeInPlaceTarget(folder, save, large);
                ASSERT_FALSE(target.isEmpty());
                TRunningChild child = StartInChild(SaverOf(save), [&] {
                    return OutcomeOf([&] {
                        TDRVFileStream stream(target, fmCreate);
                        WriteAll(stream, largeNew.constData(), largeNew.size(), target);
                        stream.Commit();
                    });
                });
                ASSERT_GT(child.Pid, 0);
                ::usleep(useconds_t(delayUs));
                ::kill(child.Pid, SIGKILL);
                const QString outcome = FinishChild(child);
                EXPECT_TRUE(outcome == QStringLiteral("no error") || outcome == QStringLiteral("<killed by signal 9>"))
                    << outcome.toStdString();
                EXPECT_EQ(KilledSaveFault(target, large, largeNew, owner).toStdString(), "");
            }
        }
    }
}

// The copy beside a file written over in place takes a name nobody uses: a
// link planted at the first name is neither followed nor replaced, and a
// copy an earlier killed save left there is kept; the next free name is
// taken, and removed again once the save ends well.
TEST(FileStreamAccessTest, ACopyBesideAFileWrittenOverNeverTakesANameInUse)
{
    const TScopedUmask umask(022);
    const QByteArray old("the old content");
    const QByteArray earlier("what an earlier save kept");
    const QByteArray secret("someone else's file");
    for (const bool unnamed : {true, false}) {
        const TNewFileWay way(unnamed);
        for (const bool killed : {true, false}) {
            SCOPED_TRACE(std::string(unnamed ? "unnamed new file, " : "named new file, ") +
                         (killed ? "killed in the write" : "a save that ends well"));
            TTempFolder folder;
            const QString target = MakeInPlaceTarget(folder, kInPlaceSaves[1], old);
            ASSERT_FALSE(target.isEmpty());
            const QString victim = folder.writeFile(QStringLiteral("victim"), secret);
            ASSERT_EQ(::symlink(QFile::encodeName(victim).constData(), QFile::encodeName(target + QStringLiteral("~")).constData()), 0);
            folder.writeFile(QStringLiteral("sub/c.vex~2"), earlier);
            ASSERT_EQ(::symlink("nowhere", QFile::encodeName(target + QStringLiteral("~3")).constData()), 0);
            const QString report = RunInChild(TChildLimits{}, [&] {
                if (killed) {
                    FileStreamTest::SetWriteOverHook([](qint64 Written) {
                        if (Written > 0)
                            ::raise(SIGKILL);
                    });
                }
                return OutcomeOf([&] {
                    TDRVFileStream stream(target, fmCreate);
                    WriteAll(stream, "new content", 11, target);
                    stream.Commit();
                });
            });
            EXPECT_EQ(report.toStdString(), killed ? "<killed by signal 9>" : "no error");
            EXPECT_EQ(TTempFolder::readFile(victim), secret);
            EXPECT_EQ(QFileInfo(target + QStringLiteral("~")).symLinkTarget(), victim);
            EXPECT_EQ(TTempFolder::readFile(target + QStringLiteral("~2")), earlier);
            EXPECT_TRUE(QFileInfo(target + QStringLiteral("~3")).isSymLink());
            QStringList expected{QStringLiteral("c.vex"), QStringLiteral("c.vex~"), QStringLiteral("c.vex~2"),
                                 QStringLiteral("c.vex~3"), QStringLiteral("c2.vex")};
            if (killed) {
                EXPECT_EQ(TTempFolder::readFile(target + QStringLiteral("~4")), old);
                expected.insert(4, QStringLiteral("c.vex~4"));
            } else {
                EXPECT_EQ(TTempFolder::readFile(target), QByteArray("new content"));
            }
            QStringList entries = EntriesOf(QFileInfo(target).path());
            entries.removeIf([](const QString &entry) { return entry.startsWith(QStringLiteral("~DRV")); });
            EXPECT_EQ(entries, expected);
        }
    }
}

// Without /proc (a container or chroot that has none), the checked file
// cannot be reached again through its descriptor: a save of an existing file
// says so, not that the file is read-only, and leaves it as it was. A new
// file is still saved. The child mounts an empty file system over /proc in a
// mount namespace of its own.
TEST(FileStreamAccessTest, WithoutProcASaveOfAnExistingFileSaysWhyAndLeavesItAsItWas)
{
    TTempFolder folder;
    const QString existing = folder.writeFile(QStringLiteral("d.vex"), "old content");
    const QString fresh = folder.filePath(QStringLiteral("new.vex"));
    for (const bool unnamed : {true, false}) {
        const TNewFileWay way(unnamed);
        SCOPED_TRACE(unnamed ? "unnamed new file" : "named new file");
        QFile::remove(fresh);
        const QString report = RunInChild(TChildLimits{}, [&]() -> QString {
            if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
                ::mount("tmpfs", "/proc", "tmpfs", 0, "size=64k") != 0)
                return QStringLiteral("<no file system of its own: %1>").arg(QString::fromLocal8Bit(std::strerror(errno)));
            QStringList lines;
            for (const QString &target : {existing, fresh}) {
                try {
                    TDRVFileStream stream(target, fmCreate);
                    WriteAll(stream, "new content", 11, target);
                    stream.Commit(kBackupExtension);
                    lines << QStringLiteral("saved");
                } catch (const EFOpenError &e) {
                    lines << QStringLiteral("%1 %2: %3").arg(QLatin1String(e.className())).arg(e.code()).arg(e.message());
                }
            }
            return lines.join(QLatin1Char('\n'));
        });
        if (report.startsWith(QStringLiteral("<no file system of its own")))
            GTEST_SKIP() << report.toStdString();
        EXPECT_EQ(report.toStdString(),
                  QStringLiteral("EFCreateError %1: Cannot create file \"%2\". The open file cannot be reached again "
                                 "because /proc is not mounted.\nsaved")
                      .arg(ENOENT)
                      .arg(existing)
                      .toStdString());
        EXPECT_EQ(TTempFolder::readFile(existing), QByteArray("old content"));
        EXPECT_EQ(TTempFolder::readFile(fresh), QByteArray("new content"));
        EXPECT_EQ(EntriesOf(folder.path()), (QStringList{QStringLiteral("d.vex"), QStringLiteral("new.vex")}));
    }
}

#include "values/DateTimeSerial.h"
#include "storage/FileRoutines.h"
#include "storage/FileStream.h"
#include "NameSwapper.h"
#include "RestrictedChild.h"
#include "storage/StreamRoutines.h"
#include "TempFolder.h"
#include "base/VexExceptions.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Room for a few thousand bytes per file in the children that run under a
// file-size limit; every new content below is larger.
constexpr long long kFileSizeLimit = 4096;

QString Code(int code)
{
    return QString::number(code);
}

void WriteFileAt(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// Lets the unprivileged child reach the files of a test folder (the folder
// itself is made for its owner only).
void OpenToEveryone(const TTempFolder &folder)
{
    ASSERT_EQ(::chmod(QFile::encodeName(folder.path()).constData(), 0755), 0);
}

QByteArray OracleFile(const QString &name)
{
    return TTempFolder::readFile(QStringLiteral(VEX_TEST_ORACLE_DIR "/lf_to_crlf/") + name);
}

QStringList FilesIn(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

TEST(FileRoutinesTest, FileSizeTextPicksTheUnitAtTheBinaryLimits)
{
    const struct {
        qint64 size;
        const char *text;
    } cases[] = {
        {0, "0.00 KB"},
        {1536, "1.50 KB"},
        {1048576, "1024.00 KB"},
        {1048577, "1.00 MB"},
        {1073741824, "1024.00 MB"},
        {2147483648LL, "2.00 GB"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.size);
        EXPECT_EQ(FileSizeText(c.size, FormatSettings::Invariant()), QLatin1String(c.text));
    }
}

TEST(FileRoutinesTest, ShortenPathDropsLeadingFoldersThenDriveThenFolder)
{
    const QString windowsPath = QStringLiteral("C:\\Data\\Projects\\2010\\results.vex");
    const struct {
        QString path;
        int maxLength;
        const char *expected;
    } cases[] = {
        {windowsPath, 33, "C:\\Data\\Projects\\2010\\results.vex"},
        {windowsPath, 32, "C:\\...\\Projects\\2010\\results.vex"},
        {windowsPath, 30, "C:\\...\\2010\\results.vex"},
        {windowsPath, 22, "C:\\...\\results.vex"},
        {windowsPath, 17, "...\\results.vex"},
        {windowsPath, 14, "results.vex"},
        {windowsPath, 5, "results.vex"},
        {QStringLiteral("C:\\Data\\my.data.vex"), 15, "C:\\...\\my.vex"},
        {QStringLiteral("/home/user/data/results.vex"), 27, "/home/user/data/results.vex"},
        {QStringLiteral("/home/user/data/results.vex"), 26, "/.../user/data/results.vex"},
        {QStringLiteral("/home/user/data/results.vex"), 21, "/.../data/results.vex"},
        {QStringLiteral("/home/user/data/results.vex"), 20, "/.../results.vex"},
        {QStringLiteral("/home/user/data/results.vex"), 15, ".../results.vex"},
        {QStringLiteral("/home/user/data/results.vex"), 14, "results.vex"},
        {QStringLiteral("results.vex"), 3, "results.vex"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.path.toStdString() << " to " << c.maxLength);
        EXPECT_EQ(ShortenPath(c.path, c.maxLength), QString::fromLatin1(c.expected));
    }
}

// A long name directly in a root folder once looped for ever: the folder part
// is the bare separator, which has no first folder to replace.
TEST(FileRoutinesTest, ShortenPathOfANameInARootFolderEnds)
{
    EXPECT_EQ(ShortenPath(QStringLiteral("/averyverylongname.vex"), 10), QStringLiteral("averyverylongname.vex"));
    EXPECT_EQ(ShortenPath(QStringLiteral("C:\\averyverylongname.vex"), 10), QStringLiteral("averyverylongname.vex"));
    EXPECT_EQ(ShortenPath(QStringLiteral("C:\\averyverylongname.vex"), 23), QStringLiteral("C:averyverylongname.vex"));
}

TEST(FileRoutinesTest, NameAndUncRootHelpers)
{
    EXPECT_TRUE(IsUNCRoot(QStringLiteral("\\\\server\\share")));
    EXPECT_FALSE(IsUNCRoot(QStringLiteral("\\\\server\\share\\folder")));
    EXPECT_TRUE(IsUNCRoot(QStringLiteral("//server/share")));
    EXPECT_FALSE(IsUNCRoot(QStringLiteral("/home/user")));
    EXPECT_FALSE(IsUNCRoot(QStringLiteral("\\/server")));
    EXPECT_EQ(FileNameNoExt(QStringLiteral("/a.b/my.data.vex")), QStringLiteral("my.data"));
    EXPECT_EQ(FileNameNoExt(QStringLiteral("C:\\x\\name")), QStringLiteral("name"));
    EXPECT_EQ(ChangeFileExt(QStringLiteral("/a.b/desk.vdk"), QStringLiteral(".bak")), QStringLiteral("/a.b/desk.bak"));
    EXPECT_EQ(ChangeFileExt(QStringLiteral("/a.b/desk"), QStringLiteral(".bak")), QStringLiteral("/a.b/desk.bak"));
}

TEST(FileRoutinesTest, LongDateTimeToStrUsesTheLongDateFormat)
{
    // Python: (date(2010, 5, 17) - date(1899, 12, 30)).days = 40315; 13:14:15 = 0.5515625 day.
    EXPECT_EQ(LongDateTimeToStr(40315.5515625, FormatSettings::Invariant()),
              QStringLiteral("Monday, May 17, 2010 13:14:15"));
    EXPECT_EQ(LongDateTimeToStr(40315.0, FormatSettings::Invariant()), QStringLiteral("Monday, May 17, 2010"));
}

TEST(FileRoutinesTest, InOutErrorTextByErrorNumber)
{
    const struct {
        int code;
        const char *text;
    } cases[] = {
        {ENOENT, "File not found"},
        {ENOTDIR, "Path not found"},
        {EMFILE, "Too many open files"},
        {EACCES, "File access denied"},
        {ENOSPC, "Disk write error, disk full"},
        {EDQUOT, "Disk write error, disk full"},
        {EFBIG, "Disk write error, disk full"},
        {EXDEV, "Cannot rename across drives"},
        {0, "own message"},
        {EIO, "own message"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(InOutErrorText(EInOutError(QStringLiteral("own message"), c.code)), QLatin1String(c.text));
    }
}

// Outside reference: unix2dos 7.4.3 on the same files (tests/oracle/lf_to_crlf_fixtures.py).
TEST(FileRoutinesTest, ConvertLFToCRLFEqualsUnix2dos)
{
    TTempFolder folder;
    for (const char *name : {"lf_only", "mixed"}) {
        SCOPED_TRACE(name);
        const QString path = folder.writeFile(QLatin1String(name) + QStringLiteral(".txt"),
                                              OracleFile(QLatin1String(name) + QStringLiteral(".txt")));
        ConvertLFToCRLF(path);
        EXPECT_EQ(TTempFolder::readFile(path), OracleFile(QLatin1String(name) + QStringLiteral(".unix2dos.txt")));
    }
    EXPECT_EQ(FilesIn(folder.path()), (QStringList{QStringLiteral("lf_only.txt"), QStringLiteral("mixed.txt")}));
}

// A file that is LF-only at its start but holds CR LF further on must not
// get CR CR LF, which readers take as an extra empty line.
TEST(FileRoutinesTest, ConvertLFToCRLFAddsCROnlyBeforeBareLF)
{
    TTempFolder folder;
    QByteArray start(12000, 'a');
    for (int i = 50; i < start.size(); i += 50)
        start[i] = '\n';
    const QString path = folder.writeFile(QStringLiteral("t.txt"), start + "x\r\ny\nz\r\n");
    ConvertLFToCRLF(path);
    const QByteArray result = TTempFolder::readFile(path);
    EXPECT_FALSE(result.contains("\r\r"));
    EXPECT_TRUE(result.endsWith("x\r\ny\r\nz\r\n"));

    const QString lfs = folder.writeFile(QStringLiteral("lfs.txt"), QByteArray(100000, '\n'));
    ConvertLFToCRLF(lfs);
    QByteArray pairs;
    for (int i = 0; i < 100000; ++i)
        pairs += "\r\n";
    EXPECT_EQ(TTempFolder::readFile(lfs), pairs);

    // A CR near the start: not an LF-only file, left alone.
    const QString dos = folder.writeFile(QStringLiteral("dos.txt"), "a\r\nb\nc");
    ConvertLFToCRLF(dos);
    EXPECT_EQ(TTempFolder::readFile(dos), QByteArray("a\r\nb\nc"));
}

TEST(FileRoutinesTest, EmptyFilesAreNotTextFiles)
{
    TTempFolder folder;
    const QString path = folder.writeFile(QStringLiteral("empty.txt"), QByteArray());
    try {
        IsLFOnlyTextFile(path, false);
        ADD_FAILURE() << "no error";
    } catch (const EInOutError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("File %1 is empty (length is zero bytes)").arg(path));
    }
    bool aborted = false;
    try {
        IsLFOnlyTextFile(path, true);
    } catch (const SilentAbort &) {
        aborted = true;
    }
    EXPECT_TRUE(aborted);
    EXPECT_THROW(ConvertLFToCRLF(path), EInOutError);
    // Only the bytes before the last one read count.
    EXPECT_TRUE(IsLFOnlyTextFile(folder.writeFile(QStringLiteral("cr.txt"), "a\nb\r"), false));
    EXPECT_FALSE(IsLFOnlyTextFile(folder.writeFile(QStringLiteral("cr2.txt"), "a\r\nb"), false));
}

TEST(FileRoutinesTest, TemporaryFilesArePrivateAndUnique)
{
    const QString first = MakeTempFileName();
    const QString second = MakeTempFileName();
    EXPECT_NE(first, second);
    for (const QString &name : {first, second}) {
        SCOPED_TRACE(name.toStdString());
        const QFileInfo info(name);
        EXPECT_TRUE(info.exists());
        EXPECT_EQ(info.size(), 0);
        EXPECT_TRUE(info.fileName().startsWith(QStringLiteral("~DRV")));
        EXPECT_TRUE(info.fileName().endsWith(QStringLiteral(".tmp")));
        EXPECT_EQ(info.absolutePath(), UserTempFolder());
        struct stat st;
        ASSERT_EQ(::stat(QFile::encodeName(name).constData(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0600u);
        QFile::remove(name);
    }
    struct stat folderInfo;
    ASSERT_EQ(::stat(QFile::encodeName(UserTempFolder()).constData(), &folderInfo), 0);
    EXPECT_EQ(folderInfo.st_mode & 0777, 0700u);
}

TEST(FileRoutinesTest, CanCreateFileInLeavesNothingBehind)
{
    TTempFolder folder;
    EXPECT_TRUE(CanCreateFileIn(folder.filePath(QStringLiteral("future.vex"))));
    EXPECT_TRUE(FilesIn(folder.path()).isEmpty());
    EXPECT_FALSE(CanCreateFileIn(folder.filePath(QStringLiteral("missing/future.vex"))));
}

TEST(FileRoutinesTest, CopiesKeepTheSourceDate)
{
    TTempFolder folder;
    const QString source = folder.writeFile(QStringLiteral("a.vex"), "content\r\n");
    const QDateTime past(QDate(2010, 5, 17), QTime(13, 14, 15));
    {
        QFile f(source);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(past, QFileDevice::FileModificationTime));
    }
    const QString dest = folder.writeFile(QStringLiteral("b.vex"), "older and longer content");
    CopyFileKeepDate(source, dest);
    EXPECT_EQ(TTempFolder::readFile(dest), QByteArray("content\r\n"));
    EXPECT_EQ(QFileInfo(dest).lastModified(), past);
    EXPECT_EQ(GetFileDateTime(dest), DateTimeSerial::FromDateTime(past));
    EXPECT_EQ(GetFileDateTime(folder.filePath(QStringLiteral("none"))), 0.0);

    folder.writeFile(QStringLiteral("c.txt"), "not copied");
    const QString target = folder.filePath(QStringLiteral("deep/er/"));
    CopyFilesByMask(folder.path(), target, QStringLiteral("*.vex"));
    EXPECT_EQ(FilesIn(target), (QStringList{QStringLiteral("a.vex"), QStringLiteral("b.vex")}));
    EXPECT_EQ(QFileInfo(target + QStringLiteral("a.vex")).lastModified(), past);

    EXPECT_THROW(CopyFileKeepDate(folder.filePath(QStringLiteral("none")), dest), EFOpenError);
}

TEST(FileRoutinesTest, AppendAndBackup)
{
    TTempFolder folder;
    const QString dest = folder.writeFile(QStringLiteral("notes.txt"), "one");
    const QString source = folder.writeFile(QStringLiteral("more.txt"), "two\r\n");
    AppendFileWithSeparator(dest, source, '\f');
    EXPECT_EQ(TTempFolder::readFile(dest), QByteArray("one\ftwo\r\n"));

    folder.writeFile(QStringLiteral("notes.bak"), "old backup");
    EXPECT_TRUE(BackupToExt(dest, QStringLiteral(".bak")));
    EXPECT_FALSE(QFile::exists(dest));
    EXPECT_EQ(TTempFolder::readFile(folder.filePath(QStringLiteral("notes.bak"))), QByteArray("one\ftwo\r\n"));
    EXPECT_FALSE(BackupToExt(dest, QStringLiteral(".bak")));
}

TEST(FileRoutinesTest, LocateMovedFileLooksBesideTheReference)
{
    TTempFolder folder;
    folder.writeFile(QStringLiteral("data.vex"), "x");
    QString name = QStringLiteral("/nowhere/old/data.vex");
    EXPECT_TRUE(LocateMovedFile(name, folder.filePath(QStringLiteral("desk.vdk"))));
    EXPECT_EQ(name, folder.filePath(QStringLiteral("data.vex")));
    EXPECT_TRUE(LocateMovedFile(name, QStringLiteral("/elsewhere/desk.vdk")));
    QString missing = QStringLiteral("/nowhere/old/other.vex");
    EXPECT_FALSE(LocateMovedFile(missing, folder.filePath(QStringLiteral("desk.vdk"))));
    EXPECT_EQ(missing, QStringLiteral("/nowhere/old/other.vex"));
}

TEST(FileRoutinesTest, ExpandLongPathGivesTheCleanAbsolutePath)
{
    TTempFolder folder;
    QDir(folder.path()).mkpath(QStringLiteral("a/b"));
    const QString canonical = QFileInfo(folder.path()).canonicalFilePath();
    EXPECT_EQ(ExpandLongPath(canonical + QStringLiteral("/a/./b/../b")), canonical + QStringLiteral("/a/b"));
    try {
        ExpandLongPath(canonical + QStringLiteral("/a/missing/c"));
        ADD_FAILURE() << "no error";
    } catch (const EInOutError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Path %1/a/missing does not exist!").arg(canonical));
    }
}

TEST(FileRoutinesTest, UserDataFolderIsMadeBelowTheMaker)
{
    const QString folder = GetUserDataFolder(false);
    EXPECT_TRUE(folder.endsWith(QStringLiteral("/Dravikon/Vexlor")));
    EXPECT_TRUE(QFileInfo(folder).isDir());
    EXPECT_TRUE(GetUserDataFolder(true).endsWith(QStringLiteral("/Dravikon")));
}

// ---- streams, locks and safe saving -----------------------------------------

// Runs the flock command (util-linux) in a second process without waiting:
// its exit code tells whether it got the lock.
int FlockProbe(const QString &path, bool exclusive)
{
    QProcess probe;
    probe.start(QStringLiteral("flock"), {QStringLiteral("--nonblock"),
                                          exclusive ? QStringLiteral("--exclusive") : QStringLiteral("--shared"),
                                          path, QStringLiteral("true")});
    EXPECT_TRUE(probe.waitForFinished(10000));
    return probe.exitCode();
}

TEST(FileStreamTest, ASecondProcessSeesOurOpenFilesAsInUse)
{
    if (QStandardPaths::findExecutable(QStringLiteral("flock")).isEmpty())
        GTEST_SKIP() << "the flock command (util-linux) is missing";
    TTempFolder folder;
    const QString path = folder.writeFile(QStringLiteral("data.vex"), "x");
    {
        TDRVFileStream writer(path, fmOpenReadWrite);
        EXPECT_NE(FlockProbe(path, true), 0);
        EXPECT_NE(FlockProbe(path, false), 0);
        EXPECT_EQ(GetFileOpenState(path), -3);
    }
    {
        TDRVFileStream reader(path, fmOpenRead);
        EXPECT_NE(FlockProbe(path, true), 0);
        EXPECT_EQ(FlockProbe(path, false), 0);
    }
    {
        TDRVFileStream creator(path, fmCreate);
        EXPECT_NE(FlockProbe(path, true), 0);
        creator.Discard();
    }
    EXPECT_EQ(FlockProbe(path, true), 0);
    EXPECT_EQ(GetFileOpenState(path), -1);
}

TEST(FileStreamTest, AFileLockedByAnotherProcessIsInUse)
{
    if (QStandardPaths::findExecutable(QStringLiteral("flock")).isEmpty())
        GTEST_SKIP() << "the flock command (util-linux) is missing";
    TTempFolder folder;
    const QString path = folder.writeFile(QStringLiteral("data.vex"), "x");
    QProcess holder;
    holder.start(QStringLiteral("flock"), {QStringLiteral("--exclusive"), path, QStringLiteral("sh"),
                                           QStringLiteral("-c"), QStringLiteral("echo locked; read line")});
    ASSERT_TRUE(holder.waitForReadyRead(10000));
    EXPECT_EQ(GetFileOpenState(path), -3);
    EXPECT_FALSE(CanWriteFile(path));
    try {
        TDRVFileStream stream(path, fmOpenRead);
        ADD_FAILURE() << "opened a file held by another process";
    } catch (const EFOpenError &e) {
        EXPECT_EQ(e.code(), EWOULDBLOCK);
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("Cannot open file \"%1\".").arg(path)));
    }
    EXPECT_THROW(TDRVFileStream(path, fmCreate), EFCreateError);
    // End of its input ends the holder, and the lock with it.
    holder.closeWriteChannel();
    ASSERT_TRUE(holder.waitForFinished(10000));
    EXPECT_EQ(GetFileOpenState(path), -1);
}

TEST(FileStreamTest, OpenStatesOfMissingAndSpecialFiles)
{
    TTempFolder folder;
    EXPECT_EQ(GetFileOpenState(folder.filePath(QStringLiteral("none.vex"))), -4);
    EXPECT_TRUE(CanWriteFile(folder.filePath(QStringLiteral("none.vex"))));
    EXPECT_EQ(GetFileOpenState(folder.path()), EISDIR);
    // The superuser opens any file; the state is asked by a process without
    // that right, as it is for a user.
    const QString readOnly = folder.writeFile(QStringLiteral("ro.vex"), "x");
    ASSERT_EQ(::chmod(QFile::encodeName(readOnly).constData(), 0444), 0);
    OpenToEveryone(folder);
    TChildLimits unprivileged;
    unprivileged.Unprivileged = true;
    EXPECT_EQ(RunInChild(unprivileged, [&] { return QString::number(GetFileOpenState(readOnly)); }).toStdString(),
              "-2");
    try {
        TDRVFileStream stream(folder.filePath(QStringLiteral("none.vex")), fmOpenRead);
        ADD_FAILURE() << "opened a missing file";
    } catch (const EFOpenError &e) {
        EXPECT_EQ(e.code(), ENOENT);
    }
}

// A named pipe would block the open until a writer came, and a device such
// as /dev/zero would feed a line reader without end: neither is a stream.
TEST(FileStreamTest, OnlyRegularFilesOpenAsStreams)
{
    TTempFolder folder;
    const QString pipe = folder.filePath(QStringLiteral("pipe.vex"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const struct {
        QString path;
        int code;
    } cases[] = {
        {pipe, EINVAL},
        {QStringLiteral("/dev/zero"), EINVAL},
        {folder.path(), EISDIR},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        for (const TFileOpenMode mode : {fmOpenRead, fmOpenReadWrite}) {
            try {
                TDRVFileStream stream(c.path, mode);
                ADD_FAILURE() << "opened a file that is no regular file";
            } catch (const EFOpenError &e) {
                EXPECT_EQ(e.code(), c.code);
                EXPECT_TRUE(e.message().startsWith(QStringLiteral("Cannot open file \"%1\".").arg(c.path)));
            }
        }
    }
}

TEST(FileStreamTest, SavingReplacesTheFileOnlyWhenCommitted)
{
    TTempFolder folder;
    const QString path = folder.writeFile(QStringLiteral("desk.vdk"), "old content");
    try {
        TVersionFileStream stream(path, fmCreate);
        stream.Version = 7;
        stream.device().write("half of the new");
        throw EStreamError(QStringLiteral("failure while writing"));
    } catch (const EStreamError &) {
    }
    EXPECT_EQ(TTempFolder::readFile(path), QByteArray("old content"));
    EXPECT_EQ(FilesIn(folder.path()), QStringList{QStringLiteral("desk.vdk")});

    {
        TVersionFileStream stream(path, fmCreate);
        stream.device().write("new content");
        EXPECT_EQ(TTempFolder::readFile(path), QByteArray("old content"));
        stream.Commit(QStringLiteral(".bak"));
        EXPECT_TRUE(stream.Committed());
    }
    EXPECT_EQ(TTempFolder::readFile(path), QByteArray("new content"));
    EXPECT_EQ(TTempFolder::readFile(folder.filePath(QStringLiteral("desk.bak"))), QByteArray("old content"));
    EXPECT_EQ(FilesIn(folder.path()), (QStringList{QStringLiteral("desk.bak"), QStringLiteral("desk.vdk")}));

    // A folder that does not exist cannot take the new file.
    EXPECT_THROW(TDRVFileStream(folder.filePath(QStringLiteral("none/x.vdk")), fmCreate), EFCreateError);
}

TEST(FileStreamTest, DiscardOrAFailedCommitLeavesTheOldFile)
{
    TTempFolder folder;
    const QString path = folder.writeFile(QStringLiteral("desk.vdk"), "old content");
    {
        TDRVFileStream stream(path, fmCreate);
        stream.device().write("declined");
        stream.Discard();
        EXPECT_THROW(stream.Commit(), EStreamError);
        EXPECT_FALSE(stream.Committed());
        // Discarding releases the old file at once.
        EXPECT_EQ(GetFileOpenState(path), -1);
    }
    EXPECT_EQ(TTempFolder::readFile(path), QByteArray("old content"));
    EXPECT_EQ(FilesIn(folder.path()), QStringList{QStringLiteral("desk.vdk")});

    // A Commit that fails raises, so the writer knows; catching that error and
    // leaving the stream's scope normally is no forgotten Commit.
    const QString gone = folder.filePath(QStringLiteral("gone"));
    ASSERT_TRUE(QDir().mkpath(gone));
    {
        TDRVFileStream stream(gone + QStringLiteral("/x.vdk"), fmCreate);
        stream.device().write("new content");
        ASSERT_TRUE(QDir(gone).removeRecursively());
        EXPECT_THROW(stream.Commit(), EFCreateError);
        EXPECT_FALSE(stream.Committed());
    }
    EXPECT_FALSE(QFileInfo::exists(gone));
}

// A writer that leaves the stream's scope normally without Commit() would
// drop the user's save without a word; debug builds stop there.
TEST(FileStreamDeathTest, AStreamEndedWithoutCommitOrDiscardIsFatal)
{
#ifdef QT_NO_DEBUG
    GTEST_SKIP() << "the check is fatal in debug builds only";
#else
    // Forked without re-running the program, so the folder is the parent's
    // and is removed with it.
    GTEST_FLAG_SET(death_test_style, "fast");
    TTempFolder folder;
    const QString path = folder.writeFile(QStringLiteral("desk.vdk"), "old content");
    EXPECT_DEATH(
        {
            TDRVFileStream stream(path, fmCreate);
            stream.device().write("new content");
        },
        "neither committed nor discarded");
#endif
}

// Readers of whole files give the system's own reason for a file they cannot
// open, so that the user is told "not found" or "access denied" as it is; a
// named pipe or a folder is refused at once (a reader waiting on the pipe
// shows as the child timing out).
TEST(FileRoutinesTest, ReadersKeepTheSystemsErrorNumber)
{
    TTempFolder folder;
    const QString unreadable = folder.writeFile(QStringLiteral("unreadable.txt"), "a\nb\n");
    ASSERT_EQ(::chmod(QFile::encodeName(unreadable).constData(), 0200), 0);
    const QString pipe = folder.filePath(QStringLiteral("pipe.txt"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0666), 0);
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("sub")));
    const QString dest = folder.writeFile(QStringLiteral("dest.txt"), "d");
    OpenToEveryone(folder);
    const struct {
        const char *Name;
        QString Path;
        int Code;
    } files[] = {
        {"a missing file", folder.filePath(QStringLiteral("none.txt")), ENOENT},
        {"a file in a missing folder", folder.filePath(QStringLiteral("none/x.txt")), ENOENT},
        {"a file the user may not read", unreadable, EACCES},
        {"a folder", folder.filePath(QStringLiteral("sub")), EISDIR},
        {"a named pipe", pipe, EINVAL},
    };
    const struct {
        const char *Name;
        std::function<void(const QString &)> Read;
    } readers[] = {
        {"IsLFOnlyTextFile", [](const QString &path) { IsLFOnlyTextFile(path, false); }},
        {"ConvertLFToCRLF", [](const QString &path) { ConvertLFToCRLF(path); }},
        {"CopyFileKeepDate", [&](const QString &path) { CopyFileKeepDate(path, dest + QStringLiteral(".copy")); }},
        {"AppendFileWithSeparator", [&](const QString &path) { AppendFileWithSeparator(dest, path, '\f'); }},
    };
    QStringList expected;
    for (const auto &f : files) {
        for (const auto &r : readers)
            expected << QStringLiteral("%1 of %2: EFOpenError %3").arg(QLatin1String(r.Name), QLatin1String(f.Name),
                                                                     Code(f.Code));
    }
    TChildLimits unprivileged;
    unprivileged.Unprivileged = true;
    unprivileged.TimeoutMs = 10000;
    const QString report = RunInChild(unprivileged, [&] {
        QStringList lines;
        for (const auto &f : files) {
            for (const auto &r : readers)
                lines << QStringLiteral("%1 of %2: %3")
                             .arg(QLatin1String(r.Name), QLatin1String(f.Name), OutcomeOf([&] { r.Read(f.Path); }));
        }
        return lines.join(QLatin1Char('\n'));
    });
    EXPECT_EQ(report.toStdString(), expected.join(QLatin1Char('\n')).toStdString());
}

// An append writes into the file itself, through the file's own buffer: what
// cannot be written must raise, not vanish when the file is closed.
TEST(FileRoutinesTest, AnAppendBeyondTheFileSizeLimitRaises)
{
    TTempFolder folder;
    const QString dest = folder.writeFile(QStringLiteral("notes.txt"), "one");
    const QString source = folder.writeFile(QStringLiteral("more.txt"), QByteArray(10000, 'x'));
    TChildLimits limit;
    limit.FileSizeBytes = kFileSizeLimit;
    EXPECT_EQ(RunInChild(limit, [&] { return OutcomeOf([&] { AppendFileWithSeparator(dest, source, '\f'); }); })
                  .toStdString(),
              "EInOutError " + std::to_string(EFBIG));
}

// A save that runs out of room (a full disk, a quota, here the file-size
// limit) raises the system's error and leaves the old file and its backup as
// they were. Qt's commit() alone writes its last buffered bytes while it
// closes, ignores that failure and renames the short file over the old one;
// the backup copy goes the same way.
TEST(FileStreamTest, ASaveBeyondTheFileSizeLimitLeavesTheOldFileAndItsBackup)
{
    const QByteArray older("the older backup");
    const QByteArray small(1000, 'o'); // its backup copy fits under the limit
    const QByteArray large(6000, 'O'); // its backup copy does not
    QByteArray lfText;                 // 3,000 bytes, 4,500 with CR LF
    for (int i = 0; i < 1500; ++i)
        lfText += "a\n";
    const QByteArray buffered(10000, 'n'); // still in Qt's write buffer at the commit
    const QByteArray direct(100000, 'n');  // passes the buffer, fails in the write
    const QByteArray fits(3000, 'n');
    auto write = [](TDRVFileStream &stream, const QByteArray &bytes) {
        WriteStreamBytes(stream, bytes.constData(), bytes.size());
    };
    const QString efbig = Code(EFBIG);
    const struct {
        const char *Name;
        QByteArray Old;
        std::function<void(const QString &target, const QString &source)> Save;
        QString Outcome;
    } cases[] = {
        {"stream, bytes still buffered at the commit", small,
         [&](const QString &target, const QString &) {
             TDRVFileStream stream(target, fmCreate);
             write(stream, buffered);
             stream.Commit();
         },
         QStringLiteral("EFCreateError ") + efbig},
        {"stream with backup, bytes still buffered at the commit", small,
         [&](const QString &target, const QString &) {
             TDRVFileStream stream(target, fmCreate);
             write(stream, buffered);
             stream.Commit(QStringLiteral(".bak"));
         },
         QStringLiteral("EFCreateError ") + efbig},
        {"stream with backup, the backup copy beyond the limit", large,
         [&](const QString &target, const QString &) {
             TDRVFileStream stream(target, fmCreate);
             write(stream, fits);
             stream.Commit(QStringLiteral(".bak"));
         },
         QStringLiteral("EFCreateError ") + efbig},
        {"stream, one write beyond the limit", small,
         [&](const QString &target, const QString &) {
             TDRVFileStream stream(target, fmCreate);
             write(stream, direct);
             stream.Commit();
         },
         QStringLiteral("EStreamError Stream write error")},
        {"copy keeping the date", small,
         [](const QString &target, const QString &source) { CopyFileKeepDate(source, target); },
         QStringLiteral("EFCreateError ") + efbig},
        {"line-end conversion", lfText, [](const QString &target, const QString &) { ConvertLFToCRLF(target); },
         QStringLiteral("EFCreateError ") + efbig},
    };

    // The files are made before the limit holds; one folder per case.
    TTempFolder folder;
    const QString source = folder.writeFile(QStringLiteral("source.bin"), buffered);
    std::vector<QString> targets;
    for (size_t i = 0; i < std::size(cases); ++i) {
        const QString sub = folder.filePath(QString::number(i));
        ASSERT_TRUE(QDir().mkpath(sub));
        targets.push_back(sub + QStringLiteral("/desk.vdk"));
        WriteFileAt(targets.back(), cases[i].Old);
        WriteFileAt(sub + QStringLiteral("/desk.bak"), older);
    }
    TChildLimits limit;
    limit.FileSizeBytes = kFileSizeLimit;
    const QString report = RunInChild(limit, [&] {
        QStringList outcomes;
        for (size_t i = 0; i < std::size(cases); ++i)
            outcomes << OutcomeOf([&] { cases[i].Save(targets[i], source); });
        return outcomes.join(QLatin1Char('\n'));
    });
    const QStringList outcomes = report.split(QLatin1Char('\n'));
    ASSERT_EQ(outcomes.size(), qsizetype(std::size(cases))) << report.toStdString();
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].Name);
        EXPECT_EQ(outcomes[qsizetype(i)].toStdString(), cases[i].Outcome.toStdString());
        const QFileInfo target(targets[i]);
        const QByteArray now = TTempFolder::readFile(target.filePath());
        EXPECT_TRUE(now == cases[i].Old) << "the old file now holds " << now.size() << " bytes";
        const QByteArray backup = TTempFolder::readFile(target.path() + QStringLiteral("/desk.bak"));
        EXPECT_TRUE(backup == older) << "the backup now holds " << backup.size() << " bytes";
        EXPECT_EQ(FilesIn(target.path()), (QStringList{QStringLiteral("desk.bak"), QStringLiteral("desk.vdk")}));
    }
}

// Another user of a shared folder (writable by all, no sticky bit) replaces
// every new "~DRV" name there by a link to a private file while saves with
// backups go on: each save lands as a regular file or fails with a message,
// the private file stays as it was, and the saves leave no "~DRV" name of
// their own. Both ways of
// making the new file: unnamed, and the named way of file systems without
// unnamed files.
TEST(FileStreamTest, SavesInASharedFolderNeverUseANameOthersCanReplace)
{
    for (const bool unnamed : {true, false}) {
        SCOPED_TRACE(unnamed ? "unnamed new file" : "named new file");
        TTempFolder folder;
        const QString shared = folder.filePath(QStringLiteral("shared"));
        const QString own = folder.filePath(QStringLiteral("own"));
        ASSERT_TRUE(QDir().mkpath(shared));
        ASSERT_TRUE(QDir().mkpath(own));
        ASSERT_EQ(::chmod(QFile::encodeName(shared).constData(), 0777), 0);
        ASSERT_EQ(::chmod(QFile::encodeName(own).constData(), 0700), 0);
        const QString victim = folder.writeFile(QStringLiteral("own/victim.txt"), "private content");
        ASSERT_EQ(::chmod(QFile::encodeName(victim).constData(), 0600), 0);
        const QString target = shared + QStringLiteral("/desk.vdk");
        const bool wasUnnamed = SetUnnamedNewFiles(unnamed);
        {
            const TNameSwapper other(shared, QStringLiteral("~DRV"), victim);
            ASSERT_TRUE(other.Running());
            for (int round = 0; round < 20; ++round) {
                SCOPED_TRACE(round);
                const QByteArray content = "content of round " + QByteArray::number(round);
                try {
                    TDRVFileStream stream(target, fmCreate);
                    WriteAll(stream, content.constData(), content.size(), target);
                    stream.Commit(QStringLiteral(".bak"));
                    struct stat info {};
                    ASSERT_EQ(::lstat(QFile::encodeName(target).constData(), &info), 0);
                    EXPECT_TRUE(S_ISREG(info.st_mode)) << "the saved name is no regular file";
                    EXPECT_EQ(TTempFolder::readFile(target), content);
                } catch (const EVexError &e) {
                    EXPECT_FALSE(e.message().isEmpty());
                }
                TDRVFileStream(target, fmCreate).Discard();
                EXPECT_EQ(TTempFolder::readFile(victim), QByteArray("private content"));
            }
        }
        SetUnnamedNewFiles(wasUnnamed);
        // The other user's links may come late, after the name was ours and
        // gone again: only what is no link is left by the saves.
        const QStringList left = QDir(shared).entryList(
            {QStringLiteral("~DRV*")}, QDir::AllEntries | QDir::NoSymLinks | QDir::Hidden | QDir::System);
        EXPECT_TRUE(left.isEmpty()) << left.join(QLatin1Char(' ')).toStdString();
        struct stat info {};
        ASSERT_EQ(::stat(QFile::encodeName(victim).constData(), &info), 0);
        EXPECT_EQ(info.st_mode & 07777, 0600u);
    }
}

// A new file that cannot be made gives the system's reason: a missing folder
// is not "read-only", and a folder in the way says so.
TEST(FileStreamTest, CreatingKeepsTheSystemsErrorNumber)
{
    TTempFolder folder;
    const QString readOnly = folder.filePath(QStringLiteral("ro"));
    ASSERT_TRUE(QDir().mkpath(readOnly));
    ASSERT_EQ(::chmod(QFile::encodeName(readOnly).constData(), 0555), 0);
    // A folder everyone may write, holding a file only its owner may write:
    // the save could replace it, but refuses a file the user may not write.
    const QString shared = folder.filePath(QStringLiteral("shared"));
    ASSERT_TRUE(QDir().mkpath(shared));
    ASSERT_EQ(::chmod(QFile::encodeName(shared).constData(), 0777), 0);
    const QString theirs = folder.writeFile(QStringLiteral("shared/theirs.vdk"), "their content");
    ASSERT_EQ(::chmod(QFile::encodeName(theirs).constData(), 0644), 0);
    OpenToEveryone(folder);
    const struct {
        const char *Name;
        QString Path;
        int Code;
    } cases[] = {
        {"in a missing folder", folder.filePath(QStringLiteral("none/x.vdk")), ENOENT},
        {"over a folder", readOnly, EISDIR},
        {"in a folder the user may not write", readOnly + QStringLiteral("/x.vdk"), EACCES},
        {"over a file the user may not write", theirs, EACCES},
    };
    TChildLimits unprivileged;
    unprivileged.Unprivileged = true;
    const QString report = RunInChild(unprivileged, [&] {
        QStringList outcomes;
        for (const auto &c : cases)
            outcomes << OutcomeOf([&] { TDRVFileStream(c.Path, fmCreate).Discard(); });
        return outcomes.join(QLatin1Char('\n'));
    });
    QStringList expected;
    for (const auto &c : cases)
        expected << QStringLiteral("EFCreateError ") + Code(c.Code);
    EXPECT_EQ(report.toStdString(), expected.join(QLatin1Char('\n')).toStdString());
    EXPECT_EQ(TTempFolder::readFile(theirs), QByteArray("their content"));
}

} // namespace

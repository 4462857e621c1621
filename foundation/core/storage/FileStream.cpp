#include "storage/FileStream.h"

#include <QFile>
#include <QRandomGenerator>

#include <cerrno>
#include <cstring>
#include <exception>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace {

QString Reason(int code)
{
    return QString::fromLocal8Bit(std::strerror(code));
}

QString InUseText()
{
    return QStringLiteral("The file is in use by another process.");
}

[[noreturn]] void RaiseOpen(const QString &fileName, int code, const QString &reason)
{
    throw EFOpenError(QStringLiteral("Cannot open file \"%1\". %2").arg(fileName, reason), code);
}

[[noreturn]] void RaiseCreate(const QString &fileName, int code, const QString &reason)
{
    throw EFCreateError(QStringLiteral("Cannot create file \"%1\". %2").arg(fileName, reason), code);
}


qsizetype LastSeparator(const QString &path)
{
    return qMax(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
}

// The errno of the failed call just made, with its text; Qt's own text when
// no errno was left behind.
[[noreturn]] void RaiseInOut(const QString &what, const QString &fileName, int code, const QIODevice &device)
{
    const QString reason = code != 0 ? Reason(code) : device.errorString();
    throw EInOutError(QStringLiteral("%1 \"%2\". %3").arg(what, fileName, reason), code);
}

// The folder part of FileName: "" or ending in "/".
QString FolderOf(const QString &FileName)
{
    const qsizetype slash = FileName.lastIndexOf(QLatin1Char('/'));
    return slash >= 0 ? FileName.left(slash + 1) : QString();
}

bool g_unnamedNewFiles = true;
qint64 g_writeOverRoom = -1;

std::function<void(qint64)> &WriteOverHook()
{
    static std::function<void(qint64)> hook;
    return hook;
}

std::function<void(const QString &)> &OpenRegularHook()
{
    static std::function<void(const QString &)> hook;
    return hook;
}

// The names of the new file, and of the copy of the old content a write in
// place keeps, inside the private folder.
constexpr char NewFileName[] = "new";
constexpr char OldCopyName[] = "old";

// The copy of the old content that stands beside a file while it is written
// over in place is named for the file with KeptCopyMark after it ("d.vex~"),
// or where that name is taken, with a number after it ("d.vex~2").
constexpr char KeptCopyMark = '~';
constexpr int KeptCopyNames = 100;

// A descriptor closed when it goes.
struct TOwnedFd
{
    explicit TOwnedFd(int Descriptor) : Fd(Descriptor) {}
    ~TOwnedFd()
    {
        if (Fd >= 0)
            ::close(Fd);
    }
    TOwnedFd(const TOwnedFd &) = delete;
    TOwnedFd &operator=(const TOwnedFd &) = delete;
    // Gives the descriptor up to the caller, who closes it.
    int Release() { return std::exchange(Fd, -1); }
    int Fd;
};

// Whether Fd's content is on the disk; a file system that cannot sync
// (EINVAL, ENOTSUP) counts as done. errno tells why not.
bool Synced(int Fd)
{
    return ::fsync(Fd) == 0 || errno == EINVAL || errno == ENOTSUP;
}

// The /proc name of the open file Fd, which names that file itself.
QByteArray OwnName(int Fd)
{
    return "/proc/self/fd/" + QByteArray::number(Fd);
}

// Whether the open file Fd, whose status is Info, can be reached again
// through its /proc name: not where /proc is not mounted (a container or a
// chroot without it), or something else stands there.
bool ReachableAgain(int Fd, const struct stat &Info)
{
    struct stat again {};
    return ::stat(OwnName(Fd).constData(), &again) == 0 && again.st_dev == Info.st_dev &&
           again.st_ino == Info.st_ino;
}

QString UnreachableText()
{
    return QStringLiteral("The open file cannot be reached again because /proc is not mounted.");
}

// Gives the open file Fd the modification time of Info; false with errno.
bool SetModificationTime(int Fd, const struct stat &Info)
{
    struct timespec times[2];
    times[0].tv_sec = 0;
    times[0].tv_nsec = UTIME_OMIT;
    times[1] = Info.st_mtim;
    return ::futimens(Fd, times) == 0;
}

// A regular file that a save must not replace: its owner write bit is clear
// (the read-only mark, which counts for the superuser too) or this user may
// not write it. Path names the file whose status is Info.
bool IsReadOnlyFile(const struct stat &Info, const char *Path)
{
    return S_ISREG(Info.st_mode) && ((Info.st_mode & S_IWUSR) == 0 || ::access(Path, W_OK) != 0);
}

// Reads up to Size bytes of Fd at Offset, again where a signal cut the read
// short; the bytes read (0 at the end), or -1 with errno.
ssize_t ReadAt(int Fd, char *Data, qint64 Size, qint64 Offset)
{
    ssize_t got;
    do
        got = ::pread(Fd, Data, size_t(Size), off_t(Offset));
    while (got < 0 && errno == EINTR);
    return got;
}

// Copies Size bytes (to the end where -1) from the start of From to the start
// of To with pread and pwrite, at most Room bytes (-1: any); gives the bytes
// copied, or -1 with errno. Written, where set, is told the bytes written so
// far before the first chunk and after each.
qint64 CopyContent(int From, int To, qint64 Size = -1, qint64 Room = -1,
                   const std::function<void(qint64)> &Written = {})
{
    QByteArray buffer(FileCopyChunk, Qt::Uninitialized);
    qint64 done = 0;
    while (Size < 0 || done < Size) {
        if (Written)
            Written(done);
        const qint64 want = Size < 0 ? FileCopyChunk : qMin(FileCopyChunk, Size - done);
        const ssize_t got = ReadAt(From, buffer.data(), want, done);
        if (got < 0)
            return -1;
        if (got == 0)
            break;
        for (ssize_t at = 0; at < got;) {
            const qint64 allowed = Room < 0 ? got - at : qMin<qint64>(got - at, Room - done - at);
            if (allowed <= 0) {
                errno = ENOSPC;
                return -1;
            }
            const ssize_t put = ::pwrite(To, buffer.constData() + at, size_t(allowed), off_t(done + at));
            if (put < 0 && errno == EINTR)
                continue;
            if (put < 0)
                return -1;
            at += put;
        }
        done += got;
    }
    if (Written)
        Written(done);
    return done;
}

// Makes a private folder "~DRV<random>" (mode 0700) in the folder FolderFd:
// its descriptor goes to Fd and its name to Name. Inside it no other user
// can add, remove or replace a name, whatever the permissions of the folder
// around it; renaming the folder itself changes nothing, since it is used
// through Fd only. False with errno on failure.
bool MakePrivateFolder(int FolderFd, int &Fd, QByteArray &Name)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        Name = "~DRV" + QByteArray::number(QRandomGenerator::system()->generate(), 16).rightJustified(8, '0');
        if (::mkdirat(FolderFd, Name.constData(), 0700) != 0) {
            if (errno == EEXIST)
                continue;
            return false;
        }
        Fd = ::openat(FolderFd, Name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        struct stat info {};
        if (Fd >= 0 && ::fstat(Fd, &info) == 0 && info.st_uid == ::geteuid() && (info.st_mode & 077) == 0)
            return true;
        // Someone swapped the name before it was opened: not ours to remove.
        if (Fd >= 0)
            ::close(Fd);
        Fd = -1;
    }
    errno = EEXIST;
    Name.clear();
    return false;
}

// Removes the private folder Fd, named Name in FolderFd, when that name
// still is that folder, and closes Fd.
void RemovePrivateFolder(int FolderFd, int &Fd, QByteArray &Name)
{
    if (Fd < 0)
        return;
    struct stat own {}, named {};
    if (::fstat(Fd, &own) == 0 && ::fstatat(FolderFd, Name.constData(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
        own.st_dev == named.st_dev && own.st_ino == named.st_ino)
        ::unlinkat(FolderFd, Name.constData(), AT_REMOVEDIR);
    ::close(Fd);
    Fd = -1;
    Name.clear();
}

// Copies the regular file open as SourceFd to Dest as CopyOpenFile does, and
// gives a descriptor of the copy, open for reading, which the caller closes.
int CopyToNewFile(int SourceFd, const struct stat &Info, const QString &Source, const QString &Dest,
                  bool SourceAccess);

// The last part of FileName, its name inside its folder.
QByteArray NameInFolder(const QString &FileName)
{
    const qsizetype slash = FileName.lastIndexOf(QLatin1Char('/'));
    return QFile::encodeName(slash >= 0 ? FileName.mid(slash + 1) : FileName);
}

} // namespace

int OpenRegularFile(const QString &FileName, int Flags)
{
    const QByteArray path = QFile::encodeName(FileName);
    // Opened without waiting, so that a named pipe cannot hang the program
    // until someone writes to it; only regular files are streams (a device
    // such as /dev/zero would feed a line or token reader without end).
    const int fd = ::open(path.constData(), Flags | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        const int code = errno;
        RaiseOpen(FileName, code, Reason(code));
    }
    if (OpenRegularHook())
        OpenRegularHook()(FileName);
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        const bool folder = S_ISDIR(info.st_mode);
        ::close(fd);
        RaiseOpen(FileName, folder ? EISDIR : EINVAL,
                  folder ? Reason(EISDIR) : QStringLiteral("It is not a regular file."));
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

TReplacedFileLock::TReplacedFileLock(const QString &FileName)
{
    // O_NOFOLLOW: a link at the target is replaced by the rename, so its
    // target is neither locked nor touched.
    const QByteArray path = QFile::encodeName(FileName);
    int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW);
    const bool readable = fd >= 0;
    if (!readable && errno == EACCES)
        fd = ::open(path.constData(), O_PATH | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0)
        return;
    if (::fstat(fd, &m_info) != 0) {
        ::close(fd);
        return;
    }
    if (S_ISDIR(m_info.st_mode)) {
        ::close(fd);
        RaiseCreate(FileName, EISDIR, Reason(EISDIR));
    }
    // Every later step (the access check just below, the backup, a write in
    // place) reaches the checked file through its /proc name, never through
    // the name the user chose.
    if (S_ISREG(m_info.st_mode) && !ReachableAgain(fd, m_info)) {
        ::close(fd);
        RaiseCreate(FileName, ENOENT, UnreachableText());
    }
    if (IsReadOnlyFile(m_info, OwnName(fd).constData())) {
        ::close(fd);
        RaiseCreate(FileName, EACCES, QStringLiteral("The file is read-only."));
    }
    if (readable && ::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int code = errno;
        ::close(fd);
        RaiseCreate(FileName, code, code == EWOULDBLOCK ? InUseText() : Reason(code));
    }
    m_fd = fd;
}

void TReplacedFileLock::Release()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
}

namespace FileStreamTest {

void SetOpenRegularHook(std::function<void(const QString &FileName)> Hook)
{
    OpenRegularHook() = std::move(Hook);
}

qint64 SetWriteOverRoom(qint64 Bytes)
{
    return std::exchange(g_writeOverRoom, Bytes);
}

void SetWriteOverHook(std::function<void(qint64 Written)> Hook)
{
    WriteOverHook() = std::move(Hook);
}

} // namespace FileStreamTest

bool SetUnnamedNewFiles(bool Allowed)
{
    return std::exchange(g_unnamedNewFiles, Allowed);
}

bool IsReadOnlyTarget(const QString &FileName)
{
    const QByteArray path = QFile::encodeName(FileName);
    struct stat info {};
    // A link is replaced, not written: only a regular file can be read-only.
    return !path.isEmpty() && ::lstat(path.constData(), &info) == 0 && IsReadOnlyFile(info, path.constData());
}

int TDRVFileStream::CreatePrivateFile(const char *Name, mode_t CreateMode, bool &Named)
{
    // Read and write: libraries that write the file themselves read back
    // what they wrote. An unnamed file is given its name through /proc, so
    // without /proc it is made named.
    const int fd = g_unnamedNewFiles ? ::openat(m_folderFd, ".", O_TMPFILE | O_RDWR | O_CLOEXEC, CreateMode) : -1;
    struct stat made {};
    if (fd >= 0 && ::fstat(fd, &made) == 0 && ReachableAgain(fd, made)) {
        Named = false;
        return fd;
    }
    if (fd >= 0)
        ::close(fd);
    if (m_privateFd < 0 && !MakePrivateFolder(m_folderFd, m_privateFd, m_privateName))
        return -1;
    Named = true;
    return ::openat(m_privateFd, Name, O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, CreateMode);
}

void TDRVFileStream::CreateNewFile()
{
    const QString folder = FolderOf(m_fileName);
    m_targetName = NameInFolder(m_fileName);
    m_folderFd = ::open(QFile::encodeName(folder.isEmpty() ? QStringLiteral(".") : folder).constData(),
                        O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    auto fail = [this](int code, const QString &reason) {
        Abandon();
        RaiseCreate(m_fileName, code, reason);
    };
    if (m_folderFd < 0)
        fail(errno, Reason(errno));
    // The access of a regular file that is replaced, unless another is
    // given; a new file (or one that replaces a link) gets 0666 less the
    // umask, as open(2) gives it. A file that takes an access is made
    // private and given it before it has a name.
    const struct stat *old = m_targetLock->RegularFile();
    std::optional<TFileAccess> access = m_newAccess;
    if (!access && old)
        access = AccessOfOpenFile(m_targetLock->Handle(), *old);
    bool named = false;
    const int fd = CreatePrivateFile(NewFileName, access ? 0600 : 0666, named);
    if (fd < 0)
        fail(errno, Reason(errno));
    m_newNamed = named;
    if (access)
        GiveAccess(fd, *access);
    m_file = std::make_unique<QFile>();
    if (!m_file->open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle)) {
        const QString reason = m_file->errorString();
        ::close(fd);
        m_file.reset();
        fail(0, reason);
    }
    // A file that the new one cannot stand for is written over in place;
    // it is opened for that now, through the descriptor checked, so that a
    // file this user may not write is refused before anything is written.
    struct stat made {};
    if (m_newAccess || !old || ::fstat(fd, &made) != 0 ||
        (old->st_nlink == 1 && made.st_uid == old->st_uid && made.st_gid == old->st_gid))
        return;
    m_overFd = ::open(OwnName(m_targetLock->Handle()).constData(), O_WRONLY | O_CLOEXEC);
    struct stat over {};
    if (m_overFd < 0)
        fail(errno, Reason(errno));
    if (::fstat(m_overFd, &over) != 0 || over.st_dev != old->st_dev || over.st_ino != old->st_ino)
        fail(EIO, Reason(EIO));
}

bool TDRVFileStream::PlaceNewFile()
{
    if (!m_newNamed) {
        if (!MakePrivateFolder(m_folderFd, m_privateFd, m_privateName))
            return false;
        if (::linkat(AT_FDCWD, OwnName(m_file->handle()).constData(), m_privateFd, NewFileName, AT_SYMLINK_FOLLOW) !=
            0)
            return false;
        m_newNamed = true;
    }
    // rename(2) replaces a link at the target itself, never the file it names.
    if (::renameat(m_privateFd, NewFileName, m_folderFd, m_targetName.constData()) != 0)
        return false;
    m_newNamed = false;
    return true;
}

TDRVFileStream::TDRVFileStream(const QString &FileName, TFileOpenMode Mode, std::optional<TFileAccess> NewAccess)
    : m_fileName(FileName)
    , m_mode(Mode)
    , m_newAccess(NewAccess)
{
    if (Mode == fmCreate) {
        m_uncaughtAtOpen = std::uncaught_exceptions();
        // Hold the old file the way writers do, so that nobody else writes
        // or reads it half-replaced while the new content is made.
        m_targetLock = std::make_unique<TReplacedFileLock>(FileName);
        CreateNewFile();
        return;
    }

    int flags = 0;
    QIODevice::OpenMode qtMode;
    switch (Mode) {
    case fmOpenRead:
        flags = O_RDONLY;
        qtMode = QIODevice::ReadOnly;
        break;
    case fmOpenWrite:
        flags = O_WRONLY;
        qtMode = QIODevice::WriteOnly;
        break;
    default:
        flags = O_RDWR;
        qtMode = QIODevice::ReadWrite;
        break;
    }
    const int fd = OpenRegularFile(FileName, flags);
    if (::flock(fd, (Mode == fmOpenRead ? LOCK_SH : LOCK_EX) | LOCK_NB) != 0) {
        const int code = errno;
        ::close(fd);
        RaiseOpen(FileName, code, code == EWOULDBLOCK ? InUseText() : Reason(code));
    }
    m_file = std::make_unique<QFile>();
    if (!m_file->open(fd, qtMode, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        RaiseOpen(FileName, 0, m_file->errorString());
    }
}

TDRVFileStream::~TDRVFileStream()
{
    if (m_mode == fmCreate && !m_committed) {
        // Without an error unwinding the writer, nobody will ever tell the
        // user that the save did not happen.
        if (!m_ended && std::uncaught_exceptions() <= m_uncaughtAtOpen) {
            qCritical("The new content of \"%s\" was neither committed nor discarded; the file is unchanged",
                      qUtf8Printable(m_fileName));
            Q_ASSERT_X(false, "TDRVFileStream", "new file content neither committed nor discarded");
        }
        Abandon();
    }
    m_file.reset();
    m_targetLock.reset();
}

int TDRVFileStream::Handle()
{
    if (m_file)
        m_file->flush();
    return m_file ? m_file->handle() : -1;
}

QIODevice &TDRVFileStream::device()
{
    return *m_file;
}

qint64 TDRVFileStream::Position() const
{
    return m_file->pos();
}

qint64 TDRVFileStream::Size() const
{
    return m_file->size();
}

void TDRVFileStream::Seek(qint64 Position)
{
    if (!device().seek(Position))
        throw EStreamError(QStringLiteral("Stream seek error"));
}

void TDRVFileStream::Flush()
{
    if (!m_file || m_mode == fmCreate)
        return;
    errno = 0;
    if (!m_file->flush()) {
        const int code = errno;
        throw EInOutError(QStringLiteral("Cannot write file \"%1\". %2")
                              .arg(m_fileName, code != 0 ? Reason(code) : m_file->errorString()),
                          code);
    }
}

bool TDRVFileStream::FinishNewContent(int &Code, QString &ReasonText)
{
    // Everything is written out and synced before the rename or the write
    // over the old file, where a failure can still cancel the save.
    errno = 0;
    if (!m_file->flush()) {
        Code = errno;
        ReasonText = Code != 0 ? Reason(Code) : m_file->errorString();
        return false;
    }
    if (m_file->error() == QFileDevice::WriteError || m_file->error() == QFileDevice::ResourceError) {
        // An earlier write failed and its writer went on regardless; Qt keeps
        // the reason's text, and ResourceError is its name for ENOSPC.
        Code = m_file->error() == QFileDevice::ResourceError ? ENOSPC : 0;
        ReasonText = m_file->errorString();
        return false;
    }
    if (!Synced(m_file->handle())) {
        Code = errno;
        ReasonText = Reason(Code);
        return false;
    }
    return true;
}

void TDRVFileStream::Commit(const QString &BackupExtension)
{
    if (m_mode != fmCreate || m_committed)
        return;
    if (m_discarded)
        throw EStreamError(QStringLiteral("Cannot save \"%1\": its new content was discarded").arg(m_fileName));
    // From here the outcome is either done or raised to the caller.
    m_ended = true;
    int code = 0;
    QString reason;
    if (!FinishNewContent(code, reason)) {
        Abandon();
        RaiseCreate(m_fileName, code, reason);
    }
    // The backup is made only once the new content is known to be complete,
    // so that a save that fails keeps the older backup too. It copies the
    // file checked when the stream opened, whatever stands at its name now;
    // a link at the target has no content of ours to keep.
    const struct stat *old = m_targetLock ? m_targetLock->RegularFile() : nullptr;
    const QString backupName =
        BackupExtension.isEmpty() || !old ? QString() : ChangeFileExt(m_fileName, BackupExtension);
    TOwnedFd backup(backupName.isEmpty() ? -1 : KeepBackup(backupName));
    if (m_overFd >= 0) {
        WriteOver(backup.Fd, backupName);
    } else if (!PlaceNewFile()) {
        code = errno;
        Abandon();
        RaiseCreate(m_fileName, code, Reason(code));
    }
    m_committed = true;
    Abandon();
}

int TDRVFileStream::ReopenOldFile(struct stat &Info) const
{
    const int fd = ::open(OwnName(m_targetLock->Handle()).constData(), O_RDONLY | O_CLOEXEC);
    if (fd >= 0 && ::fstat(fd, &Info) != 0) {
        const int code = errno;
        ::close(fd);
        errno = code;
        return -1;
    }
    return fd;
}

int TDRVFileStream::KeepBackup(const QString &BackupName)
{
    struct stat now {};
    const TOwnedFd in(ReopenOldFile(now));
    if (in.Fd < 0) {
        const int code = errno;
        Abandon();
        RaiseOpen(m_fileName, code, Reason(code));
    }
    return CopyToNewFile(in.Fd, now, m_fileName, BackupName, true);
}

int TDRVFileStream::KeepCopyBeside(QString &CopyName)
{
    auto fail = [this](int code) {
        Abandon();
        RaiseCreate(m_fileName, code, Reason(code));
    };
    struct stat now {};
    const TOwnedFd in(ReopenOldFile(now));
    if (in.Fd < 0)
        fail(errno);
    // Made as a backup is made: private until it has the old file's access
    // (its owner's, or a list that opens it to exactly the old file's users),
    // complete and synced before it has a name.
    bool named = false;
    TOwnedFd copy(CreatePrivateFile(OldCopyName, 0600, named));
    if (copy.Fd < 0)
        fail(errno);
    GiveAccess(copy.Fd, AccessOfOpenFile(in.Fd, now));
    errno = 0;
    if (CopyContent(in.Fd, copy.Fd) != now.st_size || !SetModificationTime(copy.Fd, now) || !Synced(copy.Fd))
        fail(errno != 0 ? errno : EIO);
    // A name is only ever made, never replaced: link(2) and rename(2) with
    // RENAME_NOREPLACE refuse any name that exists, a link included, so that
    // nothing planted there is followed or written through, and a copy an
    // earlier save left behind is never lost.
    for (int number = 1; number <= KeptCopyNames; ++number) {
        QByteArray name = m_targetName + KeptCopyMark;
        if (number > 1)
            name += QByteArray::number(number);
        int done = -1;
        if (!named) {
            done = ::linkat(AT_FDCWD, OwnName(copy.Fd).constData(), m_folderFd, name.constData(), AT_SYMLINK_FOLLOW);
        } else {
            done = ::renameat2(m_privateFd, OldCopyName, m_folderFd, name.constData(), RENAME_NOREPLACE);
            if (done != 0 && errno == EINVAL &&
                (done = ::linkat(m_privateFd, OldCopyName, m_folderFd, name.constData(), 0)) == 0)
                ::unlinkat(m_privateFd, OldCopyName, 0);
        }
        if (done == 0) {
            CopyName = FolderOf(m_fileName) + QFile::decodeName(name);
            return copy.Release();
        }
        if (errno != EEXIST)
            fail(errno);
    }
    Abandon();
    RaiseCreate(m_fileName, EEXIST, Reason(EEXIST));
}

void TDRVFileStream::RemoveCopyBeside(int CopyFd, const QString &CopyName)
{
    const QByteArray name = NameInFolder(CopyName);
    struct stat own {}, named {};
    if (::fstat(CopyFd, &own) == 0 && ::fstatat(m_folderFd, name.constData(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
        own.st_dev == named.st_dev && own.st_ino == named.st_ino)
        ::unlinkat(m_folderFd, name.constData(), 0);
}

void TDRVFileStream::WriteOver(int BackupFd, const QString &BackupName)
{
    // Before the first byte is written over, the old content stands whole
    // and synced under a name in the file's folder: the backup, or else a
    // copy beside the file that goes once the new content is whole and
    // synced. A crash at any moment leaves the old file, the new one, or the
    // old content beside it.
    QString keptName = BackupName;
    TOwnedFd copy(BackupFd >= 0 ? -1 : KeepCopyBeside(keptName));
    const int kept = BackupFd >= 0 ? BackupFd : copy.Fd;
    auto fail = [&](int code, bool oldContentBack) {
        if (copy.Fd >= 0 && oldContentBack)
            RemoveCopyBeside(copy.Fd, keptName);
        Abandon();
        RaiseCreate(m_fileName, code,
                    oldContentBack ? Reason(code)
                                   : QStringLiteral("%1 The old content is kept in \"%2\".")
                                         .arg(Reason(code), keptName));
    };
    struct stat keptInfo {};
    if (!Synced(m_folderFd) || ::fstat(kept, &keptInfo) != 0)
        fail(errno, true);
    const qint64 oldSize = keptInfo.st_size;
    // A new content takes the permission bits only, as a replacing file
    // does: the system drops set-ID bits on a write by others, but not on the
    // superuser's, whose new content of a program would run as its owner.
    struct stat before {};
    const bool specialBits = ::fstat(m_overFd, &before) == 0 && (before.st_mode & 07000) != 0;
    if (specialBits)
        ::fchmod(m_overFd, before.st_mode & 0777);
    const qint64 newSize = CopyContent(m_file->handle(), m_overFd, -1, g_writeOverRoom, WriteOverHook());
    if (newSize >= 0 && ::ftruncate(m_overFd, newSize) == 0 && Synced(m_overFd)) {
        if (copy.Fd >= 0)
            RemoveCopyBeside(copy.Fd, keptName);
        return;
    }
    const int code = errno;
    // The old content had its room in the file, so it fits again.
    const bool back = CopyContent(kept, m_overFd, oldSize) == oldSize && ::ftruncate(m_overFd, oldSize) == 0 &&
                      Synced(m_overFd);
    if (!back)
        qCritical("The old content of \"%s\" could not be written back; it is kept in \"%s\"",
                  qUtf8Printable(m_fileName), qUtf8Printable(keptName));
    else if (specialBits)
        ::fchmod(m_overFd, before.st_mode & 07777);
    fail(code, back);
}

void TDRVFileStream::Discard()
{
    if (m_mode != fmCreate || m_committed || m_discarded)
        return;
    m_discarded = true;
    m_ended = true;
    Abandon();
}

void TDRVFileStream::Abandon()
{
    if (m_file)
        m_file->close();
    if (m_newNamed)
        ::unlinkat(m_privateFd, NewFileName, 0);
    m_newNamed = false;
    if (m_privateFd >= 0)
        ::unlinkat(m_privateFd, OldCopyName, 0);
    if (m_overFd >= 0)
        ::close(m_overFd);
    m_overFd = -1;
    RemovePrivateFolder(m_folderFd, m_privateFd, m_privateName);
    if (m_folderFd >= 0)
        ::close(m_folderFd);
    m_folderFd = -1;
    m_targetLock.reset();
}

void WriteAll(QIODevice &Out, const char *Data, qint64 Size, const QString &FileName)
{
    errno = 0;
    if (Out.write(Data, Size) != Size)
        RaiseInOut(QStringLiteral("Cannot write file"), FileName, errno, Out);
}

QByteArray ReadChunk(QFile &In, qint64 Size, const QString &FileName)
{
    errno = 0;
    QByteArray chunk = In.read(Size);
    if (In.error() != QFileDevice::NoError)
        RaiseInOut(QStringLiteral("Cannot read file"), FileName, errno, In);
    return chunk;
}

std::unique_ptr<QFile> OpenForReading(const QString &FileName)
{
    const int fd = OpenRegularFile(FileName, O_RDONLY);
    auto file = std::make_unique<QFile>();
    if (!file->open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        throw EFOpenError(QStringLiteral("Cannot open file \"%1\". %2").arg(FileName, file->errorString()), 0);
    }
    return file;
}

QString ChangeFileExt(const QString &FileName, const QString &Extension)
{
    const qsizetype dot = FileName.lastIndexOf(QLatin1Char('.'));
    if (dot > LastSeparator(FileName))
        return FileName.left(dot) + Extension;
    return FileName + Extension;
}

namespace {

int CopyToNewFile(int SourceFd, const struct stat &Info, const QString &Source, const QString &Dest,
                  bool SourceAccess)
{
    std::optional<TFileAccess> access;
    if (SourceAccess)
        access = AccessOfOpenFile(SourceFd, Info);
    TDRVFileStream out(Dest, fmCreate, access);
    QByteArray chunk(FileCopyChunk, Qt::Uninitialized);
    for (off_t at = 0;;) {
        const ssize_t got = ReadAt(SourceFd, chunk.data(), chunk.size(), at);
        if (got < 0) {
            const int code = errno;
            throw EInOutError(QStringLiteral("Cannot read file \"%1\". %2").arg(Source, Reason(code)), code);
        }
        if (got == 0)
            break;
        WriteAll(out, chunk.constData(), got, Dest);
        at += got;
    }
    // The date is set on the new file itself before it takes the name.
    if (!SetModificationTime(out.Handle(), Info)) {
        const int code = errno;
        out.Discard();
        throw EInOutError(QStringLiteral("Cannot set the date of \"%1\". %2").arg(Dest, Reason(code)), code);
    }
    TOwnedFd copy(::fcntl(out.Handle(), F_DUPFD_CLOEXEC, 0));
    if (copy.Fd < 0) {
        const int code = errno;
        out.Discard();
        RaiseCreate(Dest, code, Reason(code));
    }
    out.Commit();
    return copy.Release();
}

} // namespace

void CopyOpenFile(int SourceFd, const struct stat &Info, const QString &Source, const QString &Dest,
                  bool SourceAccess)
{
    ::close(CopyToNewFile(SourceFd, Info, Source, Dest, SourceAccess));
}

void CopyFileKeepDate(const QString &Source, const QString &Dest)
{
    const std::unique_ptr<QFile> in = OpenForReading(Source);
    struct stat info;
    if (::fstat(in->handle(), &info) != 0) {
        const int code = errno;
        throw EInOutError(QStringLiteral("Cannot read file \"%1\". %2").arg(Source, Reason(code)), code);
    }
    CopyOpenFile(in->handle(), info, Source, Dest, false);
}

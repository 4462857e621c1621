#include "storage/FileStream.h"

#include <QFile>
#include <QRandomGenerator>

#include <acl/libacl.h>
#include <cerrno>
#include <cstring>
#include <exception>
#include <fcntl.h>
#include <sys/acl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <type_traits>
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
FileStreamTest::TAclFault g_aclFault = FileStreamTest::TAclFault::None;

std::function<void(const QString &)> &OpenRegularHook()
{
    static std::function<void(const QString &)> hook;
    return hook;
}

// The name of the new file inside its private folder.
constexpr char NewFileName[] = "new";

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

struct TAclFree
{
    void operator()(void *Acl) const { ::acl_free(Acl); }
};
using TAcl = std::unique_ptr<std::remove_pointer_t<acl_t>, TAclFree>;

// The rights of ACL_GROUP_OBJ within ACL_MASK, as the bits 4 (read), 2
// (write) and 1 (execute): what the owning group may do; -1 when the list
// has no owning group's entry.
int OwningGroupRights(acl_t Acl)
{
    int group = -1;
    int mask = 07;
    acl_entry_t entry;
    for (int which = ACL_FIRST_ENTRY; ::acl_get_entry(Acl, which, &entry) == 1; which = ACL_NEXT_ENTRY) {
        acl_tag_t tag;
        acl_permset_t permissions;
        if (::acl_get_tag_type(entry, &tag) != 0 || ::acl_get_permset(entry, &permissions) != 0)
            return -1;
        const int rights = (::acl_get_perm(permissions, ACL_READ) == 1 ? 04 : 0) |
                           (::acl_get_perm(permissions, ACL_WRITE) == 1 ? 02 : 0) |
                           (::acl_get_perm(permissions, ACL_EXECUTE) == 1 ? 01 : 0);
        if (tag == ACL_GROUP_OBJ)
            group = rights;
        else if (tag == ACL_MASK)
            mask = rights;
    }
    return group < 0 ? -1 : group & mask;
}

// The access of the regular file open as Fd (an O_PATH descriptor too),
// whose status is Info. Its access list is read through the descriptor's
// /proc name, which names the open file itself, whatever now stands at its
// name, and serves an O_PATH descriptor, which acl_get_fd cannot read.
// Where the file has an extended list, the group bits of st_mode are the
// list's mask, the most that any named user or group may get, not the
// owning group's rights: Mode takes those of the owning group's entry, the
// bits for a file that cannot be given the list. Where the file system keeps
// no lists, the mode bits tell all; where the list cannot be read, the group
// bits may be a mask, and no group rights are given.
TFileAccess AccessOfOpenFile(int Fd, const struct stat &Info)
{
    TFileAccess access{Info.st_mode & 07777, Info.st_uid, Info.st_gid, {}};
    TAcl acl;
    errno = EIO;
    if (g_aclFault != FileStreamTest::TAclFault::Read) {
        const QByteArray self = "/proc/self/fd/" + QByteArray::number(Fd);
        acl.reset(::acl_get_file(self.constData(), ACL_TYPE_ACCESS));
    }
    if (!acl && (errno == ENOTSUP || errno == ENOSYS))
        return access;
    const int group = acl ? OwningGroupRights(acl.get()) : -1;
    const ssize_t size = acl ? ::acl_size(acl.get()) : -1;
    if (group >= 0 && size > 0) {
        access.Acl.resize(size);
        if (::acl_copy_ext(access.Acl.data(), acl.get(), size) == -1)
            access.Acl.clear();
    }
    access.Mode &= ~mode_t(S_IRWXG);
    if (!access.Acl.isEmpty())
        access.Mode |= mode_t(group << 3);
    return access;
}

// The access of the regular file Name in FolderFd, whose status is Info,
// read through an O_PATH descriptor: a link put at the name since is not
// followed, and nothing is opened for reading (a user may replace a file it
// cannot read). Where that descriptor is not the same file, its access list
// cannot be read, and no group rights are given.
TFileAccess AccessOfFileIn(int FolderFd, const QByteArray &Name, const struct stat &Info)
{
    const int fd = ::openat(FolderFd, Name.constData(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
    struct stat opened {};
    if (fd >= 0 && ::fstat(fd, &opened) == 0 && opened.st_dev == Info.st_dev && opened.st_ino == Info.st_ino) {
        const TFileAccess access = AccessOfOpenFile(fd, opened);
        ::close(fd);
        return access;
    }
    if (fd >= 0)
        ::close(fd);
    return TFileAccess{Info.st_mode & 07777 & ~mode_t(S_IRWXG), Info.st_uid, Info.st_gid, {}};
}

// Gives the new file Fd the access list Ext (acl_copy_ext form), which also
// sets its permission bits; without OwningGroup, the owning group's entry
// gets no rights. False where the list cannot be given.
bool GiveAcl(int Fd, const QByteArray &Ext, bool OwningGroup)
{
    if (g_aclFault == FileStreamTest::TAclFault::Give)
        return false;
    const TAcl acl(::acl_copy_int(Ext.constData()));
    if (!acl)
        return false;
    if (!OwningGroup) {
        acl_entry_t entry;
        for (int which = ACL_FIRST_ENTRY; ::acl_get_entry(acl.get(), which, &entry) == 1; which = ACL_NEXT_ENTRY) {
            acl_tag_t tag;
            acl_permset_t permissions;
            if (::acl_get_tag_type(entry, &tag) == 0 && tag == ACL_GROUP_OBJ &&
                (::acl_get_permset(entry, &permissions) != 0 || ::acl_clear_perms(permissions) != 0 ||
                 ::acl_set_permset(entry, permissions) != 0))
                return false;
        }
    }
    return ::acl_set_fd(Fd, acl.get()) == 0;
}

// Gives the new file Fd its access: that of the file it replaces, or of the
// file a backup copies. Only the permission bits: with a set-user-ID or
// set-group-ID bit, a copy made by the superuser of another user's program
// would run with the superuser's rights. The owner and the group come before
// the mode. The owner is given where the process may (the superuser), so
// that a user's file saved by the superuser stays that user's; elsewhere the
// new file is the process's own. A group the process may not give (not one
// of the user's) leaves the file in the group it got at creation, which never
// had the old group's rights: the group bits are then cleared. The access
// list, where there is one, is given in place of the bits; it also drops any
// entries the new file took from its folder's default list.
void GiveAccess(int Fd, const TFileAccess &Access)
{
    mode_t mode = Access.Mode & 0777;
    struct stat now {};
    bool groupKept = false;
    if (::fstat(Fd, &now) == 0) {
        groupKept = now.st_gid == Access.Group;
        if (now.st_uid != Access.Owner && ::fchown(Fd, Access.Owner, Access.Group) == 0)
            groupKept = true;
        else if (!groupKept)
            groupKept = ::fchown(Fd, static_cast<uid_t>(-1), Access.Group) == 0;
    }
    if (!Access.Acl.isEmpty() && GiveAcl(Fd, Access.Acl, groupKept))
        return;
    if (!groupKept)
        mode &= ~mode_t(S_IRWXG);
    // A failure leaves the file at its creation mode 0600, private.
    ::fchmod(Fd, mode);
}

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
    const int fd = ::open(QFile::encodeName(FileName).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW);
    if (fd < 0)
        return;
    struct stat info {};
    if (::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode)) {
        ::close(fd);
        RaiseCreate(FileName, EISDIR, Reason(EISDIR));
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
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

TAclFault SetAclFault(TAclFault Fault)
{
    return std::exchange(g_aclFault, Fault);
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
    if (path.isEmpty() || ::lstat(path.constData(), &info) != 0 || !S_ISREG(info.st_mode))
        return false;
    return (info.st_mode & S_IWUSR) == 0 || ::access(path.constData(), W_OK) != 0;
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
    std::optional<TFileAccess> access = m_newAccess;
    struct stat old {};
    if (!access && ::fstatat(m_folderFd, m_targetName.constData(), &old, AT_SYMLINK_NOFOLLOW) == 0 &&
        S_ISREG(old.st_mode))
        access = AccessOfFileIn(m_folderFd, m_targetName, old);
    const mode_t createMode = access ? 0600 : 0666;
    // Read and write: libraries that write the file themselves read back
    // what they wrote.
    int fd = g_unnamedNewFiles ? ::openat(m_folderFd, ".", O_TMPFILE | O_RDWR | O_CLOEXEC, createMode) : -1;
    if (fd < 0) {
        if (!MakePrivateFolder(m_folderFd, m_privateFd, m_privateName))
            fail(errno, Reason(errno));
        fd = ::openat(m_privateFd, NewFileName, O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, createMode);
        if (fd < 0)
            fail(errno, Reason(errno));
        m_newNamed = true;
    }
    if (access)
        GiveAccess(fd, *access);
    m_file = std::make_unique<QFile>();
    if (!m_file->open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle)) {
        const QString reason = m_file->errorString();
        ::close(fd);
        m_file.reset();
        fail(0, reason);
    }
}

bool TDRVFileStream::PlaceNewFile()
{
    if (!m_newNamed) {
        if (!MakePrivateFolder(m_folderFd, m_privateFd, m_privateName))
            return false;
        const QByteArray self = "/proc/self/fd/" + QByteArray::number(m_file->handle());
        if (::linkat(AT_FDCWD, self.constData(), m_privateFd, NewFileName, AT_SYMLINK_FOLLOW) != 0)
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
        if (IsReadOnlyTarget(FileName))
            RaiseCreate(FileName, EACCES, QStringLiteral("The file is read-only."));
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
    // Everything is written out and synced before the rename, where a
    // failure can still cancel the save.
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
    if (::fsync(m_file->handle()) != 0 && errno != EINVAL && errno != ENOTSUP) {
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
    // so that a save that fails keeps the older backup too. A link at the
    // target has no content of ours to keep.
    struct stat old {};
    const QByteArray target = QFile::encodeName(m_fileName);
    if (!BackupExtension.isEmpty() && ::lstat(target.constData(), &old) == 0 && S_ISREG(old.st_mode)) {
        KeepBackupCopy(m_fileName, BackupExtension);
    }
    if (!PlaceNewFile()) {
        code = errno;
        Abandon();
        RaiseCreate(m_fileName, code, Reason(code));
    }
    m_committed = true;
    Abandon();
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

// CopyFileKeepDate; with SourceAccess, Dest also takes Source's permission
// bits, owner and group instead of keeping its own.
void CopyWithDate(const QString &Source, const QString &Dest, bool SourceAccess)
{
    const std::unique_ptr<QFile> in = OpenForReading(Source);
    struct stat info;
    if (::fstat(in->handle(), &info) != 0) {
        const int code = errno;
        throw EInOutError(QStringLiteral("Cannot read file \"%1\". %2").arg(Source, Reason(code)), code);
    }
    std::optional<TFileAccess> access;
    if (SourceAccess)
        access = AccessOfOpenFile(in->handle(), info);
    TDRVFileStream out(Dest, fmCreate, access);
    for (;;) {
        const QByteArray chunk = ReadChunk(*in, FileCopyChunk, Source);
        if (chunk.isEmpty())
            break;
        WriteAll(out, chunk.constData(), chunk.size(), Dest);
    }
    // The date is set on the new file itself before it takes the name.
    struct timespec times[2];
    times[0].tv_sec = 0;
    times[0].tv_nsec = UTIME_OMIT;
    times[1] = info.st_mtim;
    if (::futimens(out.Handle(), times) != 0) {
        const int code = errno;
        out.Discard();
        throw EInOutError(QStringLiteral("Cannot set the date of \"%1\". %2").arg(Dest, Reason(code)), code);
    }
    out.Commit();
}

} // namespace

void CopyFileKeepDate(const QString &Source, const QString &Dest)
{
    CopyWithDate(Source, Dest, false);
}

void KeepBackupCopy(const QString &FileName, const QString &Extension)
{
    // A copy, not a hard link: a later in-place write to the file (an append)
    // must not change its backup. It is as private as the file, and its
    // owner's: a backup that anyone may read would give away a file that only
    // its owner may.
    CopyWithDate(FileName, ChangeFileExt(FileName, Extension), true);
}

#pragma once

#include "base/VexExceptions.h"
#include "storage/FileAccess.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <sys/stat.h>
#include <sys/types.h>

class QFile;
class QFileDevice;
class QIODevice;

// A file that cannot be opened or created, with the operating system's reason:
// "Cannot open file "%s". %s", "Cannot create file "%s". %s". Code is errno
// (EWOULDBLOCK when another process holds the file).
class EFOpenError : public EStreamError
{
public:
    EFOpenError(QString message, int code) : EStreamError(std::move(message)), m_code(code) {}
    int code() const noexcept { return m_code; }
    const char *className() const noexcept override { return "EFOpenError"; }

private:
    int m_code;
};

class EFCreateError : public EFOpenError
{
public:
    using EFOpenError::EFOpenError;
    const char *className() const noexcept override { return "EFCreateError"; }
};

// Opens an existing regular file with open(2) Flags (O_CLOEXEC is added)
// without waiting: a named pipe, a device or a folder is refused with
// EFOpenError, so that nothing can hang a reader or feed it without end.
// Gives the descriptor, which the caller closes; takes no lock.
int OpenRegularFile(const QString &FileName, int Flags);

namespace FileStreamTest {
// Called with the name of every file OpenRegularFile has opened, before it
// checks its kind; a test counts them against the opens the system reports,
// to see that every open of a name goes through here. An empty hook (the
// default) does nothing.
void SetOpenRegularHook(std::function<void(const QString &FileName)> Hook);

// A full disk met while a save writes over a file in place, made for tests:
// the write fails with ENOSPC once Bytes bytes of the new content are
// written (-1, the default: never). Gives the previous setting.
qint64 SetWriteOverRoom(qint64 Bytes);

// Called while a save writes over a file in place, with the bytes of the new
// content written so far: before the first byte and after each chunk. A
// test stops the process there. An empty hook (the default) does nothing.
void SetWriteOverHook(std::function<void(qint64 Written)> Hook);
} // namespace FileStreamTest

// True when FileName is an existing regular file that a save must not
// replace: this user may not write it, or its owner write bit is clear (the
// read-only mark, which counts for the superuser too). A symbolic link is
// never read-only: a save replaces the link, not the file it names.
bool IsReadOnlyTarget(const QString &FileName);

// Whether fmCreate may make its new file unnamed (O_TMPFILE) where the file
// system allows it; true unless a test turns it off to run the named way of
// other file systems. Gives the previous setting.
bool SetUnnamedNewFiles(bool Allowed);

enum TFileOpenMode {
    fmOpenRead,      // existing file, reading; other readers may share it
    fmOpenWrite,     // existing file, writing, held exclusively
    fmOpenReadWrite, // existing file, both, held exclusively
    fmCreate,        // a new content written beside the file; ends with Commit() or Discard()
};

// The lock a writer holds on the file it replaces while it makes the new
// content beside it: flock(2) exclusive, taken without waiting, on the file
// itself (a symbolic link at FileName is not followed: it is replaced, not
// its target). A file another process holds, or that this program holds
// open (a data set's own file), raises EFCreateError "Cannot create file
// "%s". The file is in use by another process."; a folder at FileName raises
// EFCreateError too, and so does a regular file that IsReadOnlyTarget would
// call read-only (EACCES, "The file is read-only."), checked on the file
// opened. Nothing is locked when FileName does not exist. Every writer that
// replaces a file takes it, so all refuse the same files.
//
// The descriptor is the file the save checked: every later step (its
// access, its backup, a write over it) goes through it, never through the
// name again, which another user of the folder may have pointed elsewhere
// since. A file this user may write but not read is held without a lock
// (an O_PATH descriptor), as flock(2) needs an open file.
class TReplacedFileLock
{
public:
    explicit TReplacedFileLock(const QString &FileName);
    ~TReplacedFileLock() { Release(); }
    TReplacedFileLock(const TReplacedFileLock &) = delete;
    TReplacedFileLock &operator=(const TReplacedFileLock &) = delete;
    void Release();

    // The regular file that stood at FileName, with its status when it was
    // opened; null where there was none (nothing, a link, a pipe).
    const struct stat *RegularFile() const { return m_fd >= 0 && S_ISREG(m_info.st_mode) ? &m_info : nullptr; }
    int Handle() const { return m_fd; }

private:
    int m_fd = -1;
    struct stat m_info {};
};

// A file stream. The stream holds an advisory flock(2) lock on the file while
// open: shared for reading, exclusive for writing, taken without waiting, so
// a file another process holds (or locks with flock) raises EFOpenError
// instead of being read half-written or written twice.
//
// fmCreate writes the content into a new file in the target's folder, and
// Commit() writes out and syncs that file, makes the backup when one is
// asked for, and puts the new content in the target's place: where the new
// file can stand for the old one, it is renamed over the target in one
// step; otherwise it is written over the old file in place (below). The new
// file has no name until Commit() where the file system allows it
// (O_TMPFILE), so a writer killed on the way leaves nothing behind;
// elsewhere it is created exclusively in a private folder (mode 0700) of its
// own beside the target. A renamed file is given its name in such a private
// folder and renamed from there, so no name that another user of a shared
// folder could replace between two steps is ever opened or renamed; the
// folder is removed again. A symbolic link at the target is replaced, never
// followed: a link planted in a shared folder must not decide where the
// file lands. The old file is checked once, when the stream opens
// (TReplacedFileLock), and from then on used through that descriptor only
// (reopened through /proc, so a save of an existing file needs /proc
// mounted): its access and its backup are those of the file checked,
// whatever stands at the name later.
// An existing regular file this user may not write, or whose owner write bit
// is clear (the read-only mark, honoured by the superuser too), is refused
// with EFCreateError (EACCES) "Cannot create file "%s". The file is
// read-only." before anything is made. The new file keeps the permission
// bits, the owner, the group and the access list (POSIX ACL) of a regular
// file it replaces (or takes the access it is given), never a set-user-ID or
// set-group-ID bit; it is made with mode 0600 and given them before it has a
// name, so it is never open to anyone the old file was not. Where the access
// list cannot be given, the group bits are the owning group's rights, never
// the list's mask. A file that replaces nothing gets 0666 less the umask.
//
// Where the new file cannot be given the old file's owner and group (a save
// by a user the file is shared with, or by a member of its group), or where
// the old file has more than one name (hard links), replacing it would take
// it from its owner or part its names: Commit() then makes the backup, and
// writes the content over the old file in place, through the checked
// descriptor, so that its owner, group, mode, access list and every name
// stay as they were. A backup made by such a user is that user's file, with
// an access list that opens it to exactly those the old file was open to,
// its owner included (GiveAccess). Before the first byte is written over,
// the old content stands whole and synced under a name in the file's
// folder: the backup where one is asked for, otherwise a copy named for the
// file with "~" after it ("d.vex~", or "d.vex~2" and on where that name is
// taken), made as a backup is made but never over an existing name, and
// removed once the new content is whole and synced. A crash or kill at any
// moment thus leaves the old file, the new one, or the old content beside
// it. A write that fails on the way (a full disk, a file-size limit) puts
// the old content back from that copy and raises.
//
// Any failure before the rename or the write (a full disk, a quota, a
// file-size limit) raises with the system's errno and leaves both the old
// file and its backup as they were. A file that cannot be reached again
// through /proc raises EFCreateError (ENOENT) "Cannot create file "%s". The
// open file cannot be reached again because /proc is not mounted."
// A stream destroyed without Commit() while an error unwinds the writer
// removes the new file and leaves the old one as it was. A writer that gives
// up without an error in flight (it caught one, or the user declined) says so
// with Discard(). A stream that ends neither way - a forgotten Commit(), which
// would drop the user's save without a word - is a programming error: fatal
// in debug builds, logged in release builds; the old file stays intact.
//
// The stream is a QIODevice for the stream routines (device(), or the
// implicit conversion).
class TDRVFileStream
{
public:
    // NewAccess (fmCreate only): the permission bits, owner, group and
    // access list of the new file in place of those of the file it replaces;
    // a backup takes those of the file it copies.
    TDRVFileStream(const QString &FileName, TFileOpenMode Mode,
                   std::optional<TFileAccess> NewAccess = std::nullopt);
    virtual ~TDRVFileStream();
    TDRVFileStream(const TDRVFileStream &) = delete;
    TDRVFileStream &operator=(const TDRVFileStream &) = delete;

    QIODevice &device();
    operator QIODevice &() { return device(); }

    QString FileName() const { return m_fileName; }
    // fmCreate: the descriptor of the new file, open for reading and writing,
    // for a library that writes the file itself (through a dup(2) of it, or
    // fdopen(3) of such a dup). What the stream still buffers is written out
    // first; the position is then the library's, and the stream is not
    // written again. The descriptor stays the stream's: it is never closed
    // by the library, and the new file is never reopened by name.
    int Handle();
    TFileOpenMode Mode() const { return m_mode; }
    qint64 Position() const;
    qint64 Size() const;
    // Raises EStreamError when the position cannot be set.
    void Seek(qint64 Position);

    // fmOpenWrite, fmOpenReadWrite: writes out what is still buffered;
    // EInOutError with errno when that fails. Call it before the stream ends:
    // closing cannot report a failure.
    void Flush();

    // fmCreate only: makes the written content the file's content. With a
    // BackupExtension (".bak"), the old file is first kept under that
    // extension (an older backup replaced). Raises EFCreateError with errno
    // when the content cannot be saved; the old file is then intact, and so
    // is its backup unless only the final rename or write failed.
    void Commit(const QString &BackupExtension = QString());
    bool Committed() const { return m_committed; }
    // fmCreate only: abandons the written content; the file stays as it was.
    // Commit() afterwards raises EStreamError.
    void Discard();

private:
    // fmCreate: gives up the new content and releases the old file.
    void Abandon();
    // fmCreate: creates the new file in the target's folder.
    void CreateNewFile();
    // fmCreate: a new file of this process's only, unnamed where the file
    // system allows it, else named Name in the private folder (made on the
    // way; Named is then set); its descriptor, or -1 with errno.
    int CreatePrivateFile(const char *Name, mode_t CreateMode, bool &Named);
    // fmCreate: names the new file in a private folder of its own and renames
    // it over the target; false with errno when a step fails.
    bool PlaceNewFile();
    // fmCreate: the old file as checked, opened again for reading through
    // its descriptor, with its status now in Info; -1 with errno.
    int ReopenOldFile(struct stat &Info) const;
    // fmCreate: copies the old file to BackupName; a descriptor of the
    // backup, which the caller closes.
    int KeepBackup(const QString &BackupName);
    // fmCreate, in place: writes the new content over the old file, while
    // the old content stands whole beside it: in the backup (BackupFd, named
    // BackupName) or, where there is none, a copy made for the write.
    // Raises when that fails, with the old content written back.
    void WriteOver(int BackupFd, const QString &BackupName);
    // fmCreate, in place: copies the old file under a new name beside it,
    // with its access; a descriptor of the copy, and its name in CopyName.
    int KeepCopyBeside(QString &CopyName);
    // fmCreate, in place: removes the copy CopyFd, named CopyName, when
    // that name still is that copy.
    void RemoveCopyBeside(int CopyFd, const QString &CopyName);
    // fmCreate: writes out what is still buffered and syncs the new file;
    // false with the errno (0 when unknown) and its text when that fails.
    bool FinishNewContent(int &Code, QString &ReasonText);

    QString m_fileName;
    TFileOpenMode m_mode;
    std::unique_ptr<QFile> m_file;     // open modes; fmCreate: the new file
    int m_folderFd = -1;               // fmCreate: the target's folder
    QByteArray m_targetName;           // fmCreate: the target's name in that folder
    int m_privateFd = -1;              // fmCreate: the private folder, once made
    QByteArray m_privateName;          // fmCreate: its name in the target's folder
    bool m_newNamed = false;           // fmCreate: the new file has a name in the private folder
    std::unique_ptr<TReplacedFileLock> m_targetLock; // fmCreate: the old file, as checked, and its lock
    int m_overFd = -1;                 // fmCreate: the old file open for writing over in place, or -1
    std::optional<TFileAccess> m_newAccess; // fmCreate: given to the new file instead of the old file's
    bool m_committed = false;
    bool m_discarded = false;
    bool m_ended = false;            // fmCreate: Commit() was tried or Discard() called
    int m_uncaughtAtOpen = 0;        // exceptions in flight when the stream was made
};

// The file stream through which desktop files and temporary undo files are
// written; Version (16 bits) is the format version its creator sets and the
// readers of window states and saved graphs consult.
class TVersionFileStream : public TDRVFileStream
{
public:
    using TDRVFileStream::TDRVFileStream;
    std::uint16_t Version = 0;
};

// Whole files read and copied through the safe save above, FileCopyChunk
// bytes at a time.
inline constexpr qint64 FileCopyChunk = 65536;

// An existing regular file opened for reading (OpenRegularFile), without a
// lock.
std::unique_ptr<QFile> OpenForReading(const QString &FileName);
// The next chunk of In, empty at the end; EInOutError when the read fails.
QByteArray ReadChunk(QFile &In, qint64 Size, const QString &FileName);
// Writes all Size bytes of Data to Out, or raises EInOutError.
void WriteAll(QIODevice &Out, const char *Data, qint64 Size, const QString &FileName);
// FileName with its last extension replaced by Extension (which may be empty).
QString ChangeFileExt(const QString &FileName, const QString &Extension);
// Copies the whole of Source to Dest and gives Dest Source's modification
// time. Dest is saved through the safe save above (renamed into place, or
// written over in place), so a failed copy leaves an existing Dest as it was.
void CopyFileKeepDate(const QString &Source, const QString &Dest);
// Copies the regular file open as SourceFd (read from its start, whatever its
// position), whose status is Info, to Dest, with its modification time and,
// with SourceAccess, its permission bits, owner, group and access list
// (GiveAccess); otherwise Dest keeps its own or, where new, gets 0666 less
// the umask. Source names the file in messages only. Dest is saved through
// the safe save above, so a failed copy leaves an existing Dest as it was.
void CopyOpenFile(int SourceFd, const struct stat &Info, const QString &Source, const QString &Dest,
                  bool SourceAccess);

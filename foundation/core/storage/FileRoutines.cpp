#include "storage/FileRoutines.h"

#include "values/DateTimeSerial.h"
#include "values/DateTimeText.h"
#include "storage/FileStream.h"
#include "values/NumberText.h"
#include "base/VexExceptions.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryFile>

#include <cerrno>
#include <cstring>
#include <memory>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString Reason(int code)
{
    return QString::fromLocal8Bit(std::strerror(code));
}

bool IsSeparator(QChar c)
{
    return c == QLatin1Char('/') || c == QLatin1Char('\\');
}

qsizetype LastSeparator(const QString &path)
{
    return qMax(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
}

bool HasDrive(const QString &path)
{
    return path.size() >= 2 && path[1] == QLatin1Char(':') && path[0].isLetter();
}

} // namespace

bool BackupToExt(const QString &FileName, const QString &Extension)
{
    const QString backup = ChangeFileExt(FileName, Extension);
    // rename(2) replaces an older backup in the same step.
    return ::rename(QFile::encodeName(FileName).constData(), QFile::encodeName(backup).constData()) == 0;
}

void CopyFilesByMask(const QString &SourceFolder, const QString &DestFolder, const QString &Mask)
{
    errno = 0;
    if (!QDir().mkpath(DestFolder)) {
        const int code = errno;
        throw EInOutError(QStringLiteral("Cannot create folder \"%1\". %2").arg(DestFolder, Reason(code)), code);
    }
    const QDir source(SourceFolder);
    const QDir dest(DestFolder);
    for (const QString &name : source.entryList(QStringList{Mask}, QDir::Files, QDir::Name))
        CopyFileKeepDate(source.filePath(name), dest.filePath(name));
}

void AppendFileWithSeparator(const QString &Dest, const QString &Source, char Separator)
{
    const std::unique_ptr<QFile> in = OpenForReading(Source);
    TDRVFileStream out(Dest, fmOpenReadWrite);
    out.Seek(out.Size());
    WriteAll(out, &Separator, 1, Dest);
    for (;;) {
        const QByteArray chunk = ReadChunk(*in, FileCopyChunk, Source);
        if (chunk.isEmpty())
            break;
        WriteAll(out, chunk.constData(), chunk.size(), Dest);
    }
    out.Flush();
}

bool CanCreateFileIn(const QString &Path)
{
    QTemporaryFile trial(QFileInfo(Path).absolutePath() + QStringLiteral("/~DRVXXXXXX.tmp"));
    return trial.open();
}

int GetFileOpenState(const QString &Path)
{
    const QByteArray path = QFile::encodeName(Path);
    struct stat info;
    if (::stat(path.constData(), &info) != 0)
        return errno == ENOENT ? -4 : errno;
    const int fd = ::open(path.constData(), O_RDWR | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        const int code = errno;
        return (code == EACCES || code == EPERM || code == EROFS) ? -2 : code;
    }
    const int locked = ::flock(fd, LOCK_EX | LOCK_NB);
    const int code = errno;
    ::close(fd);
    if (locked != 0)
        return code == EWOULDBLOCK ? -3 : code;
    return -1;
}

bool CanWriteFile(const QString &Path)
{
    const int state = GetFileOpenState(Path);
    return state == -1 || state == -4;
}

QString InOutErrorText(const EInOutError &Error)
{
    switch (Error.code()) {
    case ENOENT:
        return QStringLiteral("File not found");
    case ENOTDIR:
        return QStringLiteral("Path not found");
    case EMFILE:
    case ENFILE:
        return QStringLiteral("Too many open files");
    case EACCES:
    case EPERM:
    case EROFS:
        return QStringLiteral("File access denied");
    case EBADF:
        return QStringLiteral("Invalid file handle");
    case EXDEV:
        return QStringLiteral("Cannot rename across drives");
    case ENOSPC:
    case EDQUOT:
    case EFBIG: // the file-size limit of the process
        return QStringLiteral("Disk write error, disk full");
    default:
        return Error.message();
    }
}

QString ShortenPath(const QString &Path, int MaxLength)
{
    const QChar sep = Path.contains(QLatin1Char('\\')) && !Path.contains(QLatin1Char('/')) ? QLatin1Char('\\')
                                                                                          : QLatin1Char('/');
    const QString ellipsis = QStringLiteral("...") + sep;
    const QString rootEllipsis = sep + ellipsis;

    const qsizetype last = Path.lastIndexOf(sep);
    QString folder = Path.left(last + 1);
    const QString file = Path.mid(last + 1);
    const qsizetype extDot = file.lastIndexOf(QLatin1Char('.'));
    const QString ext = extDot >= 0 ? file.mid(extDot) : QString();
    QString name = extDot >= 0 ? file.left(extDot) : file;
    const qsizetype firstDot = name.indexOf(QLatin1Char('.'));
    if (firstDot >= 0)
        name.truncate(firstDot);
    QString drive;
    if (folder.size() >= 2 && folder[1] == QLatin1Char(':')) {
        drive = folder.left(2);
        folder.remove(0, 2);
    }
    if (folder.isEmpty())
        return Path;

    QString result = Path;
    while ((!folder.isEmpty() || !drive.isEmpty()) && result.size() > MaxLength) {
        if (folder == rootEllipsis) {
            drive.clear();
            folder = ellipsis;
        } else if (folder == QString(sep)) {
            // A name directly in a root folder: the folder part is the bare
            // separator and can only be dropped.
            folder.clear();
        } else if (!folder.isEmpty()) {
            const bool leading = folder.startsWith(sep);
            if (leading)
                folder.remove(0, 1);
            if (folder.startsWith(ellipsis))
                folder.remove(0, ellipsis.size());
            const qsizetype next = folder.indexOf(sep);
            folder = next < 0 ? QString() : ellipsis + folder.mid(next + 1);
            if (leading)
                folder.prepend(sep);
        } else {
            drive.clear();
        }
        result = drive + folder + name + ext;
    }
    return result;
}

QString UserTempFolder()
{
    const QString folder = QDir::tempPath() + QStringLiteral("/vexlor-") + QString::number(::getuid());
    const QByteArray path = QFile::encodeName(folder);
    if (::mkdir(path.constData(), 0700) != 0 && errno != EEXIST) {
        const int code = errno;
        throw EInOutError(QStringLiteral("Cannot create folder \"%1\". %2").arg(folder, Reason(code)), code);
    }
    // The name is predictable: accept only our own real folder, never a link
    // or a folder someone else made.
    struct stat info;
    if (::lstat(path.constData(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::getuid())
        throw EInOutError(QStringLiteral("The temporary folder \"%1\" does not belong to this user").arg(folder), EPERM);
    if ((info.st_mode & 077) != 0 && ::chmod(path.constData(), 0700) != 0) {
        const int code = errno;
        throw EInOutError(QStringLiteral("Cannot protect folder \"%1\". %2").arg(folder, Reason(code)), code);
    }
    return folder;
}

QString MakeTempFileName()
{
    QTemporaryFile file(UserTempFolder() + QStringLiteral("/~DRVXXXXXX.tmp"));
    file.setAutoRemove(false);
    errno = 0;
    if (!file.open()) {
        const int code = errno;
        throw EInOutError(QStringLiteral("Cannot create a temporary file. %1").arg(file.errorString()), code);
    }
    return file.fileName();
}

QString FileNameNoExt(const QString &Path)
{
    const QString name = Path.mid(LastSeparator(Path) + 1);
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot >= 0 ? name.left(dot) : name;
}

QString LongDateTimeToStr(double DateTime, const FormatSettings &Format)
{
    QString text = FormatDateTimeText(Format.LongDateFormat, DateTimeSerial::ToDate(DateTime), QTime(), Format);
    const QTime time = DateTimeSerial::ToTime(DateTime);
    if (time != QTime(0, 0))
        text += QLatin1Char(' ') + FormatDateTimeText(Format.LongTimeFormat, QDate(), time, Format);
    return text;
}

bool IsUNCRoot(const QString &Path)
{
    if (Path.size() < 2 || !IsSeparator(Path[0]) || Path[1] != Path[0])
        return false;
    return Path.count(Path[0]) < 4;
}

QString ExpandLongPath(const QString &Path)
{
    const QString absolute = QDir::cleanPath(QFileInfo(Path).absoluteFilePath());
    const QStringList parts = absolute.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    QString built;
    for (const QString &part : parts) {
        built += QLatin1Char('/') + part;
        struct stat info;
        if (::lstat(QFile::encodeName(built).constData(), &info) != 0)
            throw EInOutError(QStringLiteral("Path %1 does not exist!").arg(built), 0);
    }
    return built.isEmpty() ? QStringLiteral("/") : built;
}

bool IsLFOnlyTextFile(const QString &FileName, bool Quiet)
{
    const std::unique_ptr<QFile> file = OpenForReading(FileName);
    if (file->size() == 0) {
        if (Quiet)
            Abort();
        throw EInOutError(QStringLiteral("File %1 is empty (length is zero bytes)").arg(FileName), 0);
    }
    const QByteArray head = ReadChunk(*file, 10000, FileName);
    // The last byte read is not looked at (it held the reader's terminator).
    return !head.left(head.size() - 1).contains('\r');
}

void ConvertLFToCRLF(const QString &FileName)
{
    if (!IsLFOnlyTextFile(FileName, false))
        return;
    constexpr qint64 Chunk = 61440;
    const std::unique_ptr<QFile> in = OpenForReading(FileName);
    TDRVFileStream out(FileName, fmCreate);
    QByteArray expanded;
    expanded.reserve(2 * Chunk);
    char previous = 0;
    for (;;) {
        const QByteArray chunk = ReadChunk(*in, Chunk, FileName);
        if (chunk.isEmpty())
            break;
        expanded.clear();
        for (const char c : chunk) {
            // A file whose start is LF-only may still hold CR LF further on;
            // those line ends stay as they are.
            if (c == '\n' && previous != '\r')
                expanded.append('\r');
            expanded.append(c);
            previous = c;
        }
        WriteAll(out, expanded.constData(), expanded.size(), FileName);
        if (QCoreApplication::instance())
            QCoreApplication::processEvents();
    }
    out.Commit();
}

double GetFileDateTime(const QString &FileName)
{
    const QFileInfo info(FileName);
    if (!info.exists())
        return 0;
    return DateTimeSerial::FromDateTime(info.lastModified());
}

QString GetUserDataFolder(bool MakerOnly)
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (folder.isEmpty())
        folder = QDir::homePath();
    folder += QStringLiteral("/Dravikon");
    if (!MakerOnly) {
        QString title = QCoreApplication::applicationName();
        if (title.isEmpty())
            title = QStringLiteral("Vexlor");
        folder += QLatin1Char('/') + title;
    }
    QDir().mkpath(folder);
    return folder;
}

bool LocateMovedFile(QString &FileName, const QString &ReferenceFile)
{
    if (QFileInfo::exists(FileName)) {
        return true;
    }
    const QString name = FileName.mid(LastSeparator(FileName) + 1);
    const QString inReferenceFolder = ReferenceFile.left(LastSeparator(ReferenceFile) + 1) + name;
    if (!name.isEmpty() && QFileInfo::exists(inReferenceFolder)) {
        FileName = inReferenceFolder;
        return true;
    }
    if (HasDrive(FileName) && HasDrive(ReferenceFile)) {
        const QString onReferenceDrive = ReferenceFile.left(2) + FileName.mid(2);
        if (QFileInfo::exists(onReferenceDrive)) {
            FileName = onReferenceDrive;
            return true;
        }
    }
    return false;
}

QString FileSizeText(qint64 Size, const FormatSettings &Format)
{
    constexpr qint64 KiB = 1024;
    constexpr qint64 MiB = 1048576;
    constexpr qint64 GiB = 1073741824;
    if (Size > GiB)
        return FormatFixed(double(Size) / double(GiB), 2, Format) + QStringLiteral(" GB");
    if (Size <= MiB)
        return FormatFixed(double(Size) / double(KiB), 2, Format) + QStringLiteral(" KB");
    return FormatFixed(double(Size) / double(MiB), 2, Format) + QStringLiteral(" MB");
}

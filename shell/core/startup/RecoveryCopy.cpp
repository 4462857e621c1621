/*
 * Keeps copies of unsaved work on disk, one folder per copy, and finds them again at a later
 * start. For writing, the folder is made first, the data and desktop copies go into it, and the
 * manifest comes last, since a folder without one is read as incomplete. For reading, the folders
 * are listed newest first, and a claim then locks one of them and reads it anew before it is
 * restored or discarded. Processes share only the file system here, so they are kept apart by
 * unique folder names and by the lock on the folder.
 */
#include "startup/RecoveryCopy.h"

#include "base/VexExceptions.h"
#include "desktop/DesktopFile.h"
#include "storage/FileRoutines.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSettings>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString FolderName = QStringLiteral("Recovery");
const QString CopyFolderPrefix = QStringLiteral("copy-");
const QString DataCopyName = QStringLiteral("data.vex");
const QString DesktopCopyName = QStringLiteral("desktop.vdk");
const QString ManifestName = QStringLiteral("recovery.ini");
const QString ManifestSection = QStringLiteral("Recovery");
// The keys are shared by WriteRecoveryManifest and ReadRecoveryCopy. Renaming one makes manifests
// already on disk read as an empty name or as false for it.
const QString DataFileKey = QStringLiteral("DataFile");
const QString DesktopFileKey = QStringLiteral("DesktopFile");
const QString DataModifiedKey = QStringLiteral("DataModified");
const QString WindowsModifiedKey = QStringLiteral("WindowsModified");
const QString NotesModifiedKey = QStringLiteral("NotesModified");
const QString HasNotesKey = QStringLiteral("HasNotes");
const QString DataReadOnlyKey = QStringLiteral("DataReadOnly");
const QString DesktopReadOnlyKey = QStringLiteral("DesktopReadOnly");
const QString WrittenKey = QStringLiteral("Written");
// Names tried before a folder that cannot be made is given up.
constexpr int MakeFolderTries = 16;

QString key(const QString &Name)
{
    return ManifestSection + QLatin1Char('/') + Name;
}

// isFile follows a link to its target, so links are ruled out separately: a link in a copy folder
// counts as no file.
bool isPlainFile(const QString &Path)
{
    const QFileInfo info(Path);
    return info.isFile() && !info.isSymLink();
}

// "a", "a and b", "a, b and c".
QString JoinedParts(QStringList Parts)
{
    // One part comes back unchanged, and no parts give an empty text.
    if (Parts.size() < 2)
        return Parts.join(QString());
    const QString last = Parts.takeLast();
    return Parts.join(QStringLiteral(", ")) + QStringLiteral(" and ") + last;
}

QString cannotCreate(const QString &Folder)
{
    return QStringLiteral("Cannot create the folder %1").arg(Folder);
}

} // namespace

QString TRecoveryCopy::DataCopy() const
{
    return QDir(Folder).filePath(DataCopyName);
}

QString TRecoveryCopy::DesktopCopy() const
{
    return QDir(Folder).filePath(DesktopCopyName);
}

bool TRecoveryCopy::HasDataCopy() const
{
    return isPlainFile(DataCopy());
}

bool TRecoveryCopy::HasDesktopCopy() const
{
    return isPlainFile(DesktopCopy());
}

bool TRecoveryCopy::DataLost() const
{
    if (HasDataCopy())
        return false;
    if (DataModified)
        return true;
    // Data that were not modified may still have been copied along with the desktop, so the
    // desktop copy is asked whether it names a data file. If that cannot be read, nothing is
    // reported as lost.
    QString named;
    return HasDesktopCopy() && ReadDesktopDataFile(DesktopCopy(), named) && !named.isEmpty();
}

QString TRecoveryCopy::Contents() const
{
    QStringList parts;
    if (HasDataCopy())
        parts << QStringLiteral("the data");
    if (HasDesktopCopy()) {
        parts << QStringLiteral("the desktop");
        // The notes are kept inside the desktop copy, so without that file they are not listed,
        // whatever the manifest says.
        if (HasNotes)
            parts << QStringLiteral("the notes");
    }
    return JoinedParts(parts);
}

QString TRecoveryCopy::Unsaved() const
{
    QStringList parts;
    if (DataModified)
        parts << QStringLiteral("the data");
    // A copy is made only of unsaved work: one that records neither the data
    // nor the notes (its manifest names no windows) was made for the windows.
    const bool windows = WindowsModified || (!DataModified && !NotesModified);
    if (windows)
        parts << QStringLiteral("the desktop");
    if (NotesModified)
        parts << QStringLiteral("the notes");
    // "the data" and "the notes" take the plural, as the program's other
    // texts give them.
    const bool plural = parts.size() > 1 || !windows;
    QString text = JoinedParts(parts) + (plural ? QStringLiteral(" were unsaved") : QStringLiteral(" was unsaved"));
    // HasDataCopy looks at the disk, so this part of the text depends on the folder still being
    // there when the text is made.
    if (!DataModified && HasDataCopy())
        text += QStringLiteral(", the data were unchanged");
    return text;
}

QString TRecoveryCopy::WorkName() const
{
    const QString file = DataFile.isEmpty() ? DesktopFile : DataFile;
    if (file.isEmpty())
        return QStringLiteral("a new data file");
    return QLatin1Char('"') + QDir::toNativeSeparators(file) + QLatin1Char('"');
}

QString RecoveryFolder()
{
    return QDir(GetUserDataFolder(false)).filePath(FolderName);
}

QString MakeRecoveryCopyFolder(const QString &Parent)
{
    // mkpath also succeeds on a folder that exists, so the permissions are narrowed to the owner
    // on every call, not just when Parent is new.
    if (!QDir().mkpath(Parent) ||
        !QFile::setPermissions(Parent, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner))
        throw EVexError(cannotCreate(Parent));
    // The time orders the names as the copies were made; the process and the
    // random part keep two stops in the same millisecond apart, and mkdir
    // fails on a name that is taken, so no stop writes into another's folder.
    const QString stamp = QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd'T'HHmmsszzz"));
    for (int attempt = 0; attempt < MakeFolderTries; ++attempt) {
        // The process number is decimal and the random part eight hex digits with leading zeros,
        // so 0x2f is written 0000002f. It is drawn anew for each attempt, while the time stamp
        // stays the same.
        const QString name = CopyFolderPrefix + stamp + QStringLiteral("-%1-%2")
                                                            .arg(::getpid())
                                                            .arg(QRandomGenerator::system()->generate(), 8, 16,
                                                                 QLatin1Char('0'));
        const QString folder = QDir(Parent).filePath(name);
        // Passing the mode to mkdir means the folder is never open to other users, not even for a
        // moment before a later change of permissions.
        if (::mkdir(QFile::encodeName(folder).constData(), S_IRWXU) == 0)
            return folder;
        // Only a taken name is worth another try. Other errors, such as missing rights or a full
        // disk, would meet the next name too.
        if (errno != EEXIST)
            break;
    }
    throw EVexError(cannotCreate(Parent));
}

void WriteRecoveryManifest(const TRecoveryCopy &Copy)
{
    const QString manifest = QDir(Copy.Folder).filePath(ManifestName);
    {
        // QSettings writes through a new file renamed over the old one.
        QSettings out(manifest, QSettings::IniFormat);
        out.setValue(key(DataFileKey), Copy.DataFile);
        out.setValue(key(DesktopFileKey), Copy.DesktopFile);
        out.setValue(key(DataModifiedKey), Copy.DataModified ? 1 : 0);
        out.setValue(key(WindowsModifiedKey), Copy.WindowsModified ? 1 : 0);
        out.setValue(key(NotesModifiedKey), Copy.NotesModified ? 1 : 0);
        out.setValue(key(HasNotesKey), Copy.HasNotes ? 1 : 0);
        out.setValue(key(DataReadOnlyKey), Copy.DataReadOnly ? 1 : 0);
        out.setValue(key(DesktopReadOnlyKey), Copy.DesktopReadOnly ? 1 : 0);
        out.setValue(key(WrittenKey), Copy.Written.toUTC().toString(Qt::ISODateWithMs));
        // Writes now, so that status can tell of a failure; left to the destructor, the write
        // would come too late to be checked.
        out.sync();
        if (out.status() == QSettings::NoError)
            return;
    }
    // The block above has ended, so the QSettings object is gone and cannot write the file again
    // after it is removed. Without a manifest the folder is not offered as a copy.
    QFile::remove(manifest);
    throw EVexError(QStringLiteral("Cannot write the file %1").arg(manifest));
}

std::optional<TRecoveryCopy> ReadRecoveryCopy(const QString &Folder)
{
    const QString manifest = QDir(Folder).filePath(ManifestName);
    // QSettings opens a missing file as empty settings without an error, so the file has to be
    // checked first.
    if (!isPlainFile(manifest))
        return std::nullopt;
    QSettings in(manifest, QSettings::IniFormat);
    if (in.status() != QSettings::NoError)
        return std::nullopt;
    TRecoveryCopy copy;
    copy.Folder = Folder;
    copy.DataFile = in.value(key(DataFileKey)).toString();
    copy.DesktopFile = in.value(key(DesktopFileKey)).toString();
    // A missing key gives 0 here and therefore false, so a manifest lacking some flags can still
    // be read.
    copy.DataModified = in.value(key(DataModifiedKey)).toInt() != 0;
    copy.WindowsModified = in.value(key(WindowsModifiedKey)).toInt() != 0;
    copy.NotesModified = in.value(key(NotesModifiedKey)).toInt() != 0;
    copy.HasNotes = in.value(key(HasNotesKey)).toInt() != 0;
    copy.DataReadOnly = in.value(key(DataReadOnlyKey)).toInt() != 0;
    copy.DesktopReadOnly = in.value(key(DesktopReadOnlyKey)).toInt() != 0;
    // The manifest holds the time in UTC and the copy carries it as local time; a time that cannot
    // be parsed becomes an invalid QDateTime and does not reject the copy.
    copy.Written = QDateTime::fromString(in.value(key(WrittenKey)).toString(), Qt::ISODateWithMs).toLocalTime();
    if (!copy.HasDataCopy() && !copy.HasDesktopCopy())
        return std::nullopt;
    return copy;
}

std::vector<TRecoveryCopy> ListRecoveryCopies(const QString &Parent)
{
    std::vector<TRecoveryCopy> copies;
    const QFileInfoList entries =
        QDir(Parent).entryInfoList({CopyFolderPrefix + QLatin1Char('*')}, QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QFileInfo &entry : entries) {
        // QDir::Dirs also lists links to folders, and a copy is only taken from a real one.
        if (entry.isSymLink())
            continue;
        if (std::optional<TRecoveryCopy> copy = ReadRecoveryCopy(entry.filePath()))
            copies.push_back(std::move(*copy));
    }
    // Newest first; the folder names (which begin with the time) order copies
    // of the same millisecond.
    std::sort(copies.begin(), copies.end(), [](const TRecoveryCopy &A, const TRecoveryCopy &B) {
        if (A.Written != B.Written)
            return A.Written > B.Written;
        return A.Folder > B.Folder;
    });
    return copies;
}

void DiscardRecoveryCopy(const QString &Folder)
{
    // isDir follows links, so the link test comes first: for a link just the link goes and its
    // target stays. A path that does not exist is passed over.
    const QFileInfo info(Folder);
    if (info.isSymLink())
        QFile::remove(Folder);
    else if (info.isDir())
        QDir(Folder).removeRecursively();
}

TRecoveryClaim::TRecoveryClaim(const TRecoveryCopy &Copy)
{
    // O_NOFOLLOW refuses a link in place of the folder. O_CLOEXEC matters for the lock: flock
    // belongs to the open file, so a program started from here would otherwise inherit the
    // descriptor and could keep the copy held.
    m_fd = ::open(QFile::encodeName(Copy.Folder).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (m_fd < 0)
        return;
    // LOCK_NB fails at once when another process holds the folder, so this start is not held up.
    // The claim then stays empty and keeps no descriptor.
    if (::flock(m_fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(m_fd);
        m_fd = -1;
        return;
    }
    // Read again under the lock: a start that held it before may have
    // restored or discarded the copy since it was listed.
    m_copy = ReadRecoveryCopy(Copy.Folder);
}

TRecoveryClaim::~TRecoveryClaim()
{
    // Closing the only descriptor releases the lock, also after Discard has removed the folder.
    if (m_fd >= 0)
        ::close(m_fd);
}

void TRecoveryClaim::Discard()
{
    // Removed while still held: a start waiting for the lock then finds no
    // manifest.
    if (!m_copy)
        return;
    DiscardRecoveryCopy(m_copy->Folder);
    // Reset after the removal, because the folder name passed above lives in m_copy. A second
    // Discard then does nothing.
    m_copy.reset();
}

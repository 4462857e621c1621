#include "startup/RecoveryCopy.h"

#include "base/VexExceptions.h"
#include "storage/FileRoutines.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

namespace {

const QString FolderName = QStringLiteral("Recovery");
const QString DataCopyName = QStringLiteral("data.vex");
const QString DesktopCopyName = QStringLiteral("desktop.vdk");
const QString ManifestName = QStringLiteral("recovery.ini");
const QString ManifestSection = QStringLiteral("Recovery");
const QString DataFileKey = QStringLiteral("DataFile");
const QString DesktopFileKey = QStringLiteral("DesktopFile");
const QString DataModifiedKey = QStringLiteral("DataModified");
const QString NotesModifiedKey = QStringLiteral("NotesModified");
const QString WrittenKey = QStringLiteral("Written");

QString key(const QString &Name)
{
    return ManifestSection + QLatin1Char('/') + Name;
}

bool isPlainFile(const QString &Path)
{
    const QFileInfo info(Path);
    return info.isFile() && !info.isSymLink();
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

QString RecoveryFolder()
{
    return QDir(GetUserDataFolder(false)).filePath(FolderName);
}

void PrepareRecoveryFolder(const QString &Folder)
{
    DiscardRecoveryCopy(Folder);
    if (!QDir().mkpath(Folder) ||
        !QFile::setPermissions(Folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner))
        throw EVexError(QStringLiteral("Cannot create the folder %1").arg(Folder));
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
        out.setValue(key(NotesModifiedKey), Copy.NotesModified ? 1 : 0);
        out.setValue(key(WrittenKey), Copy.Written.toUTC().toString(Qt::ISODateWithMs));
        out.sync();
        if (out.status() == QSettings::NoError)
            return;
    }
    QFile::remove(manifest);
    throw EVexError(QStringLiteral("Cannot write the file %1").arg(manifest));
}

std::optional<TRecoveryCopy> ReadRecoveryCopy(const QString &Folder)
{
    const QString manifest = QDir(Folder).filePath(ManifestName);
    if (!isPlainFile(manifest))
        return std::nullopt;
    QSettings in(manifest, QSettings::IniFormat);
    if (in.status() != QSettings::NoError)
        return std::nullopt;
    TRecoveryCopy copy;
    copy.Folder = Folder;
    copy.DataFile = in.value(key(DataFileKey)).toString();
    copy.DesktopFile = in.value(key(DesktopFileKey)).toString();
    copy.DataModified = in.value(key(DataModifiedKey)).toInt() != 0;
    copy.NotesModified = in.value(key(NotesModifiedKey)).toInt() != 0;
    copy.Written = QDateTime::fromString(in.value(key(WrittenKey)).toString(), Qt::ISODateWithMs).toLocalTime();
    if (!copy.HasDataCopy() && !copy.HasDesktopCopy())
        return std::nullopt;
    return copy;
}

void DiscardRecoveryCopy(const QString &Folder)
{
    const QFileInfo info(Folder);
    if (info.isSymLink())
        QFile::remove(Folder);
    else if (info.isDir())
        QDir(Folder).removeRecursively();
}

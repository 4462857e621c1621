/*
 * Locates the updater, copies it into a data folder and launches an updater on an installer whose
 * hash still matches. The functions share no state: a caller carries the paths from one to the
 * next, and an empty path or false reports failure.
 */
#include "update/UpdaterStart.h"

#include "update/InstallerSignature.h"

#include "base/VexExceptions.h"
#include "storage/FileStream.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

QString FindUpdater(const QString &ProgramFolder)
{
    const QString path = QDir(ProgramFolder).filePath(UpdaterNames::RunUpdate);
    return QFileInfo(path).isFile() ? path : QString();
}

QString CopyUpdater(const QString &Updater, const QString &DataFolder)
{
    const QString copy = QDir(DataFolder).filePath(UpdaterNames::RunUpdate);
    try {
        CopyFileKeepDate(Updater, copy);
    } catch (const EVexError &) {
        return {};
    }
    // These permissions replace the file's mode instead of adding to it, so the copy is executable
    // by its owner whatever mode CopyFileKeepDate gave it.
    const QFile::Permissions exec = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
    if (!QFile::setPermissions(copy, exec))
        return {};
    return copy;
}

bool StartDetachedProgram(const QString &Program, const QStringList &Arguments)
{
    return QProcess::startDetached(Program, Arguments);
}

bool StartUpdater(const QString &Updater, const QString &Installer, const QString &MutexName,
                  const QByteArray &VerifiedSha256, const TProgramStarter &Starter)
{
    // The file may have been replaced since its signature was checked.
    if (VerifiedSha256.isEmpty() || FileSha256(Installer) != VerifiedSha256)
        return false;
    return Starter(Updater, {Installer, MutexName});
}

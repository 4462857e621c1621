/*
 * Builds the candidate data folders in order of preference and picks the first that is an existing
 * directory.
 */
#include "storage/ProgramData.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

QStringList ProgramDataCandidates(const QString &Name)
{
    QStringList folders{
        QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/../share/vexlor/") + Name)};
#ifdef VEX_INSTALL_DATADIR
    const QString installed = QDir::cleanPath(QStringLiteral(VEX_INSTALL_DATADIR "/") + Name);
    // Both paths are cleaned, so an equal pair matches as text and is listed once.
    if (!folders.contains(installed))
        folders << installed;
#endif
    return folders;
}

QString ProgramDataFolder(const QString &Name)
{
    const QStringList folders = ProgramDataCandidates(Name);
    for (const QString &folder : folders)
        if (QFileInfo(folder).isDir())
            return folder;
    // The list holds at least the folder beside the program, so first() is valid.
    return folders.first();
}

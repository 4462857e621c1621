/*
 * Lets the user pick an existing folder, through the platform's dialog or through a replacement
 * shared by all TFolderDialog objects.
 */
#include "update/FolderDialog.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

namespace {

// The platform dialog has room for one text only, so Title stands in when Caption is empty. Folder
// is left as it was on cancel.
bool PlatformChooseFolder(const QString &Caption, const QString &Title, QString &Folder)
{
    const QString chosen = QFileDialog::getExistingDirectory(QApplication::activeWindow(),
                                                             Caption.isEmpty() ? Title : Caption, Folder);
    if (chosen.isEmpty())
        return false;
    Folder = chosen;
    return true;
}

// A local static is created on first use, so a chooser can be installed at any time, even during
// static initialisation.
TFolderChooser &Chooser()
{
    static TFolderChooser chooser;
    return chooser;
}

} // namespace

TFolderDialog::TFolderDialog(QObject *parent)
    : QObject(parent), Directory(QDir::currentPath())
{
}

QString TFolderDialog::Version()
{
    return QStringLiteral("1.1.0.2");
}

// Passing an empty function brings the platform's dialog back.
TFolderChooser TFolderDialog::SetFolderChooser(TFolderChooser Chooser_)
{
    TFolderChooser previous = std::move(Chooser());
    Chooser() = std::move(Chooser_);
    return previous;
}

bool TFolderDialog::Execute()
{
    if (!QFileInfo(Directory).isDir())
        Directory = QDir::currentPath();
    // The chooser works on a copy, so Directory changes only when an existing folder was chosen.
    QString folder = Directory;
    const bool chosen = Chooser() ? Chooser()(Caption, Title, folder) : PlatformChooseFolder(Caption, Title, folder);
    if (!chosen || folder.isEmpty() || !QFileInfo(folder).isDir())
        return false;
    Directory = folder;
    return true;
}

/*
 * Lets the user choose a folder and tick the data files in it that are to be merged. A change of
 * the folder's text rebuilds the list, and a rebuild or a tick decides anew whether OK is enabled.
 * CheckedFiles hands the ticked files to the caller; on OK the dialog itself only remembers the
 * folder.
 */
#include "datacommands/MergeFilesDialog.h"

#include "desktop/Desktop.h"
#include "settings/AppSettings.h"

#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// Help context of the dialog.
constexpr int MergeFilesHelp = 30400;

const QString DataFileMask = QStringLiteral("*.vex");

} // namespace

TMergeFilesDialog::TMergeFilesDialog(QWidget *parent)
    : TBaseBBDialog(parent)
{
    setObjectName(QStringLiteral("MergeFilesDialog"));
    setWindowTitle(tr("Merge Files"));
    SetTag(MergeFilesHelp);
    QWidget *c = ClientArea();
    Folder = new QLineEdit(c);
    Folder->setObjectName(QStringLiteral("Folder"));
    FolderButton = new QToolButton(c);
    FolderButton->setText(QStringLiteral("..."));
    FileListBox = new QListWidget(c);
    FileListBox->setObjectName(QStringLiteral("FileListBox"));
    auto *label = new QLabel(tr("Select files to merge"), c);
    label->setBuddy(FileListBox);
    auto *folderRow = new QHBoxLayout;
    folderRow->addWidget(Folder, 1);
    folderRow->addWidget(FolderButton);
    auto *layout = new QVBoxLayout(c);
    layout->addLayout(folderRow);
    layout->addWidget(label);
    layout->addWidget(FileListBox, 1);

    connect(Folder, &QLineEdit::textChanged, this, [this] { FolderChange(); });
    connect(FileListBox, &QListWidget::itemChanged, this, [this] { FileListBoxClickCheck(); });
    connect(FolderButton, &QToolButton::clicked, this, [this] {
        const QString chosen = QFileDialog::getExistingDirectory(this, QString(), Folder->text());
        // Cancelling the folder dialog gives an empty string, which must not wipe the folder
        // already entered.
        if (!chosen.isEmpty())
            Folder->setText(chosen);
    });
    initialize();
}

void TMergeFilesDialog::FormShow()
{
    TBaseBBDialog::FormShow();
    OKBtn()->setEnabled(false);
    Folder->setText(QDir::currentPath());
    // setText emits textChanged only when the text differs, so this call refreshes the list when
    // the same folder is shown again.
    FolderChange();
}

void TMergeFilesDialog::FolderChange()
{
    // Setting flags and check states emits itemChanged, which would run the handler again and
    // again during the rebuild; it is called once at the end instead.
    const QSignalBlocker block(FileListBox);
    FileListBox->clear();
    const QStringList names = QDir(Folder->text()).entryList({DataFileMask}, QDir::Files, QDir::Name);
    for (const QString &name : names) {
        auto *item = new QListWidgetItem(name, FileListBox);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    FileListBoxClickCheck();
}

void TMergeFilesDialog::FileListBoxClickCheck()
{
    OKBtn()->setEnabled(!CheckedFiles().isEmpty());
}

QStringList TMergeFilesDialog::CheckedFiles() const
{
    QStringList files;
    const QDir folder(Folder->text());
    // The paths come in list order, which is by name; "a.vex" ticked in "/data" gives
    // "/data/a.vex".
    for (int i = 0; i < FileListBox->count(); ++i)
        if (FileListBox->item(i)->checkState() == Qt::Checked)
            files << folder.filePath(FileListBox->item(i)->text());
    return files;
}

void TMergeFilesDialog::FormClose()
{
    TBaseBBDialog::FormClose();
    if (ModalResult() != QDialog::Accepted)
        return;
    // Without a settings store the folder isn't saved, but it still becomes the working folder,
    // from which FormShow takes its starting text.
    if (TDRVIniFile *store = AppSettings())
        store->WriteString(SettingsNames::ProductSection, DesktopKeys::LastDir, Folder->text());
    QDir::setCurrent(Folder->text());
}

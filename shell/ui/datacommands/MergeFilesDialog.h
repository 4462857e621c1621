#pragma once

#include "interaction/BaseDialog.h"

#include <QStringList>

class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QToolButton;

// "Merge Files": a folder and its data files, of which the user checks the
// ones to merge. OK is enabled while at least one is checked; closing with
// OK remembers the folder ("LastDir") and makes it the current folder.
class TMergeFilesDialog : public TBaseBBDialog
{
    Q_OBJECT
public:
    explicit TMergeFilesDialog(QWidget *parent = nullptr);

    // The checked files, full paths, in list order.
    QStringList CheckedFiles() const;

    QLineEdit *Folder;
    QToolButton *FolderButton;
    QListWidget *FileListBox;

    void FolderChange();
    void FileListBoxClickCheck();

protected:
    void FormShow() override;
    void FormClose() override;
};

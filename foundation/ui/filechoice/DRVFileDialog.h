#pragma once

#include "filechoice/FileDialogSupport.h"

#include <QFileDialog>

#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class TDRVIniFile;

// What the caller tells about the selected file: six texts for the
// information panel.
struct TDRVInfoStrings
{
    QString TitleCaption;
    QString Title;
    QString VariablesCaption;
    QString CasesCaption;
    QString Variables;
    QString Cases;
};

// Every open dialog of the program: Qt's own (non-native) file dialog with
// the recently used folders and a panel that describes the selected file
// below it. The recent folders are kept in section "RecentDir" of the store
// on RegistryKey and written when, and only when, the dialog closes with OK.
class TOpenDRVFileDialog : public QFileDialog
{
    Q_OBJECT
public:
    explicit TOpenDRVFileDialog(QWidget *parent = nullptr);
    ~TOpenDRVFileDialog() override;

    // Key of the store for the recent folders and the last file type;
    // "Software\Dravikon" unless the caller names the application's key.
    void SetRegistryKey(const QString &key, int mode = 1);
    QString RegistryKey() const { return m_registryKey; }
    // Read and write the filter index as "FileDlgLastType" in "WindowsInfo".
    bool UseLastType = false;
    // A text file has no data-file information: the panel is hidden.
    void SetTextFileMode(bool on);
    bool TextFileMode() const { return m_textFileMode; }
    // Describes the selected file for the information panel.
    std::function<void(const QString &fileName, TDRVInfoStrings &info)> OnGetFileInfo;

    // "Description|*.ext|..." as the program writes filters.
    void SetFilter(const QString &filter);
    QString Filter() const { return m_filter; }
    // 1-based, as in the filter text.
    int FilterIndex() const;
    void SetFilterIndex(int index);
    void SetInitialDir(const QString &folder) { m_initialDir = folder; }
    void SetFileName(const QString &name) { m_fileName = name; }
    void SetTitle(const QString &title) { setWindowTitle(title); }
    void SetMultiselect(bool on);
    // The "Open as read-only" box below the file-type list; the caller opens
    // the chosen file read-only when it is checked. Hidden where a read-only
    // open means nothing (imports, attachments, save dialogs).
    bool ReadOnly() const;
    void SetReadOnly(bool on);
    void SetHideReadOnly(bool hide);
    QCheckBox *ReadOnlyBox() const { return m_readOnly; }
    QString FileName() const;
    QStringList Files() const { return selectedFiles(); }

    // Shows the dialog modally; true with OK.
    bool Execute();

    // An existing folder goes to the top of the recent folders; the combo is
    // reloaded with its first item selected.
    void AddRecentFolder(const QString &folder);
    // Switches the dialog to folder.
    void NavigateToFolder(const QString &folder);
    void ClearFileInfo();

    const TRecentFolders &RecentFolders() const { return m_recent; }
    QComboBox *RecDirCombo() const { return m_recDirCombo; }
    QFrame *FileInfoPanel() const { return m_fileInfoPanel; }
    // The six labels: TitleLabel, FileTitle, VarLab, Vars, CaseLab, Cases.
    QList<QLabel *> InfoLabels() const;

protected:
    // Before showing: the recent folders, the initial folder on top, the
    // last file type.
    virtual void DoShow();
    // After OK: the chosen folder on top and made the current folder, the
    // folders and the file type stored.
    virtual void DoAccepted();
    // The row of the dialog's layout below its standard controls.
    void AddBelow(QWidget *widget);
    TDRVIniFile *Store() const { return m_store.get(); }

private:
    void SelectionChange(const QString &path);
    void ReloadCombo();

    QString m_registryKey;
    int m_registryMode = 1;
    std::unique_ptr<TDRVIniFile> m_store;
    bool m_textFileMode = false;
    QString m_filter;
    int m_pendingFilterIndex = 1;
    QString m_initialDir;
    QString m_fileName;
    TRecentFolders m_recent;

    QWidget *m_readOnlyPanel = nullptr;
    QCheckBox *m_readOnly = nullptr;
    QWidget *m_recDirPanel = nullptr;
    QComboBox *m_recDirCombo = nullptr;
    QFrame *m_fileInfoPanel = nullptr;
    QLabel *m_titleLabel = nullptr;
    QLabel *m_fileTitle = nullptr;
    QLabel *m_varLab = nullptr;
    QLabel *m_vars = nullptr;
    QLabel *m_caseLab = nullptr;
    QLabel *m_cases = nullptr;
};

// Every save dialog: the open dialog's additions, the overwrite question,
// the refusal of a read-only file, the file name following the chosen file
// type, and on request an "Export all pages" box the caller reads afterwards.
class TSaveDRVFileDialog : public TOpenDRVFileDialog
{
    Q_OBJECT
public:
    explicit TSaveDRVFileDialog(QWidget *parent = nullptr);

    void SetShowExportAll(bool on);
    bool ExportAll() const;
    QCheckBox *ExportAllBox() const { return m_exportAll; }
    // One lower-case extension with its dot per filter.
    const QStringList &FilterExtensions() const { return m_filterExtensions; }

    // The typed name takes the extension of the chosen filter.
    void DialogTypeChange();
    QString TypedFileName() const;

    // The name a save writes for the chosen name and 1-based filter index,
    // where the caller changes it (an export gives the name its format's
    // extension). Once set, the read-only refusal and the replace question
    // (asked through the message seam, Yes/No) concern that name, not the
    // chosen one. Unset, the dialog asks about the chosen name as it is.
    using TWrittenName = std::function<QString(const QString &Chosen, int FilterIndex)>;
    void SetWrittenName(TWrittenName WrittenName);
    // The name the save writes for the current choice.
    QString WrittenFileName() const;

protected:
    // Parses the filter extensions first.
    void DoShow() override;
    // A read-only file is refused with a message and the dialog stays open.
    void accept() override;

private:
    TWrittenName m_writtenName;
    bool m_showExportAll = false;
    QStringList m_filterExtensions;
    QWidget *m_exportAllPanel = nullptr;
    QCheckBox *m_exportAll = nullptr;
};

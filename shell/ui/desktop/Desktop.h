#pragma once

#include "desktop/DesktopLock.h"
#include "statusinfo/DesktopInterface.h"

#include <QString>

#include <functional>
#include <optional>

class QIODevice;
class QMdiArea;
class QWidget;
class TDRVForm;
class TRecentFileList2;
class TSettingsSectionSnapshot;
class TStatusBusyScope;
class TVex2Dat;
struct TDRVInfoStrings;
struct TRecoveryCopy;

// Texts of the desktop object, as the user sees them.
namespace DesktopTexts {
extern const QString NotWriteableFolder;
extern const QString ReadOnlyFile;
extern const QString WriteError;
extern const QString NotFound;
extern const QString InUse;
extern const QString UnknownOpenError;
extern const QString IsFolder;
extern const QString NotDesktopFile;
extern const QString DataFileMissing;
extern const QString DataFileChanged;
extern const QString Corrupted;
extern const QString NewerVersion;
extern const QString ModifiedQuestion;
extern const QString LoadingEditor;
extern const QString LoadingNotepad;
extern const QString LoadingGraphs;
extern const QString LoadingResults;
extern const QString ConvertingVer1;
extern const QString ConsolidateVer1;
extern const QString SaveAsTitle;
extern const QString Filter;
extern const QString NotVexlorFile;
extern const QString ReadOnlySuffix;
extern const QString RecoveryDataLost;
} // namespace DesktopTexts

// Values of the product's section that the desktop reads and writes.
namespace DesktopKeys {
extern const QString LastDesk;
extern const QString LastDir;
extern const QString ShowNotepad;
extern const QString ConsolidateVer1;
} // namespace DesktopKeys

// The desktop object: writes and reads desktop files (the data file's name
// and the state of every document window), keeps the open one locked
// against other writers, opens data files for the frame and closes all
// document windows. It stays installed as the current desktop for the
// frame's life; HasDesktopFile tells whether a desktop file is open.
class TDesktop : public TDesktopInterface
{
public:
    // Frame: the window whose caption names the desktop; Mdi: where the
    // document windows live; AddWindow puts a new window into it and shows it.
    TDesktop(QWidget &Frame, QMdiArea &Mdi, std::function<void(TDRVForm *)> AddWindow);
    ~TDesktop() override;

    QString FileName;
    bool ReadOnly = false;
    bool InUseReadOnly = false;
    QString BaseCaption;
    bool Closing = false;

    // The frame's recent-file list (not owned; may be nil).
    TRecentFileList2 *RecentFiles = nullptr;
    // Chooses the name of a desktop to save: preset with the current name,
    // answers whether the user confirmed. Unset: cancelled.
    std::function<bool(QString &)> ChooseSaveName;

    // TDesktopInterface.
    void CloseAll() override;
    void UpdateCaption() override;
    bool HasDesktopFile() const override { return !FileName.isEmpty(); }
    void SaveLastDir() override;

    void SaveToFile(const QString &Name);
    void SaveAs();
    // The frame's Save Desktop command: under the open name, else as.
    void SaveDesktop();
    void LoadFromFile(const QString &Name, bool OpenReadOnly);
    // DataSet receives the new data set (nil after a failure, which is passed on).
    void OpenDataFile(TVex2Dat *&DataSet, const QString &Name, bool AskIfInUse, bool OpenReadOnly,
                      bool CreateStatusWindow);

    // The unsaved work (a modified data set, or windows and notes not saved
    // in a desktop) copied into a new copy folder inside Parent, the user's
    // files and other copies left as they are; false when there was none.
    // KeepWindows: the windows are work too, modified or not (the close
    // would have saved them as a new desktop). Asks nothing. EVexError when
    // a copy cannot be written.
    bool WriteRecoveryCopy(const QString &Parent, bool KeepWindows = false);
    // Opens the work of Copy under the names it belongs to, unsaved, as it
    // was when the copy was made; neither copy becomes a recent or last file.
    // EVexError, nothing opened, when the copy has lost its data.
    void RestoreRecoveryCopy(const TRecoveryCopy &Copy);
    // Marks everything saved, so that the windows close without questions:
    // only once the work is in a recovery copy.
    void DiscardChanges();

    void Reset();
    bool IsModified() const;
    bool LockFile();
    bool UnlockFile();
    bool Locked() const { return m_lock.Locked(); }
    bool ExecuteSaveAsDialog(QString &Name);
    void CloseAllWindows();

    // The open dialogs' description of a selected file.
    static void FilePreview(const QString &Name, TDRVInfoStrings &Info);

private:
    // DataPath: the data file the desktop names (the data set's own file,
    // or a copy of it).
    void writeDesktop(const QString &Name, const QString &DataPath, bool Backup);
    // Remember: the desktop becomes the last one and a recent file. Busy is
    // empty on entry; the load's busy state stays in it after a successful
    // load, so that the caller finishes its own changes before the busy state
    // ends and the waiting events see the work (a failed load has ended it).
    void loadFile(const QString &Name, bool OpenReadOnly, bool Remember,
                  std::optional<TStatusBusyScope> &Busy);
    bool windowsModified() const;
    void restoreWindows(QIODevice &Stream, std::uint16_t Version, const struct TDesktopHeader &Header);
    void applyWindowOrder(const QStringList &Order);
    // After a failed load: closes what was restored without questions, empties
    // the progress bar and puts back the window defaults as they were.
    void closeAfterFailure(const TSettingsSectionSnapshot &WindowDefaults);
    void setCaption(const QString &Caption);
    QStringList savedWindowOrder() const;
    void addRecent(const QString &Name);

    QWidget &m_frame;
    QMdiArea &m_mdi;
    std::function<void(TDRVForm *)> m_addWindow;
    TDesktopFileLock m_lock;
    // The open work came from a recovery copy and has not been saved since.
    bool m_recovered = false;
};

// The desktop object of the running frame; nil when none.
extern TDesktop *Desktop;

#pragma once

#include "commands/CommandEnabling.h"
#include "interaction/QtUserInterface.h"

#include <QHash>
#include <QMainWindow>
#include <QStringList>

#include <array>
#include <functional>
#include <memory>

struct FormatSettings;
class QAction;
class QLabel;
class QMdiArea;
class QMenu;
class QProgressBar;
class QTimer;
class QToolBar;
class QToolButton;
class TDRVForm;
class TDesktop;
class TDesktopScope;
class TRecentFileList2;
class TRecentFileMenu;
class TStatusCtrls;
class TVex2Dat;

// Texts and settings of the main frame.
namespace FrameTexts {
extern const QString Caption;        // "Vexlor 4"
extern const QString SeparatorWarning;
extern const QString RecoveryOffer; // %1: when the copy was made; %2: the work's file; %3: what was unsaved; %4: what the copy holds
} // namespace FrameTexts

namespace FrameKeys {
extern const QString ToolbarSection;        // "Toolbar"
extern const QString DefaultToolbarSection; // "DefaultToolbar"
extern const QString ToolbarSaved;          // "Saved"
extern const QString ToolbarLayout;         // the layout, base64
extern const QString ToolbarCaptions;       // "ShowCaptions": Boolean, text beside the toolbar icons
extern const QString FirstRun;
extern const QString Placement; // "TVexFrame" in "WindowsInfo"
} // namespace FrameKeys

// The main frame: every document window is a child of its MDI area. It makes
// the desktop object, the status controller on its status bar and the
// recent-file list, opens what the command line or the last desktop names
// when first shown, and on close saves the desktop and closes every window
// in order.
class TVexFrame : public QMainWindow
{
    Q_OBJECT

public:
    explicit TVexFrame(QWidget *parent = nullptr);
    ~TVexFrame() override;

    QMdiArea *mdiArea() const { return m_mdiArea; }
    TDesktop *desktop() const { return m_desktop.get(); }
    TRecentFileList2 *recentFiles() const { return m_recentFiles.get(); }

    // The status bar's panels: message, modified, progress, abort.
    TStatusPanels StatusPanels() const;

    // Puts a document window into the MDI area and shows it.
    void AddDocumentWindow(TDRVForm *Form);

    // The eight toolbars, File to Window.
    QToolBar *FileToolBar = nullptr;
    QToolBar *EditToolBar = nullptr;
    QToolBar *DataToolBar = nullptr;
    QToolBar *StatsToolBar = nullptr;
    QToolBar *GraphsToolBar = nullptr;
    QToolBar *OptToolBar = nullptr;
    QToolBar *HelpToolBar = nullptr;
    QToolBar *WindowToolBar = nullptr;
    QMenu *FileMenu = nullptr;
    QMenu *Reopen3 = nullptr;

    // The user's documents folder followed by "/Vexlor".
    QString UserDocsFolder;
    // The folder of the sample data files copied at the first start.
    QString SampleDataSource;
    // The command line without the program.
    QStringList Arguments;
    // The first show runs FormShow (tests that drive it themselves turn it off).
    bool FormShowOnFirstShow = true;

    // Saves the designed toolbar layout once as the default layout.
    void InitToolbars();
    // What the first show does: recent files, placement, the command line or
    // the last desktop, folders, first run, the separator check.
    void FormShow();
    // Warns when Formats' decimal and digit group separators are the same;
    // Yes opens the help page that explains them (this platform has no one
    // regional-settings panel to open).
    void CheckSeparators(const FormatSettings &Formats);
    // Opens a desktop (by its extension) or a data file.
    void OpenFile(const QString &FileName);
    // The close request: abort question while busy, the automatic desktop
    // save, close all; false when the frame stays.
    bool WMClose();
    // Each close request becomes the close of the frame (signals included).
    void RequestClose();
    // A stop signal: unsaved work goes into a recovery copy of its own,
    // asking nothing and leaving the user's files as they are, and the frame
    // closes without a question. Once only, however many signals come.
    void EndOnStopSignal();
    // At start: every recovery copy left by stop signals is offered, newest
    // first, one question each; Yes opens it and discards it, No discards
    // it, Cancel keeps it for the next start. A copy that another start
    // holds is left to it. True when a copy was opened (the start then
    // opens nothing else).
    bool OfferRecoveryCopies();

    // Analyses (Stats, Multisample Tests, Correlations, Second Order Stats) and
    // Graphs (Histograms … Two Sample, Edit Graph): each opens its dialog and
    // runs to its result or graph pages; the data set is always put back.
    // Exceptions other than the silent abort pass to the caller (RunCommand).
    void AnalysesStatsExecute(QObject *Sender = nullptr);
    void AnalysesPairtestsExecute(QObject *Sender = nullptr);
    void AnalyCorrExecute(QObject *Sender = nullptr);
    void ActAnaly2ndExecute(QObject *Sender = nullptr);
    void GraphHistogramsExecute(QObject *Sender = nullptr);
    void GraphHisto2Execute(QObject *Sender = nullptr);
    void Graph2VectExecute(QObject *Sender = nullptr);
    void GraphRawExecute(QObject *Sender = nullptr);
    void GraphDistributionExecute(QObject *Sender = nullptr);
    void Graph2SampExecute(QObject *Sender = nullptr);
    void GraphEditExecute(QObject *Sender = nullptr);

    // --- Frame commands: File, Edit, Data, Options, Window, Help; enabling; frame messages ---
public:
    // The frame's action named Name (its object name); nullptr when none.
    QAction *Action(QAnyStringView Name) const;
    const QList<QAction *> &Actions() const { return m_actions; }
    QMenu *WindowMenu = nullptr;
    QMenu *ToolbarsPopupMenu = nullptr;
    QMenu *FramePopupMenu = nullptr;
    // Commands whose handler is made elsewhere, by action name; an action
    // found here runs its entry instead of a handler of the frame.
    QHash<QString, std::function<void()>> PendingHandlers;
    // The import preview: shows File (file type code) modally. Accepted: the
    // user confirmed; HasData: rows and columns were found; ReadData reads the
    // current sheet into a new data set.
    struct TImportOutcome
    {
        bool Accepted = false;
        bool HasData = false;
        std::function<void(TVex2Dat &)> ReadData;
    };
    std::function<TImportOutcome(const QString &File, int TypeCode)> ImportPreview;
    // Writes the data set as file type TypeCode.
    std::function<void(TVex2Dat *DataSet, const QString &File, int TypeCode)> ExportDataFile;

    TActiveKind ActiveWindowKind() const;
    bool IsDataWindowActive() const;
    bool IsBusy() const;
    bool IsSafe() const;
    bool WindowHasContents() const;
    // The state the enabling rules read, taken now.
    TFrameSnapshot Snapshot() const;
    // Applies the enabling rules where a state changed (run at every idle moment).
    void UpdateActions();
    void ApplicationEvents1Idle();

    void FileOpenExecute();
    void FileReopenItemExecute(const QString &FileName);
    void FileCloseExecute();
    void FileSaveDataExecute();
    void FileSaveDataAsExecute();
    void FileRestoreDesktopExecute();
    void FileSaveDesktopExecute();
    void FileSaveDesktopAsExecute();
    void FileImportExecute();
    // The import of FileName, chosen under the import filter FilterIndex (from 1).
    void ImportFile(const QString &FileName, int FilterIndex);
    void FileExportExecute();
    void FilePrintExecute();
    void FilePrinterSetupExecute();
    void FilePageSetupExecute();
    void FileExitExecute();
    void EditUndoExecute();
    void EditRedoExecute();
    void EditCutExecute();
    void EditCopyExecute();
    void EditPasteExecute();
    void EditDeleteExecute();
    void EditSelectAllExecute();
    void EditDeletePageExecute();
    void EditInsRowColExecute();
    void EditDelRowColExecute();
    void DataEditExecute();
    void DataFreqExecute();
    void DataVarChangeExecute();
    void DataLayoutExecute();
    void DataConvertXYExecute();
    void DataDefineVectExecute();
    void DataSortExecute();
    void DataTransformExecute();
    void DataFillExecute();
    void DataFindExecute();
    void DataReplaceExecute();
    void OptionsFontExecute();
    void OptionsFormatExecute();
    void WindowShowNotepadExecute();
    void WindowArrangeExecute();
    void WindowCascadeExecute();
    void WindowCloseAllExecute();
    void WindowMinimizeAllExecute();
    void WindowTileExecute();
    void HelpIndexExecute();
    void HelpWebsiteExecute();
    // Replaces the data set by an imported one, through the close-all guard.
    void ReplaceDataSet(const std::function<void(TVex2Dat &)> &ReadData);

    // Frame messages.
    int WMShowQueuedError(int WParam);
    void WMDataChanged(const QString &FileName, bool Saved);
    void WMCloseAll();
    void WMDrawClipboard();
    void ShowAppHint(const QString &Hint);
    void AbortBtnClick();
    void ToolbarsPopupMenuPopup();
    void ToolbarPopoupClick(QAction *Item);
    void Resettoolbars1Click();
    QToolBar *ToolBarOfMenuItem(int Index) const;

protected:
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    void buildActions();
    void buildMenus();
    void connectMessages();
    void runAction(int Index);
    TDRVForm *activeForm() const;
    void applyState(int Index, const TCommandState &State);
    // Import and export through the import preview and the data export.
    void useFileTransfer();
    QList<QAction *> m_actions;
    TCommandStates m_states;
    bool m_statesApplied = false;
    bool m_clipboardText = false;
    QMenu *m_toolbarItems = nullptr;
    // --- end of frame commands ---

    // --- New file, data filter, subgrouping, data title and merge files ---
public:
    // New: the wizard when "UseWizard" is on (the default), else the simple dialog.
    void FileNewExecute();
    void NewFileWizard();
    void NewFileSimple();
    void DataFilterExecute();
    void DataGroupExecute();
    void DataTitleExecute();
    void FileMergeExecute();

private:
    // Replaces the data set by a new one that Fill makes, through the
    // close-all guard, and opens the status window and the data editor on it.
    void StartNewDataSet(const std::function<void(TVex2Dat &)> &Fill);
    // --- end of new file, data filter, subgrouping, data title and merge files ---

    // --- Preferences, theme colour, check for updates, about box ---
public:
    // Options > Preferences; on OK the grid-line choices reach the data
    // editor and the results window.
    void OptionsPreferencesExecute();
    // Help > Check for updates: the update wizard.
    void HelpUpdatesExecute();
    // Help > About.
    void HelpAboutExecute();
    // The theme colour on the frame, the MDI area, every document window and
    // the graphs window's navigator.
    void ApplyColors();
    // The scheduled update check; FormShow calls it, and it runs once the
    // event loop has shown the frame.
    void StartupUpdateCheck();
    // --- end of preferences, theme colour, check for updates, about box ---

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void buildStatusBar();
    void buildToolbars();
    void IniChangeTimerTimer();
    void closeWhenIdle();

    QMdiArea *m_mdiArea = nullptr;
    QLabel *m_messagePanel = nullptr;
    QLabel *m_modifiedPanel = nullptr;
    // Clicked while busy: asks to abort, as Esc in a document window does.
    QToolButton *m_abortPanel = nullptr;
    QProgressBar *m_progressPanel = nullptr;
    QTimer *m_iniChangeTimer = nullptr;
    std::unique_ptr<TStatusCtrls> m_statusCtrls;
    std::unique_ptr<TDesktop> m_desktop;
    std::unique_ptr<TDesktopScope> m_desktopScope;
    std::unique_ptr<TRecentFileList2> m_recentFiles;
    std::unique_ptr<TRecentFileMenu> m_recentMenu;
    bool m_shown = false;
    bool m_closeAllowed = false;
    bool m_closeWaiting = false;
    // A stop signal ends the program: the close asks nothing and saves no
    // desktop (the work is in a recovery copy).
    bool m_stopping = false;
};

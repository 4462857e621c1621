#pragma once

#include "interaction/QtUserInterface.h"

#include <QMainWindow>
#include <QStringList>

#include <array>
#include <memory>

class QLabel;
class QMdiArea;
class QMenu;
class QProgressBar;
class QTimer;
class QToolBar;
class TDRVForm;
class TDesktop;
class TDesktopScope;
class TRecentFileList2;
class TRecentFileMenu;
class TStatusCtrls;

// Texts and settings of the main frame.
namespace FrameTexts {
extern const QString Caption;        // "Vexlor 4"
extern const QString SeparatorWarning;
} // namespace FrameTexts

namespace FrameKeys {
extern const QString ToolbarSection;        // "Toolbar"
extern const QString DefaultToolbarSection; // "DefaultToolbar"
extern const QString ToolbarSaved;          // "Saved"
extern const QString ToolbarLayout;         // the layout, base64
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
    // Opens a desktop (by its extension) or a data file.
    void OpenFile(const QString &FileName);
    // The close request: abort question while busy, the automatic desktop
    // save, close all; false when the frame stays.
    bool WMClose();
    // Each close request becomes the close of the frame (signals included).
    void RequestClose();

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
    QLabel *m_abortPanel = nullptr;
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
};

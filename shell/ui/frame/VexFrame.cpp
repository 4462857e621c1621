#include "frame/VexFrame.h"

#include "base/VexExceptions.h"
#include "dataset/VexDataSet.h"
#include "desktop/Desktop.h"
#include "dialogs/BaseNewSelDialog.h"
#include "reporting/ErrorQueue.h"
#include "desktop/DesktopFile.h"
#include "documents/DRVForm.h"
#include "filechoice/RecentFileList.h"
#include "filechoice/RecentFileMenu.h"
#include "interaction/BusyState.h"
#include "interaction/CommandGuard.h"
#include "interaction/HelpService.h"
#include "interaction/MessageDialogs.h"
#include "interaction/StatusCtrls.h"
#include "prefs/AppTheme.h"
#include "prefs/GlobalPrefs.h"
#include "settings/AppSettings.h"
#include "settings/WindowPlacement.h"
#include "settings/WindowPlacementUi.h"
#include "splash/SplashScreen.h"
#include "startup/RecoveryCopy.h"
#include "startup/StartCommand.h"
#include "storage/FileRoutines.h"
#include "storage/ProgramData.h"
#include "values/FormatSettings.h"
#include "editor/DataEditor.h"
#include "values/CalendarNames.h"
#include "cycles/CompassPoints.h"
#include "grid/DRVSpreadDLL.h"
#include "import/ImportPreviewDialog.h"
#include "status/StatusWindow.h"
#include "transfer/DataExport.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLocale>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QStatusBar>
#include <QToolButton>
#include <QTimer>
#include <QToolBar>

#include <memory>
#include <optional>

namespace FrameTexts {
const QString Caption = QStringLiteral("Vexlor 4");
const QString SeparatorWarning = QStringLiteral(
    "Warning - the Windows settings for decimal point and the digit group separator are the same. This can cause "
    "problems in displaying numbers. Do you wish to change one of the settings?");
const QString RecoveryOffer = QStringLiteral(
    "Vexlor was stopped on %1 while it held unsaved work on %2: %3. A copy of %4 was kept. Do you wish to "
    "open it?\n\nYes opens the copy, No discards it, Cancel keeps it for the next start.");
} // namespace FrameTexts

namespace FrameKeys {
const QString ToolbarSection = QStringLiteral("Toolbar");
const QString DefaultToolbarSection = QStringLiteral("DefaultToolbar");
const QString ToolbarSaved = QStringLiteral("Saved");
const QString ToolbarLayout = QStringLiteral("Layout");
const QString ToolbarCaptions = QStringLiteral("ShowCaptions");
const QString FirstRun = QStringLiteral("FirstRun");
const QString Placement = QStringLiteral("TVexFrame");
} // namespace FrameKeys

namespace {

// Help context of the first start's introduction.
constexpr int FirstRunHelpContext = 2;
// The help on the decimal and digit group separators.
constexpr int SeparatorHelpContext = 52010;
// Interval that gathers a burst of system-setting changes into one reaction.
constexpr int IniChangeDelayMs = 1000;
// How often a close that waits for a running operation looks again.
constexpr int CloseWaitPollMs = 50;

QToolBar *makeToolBar(QMainWindow &Frame, const char *Name, const QString &Title)
{
    QToolBar *bar = Frame.addToolBar(Title);
    bar->setObjectName(QLatin1String(Name));
    return bar;
}

void reloadCalendarTexts()
{
    FormatSettings::ReloadSystem();
    BuildCalendarNameLists();
    BuildCompassComboList();
    const auto split = [](const QString &List) { return List.split(QLatin1Char('\t')).mid(1); };
    TDRVSpreadDLL::SetCalText(split(ShortDayList), split(LongDayList), split(ShortMonthList), split(LongMonthList),
                              QStringLiteral("OK"), QStringLiteral("Cancel"));
}

} // namespace

TVexFrame::TVexFrame(QWidget *parent)
    : QMainWindow(parent)
    , m_mdiArea(new QMdiArea(this))
{
    setObjectName(QStringLiteral("VexFrame"));
    setWindowTitle(FrameTexts::Caption);
    setCentralWidget(m_mdiArea);
    resize(1024, 720);
    m_desktop = std::make_unique<TDesktop>(*this, *m_mdiArea, [this](TDRVForm *Form) { AddDocumentWindow(Form); });
    Desktop = m_desktop.get();
    m_desktopScope = std::make_unique<TDesktopScope>(m_desktop.get());
    buildStatusBar();
    m_statusCtrls = std::make_unique<TStatusCtrls>();
    if (!StatusCtrls)
        StatusCtrls = m_statusCtrls.get();
    reloadCalendarTexts();

    FileMenu = menuBar()->addMenu(QStringLiteral("&File"));
    Reopen3 = FileMenu->addMenu(QStringLiteral("&Reopen"));
    m_recentFiles = std::make_unique<TRecentFileList2>();
    m_recentFiles->OnExecute = [this](QAction *Item) {
        RunCommand([this, Item] { FileReopenItemExecute(m_recentFiles->GetFileOfAction(Item)); });
    };
    m_desktop->RecentFiles = m_recentFiles.get();

    buildToolbars();
    buildActions();
    buildMenus();
    connectMessages();
    InitToolbars();

    m_iniChangeTimer = new QTimer(this);
    m_iniChangeTimer->setSingleShot(true);
    m_iniChangeTimer->setInterval(IniChangeDelayMs);
    connect(m_iniChangeTimer, &QTimer::timeout, this, [this] { IniChangeTimerTimer(); });
    SampleDataSource = ProgramDataFolder(QStringLiteral("samples"));
    useFileTransfer();
}

void TVexFrame::useFileTransfer()
{
    ImportPreview = [this](const QString &File, int TypeCode) {
        // The dialog stays alive after OK: the whole file is read through it.
        auto preview = std::make_shared<TImportPreview>(this, File, static_cast<TDataFileType>(TypeCode));
        TImportOutcome outcome;
        outcome.Accepted = preview->exec() == QDialog::Accepted;
        outcome.HasData = preview->ColCount > 0 && preview->RowCount > 0;
        outcome.ReadData = [preview](TVex2Dat &Data) { preview->ReadData(&Data, -1); };
        return outcome;
    };
    ExportDataFile = [this](TVex2Dat *DataSet, const QString &File, int TypeCode) {
        ::ExportDataFile(*DataSet, File, static_cast<TDataFileType>(TypeCode), [this] {
            if (StatusWin)
                StatusWin->UpdateInfo();
        });
    };
}

TVexFrame::~TVexFrame()
{
    // No idle update, error ping or filter button reaches a frame on its way out.
    m_actions.clear();
    ErrorQueue().SetFramePing({});
    TBaseNewSelDialog::SetFilterAction(nullptr);
    // Document windows go first: they still reach the desktop and the status
    // controller while they close.
    for (QMdiSubWindow *child : m_mdiArea->subWindowList())
        if (auto *form = qobject_cast<TDRVForm *>(child))
            TDRVForm::Destroy(form);
    delete CurrentDataSet;
    CurrentDataSet = nullptr;
    if (StatusCtrls == m_statusCtrls.get())
        StatusCtrls = nullptr;
    m_desktopScope.reset();
    if (Desktop == m_desktop.get())
        Desktop = nullptr;
    m_desktop.reset();
}

void TVexFrame::buildStatusBar()
{
    m_messagePanel = new QLabel(this);
    m_modifiedPanel = new QLabel(this);
    m_abortPanel = new QToolButton(this);
    m_abortPanel->setObjectName(QStringLiteral("AbortPanel"));
    m_abortPanel->setText(tr("Abort"));
    m_abortPanel->setToolTip(tr("Cancel the current operation"));
    m_abortPanel->setAutoRaise(true);
    // Enabled by the status controller only while an operation runs.
    m_abortPanel->setEnabled(false);
    ConnectCommand(m_abortPanel, &QToolButton::clicked, this, [this] { AbortBtnClick(); });
    m_progressPanel = new QProgressBar(this);
    m_progressPanel->setFixedWidth(200);
    m_progressPanel->setTextVisible(false);
    statusBar()->addWidget(m_messagePanel, 1);
    statusBar()->addPermanentWidget(m_modifiedPanel);
    statusBar()->addPermanentWidget(m_abortPanel);
    statusBar()->addPermanentWidget(m_progressPanel);
}

TStatusPanels TVexFrame::StatusPanels() const
{
    TStatusPanels panels;
    panels.message = m_messagePanel;
    panels.modified = m_modifiedPanel;
    panels.progress = m_progressPanel;
    panels.abortPanel = m_abortPanel;
    panels.statusBar = statusBar();
    return panels;
}

void TVexFrame::buildToolbars()
{
    FileToolBar = makeToolBar(*this, "FileToolBar", QStringLiteral("File"));
    EditToolBar = makeToolBar(*this, "EditToolBar", QStringLiteral("Edit"));
    DataToolBar = makeToolBar(*this, "DataToolBar", QStringLiteral("Data"));
    StatsToolBar = makeToolBar(*this, "StatsToolBar", QStringLiteral("Statistics"));
    GraphsToolBar = makeToolBar(*this, "GraphsToolBar", QStringLiteral("Graphs"));
    // The analyses and graphs stand down the left side.
    addToolBar(Qt::LeftToolBarArea, StatsToolBar);
    addToolBar(Qt::LeftToolBarArea, GraphsToolBar);
    OptToolBar = makeToolBar(*this, "OptToolBar", QStringLiteral("Options"));
    HelpToolBar = makeToolBar(*this, "HelpToolBar", QStringLiteral("Help"));
    WindowToolBar = makeToolBar(*this, "WindowToolBar", QStringLiteral("Window"));
    // Captions beside the icons unless the settings turn them off; a button
    // without an icon shows its caption either way.
    const TDRVIniFile *store = AppSettings();
    const bool captions = !store || store->ReadBool(FrameKeys::ToolbarSection, FrameKeys::ToolbarCaptions, true);
    for (QToolBar *bar : findChildren<QToolBar *>(Qt::FindDirectChildrenOnly))
        bar->setToolButtonStyle(captions ? Qt::ToolButtonTextBesideIcon : Qt::ToolButtonIconOnly);
}

void TVexFrame::InitToolbars()
{
    TDRVIniFile *store = AppSettings();
    if (!store || store->ReadBoundedInteger(FrameKeys::ToolbarSection, FrameKeys::ToolbarSaved, 0) == 1)
        return;
    store->WriteInteger(FrameKeys::ToolbarSection, FrameKeys::ToolbarSaved, 1);
    // The default layout has the Options, Help and Window toolbars hidden.
    const QList<QToolBar *> hidden{OptToolBar, HelpToolBar, WindowToolBar};
    for (QToolBar *bar : hidden)
        bar->setVisible(false);
    store->WriteString(FrameKeys::DefaultToolbarSection, FrameKeys::ToolbarLayout,
                       QString::fromLatin1(saveState().toBase64()));
}

void TVexFrame::AddDocumentWindow(TDRVForm *Form)
{
    if (!Form)
        return;
    if (Form->mdiArea() != m_mdiArea)
        m_mdiArea->addSubWindow(Form);
    Form->show();
}

void TVexFrame::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    if (m_shown || !FormShowOnFirstShow)
        return;
    m_shown = true;
    // After the show has been painted: what it opens may ask questions.
    QTimer::singleShot(0, this, [this] { RunCommand([this] { FormShow(); }); });
}

void TVexFrame::FormShow()
{
    // The frame has been painted; what follows may ask questions, which the
    // splash screen would cover.
    CloseSplashScreens();
    TDRVIniFile *store = AppSettings();
    TGlobalPrefs *prefs = GlobalPrefs();
    if (prefs)
        SetAppTheme(prefs->GetThemeIndex());
    ApplyColors();
    if (store) {
        m_recentFiles->SetIniFileName(store->GetFileName());
        if (!m_recentMenu)
            m_recentMenu = std::make_unique<TRecentFileMenu>(Reopen3, m_recentFiles.get());
        m_recentFiles->SetReopenMenu(m_recentMenu.get());
        if (prefs)
            m_recentFiles->SetMaxRecFiles(prefs->GetRecentFilesCount());
        if (!isMinimized()) {
            TWindowPlacement placement;
            try {
                LoadWindowPlacement(store, SettingsNames::WindowsInfoSection, placement, FrameKeys::Placement);
            } catch (const EVexError &) {
                placement = TWindowPlacement();
            }
            if (placement.Length != 0)
                SetFormPlacement(this, placement);
        }
        const QString layout = store->ReadString(FrameKeys::ToolbarSection, FrameKeys::ToolbarLayout, QString());
        if (!layout.isEmpty())
            restoreState(QByteArray::fromBase64(layout.toLatin1()));
    }

    bool recovered = false;
    try {
        recovered = OfferRecoveryCopies();
    } catch (const SilentAbort &) {
    } catch (const EVexError &error) {
        ShowErrorMessage(error.message());
    }
    const bool autoRestore = prefs && prefs->GetAutoRestore() && !recovered;
    const QString lastDesk =
        store ? store->ReadString(SettingsNames::ProductSection, DesktopKeys::LastDesk, QString()) : QString();
    const TStartPlan plan = recovered ? TStartPlan()
                                      : PlanStart(Arguments, autoRestore, lastDesk,
                                                  [](const QString &Path) { return QFileInfo(Path).isFile(); });
    try {
        if (plan.Kind == TStartPlan::spOpenFile) {
            OpenFile(plan.FileName);
        } else if (!recovered) {
            m_desktop->FileName = plan.DesktopName;
            if (plan.Kind == TStartPlan::spRestoreDesktop)
                m_desktop->LoadFromFile(plan.FileName, false);
        }
    } catch (const SilentAbort &) {
    } catch (const EVexError &error) {
        ShowErrorMessage(error.message());
    }

    if (UserDocsFolder.isEmpty())
        UserDocsFolder = DefaultUserDocsFolder();
    QDir().mkpath(UserDocsFolder);
    const QString lastDir =
        store ? store->ReadString(SettingsNames::ProductSection, DesktopKeys::LastDir, UserDocsFolder) : UserDocsFolder;
    if (!lastDir.isEmpty() && !QDir::setCurrent(lastDir))
        QDir::setCurrent(QCoreApplication::applicationDirPath());

    if (store && store->ReadBool(SettingsNames::ProductSection, FrameKeys::FirstRun, true)) {
        HelpService().ShowContext(FirstRunHelpContext);
        store->WriteBool(SettingsNames::ProductSection, FrameKeys::FirstRun, false);
        try {
            CopySampleData(SampleDataSource, UserDocsFolder);
        } catch (const EVexError &) {
            // The samples are a courtesy: a failed copy leaves the start alone.
        }
    }

    StartupUpdateCheck();

    CheckSeparators(FormatSettings::System());
}

bool TVexFrame::OfferRecoveryCopies()
{
    bool opened = false;
    // The copy whose work is open: removed once no later copy is restored
    // over it. One data set is open at a time, so a second Yes closes the
    // first copy's work; that copy is then kept for the next start, never
    // lost with it.
    std::unique_ptr<TRecoveryClaim> restored;
    for (const TRecoveryCopy &listed : ListRecoveryCopies()) {
        auto claim = std::make_unique<TRecoveryClaim>(listed);
        if (!claim->Copy())
            continue;
        const TRecoveryCopy &copy = *claim->Copy();
        const QString when = QLocale().toString(copy.Written, QLocale::ShortFormat);
        const QString question = FrameTexts::RecoveryOffer.arg(when, copy.WorkName(), copy.Unsaved(), copy.Contents());
        switch (TaskMessageDlg(question, TMsgDlgType::mtConfirmation, mbYesNoCancel)) {
        case mrYes:
            restored.reset();
            // A restore that fails or is cancelled keeps the copy.
            try {
                m_desktop->RestoreRecoveryCopy(copy);
            } catch (const SilentAbort &) {
                continue;
            } catch (const EVexError &error) {
                ShowErrorMessage(error.message());
                continue;
            }
            restored = std::move(claim);
            opened = true;
            break;
        case mrNo:
            claim->Discard();
            break;
        default:
            break;
        }
    }
    if (restored)
        restored->Discard();
    return opened && CurrentDataSet;
}

void TVexFrame::EndOnStopSignal()
{
    if (m_stopping)
        return;
    m_stopping = true;
    // The step that ran when the signal came has met the stop and ended:
    // the copy and the close below run to their end.
    if (StatusCtrls)
        StatusCtrls->ClearStopRequest();
    // The user cannot answer now (a logout kills the program soon after the
    // signal): whatever is unsaved is copied, never written over the user's
    // files. With automatic restore on, the close would save the windows as
    // a desktop, asking for a name when none is open: they go into the copy.
    TGlobalPrefs *prefs = GlobalPrefs();
    const bool keepWindows =
        prefs && prefs->GetAutoRestore() && (m_desktop->FileName.isEmpty() || m_desktop->ReadOnly);
    try {
        m_desktop->WriteRecoveryCopy(RecoveryFolder(), keepWindows);
    } catch (const SilentAbort &) {
    } catch (const EVexError &error) {
        qWarning("%s", qPrintable(error.message()));
    }
    // The windows close without questions; work a failed copy could not keep
    // is lost as it would be when the logout kills the program.
    m_desktop->DiscardChanges();
    close();
}

void TVexFrame::CheckSeparators(const FormatSettings &Formats)
{
    if (Formats.DecimalSeparator != Formats.ThousandSeparator)
        return;
    // Yes opens the help page that says where the separators are set.
    if (TaskMessageDlg(FrameTexts::SeparatorWarning, TMsgDlgType::mtWarning, mbYesNo) == mrYes)
        HelpService().ShowContext(SeparatorHelpContext);
}

void TVexFrame::OpenFile(const QString &FileName)
{
    const QString path = ExpandLongPath(FileName);
    if (IsDesktopFileName(path))
        m_desktop->LoadFromFile(path, false);
    else
        m_desktop->OpenDataFile(CurrentDataSet, path, true, false, true);
}

bool TVexFrame::WMClose()
{
    if (StatusCtrls && StatusCtrls->Busy()) {
        StatusCtrls->AskAbort();
        if (!StatusCtrls->AbortRequested())
            return false;
        // Save and close-all would run inside the operation's nested event
        // loop and free what it still uses: the close waits until it ends.
        closeWhenIdle();
        return false;
    }
    TGlobalPrefs *prefs = GlobalPrefs();
    if (prefs && prefs->GetAutoRestore() && CurrentDataSet && !m_stopping) {
        if (!m_desktop->FileName.isEmpty() && !m_desktop->ReadOnly) {
            m_desktop->SaveLastDir();
            m_desktop->SaveToFile(m_desktop->FileName);
        } else {
            m_desktop->SaveAs();
        }
    }
    m_desktop->CloseAll();
    return true;
}

void TVexFrame::closeWhenIdle()
{
    if (m_closeWaiting)
        return;
    m_closeWaiting = true;
    // The operation ends when it meets the abort request (the request is then
    // consumed) and its busy state is gone; only then is nothing left that
    // the save and the close-all would pull from under it. The check runs
    // from the event loop until then.
    auto *wait = new QTimer(this);
    wait->setInterval(CloseWaitPollMs);
    connect(wait, &QTimer::timeout, this, [this, wait] {
        const bool running = WaitCount() > 0 || (StatusCtrls && (StatusCtrls->Busy() || StatusCtrls->AbortRequested()));
        if (running)
            return;
        wait->deleteLater();
        m_closeWaiting = false;
        QTimer::singleShot(0, this, [this] { close(); });
    });
    wait->start();
}

void TVexFrame::RequestClose()
{
    close();
}

void TVexFrame::closeEvent(QCloseEvent *event)
{
    bool allowed = false;
    RunCommand([&] { allowed = WMClose(); });
    if (!allowed) {
        event->ignore();
        return;
    }
    if (!isMinimized())
        SaveWindowPlacement(GetFormPlacement(this), AppSettings(), SettingsNames::WindowsInfoSection,
                            FrameKeys::Placement);
    if (TDRVIniFile *store = AppSettings())
        store->WriteString(FrameKeys::ToolbarSection, FrameKeys::ToolbarLayout,
                           QString::fromLatin1(saveState().toBase64()));
    event->accept();
}

void TVexFrame::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::LocaleChange)
        m_iniChangeTimer->start();
}

void TVexFrame::IniChangeTimerTimer()
{
    m_iniChangeTimer->stop();
    reloadCalendarTexts();
    if (DataEditor)
        DataEditor->Refresh();
}

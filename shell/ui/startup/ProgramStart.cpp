#include "startup/ProgramStart.h"
#include "startup/FirstPaintReport.h"
#include "startup/ProgramIcons.h"

#include "ProgramInfo.h"
#include "Vex1ExpVarTypeDialog.h"
#include "base/VexExceptions.h"
#include "dataset/DataSetPrompts.h"
#include "desktop/Desktop.h"
#include "dialogs/DataGroupedPrompts.h"
#include "editing/GraphBuilders.h"
#include "filechoice/DRVFileDialog.h"
#include "files/Vex1DataFile.h"
#include "frame/VexFrame.h"
#include "interaction/HelpWindow.h"
#include "interaction/QtUserInterface.h"
#include "interaction/SettingsSave.h"
#include "interaction/StatusCtrls.h"
#include "cycles/CompassPoints.h"
#include "cycles/LunarPhase.h"
#include "prefs/AppStyler.h"
#include "prefs/GlobalPrefs.h"
#include "printing/QtPrinterService.h"
#include "reporting/MadErrorDlg.h"
#include "settings/AppSettings.h"
#include "splash/SplashScreen.h"
#include "startup/StartCommand.h"

#include <QApplication>
#include <QLocalServer>
#include <QSocketNotifier>

#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

TFrameFilePrompts::TFrameFilePrompts() : m_previous(InstallDataSetPrompts(this)) {}

TFrameFilePrompts::~TFrameFilePrompts()
{
    InstallDataSetPrompts(m_previous);
}

QString TFrameFilePrompts::ChooseSaveFile(const TSaveFileRequest &Request)
{
    TSaveDRVFileDialog dialog(VexMainWindow());
    if (TDRVIniFile *store = AppSettings())
        dialog.SetRegistryKey(store->GetFileName());
    dialog.OnGetFileInfo = &TDesktop::FilePreview;
    dialog.SetTitle(Request.Title);
    dialog.SetFilter(Request.Filter);
    dialog.setDefaultSuffix(Request.DefaultExt);
    dialog.SetInitialDir(Request.InitialDir);
    dialog.SetFileName(Request.FileName);
    if (!dialog.Execute())
        return QString();
    if (TDesktopInterface *desktop = CurrentDesktop())
        desktop->SaveLastDir();
    return dialog.FileName();
}

TProgramServices::TProgramServices()
{
    m_running = std::make_unique<TRunningLock>();
    CreateAppSettings();
    InstallErrorDisplay(ProgramInfo::ProductName, ProgramInfo::VersionText);
    if (TMadErrorDlg *errorDlg = ErrorDlg())
        errorDlg->SetSettingsStore(AppSettings());
    CreateAppStylerModule();
    CreateGlobalPrefs();
    // The compass and lunar texts are read from the store: it exists first.
    CreateCompassObj();
    CreateLunarPhaseObj();
    m_ui = std::make_unique<TQtUserInterface>();
    InstallUserInterface(m_ui.get());
    // Help pages show in the program's own window, with or without a browser.
    InstallHelpWindow();
    InstallSystemPrinters();
    m_filePrompts = std::make_unique<TFrameFilePrompts>();
    m_groupedPrompts = std::make_unique<TDataGroupedPrompts>();
    m_ver1Prompt = std::make_unique<TVex1ExpVarTypePrompt>();
    InstallVer1KindPrompt(m_ver1Prompt.get());
    // The graphs window's Edit Graph command opens the graph's own dialog.
    InstallGraphEditing();
}

TProgramServices::~TProgramServices()
{
    // A settings file that cannot be written is told while the user interface
    // can still show it; the last save below only takes what the services
    // write as they stop, and says nothing more of a failure already told.
    const bool saved = SaveAppSettings();
    InstallVer1KindPrompt(nullptr);
    m_ver1Prompt.reset();
    m_groupedPrompts.reset();
    m_filePrompts.reset();
    RemoveHelpWindow();
    InstallUserInterface(nullptr);
    m_ui.reset();
    FreeLunarPhaseObj();
    FreeCompassObj();
    FreeGlobalPrefs();
    FreeAppStylerModule();
    FreeErrorDlg();
    if (saved) {
        SaveAppSettings();
    } else if (TDRVIniFile *store = AppSettings()) {
        try {
            store->UpdateFile();
        } catch (const EVexError &) {
        }
    }
    FreeAppSettings();
}

void TProgramServices::AttachFrame(TVexFrame &Frame)
{
    m_ui->setStatusPanels(Frame.StatusPanels());
    SetVexMainWindow(&Frame);
}

void TProgramServices::DetachFrame()
{
    m_ui->setStatusPanels(TStatusPanels());
    SetVexMainWindow(nullptr);
}

namespace {

int signalPipe[2] = {-1, -1};

void onStopSignal(int)
{
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(signalPipe[1], &byte, 1);
}

} // namespace

int RunProgram(const QStringList &Arguments)
{
    InstallProgramIcons();
    TProgramServices services;
    auto splash = std::make_unique<TSplashScreen>();
    splash->show();
    QApplication::processEvents();

    // Tells installers that a copy runs; it reads nothing, and a name taken
    // by another copy is left as it is.
    QLocalServer server;
    server.listen(AppMutexName);

    int result = 0;
    {
        TVexFrame frame;
        frame.Arguments = Arguments;
        frame.desktop()->ChooseSaveName = [&frame](QString &Name) {
            TSaveDRVFileDialog dialog(&frame);
            if (TDRVIniFile *store = AppSettings())
                dialog.SetRegistryKey(store->GetFileName());
            dialog.OnGetFileInfo = &TDesktop::FilePreview;
            const QString lastDir =
                AppSettings() ? AppSettings()->ReadString(SettingsNames::ProductSection, DesktopKeys::LastDir,
                                                          frame.UserDocsFolder)
                              : frame.UserDocsFolder;
            dialog.SetInitialDir(lastDir);
            dialog.SetTitle(DesktopTexts::SaveAsTitle);
            dialog.SetFileName(Name);
            dialog.setDefaultSuffix(QStringLiteral("vdk"));
            dialog.SetFilter(DesktopTexts::Filter);
            if (!dialog.Execute())
                return false;
            Name = dialog.FileName();
            return true;
        };
        services.AttachFrame(frame);

        // SIGTERM and SIGHUP end the program, whatever dialog is showing: the
        // stop ends every running event loop, the nested loops of message
        // boxes and dialogs included (a box opened while the commands unwind
        // returns at once, as cancelled), and a running step ends at its next
        // progress point as after Cancel. No one is there to answer a
        // question (a logout kills the program soon after), so unsaved work
        // goes into a recovery copy that the next start offers, and the frame
        // closes without asking.
        bool stopRequested = false;
        std::unique_ptr<QSocketNotifier> stopNotifier;
        if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, signalPipe) == 0) {
            stopNotifier = std::make_unique<QSocketNotifier>(signalPipe[0], QSocketNotifier::Read);
            QObject::connect(stopNotifier.get(), &QSocketNotifier::activated, &frame, [&stopRequested] {
                char bytes[16];
                [[maybe_unused]] const ssize_t got = ::read(signalPipe[0], bytes, sizeof bytes);
                // A further signal changes nothing: the first already ends the program.
                if (stopRequested)
                    return;
                stopRequested = true;
                if (StatusCtrls)
                    StatusCtrls->RequestStop();
                QCoreApplication::exit(0);
            });
            std::signal(SIGTERM, onStopSignal);
            std::signal(SIGHUP, onStopSignal);
        }

        // A start timed to its first painted frame ends there.
        bool firstPaintReported = false;
        if (FirstPaintReportRequested())
            new TFirstPaintWatch(frame, [&firstPaintReported] {
                WriteFirstPaintMarker();
                firstPaintReported = true;
                QCoreApplication::exit(0);
            });

        frame.show();
        QApplication::processEvents();
        splash.reset();
        // A frame closed while the first events ran has no loop to quit.
        if (!stopRequested && frame.isVisible() && !firstPaintReported)
            result = QApplication::exec();
        if (stopRequested)
            frame.EndOnStopSignal();

        std::signal(SIGTERM, SIG_DFL);
        std::signal(SIGHUP, SIG_DFL);
        if (stopNotifier) {
            stopNotifier.reset();
            for (int &end : signalPipe) {
                ::close(end);
                end = -1;
            }
        }
        services.DetachFrame();
    }
    return result;
}

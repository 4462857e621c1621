/*
 * Carries the state of one update from page to page of a wizard. The constructor builds the pages
 * and wires the transfer's callbacks; FormShow then resets the run, fills in settings and proxy,
 * and can skip the welcome page. FetchVersionInfo stores the announced version and address,
 * DownloadFile turns them into a verified file with its signature, and HandOver checks that pair
 * again before the updater starts. AppName and VersionAddress must be set before the dialog is
 * shown. Busy marks a running transfer, which the Cancel button asks about before aborting.
 */
#include "update/CheckUpdDialog.h"

#include "update/FolderDialog.h"
#include "update/InstallerSignature.h"
#include "update/ProxySettings.h"
#include "update/UpdateFrequencyDialogs.h"
#include "update/UpdateInfo.h"
#include "update/UpdateSettings.h"
#include "update/UpdateTransfer.h"
#include "update/UpdaterStart.h"

#include "startup/StartCommand.h"

#include "base/VexExceptions.h"
#include "dialogs/RadioGroup.h"
#include "interaction/HelpService.h"
#include "interaction/MessageDialogs.h"
#include "interaction/StatusCtrls.h"
#include "settings/AppSettings.h"
#include "settings/DRVIniFile.h"
#include "storage/FileRoutines.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStandardPaths>
#include <QUrl>
#include <QVBoxLayout>

namespace {
// Help context of the dialog.
constexpr int CheckUpdatesHelp = 30800;
} // namespace

namespace CheckUpdTexts {
// A const at namespace scope would be local to this file; the extern declarations in the header
// are what let other files link to these texts. The %1 and %2 marks are filled with arg() at the
// place of use, so a changed text must keep its marks.
const QString Caption = QStringLiteral("Check for Updates");
const QString Welcome = QStringLiteral(
    "This option lets you check the Dravikon web site for the most recent version of %1. If there is a new "
    "version you can then automatically download and install it.\n\n"
    "You will need a connection to the Internet for this to succeed. Please note that this does not send any "
    "information about you or your computer over the Internet. It simply retrieves information from our web "
    "site.\n\nPress the Next button below to continue.");
const QString Installed = QStringLiteral("Currently installed: Version %1");
const QString Latest = QStringLiteral("Latest version: ");
const QString UpToDate = QStringLiteral("Your software is up to date.");
const QString NewAvailable = QStringLiteral("A new version of %1 is available.");
const QString UpgradeHint = QStringLiteral(
    "You can upgrade to the latest version by clicking the \"Next\" button below.");
const QString CheckProblem = QStringLiteral(
    "There has been a problem in checking for updates. You can check for an update manually by clicking on the "
    "link below to go directly to our web site.");
const QString DownloadProblem = QStringLiteral(
    "There has been a problem downloading the file. You can check for an update manually by clicking on the "
    "link below to go directly to our web site.");
const QString DownloadDone = QStringLiteral(
    "Update downloaded successfuly. Press the \"Next\" button to continue.");
const QString CannotWrite = QStringLiteral("Cannot write to the folder %1; please try again.");
const QString Progress = QStringLiteral("Downloaded %1 of %2 bytes");
const QString ManualInstall = QStringLiteral(
    "A problem has occured trying to automatically run the installation. Please exit %1 and run the "
    "installation manually.");
const QString SavedInstaller = QStringLiteral("The verified installer was saved as:\n%1");
const QString NotVerified = QStringLiteral(
    "The downloaded update could not be verified and will not be installed.\n\n%1");
const QString InstallBusy = QStringLiteral(
    "The update cannot be installed while an operation is running. Please wait until it has finished.");
const QString BadFileName = QStringLiteral("The update's download address does not name a file: %1");
const QString FolderCaption = QStringLiteral("Choose folder for saving download");
} // namespace CheckUpdTexts

// Static, so one replacement serves every dialog. URLLabelClick tests it before calling, so an
// empty function turns the links off.
std::function<bool(const QUrl &)> TCheckUpdDlg::OpenUrl = [](const QUrl &Url) {
    return HelpService().ShowWebPage(Url);
};

namespace {

// Plain text format keeps Qt from guessing at markup, so a path or message containing angle
// brackets appears as it is.
QLabel *WrappedLabel(QWidget *parent, const char *name, const QString &text)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    label->setWordWrap(true);
    label->setTextFormat(Qt::PlainText);
    return label;
}

// The width the first page's text is laid out for, in pixels.
constexpr int WelcomeTextWidth = 400;

// A wrapped label on a wizard page gets no height for its width from the
// page stack, and was squeezed and cut at top and bottom: it asks for the
// height of its whole text at its least width.
void FitWrappedLabel(QLabel *Label, int Width)
{
    // The height is worked out for exactly this width, so the two belong together: a narrower
    // label would wrap onto more lines than the height allows. Call it again whenever the text
    // changes, as FormShow does.
    Label->setMinimumSize(Width, Label->heightForWidth(Width));
}

} // namespace

// The pages must be built in the order of the enum in the header, because page indexes such as
// CheckPageIndex are used to address them. initialize() comes last, when the widgets and callbacks
// exist.
TCheckUpdDlg::TCheckUpdDlg(QWidget *parent)
    : TWizardDialog(parent)
    , ProgramFolder(QCoreApplication::applicationDirPath())
{
    setObjectName(QStringLiteral("CheckUpdDlg"));
    setWindowTitle(CheckUpdTexts::Caption);
    SetTag(CheckUpdatesHelp);
    IdHTTP = new TUpdateTransfer(this);
    IdHTTP->setObjectName(QStringLiteral("IdHTTP"));
    // Both callbacks capture this; the transfer is a child of the dialog and so does not outlive
    // it by ownership.
    IdHTTP->OnWork = [this](qint64 done, qint64 total) { IdHTTPWork(done, total); };
    IdHTTP->OnWorkEnd = [this] { IdHTTPWorkEnd(); };
    FolderDialog1 = new TFolderDialog(this);
    FolderDialog1->Caption = CheckUpdTexts::FolderCaption;

    Wizard->setObjectName(QStringLiteral("UpdWiz"));
    Wizard->SetDefaultVisibleButtons(wbBack | wbNext | wbCancel | wbHelp);
    BuildWelcomePage();
    BuildCheckPage();
    BuildDownloadPage();
    BuildInstallPage();
    Wizard->OnCancelButtonClick = [this] { return UpdWizCancelButtonClick(); };

    // By default no window is closed and the program simply quits. A caller with windows to close
    // installs its own CloseAllWindows, which stops the installation by throwing SilentAbort.
    CloseAllWindows = [] {};
    Terminate = [] { QCoreApplication::quit(); };
    initialize();
}

TCheckUpdDlg::~TCheckUpdDlg() = default;

// Each page has its own button, but all of them lead to OptButtonClick; only the object name and
// the text differ.
QPushButton *TCheckUpdDlg::OptionsButton(QWidget *Parent, const char *Name, const QString &Text)
{
    auto *button = new QPushButton(Text, Parent);
    button->setObjectName(QLatin1String(Name));
    connect(button, &QPushButton::clicked, this, [this] { OptButtonClick(); });
    return button;
}

// A QLabel has no click signal, so the link is a label made to look like one, with its mouse
// events routed through eventFilter. It starts hidden and is shown only when a check or download
// fails. The text is set in FormShow, once the address is known.
QLabel *TCheckUpdDlg::LinkLabel(QWidget *Parent, const char *Name)
{
    auto *label = new QLabel(Parent);
    label->setObjectName(QLatin1String(Name));
    label->setTextFormat(Qt::PlainText);
    QFont font = label->font();
    font.setUnderline(true);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, Qt::blue);
    label->setPalette(palette);
    label->setCursor(Qt::PointingHandCursor);
    label->setVisible(false);
    label->installEventFilter(this);
    return label;
}

// The text still holds its %1 mark here, since AppName is not known during construction; FormShow
// puts the name in and measures the label again.
void TCheckUpdDlg::BuildWelcomePage()
{
    WelcomePage = Wizard->AddPage(QStringLiteral("WelcomePage"));
    WelcomePage->SetHeader(CheckUpdTexts::Caption);
    auto *layout = new QVBoxLayout(WelcomePage->Content());
    WelcomeLabel = WrappedLabel(WelcomePage->Content(), "WelcomeLabel", CheckUpdTexts::Welcome);
    WelcomeLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    FitWrappedLabel(WelcomeLabel, WelcomeTextWidth);
    layout->addWidget(WelcomeLabel);
    layout->addStretch(1);
    layout->addWidget(OptionsButton(WelcomePage->Content(), "Button4", tr("&Options...")), 0, Qt::AlignLeft);
}

void TCheckUpdDlg::BuildCheckPage()
{
    CheckPage = Wizard->AddPage(QStringLiteral("CheckPage"));
    auto *layout = new QVBoxLayout(CheckPage->Content());
    ResultsMemo = new QPlainTextEdit(CheckPage->Content());
    ResultsMemo->setObjectName(QStringLiteral("ResultsMemo"));
    ResultsMemo->setReadOnly(true);
    ResultsMemo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    layout->addWidget(ResultsMemo, 1);
    URLLabel = LinkLabel(CheckPage->Content(), "URLLabel");
    layout->addWidget(URLLabel);
    layout->addWidget(OptionsButton(CheckPage->Content(), "Button1", tr("Options...")), 0, Qt::AlignLeft);
    // Entering the page is what starts the check; there is no button for it.
    CheckPage->OnEnterPage = [this] { CheckPageEnterPage(); };
}

void TCheckUpdDlg::BuildDownloadPage()
{
    DownloadPage = Wizard->AddPage(QStringLiteral("DownloadPage"));
    auto *layout = new QVBoxLayout(DownloadPage->Content());
    layout->addWidget(WrappedLabel(DownloadPage->Content(), "Label3",
                                   tr("Click the button below to begin downloading the update. ")));
    DownloadButton = new QPushButton(tr("&Download Update"), DownloadPage->Content());
    DownloadButton->setObjectName(QStringLiteral("DownloadButton"));
    connect(DownloadButton, &QPushButton::clicked, this, [this] { DownloadButtonClick(); });
    layout->addWidget(DownloadButton, 0, Qt::AlignLeft);
    ProgressBar = new QProgressBar(DownloadPage->Content());
    ProgressBar->setObjectName(QStringLiteral("ProgressBar"));
    layout->addWidget(ProgressBar);
    ProgLabel = WrappedLabel(DownloadPage->Content(), "ProgLabel", QString());
    layout->addWidget(ProgLabel);
    DownlCompleteLabel = WrappedLabel(DownloadPage->Content(), "DownlCompleteLabel", CheckUpdTexts::DownloadDone);
    // Hidden until DownloadFile ends. The same label reports success and failure: its text is
    // replaced when the download fails.
    DownlCompleteLabel->setVisible(false);
    layout->addWidget(DownlCompleteLabel);
    URLLabel2 = LinkLabel(DownloadPage->Content(), "URLLabel2");
    layout->addWidget(URLLabel2);
    layout->addStretch(1);
    layout->addWidget(OptionsButton(DownloadPage->Content(), "Button2", tr("Options...")), 0, Qt::AlignLeft);
    // Next stays off until DownloadFile has placed a verified file, so the install page cannot be
    // reached by Next without one.
    DownloadPage->EnabledButtons &= ~TWizardButtonKinds(wbNext);
    // Back goes straight to the check page.
    DownloadPage->OnBackButtonClick = [] { return int(CheckPageIndex); };
}

void TCheckUpdDlg::BuildInstallPage()
{
    InstallPage = Wizard->AddPage(QStringLiteral("InstallPage"));
    auto *layout = new QVBoxLayout(InstallPage->Content());
    layout->addWidget(WrappedLabel(InstallPage->Content(), "Label4",
                                   tr("To install the update please press the \"Install\" button below. This will "
                                      "close down this program and start up the installation program.")));
    InstallButton = new QPushButton(tr("&Install"), InstallPage->Content());
    InstallButton->setObjectName(QStringLiteral("InstallButton"));
    connect(InstallButton, &QPushButton::clicked, this, [this] { InstallButtonClick(); });
    layout->addWidget(InstallButton, 0, Qt::AlignLeft);
    layout->addWidget(WrappedLabel(InstallPage->Content(), "Label5", tr("Note that the update file has been downloaded to:")));
    DownLocLabel = WrappedLabel(InstallPage->Content(), "DownLocLabel", QString());
    layout->addWidget(DownLocLabel);
    layout->addWidget(WrappedLabel(InstallPage->Content(), "Label6", tr("You may want to make a copy of the file for future use.")));
    layout->addStretch(1);
    layout->addWidget(OptionsButton(InstallPage->Content(), "Button3", tr("Options...")), 0, Qt::AlignLeft);
    // This is the last page, so there is nothing for Next to lead to; the Install button carries
    // on from here.
    InstallPage->EnabledButtons &= ~TWizardButtonKinds(wbNext);
}

// Prepares a fresh run each time the dialog is shown. Clearing Checked makes the check page fetch
// again, even if FetchVersionInfo was already called on this object before it was shown.
void TCheckUpdDlg::FormShow()
{
    Q_ASSERT(!AppName.isEmpty() && !VersionAddress.isEmpty());
    TWizardDialog::FormShow();
    Aborted = false;
    UpToDate = false;
    Checked = false;
    ResultsMemo->clear();
    ProgressBar->setValue(0);
    ProgLabel->clear();
    // The name changes the length of the text, so the height measured at construction no longer
    // holds and is taken again.
    WelcomeLabel->setText(CheckUpdTexts::Welcome.arg(AppName));
    FitWrappedLabel(WelcomeLabel, WelcomeTextWidth);
    // So that the dialog opens at what the text needs.
    LayOutFrom(WelcomeLabel);
    // Settings only fill what the caller left empty, so an address or key set beforehand wins.
    // Without a settings store both keep the values they have.
    if (const TDRVIniFile *store = AppSettings()) {
        if (DownloadPageAddress.isEmpty())
            DownloadPageAddress = ::DownloadPageAddress(*store, SettingsSection);
        if (PublicKey.isEmpty())
            PublicKey = UpdatePublicKey(*store, SettingsSection);
    }
    URLLabel->setText(DownloadPageAddress);
    URLLabel2->setText(DownloadPageAddress);

    QString host;
    int port = 0;
    // The proxy is looked up for the http scheme and skipped when the host of VersionAddress is
    // exempt. That one decision also covers the installer and its signature, which go through the
    // same IdHTTP.
    GetProxyForScheme(QStringLiteral("http"), host, port);
    if (!host.isEmpty() && !NoProxyFor(QUrl(VersionAddress).host()))
        IdHTTP->Proxy = QNetworkProxy(QNetworkProxy::HttpProxy, host, quint16(port));
    IdHTTP->UserAgent = TUpdateTransfer::SoftwareUpdateAgent;

    // Comes last because entering the check page fetches at once and needs the cleared state, the
    // proxy and the user agent from above. Back is turned off on the download page for this kind
    // of start.
    if (StartOnCheckPage) {
        Wizard->Start(CheckPageIndex);
        Wizard->SetButtonEnabled(DownloadPageIndex, wbBack, false);
    }
}

// The leading :: picks the free function; without it the method would call itself.
bool TCheckUpdDlg::VersionIsLower(const QString &A, const QString &B)
{
    return ::VersionIsLower(A, B);
}

// Reads the version information and stores it in the dialog without touching any page, so it also
// works on a dialog that is not shown. Returns false when the transfer fails or the text cannot be
// parsed; NewVersion, DownloadAddress and UpToDate then keep their former values.
bool TCheckUpdDlg::FetchVersionInfo()
{
    // Busy covers just the transfer, so that a Cancel during it asks first and then aborts.
    Busy = true;
    QByteArray body;
    const TUpdateTransfer::TResult result = IdHTTP->GetText(VersionAddress, TUpdateTransfer::InfoSizeLimit, body);
    Busy = false;
    if (result != TUpdateTransfer::TResult::Ok)
        return false;
    // Lines holds the whole reply only until it is parsed; afterwards it is cut down to the
    // release notes, which the check page shows.
    Lines = SplitInfoLines(QString::fromUtf8(body));
    TUpdateInfo info;
    if (!ParseUpdateInfo(Lines, info))
        return false;
    NewVersion = info.NewVersion;
    DownloadAddress = info.DownloadAddress;
    Lines = info.ReleaseNotes;
    DownloadFileName = DownloadFileNameOf(DownloadAddress);
    // An equal version counts as up to date, and so does an installed version newer than the
    // announced one: only a strictly lower CurrentVersion offers the update.
    UpToDate = !VersionIsLower(CurrentVersion, NewVersion);
    return true;
}

// Makes a page the end of the wizard: Next goes off and Finish takes the place of Cancel. With the
// default buttons, Back, Next, Cancel and Help become Back, Next, Help and Finish, with Next
// visible but disabled.
void TCheckUpdDlg::SetPageFinished(TWizardPage *Page)
{
    const int index = Wizard->IndexOf(Page);
    Wizard->SetButtonEnabled(index, wbNext, false);
    Wizard->SetVisibleButtons(index, (Page->VisibleButtons & ~TWizardButtonKinds(wbCancel)) | wbFinish);
}

void TCheckUpdDlg::CheckPageEnterPage()
{
    // Coming back from the download page enters this page again; the result already shown is kept
    // instead of being fetched twice.
    if (Checked)
        return;
    QString text = CheckUpdTexts::Installed.arg(CurrentVersion) + QLatin1Char('\n');
    ResultsMemo->setVisible(false);
    if (FetchVersionInfo()) {
        text += CheckUpdTexts::Latest + NewVersion + QLatin1Char('\n');
        if (UpToDate) {
            text += CheckUpdTexts::UpToDate;
        } else {
            text += CheckUpdTexts::NewAvailable.arg(AppName) + QStringLiteral("\n\n") + CheckUpdTexts::UpgradeHint
                + QLatin1Char('\n') + Lines.join(QLatin1Char('\n'));
        }
    } else {
        text += CheckUpdTexts::CheckProblem;
        URLLabel->setVisible(true);
        // A failed check is treated like an up-to-date program so that the page is finished below:
        // with no download address known, Next must not lead on.
        UpToDate = true;
    }
    // Release notes are shown as plain text, never interpreted.
    ResultsMemo->setPlainText(text);
    ResultsMemo->setVisible(true);
    Checked = true;
    if (UpToDate)
        SetPageFinished(CheckPage);
}

// Runs the whole download: choose a folder, test it, fetch installer and signature, verify, and
// move the file into place. The returns before the transfer leave the button enabled, so the user
// can try again with another folder.
void TCheckUpdDlg::DownloadFile()
{
    FolderDialog1->Directory = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    if (!FolderDialog1->Execute())
        return;
    // The name comes from the address in the fetched information, so it is checked before it
    // becomes part of a path.
    if (!IsSafeDownloadName(DownloadFileName)) {
        ShowErrorMessage(CheckUpdTexts::BadFileName.arg(DownloadAddress));
        return;
    }
    const QString folder = FolderDialog1->Directory;
    DownloadPath = UniqueDownloadPath(folder, MadeDownloadName(DownloadFileName));
    // Tested before the transfer, so that a folder without write access is reported at once and
    // not after a long download.
    if (!CanCreateFileIn(DownloadPath)) {
        ShowInfoMessage(CheckUpdTexts::CannotWrite.arg(folder));
        return;
    }
    Busy = true;
    // Stops a second click from starting another download while this one runs. The old signature
    // is dropped too, so that it cannot be paired with a new file.
    DownloadButton->setEnabled(false);
    Signature.clear();
    QString tempPath;
    // What the user is told besides the problem text, if anything.
    QString problem;
    TUpdateTransfer::TResult result = IdHTTP->GetFile(DownloadAddress, tempPath);
    if (result == TUpdateTransfer::TResult::Ok) {
        QByteArray signature;
        // The signature lies beside the installer: an address ending in setup.exe is followed by a
        // request for setup.exe.sig. InfoSizeLimit bounds the reply, as it does for the version
        // information.
        result = IdHTTP->GetText(DownloadAddress + QStringLiteral(".sig"), TUpdateTransfer::InfoSizeLimit, signature);
        // The file reaches the chosen folder only once it carries the maker's
        // signature for the announced version, and that version is newer.
        TSignatureCheck check;
        // A failed signature transfer passes its own error on as the reason. After an abort, check
        // keeps its default state and no reason is needed.
        if (result == TUpdateTransfer::TResult::Failed)
            check.Error = IdHTTP->ErrorText();
        else if (result == TUpdateTransfer::TResult::Ok)
            check = VerifyReleaseDigest(IdHTTP->FileSha256(), NewVersion, CurrentVersion, signature, PublicKey);
        QString placeError;
        // The order matters: PlaceDownload runs only if the check was valid, so an unverified file
        // never gets to DownloadPath. Signature is stored only after both succeed, and HandOver
        // needs it for the second check.
        if (check.Valid && PlaceDownload(tempPath, DownloadPath, placeError)) {
            Signature = signature;
        } else {
            // The temporary file is of no use once verification or the move has failed. The user
            // gets the reason in a message unless the transfer was aborted, since an abort is the
            // user's own choice.
            QFile::remove(tempPath);
            if (result != TUpdateTransfer::TResult::Aborted)
                problem = check.Valid ? placeError : CheckUpdTexts::NotVerified.arg(check.Error);
            // A good transfer with a bad signature or a failed move must end as a failure, or the
            // test below would enable Next.
            result = TUpdateTransfer::TResult::Failed;
        }
    }
    if (result == TUpdateTransfer::TResult::Ok) {
        Wizard->SetButtonEnabled(DownloadPageIndex, wbNext, true);
    } else {
        DownlCompleteLabel->setText(CheckUpdTexts::DownloadProblem);
        URLLabel2->setVisible(true);
    }
    // Cleared before the message opens, so that no finished transfer is taken for a running one
    // while the message waits.
    Busy = false;
    DownLocLabel->setText(DownloadPath);
    DownlCompleteLabel->setVisible(true);
    if (!problem.isEmpty())
        ShowErrorMessage(problem);
}

// Called as data arrives. A Total of zero or less means the bar is left alone, and the text shows
// 0 as the total.
void TCheckUpdDlg::IdHTTPWork(qint64 Done, qint64 Total)
{
    if (Total > 0) {
        // The bar counts in KiB so that files beyond 2 GB fit its int range.
        ProgressBar->setMaximum(int(Total / 1024));
        // For a file of 3 GiB, 3221225472 bytes, the maximum is 3145728, well within int, while
        // the byte count itself would overflow it.
        ProgressBar->setValue(int(Done / 1024));
    }
    ProgLabel->setText(CheckUpdTexts::Progress.arg(FileSizeText(Done), FileSizeText(qMax<qint64>(Total, 0))));
}

void TCheckUpdDlg::IdHTTPWorkEnd()
{
    ProgressBar->setValue(0);
    ProgLabel->clear();
}

// The result tells the wizard whether the cancel may go ahead: true when idle or when the user
// confirms, false when the user wants the transfer to continue.
bool TCheckUpdDlg::UpdWizCancelButtonClick()
{
    if (!Busy)
        return true;
    const bool confirmed = TaskMessageDlg(QStringLiteral("Cancel current operation?"), TMsgDlgType::mtConfirmation,
                                          mbYesNo) == mrYes;
    if (!confirmed)
        return false;
    Aborted = true;
    // Makes the running GetFile or GetText end as aborted, and DownloadFile or FetchVersionInfo
    // then tidies up in its own code.
    IdHTTP->Abort();
    return true;
}

// Edits how often the regular check runs. A stored frequency is preselected only if one exists;
// otherwise the dialog keeps its own default. Nothing is written on Cancel or without a settings
// store.
void TCheckUpdDlg::OptButtonClick()
{
    TCheckUpdateOptsDialog dialog(parentWidget() ? parentWidget() : this);
    dialog.AppName = AppName;
    TDRVIniFile *store = AppSettings();
    if (store && store->ValueExists(SettingsSection, UpdateKeys::UpdateCheckFreq))
        dialog.CheckFreq->SetItemIndex(ReadCheckFreq(*store, SettingsSection));
    if (dialog.exec() == QDialog::Accepted && store)
        store->WriteInteger(SettingsSection, UpdateKeys::UpdateCheckFreq, dialog.CheckFreq->ItemIndex());
}

// The label text is the address itself. It comes from the settings or the caller, so its form is
// checked before it is opened.
void TCheckUpdDlg::URLLabelClick(const QLabel *Label)
{
    const QUrl url(Label->text());
    if (TUpdateTransfer::IsAllowedAddress(url) && OpenUrl)
        OpenUrl(url);
}

bool TCheckUpdDlg::eventFilter(QObject *Watched, QEvent *Event)
{
    // Reacts to the release of any mouse button on the two links and consumes the event;
    // everything else goes to the base class.
    if (Event->type() == QEvent::MouseButtonRelease && (Watched == URLLabel || Watched == URLLabel2)) {
        URLLabelClick(static_cast<QLabel *>(Watched));
        return true;
    }
    return TWizardDialog::eventFilter(Watched, Event);
}

// Refuses while the program is busy with an operation, and a missing StatusCtrls counts as not
// busy. If HandOver gives up, the page is finished and offers Finish instead of Cancel.
void TCheckUpdDlg::InstallButtonClick()
{
    if (StatusCtrls && StatusCtrls->Busy()) {
        ShowInfoMessage(CheckUpdTexts::InstallBusy);
        return;
    }
    if (!HandOver())
        SetPageFinished(InstallPage);
}

void TCheckUpdDlg::ShowManualInstall()
{
    ShowMessage(CheckUpdTexts::ManualInstall.arg(AppName) + QStringLiteral("\n\n") +
                CheckUpdTexts::SavedInstaller.arg(QDir::toNativeSeparators(DownloadPath)));
}

// False means that the attempt failed and the user has been told. True means either that the
// updater is running and the program is ending, or that the user kept a window open.
bool TCheckUpdDlg::HandOver()
{
    // Everything that can fail is checked before any window closes.
    // Checked again: the file has lain in the user's folder since the download.
    const TSignatureCheck check = VerifyReleaseFile(DownloadPath, NewVersion, CurrentVersion, Signature, PublicKey);
    if (!check.Valid) {
        ShowErrorMessage(CheckUpdTexts::NotVerified.arg(check.Error));
        return false;
    }
    const QString updater = FindUpdater(ProgramFolder);
    // What gets started is a copy in the user's data folder, not the updater found in
    // ProgramFolder. A missing updater and a failed copy both give an empty path and lead to the
    // same advice to install by hand.
    const QString copy = updater.isEmpty() ? QString() : CopyUpdater(updater, GetUserDataFolder(false));
    if (copy.isEmpty()) {
        ShowManualInstall();
        return false;
    }
    try {
        CloseAllWindows();
    } catch (const SilentAbort &) {
        // Returning true keeps InstallButtonClick from finishing the page, so Install can be
        // pressed again later.
        return true; // the user kept a window open: nothing is started
    }
    // The hash of the file just verified goes along with its path. Terminate is reached only when
    // the start succeeded; otherwise the program stays open and names the saved installer.
    if (!StartUpdater(copy, DownloadPath, AppMutexName, check.Sha256)) {
        ShowManualInstall();
        return false;
    }
    Terminate();
    return true;
}

#pragma once

#include "interaction/Wizard.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QUrl;
class TFolderDialog;
class TUpdateTransfer;

namespace CheckUpdTexts {
extern const QString Caption;          // "Check for Updates"
extern const QString Welcome;          // three paragraphs, %1 the product name
extern const QString Installed;        // "Currently installed: Version %1"
extern const QString Latest;           // "Latest version: "
extern const QString UpToDate;         // "Your software is up to date."
extern const QString NewAvailable;     // "A new version of %1 is available."
extern const QString UpgradeHint;
extern const QString CheckProblem;
extern const QString DownloadProblem;
extern const QString DownloadDone;     // DownlCompleteLabel's own text
extern const QString CannotWrite;      // "Cannot write to the folder %1; please try again."
extern const QString Progress;         // "Downloaded %1 of %2 bytes"
extern const QString ManualInstall;    // the updater could not be started; %1 the product name
extern const QString SavedInstaller;   // follows ManualInstall; %1 the verified installer's path
extern const QString NotVerified;      // the installer failed its check
extern const QString InstallBusy;      // install refused during an operation
extern const QString BadFileName;      // the download address names no usable file
extern const QString FolderCaption;    // "Choose folder for saving download"
} // namespace CheckUpdTexts

// The update wizard: welcome, check, download and install pages. The check
// fetches the update information; the download fetches the installer into a
// private temporary file and its detached signature ("<address>.sig"),
// checks that the maker signed this installer for the announced version and
// that the version is newer, and only then moves the file into the chosen
// folder under a name of its own; the install checks the file again, closes
// every window and hands the installer to the updater beside the program,
// then ends the program.
class TCheckUpdDlg : public TWizardDialog
{
    Q_OBJECT
public:
    enum { WelcomePageIndex, CheckPageIndex, DownloadPageIndex, InstallPageIndex };

    explicit TCheckUpdDlg(QWidget *parent = nullptr);
    ~TCheckUpdDlg() override;

    QString AppName;
    QString DownloadAddress;
    QString VersionAddress;
    QString DownloadPath;
    QString DownloadFileName;
    bool Busy = false;
    QString CurrentVersion;
    QString NewVersion;
    QStringList Lines;
    bool StartOnCheckPage = false;
    bool Checked = false;
    bool Aborted = false;
    QString SettingsSection;
    bool UpToDate = false;
    // The detached signature fetched with the installer.
    QByteArray Signature;
    // The maker's download page (URLLabel, URLLabel2) and public key.
    QString DownloadPageAddress;
    QString PublicKey;
    // The folder of the updater; the program's folder by default.
    QString ProgramFolder;

    TUpdateTransfer *IdHTTP = nullptr;
    TFolderDialog *FolderDialog1 = nullptr;

    TWizardPage *WelcomePage = nullptr;
    QLabel *WelcomeLabel = nullptr;
    TWizardPage *CheckPage = nullptr;
    QPlainTextEdit *ResultsMemo = nullptr;
    QLabel *URLLabel = nullptr;
    TWizardPage *DownloadPage = nullptr;
    QPushButton *DownloadButton = nullptr;
    QProgressBar *ProgressBar = nullptr;
    QLabel *ProgLabel = nullptr;
    QLabel *DownlCompleteLabel = nullptr;
    QLabel *URLLabel2 = nullptr;
    TWizardPage *InstallPage = nullptr;
    QPushButton *InstallButton = nullptr;
    QLabel *DownLocLabel = nullptr;

    // What installing does besides the checks; tests replace them.
    // Closes every window; raises SilentAbort when the user keeps one open.
    std::function<void()> CloseAllWindows;
    // Ends the program once the updater has started.
    std::function<void()> Terminate;
    // Opens a web address (only http and https reach it).
    static std::function<bool(const QUrl &)> OpenUrl;

    void SetStartOnCheckPage(bool Flag) { StartOnCheckPage = Flag; }
    bool FetchVersionInfo();
    static bool VersionIsLower(const QString &A, const QString &B);
    void SetPageFinished(TWizardPage *Page);
    void DownloadFile();

    void OptButtonClick();
    void CheckPageEnterPage();
    void DownloadButtonClick() { DownloadFile(); }
    void InstallButtonClick();
    bool UpdWizCancelButtonClick();
    void URLLabelClick(const QLabel *Label);
    void IdHTTPWork(qint64 Done, qint64 Total);
    void IdHTTPWorkEnd();

protected:
    void FormShow() override;
    // Clicks on the two address labels.
    bool eventFilter(QObject *Watched, QEvent *Event) override;

private:
    void BuildWelcomePage();
    void BuildCheckPage();
    void BuildDownloadPage();
    void BuildInstallPage();
    QPushButton *OptionsButton(QWidget *Parent, const char *Name, const QString &Text);
    QLabel *LinkLabel(QWidget *Parent, const char *Name);
    // The install step after the checks of the download; false when it stopped.
    bool HandOver();
    // ManualInstall, with the path of the verified installer to run by hand.
    void ShowManualInstall();
};

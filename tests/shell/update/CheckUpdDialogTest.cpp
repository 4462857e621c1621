// The update wizard on a loopback server, as a new user goes through it:
// check, download, verify and hand over to the updater; and what stops it.
#include "update/CheckUpdDialog.h"
#include "frame/VexFrame.h"
#include "update/FolderDialog.h"
#include "update/StartupUpdateCheck.h"
#include "update/UpdateFrequencyDialogs.h"
#include "update/UpdateSettings.h"
#include "update/UpdateTransfer.h"

#include "LoopbackHttpServer.h"
#include "OpensslSigner.h"
#include "ScopedAppSettings.h"
#include "ScriptedUserInterface.h"
#include "TempFolder.h"
#include "dialogs/RadioGroup.h"
#include "interaction/StatusCtrls.h"
#include "storage/FileRoutines.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// The second argument the updater is expected to receive, after the path of the installer.
const QString MutexName = QStringLiteral("Vexlor is running");

class UpdateWizard : public ::testing::Test
{
protected:
    UpdateWizard()
    {
        // The wizard applies the environment's proxy; the loopback server is reached directly.
        for (const char *name : {"http_proxy", "https_proxy", "HTTP_PROXY", "HTTPS_PROXY"}) {
            // Saved in the order of the names. The destructor walks the same names in the same
            // order to match them up again.
            savedProxies << qgetenv(name);
            qunsetenv(name);
        }
        // The loopback server's own certificate is trusted; downloads wait in a private TMPDIR.
        TUpdateTransfer::ExtraCaCertificates = {certificate.Certificate};
        savedTmpdir = qgetenv("TMPDIR");
        // With a private temporary folder, whatever TempFiles finds was left there during this
        // test.
        qputenv("TMPDIR", tmp.path().toLocal8Bit());
        const QByteArray setupPath = "/files/vexlor-setup.sh";
        installerAddress = server.Url(setupPath);
        // The first line carries the version, the third the address of the installer, and what
        // follows is the release notes. The space in "4.1 0" is deliberate input: the wizard is
        // expected to show 4.10.
        server.SetBody("/update.txt", "NewVer: 4.1 0\r\nunused\r\nDownload:" + installerAddress.toLatin1()
                                          + "\r\nFixed <b>things</b>.\r\n");
        server.SetBody(setupPath, installer);
        const QString signed_ = folder.writeFile(QStringLiteral("signed.sh"), installer);
        // The signature is made for the file together with its version, and is served at the
        // installer's address with .sig added.
        server.SetBody(setupPath + ".sig", maker.Sign(signed_, QStringLiteral("4.10")));
        // The dialog gets its key from these settings, because SetUp gives it the section to read.
        // One test sets another key on the dialog directly.
        settings.store().WriteString(UpdateKeys::Section, UpdateKeys::UpdatePublicKey, maker.PublicKey());
        settings.store().WriteString(UpdateKeys::Section, UpdateKeys::DownloadPageAddress,
                                     QStringLiteral("https://example.org/download"));

        // The updater beside the program: records its arguments, one a line.
        QDir().mkpath(folder.filePath(QStringLiteral("bin")));
        QDir().mkpath(downloads);
        // The script writes to a temporary name and renames the file at the end. RecordedArguments
        // waits for the file to exist, so it must not appear before it is complete.
        const QString stub = folder.writeFile(QStringLiteral("bin/RunUpdate"),
            "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" + record.toUtf8() + ".tmp'\nmv '" + record.toUtf8() + ".tmp' '"
                + record.toUtf8() + "'\n");
        // The updater has to be executable, or the hand-over could not start it.
        QFile::setPermissions(stub, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // Answers with the downloads folder without opening a window and keeps the caption for the
        // tests. The function holds a pointer to this fixture, so it has to be replaced before the
        // fixture goes away.
        previousChooser = TFolderDialog::SetFolderChooser([this](const QString &caption, const QString &, QString &chosen) {
            chooserCaption = caption;
            chosen = downloads;
            return true;
        });
    }
    ~UpdateWizard() override
    {
        TFolderDialog::SetFolderChooser(previousChooser);
        TUpdateTransfer::ExtraCaCertificates.clear();
        // An empty value cannot be told from an unset variable here, and both are restored as
        // unset.
        if (savedTmpdir.isEmpty())
            qunsetenv("TMPDIR");
        else
            qputenv("TMPDIR", savedTmpdir);
        int i = 0;
        for (const char *name : {"http_proxy", "https_proxy", "HTTP_PROXY", "HTTPS_PROXY"}) {
            // The constructor unset all four names, so one that was empty before simply stays
            // unset.
            if (!savedProxies.value(i).isEmpty())
                qputenv(name, savedProxies.value(i));
            ++i;
        }
    }

    // Prepares a dialog and has to be called before it is shown. It takes an argument, so it does
    // not override the framework's own SetUp, and each test calls it itself.
    void SetUp(TCheckUpdDlg &dialog)
    {
        dialog.AppName = QStringLiteral("Vexlor");
        dialog.CurrentVersion = QStringLiteral("4.02");
        dialog.VersionAddress = server.Url("/update.txt");
        dialog.SettingsSection = UpdateKeys::Section;
        dialog.ProgramFolder = folder.filePath(QStringLiteral("bin"));
        // Counts the calls instead of closing windows or ending the program, so the tests can tell
        // how far the installation got.
        dialog.CloseAllWindows = [this] { ++closeAllCalls; };
        dialog.Terminate = [this] { ++terminateCalls; };
    }

    // Through the check and the download to the install page.
    void Download(TCheckUpdDlg &dialog)
    {
        dialog.show();
        dialog.Wizard->Next();
        // A failed ASSERT leaves just this helper, not the test that called it.
        ASSERT_EQ(dialog.Wizard->ActivePageIndex(), int(TCheckUpdDlg::CheckPageIndex));
        dialog.Wizard->Next();
        ASSERT_EQ(dialog.Wizard->ActivePageIndex(), int(TCheckUpdDlg::DownloadPageIndex));
        // The click returns when the transfer is over, so the next step can follow at once.
        dialog.DownloadButton->click();
        dialog.Wizard->Next();
        ASSERT_EQ(dialog.Wizard->ActivePageIndex(), int(TCheckUpdDlg::InstallPageIndex));
    }

    // The files of the per-user temporary folder.
    QStringList TempFiles() const { return QDir(UserTempFolder()).entryList(QDir::Files | QDir::Hidden); }
    // Hidden and system files are listed too, so that nothing left in the folder escapes the
    // checks.
    QStringList Downloaded() const { return QDir(downloads).entryList(QDir::Files | QDir::Hidden | QDir::System); }

    QString RecordedArguments()
    {
        // The updater is a process of its own and may finish later than the click that started it.
        // The file is looked for every 20 ms, for up to 10 seconds.
        const QDeadlineTimer deadline(10000);
        while (!QFileInfo::exists(record) && !deadline.hasExpired())
            QThread::msleep(20);
        return QString::fromUtf8(TTempFolder::readFile(record));
    }

    QList<QByteArray> savedProxies;
    QByteArray savedTmpdir;
    // The members are built in this order, and later ones need earlier ones: the signer and the
    // certificate use the folder, and the server uses the certificate. Moving them would pass on
    // objects that are not built yet.
    TScriptedHost host;
    TScopedAppSettings settings;
    TTempFolder folder;
    TTempFolder tmp;
    TOpensslSigner maker{folder.path()};
    TTestCertificate certificate{folder.path()};
    TLoopbackHttpServer server{certificate.Certificate, certificate.Key};
    // A short script padded with 100,000 comment characters, 100,026 bytes in all.
    const QByteArray installer = QByteArray("#!/bin/sh\necho installing\n") + QByteArray(100000, '#');
    QString installerAddress;
    QString downloads = folder.filePath(QStringLiteral("downloads"));
    QString record = folder.filePath(QStringLiteral("arguments.txt"));
    TFolderChooser previousChooser;
    QString chooserCaption;
    int closeAllCalls = 0;
    int terminateCalls = 0;
};

// The first page shows its whole text, from its first line to its last, and
// its Options button, at the size the dialog opens with.
TEST_F(UpdateWizard, FirstPageShowsItsWholeText)
{
    TCheckUpdDlg dialog;
    SetUp(dialog);
    dialog.show();
    // Lets the layout settle, since the geometry read below is not final before that.
    QCoreApplication::processEvents();
    QLabel *label = dialog.WelcomeLabel;
    const QWidget *page = label->parentWidget();
    // heightForWidth tells how much height the wrapped text needs at the label's present width. A
    // smaller label would cut off lines.
    EXPECT_GE(label->height(), label->heightForWidth(label->width()));
    EXPECT_TRUE(page->rect().contains(label->geometry()));
    const auto *options = page->findChild<QPushButton *>(QStringLiteral("Button4"));
    ASSERT_NE(options, nullptr);
    EXPECT_TRUE(page->rect().contains(options->geometry()));
    EXPECT_GE(options->geometry().top(), label->geometry().bottom());
    QDir().mkpath(QStringLiteral(VEX_TEST_OUTPUT_DIR "/update"));
    dialog.grab().save(QStringLiteral(VEX_TEST_OUTPUT_DIR "/update/first-page.png"));
    dialog.done(QDialog::Rejected);
}

// Follows the whole path once without a mishap, and then starts a second download to see how a
// name already in use is handled.
TEST_F(UpdateWizard, ChecksDownloadsVerifiesAndHandsOver)
{
    TCheckUpdDlg dialog;
    SetUp(dialog);
    dialog.show();
    EXPECT_TRUE(dialog.WelcomeLabel->text().contains(QStringLiteral("most recent version of Vexlor.")));
    dialog.Wizard->Next();
    const QString results = dialog.ResultsMemo->toPlainText();
    // The "4.1 0" from the server appears as 4.10, and it counts as newer than the installed 4.02.
    EXPECT_TRUE(results.startsWith(QStringLiteral("Currently installed: Version 4.02\nLatest version: 4.10\n")));
    EXPECT_TRUE(results.contains(QStringLiteral("A new version of Vexlor is available.")));
    // Release notes as plain text.
    EXPECT_TRUE(results.contains(QStringLiteral("Fixed <b>things</b>.")));
    EXPECT_FALSE(dialog.UpToDate);
    dialog.Wizard->Next();
    dialog.DownloadButton->click();
    EXPECT_EQ(chooserCaption, QStringLiteral("Choose folder for saving download"));
    const QString downloaded = QDir(downloads).filePath(QStringLiteral("vexlor-setup.sh"));
    EXPECT_EQ(dialog.DownLocLabel->text(), downloaded);
    EXPECT_EQ(TTempFolder::readFile(downloaded), installer);
    // The saved installer cannot be started by a mere double click or by name, as it has no
    // execute permission.
    EXPECT_FALSE(QFileInfo(downloaded).isExecutable());
    EXPECT_TRUE(dialog.DownlCompleteLabel->isVisible());
    EXPECT_EQ(dialog.DownlCompleteLabel->text(), CheckUpdTexts::DownloadDone);
    EXPECT_FALSE(dialog.DownloadButton->isEnabled());
    // The file used while downloading is gone once the installer is in the chosen folder.
    EXPECT_TRUE(TempFiles().isEmpty());
    dialog.Wizard->Next();
    ASSERT_EQ(dialog.Wizard->ActivePageIndex(), int(TCheckUpdDlg::InstallPageIndex));
    dialog.InstallButton->click();

    // The script writes one argument per line, so this also shows that exactly two were passed, in
    // this order.
    EXPECT_EQ(RecordedArguments(), downloaded + QLatin1Char('\n') + MutexName + QLatin1Char('\n'));
    // A copy of the updater lies in the user's data folder, apart from the one beside the program.
    EXPECT_TRUE(QFileInfo(QDir(GetUserDataFolder(false)).filePath(QStringLiteral("RunUpdate"))).isExecutable());
    EXPECT_EQ(closeAllCalls, 1);
    EXPECT_EQ(terminateCalls, 1);
    EXPECT_TRUE(host.ui().messages().isEmpty()) << host.ui().messageTexts().join('\n').toStdString();
    // The check, the installer and the signature are all requested under the same agent name when
    // the user runs the wizard.
    for (const QByteArray &agent : server.UserAgents)
        EXPECT_EQ(agent, TUpdateTransfer::SoftwareUpdateAgent.toLatin1());

    // A second download of the same name gets a number.
    TCheckUpdDlg again;
    SetUp(again);
    Download(again);
    // The first installer is still in the folder, so the second must not overwrite it.
    EXPECT_EQ(again.DownloadPath, QDir(downloads).filePath(QStringLiteral("vexlor-setup(1).sh")));
}

// Serves a different combination of installer and signature in each case. However the download
// fails, the chosen folder and the temporary folder must be empty afterwards and the way to the
// install page closed.
TEST_F(UpdateWizard, UnverifiedDownloadsNeverReachTheChosenFolder)
{
    TOpensslSigner other(folder.path(), QStringLiteral("other"));
    // A genuine older release, signed by the maker for its own version.
    const QByteArray oldInstaller = QByteArray("#!/bin/sh\necho old\n") + QByteArray(5000, '#');
    const QString oldFile = folder.writeFile(QStringLiteral("old.sh"), oldInstaller);
    // The signature is genuine, but it was made for 4.05 while the server announces 4.10. A check
    // of the file alone would let this older release through.
    const QByteArray oldSignature = maker.Sign(oldFile, QStringLiteral("4.05"));
    const QByteArray setupPath = "/files/vexlor-setup.sh";
    const TLoopbackHttpServer::TRoute goodInstaller{200, installer, {}, -1, 0};
    const TLoopbackHttpServer::TRoute goodSignature{
        200, maker.Sign(folder.filePath(QStringLiteral("signed.sh")), QStringLiteral("4.10")), {}, -1, 0};
    const struct {
        const char *name;
        TLoopbackHttpServer::TRoute installer;
        TLoopbackHttpServer::TRoute signature;
        bool otherKey;
        // Tells a failed verification, which brings up a message, from a failed transfer, which is
        // shown on the page alone. The redirect loop is of the second kind, because no installer
        // ever arrives to be verified.
        bool toldNotVerified;
    } cases[] = {
        {"another key", goodInstaller, goodSignature, true, true},
        {"no signature", goodInstaller, {404, "", {}, -1, 0}, false, true},
        {"old release announced as new", {200, oldInstaller, {}, -1, 0}, {200, oldSignature, {}, -1, 0}, false, true},
        {"redirect loop", {302, "", {{"Location", server.Url(setupPath).toLatin1()}}, -1, 0}, goodSignature, false, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The messages are counted for each case, so those of the case before have to go first.
        host.ui().clearMessages();
        server.SetRoute(setupPath, c.installer);
        server.SetRoute(setupPath + ".sig", c.signature);
        TCheckUpdDlg dialog;
        SetUp(dialog);
        // The installer is signed as usual, but the dialog is given the public half of a different
        // key.
        if (c.otherKey)
            dialog.PublicKey = other.PublicKey();
        dialog.show();
        dialog.Wizard->Next();
        dialog.Wizard->Next();
        ASSERT_EQ(dialog.Wizard->ActivePageIndex(), int(TCheckUpdDlg::DownloadPageIndex));
        dialog.DownloadButton->click();
        // Nothing in the chosen folder nor left behind; no way on to the install page.
        EXPECT_TRUE(Downloaded().isEmpty()) << Downloaded().join(' ').toStdString();
        EXPECT_TRUE(TempFiles().isEmpty());
        // With Next disabled the user cannot reach the Install button.
        EXPECT_FALSE(dialog.DownloadPage->EnabledButtons & wbNext);
        EXPECT_EQ(dialog.DownlCompleteLabel->text(), CheckUpdTexts::DownloadProblem);
        EXPECT_TRUE(dialog.URLLabel2->isVisibleTo(&dialog));
        if (c.toldNotVerified) {
            ASSERT_EQ(host.ui().messages().size(), 1);
            EXPECT_TRUE(host.ui().messages()[0].text.startsWith(QStringLiteral("The downloaded update could not be verified")));
        } else {
            EXPECT_TRUE(host.ui().messages().isEmpty());
        }
    }
}

TEST_F(UpdateWizard, TheSavedNameIsTheProgramsOwn)
{
    // The server names the installer ".profile": it must not land as a hidden
    // file that the shell reads.
    const QString hidden = folder.writeFile(QStringLiteral(".profile"), installer);
    server.SetBody("/files/.profile", installer);
    server.SetBody("/files/.profile.sig", maker.Sign(hidden, QStringLiteral("4.10")));
    // Replaces the fixture's announcement with one whose download address ends in the hidden name.
    server.SetBody("/update.txt", "NewVer:4.10\nunused\nDownload:" + server.Url("/files/.profile").toLatin1() + "\n");
    TCheckUpdDlg dialog;
    SetUp(dialog);
    Download(dialog);
    // The leading dot is dropped, so .profile is saved as profile.
    EXPECT_EQ(dialog.DownloadPath, QDir(downloads).filePath(QStringLiteral("profile")));
    // The listing includes hidden files, so this also shows that no copy kept the dotted name.
    EXPECT_EQ(Downloaded(), QStringList{QStringLiteral("profile")});
    EXPECT_EQ(TTempFolder::readFile(dialog.DownloadPath), installer);
}

// Lets the download succeed and then breaks something before Install is pressed: either the saved
// file or the place of the updater. Both must stop before a window is closed.
TEST_F(UpdateWizard, AnInstallerThatFailsItsCheckStartsNothing)
{
    // The number selects what is broken: 0 alters the saved installer, 3 points the dialog to a
    // folder without an updater.
    const struct { const char *name; int change; } cases[] = {
        {"a changed byte", 0}, {"no updater", 3},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        host.ui().clearMessages();
        // Counters and record are shared by the cases, so they are cleared to keep one case from
        // deciding the next.
        closeAllCalls = terminateCalls = 0;
        QFile::remove(record);
        TCheckUpdDlg dialog;
        SetUp(dialog);
        // The updater lies in the bin folder below this one, so none is found here.
        if (c.change == 3)
            dialog.ProgramFolder = folder.path();
        Download(dialog);
        if (c.change == 0) {
            QByteArray bytes = TTempFolder::readFile(dialog.DownloadPath);
            // Byte 5 is the n of /bin/sh. The length stays the same, so a check of the size would
            // not notice the change.
            bytes[5] = 'X';
            // Opening for writing empties the file first. It is closed at the end of this block,
            // so the altered bytes are on disk before Install reads them.
            QFile file(dialog.DownloadPath);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(bytes);
        }
        dialog.InstallButton->click();
        ASSERT_EQ(host.ui().messages().size(), 1);
        // The installer passed its check and lies in the chosen folder: the
        // message says where, so that it can be run by hand.
        if (c.change == 3)
            EXPECT_EQ(host.ui().messages()[0].text,
                      QStringLiteral("A problem has occured trying to automatically run the installation. Please "
                                     "exit Vexlor and run the installation manually.\n\nThe verified installer "
                                     "was saved as:\n%1").arg(QDir::toNativeSeparators(dialog.DownloadPath)));
        else
            EXPECT_TRUE(host.ui().messages()[0].text.startsWith(QStringLiteral("The downloaded update could not be verified")));
        // The checks come before the windows are closed, so a refused installation leaves the
        // user's work as it was.
        EXPECT_EQ(closeAllCalls, 0);
        EXPECT_EQ(terminateCalls, 0);
        // Gives an updater started by mistake a moment to write its record; without the wait its
        // absence would mean little.
        QThread::msleep(100);
        EXPECT_FALSE(QFileInfo::exists(record));
        // The page is finished: no Next, Finish instead of Cancel.
        EXPECT_TRUE(dialog.InstallPage->VisibleButtons & wbFinish);
        EXPECT_FALSE(dialog.InstallPage->VisibleButtons & wbCancel);
    }
}

// Presses Install twice on the same page. The refusal while busy must leave the button usable,
// because the second press relies on it.
TEST_F(UpdateWizard, InstallIsRefusedWhileBusyAndKeptWhenTheUserKeepsAWindow)
{
    TCheckUpdDlg dialog;
    SetUp(dialog);
    Download(dialog);
    host.status().SetBusy(true);
    dialog.InstallButton->click();
    host.status().SetBusy(false);
    EXPECT_EQ(host.ui().messageTexts(), QStringList{CheckUpdTexts::InstallBusy});
    // The busy state is tested before anything is closed.
    EXPECT_EQ(closeAllCalls, 0);

    // Cancel on the desktop's save question: nothing starts, the program runs on.
    dialog.CloseAllWindows = [this] { ++closeAllCalls; throw SilentAbort(); };
    dialog.InstallButton->click();
    // One call in all, so the refused press did not get this far.
    EXPECT_EQ(closeAllCalls, 1);
    EXPECT_EQ(terminateCalls, 0);
    QThread::msleep(100);
    EXPECT_FALSE(QFileInfo::exists(record));
}

// Feeds the check bad answers. Three of them fail the check itself and end on the page with the
// link; the fourth passes it and fails at the download.
TEST_F(UpdateWizard, FailedChecksShowTheLinkAndFinish)
{
    const struct { const char *name; TLoopbackHttpServer::TRoute route; } cases[] = {
        {"404", {404, "no", {}, -1, 0}},
        {"malformed", {200, "newver: 4.1\nx\nDownload:a\n", {}, -1, 0}},
        {"oversize", {200, QByteArray(TUpdateTransfer::InfoSizeLimit + 10, 'x'), {}, -1, 0}},
        {"unsafe name", {200, "NewVer:4.1\nx\nDownload:https://127.0.0.1/files/..\n", {}, -1, 0}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        server.SetRoute("/update.txt", c.route);
        TCheckUpdDlg dialog;
        SetUp(dialog);
        // The wizard opens on the check page and runs the check as it is shown, so no Next is
        // needed.
        dialog.SetStartOnCheckPage(true);
        dialog.show();
        ASSERT_EQ(dialog.Wizard->ActivePageIndex(), int(TCheckUpdDlg::CheckPageIndex));
        // The address ends in "..", which would name a folder and not a file.
        if (QByteArray(c.name) == "unsafe name") {
            // The check passes; the download refuses the name.
            dialog.Wizard->Next();
            dialog.DownloadButton->click();
            EXPECT_EQ(host.ui().messages().size(), 1);
            host.ui().clearMessages();
            // The lines below describe a failed check and do not apply to this case.
            continue;
        }
        EXPECT_TRUE(dialog.ResultsMemo->toPlainText().contains(CheckUpdTexts::CheckProblem));
        EXPECT_TRUE(dialog.URLLabel->isVisibleTo(&dialog));
        // This address was put into the settings by the fixture, so the link does not depend on
        // what the server sent.
        EXPECT_EQ(dialog.URLLabel->text(), QStringLiteral("https://example.org/download"));
        EXPECT_TRUE(dialog.CheckPage->VisibleButtons & wbFinish);
    }
}

TEST_F(UpdateWizard, CancelMidDownloadDeletesThePartialFile)
{
    // Two million bytes, so that the transfer is still running when the timer fires.
    server.SetRoute("/files/vexlor-setup.sh", {200, QByteArray(2000000, 'i'), {}, -1, 8192});
    TCheckUpdDlg dialog;
    SetUp(dialog);
    dialog.show();
    dialog.Wizard->Next();
    dialog.Wizard->Next();
    // The answer has to be queued in advance, because the question comes up while the click below
    // is still being handled.
    host.ui().queueAnswer(mrYes); // "Cancel current operation?"
    // The click does not return until the download ends, so Cancel has to come from a timer that
    // the event loop serves in the meantime.
    QTimer::singleShot(100, &dialog, [&dialog] { dialog.Wizard->Cancel(); });
    dialog.DownloadButton->click();
    EXPECT_TRUE(dialog.Aborted);
    EXPECT_EQ(host.ui().messageTexts(), QStringList{QStringLiteral("Cancel current operation?")});
    EXPECT_TRUE(Downloaded().isEmpty());
    EXPECT_TRUE(TempFiles().isEmpty());
    // After a confirmed cancel the wizard closes itself.
    EXPECT_FALSE(dialog.isVisible());
}

TEST_F(UpdateWizard, FrequencyDialogsListTheFiveNamesWithMonthlyChosen)
{
    TCheckUpdateOptsDialog opts;
    TAskCheckUpdateDialog ask;
    // The stored frequency is the index into this list, so both dialogs must offer the same names
    // in the same order. Index 1 is Monthly.
    for (TRadioGroup *group : {opts.CheckFreq, ask.CheckFreq}) {
        ASSERT_EQ(group->Count(), 5);
        QStringList names;
        for (int i = 0; i < group->Count(); ++i)
            names << group->Button(i)->text();
        EXPECT_EQ(names, (QStringList{"Weekly", "Monthly", "Quarterly", "Yearly", "Never"}));
        EXPECT_EQ(group->ItemIndex(), 1);
    }
    // The name is set before the dialog is shown, and the title is built from it.
    opts.AppName = QStringLiteral("Vexlor");
    opts.show();
    EXPECT_EQ(opts.windowTitle(), QStringLiteral("Vexlor - Update check frequency"));
    opts.done(QDialog::Rejected);
}

// Calls the startup check three times with different stored dates: on the first start, when a
// newer version is out, and when the program is up to date.
TEST_F(UpdateWizard, StartupCheckWaitsForItsScheduleAndAsksOnlyForNews)
{
    // First start: the date only, no request.
    CheckForUpdatesAtStart(UpdateKeys::Section, QStringLiteral("Vexlor"), QStringLiteral("4.02"), server.Url("/update.txt"));
    EXPECT_TRUE(server.Requests.isEmpty());
    EXPECT_EQ(settings.store().ReadString(UpdateKeys::Section, UpdateKeys::LastUpdateCheck, QString()),
              QDate::currentDate().toString(Qt::ISODate));

    // A later due check: silent fetch with the version-check agent; No, then
    // Yes to turning the checks off.
    settings.store().WriteBool(UpdateKeys::Section, UpdateKeys::FirstUpdateCheck, false);
    // With no frequency stored, the monthly default applies, and 31 days are enough to make the
    // check due.
    WriteCheckDate(settings.store(), UpdateKeys::Section, QDate::currentDate().addDays(-31));
    // Answers are used in the order they are queued: No to the new version, then Yes to turning
    // the checks off.
    host.ui().queueAnswer(mrNo);
    host.ui().queueAnswer(mrYes);
    CheckForUpdatesAtStart(UpdateKeys::Section, QStringLiteral("Vexlor"), QStringLiteral("4.02"), server.Url("/update.txt"));
    ASSERT_EQ(server.UserAgents.size(), 1);
    EXPECT_EQ(server.UserAgents[0], TUpdateTransfer::VersionCheckAgent.toLatin1());
    EXPECT_EQ(host.ui().messageTexts(),
              (QStringList{StartupCheckTexts::NewerAvailable.arg(QStringLiteral("Vexlor")), StartupCheckTexts::TurnOff}));
    // 4 is the index of Never, counted from Weekly at 0.
    EXPECT_EQ(settings.store().ReadInteger(UpdateKeys::Section, UpdateKeys::UpdateCheckFreq, 1), 4);

    // Up to date: nothing is said.
    host.ui().clearMessages();
    // 0 is Weekly, so a check eight days ago is due again. This also undoes the Never stored
    // above.
    settings.store().WriteInteger(UpdateKeys::Section, UpdateKeys::UpdateCheckFreq, 0);
    WriteCheckDate(settings.store(), UpdateKeys::Section, QDate::currentDate().addDays(-8));
    CheckForUpdatesAtStart(UpdateKeys::Section, QStringLiteral("Vexlor"), QStringLiteral("4.10"), server.Url("/update.txt"));
    EXPECT_TRUE(host.ui().messages().isEmpty());
    // The second request shows that the check did run and stayed silent, not that it was skipped.
    EXPECT_EQ(server.Requests.size(), 2);
}

// The frame puts its check off to the event loop. The stored date serves as the sign of whether it
// has run.
TEST_F(UpdateWizard, TheFramesStartupCheckRunsAfterItReturns)
{
    settings.store().WriteString(UpdateKeys::Section, UpdateKeys::UpdateInfoAddress, server.Url("/update.txt"));
    TVexFrame frame;
    frame.FormShowOnFirstShow = false;
    frame.StartupUpdateCheck();
    // Nothing has happened yet: the frame's show goes on first.
    EXPECT_FALSE(settings.store().ValueExists(UpdateKeys::Section, UpdateKeys::LastUpdateCheck));
    // Runs the waiting check.
    QCoreApplication::processEvents();
    EXPECT_TRUE(settings.store().ValueExists(UpdateKeys::Section, UpdateKeys::LastUpdateCheck));
    // For a new user the first check stores the date and asks the server nothing.
    EXPECT_TRUE(server.Requests.isEmpty());
}

} // namespace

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

const QString MutexName = QStringLiteral("Vexlor is running");

class UpdateWizard : public ::testing::Test
{
protected:
    UpdateWizard()
    {
        // The wizard applies the environment's proxy; the loopback server is reached directly.
        for (const char *name : {"http_proxy", "https_proxy", "HTTP_PROXY", "HTTPS_PROXY"}) {
            savedProxies << qgetenv(name);
            qunsetenv(name);
        }
        const QByteArray setupPath = "/files/vexlor-setup.sh";
        installerAddress = server.Url(setupPath);
        server.SetBody("/update.txt", "NewVer: 4.1 0\r\nunused\r\nDownload:" + installerAddress.toLatin1()
                                          + "\r\nFixed <b>things</b>.\r\n");
        server.SetBody(setupPath, installer);
        const QString signed_ = folder.writeFile(QStringLiteral("signed.sh"), installer);
        server.SetBody(setupPath + ".sig", maker.Sign(signed_));
        settings.store().WriteString(UpdateKeys::Section, UpdateKeys::UpdatePublicKey, maker.PublicKey());
        settings.store().WriteString(UpdateKeys::Section, UpdateKeys::DownloadPageAddress,
                                     QStringLiteral("https://example.org/download"));

        // The updater beside the program: records its arguments, one a line.
        QDir().mkpath(folder.filePath(QStringLiteral("bin")));
        QDir().mkpath(downloads);
        const QString stub = folder.writeFile(QStringLiteral("bin/RunUpdate"),
            "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" + record.toUtf8() + ".tmp'\nmv '" + record.toUtf8() + ".tmp' '"
                + record.toUtf8() + "'\n");
        QFile::setPermissions(stub, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        previousChooser = TFolderDialog::SetFolderChooser([this](const QString &caption, const QString &, QString &chosen) {
            chooserCaption = caption;
            chosen = downloads;
            return true;
        });
    }
    ~UpdateWizard() override
    {
        TFolderDialog::SetFolderChooser(previousChooser);
        int i = 0;
        for (const char *name : {"http_proxy", "https_proxy", "HTTP_PROXY", "HTTPS_PROXY"}) {
            if (!savedProxies.value(i).isEmpty())
                qputenv(name, savedProxies.value(i));
            ++i;
        }
    }

    void SetUp(TCheckUpdDlg &dialog)
    {
        dialog.AppName = QStringLiteral("Vexlor");
        dialog.CurrentVersion = QStringLiteral("4.02");
        dialog.VersionAddress = server.Url("/update.txt");
        dialog.SettingsSection = UpdateKeys::Section;
        dialog.ProgramFolder = folder.filePath(QStringLiteral("bin"));
        dialog.CloseAllWindows = [this] { ++closeAllCalls; };
        dialog.Terminate = [this] { ++terminateCalls; };
    }

    // Through the check and the download to the install page.
    void Download(TCheckUpdDlg &dialog)
    {
        dialog.show();
        dialog.Wizard->Next();
        ASSERT_EQ(dialog.Wizard->ActivePageIndex(), int(TCheckUpdDlg::CheckPageIndex));
        dialog.Wizard->Next();
        ASSERT_EQ(dialog.Wizard->ActivePageIndex(), int(TCheckUpdDlg::DownloadPageIndex));
        dialog.DownloadButton->click();
        dialog.Wizard->Next();
        ASSERT_EQ(dialog.Wizard->ActivePageIndex(), int(TCheckUpdDlg::InstallPageIndex));
    }

    QString RecordedArguments()
    {
        const QDeadlineTimer deadline(10000);
        while (!QFileInfo::exists(record) && !deadline.hasExpired())
            QThread::msleep(20);
        return QString::fromUtf8(TTempFolder::readFile(record));
    }

    QList<QByteArray> savedProxies;
    TScriptedHost host;
    TScopedAppSettings settings;
    TTempFolder folder;
    TOpensslSigner maker{folder.path()};
    TLoopbackHttpServer server;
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
    QCoreApplication::processEvents();
    QLabel *label = dialog.WelcomeLabel;
    const QWidget *page = label->parentWidget();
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

TEST_F(UpdateWizard, ChecksDownloadsVerifiesAndHandsOver)
{
    TCheckUpdDlg dialog;
    SetUp(dialog);
    dialog.show();
    EXPECT_TRUE(dialog.WelcomeLabel->text().contains(QStringLiteral("most recent version of Vexlor.")));
    dialog.Wizard->Next();
    const QString results = dialog.ResultsMemo->toPlainText();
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
    EXPECT_FALSE(QFileInfo(downloaded).isExecutable());
    EXPECT_TRUE(dialog.DownlCompleteLabel->isVisible());
    EXPECT_FALSE(dialog.DownloadButton->isEnabled());
    dialog.Wizard->Next();
    ASSERT_EQ(dialog.Wizard->ActivePageIndex(), int(TCheckUpdDlg::InstallPageIndex));
    dialog.InstallButton->click();

    EXPECT_EQ(RecordedArguments(), downloaded + QLatin1Char('\n') + MutexName + QLatin1Char('\n'));
    EXPECT_TRUE(QFileInfo(QDir(GetUserDataFolder(false)).filePath(QStringLiteral("RunUpdate"))).isExecutable());
    EXPECT_EQ(closeAllCalls, 1);
    EXPECT_EQ(terminateCalls, 1);
    EXPECT_TRUE(host.ui().messages().isEmpty()) << host.ui().messageTexts().join('\n').toStdString();
    for (const QByteArray &agent : server.UserAgents)
        EXPECT_EQ(agent, TUpdateTransfer::SoftwareUpdateAgent.toLatin1());

    // A second download of the same name gets a number.
    TCheckUpdDlg again;
    SetUp(again);
    Download(again);
    EXPECT_EQ(again.DownloadPath, QDir(downloads).filePath(QStringLiteral("vexlor-setup(1).sh")));
}

TEST_F(UpdateWizard, AnInstallerThatFailsItsCheckStartsNothing)
{
    TOpensslSigner other(folder.path(), QStringLiteral("other"));
    const struct { const char *name; int change; } cases[] = {
        // The missing signature last: its route stays changed.
        {"a changed byte", 0}, {"another key", 2}, {"no updater", 3}, {"no signature", 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        host.ui().clearMessages();
        closeAllCalls = terminateCalls = 0;
        QFile::remove(record);
        if (c.change == 1)
            server.SetRoute("/files/vexlor-setup.sh.sig", {404, "", {}, -1, 0});
        TCheckUpdDlg dialog;
        SetUp(dialog);
        if (c.change == 2)
            dialog.PublicKey = other.PublicKey();
        if (c.change == 3)
            dialog.ProgramFolder = folder.path();
        Download(dialog);
        if (c.change == 0) {
            QByteArray bytes = TTempFolder::readFile(dialog.DownloadPath);
            bytes[5] = 'X';
            QFile file(dialog.DownloadPath);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(bytes);
        }
        dialog.InstallButton->click();
        ASSERT_EQ(host.ui().messages().size(), 1);
        if (c.change == 3)
            EXPECT_EQ(host.ui().messages()[0].text,
                      QStringLiteral("A problem has occured trying to automatically run the installation. Please "
                                     "exit Vexlor and run the installation manually."));
        else
            EXPECT_TRUE(host.ui().messages()[0].text.startsWith(QStringLiteral("The downloaded update could not be verified")));
        EXPECT_EQ(closeAllCalls, 0);
        EXPECT_EQ(terminateCalls, 0);
        QThread::msleep(100);
        EXPECT_FALSE(QFileInfo::exists(record));
        // The page is finished: no Next, Finish instead of Cancel.
        EXPECT_TRUE(dialog.InstallPage->VisibleButtons & wbFinish);
        EXPECT_FALSE(dialog.InstallPage->VisibleButtons & wbCancel);
    }
}

TEST_F(UpdateWizard, InstallIsRefusedWhileBusyAndKeptWhenTheUserKeepsAWindow)
{
    TCheckUpdDlg dialog;
    SetUp(dialog);
    Download(dialog);
    host.status().SetBusy(true);
    dialog.InstallButton->click();
    host.status().SetBusy(false);
    EXPECT_EQ(host.ui().messageTexts(), QStringList{CheckUpdTexts::InstallBusy});
    EXPECT_EQ(closeAllCalls, 0);

    // Cancel on the desktop's save question: nothing starts, the program runs on.
    dialog.CloseAllWindows = [this] { ++closeAllCalls; throw SilentAbort(); };
    dialog.InstallButton->click();
    EXPECT_EQ(closeAllCalls, 1);
    EXPECT_EQ(terminateCalls, 0);
    QThread::msleep(100);
    EXPECT_FALSE(QFileInfo::exists(record));
}

TEST_F(UpdateWizard, FailedChecksShowTheLinkAndFinish)
{
    const struct { const char *name; TLoopbackHttpServer::TRoute route; } cases[] = {
        {"404", {404, "no", {}, -1, 0}},
        {"malformed", {200, "newver: 4.1\nx\nDownload:a\n", {}, -1, 0}},
        {"oversize", {200, QByteArray(TUpdateTransfer::InfoSizeLimit + 10, 'x'), {}, -1, 0}},
        {"unsafe name", {200, "NewVer:4.1\nx\nDownload:http://127.0.0.1/files/..\n", {}, -1, 0}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        server.SetRoute("/update.txt", c.route);
        TCheckUpdDlg dialog;
        SetUp(dialog);
        dialog.SetStartOnCheckPage(true);
        dialog.show();
        ASSERT_EQ(dialog.Wizard->ActivePageIndex(), int(TCheckUpdDlg::CheckPageIndex));
        if (QByteArray(c.name) == "unsafe name") {
            // The check passes; the download refuses the name.
            dialog.Wizard->Next();
            dialog.DownloadButton->click();
            EXPECT_EQ(host.ui().messages().size(), 1);
            host.ui().clearMessages();
            continue;
        }
        EXPECT_TRUE(dialog.ResultsMemo->toPlainText().contains(CheckUpdTexts::CheckProblem));
        EXPECT_TRUE(dialog.URLLabel->isVisibleTo(&dialog));
        EXPECT_EQ(dialog.URLLabel->text(), QStringLiteral("https://example.org/download"));
        EXPECT_TRUE(dialog.CheckPage->VisibleButtons & wbFinish);
    }
}

TEST_F(UpdateWizard, CancelMidDownloadDeletesThePartialFile)
{
    server.SetRoute("/files/vexlor-setup.sh", {200, QByteArray(2000000, 'i'), {}, -1, 8192});
    TCheckUpdDlg dialog;
    SetUp(dialog);
    dialog.show();
    dialog.Wizard->Next();
    dialog.Wizard->Next();
    host.ui().queueAnswer(mrYes); // "Cancel current operation?"
    QTimer::singleShot(100, &dialog, [&dialog] { dialog.Wizard->Cancel(); });
    dialog.DownloadButton->click();
    EXPECT_TRUE(dialog.Aborted);
    EXPECT_EQ(host.ui().messageTexts(), QStringList{QStringLiteral("Cancel current operation?")});
    EXPECT_TRUE(QDir(downloads).entryList(QDir::Files).isEmpty());
    EXPECT_FALSE(dialog.isVisible());
}

TEST_F(UpdateWizard, FrequencyDialogsListTheFiveNamesWithMonthlyChosen)
{
    TCheckUpdateOptsDialog opts;
    TAskCheckUpdateDialog ask;
    for (TRadioGroup *group : {opts.CheckFreq, ask.CheckFreq}) {
        ASSERT_EQ(group->Count(), 5);
        QStringList names;
        for (int i = 0; i < group->Count(); ++i)
            names << group->Button(i)->text();
        EXPECT_EQ(names, (QStringList{"Weekly", "Monthly", "Quarterly", "Yearly", "Never"}));
        EXPECT_EQ(group->ItemIndex(), 1);
    }
    opts.AppName = QStringLiteral("Vexlor");
    opts.show();
    EXPECT_EQ(opts.windowTitle(), QStringLiteral("Vexlor - Update check frequency"));
    opts.done(QDialog::Rejected);
}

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
    WriteCheckDate(settings.store(), UpdateKeys::Section, QDate::currentDate().addDays(-31));
    host.ui().queueAnswer(mrNo);
    host.ui().queueAnswer(mrYes);
    CheckForUpdatesAtStart(UpdateKeys::Section, QStringLiteral("Vexlor"), QStringLiteral("4.02"), server.Url("/update.txt"));
    ASSERT_EQ(server.UserAgents.size(), 1);
    EXPECT_EQ(server.UserAgents[0], TUpdateTransfer::VersionCheckAgent.toLatin1());
    EXPECT_EQ(host.ui().messageTexts(),
              (QStringList{StartupCheckTexts::NewerAvailable.arg(QStringLiteral("Vexlor")), StartupCheckTexts::TurnOff}));
    EXPECT_EQ(settings.store().ReadInteger(UpdateKeys::Section, UpdateKeys::UpdateCheckFreq, 1), 4);

    // Up to date: nothing is said.
    host.ui().clearMessages();
    settings.store().WriteInteger(UpdateKeys::Section, UpdateKeys::UpdateCheckFreq, 0);
    WriteCheckDate(settings.store(), UpdateKeys::Section, QDate::currentDate().addDays(-8));
    CheckForUpdatesAtStart(UpdateKeys::Section, QStringLiteral("Vexlor"), QStringLiteral("4.10"), server.Url("/update.txt"));
    EXPECT_TRUE(host.ui().messages().isEmpty());
    EXPECT_EQ(server.Requests.size(), 2);
}

TEST_F(UpdateWizard, TheFramesStartupCheckRunsAfterItReturns)
{
    settings.store().WriteString(UpdateKeys::Section, UpdateKeys::UpdateInfoAddress, server.Url("/update.txt"));
    TVexFrame frame;
    frame.FormShowOnFirstShow = false;
    frame.StartupUpdateCheck();
    // Nothing has happened yet: the frame's show goes on first.
    EXPECT_FALSE(settings.store().ValueExists(UpdateKeys::Section, UpdateKeys::LastUpdateCheck));
    QCoreApplication::processEvents();
    EXPECT_TRUE(settings.store().ValueExists(UpdateKeys::Section, UpdateKeys::LastUpdateCheck));
    EXPECT_TRUE(server.Requests.isEmpty());
}

} // namespace

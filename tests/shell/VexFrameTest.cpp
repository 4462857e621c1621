#include "frame/VexFrame.h"

#include "ScopedAppSettings.h"
#include "ScriptedUserInterface.h"
#include "TempFolder.h"
#include "desktop/Desktop.h"
#include "interaction/BusyState.h"
#include "interaction/HelpService.h"
#include "base/VexExceptions.h"
#include "interaction/StatusCtrls.h"
#include "prefs/GlobalPrefs.h"
#include "results/ResultsWin.h"
#include "settings/AppSettings.h"
#include "statusinfo/DesktopInterface.h"
#include "values/FormatSettings.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QProgressBar>
#include <QStandardPaths>
#include <QTimer>
#include <QUrl>
#include <QThread>
#include <QToolBar>

#include <gtest/gtest.h>

namespace {

void settle()
{
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

TEST(TestHost, RunsOffscreenWithAPrivateHome)
{
    EXPECT_EQ(QApplication::platformName(), QStringLiteral("offscreen"));
    const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    EXPECT_FALSE(config.startsWith(QStringLiteral("/root/.config")));
    EXPECT_FALSE(config.isEmpty());
}

TEST(VexFrame, ComesUpWithItsToolbarsStatusPanelsAndDesktop)
{
    TScriptedHost host;
    TScopedAppSettings settings;
    {
        TVexFrame frame;
        EXPECT_EQ(frame.windowTitle(), QStringLiteral("Vexlor 4"));
        EXPECT_EQ(frame.centralWidget(), frame.mdiArea());
        EXPECT_EQ(frame.findChildren<QToolBar *>().size(), 8);
        EXPECT_EQ(frame.StatusPanels().progress->width(), 200);
        // The desktop object stays installed with no desktop file open.
        ASSERT_EQ(CurrentDesktop(), frame.desktop());
        EXPECT_FALSE(CurrentDesktop()->HasDesktopFile());
        EXPECT_EQ(Desktop, frame.desktop());
        EXPECT_EQ(frame.desktop()->BaseCaption, QStringLiteral("Vexlor 4"));
    }
    EXPECT_EQ(CurrentDesktop(), nullptr);
    EXPECT_EQ(Desktop, nullptr);
}

// The default layout is saved once, with Options, Help and Window hidden.
TEST(VexFrame, DefaultToolbarLayoutIsSavedOnce)
{
    TScriptedHost host;
    TScopedAppSettings settings;
    QString first;
    {
        TVexFrame frame;
        EXPECT_EQ(settings.store().ReadInteger(FrameKeys::ToolbarSection, FrameKeys::ToolbarSaved, 0), 1);
        first = settings.store().ReadString(FrameKeys::DefaultToolbarSection, FrameKeys::ToolbarLayout, QString());
        EXPECT_FALSE(first.isEmpty());
        EXPECT_FALSE(frame.OptToolBar->isVisibleTo(&frame));
        EXPECT_TRUE(frame.FileToolBar->isVisibleTo(&frame));
    }
    settings.store().WriteString(FrameKeys::DefaultToolbarSection, FrameKeys::ToolbarLayout, QStringLiteral("kept"));
    TVexFrame again;
    EXPECT_EQ(settings.store().ReadString(FrameKeys::DefaultToolbarSection, FrameKeys::ToolbarLayout, QString()),
              QStringLiteral("kept"));
    EXPECT_TRUE(again.OptToolBar->isVisibleTo(&again));
}

// Without a desktop file the results window warns that its results are not
// saved anywhere, though the desktop object is installed.
TEST(VexFrame, ResultsCloseQuestionKnowsNoDesktopFileIsOpen)
{
    TScriptedHost host;
    TScopedAppSettings settings;
    TVexFrame frame;
    frame.FormShowOnFirstShow = false;
    frame.show();
    QPointer<TResultsWin> results = TDRVForm::Create<TResultsWin>(nullptr, 0, 1, QStringLiteral("Wind"));
    frame.AddDocumentWindow(results);
    results->AddPage(1, -1, QStringLiteral("Wind"));
    ASSERT_TRUE(results->GetModified());
    host.ui().queueAnswer(mrNo);
    results->close();
    settle();
    ASSERT_EQ(host.ui().messages().size(), 1) << host.ui().messageTexts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(host.ui().messages()[0].text, ResultsWinTexts::CloseUnsaved);
    ASSERT_FALSE(results.isNull());
    TDRVForm::Destroy(results);
}

// A first argument that is a switch opens nothing and keeps the last desktop
// closed; a last desktop that is gone still names the desktop.
TEST(VexFrame, FirstShowFollowsTheStartPlan)
{
    TScriptedHost host;
    TScopedAppSettings settings;
    TTempFolder folder;
    // No help where this test looks, whatever the build tree holds beside
    // the test program (a tree that holds it would open a browser).
    const QString helpFolder = HelpService().HelpFolder();
    HelpService().SetHelpFolder(folder.filePath(QStringLiteral("no-help")));
    TGlobalPrefs *prefs = GlobalPrefs() ? nullptr : CreateGlobalPrefs();
    GlobalPrefs()->SetAutoRestore(true);
    const QString gone = folder.filePath(QStringLiteral("gone.vdk"));
    settings.store().WriteString(SettingsNames::ProductSection, DesktopKeys::LastDesk, gone);
    {
        TVexFrame frame;
        frame.UserDocsFolder = folder.filePath(QStringLiteral("docs"));
        frame.Arguments = {QStringLiteral("-x")};
        frame.FormShow();
        EXPECT_TRUE(frame.desktop()->FileName.isEmpty());
    }
    {
        TVexFrame frame;
        frame.UserDocsFolder = folder.filePath(QStringLiteral("docs"));
        frame.FormShow();
        EXPECT_EQ(frame.desktop()->FileName, gone);
        EXPECT_TRUE(frame.mdiArea()->subWindowList().isEmpty());
        EXPECT_FALSE(settings.store().ReadBool(SettingsNames::ProductSection, FrameKeys::FirstRun, true));
    }
    // The first start opens the help (not installed here) once; nothing else
    // speaks but the separator check.
    const QStringList texts = host.ui().messageTexts();
    EXPECT_EQ(texts.count(QStringLiteral("Help is not installed.")), 1) << texts.join(QLatin1Char('|')).toStdString();
    for (const QString &text : texts)
        EXPECT_TRUE(text == QStringLiteral("Help is not installed.") || text == FrameTexts::SeparatorWarning)
            << text.toStdString();
    HelpService().SetHelpFolder(helpFolder);
    if (prefs)
        FreeGlobalPrefs();
}

// Yes to "Cancel current operation?" requests the abort; the frame closes
// only once the operation has met the request and its busy state has ended,
// never from inside it.
TEST(VexFrame, CloseWhileBusyWaitsForTheOperationToEnd)
{
    TScriptedHost host;
    TScopedAppSettings settings;
    TVexFrame frame;
    frame.FormShowOnFirstShow = false;
    frame.show();
    settle();
    bool aborted = false;
    bool visibleWhileRunning = true;
    // The operation: busy at level 1, meets the abort request at its next
    // idle step (the close arrives from its own event processing).
    StatusCtrls->SetBusy(true);
    host.ui().queueAnswer(mrYes);
    QTimer::singleShot(0, &frame, [&frame] { frame.close(); });
    try {
        for (int step = 0; step < 20; ++step) {
            StatusCtrls->Idle();
            visibleWhileRunning = visibleWhileRunning && frame.isVisible();
            QThread::msleep(10);
        }
    } catch (const SilentAbort &) {
        aborted = true;
    }
    StatusCtrls->SetBusy(false);
    EXPECT_TRUE(aborted);
    EXPECT_TRUE(visibleWhileRunning);
    ASSERT_EQ(host.ui().messages().size(), 1);
    for (int i = 0; i < 50 && frame.isVisible(); ++i) {
        QThread::msleep(10);
        settle();
    }
    EXPECT_FALSE(frame.isVisible());

    // No keeps the frame.
    TVexFrame other;
    other.FormShowOnFirstShow = false;
    other.show();
    StatusCtrls->SetBusy(true);
    host.ui().queueAnswer(mrNo);
    other.close();
    settle();
    EXPECT_TRUE(other.isVisible());
    StatusCtrls->SetBusy(false);
}

// A click on the status bar's abort panel while busy asks "Cancel current
// operation?" as Esc does, and Yes requests the abort; idle, a click asks
// nothing.
TEST(VexFrame, AbortPanelClickAsksAndAborts)
{
    TScriptedHost host;
    TScopedAppSettings settings;
    TVexFrame frame;
    frame.FormShowOnFirstShow = false;
    frame.show();
    settle();
    auto *panel = frame.findChild<QAbstractButton *>(QStringLiteral("AbortPanel"));
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(frame.StatusPanels().abortPanel, panel);
    // The Qt user interface enables the panel while busy; the scripted one
    // leaves the widgets alone.
    panel->setEnabled(true);
    panel->click();
    EXPECT_TRUE(host.ui().messages().isEmpty());

    StatusCtrls->SetBusy(true);
    host.ui().queueAnswer(mrYes);
    panel->click();
    ASSERT_EQ(host.ui().messages().size(), 1);
    EXPECT_EQ(host.ui().messages()[0].text, QStringLiteral("Cancel current operation?"));
    EXPECT_TRUE(StatusCtrls->AbortRequested());
    EXPECT_THROW(StatusCtrls->CheckAbort(), SilentAbort);
    StatusCtrls->Finish();
}

// A new user's first start opens the getting-started page of the installed
// help and copies the installed samples into the documents folder.
TEST(VexFrame, FirstStartGreetsWithGettingStartedAndCopiesTheSamples)
{
    TScriptedHost host;
    TScopedAppSettings settings;
    TTempFolder folder;
    TGlobalPrefs *prefs = GlobalPrefs() ? nullptr : CreateGlobalPrefs();
    const QString helpFolder = HelpService().HelpFolder();
    HelpService().SetHelpFolder(QStringLiteral(VEX_SOURCE_DIR "/share/vexlor/help"));
    QStringList opened;
    HelpService().SetOpener([&](const QUrl &Url) {
        opened << Url.fileName();
        return true;
    });
    {
        TVexFrame frame;
        frame.UserDocsFolder = folder.filePath(QStringLiteral("docs"));
        frame.SampleDataSource = QStringLiteral(VEX_SOURCE_DIR "/share/vexlor/samples");
        frame.Arguments = {QStringLiteral("-x")};
        frame.FormShow();
        // Help > Index is enabled by the installed help.
        frame.UpdateActions();
        EXPECT_TRUE(frame.findChild<QAction *>(QStringLiteral("ActHelpIndex"))->isEnabled());
    }
    HelpService().SetOpener({});
    HelpService().SetHelpFolder(helpFolder);
    EXPECT_EQ(opened, QStringList{QStringLiteral("getting-started.html")});
    const QStringList samples =
        QDir(folder.filePath(QStringLiteral("docs/Sample Data"))).entryList({QStringLiteral("*.vex")}, QDir::Files);
    EXPECT_GE(samples.size(), 6) << samples.join(QLatin1Char(',')).toStdString();
    EXPECT_FALSE(host.ui().messageTexts().contains(QStringLiteral("Help is not installed.")));
    if (prefs)
        FreeGlobalPrefs();
}

// Equal decimal and digit group separators are warned about; Yes opens the
// help page that says where they are set, No opens nothing, and different
// separators say nothing.
TEST(VexFrame, SeparatorWarningsYesOpensItsHelpPage)
{
    TScriptedHost host;
    TScopedAppSettings settings;
    const QString helpFolder = HelpService().HelpFolder();
    HelpService().SetHelpFolder(QStringLiteral(VEX_SOURCE_DIR "/share/vexlor/help"));
    QStringList opened;
    HelpService().SetOpener([&](const QUrl &Url) {
        opened << Url.fileName() + QLatin1Char('#') + Url.fragment();
        return true;
    });
    FormatSettings same = FormatSettings::Invariant();
    same.ThousandSeparator = same.DecimalSeparator;
    const struct
    {
        const char *Name;
        FormatSettings Formats;
        int Answer;
        int Messages;
        QStringList Opened;
    } cases[] = {
        {"same, Yes", same, mrYes, 1, {QStringLiteral("number-format.html#separators")}},
        {"same, No", same, mrNo, 1, {}},
        {"different", FormatSettings::Invariant(), mrYes, 0, {}},
    };
    {
        TVexFrame frame;
        frame.FormShowOnFirstShow = false;
        for (const auto &c : cases) {
            SCOPED_TRACE(c.Name);
            opened.clear();
            host.ui().clearMessages();
            if (c.Messages > 0)
                host.ui().queueAnswer(c.Answer);
            frame.CheckSeparators(c.Formats);
            EXPECT_EQ(host.ui().messages().size(), c.Messages);
            EXPECT_EQ(opened, c.Opened);
        }
    }
    HelpService().SetOpener({});
    HelpService().SetHelpFolder(helpFolder);
}

#include "VexFrame.h"
#include "ScriptedUserInterface.h"
#include "dataset/VexDataSet.h"
#include "notepad/NotepadWindow.h"
#include "results/ResultsWin.h"
#include "status/StatusWindow.h"
#include "statusinfo/DesktopInterface.h"

#include <QApplication>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QStandardPaths>

#include <gtest/gtest.h>

TEST(VexFrame, ComesUpOffscreenWithAnEmptyMdiArea)
{
    TVexFrame frame;
    frame.show();
    EXPECT_EQ(frame.windowTitle(), QStringLiteral("Vexlor"));
    ASSERT_NE(frame.mdiArea(), nullptr);
    EXPECT_EQ(frame.centralWidget(), frame.mdiArea());
    EXPECT_TRUE(frame.mdiArea()->subWindowList().isEmpty());
    EXPECT_TRUE(frame.isVisible());
}

TEST(TestHost, RunsOffscreenWithAPrivateHome)
{
    EXPECT_EQ(QApplication::platformName(), QStringLiteral("offscreen"));
    const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    EXPECT_FALSE(config.startsWith(QStringLiteral("/root/.config")));
    EXPECT_FALSE(config.isEmpty());
}

// The frame stands in for the desktop object: the status window and the
// notepad open in its MDI area without blocking, and Close All closes them.
TEST(VexFrame, DesktopInterfaceOpensAndClosesTheDocumentWindows)
{
    TScriptedHost host;
    {
        TVexFrame frame;
        frame.show();
        ASSERT_NE(CurrentDesktop(), nullptr);
        TVex2Dat data;
        data.AddVariable(vtAngles, QStringLiteral("Dir"), -1, 5);
        data.SetFileName(QStringLiteral("/data/birds.vex"));
        data.ClearModified();
        CurrentDataSet = &data;
        QPointer<TStatusWin> status = TDRVForm::Create<TStatusWin>();
        QPointer<TNotepad> notepad = TDRVForm::Create<TNotepad>();
        frame.mdiArea()->addSubWindow(status);
        frame.mdiArea()->addSubWindow(notepad);
        status->show();
        notepad->show();
        EXPECT_EQ(frame.windowTitle(), QStringLiteral("Vexlor - birds.vex"));
        EXPECT_EQ(status->DataFilename->text(), QStringLiteral("/data/birds.vex"));
        notepad->move(340, 40);
        // For a look at both windows in the frame.
        frame.grab().save(QStringLiteral("/tmp/frame-status-notepad.png"));

        CurrentDesktop()->CloseAll();
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(host.ui().messages().isEmpty());
        EXPECT_TRUE(status.isNull());
        EXPECT_TRUE(notepad.isNull());
        EXPECT_TRUE(frame.mdiArea()->subWindowList().isEmpty());
        CurrentDataSet = nullptr;
        CurrentDesktop()->UpdateCaption();
        EXPECT_EQ(frame.windowTitle(), QStringLiteral("Vexlor"));
    }
    EXPECT_EQ(CurrentDesktop(), nullptr);
}

// No desktop file has asked about unsaved work yet, so Close All lets every
// window ask its own question: results nobody saved are not thrown away.
TEST(VexFrame, CloseAllLetsEachWindowAskAboutUnsavedWork)
{
    TScriptedHost host;
    TVexFrame frame;
    frame.show();
    QPointer<TResultsWin> results = TDRVForm::Create<TResultsWin>(nullptr, 0, 1, QStringLiteral("Wind"));
    frame.mdiArea()->addSubWindow(results);
    results->show();
    results->AddPage(1, -1, QStringLiteral("Wind"));
    ASSERT_TRUE(results->GetModified());
    host.ui().queueAnswer(mrNo);
    CurrentDesktop()->CloseAll();
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(host.ui().messages().size(), 1);
    EXPECT_FALSE(results.isNull());
    if (results)
        TDRVForm::Destroy(results);
}

#include "interaction/QtUserInterface.h"

#include "interaction/BusyState.h"
#include "interaction/StatusCtrls.h"

#include <QAction>
#include <QApplication>
#include <QKeySequence>
#include <QLabel>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QProgressBar>
#include <QStatusBar>
#include <QTextEdit>

#include <gtest/gtest.h>

namespace {

// Compares shortcuts with the platform's bindings for Close, so it does not depend on the menu
// text. Returns null when no entry matches.
QAction *CloseAction(QMdiSubWindow *window)
{
    const QList<QKeySequence> keys = QKeySequence::keyBindings(QKeySequence::Close);
    for (QAction *a : window->systemMenu()->actions())
        if (!a->shortcut().isEmpty() && keys.contains(a->shortcut()))
            return a;
    return nullptr;
}

// The running program's user interface on a frame with two document windows
// and a status bar.
class QtUserInterfaceTest : public ::testing::Test
{
protected:
    QtUserInterfaceTest()
    {
        main.setCentralWidget(area);
        first = area->addSubWindow(new QTextEdit);
        second = area->addSubWindow(new QTextEdit);
        panels.message = new QLabel;
        panels.modified = new QLabel;
        panels.progress = new QProgressBar;
        panels.abortPanel = new QLabel("Abort");
        panels.statusBar = main.statusBar();
        // addWidget makes the status bar the parent, so these widgets are deleted with the frame.
        for (QWidget *w : std::initializer_list<QWidget *>{panels.message, panels.modified, panels.abortPanel,
                                                           panels.progress})
            main.statusBar()->addWidget(w);
        main.show();
        SetVexMainWindow(&main);
        ui.setStatusPanels(panels);
        previous = InstallUserInterface(&ui);
    }
    ~QtUserInterfaceTest() override
    {
        // Wait state left by a test that stopped early is reset while ui is still installed,
        // before the previous interface returns.
        ResetWait();
        InstallUserInterface(previous);
        SetVexMainWindow(nullptr);
    }

    // Declared before ui, so the frame and the widgets it owns outlive the interface that points
    // to them.
    QMainWindow main;
    QMdiArea *area = new QMdiArea;
    QMdiSubWindow *first;
    QMdiSubWindow *second;
    TStatusPanels panels;
    TQtUserInterface ui;
    TUserInterface *previous;
};

TEST_F(QtUserInterfaceTest, BusyStateGreysCloseInEveryDocumentWindow)
{
    ASSERT_NE(CloseAction(first), nullptr);
    StartWait();
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    for (QMdiSubWindow *w : {first, second}) {
        EXPECT_TRUE(CloseCommandDisabled(w));
        EXPECT_FALSE(CloseAction(w)->isEnabled());
    }
    StopWait();
    // A null override cursor means that Qt's cursor stack is empty, so StopWait removed what
    // StartWait had pushed.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    for (QMdiSubWindow *w : {first, second}) {
        EXPECT_FALSE(CloseCommandDisabled(w));
        EXPECT_TRUE(CloseAction(w)->isEnabled());
    }
}

TEST_F(QtUserInterfaceTest, StatusControllerDrivesTheStatusBar)
{
    TStatusCtrls status;
    status.SetBusy(true);
    EXPECT_TRUE(panels.abortPanel->isEnabled());
    status.PushMessage("Printing...");
    status.SetTotal(3);
    status.SetPosition(2);
    EXPECT_EQ(panels.message->text(), "Printing...");
    // The bar shows a percentage: 2 of 3 is 66.67, and the fraction is dropped, not rounded up to
    // 67.
    EXPECT_EQ(panels.progress->value(), 66);
    status.SetModifiedText("Modified");
    EXPECT_EQ(panels.modified->text(), "Modified");
    status.PopMessage();
    status.SetBusy(false);
    EXPECT_EQ(panels.message->text(), "");
    EXPECT_FALSE(panels.abortPanel->isEnabled());
}

TEST_F(QtUserInterfaceTest, RedrawFreezeStopsRepaintingTheDocumentArea)
{
    ui.setRedrawFrozen(true);
    EXPECT_FALSE(area->viewport()->updatesEnabled());
    ui.setRedrawFrozen(false);
    EXPECT_TRUE(area->viewport()->updatesEnabled());
}

} // namespace

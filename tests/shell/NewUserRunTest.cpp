// A new user's two sessions with the real program in one process: the start
// and stop routines main() runs, real widgets offscreen, keys and menus
// through QTest and every dialog answered from the event loop.
#include "frame/VexFrame.h"

#include "ExternalTool.h"
#include "TempFolder.h"
#include "dataset/VexDataSet.h"
#include "desktop/Desktop.h"
#include "dialogs/HistDialog.h"
#include "dialogs/StatDialog.h"
#include "documents/DRVForm.h"
#include "filechoice/DRVFileDialog.h"
#include "graphs/GraphicsWin.h"
#include "interaction/HelpService.h"
#include "interaction/HelpWindow.h"
#include "interaction/StatusCtrls.h"
#include "prefs/GlobalPrefs.h"
#include "results/ResultsWin.h"
#include "startup/ProgramStart.h"
#include "view/ChartView.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <functional>

namespace {

TVexFrame *runningFrame()
{
    for (QWidget *top : QApplication::topLevelWidgets())
        if (auto *frame = qobject_cast<TVexFrame *>(top); frame && frame->isVisible())
            return frame;
    return nullptr;
}

// The user's side of one session: steps run in order from the event loop,
// each when the one before has returned; modal dialogs met meanwhile are
// answered in turn by the queued answers, and any other modal is recorded and
// closed so that the run never blocks.
class TUserScript : public QObject
{
public:
    using TAnswer = std::function<void(QWidget *)>;

    void step(std::function<bool()> Step) { m_steps.push_back(std::move(Step)); }
    void answer(const char *ClassName, TAnswer Answer) { m_answers.push_back({ClassName, std::move(Answer)}); }
    QStringList Unexpected;

    void start()
    {
        // Two timers: a timer does not fire again while its own slot runs, and
        // a step's dialog is answered while the step waits in it.
        m_timer.setInterval(20);
        QObject::connect(&m_timer, &QTimer::timeout, this, [this] { runStep(); });
        m_timer.start();
        m_answerTimer.setInterval(20);
        QObject::connect(&m_answerTimer, &QTimer::timeout, this, [this] { answerModal(); });
        m_answerTimer.start();
        m_clock.start();
    }
    bool finished() const { return m_steps.empty(); }

private:
    void answerModal()
    {
        if (QWidget *modal = QApplication::activeModalWidget()) {
            if (qEnvironmentVariableIsSet("VEX_DEBUG_RUN"))
            {
                fprintf(stderr, "modal %s %s\n", modal->metaObject()->className(), qPrintable(modal->windowTitle()));
                for (QLabel *label : modal->findChildren<QLabel *>())
                    fprintf(stderr, "  %s\n", qPrintable(label->text()));
            }
            const auto queued = std::find_if(m_answers.begin(), m_answers.end(),
                                             [modal](const auto &a) { return modal->inherits(a.first); });
            if (queued != m_answers.end()) {
                const TAnswer answer = queued->second;
                m_answers.erase(queued);
                // Answered from a slot of its own: a box the answer opens in
                // turn is met by this timer again, not waited on for ever.
                QTimer::singleShot(0, this, [answer, target = QPointer<QWidget>(modal)] {
                    if (target)
                        answer(target);
                });
            } else if (m_clock.elapsed() > 2000) {
                Unexpected << QString::fromLatin1(modal->metaObject()->className()) + QStringLiteral(": ") +
                                  modal->windowTitle();
                modal->close();
            }
            return;
        }
        m_clock.restart();
    }

    void runStep()
    {
        // A user waits for the running operation (a desktop still loading
        // runs the event loop) before the next command.
        if (m_inStep || m_steps.empty() || QApplication::activeModalWidget() || (StatusCtrls && StatusCtrls->Busy()))
            return;
        m_inStep = true;
        const bool done = m_steps.front()();
        m_inStep = false;
        if (done)
            m_steps.pop_front();
        // A run that hangs gives up: the frame is closed so the test ends.
        if (m_deadline.elapsed() > 120000 && !m_steps.empty()) {
            Unexpected << QStringLiteral("timed out");
            m_steps.clear();
            if (TVexFrame *frame = runningFrame())
                frame->close();
        }
    }

    QTimer m_timer;
    QTimer m_answerTimer;
    QElapsedTimer m_clock;
    QElapsedTimer m_deadline = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    std::deque<std::function<bool()>> m_steps;
    std::deque<std::pair<const char *, TAnswer>> m_answers;
    bool m_inStep = false;
};

// Keys go to the active window: the frame is made active first.
void activate(TVexFrame &Frame)
{
    Frame.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&Frame));
}

// Opens the frame's menu of that caption and presses the item's key.
void menuKey(TVexFrame &Frame, const QString &MenuCaption, Qt::Key Key)
{
    activate(Frame);
    for (QAction *entry : Frame.menuBar()->actions()) {
        if (entry->text() != MenuCaption)
            continue;
        Frame.menuBar()->setActiveAction(entry);
        QApplication::processEvents();
        QTest::keyClick(entry->menu(), Key);
        return;
    }
    ADD_FAILURE() << "no menu " << MenuCaption.toStdString();
}

void chooseFile(QWidget *Dialog, const QString &File)
{
    auto *dialog = static_cast<TOpenDRVFileDialog *>(Dialog);
    dialog->selectFile(File);
    // selectFile turns to the file's folder but leaves the name box as it is
    // while the box has the focus: the name is typed into it, as a user would.
    if (auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit")))
        name->setText(QFileInfo(File).fileName());
    QMetaObject::invokeMethod(dialog, "accept");
}

// The first circular variable, without subgroups.
void chooseFirstVariable(QWidget *Dialog)
{
    auto *dialog = static_cast<TBaseNewSelDialog *>(Dialog);
    TVarSelectionModel &m = dialog->Model();
    for (int i = 0; i < m.VarSelect().Count(); ++i)
        m.SetVarChecked(i, i == 0);
    m.SetGrouping(false);
    dialog->done(QDialog::Accepted);
}

QStringList windowsFrontToBack(TVexFrame &Frame)
{
    QStringList names;
    const QList<QMdiSubWindow *> order = Frame.mdiArea()->subWindowList(QMdiArea::StackingOrder);
    for (auto it = order.crbegin(); it != order.crend(); ++it)
        if (auto *form = qobject_cast<TDRVForm *>(*it))
            names << form->SettingsKey;
    return names;
}

// The frame with its Edit menu open, as a picture.
void saveMenuPicture(TVexFrame &Frame, const QString &Name)
{
    QAction *edit = Frame.menuBar()->actions().value(1);
    Frame.menuBar()->setActiveAction(edit);
    QApplication::processEvents();
    QImage picture = Frame.grab().toImage();
    {
        QPainter painter(&picture);
        painter.drawPixmap(Frame.mapFromGlobal(edit->menu()->pos()), edit->menu()->grab());
    }
    const QString dir = QStringLiteral(VEX_TEST_OUTPUT_DIR "/new-user-run");
    QDir().mkpath(dir);
    picture.save(dir + QLatin1Char('/') + Name + QStringLiteral(".png"));
    edit->menu()->hide();
}

// "Group[page page] Group[page]": the graphs window's page list as a person
// sees it, a group's pages only while it is open; "-" when the list is not
// shown or never paints (its updates off).
QString GraphsPageList()
{
    if (!GraphicsWin)
        return QStringLiteral("-");
    QTreeWidget *tree = GraphicsWin->InspectorBar1;
    if (!tree->isVisible() || !tree->updatesEnabled() || !tree->viewport()->updatesEnabled())
        return QStringLiteral("-");
    QStringList parts;
    for (int g = 0; g < tree->topLevelItemCount(); ++g) {
        QTreeWidgetItem *panel = tree->topLevelItem(g);
        if (panel->isHidden())
            continue;
        QStringList items;
        for (int i = 0; panel->isExpanded() && i < panel->childCount(); ++i)
            if (!panel->child(i)->isHidden())
                items << panel->child(i)->text(0);
        parts << panel->text(0) + QLatin1Char('[') + items.join(QLatin1Char(' ')) + QLatin1Char(']');
    }
    return parts.join(QLatin1Char(' '));
}

} // namespace

TEST(NewUserRun, OpensAnalysesSavesTheDesktopAndFindsItAgain)
{
    TTempFolder folder;
    const QString data = folder.filePath(QStringLiteral("birds.vex"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(VEX_TEST_DATA_DIR "/datafiles/every-kind.vex"), data));
    const QString desk = folder.filePath(QStringLiteral("birds.vdk"));
    // Help pages of the first start and the frame; the desktop opens none.
    for (const char *page : {"index.html", "2.html", "65004.html"})
        folder.writeFile(QLatin1String(page), "<html></html>");
    HelpService().SetHelpFolder(folder.path());
    QStringList desktopPages;
    HelpService().SetOpener([&](const QUrl &Url) {
        desktopPages << Url.fileName();
        return false;
    });

    QStringList firstWindows;
    int firstPages = 0;
    QString firstHelpPage;
    QString firstPageList;
    {
        TUserScript user;
        user.step([] { return runningFrame() != nullptr; });
        user.step([&] {
            // The first start greets the user in the program's own help window.
            if (THelpWindow *help = HelpWindow(); help && help->isVisible())
                firstHelpPage = help->Source().fileName();
            return true;
        });
        user.step([&] {
            GlobalPrefs()->SetAutoRestore(true);
            user.answer("TOpenDRVFileDialog", [&](QWidget *d) { chooseFile(d, data); });
            TVexFrame *frame = runningFrame();
            activate(*frame);
            QTest::keyClick(frame, Qt::Key_O, Qt::ControlModifier);
            EXPECT_NE(CurrentDataSet, nullptr);
            return true;
        });
        user.step([&] {
            user.answer("TStatDialog", chooseFirstVariable);
            menuKey(*runningFrame(), QStringLiteral("&Analyses"), Qt::Key_S);
            EXPECT_NE(ResultsWin, nullptr);
            return true;
        });
        user.step([&] {
            user.answer("THistDialog", chooseFirstVariable);
            menuKey(*runningFrame(), QStringLiteral("&Graphs"), Qt::Key_H);
            EXPECT_NE(GraphicsWin, nullptr);
            return true;
        });
        user.step([&] {
            // The desktop is named as the save dialog would name it.
            runningFrame()->desktop()->FileName = desk;
            menuKey(*runningFrame(), QStringLiteral("&File"), Qt::Key_D);
            EXPECT_EQ(runningFrame()->desktop()->FileName, desk);
            firstWindows = windowsFrontToBack(*runningFrame());
            firstPages = ResultsWin ? ResultsWin->PageCount() : -1;
            firstPageList = GraphsPageList();
            return true;
        });
        user.step([&] {
            menuKey(*runningFrame(), QStringLiteral("&File"), Qt::Key_X);
            return true;
        });
        user.start();
        EXPECT_EQ(RunProgram({}), 0);
        EXPECT_TRUE(user.finished());
        EXPECT_EQ(user.Unexpected, QStringList());
    }
    EXPECT_TRUE(QFileInfo(desk).isFile());
    EXPECT_TRUE(firstWindows.size() >= 3) << firstWindows.join(QLatin1Char(',')).toStdString();
    EXPECT_EQ(firstHelpPage, QStringLiteral("2.html"));
    EXPECT_EQ(desktopPages, QStringList());

    // The second start restores the desktop: the same windows in the same order.
    {
        TUserScript user;
        user.step([] { return runningFrame() != nullptr && CurrentDataSet != nullptr; });
        user.step([&] {
            TVexFrame *frame = runningFrame();
            EXPECT_EQ(frame->desktop()->FileName, desk);
            EXPECT_EQ(CurrentDataSet->GetFileName(), data);
            EXPECT_EQ(windowsFrontToBack(*frame), firstWindows);
            EXPECT_EQ(ResultsWin ? ResultsWin->PageCount() : -1, firstPages);
            EXPECT_TRUE(GraphicsWin && !GraphicsWin->IsEmpty());
            // The page list shows every restored group and page, as before the save.
            EXPECT_NE(firstPageList, QStringLiteral("-"));
            EXPECT_FALSE(firstPageList.isEmpty());
            EXPECT_EQ(GraphsPageList().toStdString(), firstPageList.toStdString());
            for (QMdiSubWindow *window : {static_cast<QMdiSubWindow *>(ResultsWin),
                                          static_cast<QMdiSubWindow *>(GraphicsWin)}) {
                if (!window)
                    continue;
                frame->mdiArea()->setActiveSubWindow(window);
                frame->UpdateActions();
                saveMenuPicture(*frame, window->metaObject()->className());
            }
            return true;
        });
        user.step([&] {
            GlobalPrefs()->SetAutoRestore(false);
            menuKey(*runningFrame(), QStringLiteral("&File"), Qt::Key_X);
            return true;
        });
        user.start();
        EXPECT_EQ(RunProgram({}), 0);
        EXPECT_TRUE(user.finished());
        EXPECT_EQ(user.Unexpected, QStringList());
    }

    // A start without the automatic restore, then File > Open Desktop: the
    // same page list.
    {
        TUserScript user;
        user.step([] { return runningFrame() != nullptr; });
        user.step([&] {
            EXPECT_EQ(GraphicsWin, nullptr);
            user.answer("TOpenDRVFileDialog", [&](QWidget *d) { chooseFile(d, desk); });
            runningFrame()->FileRestoreDesktopExecute();
            return true;
        });
        user.step([&] {
            // The desktop's data file and windows are back before the user looks.
            if (!CurrentDataSet || !GraphicsWin)
                return false;
            EXPECT_EQ(CurrentDataSet->GetFileName(), data);
            EXPECT_EQ(GraphsPageList().toStdString(), firstPageList.toStdString());
            return true;
        });
        user.step([&] {
            menuKey(*runningFrame(), QStringLiteral("&File"), Qt::Key_X);
            return true;
        });
        user.start();
        EXPECT_EQ(RunProgram({}), 0);
        EXPECT_TRUE(user.finished());
        EXPECT_EQ(user.Unexpected, QStringList());
    }

    const TToolResult parsed = RunExternalTool(QStringLiteral("/usr/bin/python3"),
                                               {QStringLiteral(VEX_TEST_ORACLE_DIR "/desktop_file.py"),
                                                QStringLiteral("parse"), desk});
    EXPECT_EQ(parsed.ExitCode, 0) << parsed.Err.constData();
    HelpService().SetOpener({});
}

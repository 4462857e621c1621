#include "interaction/BusyState.h"
#include "interaction/StatusCtrls.h"

#include "ScriptedUserInterface.h"
#include "base/VexExceptions.h"

#include <QKeyEvent>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

class BusyStateTest : public ::testing::Test
{
protected:
    TScriptedHost host;
    TScriptedUserInterface &ui = host.ui();
    TStatusCtrls &status = host.status();
};

TEST_F(BusyStateTest, WaitCountNestsAndNeverGoesBelowZero)
{
    StartWait();
    StartWait();
    EXPECT_FALSE(ui.closeCommandsEnabled());
    StopWait();
    EXPECT_TRUE(ui.busyCursor());
    EXPECT_EQ(WaitCount(), 1);
    StopWait();
    EXPECT_FALSE(ui.busyCursor());
    EXPECT_TRUE(ui.closeCommandsEnabled());
    StopWait();
    EXPECT_EQ(WaitCount(), 0);
    StartWait();
    EXPECT_EQ(WaitCount(), 1);
    EXPECT_TRUE(ui.busyCursor());
    StopWait();
}

TEST_F(BusyStateTest, ResetWaitEndsAnyDepth)
{
    for (int i = 0; i < 3; ++i)
        StartWait();
    ResetWait();
    EXPECT_EQ(WaitCount(), 0);
    EXPECT_FALSE(ui.busyCursor());
    EXPECT_TRUE(ui.closeCommandsEnabled());
}

TEST_F(BusyStateTest, NotifierAnnouncesEachBusyPeriodOnce)
{
    QSignalSpy spy(&BusyNotifier(), &TBusyNotifier::busyChanged);
    StopWait(); // unmatched: nothing began, nothing ends
    ResetWait();
    EXPECT_EQ(spy.count(), 0);

    // Input processed while leaving the busy state still meets the commands
    // disabled: the end is announced after those events.
    int announcedWhileProcessing = -1;
    StartWait();
    StartWait();
    StopWait();
    ui.onProcessEvents = [&] { announcedWhileProcessing = int(spy.count()); };
    StopWait();
    ui.onProcessEvents = nullptr;
    ASSERT_EQ(spy.count(), 2);
    EXPECT_TRUE(spy.at(0).at(0).toBool());
    EXPECT_FALSE(spy.at(1).at(0).toBool());
    EXPECT_EQ(announcedWhileProcessing, 1);

    StartWait();
    ResetWait();
    EXPECT_EQ(spy.count(), 4);
}

TEST_F(BusyStateTest, ProgressBarIsTruncatedAndCapped)
{
    const struct
    {
        std::int64_t total;
        std::int64_t position;
        int percent;
    } cases[] = {
        {3, 2, 66},
        {3, 3, 100},
        {3, 5, 100},
        {7, 1, 14},
        {100, 0, 0},
        {std::int64_t(1) << 40, std::int64_t(1) << 39, 50},
        {std::int64_t(10000000000), std::int64_t(9999999999), 99},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.position << "/" << c.total);
        status.SetTotal(c.total);
        status.SetPosition(c.position);
        EXPECT_EQ(status.Position(), c.position);
        EXPECT_EQ(ui.progress(), c.percent);
        EXPECT_EQ(status.ProgressPercent(), c.percent);
    }
}

TEST_F(BusyStateTest, ZeroTotalKeepsThePositionButStillProcessesEvents)
{
    status.SetTotal(10);
    status.SetPosition(3);
    status.SetTotal(0);
    const int before = ui.processEventsCount();
    status.SetPosition(5);
    EXPECT_EQ(status.Position(), 3);
    EXPECT_EQ(ui.progress(), 30);
    EXPECT_EQ(ui.processEventsCount(), before + 1);
}

TEST_F(BusyStateTest, StepsAndNewTotalsMoveTheBar)
{
    status.SetTotal(10);
    for (int i = 0; i < 3; ++i)
        status.StepBy(1);
    EXPECT_EQ(status.Position(), 3);
    EXPECT_EQ(ui.progress(), 30);
    status.SetTotal(20); // the position is applied again
    EXPECT_EQ(ui.progress(), 15);
    status.ResetProgress();
    EXPECT_EQ(status.Position(), 0);
    EXPECT_EQ(status.Total(), 20);
    EXPECT_EQ(ui.progress(), 0);
}

TEST_F(BusyStateTest, AStepShownInPartsMovesTheBarButNotThePosition)
{
    status.SetTotal(4);
    status.StepBy(1);
    const struct
    {
        double fraction;
        std::int64_t span;
        int percent;
    } cases[] = {
        {0.0, 1, 25}, {0.5, 1, 37}, {0.99, 1, 49}, {1.0, 1, 50}, {0.5, 2, 50},
        // Out-of-range fractions stay inside the step.
        {-1.0, 1, 25}, {7.0, 1, 50},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.fraction << " of " << c.span);
        const int before = ui.processEventsCount();
        status.ShowStepFraction(c.fraction, c.span);
        EXPECT_EQ(ui.progress(), c.percent);
        EXPECT_EQ(status.Position(), 1);
        EXPECT_EQ(ui.processEventsCount(), before + 1);
    }
    // The operation's next step goes on from the position.
    status.StepBy(1);
    EXPECT_EQ(ui.progress(), 50);
}

TEST_F(BusyStateTest, AStepShownInPartsMeetsTheUsersCancel)
{
    ui.queueAnswer(mrYes);
    status.SetBusy(true);
    status.SetTotal(2);
    status.AskAbort();
    EXPECT_THROW(status.ShowStepFraction(0.5), SilentAbort);
}

TEST_F(BusyStateTest, MessageStackRestoresEarlierTexts)
{
    status.PopMessage();
    EXPECT_EQ(ui.statusText(), "");

    status.PushMessage("Printing..."); // the panel was empty: nothing pushed
    EXPECT_TRUE(status.MessageStack().isEmpty());
    status.PushMessage("Calculating statistics...");
    EXPECT_EQ(status.MessageStack(), QStringList{"Printing..."});
    status.PopMessage();
    EXPECT_EQ(ui.statusText(), "Printing...");
    status.PopMessage();
    EXPECT_EQ(ui.statusText(), "");
}

TEST_F(BusyStateTest, BusyLevelsAndFinish)
{
    int stateChanges = 0;
    TStatusCtrls ctrls([&] { ++stateChanges; });
    QSignalSpy spy(&ctrls, &TStatusCtrls::stateChanged);
    ctrls.SetBusy(true);
    ctrls.SetBusy(true);
    EXPECT_TRUE(ctrls.Busy());
    EXPECT_EQ(ctrls.BusyLevel(), 2);
    EXPECT_EQ(WaitCount(), 1); // one StartWait for the whole period
    EXPECT_TRUE(ui.abortEnabled());
    EXPECT_FALSE(ui.hintsEnabled());
    ctrls.SetBusy(false);
    EXPECT_TRUE(ctrls.Busy());
    ctrls.SetBusy(false);
    EXPECT_FALSE(ctrls.Busy());
    EXPECT_EQ(WaitCount(), 0);
    EXPECT_FALSE(ui.abortEnabled());
    EXPECT_TRUE(ui.hintsEnabled());
    ctrls.SetBusy(false); // not busy: nothing
    EXPECT_EQ(ctrls.BusyLevel(), 0);
    EXPECT_EQ(stateChanges, 2);
    EXPECT_EQ(spy.count(), 2);

    ctrls.SetBusy(true);
    ctrls.SetBusy(true);
    ctrls.SetBusy(true);
    ctrls.Finish();
    EXPECT_FALSE(ctrls.Busy());
    EXPECT_EQ(ctrls.BusyLevel(), 0);
    EXPECT_EQ(WaitCount(), 0);
}

TEST_F(BusyStateTest, FinishOutsideABusyPeriodLeavesOtherWaitsAlone)
{
    StartWait();
    status.Finish();
    EXPECT_EQ(WaitCount(), 1);
    EXPECT_TRUE(ui.busyCursor());
    StopWait();
}

TEST_F(BusyStateTest, IdleShowsTheNormalCursorOverTheStatusBar)
{
    status.SetBusy(true);
    ui.setMouseOverStatusBar(true);
    status.Idle();
    EXPECT_FALSE(ui.busyCursor());
    ui.setMouseOverStatusBar(false);
    status.Idle();
    EXPECT_TRUE(ui.busyCursor());
    status.SetBusy(false);
}

TEST_F(BusyStateTest, AnsweringNoChangesNothing)
{
    ui.queueAnswer(mrNo);
    status.SetBusy(true);
    status.SetTotal(4);
    status.StepBy(1);
    status.AskAbort();
    ASSERT_EQ(ui.messages().size(), 1);
    EXPECT_EQ(ui.messages()[0].text, "Cancel current operation?");
    EXPECT_EQ(ui.messages()[0].type, TMsgDlgType::mtConfirmation);
    EXPECT_EQ(ui.messages()[0].buttons, mbYesNo);
    EXPECT_TRUE(status.Busy());
    EXPECT_FALSE(status.AbortRequested());
    EXPECT_NO_THROW(status.StepBy(1));
    EXPECT_EQ(ui.progress(), 50);
    status.SetBusy(false);
}

// A document window: Esc while an operation runs asks to cancel it.
class TEscWindow : public QWidget
{
protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        if (event->key() == Qt::Key_Escape && StatusCtrls && StatusCtrls->Busy())
            StatusCtrls->AskAbort();
        else
            QWidget::keyPressEvent(event);
    }
};

// When the Esc key reaches the window: from a timer, that is inside the event
// processing of a progress step, or directly between two steps (the key
// handled by some other event loop, such as a modal box of the operation).
enum class EscAt { DuringStep, BetweenSteps };

// Runs an operation of `steps` steps at the given busy depth and presses Esc
// (a real key event) once it is under way; returns the number of steps
// completed before the silent abort, or -1 when none came.
int RunOperationPressingEsc(TStatusCtrls &status, int depth, int steps, EscAt when)
{
    TEscWindow window;
    window.show();
    for (int i = 0; i < depth; ++i)
        status.SetBusy(true);
    status.PushMessage("Calculating statistics...");
    status.SetTotal(steps);
    if (when == EscAt::DuringStep)
        QTimer::singleShot(0, &window, [&window] { QTest::keyClick(&window, Qt::Key_Escape); });
    int done = 0;
    try {
        for (; done < steps; ++done) {
            if (when == EscAt::BetweenSteps && done == 2)
                QTest::keyClick(&window, Qt::Key_Escape);
            status.StepBy(1);
        }
        done = -1;
    } catch (const SilentAbort &) {
    }
    status.PopMessage();
    for (int i = 0; i < depth; ++i)
        status.SetBusy(false);
    return done;
}

TEST_F(BusyStateTest, EscAnsweredYesAbortsAtTheNextStepAtEveryLevel)
{
    const struct
    {
        int depth;
        EscAt when;
        int stepsDone;
    } cases[] = {
        // The key arrives during the first step's event processing; that
        // same step meets the abort.
        {1, EscAt::DuringStep, 0},
        {2, EscAt::DuringStep, 0},
        // Pressed after two steps: the third step meets it.
        {1, EscAt::BetweenSteps, 2},
        {2, EscAt::BetweenSteps, 2},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "depth " << c.depth << " between " << (c.when == EscAt::BetweenSteps));
        ui.clearMessages();
        ui.queueAnswer(mrYes);
        EXPECT_EQ(RunOperationPressingEsc(status, c.depth, 1000, c.when), c.stepsDone);
        ASSERT_EQ(ui.messages().size(), 1);
        EXPECT_EQ(ui.messages()[0].text, "Cancel current operation?");
        EXPECT_TRUE(ui.statusHistory().contains("Aborting..."));
        EXPECT_FALSE(status.Busy());
        EXPECT_FALSE(status.AbortRequested());
        EXPECT_EQ(WaitCount(), 0);
        EXPECT_FALSE(ui.busyCursor());
        EXPECT_EQ(ui.progress(), 0);
    }
}

TEST_F(BusyStateTest, EscAnsweredNoLetsTheOperationFinish)
{
    ui.queueAnswer(mrNo);
    EXPECT_EQ(RunOperationPressingEsc(status, 1, 20, EscAt::DuringStep), -1);
    EXPECT_EQ(ui.messages().size(), 1);
    EXPECT_EQ(ui.progress(), 100);
    EXPECT_FALSE(status.Busy());
}

// A rendering run by the event processing asks whether an operation meets
// a cancel right after it; only Idle's own event processing is such a place.
TEST_F(BusyStateTest, ProcessingEventsOnlyWhileIdleProcessesThem)
{
    status.SetBusy(true);
    status.SetTotal(2);
    std::vector<bool> seen;
    ui.onProcessEvents = [&] { seen.push_back(status.ProcessingEvents()); };
    status.StepBy(1);
    EXPECT_FALSE(status.ProcessingEvents());
    ui.processEvents();
    ui.onProcessEvents = nullptr;
    status.SetBusy(false);
    EXPECT_EQ(seen, (std::vector<bool>{true, false}));
}

// A status text popped by a destructor: a cancel confirmed while its events
// are processed does not leave the destructor (that would end the program)
// and the operation meets it at its next step.
TEST_F(BusyStateTest, ACancelMetWhileADestructorPopsItsTextWaitsForTheNextStep)
{
    status.SetBusy(true);
    status.SetBusy(true);
    status.SetTotal(10);
    status.PushMessage("Writing results...");
    ui.queueAnswer(mrYes);
    ui.onProcessEvents = [&] {
        ui.onProcessEvents = nullptr;
        status.AskAbort();
    };
    EXPECT_NO_THROW(status.PopMessageKeepingAbort());
    EXPECT_TRUE(status.AbortRequested());
    EXPECT_THROW(status.StepBy(1), SilentAbort);
    status.SetBusy(false);
}

TEST_F(BusyStateTest, AnsweringYesMakesTheNextStepRaiseAtLevelOne)
{
    ui.queueAnswer(mrYes);
    status.SetBusy(true);
    status.SetTotal(10);
    status.StepBy(1);
    status.AskAbort();
    // The confirmation ended the only busy level already.
    EXPECT_FALSE(status.Busy());
    EXPECT_TRUE(status.AbortRequested());
    EXPECT_THROW(status.StepBy(1), SilentAbort);
    EXPECT_FALSE(status.AbortRequested());
    EXPECT_NO_THROW(status.StepBy(1));
}

TEST_F(BusyStateTest, BusyScopeEndsTheBusyStateWhenTheAbortPasses)
{
    EXPECT_THROW(
        {
            TStatusBusyScope scope(&status, "Printing...");
            EXPECT_TRUE(status.Busy());
            EXPECT_EQ(ui.statusText(), "Printing...");
            status.SetAbortRequested(true);
            status.StepBy(1);
        },
        SilentAbort);
    EXPECT_FALSE(status.Busy());
    EXPECT_EQ(ui.statusText(), "");
    EXPECT_EQ(WaitCount(), 0);
}

// A stop of the program asks nothing: the running operation meets it at its
// next step as after a confirmed Cancel, and so does every operation begun
// while the program stops (also one begun after the first has ended); once
// the stop is cleared, operations run to their end again.
TEST_F(BusyStateTest, StopRequestEndsEveryOperationUntilCleared)
{
    status.SetBusy(true);
    status.SetTotal(10);
    status.StepBy(1);
    status.RequestStop();
    EXPECT_TRUE(status.StopRequested());
    EXPECT_THROW(status.StepBy(1), SilentAbort);
    EXPECT_TRUE(ui.messages().isEmpty());
    status.SetBusy(false);
    for (int operation = 0; operation < 2; ++operation) {
        SCOPED_TRACE(operation);
        EXPECT_THROW(
            {
                TStatusBusyScope scope(&status, "Saving...");
                status.StepBy(1);
            },
            SilentAbort);
        EXPECT_FALSE(status.Busy());
    }
    status.ClearStopRequest();
    EXPECT_FALSE(status.StopRequested());
    EXPECT_NO_THROW({
        TStatusBusyScope scope(&status, "Saving...");
        status.StepBy(1);
    });
    EXPECT_TRUE(ui.messages().isEmpty());
}

} // namespace

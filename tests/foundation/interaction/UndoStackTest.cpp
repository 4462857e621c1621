/*
 * Checks the order in which TUndoStack runs and frees its items, its position and change count,
 * and when it reports itself modified. Most tests push TLogItem objects, which write their calls
 * and their destruction into the fixture's log, and then compare the whole sequence. The stacks
 * are local to the tests, so the log outlives the items that refer to it. The scripted host takes
 * the place of the user interface and records messages, redraw freezes and the busy cursor. The
 * last test runs random operations on TUndoStack and QUndoStack side by side.
 */
#include "interaction/UndoStack.h"

#include "interaction/BusyState.h"
#include "ScriptedUserInterface.h"
#include "base/VexExceptions.h"

#include <QUndoStack>

#include <gtest/gtest.h>

#include <random>
#include <stdexcept>

namespace {

// Writes every call into a shared log as "<op><id>" ("E1", "U1", "R1", "~1").
struct TLog
{
    QStringList calls;
    // Constructions minus destructions: 0 after a stack is cleared or destroyed means that no item
    // leaked.
    int alive = 0;
};

class TLogItem : public TUndoItem
{
public:
    TLogItem(TLog &log, int id) : m_log(log), m_id(id) { ++m_log.alive; }
    ~TLogItem() override
    {
        --m_log.alive;
        m_log.calls << QStringLiteral("~%1").arg(m_id);
    }
    void Execute() override { note("E"); }
    void Undo() override { note("U"); }
    void Redo() override { note("R"); }

    // The flags are read at each call, so a test can make the same item fail once and then
    // succeed.
    bool failExecute = false;
    bool failUndo = false;
    bool failRedo = false;

private:
    void note(const char *op)
    {
        // Logged before the throw, so a failing call appears in the log too.
        m_log.calls << QString::fromLatin1(op) + QString::number(m_id);
        if ((failExecute && op[0] == 'E') || (failUndo && op[0] == 'U') || (failRedo && op[0] == 'R'))
            throw std::runtime_error("item failed");
    }

    TLog &m_log;
    int m_id;
};

class UndoStackTest : public ::testing::Test
{
protected:
    // Returns a raw pointer because the stack takes ownership on Push and deletes the item itself.
    TLogItem *item(int id) { return new TLogItem(log, id); }
    // Ids start at 1 and stack indexes at 0, so as long as nothing is dropped item 3 sits at index
    // 2.
    void pushItems(TUndoStack &stack, int n)
    {
        for (int i = 1; i <= n; ++i)
            stack.Push(item(i), false);
    }

    TScriptedHost host;
    TLog log;
};

TEST_F(UndoStackTest, PushBelowTopFreesTheRedoItemsFirst)
{
    TUndoStack stack(10);
    pushItems(stack, 3);
    // Moves Current from 2 to 0. Items 2 and 3 stay on the stack for redo until the next push
    // frees them.
    stack.Undo(2);
    log.calls.clear();
    stack.Push(item(4), false);
    // The two undone items are freed, newest first, before the new one runs.
    EXPECT_EQ(log.calls, (QStringList{"~3", "~2", "E4"}));
    EXPECT_EQ(stack.Count(), 2);
    EXPECT_EQ(stack.Current(), 1);
    EXPECT_FALSE(stack.CanRedo());
}

TEST_F(UndoStackTest, FullStackDropsTheOldestAndStillExecutes)
{
    TUndoStack stack(3);
    pushItems(stack, 3);
    log.calls.clear();
    // False reports that an old item was dropped, not that the push failed. The remaining items 2,
    // 3 and 4 move down to indexes 0 to 2, so Current is 2 again.
    EXPECT_FALSE(stack.Push(item(4), false));
    EXPECT_EQ(log.calls, (QStringList{"~1", "E4"}));
    EXPECT_EQ(stack.Count(), 3);
    EXPECT_EQ(stack.Current(), 2);
    EXPECT_EQ(stack.FullMessage(), "Undo Stack is full; only the last 3 actions can be undone");
}

TEST_F(UndoStackTest, UndoAndRedoStopWhereNothingIsLeft)
{
    TUndoStack stack(10);
    pushItems(stack, 2);
    log.calls.clear();
    stack.Undo(5);
    EXPECT_EQ(log.calls, (QStringList{"U2", "U1"}));
    // -1 is the position before the first item: nothing is applied and all items can be redone.
    EXPECT_EQ(stack.Current(), -1);
    EXPECT_FALSE(stack.CanUndo());
    EXPECT_EQ(stack.ChangeCount(), 0);

    log.calls.clear();
    stack.Undo(1);
    EXPECT_TRUE(log.calls.isEmpty());
    EXPECT_EQ(stack.Current(), -1);

    stack.Redo(5);
    EXPECT_EQ(log.calls, (QStringList{"R1", "R2"}));
    EXPECT_EQ(stack.Current(), 1);
    EXPECT_EQ(stack.ChangeCount(), 2);

    log.calls.clear();
    stack.Redo(1);
    EXPECT_TRUE(log.calls.isEmpty());
    EXPECT_EQ(stack.Current(), 1);
    EXPECT_EQ(stack.ChangeCount(), 2);
}

TEST_F(UndoStackTest, ModifiedFollowsTheSavedPosition)
{
    TUndoStack stack(10);
    pushItems(stack, 2);
    EXPECT_TRUE(stack.Modified());
    // Marks the current position, index 1, as the saved one. The undo leaves that position and the
    // redo comes back to it.
    stack.SetModified(false);
    EXPECT_FALSE(stack.Modified());
    stack.Undo(1);
    EXPECT_TRUE(stack.Modified());
    stack.Redo(1);
    EXPECT_FALSE(stack.Modified());
    // SetModified(true) changes nothing, also on an unmodified stack.
    stack.SetModified(true);
    EXPECT_FALSE(stack.Modified());
    // Saving set the count from 2 to 0, and the undo and redo after it cancel each other out.
    EXPECT_EQ(stack.ChangeCount(), 0);

    TUndoStack fresh(10);
    fresh.SetModified(true);
    EXPECT_FALSE(fresh.Modified());
    EXPECT_EQ(fresh.ChangeCount(), 0);
}

TEST_F(UndoStackTest, NewEditAfterUndoingPastTheSaveIsModified)
{
    TUndoStack stack(10);
    pushItems(stack, 2);
    stack.SetModified(false);
    stack.Undo(1);
    stack.Push(item(3), false);
    // One undo and one push: the change count is back to 0, but the saved
    // content can no longer be reached.
    EXPECT_EQ(stack.ChangeCount(), 0);
    EXPECT_TRUE(stack.Modified());
    // Only item 1 is applied now, while the saved content had items 1 and 2. Item 2 was freed by
    // the push, so just a new save can end the modified state.
    stack.Undo(1);
    EXPECT_TRUE(stack.Modified());
    stack.SetModified(false);
    EXPECT_FALSE(stack.Modified());
}

TEST_F(UndoStackTest, DroppingTheSavedStateLeavesTheStackModified)
{
    TUndoStack stack(2);
    EXPECT_FALSE(stack.Modified());
    pushItems(stack, 3); // item 1 dropped: the empty state is gone
    // Reaches index -1, but since item 1 was dropped that position means "item 1 applied" and no
    // longer the empty document that counted as saved.
    stack.Undo(2);
    EXPECT_TRUE(stack.Modified());

    TUndoStack saved(2);
    pushItems(saved, 1);
    saved.SetModified(false); // saved after item 1
    saved.Push(item(2), false);
    saved.Push(item(3), false); // drops item 1; saved state now at index -1
    // The save was made at index 0. Dropping item 1 moved the saved position down to -1 along with
    // the items, and two undos still reach it.
    saved.Undo(2);
    EXPECT_FALSE(saved.Modified());
}

TEST_F(UndoStackTest, EmptyStackTexts)
{
    TUndoStack stack(10);
    TUndoActionState undo;
    TUndoActionState redo;
    // Set to true first, so the false found below must have been written by the two calls.
    undo.Enabled = redo.Enabled = true;
    stack.GetUndoInfo(undo);
    stack.GetRedoInfo(redo);
    EXPECT_EQ(undo.Caption, "&Undo");
    EXPECT_EQ(undo.Hint, "Command not available; nothing to undo.");
    EXPECT_FALSE(undo.Enabled);
    EXPECT_EQ(redo.Caption, "&Redo");
    EXPECT_EQ(redo.Hint, "Command not available; nothing to redo.");
    EXPECT_FALSE(redo.Enabled);
}

TEST_F(UndoStackTest, ItemTextsReachTheCommands)
{
    // Overrides the undo texts only, so the redo texts checked at the end are the defaults of
    // TUndoItem.
    class TFontItem : public TLogItem
    {
    public:
        using TLogItem::TLogItem;
        QString GetUndoHint() const override { return QStringLiteral("Undo change font"); }
        QString GetUndoCaption() const override { return QStringLiteral("&Undo font"); }
    };
    TUndoStack stack(10);
    stack.Push(new TFontItem(log, 1), false);
    TUndoActionState state;
    stack.GetUndoInfo(state);
    EXPECT_EQ(state.Caption, "&Undo font");
    EXPECT_EQ(state.Hint, "Undo change font");
    EXPECT_TRUE(state.Enabled);
    stack.Undo(1);
    stack.GetRedoInfo(state);
    EXPECT_EQ(state.Caption, "&Redo");
    EXPECT_EQ(state.Hint, "Redo last action");
    EXPECT_TRUE(state.Enabled);
}

// Limits outside 1 to 134217727 are moved to the nearer end: 0 and -3 give 1, 2147483647 gives
// 134217727, and 5 is kept.
TEST_F(UndoStackTest, MaxItemsIsClamped)
{
    const struct
    {
        int given;
        int kept;
    } cases[] = {{2147483647, 134217727}, {134217727, 134217727}, {5, 5}, {0, 1}, {-3, 1}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.given);
        EXPECT_EQ(TUndoStack(c.given).MaxItems(), c.kept);
    }
}

TEST_F(UndoStackTest, FailedStepsKeepTheirBookkeepingAndRestoreTheBusyState)
{
    TUndoStack stack(10);
    // The pointer stays usable after the failed push because the stack keeps the item, which lets
    // the test switch the failure flags later.
    auto *failing = item(1);
    failing->failExecute = true;
    EXPECT_THROW(stack.Push(failing, true), std::runtime_error);
    // A failed Execute leaves the item pushed as the current item.
    EXPECT_EQ(stack.Count(), 1);
    EXPECT_EQ(stack.Current(), 0);
    EXPECT_EQ(stack.ChangeCount(), 1);
    EXPECT_EQ(WaitCount(), 0);
    EXPECT_FALSE(host.ui().redrawFrozen());
    EXPECT_FALSE(host.ui().busyCursor());

    failing->failExecute = false;
    failing->failUndo = true;
    // Unlike a push, an undo or redo changes the position and the count only if the item succeeds.
    // Here they stay at 0 and 1.
    EXPECT_THROW(stack.Undo(1), std::runtime_error);
    EXPECT_EQ(stack.Current(), 0);
    EXPECT_EQ(stack.ChangeCount(), 1);
    EXPECT_EQ(WaitCount(), 0);
    EXPECT_FALSE(host.ui().redrawFrozen());

    failing->failUndo = false;
    // Succeeds and gives Current -1 and count 0, the values that the failing redo must leave
    // alone.
    stack.Undo(1);
    failing->failRedo = true;
    EXPECT_THROW(stack.Redo(1), std::runtime_error);
    EXPECT_EQ(stack.Current(), -1);
    EXPECT_EQ(stack.ChangeCount(), 0);
    EXPECT_EQ(WaitCount(), 0);
}

TEST_F(UndoStackTest, RedrawFreezeFollowsTheFirstItemOfAStep)
{
    TUndoStack stack(10);
    stack.Push(item(1), false);
    stack.Push(item(2), true);
    EXPECT_EQ(host.ui().redrawFreezeCount(), 1);
    EXPECT_TRUE(stack.Items(1)->FreezeRedraw);
    EXPECT_FALSE(stack.Items(0)->FreezeRedraw);
    // Two steps, frozen once by the flag of the first item reverted.
    stack.Undo(2);
    EXPECT_EQ(host.ui().redrawFreezeCount(), 2);
    // The first item redone does not freeze.
    stack.Redo(2);
    EXPECT_EQ(host.ui().redrawFreezeCount(), 2);
    // The freeze count is a running total, so the current state is checked separately: the freezes
    // have been lifted again.
    EXPECT_FALSE(host.ui().redrawFrozen());
}

TEST_F(UndoStackTest, DestructionFreesEveryItemNewestFirst)
{
    {
        // The inner block destroys the stack before the log is compared.
        TUndoStack stack(10);
        pushItems(stack, 3);
        log.calls.clear();
    }
    EXPECT_EQ(log.calls, (QStringList{"~3", "~2", "~1"}));
    EXPECT_EQ(log.alive, 0);
}

TEST_F(UndoStackTest, ClearedStackHasNothingToUndoAndTakesNewItems)
{
    TUndoStack stack(10);
    pushItems(stack, 3);
    stack.Undo(1);
    stack.Clear();
    // Clear also frees item 3, which had been undone and was waiting for redo.
    EXPECT_EQ(log.alive, 0);
    EXPECT_EQ(stack.Current(), -1);
    EXPECT_FALSE(stack.CanUndo());
    EXPECT_FALSE(stack.CanRedo());
    EXPECT_EQ(stack.CurrentUndoItem(), nullptr);
    stack.Undo(1); // must not reach a freed item
    EXPECT_TRUE(stack.Push(item(4), false));
    EXPECT_EQ(stack.Count(), 1);
    EXPECT_EQ(stack.Current(), 0);

    // With one item on the stack only index 0 is valid; the calls on either side of it throw and
    // remove nothing.
    EXPECT_THROW(stack.DeleteItem(1), ERangeError);
    EXPECT_THROW(stack.DeleteItem(-1), ERangeError);
    EXPECT_EQ(stack.Count(), 1);
}

TEST_F(UndoStackTest, FullStackMessageGoesThroughTheUserInterface)
{
    TUndoStack stack(1);
    stack.Push(item(1), false);
    // Push only reports the drop through its result. Showing the message is left to the caller, so
    // exactly one message is expected.
    if (!stack.Push(item(2), false))
        ShowUndoStackFull(stack);
    ASSERT_EQ(host.ui().messages().size(), 1);
    EXPECT_EQ(host.ui().messages()[0].text, "Undo Stack is full; only the last 1 actions can be undone");
}

// Differential check: the saved state of the stack against QUndoStack's clean
// state, over random sequences of push, undo, redo and save.
class TQtCommand : public QUndoCommand
{
public:
    void undo() override {}
    void redo() override {}
};

// Does nothing, because the comparison looks at counts and positions, not at the effect of the
// items.
class TSilentItem : public TUndoItem
{
public:
    void Execute() override {}
    void Undo() override {}
    void Redo() override {}
};

TEST_F(UndoStackTest, ModifiedMatchesQUndoStackCleanState)
{
    host.ui().setProcessQtEvents(false);
    const int limits[] = {0, 1, 3, 7};
    for (const int limit : limits) {
        for (unsigned seed = 1; seed <= 40; ++seed) {
            SCOPED_TRACE(testing::Message() << "limit " << limit << " seed " << seed);
            // A fixed seed makes a failure repeatable with the same standard library; the trace
            // and the history name the sequence that led to it.
            std::mt19937 random(seed);
            std::uniform_int_distribution<int> op(0, 9);
            std::uniform_int_distribution<int> steps(1, 3);
            // QUndoStack takes a limit of 0 as unlimited. TUndoStack would turn 0 into 1, so it
            // gets its maximum instead, which 200 operations cannot fill.
            TUndoStack ours(limit > 0 ? limit : TUndoStack::MaxUndoItems);
            QUndoStack qt;
            qt.setUndoLimit(limit);
            QString history;
            for (int n = 0; n < 200; ++n) {
                const int o = op(random);
                // Of the ten values, 0 to 3 push, 4 and 5 undo, 6 and 7 redo, and 8 and 9 save, so
                // pushes are the most frequent.
                if (o < 4) {
                    history += QLatin1Char('p');
                    ours.Push(new TSilentItem, false);
                    qt.push(new TQtCommand);
                } else if (o < 6) {
                    const int k = steps(random);
                    history += QStringLiteral("u%1").arg(k);
                    ours.Undo(k);
                    // QUndoStack's undo takes back one command and does nothing at the bottom,
                    // which matches Undo(k) stopping early.
                    for (int i = 0; i < k; ++i)
                        qt.undo();
                } else if (o < 8) {
                    const int k = steps(random);
                    history += QStringLiteral("r%1").arg(k);
                    ours.Redo(k);
                    for (int i = 0; i < k; ++i)
                        qt.redo();
                } else {
                    history += QLatin1Char('s');
                    ours.SetModified(false);
                    qt.setClean();
                }
                ASSERT_EQ(ours.Count(), qt.count()) << history.toStdString();
                // QUndoStack's index counts the applied commands, while Current is the index of
                // the last one: after two pushes they are 2 and 1.
                ASSERT_EQ(ours.Current() + 1, qt.index()) << history.toStdString();
                ASSERT_EQ(ours.Modified(), !qt.isClean()) << history.toStdString();
                history += QLatin1Char(' ');
            }
        }
    }
}

} // namespace

/*
 * Checks how keystrokes are gathered into undo items, with no window involved. TSimMemo keeps the
 * text, selection and font in plain fields, and Perform passes each action first to the recorder
 * and then makes the edit. That order matters, since the recorder has to read what is about to be
 * removed while the memo still holds it. The recorder adds items to a TUndoStack or extends the
 * newest one, and undo and redo change the memo through its TNotesMemo methods.
 */
#include "ScriptedUserInterface.h"
#include "interaction/UndoStack.h"
#include "notes/NotesMemo.h"
#include "notes/NotesRecorder.h"
#include "notes/NotesUndoItems.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A memo over a plain string that edits as the notepad's memo does, each key
// recorded first.
class TSimMemo : public TNotesMemo
{
public:
    TSimMemo(const QString &text, int caret) : Text(text), Anchor(caret), Caret(caret) {}

    int TextLength() const override { return int(Text.size()); }
    QString TextAt(int Position, int Length) const override { return Text.mid(Position, Length); }
    int SelStart() const override { return std::min(Anchor, Caret); }
    int SelEnd() const override { return std::max(Anchor, Caret); }
    // Counts UTF-16 units: 2 for a surrogate pair, 1 otherwise and 0 at the end. With an emoji
    // between "a" and "b", position 1 gives 2. A high surrogate that ends the text counts as 1, so
    // the result never reaches past the end.
    int NextCharLength(int Position) const override
    {
        if (Position >= TextLength())
            return 0;
        return Text.at(Position).isHighSurrogate() && Position + 1 < TextLength() ? 2 : 1;
    }
    // Looks back from the position, so 0 at the start means that there is nothing to delete. The
    // test for 2 keeps a pair from reaching before the text.
    int PrevCharLength(int Position) const override
    {
        if (Position <= 0)
            return 0;
        return Position >= 2 && Text.at(Position - 1).isLowSurrogate() ? 2 : 1;
    }
    // The anchor and caret stay where they were, so an undo item has to place the caret itself
    // with SetCaret.
    void ReplaceText(int Position, int Length, const QString &NewText) override
    {
        Text.replace(Position, Length, NewText);
    }
    void SetCaret(int Position) override { Anchor = Caret = Position; }
    QFont MemoFont() const override { return Font; }
    void SetMemoFont(const QFont &F) override { Font = F; }
    void SaveFont(const QFont &F) override { StoredFont = F; }

    QString Text;
    int Anchor;
    int Caret;
    QFont Font;
    QFont StoredFont;
};

// One user action on the memo.
struct TAction
{
    enum TKind { Type, Backspace, Delete, Click, Select, Paste } Kind;
    // Used by Type and Paste; Click reads only From, and Select takes From as the anchor and To as
    // the caret.
    QString Text;
    int From = 0;
    int To = 0;
};

TAction Type(const char *text)
{
    return {TAction::Type, QString::fromUtf8(text)};
}
TAction Back()
{
    return {TAction::Backspace, {}};
}
TAction Del()
{
    return {TAction::Delete, {}};
}
TAction Click(int at)
{
    return {TAction::Click, {}, at, at};
}
TAction Select(int from, int to)
{
    return {TAction::Select, {}, from, to};
}
TAction Paste(const char *text)
{
    return {TAction::Paste, QString::fromUtf8(text)};
}

// Records the action, then makes the edit as the memo would.
void Perform(TSimMemo &memo, TNotesRecorder &recorder, const TAction &action)
{
    // Taken before the recorder runs and used after it, so a recorder call must not change the
    // memo.
    const int start = memo.SelStart();
    const int end = memo.SelEnd();
    auto replaceSelection = [&](const QString &text) {
        memo.Text.replace(start, end - start, text);
        memo.SetCaret(start + int(text.size()));
    };
    switch (action.Kind) {
    case TAction::Type:
        // Each character is a key press of its own. The selection is read anew for each, because
        // start and end are out of date after the first one; a selected range is replaced by the
        // first character only.
        for (const QChar c : action.Text) {
            recorder.TypeText(QString(c));
            memo.Text.replace(memo.SelStart(), memo.SelEnd() - memo.SelStart(), QString(c));
            memo.SetCaret(memo.SelStart() + 1);
        }
        break;
    case TAction::Backspace:
        // The recorder is told even when there is nothing to delete, so it has to leave out that
        // case itself.
        recorder.BackspaceKey();
        if (end > start) {
            replaceSelection(QString());
        } else if (start > 0) {
            const int n = memo.PrevCharLength(start);
            memo.Text.remove(start - n, n);
            memo.SetCaret(start - n);
        }
        break;
    case TAction::Delete:
        // The caret does not move, so repeated Deletes take the text after it. At the end
        // NextCharLength is 0 and nothing is removed.
        recorder.DeleteKey();
        if (end > start)
            replaceSelection(QString());
        else
            memo.Text.remove(start, memo.NextCharLength(start));
        break;
    case TAction::Click:
        recorder.EndTyping();
        memo.SetCaret(action.From);
        break;
    case TAction::Select:
        recorder.EndTyping();
        memo.Anchor = action.From;
        memo.Caret = action.To;
        break;
    case TAction::Paste:
        recorder.Paste(action.Text);
        replaceSelection(action.Text);
        break;
    }
}

} // namespace

// Each row: a starting text and caret, the user's actions, the items they
// make, the text afterwards and the newest item's Undo hint. Undoing every
// item gives back the starting text and redoing them the final text.
TEST(NotesRecorderTest, RunsMergeIntoItemsThatUndoAndRedoTheText)
{
    // The last row splits its literal before "b", which is a hex digit and would otherwise be read
    // as part of the escape.
    const struct
    {
        const char *name;
        const char *start;
        int caret;
        std::vector<TAction> actions;
        int items;
        const char *after;
        // Null in the rows that record nothing, where there is no newest item to ask.
        const char *hint;
    } cases[] = {
        {"a, b, c, Backspace twice, d: one item \"ad\"", "", 0,
         {Type("abc"), Back(), Back(), Type("d")}, 1, "ad", "Undo typing \"ad\""},
        {"three Deletes at one place: one item", "xyz123", 0, {Del(), Del(), Del()}, 1, "123",
         "Undo deleting \"xyz\""},
        {"Backspace at a run's start records the character before the caret", "hello", 5, {Back()}, 1, "hell",
         "Undo typing \"\""},
        {"Backspace past the run's start, then typing", "hello", 5, {Type("x"), Back(), Back(), Type("p")}, 1,
         "hellp", "Undo typing \"p\""},
        {"a click ends the run", "", 0, {Type("ab"), Click(0), Type("c")}, 2, "cab", "Undo typing \"c\""},
        {"Enter is one line break in the run", "", 0, {Type("a\nb")}, 1, "a\nb", "Undo typing \"a\nb\""},
        {"Delete of a line break", "ab\ncd", 2, {Del(), Del()}, 1, "abd", "Undo deleting \"\nc\""},
        {"typing over a selection, then back over it", "hello world", 6,
         {Select(6, 11), Type("X"), Back(), Back()}, 1, "hello", "Undo typing \"\""},
        {"Backspace with a selection deletes it as one item", "hello world", 0, {Select(0, 6), Back()}, 1, "world",
         "Undo deleting \"hello \""},
        {"Delete after typing starts a new item", "abc", 0, {Type("x"), Del(), Del()}, 2, "xc",
         "Undo deleting \"ab\""},
        {"a 26-character paste's hint is cut to 25 and \"...\"", "", 0, {Paste("abcdefghijklmnopqrstuvwxyz")}, 1,
         "abcdefghijklmnopqrstuvwxyz", "Undo pasting \"abcdefghijklmnopqrstuvwxy...\""},
        {"Delete at the end records nothing", "ab", 2, {Del()}, 0, "ab", nullptr},
        {"Backspace at the start records nothing", "ab", 0, {Back()}, 0, "ab", nullptr},
        {"a character of two units deleted whole", "a\xF0\x9F\x98\x80" "b", 1, {Del()}, 1, "ab",
         "Undo deleting \"\xF0\x9F\x98\x80\""},
    };
    // For example, "hello" with the caret at 5 takes x, Backspace, Backspace and p: the x comes
    // and goes, the second Backspace removes the "o" and the p makes "hellp". It stays one item,
    // which must still give back the "o" on undo.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TScriptedHost host;
        TSimMemo memo(QString::fromUtf8(c.start), c.caret);
        TUndoStack stack;
        TNotesRecorder recorder(memo, stack);
        for (const TAction &action : c.actions)
            Perform(memo, recorder, action);
        EXPECT_EQ(memo.Text, QString::fromUtf8(c.after));
        ASSERT_EQ(stack.Count(), c.items);
        if (c.hint) {
            EXPECT_EQ(stack.CurrentUndoItem()->GetUndoHint(), QString::fromUtf8(c.hint));
        }

        // Rows without items call Undo(0) and Redo(0), which must leave the text alone.
        stack.Undo(stack.Count());
        EXPECT_EQ(memo.Text, QString::fromUtf8(c.start));
        stack.Redo(stack.Count());
        EXPECT_EQ(memo.Text, QString::fromUtf8(c.after));
    }
}

TEST(NotesRecorderTest, TypingItemKeepsTheTypedLettersAndUndoRemovesThem)
{
    TScriptedHost host;
    TSimMemo memo(QStringLiteral("12"), 1);
    TUndoStack stack;
    TNotesRecorder recorder(memo, stack);
    for (const TAction &action : {Type("abc"), Back(), Back(), Type("d")})
        Perform(memo, recorder, action);
    auto *item = dynamic_cast<TTypingUndoItem *>(stack.CurrentUndoItem());
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->InsertedText, QStringLiteral("ad"));
    EXPECT_EQ(item->Position, 1);
    // The run began at 1 and holds two letters, so it ends at 3. Undo puts the caret back to 1 and
    // redo to 3.
    EXPECT_EQ(item->EndPos, 3);
    EXPECT_EQ(item->GetUndoCaption(), QStringLiteral("&Undo typing"));
    EXPECT_EQ(item->GetRedoHint(), QStringLiteral("Redo typing \"ad\""));
    stack.Undo(1);
    EXPECT_EQ(memo.Text, QStringLiteral("12"));
    EXPECT_EQ(memo.Caret, 1);
    stack.Redo(1);
    EXPECT_EQ(memo.Caret, 3);
}

// An item undone in between is no longer the run's: the next key starts a
// new item instead of growing one that the stack has reverted.
TEST(NotesRecorderTest, RunDoesNotGrowAnItemNoLongerNewest)
{
    TScriptedHost host;
    TSimMemo memo(QString(), 0);
    TUndoStack stack;
    TNotesRecorder recorder(memo, stack);
    Perform(memo, recorder, Type("ab"));
    stack.Undo(1);
    // Set directly and not with Click, which would end the typing and hide what is tested: the
    // recorder has not been told that the run is over.
    memo.SetCaret(0);
    Perform(memo, recorder, Type("c"));
    // One item and not two: the undone "ab" is dropped when "c" is recorded.
    EXPECT_EQ(stack.Count(), 1);
    EXPECT_EQ(memo.Text, QStringLiteral("c"));
    stack.Undo(1);
    EXPECT_EQ(memo.Text, QString());
}

TEST(NotesUndoItemsTest, ItemCaptionsAndFontChange)
{
    TScriptedHost host;
    TSimMemo memo(QStringLiteral("abc"), 0);
    const struct
    {
        const char *name;
        TUndoItem *item;
        const char *undo;
        const char *redo;
    } cases[] = {
        {"deleting", new TClearingUndoItem(memo, 0, QStringLiteral("x")), "&Undo deleting", "&Redo deleting"},
        {"pasting", new TPastingUndoItem(memo, 0, {}, QStringLiteral("x")), "&Undo pasting", "&Redo pasting"},
        {"typing", new TTypingUndoItem(memo, 0, {}), "&Undo typing", "&Redo typing"},
        {"font", new TFontChangeUndoItem(memo, QFont()), "&Undo font", "&Redo font"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The table holds plain pointers from new, so each item gets its owner here. None is
        // pushed, so the memo stays as it was.
        std::unique_ptr<TUndoItem> owned(c.item);
        EXPECT_EQ(c.item->GetUndoCaption(), QString::fromUtf8(c.undo));
        EXPECT_EQ(c.item->GetRedoCaption(), QString::fromUtf8(c.redo));
    }

    const QFont oldFont(QStringLiteral("Liberation Sans"), 10);
    const QFont newFont(QStringLiteral("Liberation Mono"), 14);
    memo.Font = oldFont;
    TUndoStack stack;
    // Pushing with false also carries out the change; nothing else in the test gives the memo the
    // new font.
    ASSERT_TRUE(stack.Push(std::make_unique<TFontChangeUndoItem>(memo, newFont), false));
    EXPECT_EQ(memo.Font, newFont);
    EXPECT_EQ(memo.StoredFont, newFont);
    EXPECT_EQ(stack.CurrentUndoItem()->GetUndoHint(), QStringLiteral("Undo change font"));
    stack.Undo(1);
    EXPECT_EQ(memo.Font, oldFont);
    EXPECT_EQ(memo.StoredFont, oldFont);
    stack.Redo(1);
    EXPECT_EQ(memo.Font, newFont);
    EXPECT_EQ(memo.StoredFont, newFont);
}

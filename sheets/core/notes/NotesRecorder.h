#pragma once

#include <QString>

class TClearingUndoItem;
class TNotesMemo;
class TUndoStack;

// Records the notepad's keys as undo items before the memo acts on them:
// runs of typed characters and runs of Delete presses are merged into one
// item each. Every edit of the memo must pass through here (or through the
// window's cut and paste commands), so that the items always describe the
// text they undo.
class TNotesRecorder
{
public:
    TNotesRecorder(TNotesMemo &Memo, TUndoStack &Stack);

    bool Typing() const { return m_typing; }
    bool Deleting() const { return m_deleting; }
    // The next key starts new items (a click, a command, a key that types
    // nothing).
    void EndTyping();

    // The Delete key: the selection, or the character after the caret (a
    // run of presses at one place is one item). Nothing after the caret:
    // nothing is recorded.
    void DeleteKey();
    // Backspace: the selection as one item; otherwise part of the typing run.
    void BackspaceKey();
    // Text typed by one key or committed by an input method ("\n" for Enter,
    // "\t" for Tab); it replaces the selection.
    void TypeText(const QString &Text);
    // The selection is about to be cut.
    void Cut();
    // Text is about to replace the selection.
    void Paste(const QString &Text);

private:
    // The item of the current run when it is still the stack's newest.
    template <class T>
    T *RunItem() const;
    void PushItem(TClearingUndoItem *Item);
    void ClearSelection();

    TNotesMemo &m_memo;
    TUndoStack &m_stack;
    TClearingUndoItem *m_runItem = nullptr; // owned by the stack
    bool m_typing = false;
    bool m_deleting = false;
};

#pragma once

#include <QString>

#include <memory>
#include <vector>

// Every edit of a document window is a command object pushed on the window's
// undo stack; pushing performs it, and the stack can revert and perform it
// again. The stack also knows whether the window's content differs from what
// was last saved, and gives the texts of the frame's Undo and Redo commands.

class TUndoItem
{
public:
    virtual ~TUndoItem();

    // Set by TUndoStack::Push: repainting of the document area is switched
    // off while this item executes, is undone or is redone.
    bool FreezeRedraw = false;

    // Texts of the frame's commands while this item is next to be undone or
    // redone. Descendants give their own wording.
    virtual QString GetUndoHint() const;
    virtual QString GetRedoHint() const;
    virtual QString GetUndoCaption() const;
    virtual QString GetRedoCaption() const;

    // Performs the command the first time.
    virtual void Execute() = 0;
    // Reverts it.
    virtual void Undo() = 0;
    // Performs it again after an undo.
    virtual void Redo() = 0;
};

// Caption, hint and enabled state of the frame's Undo or Redo command.
struct TUndoActionState
{
    QString Caption;
    QString Hint;
    bool Enabled = false;
};

// Owns its items; index 0 is the oldest.
class TUndoStack
{
public:
    // The largest number of items a stack keeps (2^27 - 1); document windows
    // create their stacks with it.
    static constexpr int MaxUndoItems = 134217727;

    // MaxItems is clamped to 1 .. MaxUndoItems.
    explicit TUndoStack(int MaxItems = MaxUndoItems);
    ~TUndoStack();
    TUndoStack(const TUndoStack &) = delete;
    TUndoStack &operator=(const TUndoStack &) = delete;

    int Count() const { return int(m_items.size()); }
    TUndoItem *Items(int index) const { return m_items.at(std::size_t(index)).get(); }
    int MaxItems() const { return m_maxItems; }
    // Index of the item the next Undo reverts; -1 when nothing can be undone.
    int Current() const { return m_current; }
    // Pushes and redos minus undos since the last SetModified(false); may be
    // negative.
    int ChangeCount() const { return m_changeCount; }

    // Frees every item, the newest first; afterwards nothing can be undone
    // (Current is -1).
    void Clear();
    // Frees the item at index and removes it from the list (Current is not
    // adjusted). ERangeError for an index outside the list.
    void DeleteItem(int index);

    bool CanUndo() const { return m_current >= 0; }
    bool CanRedo() const { return Count() > 0 && m_current < Count() - 1; }
    TUndoItem *CurrentUndoItem() const;
    TUndoItem *CurrentRedoItem() const;

    // Adds and executes Item (taking ownership), discarding what could have
    // been redone. Returns false when the oldest item had to be dropped to
    // make room; the item is executed in every case. When Execute raises,
    // the item stays pushed as the current item and the exception passes on.
    bool Push(std::unique_ptr<TUndoItem> Item, bool FreezeRedraw);
    bool Push(TUndoItem *Item, bool FreezeRedraw) { return Push(std::unique_ptr<TUndoItem>(Item), FreezeRedraw); }
    // Reverts up to Count items.
    void Undo(int Count);
    // Performs up to Count reverted items again.
    void Redo(int Count);

    void GetUndoInfo(TUndoActionState &State) const;
    void GetRedoInfo(TUndoActionState &State) const;

    // The content differs from the saved one: the stack stands at another
    // position than when SetModified(false) was last called, or the saved
    // position was discarded (by a push after undoing past it, or by
    // dropping the oldest item).
    bool Modified() const;
    // false marks the current position as saved; true has no effect.
    void SetModified(bool Value);

    // "Undo Stack is full; only the last %d actions can be undone" with
    // MaxItems: what a command shows when Push returned false.
    QString FullMessage() const;

private:
    std::vector<std::unique_ptr<TUndoItem>> m_items;
    int m_maxItems;
    int m_current = -1;
    int m_changeCount = 0;
    // Value of Current when the content was last saved; meaningless when
    // m_savedValid is false.
    int m_savedIndex = -1;
    bool m_savedValid = true;
};

// The message a command shows when TUndoStack::Push returned false.
void ShowUndoStackFull(const TUndoStack &stack);

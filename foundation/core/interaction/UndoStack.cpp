/*
 * Keeps a document's edits as one list split by m_current: items up to it can be undone, items
 * after it redone. Push cuts off the redoable tail, drops the oldest item when the list is full,
 * then appends and executes the new one; Undo and Redo move the index one item at a time. A second
 * index marks the saved position, which Push and Clear adjust or declare lost, so that Modified
 * needs no look at the content.
 */
#include "interaction/UndoStack.h"

#include "interaction/BusyState.h"
#include "interaction/MessageDialogs.h"
#include "interaction/UserInterface.h"
#include "base/VexExceptions.h"

#include <QCoreApplication>

#include <algorithm>

namespace {

QString Tr(const char *text)
{
    return QCoreApplication::translate("TUndoStack", text);
}

// Switches repainting off for a scope when asked to, and back on at its end
// (also when an exception passes).
class TRedrawFreeze
{
public:
    explicit TRedrawFreeze(bool freeze) : m_frozen(freeze)
    {
        if (m_frozen)
            UserInterface().setRedrawFrozen(true);
    }
    ~TRedrawFreeze()
    {
        if (m_frozen)
            UserInterface().setRedrawFrozen(false);
    }
    TRedrawFreeze(const TRedrawFreeze &) = delete;
    TRedrawFreeze &operator=(const TRedrawFreeze &) = delete;

private:
    bool m_frozen;
};

} // namespace

TUndoItem::~TUndoItem() = default;

QString TUndoItem::GetUndoHint() const
{
    return Tr("Undo last action");
}

QString TUndoItem::GetRedoHint() const
{
    return Tr("Redo last action");
}

QString TUndoItem::GetUndoCaption() const
{
    return Tr("&Undo");
}

QString TUndoItem::GetRedoCaption() const
{
    return Tr("&Redo");
}

TUndoStack::TUndoStack(int MaxItems)
    : m_maxItems(std::clamp(MaxItems, 1, MaxUndoItems))
{
}

TUndoStack::~TUndoStack()
{
    Clear();
}

void TUndoStack::Clear()
{
    // Popping from the back frees the newest item first; std::vector::clear leaves the order of
    // destruction open.
    while (!m_items.empty())
        m_items.pop_back();
    // An emptied stack has nothing to undo; its saved state is gone with the
    // items unless nothing had been done since the save.
    m_savedValid = m_savedValid && m_savedIndex == m_current;
    m_current = -1;
    m_savedIndex = -1;
}

void TUndoStack::DeleteItem(int index)
{
    if (index < 0 || index >= Count())
        throw ERangeError(QStringLiteral("List index out of bounds (%1)").arg(index));
    m_items.erase(m_items.begin() + index);
}

TUndoItem *TUndoStack::CurrentUndoItem() const
{
    return CanUndo() ? Items(m_current) : nullptr;
}

TUndoItem *TUndoStack::CurrentRedoItem() const
{
    return CanRedo() ? Items(m_current + 1) : nullptr;
}

bool TUndoStack::Push(std::unique_ptr<TUndoItem> Item, bool FreezeRedraw)
{
    Q_ASSERT(Item);
    if (CanRedo()) {
        for (int i = Count() - 1; i > m_current; --i)
            DeleteItem(i);
        // The saved position lay in the discarded tail. Saved at 4 and undone to 3, the next push
        // lands on 4 again with other content, so the index alone would match.
        if (m_savedIndex > m_current)
            m_savedValid = false;
    }
    bool result = true;
    if (Count() >= m_maxItems) {
        DeleteItem(0);
        // Positions shift down by one; the state before the dropped item can
        // no longer be reached.
        --m_current;
        // With room for 3 items, current 2 and saved 0 become 1 and -1: undoing everything still
        // reaches the saved state. A saved -1 was the state before the dropped item.
        if (m_savedIndex < 0)
            m_savedValid = false;
        else
            --m_savedIndex;
        result = false;
    }
    // Item is empty after the move, so the pointer is taken first.
    TUndoItem *item = Item.get();
    m_items.push_back(std::move(Item));
    m_current = Count() - 1;
    ++m_changeCount;

    TWaitScope wait;
    TRedrawFreeze freeze(FreezeRedraw);
    item->FreezeRedraw = FreezeRedraw;
    item->Execute();
    return result;
}

void TUndoStack::Undo(int Count)
{
    TWaitScope wait;
    if (!CanUndo())
        return;
    // The first item's flag decides for the whole batch. CurrentUndoItem is nullptr when nothing
    // can be undone, hence the check before this line.
    TRedrawFreeze freeze(CurrentUndoItem()->FreezeRedraw);
    for (int i = 0; i < Count; ++i) {
        CurrentUndoItem()->Undo();
        // The index moves after the item is reverted; if its Undo raises, the item stays current
        // and the change count is untouched.
        --m_current;
        --m_changeCount;
        if (!CanUndo())
            break;
    }
}

void TUndoStack::Redo(int Count)
{
    TWaitScope wait;
    if (!CanRedo())
        return;
    TRedrawFreeze freeze(CurrentRedoItem()->FreezeRedraw);
    // Asking for 5 with 2 items left redoes 2; a Count of zero or less redoes none.
    for (int i = 0; i < Count && CanRedo(); ++i) {
        CurrentRedoItem()->Redo();
        ++m_current;
        ++m_changeCount;
    }
}

void TUndoStack::GetUndoInfo(TUndoActionState &State) const
{
    if (const TUndoItem *item = CurrentUndoItem()) {
        State.Caption = item->GetUndoCaption();
        State.Enabled = true;
        State.Hint = item->GetUndoHint();
    } else {
        // Both branches write all three fields, so a State used again keeps no old text.
        State.Caption = Tr("&Undo");
        State.Enabled = false;
        State.Hint = Tr("Command not available; nothing to undo.");
    }
}

void TUndoStack::GetRedoInfo(TUndoActionState &State) const
{
    if (const TUndoItem *item = CurrentRedoItem()) {
        State.Caption = item->GetRedoCaption();
        State.Enabled = true;
        State.Hint = item->GetRedoHint();
    } else {
        State.Caption = Tr("&Redo");
        State.Enabled = false;
        State.Hint = Tr("Command not available; nothing to redo.");
    }
}

bool TUndoStack::Modified() const
{
    // Counting changes alone would call "save, undo, new edit" unmodified
    // (one undo and one push cancel out) although the saved state is gone;
    // the saved position tells them apart.
    return !m_savedValid || m_current != m_savedIndex;
}

void TUndoStack::SetModified(bool Value)
{
    if (Value)
        return;
    m_changeCount = 0;
    // Before the first push this stores -1, so undoing back to the start counts as unmodified.
    m_savedIndex = m_current;
    m_savedValid = true;
}

QString TUndoStack::FullMessage() const
{
    return Tr("Undo Stack is full; only the last %1 actions can be undone").arg(m_maxItems);
}

void ShowUndoStackFull(const TUndoStack &stack)
{
    ShowMessage(stack.FullMessage());
}

/*
 * Turns keys into undo items while the memo still holds the old text, since the items need the
 * selection and the characters about to go. m_typing and m_deleting tell which run is open, and
 * m_runItem points to the item the next key may extend. A run goes on only while its flag is set
 * and RunItem still finds that item on top of the stack.
 */
#include "notes/NotesRecorder.h"

#include "interaction/UndoStack.h"
#include "notes/NotesMemo.h"
#include "notes/NotesUndoItems.h"

#include <memory>

namespace {

constexpr QChar kBackspace(8);

} // namespace

TNotesRecorder::TNotesRecorder(TNotesMemo &Memo, TUndoStack &Stack)
    : m_memo(Memo)
    , m_stack(Stack)
{
}

void TNotesRecorder::EndTyping()
{
    m_typing = false;
    m_deleting = false;
    m_runItem = nullptr;
}

template <class T>
T *TNotesRecorder::RunItem() const
{
    // The pointer is compared before it is dereferenced, as the stack owns the item and may have
    // dropped it. After an undo, the next key has to start a new item.
    if (!m_runItem || m_stack.CanRedo() || m_stack.CurrentUndoItem() != m_runItem)
        return nullptr;
    return dynamic_cast<T *>(m_runItem);
}

void TNotesRecorder::PushItem(TClearingUndoItem *Item)
{
    std::unique_ptr<TClearingUndoItem> owned(Item);
    m_runItem = Item;
    if (!m_stack.Push(std::move(owned), false)) {
        // The oldest item made room; the run goes on in this one.
        ShowUndoStackFull(m_stack);
    }
}

void TNotesRecorder::ClearSelection()
{
    EndTyping();
    PushItem(new TClearingUndoItem(m_memo, m_memo.SelStart(), m_memo.SelText()));
}

void TNotesRecorder::DeleteKey()
{
    if (m_memo.HasSelection()) {
        ClearSelection();
        return;
    }
    m_typing = false;
    const int caret = m_memo.SelStart();
    const int length = m_memo.NextCharLength(caret);
    if (length <= 0)
        return;
    const QString deleted = m_memo.TextAt(caret, length);
    if (m_deleting) {
        if (auto *item = RunItem<TClearingUndoItem>()) {
            // The caret stays put under Delete, so text is added at the end: two presses before
            // "ab" give "a", then "ab".
            item->DeletedText += deleted;
            return;
        }
    }
    PushItem(new TClearingUndoItem(m_memo, caret, deleted));
    m_deleting = true;
}

void TNotesRecorder::BackspaceKey()
{
    if (m_memo.HasSelection()) {
        ClearSelection();
        return;
    }
    m_deleting = false;
    const int caret = m_memo.SelStart();
    const int removed = m_memo.PrevCharLength(caret);
    if (removed <= 0)
        return; // the memo removes nothing at the start of the text
    auto *item = m_typing ? RunItem<TTypingUndoItem>() : nullptr;
    if (!item) {
        item = new TTypingUndoItem(m_memo, caret, QString());
        PushItem(item);
        m_typing = true;
    }
    item->AddChar(kBackspace, caret, removed);
}

void TNotesRecorder::TypeText(const QString &Text)
{
    m_deleting = false;
    if (Text.isEmpty())
        return;
    int caret = m_memo.SelStart();
    auto *item = m_typing && !m_memo.HasSelection() ? RunItem<TTypingUndoItem>() : nullptr;
    if (!item) {
        item = new TTypingUndoItem(m_memo, caret, m_memo.SelText());
        PushItem(item);
        m_typing = true;
    }
    // The memo has not inserted anything yet, so the caret is counted on here.
    for (const QChar c : Text)
        item->AddChar(c, caret++);
}

void TNotesRecorder::Cut()
{
    EndTyping();
    if (m_memo.HasSelection())
        PushItem(new TClearingUndoItem(m_memo, m_memo.SelStart(), m_memo.SelText()));
}

void TNotesRecorder::Paste(const QString &Text)
{
    EndTyping();
    PushItem(new TPastingUndoItem(m_memo, m_memo.SelStart(), m_memo.SelText(), Text));
    m_runItem = nullptr;
}

/*
 * Keeps the notepad's edits as removed and inserted text, so that they can be played backwards and
 * forwards through TNotesMemo. Deleting is the base; pasting adds the inserted text, and typing is
 * a pasting whose text grows key by key through AddChar. Positions fit only the text as it stood
 * around the edit, so items have to be undone and redone strictly in stack order. The font item
 * stands apart: it makes its change itself in Execute and also stores the font.
 */
#include "notes/NotesUndoItems.h"

#include "notes/NotesMemo.h"

#include <QCoreApplication>

namespace {

// Longest text a hint quotes in full.
constexpr int kHintTextLength = 25;
constexpr char16_t kBackspace = 8;

QString Tr(const char *context, const char *text)
{
    return QCoreApplication::translate(context, text);
}

} // namespace

TNotesMemo::~TNotesMemo() = default;

// ---- TClearingUndoItem ---------------------------------------------------------------

TClearingUndoItem::TClearingUndoItem(TNotesMemo &Memo_, int Position_, const QString &DeletedText_)
    : CaretPos(Memo_.SelEnd())
    , Position(Position_)
    , DeletedText(DeletedText_)
    , Memo(Memo_)
{
}

QString TClearingUndoItem::Hint(const QString &Phrase, const QString &Text)
{
    QString shown = Text.left(kHintTextLength);
    // Tested on the full text: 25 units are quoted without dots, 26 lose the last one to "...".
    if (Text.size() > kHintTextLength)
        shown += QStringLiteral("...");
    return Phrase + QStringLiteral(" \"") + shown + QLatin1Char('"');
}

QString TClearingUndoItem::GetUndoHint() const
{
    return Hint(Tr("TClearingUndoItem", "Undo deleting"), DeletedText);
}

QString TClearingUndoItem::GetRedoHint() const
{
    return Hint(Tr("TClearingUndoItem", "Redo deleting"), DeletedText);
}

QString TClearingUndoItem::GetUndoCaption() const
{
    return Tr("TClearingUndoItem", "&Undo deleting");
}

QString TClearingUndoItem::GetRedoCaption() const
{
    return Tr("TClearingUndoItem", "&Redo deleting");
}

void TClearingUndoItem::Undo()
{
    Memo.ReplaceText(Position, 0, DeletedText);
    Memo.SetCaret(Position + int(DeletedText.size()));
}

void TClearingUndoItem::Redo()
{
    Memo.ReplaceText(Position, int(DeletedText.size()), QString());
    Memo.SetCaret(Position);
}

// ---- TPastingUndoItem ----------------------------------------------------------------

TPastingUndoItem::TPastingUndoItem(TNotesMemo &Memo_, int Position_, const QString &DeletedText_,
                                   const QString &InsertedText_)
    : TClearingUndoItem(Memo_, Position_, DeletedText_)
    , EndPos(Position_ + int(InsertedText_.size()))
    , InsertedText(InsertedText_)
{
}

QString TPastingUndoItem::GetUndoHint() const
{
    return Hint(Tr("TPastingUndoItem", "Undo pasting"), InsertedText);
}

QString TPastingUndoItem::GetRedoHint() const
{
    return Hint(Tr("TPastingUndoItem", "Redo pasting"), InsertedText);
}

QString TPastingUndoItem::GetUndoCaption() const
{
    return Tr("TPastingUndoItem", "&Undo pasting");
}

QString TPastingUndoItem::GetRedoCaption() const
{
    return Tr("TPastingUndoItem", "&Redo pasting");
}

void TPastingUndoItem::Undo()
{
    // One replacement does both: with "x" typed over "bc" at 1, the unit at 1 goes and "bc"
    // returns. CaretPos is then 3, the old selection's end.
    Memo.ReplaceText(Position, int(InsertedText.size()), DeletedText);
    Memo.SetCaret(CaretPos);
}

void TPastingUndoItem::Redo()
{
    // The old text goes first: inserting before that would push it away from the position it is
    // removed at.
    if (!DeletedText.isEmpty())
        Memo.ReplaceText(EndPos < Position ? EndPos : Position, int(DeletedText.size()), QString());
    Memo.ReplaceText(Position, 0, InsertedText);
    Memo.SetCaret(EndPos);
}

// ---- TTypingUndoItem -----------------------------------------------------------------

TTypingUndoItem::TTypingUndoItem(TNotesMemo &Memo_, int Position_, const QString &DeletedText_)
    : TPastingUndoItem(Memo_, Position_, DeletedText_, QString())
{
}

QString TTypingUndoItem::GetUndoHint() const
{
    return Hint(Tr("TTypingUndoItem", "Undo typing"), InsertedText);
}

QString TTypingUndoItem::GetRedoHint() const
{
    return Hint(Tr("TTypingUndoItem", "Redo typing"), InsertedText);
}

QString TTypingUndoItem::GetUndoCaption() const
{
    return Tr("TTypingUndoItem", "&Undo typing");
}

QString TTypingUndoItem::GetRedoCaption() const
{
    return Tr("TTypingUndoItem", "&Redo typing");
}

// Called before the memo acts, so that the text to be removed can still be read. Two Backspaces
// from caret 3 in "abc" record "c" at 2, then "bc" at 1, with EndPos at 1.
void TTypingUndoItem::AddChar(QChar C, int Caret, int Removed)
{
    if (C.unicode() != kBackspace) {
        InsertedText += C;
        EndPos = Caret + 1;
        return;
    }
    if (Caret <= 0 || Removed <= 0)
        return;
    if (!InsertedText.isEmpty()) {
        InsertedText.chop(Removed);
    } else {
        // Backspace works leftwards, so what it takes goes in front. In "abc" with "x" typed over
        // "bc" and taken back, another Backspace makes "bc" into "abc" and moves Position from 1
        // to 0.
        DeletedText.prepend(Memo.TextAt(Caret - Removed, Removed));
        Position = Caret - Removed;
    }
    EndPos = Caret - Removed;
}

// ---- TFontChangeUndoItem -------------------------------------------------------------

TFontChangeUndoItem::TFontChangeUndoItem(TNotesMemo &Memo_, const QFont &NewFont_)
    : NewFont(NewFont_)
    , Memo(Memo_)
{
}

QString TFontChangeUndoItem::GetUndoHint() const
{
    return Tr("TFontChangeUndoItem", "Undo change font");
}

QString TFontChangeUndoItem::GetRedoHint() const
{
    return Tr("TFontChangeUndoItem", "Redo change font");
}

QString TFontChangeUndoItem::GetUndoCaption() const
{
    return Tr("TFontChangeUndoItem", "&Undo font");
}

QString TFontChangeUndoItem::GetRedoCaption() const
{
    return Tr("TFontChangeUndoItem", "&Redo font");
}

void TFontChangeUndoItem::Execute()
{
    // Read here and not in the constructor, so Execute has to run before Undo has a font to return
    // to.
    OldFont = Memo.MemoFont();
    Memo.SetMemoFont(NewFont);
    Memo.SaveFont(NewFont);
}

void TFontChangeUndoItem::Undo()
{
    Memo.SetMemoFont(OldFont);
    Memo.SaveFont(OldFont);
}

void TFontChangeUndoItem::Redo()
{
    Memo.SetMemoFont(NewFont);
    Memo.SaveFont(NewFont);
}

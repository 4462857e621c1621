#pragma once

#include "interaction/UndoStack.h"

#include <QFont>
#include <QString>

class TNotesMemo;

// The undo items of the notepad. Their Execute does nothing: the memo makes
// the edit itself right after the item is pushed.

// Text that was deleted.
class TClearingUndoItem : public TUndoItem
{
public:
    // CaretPos := the selection's end (the caret when nothing is selected).
    TClearingUndoItem(TNotesMemo &Memo, int Position, const QString &DeletedText);

    QString GetUndoHint() const override;
    QString GetRedoHint() const override;
    QString GetUndoCaption() const override;
    QString GetRedoCaption() const override;

    void Execute() override {}
    // Puts DeletedText back at Position; caret after it.
    void Undo() override;
    // Deletes it again; caret at Position.
    void Redo() override;

    // Where the caret goes after an undo of a pasting or typing item.
    int CaretPos = 0;
    // Where the deleted text stood (0-based).
    int Position = 0;
    QString DeletedText;
    TNotesMemo &Memo;

protected:
    // A hint: the phrase, a blank and the text in double quotes, cut to 25
    // characters with "..." added when it is longer.
    static QString Hint(const QString &Phrase, const QString &Text);
};

// Text that replaced the selection (DeletedText, maybe empty).
class TPastingUndoItem : public TClearingUndoItem
{
public:
    // EndPos := Position + the inserted text's length.
    TPastingUndoItem(TNotesMemo &Memo, int Position, const QString &DeletedText, const QString &InsertedText);

    QString GetUndoHint() const override;
    QString GetRedoHint() const override;
    QString GetUndoCaption() const override;
    QString GetRedoCaption() const override;

    // Removes InsertedText at Position, puts DeletedText back; caret at CaretPos.
    void Undo() override;
    // Removes DeletedText again (at EndPos when that lies before Position),
    // inserts InsertedText at Position; caret at EndPos.
    void Redo() override;

    // Caret position after the insertion.
    int EndPos = 0;
    QString InsertedText;
};

// A run of typed characters; InsertedText grows with each key.
class TTypingUndoItem : public TPastingUndoItem
{
public:
    // A run that starts at Position over the selection DeletedText, with
    // nothing typed yet.
    TTypingUndoItem(TNotesMemo &Memo, int Position, const QString &DeletedText);

    QString GetUndoHint() const override;
    QString GetRedoHint() const override;
    QString GetUndoCaption() const override;
    QString GetRedoCaption() const override;

    // Adds the character C typed with the caret at Caret (before the memo
    // inserts it). Backspace (8) takes back the last typed character or,
    // with none left, records the text before the caret as deleted
    // (Removed units of it: the memo's Backspace length).
    void AddChar(QChar C, int Caret, int Removed = 1);
};

// A new font of the memo.
class TFontChangeUndoItem : public TUndoItem
{
public:
    TFontChangeUndoItem(TNotesMemo &Memo, const QFont &NewFont);

    QString GetUndoHint() const override;
    QString GetRedoHint() const override;
    QString GetUndoCaption() const override;
    QString GetRedoCaption() const override;

    // OldFont := the memo's font; the memo gets NewFont, which is stored.
    void Execute() override;
    void Undo() override;
    void Redo() override;

    QFont NewFont;
    QFont OldFont;
    TNotesMemo &Memo;
};

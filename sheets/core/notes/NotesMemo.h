#pragma once

#include <QChar>
#include <QFont>
#include <QString>

// The text the notepad edits, as its undo items and its key recorder see it.
// Positions count QChar units from 0; a line break is one "\n".
class TNotesMemo
{
public:
    virtual ~TNotesMemo();

    virtual int TextLength() const = 0;
    // Length characters from Position (fewer at the end of the text).
    virtual QString TextAt(int Position, int Length) const = 0;
    // The selection; both are the caret position when nothing is selected.
    virtual int SelStart() const = 0;
    virtual int SelEnd() const = 0;
    bool HasSelection() const { return SelEnd() > SelStart(); }
    QString SelText() const { return TextAt(SelStart(), SelEnd() - SelStart()); }
    // How many units the memo's Delete removes after Position (a whole
    // character, with its combining marks), and its Backspace before it (one
    // code point); 0 at the end or the start of the text.
    virtual int NextCharLength(int Position) const = 0;
    virtual int PrevCharLength(int Position) const = 0;

    // Length units at Position replaced by Text.
    virtual void ReplaceText(int Position, int Length, const QString &Text) = 0;
    // The caret to Position, nothing selected, scrolled into view.
    virtual void SetCaret(int Position) = 0;

    virtual QFont MemoFont() const = 0;
    virtual void SetMemoFont(const QFont &Font) = 0;
    // The font as the notepad's stored font.
    virtual void SaveFont(const QFont &Font) = 0;
};

/*
 * Edits the notes in a plain text memo whose changes are recorded on the window's own undo stack.
 * Keys, input method commits and pastes first reach the TNotepad handlers, which tell the recorder
 * what is about to happen; the text control then makes the edit. That order matters, because the
 * recorder works on the memo's text and selection through TMemo. NotesLines and NotesModified hold
 * the notes outside the window: the first show fills the memo from them, and status updates and
 * the window's destruction copy the memo back.
 */
#include "notepad/NotepadWindow.h"

#include "filechoice/DRVFileDialog.h"
#include "interaction/CommandGuard.h"
#include "interaction/HelpService.h"
#include "interaction/MessageDialogs.h"
#include "interaction/StatusCtrls.h"
#include "interaction/UndoStack.h"
#include "interaction/UserInterface.h"
#include "notes/LinePrinter.h"
#include "notes/NotesExport.h"
#include "notes/NotesLines.h"
#include "notes/NotesMemo.h"
#include "notes/NotesRecorder.h"
#include "notes/NotesUndoItems.h"
#include "settings/AppSettings.h"
#include "storage/FileRoutines.h"
#include "storage/StreamRoutines.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QPagedPaintDevice>
#include <QPrinter>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

TNotepad *Notepad = nullptr;

namespace {

constexpr int kHelpContext = 65000;
const char *const ExportFilter = "Text files (*.txt)|*.txt";
const char *const CannotWriteMessage =
    "Cannot write to file; it may be read-only, on a read-only network drive, or already in use.";

// Text the memo would insert for a key, as its text control decides: a
// printable first character (or a tab, a format character, a private-use
// character or a surrogate pair), never with Ctrl alone or Ctrl+Shift.
bool IsTypedText(const QKeyEvent &event)
{
    const QString text = event.text();
    if (text.isEmpty())
        return false;
    // The keypad flag is dropped so that digits from the number pad count as typing. Ctrl with Alt
    // passes, as AltGr characters can arrive that way.
    const Qt::KeyboardModifiers mods = event.modifiers() & ~Qt::KeypadModifier;
    if (mods == Qt::ControlModifier || mods == (Qt::ControlModifier | Qt::ShiftModifier))
        return false;
    const QChar c = text.at(0);
    if (c.category() == QChar::Other_Format || c.category() == QChar::Other_PrivateUse || c.isPrint()
        || c == QLatin1Char('\t'))
        return true;
    // A character beyond 16 bits, such as an emoji, comes as two code units, and the first alone
    // is not printable.
    return c.isHighSurrogate() && text.size() > 1 && text.at(1).isLowSurrogate();
}

// Clipboard and dropped text with the memo's line breaks.
QString WithMemoLineBreaks(QString text)
{
    // The pair goes first; if single returns were replaced before it, "a\r\nb" would get two
    // breaks instead of one.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    return text;
}

} // namespace

// ---- The memo as the undo items and the recorder see it -----------------------------

class TNotepad::TMemo : public TNotesMemo
{
public:
    TMemo(TNotepad &form, QPlainTextEdit &edit) : m_form(form), m_edit(edit) {}

    // Qt counts the closing paragraph separator as a character, so an empty document has a count
    // of 1 and a length of 0.
    int TextLength() const override { return m_edit.document()->characterCount() - 1; }
    QString TextAt(int Position, int Length) const override
    {
        // Both ends are clamped to the text: in a text of 5 characters, position 3 with length 10
        // gives the characters from 3 to 5. Qt returns paragraph breaks as U+2029, which become
        // "\n" here.
        QTextCursor cursor(m_edit.document());
        cursor.setPosition(std::clamp(Position, 0, TextLength()));
        cursor.setPosition(std::clamp(Position + Length, 0, TextLength()), QTextCursor::KeepAnchor);
        QString text = cursor.selectedText();
        text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
        return text;
    }
    int SelStart() const override { return m_edit.textCursor().selectionStart(); }
    int SelEnd() const override { return m_edit.textCursor().selectionEnd(); }
    // The number of code units up to the next cursor position, 0 at the end of the text. It can be
    // more than 1: a letter with a combining accent counts as 2, as does a surrogate pair.
    int NextCharLength(int Position) const override
    {
        if (Position >= TextLength())
            return 0;
        QTextCursor cursor(m_edit.document());
        cursor.setPosition(Position);
        cursor.movePosition(QTextCursor::NextCharacter, QTextCursor::KeepAnchor);
        return cursor.position() - Position;
    }
    // Differs from NextCharLength on purpose, as Qt's Backspace removes one code unit or one
    // surrogate pair. After a letter with a combining accent this gives 1, because only the accent
    // goes.
    int PrevCharLength(int Position) const override
    {
        if (Position <= 0)
            return 0;
        const QTextDocument &doc = *m_edit.document();
        if (Position >= 2 && doc.characterAt(Position - 1).isLowSurrogate()
            && doc.characterAt(Position - 2).isHighSurrogate())
            return 2;
        return 1;
    }
    // The position and length must lie within the text, as they are not clamped here. Length 0 is
    // a pure insertion, and an empty Text just deletes the range. The work is done on a separate
    // cursor; the caret is placed by SetCaret.
    void ReplaceText(int Position, int Length, const QString &Text) override
    {
        QTextCursor cursor(m_edit.document());
        cursor.setPosition(Position);
        if (Length > 0)
            cursor.setPosition(Position + Length, QTextCursor::KeepAnchor);
        cursor.insertText(Text);
    }
    void SetCaret(int Position) override
    {
        QTextCursor cursor(m_edit.document());
        cursor.setPosition(std::clamp(Position, 0, TextLength()));
        // The new cursor has no anchor of its own, so an existing selection is dropped.
        m_edit.setTextCursor(cursor);
        m_edit.ensureCursorVisible();
    }
    QFont MemoFont() const override { return m_edit.font(); }
    void SetMemoFont(const QFont &Font) override { m_edit.setFont(Font); }
    void SaveFont(const QFont &Font) override { m_form.SaveFont(TDRVFont::fromQFont(Font)); }

private:
    TNotepad &m_form;
    QPlainTextEdit &m_edit;
};

// ---- TNotesEdit ----------------------------------------------------------------------

TNotesEdit::TNotesEdit(TNotepad &Owner, QWidget *parent)
    : QPlainTextEdit(parent)
    , m_owner(Owner)
{
    setObjectName(QStringLiteral("Memo1"));
    // The control's own undo is off, since the window's undo stack keeps the history and two
    // histories would disagree.
    setUndoRedoEnabled(false);
    // Drops are refused on the editor and on its viewport, the child widget that receives them in
    // a scroll area.
    setAcceptDrops(false);
    viewport()->setAcceptDrops(false);
    setTabChangesFocus(false);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
}

void TNotesEdit::keyPressEvent(QKeyEvent *event)
{
    bool consumed = false;
    // The handler runs before the base class, so the recorder sees the text and selection as they
    // are before the key acts. The key goes on to the control unless the handler reports it as
    // used up.
    RunCommand([&] { consumed = m_owner.Memo1KeyDown(event); });
    if (consumed) {
        event->accept();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void TNotesEdit::inputMethodEvent(QInputMethodEvent *event)
{
    // Composition text that is not yet committed is not recorded; a commit is recorded before the
    // base class inserts it.
    if (!event->commitString().isEmpty())
        RunCommand([&] { m_owner.Memo1InputCommit(event->commitString()); });
    QPlainTextEdit::inputMethodEvent(event);
}

void TNotesEdit::mousePressEvent(QMouseEvent *event)
{
    m_owner.Memo1MouseDown();
    // The middle button pastes the selection clipboard past the record.
    if (event->button() == Qt::MiddleButton) {
        event->accept();
        return;
    }
    QPlainTextEdit::mousePressEvent(event);
}

void TNotesEdit::mouseReleaseEvent(QMouseEvent *event)
{
    // Qt's text control pastes the selection clipboard when the middle button is released, so the
    // release has to be swallowed as well as the press.
    if (event->button() == Qt::MiddleButton) {
        event->accept();
        return;
    }
    QPlainTextEdit::mouseReleaseEvent(event);
}

void TNotesEdit::contextMenuEvent(QContextMenuEvent *event)
{
    // The window's own menu replaces the control's standard one, whose commands such as Delete
    // would change the text without a record.
    m_owner.Memo1MouseDown();
    if (m_owner.PopupMenu)
        m_owner.PopupMenu->popup(event->globalPos());
    event->accept();
}

bool TNotesEdit::canInsertFromMimeData(const QMimeData *source) const
{
    return source && source->hasText();
}

void TNotesEdit::insertFromMimeData(const QMimeData *source)
{
    // Every insertion the text control makes from a clipboard or a drop is
    // recorded as a paste first.
    if (!source || !source->hasText())
        return;
    const QString text = source->text();
    // The insertion ends in insertPlainText, which does not come back to this method, so there is
    // no recursion.
    RunCommand([&] { m_owner.Memo1InsertFromMime(text); });
}

// ---- Construction -------------------------------------------------------------------

TNotepad::TNotepad(QWidget *parent)
    : TDRVForm(parent)
{
    setObjectName(QStringLiteral("Notepad"));
    setWindowTitle(tr("Notepad"));
    Memo1 = new TNotesEdit(*this);
    setWidget(Memo1);
    // The adapter keeps a reference to the editor, so Memo1 has to exist first.
    m_memo = std::make_unique<TMemo>(*this, *Memo1);
    PopupMenu = new QMenu(this);
    PopupMenu->setObjectName(QStringLiteral("PopupMenu"));
    connect(PopupMenu->addAction(tr("Cu&t")), &QAction::triggered, this, [this] { RunCommand([this] { CutToClipboard(); }); });
    connect(PopupMenu->addAction(tr("&Copy")), &QAction::triggered, this, [this] { RunCommand([this] { CopyToClipboard(); }); });
    connect(PopupMenu->addAction(tr("&Paste")), &QAction::triggered, this,
            [this] { RunCommand([this] { PasteFromClipboard(); }); });
    resize(480, 360);
}

TNotepad::~TNotepad()
{
    // Cleared only when it points to this window, so that destroying one window does not drop the
    // pointer to another.
    if (Notepad == this)
        Notepad = nullptr;
}

void TNotepad::FormCreate()
{
    TDRVForm::FormCreate();
    // Created after the base step because it works on the window's undo stack. Until then
    // m_recorder is null, which Typing, Deleting and EndTyping allow for.
    m_recorder = std::make_unique<TNotesRecorder>(*m_memo, *UndoStack());
    SubjectName = tr("current file");
    EndTyping();
    // The notes this window is about to show keep their own mark.
    UndoStack()->SetModified(false);
}

void TNotepad::formDestroy()
{
    // The notes and their unsaved mark outlive the window; the items refer
    // to the memo and are cleared while it is whole.
    if (Memo1 && m_memoFilled) {
        NotesLines = MemoLines();
        NotesModified = GetModified();
    }
    TDRVForm::formDestroy();
    if (Notepad == this)
        Notepad = nullptr;
}

QStringList TNotepad::MemoLines() const
{
    return NotesTextLines(Memo1->toPlainText());
}

bool TNotepad::Typing() const
{
    return m_recorder && m_recorder->Typing();
}

bool TNotepad::Deleting() const
{
    return m_recorder && m_recorder->Deleting();
}

// Closes the current run of typing or deleting, so that the next key starts a new undo item.
// Commands call it before they act.
void TNotepad::EndTyping()
{
    if (m_recorder)
        m_recorder->EndTyping();
}

// ---- The memo's events --------------------------------------------------------------

bool TNotepad::Memo1KeyDown(QKeyEvent *Event)
{
    // The window's commands, not the memo's own (which would bypass the record).
    const struct
    {
        QKeySequence::StandardKey Key;
        void (TNotepad::*Command)();
    } commands[] = {
        {QKeySequence::Undo, &TNotepad::Undo},           {QKeySequence::Redo, &TNotepad::Redo},
        {QKeySequence::Cut, &TNotepad::CutToClipboard},  {QKeySequence::Paste, &TNotepad::PasteFromClipboard},
        {QKeySequence::Copy, &TNotepad::CopyToClipboard}, {QKeySequence::SelectAll, &TNotepad::SelectAll},
    };
    for (const auto &command : commands) {
        if (Event->matches(command.Key)) {
            (this->*command.Command)();
            return true;
        }
    }
    // Edits the memo would make without a record are closed.
    const QKeySequence::StandardKey closed[] = {QKeySequence::DeleteStartOfWord, QKeySequence::DeleteEndOfWord,
                                                QKeySequence::DeleteEndOfLine, QKeySequence::DeleteCompleteLine};
    for (const QKeySequence::StandardKey key : closed)
        if (Event->matches(key))
            return true;
    // Plain Insert and Backtab are used up without effect. Insert with a modifier is not caught
    // here, so a platform's Shift+Insert for paste has been matched above.
    if ((Event->key() == Qt::Key_Insert && Event->modifiers() == Qt::NoModifier) || Event->key() == Qt::Key_Backtab)
        return true;
    // With recording off, the key goes to the memo without a record; the commands above still
    // work.
    if (!m_recording)
        return false;

    // From here the recorder is told what the memo will do with the key, and the memo does it
    // after the return of false. Each branch must match the control's own behaviour, or the record
    // and the text would drift apart.
    if (Event->key() == Qt::Key_Backspace && !(Event->modifiers() & ~Qt::ShiftModifier)) {
        m_recorder->BackspaceKey();
    } else if (Event->matches(QKeySequence::InsertParagraphSeparator)) {
        m_recorder->TypeText(QStringLiteral("\n"));
    } else if (Event->matches(QKeySequence::InsertLineSeparator)) {
        // Shift+Enter puts a line separator into the text and not a new paragraph, so it is
        // recorded as that character.
        m_recorder->TypeText(QString(QChar::LineSeparator));
    } else if (Event->matches(QKeySequence::Delete)) {
        m_recorder->DeleteKey();
    } else if (Event->matches(QKeySequence::Backspace)) {
        m_recorder->BackspaceKey();
    } else if (IsTypedText(*Event)) {
        m_recorder->TypeText(Event->text());
    } else {
        // Keys that change nothing, such as the arrows, end the run, since typing may go on at
        // another place.
        EndTyping();
    }
    return false;
}

void TNotepad::Memo1InputCommit(const QString &Text)
{
    // An input method's commit is typing, like keys that type.
    if (m_recording)
        m_recorder->TypeText(Text);
}

void TNotepad::Memo1MouseDown()
{
    EndTyping();
}

void TNotepad::Memo1InsertFromMime(const QString &Text)
{
    // The same converted text goes to the recorder and to the memo, so the recorded length matches
    // what is inserted: "a\r\nb" counts as 3 characters in both.
    const QString text = WithMemoLineBreaks(Text);
    // Recorded before the insertion, while a selection that the paste replaces is still there.
    if (m_recording)
        m_recorder->Paste(text);
    Memo1->insertPlainText(text);
}

// ---- Overrides of the document window -----------------------------------------------

void TNotepad::FormShow()
{
    TDRVForm::FormShow();
    // The first show fills the memo; a later one (after a hide) finds the
    // notes in the memo already, with edits that the notes may not hold yet.
    // Showing saves nothing: the notes keep their mark.
    if (!m_memoFilled) {
        Memo1->setPlainText(NotesText(NotesLines));
        m_memoFilled = true;
    }
}

void TNotepad::FormKeyDown(QKeyEvent *Event)
{
    if (Event->key() == Qt::Key_F1 && Event->modifiers() == Qt::NoModifier) {
        HelpService().ShowContext(kHelpContext);
        Event->accept();
        return;
    }
    TDRVForm::FormKeyDown(Event);
}

// The notes can carry a mark from before this window's undo stack began, so either source is
// enough.
bool TNotepad::GetModified()
{
    return NotesModified || UndoStack()->Modified();
}

void TNotepad::SetModified(bool Value)
{
    if (Value) {
        // Sets the notes' own mark and leaves the stack alone; undoing back to the saved place
        // does not clear it.
        NotesModified = true;
        return;
    }
    // Keys typed after the save start a new item: added to the saved one,
    // they would leave the stack at its saved place, unmodified.
    NotesModified = false;
    EndTyping();
    UndoStack()->SetModified(false);
}

void TNotepad::Save()
{
    EndTyping();
    if (FileName.isEmpty()) {
        // SaveAs calls Save again once a name is chosen, and the second call finds FileName
        // filled. After a cancel nothing is written and the modified mark stays.
        SaveAs();
        return;
    }
    SaveNotesFile(FileName, MemoLines());
    // Cleared after the file is written, so an exception while writing leaves the notes marked as
    // modified.
    SetModified(false);
}

void TNotepad::SaveAs()
{
    TSaveDRVFileDialog dialog(QApplication::activeWindow());
    dialog.SetTextFileMode(true);
    dialog.SetRegistryKey(SettingsNames::AppSettingsKey);
    dialog.SetTitle(tr("Export notes"));
    dialog.SetFileName(FileName);
    dialog.SetFilter(tr(ExportFilter));
    dialog.setDefaultSuffix(QStringLiteral("txt"));
    if (!dialog.Execute())
        return;
    const QString chosen = dialog.FileName();
    // Checked before FileName is taken over, so a refused choice keeps the earlier name.
    if (!CanWriteFile(chosen)) {
        ShowInfoMessage(tr(CannotWriteMessage));
        return;
    }
    FileName = chosen;
    Save();
}

void TNotepad::Print()
{
    EndTyping();
    TPrintRequest request;
    request.Printer = WindowPrinter();
    // Page numbers and selection are not offered because the whole memo is sent to the printer
    // below.
    request.PageNumbersAllowed = false;
    request.SelectionAllowed = false;
    if (!UserInterface().choosePrint(request))
        return;
    PrinterChanged();
    TStatusBusyScope busy(StatusCtrls, tr("Printing..."));
    // Resets the progress display on each way out from here, the return without a device and an
    // exception included. Being declared after the busy scope, it runs before that scope ends.
    struct TResetProgress
    {
        ~TResetProgress()
        {
            if (StatusCtrls)
                StatusCtrls->ResetProgress();
        }
    } resetProgress;
    QPagedPaintDevice *device = request.Printer;
    if (!device)
        return;
    TLinePrinter printer;
    printer.Font = Memo1->font();
    printer.Margins = Margins;
    printer.Border = PrintBorder;
    printer.Header = tr("Notes for %1").arg(SubjectName);
    printer.Print(*device, MemoLines());
}

// The font is handed to an undo item and not set on the memo here. The item refers to the memo
// adapter, so it must not outlive it.
void TNotepad::PushFontItem(const QFont &Font)
{
    if (!UndoStack()->Push(std::make_unique<TFontChangeUndoItem>(*m_memo, Font), false))
        ShowUndoStackFull(*UndoStack());
}

void TNotepad::ChangeFont()
{
    EndTyping();
    // A copy is offered for the choice, so a cancel leaves the memo's font alone.
    QFont font = Memo1->font();
    if (!UserInterface().chooseFont(font))
        return;
    PushFontItem(font);
}

void TNotepad::CutToClipboard()
{
    EndTyping();
    // Without a selection there is nothing to cut, and returning here avoids a record for it.
    if (!Memo1->textCursor().hasSelection())
        return;
    // Recorded while the selected text is still in the memo; the next call removes it.
    m_recorder->Cut();
    Memo1->cut();
}

void TNotepad::CopyToClipboard()
{
    EndTyping();
    Memo1->copy();
}

void TNotepad::PasteFromClipboard()
{
    const QMimeData *mime = QGuiApplication::clipboard()->mimeData();
    // An empty clipboard, or one without text, returns before EndTyping, so the current run of
    // typing goes on.
    if (!mime || !mime->hasText() || mime->text().isEmpty())
        return;
    EndTyping();
    Memo1InsertFromMime(mime->text());
}

// The press passes through TNotesEdit::keyPressEvent and Memo1KeyDown, which record it. With
// nothing selected, it therefore deletes the character after the caret.
void TNotepad::ClearSelection()
{
    // The memo deletes as for the Delete key, and the key is recorded so (a
    // run of Delete presses goes on).
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Delete, Qt::NoModifier);
    QCoreApplication::sendEvent(Memo1, &press);
    QCoreApplication::sendEvent(Memo1, &release);
}

void TNotepad::SelectAll()
{
    EndTyping();
    Memo1->selectAll();
}

void TNotepad::SaveSettings()
{
    TDRVForm::SaveSettings();
    SaveFont(TDRVFont::fromQFont(Memo1->font()));
}

void TNotepad::LoadSettings()
{
    TDRVForm::LoadSettings();
    // The memo's current font is the starting value that LoadFont works on.
    TDRVFont font = TDRVFont::fromQFont(Memo1->font());
    LoadFont(font);
    Memo1->setFont(font.toQFont());
    // The global pointer is set here and cleared when the window is destroyed.
    Notepad = this;
}

void TNotepad::SaveToDesktop(QIODevice &Stream)
{
    TDRVForm::SaveToDesktop(Stream);
    // The font follows the base's block, and LoadFromDesktop has to read the two in the same
    // order.
    WriteStreamFont(Stream, TDRVFont::fromQFont(Memo1->font()));
    SetModified(false);
}

void TNotepad::LoadFromDesktop(QIODevice &Stream, std::uint16_t Version)
{
    TDRVForm::LoadFromDesktop(Stream, Version);
    TDRVFont font = TDRVFont::fromQFont(Memo1->font());
    ReadStreamFont(Stream, font);
    Memo1->setFont(font.toQFont());
}

void TNotepad::UpdateStatus()
{
    TDRVForm::UpdateStatus();
    // The window is activated before it is shown: until the show has filled
    // the memo, the notes are not in it and must not be replaced by it.
    if (m_memoFilled)
        NotesLines = MemoLines();
}

void TNotepad::Undo()
{
    // The run in progress is closed first, so that keys typed afterwards start an item of their
    // own instead of extending one that has been undone.
    EndTyping();
    TDRVForm::Undo();
}

void TNotepad::Redo()
{
    EndTyping();
    TDRVForm::Redo();
}

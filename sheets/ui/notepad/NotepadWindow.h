#pragma once

#include "documents/DRVForm.h"

#include <QPlainTextEdit>

#include <memory>

class QMenu;
class TNotesRecorder;
class TNotepad;

// The notepad's memo. Its own undo is off: the window records every edit as
// an undo item before the memo makes it. Keys, input-method commits and
// mouse presses reach the window first; edits that would bypass the record
// (drops, middle-click paste, the memo's own editing shortcuts and context
// menu) are closed.
class TNotesEdit : public QPlainTextEdit
{
    Q_OBJECT
public:
    explicit TNotesEdit(TNotepad &Owner, QWidget *parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    bool canInsertFromMimeData(const QMimeData *source) const override;
    void insertFromMimeData(const QMimeData *source) override;

private:
    TNotepad &m_owner;
};

// The notepad: one memo in which the user keeps free notes about the open
// data. The notes live in NotesLines; the window shows and edits them, and
// every edit, down to single keys, is an undo item (runs of typing and of
// Delete presses merged into one item each). It prints the notes and
// exports them as a text file.
class TNotepad : public TDRVForm
{
    Q_OBJECT
public:
    explicit TNotepad(QWidget *parent = nullptr);
    ~TNotepad() override;

    TNotesEdit *Memo1 = nullptr;
    // Cut, Copy, Paste of the window.
    QMenu *PopupMenu = nullptr;
    // The print header's subject: "current file" until the frame gives the
    // data file's name. (Never FileName: Save writes the notes there.)
    QString SubjectName;

    bool Typing() const;
    bool Deleting() const;
    // The next key starts new undo items.
    void EndTyping();
    // Recording of the memo's edits on or off (off only to measure its cost).
    void SetRecording(bool On) { m_recording = On; }

    void FormCreate() override;
    void FormShow() override;
    void FormKeyDown(QKeyEvent *Event) override;
    bool GetModified() override;
    void SetModified(bool Value) override;
    void Save() override;
    void SaveAs() override;
    void Print() override;
    void ChangeFont() override;
    void CutToClipboard() override;
    void CopyToClipboard() override;
    void PasteFromClipboard() override;
    void ClearSelection() override;
    void SelectAll() override;
    void SaveSettings() override;
    void LoadSettings() override;
    void SaveToDesktop(QIODevice &Stream) override;
    void LoadFromDesktop(QIODevice &Stream, std::uint16_t Version) override;
    void UpdateStatus() override;
    void Undo() override;
    void Redo() override;

    // The memo's text as lines.
    QStringList MemoLines() const;

protected:
    void formDestroy() override;

private:
    friend class TNotesEdit;
    class TMemo;
    // Before the memo acts on a key; true when the key was consumed.
    bool Memo1KeyDown(QKeyEvent *Event);
    void Memo1InputCommit(const QString &Text);
    void Memo1MouseDown();
    void Memo1InsertFromMime(const QString &Text);
    void PushFontItem(const QFont &Font);

    std::unique_ptr<TMemo> m_memo;
    std::unique_ptr<TNotesRecorder> m_recorder;
    bool m_recording = true;
    // The memo holds the notes: set when the first show has filled it.
    bool m_memoFilled = false;
};

// The notes window; null while it is closed.
extern TNotepad *Notepad;

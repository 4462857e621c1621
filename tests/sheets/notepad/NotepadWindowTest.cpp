/*
 * Works the notepad window as a user would, with keys, clicks, input method events and commands,
 * and checks the memo's text, the undo stack and what is saved or printed. The notes themselves
 * are in the global NotesLines: a new window shows them, and its text goes back there on a status
 * update or when the window is destroyed. A test therefore fills NotesLines before it calls
 * MakeNotepad, and the fixture empties it around each test. Answers for the font, print and file
 * dialogs have to be set up before the command that opens them.
 */
#include "ExternalTool.h"
#include "ModalAnswer.h"
#include "ScopedAppSettings.h"
#include "ScriptedUserInterface.h"
#include "TempFolder.h"
#include "filechoice/DRVFileDialog.h"
#include "interaction/UndoStack.h"
#include "notepad/NotepadWindow.h"
#include "notes/NotesLines.h"
#include "storage/StreamRoutines.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QInputMethodEvent>
#include <QPageSize>
#include <QPrinter>
#include <QTest>
#include <QTimer>

#include <memory>

namespace {

struct TFormDeleter
{
    void operator()(TDRVForm *form) const { TDRVForm::Destroy(form); }
};
using TNotepadPtr = std::unique_ptr<TNotepad, TFormDeleter>;

class NotepadWindowTest : public ::testing::Test
{
protected:
    // A notepad is a local of the test body, so it is destroyed, and has written its text back,
    // before the fixture's destructor runs. Clearing there removes that text, too, and the next
    // test starts empty.
    NotepadWindowTest() { clearNotes(); }
    ~NotepadWindowTest() override { clearNotes(); }
    // The notes and their mark outlive each window, as in the program.
    static void clearNotes()
    {
        NotesLines.clear();
        NotesModified = false;
    }

    TNotepadPtr MakeNotepad()
    {
        TNotepadPtr notepad(TDRVForm::Create<TNotepad>());
        notepad->show();
        return notepad;
    }

    static QString Text(const TNotepad &notepad) { return notepad.Memo1->toPlainText(); }
    // Positions count UTF-16 units, with a line break as one. Moving the cursor without KeepAnchor
    // also drops a selection.
    static void Caret(TNotepad &notepad, int position)
    {
        QTextCursor cursor = notepad.Memo1->textCursor();
        cursor.setPosition(position);
        notepad.Memo1->setTextCursor(cursor);
    }
    static QString UndoHint(const TNotepad &notepad)
    {
        TUndoActionState state;
        notepad.UndoStack()->GetUndoInfo(state);
        return state.Hint;
    }

    TScriptedHost host;
    TScopedAppSettings settings;
};

} // namespace

// Keys typed into the memo: a, b, c, Backspace twice, d is one item "ad".
TEST_F(NotepadWindowTest, TypedKeysMergeIntoOneItemThatUndoes)
{
    TNotepadPtr notepad = MakeNotepad();
    QTest::keyClicks(notepad->Memo1, QStringLiteral("abc"));
    QTest::keyClick(notepad->Memo1, Qt::Key_Backspace);
    QTest::keyClick(notepad->Memo1, Qt::Key_Backspace);
    QTest::keyClick(notepad->Memo1, Qt::Key_D);
    EXPECT_EQ(Text(*notepad), QStringLiteral("ad"));
    EXPECT_EQ(notepad->UndoStack()->Count(), 1);
    EXPECT_EQ(UndoHint(*notepad), QStringLiteral("Undo typing \"ad\""));
    EXPECT_TRUE(notepad->GetModified());
    notepad->Undo();
    EXPECT_EQ(Text(*notepad), QString());
    notepad->Redo();
    EXPECT_EQ(Text(*notepad), QStringLiteral("ad"));
}

TEST_F(NotepadWindowTest, DeleteRunsEnterAndClicks)
{
    NotesLines = QStringList{QStringLiteral("first line"), QStringLiteral("second")};
    TNotepadPtr notepad = MakeNotepad();
    EXPECT_EQ(Text(*notepad), QStringLiteral("first line\nsecond"));
    EXPECT_FALSE(notepad->GetModified());
    // Position 5 is just after "first". The caret stays there while three Deletes remove the
    // space, "l" and "i", and the hint lists them in that order.
    Caret(*notepad, 5);
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(notepad->Memo1, Qt::Key_Delete);
    EXPECT_EQ(Text(*notepad), QStringLiteral("firstne\nsecond"));
    ASSERT_EQ(notepad->UndoStack()->Count(), 1);
    EXPECT_EQ(UndoHint(*notepad), QStringLiteral("Undo deleting \" li\""));
    // Enter and typing after it, then a click: the next key starts a new item.
    QTest::keyClick(notepad->Memo1, Qt::Key_Return);
    // The line break and the "x" share the second item; the deletion before them stays an item of
    // its own.
    QTest::keyClicks(notepad->Memo1, QStringLiteral("x"));
    EXPECT_EQ(notepad->UndoStack()->Count(), 2);
    QTest::mouseClick(notepad->Memo1->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(2, 2));
    EXPECT_FALSE(notepad->Typing());
    // Where the click puts the caret depends on the font and layout, so the test sets it before
    // typing.
    Caret(*notepad, 0);
    QTest::keyClicks(notepad->Memo1, QStringLiteral("y"));
    EXPECT_EQ(notepad->UndoStack()->Count(), 3);
    EXPECT_EQ(Text(*notepad), QStringLiteral("yfirst\nxne\nsecond"));
    notepad->Undo();
    notepad->Undo();
    notepad->Undo();
    EXPECT_EQ(Text(*notepad), QStringLiteral("first line\nsecond"));
}

// An input method's commit is recorded as typing, so undo gives the text back.
TEST_F(NotepadWindowTest, InputMethodCommitIsUndoneLikeTyping)
{
    NotesLines = QStringList{QStringLiteral("ab")};
    TNotepadPtr notepad = MakeNotepad();
    Caret(*notepad, 1);
    // Preedit text is still being composed and is not in the document. Only the commit inserts the
    // two characters, and the "z" typed after them joins the same item, so one Undo removes all
    // three.
    QInputMethodEvent preedit(QStringLiteral("\u03b8"), {});
    QCoreApplication::sendEvent(notepad->Memo1, &preedit);
    QInputMethodEvent commit;
    commit.setCommitString(QStringLiteral("\u03b8\u00b0"));
    QCoreApplication::sendEvent(notepad->Memo1, &commit);
    EXPECT_EQ(Text(*notepad), QStringLiteral("a\u03b8\u00b0b"));
    QTest::keyClicks(notepad->Memo1, QStringLiteral("z"));
    EXPECT_EQ(notepad->UndoStack()->Count(), 1);
    notepad->Undo();
    EXPECT_EQ(Text(*notepad), QStringLiteral("ab"));
}

// Ctrl+Z and the other editing shortcuts reach the window's commands, never
// the memo's own editing, which would bypass the record.
TEST_F(NotepadWindowTest, ShortcutsReachTheWindowsCommands)
{
    TNotepadPtr notepad = MakeNotepad();
    QTest::keyClicks(notepad->Memo1, QStringLiteral("one two"));
    QTest::keyClick(notepad->Memo1, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Text(*notepad), QString());
    EXPECT_FALSE(notepad->UndoStack()->CanUndo());
    QTest::keyClick(notepad->Memo1, Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(Text(*notepad), QStringLiteral("one two"));
    // Delete the word before the caret: closed.
    QTest::keyClick(notepad->Memo1, Qt::Key_Backspace, Qt::ControlModifier);
    EXPECT_EQ(Text(*notepad), QStringLiteral("one two"));
    // Dropped text would change the memo without an item, too. The viewport has its own setting,
    // so both are checked.
    EXPECT_FALSE(notepad->Memo1->acceptDrops());
    EXPECT_FALSE(notepad->Memo1->viewport()->acceptDrops());
    EXPECT_FALSE(notepad->Memo1->isUndoRedoEnabled());
    // The middle button pastes nothing.
    QGuiApplication::clipboard()->setText(QStringLiteral("pasted"), QClipboard::Selection);
    QTest::mouseClick(notepad->Memo1->viewport(), Qt::MiddleButton, Qt::NoModifier, QPoint(2, 2));
    EXPECT_EQ(Text(*notepad), QStringLiteral("one two"));
    EXPECT_EQ(notepad->UndoStack()->Count(), 1);
}

TEST_F(NotepadWindowTest, CutPasteAndClearSelectionAreItems)
{
    NotesLines = QStringList{QStringLiteral("alpha beta")};
    TNotepadPtr notepad = MakeNotepad();
    QGuiApplication::clipboard()->clear();
    // With an empty clipboard there is nothing to insert, and no empty item may be pushed.
    notepad->PasteFromClipboard();
    EXPECT_EQ(notepad->UndoStack()->Count(), 0);

    QTextCursor cursor = notepad->Memo1->textCursor();
    cursor.setPosition(0);
    cursor.setPosition(6, QTextCursor::KeepAnchor);
    notepad->Memo1->setTextCursor(cursor);
    notepad->CutToClipboard();
    EXPECT_EQ(Text(*notepad), QStringLiteral("beta"));
    EXPECT_EQ(UndoHint(*notepad), QStringLiteral("Undo deleting \"alpha \""));
    Caret(*notepad, 4);
    // The pasted CR LF has to become a single line break before it is recorded: the memo counts a
    // break as one unit, and an item that kept two would no longer match the text it has to
    // remove.
    QGuiApplication::clipboard()->setText(QStringLiteral(" gamma\r\ndelta"));
    notepad->PasteFromClipboard();
    EXPECT_EQ(Text(*notepad), QStringLiteral("beta gamma\ndelta"));
    EXPECT_EQ(UndoHint(*notepad), QStringLiteral("Undo pasting \" gamma\ndelta\""));
    notepad->SelectAll();
    notepad->ClearSelection();
    EXPECT_EQ(Text(*notepad), QString());
    EXPECT_EQ(notepad->UndoStack()->Count(), 3);
    for (int i = 0; i < 3; ++i)
        notepad->Undo();
    EXPECT_EQ(Text(*notepad), QStringLiteral("alpha beta"));
}

TEST_F(NotepadWindowTest, FontChangeIsUndoableAndStored)
{
    TNotepadPtr notepad = MakeNotepad();
    const QFont oldFont = notepad->Memo1->font();
    const QFont newFont(QStringLiteral("Liberation Mono"), 14);
    host.ui().onChooseFont = [&](QFont &font) {
        font = newFont;
        return true;
    };
    notepad->ChangeFont();
    EXPECT_EQ(notepad->Memo1->font(), newFont);
    // The entry is the family, the point size and a style number, which is 0 for this plain font.
    EXPECT_EQ(settings.store().ReadString(QStringLiteral("WindowsInfo"), QStringLiteral("TNotepad_Font"), QString()),
              QStringLiteral("Liberation Mono,14,0"));
    notepad->Undo();
    EXPECT_EQ(notepad->Memo1->font(), oldFont);
}

// The window state block: the base's block, then the memo's font.
TEST_F(NotepadWindowTest, DesktopBlockEndsWithTheMemoFont)
{
    TNotepadPtr notepad = MakeNotepad();
    QFont font(QStringLiteral("Liberation Mono"), 13);
    font.setBold(true);
    font.setItalic(true);
    notepad->Memo1->setFont(font);
    QTest::keyClicks(notepad->Memo1, QStringLiteral("x"));
    QBuffer base;
    base.open(QIODevice::WriteOnly);
    // The qualified call runs the base class's version even though the window overrides it, which
    // gives the exact bytes the full block has to begin with.
    notepad->TDRVForm::SaveToDesktop(base);
    QBuffer block;
    block.open(QIODevice::ReadWrite);
    notepad->SaveToDesktop(block);
    // tests/oracle/desktop_block_tails.py: font_block("Liberation Mono", 13, 1 | 2)
    const QByteArray tail = QByteArray::fromHex("0f0000004c696265726174696f6e204d6f6e6f0d00000003");
    EXPECT_EQ(block.data(), base.data() + tail);
    // Typing the "x" had set the mark, so saving the window state has cleared it.
    EXPECT_FALSE(notepad->GetModified());

    TNotepadPtr other = MakeNotepad();
    block.seek(0);
    other->LoadFromDesktop(block, 7);
    // Loading has to use up the whole block, since whatever is read next from the same stream
    // starts where it stops.
    EXPECT_TRUE(block.atEnd());
    EXPECT_EQ(other->Memo1->font().family(), QStringLiteral("Liberation Mono"));
    EXPECT_EQ(other->Memo1->font().pointSize(), 13);
    EXPECT_TRUE(other->Memo1->font().bold());
}

// The data file's name is the print header's subject only: Save without an
// export file asks for one and never writes over the data file.
TEST_F(NotepadWindowTest, SaveExportsToTheChosenFileNeverTheDataFile)
{
    TTempFolder folder;
    const QString dataFile = folder.writeFile(QStringLiteral("birds.vex"), QByteArray("data file\r\n"));
    const QString exportFile = folder.filePath(QStringLiteral("notes.txt"));
    NotesLines = QStringList{QStringLiteral("Caf\u00e9"), QStringLiteral("second")};
    TNotepadPtr notepad = MakeNotepad();
    notepad->SubjectName = dataFile;
    QTest::keyClicks(notepad->Memo1, QStringLiteral("x"));
    QString title;
    bool textMode = false;
    // Save waits in the dialog, so the answer is registered first. The lambda fills the locals by
    // reference, and they have to live until Save returns.
    AnswerModalDialog<TSaveDRVFileDialog>("export dialog", [&](TSaveDRVFileDialog &dialog) {
        title = dialog.windowTitle();
        textMode = dialog.TextFileMode();
        dialog.selectFile(exportFile);
        // QFileDialog makes accept protected while QDialog has it public; through the base the
        // call is allowed and still reaches the override.
        static_cast<QDialog &>(dialog).accept();
    });
    notepad->Save();
    EXPECT_EQ(title, QStringLiteral("Export notes"));
    EXPECT_TRUE(textMode);
    EXPECT_EQ(notepad->FileName, exportFile);
    EXPECT_EQ(TTempFolder::readFile(dataFile), QByteArray("data file\r\n"));
    // The key typed at the start gives "xCafé". The é is the single byte E9 in Windows-1252, and
    // the last line ends with CR LF as well.
    EXPECT_EQ(TTempFolder::readFile(exportFile), QByteArray("xCaf\xe9\r\nsecond\r\n"));
    EXPECT_FALSE(notepad->GetModified());
}

TEST_F(NotepadWindowTest, PrintShowsTheSubjectInTheHeader)
{
    TTempFolder folder;
    const QString pdf = folder.filePath(QStringLiteral("notes.pdf"));
    for (int i = 1; i <= 200; ++i)
        NotesLines << QStringLiteral("note %1").arg(i);
    TNotepadPtr notepad = MakeNotepad();
    notepad->SubjectName = QStringLiteral("birds.vex");
    host.ui().onChoosePrint = [&](TPrintRequest &request) {
        auto *printer = dynamic_cast<QPrinter *>(request.Printer);
        if (!printer)
            return false;
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(pdf);
        printer->setPageSize(QPageSize(QPageSize::Letter));
        return true;
    };
    notepad->Print();
    // pdfinfo and pdftotext (poppler-utils)
    const int pages = PdfPageCount(pdf);
    ASSERT_GE(pages, 2);
    for (int page = 1; page <= pages; ++page) {
        SCOPED_TRACE(page);
        // pdftotext ends a page with a form feed. Without it and the blank lines, the header is
        // the first entry and the page number the last.
        const QStringList lines =
            PdfText(pdf, page, page).remove(QLatin1Char('\f')).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        ASSERT_FALSE(lines.isEmpty());
        EXPECT_EQ(lines.front().trimmed(), QStringLiteral("Notes for birds.vex"));
        EXPECT_EQ(lines.back().trimmed(), QString::number(page));
    }
}

TEST_F(NotepadWindowTest, ClosingKeepsTheNotesAndClearsTheGlobal)
{
    // A plain pointer, because the test destroys the window itself and then looks at the globals
    // it leaves behind.
    TNotepad *notepad = TDRVForm::Create<TNotepad>();
    notepad->show();
    notepad->LoadSettings();
    EXPECT_EQ(Notepad, notepad);
    QTest::keyClicks(notepad->Memo1, QStringLiteral("kept"));
    notepad->UpdateStatus();
    EXPECT_EQ(NotesLines, QStringList{QStringLiteral("kept")});
    // No status update is asked for after these letters; destroying the window has to store them.
    QTest::keyClicks(notepad->Memo1, QStringLiteral(" too"));
    notepad->resize(420, 260);
    QDir().mkpath(QStringLiteral(VEX_TEST_OUTPUT_DIR "/notepad"));
    notepad->grab().toImage().save(QStringLiteral(VEX_TEST_OUTPUT_DIR "/notepad/notepad-window.png"));
    TDRVForm::Destroy(notepad);
    EXPECT_EQ(Notepad, nullptr);
    EXPECT_EQ(NotesLines, QStringList{QStringLiteral("kept too")});
}

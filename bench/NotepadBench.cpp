// The notepad records every key as an undo item before its memo acts on it.
// Typing 10,000 characters one key at a time into a 1 MB note must cost at
// most twice the same typing with recording off (target: within 2x): the
// record reads the caret and the selection, never a copy of the whole text.
#include "interaction/UndoStack.h"
#include "notepad/NotepadWindow.h"
#include "notes/NotesLines.h"

#include "RatioReporter.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTextCursor>

#include <benchmark/benchmark.h>

namespace {

constexpr int kKeys = 10000;
constexpr int kNoteLines = 16384; // of 63 characters and a line break: 1 MB

TNotepad &NotepadWithNote(bool recording)
{
    static TNotepad *notepads[2] = {nullptr, nullptr};
    TNotepad *&notepad = notepads[recording ? 1 : 0];
    if (!notepad) {
        NotesLines.clear();
        const QString line = QStringLiteral("The quick brown fox jumps over the lazy dog; 0123456789 abcdef.");
        for (int i = 0; i < kNoteLines; ++i)
            NotesLines << line;
        notepad = TDRVForm::Create<TNotepad>();
        notepad->resize(640, 480);
        notepad->show();
        notepad->SetRecording(recording);
        QTextCursor cursor = notepad->Memo1->textCursor();
        cursor.setPosition(notepad->Memo1->document()->characterCount() / 2);
        notepad->Memo1->setTextCursor(cursor);
    }
    return *notepad;
}

void TypeKeys(TNotepad &notepad)
{
    static const char letters[] = "abcdefghij klmnopqrst";
    for (int i = 0; i < kKeys; ++i) {
        const char c = letters[i % (sizeof(letters) - 1)];
        const int key = c == ' ' ? Qt::Key_Space : Qt::Key_A + (c - 'a');
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(QLatin1Char(c)));
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(QLatin1Char(c)));
        QCoreApplication::sendEvent(notepad.Memo1, &press);
        QCoreApplication::sendEvent(notepad.Memo1, &release);
    }
}

void BM_TypeRecorded(benchmark::State &state)
{
    TNotepad &notepad = NotepadWithNote(true);
    for (auto _ : state) {
        notepad.EndTyping();
        TypeKeys(notepad);
    }
    if (notepad.UndoStack()->Count() != int(state.iterations()))
        state.SkipWithError("the keys were not recorded as one run per iteration");
}

void BM_TypeUnrecorded(benchmark::State &state)
{
    TNotepad &notepad = NotepadWithNote(false);
    for (auto _ : state)
        TypeKeys(notepad);
    if (notepad.UndoStack()->Count() != 0)
        state.SkipWithError("keys were recorded with recording off");
}

BENCHMARK(BM_TypeUnrecorded)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_TypeRecorded)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return RunBenchmarksWithRatios(
        argc, argv, {{"Typing 10,000 keys into 1 MB, recorded / not", "BM_TypeRecorded", "BM_TypeUnrecorded", 2.0}});
}

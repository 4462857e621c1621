// The notepad records every key as an undo item before its memo acts on it.
// Typing 10,000 keys one at a time into a 1 MB note of lines of 60 to 100
// characters, as text is typed (lines of the same lengths ended by Enter, in
// the middle of the note), must cost at most twice the same typing with
// recording off (target: within 2x): the record reads the caret and the
// selection, never a copy of the whole text. A third run types with a copy
// of the whole note per key and shows that such a copy would miss the
// target. Both sides type the same keys into the same note in one process;
// processor time, so that other work on the machine does not skew the ratio.
#include "interaction/UndoStack.h"
#include "notepad/NotepadWindow.h"
#include "notes/NotesLines.h"

#include "RatioReporter.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTextBlock>
#include <QTextCursor>

#include <benchmark/benchmark.h>

#include <random>

namespace {

constexpr int kKeys = 10000;
constexpr int kNoteBytes = 1 << 20;

// A line of 60 to 100 characters of words.
QString NoteLine(std::mt19937 &Random)
{
    static const QString words[] = {QStringLiteral("wind"),     QStringLiteral("direction"), QStringLiteral("mean"),
                                    QStringLiteral("0.8734"),   QStringLiteral("of"),        QStringLiteral("the"),
                                    QStringLiteral("sample"),   QStringLiteral("245.125"),   QStringLiteral("north"),
                                    QStringLiteral("observed"), QStringLiteral("at"),        QStringLiteral("dawn;")};
    const int length = 60 + int(Random() % 41);
    QString line;
    while (line.size() < length)
        line += words[Random() % std::size(words)] + QLatin1Char(' ');
    line.truncate(length);
    return line;
}

// The note's lines (about 1 MB with their line breaks), the same for every notepad.
const QStringList &NoteLines()
{
    static const QStringList lines = [] {
        std::mt19937 random(103);
        QStringList made;
        qsizetype bytes = 0;
        while (bytes < kNoteBytes) {
            made << NoteLine(random);
            bytes += made.back().size() + 1;
        }
        return made;
    }();
    return lines;
}

// The keys typed: lines of 60 to 100 characters, each ended by Enter.
const QString &TypedKeys()
{
    static const QString keys = [] {
        std::mt19937 random(104);
        QString made;
        while (made.size() < kKeys)
            made += NoteLine(random) + QLatin1Char('\n');
        made.truncate(kKeys);
        return made;
    }();
    return keys;
}

enum class TMode { Unrecorded, Recorded, CopyPerKey };

TNotepad &NotepadWithNote(TMode Mode)
{
    static TNotepad *notepads[3] = {nullptr, nullptr, nullptr};
    TNotepad *&notepad = notepads[int(Mode)];
    if (!notepad) {
        NotesLines = NoteLines();
        notepad = TDRVForm::Create<TNotepad>();
        notepad->resize(640, 480);
        notepad->show();
        notepad->SetRecording(Mode == TMode::Recorded);
        // At the start of the middle line, so that the typed lines sit between the note's own.
        QTextCursor cursor(notepad->Memo1->document()->findBlockByNumber(int(NoteLines().size() / 2)));
        notepad->Memo1->setTextCursor(cursor);
        QCoreApplication::processEvents();
    }
    return *notepad;
}

void TypeKeys(TNotepad &notepad, bool CopyPerKey)
{
    for (const QChar c : TypedKeys()) {
        const bool enter = c == QLatin1Char('\n');
        const int key = enter ? Qt::Key_Return : c == QLatin1Char(' ') ? Qt::Key_Space : Qt::Key_A;
        const QString text = enter ? QStringLiteral("\r") : QString(c);
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
        QCoreApplication::sendEvent(notepad.Memo1, &press);
        if (CopyPerKey)
            benchmark::DoNotOptimize(notepad.Memo1->toPlainText());
        QCoreApplication::sendEvent(notepad.Memo1, &release);
    }
    // What the event loop does before the user sees the text.
    QCoreApplication::processEvents();
}

void BM_TypeRecorded(benchmark::State &state)
{
    TNotepad &notepad = NotepadWithNote(TMode::Recorded);
    const int before = notepad.UndoStack()->Count();
    for (auto _ : state) {
        notepad.EndTyping();
        TypeKeys(notepad, false);
    }
    if (notepad.UndoStack()->Count() - before != int(state.iterations()))
        state.SkipWithError("the keys were not recorded as one run per iteration");
}

void BM_TypeUnrecorded(benchmark::State &state)
{
    TNotepad &notepad = NotepadWithNote(TMode::Unrecorded);
    for (auto _ : state)
        TypeKeys(notepad, false);
    if (notepad.UndoStack()->Count() != 0)
        state.SkipWithError("keys were recorded with recording off");
}

void BM_TypeCopyingTheNote(benchmark::State &state)
{
    TNotepad &notepad = NotepadWithNote(TMode::CopyPerKey);
    for (auto _ : state)
        TypeKeys(notepad, true);
}

BENCHMARK(BM_TypeUnrecorded)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_TypeRecorded)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_TypeCopyingTheNote)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return RunBenchmarksWithRatios(
        argc, argv,
        {{"Typing 10,000 keys into 1 MB, recorded / not", "BM_TypeRecorded", "BM_TypeUnrecorded", 2.0},
         {"the same with a copy of the note per key / not", "BM_TypeCopyingTheNote", "BM_TypeUnrecorded", 0}});
}

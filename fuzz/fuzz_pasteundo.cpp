// Paste, undo, redo: the data editor's paste through its undo item, on the
// editor host the undo-item tests use. The fuzzer's bytes make a data set
// (FuzzDataSetInput.h, with vector pairs, subgrouping and filter), a cell to
// paste at, optionally a private block of types on the clipboard, and the
// pasted text. Undo must bring back the whole data set state from before
// the paste (modified count included), redo the state after it; a paste
// that fails must leave the data set as it was once undone.
//
// Input after the data set: the column (1 + byte % (variables + 2)), the
// row (1 + byte % (cases + 5); rows 1 and 2 are the type and name rows),
// the block (byte: bit 0 puts one on the clipboard, bits 1-3 its record
// count, then a byte for each record's position and one for its type code),
// then the text (the rest, at most MaxTextBytes).
#include "FuzzDataSetInput.h"
#include "FuzzSupport.h"

#include "DataSetState.h"
#include "FakeDataEditor.h"

#include "dataset/VexDataSet.h"
#include "editing/DataEditorUndoItems.h"
#include "exchange/DataSetClipboard.h"

#include "base/VexExceptions.h"
#include "interaction/UndoStack.h"

#include <QClipboard>
#include <QGuiApplication>

#include <algorithm>

namespace {

// Enough for a few dozen cells; every line or tab more only makes the data
// set larger, not the paste different.
constexpr std::size_t MaxTextBytes = 512;

[[noreturn]] void Fail(const QString &When, const QString &Difference)
{
    FuzzFail(QStringLiteral("%1\n%2").arg(When, Difference).toUtf8().constData());
}

void ExpectState(const QString &When, const TDataSetState &Expected, const TVex2Dat &Data)
{
    const QString difference = DataSetStateDifference(Expected, DataSetState(Data));
    if (!difference.isEmpty())
        Fail(When, difference);
}

void PrepareClipboard(TFuzzInput &In)
{
    const std::uint8_t flags = In.Byte();
    const int records = (flags >> 1) & 7;
    TVexClipVarTypes types;
    for (int k = 0; k < records; ++k) {
        const std::int32_t position = In.Byte() % 8;
        types.Add({position, std::uint8_t(In.Byte() % VarTypeCount)});
    }
    if (flags & 1)
        PutDataOnClipboard(QString(), types.ToBlock());
    else
        QGuiApplication::clipboard()->clear();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    FuzzStartSilently();
    TFuzzInput in(data, std::min(size, MaxTextBytes + 256));
    TVex2Dat ds;
    FuzzFillDataSet(ds, in);
    const int col = 1 + in.Byte() % (ds.GetVariableCount() + 2);
    const int row = 1 + in.Byte() % (ds.GetCaseCount() + 5);
    PrepareClipboard(in);
    const QString text = in.Rest();

    TFakeDataEditor editor(&ds);
    editor.Cols = ds.GetVariableCount();
    editor.Rows = ds.GetCaseCount() + 22;
    TUndoStack stack;
    const TDataSetState before = DataSetState(ds);
    std::unique_ptr<TSSPasteCellsUndoItem> item;
    try {
        item = std::make_unique<TSSPasteCellsUndoItem>(editor, -1, col, row, text);
    } catch (const EVexError &) {
        ExpectState(QStringLiteral("a paste that could not start changed the data set"), before, ds);
        return 0;
    }
    try {
        stack.Push(std::move(item), false);
    } catch (const EVexError &) {
        // The failed item stays pushed as the current one: its undo must
        // leave the data set as it was.
        stack.Undo(1);
        ExpectState(QStringLiteral("undo of a failed paste"), before, ds);
        return 0;
    } catch (const SilentAbort &) {
        stack.Undo(1);
        ExpectState(QStringLiteral("undo of an abandoned paste"), before, ds);
        return 0;
    }
    const TDataSetState after = DataSetState(ds);
    stack.Undo(1);
    ExpectState(QStringLiteral("undo of the paste"), before, ds);
    stack.Redo(1);
    ExpectState(QStringLiteral("redo of the paste"), after, ds);
    stack.Undo(1);
    ExpectState(QStringLiteral("undo after redo of the paste"), before, ds);
    return 0;
}

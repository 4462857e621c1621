// Whatever the program writes, it reads back equal. The fuzzer's bytes make
// a small data set as a user types one (every kind, its edge values, links;
// FuzzDataSetInput.h), which then travels through each channel the program
// writes and reads: the data file (the real save and the real reader), the
// binary stream (which the undo items write) and the clipboard (the copy's
// text and private block of types, pasted into an empty data set as the
// data editor pastes). The whole data set state after each trip must equal
// the state before, in everything the channel carries.
#include "FuzzDataSetInput.h"
#include "FuzzSupport.h"
#include "RoundTripChannels.h"

#include "DataSetState.h"

#include "dataset/VexDataSet.h"
#include "exchange/PastedText.h"

#include "base/VexExceptions.h"

#include <QBuffer>
#include <QDir>
#include <QFile>

#include <unistd.h>

namespace {

[[noreturn]] void Fail(const char *Channel, const QString &What)
{
    FuzzFail(QStringLiteral("%1: %2").arg(QString::fromLatin1(Channel), What).toUtf8().constData());
}

void ExpectCarried(const char *Channel, TRoundTripChannel Kind, const TVex2Dat &Before, const TVex2Dat &After)
{
    const QString difference = RoundTripDifference(Kind, DataSetState(Before), DataSetState(After));
    if (!difference.isEmpty())
        Fail(Channel, QStringLiteral("the data set differs after the round trip\n") + difference);
}

void StreamCopy(const TVex2Dat &Original, TVex2Dat &Copy)
{
    QByteArray bytes;
    {
        QBuffer out(&bytes);
        out.open(QIODevice::WriteOnly);
        Original.SaveToStream(out);
    }
    QBuffer in(&bytes);
    in.open(QIODevice::ReadOnly);
    try {
        Copy.LoadFromStream(in);
    } catch (const EVexError &e) {
        Fail("binary stream", QStringLiteral("the stream the data set wrote is refused: ") + e.message());
    }
}

void CheckStream(const TVex2Dat &Original)
{
    TVex2Dat copy;
    StreamCopy(Original, copy);
    ExpectCarried("binary stream", TRoundTripChannel::Stream, Original, copy);
}

void CheckFile(TVex2Dat &Original)
{
    static const QString fileName =
        QDir::tempPath() + QStringLiteral("/vex_fuzz_roundtrip_%1.vex").arg(static_cast<qint64>(getpid()));
    try {
        if (!Original.WriteFile(fileName, 0))
            Fail("data file", QStringLiteral("the save gave up"));
    } catch (const EVexError &e) {
        // A data set without variables cannot be saved; the harness makes none.
        Fail("data file", QStringLiteral("the save failed: ") + e.message());
    }
    TVex2Dat copy;
    // Read-only: the reader takes no lock on the harness's file.
    copy.SetReadOnly(true);
    try {
        copy.LoadFromFile(fileName);
    } catch (const EVexError &e) {
        Fail("data file", QStringLiteral("the saved file is refused: ") + e.message());
    } catch (const SilentAbort &) {
        Fail("data file", QStringLiteral("the saved file is refused"));
    }
    QFile::remove(fileName);
    ExpectCarried("data file", TRoundTripChannel::DataFile, Original, copy);
}

void CheckClipboard(const TVex2Dat &Original)
{
    const int variables = Original.GetVariableCount();
    // CopyToClipboard is not const, but copying changes nothing.
    const_cast<TVex2Dat &>(Original).CopyToClipboard(1, variables, 0, Original.GetCaseCount());
    // A new data set as the data editor shows it: empty Angles variables
    // for the columns the paste fills.
    TVex2Dat copy;
    copy.AddEmptyVariables(vtAngles, -1, variables);
    int rows = 0;
    int cols = 0;
    QStringList records;
    if (!GetPastedRowsCols(rows, cols, records))
        Fail("clipboard", QStringLiteral("the copy put no text on the clipboard"));
    try {
        copy.PasteText(records, 1, variables, 0, rows - 1);
    } catch (const EVexError &e) {
        Fail("clipboard", QStringLiteral("the paste failed: ") + e.message());
    }
    // What the text carries: each case's shown text entered again.
    TVex2Dat shown;
    StreamCopy(Original, shown);
    for (int i = 1; i <= shown.GetVariableCount(); ++i) {
        TVexVariable *v = shown.GetVariable(i);
        for (std::int32_t c = 1; c <= v->GetCount(); ++c) {
            if (!v->IsMissingOrBlank(c))
                v->SetAsString(c, v->GetAsString(c));
        }
    }
    ExpectCarried("clipboard", TRoundTripChannel::Clipboard, shown, copy);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    FuzzStartSilently();
    TVex2Dat original;
    TFuzzInput in(data, size);
    FuzzFillDataSet(original, in);
    CheckStream(original);
    CheckClipboard(original);
    // Last: the save removes blank cases from the data set it writes.
    CheckFile(original);
    return 0;
}

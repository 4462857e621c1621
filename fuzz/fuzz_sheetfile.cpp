// The sheet file reader: bytes from a file, a desktop file or an undo file,
// and the same bytes loaded through the file path (LoadSheetFromFile); the
// merged cells of a loaded sheet keep the sheet's span rule.
#include "FuzzSupport.h"
#include "gridio/SheetFile.h"
#include "grid/CellSpans.h"
#include "grid/SheetModel.h"
#include "base/VexExceptions.h"

#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <string>

static TSheetSnapshot ByLayer(TSheetSnapshot s)
{
    std::stable_sort(s.Formats.begin(), s.Formats.end(),
                     [](const TSheetFormatWrite &a, const TSheetFormatWrite &b) { return a.Layer < b.Layer; });
    return s;
}

// The file each input is written to before the file loader reads it; the
// folder goes when the process ends.
static QString InputFile()
{
    static QTemporaryDir folder;
    static const QString path = folder.filePath(QStringLiteral("input.sheet"));
    return path;
}

// "loaded", or the class of the error that refused the input.
template <typename Load>
static std::string Outcome(Load load)
{
    try {
        load();
        return "loaded";
    } catch (const EVexError &e) {
        return e.className();
    }
}

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    FuzzInitApplication();
    if (InputFile().isEmpty())
        FuzzFail("no temporary folder for the file loader");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes = FuzzBytes(data, size);
    try {
        const TSheetSnapshot snapshot = ReadSheetBytes(bytes);
        // What was read must write and read back the same.
        if (ReadSheetBytes(WriteSheetBytes(snapshot)) != snapshot)
            FuzzFail("sheet snapshot does not read back as written");
    } catch (const EVexError &) {
    }

    TSheetModel model;
    const std::string fromBytes = Outcome([&] { LoadSheetFromBytes(model, bytes); });
    if (fromBytes == "loaded") {
        // Merged cells keep the sheet's own rule, whatever the file said.
        for (const TCellRange &span : model.CellSpans()) {
            if (!IsValidCellSpan(span, model.MaxCols(), model.MaxRows()))
                FuzzFail("a loaded span breaks the span rule");
        }
        if (CellSpansOverlap(model.CellSpans()))
            FuzzFail("loaded spans overlap");
        // A loaded sheet saved and loaded again is the same sheet. The format
        // layers are independent, so only the order within each layer counts.
        try {
            TSheetModel again;
            LoadSheetFromBytes(again, SaveSheetToBytes(model));
            if (ByLayer(CaptureSheet(again)) != ByLayer(CaptureSheet(model)))
                FuzzFail("a loaded sheet does not load back as saved");
        } catch (const EVexError &) {
        }
    }

    // The file loader reads the same bytes from a file and must come to the
    // same end.
    {
        QFile file(InputFile());
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size() ||
            !file.flush())
            FuzzFail("cannot write the input file");
    }
    TSheetModel fromFileModel;
    const std::string fromFile = Outcome([&] { LoadSheetFromFile(fromFileModel, InputFile()); });
    if (fromFile != fromBytes)
        FuzzFail("the file loader and the byte loader disagree about an input");
    if (fromFile == "loaded" && CaptureSheet(fromFileModel) != CaptureSheet(model))
        FuzzFail("the file loader and the byte loader load different sheets");
    return 0;
}

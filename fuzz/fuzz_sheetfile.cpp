// The sheet file reader: bytes from a file, a desktop file or an undo file.
#include "FuzzSupport.h"
#include "SheetFile.h"
#include "SheetModel.h"
#include "VexExceptions.h"

#include <algorithm>

static TSheetSnapshot ByLayer(TSheetSnapshot s)
{
    std::stable_sort(s.Formats.begin(), s.Formats.end(),
                     [](const TSheetFormatWrite &a, const TSheetFormatWrite &b) { return a.Layer < b.Layer; });
    return s;
}

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    FuzzInitApplication();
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
    try {
        LoadSheetFromBytes(model, bytes);
        // A loaded sheet saved and loaded again is the same sheet. The format
        // layers are independent, so only the order within each layer counts.
        TSheetModel again;
        LoadSheetFromBytes(again, SaveSheetToBytes(model));
        if (ByLayer(CaptureSheet(again)) != ByLayer(CaptureSheet(model)))
            FuzzFail("a loaded sheet does not load back as saved");
    } catch (const EVexError &) {
    }
    return 0;
}

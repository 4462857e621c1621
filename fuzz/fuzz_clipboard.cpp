// The clipboard block readers: splitting a text block and pasting it into a
// sheet.
#include "text/ClipboardText.h"
#include "FuzzSupport.h"
#include "gridio/SheetClipboard.h"
#include "grid/SheetModel.h"
#include "text/Text8Codec.h"
#include "base/VexExceptions.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    FuzzInitApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size < 2)
        return 0;
    const QString text = Text8::Decode(FuzzBytes(data + 2, size - 2));
    int rows = -1;
    int cols = -1;
    QStringList list;
    SplitRowsCols(text, rows, cols, list);
    if (rows != list.size() || cols < 1)
        FuzzFail("row or column count does not match the lines");
    const std::vector<QStringList> cells = SplitClipboardText(text);
    if (static_cast<qsizetype>(cells.size()) != list.size())
        FuzzFail("the two splitters disagree on the lines");

    TSheetModel model;
    model.SetMaxCols(8);
    model.SetMaxRows(8);
    const int col = 1 + data[0] % 9;
    const int row = 1 + data[1] % 9;
    try {
        const auto written = PasteSheetText(model, col, row, text);
        for (const auto &[c, r] : written)
            if (c < 1 || c > 8 || r < 1 || r > 8)
                FuzzFail("paste wrote outside the sheet");
        if (!written.empty()) {
            const TCellRange block = ClipboardBlock(model);
            (void)SheetBlockText(model, block);
        }
    } catch (const EVexError &) {
    }
    return 0;
}

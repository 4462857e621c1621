// The results window's pages in a desktop file: a page count, the page
// streams (caption, size S, S bytes of a sheet file) and the active page.
// Desktop files come from outside: S and the count are checked against the
// bytes that remain before anything is allocated.
#include "FuzzSupport.h"
#include "base/VexExceptions.h"
#include "grid/SheetModel.h"
#include "gridio/SheetFile.h"
#include "resultsio/ResultsPageStream.h"
#include "storage/StreamRoutines.h"

#include <QBuffer>

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    FuzzInitApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    QByteArray bytes = FuzzBytes(data, size);
    QBuffer stream(&bytes);
    stream.open(QIODevice::ReadOnly);
    try {
        const std::int32_t count = ReadResultsPageCount(stream);
        if (qint64(count) * kResultsPageMinBytes > qint64(size))
            FuzzFail("a page count larger than the input was taken");
        for (std::int32_t i = 0; i < count; ++i) {
            const TResultsPage page = ReadResultsPage(stream);
            if (page.SheetFile.size() > qint64(size))
                FuzzFail("a sheet larger than the input was taken");
            TSheetModel sheet;
            const TPageLoad load = LoadResultsPageSheet(sheet, page.SheetFile);
            if (load == TPageLoad::NotSheetFile && sheet.CellCount() != 0)
                FuzzFail("a page in a foreign format did not stay empty");
            // A page read is written and read back as the same page.
            QBuffer again;
            again.open(QIODevice::ReadWrite);
            WriteResultsPage(again, page.Caption, sheet);
            again.seek(0);
            const TResultsPage back = ReadResultsPage(again);
            if (back.Caption != page.Caption)
                FuzzFail("a caption does not read back as written");
            TSheetModel reloaded;
            if (LoadResultsPageSheet(reloaded, back.SheetFile) != TPageLoad::Loaded)
                FuzzFail("a written page does not load");
            if (CaptureSheet(reloaded).Values != CaptureSheet(sheet).Values)
                FuzzFail("a page's cells do not read back as written");
        }
        ReadStreamInt32(stream);
    } catch (const EVexError &) {
    }
    return 0;
}

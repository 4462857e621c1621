// The Excel 97 reader on outside bytes: a compound file goes through the
// whole reader, anything else straight to the BIFF8 record pass (so that
// mutations reach the records without first mending the container). Every
// input is read or refused with EWorkbookReadError, and every cell read lies
// inside an Excel 97 sheet.
#include "FuzzSupport.h"
#include "workbook/BiffReader.h"
#include "workbook/WorkbookReader.h"

#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const char *bytes = reinterpret_cast<const char *>(data);
    try {
        const bool compound = size >= 8 && std::memcmp(bytes, "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) == 0;
        const TCellBook book = compound ? ReadWorkbookBytes(bytes, qint64(size))
                                        : ReadBiff8Workbook(FuzzBytes(data, size));
        for (const TCellSheet &sheet : book)
            if (!sheet.IsEmpty() && (sheet.LastRow() > 0xFFFF || sheet.LastCol() > 0xFFFF))
                FuzzFail("a cell outside the sheet was read");
    } catch (const EWorkbookReadError &) {
    }
    return 0;
}

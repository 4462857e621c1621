// The Excel 2007 reader on outside bytes: every input is read or refused with
// EWorkbookReadError, and every cell read lies inside an Excel 2007 sheet.
#include "FuzzSupport.h"
#include "workbook/WorkbookLimits.h"
#include "workbook/WorkbookReader.h"
#include "workbook/XlsxReader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    // Caps well below the defaults keep each run small.
    const TXlsxLimits limits{100, 32 << 20};
    try {
        const TCellBook book = ReadXlsxWorkbook(reinterpret_cast<const char *>(data), qint64(size), limits);
        for (const TCellSheet &sheet : book) {
            if (sheet.IsEmpty())
                continue;
            if (sheet.LastRow() >= std::uint32_t(WorkbookLimits::Excel2007Rows) ||
                sheet.LastCol() >= std::uint32_t(WorkbookLimits::Excel2007Columns))
                FuzzFail("a cell outside the sheet was read");
            sheet.ForEachCell([](const TCellSheet::TCellRef &c) {
                if (c.Kind == TCellValueKind::Blank)
                    FuzzFail("a blank cell was listed");
            });
        }
    } catch (const EWorkbookReadError &) {
    }
    return 0;
}

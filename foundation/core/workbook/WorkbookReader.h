#pragma once

#include "base/VexExceptions.h"
#include "workbook/CellSheet.h"
#include "workbook/WorkbookProgress.h"

#include <QString>

#include <functional>

// Reads every sheet of an Excel 97 (.xls) or Excel 2007 (.xlsx, .xlsm)
// workbook; the content decides (D0 CF 11 E0 A1 B1 1A E1 or "PK\3\4"), not
// the extension. Formula cells give their cached results; formulas and
// macros never run. Only a regular file is read: a named pipe, a device or a
// folder is refused with EWorkbookReadError without waiting on it. A workbook
// too large for the memory available is refused with EWorkbookReadError too.
TCellBook ReadWorkbookFile(const QString &FileName, const TWorkbookProgress &Progress = {});
// The same for the bytes of a workbook held in memory (no file name in the
// messages).
TCellBook ReadWorkbookBytes(const char *Data, qint64 Size, const TWorkbookProgress &Progress = {});

// Raised for a file that cannot be opened (another program holds it, no
// access): the caller retries from a temporary copy.
VEX_DECLARE_EXCEPTION(EWorkbookOpenError, EInOutError);
// Raised for a damaged, encrypted or unsupported workbook, with a message for
// the user.
VEX_DECLARE_EXCEPTION(EWorkbookReadError, EVexDataCorrupt);

namespace WorkbookReaderTest {

// Called with the file name before a workbook is opened; a test sets a hook
// that raises EWorkbookOpenError for chosen files, to walk the caller's
// temporary-copy road. An empty hook (the default) does nothing.
void SetOpenHook(std::function<void(const QString &FileName)> Hook);

} // namespace WorkbookReaderTest

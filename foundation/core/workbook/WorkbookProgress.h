#pragma once

#include <functional>

// Told now and then how far a workbook read has come, in percent (0 to 100,
// never going back). It may raise SilentAbort to cancel the read, which then
// leaves the reader as it came.
using TWorkbookProgress = std::function<void(int Percent)>;

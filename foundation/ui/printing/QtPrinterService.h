#pragma once

#include "printing/PrinterService.h"

// The printers of the system, through QPrinterInfo.
TPrinterList SystemPrinterList();
// Makes Printer() use SystemPrinterList (the program does this at start).
void InstallSystemPrinters();

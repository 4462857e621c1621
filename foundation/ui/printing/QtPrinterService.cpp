/*
 * Fills the program's printer list from QPrinterInfo; DefaultIndex is -1 when no listed name is
 * the default.
 */
#include "printing/QtPrinterService.h"

#include <QPrinterInfo>

TPrinterList SystemPrinterList()
{
    TPrinterList list;
    list.Names = QPrinterInfo::availablePrinterNames();
    list.DefaultIndex = int(list.Names.indexOf(QPrinterInfo::defaultPrinterName()));
    return list;
}

void InstallSystemPrinters()
{
    Printer().SetSource(&SystemPrinterList);
}

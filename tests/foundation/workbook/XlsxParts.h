#pragma once

#include <QByteArray>
#include <QString>

// Excel 2007 workbooks made part by part, for readers' tests that need what
// no writer makes (texts longer than a cell holds): one sheet "Data" whose
// sheet part is SheetData (the inside of <sheetData>) and, when SharedStrings
// is not empty, a shared-strings part holding those <si> elements. The zip is
// written with minizip, every part deflated.
QByteArray MakeXlsx(const QByteArray &SheetData, const QByteArray &SharedStrings = {});
// The same written to File; false when it cannot be written.
bool WriteXlsx(const QString &File, const QByteArray &SheetData, const QByteArray &SharedStrings = {});

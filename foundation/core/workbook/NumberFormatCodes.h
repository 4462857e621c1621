#pragma once

#include <QStringView>

// Which number formats of a workbook show a date or a time, so that a number
// cell with such a format is read as a date-time.
namespace NumberFormatCodes {

// The built-in formats 14 to 22 and 45 to 47 (dates, times, date-times), and
// 27 to 36 and 50 to 58, the dates of East Asian editions.
bool IsBuiltInDateTime(int FormatId);
// A format code holding d, m, y, h or s (either case) outside quoted text,
// brackets ("[Red]", "[$-409]"), escapes ("\d") and the character after "_"
// and "*". Elapsed times ("[h]:mm") hold minutes or seconds outside the
// brackets and count too.
bool IsDateTimeCode(QStringView Code);

// Days since 1899-12-30 of a date serial of a workbook that counts from
// 1904-01-01; a time of day alone (below 1) stays as it is.
double DateFrom1904(double Serial);

} // namespace NumberFormatCodes

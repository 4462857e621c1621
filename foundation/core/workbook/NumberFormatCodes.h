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
// Of those, the formats that show a calendar date (a d or y outside quoted
// text, brackets and escapes; the built-in formats but the times 18 to 21 and
// 45 to 47). The others show a time of day or an elapsed time, whose serial
// counts no calendar days.
bool IsBuiltInCalendarDate(int FormatId);
bool ShowsCalendarDate(QStringView Code);

// Days since 1899-12-30 of a date serial of a workbook that counts from
// 1904-01-01; a time of day alone (below 1) stays as it is.
double DateFrom1904(double Serial);
// Days since 1899-12-30 of a date serial of a workbook that counts from
// 1900-01-01, in a format that shows a calendar date: serial 60 is the
// workbooks' 1900-02-29 that never was, so the serials 1 to 59 lie one day
// later than a plain count (serial 1 is 1900-01-01) and 60 reads as
// 1900-02-28, as openpyxl reads it. A time of day alone (below 1) and serials
// from 61 (1900-03-01) stay as they are.
double DateFrom1900(double Serial);
// The first day a workbook serial and days since 1899-12-30 agree on: 1900-03-01.
inline constexpr double FirstPlainSerial = 61;

} // namespace NumberFormatCodes

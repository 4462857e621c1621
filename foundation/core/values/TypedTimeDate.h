#pragma once

#include "values/FormatSettings.h"

#include <QString>

// Reading of times and dates as users type them (dialog entries, import, fill,
// grid cells). None of these raise: unreadable text gives MissingValue.

// Loose time reader: hours, minutes and seconds separated by the locale's time
// separator, ":" or "."; one trailing separator is dropped; an AM or PM
// designator of the locale may follow (or lead). Gives the day fraction, or 0
// when the text cannot be read.
double LooseStrToTime(const QString &text, const FormatSettings &fs);

// Loose date reader: day, month and year separated by blanks, "-", "/", "\",
// "," or the locale's date separator, in the locale's day-month-year order (a
// leading four-digit year reads year-month-day); months also by their names or
// a beginning of them; a day name is ignored; a missing year is referenceYear;
// two-digit years fall within [referenceYear - 50, referenceYear + 49]. Gives
// the date serial, or 0 when the text cannot be read or names a year outside
// 1..9999.
double LooseStrToDate(const QString &text, const FormatSettings &fs, int referenceYear);

// A two-digit year placed within [referenceYear - 50, referenceYear + 49].
int PlaceTwoDigitYear(int year, int referenceYear);

// True when text holds anything other than the time separator, the digits 0, 1
// and 2, characters of the AM designator and blanks (so it cannot be a spelling
// of midnight).
bool HasNonMidnightChars(const QString &text, const FormatSettings &fs);
// False when text spells the date serial 0 (1899-12-30): it contains "30", "12"
// or the short name of December, and "1899".
bool IsNotDayZeroText(const QString &text, const FormatSettings &fs);

// A typed time ("7", "0730", "073015", "7:30", "24:00") as a day fraction, or
// MissingValue.
double StrToTimeOrMissing(const QString &text, const FormatSettings &fs);
// A time typed into a grid cell ("2:30p" is 14:30) as an angle, or MissingValue.
double CellTextToTimeAngle(const QString &text, const FormatSettings &fs);
// A typed date as a date serial, or MissingValue. Two-digit years are placed
// around the current year (the overload takes the year for tests).
double StrToDateOrMissing(const QString &text, const FormatSettings &fs);
double StrToDateOrMissing(const QString &text, const FormatSettings &fs, int referenceYear);

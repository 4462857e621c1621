#pragma once

#include "values/FormatSettings.h"
#include "grid/SheetTypes.h"

#include <QDate>
#include <QString>
#include <QTime>

#include <optional>

// Conversions between a cell kind's three text forms: the stored value text
// (the fixed convention of TCellType), the shown text (the sheet's format) and
// what a user or a program may write. Every reader returns nothing for a text
// it cannot read; none of them throws.
//
// Shown texts are read and written by the kernel's routines, as every dialog
// reads them: numbers by TryStrToFloat in the sheet's decimal notation (no
// other decimal sign, no thousands separators), whole numbers by TryStrToInt,
// dates by StrToDateOrMissing (two-digit years placed around the current
// year), times by StrToTimeOrMissing; numbers are shown by FormatFixed and
// dates and times by FormatDateTimeText, dates always with four-digit years.
namespace SheetValues {

// Shown text of a stored value text.
QString ToDisplay(const TCellType &type, const TSheetFormat &format, const QString &value);
// Value text of a shown text (SetData and typed entries). The reading is the
// same for both; range checks are IsInRange's.
std::optional<QString> FromDisplay(const TCellType &type, const TSheetFormat &format, const QString &text);
// As FromDisplay, with two-digit years placed around referenceYear.
std::optional<QString> FromDisplay(const TCellType &type, const TSheetFormat &format, const QString &text,
                                   int referenceYear);
// Value text of a value-form text (SetValue), normalised.
std::optional<QString> FromValue(const TCellType &type, const QString &value);
// Whether a stored value lies in the kind's range (numbers, counts, integers)
// or list (drop-downs that are not editable). Other kinds: always.
bool IsInRange(const TCellType &type, const QString &value);
// The value text GetValue gives for a stored value (drop-downs: the index).
QString ToValueText(const TCellType &type, const QString &value);

// The kernel's settings for a sheet format: its decimal sign, date order and
// separator, date and time formats (years widened to four digits) and
// designators; no thousands separator; the invariant day and month names.
FormatSettings SettingsOf(const TSheetFormat &format);

// The drop-down calendar of a date cell: the date a shown text stands for
// (where the calendar opens; nothing for an empty or unreadable text), and
// the shown text of the date picked, which the editor then commits as if typed.
std::optional<QDate> DateOfDisplay(const TSheetFormat &format, const QString &text, int referenceYear);
QString DisplayOfDate(const TSheetFormat &format, const QDate &date);

// "MMDDYYYY" and "hhmmss".
std::optional<QDate> ReadDateValue(const QString &value);
QString DateValueText(const QDate &date);
std::optional<QTime> ReadTimeValue(const QString &value);
QString TimeValueText(const QTime &time);

} // namespace SheetValues

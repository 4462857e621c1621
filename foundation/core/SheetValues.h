#pragma once

#include "SheetTypes.h"

#include <QDate>
#include <QString>
#include <QTime>

#include <optional>

// Conversions between a cell kind's three text forms: the stored value text
// (the fixed convention of TCellType), the shown text (the sheet's format) and
// what a user or a program may write. Every reader returns nothing for a text
// it cannot read; none of them throws.
namespace SheetValues {

// Shown text of a stored value text.
QString ToDisplay(const TCellType &type, const TSheetFormat &format, const QString &value);
// Value text of a shown text (SetData and typed entries). The reading is the
// same for both; range checks are IsInRange's.
std::optional<QString> FromDisplay(const TCellType &type, const TSheetFormat &format, const QString &text);
// Value text of a value-form text (SetValue), normalised.
std::optional<QString> FromValue(const TCellType &type, const QString &value);
// Whether a stored value lies in the kind's range (numbers, counts, integers)
// or list (drop-downs that are not editable). Other kinds: always.
bool IsInRange(const TCellType &type, const QString &value);
// The value text GetValue gives for a stored value (drop-downs: the index).
QString ToValueText(const TCellType &type, const QString &value);

// Numbers: "." or the given separator as decimal sign, an optional sign and
// exponent, no grouping.
std::optional<double> ReadNumber(const QString &text, QChar decimalSeparator);
// Shortest text that reads back as the same double, with ".".
QString NumberValueText(double value);
// The number shown with fixed decimals (exponent form from 1e15 on).
QString FormatNumber(double value, int decimals, QChar decimalSeparator);
std::optional<qint64> ReadInteger(const QString &text);

// "MMDDYYYY" and "hhmmss".
std::optional<QDate> ReadDateValue(const QString &value);
QString DateValueText(const QDate &date);
std::optional<QTime> ReadTimeValue(const QString &value);
QString TimeValueText(const QTime &time);
// Short-date text of the format (day and month with one or two digits, years
// with four or two digits; two-digit years are 1950..2049).
std::optional<QDate> ReadShortDate(const QString &text, const TSheetFormat &format);
// Time text: hours and minutes, optionally seconds, separated by the format's
// time separator or ":", optionally followed by an AM/PM designator.
std::optional<QTime> ReadTime(const QString &text, const TSheetFormat &format);
QString FormatTime(const QTime &time, const TSheetFormat &format, bool withSeconds);

} // namespace SheetValues

#pragma once

#include <QString>

#include <cstdint>

class TVexFloat;
class TVexVariable;

// A case of a date (or lunar) variable read as a weekday, month, week or day
// of the year, for the date subgroups and the calendar kinds. Missing and
// blank cases give their markers (MissingValue or BlankValue for angles,
// MissingInt or BlankInt for numbers) or an empty text; a stored serial that
// is no date counts as missing.

// The angle of the ISO weekday (Monday 1) of the date.
double DateCaseToWeekdayAngle(const TVexVariable &V, std::int32_t I);
// The long day name of the variable's format settings.
QString DateCaseToWeekdayName(const TVexVariable &V, std::int32_t I);
// The angle of the month.
double DateCaseToMonthAngle(const TVexVariable &V, std::int32_t I);
QString DateCaseToMonthName(const TVexVariable &V, std::int32_t I);
// The ISO 8601 week number.
std::int32_t DateCaseToWeek(const TVexVariable &V, std::int32_t I);
QString DateCaseToWeekText(const TVexVariable &V, std::int32_t I);
// The day of the year, 1 January being 1.
std::int32_t DateCaseToDayOfYear(const TVexVariable &V, std::int32_t I);
QString DateCaseToDayOfYearText(const TVexVariable &V, std::int32_t I);

// The texts of a case of a date or lunar variable (a day serial); missing and
// blank cases have no text, except in the file.
namespace DateCaseText {
// ISO date; "." for every case without a date (blank ones too), so that a
// save never fails on a case the date encoder cannot take.
QString FileText(const TVexFloat &V, std::int32_t I);
// "." makes the case missing, else an ISO date (raises on a bad token).
void SetFileText(TVexFloat &V, std::int32_t I, const QString &Token);
// The short date of the variable's format settings.
QString AsString(const TVexFloat &V, std::int32_t I);
// A typed date in the variable's formats; empty or unreadable is missing.
void SetAsString(TVexFloat &V, std::int32_t I, const QString &Text);
QString CellText(const TVexFloat &V, std::int32_t I);
QString DisplayText(const TVexFloat &V, std::int32_t I);
} // namespace DateCaseText

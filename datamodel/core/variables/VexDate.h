#pragma once

#include "variables/VexFloat.h"

#include <QDate>

// Calendar dates: date serials (days since 1899-12-30, the fraction the time
// of day), shown in the short date format and written in data files as
// "yyyy-mm-dd".
class TVexDate : public TVexFloat
{
public:
    explicit TVexDate(TVexVariableOwner *Owner = nullptr, const QString &Name = {}, std::int32_t Capacity = 0,
                      const TVariableServices *Services = nullptr);

    const char *ClassName() const override { return "TVexDate"; }

    void Assign(const TVexVariable &Source) override;
    double GetAsDateTime(std::int32_t I) const override;
    void SetAsDateTime(std::int32_t I, double Value) override;
    QString GetFileText(std::int32_t I) const override;
    void SetFileText(std::int32_t I, const QString &Token) override;
    QString GetAsString(std::int32_t I) const override;
    void SetAsString(std::int32_t I, const QString &Text) override;
    QString GetCellText(std::int32_t I) const override;
    QString GetDisplayText(std::int32_t I) const override;
    QString GetFilterValueText() const override;
};

// The text forms of date serials that the date and lunar kinds share.
namespace DateText {

// The first valid day and the last valid date-time: 0001-01-01 and
// 9999-12-31 23:59:59. Dates of the years 1 to 99 are valid like any other:
// the readers store them, so the texts show them, the data file writes
// them and the stream keeps them.
inline constexpr double MinDateTime = -693593.0;
inline constexpr double MaxDateTime = 2958465.99999;
// The serial falls on a day of the years 1 to 9999 (DateTimeSerial's rule;
// a time of day on the first day counts too: -693593.5 is 12:00 on it).
bool IsValidDateTime(double Serial);

// "yyyy-mm-dd"; empty for a serial that is no valid date-time.
QString IsoDate(double Serial);
// Year, month and day from characters 1-4, 6-7 and 9-10 (the separators are
// not looked at); EConvertError "'%s' is not a valid ISO date (should be in
// the format yyyy-mm-dd)" for anything else.
double ReadIsoDate(const QString &Token);
// Month, day and four-digit year as eight digits ("MMDDYYYY", the grid's date cells).
QString CellDate(double Serial);
// The short date format of fs.
QString ShortDate(double Serial, const FormatSettings &fs);
// The short date format with months as numbers.
QString DisplayDate(double Serial, const FormatSettings &fs);
// The short date of a filter value; EConvertError "'%g' is not a valid date
// and time" when it is none.
QString FilterDate(double Serial, const FormatSettings &fs);

// The date that case I of a weekday, month, week or day-of-year variable
// names around Today: that weekday of Today's week (from Monday), the first
// day of that month of Today's year, the Monday of that ISO week of Today's
// year, that day of Today's year. Invalid for a number that names no date
// and for any other kind.
QDate CalendarCaseDate(const TVexVariable &Source, std::int32_t I, const QDate &Today);
// A number taken as a date serial: whole numbers from 1000 to 3000 are
// 1 January of that year; MissingValue for a number outside the valid
// date-time range.
double NumberToDate(double Value);

} // namespace DateText

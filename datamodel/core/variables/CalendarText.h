#pragma once

#include "values/FormatSettings.h"

#include <QString>

// Weekday and month names of a variable's format settings in the numbering
// of the calendar kinds: weekdays from Monday = 1, months from January = 1.
// The settings themselves number days from Sunday.
namespace CalendarText {

// The long name of weekday Day (Monday 1 .. Sunday 7); empty outside 1..7.
QString LongWeekdayName(int Day, const FormatSettings &fs);
// The long name of month Month (1..12); empty outside 1..12.
QString LongMonthName(int Month, const FormatSettings &fs);

// The weekday (Monday = 1) whose name begins with Text (blanks around it
// dropped, case ignored), looked for among the short names and then the long
// names, each list from Sunday as the settings hold it; 0 when none does or
// Text is empty.
int MatchWeekdayName(const QString &Text, const FormatSettings &fs);
// The month (1..12) whose short, then long, name begins with Text; 0 when none.
int MatchMonthName(const QString &Text, const FormatSettings &fs);

} // namespace CalendarText

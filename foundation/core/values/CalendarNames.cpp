/*
 * Copies a locale's day and month names into shared globals, days first into Monday-first arrays
 * and from there into tab-led strings, so the arrays must be filled before the strings are joined.
 */
#include "values/CalendarNames.h"

std::array<QString, 8> LongDayNamesMon;
std::array<QString, 8> ShortDayNamesMon;
QString LongDayList;
QString ShortDayList;
QString LongMonthList;
QString ShortMonthList;

void BuildCalendarNameLists(const FormatSettings &fs)
{
    // The locale counts days from Sunday = 1: its days 2..7 become entries 1..6
    // and its day 1 becomes entry 7.
    for (int i = 1; i <= 7; ++i) {
        const int localeDay = i == 7 ? 1 : i + 1;
        LongDayNamesMon[static_cast<size_t>(i)] = fs.LongDayName(localeDay);
        ShortDayNamesMon[static_cast<size_t>(i)] = fs.ShortDayName(localeDay);
    }
    const QLatin1Char tab('\t');
    // The loop below only appends, so without clearing, a second build would list every day twice.
    LongDayList.clear();
    ShortDayList.clear();
    for (int i = 1; i <= 7; ++i) {
        LongDayList += tab + LongDayNamesMon[static_cast<size_t>(i)];
        ShortDayList += tab + ShortDayNamesMon[static_cast<size_t>(i)];
    }
    LongMonthList.clear();
    ShortMonthList.clear();
    for (int m = 1; m <= 12; ++m) {
        // Months need no reordering: item m of the tab-separated list is month m.
        LongMonthList += tab + fs.LongMonthName(m);
        ShortMonthList += tab + fs.ShortMonthName(m);
    }
}

void BuildCalendarNameLists()
{
    BuildCalendarNameLists(FormatSettings::System());
}

void ClearCalendarNameLists()
{
    // Pointers let the loop clear the global arrays themselves rather than copies.
    for (auto *names : {&LongDayNamesMon, &ShortDayNamesMon}) {
        for (QString &n : *names)
            n.clear();
    }
    LongDayList.clear();
    ShortDayList.clear();
    LongMonthList.clear();
    ShortMonthList.clear();
}

#pragma once

#include "values/FormatSettings.h"

#include <QString>

#include <array>

// The locale's day and month names in the forms the grid's calendar and the
// weekday and month cells use. Empty until BuildCalendarNameLists runs.

// Entries 1..7, Monday first (entry 7 is Sunday); entry 0 is unused.
extern std::array<QString, 8> LongDayNamesMon;
extern std::array<QString, 8> ShortDayNamesMon;
// A tab, then the seven day names from Monday joined by tabs (so item 0 of the
// list is empty).
extern QString LongDayList;
extern QString ShortDayList;
// A tab, then the twelve month names from January joined by tabs.
extern QString LongMonthList;
extern QString ShortMonthList;

// Fills the lists from the given conventions (the program passes
// FormatSettings::System(), again after a change of the system settings).
void BuildCalendarNameLists(const FormatSettings &fs);
void BuildCalendarNameLists();
// Empties the lists (at program end).
void ClearCalendarNameLists();

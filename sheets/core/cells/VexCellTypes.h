#pragma once

#include "grid/SheetTypes.h"

#include <QStringList>

// The cell kinds of the program's own sheets, one per variable type: the data
// editor types each column by its variable and the result pages their time
// and angle cells with these values (applied with SetCellType or
// SetCellTypeRange). The drop-downs are list-only; their value is the 0-based
// item index.

// Angles, proportions and percentages: numbers from 0 to the variable's
// range (Maximum) with the window's decimals.
TCellType AngleCellType(int decimals, double maximum);
// The type row of the data editor: the 15 type names "Angles" .. "Lunar",
// no empty first item, so item index + 1 is the variable type code.
TCellType VarTypeCellType();
// The items of VarTypeCellType.
QStringList VarTypeCellItems();
// Dates (value "MMDDYYYY").
TCellType DateCellType();
// Times of day (value "hhmmss"), shown with or without seconds.
TCellType TimeCellType(bool showSeconds);
// Days of the week: an empty item, then the long day names Monday to Sunday
// (LongDayList); item index = day 1..7.
TCellType WeekdayCellType();
// Months: an empty item and the 12 long month names (LongMonthList).
TCellType MonthCellType();
// Weeks of the year, whole numbers 1..53.
TCellType WeekCellType();
// Days of the year, whole numbers 1..366.
TCellType DayOfYearCellType();
// Compass directions: an empty item and the 16 abbreviations in the user's
// sorted order (CompassComboList).
TCellType CompassCellType();

#include "cells/VexCellTypes.h"

#include "cycles/CompassPoints.h"
#include "values/CalendarNames.h"
#include "variables/VarTypes.h"

namespace {

// Largest week of the year and day of the year a cell takes.
constexpr int kLastWeek = 53;
constexpr int kLastDayOfYear = 366;

// A list-only drop-down of the tab-joined items.
TCellType ListCellType(const QString &tabbedItems)
{
    return TCellType::ComboBox(tabbedItems.split(QLatin1Char('\t')), false);
}

} // namespace

TCellType AngleCellType(int decimals, double maximum)
{
    return TCellType::Number(decimals, 0, maximum);
}

QStringList VarTypeCellItems()
{
    QStringList items;
    for (int code = vtAngles; code <= vtLunar; ++code)
        items << VarTypeNames[static_cast<size_t>(code)];
    return items;
}

TCellType VarTypeCellType()
{
    return TCellType::ComboBox(VarTypeCellItems(), false);
}

TCellType DateCellType()
{
    return TCellType::Date();
}

TCellType TimeCellType(bool showSeconds)
{
    return TCellType::Time(showSeconds);
}

TCellType WeekdayCellType()
{
    return ListCellType(LongDayList);
}

TCellType MonthCellType()
{
    return ListCellType(LongMonthList);
}

TCellType WeekCellType()
{
    return TCellType::Integer(1, kLastWeek);
}

TCellType DayOfYearCellType()
{
    return TCellType::Integer(1, kLastDayOfYear);
}

TCellType CompassCellType()
{
    return ListCellType(CompassComboList());
}

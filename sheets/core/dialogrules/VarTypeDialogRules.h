#pragma once

#include "cycles/TimeZoneList.h"
#include "values/FormatSettings.h"

#include <QString>

class TVexVariable;

// The rules of "Change Variable Type": the grouping controls and the lunar
// time-zone offset box.

// The "Data are grouped" box for the variable the dialog shows: checked for
// a grouped circular variable, enabled for a circular one of a type that
// can be grouped (Angles to Time, Lunar).
struct TDataGroupedState
{
    bool Checked = false;
    bool Enabled = false;
};
TDataGroupedState DataGroupedFor(const TVexVariable &Variable);

// The chosen type item (1-based type code) allows grouping: Angles to Time and Lunar.
bool TypeAllowsGrouping(int TypeCode);
// The time-zone box is for Lunar only.
bool TypeUsesTimeZone(int TypeCode);

// The group-width box: enabled with a minimum of 10 while the grouped box is
// checked and enabled for a circular variable; the variable's own width (or
// 20) while checked, 0 while not. Other variables: disabled, minimum and value 0.
struct TGroupWidthState
{
    bool Enabled = false;
    double Minimum = 0;
    double Value = 0;
};
TGroupWidthState GroupWidthFor(const TVexVariable &Variable, bool GroupedChecked, bool GroupedEnabled);

// The default group width of data newly marked as grouped, degrees.
inline constexpr double DefaultGroupWidth = 20;
inline constexpr double MinGroupWidth = 10;
inline constexpr double MaxGroupWidth = 90;

// A non-empty entry is valid when it is a number of hours within -12..13.
bool IsValidZoneHoursText(const QString &Text, const FormatSettings &fs = FormatSettings::System());
// The entry as minutes, rounded (0 for an empty or invalid entry).
int ZoneHoursToMinutes(const QString &Text, const FormatSettings &fs = FormatSettings::System());

inline constexpr double MinZoneHours = -12;
inline constexpr double MaxZoneHours = 13;

#pragma once

#include <QString>

#include <cstdint>

// The circular units of the system and their angles. Angles are degrees in
// [0, 360]; 360 is accepted and counts as the first sector. A cyclic unit of k
// equal sectors has width w = 360 / k, and sector n (from 1) is centred at
// n w - w/2, so sector 1 starts at 0 degrees.
//
// "Range-checked" below: an angle above 360 or not >= 0 (including NaN) raises
// EConvertError "An attempt was made to convert an invalid angle (%g) to a time"
// (the same words for every unit).

// Raises the range-check error for an invalid angle; returns the angle.
double CheckAngle(double angle);

// Time of day: a day fraction (or a date-time serial) times 360. MissingValue is
// passed through. Whole days are dropped; before the epoch the time part is the
// absolute fractional part (-1.25 is 06:00, 90 degrees).
double TimeToAngle(double t);
// Range-checked; angle / 360.
double AngleToTime(double angle);
// Range-checked; the time of day of angle / 360 rounded to the millisecond.
// An angle that rounds to the next midnight (360, or from about 359.999998)
// decodes as 00:00:00.000.
void DecodeAngleTime(double angle, std::uint16_t &hour, std::uint16_t &minute, std::uint16_t &second,
                     std::uint16_t &msec);
// "hh:mm:ss" with seconds, else "hh:mm".
QString AngleToTimeStr(bool showSeconds, double angle);
// Fixed columns "hh:mm:ss" (the data file's times): hour = characters 1-2,
// minutes = 4-5 when the text has 4 characters, seconds = 7-8 when it has 7.
// Raises EConvertError "'%s' is not a valid time" for anything unreadable.
double TimeStrToAngle(const QString &text);

// Weekdays numbered from Monday = 1.
double DayOfWeekToAngle(int day);
int AngleToDayOfWeek(double angle);
// A weekday numbered from Sunday = 1 renumbered from Monday = 1 (no range check).
int DayOfWeekToIso(int day);

// Months as twelve equal 30-degree sectors (not calendar lengths).
double MonthToAngle(int month);
int AngleToMonth(double angle);

// Weeks of a year of `weeks` weeks (52 or 53); week 53 of 52 is accepted and
// lies beyond 360.
double WeekToAngle(int week, int weeks);
int AngleToWeek(double angle, int weeks);

// Days of a year of `days` days (365 or 366); day 366 of 365 is accepted.
double DayOfYearToAngle(int day, int days);
int AngleToDayOfYear(double angle, int days);

// The doubled angle less whole turns (truncation toward zero), for axial data:
// angles 0..360 give [0, 360); 180 and 360 give 0.
double DoubleAngle(double angle);

// Bearing in degrees clockwise from +Y, in [0, 360), and length of the step from
// (x1, y1) to (x2, y2).
void XYToAzimuthDistance(double &azimuth, double &distance, double x1, double y1, double x2, double y2);

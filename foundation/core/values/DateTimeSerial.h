#pragma once

#include <QDate>
#include <QDateTime>
#include <QTime>

// Date-time serials: days since 1899-12-30 (serial 0), the fraction being the
// time of day. Before the epoch the whole days count backwards while the
// fraction still counts forwards from midnight: -1.25 is 1899-12-29 06:00.
// Times are resolved to the millisecond; the value is rounded to the nearest
// millisecond before it is split, so 0.99999999999 is the next day at 00:00.
// Serials name dates of the years 1 to 9999 only; any other serial is no date
// (and no time): its year would print with a sign or five digits and read back
// as another date.
namespace DateTimeSerial {

inline constexpr double MSecsPerDay = 86400000.0;
inline constexpr double SecsPerDay = 86400.0;
// Whole-day serials of 0001-01-01 and 9999-12-31.
inline constexpr long long FirstDaySerial = -693593;
inline constexpr long long LastDaySerial = 2958465;

// The epoch, serial 0.
QDate Epoch();

// Whole-day serial of a valid date.
double FromDate(const QDate &date);
// Day fraction of a valid time, in [0, 1).
double FromTime(const QTime &time);
// Serial of a date and a time of day (the fraction is subtracted before the
// epoch, so that the time part reads back unchanged).
double FromDateTime(const QDate &date, const QTime &time);
double FromDateTime(const QDateTime &dateTime);

// True when the serial (rounded to the millisecond) falls on a day from
// 0001-01-01 to 9999-12-31.
bool IsValidSerial(double serial);

// The date of a serial (rounded to the millisecond first); invalid for a
// serial that is not valid (IsValidSerial).
QDate ToDate(double serial);
// The time of day of a serial (its absolute fractional part rounded to the
// millisecond); invalid for a serial that is not valid.
QTime ToTime(double serial);
// Date and time together. A serial carries no time zone; the result is marked
// UTC so that no daylight-saving gap can shift it.
QDateTime ToDateTime(double serial);

// Splits a serial into its day number (truncated toward zero, then moved on by
// one when the time rounds up to midnight) and its time of day in milliseconds
// since midnight, 0..86399999. Returns false for a non-finite serial or one
// beyond +-1e9 days.
bool DecodeMilliseconds(double serial, long long &days, int &msOfDay);

} // namespace DateTimeSerial

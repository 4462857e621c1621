/*
 * Converts between Qt dates and times and day-count serials by way of Julian day numbers. Decoding
 * goes through DecodeMilliseconds, which rounds to the millisecond before the date range is
 * checked. ToDate, ToTime and ToDateTime therefore agree on the day of a serial close to midnight.
 */
#include "values/DateTimeSerial.h"

#include <cmath>

namespace DateTimeSerial {

namespace {
constexpr double MaxSerialDays = 1e9;
constexpr long long MSecsPerDayInt = 86400000;
} // namespace

QDate Epoch()
{
    return QDate(1899, 12, 30);
}

double FromDate(const QDate &date)
{
    return static_cast<double>(date.toJulianDay() - Epoch().toJulianDay());
}

double FromTime(const QTime &time)
{
    return time.msecsSinceStartOfDay() / MSecsPerDay;
}

double FromDateTime(const QDate &date, const QTime &time)
{
    const double d = FromDate(date);
    const double t = time.isValid() ? FromTime(time) : 0.0;
    // Day -1 at 06:00 is -1 - 0.25 = -1.25; adding would give -0.75, which decodes as day 0 at
    // 18:00.
    return d >= 0 ? d + t : d - t;
}

double FromDateTime(const QDateTime &dateTime)
{
    return FromDateTime(dateTime.date(), dateTime.time());
}

bool DecodeMilliseconds(double serial, long long &days, int &msOfDay)
{
    // The bound also keeps the conversion to long long below in range.
    if (!std::isfinite(serial) || std::fabs(serial) > MaxSerialDays)
        return false;
    const double whole = std::trunc(serial);
    long long ms = std::llround(std::fabs(serial - whole) * MSecsPerDay);
    days = static_cast<long long>(whole);
    if (ms >= MSecsPerDayInt) {
        // The time rounded up to the next midnight.
        ms -= MSecsPerDayInt;
        // Moving forward is right before the epoch too: -1.9999999999 has whole part -1 and
        // becomes day 0 at 00:00.
        ++days;
    }
    msOfDay = static_cast<int>(ms);
    return true;
}

namespace {

// DecodeMilliseconds limited to the days of the years 1 to 9999.
bool DecodeDateSerial(double serial, long long &days, int &ms)
{
    // The range is tested on the rounded day, so a serial a hair under 2958466 is refused once it
    // rounds up.
    return DecodeMilliseconds(serial, days, ms) && days >= FirstDaySerial && days <= LastDaySerial;
}

} // namespace

bool IsValidSerial(double serial)
{
    long long days = 0;
    int ms = 0;
    return DecodeDateSerial(serial, days, ms);
}

QDate ToDate(double serial)
{
    long long days = 0;
    int ms = 0;
    if (!DecodeDateSerial(serial, days, ms))
        return {};
    return QDate::fromJulianDay(Epoch().toJulianDay() + days);
}

QTime ToTime(double serial)
{
    long long days = 0;
    int ms = 0;
    if (!DecodeDateSerial(serial, days, ms))
        return {};
    return QTime::fromMSecsSinceStartOfDay(ms);
}

QDateTime ToDateTime(double serial)
{
    long long days = 0;
    int ms = 0;
    if (!DecodeDateSerial(serial, days, ms))
        return {};
    return QDateTime(QDate::fromJulianDay(Epoch().toJulianDay() + days), QTime::fromMSecsSinceStartOfDay(ms),
                     Qt::UTC);
}

} // namespace DateTimeSerial

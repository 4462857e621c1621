#include "values/CircularUnits.h"

#include "values/DateTimeSerial.h"
#include "values/FormatSettings.h"
#include "base/MissingMarkers.h"
#include "values/NumberRoutines.h"
#include "values/NumberText.h"
#include "base/VexExceptions.h"

#include <QTime>

#include <cmath>
#include <numbers>

namespace {

// The general ("%g") form used in the messages of this unit; "." as decimal point.
QString G(double x)
{
    static const FormatSettings invariant = FormatSettings::Invariant();
    return FormatGeneral(x, invariant);
}

// Sector widths, at extended precision: sector centres and the sector of an
// angle are computed from them without rounding to double on the way.
long double Width(int sectors)
{
    return 360.0L / static_cast<long double>(sectors);
}

void CheckSectorCount(int sectors)
{
    // A count of zero or less raises the division-by-zero error rather than
    // giving an infinite or negative width.
    if (sectors <= 0)
        throw EMathError(QStringLiteral("Floating point division by zero"));
}

// Centre of sector n of k.
double SectorCentre(int n, int k)
{
    const long double w = Width(k);
    return static_cast<double>(n * w - w / 2);
}

// The sector (1..k) of a range-checked angle, halves going to the later sector.
int SectorOf(double angle, int k)
{
    if (angle == 360) // exact: 360 is the first sector
        return 1;
    const long double w = Width(k);
    const long double q = (static_cast<long double>(angle) + w / 2) / w;
    // RoundHalfAway at extended precision: a quotient a hair below k + 1/2 must
    // not round to the half on its way to a double.
    const long double t = std::trunc(q);
    const int sector = static_cast<int>(t + std::trunc(2 * (q - t)));
    // Only an angle a hair below 360 can round up to k + 1: it is the first sector too.
    return sector > k ? 1 : sector;
}

} // namespace

double CheckAngle(double angle)
{
    if (angle > 360 || !(angle >= 0))
        throw EConvertError(QStringLiteral("An attempt was made to convert an invalid angle (%1) to a time")
                                .arg(G(angle)));
    return angle;
}

double TimeToAngle(double t)
{
    if (t == MissingValue) // exact marker comparison
        return MissingValue;
    // The absolute fractional part: a date-time before the epoch keeps its time
    // of day as a positive fraction, as the lunar routines read it.
    return std::fabs(t - std::trunc(t)) * 360;
}

double AngleToTime(double angle)
{
    return CheckAngle(angle) / 360;
}

void DecodeAngleTime(double angle, std::uint16_t &hour, std::uint16_t &minute, std::uint16_t &second,
                     std::uint16_t &msec)
{
    long long days = 0;
    int ms = 0;
    // DecodeMilliseconds folds a time that rounds to 24:00:00 into 00:00:00 of
    // the next day; only the time of day is kept, so such angles read as midnight
    // and survive a write and read of the "hh:mm:ss" file form.
    DateTimeSerial::DecodeMilliseconds(CheckAngle(angle) / 360, days, ms);
    hour = static_cast<std::uint16_t>(ms / 3600000);
    minute = static_cast<std::uint16_t>(ms / 60000 % 60);
    second = static_cast<std::uint16_t>(ms / 1000 % 60);
    msec = static_cast<std::uint16_t>(ms % 1000);
}

QString AngleToTimeStr(bool showSeconds, double angle)
{
    std::uint16_t h = 0, m = 0, s = 0, ms = 0;
    DecodeAngleTime(angle, h, m, s, ms);
    // Two digits each (a time of day has fewer than 100 hours), written
    // directly: data files write one of these per case.
    const auto two = [](char *at, std::uint16_t v) {
        at[0] = static_cast<char>('0' + v / 10 % 10);
        at[1] = static_cast<char>('0' + v % 10);
    };
    char text[8] = {0, 0, ':', 0, 0, ':', 0, 0};
    two(text, h);
    two(text + 3, m);
    two(text + 6, s);
    return QString::fromLatin1(text, showSeconds ? 8 : 5);
}

double TimeStrToAngle(const QString &text)
{
    const auto fail = [&text]() {
        return EConvertError(QStringLiteral("'%1' is not a valid time").arg(text));
    };
    int hour = 0, minute = 0, second = 0;
    if (!TryStrToInt(text.left(2), hour))
        throw fail();
    if (text.size() >= 4 && !TryStrToInt(text.mid(3, 2), minute))
        throw fail();
    if (text.size() >= 7 && !TryStrToInt(text.mid(6, 2), second))
        throw fail();
    if (hour < 0 || hour >= 24 || minute < 0 || minute >= 60 || second < 0 || second >= 60)
        throw fail();
    return DateTimeSerial::FromTime(QTime(hour, minute, second)) * 360;
}

double DayOfWeekToAngle(int day)
{
    if (day < 1 || day > 7)
        throw EConvertError(QStringLiteral("An attempt was made to convert an invalid day of week number (%1) to "
                                           "an angle. The number should be between 1 and 7")
                                .arg(day));
    return SectorCentre(day, 7);
}

int AngleToDayOfWeek(double angle)
{
    return SectorOf(CheckAngle(angle), 7);
}

int DayOfWeekToIso(int day)
{
    return day == 1 ? 7 : day - 1;
}

double MonthToAngle(int month)
{
    if (month < 1 || month > 12)
        throw EConvertError(QStringLiteral("An attempt was made to convert an invalid month of the year number (%1) "
                                           "to an angle. The number should be between 1 and 12")
                                .arg(month));
    return 30.0 * month - 15;
}

int AngleToMonth(double angle)
{
    CheckAngle(angle);
    if (angle == 360 || std::fabs(angle) < 1e-12) // exact 360 is the first sector
        return 1;
    // Each boundary moves 0.15 degrees later; an exact tie goes to the even month.
    const long double q = (static_cast<long double>(angle) + 15) / 30 - 0.005L;
    const int month = static_cast<int>(std::nearbyint(q));
    // Below 0.15 degrees the shifted boundary gives 0; those angles are January.
    return month < 1 ? 1 : month;
}

double WeekToAngle(int week, int weeks)
{
    if (week < 1 || week > 53)
        throw EConvertError(QStringLiteral("An attempt was made to convert an invalid week of the year number (%1) "
                                           "to an angle. The number should be between 1 and 52 (or 53)")
                                .arg(week));
    CheckSectorCount(weeks);
    return SectorCentre(week, weeks);
}

int AngleToWeek(double angle, int weeks)
{
    CheckAngle(angle);
    CheckSectorCount(weeks);
    return SectorOf(angle, weeks);
}

double DayOfYearToAngle(int day, int days)
{
    if (day < 1 || day > 366)
        throw EConvertError(QStringLiteral("An attempt was made to convert an invalid day of the year number (%1) "
                                           "to an angle. The number should be between 1 and 365 (or 366)")
                                .arg(day));
    CheckSectorCount(days);
    return SectorCentre(day, days);
}

int AngleToDayOfYear(double angle, int days)
{
    CheckAngle(angle);
    CheckSectorCount(days);
    return SectorOf(angle, days);
}

double DoubleAngle(double angle)
{
    const double b = 2 * angle;
    return b - 360 * std::trunc(b / 360);
}

void XYToAzimuthDistance(double &azimuth, double &distance, double x1, double y1, double x2, double y2)
{
    const double dx = x2 - x1;
    const double dy = y2 - y1;
    distance = std::sqrt(dx * dx + dy * dy);
    double a;
    if (dy != 0) // exact: a zero step along Y selects the axis directions
        a = std::atan2(dx, dy) * (180.0 / std::numbers::pi);
    else if (dx == 0)
        a = 0;
    else
        a = dx > 0 ? 90 : -90;
    if (a < 0) {
        a += 360;
        // A tiny negative bearing plus 360 rounds to 360, which is north.
        if (a >= 360)
            a = 0;
    }
    azimuth = a;
}

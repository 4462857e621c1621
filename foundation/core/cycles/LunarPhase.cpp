#include "cycles/LunarPhase.h"

#include "settings/AppSettings.h"
#include "text/CommaText.h"
#include "values/DateTimeSerial.h"
#include "base/VexExceptions.h"

#include <QDate>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <numbers>

namespace {

constexpr std::int64_t MSecsPerDay = 86400000;
constexpr std::int64_t MSecsPerHour = 3600000;
constexpr double Nan = std::numeric_limits<double>::quiet_NaN();

// Lunations tried backwards and forwards before giving up; a year holds at most
// 14 new moons (28 half steps), so these bounds are never reached for a date.
constexpr int MaxLunationSteps = 64;

// A serial as milliseconds since 1899-12-30 00:00 on a continuous time line.
bool SerialToStamp(double serial, std::int64_t &stamp)
{
    long long days = 0;
    int ms = 0;
    if (!DateTimeSerial::DecodeMilliseconds(serial, days, ms))
        return false;
    stamp = std::int64_t(days) * MSecsPerDay + ms;
    return true;
}

// Back to a serial: before the epoch the whole days count backwards while the
// time of day still counts forwards (-1.25 is 1899-12-29 06:00).
double StampToSerial(std::int64_t stamp)
{
    std::int64_t days = stamp / MSecsPerDay;
    std::int64_t ms = stamp % MSecsPerDay;
    if (ms < 0) {
        ms += MSecsPerDay;
        --days;
    }
    const double fraction = double(ms) / double(MSecsPerDay);
    return days >= 0 ? double(days) + fraction : double(days) - fraction;
}

double Frac(double x)
{
    return x - std::trunc(x);
}

double SinDeg(double degrees)
{
    return std::sin(degrees * std::numbers::pi / 180);
}

// Julian date at 0h of a proleptic Gregorian date.
double JulianDateOfDay(int y, int m, int d)
{
    const double c = m <= 2 ? 0 : (IsLeapYearGregorian(y) ? -1 : -2);
    const double y1 = y - 1;
    return 1721424.5 + 365 * y1 + std::floor(y1 / 4) - std::floor(y1 / 100) + std::floor(y1 / 400)
           + std::floor((367.0 * m - 362) / 12 + c + d);
}

bool DecodeDate(double serial, QDate &date, int &msOfDay)
{
    long long days = 0;
    if (!DateTimeSerial::DecodeMilliseconds(serial, days, msOfDay))
        return false;
    date = DateTimeSerial::Epoch().addDays(days);
    return date.isValid();
}

// The astronomical calculations count a year 0 (1 BC) before year 1, as the
// Julian-date formulas do; QDate has no year 0 and calls that year -1.
int AstronomicalYear(const QDate &date)
{
    return date.year() < 0 ? date.year() + 1 : date.year();
}

QDate DateOfAstronomicalYear(int year, int month, int day)
{
    return QDate(year <= 0 ? year - 1 : year, month, day);
}

// One new moon (or, with half steps, new or full moon) after the start of a
// year: the mean lunation and the chief periodic terms of Meeus, Astronomical
// Formulae for Calculators (1988), ch. 32. Lunation k0 is the one near the
// start of year Y; step n counts lunations (half lunations) from it.
struct TNewMoon
{
    double base; // whole days: 2415020 + 29 k0 + 28 n (14 n for half steps)
    double w;    // the rest, days
};

TNewMoon NewMoon(int year, int n, bool halfSteps, double offsetDays)
{
    const double k0 = std::floor((year - 1900) * 12.3685);
    const double t = (year - 1899.5) / 100;
    const double t2 = t * t;
    const double t3 = t2 * t;
    const double s = halfSteps ? n * 0.5 : n;
    const double mn = 306.0253 + Frac(0.07171366128 * k0) * 360 + 0.0107306 * t2 + 0.00001236 * t3 + 385.81691806 * s;
    const double ms = 359.2242 + Frac(0.08084821133 * k0) * 360 - 0.0000333 * t2 - 0.00000347 * t3 + 29.10535608 * s;
    const double f2 =
        2 * (21.2964 + Frac(0.08519585128 * k0) * 360 - 0.0016528 * t2 - 0.00000239 * t3 + 390.67050646 * s);
    const double w = 0.75933 + 0.53058868 * k0 + 0.0001178 * t2 - 0.000000155 * t3 - 0.000837 * t - 0.000335 * t2
                     + 1.530588 * s - 0.4068 * SinDeg(mn) + (0.1734 - 0.000393 * t) * SinDeg(ms) + 0.0161 * SinDeg(2 * mn)
                     + 0.0104 * SinDeg(f2) - 0.0074 * SinDeg(ms - mn) - 0.0051 * SinDeg(ms + mn)
                     + 0.0021 * SinDeg(2 * ms) + 0.0010 * SinDeg(f2 - mn) + 1.0 / 2880 + offsetDays;
    return {2415020 + 29 * k0 + (halfSteps ? 14 : 28) * n, w};
}

// Day number (Julian date less 0.5, whole) of the calendar day holding a Julian date.
double DayNumber(double julianDate)
{
    return std::floor(julianDate - 0.5);
}

// The last step n whose new moon falls on or before the calendar day `day`, and
// that new moon's Julian date. dayOfMoon maps a new moon to the day it is
// counted on. The search goes back before lunation k0 of the year where needed:
// k0 can fall a little after 1 January (and local time east of UTC moves it
// later still), and dates before it would otherwise have no preceding new moon.
template <typename DayOf>
double LastNewMoonNotAfter(int year, bool halfSteps, double offsetDays, double day, DayOf dayOfMoon)
{
    // Start a little before the step the mean lunation puts at the day, so that
    // only a few steps are computed; the searches below make it exact.
    const double meanLunation = 29.53058868;
    const double stepDays = halfSteps ? meanLunation / 2 : meanLunation;
    const double firstMean = 2415020.75933 + meanLunation * std::floor((year - 1900) * 12.3685) + offsetDays;
    const double estimate = std::floor((day - firstMean) / stepDays) - 1;
    const int perLunation = halfSteps ? 2 : 1;
    int n = std::isfinite(estimate) ? std::clamp(int(estimate), -2 * perLunation, 2 * MaxLunationSteps) : -perLunation;
    auto julian = [&](int step) {
        const TNewMoon nm = NewMoon(year, step, halfSteps, offsetDays);
        return nm.base + nm.w;
    };
    for (int i = 0; i < MaxLunationSteps && dayOfMoon(julian(n)) > day; ++i)
        --n;
    for (int i = 0; i < MaxLunationSteps && dayOfMoon(julian(n + 1)) <= day; ++i)
        ++n;
    return julian(n);
}

[[noreturn]] void ThrowInvalidLunarDate()
{
    throw EConvertError(QStringLiteral("Invalid date in conversion to Lunar day"));
}

std::unique_ptr<TVexLunarPhaseObj> g_lunarPhaseObj;

} // namespace

const QStringList DefaultPhaseLabels = {QString(),
                                        QStringLiteral("New"),
                                        QStringLiteral("Waxing crescent"),
                                        QStringLiteral("1st quarter"),
                                        QStringLiteral("Waxing gibbous"),
                                        QStringLiteral("Full"),
                                        QStringLiteral("Waning gibbous"),
                                        QStringLiteral("3rd quarter"),
                                        QStringLiteral("Waning crescent")};

double AddDays(std::int64_t Days, double DateTime)
{
    std::int64_t stamp = 0;
    if (!SerialToStamp(DateTime, stamp))
        return Nan;
    return StampToSerial(stamp + Days * MSecsPerDay);
}

double AddHours(std::int64_t Hours, double DateTime)
{
    std::int64_t stamp = 0;
    if (!SerialToStamp(DateTime, stamp))
        return Nan;
    return StampToSerial(stamp + Hours * MSecsPerHour);
}

bool IsLeapYearGregorian(int Year)
{
    return Year % 4 == 0 && !(Year % 100 == 0 && Year % 400 != 0);
}

double CalcJulianDate(double DateTime)
{
    QDate date;
    int ms = 0;
    if (!DecodeDate(DateTime, date, ms))
        return Nan;
    return JulianDateOfDay(AstronomicalYear(date), date.month(), date.day()) + double(ms) / double(MSecsPerDay);
}

double DateTimeToJulianDate(double DateTime)
{
    return CalcJulianDate(DateTime);
}

double CalcDateFromJulian(double JulianDate)
{
    if (!std::isfinite(JulianDate) || std::fabs(JulianDate) > 1e9)
        return Nan;
    // Fliegel-style decomposition into 400-, 100-, 4- and 1-year cycles from
    // 0001-01-01 (Julian date 1721425.5).
    const double a = std::floor(JulianDate - 0.5) + 0.5;
    const double d0 = a - 1721425.5;
    const double q400 = std::floor(d0 / 146097);
    const double r1 = d0 - q400 * 146097;
    const double q100 = std::floor(r1 / 36524);
    const double r2 = r1 - q100 * 36524;
    const double q4 = std::floor(r2 / 1461);
    const double q1 = std::floor((r2 - q4 * 1461) / 365);
    double year = 400 * q400 + 100 * q100 + 4 * q4 + q1;
    if (q100 != 4 && q1 != 4) // deliberate exact tests of whole numbers
        year += 1;
    if (std::fabs(year) > 1e6)
        return Nan;
    const int y = int(year);
    const double g = JulianDateOfDay(y, 1, 1);
    const double h = a < JulianDateOfDay(y, 3, 1) ? 0 : (IsLeapYearGregorian(y) ? 1 : 2);
    const int m = int(std::floor(((a - g + h) * 12 + 373) / 367));
    const int d = int(std::lround(a - JulianDateOfDay(y, m, 1) + 1));
    // Year 0 occurs for the new moon before a date early in year 1.
    const QDate date = DateOfAstronomicalYear(y, m, d);
    if (!date.isValid())
        return Nan;
    std::int64_t stamp = 0;
    SerialToStamp(DateTimeSerial::FromDate(date), stamp);
    stamp += std::int64_t(std::trunc(Frac(JulianDate) * double(MSecsPerDay)));
    // Julian days begin at noon.
    stamp += Frac(JulianDate) >= 0.5 ? -12 * MSecsPerHour : 12 * MSecsPerHour;
    return StampToSerial(stamp);
}

double JulianDateToDateTime(double JulianDate)
{
    return CalcDateFromJulian(JulianDate);
}

double PrevNewMoonDate(int Minutes, bool HalfSteps, double DateTime)
{
    QDate date;
    int ms = 0;
    if (!DecodeDate(DateTime, date, ms))
        return Nan;
    const double day = DayNumber(CalcJulianDate(DateTime));
    const double julian = LastNewMoonNotAfter(AstronomicalYear(date), HalfSteps, Minutes / 1440.0, day, DayNumber);
    return CalcDateFromJulian(julian);
}

int DateToLunarDay(bool Adjust, int Minutes, double DateTime)
{
    QDate date;
    int ms = 0;
    if (!DecodeDate(DateTime, date, ms) || date.year() < 1 || date.year() > 9999)
        ThrowInvalidLunarDate();
    // Day number of the date (its Julian date at 0h less 0.5).
    const double day = JulianDateOfDay(date.year(), date.month(), date.day()) - 0.5;
    double moonDay;
    if (Adjust) {
        // Local calendar day of each new moon: the offset moves it to local time,
        // and a new moon counts on the day that holds it (Julian days begin at noon).
        moonDay = DayNumber(LastNewMoonNotAfter(date.year(), false, Minutes / 1440.0, day, DayNumber));
    } else {
        auto wholeDay = [](double julian) { return std::floor(julian); };
        moonDay = wholeDay(LastNewMoonNotAfter(date.year(), false, 0, day, wholeDay));
    }
    return int(day - moonDay) % 30;
}

int LunarMonthLength(int Minutes, double DateTime)
{
    const double p = std::trunc(PrevNewMoonDate(Minutes, false, DateTime));
    double q = std::trunc(PrevNewMoonDate(Minutes, false, AddDays(29, DateTime)));
    if (q == p) // deliberate exact test of whole day numbers
        q = std::trunc(PrevNewMoonDate(Minutes, false, AddDays(30, DateTime)));
    // A serial that is no date has no lunar month; refuse it as the day count does.
    if (!std::isfinite(q - p))
        ThrowInvalidLunarDate();
    return int(q - p);
}

double DateToLunarAngle(int Minutes, double DateTime)
{
    const int days = DateToLunarDay(true, Minutes, DateTime);
    return double(days) / LunarMonthLength(Minutes, DateTime) * 360;
}

double LunarAngleToDate(int Minutes, double RefDate, double Angle)
{
    if (RefDate == 0) // deliberate: 0 asks for today
        RefDate = DateTimeSerial::FromDate(QDate::currentDate());
    const int length = LunarMonthLength(Minutes, RefDate);
    const double newMoon = std::trunc(PrevNewMoonDate(Minutes, false, RefDate));
    return newMoon + std::nearbyint(length * Angle / 360); // ties to even
}

TVexLunarPhaseObj::TVexLunarPhaseObj()
{
    SetDefaults();
    LoadFromIni();
}

void TVexLunarPhaseObj::SetDefaults()
{
    Labels = DefaultPhaseLabels;
}

void TVexLunarPhaseObj::LoadFromIni()
{
    const TDRVIniFile *store = AppSettings();
    if (!store)
        return;
    const QString text = store->ReadString(SettingsNames::PreferencesSection, PhaseLabelsKey, QString());
    const QStringList list = CommaTextToList(text);
    if (text.isEmpty() || list.size() != PhaseCount + 1)
        SetDefaults();
    else
        Labels = list;
    Labels[0].clear();
}

void TVexLunarPhaseObj::SaveToIni() const
{
    if (TDRVIniFile *store = AppSettings())
        store->WriteString(SettingsNames::PreferencesSection, PhaseLabelsKey, ListToCommaText(Labels));
}

void TVexLunarPhaseObj::SetLabels(const QStringList &List)
{
    Labels = List;
    if (!Labels.isEmpty())
        Labels[0].clear();
}

int TVexLunarPhaseObj::PhaseOfAngle(double a)
{
    if (std::isnan(a))
        return 0;
    if (a >= 354 || a <= 6)
        return 1;
    if (a >= 84 && a <= 96)
        return 3;
    if (a >= 174 && a <= 186)
        return 5;
    if (a >= 264 && a <= 276)
        return 7;
    if (a < 84)
        return 2;
    if (a < 174)
        return 4;
    if (a < 264)
        return 6;
    return 8;
}

QString TVexLunarPhaseObj::GetPhaseLabel(double Angle) const
{
    return GetLabel(PhaseOfAngle(Angle));
}

QString TVexLunarPhaseObj::GetLabel(int Index) const
{
    return Index >= 0 && Index < Labels.size() ? Labels[Index] : QString();
}

QString TVexLunarPhaseObj::GetDefaultLabel(int Index)
{
    return Index >= 0 && Index < DefaultPhaseLabels.size() ? DefaultPhaseLabels[Index] : QString();
}

TVexLunarPhaseObj *LunarPhaseObj()
{
    return g_lunarPhaseObj.get();
}

TVexLunarPhaseObj *CreateLunarPhaseObj()
{
    g_lunarPhaseObj = std::make_unique<TVexLunarPhaseObj>();
    return g_lunarPhaseObj.get();
}

void FreeLunarPhaseObj()
{
    g_lunarPhaseObj.reset();
}

#include "variables/VexCalendarKinds.h"

#include "variables/CalendarText.h"
#include "variables/ConversionWarnings.h"
#include "variables/DateCases.h"

#include "values/CircularUnits.h"
#include "values/DateTimeSerial.h"
#include "prefs/EntryChecks.h"
#include "base/MissingMarkers.h"
#include "values/NumberText.h"

#include <QDate>

#include <cmath>

namespace {

// The year whose calendar places week and day-of-year numbers when they
// become months: 2001 starts on a Monday, so its ISO week n begins on day
// 7 n - 6 and no day of it lies in another year's week 1.
constexpr int PlacingYear = 2001;

// Sources converted by their calendar meaning rather than by their numbers.
bool IsCircularOrDate(const TVexVariable &Source)
{
    return dynamic_cast<const TVexCircular *>(&Source) != nullptr || Source.GetVarType() == vtDate;
}

double CircularAngle(const TVexVariable &Source, std::int32_t I)
{
    const auto *circular = dynamic_cast<const TVexCircular *>(&Source);
    return circular ? circular->GetAngle(I) : MissingValue;
}

// The weekday angle of a case of a circular or date source.
double WeekdayAngleOfCase(const TVexVariable &Source, std::int32_t I, const QDate &Today)
{
    switch (Source.GetVarType()) {
    case vtWeekOfYear:
        return CircularAngle(Source, I);
    case vtDayOfYear:
        return DayOfWeekToAngle(QDate(Today.year(), 1, 1).addDays(Source.GetAsInteger(I) - 1).dayOfWeek());
    case vtDate:
    case vtLunar:
        return DateCaseToWeekdayAngle(Source, I);
    default:
        return DayOfWeekToAngle(AngleToDayOfWeek(CircularAngle(Source, I)));
    }
}

// The month of ISO week Week, or day of the year Day, of the placing year.
// The last week and day of a long year have no place in it; they are the end
// of December, and are taken as December rather than refused.
int MonthOfWeek(int Week)
{
    if (Week == 53)
        return 12;
    const QDate monday = QDate(PlacingYear, 1, 1).addDays(7 * qint64(Week - 1));
    if (Week < 1 || monday.year() != PlacingYear)
        throw EConvertError(QStringLiteral("Invalid week of the year (%1)").arg(Week));
    return monday.month();
}

int MonthOfDayOfYear(int Day)
{
    if (Day == 366)
        return 12;
    if (Day < 1 || Day > 365)
        throw EConvertError(QStringLiteral("Invalid day of the year (%1)").arg(Day));
    return QDate(PlacingYear, 1, 1).addDays(Day - 1).month();
}

// The month angle of a case of a circular or date source.
double MonthAngleOfCase(const TVexVariable &Source, std::int32_t I)
{
    switch (Source.GetVarType()) {
    case vtWeekOfYear:
        return MonthToAngle(MonthOfWeek(Source.GetAsInteger(I)));
    case vtDayOfYear:
        return MonthToAngle(MonthOfDayOfYear(Source.GetAsInteger(I)));
    case vtDate:
    case vtLunar:
        return DateCaseToMonthAngle(Source, I);
    default:
        return MonthToAngle(AngleToMonth(CircularAngle(Source, I)));
    }
}

// The text of a filter angle: Name of it when it is an angle, else the number.
template <typename NameOf>
QString FilterAngleText(double Angle, const FormatSettings &fs, NameOf nameOf)
{
    return IsValidAngle(Angle) ? nameOf(Angle) : FormatGeneral(Angle, fs);
}

} // namespace

// ---- Day of week -----------------------------------------------------------

TVexDOW::TVexDOW(TVexVariableOwner *Owner, const QString &Name, std::int32_t Capacity,
                 const TVariableServices *Services)
    : TVexCircular(vtDayOfWeek, Owner, Name, Capacity, Services)
{
    SetGroupWidth(360.0 / 7);
    SetGroupingConfirmed(true);
}

std::int32_t TVexDOW::GetAsInteger(std::int32_t I) const
{
    return UnitNumberAt(I, AngleToDayOfWeek);
}

void TVexDOW::SetAsInteger(std::int32_t I, std::int32_t Value)
{
    SetRawValue(I, DayOfWeekToAngle(Value));
}

QString TVexDOW::GetFileText(std::int32_t I) const
{
    return UnitNumberFileText(I);
}

void TVexDOW::SetFileText(std::int32_t I, const QString &Token)
{
    SetUnitNumberFileText(I, Token, DayOfWeekToAngle);
}

QString TVexDOW::GetAsString(std::int32_t I) const
{
    if (IsMissingOrBlank(I))
        return QString();
    return CalendarText::LongWeekdayName(GetAsInteger(I), Formats());
}

void TVexDOW::SetAsString(std::int32_t I, const QString &Text)
{
    int day = 0;
    if (!TryStrToInt(Text, day) || day < 1 || day > 7)
        day = CalendarText::MatchWeekdayName(Text, Formats());
    SetRawValue(I, day == 0 ? MissingValue : DayOfWeekToAngle(day));
}

QString TVexDOW::GetCellText(std::int32_t I) const
{
    return IsMissingOrBlank(I) ? QString() : QString::number(GetAsInteger(I));
}

QString TVexDOW::GetDisplayText(std::int32_t I) const
{
    return GetAsString(I);
}

QString TVexDOW::GetFilterValueText() const
{
    return FilterAngleText(GetFilterValueRaw(), Formats(), [this](double angle) {
        return CalendarText::LongWeekdayName(AngleToDayOfWeek(angle), Formats());
    });
}

void TVexDOW::Assign(const TVexVariable &Source)
{
    m_valuesAssigned = true;
    const QDate today = DateTimeSerial::ToDate(Services().clock().Today());
    int failures = 0;
    const QString *warning = &ConversionWarnings::Weekdays;
    if (const auto *same = dynamic_cast<const TVexDOW *>(&Source)) {
        CopyValues(*same);
    } else if (IsCircularOrDate(Source)) {
        failures = ConvertCasesOrMissing(
            Source, [&](std::int32_t i) { return StoreAngleOrMissing(i, WeekdayAngleOfCase(Source, i, today)); });
    } else if (dynamic_cast<const TVexFloat *>(&Source)) {
        warning = &ConversionWarnings::OutsideCircle;
        failures = ConvertCases(Source, [&](std::int32_t i) {
            const double x = Source.GetAsFloat(i);
            if (!(x >= 1 && x <= 7)) {
                SetMissing(i);
                return false;
            }
            SetRawValue(i, DayOfWeekToAngle(int(std::nearbyint(x))));
            return true;
        });
    } else {
        failures = ConvertCases(Source, [&](std::int32_t i) {
            SetAsString(i, Source.GetAsString(i));
            return !IsMissing(i);
        });
    }
    if (failures > 0)
        WarnConversion(*warning, Source);
    TVexCircular::Assign(Source);
}

// ---- Month of year ---------------------------------------------------------

TVexMOY::TVexMOY(TVexVariableOwner *Owner, const QString &Name, std::int32_t Capacity,
                 const TVariableServices *Services)
    : TVexCircular(vtMonthOfYear, Owner, Name, Capacity, Services)
{
    SetGroupWidth(30);
    SetGroupingConfirmed(true);
}

std::int32_t TVexMOY::GetAsInteger(std::int32_t I) const
{
    return UnitNumberAt(I, AngleToMonth);
}

void TVexMOY::SetAsInteger(std::int32_t I, std::int32_t Value)
{
    SetRawValue(I, MonthToAngle(Value));
}

QString TVexMOY::GetFileText(std::int32_t I) const
{
    return UnitNumberFileText(I);
}

void TVexMOY::SetFileText(std::int32_t I, const QString &Token)
{
    SetUnitNumberFileText(I, Token, MonthToAngle);
}

QString TVexMOY::GetAsString(std::int32_t I) const
{
    if (IsMissingOrBlank(I))
        return QString();
    return CalendarText::LongMonthName(GetAsInteger(I), Formats());
}

void TVexMOY::SetAsString(std::int32_t I, const QString &Text)
{
    int month = 0;
    if (!TryStrToInt(Text, month) || month < 1 || month > 12)
        month = CalendarText::MatchMonthName(Text, Formats());
    SetRawValue(I, month == 0 ? MissingValue : MonthToAngle(month));
}

QString TVexMOY::GetCellText(std::int32_t I) const
{
    return IsMissingOrBlank(I) ? QString() : QString::number(GetAsInteger(I));
}

QString TVexMOY::GetDisplayText(std::int32_t I) const
{
    return GetAsString(I);
}

QString TVexMOY::GetFilterValueText() const
{
    return FilterAngleText(GetFilterValueRaw(), Formats(), [this](double angle) {
        return CalendarText::LongMonthName(AngleToMonth(angle), Formats());
    });
}

void TVexMOY::Assign(const TVexVariable &Source)
{
    m_valuesAssigned = true;
    int failures = 0;
    const QString *warning = &ConversionWarnings::Months;
    if (const auto *same = dynamic_cast<const TVexMOY *>(&Source)) {
        CopyValues(*same);
    } else if (IsCircularOrDate(Source)) {
        failures = ConvertCasesOrMissing(
            Source, [&](std::int32_t i) { return StoreAngleOrMissing(i, MonthAngleOfCase(Source, i)); });
    } else if (dynamic_cast<const TVexFloat *>(&Source)) {
        warning = &ConversionWarnings::OutsideCircle;
        failures = ConvertCases(Source, [&](std::int32_t i) {
            const double x = Source.GetAsFloat(i);
            if (!(x >= 1 && x <= 12)) {
                SetMissing(i);
                return false;
            }
            SetRawValue(i, MonthToAngle(int(std::nearbyint(x))));
            return true;
        });
    } else {
        failures = ConvertCases(Source, [&](std::int32_t i) {
            SetAsString(i, Source.GetAsString(i));
            return !IsMissing(i);
        });
    }
    if (failures > 0)
        WarnConversion(*warning, Source);
    TVexCircular::Assign(Source);
}

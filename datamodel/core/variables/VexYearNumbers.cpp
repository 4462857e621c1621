#include "variables/VexYearNumbers.h"

#include "variables/ConversionWarnings.h"
#include "variables/DateCases.h"

#include "values/CircularUnits.h"
#include "values/DateTimeSerial.h"
#include "base/MissingMarkers.h"
#include "values/NumberRoutines.h"
#include "values/NumberText.h"

#include <QDate>

#include <cmath>
#include <limits>

namespace {

// The year whose calendar places months as days of the year.
constexpr int PlacingYear = 2001;

bool IsMarker(double Value)
{
    return SameDouble(Value, MissingValue) || SameDouble(Value, BlankValue) || SameDouble(Value, MissingInt)
           || SameDouble(Value, BlankInt);
}

// A number rounded half to even as decimal text; the general form for one
// beyond the integers.
QString RoundedText(double Value, const FormatSettings &fs)
{
    const double r = std::nearbyint(Value);
    if (!(std::fabs(r) <= double(std::numeric_limits<std::int32_t>::max())))
        return FormatGeneral(Value, fs);
    return QString::number(qint64(r));
}

double StoredAngle(const TVexVariable &Source, std::int32_t I)
{
    const auto *numeric = dynamic_cast<const TVexFloat *>(&Source);
    return numeric ? numeric->GetRawValue(I) : MissingValue;
}

double CircularAngle(const TVexVariable &Source, std::int32_t I)
{
    const auto *circular = dynamic_cast<const TVexCircular *>(&Source);
    return circular ? circular->GetAngle(I) : MissingValue;
}

bool IsCircularOrDate(const TVexVariable &Source)
{
    return dynamic_cast<const TVexCircular *>(&Source) != nullptr || Source.GetVarType() == vtDate;
}

} // namespace

TVexYearNumbers::TVexYearNumbers(TVexVarType Type, int LastNumber, const QString &RangeName,
                                 TVexVariableOwner *Owner, const QString &Name, std::int32_t Capacity,
                                 const TVariableServices *Services)
    : TVexCircular(Type, Owner, Name, Capacity, Services), m_lastNumber(LastNumber), m_rangeName(RangeName)
{
    SetGroupingConfirmed(true);
}

double TVexYearNumbers::GetRawValue(std::int32_t I) const
{
    if (IsMissing(I))
        return MissingValue;
    if (IsBlank(I))
        return BlankValue;
    return TVexFloat::GetRawValue(I);
}

bool TVexYearNumbers::IsValidRawValue(double Value) const
{
    return IsMarker(Value) || (Value >= 0 && Value <= m_lastNumber);
}

void TVexYearNumbers::SetRawValue(std::int32_t I, double Value)
{
    if (!IsValidRawValue(Value))
        throw EConvertError(QStringLiteral("An invalid %1 (%2) was encountered in procedure %3")
                                .arg(m_rangeName, FormatGeneral(Value, VariableText::FileFormats()),
                                     QStringLiteral("SetDat")));
    TVexFloat::SetRawValue(I, Value);
}

int TVexYearNumbers::GetUnitsInYear() const
{
    if (m_unitsCount != GetCount() || m_unitsStamp != ChangeStamp()) {
        m_units = m_lastNumber - 1;
        for (std::int32_t i = 1; i <= GetCount(); ++i) {
            // Exactly the last number: a stored 52.6 does not make a long year.
            if (TVexFloat::GetRawValue(i) == m_lastNumber) {
                m_units = m_lastNumber;
                break;
            }
        }
        m_unitsCount = GetCount();
        m_unitsStamp = ChangeStamp();
    }
    return m_units;
}

double TVexYearNumbers::GetAngle(std::int32_t I) const
{
    if (IsMissing(I))
        return MissingValue;
    if (IsBlank(I))
        return BlankValue;
    return NumberToAngle(GetAsInteger(I), GetUnitsInYear());
}

std::int32_t TVexYearNumbers::GetAsInteger(std::int32_t I) const
{
    if (IsMissing(I))
        return MissingInt;
    if (IsBlank(I))
        return BlankInt;
    // Within 0..last number, as SetRawValue keeps it.
    return std::int32_t(std::nearbyint(TVexFloat::GetRawValue(I)));
}

void TVexYearNumbers::SetAsInteger(std::int32_t I, std::int32_t Value)
{
    SetRawValue(I, Value);
}

QString TVexYearNumbers::GetFileText(std::int32_t I) const
{
    if (IsMissingOrBlank(I))
        return QStringLiteral(".");
    // A number taken over from a linear variable is kept unrounded; the file
    // keeps it too, to the last digit.
    return FormatShortest(TVexFloat::GetRawValue(I), VariableText::FileFormats());
}

QString TVexYearNumbers::GetAsString(std::int32_t I) const
{
    if (IsMissingOrBlank(I))
        return QString();
    return QString::number(GetAsInteger(I));
}

void TVexYearNumbers::SetAsString(std::int32_t I, const QString &Text)
{
    // Through SetRawValue, so that the store grows and Count follows; text
    // that names no number of the range stores missing rather than raising.
    int n = 0;
    if (Text.isEmpty() || !TryStrToInt(Text, n) || n < 0 || n > m_lastNumber)
        SetRawValue(I, MissingValue);
    else
        SetRawValue(I, n);
}

QString TVexYearNumbers::GetCellText(std::int32_t I) const
{
    return GetAsString(I);
}

QString TVexYearNumbers::GetDisplayText(std::int32_t I) const
{
    return GetAsString(I);
}

QString TVexYearNumbers::GetFilterValueText() const
{
    return RoundedText(GetFilterValueRaw(), Formats());
}

bool TVexYearNumbers::StoreForeignNumber(std::int32_t I, double Value)
{
    // A text that is no number reads as NonNumericValue, far above the range.
    if (!(Value >= 0 && Value <= m_lastNumber)) {
        SetMissing(I);
        return false;
    }
    SetRawValue(I, Value);
    return true;
}

// ---- Week of year ----------------------------------------------------------

TVexWOY::TVexWOY(TVexVariableOwner *Owner, const QString &Name, std::int32_t Capacity,
                 const TVariableServices *Services)
    : TVexYearNumbers(vtWeekOfYear, 53, QStringLiteral("Week Of Year"), Owner, Name, Capacity, Services)
{
}

double TVexWOY::NumberToAngle(int N, int Units) const
{
    return WeekToAngle(N, Units);
}

void TVexWOY::Assign(const TVexVariable &Source)
{
    m_valuesAssigned = true;
    const int year = Services().clock().CurrentYear();
    int failures = 0;
    if (const auto *same = dynamic_cast<const TVexWOY *>(&Source)) {
        CopyValues(*same);
    } else if (IsCircularOrDate(Source)) {
        // The weeks of this variable's own year before the conversion: a
        // week computed for 52 weeks is never 53, so it stays the same
        // throughout.
        const int weeks = GetWeeksInYear();
        failures = ConvertCasesOrMissing(Source, [&](std::int32_t i) {
            int week = 0;
            switch (Source.GetVarType()) {
            case vtMonthOfYear: {
                const QDate first(year, Source.GetAsInteger(i), 1);
                week = first.isValid() ? first.weekNumber() : MissingInt;
                break;
            }
            case vtDayOfYear:
                week = AngleToWeek(CircularAngle(Source, i), weeks);
                break;
            case vtDate:
            case vtLunar:
                week = DateCaseToWeek(Source, i);
                break;
            default:
                week = AngleToWeek(StoredAngle(Source, i), 52);
                break;
            }
            return StoreForeignNumber(i, week == MissingInt ? MissingValue : week);
        });
    } else {
        // Linear, label and subgroup variables: their numbers as they are.
        failures = ConvertCases(Source, [&](std::int32_t i) { return StoreForeignNumber(i, Source.GetAsFloat(i)); });
    }
    if (failures > 0)
        WarnConversion(ConversionWarnings::Weeks, Source);
    TVexCircular::Assign(Source);
}

// ---- Day of year -----------------------------------------------------------

TVexDOY::TVexDOY(TVexVariableOwner *Owner, const QString &Name, std::int32_t Capacity,
                 const TVariableServices *Services)
    : TVexYearNumbers(vtDayOfYear, 366, QStringLiteral("Day of Year"), Owner, Name, Capacity, Services)
{
}

double TVexDOY::NumberToAngle(int N, int Units) const
{
    return DayOfYearToAngle(N, Units);
}

void TVexDOY::Assign(const TVexVariable &Source)
{
    m_valuesAssigned = true;
    int failures = 0;
    if (const auto *same = dynamic_cast<const TVexDOY *>(&Source)) {
        CopyValues(*same);
    } else if (IsCircularOrDate(Source)) {
        // A week becomes the day of its angle less 7 (6 when the weeks run to
        // 53), wrapped into the year.
        const auto *weeks = dynamic_cast<const TVexWOY *>(&Source);
        const int back = weeks && weeks->GetWeeksInYear() == 53 ? 6 : 7;
        const int days = GetDaysInYear();
        failures = ConvertCasesOrMissing(Source, [&](std::int32_t i) {
            int day = 0;
            switch (Source.GetVarType()) {
            case vtMonthOfYear: {
                const int month = Source.GetAsInteger(i);
                day = month >= 1 && month <= 12 ? QDate(PlacingYear, month, 1).dayOfYear() : MissingInt;
                break;
            }
            case vtWeekOfYear:
                day = AngleToDayOfYear(CircularAngle(Source, i), days) - back;
                if (day < 0)
                    day += days;
                break;
            case vtDate:
            case vtLunar:
                day = DateCaseToDayOfYear(Source, i);
                break;
            default:
                day = AngleToDayOfYear(StoredAngle(Source, i), 365);
                break;
            }
            return StoreForeignNumber(i, day == MissingInt ? MissingValue : day);
        });
    } else {
        failures = ConvertCases(Source, [&](std::int32_t i) { return StoreForeignNumber(i, Source.GetAsFloat(i)); });
    }
    if (failures > 0)
        WarnConversion(ConversionWarnings::DaysOfYear, Source);
    TVexCircular::Assign(Source);
}

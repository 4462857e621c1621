#include "variables/VexLunar.h"

#include "variables/ConversionWarnings.h"
#include "variables/DateCases.h"
#include "variables/VexDate.h"

#include "values/DateTimeSerial.h"
#include "cycles/LunarPhase.h"
#include "base/MissingMarkers.h"
#include "storage/StreamRoutines.h"
#include "values/TypedTimeDate.h"

#include <QIODevice>

#include <cstdlib>

namespace {

// The widest offset a time zone can have from UTC, in minutes.
constexpr std::int32_t MaxZoneOffset = 24 * 60;

} // namespace

TVexLunar::TVexLunar(TVexVariableOwner *Owner, const QString &Name, std::int32_t Capacity,
                     const TVariableServices *Services)
    : TVexCircular(vtLunar, Owner, Name, Capacity, Services)
{
    const std::optional<std::int32_t> ownerZone = Owner ? Owner->LunarTimeZone() : std::nullopt;
    m_timeZone = ownerZone ? *ownerZone : this->Services().preferences().TimeZone();
}

void TVexLunar::SetRawValue(std::int32_t I, double Value)
{
    TVexFloat::SetRawValue(I, Value);
}

bool TVexLunar::IsValidRawValue(double) const
{
    return true;
}

double TVexLunar::GetAngle(std::int32_t I) const
{
    if (IsMissing(I))
        return MissingValue;
    if (IsBlank(I))
        return BlankValue;
    return DateToLunarAngle(m_timeZone, GetRawValue(I));
}

double TVexLunar::GetAsDateTime(std::int32_t I) const
{
    if (IsMissing(I))
        return MissingValue;
    return GetRawValue(I);
}

void TVexLunar::SetAsDateTime(std::int32_t I, double Value)
{
    // Exact comparisons with the markers, which pass as they are.
    const bool marker = Value == MissingValue || Value == BlankValue;
    SetRawValue(I, marker || DateText::IsValidDateTime(Value) ? Value : MissingValue);
}

QString TVexLunar::GetFileText(std::int32_t I) const
{
    return DateCaseText::FileText(*this, I);
}

void TVexLunar::SetFileText(std::int32_t I, const QString &Token)
{
    DateCaseText::SetFileText(*this, I, Token);
}

QString TVexLunar::GetAsString(std::int32_t I) const
{
    return DateCaseText::AsString(*this, I);
}

void TVexLunar::SetAsString(std::int32_t I, const QString &Text)
{
    DateCaseText::SetAsString(*this, I, Text);
}

QString TVexLunar::GetCellText(std::int32_t I) const
{
    return DateCaseText::CellText(*this, I);
}

QString TVexLunar::GetDisplayText(std::int32_t I) const
{
    return DateCaseText::DisplayText(*this, I);
}

QString TVexLunar::GetFilterValueText() const
{
    return DateText::FilterDate(GetFilterValueRaw(), Formats());
}

void TVexLunar::SaveToStream(QIODevice &Stream) const
{
    TVexCircular::SaveToStream(Stream);
    WriteStreamInt32(Stream, m_timeZone);
}

void TVexLunar::LoadFromStream(QIODevice &Stream)
{
    TCircularRecord record = ReadCircularRecord(Stream);
    const std::int32_t zone = ReadStreamInt32(Stream);
    if (zone < -MaxZoneOffset || zone > MaxZoneOffset)
        throw EVexDataCorrupt(QStringLiteral("Corrupt stream: a time zone %1 minutes from UTC").arg(zone));
    ApplyCircularRecord(record);
    m_timeZone = zone;
}

void TVexLunar::Assign(const TVexVariable &Source)
{
    m_valuesAssigned = true;
    const double todaySerial = Services().clock().Today();
    const QDate today = DateTimeSerial::ToDate(todaySerial);
    auto storeSerial = [this](std::int32_t i, double serial) {
        // Exact comparison with the marker of a value that names no date.
        if (serial == MissingValue) {
            SetMissing(i);
            return false;
        }
        SetRawValue(i, serial);
        return true;
    };
    const auto *numeric = dynamic_cast<const TVexFloat *>(&Source);
    const auto *circular = dynamic_cast<const TVexCircular *>(&Source);
    int failures = 0;
    switch (Source.GetVarType()) {
    case vtDayOfWeek:
    case vtMonthOfYear:
    case vtWeekOfYear:
    case vtDayOfYear:
        failures = ConvertCases(Source, [&](std::int32_t i) {
            const QDate date = DateText::CalendarCaseDate(Source, i, today);
            return storeSerial(i, date.isValid() ? DateTimeSerial::FromDate(date) : MissingValue);
        });
        break;
    case vtDate:
    case vtLunar:
        if (numeric)
            CopyValues(*numeric);
        if (const auto *lunar = dynamic_cast<const TVexLunar *>(&Source))
            m_timeZone = lunar->GetTimeZone();
        break;
    default:
        if (circular) {
            // The day of the lunar month around today at which the moon has the phase of the angle.
            failures = ConvertCasesOrMissing(Source, [&](std::int32_t i) {
                return storeSerial(i, LunarAngleToDate(m_timeZone, todaySerial, circular->GetAngle(i)));
            });
        } else if (numeric) {
            failures = ConvertCases(Source,
                                    [&](std::int32_t i) { return storeSerial(i, DateText::NumberToDate(Source.GetAsFloat(i))); });
        } else {
            failures = ConvertCases(Source, [&](std::int32_t i) {
                return storeSerial(i, StrToDateOrMissing(Source.GetAsString(i), Formats(), today.year()));
            });
        }
        break;
    }
    if (failures > 0)
        WarnConversion(ConversionWarnings::Dates, Source);
    TVexCircular::Assign(Source);
}

#include "variables/VexTime.h"

#include "variables/DisplayFormats.h"

#include "values/CircularUnits.h"
#include "values/DateTimeSerial.h"
#include "values/DateTimeText.h"
#include "prefs/EntryChecks.h"
#include "base/MissingMarkers.h"
#include "values/NumberText.h"
#include "values/TypedTimeDate.h"

#include <QTime>

namespace {

const QString TimeConversionWarning = QStringLiteral(
    "Error converting data\r\n\r\nSome data in variable '%1' could not be converted to valid times. These have been "
    "replaced with missing values. Choose Edit|Undo if this is not acceptable. \r\n\r\nAlso check that the time "
    "settings in the Windows Control Panel (Regional Settings) match those used in this file.");

QTime TimeOfAngle(double Angle)
{
    std::uint16_t hour = 0;
    std::uint16_t minute = 0;
    std::uint16_t second = 0;
    std::uint16_t msec = 0;
    DecodeAngleTime(Angle, hour, minute, second, msec);
    return QTime(hour, minute, second, msec);
}

} // namespace

TVexTime::TVexTime(TVexVariableOwner *Owner, const QString &Name, std::int32_t Capacity,
                   const TVariableServices *Services)
    : TVexCircular(vtTime, Owner, Name, Capacity, Services)
{
}

QString TVexTime::TimeText(double Angle, const QString &Format) const
{
    return FormatDateTimeText(Format, DateTimeSerial::Epoch(), TimeOfAngle(Angle), Formats());
}

QString TVexTime::GetFileText(std::int32_t I) const
{
    // Every case without a time is written "." (blank ones too): a save must
    // never fail on a case the time encoder cannot take.
    if (IsMissingOrBlank(I))
        return QStringLiteral(".");
    return AngleToTimeStr(true, GetRawValue(I));
}

void TVexTime::SetFileText(std::int32_t I, const QString &Token)
{
    CheckToken(Token);
    if (Token == QLatin1String("."))
        SetMissing(I);
    else
        SetRawValue(I, TimeStrToAngle(Token));
}

QString TVexTime::GetAsString(std::int32_t I) const
{
    if (IsMissingOrBlank(I))
        return QString();
    return TimeText(GetRawValue(I), LongTimeDisplayFormat(Formats(), true));
}

void TVexTime::SetAsString(std::int32_t I, const QString &Text)
{
    if (Text.isEmpty())
        SetRawValue(I, MissingValue);
    else
        SetRawValue(I, TimeToAngle(StrToTimeOrMissing(Text, Formats())));
}

QString TVexTime::GetFilterValueText() const
{
    const double angle = GetFilterValueRaw();
    if (!IsValidAngle(angle))
        return FormatGeneral(angle, Formats());
    return TimeText(angle, LongTimeDisplayFormat(Formats(), true));
}

QString TVexTime::GetCellText(std::int32_t I) const
{
    if (IsMissingOrBlank(I))
        return QString();
    const QTime time = TimeOfAngle(GetRawValue(I));
    return QString::asprintf("%02d%02d%02d", time.hour(), time.minute(), time.second());
}

QString TVexTime::GetDisplayText(std::int32_t I) const
{
    if (IsMissingOrBlank(I))
        return QString();
    // Without seconds the format loses its seconds field: cutting characters
    // off the text would take a 12-hour clock's AM/PM and keep the seconds.
    return TimeText(GetRawValue(I), LongTimeDisplayFormat(Formats(), Services().editor().ShowSeconds()));
}

void TVexTime::Assign(const TVexVariable &Source)
{
    m_valuesAssigned = true;
    const auto *circular = dynamic_cast<const TVexCircular *>(&Source);
    const TVexVarType code = Source.GetVarType();
    if (circular && (code == vtWeekOfYear || code == vtDayOfYear || code == vtLunar)) {
        // Week and day 0, and a serial that is no date, have no angle.
        const int failures = ConvertCasesOrMissing(Source, [&](std::int32_t i) {
            SetRawValue(i, circular->GetAngle(i));
            return true;
        });
        if (failures > 0)
            WarnConversion(TimeConversionWarning, Source);
    } else if (circular) {
        CopyValues(*circular);
    } else {
        const int failures = ConvertCases(Source, [&](std::int32_t i) {
            const double fraction = StrToTimeOrMissing(Source.GetAsString(i), Formats());
            // Exact comparison with the marker the reader gives for an unreadable text.
            if (fraction == MissingValue) {
                SetMissing(i);
                return false;
            }
            SetRawValue(i, TimeToAngle(fraction));
            return true;
        });
        if (failures > 0)
            WarnConversion(TimeConversionWarning, Source);
    }
    TVexCircular::Assign(Source);
}

#include "variables/VexCompass.h"

#include "variables/ConversionWarnings.h"

#include "cycles/CompassPoints.h"
#include "prefs/EntryChecks.h"
#include "base/MissingMarkers.h"
#include "values/NumberText.h"

#include <cmath>

TVexCompass::TVexCompass(TVexVariableOwner *Owner, const QString &Name, std::int32_t Capacity,
                         const TVariableServices *Services)
    : TVexCircular(vtCompass, Owner, Name, Capacity, Services)
{
    SetGroupingConfirmed(true);
}

const TVexCompassObj &TVexCompass::Compass()
{
    if (const TVexCompassObj *compass = CompassObj())
        return *compass;
    static const TVexCompassObj defaults = [] {
        TVexCompassObj compass;
        compass.SetDefaults();
        return compass;
    }();
    return defaults;
}

std::int32_t TVexCompass::GetAsInteger(std::int32_t I) const
{
    return UnitNumberAt(I, AngleToCompassDir);
}

void TVexCompass::SetAsInteger(std::int32_t I, std::int32_t Value)
{
    SetRawValue(I, CompassDirToAngle(Value));
}

QString TVexCompass::GetAsString(std::int32_t I) const
{
    if (IsMissingOrBlank(I))
        return QString();
    return Compass().AngleToAbbrev(GetRawValue(I));
}

void TVexCompass::SetAsString(std::int32_t I, const QString &Text)
{
    double angle = Compass().AbbrevToAngle(Text);
    // Exact comparison with the marker for a text that is no abbreviation.
    if (angle == MissingValue) {
        double x = 0;
        if (TryStrToFloat(Text, x, Formats()) && x >= 0 && x <= 360)
            angle = SnapToCompassPoint(x);
    }
    SetRawValue(I, angle);
}

QString TVexCompass::GetCellText(std::int32_t I) const
{
    if (IsMissingOrBlank(I))
        return QString();
    return QString::number(Compass().AngleToSortedIndex(GetRawValue(I)));
}

QString TVexCompass::GetDisplayText(std::int32_t I) const
{
    return GetAsString(I);
}

QString TVexCompass::GetFilterValueText() const
{
    const double angle = GetFilterValueRaw();
    return IsValidAngle(angle) ? Compass().AngleToAbbrev(angle) : FormatGeneral(angle, Formats());
}

double TVexCompass::GetGroupWidth() const
{
    bool between = false;
    bool intercardinal = false;
    for (std::int32_t i = 1; i <= GetCount() && !between; ++i) {
        if (IsMissingOrBlank(i))
            continue;
        const int point = AngleToCompassDir(GetRawValue(i));
        if (point % 2 == 0)
            between = true;
        else if (point % 4 == 3)
            intercardinal = true;
    }
    const double width = between ? 22.5 : (intercardinal ? 45 : 90);
    KeepGroupWidth(width);
    return width;
}

void TVexCompass::SaveToStream(QIODevice &Stream) const
{
    // The stream carries the width of the data as they are now.
    GetGroupWidth();
    TVexCircular::SaveToStream(Stream);
}

void TVexCompass::Assign(const TVexVariable &Source)
{
    m_valuesAssigned = true;
    int failures = 0;
    const QString *warning = &ConversionWarnings::CompassDirections;
    if (const auto *same = dynamic_cast<const TVexCompass *>(&Source)) {
        CopyValues(*same);
    } else if (const auto *circular = dynamic_cast<const TVexCircular *>(&Source)) {
        failures = ConvertCasesOrMissing(Source, [&](std::int32_t i) {
            const double angle = circular->GetAngle(i);
            return StoreAngleOrMissing(i, IsValidAngle(angle) ? SnapToCompassPoint(angle) : MissingValue);
        });
    } else if (dynamic_cast<const TVexFloat *>(&Source)) {
        warning = &ConversionWarnings::OutsideCircle;
        failures = ConvertCases(Source, [&](std::int32_t i) {
            const double x = Source.GetAsFloat(i);
            if (!(x >= 0 && x <= 360)) {
                SetMissing(i);
                return false;
            }
            SetRawValue(i, x);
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

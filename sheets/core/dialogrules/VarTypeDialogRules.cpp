/*
 * Works out the grouping controls from a variable and its type, and reads the time-zone entry. The
 * two flags that DataGroupedFor yields are the kind GroupWidthFor takes, so the width follows the
 * grouped box. Validation and conversion share ReadHours and the same limits, so they agree on
 * which numbers count.
 */
#include "dialogrules/VarTypeDialogRules.h"

#include "values/NumberText.h"
#include "variables/VarTypes.h"
#include "variables/VexCircular.h"

#include <cmath>

namespace {

const TVexCircular *AsCircular(const TVexVariable &v)
{
    return dynamic_cast<const TVexCircular *>(&v);
}

// Reads the text as hours; a leading "+" is accepted.
bool ReadHours(const QString &text, double &hours, const FormatSettings &fs)
{
    QString t = text.trimmed();
    if (t.startsWith(QLatin1Char('+')))
        t.remove(0, 1);
    return !t.isEmpty() && TryStrToFloat(t, hours, fs);
}

} // namespace

TDataGroupedState DataGroupedFor(const TVexVariable &Variable)
{
    const TVexCircular *circular = AsCircular(Variable);
    if (!circular)
        return {};
    return {circular->IsGrouped(), TypeAllowsGrouping(Variable.GetVarType())};
}

bool TypeAllowsGrouping(int TypeCode)
{
    return (TypeCode >= vtAngles && TypeCode <= vtTime) || TypeCode == vtLunar;
}

bool TypeUsesTimeZone(int TypeCode)
{
    return TypeCode == vtLunar;
}

TGroupWidthState GroupWidthFor(const TVexVariable &Variable, bool GroupedChecked, bool GroupedEnabled)
{
    const TVexCircular *circular = AsCircular(Variable);
    if (!circular)
        return {};
    TGroupWidthState s;
    s.Enabled = GroupedChecked && GroupedEnabled;
    s.Minimum = s.Enabled ? MinGroupWidth : 0;
    // Depends on the check alone, so a box that is checked but disabled still shows a width.
    if (GroupedChecked)
        s.Value = circular->IsGrouped() ? circular->GetGroupWidth() : DefaultGroupWidth;
    return s;
}

bool IsValidZoneHoursText(const QString &Text, const FormatSettings &fs)
{
    // An empty entry is valid here although ReadHours refuses it; ZoneHoursToMinutes then gives 0.
    if (Text.trimmed().isEmpty())
        return true;
    double hours = 0;
    return ReadHours(Text, hours, fs) && hours >= MinZoneHours && hours <= MaxZoneHours;
}

int ZoneHoursToMinutes(const QString &Text, const FormatSettings &fs)
{
    double hours = 0;
    if (!ReadHours(Text, hours, fs) || hours < MinZoneHours || hours > MaxZoneHours)
        return 0;
    // Fractions of an hour are kept: "+5.75" gives 345 and "-3.5" gives -210.
    return int(std::lround(hours * 60));
}

#include "tablewriters/FrequencyTableText.h"

#include "base/MissingMarkers.h"
#include "cycles/CompassPoints.h"
#include "values/CircularUnits.h"
#include "values/NumberRoutines.h"
#include "values/NumberText.h"
#include "variables/VarTypes.h"

double FrequencyScaleCycle(int VarType)
{
    switch (VarType) {
    case vtCircProport:
        return 1.0;
    case vtCircPercent:
        return 100.0;
    default:
        return 360.0;
    }
}

TFrequencyTableLayout FrequencyTableLayout(int VarType, int Classes, bool CentredClasses)
{
    TFrequencyTableLayout layout;
    layout.Classes = Classes;
    layout.Centred = CentredClasses;
    if (Classes <= 0)
        return layout;
    layout.LastClass = VarType == vtAxial ? (Classes - 1) / 2 : Classes - 1;
    layout.Cycle = FrequencyScaleCycle(VarType);
    layout.Width = layout.Cycle / Classes;
    layout.Offset = CentredClasses ? layout.Width / 2.0 : 0.0;
    return layout;
}

namespace {

QString BoundsLabel(const TFrequencyTableLayout &Layout, double Lower, double Upper, int VarType,
                    bool ShowSeconds)
{
    // A centred first class begins half a class below zero; it wraps round the
    // scale's own turn, so ten proportion classes begin "0.95 - <0.05". The
    // bounds of uncentred classes are reduced modulo 360 as they always were,
    // which leaves them as they stand on the smaller scales.
    const double cycle = Layout.Centred ? Layout.Cycle : 360.0;
    const double lower = ModFloat(cycle, Lower - Layout.Offset);
    const double upper = ModFloat(cycle, Upper - Layout.Offset);
    if (VarType == vtTime)
        return AngleToTimeStr(ShowSeconds, lower) + QStringLiteral(" - <") +
               AngleToTimeStr(ShowSeconds, upper);
    return FloatToCompactStr(2, lower) + QStringLiteral(" - <") + FloatToCompactStr(2, upper);
}

} // namespace

QString FrequencyClassLabel(const TFrequencyTableLayout &Layout, int VarType, int Class,
                            bool ShowSeconds, const FormatSettings &Fs)
{
    const double lower = Class * Layout.Width;
    const double upper = (Class + 1) * Layout.Width;
    switch (VarType) {
    case vtDayOfWeek:
        // Days numbered from Monday; the locale's names are numbered from Sunday.
        return Fs.LongDayName(Class % 7 == 6 ? 1 : Class % 7 + 2);
    case vtMonthOfYear:
        return Fs.LongMonthName(Class % 12 + 1);
    case vtCompass:
        return CurrentCompassAbbrevs().at(AngleToCompassDir(ModFloat(360.0, lower)));
    case vtWeekOfYear:
    case vtDayOfYear:
        return QString::number(Class + 1);
    default:
        return BoundsLabel(Layout, lower, upper, VarType, ShowSeconds);
    }
}

double FrequencyPercent(double Count, double Total)
{
    if (Total == 0.0) // a sum of counts, compared exactly
        return NotComputedValue;
    return Count / Total * 100.0;
}

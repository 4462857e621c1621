#include "editing/EditorCellCodec.h"

#include "base/MissingMarkers.h"
#include "cycles/CompassPoints.h"
#include "grid/SheetValues.h"
#include "values/CircularUnits.h"
#include "values/DateTimeSerial.h"
#include "values/TypedTimeDate.h"
#include "variables/VexAngles.h"
#include "variables/VexCalendarKinds.h"
#include "variables/VexCompass.h"
#include "variables/VexDate.h"
#include "variables/VexGroup.h"
#include "variables/VexLunar.h"
#include "variables/VexTime.h"
#include "variables/VexYearNumbers.h"

#include <QLocale>

#include <cmath>

namespace {

// A drop-down index (0 the empty entry) of a value text; 0 for anything else.
int ComboIndex(const QString &Value)
{
    bool ok = false;
    const int index = Value.trimmed().toInt(&ok);
    return ok && index > 0 ? index : 0;
}

} // namespace

TEditorCellKind EditorCellKind(const TVexVariable &V)
{
    if (dynamic_cast<const TVexTime *>(&V))
        return TEditorCellKind::Time;
    if (dynamic_cast<const TVexGroup *>(&V))
        return TEditorCellKind::Subgroup;
    if (dynamic_cast<const TVexDate *>(&V) || dynamic_cast<const TVexLunar *>(&V))
        return TEditorCellKind::Date;
    if (dynamic_cast<const TVexDOW *>(&V))
        return TEditorCellKind::Weekday;
    if (dynamic_cast<const TVexMOY *>(&V))
        return TEditorCellKind::Month;
    if (dynamic_cast<const TVexWOY *>(&V))
        return TEditorCellKind::Week;
    if (dynamic_cast<const TVexDOY *>(&V))
        return TEditorCellKind::DayOfYear;
    if (dynamic_cast<const TVexCompass *>(&V))
        return TEditorCellKind::Compass;
    if (dynamic_cast<const TVexAngles *>(&V))
        return TEditorCellKind::Angle;
    if (dynamic_cast<const TVexFloat *>(&V))
        return TEditorCellKind::Number;
    return TEditorCellKind::Text;
}

bool CellTextIsShownText(int VarType)
{
    return (VarType >= vtAngles && VarType <= vtCircPercent) || VarType == vtLinear;
}

int VarTypeToCellIndex(int VarType)
{
    return VarType >= vtAngles && VarType <= vtLunar ? VarType - 1 : 0;
}

int CellIndexToVarType(int Index)
{
    return Index >= 0 && Index < vtLunar ? Index + 1 : vtAngles;
}

QString EditedCaseText(const TVexVariable &V, const QString &ValueText, const QString &ShownText)
{
    return EditorCellKind(V) == TEditorCellKind::Subgroup ? ShownText : ValueText;
}

double EditedCaseValue(const TVexVariable &V, const QString &ValueText, const QString &ShownText,
                       const FormatSettings &Fs)
{
    const TEditorCellKind kind = EditorCellKind(V);
    const bool empty = ValueText.trimmed().isEmpty() && ShownText.trimmed().isEmpty();
    switch (kind) {
    case TEditorCellKind::Time: {
        if (empty)
            return MissingValue;
        const double angle = CellValueToTimeAngle(ValueText);
        return angle != MissingValue ? angle : CellTextToTimeAngle(ShownText, Fs);
    }
    case TEditorCellKind::Date: {
        if (empty)
            return MissingValue;
        const double serial = CellValueToDateSerial(ValueText);
        return serial != MissingValue ? serial : StrToDateOrMissing(ShownText, Fs);
    }
    case TEditorCellKind::Weekday: {
        const int day = ComboIndex(ValueText);
        return day >= 1 && day <= 7 ? DayOfWeekToAngle(day) : MissingValue;
    }
    case TEditorCellKind::Month: {
        const int month = ComboIndex(ValueText);
        return month >= 1 && month <= 12 ? MonthToAngle(month) : MissingValue;
    }
    case TEditorCellKind::Compass: {
        const int index = ComboIndex(ValueText);
        const TVexCompassObj &compass = TVexCompass::Compass();
        return index >= 1 && index <= compass.GetCount() ? compass.SortedIndexToAngle(index) : MissingValue;
    }
    case TEditorCellKind::Subgroup:
    case TEditorCellKind::Text:
        return BlankValue;
    case TEditorCellKind::Week:
    case TEditorCellKind::DayOfYear:
    case TEditorCellKind::Angle:
    case TEditorCellKind::Number:
        break;
    }
    bool ok = false;
    const double x = QLocale::c().toDouble(ValueText.trimmed(), &ok);
    return ok && std::isfinite(x) ? x : MissingValue;
}

QString DateSerialToCellValue(double Serial)
{
    if (!DateText::IsValidDateTime(Serial))
        return QString();
    return DateText::CellDate(Serial);
}

double CellValueToDateSerial(const QString &Value)
{
    const auto date = SheetValues::ReadDateValue(Value);
    return date ? DateTimeSerial::FromDate(*date) : MissingValue;
}

QString TimeAngleToCellValue(double Angle)
{
    if (!(Angle >= 0 && Angle <= 360))
        return QString();
    std::uint16_t hour = 0;
    std::uint16_t minute = 0;
    std::uint16_t second = 0;
    std::uint16_t msec = 0;
    DecodeAngleTime(Angle, hour, minute, second, msec);
    return SheetValues::TimeValueText(QTime(hour, minute, second));
}

double CellValueToTimeAngle(const QString &Value)
{
    const auto time = SheetValues::ReadTimeValue(Value);
    if (!time)
        return MissingValue;
    return TimeToAngle(DateTimeSerial::FromTime(*time));
}

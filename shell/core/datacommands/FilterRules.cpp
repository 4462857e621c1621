/*
 * Moves a filter between the form a dialog edits (list positions from 0 and typed text) and the
 * form the data set keeps (variable numbers and comparisons from 1, values in the variable's own
 * units). CurrentFilterChoice goes one way and StoreFilterChoice the other, through
 * FilterValueToStore. CheckFilterValue has to accept the text before it is stored, because the
 * conversion ignores the results of its number parsing and reports nothing. Both switch on the
 * variable's type, so a new type needs a case in each. No state is kept here.
 */
#include "datacommands/FilterRules.h"

#include "cycles/CompassPoints.h"
#include "dataset/VexDataSet.h"
#include "interaction/MessageDialogs.h"
#include "prefs/EntryChecks.h"
#include "values/CircularUnits.h"
#include "values/NumberText.h"
#include "values/TypedTimeDate.h"
#include "variables/VexFloat.h"
#include "variables/VexVariable.h"

#include <array>

namespace {

const QString EmptyTextMessage = QStringLiteral("Please enter some text in the '%1' box");

// A number within 0..Upper; otherwise the range message naming Upper.
bool CheckInRange(double Value, double Lower, double Upper, const QString &Text, const QString &Label,
                  const QString &VariableName)
{
    // Both ends are allowed, so 360 passes for an angle and 1 for a proportion.
    if (Value >= Lower && Value <= Upper)
        return true;
    ShowErrorMessage(InvalidEntryMessage(Label, Text,
                                         QStringLiteral("number between %1 and %2").arg(Lower).arg(Upper),
                                         VariableName));
    return false;
}

// The upper end of a circular kind's numbers.
double CircularUpperBound(int VarType)
{
    switch (VarType) {
    case vtCircProport:
        return 1;
    case vtCircPercent:
        return 100;
    // Angles and axial values both land here, so axial entries may also go up to 360.
    default:
        return 360;
    }
}

// Gives the position from 1 of the first name that begins with Text, or 0. Order decides between
// several matches: with English month names "Ju" gives 6, June, and never July.
template <std::size_t N> int MatchName(const QString &Text, const std::array<QString, N> &Names)
{
    for (std::size_t i = 0; i < N; ++i)
        if (Names[i].startsWith(Text, Qt::CaseInsensitive))
            return int(i) + 1;
    return 0;
}

template <std::size_t N>
int MatchShortThenLong(const QString &Text, const std::array<QString, N> &Short, const std::array<QString, N> &Long)
{
    // Every string starts with the empty one, so without this test an empty entry would match the
    // first name.
    if (Text.isEmpty())
        return 0;
    // The long names serve entries longer than the short form: "Tues" does not begin "Tue", but it
    // does begin "Tuesday".
    const int match = MatchName(Text, Short);
    return match != 0 ? match : MatchName(Text, Long);
}

} // namespace

bool FilterCompTypeEnabled(int VarType, int Item)
{
    if (Item == ContainsItem || Item == NotContainsItem)
        return VarType == vtLabel || VarType == vtSubgroup;
    return Item >= 0 && Item < FilterCompTypeCount;
}

int FilterCompTypeFor(int VarType, int Item)
{
    // Item 0 is enabled for every type, so the fallback is itself a valid choice.
    return FilterCompTypeEnabled(VarType, Item) ? Item : 0;
}

TFilterChoice CurrentFilterChoice(const TVex2Dat &Data)
{
    TFilterChoice choice;
    choice.Active = Data.GetFilterActive();
    // With no active filter the dialog starts from the defaults: first variable, first comparison,
    // empty value.
    if (!choice.Active)
        return choice;
    choice.VarIndex = Data.GetFilterVarIndex() - 1;
    if (const TVexVariable *v = Data.GetVariable(Data.GetFilterVarIndex())) {
        // Operators are one above their items, so operator 3 shows as item 2. foNone has no item
        // and shows as the first.
        choice.CompType = v->GetFilterOp() == foNone ? 0 : v->GetFilterOp() - 1;
        choice.Value = v->GetFilterValueText();
    }
    return choice;
}

bool CheckFilterValue(const TVexVariable &V, QString &Text, const QString &Label, const FormatSettings &fs)
{
    const QString &name = V.GetName();
    switch (V.GetVarType()) {
    case vtAngles:
    case vtAxial:
    case vtCircProport:
    case vtCircPercent: {
        double value = 0;
        // The range is tested only after the number check succeeds, since value is not usable
        // before that. The limits apply to the number as typed, before any scale factor.
        return CheckNumberEntry(Text, Label, name, value, fs) &&
               CheckInRange(value, 0, CircularUpperBound(V.GetVarType()), Text, Label, name);
    }
    case vtLinear: {
        double value = 0;
        return CheckNumberEntry(Text, Label, name, value, fs);
    }
    case vtTime:
        // Text is the caller's string: it keeps the rewritten form even when the check that
        // follows rejects it.
        Text = NormalizeTimeEntry(Text, fs);
        return CheckTimeEntry(Text, Label, name, fs);
    case vtDayOfWeek:
        Text = DayNumberToName(Text, fs);
        return CheckDayEntry(Text, Label, name, fs);
    case vtMonthOfYear:
        Text = MonthNumberToName(Text, fs);
        return CheckMonthEntry(Text, Label, name, fs);
    case vtWeekOfYear:
    case vtDayOfYear: {
        int value = 0;
        // Numbering starts at 1, and the upper limits admit a 53rd week and the 366th day of a
        // leap year.
        return CheckIntegerEntry(Text, Label, name, value) &&
               CheckInRange(value, 1, V.GetVarType() == vtWeekOfYear ? 53 : 366, Text, Label, name);
    }
    case vtCompass:
        return CheckCompassEntry(Text, Label, name);
    case vtDate:
    case vtLunar:
        return CheckDateEntry(Text, Label, name, fs);
    case vtLabel:
    case vtSubgroup:
        if (!Text.isEmpty())
            return true;
        ShowErrorMessage(EmptyTextMessage.arg(GetLabelCaption(Label)));
        return false;
    default:
        return true;
    }
}

int DayNameToNumber(const QString &Text, const FormatSettings &fs)
{
    // The name lists start at Sunday, so "Tue" is found as 3 and converted to 2 in the count from
    // Monday. No match stays 0 and skips the conversion.
    const int fromSunday = MatchShortThenLong(Text, fs.ShortDayNames, fs.LongDayNames);
    return fromSunday == 0 ? 0 : DayOfWeekToIso(fromSunday);
}

int MonthNameToNumber(const QString &Text, const FormatSettings &fs)
{
    return MatchShortThenLong(Text, fs.ShortMonthNames, fs.LongMonthNames);
}

std::optional<TVexVariant> FilterValueToStore(const TVexVariable &V, const QString &Text, const FormatSettings &fs)
{
    double number = 0;
    int whole = 0;
    switch (V.GetVarType()) {
    case vtCircProport:
    case vtCircPercent: {
        TryStrToFloat(Text, number, fs);
        const auto *floating = dynamic_cast<const TVexFloat *>(&V);
        // The typed proportion or percentage is multiplied by the variable's scale factor to reach
        // the stored units. A variable that is not a TVexFloat keeps the number unchanged.
        return number * (floating ? floating->GetScaleFactor() : 1.0);
    }
    case vtTime:
        return TimeToAngle(StrToTimeOrMissing(Text, fs));
    case vtDayOfWeek:
        return DayOfWeekToAngle(DayNameToNumber(Text, fs));
    case vtMonthOfYear:
        return MonthToAngle(MonthNameToNumber(Text, fs));
    case vtWeekOfYear:
    case vtDayOfYear:
        TryStrToInt(Text, whole);
        return std::int32_t(whole);
    case vtCompass:
        // Without a compass object the stored angle is 0.
        return CompassObj() ? CompassObj()->AbbrevToAngle(Text) : TVexVariant(0.0);
    case vtDate:
    case vtLunar:
        return StrToDateOrMissing(Text, fs);
    case vtLabel:
    case vtSubgroup:
        return Text;
    case vtAngles:
    case vtAxial:
    case vtLinear:
        TryStrToFloat(Text, number, fs);
        return number;
    default:
        return std::nullopt;
    }
}

void StoreFilterChoice(TVex2Dat &Data, const TFilterChoice &Choice, const FormatSettings &fs)
{
    Data.SetFilterActive(Choice.Active);
    // Switching the filter off leaves the stored variable, comparison and value as they were.
    if (!Choice.Active)
        return;
    Data.SetFilterVarIndex(Choice.VarIndex + 1);
    TVexVariable *v = Data.GetVariable(Choice.VarIndex + 1);
    if (!v)
        return;
    // Reverses the shift in CurrentFilterChoice: item 6, ContainsItem, is stored as operator 7.
    v->SetFilterOp(static_cast<TFilterOp>(Choice.CompType + 1));
    // A type without a conversion gives no value, and the variable's earlier filter value stays.
    if (std::optional<TVexVariant> value = FilterValueToStore(*v, Choice.Value, fs))
        v->SetFilterValue(*value);
}

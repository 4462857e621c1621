/*
 * Turns the state of the fill dialog into checked texts and then into a fill request.
 * CheckFillEntries copies the two texts, replaces empty ones through StartDefault and
 * MaximumDefault, and hands them to CheckStart and CheckIncrement, which may rewrite them.
 * MakeFillParams does not check the texts again, so it needs the ones returned with Passed set,
 * not those first typed. The functions for captions, presets and enabling depend on the fill type
 * and variable type alone, and no state is kept between calls.
 */
#include "dialogrules/FillDialogRules.h"

#include "cycles/CompassPoints.h"
#include "interaction/MessageDialogs.h"
#include "prefs/EntryChecks.h"
#include "values/DateTimeText.h"
#include "values/NumberText.h"
#include "variables/VarTypes.h"

#include <algorithm>
#include <limits>

namespace {

// The upper limit of a von Mises concentration the distribution computes.
constexpr int MaxConcentration = 11000;

const QString MustEnterMessage = QStringLiteral("You must enter a %1 value in the '%2' box");

bool IsTextType(int type)
{
    return type == vtUnknown || type == vtLabel || type == vtSubgroup;
}

QString TodayText(const TFillClock &clock, const FormatSettings &fs)
{
    return FormatDateTimeText(fs.ShortDateFormat, clock.Today, QTime(), fs);
}

// The first (Last: the last) entry of a type's named unit: day, month or
// compass point.
QString UnitName(int type, const FormatSettings &fs, bool Last)
{
    // Any type other than day and month falls through to the compass names, so callers must pass
    // one of the three named types.
    switch (type) {
    case vtDayOfWeek:
        // Monday to Sunday; the locale numbers its days from Sunday = 1.
        return fs.LongDayName(Last ? 1 : 2);
    case vtMonthOfYear:
        return fs.ShortMonthName(Last ? 12 : 1);
    default:
        return CurrentCompassAbbrevs().value(Last ? CompassPointCount : 1);
    }
}

// The default of an empty start (minimum) box; nullopt: the user must enter one.
std::optional<QString> StartDefault(const TFillEntries &e, const TFillClock &clock, const FormatSettings &fs)
{
    const int t = e.VarType;
    // Tested before the variable's type, because a von Mises mean defaults to 0, or to today for
    // Lunar, where the other fills have a default of their own for each type.
    if (e.Choice == TFillChoice::VonMises)
        return t == vtLunar ? TodayText(clock, fs) : QStringLiteral("0");
    // Text has no natural first value, so CheckFillEntries turns this nullopt into the "must
    // enter" message.
    if (IsTextType(t))
        return std::nullopt;
    switch (t) {
    case vtCircProport:
        return QStringLiteral("0");
    case vtTime:
        // A random fill needs a range, so its minimum is midnight, the counterpart of 23:59 in
        // MaximumDefault. The other fills start from the current time.
        if (e.Choice == TFillChoice::Random)
            return QStringLiteral("00") + fs.TimeSeparator + QStringLiteral("00");
        return FormatDateTimeText(fs.LongTimeFormat, QDate(), clock.Now, fs);
    case vtDayOfWeek:
    case vtMonthOfYear:
    case vtCompass:
        return UnitName(t, fs, false);
    case vtDate:
    case vtLunar:
        return TodayText(clock, fs);
    // Covers angles, axial, percentage and linear data as well as week and day of the year, whose
    // checked range begins at 1.
    default:
        return QStringLiteral("1");
    }
}

// The default of an empty maximum box of a random fill; nullopt: the user must enter one.
std::optional<QString> MaximumDefault(int t, const FormatSettings &fs)
{
    switch (t) {
    case vtAngles:
    case vtAxial:
        return QStringLiteral("360");
    case vtCircProport:
        return QStringLiteral("1");
    case vtCircPercent:
        return QStringLiteral("100");
    case vtTime:
        return QStringLiteral("23") + fs.TimeSeparator + QStringLiteral("59");
    case vtDayOfWeek:
    case vtMonthOfYear:
    case vtCompass:
        return UnitName(t, fs, true);
    // The defaults are the 52 full weeks and 365 days found in every year. CheckStart accepts up
    // to 53 and 366 in the start box.
    case vtWeekOfYear:
        return QStringLiteral("52");
    case vtDayOfYear:
        return QStringLiteral("365");
    // Linear, date, lunar and text variables have no upper end to fall back on.
    default:
        return std::nullopt;
    }
}

// The result is always false, so that a check can show its message and fail in one return
// statement.
bool Refuse(const QString &label, const QString &text, const QString &kind, const QString &variable)
{
    ShowErrorMessage(InvalidEntryMessage(label, text, kind, variable));
    return false;
}

bool CheckNumberWithin(const QString &text, const QString &label, const QString &variable, double top,
                       const FormatSettings &fs)
{
    double value = 0;
    if (!CheckNumberEntry(text, label, variable, value, fs))
        return false;
    // Both ends are allowed: with a top of 360, the entries 0 and 360 pass, while -1 and 361 are
    // refused. The value is read only after CheckNumberEntry has accepted the text.
    if (value >= 0 && value <= top)
        return true;
    return Refuse(label, text, QStringLiteral("number between 0 and ") + FormatGeneral(top, fs), variable);
}

bool CheckIntegerWithin(const QString &text, const QString &label, const QString &variable, int top)
{
    int value = 0;
    if (!CheckIntegerEntry(text, label, variable, value))
        return false;
    // Counting starts at 1 here, so 0 is refused, unlike in CheckNumberWithin.
    if (value >= 1 && value <= top)
        return true;
    return Refuse(label, text, QStringLiteral("number between 1 and %1").arg(top), variable);
}

// The start (value, minimum or mean) box by the variable's type; Text may be
// rewritten (an hour number to a time, a day or month number to its name).
bool CheckStart(QString &text, const TFillEntries &e, const FormatSettings &fs)
{
    const QString &label = e.StartLabel;
    const QString &var = e.VarName;
    // Receives the parsed value, which is not used; only the text goes back to the caller.
    double number = 0;
    switch (e.VarType) {
    case vtAngles:
    case vtAxial:
        return CheckNumberWithin(text, label, var, 360, fs);
    case vtCircProport:
        return CheckNumberWithin(text, label, var, 1, fs);
    case vtCircPercent:
        return CheckNumberWithin(text, label, var, 100, fs);
    case vtLinear:
        return CheckNumberEntry(text, label, var, number, fs);
    case vtTime:
        // The text is normalised before it is checked, so the check judges the same form that the
        // caller gets back. Days and months below follow the same order.
        text = NormalizeTimeEntry(text, fs);
        return CheckTimeEntry(text, label, var, fs);
    case vtDayOfWeek:
        text = DayNumberToName(text, fs);
        return CheckDayEntry(text, label, var, fs);
    case vtMonthOfYear:
        text = MonthNumberToName(text, fs);
        return CheckMonthEntry(text, label, var, fs);
    case vtWeekOfYear:
        return CheckIntegerWithin(text, label, var, 53);
    case vtDayOfYear:
        return CheckIntegerWithin(text, label, var, 366);
    case vtCompass:
        return CheckCompassEntry(text, label, var);
    case vtDate:
    case vtLunar:
        return CheckDateEntry(text, label, var, fs);
    // Text types hold whatever is typed, so there is nothing to refuse.
    default:
        return true;
    }
}

// The increment (maximum or concentration) box.
bool CheckIncrement(QString &text, const TFillEntries &e, const FormatSettings &fs)
{
    const QString &label = e.IncrementLabel;
    const QString &var = e.VarName;
    double number = 0;
    int whole = 0;
    // A concentration is a plain number whatever the variable's type, so this comes before the
    // switch. Otherwise a time variable would have its concentration read as a time.
    if (e.Choice == TFillChoice::VonMises)
        return CheckNumberWithin(text, label, var, MaxConcentration, fs);
    // For a random fill this box holds a maximum, a value of the same kind as the start. For the
    // others it holds a step. With a month variable, "3" is therefore turned into a month name in
    // a random fill but stays a whole number of steps in an incrementing one.
    const bool random = e.Choice == TFillChoice::Random;
    switch (e.VarType) {
    case vtAngles:
    case vtAxial:
    case vtCircProport:
    case vtCircPercent:
    case vtLinear:
        return CheckNumberEntry(text, label, var, number, fs);
    case vtTime:
        text = NormalizeTimeEntry(text, fs);
        return CheckTimeEntry(text, label, var, fs);
    case vtDayOfWeek:
        if (!random)
            return CheckIntegerEntry(text, label, var, whole);
        text = DayNumberToName(text, fs);
        return CheckDayEntry(text, label, var, fs);
    case vtMonthOfYear:
        if (!random)
            return CheckIntegerEntry(text, label, var, whole);
        text = MonthNumberToName(text, fs);
        return CheckMonthEntry(text, label, var, fs);
    case vtCompass:
        if (!random)
            return CheckIntegerEntry(text, label, var, whole);
        return CheckCompassEntry(text, label, var);
    case vtDate:
    case vtLunar:
        if (!random)
            return CheckIntegerEntry(text, label, var, whole);
        return CheckDateEntry(text, label, var, fs);
    // These types take a whole number in either role, so the random flag makes no difference.
    case vtWeekOfYear:
    case vtDayOfYear:
    case vtLabel:
        return CheckIntegerEntry(text, label, var, whole);
    default:
        return true;
    }
}

} // namespace

TFillLabels FillLabels(TFillChoice Choice)
{
    switch (Choice) {
    case TFillChoice::Random:
        return {QStringLiteral("M&in. Value:"), QStringLiteral("Ma&x. Value:")};
    case TFillChoice::VonMises:
        return {QStringLiteral("Mean:"), QStringLiteral("Concentration:")};
    case TFillChoice::Identical:
        return {QStringLiteral("Val&ue:"), QStringLiteral("&Increment:")};
    case TFillChoice::Incrementing:
    case TFillChoice::Date:
        break;
    }
    // The "&" marks the shortcut letter. CheckFillEntries passes the label through GetLabelCaption
    // before quoting it in a message.
    return {QStringLiteral("Start Val&ue:"), QStringLiteral("&Increment:")};
}

QString FillIncrementPreset(TFillChoice Choice, int VarType)
{
    if (Choice != TFillChoice::Incrementing && Choice != TFillChoice::Date)
        return QString();
    // A proportion runs from 0 to 1, so a step of 1 would cover the whole range at once; 0.1 takes
    // ten steps.
    return VarType == vtCircProport ? QStringLiteral("0.1") : QStringLiteral("1");
}

bool FillIncrementEnabled(TFillChoice Choice)
{
    return Choice != TFillChoice::Identical;
}

bool FillDateGroupEnabled(TFillChoice Choice)
{
    return Choice == TFillChoice::Date;
}

bool TFillEnabling::Allows(TFillChoice Choice) const
{
    switch (Choice) {
    case TFillChoice::Random:
        return Random;
    case TFillChoice::VonMises:
        return VonMises;
    case TFillChoice::Date:
        return Date;
    case TFillChoice::Identical:
    case TFillChoice::Incrementing:
        break;
    }
    return true;
}

TFillEnabling FillEnabling(int VarType)
{
    // Neither random values nor dates can be made for text, which leaves Identical and
    // Incrementing.
    if (VarType == vtLabel || VarType == vtSubgroup)
        return {false, false, false};
    TFillEnabling e;
    // The range test relies on the type codes from vtAngles to vtCompass being consecutive. Lunar
    // lies outside that range and is named separately. Random keeps its initial true.
    e.VonMises = (VarType >= vtAngles && VarType <= vtCompass) || VarType == vtLunar;
    e.Date = VarType == vtDate || VarType == vtLunar;
    return e;
}

TFillChoice FillFallBack(TFillChoice Choice, const TFillEnabling &Enabling)
{
    // Identical is a valid fallback for every type, because Allows never refuses it.
    return Enabling.Allows(Choice) ? Choice : TFillChoice::Identical;
}

TFillCheckResult CheckFillEntries(const TFillEntries &Entries, const TFillClock &Clock, const FormatSettings &fs)
{
    // The work is done on copies, so Entries keeps the texts as typed. With a random fill of an
    // Angles variable and both boxes empty, Start becomes "1" and Increment "360", both pass, and
    // Focus ends on Increment as the box filled last.
    TFillCheckResult r;
    r.Start = Entries.Start;
    r.Increment = Entries.Increment;
    // Shows the message and returns the result so far with Passed still false, so a caller can
    // return it directly.
    const auto mustEnter = [&](const QString &what, const QString &label, TFillField field) {
        ShowErrorMessage(MustEnterMessage.arg(what, GetLabelCaption(label)));
        r.Focus = field;
        return r;
    };

    // Defaults of empty boxes.
    if (r.Start.isEmpty()) {
        const std::optional<QString> start = StartDefault(Entries, Clock, fs);
        if (!start) {
            const bool random = Entries.Choice == TFillChoice::Random;
            return mustEnter(random ? QStringLiteral("minimum") : QStringLiteral("starting"), Entries.StartLabel,
                             TFillField::Start);
        }
        r.Start = *start;
        // Focus marks a filled box even when the checks pass later, so it does not by itself mean
        // a refusal.
        r.Focus = TFillField::Start;
    }
    // Only von Mises and random fills get a default here. An empty step in the other fills stays
    // empty.
    if (r.Increment.isEmpty() && Entries.Choice == TFillChoice::VonMises) {
        r.Increment = QStringLiteral("2");
        r.Focus = TFillField::Increment;
    } else if (r.Increment.isEmpty() && Entries.Choice == TFillChoice::Random) {
        const std::optional<QString> maximum = MaximumDefault(Entries.VarType, fs);
        if (!maximum)
            return mustEnter(QStringLiteral("maximum"), Entries.IncrementLabel, TFillField::Increment);
        r.Increment = *maximum;
        r.Focus = TFillField::Increment;
    }

    // Checks by the variable's type.
    if (!CheckStart(r.Start, Entries, fs)) {
        r.Focus = TFillField::Start;
        return r;
    }
    // A disabled box is not checked, since its text plays no part in the fill. An empty step
    // passes too, and MakeFillParams sends it as "0".
    if (Entries.IncrementEnabled && !r.Increment.isEmpty() && !CheckIncrement(r.Increment, Entries, fs)) {
        r.Focus = TFillField::Increment;
        return r;
    }
    r.Passed = true;
    return r;
}

TFillDataParams MakeFillParams(TFillChoice Choice, int DateItem, int VarItem, std::int32_t StartRow,
                               std::int32_t NumRows, const QString &Start, const QString &Increment)
{
    TFillDataParams p;
    // The list item counts from 0 and the variable index from 1.
    p.VarIndex = VarItem + 1;
    p.StartRow = StartRow;
    p.NumRows = NumRows;
    // The end row is inclusive: start row 5 with 10 rows gives 14. The sum is made in 64 bits and
    // capped, because a high start row plus a large count would overflow 32 bits.
    p.EndRow = std::int32_t(std::min<std::int64_t>(std::int64_t(StartRow) + NumRows - 1,
                                                   std::numeric_limits<std::int32_t>::max()));
    p.StartValue = Start;
    switch (Choice) {
    case TFillChoice::Identical:
        p.FillMode = fmIdentical;
        break;
    case TFillChoice::Incrementing:
        p.FillMode = fmIncrementing;
        break;
    case TFillChoice::Random:
        p.FillMode = fmRandom;
        break;
    case TFillChoice::VonMises:
        p.FillMode = fmVonMisesRandom;
        break;
    case TFillChoice::Date:
        // The date modes from fmDay to fmYear must be consecutive and in the order of the group's
        // items. Clamping turns -1, the usual index for no selection, into fmDay and keeps a high
        // item at fmYear.
        p.FillMode = TFillMode(fmDay + std::clamp(DateItem, 0, fmYear - fmDay));
        break;
    }
    // An identical fill gets "0" even if text was left in the box.
    p.Increment = (!Increment.isEmpty() && Choice != TFillChoice::Identical) ? Increment : QStringLiteral("0");
    return p;
}

TFillRows ResolveFillRows(const TFillRowPresets &Presets, std::optional<std::int32_t> StoredNumRows)
{
    TFillRows rows;
    rows.StartRow = Presets.StartRow.value_or(1);
    // The caller's preset wins over the stored count, and the stored count over the default. Only
    // a missing value is passed over: a preset of 0 stays 0.
    rows.NumRows = Presets.NumRows.value_or(StoredNumRows.value_or(FillDialogNames::DefaultNumRows));
    return rows;
}

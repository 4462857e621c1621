#pragma once

#include "operations/VariableFill.h"
#include "values/FormatSettings.h"

#include <QDate>
#include <QString>
#include <QTime>

#include <cstdint>
#include <optional>

// The rules of "Fill Variable With Data": which fill types a variable offers,
// the captions and presets of the two value boxes, the defaults and checks
// applied when the dialog closes with OK, and the request it hands back.

// The five fill-type buttons, in the dialog's order.
enum class TFillChoice { Identical, Incrementing, Random, VonMises, Date };

// The value boxes' label captions for a fill type.
struct TFillLabels
{
    QString Start;
    QString Increment;
};
TFillLabels FillLabels(TFillChoice Choice);

// The increment box when a fill type is chosen: "0.1" (Circ. Proportional) or
// "1" for the stepping fills; emptied for the others (and for Identical).
QString FillIncrementPreset(TFillChoice Choice, int VarType);
// The increment box and its label are used by every fill type but Identical.
bool FillIncrementEnabled(TFillChoice Choice);
// The "Date Fill" group is used by the date fill only.
bool FillDateGroupEnabled(TFillChoice Choice);

// The fill types a variable offers; Identical and Incrementing always.
struct TFillEnabling
{
    bool Random = true;
    bool VonMises = true;
    bool Date = true;

    bool Allows(TFillChoice Choice) const;
};
TFillEnabling FillEnabling(int VarType);
// The choice that stays checked: Choice when allowed, else Identical.
TFillChoice FillFallBack(TFillChoice Choice, const TFillEnabling &Enabling);

// The box the dialog focuses after its checks.
enum class TFillField { None, Start, Increment };

// What the dialog holds when OK is pressed.
struct TFillEntries
{
    int VarType = 0;
    QString VarName;
    TFillChoice Choice = TFillChoice::Identical;
    QString Start;
    QString Increment;
    bool IncrementEnabled = false;
    // The labels' texts as shown (with "&" and ":").
    QString StartLabel;
    QString IncrementLabel;
};

// Today and now, given so that tests do not depend on the clock.
struct TFillClock
{
    QDate Today = QDate::currentDate();
    QTime Now = QTime::currentTime();
};

struct TFillCheckResult
{
    // The dialog may close.
    bool Passed = false;
    // The boxes' texts after defaults and normalisation.
    QString Start;
    QString Increment;
    // The box filled last or refused; None when nothing was filled or refused.
    TFillField Focus = TFillField::None;
};

// Fills empty boxes with their defaults, then checks both boxes by the
// variable's type. A refused entry shows its message through the user
// interface (ShowErrorMessage) and stops the checks.
TFillCheckResult CheckFillEntries(const TFillEntries &Entries, const TFillClock &Clock = {},
                                  const FormatSettings &fs = FormatSettings::System());

// The request of a dialog closed with OK. VarItem and DateItem are the
// 0-based items of the variable list and the "Date Fill" group.
TFillDataParams MakeFillParams(TFillChoice Choice, int DateItem, int VarItem, std::int32_t StartRow,
                               std::int32_t NumRows, const QString &Start, const QString &Increment);

// The rows the dialog shows. A row count or start row the caller presets is
// shown as it is, whatever its value; otherwise the start row is 1 and the
// row count the one stored at the last OK (100 when none is stored).
struct TFillRowPresets
{
    std::optional<std::int32_t> StartRow;
    std::optional<std::int32_t> NumRows;
};
struct TFillRows
{
    std::int32_t StartRow = 1;
    std::int32_t NumRows = 100;
};
TFillRows ResolveFillRows(const TFillRowPresets &Presets, std::optional<std::int32_t> StoredNumRows);

// The settings section and value names of the dialog.
namespace FillDialogNames {
inline const QString Section = QStringLiteral("FillDialog");
inline const QString StartRowValue = QStringLiteral("StartRow_Value");
inline const QString NumRowsValue = QStringLiteral("NumRows_Value");
inline constexpr std::int32_t DefaultNumRows = 100;
} // namespace FillDialogNames

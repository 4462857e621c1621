#pragma once

#include "values/FormatSettings.h"
#include "variables/VexVariant.h"

#include <QString>

#include <optional>

class TVex2Dat;
class TVexVariable;

// The data filter dialog's rules: which comparisons a variable offers, the
// check of the typed value, and what the data set stores.

// Items of the "Comparison Type" group; item i is the comparison i + 1.
inline constexpr int FilterCompTypeCount = 8;
inline constexpr int ContainsItem = 6;
inline constexpr int NotContainsItem = 7;

// "&Contains" and "D&oesn't contain" only for Label and Subgroup variables.
bool FilterCompTypeEnabled(int VarType, int Item);
// The item selected after the variable changed to VarType: the first one
// when Item is no longer offered.
int FilterCompTypeFor(int VarType, int Item);

// The choice the dialog shows and returns. VarIndex and CompType are list
// positions from 0.
struct TFilterChoice
{
    bool Active = false;
    int VarIndex = 0;
    int CompType = 0;
    QString Value;
};

// The data set's filter as the dialog shows it.
TFilterChoice CurrentFilterChoice(const TVex2Dat &Data);

// Checks Text as a filter value of V, rewriting it first where the type says
// (times, day and month numbers); Label is the text of the value's label.
// An invalid text shows its message and answers false.
bool CheckFilterValue(const TVexVariable &V, QString &Text, const QString &Label,
                      const FormatSettings &fs = FormatSettings::System());

// A day name (or the beginning of one, any case) against the short then the
// long names: the day numbered from Monday = 1; 0 when none matches.
int DayNameToNumber(const QString &Text, const FormatSettings &fs = FormatSettings::System());
// Likewise for months: 1..12, 0 when none matches.
int MonthNameToNumber(const QString &Text, const FormatSettings &fs = FormatSettings::System());

// What a checked Text stores as the filter value of V; none for unknown types.
std::optional<TVexVariant> FilterValueToStore(const TVexVariable &V, const QString &Text,
                                              const FormatSettings &fs = FormatSettings::System());

// Stores a choice confirmed with OK: the active flag and, when active, the
// filter variable, its comparison and its value.
void StoreFilterChoice(TVex2Dat &Data, const TFilterChoice &Choice,
                       const FormatSettings &fs = FormatSettings::System());

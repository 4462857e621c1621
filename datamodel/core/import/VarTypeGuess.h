#pragma once

#include "values/FormatSettings.h"

#include <QString>

#include <functional>

class TVex2Dat;

// The circular types an import suggests for the columns it read.
//
// Linear columns whose values all lie within 0..360 become Angles, or, after
// a question, Circ. Proportional (fractions within 0..1), Circ. Percentage
// (fractions within 0..100), Day of week (whole numbers 1..7), Month of year
// (1..12) or Week of year (1..53). Label columns whose texts, over the first
// 80 % of the cases, are all numbers become Linear; all angles, Angles; all
// day names, Day of week; all month names, Month of year; all compass
// points, Compass Direction (a later test overrides an earlier one).
namespace VarTypeGuessTexts {
inline const QString SuggestVarTypeKey = QStringLiteral("SuggestVarType");
inline const QString Checking = QStringLiteral(" Checking variables types, variable %1");
inline const QString Proportional = QStringLiteral(
    "Confirm variable type\r\n\r\nThe data in variable %1 (%2) are in the range of 0-1; are they circular data on a "
    "proportional scale?");
inline const QString Percentage = QStringLiteral(
    "Confirm variable type\r\n\r\nThe data in variable %1 (%2) are in the range of 0-100; are they circular data on a "
    "percentage scale?");
inline const QString DaysOfWeek = QStringLiteral(
    "Confirm variable type\r\n\r\nThe data in variable %1 (%2) are in the range of 1-7; are they numeric days of the "
    "week?");
inline const QString MonthsOfYear = QStringLiteral(
    "Confirm variable type\r\n\r\nThe data in variable %1 (%2) are in the range of 1-12; are they numeric months of "
    "the year?");
inline const QString WeeksOfYear = QStringLiteral(
    "Confirm variable type\r\n\r\nThe data in variable %1 (%2) are in the range of 1-53; are they numeric weeks of "
    "the year?");
} // namespace VarTypeGuessTexts

// Asks a question (the message above); true for Yes.
using TVarTypeQuestion = std::function<bool(const QString &Message)>;

// The type a column of texts suggests (vtLabel to keep it). Day and month
// names count only as whole names or beginnings of at least three letters, as
// calendars abbreviate them: one-letter codes such as M and F stay labels.
int GuessLabelType(const QStringList &Texts, const FormatSettings &Formats);

// The day-name and month-name tests of the guess.
bool IsGuessedDayName(const QString &Text, const FormatSettings &Formats);
bool IsGuessedMonthName(const QString &Text, const FormatSettings &Formats);

// Suggests the types of every Linear and Label variable of Data; each change
// goes through the data set's type change. Ask answers the questions.
void GuessVariableTypes(TVex2Dat &Data, const FormatSettings &Formats, const TVarTypeQuestion &Ask);

// The questions as the program asks them: a Yes/No confirmation with the
// show-again key "SuggestVarType"; a silenced question counts as No.
bool AskSuggestVarType(const QString &Message);

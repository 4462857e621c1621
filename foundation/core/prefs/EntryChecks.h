#pragma once

#include "values/FormatSettings.h"

#include <QString>

// Checks of values typed into dialog boxes for circular variables (filters,
// fill, find and replace, time-zone and grouped-data dialogs) and of the
// column types the import preview guesses. Locale-dependent routines take the
// format settings; by default the system's.

// Silent tests: true when the text is acceptable.
bool IsFloatText(const QString &Text, const FormatSettings &fs = FormatSettings::System());
bool IsIntegerText(const QString &Text);
// A number within 0..360 (both ends included).
bool IsValidAngleText(const QString &Text, const FormatSettings &fs = FormatSettings::System());
bool IsValidAngle(double Value);
bool IsValidProportionText(const QString &Text, const FormatSettings &fs = FormatSettings::System());
bool IsValidPercentText(const QString &Text, const FormatSettings &fs = FormatSettings::System());
// StrToTimeOrMissing reads it.
bool IsValidTimeText(const QString &Text, const FormatSettings &fs = FormatSettings::System());
// A date in the short date format (numbers in the format's order, separated by
// its date separator; a missing year is this year), not 1899-12-30. The
// overload takes "this year" (for tests): a missing year is that year, and
// one- or two-digit years fall within [ThisYear - 50, ThisYear + 49].
bool IsValidDateText(const QString &Text, const FormatSettings &fs = FormatSettings::System());
bool IsValidDateText(const QString &Text, const FormatSettings &fs, int ThisYear);
// The beginning of (or all of) a short or long day (month) name, any case.
bool IsValidDayNameText(const QString &Text, const FormatSettings &fs = FormatSettings::System());
bool IsValidMonthNameText(const QString &Text, const FormatSettings &fs = FormatSettings::System());
bool IsValidDayOfYearText(const QString &Text); // 1..366
bool IsValidWeekText(const QString &Text);      // 1..53
// One of the 16 abbreviations of CompassObj (ASCII letters without case).
bool IsValidCompassText(const QString &Text);

// The caption of the label beside a box, as the messages name the box: the
// label's text without any "&" or ":".
QString GetLabelCaption(const QString &LabelText);

// "Invalid data\r\n\r\nThe value in the '<box>' box (currently '<text>') must
// be a valid <kind> (variable '<variable>')."
QString InvalidEntryMessage(const QString &Label, const QString &Text, const QString &Kind,
                            const QString &VariableName);

// Dialog checks: test the text and, when it is not acceptable, show the
// standard message through ShowErrorMessage (no abort) and return false, so
// that the dialog stays open. Label is the label's text (its "&" and ":" are
// dropped for the message).
bool CheckIntegerEntry(const QString &Text, const QString &Label, const QString &VariableName, int &Value);
bool CheckNumberEntry(const QString &Text, const QString &Label, const QString &VariableName, double &Value,
                      const FormatSettings &fs = FormatSettings::System());
bool CheckTimeEntry(const QString &Text, const QString &Label, const QString &VariableName,
                    const FormatSettings &fs = FormatSettings::System());
bool CheckDateEntry(const QString &Text, const QString &Label, const QString &VariableName,
                    const FormatSettings &fs = FormatSettings::System());
bool CheckMonthEntry(const QString &Text, const QString &Label, const QString &VariableName,
                     const FormatSettings &fs = FormatSettings::System());
bool CheckDayEntry(const QString &Text, const QString &Label, const QString &VariableName,
                   const FormatSettings &fs = FormatSettings::System());
bool CheckCompassEntry(const QString &Text, const QString &Label, const QString &VariableName);

// Text tidying.
// A whole number n becomes n as "%.2d", the time separator and "00" (7 becomes
// 07:00); other text is unchanged.
QString ExpandHourText(const QString &Text, const FormatSettings &fs = FormatSettings::System());
// A text beginning with "24" + separator + "00", "24:00" or "24.00" becomes
// "23:59:59" (with the locale's separator); other text is unchanged.
QString ReplaceHour24(const QString &Text, const FormatSettings &fs = FormatSettings::System());
// ExpandHourText, then ReplaceHour24.
QString NormalizeTimeEntry(const QString &Text, const FormatSettings &fs = FormatSettings::System());
// A whole number 1..12 becomes the long month name; then the first full stop of
// the result is removed.
QString MonthNumberToName(const QString &Text, const FormatSettings &fs = FormatSettings::System());
// A one-character text "1".."7" becomes the long day name, 1 = Monday; then the
// first full stop of the result is removed.
QString DayNumberToName(const QString &Text, const FormatSettings &fs = FormatSettings::System());

#pragma once

#include "variables/VarTypes.h"

#include <QString>

// The rules around a change of variable type that the data set applies.

// The conversion From -> To makes no sense for the data (a time read as a
// weekday, a date as an angle): the user is warned before it goes ahead.
bool IsIncompatibleConversion(TVexVarType From, TVexVarType To);

// The warning shown for such a conversion (optional, key "TypeConvCompat").
QString IncompatibleConversionText(TVexVarType From, TVexVarType To);
inline constexpr char TypeConvCompatKey[] = "TypeConvCompat";

// The largest group width a type change accepts, degrees: beyond it the
// circle holds no whole class.
inline constexpr double MaxChangeGroupWidth = 720;

// A group width that divides the circle: Width itself when Width mod 360 is
// 0 (0, 360, 720), else 360 / round(360 / Width) (ties to even).
double WidthDividingCircle(double Width);

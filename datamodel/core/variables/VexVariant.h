#pragma once

#include "values/FormatSettings.h"

#include <QString>

#include <cstdint>
#include <variant>

// The tagged value through which variables exchange cases and filter values
// whatever their kind: a double, a 32-bit integer or a text. A default
// TVexVariant holds the double 0.
using TVexVariant = std::variant<double, std::int32_t, QString>;

// The numeric alternatives equal MissingValue or MissingInt; a text is never a marker.
bool IsMissingVariant(const TVexVariant &V);
// The numeric alternatives equal BlankValue or BlankInt.
bool IsBlankVariant(const TVexVariant &V);

bool IsTextVariant(const TVexVariant &V);

// The value as a double: a text is read strictly in the notation of fs
// (NumberText), else EConvertError "Could not convert variant of type (String)
// into type (Double)".
double VariantToDouble(const TVexVariant &V, const FormatSettings &fs);
// The value as an integer: doubles rounded half to even, texts read as
// numbers first; a value that is no 32-bit integer raises EConvertError.
std::int32_t VariantToInt(const TVexVariant &V, const FormatSettings &fs);
// The value as text: doubles in the general 15-digit form, integers in decimal.
QString VariantToText(const TVexVariant &V, const FormatSettings &fs);

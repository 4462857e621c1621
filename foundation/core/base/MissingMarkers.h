#pragma once

#include <cstdint>

// Markers that stand for missing, blank and non-numeric data in every numeric
// store. Stores compare against them by exact equality, so they are written
// once here and never computed.

// Missing datum in every double store; conversions that cannot read their input
// return it.
inline constexpr double MissingValue = 3.4e38;
// Empty (blank) cell, distinct from missing.
inline constexpr double BlankValue = 1.7e38;
// A text or label read as a number when it is not one; storing it turns it into
// MissingValue.
inline constexpr double NonNumericValue = 3.4e38 / 3;

// Missing integer datum; a double equal to it also counts as missing.
inline constexpr std::int32_t MissingInt = 0x7FFFFFFE;
// Blank case of an integer store (a subgroup or label index).
inline constexpr std::int32_t BlankInt = 0x7FFFFFFD;
// A label read as an integer when it is not one. Same value as BlankInt, kept as
// its own name because callers mean a different thing by it.
inline constexpr std::int32_t NonNumericInt = 0x7FFFFFFD;
// A group code that frequency counting can be told to skip.
inline constexpr std::int32_t ExcludedInt = 0x7FFFFFF5;

// A result that cannot be computed; the results window shows it as "*****".
inline constexpr double NotComputedValue = -999;
// A result not valid for grouped data; shown as "-----".
inline constexpr double GroupedInvalidValue = -998;

// Most distinct values for which a circular variable estimates a group width.
inline constexpr int MaxDistinctForGrouping = 36;

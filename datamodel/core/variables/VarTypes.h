#pragma once

#include <QString>

#include <array>
#include <cstdint>

// Type codes of the variables, written in data files by their names, and the
// filter comparisons a variable can hold.

enum TVexVarType : std::uint8_t {
    vtUnknown = 0,
    vtAngles = 1,
    vtAxial = 2,
    vtCircProport = 3,
    vtCircPercent = 4,
    vtTime = 5,
    vtDayOfWeek = 6,
    vtMonthOfYear = 7,
    vtWeekOfYear = 8,
    vtDayOfYear = 9,
    vtCompass = 10,
    vtDate = 11,
    vtLinear = 12,
    vtLabel = 13,
    vtSubgroup = 14,
    vtLunar = 15,
};

inline constexpr int VarTypeCount = 16;

// The names of the type codes 0..15, as data files write them.
extern const std::array<QString, VarTypeCount> VarTypeNames;

// The type code whose name equals Name ignoring case; vtUnknown when none does.
TVexVarType VarTypeFromName(const QString &Name);
// The name of a type code; empty outside 0..15.
QString VarTypeName(int Code);
// Code lies in 0..15.
bool IsVarTypeCode(int Code);

// The filter comparison of a variable. The text comparisons (contains, does
// not contain) mean something for label and subgroup variables only.
enum TFilterOp : std::uint8_t {
    foNone = 0,
    foEqual = 1,
    foNotEqual = 2,
    foGreater = 3,
    foLess = 4,
    foGreaterEqual = 5,
    foLessEqual = 6,
    foContains = 7,
    foNotContains = 8,
};

inline constexpr int FilterOpCount = 9;
extern const std::array<QString, FilterOpCount> FilterOpNames;

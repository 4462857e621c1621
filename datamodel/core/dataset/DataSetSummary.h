#pragma once

#include "variables/VarTypes.h"

#include <QString>

#include <array>
#include <cstdint>

// The data set's summary and command tests are members of TVex2Dat
// (DataSetSummary.cpp); this header holds the name table they share with the
// menus and dialogs that offer variable types.

// The type names with their menu accelerators, by type code 0..15.
extern const std::array<QString, VarTypeCount> VarTypeMenuNames;

// "N variables and M cases", each noun singular for a count of 1.
QString VariablesAndCasesText(std::int64_t Variables, std::int64_t Cases);

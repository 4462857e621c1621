#pragma once

#include "variables/VexVariable.h"

#include <array>
#include <memory>

// Making variables by type code (data files, streams, new variables) or by
// class name (copies of a variable of the same class), through one table.

using TVariableCreator = std::unique_ptr<TVexVariable> (*)(TVexVariableOwner *Owner, const QString &Name,
                                                          std::int32_t Capacity, const TVariableServices *Services);

struct TVariableClassEntry
{
    TVexVarType Type;
    const char *ClassName;
    // Nil for code 0.
    TVariableCreator Create;
};

// One row per type code 0..15, in code order.
const std::array<TVariableClassEntry, VarTypeCount> &VariableClassTable();

// A new variable of the class of TypeCode (Capacity blank rows; an empty
// Name gives the type name); nil for code 0, codes outside 1..15 and kinds
// without a class.
std::unique_ptr<TVexVariable> CreateVariable(int TypeCode, TVexVariableOwner *Owner = nullptr,
                                             const QString &Name = {}, std::int32_t Capacity = 0,
                                             const TVariableServices *Services = nullptr);
// The same by class name ("TVexAngles"); nil for a name the table does not hold.
std::unique_ptr<TVexVariable> CreateVariableOfClass(const QString &ClassName, TVexVariableOwner *Owner = nullptr,
                                                    const QString &Name = {}, std::int32_t Capacity = 0,
                                                    const TVariableServices *Services = nullptr);

#pragma once

#include "variables/VexCircular.h"

// The kinds that store plain angles in degrees.
class TVexAngles : public TVexCircular
{
public:
    explicit TVexAngles(TVexVariableOwner *Owner = nullptr, const QString &Name = {}, std::int32_t Capacity = 0,
                        const TVariableServices *Services = nullptr);
    const char *ClassName() const override { return "TVexAngles"; }

protected:
    TVexAngles(TVexVarType Type, TVexVariableOwner *Owner, const QString &Name, std::int32_t Capacity,
               const TVariableServices *Services);
    // The scaled kinds take the numbers of linear, label and subgroup
    // variables in their own units: values within 0..RangeMax are scaled,
    // others become missing with Warning (filled with Source's name). Other
    // sources are left to TVexCircular.
    void AssignNumbersInUnits(const TVexVariable &Source, const QString &Warning);
};

// Axial data: a direction and its opposite are the same.
class TVexAxial : public TVexAngles
{
public:
    explicit TVexAxial(TVexVariableOwner *Owner = nullptr, const QString &Name = {}, std::int32_t Capacity = 0,
                       const TVariableServices *Services = nullptr);
    const char *ClassName() const override { return "TVexAxial"; }
};

// Proportions of the circle, 0..1, stored as angles (p x 360).
class TVexCircProport : public TVexAngles
{
public:
    explicit TVexCircProport(TVexVariableOwner *Owner = nullptr, const QString &Name = {}, std::int32_t Capacity = 0,
                             const TVariableServices *Services = nullptr);
    const char *ClassName() const override { return "TVexCircProport"; }
    // Numbers from linear, label and subgroup variables are taken as
    // proportions; anything outside 0..1 becomes missing.
    void Assign(const TVexVariable &Source) override;
};

// Percentages of the circle, 0..100, stored as angles (q x 3.6).
class TVexCircPercent : public TVexAngles
{
public:
    explicit TVexCircPercent(TVexVariableOwner *Owner = nullptr, const QString &Name = {}, std::int32_t Capacity = 0,
                             const TVariableServices *Services = nullptr);
    const char *ClassName() const override { return "TVexCircPercent"; }
    // Numbers from linear, label and subgroup variables are taken as
    // percentages; anything outside 0..100 becomes missing.
    void Assign(const TVexVariable &Source) override;
};

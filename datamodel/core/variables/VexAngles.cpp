#include "variables/VexAngles.h"

namespace {

const QString ProportionConversionWarning = QStringLiteral(
    "Error converting data\r\n\r\nSome data in variable '%1' are outside the range (0-1) allowed for proportional "
    "circular data. These have been replaced with missing values. Choose Edit|Undo if this is not acceptable. ");
const QString PercentageConversionWarning = QStringLiteral(
    "Error converting data\r\n\r\nSome data in variable '%1' are outside the range (0-100) allowed for percentage "
    "circular data. These have been replaced with missing values. Choose Edit|Undo if this is not acceptable. ");

} // namespace

TVexAngles::TVexAngles(TVexVariableOwner *Owner, const QString &Name, std::int32_t Capacity,
                       const TVariableServices *Services)
    : TVexAngles(vtAngles, Owner, Name, Capacity, Services)
{
}

TVexAngles::TVexAngles(TVexVarType Type, TVexVariableOwner *Owner, const QString &Name, std::int32_t Capacity,
                       const TVariableServices *Services)
    : TVexCircular(Type, Owner, Name, Capacity, Services)
{
}

TVexAxial::TVexAxial(TVexVariableOwner *Owner, const QString &Name, std::int32_t Capacity,
                     const TVariableServices *Services)
    : TVexAngles(vtAxial, Owner, Name, Capacity, Services)
{
    SetAxial(true);
}

TVexCircProport::TVexCircProport(TVexVariableOwner *Owner, const QString &Name, std::int32_t Capacity,
                                 const TVariableServices *Services)
    : TVexAngles(vtCircProport, Owner, Name, Capacity, Services)
{
    SetScaling(360, 1);
}

void TVexCircProport::Assign(const TVexVariable &Source)
{
    AssignNumbersInUnits(Source, ProportionConversionWarning);
    TVexCircular::Assign(Source);
}

TVexCircPercent::TVexCircPercent(TVexVariableOwner *Owner, const QString &Name, std::int32_t Capacity,
                                 const TVariableServices *Services)
    : TVexAngles(vtCircPercent, Owner, Name, Capacity, Services)
{
    SetScaling(3.6, 100);
}

void TVexCircPercent::Assign(const TVexVariable &Source)
{
    AssignNumbersInUnits(Source, PercentageConversionWarning);
    TVexCircular::Assign(Source);
}

void TVexAngles::AssignNumbersInUnits(const TVexVariable &Source, const QString &Warning)
{
    const TVexVarType code = Source.GetVarType();
    if (code != vtLinear && code != vtLabel && code != vtSubgroup)
        return; // converted as angles by TVexCircular
    m_valuesAssigned = true;
    const int failures = ConvertCases(Source, [&](std::int32_t i) {
        const double x = Source.GetAsFloat(i);
        // A text that is no number reads as NonNumericValue, far above the range.
        if (!(x >= 0 && x <= GetRangeMax())) {
            SetMissing(i);
            return false;
        }
        SetRawValue(i, x * GetScaleFactor());
        return true;
    });
    if (failures > 0)
        WarnConversion(Warning, Source);
}

/*
 * Maps a variable's type to the transforms that suit it, and the checked state of the five
 * transform buttons to a single kind number.
 */
#include "dialogrules/TransformDialogRules.h"

#include "variables/VarTypes.h"

bool IsTransformableType(int TypeCode)
{
    return TypeCode == vtAngles || TypeCode == vtAxial || TypeCode == vtLinear;
}

TTransformEnabling TransformEnablingFor(int TypeCode)
{
    TTransformEnabling e;
    if (TypeCode == vtLinear) {
        // Linear data leave every control enabled and only move the check; other codes, 0
        // included, keep the defaults.
        e.Checked = tkLog10;
    } else if (TypeCode == vtAngles || TypeCode == vtAxial) {
        // Angles take the conversion of their unit only.
        e = {true, false, false, false, false, false, tkRadians};
    }
    return e;
}

int TransformKindOf(bool Radians, bool Log10, bool Loge, bool Standard, bool Sqrt)
{
    if (Radians)
        return tkRadians;
    if (Log10)
        return tkLog10;
    if (Loge)
        return tkLoge;
    if (Standard)
        return tkStandard;
    if (Sqrt)
        return tkSqrt;
    return tkNone;
}

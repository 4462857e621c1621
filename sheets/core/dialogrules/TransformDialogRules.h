#pragma once

// "Transform Data": the variables offered and the transforms each allows.

// Angles, Axial and Linear variables are offered.
bool IsTransformableType(int TypeCode);

// The six controls in the dialog's order: radians to degrees, log base 10,
// log base e, standardize, square root, and the "Log(X+1)" box.
struct TTransformEnabling
{
    bool Radians = true;
    bool Log10 = true;
    bool Loge = true;
    bool Standard = true;
    bool Sqrt = true;
    bool Log1 = true;
    // The transform checked on the choice; 0 keeps the current one.
    int Checked = 0;
};
// TypeCode 0 stands for "All variables".
TTransformEnabling TransformEnablingFor(int TypeCode);

// The transform kinds, as the data set numbers them.
enum TTransformKind { tkNone = 0, tkRadians = 1, tkLog10 = 2, tkLoge = 3, tkStandard = 4, tkSqrt = 5 };
// The first checked of radians, log 10, log e, standardize, square root; tkNone for none.
int TransformKindOf(bool Radians, bool Log10, bool Loge, bool Standard, bool Sqrt);

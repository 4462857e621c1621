#pragma once

#include "values/FormatSettings.h"

#include <QString>

// The arithmetic and class labels of a frequency-table page, apart from the
// sheet so that they are checked on their own.

// How the classes of one table are listed. The class width and offset are in
// the variable's own scale (proportions 0..1, percentages 0..100, degrees
// otherwise).
struct TFrequencyTableLayout
{
    int Classes = 0;     // classes per group
    int LastClass = -1;  // the last class listed, from 0; -1 lists none
    double Width = 0.0;  // class width
    double Offset = 0.0; // half a class for centred classes, else 0
    double Cycle = 360.0;
    bool Centred = false;
};

// The full turn of a variable type's scale: 1 for circular proportions, 100
// for percentages, 360 for every other type.
double FrequencyScaleCycle(int VarType);

// The layout of Classes classes of a variable of type VarType. Axial data
// (VarType 2) list only the first half circle, classes 0 to (Classes - 1) / 2.
TFrequencyTableLayout FrequencyTableLayout(int VarType, int Classes, bool CentredClasses);

// The label of class Class (from 0). Times of day, weekdays, months, compass
// points, weeks and days of the year are named in their own unit; every other
// type gives its lower and upper bound with two decimals joined by " - <".
// ShowSeconds: the results window's choice for times.
QString FrequencyClassLabel(const TFrequencyTableLayout &Layout, int VarType, int Class,
                            bool ShowSeconds, const FormatSettings &Fs);

// Count as a percentage of Total; NotComputedValue when Total is 0, so that a
// table with no data shows "*****" instead of dividing by zero.
double FrequencyPercent(double Count, double Total);

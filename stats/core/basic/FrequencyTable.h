#pragma once

#include "values/DynArrays.h"

#include <cstdint>
#include <vector>

class TVexCircular;

// Observed counts [row][class] of a frequency table.
using TFreqTable = TDRV2dDynArrayDouble;

// Counts angles per class of ClassWidth degrees, for the chi-square tests and
// the histograms. Table becomes NGroups rows (at least one) of
// round(360 / ClassWidth) classes, or twice as many with BothDirections (each
// angle is then counted once more, a full circle further on).
//
// The angles come from Variable (GetAngle of cases 1..Count) or, when it is
// nil, from Values. GroupIndex, when not empty, holds the 0-based group of
// each value: with NGroups >= 2 a case goes to the row of its group, or to the
// last row when it has none; with fewer rows only the cases of SelectedGroup
// are counted. Missing and blank values, cases of a missing group and, with
// SkipExcluded, cases of the excluded group are skipped.
//
// A class holds the angles from its lower bound up to (not including) the
// next: class b takes (v + Offset) modulo 360 in [b w, (b + 1) w); 0 and 360
// fall in class 0. Axial values are taken as axes in [0, 180) and counted at
// both ends.
//
// Raises EVexError "A problem has occurred creating the frequency table; all
// elements are 0" for an empty input or when every case was skipped, and
// ERangeError for an angle whose class lies outside the table (a width that
// does not divide the circle).
void BuildFrequencyTable(std::int32_t NGroups, bool BothDirections, bool Axial, double ClassWidth, TFreqTable &Table,
                         const TVexCircular *Variable, const std::vector<double> &Values,
                         const std::vector<std::int32_t> &GroupIndex, std::int32_t SelectedGroup, double Offset,
                         bool SkipExcluded);

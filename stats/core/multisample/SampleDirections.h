#pragma once

#include <vector>

class TVexBasicStats;

// The directions of Sample, in case order, reduced to the circle the rank
// tests compare them on: [0, 360) degrees, or [0, 180) for the axes of an
// axial sample. 0 and 360 are one direction; ranked apart they would differ
// by the whole circle. Read from the sample's cases (GetAngle), so that no
// sorted copy of the sample is made for it.
std::vector<double> SampleDirections(const TVexBasicStats &Sample);

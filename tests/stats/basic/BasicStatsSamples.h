#pragma once

#include "variables/VexAngles.h"

#include <memory>
#include <vector>

// Published samples in degrees, as R's `circular` package 0.4.95 holds them.
namespace Samples {
// Zar 2010, Example 26.5 (eight angles).
extern const std::vector<double> Zar;
// Fisher 1993, Appendix B.7 (100 angles, recorded to 10 degrees): R's fisherB7.
extern const std::vector<double> FisherB7;
// Fisher 1993, Appendix B.11 (22 angles, sea stars): R's fisherB11.
extern const std::vector<double> FisherB11;
// Fisher 1993, Appendix B.12 (15 angles): R's fisherB12.
extern const std::vector<double> FisherB12;
} // namespace Samples

// A variable of angles (axial ones with Axial) holding Values as cases 1..n;
// a value of MissingValue or BlankValue makes its case missing or blank. An
// empty Name gives "Angles" ("Axes" for axial ones).
std::unique_ptr<TVexAngles> MakeAngles(const std::vector<double> &Values, bool Axial = false, double GroupWidth = 0,
                                       const QString &Name = {});

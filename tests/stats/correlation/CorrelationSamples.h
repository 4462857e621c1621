#pragma once

#include "basic/VexBasicStats.h"
#include "multisample/PairTestResult.h"
#include "variables/VexAngles.h"
#include "variables/VexFloat.h"

#include <QString>

#include <memory>
#include <vector>

// A value that makes its case missing in the helpers below.
inline constexpr double Gap = -1;

// Angles (axes with Axial) holding Values as cases 1..n; a Gap is missing.
std::unique_ptr<TVexAngles> MakeAngleVar(const std::vector<double> &Values, bool Axial = false);
// A linear variable holding Values as cases 1..n; a Gap is missing.
std::unique_ptr<TVexFloat> MakeLinearVar(const std::vector<double> &Values);

// The statistics of Variable (of the cases of subgroup Label when Group is
// given), with no test run: the samples a correlation is given.
std::unique_ptr<TVexBasicStats> MakeSample(const TVexVariable &Variable, const TVexVariable *Group = nullptr,
                                           const QString &Label = {});
TPairTestSamples MakeSamples(std::unique_ptr<TVexBasicStats> A, std::unique_ptr<TVexBasicStats> B = nullptr);

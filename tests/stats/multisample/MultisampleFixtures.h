#pragma once

#include "BasicStatsSamples.h"

#include "multisample/PairTestResult.h"

#include "variables/VexAngles.h"

#include <QString>

#include <initializer_list>
#include <memory>
#include <vector>

// Data sets of tests/oracle/multisample_reference.txt (degrees).
namespace MultisampleData {
// R's fisherB10 (Fisher 1993, Appendix B.10), modulo 360: three samples.
extern const std::vector<double> FisherB10Set1;
extern const std::vector<double> FisherB10Set2;
extern const std::vector<double> FisherB10Set3;
// Two random von Mises samples without ties (set.seed(20261216)).
extern const std::vector<double> A;
extern const std::vector<double> B;
} // namespace MultisampleData

// The whole-variable samples of Variables, in order (the variables must
// outlive the samples).
TPairTestSamples MakeSamples(std::initializer_list<const TVexVariable *> Variables);

// Evenly spread angles: n values from Start in steps of Step degrees, modulo 360.
std::vector<double> Spread(int n, double Start, double Step);

/*
 * Supplies the multisample tests with fixed reference angles in degrees, a builder that turns
 * variables into samples, and a generator of evenly spaced angles. The reference sets must stay in
 * step with the expected values computed from them in R.
 */
#include "MultisampleFixtures.h"

#include "basic/VexBasicStats.h"

#include "base/MissingMarkers.h"

#include <cmath>

namespace MultisampleData {
// Rscript multisample_reference.R (R 4.2.2, circular 0.4.95): fisherB10 %% 360.
const std::vector<double> FisherB10Set1 = {11, 3, 338, 359, 353, 27, 358, 15, 14, 347, 0};
// 32 angles; with the 11 and 18 of the other sets that makes 61, hence the 58 error degrees of
// freedom (61 - 3) in the F test.
const std::vector<double> FisherB10Set2 = {314, 10, 357, 351, 19, 355, 49,  24,  14,  14, 4,
                                           346, 356, 30, 4,   188, 24, 354, 328, 232, 292, 348,
                                           8,   21, 10, 349, 348, 25, 24,  353, 18,  357};
const std::vector<double> FisherB10Set3 = {22, 32, 335, 4, 43, 108, 47, 311, 293, 341, 346, 4, 358, 140, 82, 6, 339, 19};
// Rscript multisample_reference.R: rvonmises after set.seed(20261216), rounded to 0.001.
const std::vector<double> A = {85.132,  199.41,  159.44,  112.033, 229.97,  123.004, 119.185,
                               198.567, 106.95,  76.828,  126.462, 74.068,  78.637,  156.687,
                               117.641, 88.368,  220.782, 50.229,  60.922,  164.294};
const std::vector<double> B = {278.424, 282.405, 19.383,  355.409, 278.414, 7.181,   229.845, 262.133, 348.199,
                               313.54,  283.755, 4.13,    16.45,   66.713,  20.052,  294.004, 357.687, 349.018,
                               47.226,  251.173, 316.247, 341.029, 292.194, 51.349,  70.711};
} // namespace MultisampleData

TPairTestSamples MakeSamples(std::initializer_list<const TVexVariable *> Variables)
{
    TPairTestSamples samples;
    // The samples refer to the variables without owning them.
    for (const TVexVariable *v : Variables)
        samples.push_back(std::make_unique<TVexBasicStats>(*v, nullptr, QString(), 0.0, 0, nullptr, 0));
    return samples;
}

std::vector<double> Spread(int n, double Start, double Step)
{
    std::vector<double> values;
    // Multiplying by i avoids summing up rounding errors. From 0 in steps of 50, i = 8 gives 400,
    // stored as 40. fmod keeps the sign, so a negative angle would stay negative.
    for (int i = 0; i < n; ++i)
        values.push_back(std::fmod(Start + i * Step, 360.0));
    return values;
}

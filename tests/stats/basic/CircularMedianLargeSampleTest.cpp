#include "CircularAssert.h"

#include "base/MissingMarkers.h"
#include "basic/CircularMedian.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

// This file is compiled with optimisation in every build (see CMakeLists.txt):
// drawing and sorting twenty million angles takes 15 s unoptimised.

namespace {

// The angles of Sorted strictly inside the arc from From to To, counter-
// clockwise (degrees; Sorted within [0, 360)).
std::int64_t AnglesInArc(const std::vector<double> &Sorted, double From, double To)
{
    const auto strictlyBetween = [&](double lo, double hi) {
        return std::lower_bound(Sorted.begin(), Sorted.end(), hi)
             - std::upper_bound(Sorted.begin(), Sorted.end(), lo);
    };
    From = std::fmod(From + 720, 360);
    To = std::fmod(To + 720, 360);
    if (From <= To)
        return strictlyBetween(From, To);
    // Across 0: the angle 0 itself lies inside.
    return strictlyBetween(From, 360) + (std::upper_bound(Sorted.begin(), Sorted.end(), 0.0) - Sorted.begin())
         + strictlyBetween(0, To);
}

TEST(CircularMedianOfLargeSamples, TieToleranceDoesNotGrowWithTheSample)
{
    // The sample a user met: 2e7 angles drawn normal with mean 200 and sd 40
    // degrees (std::mt19937_64 seeded 99, libstdc++'s
    // std::normal_distribution<double>), reduced into [0, 360). A tie
    // tolerance of 1e-13 N degrees let a third candidate tie with the two
    // middle ones, and no median came back. The first 18,736,709 angles of the
    // same stream are the smallest prefix that shows it (an odd count, where
    // two tied candidates are enough), so the whole sample is hardly dearer.
    constexpr std::int32_t Count = 20000000;
    std::mt19937_64 random(99);
    std::normal_distribution<double> normal(200, 40);
    std::vector<double> angles(Count);
    for (double &a : angles) {
        a = std::fmod(normal(random), 360.0);
        if (a < 0)
            a += 360;
    }
    std::sort(angles.begin(), angles.end());

    const double median = CircularMedian(angles.data(), Count, false);
    ASSERT_NE(median, NotComputedValue);
    // The median by its definition (Mardia and Jupp 2000, §2.2.2): half of the
    // angles on either side of the diameter through it, and more of them
    // nearer to it than to its antipode. With an even count it lies between
    // the two middle angles, none of which is at it or opposite it.
    EXPECT_EQ(AnglesInArc(angles, median - 180, median), Count / 2);
    EXPECT_EQ(AnglesInArc(angles, median, median + 180), Count / 2);
    EXPECT_GT(AnglesInArc(angles, median - 90, median + 90), AnglesInArc(angles, median + 90, median + 270));
    // It is the midpoint of the sample angles on either side of it.
    const auto above = std::upper_bound(angles.begin(), angles.end(), median);
    ASSERT_NE(above, angles.begin());
    ASSERT_NE(above, angles.end());
    EXPECT_ANGLE_NEAR(median, (*(above - 1) + *above) / 2, 1e-9);
}

} // namespace

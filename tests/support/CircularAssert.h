#pragma once

#include <gtest/gtest.h>

// Comparison of angles on the circle, in degrees: 359.9 and 0.1 are 0.2 apart.
// Every test that compares angles uses this, never a plain EXPECT_NEAR.

// The shorter arc between two angles, in [0, 180]; NaN when either is not finite.
double CircularDistanceDegrees(double a, double b);

// Passes when the shorter arc between actual and expected is at most tolerance
// degrees. NaN or an infinite angle never passes. For EXPECT_PRED_FORMAT3.
::testing::AssertionResult AnglesNearFormat(const char *actualExpr, const char *expectedExpr,
                                            const char *toleranceExpr, double actual, double expected,
                                            double tolerance);

#define EXPECT_ANGLE_NEAR(actual, expected, tolerance) \
    EXPECT_PRED_FORMAT3(AnglesNearFormat, actual, expected, tolerance)
#define ASSERT_ANGLE_NEAR(actual, expected, tolerance) \
    ASSERT_PRED_FORMAT3(AnglesNearFormat, actual, expected, tolerance)

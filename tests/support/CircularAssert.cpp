#include "CircularAssert.h"

#include <cmath>
#include <limits>

double CircularDistanceDegrees(double a, double b)
{
    if (!std::isfinite(a) || !std::isfinite(b))
        return std::numeric_limits<double>::quiet_NaN();
    double d = std::fmod(std::fabs(a - b), 360.0);
    if (d > 180.0)
        d = 360.0 - d;
    return d;
}

::testing::AssertionResult AnglesNearFormat(const char *actualExpr, const char *expectedExpr,
                                            const char *toleranceExpr, double actual, double expected,
                                            double tolerance)
{
    const double d = CircularDistanceDegrees(actual, expected);
    // Written so that a NaN distance or tolerance fails.
    if (d <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "The angles " << actualExpr << " = " << ::testing::PrintToString(actual) << " and "
           << expectedExpr << " = " << ::testing::PrintToString(expected) << " are "
           << ::testing::PrintToString(d) << " degrees apart on the circle, more than "
           << toleranceExpr << " = " << ::testing::PrintToString(tolerance) << ".";
}

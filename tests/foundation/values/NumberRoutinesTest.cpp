/*
 * Pins the numeric helpers at the places where floating point goes astray: ties in rounding,
 * values just below a limit, huge magnitudes, NaN and infinity. Two rounding rules live side by
 * side: RoundHalfAway moves halves away from zero and returns an int, while RoundToDecimals sends
 * them to the even neighbour. The modulo functions take the modulus first and return a value from
 * 0 up to but not including it. Input without a meaningful result raises ERangeError or EMathError
 * in some helpers and gives NaN or false in others.
 */
#include "values/NumberRoutines.h"
#include "base/VexExceptions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

constexpr double Inf = std::numeric_limits<double>::infinity();
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

TEST(RoundHalfAway, HalvesGoAwayFromZero)
{
    struct Case { double x; int expected; };
    // 0.49999999999999994 is the largest double below 0.5; adding 0.5 to it rounds to 1, so a
    // plain floor(x + 0.5) would give 1. The last two cases are outside the int range before
    // rounding but inside it afterwards.
    const Case cases[] = {
        {2.5, 3}, {-2.5, -3}, {2.4999, 2}, {-2.4999, -2}, {0.5, 1}, {-0.5, -1},
        {0.49999999999999994, 0}, {7.5, 8}, {6.5, 7}, {0, 0}, {-0.0, 0},
        {2147483647.4, 2147483647}, {-2147483648.4, -2147483648},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.x);
        EXPECT_EQ(RoundHalfAway(c.x), c.expected);
    }
}

TEST(RoundHalfAway, ResultBeyond32BitsRaisesRangeError)
{
    // 2147483647.5 rounds to 2147483648, one more than a 32-bit int can hold.
    for (const double x : {2147483647.5, -2147483648.5, 1e10, Inf, -Inf, NaN}) {
        SCOPED_TRACE(x);
        EXPECT_THROW(RoundHalfAway(x), ERangeError);
    }
}

TEST(RoundToDecimals, TiesGoToEvenOnTheScaledValue)
{
    struct Case { int n; double x; double expected; };
    // The tie is judged after scaling: 0.25 with one decimal becomes 2.5, goes to the even 2 and
    // returns 0.2. With n = -1, 25 becomes 2.5 and returns 20, while 35 becomes 3.5 and returns
    // 40.
    const Case cases[] = {
        {0, 2.5, 2}, {0, 3.5, 4}, {0, -2.5, -2}, {0, 0.5, 0},
        {2, 1.234, 1.23}, {2, -1.236, -1.24}, {1, 0.25, 0.2},
        // The double 2.0005 is 2.00050000000000016697...: above the half.
        {3, 2.0005, 2.001},
        // The double 0.35 is 0.34999999999999997..., below the half.
        {1, 0.35, 0.3}, {1, 0.45, 0.5},
        // Negative n rounds to tens.
        {-1, 25, 20}, {-1, 35, 40},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.n << ", " << c.x);
        EXPECT_DOUBLE_EQ(RoundToDecimals(c.n, c.x), c.expected);
    }
}

TEST(RoundToDecimals, ValuesBeyondTheIntegerRangeComeBackUnchanged)
{
    // The markers and other huge values must not overflow the scaled rounding.
    EXPECT_EQ(RoundToDecimals(3, 3.4e38), 3.4e38);
    EXPECT_EQ(RoundToDecimals(3, -1e300), -1e300);
    EXPECT_TRUE(std::isnan(RoundToDecimals(3, NaN)));
}

TEST(Power10, RepeatedSquaringForBothSigns)
{
    EXPECT_EQ(Power10(0), 1.0L);
    EXPECT_EQ(Power10(1), 10.0L);
    EXPECT_EQ(Power10(6), 1e6L);
    EXPECT_EQ(Power10(22), 1e22L);
    // 0.1 is not exact in binary: a relative tolerance of a few extended ulps.
    EXPECT_NEAR(static_cast<double>(Power10(-3) / 1e-3L), 1.0, 1e-17);
    // After the cast, the doubles next to 1 are more than 1e-16 away, so 1e-17 asks for a quotient
    // that rounds to exactly 1.
    EXPECT_NEAR(static_cast<double>(Power10(-12) / 1e-12L), 1.0, 1e-17);
}

TEST(ModFloat, ReducesIntoZeroToModulus)
{
    struct Case { double m; double x; double expected; };
    // -1080.5 is three turns and another half degree below zero, so the result is 360 - 0.5 =
    // 359.5.
    const Case cases[] = {
        {360, -30, 330}, {360, 720, 0}, {360, 359.5, 359.5}, {360, -360, 0}, {360, -1080.5, 359.5},
        {2, 5.5, 1.5}, {360, 1e300, std::fmod(1e300, 360.0)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.m << ", " << c.x);
        EXPECT_DOUBLE_EQ(ModFloat(c.m, c.x), c.expected);
    }
}

TEST(ModFloat, HugeNegativeInputEndsAndStaysBelowModulus)
{
    // Adding m repeatedly to -1e300 would never finish; -1e-20 + 360 rounds to 360.
    const double r1 = ModFloat(360, -1e300);
    EXPECT_GE(r1, 0);
    EXPECT_LT(r1, 360);
    const double r2 = ModFloat(360, -1e-20);
    EXPECT_GE(r2, 0);
    EXPECT_LT(r2, 360);
}

TEST(ModFloat, NonFiniteInputOrNonPositiveModulusIsRefused)
{
    // std::fmod would return NaN for an infinite value or a zero modulus and carry it on silently;
    // here the call raises.
    EXPECT_THROW(ModFloat(360, Inf), EMathError);
    EXPECT_THROW(ModFloat(360, -Inf), EMathError);
    EXPECT_THROW(ModFloat(360, NaN), EMathError);
    EXPECT_THROW(ModFloat(0, 5), EMathError);
    EXPECT_THROW(ModFloat(-360, 5), EMathError);
    EXPECT_THROW(ModFloat(NaN, 5), EMathError);
}

TEST(ModInt, ReducesIntoZeroToModulus)
{
    // C++ keeps the sign of the dividend: -750 % 360 is -30, which has to be lifted by 360 to 330.
    EXPECT_EQ(ModInt(360, -750), 330);
    EXPECT_EQ(ModInt(360, 720), 0);
    EXPECT_EQ(ModInt(7, -1), 6);
    EXPECT_EQ(ModInt(7, 13), 6);
    // The most negative int ends at once instead of looping.
    // Python: -2**31 % 360 == 232.
    EXPECT_EQ(ModInt(360, std::numeric_limits<int>::min()), 232);
    EXPECT_THROW(ModInt(0, 5), EMathError);
    EXPECT_THROW(ModInt(-3, 5), EMathError);
}

TEST(ArcTan2Degrees, QuadrantsAndAxes)
{
    struct Case { double y; double x; double expected; };
    // Y comes first, and angles run counterclockwise from the positive x axis, unlike a compass
    // bearing. The origin has no direction and gives 0.
    const Case cases[] = {
        {1, 0, 90}, {0, -1, 180}, {-1, 0, 270}, {0, 0, 0}, {0, 1, 0},
        {1, 1, 45}, {1, -1, 135}, {-1, -1, 225}, {-1, 1, 315},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.y << ", " << c.x);
        EXPECT_NEAR(ArcTan2Degrees(c.y, c.x), c.expected, 1e-12);
    }
    // A tiny negative angle must not come back as 360.
    const double a = ArcTan2Degrees(-1e-300, 1);
    EXPECT_GE(a, 0);
    EXPECT_LT(a, 360);
}

TEST(ArcTan2Degrees, NaNCoordinateHasNoDirection)
{
    // With X = 0 the axis rule would have given 270 for a NaN Y.
    EXPECT_TRUE(std::isnan(ArcTan2Degrees(NaN, 0)));
    EXPECT_TRUE(std::isnan(ArcTan2Degrees(NaN, 1)));
    EXPECT_TRUE(std::isnan(ArcTan2Degrees(1, NaN)));
}

TEST(SameDouble, RelativeToleranceOfTheSmallerMagnitude)
{
    EXPECT_TRUE(SameDouble(1.0, 1.0 + 5e-13));
    EXPECT_FALSE(SameDouble(1.0, 1.0 + 5e-12));
    // The tolerance grows with the values: around 1e6 it is about 1e-6, so a difference of 5e-7
    // passes and 1e-5 does not.
    EXPECT_TRUE(SameDouble(1e6, 1e6 * (1 + 5e-13)));
    EXPECT_FALSE(SameDouble(1e6, 1e6 + 1e-5));
    // Near zero the absolute floor of 1e-12 holds.
    EXPECT_TRUE(SameDouble(0, 1e-13));
    EXPECT_FALSE(SameDouble(0, 1e-11));
    EXPECT_FALSE(SameDouble(NaN, NaN));
    // Inf - Inf is NaN, so a test on the difference alone would call two equal infinities
    // different.
    EXPECT_TRUE(SameDouble(Inf, Inf));
    // Both ends of the range are widened by the same small tolerance.
    EXPECT_TRUE(InRangeFloat(1.0 - 1e-13, 1.0, 2.0));
    EXPECT_TRUE(InRangeFloat(2.0 + 1e-13, 1.0, 2.0));
    EXPECT_FALSE(InRangeFloat(2.1, 1.0, 2.0));
    EXPECT_FALSE(InRangeFloat(NaN, 1.0, 2.0));
}

TEST(IsIntegral, FractionalPartWithinTolerance)
{
    EXPECT_TRUE(IsIntegral(51));
    EXPECT_TRUE(IsIntegral(-4.0000000000001));
    EXPECT_FALSE(IsIntegral(51.0000001));
    EXPECT_FALSE(IsIntegral(NaN));
    EXPECT_FALSE(IsIntegral(Inf));
}

TEST(Log10OrZero, ZeroGivesZeroAndNegativeIsRefused)
{
    // The true logarithm of 0 is minus infinity; callers get 0 instead.
    EXPECT_EQ(Log10OrZero(0), 0);
    EXPECT_DOUBLE_EQ(Log10OrZero(1000), 3);
    EXPECT_THROW(Log10OrZero(-1), EMathError);
    EXPECT_THROW(Log10OrZero(NaN), EMathError);
}

TEST(AdjustClassWidth, WidthDividesTheCircle)
{
    struct Case { bool axial; double w; double expected; };
    // The width is changed so that a whole number of classes fills the circle, or 180 degrees for
    // axial data: 360 / 7 = 51.4 gives 51 classes, 180 / 7 = 25.7 gives 26. A width of 120 comes
    // back as 90, and zero or negative widths as 1. An adjusted width such as 360 / 51 must stay
    // as it is when passed in again.
    const Case cases[] = {
        {false, 7, 360.0 / 51}, {false, 10, 10}, {true, 7, 180.0 / 26}, {false, 120, 90},
        {false, 0, 1}, {false, -5, 1}, {true, 90, 90}, {false, 360.0 / 51, 360.0 / 51},
        // 360 / 8.3 = 43.37 rounds to 43.
        {false, 8.3, 360.0 / 43},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.axial << ", " << c.w);
        EXPECT_DOUBLE_EQ(AdjustClassWidth(c.axial, c.w), c.expected);
    }
}

} // namespace

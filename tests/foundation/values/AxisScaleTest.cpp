#include "values/AxisScale.h"
#include "base/VexExceptions.h"
#include "values/NumberRoutines.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>

namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double Inf = std::numeric_limits<double>::infinity();
constexpr double DblMax = std::numeric_limits<double>::max();
constexpr double Denorm = std::numeric_limits<double>::denorm_min();

// x is a whole number within a relative 1e-9, or within Slack more.
bool NearlyWhole(double x, double Slack = 0)
{
    return std::isfinite(x) && std::fabs(x - std::nearbyint(x)) <= 1e-9 * std::max(1.0, std::fabs(x)) + Slack;
}

// Ticks are multiples of a decimal step rounded to the doubles near the
// ends, so their distance in steps is whole only within a few units in the
// last place of the ends, taken in steps.
double TickSlack(double Start, double End, double Step)
{
    const double magnitude = std::max(std::fabs(Start), std::fabs(End));
    return 4 * (std::nextafter(magnitude, Inf) - magnitude) / Step;
}

// Range ends for the property tests: ordinary values over the whole
// exponent range, integers, NaN, infinities, subnormals, values near the
// largest double and near 1e17, where adding one no longer moves a double.
double RandomEnd(std::mt19937_64 &rng)
{
    std::uniform_int_distribution<int> kind(0, 9);
    std::uniform_real_distribution<double> unit(-1, 1);
    switch (kind(rng)) {
    case 0: return unit(rng) * std::pow(10.0, std::uniform_int_distribution<int>(-300, 300)(rng));
    case 1: return NaN;
    case 2: return Inf;
    case 3: return -Inf;
    case 4: return Denorm * std::uniform_int_distribution<int>(-(1 << 20), 1 << 20)(rng);
    case 5: return 0;
    case 6: return DblMax * unit(rng);
    case 7: return 1e17 * (1 + unit(rng) * 1e-15);
    case 8: return std::uniform_int_distribution<int>(-1000, 1000)(rng);
    default: return unit(rng) * 1e6;
    }
}

// A pair of ends: unrelated, equal, or a few units in the last place apart.
std::pair<double, double> RandomRange(std::mt19937_64 &rng)
{
    const double a = RandomEnd(rng);
    switch (std::uniform_int_distribution<int>(0, 5)(rng)) {
    case 0: return {a, a};
    case 1: return {a, std::nextafter(std::nextafter(a, Inf), Inf)};
    default: return {a, RandomEnd(rng)};
    }
}

} // namespace

TEST(AxisScaleTest, IntervalCases)
{
    const struct
    {
        const char *Name;
        double A, B;
        double Start, Step, End;
    } cases[] = {
        // The documented examples of the interval routine: 0..360 in three
        // steps of 100; 0..0 widened to -1..1 in four steps of 0.5.
        {"0 to 360", 0, 360, 0, 100, 400},
        {"360 to 0, either order", 360, 0, 0, 100, 400},
        {"0 and 0", 0, 0, -1, 0.5, 1},
        // Worked by hand: range 4, step 1, four divisions; trunc rounds the
        // negative ends towards zero and they are already whole steps.
        {"-7 to -3", -7, -3, -7, 1, -3},
        // Worked by hand: range 0.44 gives step 0.1 (four divisions); the
        // end 0.5 is below 0.57 and is raised by one step.
        {"0.13 to 0.57", 0.13, 0.57, 0.1, 0.1, 0.6},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        double start = NaN, step = NaN, end = NaN;
        DRVInterval(3, 8, c.A, c.B, start, step, end);
        EXPECT_NEAR(start, c.Start, 1e-12);
        EXPECT_NEAR(step, c.Step, 1e-12);
        EXPECT_NEAR(end, c.End, 1e-12);
    }
}

// A NaN or infinite end never lets the division count settle; equal ends of
// 1e17 are not moved by adding one. Both must end, the first with an error.
TEST(AxisScaleTest, IntervalRefusesNonFiniteEndsAndWidensHugeEqualEnds)
{
    const struct
    {
        const char *Name;
        double A, B;
    } refused[] = {{"NaN and 5", NaN, 5}, {"0 and infinity", 0, Inf}, {"-infinity and 0", -Inf, 0},
                   {"two NaNs", NaN, NaN}, {"largest doubles of both signs", -DblMax, DblMax}};
    for (const auto &c : refused) {
        SCOPED_TRACE(c.Name);
        double start = 0, step = 0, end = 0;
        EXPECT_THROW(DRVInterval(3, 8, c.A, c.B, start, step, end), EMathError);
    }

    for (const double v : {1e17, -1e17, 1e300, 4 * Denorm}) {
        SCOPED_TRACE(v);
        double start = NaN, step = NaN, end = NaN;
        DRVInterval(3, 8, v, v, start, step, end);
        EXPECT_LT(start, v);
        EXPECT_GT(end, v);
        const double divisions = (end - start) / step;
        EXPECT_TRUE(NearlyWhole(divisions, TickSlack(start, end, step))) << divisions;
        EXPECT_GE(divisions, 3);
        EXPECT_LE(divisions, 10);
    }
}

TEST(AxisScaleTest, IntervalPropertyOverRandomRanges)
{
    std::mt19937_64 rng(112);
    int computed = 0;
    for (int trial = 0; trial < 100000; ++trial) {
        const auto [a, b] = RandomRange(rng);
        // The charts' limits, or others at least three apart.
        int minDivs = 3, maxDivs = 8;
        if (trial % 2) {
            minDivs = std::uniform_int_distribution<int>(0, 20)(rng);
            maxDivs = minDivs + std::uniform_int_distribution<int>(3, 20)(rng);
        }
        SCOPED_TRACE(testing::Message() << "trial " << trial << ": " << minDivs << ", " << maxDivs << ", "
                                        << a << ", " << b);
        const double lo = std::min(a, b), hi = std::max(a, b);
        double start = NaN, step = NaN, end = NaN;
        try {
            DRVInterval(minDivs, maxDivs, a, b, start, step, end);
        } catch (const EMathError &) {
            // Only ends that are not finite, or that lie within a step of
            // the largest double, are refused.
            EXPECT_TRUE(!std::isfinite(a) || !std::isfinite(b) || std::max(std::fabs(a), std::fabs(b)) > DblMax / 4);
            continue;
        }
        ++computed;
        ASSERT_TRUE(std::isfinite(start) && std::isfinite(end) && std::isfinite(step));
        ASSERT_GT(step, 0);
        EXPECT_LE(start, lo);
        EXPECT_GE(end, hi);
        // The step stays hundreds of units in the last place above the ends,
        // so the slack stays small.
        const double slack = TickSlack(start, end, step);
        EXPECT_LT(slack, 0.01);
        EXPECT_TRUE(NearlyWhole((end - start) / step, slack)) << (end - start) / step;
    }
    EXPECT_GT(computed, 30000);
}

TEST(AxisScaleTest, NiceScaleCases)
{
    const struct
    {
        const char *Name;
        double Low, High;
        int Positions, MinSpacing;
        int Fault;
        double Start, Step;
        int TickCount, Decimals;
    } cases[] = {
        // The documented examples of the scale search.
        {"0 to 360 on 9 positions", 0, 360, 9, 1, 0, 0, 50, 9, -1},
        // Documented: 5 and 5 give Fault -1 and the range 0..5; worked by
        // hand from there: least step 0.556 gives mantissa 60, step 0.6.
        {"5 and 5 widened to 0..5", 5, 5, 9, 1, -1, 0, 0.6, 9, 1},
        // Worked by hand through the search: least step 1.59 gives mantissa
        // 20 at one decimal, step 2; -3.7 / 2 is lowered to the tick -4.
        {"-3.7 to 12.2, 200 positions 20 apart", -3.7, 12.2, 200, 20, 0, -4, 2, 10, 0},
        // Worked by hand: step 20 from 80 falls short of 205 and the next
        // mantissa is too far (20/25 x 5/6 < 0.7), so the start is taken in
        // half steps: 90, and ticks at tens need -1 decimals.
        {"95 to 205 on 6 positions", 95, 205, 6, 1, 0, 90, 20, 6, -1},
        // Worked by hand: step 5 from 10 misses 31; half steps start at 12.5
        // and need one decimal.
        {"13 to 31 on 4 positions", 13, 31, 4, 1, 0, 12.5, 5, 4, 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        double start = NaN, step = NaN;
        int ticks = -99, decimals = -99, fault = -99;
        NiceAxisScale(c.Low, c.High, c.Positions, c.MinSpacing, start, step, ticks, decimals, fault);
        EXPECT_EQ(fault, c.Fault);
        EXPECT_EQ(ticks, c.TickCount);
        EXPECT_NEAR(start, c.Start, 1e-12);
        EXPECT_NEAR(step, c.Step, 1e-12);
        EXPECT_EQ(decimals, c.Decimals);
    }
}

// Bad arguments set only Fault; a NaN or infinite end (on which the decade
// search would loop for ever) is Fault 8, added to the others.
TEST(AxisScaleTest, NiceScaleFaults)
{
    const struct
    {
        const char *Name;
        double Low, High;
        int Positions, MinSpacing;
        int Fault;
    } cases[] = {
        {"high below low", 2, 1, 9, 1, 1},
        // The documented example: positions and spacing both out of range.
        {"one position", 0, 1, 1, 1, 2 + 4},
        {"too many positions", 0, 1, 10001, 1, 2},
        {"spacing zero", 0, 1, 9, 0, 4},
        {"spacing the whole axis", 0, 1, 9, 9, 4},
        {"all three", 1, 0, 0, 5, 1 + 2 + 4},
        {"NaN low", NaN, 5, 9, 1, 8},
        {"infinite high", 0, Inf, 9, 1, 8},
        {"-infinity low", -Inf, 0, 9, 1, 8},
        {"infinity down to -infinity", Inf, -Inf, 9, 1, 1 + 8},
        {"NaN and a bad spacing", 0, NaN, 9, 0, 4 + 8},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        double start = 7, step = 7;
        int ticks = 7, decimals = 7, fault = -99;
        NiceAxisScale(c.Low, c.High, c.Positions, c.MinSpacing, start, step, ticks, decimals, fault);
        EXPECT_EQ(fault, c.Fault);
        EXPECT_EQ(start, 7);
        EXPECT_EQ(step, 7);
        EXPECT_EQ(ticks, 7);
        EXPECT_EQ(decimals, 7);
    }
}

TEST(AxisScaleTest, NiceScalePropertyOverRandomRanges)
{
    std::mt19937_64 rng(1112);
    int computed = 0;
    for (int trial = 0; trial < 100000; ++trial) {
        const auto [a, b] = RandomRange(rng);
        const double low = std::min(a, b), high = std::max(a, b);
        const int positions = std::uniform_int_distribution<int>(2, 10000)(rng);
        const int spacing = trial % 3 ? 1 : std::uniform_int_distribution<int>(1, positions - 1)(rng);
        SCOPED_TRACE(testing::Message() << "trial " << trial << ": " << low << ", " << high << ", " << positions
                                        << ", " << spacing);
        double start = NaN, step = NaN;
        int ticks = 0, decimals = 0, fault = 0;
        NiceAxisScale(low, high, positions, spacing, start, step, ticks, decimals, fault);
        if (!std::isfinite(low) || !std::isfinite(high)) {
            EXPECT_EQ(fault, 8 + (high < low ? 1 : 0));
            continue;
        }
        if (fault == 8) {
            // Only ends near the largest double may find no scale.
            EXPECT_GT(std::max(std::fabs(low), std::fabs(high)), DblMax / 4);
            continue;
        }
        ASSERT_LE(fault, 0);
        ++computed;
        const double n = static_cast<double>(positions) / spacing;
        EXPECT_EQ(ticks, (positions - 1) / spacing + 1);
        ASSERT_TRUE(std::isfinite(start) && std::isfinite(step));
        ASSERT_GT(step, 0);
        // The scale covers the range: the last interval ends above High, and
        // the first tick is at or below Low (within the 5e-6 of a tick that
        // the search allows).
        EXPECT_LT(high, n * step + start);
        EXPECT_LE(start, low + 1e-5 * step);
        // Decimals print the step exactly (subnormal steps hold too few
        // digits to tell).
        if (step > 1e-290) {
            EXPECT_TRUE(NearlyWhole(static_cast<double>(step * Power10(decimals)))) << step << " " << decimals;
        }
    }
    EXPECT_GT(computed, 30000);
}

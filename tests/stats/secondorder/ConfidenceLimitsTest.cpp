#include "SecondOrderFixtures.h"

#include "CircularAssert.h"
#include "base/MissingMarkers.h"
#include "probability/Distributions.h"
#include "secondorder/Vex2ndStats.h"

#include <QFile>
#include <QStringList>

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

// The reference limits are printed with 12 significant digits and found by
// optimize() to far better than that.
constexpr double LimitTolDegrees = 1e-6;

struct TLimitSet {
    int Id = 0;
    std::vector<TVectorCase> Cases;
    // [0] level 0.95, [1] level 0.99; NaN where R found none.
    double Low[2] = {};
    double High[2] = {};
};

// tests/oracle/second_order_reference.txt, part 2: the exact tangent
// directions to the Hotelling confidence ellipse of 20 random sets
// (second_order_reference.R, R 4.2.2 base R).
std::vector<TLimitSet> ReadLimitSets()
{
    QFile file(QStringLiteral(VEX_TEST_ORACLE_DIR "/second_order_reference.txt"));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text));
    std::vector<TLimitSet> sets;
    while (!file.atEnd()) {
        const QStringList f = QString::fromLatin1(file.readLine()).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (f.size() >= 3 && f[0] == QLatin1String("set")) {
            sets.emplace_back();
            sets.back().Id = f[1].toInt();
        } else if (f.size() >= 3 && f[0] == QLatin1String("v") && !sets.empty()) {
            sets.back().Cases.push_back({f[1].toDouble(), f[2].toDouble()});
        } else if (f.size() >= 4 && f[0] == QLatin1String("limits") && !sets.empty()) {
            const int level = f[1] == QLatin1String("0.95") ? 0 : 1;
            const auto value = [](const QString &t) { return t == QLatin1String("NA") ? NAN : t.toDouble(); };
            sets.back().Low[level] = value(f[2]);
            sets.back().High[level] = value(f[3]);
        }
    }
    return sets;
}

void ExpectLimit(double actual, double expected)
{
    if (std::isnan(expected))
        EXPECT_EQ(actual, NotComputedValue);
    else
        EXPECT_ANGLE_NEAR(actual, expected, LimitTolDegrees);
}

// Each limit is the direction of its tangent point, also where it lies more
// than 90 degrees from the grand mean (sets 4, 8 and 17), and the lower
// limit is the one clockwise of the mean.
TEST(SecondOrderConfidenceLimits, AreTheTangentDirectionsToTheConfidenceEllipse)
{
    const std::vector<TLimitSet> sets = ReadLimitSets();
    ASSERT_EQ(sets.size(), 20u);
    int beyondRightAngle = 0;
    for (const TLimitSet &set : sets) {
        SCOPED_TRACE(set.Id);
        const TVectorVariables v = MakeVectors(set.Cases);
        TVex2ndStats stats(false);
        stats.AddVariables(*v.Directions, *v.Lengths);
        stats.Compute();
        ExpectLimit(stats.ConfLow95(), set.Low[0]);
        ExpectLimit(stats.ConfHigh95(), set.High[0]);
        if (stats.N() > 4) {
            ExpectLimit(stats.ConfLow99(), set.Low[1]);
            ExpectLimit(stats.ConfHigh99(), set.High[1]);
        } else {
            EXPECT_EQ(stats.ConfLow99(), NotComputedValue);
            EXPECT_EQ(stats.ConfHigh99(), NotComputedValue);
        }
        for (int level = 0; level < 2; ++level) {
            if (!std::isnan(set.Low[level]) && (level == 0 || stats.N() > 4)
                && std::max(CircularDistanceDegrees(set.Low[level], stats.MeanAngle()),
                            CircularDistanceDegrees(set.High[level], stats.MeanAngle()))
                       > 90)
                ++beyondRightAngle;
        }
    }
    EXPECT_GE(beyondRightAngle, 3);
}

// Four vectors about (c, 5) at unit distance along the axes (SSx = SSy = 2,
// SPxy = 0) make the 95% ellipse a circle of radius ρ = √(D/A) with
// A = (n − 1)/SSx = 3/2 and D = 2(n − 1)F/((n − 2)n) = 3F/4, F = F(0.95; 2, 2),
// so ρ = √(F/2); with c = ρ it touches the y axis, so the upper limit
// is exactly 90 degrees: the case where the slope form divides by zero. The
// lower limit is the other tangent to that circle, atan2(5, c) − asin(ρ/|(c, 5)|).
TEST(SecondOrderConfidenceLimits, VerticalTangentIsFound)
{
    const double rho = std::sqrt(FQuantile(2, 2, 0.95) / 2);
    const double cx = rho;
    const double cy = 5;
    std::vector<TVectorCase> cases;
    for (const auto &[dx, dy] : {std::pair{1.0, 0.0}, {-1.0, 0.0}, {0.0, 1.0}, {0.0, -1.0}}) {
        const double x = cx + dx;
        const double y = cy + dy;
        cases.push_back({DirectionDegrees(y, x), std::hypot(x, y)});
    }
    const TVectorVariables v = MakeVectors(cases);
    TVex2ndStats stats(false);
    stats.AddVariables(*v.Directions, *v.Lengths);
    stats.Compute();
    const double centre = std::atan2(cy, cx) * 180 / std::numbers::pi;
    const double half = std::asin(rho / std::hypot(cx, cy)) * 180 / std::numbers::pi;
    EXPECT_ANGLE_NEAR(stats.ConfHigh95(), 90, 1e-5);
    EXPECT_ANGLE_NEAR(stats.ConfLow95(), centre - half, 1e-5);
}

// Vectors on one line leave no ellipse.
TEST(SecondOrderConfidenceLimits, CollinearVectorsHaveNone)
{
    TVex2ndStats stats(false);
    for (double l : {1.0, 2.0, 3.0, 4.5, 6.0})
        stats.AddSample(false, 30, l);
    stats.Compute();
    EXPECT_ANGLE_NEAR(stats.MeanAngle(), 30, 1e-9);
    EXPECT_EQ(stats.ConfLow95(), NotComputedValue);
    EXPECT_EQ(stats.ConfHigh95(), NotComputedValue);
    EXPECT_EQ(stats.HotellingF(), NotComputedValue);
}

} // namespace

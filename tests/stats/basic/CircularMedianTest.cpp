#include "BasicStatsSamples.h"

#include "CircularAssert.h"

#include "base/MissingMarkers.h"
#include "basic/CircularMedian.h"

#include <gtest/gtest.h>

#include <QFile>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace {

double MedianOf(std::vector<double> angles, bool axial = false)
{
    std::sort(angles.begin(), angles.end());
    return CircularMedian(angles.data(), std::int32_t(angles.size()), axial);
}

struct TMedianCase {
    const char *name;
    std::vector<double> angles;
    double median;
};

TEST(CircularMedian, TieRules)
{
    const TMedianCase cases[] = {
        {"odd: middle value", {0, 10, 20}, 10},
        {"even: two middle values tie, their midpoint", {0, 10, 20, 30}, 15},
        {"one value", {77}, 77},
        {"two values", {350, 20}, 5},
        {"across zero", {350, 355, 5, 10, 15}, 5},
        {"repeated middle value, odd", {5, 5, 10}, 5},
        {"equally spaced, odd: tie everywhere", {0, 120, 240}, NotComputedValue},
        {"equally spaced, even: more than two tied values", {0, 90, 180, 270}, NotComputedValue},
        {"two opposite tied values have no midpoint", {0, 180}, NotComputedValue},
        {"0 and 360 are one direction", {0, 10, 360}, 0},
        {"360 is the direction 0", {350, 360, 10}, 0},
    };
    for (const TMedianCase &c : cases) {
        SCOPED_TRACE(c.name);
        const double m = MedianOf(c.angles);
        if (c.median == NotComputedValue)
            EXPECT_EQ(m, NotComputedValue);
        else
            EXPECT_ANGLE_NEAR(m, c.median, 1e-12);
    }
}

TEST(CircularMedian, MedianOfTiedPairsIsMidpoint)
{
    // Repeated values are one candidate each: (5, 5, 10, 10) ties 5 and 10.
    EXPECT_ANGLE_NEAR(MedianOf({5, 5, 10, 10}), 7.5, 1e-12);
    EXPECT_ANGLE_NEAR(MedianOf({5, 10, 10, 10, 5, 5}), 7.5, 1e-12);
    // Fisher 1993, Appendix B.11 (sea stars), §2.3.2: the middle values 1 and 3,
    // median 2 degrees; 3 is repeated.
    EXPECT_ANGLE_NEAR(MedianOf(Samples::FisherB11), 2, 1e-12);
}

TEST(CircularMedian, AxialMedianIsHalvedBack)
{
    // Doubled axes 20 and 100 (axes 10 and 50): median axis 30.
    EXPECT_ANGLE_NEAR(MedianOf({20, 100}, true), 30, 1e-12);
    EXPECT_ANGLE_NEAR(MedianOf({20, 60, 100}, true), 30, 1e-12);
}

TEST(CircularMedian, AxialMidpointOfAxesAcrossZeroLiesBetweenThem)
{
    // Axes 175 and 5 (doubled 350 and 10) meet at the axis 0, not at 90.
    EXPECT_ANGLE_NEAR(MedianOf({350, 10}, true), 0, 1e-12);
}

TEST(CircularMedian, EmptySampleHasNoMedian)
{
    EXPECT_EQ(CircularMedian(nullptr, 0, false), NotComputedValue);
}

// The median by the definition: D at every angle summed directly.
double DirectMedian(std::vector<double> angles)
{
    std::sort(angles.begin(), angles.end());
    const std::int32_t n = std::int32_t(angles.size());
    double best = 1e35;
    std::vector<double> tied;
    for (double x : angles) {
        const double d = CircularMeanDeviation(angles.data(), n, x);
        if (d < best - 1e-9) {
            best = d;
            tied = {x};
        } else if (d <= best + 1e-9 && x != tied.back()) {
            tied.push_back(x);
        }
    }
    if (tied.size() == 1)
        return tied[0];
    if (n % 2 == 1 || tied.size() > 2)
        return NotComputedValue;
    const double s = std::sin(tied[0] * M_PI / 180) + std::sin(tied[1] * M_PI / 180);
    const double c = std::cos(tied[0] * M_PI / 180) + std::cos(tied[1] * M_PI / 180);
    if (std::hypot(s, c) < 1e-9)
        return NotComputedValue;
    return std::fmod(std::atan2(s, c) * 180 / M_PI + 360, 360);
}

TEST(CircularMedian, AgreesWithDirectEvaluation)
{
    std::mt19937 random(20261216);
    std::uniform_real_distribution<double> anywhere(0, 360);
    std::normal_distribution<double> clustered(120, 40);
    std::uniform_int_distribution<int> whole(0, 35);
    for (int round = 0; round < 300; ++round) {
        const int n = 1 + round % 41;
        std::vector<double> angles;
        for (int i = 0; i < n; ++i) {
            switch (round % 3) {
            case 0: angles.push_back(anywhere(random)); break;
            case 1: angles.push_back(std::fmod(clustered(random) + 720, 360)); break;
            default: angles.push_back(whole(random) * 10.0); break; // many ties
            }
        }
        SCOPED_TRACE(testing::Message() << "round " << round << ", n " << n);
        const double expected = DirectMedian(angles);
        const double actual = MedianOf(angles);
        if (expected == NotComputedValue)
            EXPECT_EQ(actual, NotComputedValue);
        else
            EXPECT_ANGLE_NEAR(actual, expected, 1e-9);
    }
}

// The random samples of tests/oracle/median_reference.R, by name.
std::map<std::string, std::vector<double>> MedianReferenceSamples()
{
    QFile file(QStringLiteral(VEX_TEST_ORACLE_DIR "/median_reference_samples.txt"));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    std::map<std::string, std::vector<double>> samples;
    std::string name;
    while (!file.atEnd()) {
        const std::string line = file.readLine().trimmed().toStdString();
        if (line.rfind("# ", 0) == 0) {
            name = line.substr(2, line.find(' ', 2) - 2);
            continue;
        }
        std::vector<double> &angles = samples[name];
        const char *p = line.data();
        const char *end = p + line.size();
        while (p < end) {
            double x = 0;
            const auto [next, error] = std::from_chars(p, end, x);
            if (error != std::errc())
                break;
            angles.push_back(x);
            p = next;
            while (p < end && *p == ' ')
                ++p;
        }
    }
    return samples;
}

TEST(CircularMedian, MatchesRsMedianCircular)
{
    struct TRCase {
        const char *name;
        double median;
    };
    // tests/oracle/median_reference.R (R 4.2.2, circular 0.4.95):
    // median.circular of each sample of median_reference_samples.txt, which
    // agrees with the median by the definition evaluated exactly in R, except
    // for the sample of 10,000: there median.circular also takes as tied two
    // angles whose sums of arc distances exceed the smallest by 0.0015 degrees
    // and gives the mean of four, 202.021066249867; by the definition two
    // angles tie and their midpoint is the median.
    const TRCase cases[] = {
        {"vonmises-mu200-k2-n5", 227.608879},
        {"vonmises-mu200-k2-n8", 181.23613},
        {"vonmises-mu10-k2-n21", 355.810201},
        {"vonmises-mu10-k1-n100", 41.1888795},
        {"uniform-n101", 62.395513},
        {"uniform-n1000", 196.8150885},
        {"vonmises-mu350-k4-n1001", 348.755867},
        {"vonmises-mu200-k0.5-n10000", 201.987966},
        {"whole-degrees-vonmises-mu90-k1-n1000", 95},
        {"whole-degrees-vonmises-mu90-k1-n999", 88},
    };
    const auto samples = MedianReferenceSamples();
    ASSERT_EQ(samples.size(), std::size(cases));
    for (const TRCase &c : cases) {
        SCOPED_TRACE(c.name);
        const auto sample = samples.find(c.name);
        ASSERT_NE(sample, samples.end());
        // R works in radians: its answer is a sample angle (or the mean of
        // two) back in degrees, to about 1e-13.
        EXPECT_ANGLE_NEAR(MedianOf(sample->second), c.median, 1e-9);
    }
    // tests/oracle/median_reference.R: median.circular of 0, 10, 360 is 360,
    // of 0, 10, 20, 30 is 15, of 0, 120, 240 NA; TieRules has them.
}

TEST(CircularMedian, MeanDeviationByDefinition)
{
    // D(x) = 180 - (1/N) sum |180 - |theta - x||: angles 0, 10, 20 about 10:
    // 180 - (170 + 180 + 170) / 3.
    const std::vector<double> a = {0, 10, 20};
    EXPECT_NEAR(CircularMeanDeviation(a.data(), 3, 10), 180 - 520.0 / 3, 1e-12);
}

} // namespace

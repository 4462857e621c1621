#include "BasicStatsSamples.h"

#include "base/MissingMarkers.h"
#include "base/VexExceptions.h"
#include "basic/FrequencyTable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// The class of each value in a one-row table of width Width.
std::vector<int> ClassesOf(const std::vector<double> &values, double width, double offset = 0, bool axial = false)
{
    std::vector<int> classes;
    for (double v : values) {
        TFreqTable table;
        BuildFrequencyTable(1, false, axial, width, table, nullptr, {v}, {}, -1, offset, false);
        for (size_t b = 0; b < table[0].size(); ++b) {
            if (table[0][b] > 0)
                classes.push_back(int(b));
        }
    }
    return classes;
}

TEST(FrequencyTable, ClassBounds)
{
    // A class holds its lower bound; 0 and 360 fall in the first class.
    EXPECT_EQ(ClassesOf({0, 360, 9.99, 10, 359.9}, 10), (std::vector<int>{0, 0, 0, 1, 35}));
    // With an offset of 5, (356 + 5) modulo 360 = 1 falls in class 0.
    EXPECT_EQ(ClassesOf({356}, 10, 5), (std::vector<int>{0}));
}

TEST(FrequencyTable, AxialValueCountsAtBothEnds)
{
    // 200 degrees is the axis 20: class 2 and its opposite 2 + 18.
    EXPECT_EQ(ClassesOf({200}, 10, 0, true), (std::vector<int>{2, 20}));
    // With an offset the opposite end of an axis near 180 wraps to the start.
    EXPECT_EQ(ClassesOf({178}, 10, 5, true), (std::vector<int>{0, 18}));
}

TEST(FrequencyTable, BothDirectionsRepeatTheCircle)
{
    TFreqTable table;
    BuildFrequencyTable(1, true, false, 90, table, nullptr, {45, 100}, {}, -1, 0, false);
    EXPECT_EQ(table[0], (std::vector<double>{1, 1, 0, 0, 1, 1, 0, 0}));
}

TEST(FrequencyTable, GroupsGoToTheirRows)
{
    TFreqTable table;
    const std::vector<double> values = {10, 100, 200, 300, 20, 30};
    // Groups 0, 1, none (missing), 1, excluded, excluded.
    const std::vector<std::int32_t> groups = {0, 1, MissingInt, 1, ExcludedInt, ExcludedInt};
    BuildFrequencyTable(3, false, false, 90, table, nullptr, values, groups, -1, 0, false);
    ASSERT_EQ(table.size(), 3u);
    // The excluded cases join the first group.
    EXPECT_EQ(table[0], (std::vector<double>{3, 0, 0, 0}));
    EXPECT_EQ(table[1], (std::vector<double>{0, 1, 0, 1}));
    EXPECT_EQ(table[2], (std::vector<double>{0, 0, 0, 0}));

    BuildFrequencyTable(3, false, false, 90, table, nullptr, values, groups, -1, 0, true);
    EXPECT_EQ(table[0], (std::vector<double>{1, 0, 0, 0}));

    // One row: only the selected group (numbered from 1) is counted.
    BuildFrequencyTable(1, false, false, 90, table, nullptr, values, groups, 2, 0, false);
    EXPECT_EQ(table[0], (std::vector<double>{0, 1, 0, 1}));
}

TEST(FrequencyTable, CountsAVariableAndSkipsMissingValues)
{
    const auto v = MakeAngles({10, MissingValue, 100, 95});
    TFreqTable table;
    BuildFrequencyTable(1, false, false, 90, table, v.get(), {}, {}, -1, 0, false);
    EXPECT_EQ(table[0], (std::vector<double>{1, 2, 0, 0}));
}

TEST(FrequencyTable, BlankCasesAreNotObservations)
{
    // tests/oracle/chart_frequency_blanks.R: table(cut(c(15, 45), seq(0, 360, 30), right = FALSE))
    const std::vector<double> expected = {1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    TFreqTable table;
    BuildFrequencyTable(1, false, false, 30, table, nullptr, {15, 45, BlankValue, MissingValue}, {}, -1, 0, false);
    EXPECT_EQ(table[0], expected);
    const auto v = MakeAngles({15, 45, BlankValue, MissingValue});
    BuildFrequencyTable(1, false, false, 30, table, v.get(), {}, {}, -1, 0, false);
    EXPECT_EQ(table[0], expected);
}

TEST(FrequencyTable, EmptyInputIsAnError)
{
    TFreqTable table;
    const QString message = QStringLiteral("A problem has occurred creating the frequency table; all elements are 0");
    try {
        BuildFrequencyTable(1, false, false, 10, table, nullptr, {}, {}, -1, 0, false);
        ADD_FAILURE() << "no error for an empty input";
    } catch (const EVexError &e) {
        EXPECT_EQ(e.message(), message);
    }
    try {
        BuildFrequencyTable(1, false, false, 10, table, nullptr, {MissingValue, MissingValue}, {}, -1, 0, false);
        ADD_FAILURE() << "no error when every case is skipped";
    } catch (const EVexError &e) {
        EXPECT_EQ(e.message(), message);
    }
}

TEST(FrequencyTable, ClassPastTheTableIsARangeError)
{
    // 25 degrees does not divide the circle: 355 lies past the 14 classes.
    TFreqTable table;
    EXPECT_THROW(BuildFrequencyTable(1, false, false, 25, table, nullptr, {355}, {}, -1, 0, false), ERangeError);
}

// Plain values (the chart's angles) and a variable's cases are counted by
// separate loops; both must class every angle as the rule has always been
// computed (fmod, then trunc((r + w) / w) - 1), at and beside each class
// bound, with and without an offset and the second circle, and for widths
// that are no exact binary fraction (a weekday's 360/7, a day's 360/365).
TEST(FrequencyTable, PlainValuesAndAVariableAreClassedAlikeAtTheBounds)
{
    const double widths[] = {10, 7.2, 22.5, 0.5, 360.0 / 7, 360.0 / 365};
    for (const double w : widths) {
        std::vector<double> values = {0, 360, 1e-300, std::nextafter(360.0, 0.0), MissingValue, BlankValue};
        for (double bound = w; bound < 360; bound += w)
            values.insert(values.end(), {bound, std::nextafter(bound, 0.0), std::nextafter(bound, 720.0)});
        const auto variable = MakeAngles(values);
        for (const bool both : {false, true}) {
            for (const double offset : {0.0, w / 2}) {
                SCOPED_TRACE(testing::Message() << "width " << w << (both ? ", both directions" : "") << ", offset "
                                                << offset);
                const int classes = int(std::nearbyint((both ? 720 : 360) / w));
                std::vector<double> expected(std::size_t(classes), 0.0);
                for (const double v : values) {
                    if (v == MissingValue || v == BlankValue)
                        continue;
                    int b = 0;
                    if (v > 0 && v < 360)
                        b = int(std::trunc((std::fmod(v + offset, 360) + w) / w)) - 1;
                    ++expected.at(std::size_t(b));
                    if (both)
                        ++expected.at(std::size_t(b + int(std::nearbyint(360 / w))));
                }
                TFreqTable plain;
                BuildFrequencyTable(1, both, false, w, plain, nullptr, values, {}, -1, offset, false);
                TFreqTable cases;
                BuildFrequencyTable(1, both, false, w, cases, variable.get(), {}, {}, -1, offset, false);
                EXPECT_EQ(plain[0], expected);
                EXPECT_EQ(cases[0], expected);
            }
        }
    }
}

} // namespace

#include "tables/CriticalTables.h"

#include "base/MissingMarkers.h"

#include <QFile>
#include <QString>
#include <QTextStream>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace {

// Table values are typed with at most four decimals; interpolated values are
// checked against hand-computed ones to 1e-12.
constexpr double InterpolationTolerance = 1e-12;

template <std::size_t L>
void ExpectValuesNear(const std::array<double, L> &actual, const std::array<double, L> &expected)
{
    for (std::size_t j = 0; j < L; ++j) {
        SCOPED_TRACE(testing::Message() << "level column " << j);
        EXPECT_NEAR(actual[j], expected[j], InterpolationTolerance);
    }
}

struct TPLevelCase {
    std::string name;
    std::function<QString()> lookup;
    QString expected;
};

} // namespace

// Moore's row for n = 11 lies between those for 10 and 12:
// g = (1000/10 - 1000/11) / (1000/10 - 1000/12) = 0.54545..., and each value is
// v12 + (1 - g)(v10 - v12); computed by hand from the tabled rows.
TEST(CriticalTablesTest, MooreInterpolatesHarmonicallyBetweenSizes)
{
    const std::array<double, MooreLevelCount> values = MooreCriticalValues(11);
    // .50 column: 0.523 + (5/11)(0.532 - 0.523)
    EXPECT_NEAR(values[6], 0.52709090909090909, InterpolationTolerance);
    // .001 column: 1.456 + (5/11)(1.432 - 1.456)
    EXPECT_NEAR(values[12], 1.44509090909090909, InterpolationTolerance);
    // .999 column: 0.019 + (5/11)(0.02 - 0.019)
    EXPECT_NEAR(values[0], 0.01945454545454545, InterpolationTolerance);
}

TEST(CriticalTablesTest, SizesBeyondTheLastRowUseItExactly)
{
    ExpectValuesNear(MooreCriticalValues(250), MooreCriticalValues(200));
    ExpectValuesNear(RaoCriticalValues(5000), RaoCriticalValues(1000));
    // Moore's last row, Rao's last row as tabled.
    EXPECT_EQ(MooreCriticalValues(1000)[12], 1.517);
    EXPECT_EQ(RaoCriticalValues(1001)[0], 138.84);
}

// Below the first key the interpolation formula extrapolates from the first
// two rows; a size of 0 (no key to divide by) takes the first row.
TEST(CriticalTablesTest, SizesBelowTheFirstRowExtrapolate)
{
    // Moore n = 1 from the rows for 2 and 3: g = (500 - 1000)/(500 - 333.33) = -3,
    // v = v3 + 4 (v2 - v3); .50 column: 0.693 + 4 (0.791 - 0.693).
    EXPECT_NEAR(MooreCriticalValues(1)[6], 1.085, InterpolationTolerance);
    ExpectValuesNear(MooreCriticalValues(0), MooreCriticalValues(2));
    ExpectValuesNear(MooreCriticalValues(-3), MooreCriticalValues(2));
}

// One-sample U² against the von Mises distribution is keyed by kappa.
TEST(CriticalTablesTest, WatsonVonMisesRowsAreChosenByConcentration)
{
    // kappa 1 is a row; its .05 column as tabled.
    EXPECT_EQ(WatsonU2CriticalValues(1, 1)[4], 0.079);
    // kappa 0.75: g = (2000 - 1333.33)/(2000 - 1000) = 2/3; .05 column
    // 0.079 + (1/3)(0.066 - 0.079).
    EXPECT_NEAR(WatsonU2CriticalValues(1, 0.75)[4], 0.07466666666666667, InterpolationTolerance);
    // kappa 5 between 4 and the infinite row: g = (250 - 200)/250 = 0.2; .05
    // column 0.117 + 0.8 (0.113 - 0.117).
    EXPECT_NEAR(WatsonU2CriticalValues(1, 5)[4], 0.1138, InterpolationTolerance);
    // The uniform row does not depend on kappa.
    ExpectValuesNear(WatsonU2CriticalValues(0, 3), WatsonU2CriticalValues(0, -999));
    EXPECT_EQ(WatsonU2CriticalValues(0, 3)[4], 0.187);
}

TEST(CriticalTablesTest, PLevelTextsFollowTheTables)
{
    const std::vector<TPLevelCase> cases{
        {"Moore n 250 above every level", [] { return MoorePLevelText(250, 1.6); }, "< 0.001"},
        {"Moore n 250 in the middle", [] { return MoorePLevelText(250, 0.2); }, "0.9 > p > 0.5"},
        {"Moore n 200 on the 0.001 value", [] { return MoorePLevelText(200, 1.517); }, "< 0.001"},
        {"Moore n 200 just below it", [] { return MoorePLevelText(200, 1.5169); }, "< 0.005"},
        {"Moore n 10 below every value", [] { return MoorePLevelText(10, 0.01); }, "> 0.999"},
        {"Moore n 10 at 0.05", [] { return MoorePLevelText(10, 1.05); }, "< 0.05"},
        {"Rao n 1000 above 0.01", [] { return RaoPLevelText(1000, 140); }, "< 0.01"},
        {"Rao n 1000 between 0.90 and 0.50", [] { return RaoPLevelText(1000, 130); }, "0.90 > p > 0.50"},
        {"Rao n 1000 below 0.99", [] { return RaoPLevelText(1000, 120); }, "> 0.99"},
        {"Rao four equal spacings", [] { return RaoPLevelText(4, 0); }, "> 0.99"},
        {"Rao n 4 on the 0.05 value", [] { return RaoPLevelText(4, 186.45); }, "< 0.05"},
        {"Rao n 20 between 0.10 and 0.05", [] { return RaoPLevelText(20, 155); }, "0.10 > p > 0.05"},
        {"Watson uniform 0.19", [] { return WatsonU2PLevelText(0, 0, 0.19); }, "< 0.05"},
        {"Watson uniform 0.05", [] { return WatsonU2PLevelText(0, 0, 0.05); }, "> 0.5"},
        {"Watson uniform at 0.005", [] { return WatsonU2PLevelText(0, 0, 0.304); }, "< 0.005"},
        {"Watson von Mises kappa 2", [] { return WatsonU2PLevelText(1, 2, 0.09); }, "0.1 > p > 0.05"},
        {"Kuiper below 1.537", [] { return KuiperPLevelText(1.5369); }, "> 0.15"},
        {"Kuiper on 1.537", [] { return KuiperPLevelText(1.537); }, "0.15 > p > 0.10"},
        {"Kuiper on 1.747", [] { return KuiperPLevelText(1.747); }, "< 0.05"},
        {"Kuiper on 2.001", [] { return KuiperPLevelText(2.001); }, "< 0.01"},
        {"two-sample 5 and 5 beyond the reachable levels", [] { return WatsonTwoSamplePLevelText(5, 5, 0.3); }, "< 0.05"},
        {"two-sample 10 and 10 at 0.001", [] { return WatsonTwoSamplePLevelText(10, 10, 0.345); }, "< 0.001"},
        {"two-sample 10 and 10 small", [] { return WatsonTwoSamplePLevelText(10, 10, 0.05); }, "> 0.5"},
        {"two-sample limit between 0.2 and 0.1", [] { return WatsonTwoSamplePLevelText(500, 800, 0.12); }, "0.2 > p > 0.1"},
        {"not computed Moore", [] { return MoorePLevelText(10, NotComputedValue); }, "*****"},
        {"not computed Rao", [] { return RaoPLevelText(10, NotComputedValue); }, "*****"},
        {"not computed Watson", [] { return WatsonU2PLevelText(0, 0, std::nan("")); }, "*****"},
        {"not computed Kuiper", [] { return KuiperPLevelText(std::nan("")); }, "*****"},
        {"not computed Kuiper marker", [] { return KuiperPLevelText(NotComputedValue); }, "*****"},
        {"not computed two-sample", [] { return WatsonTwoSamplePLevelText(8, 9, NotComputedValue); }, "*****"},
    };
    for (const TPLevelCase &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.lookup(), c.expected);
    }
}

TEST(CriticalTablesTest, TwoSampleRowsAreChosenBySizes)
{
    const auto limit = WatsonTwoSampleTableRow(WatsonTwoSampleRowCount).Values;
    // The table has no row for 7 and 19; either order.
    ExpectValuesNear(WatsonTwoSampleCriticalValues(7, 19), limit);
    ExpectValuesNear(WatsonTwoSampleCriticalValues(19, 7), limit);
    // 13 lies below the first equal-size row (14).
    ExpectValuesNear(WatsonTwoSampleCriticalValues(13, 40), limit);
    // Beyond the block of exact pairs and beyond the last equal size.
    ExpectValuesNear(WatsonTwoSampleCriticalValues(4, 31), limit);
    ExpectValuesNear(WatsonTwoSampleCriticalValues(12, 13), limit);
    ExpectValuesNear(WatsonTwoSampleCriticalValues(101, 101), limit);
    // Exact pairs in either order: 5 and 5 is row 28, 20 and 7 is row 91.
    ExpectValuesNear(WatsonTwoSampleCriticalValues(5, 5), WatsonTwoSampleTableRow(28).Values);
    ExpectValuesNear(WatsonTwoSampleCriticalValues(20, 7), WatsonTwoSampleTableRow(91).Values);
    // From 14 on only the smaller size counts: 100 and 500 is the row for 100.
    ExpectValuesNear(WatsonTwoSampleCriticalValues(500, 100), WatsonTwoSampleTableRow(137).Values);
    ExpectValuesNear(WatsonTwoSampleCriticalValues(30, 31), WatsonTwoSampleTableRow(131).Values);
}

// 15 and 15 lies between the rows for 14 (126) and 16 (127), interpolated on
// 100/m: g = (100/14 - 100/15) / (100/14 - 100/16).
TEST(CriticalTablesTest, TwoSampleEqualSizesInterpolateOnTheSmallerSize)
{
    const auto &r14 = WatsonTwoSampleTableRow(126);
    const auto &r16 = WatsonTwoSampleTableRow(127);
    ASSERT_EQ(r14.N1, 14);
    ASSERT_EQ(r16.N1, 16);
    const double g = (100.0 / 14 - 100.0 / 15) / (100.0 / 14 - 100.0 / 16);
    EXPECT_NEAR(g, 0.5333333333333333, 1e-12);
    const auto values = WatsonTwoSampleCriticalValues(15, 22);
    for (std::size_t j = 0; j < values.size(); ++j) {
        SCOPED_TRACE(testing::Message() << "level column " << j);
        EXPECT_NEAR(values[j], r16.Values[j] + (1 - g) * (r14.Values[j] - r16.Values[j]), InterpolationTolerance);
    }
}

// The rows of the two-sample table that are published, as the table holds
// them. Rows 1 to 125 come from the exact enumeration of
// tools/watson_u2_table, which must reproduce these; rows 126 to 138 are the
// published large-sample values.
TEST(CriticalTablesTest, TwoSampleTableHoldsThePublishedRows)
{
    struct TRowCase {
        int row;
        double n1;
        double n2;
        std::array<double, WatsonTwoSampleLevelCount> values;
    };
    const std::vector<TRowCase> published{
        {1, 4, 4, {0.1172, 0.1875, 1, 1, 1, 1, 1, 1, 1}},
        {2, 4, 5, {0.0815, 0.2037, 0.2037, 1, 1, 1, 1, 1, 1}},
        {28, 5, 5, {0.089, 0.161, 0.225, 0.225, 1, 1, 1, 1, 1}},
        {54, 6, 6, {0.088, 0.1319, 0.1713, 0.206, 0.2639, 1, 1, 1, 1}},
        {91, 7, 20, {0.0743, 0.1198, 0.1526, 0.1832, 0.2219, 0.2499, 0.278, 0.3081, 0.333}},
        {116, 10, 10, {0.075, 0.1225, 0.1545, 0.185, 0.225, 0.2545, 0.2825, 0.317, 0.345}},
        {125, 12, 12, {0.0752, 0.1215, 0.1528, 0.1863, 0.2266, 0.2558, 0.2844, 0.3192, 0.3438}},
        {126, 14, 14, {0.07, 0.117, 0.151, 0.183, 0.226, 0.258, 0.289, 0.33, 0.361}},
        {131, 30, 30, {0.069, 0.117, 0.152, 0.186, 0.23, 0.263, 0.296, 0.339, 0.372}},
        {137, 100, 100, {0.069, 0.117, 0.152, 0.187, 0.233, 0.267, 0.3, 0.345, 0.378}},
        {138, InfiniteTableKey, InfiniteTableKey,
         {0.071, 0.1167, 0.1518, 0.1869, 0.2333, 0.2684, 0.3035, 0.35, 0.3851}},
    };
    for (const TRowCase &c : published) {
        SCOPED_TRACE(testing::Message() << "row " << c.row);
        const TWatsonTwoSampleRow &row = WatsonTwoSampleTableRow(c.row);
        EXPECT_EQ(row.N1, c.n1);
        EXPECT_EQ(row.N2, c.n2);
        // Both sides are the same decimal literals.
        EXPECT_EQ(row.Values, c.values);
    }
}

// The layout the lookup relies on: blocks of exact pairs with n2 rising from
// n1, no row for 7 and 19, then the equal sizes, then the limit; and in every
// row critical values that never fall with a more extreme level.
TEST(CriticalTablesTest, TwoSampleTableIsOrderedAndMonotone)
{
    std::vector<std::pair<int, int>> expectedKeys;
    for (const auto &[n1, last] : std::vector<std::pair<int, int>>{
             {4, 30}, {5, 30}, {6, 30}, {7, 23}, {8, 20}, {9, 16}, {10, 15}, {11, 13}, {12, 12}})
        for (int n2 = n1; n2 <= last; ++n2)
            if (!(n1 == 7 && n2 == 19))
                expectedKeys.emplace_back(n1, n2);
    for (int n : {14, 16, 18, 20, 25, 30, 35, 40, 50, 60, 80, 100})
        expectedKeys.emplace_back(n, n);
    ASSERT_EQ(expectedKeys.size() + 1, static_cast<std::size_t>(WatsonTwoSampleRowCount));
    for (int r = 1; r <= WatsonTwoSampleRowCount; ++r) {
        SCOPED_TRACE(testing::Message() << "row " << r);
        const TWatsonTwoSampleRow &row = WatsonTwoSampleTableRow(r);
        if (r < WatsonTwoSampleRowCount) {
            EXPECT_EQ(row.N1, expectedKeys[static_cast<std::size_t>(r - 1)].first);
            EXPECT_EQ(row.N2, expectedKeys[static_cast<std::size_t>(r - 1)].second);
        }
        for (std::size_t j = 1; j < row.Values.size(); ++j)
            EXPECT_LE(row.Values[j - 1], row.Values[j]);
        EXPECT_GT(row.Values[0], 0.0);
        EXPECT_LE(row.Values.back(), 1.0);
    }
}

// Transcription check of Moore's, Rao's and the one-sample U² tables: every row
// rises (Moore, U²) or falls (Rao) along the levels, and the sizes rise.
TEST(CriticalTablesTest, TabledValuesAreMonotoneInTheLevel)
{
    const std::vector<int> mooreSizes{2, 3, 4, 5, 6, 7, 8, 9, 10, 12, 14, 16, 18, 20, 22, 24, 26, 28, 30, 40, 60, 80, 100, 200};
    for (int n : mooreSizes) {
        SCOPED_TRACE(testing::Message() << "Moore n " << n);
        const auto v = MooreCriticalValues(n);
        for (std::size_t j = 1; j < v.size(); ++j)
            EXPECT_LE(v[j - 1], v[j]);
    }
    for (int n = 4; n <= 1000; ++n) {
        SCOPED_TRACE(testing::Message() << "Rao n " << n);
        const auto v = RaoCriticalValues(n);
        for (std::size_t j = 1; j < v.size(); ++j)
            EXPECT_GT(v[j - 1], v[j]);
    }
    for (double kappa : {1e-15, 0.5, 1.0, 1.5, 2.0, 4.0, 1e307}) {
        SCOPED_TRACE(testing::Message() << "U2 kappa " << kappa);
        const auto v = WatsonU2CriticalValues(1, kappa);
        for (std::size_t j = 1; j < v.size(); ++j)
            EXPECT_LT(v[j - 1], v[j]);
    }
}

// Rao's table against the circular package's rao.table (R 4.2.2, circular
// 0.4.95; tests/oracle/rao_table.R and its output rao_table.txt), for every
// size both tables hold. The two round the published values differently in
// the last place, so they agree to 0.01 degrees.
TEST(CriticalTablesTest, RaoTableAgreesWithCircularPackage)
{
    QFile file(QStringLiteral(VEX_TEST_ORACLE_DIR "/rao_table.txt"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text));
    QTextStream in(&file);
    const std::vector<int> raoSizes = [] {
        std::vector<int> sizes;
        for (int n = 4; n <= 50; ++n)
            sizes.push_back(n);
        for (int n = 60; n <= 200; n += 10)
            sizes.push_back(n);
        for (int n = 300; n <= 1000; n += 100)
            sizes.push_back(n);
        return sizes;
    }();
    int compared = 0;
    while (!in.atEnd()) {
        const QString line = in.readLine();
        if (line.startsWith(QLatin1Char('#')) || line.trimmed().isEmpty())
            continue;
        const QStringList fields = line.split(QLatin1Char(' '));
        ASSERT_EQ(fields.size(), 5) << line.toStdString();
        const int n = fields[0].toInt();
        if (std::find(raoSizes.begin(), raoSizes.end(), n) == raoSizes.end())
            continue; // 75 is not one of our rows
        SCOPED_TRACE(testing::Message() << "n " << n);
        const auto ours = RaoCriticalValues(n);
        // circular's columns 0.01, 0.05, 0.10 are our first three.
        for (int j = 0; j < 3; ++j)
            EXPECT_NEAR(ours[static_cast<std::size_t>(j)], fields[j + 2].toDouble(), 0.01 + 1e-9);
        ++compared;
    }
    EXPECT_EQ(compared, 42);
}

// The one-sample U² and Kuiper critical values that the circular package uses
// (R 4.2.2, circular 0.4.95; tests/oracle/critical_values_reference.R, output
// critical_values_reference.txt).
TEST(CriticalTablesTest, WatsonAndKuiperValuesAgreeWithCircularPackage)
{
    // print.watson.test, von Mises: kappa, then U² for 0.10, 0.05, 0.01; its
    // key 0 is our first row (1e-15) and its key 100 our infinite row.
    const std::vector<std::array<double, 4>> vonMises{
        {1e-15, 0.052, 0.061, 0.081}, {0.5, 0.056, 0.066, 0.09}, {1, 0.066, 0.079, 0.11},
        {1.5, 0.077, 0.092, 0.128},   {2, 0.084, 0.101, 0.142},  {4, 0.093, 0.113, 0.158},
        {InfiniteTableKey, 0.096, 0.117, 0.164}};
    for (const auto &row : vonMises) {
        SCOPED_TRACE(testing::Message() << "kappa " << row[0]);
        const auto ours = WatsonU2CriticalValues(1, row[0]);
        // Our levels 0.10, 0.05 and 0.01 sit at positions 3, 4 and 6.
        EXPECT_EQ(ours[3], row[1]);
        EXPECT_EQ(ours[4], row[2]);
        EXPECT_EQ(ours[6], row[3]);
    }
    // print.watson.test, uniform: 0.152, 0.187, 0.221, 0.267 for 0.10, 0.05,
    // 0.025, 0.01; our table has the last two one unit higher (0.222, 0.268).
    const auto uniform = WatsonU2CriticalValues(0, 0);
    EXPECT_EQ(uniform[3], 0.152);
    EXPECT_EQ(uniform[4], 0.187);
    EXPECT_NEAR(uniform[5], 0.221, 0.001 + 1e-12);
    EXPECT_NEAR(uniform[6], 0.267, 0.001 + 1e-12);
    // print.kuiper.test: 1.537, 1.62, 1.747, 1.862, 2.001 for 0.15 to 0.01.
    EXPECT_EQ(KuiperCriticalValues, (std::array<double, KuiperLevelCount>{1.537, 1.62, 1.747, 1.862, 2.001}));
}

/*
 * Holds critical-value tables for several test statistics and turns a statistic into the text of
 * the p range it falls in. The path has two steps: a critical-values function picks or
 * interpolates one table row by sample size or concentration through CriticalRowByKey, then the
 * matching text function hands that row to PLevelText, which finds the most extreme level reached.
 * Kuiper's V skips the first step, as its bounds depend on no key. The order of the columns, the
 * direction of the walk and the order of the texts must agree, so a change to one of them needs
 * the others checked. The tables are constant and no call depends on an earlier one.
 */
#include "tables/CriticalTables.h"

#include "tables/CriticalTableLookup.h"
#include "tables/WatsonTwoSampleTable.h"

#include "base/MissingMarkers.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace {

// Moore 1980: n, then R* for the upper-tail levels 0.999 to 0.001.
constexpr std::array<std::array<double, MooreLevelCount + 1>, 24> MooreTable{{
    {2, 0.354, 0.354, 0.354, 0.356, 0.362, 0.387, 0.791, 1.049, 1.058, 1.06, 1.061, 1.061, 1.061},
    {3, 0.014, 0.04, 0.064, 0.116, 0.18, 0.272, 0.693, 1.039, 1.095, 1.124, 1.143, 1.149, 1.154},
    {4, 0.02, 0.048, 0.072, 0.116, 0.168, 0.243, 0.62, 1.008, 1.09, 1.146, 1.192, 1.212, 1.238},
    {5, 0.023, 0.051, 0.072, 0.115, 0.163, 0.234, 0.588, 0.988, 1.084, 1.152, 1.216, 1.25, 1.298},
    {6, 0.022, 0.05, 0.071, 0.111, 0.158, 0.226, 0.568, 0.972, 1.074, 1.152, 1.23, 1.275, 1.345},
    {7, 0.021, 0.049, 0.069, 0.107, 0.154, 0.22, 0.556, 0.959, 1.066, 1.15, 1.238, 1.291, 1.373},
    {8, 0.02, 0.048, 0.067, 0.105, 0.151, 0.216, 0.546, 0.949, 1.059, 1.148, 1.242, 1.3, 1.397},
    {9, 0.02, 0.047, 0.066, 0.104, 0.148, 0.213, 0.538, 0.94, 1.053, 1.146, 1.245, 1.307, 1.416},
    {10, 0.02, 0.046, 0.065, 0.103, 0.146, 0.21, 0.532, 0.934, 1.048, 1.144, 1.248, 1.313, 1.432},
    {12, 0.019, 0.045, 0.064, 0.101, 0.144, 0.206, 0.523, 0.926, 1.042, 1.14, 1.252, 1.322, 1.456},
    {14, 0.019, 0.044, 0.063, 0.1, 0.142, 0.204, 0.518, 0.92, 1.037, 1.136, 1.252, 1.325, 1.47},
    {16, 0.019, 0.044, 0.063, 0.099, 0.141, 0.202, 0.514, 0.914, 1.031, 1.132, 1.25, 1.327, 1.48},
    {18, 0.019, 0.044, 0.062, 0.099, 0.14, 0.2, 0.51, 0.91, 1.027, 1.129, 1.248, 1.328, 1.487},
    {20, 0.019, 0.043, 0.062, 0.098, 0.139, 0.199, 0.507, 0.906, 1.024, 1.127, 1.247, 1.329, 1.492},
    {22, 0.019, 0.043, 0.061, 0.097, 0.138, 0.198, 0.505, 0.903, 1.022, 1.126, 1.246, 1.33, 1.496},
    {24, 0.019, 0.043, 0.061, 0.097, 0.137, 0.197, 0.503, 0.901, 1.021, 1.125, 1.246, 1.331, 1.499},
    {26, 0.019, 0.043, 0.06, 0.096, 0.137, 0.196, 0.502, 0.899, 1.019, 1.124, 1.246, 1.332, 1.501},
    {28, 0.019, 0.043, 0.06, 0.096, 0.136, 0.196, 0.5, 0.897, 1.018, 1.124, 1.246, 1.333, 1.502},
    {30, 0.018, 0.042, 0.06, 0.095, 0.136, 0.195, 0.499, 0.896, 1.016, 1.123, 1.245, 1.334, 1.502},
    {40, 0.018, 0.042, 0.059, 0.094, 0.134, 0.193, 0.494, 0.891, 1.012, 1.119, 1.243, 1.332, 1.504},
    {60, 0.018, 0.042, 0.059, 0.093, 0.133, 0.191, 0.489, 0.887, 1.007, 1.115, 1.241, 1.329, 1.506},
    {80, 0.018, 0.041, 0.059, 0.093, 0.132, 0.19, 0.487, 0.883, 1.005, 1.113, 1.24, 1.329, 1.508},
    {100, 0.018, 0.041, 0.058, 0.093, 0.132, 0.189, 0.485, 0.881, 1.004, 1.112, 1.24, 1.329, 1.509},
    {200, 0.018, 0.041, 0.058, 0.092, 0.131, 0.187, 0.481, 0.876, 0.999, 1.109, 1.239, 1.329, 1.517},
}};

// Russell and Levitin 1995: n, then U in degrees for the levels 0.01, 0.05,
// 0.10, 0.50, 0.90, 0.95, 0.99.
constexpr std::array<std::array<double, RaoLevelCount + 1>, 70> RaoTable{{
    {4, 221.14, 186.45, 168.02, 111.72, 61.41, 48.62, 27.86},
    {5, 211.94, 183.44, 168.66, 116.3, 69.97, 58.81, 39.23},
    {6, 206.79, 180.65, 166.3, 118.95, 76.52, 65.68, 47.41},
    {7, 202.55, 177.83, 165.05, 121.13, 81.43, 71.2, 53.57},
    {8, 198.46, 175.68, 163.56, 122.57, 85.23, 75.55, 58.62},
    {9, 195.27, 173.68, 162.36, 123.74, 88.35, 79.1, 62.85},
    {10, 192.37, 171.98, 161.23, 124.64, 90.95, 82.08, 66.42},
    {11, 189.88, 170.45, 160.24, 125.38, 93.15, 84.62, 69.5},
    {12, 187.66, 169.1, 159.33, 125.99, 95.05, 86.83, 72.19},
    {13, 185.68, 167.87, 158.51, 126.5, 96.7, 88.76, 74.57},
    {14, 183.9, 166.77, 157.75, 126.94, 98.17, 90.48, 76.7},
    {15, 182.29, 165.76, 157.06, 127.32, 99.47, 92.01, 78.61},
    {16, 180.81, 164.83, 156.43, 127.64, 100.64, 93.39, 80.33},
    {17, 179.47, 163.98, 155.84, 127.93, 101.7, 94.64, 81.91},
    {18, 178.23, 163.2, 155.29, 128.19, 102.66, 95.78, 83.35},
    {19, 177.08, 162.47, 154.79, 128.42, 103.55, 96.83, 84.67},
    {20, 176.02, 161.79, 154.31, 128.62, 104.36, 97.79, 85.89},
    {21, 175.02, 161.16, 153.86, 128.81, 105.1, 98.68, 87.03},
    {22, 174.1, 160.57, 153.44, 128.98, 105.8, 99.51, 88.09},
    {23, 173.23, 160.01, 153.05, 129.13, 106.44, 100.28, 89.07},
    {24, 172.41, 159.48, 152.68, 129.27, 107.04, 101, 90},
    {25, 171.65, 158.99, 152.32, 129.4, 107.6, 101.67, 90.87},
    {26, 170.92, 158.52, 151.99, 129.52, 108.13, 102.3, 91.68},
    {27, 170.23, 158.07, 151.67, 129.63, 108.63, 102.9, 92.46},
    {28, 169.58, 157.65, 151.37, 129.73, 109.1, 103.46, 93.19},
    {29, 168.97, 157.25, 151.08, 129.82, 109.54, 104, 93.88},
    {30, 168.38, 156.87, 150.8, 129.91, 109.96, 104.5, 94.53},
    {31, 167.82, 156.5, 150.54, 130, 110.36, 104.98, 95.16},
    {32, 167.28, 156.15, 150.29, 130.07, 110.73, 105.44, 95.75},
    {33, 166.77, 155.82, 150.05, 130.15, 111.09, 105.87, 96.32},
    {34, 166.28, 155.5, 149.82, 130.21, 111.44, 106.29, 96.86},
    {35, 165.81, 155.19, 149.59, 130.28, 111.76, 106.68, 97.38},
    {36, 165.36, 154.9, 149.38, 130.34, 112.08, 107.06, 97.88},
    {37, 164.93, 154.61, 149.17, 130.4, 112.38, 107.43, 98.35},
    {38, 164.52, 154.34, 148.98, 130.45, 112.66, 107.78, 98.81},
    {39, 164.12, 154.08, 148.78, 130.5, 112.94, 108.11, 99.25},
    {40, 163.73, 153.82, 148.6, 130.55, 113.2, 108.43, 99.67},
    {41, 163.36, 153.58, 148.42, 130.6, 113.46, 108.74, 100.08},
    {42, 163, 153.34, 148.25, 130.64, 113.7, 109.04, 100.47},
    {43, 162.66, 153.11, 148.08, 130.68, 113.94, 109.32, 100.85},
    {44, 162.32, 152.89, 147.92, 130.72, 114.16, 109.6, 101.22},
    {45, 162, 152.68, 147.76, 130.76, 114.38, 109.87, 101.57},
    {46, 161.69, 152.47, 147.61, 130.8, 114.59, 110.13, 101.91},
    {47, 161.38, 152.27, 147.46, 130.83, 114.8, 110.38, 102.24},
    {48, 161.09, 152.08, 147.32, 130.87, 115, 110.62, 102.56},
    {49, 160.8, 151.89, 147.18, 130.9, 115.19, 110.85, 102.87},
    {50, 160.53, 151.7, 147.05, 130.93, 115.37, 111.08, 103.17},
    {60, 158.15, 150.12, 145.88, 131.18, 116.96, 113.02, 105.75},
    {70, 156.28, 148.87, 144.95, 131.36, 118.17, 114.51, 107.75},
    {80, 154.78, 147.86, 144.2, 131.5, 119.15, 115.71, 109.37},
    {90, 153.53, 147.01, 143.57, 131.6, 119.95, 116.7, 110.7},
    {100, 152.46, 146.29, 143.03, 131.69, 120.62, 117.54, 111.83},
    {110, 151.55, 145.67, 142.57, 131.76, 121.2, 118.25, 112.8},
    {120, 150.75, 145.13, 142.16, 131.81, 121.7, 118.87, 113.64},
    {130, 150.04, 144.65, 141.8, 131.86, 122.14, 119.42, 114.38},
    {140, 149.41, 144.22, 141.47, 131.9, 122.53, 119.91, 115.05},
    {150, 148.84, 143.83, 141.18, 131.94, 122.88, 120.35, 115.64},
    {160, 148.33, 143.48, 140.92, 131.97, 123.19, 120.74, 116.18},
    {170, 147.86, 143.16, 140.68, 132, 123.48, 121.1, 116.67},
    {180, 147.43, 142.87, 140.45, 132.02, 123.74, 121.43, 117.12},
    {190, 147.04, 142.6, 140.25, 132.04, 123.98, 121.73, 117.53},
    {200, 146.67, 142.35, 140.06, 132.06, 124.2, 122, 117.91},
    {300, 144.09, 140.57, 138.71, 132.19, 125.76, 123.96, 120.59},
    {400, 142.54, 139.5, 137.89, 132.25, 126.68, 125.11, 122.19},
    {500, 141.48, 138.77, 137.33, 132.29, 127.3, 125.9, 123.28},
    {600, 140.7, 138.23, 136.91, 132.31, 127.76, 126.48, 124.08},
    {700, 140.09, 137.8, 136.59, 132.33, 128.11, 126.92, 124.7},
    {800, 139.6, 137.46, 136.33, 132.34, 128.4, 127.28, 125.2},
    {900, 139.19, 137.18, 136.11, 132.35, 128.63, 127.58, 125.62},
    {1000, 138.84, 136.94, 135.92, 132.36, 128.83, 127.83, 125.97},
}};

// Stephens 1970 (uniform, modified statistic) and Lockhart and Stephens 1985
// (von Mises with estimated mean and concentration): a key, then U² for the
// levels 0.5 to 0.005. Row 0 is the uniform distribution; rows 1 to 7 are keyed
// by the concentration, the first key standing for 0, the last for infinity.
constexpr std::array<std::array<double, WatsonU2LevelCount + 1>, 8> WatsonU2Table{{
    {0, 0.069, 0.105, 0.131, 0.152, 0.187, 0.222, 0.268, 0.304},
    {1e-15, 0.03, 0.04, 0.046, 0.052, 0.061, 0.069, 0.081, 0.09},
    {0.5, 0.031, 0.042, 0.05, 0.056, 0.066, 0.077, 0.09, 0.1},
    {1, 0.035, 0.049, 0.059, 0.066, 0.079, 0.092, 0.11, 0.122},
    {1.5, 0.039, 0.056, 0.067, 0.077, 0.092, 0.108, 0.128, 0.144},
    {2, 0.043, 0.061, 0.074, 0.084, 0.101, 0.119, 0.142, 0.159},
    {4, 0.047, 0.067, 0.082, 0.093, 0.113, 0.132, 0.158, 0.178},
    {InfiniteTableKey, 0.048, 0.069, 0.084, 0.096, 0.117, 0.137, 0.164, 0.184},
}};
// This row is read directly and kept out of the keyed lookup: its key is 0, and the interpolation
// divides by the key.
constexpr std::size_t WatsonU2UniformRow = 0;
// The lookup starts here. The tiny first key stands for 0 yet keeps c / key finite, and a Kappa of
// exactly 0 takes this row through the lookup's branch for keys that are not positive.
constexpr std::size_t WatsonU2FirstVonMisesRow = 1;

// The constant of the harmonic interpolation (on c / key) of each table.
constexpr double SizeInterpolationScale = 1000;
// The scale cancels out of the weight g, since it multiplies both the numerator and the
// denominator, so 100 and 1000 give the same interpolation up to rounding.
constexpr double TwoSampleInterpolationScale = 100;

// The two-sample rows as the lookup reads them: exact pairs with n1 up to
// this size, equal sizes above it.
constexpr double LargestExactPairSize = 12;
// This index and the next split the two-sample table into three blocks: exact pairs before it,
// equal sizes from here up to the row before the limit, then the limit row. Adding or removing
// rows in the table means moving both constants, or the pair search and the interpolation would
// read rows of the wrong block.
constexpr std::size_t FirstEqualSizeRow = 125;  // 0-based: the row for 14 and 14
constexpr std::size_t InfiniteSizeRow = 137;    // 0-based: the limit row

// Strips the key from a table row, so that the level in column j lands at position j - 1. The
// result is a copy, which lets the lookup interpolate in place without touching the table.
template <std::size_t C>
std::array<double, C - 1> ValuesOf(const std::array<double, C> &row)
{
    // One element shorter than the row, because column 0 is the key and not a critical value.
    std::array<double, C - 1> values{};
    for (std::size_t j = 1; j < C; ++j)
        values[j - 1] = row[j];
    return values;
}

} // namespace

// Has one text more than there are levels: entry 0 is for a statistic that reaches no critical
// value, and entry j + 1 belongs to the value at position j. Reaching the 0.05 value (position 8)
// therefore reads entry 9, "< 0.05".
const std::array<QString, MooreLevelCount + 1> MoorePLevelTexts{
    QStringLiteral("> 0.999"),           QStringLiteral("0.999 > p > 0.995"),
    QStringLiteral("0.995 > p > 0.990"), QStringLiteral("0.990 > p > 0.975"),
    QStringLiteral("0.975 > p > 0.950"), QStringLiteral("0.95 > p > 0.90"),
    QStringLiteral("0.9 > p > 0.5"),     QStringLiteral("0.5 > p > 0.1"),
    QStringLiteral("0.1 > p > 0.05"),    QStringLiteral("< 0.05"),
    QStringLiteral("< 0.025"),           QStringLiteral("< 0.01"),
    QStringLiteral("< 0.005"),           QStringLiteral("< 0.001")};

// After entry 0 the texts run from the most extreme level to the least, following the columns of
// RaoTable, so this order is the reverse of the other tables'. Reaching only the last column,
// 0.99, reads the last entry, "0.99 > p > 0.95".
const std::array<QString, RaoLevelCount + 1> RaoPLevelTexts{
    QStringLiteral("> 0.99"),          QStringLiteral("< 0.01"),
    QStringLiteral("< 0.05"),          QStringLiteral("0.10 > p > 0.05"),
    QStringLiteral("0.50 > p > 0.10"), QStringLiteral("0.90 > p > 0.50"),
    QStringLiteral("0.95 > p > 0.90"), QStringLiteral("0.99 > p > 0.95")};

// The same texts serve the uniform row and the von Mises rows, because the levels of the columns
// do not depend on the row.
const std::array<QString, WatsonU2LevelCount + 1> WatsonU2PLevelTexts{
    QStringLiteral("> 0.5"),           QStringLiteral("0.5 > p > 0.25"),
    QStringLiteral("0.25 > p > 0.15"), QStringLiteral("0.15 > p > 0.1"),
    QStringLiteral("0.1 > p > 0.05"),  QStringLiteral("< 0.05"),
    QStringLiteral("< 0.025"),         QStringLiteral("< 0.01"),
    QStringLiteral("< 0.005")};

// Indexed by the number of bounds in KuiperCriticalValues that V reaches, from 0 to all five.
const std::array<QString, KuiperLevelCount + 1> KuiperPLevelTexts{
    QStringLiteral("> 0.15"), QStringLiteral("0.15 > p > 0.10"),
    QStringLiteral("0.10 > p > 0.05"), QStringLiteral("< 0.05"),
    QStringLiteral("< 0.025"), QStringLiteral("< 0.01")};

// Stephens 1970: upper-tail points of the modified V for 0.15, 0.10, 0.05,
// 0.025 and 0.01.
const std::array<double, KuiperLevelCount> KuiperCriticalValues{1.537, 1.62, 1.747, 1.862, 2.001};

// The walk starts at the last value, so the Values of a two-sample row must run from level 0.5 to
// level 0.001 to match these texts.
const std::array<QString, WatsonTwoSampleLevelCount + 1> WatsonTwoSamplePLevelTexts{
    QStringLiteral("> 0.5"),         QStringLiteral("0.5 > p > 0.2"),
    QStringLiteral("0.2 > p > 0.1"), QStringLiteral("0.1 > p > 0.05"),
    QStringLiteral("< 0.05"),        QStringLiteral("< 0.02"),
    QStringLiteral("< 0.01"),        QStringLiteral("< 0.005"),
    QStringLiteral("< 0.002"),       QStringLiteral("< 0.001")};

// Sizes between two rows are interpolated on 1 / n, not on n. For n = 11 the weight is g =
// (1000/10 - 1000/11) / (1000/10 - 1000/12) = 0.545, and the 0.05 value becomes 1.042 + 0.455 *
// (1.048 - 1.042) = 1.0447. Above 200 the row for 200 holds.
std::array<double, MooreLevelCount> MooreCriticalValues(int n)
{
    // Both bounds are inclusive row numbers, hence the size less one. The key is the first column,
    // and whole sizes compare exactly as doubles.
    return CriticalRowByKey(MooreTable, 0, MooreTable.size() - 1, n, SizeInterpolationScale,
                            [](const auto &row) { return row[0]; },
                            [](const auto &row) { return ValuesOf(row); });
}

// A statistic equal to a critical value counts as reaching it. With n = 10 and RStar = 1.05 the
// walk passes 1.144 and stops at 1.048, the 0.05 value, which gives "< 0.05".
QString MoorePLevelText(int n, double RStar)
{
    // Most extreme level (0.001, the last column) first.
    return PLevelText(MooreCriticalValues(n), RStar, TLevelWalk::FromLast, MoorePLevelTexts);
}

std::array<double, RaoLevelCount> RaoCriticalValues(int n)
{
    // No smallest size is enforced: n = 3 is extrapolated from the rows for 4 and 5 with g =
    // -1.667, giving about 236.47 for level 0.01.
    return CriticalRowByKey(RaoTable, 0, RaoTable.size() - 1, n, SizeInterpolationScale,
                            [](const auto &row) { return row[0]; },
                            [](const auto &row) { return ValuesOf(row); });
}

// U must be in degrees like the table. With n = 20 and U = 165 the walk misses 176.02 and stops at
// 161.79, giving "< 0.05"; starting from the last column it would stop at 85.89 at once and report
// "0.99 > p > 0.95".
QString RaoPLevelText(int n, double U)
{
    // The critical values fall with the level: 0.01, the first column, is the
    // most extreme.
    return PLevelText(RaoCriticalValues(n), U, TLevelWalk::FromFirst, RaoPLevelTexts);
}

// DistIndex 0 selects the uniform distribution, and any other value is treated as von Mises with
// concentration Kappa.
std::array<double, WatsonU2LevelCount> WatsonU2CriticalValues(int DistIndex, double Kappa)
{
    // Kappa is ignored here, so a caller testing uniformity may pass any value.
    if (DistIndex == 0)
        return ValuesOf(WatsonU2Table[WatsonU2UniformRow]);
    // For Kappa = 3 the rows for 2 and 4 are mixed with g = (500 - 333.3) / (500 - 250) = 0.667,
    // and the 0.05 value is 0.113 + 0.333 * (0.101 - 0.113) = 0.109.
    return CriticalRowByKey(WatsonU2Table, WatsonU2FirstVonMisesRow, WatsonU2Table.size() - 1,
                            Kappa, SizeInterpolationScale,
                            [](const auto &row) { return row[0]; },
                            [](const auto &row) { return ValuesOf(row); });
}

// U2 is compared as passed. The uniform row is tabled for the modified statistic, so with
// DistIndex 0 the caller must have applied that modification already.
QString WatsonU2PLevelText(int DistIndex, double Kappa, double U2)
{
    // With DistIndex 0 and U2 = 0.2 the walk down from 0.304 stops at 0.187, the 0.05 value, and
    // gives "< 0.05".
    return PLevelText(WatsonU2CriticalValues(DistIndex, Kappa), U2, TLevelWalk::FromLast,
                      WatsonU2PLevelTexts);
}

// V is the modified statistic, which is why no sample size is asked for. The test for NaN has to
// come first: NaN compares false with every bound and would otherwise be reported as "> 0.15".
QString KuiperPLevelText(double V)
{
    // Exact comparison with the marker a result that was not computed holds.
    if (std::isnan(V) || V == NotComputedValue)
        return NotComputedText;
    // Each bound belongs to the row below it: V = 2.001 is "< 0.01".
    std::size_t index = 0;
    // The bounds ascend, so the first one not reached ends the count. V = 1.8 reaches 1.537, 1.62
    // and 1.747, and index 3 is "< 0.05".
    while (index < KuiperCriticalValues.size() && V >= KuiperCriticalValues[index])
        ++index;
    // The index is at most the number of bounds, which is the last entry, as the array has one
    // text more than there are bounds.
    return KuiperPLevelTexts[index];
}

// Gives access to a table row by its 1-based number, so row 1 is the first exact pair and row 126
// is the one at FirstEqualSizeRow. The reference points into the table itself.
const TWatsonTwoSampleRow &WatsonTwoSampleTableRow(int Index)
{
    // Q_ASSERT does nothing when QT_NO_DEBUG is defined, so keeping Index in range is the caller's
    // duty.
    Q_ASSERT(Index >= 1 && Index <= WatsonTwoSampleRowCount);
    return WatsonTwoSampleTable[static_cast<std::size_t>(Index - 1)];
}

// The order of the two sizes does not matter. The smaller one decides the method: up to 12 an
// exact pair is searched, above that the equal-size rows are interpolated.
std::array<double, WatsonTwoSampleLevelCount> WatsonTwoSampleCriticalValues(int n1, int n2)
{
    // Held as doubles to match the sizes stored in the rows. The search below compares the smaller
    // size with N1, so exact pairs must be stored with the smaller size first.
    const double m = std::min(n1, n2);
    const double M = std::max(n1, n2);
    if (m <= LargestExactPairSize) {
        // The exact pairs are used as they stand; a pair the table does not
        // hold (7 and 19, or a larger size beyond its block) takes the limit.
        for (std::size_t r = 0; r < FirstEqualSizeRow; ++r) {
            // A plain scan over the exact block only; the equal-size rows after it are not
            // candidates here.
            const TWatsonTwoSampleRow &row = WatsonTwoSampleTable[r];
            // Exact comparison of whole sizes held as doubles.
            if (row.N1 == m && row.N2 == M)
                return row.Values;
        }
        return WatsonTwoSampleTable[InfiniteSizeRow].Values;
    }
    // Between equal sizes 14 and 100 the rows are chosen by the smaller size
    // alone; below 14 (13) and above 100 the limit row holds.
    const double lastEqualSize = WatsonTwoSampleTable[InfiniteSizeRow - 1].N1;
    // Both ends need this test before the lookup. Without it a smaller size of 13 would be
    // extrapolated from the first two equal-size rows, and one above 100 would get the row for 100
    // instead of the limit.
    if (m < WatsonTwoSampleTable[FirstEqualSizeRow].N1 || m > lastEqualSize)
        return WatsonTwoSampleTable[InfiniteSizeRow].Values;
    // The range ends one row before the limit row, so the limit is not blended in. Sizes 20 and 50
    // are looked up as 20, exactly like 20 and 20.
    return CriticalRowByKey(WatsonTwoSampleTable, FirstEqualSizeRow, InfiniteSizeRow - 1, m,
                            TwoSampleInterpolationScale,
                            [](const TWatsonTwoSampleRow &row) { return row.N1; },
                            [](const TWatsonTwoSampleRow &row) { return row.Values; });
}

// A pair that fell back to the limit row gets its text in the same way, with nothing in the result
// to show it.
QString WatsonTwoSamplePLevelText(int n1, int n2, double U2)
{
    return PLevelText(WatsonTwoSampleCriticalValues(n1, n2), U2, TLevelWalk::FromLast,
                      WatsonTwoSamplePLevelTexts);
}

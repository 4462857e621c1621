// Generates Watson's two-sample U² table of critical values
// (stats/core/tables/WatsonTwoSampleTable.cpp) and writes it to standard output.
//
// For two samples of sizes n1 and n2 without ties, all C(n1 + n2, n1)
// arrangements of the pooled sample on the circle are equally likely under the
// null hypothesis. Each arrangement is a lattice path; after k observations, i
// of them from sample 1 and j from sample 2, the difference of the empirical
// distribution functions is d_k = i/n1 - j/n2 = D_k / (n1 n2) with
// D_k = n2 i - n1 j, and
//   U² = n1 n2 / N² [sum d_k² - (sum d_k)² / N]           (Watson 1962)
//      = (N S2 - S1²) / (N³ n1 n2),   S1 = sum D_k, S2 = sum D_k², N = n1 + n2,
// so the exact null distribution is a count of paths per integer N S2 - S1².
// The critical value of level a is the smallest attainable U² whose upper-tail
// probability P(U² >= u) is at most a (Burr 1964); 1 marks a level that no
// arrangement reaches.
//
// Rows:
// - the exact pairs with n1 = 4 to 12 (Burr 1964), by full enumeration, four
//   decimals;
// - equal sizes 14, 30 and 100 and the limit for infinite sizes, the
//   published large-sample values;
// - the other equal sizes (16 to 25, 35 to 80), harmonically interpolated on
//   100/n between their published neighbours, as the table lookup itself
//   would; their exact enumeration is out of reach (C(36, 18) = 9.1e9 paths
//   for 18 and 18 already), and from 14 on the published rows are not exact.
//
// Usage: vex_watson_u2_table [--exact-only]
//   --exact-only writes only the enumerated rows, one per line.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>
#include <future>

namespace {

// The levels in thousandths, so that the tail counts compare exactly.
constexpr std::array<std::uint64_t, 9> LevelsPerMille{500, 200, 100, 50, 20, 10, 5, 2, 1};
using TRowValues = std::array<double, LevelsPerMille.size()>;

// Decimals of the table: four for the exact pairs (as Burr 1964 gives them),
// three for the equal sizes from 14 on.
constexpr int ExactPairDecimals = 4;
constexpr int EqualSizeDecimals = 3;

struct TEnumeration {
    int n1 = 0;
    int n2 = 0;
    // Paths per value of N S2 - S1².
    std::unordered_map<std::int64_t, std::uint64_t> counts;
};

// Depth-first walk over all lattice paths from (0, 0) to (n1, n2), carrying the
// running sums; the leaf adds one path to its statistic's count.
class TPathWalker {
public:
    explicit TPathWalker(TEnumeration &e) : e_(e), N_(e.n1 + e.n2) {}

    void Walk(int i, int j, std::int64_t S1, std::int64_t S2)
    {
        if (i == e_.n1 && j == e_.n2) {
            ++e_.counts[N_ * S2 - S1 * S1];
            return;
        }
        if (i < e_.n1) {
            const std::int64_t D = static_cast<std::int64_t>(e_.n2) * (i + 1) - static_cast<std::int64_t>(e_.n1) * j;
            Walk(i + 1, j, S1 + D, S2 + D * D);
        }
        if (j < e_.n2) {
            const std::int64_t D = static_cast<std::int64_t>(e_.n2) * i - static_cast<std::int64_t>(e_.n1) * (j + 1);
            Walk(i, j + 1, S1 + D, S2 + D * D);
        }
    }

private:
    TEnumeration &e_;
    std::int64_t N_;
};

TEnumeration Enumerate(int n1, int n2)
{
    TEnumeration e;
    e.n1 = n1;
    e.n2 = n2;
    TPathWalker(e).Walk(0, 0, 0, 0);
    return e;
}

double RoundTo(double value, int decimals)
{
    const double factor = std::pow(10.0, decimals);
    return std::round(value * factor) / factor;
}

TRowValues CriticalValues(const TEnumeration &e, int decimals)
{
    const double N = e.n1 + e.n2;
    const double denominator = N * N * N * e.n1 * e.n2;
    std::vector<std::pair<std::int64_t, std::uint64_t>> distribution(e.counts.begin(), e.counts.end());
    std::sort(distribution.begin(), distribution.end());
    std::uint64_t total = 0;
    for (const auto &entry : distribution)
        total += entry.second;
    TRowValues values{};
    for (std::size_t l = 0; l < LevelsPerMille.size(); ++l) {
        // Walk down from the largest statistic while the upper tail stays
        // within the level; the last value passed is the critical value.
        std::uint64_t tail = 0;
        double critical = 1;
        for (auto entry = distribution.rbegin(); entry != distribution.rend(); ++entry) {
            tail += entry->second;
            if (tail * 1000 > LevelsPerMille[l] * total)
                break;
            critical = RoundTo(static_cast<double>(entry->first) / denominator, decimals);
        }
        values[l] = critical;
    }
    return values;
}

// The published large-sample rows: equal sizes 14, 30 and 100, and the limit
// for infinite sizes. They are not exact enumerations (the exact 14 and 14 row
// is 0.074, 0.12, 0.154, ...), so the rows between them are interpolated from
// them rather than mixed with exact ones.
constexpr TRowValues Published14{0.07, 0.117, 0.151, 0.183, 0.226, 0.258, 0.289, 0.33, 0.361};
constexpr TRowValues Published30{0.069, 0.117, 0.152, 0.186, 0.23, 0.263, 0.296, 0.339, 0.372};
constexpr TRowValues Published100{0.069, 0.117, 0.152, 0.187, 0.233, 0.267, 0.3, 0.345, 0.378};
constexpr TRowValues PublishedLimit{0.071, 0.1167, 0.1518, 0.1869, 0.2333, 0.2684, 0.3035, 0.35, 0.3851};

TRowValues Interpolated(double n, double k0, const TRowValues &v0, double k1, const TRowValues &v1)
{
    const double g = (100 / k0 - 100 / n) / (100 / k0 - 100 / k1);
    TRowValues values{};
    for (std::size_t l = 0; l < LevelsPerMille.size(); ++l)
        values[l] = RoundTo(v1[l] + (1 - g) * (v0[l] - v1[l]), EqualSizeDecimals);
    return values;
}

std::string Number(double v)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.10g", v);
    return text;
}

void PrintRow(const std::string &n1, const std::string &n2, const TRowValues &values)
{
    std::string line = "    {" + n1 + ", " + n2 + ", {";
    for (std::size_t l = 0; l < values.size(); ++l)
        line += (l ? ", " : "") + Number(values[l]);
    std::printf("%s}},\n", line.c_str());
}

} // namespace

int main(int argc, char **argv)
{
    const bool exactOnly = argc > 1 && std::strcmp(argv[1], "--exact-only") == 0;

    // Burr's exact pairs: n1 with n2 from n1 up to the block's last size; there
    // is no row for 7 and 19 (the lookup then takes the limit).
    struct TBlock { int n1; int last; };
    const std::array<TBlock, 9> blocks{{{4, 30}, {5, 30}, {6, 30}, {7, 23}, {8, 20},
                                        {9, 16}, {10, 15}, {11, 13}, {12, 12}}};
    std::vector<std::pair<int, int>> pairs;
    for (const TBlock &block : blocks)
        for (int n2 = block.n1; n2 <= block.last; ++n2)
            if (!(block.n1 == 7 && n2 == 19))
                pairs.emplace_back(block.n1, n2);

    std::vector<std::future<TRowValues>> exactRows;
    for (const auto &[n1, n2] : pairs)
        exactRows.push_back(std::async(std::launch::async, [n1 = n1, n2 = n2] {
            return CriticalValues(Enumerate(n1, n2), ExactPairDecimals);
        }));

    if (!exactOnly) {
        std::printf("// Generated by tools/watson_u2_table (vex_watson_u2_table); do not edit.\n"
                    "// Watson's two-sample U² critical values for the levels 0.5, 0.2, 0.1, 0.05,\n"
                    "// 0.02, 0.01, 0.005, 0.002, 0.001; see the tool for how each row is made.\n\n"
                    "#include \"tables/WatsonTwoSampleTable.h\"\n\n"
                    "const std::array<TWatsonTwoSampleRow, WatsonTwoSampleRowCount> WatsonTwoSampleTable{{\n");
    }
    for (std::size_t r = 0; r < pairs.size(); ++r)
        PrintRow(std::to_string(pairs[r].first), std::to_string(pairs[r].second), exactRows[r].get());
    if (exactOnly)
        return 0;

    PrintRow("14", "14", Published14);
    for (int n : {16, 18, 20, 25})
        PrintRow(std::to_string(n), std::to_string(n), Interpolated(n, 14, Published14, 30, Published30));
    PrintRow("30", "30", Published30);
    for (int n : {35, 40, 50, 60, 80})
        PrintRow(std::to_string(n), std::to_string(n), Interpolated(n, 30, Published30, 100, Published100));
    PrintRow("100", "100", Published100);
    PrintRow("InfiniteTableKey", "InfiniteTableKey", PublishedLimit);
    std::printf("}};\n");
    return 0;
}

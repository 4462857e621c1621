// Sorting the cases of a data set by one or two variables.
#include "DataSetTestSupport.h"

#include "variables/VexFloat.h"
#include "variables/VexGroup.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numeric>
#include <random>
#include <vector>

namespace {

// tests/oracle/sort_order.R: the two sort variables (NA is missing).
const std::vector<std::optional<double>> OraclePrimary = {3, 1, 2, 1, 3, std::nullopt, 2, 1,
                                                          3, 2, 1, std::nullopt, 2, 3, 1, 2};
const std::vector<std::optional<double>> OracleSecondary = {5, 7, 5, 6, 5, 1, std::nullopt, 6,
                                                            4, 4, 7, 2, 4, 5, 6, 9};

struct TOrderCase
{
    const char *Name;
    bool CompleteOnly; // only the cases where both variables have a value
    bool UseSecondary;
    bool AscendingPrimary;
    bool AscendingSecondary;
    std::vector<int> Expected; // case numbers (of the cases used) in sorted order
};

class SortCasesTest : public DataSetTest
{
protected:
    TVexVariable *AddTexts(int Type, const QString &Name, const QStringList &Texts)
    {
        TVexVariable *v = ds.AddVariable(Type, Name, -1, -1);
        for (int i = 0; i < Texts.size(); ++i)
            v->SetAsString(i + 1, Texts[i]);
        return v;
    }
    QStringList Texts(int Index) const
    {
        QStringList texts;
        const TVexVariable *v = ds.GetVariable(Index);
        for (std::int32_t i = 1; i <= v->GetCount(); ++i)
            texts << v->GetAsString(i);
        return texts;
    }
    void Fill(TVexFloat &V, const std::vector<std::optional<double>> &Values)
    {
        for (size_t i = 0; i < Values.size(); ++i) {
            if (Values[i])
                V.SetAsFloat(std::int32_t(i + 1), *Values[i]);
            else
                V.SetMissing(std::int32_t(i + 1));
        }
    }
};

TEST_F(SortCasesTest, OrderMatchesRsStableOrder)
{
    // tests/oracle/sort_order.txt (Rscript sort_order.R, R 4.2.2 base order()).
    const std::vector<TOrderCase> cases = {
        {"ascending_both", false, true, true, true, {4, 8, 15, 2, 11, 10, 13, 3, 16, 7, 9, 1, 5, 14, 6, 12}},
        {"ascending_primary_only", false, false, true, true, {2, 4, 8, 11, 15, 3, 7, 10, 13, 16, 1, 5, 9, 14, 6, 12}},
        {"descending_primary_ascending_secondary", true, true, false, true, {7, 1, 5, 11, 8, 10, 3, 13, 4, 6, 12, 2, 9}},
        {"descending_both", true, true, false, false, {1, 5, 11, 7, 13, 3, 8, 10, 2, 9, 4, 6, 12}},
    };
    for (const TOrderCase &c : cases) {
        SCOPED_TRACE(c.Name);
        ds.Clear();
        std::vector<std::optional<double>> primary;
        std::vector<std::optional<double>> secondary;
        for (size_t i = 0; i < OraclePrimary.size(); ++i) {
            if (c.CompleteOnly && (!OraclePrimary[i] || !OracleSecondary[i]))
                continue;
            primary.push_back(OraclePrimary[i]);
            secondary.push_back(OracleSecondary[i]);
        }
        auto *id = AddLinear("Id", {});
        for (size_t i = 0; i < primary.size(); ++i)
            id->SetAsFloat(std::int32_t(i + 1), double(i + 1));
        Fill(*AddLinear("P", {}), primary);
        Fill(*AddLinear("S", {}), secondary);

        ds.SortCases(2, c.UseSecondary ? 3 : 0, c.AscendingPrimary, c.AscendingSecondary, -1, -1);

        QStringList expected;
        for (int k : c.Expected)
            expected << QString::number(k);
        EXPECT_EQ(Column(1), expected);
    }
}

TEST_F(SortCasesTest, EveryKindFollowsItsCase)
{
    AddAngles("Key", {30, 10, 20});
    AddTexts(vtLabel, "Name", {"thirty", "ten", "twenty"});
    AddTexts(vtSubgroup, "Site", {"c", "a", "b"});
    AddTexts(vtTime, "Time", {"03:00", "01:00", "02:00"});
    const QStringList times = Texts(4);

    ds.SortCases(1, 0, true, true, -1, -1);

    EXPECT_EQ(Column(1), QStringList({"10", "20", "30"}));
    EXPECT_EQ(Texts(2), QStringList({"ten", "twenty", "thirty"}));
    EXPECT_EQ(Texts(3), QStringList({"a", "b", "c"}));
    EXPECT_EQ(Texts(4), QStringList({times[1], times[2], times[0]}));
    EXPECT_TRUE(host.ui().statusHistory().contains("Sorting..."));
    EXPECT_TRUE(host.ui().statusText().isEmpty());
}

TEST_F(SortCasesTest, SubgroupKeySortsByLabelAndKeepsEachLabelsCases)
{
    // Labels in the order they were typed: "y" before "x".
    AddTexts(vtSubgroup, "Site", {"y", "x", "y", "x"});
    AddLinear("Id", {1, 2, 3, 4});

    ds.SortCases(1, 0, false, true, -1, -1);

    EXPECT_EQ(Texts(1), QStringList({"y", "y", "x", "x"}));
    EXPECT_EQ(Column(2), QStringList({"1", "3", "2", "4"}));
}

TEST_F(SortCasesTest, VariablesOutsideTheRangeKeepTheirOrder)
{
    AddLinear("Before", {1, 2, 3});
    AddLinear("Key", {3, 1, 2});
    AddLinear("Follows", {30, 10, 20});
    AddLinear("After", {1, 2, 3});

    ds.SortCases(2, 0, true, true, 2, 3);

    EXPECT_EQ(Column(1), QStringList({"1", "2", "3"}));
    EXPECT_EQ(Column(2), QStringList({"1", "2", "3"}));
    EXPECT_EQ(Column(3), QStringList({"10", "20", "30"}));
    EXPECT_EQ(Column(4), QStringList({"1", "2", "3"}));
}

TEST_F(SortCasesTest, SortVariableOutsideTheRangeStillMovesWithTheCases)
{
    AddLinear("Key", {3, 1, 2});
    AddLinear("Second", {9, 7, 8});
    AddLinear("Follows", {30, 10, 20});

    // Only "Follows" is in the range; both sort variables are reordered too.
    ds.SortCases(1, 2, true, true, 3, 3);

    EXPECT_EQ(Column(1), QStringList({"1", "2", "3"}));
    EXPECT_EQ(Column(2), QStringList({"7", "8", "9"}));
    EXPECT_EQ(Column(3), QStringList({"10", "20", "30"}));
}

TEST_F(SortCasesTest, SortMovesStoredValuesUnchanged)
{
    // Proportions and percentages store degrees; 0.1 is 36.000000000000004
    // when it goes through the user's units and back.
    const std::vector<double> proportions = {0.7, 0.1, 0.3, 0.9};
    const std::vector<double> percentages = {70.1, 10.3, 30.7, 90.9};
    AddLinear("Key", {4, 1, 3, 2});
    TVexVariable *p = ds.AddVariable(vtCircProport, "P", -1, -1);
    TVexVariable *q = ds.AddVariable(vtCircPercent, "Q", -1, -1);
    for (std::int32_t i = 1; i <= 4; ++i) {
        p->SetAsFloat(i, proportions[size_t(i - 1)]);
        q->SetAsFloat(i, percentages[size_t(i - 1)]);
    }
    auto stored = [&](int Index) {
        std::vector<std::uint64_t> bits;
        const auto *v = dynamic_cast<const TVexFloat *>(ds.GetVariable(Index));
        for (std::int32_t i = 1; i <= v->GetCount(); ++i)
            bits.push_back(std::bit_cast<std::uint64_t>(v->GetRawValue(i)));
        return bits;
    };
    const std::vector<std::uint64_t> before2 = stored(2);
    const std::vector<std::uint64_t> before3 = stored(3);

    ds.SortCases(1, 0, true, true, -1, -1);

    // Key 4, 1, 3, 2 ascending: the cases 2, 4, 3, 1.
    const std::vector<size_t> from = {1, 3, 2, 0};
    const std::vector<std::uint64_t> after2 = stored(2);
    const std::vector<std::uint64_t> after3 = stored(3);
    for (size_t k = 0; k < from.size(); ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(after2[k], before2[from[k]]);
        EXPECT_EQ(after3[k], before3[from[k]]);
    }
}

TEST_F(SortCasesTest, CurrentSubgroupingStaysInStepWithItsSource)
{
    for (const bool sourceInRange : {true, false}) {
        SCOPED_TRACE(sourceInRange);
        ds.Clear();
        AddLinear("Key", {2, 1});
        TVexVariable *site = AddTexts(vtSubgroup, "Site", {"b", "a"});
        ds.SetSubgroupVariable(site, dsNone);
        ASSERT_NE(ds.GetSubgrouping(), nullptr);

        ds.SortCases(1, 0, true, true, 1, sourceInRange ? 2 : 1);

        const QStringList site2 = Texts(2);
        EXPECT_EQ(site2, sourceInRange ? QStringList({"a", "b"}) : QStringList({"b", "a"}));
        EXPECT_EQ(ds.GetSubgrouping()->GetAsString(1), site2[0]);
        EXPECT_EQ(ds.GetSubgrouping()->GetAsString(2), site2[1]);
    }
}

// Keys with many ties, missing values and both zeros, long enough for the
// sort's merges: the order must be the one two stable sorts give (first
// key, ties by the second, then the cases' old order), whatever the
// directions and whichever kind of variable the second key is. The reference
// is std::stable_sort over the stored values (missing is the largest, and
// -0 equals 0).
TEST_F(SortCasesTest, LongKeysWithTiesSortInTheStableTwoKeyOrder)
{
    struct TDirections
    {
        const char *Name;
        bool UseSecondary;
        bool SubgroupSecondary;
        bool AscendingPrimary;
        bool AscendingSecondary;
    };
    const TDirections table[] = {
        {"first only, ascending", false, false, true, true},
        {"first only, descending", false, false, false, true},
        {"both ascending", true, false, true, true},
        {"first descending, second ascending", true, false, false, true},
        {"first ascending, second descending", true, false, true, false},
        {"both descending", true, false, false, false},
        {"subgroup second, ascending", true, true, true, true},
        {"subgroup second, descending", true, true, false, false},
    };
    constexpr std::int32_t N = 1000;
    for (const TDirections &d : table) {
        SCOPED_TRACE(d.Name);
        ds.Clear();
        std::mt19937 random(4242);
        auto *id = AddLinear("Id", {});
        auto *first = AddLinear("First", {});
        auto *second = d.SubgroupSecondary ? nullptr : AddLinear("Second", {});
        TVexVariable *site = d.SubgroupSecondary ? AddTexts(vtSubgroup, "Site", {}) : nullptr;
        const QStringList labels = {"d", "b", "c", "a"};
        for (std::int32_t i = 1; i <= N; ++i) {
            id->SetAsFloat(i, i);
            // Eight values, one of them missing, and the two zeros.
            const int f = int(random() % 8);
            if (f == 7)
                first->SetMissing(i);
            else
                first->SetAsFloat(i, f == 6 ? -0.0 : double(f % 3));
            const int g = int(random() % 5);
            if (site)
                site->SetAsString(i, labels[g % 4]);
            else if (g == 4)
                second->SetMissing(i);
            else
                second->SetAsFloat(i, g == 3 ? -0.0 : double(g) - 1);
        }
        // The reference order over the stored values; subgroups by label text.
        auto stored = [&](int Index, std::int32_t Case) {
            if (site && Index == 3)
                return double(site->GetAsString(Case).at(0).unicode());
            return dynamic_cast<const TVexFloat *>(ds.GetVariable(Index))->GetRawValue(Case);
        };
        auto before = [](double x, double y, bool ascending) { return ascending ? x < y : y < x; };
        std::vector<std::int32_t> expected(N);
        std::iota(expected.begin(), expected.end(), 1);
        std::vector<std::int32_t> previousOrder = expected;
        std::stable_sort(expected.begin(), expected.end(), [&](std::int32_t a, std::int32_t b) {
            if (before(stored(2, a), stored(2, b), d.AscendingPrimary))
                return true;
            if (before(stored(2, b), stored(2, a), d.AscendingPrimary))
                return false;
            return d.UseSecondary && before(stored(3, a), stored(3, b), d.AscendingSecondary);
        });
        std::vector<std::uint64_t> firstBits;
        for (std::int32_t c : expected)
            firstBits.push_back(std::bit_cast<std::uint64_t>(first->GetRawValue(c)));

        ds.SortCases(2, d.UseSecondary ? 3 : 0, d.AscendingPrimary, d.AscendingSecondary, -1, -1);

        std::vector<std::int32_t> actual;
        std::vector<std::uint64_t> actualBits;
        for (std::int32_t i = 1; i <= N; ++i) {
            actual.push_back(std::int32_t(id->GetAsFloat(i)));
            actualBits.push_back(std::bit_cast<std::uint64_t>(first->GetRawValue(i)));
        }
        EXPECT_EQ(actual, expected);
        // Each zero keeps its sign: the values move, they are not rewritten.
        EXPECT_EQ(actualBits, firstBits);
    }
}

// A key holding NaN (a value with no order) still moves every variable with
// its cases: each case arrives once, its key beside it.
TEST_F(SortCasesTest, KeyWithNaNMovesEveryCaseAsOne)
{
    for (const bool ascending : {true, false}) {
        SCOPED_TRACE(ascending);
        ds.Clear();
        const double nan = std::numeric_limits<double>::quiet_NaN();
        auto *key = AddLinear("Key", {});
        auto *id = AddLinear("Id", {});
        const std::vector<double> keys = {3, 1, 2, nan, 5, 4, 1, 0, 2, 3, 6, 7, 5, 1, 9, 8, 2, 4, 6, 0, 3};
        for (size_t i = 0; i < keys.size(); ++i) {
            key->SetAsFloat(std::int32_t(i + 1), keys[i]);
            id->SetAsFloat(std::int32_t(i + 1), double(i));
        }

        ds.SortCases(1, 0, ascending, true, -1, -1);

        std::vector<bool> seen(keys.size());
        for (std::int32_t i = 1; i <= key->GetCount(); ++i) {
            const auto from = size_t(id->GetAsFloat(i));
            ASSERT_LT(from, keys.size());
            EXPECT_FALSE(seen[from]);
            seen[from] = true;
            const double k = key->GetRawValue(i);
            EXPECT_TRUE(std::bit_cast<std::uint64_t>(k) == std::bit_cast<std::uint64_t>(keys[from]));
        }
    }
}

} // namespace

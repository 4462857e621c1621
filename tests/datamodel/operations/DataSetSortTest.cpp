// Sorting the cases of a data set by one or two variables.
#include "DataSetTestSupport.h"

#include "variables/VexFloat.h"
#include "variables/VexGroup.h"

#include <bit>
#include <cstdint>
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

} // namespace

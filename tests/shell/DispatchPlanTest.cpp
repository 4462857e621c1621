#include "dispatch/DispatchPlan.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <tuple>
#include <vector>

namespace {

// A variable list as the dialog shows it: every item, checked or not.
struct TListCase
{
    const char *Name;
    int ItemCount;
    std::vector<int> Checked; // item positions
    int Source;               // item position of the subgrouping's variable, -1 none
    int Labels;               // L; 0 with Source -1 means no subgrouping
    bool Missing;             // M
    int NoData;               // item position of a variable without data, -1 none
};

const TListCase ListCases[] = {
    {"TwoVariablesNoGroups", 2, {0, 1}, -1, 0, false, -1},
    {"FourItemsTwoChecked", 4, {1, 3}, -1, 0, false, -1},
    {"CheckedVariableWithoutData", 4, {0, 1, 2}, -1, 0, false, 1},
    {"TwoLabelsWithMissing", 2, {0, 1}, 3, 2, true, -1},
    {"TwoLabelsNoMissing", 3, {0, 1, 2}, -1, 2, false, -1},
    {"SourceChecked", 4, {0, 1, 2}, 1, 3, true, -1},
    {"SourceUnchecked", 4, {0, 2, 3}, 1, 2, true, -1},
    {"OneLabelWithMissing", 3, {0, 1, 2}, -1, 1, true, -1},
    {"SingleCheckedVariable", 3, {2}, -1, 3, true, -1},
    {"ManyLabels", 3, {0, 2}, -1, 5, true, 2},
};

bool Grouped(const TListCase &c)
{
    return c.Labels > 0;
}

std::vector<TDispatchItem> ItemsOf(const TListCase &c)
{
    std::vector<TDispatchItem> items;
    for (const int pos : c.Checked) {
        TDispatchItem item;
        item.VarIndex = pos + 1;
        item.IsSource = pos == c.Source;
        item.HasData = pos != c.NoData;
        items.push_back(item);
    }
    return items;
}

TSubgroupShape ShapeOf(const TListCase &c)
{
    return {Grouped(c), c.Labels, c.Missing};
}

using TCellKey = std::tuple<int, int, int, int, int, int, int>; // row col test, item/label of both

// Brute force: the (variable, subgroup) combinations of the checked
// variables (not the subgrouping's own) in list order, and every pair of
// them once at (index of the first, index of the second).
std::set<TCellKey> EnumeratePairwise(const TListCase &c)
{
    struct TCombo { int Item; int Label; bool Data; };
    std::vector<TCombo> combos;
    int item = 0;
    for (int pos = 0; pos < c.ItemCount; ++pos) {
        if (std::find(c.Checked.begin(), c.Checked.end(), pos) == c.Checked.end())
            continue;
        const int index = item++;
        if (Grouped(c) && pos == c.Source)
            continue;
        const bool data = pos != c.NoData;
        if (!Grouped(c)) {
            combos.push_back({index, TSampleRef::AllCases, data});
            continue;
        }
        for (int l = 0; l < c.Labels; ++l)
            combos.push_back({index, l, data});
        if (c.Missing)
            combos.push_back({index, TSampleRef::MissingGroup, data});
    }
    std::set<TCellKey> cells;
    for (int a = 0; a < int(combos.size()); ++a)
        for (int b = a + 1; b < int(combos.size()); ++b) {
            // Without subgroups a variable without data keeps an empty row and column.
            if (!Grouped(c) && !(combos[a].Data && combos[b].Data))
                continue;
            cells.insert({a, b, 0, combos[a].Item, combos[a].Label, combos[b].Item, combos[b].Label});
        }
    return cells;
}

std::set<TCellKey> CellsOf(const TPairPlan &Plan)
{
    std::set<TCellKey> cells;
    for (const TPairCell &cell : Plan.Cells)
        cells.insert({cell.Row, cell.Col, cell.Test, cell.First.Item, cell.First.Label, cell.Second.Item,
                      cell.Second.Label});
    return cells;
}

void ExpectInsideMatrix(const TPairPlan &Plan)
{
    for (const TPairCell &cell : Plan.Cells) {
        EXPECT_GE(cell.Row, 0);
        EXPECT_LT(cell.Row, Plan.Rows);
        EXPECT_GE(cell.Col, 0);
        EXPECT_LT(cell.Col, Plan.Cols);
        EXPECT_GE(cell.Test, 0);
        EXPECT_LT(cell.Test, Plan.Tests);
    }
}

} // namespace

TEST(DispatchPlan, PairwiseCellsAgreeWithBruteForceAndStayInsideTheMatrix)
{
    for (const TListCase &c : ListCases) {
        SCOPED_TRACE(c.Name);
        const TPairPlan plan = PlanPairwise(ItemsOf(c), ShapeOf(c));
        const std::set<TCellKey> expected = EnumeratePairwise(c);
        EXPECT_EQ(CellsOf(plan), expected);
        EXPECT_EQ(plan.Cells.size(), expected.size()); // no cell twice
        const int layers = Grouped(c) ? c.Labels + (c.Missing ? 1 : 0) : 1;
        EXPECT_EQ(plan.Rows, int(c.Checked.size()) * layers);
        ExpectInsideMatrix(plan);
    }
}

// Two variables, two labels and missing subgroups: the loop read literally
// filed (A missing, B missing) at (2, 6) of a 6x6 matrix after testing A's
// missing subgroup against itself.
TEST(DispatchPlan, MissingAgainstMissingOnlyAcrossVariables)
{
    std::vector<TDispatchItem> items(2);
    const TPairPlan plan = PlanPairwise(items, {true, 2, true});
    ASSERT_EQ(plan.Rows, 6);
    ASSERT_EQ(plan.Cells.size(), 15u);
    for (const TPairCell &cell : plan.Cells)
        EXPECT_FALSE(cell.First == cell.Second);
    const auto it = std::find_if(plan.Cells.begin(), plan.Cells.end(), [](const TPairCell &cell) {
        return cell.First.Label == TSampleRef::MissingGroup && cell.Second.Label == TSampleRef::MissingGroup;
    });
    ASSERT_NE(it, plan.Cells.end());
    EXPECT_EQ(it->Row, 2);
    EXPECT_EQ(it->Col, 5);
    ExpectInsideMatrix(plan);
}

TEST(DispatchPlan, CircCircCorrelationsPairEqualSubgroupsWithMissingAsLastLayer)
{
    std::vector<TDispatchItem> items(3);
    items[1].IsSource = true;
    const TPairPlan plan = PlanCircCircCorrelation(items, {true, 2, true});
    EXPECT_EQ(plan.Rows, 3);
    EXPECT_EQ(plan.Tests, 3);
    // Only items 0 and 2 (the source is passed over), labels 0, 1 and missing at layer L.
    ASSERT_EQ(plan.Cells.size(), 3u);
    for (const TPairCell &cell : plan.Cells) {
        EXPECT_EQ(cell.Row, 0);
        EXPECT_EQ(cell.Col, 2);
        EXPECT_EQ(cell.First.Label, cell.Second.Label);
    }
    EXPECT_EQ(plan.Cells[2].Test, 2);
    EXPECT_EQ(plan.Cells[2].First.Label, TSampleRef::MissingGroup);
    ExpectInsideMatrix(plan);

    const TPairPlan plain = PlanCircCircCorrelation(items, {});
    EXPECT_EQ(plain.Cells.size(), 3u); // (0,1) (0,2) (1,2)
    ExpectInsideMatrix(plain);
}

TEST(DispatchPlan, CircLinRowsAreTheLargerKind)
{
    // Circular, linear, linear, circular(axial), linear: Gc 2, Gl 3.
    std::vector<TDispatchItem> items(5);
    for (const int i : {1, 2, 4}) {
        items[std::size_t(i)].Circular = false;
        items[std::size_t(i)].Linear = true;
    }
    const TPairPlan plan = PlanCircLinCorrelation(items, {true, 1, true});
    EXPECT_TRUE(plan.RowsAreLinear);
    EXPECT_EQ(plan.Rows, 3);
    EXPECT_EQ(plan.Cols, 2);
    EXPECT_EQ(plan.Tests, 2);
    EXPECT_EQ(plan.Cells.size(), 2u * 3u * 2u);
    ExpectInsideMatrix(plan);
    // Circular item 3 against linear item 1: row 0 (first linear), column 1, missing subgroup at layer L = 1.
    const auto it = std::find_if(plan.Cells.begin(), plan.Cells.end(), [](const TPairCell &c) {
        return c.First.Item == 3 && c.Second.Item == 1 && c.Test == 1;
    });
    ASSERT_NE(it, plan.Cells.end());
    EXPECT_EQ(it->Row, 0);
    EXPECT_EQ(it->Col, 1);
    EXPECT_EQ(it->First.Label, TSampleRef::MissingGroup);
}

TEST(DispatchPlan, BasicStatsSkipTheSubgroupingsOwnVariableInRawModeOnly)
{
    std::vector<TDispatchItem> items(2);
    items[0].IsSource = true;
    const TSubgroupShape shape{true, 2, true};
    const auto raw = PlanBasicStats(items, shape, true);
    ASSERT_EQ(raw.size(), 3u);
    EXPECT_EQ(raw[0], (TSampleRef{1, 0}));
    EXPECT_EQ(raw[2], (TSampleRef{1, TSampleRef::MissingGroup}));
    EXPECT_EQ(PlanBasicStats(items, shape, false).size(), 6u);
    EXPECT_EQ(PlanBasicStats(items, {}, true).size(), 2u);
    // Multisample mode includes it.
    EXPECT_EQ(PlanMultisample(items, shape).AllSamples.size(), 6u);
}

TEST(DispatchPlan, SecondOrderUsesOnlyMatchedPairsAndLikeAxes)
{
    std::vector<TDispatchItem> means(3);
    // Three mean variables, two r variables: only the first two pairs.
    TSecondOrderPlan plan = PlanSecondOrder(means, 2, {});
    EXPECT_EQ(plan.OneSample.size(), 2u);
    ASSERT_EQ(plan.TwoSample.size(), 1u);
    means[1].Axial = true;
    EXPECT_TRUE(PlanSecondOrder(means, 2, {}).TwoSample.empty());
    means[1].Axial = false;
    // With subgroups: L = 2, M = 1, two variables.
    plan = PlanSecondOrder(means, 2, {true, 2, true});
    EXPECT_EQ(plan.OneSample.size(), 4u); // the labels; the missing subgroup holds no vector
    // Same variable: (0,1), (0,m), (1,m); across: 2 x 3 from labels, 3 from missing.
    EXPECT_EQ(plan.TwoSample.size(), 3u + 3u + 6u + 3u);
    const auto added = std::count_if(plan.TwoSample.begin(), plan.TwoSample.end(),
                                     [](const TSecondOrderPair &p) { return p.AddAlways; });
    EXPECT_EQ(added, 2 + 2 + 3 + 2); // every pair with a missing subgroup
}

TEST(DispatchPlan, GraphPlans)
{
    std::vector<TDispatchItem> items(2);
    const TSubgroupShape shape{true, 3, true};
    // A stacked kind: one page per variable.
    const auto stacked = PlanGraphSamples(items, shape, true, true);
    ASSERT_EQ(stacked.size(), 2u);
    EXPECT_EQ(stacked[0].Label, TSampleRef::WholeGroup);
    EXPECT_EQ(PlanGraphSamples(items, shape, false, true).size(), 8u);

    // Q-Q of three samples: (1,2), (1,3), (2,3); reversed axes swap each pair.
    using P = std::vector<std::pair<int, int>>;
    EXPECT_EQ(PlanQQPairs(3, false), (P{{0, 1}, {0, 2}, {1, 2}}));
    EXPECT_EQ(PlanQQPairs(3, true), (P{{1, 0}, {2, 0}, {2, 1}}));

    // Scatterplots with subgroups and reversed axes: the missing subgroup's plot too.
    const auto pages = PlanScatterPages(items, shape, false, true);
    ASSERT_EQ(pages.size(), 4u);
    for (const TScatterPage &page : pages) {
        EXPECT_EQ(page.XItem, 1);
        EXPECT_EQ(page.YItem, 0);
    }
    EXPECT_EQ(pages.back().Label, TSampleRef::MissingGroup);
}

TEST(DispatchPlan, HistogramCaptionsInTheirOrderAndNoneWhenNothingMatches)
{
    THistKindChecks k;
    EXPECT_TRUE(HistogramGroupCaption(k).isEmpty());
    k.StepCirc = true;
    EXPECT_EQ(HistogramGroupCaption(k), QStringLiteral("Circ. Histogram"));
    EXPECT_TRUE(k.Stacked());
    k.StackRose = true;
    EXPECT_EQ(HistogramGroupCaption(k), QStringLiteral("Rose"));
    EXPECT_EQ(HistogramGroupCaption({false, false, false, true}), QStringLiteral("Arrow Histogram"));
    EXPECT_EQ(HistogramGroupCaption({false, false, true}), QStringLiteral("Lin. Histogram"));
}

TEST(DispatchPlan, ConcentrationZeroOrNotComputedRejectsTheVonMisesPlot)
{
    EXPECT_TRUE(ConcentrationUnusable(0.0));
    EXPECT_TRUE(ConcentrationUnusable(1e-13));
    EXPECT_TRUE(ConcentrationUnusable(-999));
    EXPECT_FALSE(ConcentrationUnusable(1e-6));
    EXPECT_FALSE(ConcentrationUnusable(2.5));
}

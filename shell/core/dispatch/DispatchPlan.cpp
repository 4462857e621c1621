/*
 * Turns the checked items and the subgroup shape into lists of samples, pairs and matrix
 * positions, without reading any case data. SubgroupSamples is the shared step that splits one
 * item into its samples; the planners append its results item by item, pair them up, or write out
 * the same label order themselves. Samples refer to items by their index in the vector passed in,
 * so a plan has meaning only together with that same vector.
 */
#include "dispatch/DispatchPlan.h"

#include "basic/VexBasicStats.h"
#include "base/MissingMarkers.h"

#include <algorithm>
#include <cmath>

namespace {

const QString RoseCaption = QStringLiteral("Rose");
const QString CircCaption = QStringLiteral("Circ. Histogram");
const QString ArrowCaption = QStringLiteral("Arrow Histogram");
const QString LinearCaption = QStringLiteral("Lin. Histogram");

// The (variable, subgroup) combinations of the pairwise tests in row order:
// each checked variable that is not the subgrouping's source, with its
// labels and then its missing subgroup.
std::vector<TSampleRef> PairwiseCombinations(const std::vector<TDispatchItem> &Items, const TSubgroupShape &Shape)
{
    std::vector<TSampleRef> combos;
    for (int i = 0; i < int(Items.size()); ++i)
        if (!Items[std::size_t(i)].IsSource) {
            const auto samples = SubgroupSamples(i, Shape);
            combos.insert(combos.end(), samples.begin(), samples.end());
        }
    return combos;
}

} // namespace

std::vector<TSampleRef> SubgroupSamples(int Item, const TSubgroupShape &Shape)
{
    if (!Shape.Active)
        return {TSampleRef{Item, TSampleRef::AllCases}};
    std::vector<TSampleRef> samples;
    samples.reserve(std::size_t(Shape.Layers()));
    // Labels count from 0 and the missing subgroup comes last, so 3 labels plus missing values
    // give positions 0, 1, 2 and 3. PlanCircLinCorrelation uses that position as the test layer,
    // so the order matters.
    for (int j = 0; j < Shape.Labels; ++j)
        samples.push_back({Item, j});
    if (Shape.HasMissing)
        samples.push_back({Item, TSampleRef::MissingGroup});
    return samples;
}

std::vector<TSampleRef> PlanBasicStats(const std::vector<TDispatchItem> &Items, const TSubgroupShape &Shape,
                                       bool RawMode)
{
    return PlanGraphSamples(Items, Shape, false, RawMode);
}

TPairPlan PlanMultisample(const std::vector<TDispatchItem> &Items, const TSubgroupShape &Shape)
{
    // Only AllSamples is filled; Rows, Cols and Cells keep their empty defaults because this test
    // has no matrix.
    TPairPlan plan;
    for (int i = 0; i < int(Items.size()); ++i) {
        const auto samples = SubgroupSamples(i, Shape);
        plan.AllSamples.insert(plan.AllSamples.end(), samples.begin(), samples.end());
    }
    return plan;
}

TPairPlan PlanPairwise(const std::vector<TDispatchItem> &Items, const TSubgroupShape &Shape)
{
    TPairPlan plan;
    const int checked = int(Items.size());
    if (!Shape.Active) {
        plan.Rows = plan.Cols = checked;
        for (int r = 0; r < checked; ++r)
            for (int c = r + 1; c < checked; ++c)
                if (Items[std::size_t(r)].HasData && Items[std::size_t(c)].HasData)
                    plan.Cells.push_back({{r, TSampleRef::AllCases}, {c, TSampleRef::AllCases}, r, c, 0});
        return plan;
    }
    // The size counts each checked item, the source included, while the combinations leave the
    // source out. With 3 items, one of them the source, and 2 layers, the matrix is 6 by 6 but
    // only 4 combinations exist, so the last 2 rows and columns get no cell.
    plan.Rows = plan.Cols = checked * Shape.Layers();
    // Row r is combination r and column c combination c, so every pair of
    // combinations is tested once and a variable's missing subgroup is never
    // tested against itself.
    const std::vector<TSampleRef> combos = PairwiseCombinations(Items, Shape);
    // Starting c above r gives each pair once: 4 combinations make 3 + 2 + 1 = 6 cells.
    for (int r = 0; r < int(combos.size()); ++r)
        for (int c = r + 1; c < int(combos.size()); ++c)
            plan.Cells.push_back({combos[std::size_t(r)], combos[std::size_t(c)], r, c, 0});
    return plan;
}

TPairPlan PlanCircCircCorrelation(const std::vector<TDispatchItem> &Items, const TSubgroupShape &Shape)
{
    TPairPlan plan;
    const int g = int(Items.size());
    plan.Rows = plan.Cols = g;
    plan.Tests = Shape.Active ? Shape.Layers() : 1;
    for (int r = 0; r < g; ++r) {
        // A skipped source keeps its empty row and column, so the row and column numbers of the
        // other items still equal their list positions.
        if (Shape.Active && Items[std::size_t(r)].IsSource)
            continue;
        for (int c = r + 1; c < g; ++c) {
            if (!Shape.Active) {
                plan.Cells.push_back({{r, TSampleRef::AllCases}, {c, TSampleRef::AllCases}, r, c, 0});
                continue;
            }
            if (Items[std::size_t(c)].IsSource)
                continue;
            // Both samples carry the same label, which is also the layer. With 2 labels and
            // missing values, a pair of variables fills layers 0, 1 and 2, the last one for the
            // missing subgroup.
            for (int j = 0; j < Shape.Labels; ++j)
                plan.Cells.push_back({{r, j}, {c, j}, r, c, j});
            if (Shape.HasMissing)
                plan.Cells.push_back(
                    {{r, TSampleRef::MissingGroup}, {c, TSampleRef::MissingGroup}, r, c, Shape.Labels});
        }
    }
    return plan;
}

TPairPlan PlanCircLinCorrelation(const std::vector<TDispatchItem> &Items, const TSubgroupShape &Shape)
{
    TPairPlan plan;
    std::vector<int> kindIndex(Items.size(), -1);
    int gc = 0;
    int gl = 0;
    // Numbers each item within its own kind, since rows and columns hold different kinds.
    // Circular, linear, circular gives 0, 0, 1 with gc = 2 and gl = 1. An item that is not
    // circular takes a number from gl even when its Linear flag is off.
    for (std::size_t i = 0; i < Items.size(); ++i)
        kindIndex[i] = Items[i].Circular ? gc++ : gl++;
    // The more numerous kind takes the rows, and a tie leaves the circular variables there. One
    // circular and 3 linear variables give 3 rows, 1 column and RowsAreLinear true.
    plan.RowsAreLinear = gc < gl;
    plan.Rows = std::max(gc, gl);
    plan.Cols = std::min(gc, gl);
    plan.Tests = Shape.Active ? Shape.Layers() : 1;
    for (int i = 0; i < int(Items.size()); ++i)
        for (int k = i + 1; k < int(Items.size()); ++k) {
            const TDispatchItem &a = Items[std::size_t(i)];
            const TDispatchItem &b = Items[std::size_t(k)];
            int circ = -1;
            int lin = -1;
            // The pair may come in either list order, so both are tried and circ and lin end up
            // naming the right item. Two items of the same kind get no cell.
            if (a.Circular && b.Linear) {
                circ = i;
                lin = k;
            } else if (b.Circular && a.Linear) {
                circ = k;
                lin = i;
            } else {
                continue;
            }
            const int ci = kindIndex[std::size_t(circ)];
            const int li = kindIndex[std::size_t(lin)];
            const int row = plan.RowsAreLinear ? li : ci;
            const int col = plan.RowsAreLinear ? ci : li;
            const auto samples = SubgroupSamples(circ, Shape);
            // Only the circular variable is split here. The sample's position becomes the layer;
            // without a subgrouping there is one sample and t stays 0.
            for (std::size_t t = 0; t < samples.size(); ++t)
                plan.Cells.push_back({samples[t], {lin, TSampleRef::AllCases}, row, col, std::int32_t(t)});
        }
    return plan;
}

TSecondOrderPlan PlanSecondOrder(const std::vector<TDispatchItem> &Means, int RCount, const TSubgroupShape &Shape)
{
    TSecondOrderPlan plan;
    // Mean variable s needs an r variable s, so a surplus on either side is dropped: 5 means with
    // 3 r variables plan only the first 3.
    const int p = std::min(int(Means.size()), RCount);
    for (int s = 0; s < p; ++s) {
        if (Shape.Active && Means[std::size_t(s)].IsSource)
            continue;
        // A one-sample result of the missing subgroup would compare each
        // case's subgroup text with the missing label and hold no vector.
        for (const TSampleRef &ref : SubgroupSamples(s, Shape))
            if (ref.Label != TSampleRef::MissingGroup)
                plan.OneSample.push_back(ref);
    }
    // Called with the same index twice, the axial comparison holds trivially, so pairable(s, s)
    // checks just that the item has data and is not the source.
    const auto pairable = [&](int s, int g) {
        const TDispatchItem &a = Means[std::size_t(s)];
        const TDispatchItem &b = Means[std::size_t(g)];
        return a.HasData && b.HasData && a.Axial == b.Axial && !(Shape.Active && (a.IsSource || b.IsSource));
    };
    if (!Shape.Active) {
        for (int s = 0; s < p; ++s)
            for (int g = s + 1; g < p; ++g)
                if (pairable(s, g))
                    plan.TwoSample.push_back({{s, TSampleRef::AllCases}, {g, TSampleRef::AllCases}, true});
        return plan;
    }
    // Together the loops below pair each two distinct samples once. Two pairable variables with 2
    // labels and missing values have 6 samples: s = 0 adds 12 pairs and s = 1 adds 3, which is 6 *
    // 5 / 2 = 15.
    for (int s = 0; s < p; ++s) {
        if (!pairable(s, s))
            continue;
        for (int lp = 0; lp < Shape.Labels; ++lp)
            for (int g = s; g < p; ++g) {
                if (!pairable(s, g))
                    continue;
                // Within one variable lp < q keeps (0, 1) and drops (1, 0) and (0, 0); between two
                // variables each label of one meets each label of the other.
                for (int q = 0; q < Shape.Labels; ++q)
                    if (g != s || lp < q)
                        plan.TwoSample.push_back({{s, lp}, {g, q}, false});
                // This also runs for g == s, so a variable's labels are tested against its own
                // missing subgroup here.
                if (Shape.HasMissing)
                    plan.TwoSample.push_back({{s, lp}, {g, TSampleRef::MissingGroup}, true});
            }
        // Begins at s + 1 because the loop above has already paired the missing subgroup of s with
        // the labels of s.
        if (Shape.HasMissing && s + 1 < p)
            for (int g = s + 1; g < p; ++g) {
                if (!pairable(s, g))
                    continue;
                for (int q = 0; q < Shape.Labels; ++q)
                    plan.TwoSample.push_back({{s, TSampleRef::MissingGroup}, {g, q}, true});
                plan.TwoSample.push_back({{s, TSampleRef::MissingGroup}, {g, TSampleRef::MissingGroup}, true});
            }
    }
    return plan;
}

std::vector<TSampleRef> PlanGraphSamples(const std::vector<TDispatchItem> &Items, const TSubgroupShape &Shape,
                                         bool SinglePlot, bool RawMode)
{
    std::vector<TSampleRef> samples;
    for (int i = 0; i < int(Items.size()); ++i) {
        if (RawMode && Shape.Active && Items[std::size_t(i)].IsSource)
            continue;
        // Without an active subgrouping SinglePlot changes nothing: the item falls through and
        // yields one sample of all cases.
        if (Shape.Active && SinglePlot) {
            samples.push_back({i, TSampleRef::WholeGroup});
            continue;
        }
        const auto own = SubgroupSamples(i, Shape);
        samples.insert(samples.end(), own.begin(), own.end());
    }
    return samples;
}

std::vector<std::pair<int, int>> PlanQQPairs(int SampleCount, bool Reverse)
{
    std::vector<std::pair<int, int>> pairs;
    // Three samples give (0, 1), (0, 2), (1, 2), and with Reverse (1, 0), (2, 0), (2, 1): the
    // members swap but the page order stays.
    for (int d = 0; d < SampleCount; ++d)
        for (int f = d + 1; f < SampleCount; ++f)
            pairs.emplace_back(Reverse ? f : d, Reverse ? d : f);
    return pairs;
}

std::vector<TScatterPage> PlanScatterPages(const std::vector<TDispatchItem> &Items, const TSubgroupShape &Shape,
                                           bool SinglePlot, bool Reverse)
{
    std::vector<TScatterPage> pages;
    for (int i = 0; i < int(Items.size()); ++i)
        for (int k = i + 1; k < int(Items.size()); ++k) {
            if (!Items[std::size_t(i)].HasData || !Items[std::size_t(k)].HasData)
                continue;
            const int x = Reverse ? k : i;
            const int y = Reverse ? i : k;
            // A single plot gets the label AllCases here, not WholeGroup as in PlanGraphSamples.
            if (!Shape.Active || SinglePlot) {
                pages.push_back({x, y, TSampleRef::AllCases});
                continue;
            }
            // Item i only supplies the labels, which depend on the shape alone; each label then
            // applies to both axes of its page.
            for (const TSampleRef &s : SubgroupSamples(i, Shape))
                pages.push_back({x, y, s.Label});
        }
    return pages;
}

// The first match wins, so the order of the tests sets the precedence: with Circ and Arrow both
// checked the caption is "Circ. Histogram".
QString HistogramGroupCaption(const THistKindChecks &Kinds)
{
    if (Kinds.Rose || Kinds.StackRose)
        return RoseCaption;
    if (Kinds.Circ || Kinds.StackCirc || Kinds.StepCirc)
        return CircCaption;
    if (Kinds.Arrow)
        return ArrowCaption;
    if (Kinds.Linear || Kinds.StackLinear)
        return LinearCaption;
    return {};
}

// The tolerance test works on the absolute value and would let the marker through, so the marker
// needs its own comparison.
bool ConcentrationUnusable(double Kappa)
{
    // -999 is the engine's marker of a value not computed, compared exactly.
    return std::fabs(Kappa) < MeanVectorZeroTolerance || Kappa == NotComputedValue;
}

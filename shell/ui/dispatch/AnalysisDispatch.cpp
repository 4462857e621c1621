/*
 * Runs the statistical analyses chosen in the dialogs and writes each result onto a results page
 * of its own. Each entry function copies the dialog's selection and options, then hands its steps
 * to RunAnalysis, which prepares the data set and opens the page before the steps run. The steps
 * resolve the selected variables into items, have a planner turn items and subgroup shape into
 * sample references, compute the results into a list and write that list last. SilentAbort is the
 * cancel signal throughout: it must reach RunAnalysis, which removes the page and passes it on.
 */
#include "dispatch/AnalysisDispatch.h"

#include "base/VexExceptions.h"
#include "basic/VexBasicStats.h"
#include "dataset/VexDataSet.h"
#include "dialogs/CorrDialog.h"
#include "dialogs/PairTestDialog.h"
#include "dialogs/SecondStatsDialog.h"
#include "dialogs/StatDialog.h"
#include "dispatch/DispatchScope.h"
#include "lists/PairTestList.h"
#include "lists/StatsList.h"
#include "results/ResultsWin.h"
#include "secondorder/Vex2nd2SampStats.h"
#include "secondorder/Vex2ndStats.h"
#include "tablewriters/PairTestsWriter.h"
#include "variables/VexCircular.h"
#include "variables/VexGroup.h"

namespace {

constexpr int BasicStatsPageKind = 1;
constexpr int SecondOrderPageKind = 9;

// Number of unordered pairs among N items: 4 items give 4 * 3 / 2 = 6, and 0 or 1 item gives 0.
std::int64_t PairCount(std::int64_t N)
{
    return N * (N - 1) / 2;
}

// Null means that frequency mode is off, not that the lookup failed; a frequency variable that
// cannot be found cancels the analysis instead.
const TVexVariable *FreqVariableOf(const TVex2Dat &DataSet, const TVarSelection &Selection)
{
    if (!Selection.FrequencyMode)
        return nullptr;
    const TVexVariable *freq = DataSet.GetVariable(Selection.FreqVariable);
    if (!freq)
        throw SilentAbort();
    return freq;
}

// The preparation every analysis shares: the working data set, a new
// results page of Kind and the busy state; then Steps on the working data
// set. A cancelled analysis takes its page back (see TResultsMark).
template <typename Steps>
void RunAnalysis(const TVarSelection &Selection, int Kind, const TPlaceWindow &Place, Steps Run)
{
    TDispatchScope scope;
    // Runs before the mark is set and the page is opened, so an exception here leaves no page
    // behind.
    scope.Prepare(Selection);
    // Must exist before OpenResultsPage, because the handler below needs it to take back what was
    // opened afterwards.
    TResultsMark results;
    try {
        OpenResultsPage(Kind, Place);
        scope.Busy(DispatchTexts::Calculating);
        // Run is finished before this function returns, which is why the callers' lambdas may
        // capture their local selection and options by reference.
        Run(scope, scope.Working());
    } catch (const SilentAbort &) {
        // Only a cancel removes the page; any other exception leaves through here with the page
        // still in place.
        results.TakeBack();
        throw;
    }
}

// The samples of every planned cell, made in plan order and tested into
// the list; one progress step per cell.
void AddPlannedTests(TPairTestList &List, const TPairPlan &Plan, const TVex2Dat &DataSet,
                     const std::vector<TDispatchItem> &Items, const double *ClassWidth)
{
    const TVexTempGroup *group = DataSet.GetSubgrouping();
    List.Matrix().SetSize(Plan.Rows, Plan.Cols, Plan.Tests);
    // Circular against linear variables: rows and columns are of two kinds.
    List.Matrix().SetSymmetric(List.TestType() != PairTestCircLinCorr);
    for (const TPairCell &cell : Plan.Cells) {
        // A reference's Item is a position in Items, not a variable index of the data set, so
        // Items must be the same vector the plan was made from.
        const TItemSource first{&ItemVariable(DataSet, Items[std::size_t(cell.First.Item)]), group};
        TStatsList samples;
        samples.Add(MakeSample(first, group, cell.First));
        if (List.TestType() == PairTestCircLinCorr) {
            // Only the first variable is made into a sample here; the second is handed over whole,
            // and RowsAreLinear tells the list which way round the two kinds lie.
            List.AddCircLinTest(samples, ItemVariable(DataSet, Items[std::size_t(cell.Second.Item)]), cell.Row,
                                cell.Col, cell.Test, Plan.RowsAreLinear);
        } else {
            const TItemSource second{&ItemVariable(DataSet, Items[std::size_t(cell.Second.Item)]), group};
            samples.Add(MakeSample(second, group, cell.Second));
            // The correlations pass null, as they have no class width; the pairwise tests pass the
            // dialog's value.
            if (ClassWidth)
                List.SetClassWidth(*ClassWidth);
            List.AddTest(samples, cell.Row, cell.Col, cell.Test);
        }
        StepProgress();
    }
}

// The two-sample results take the missing subgroup's cases with an empty
// label, which their page shows as it stands.
QString TwoSampleLabel(const TVexTempGroup *Group, int Label)
{
    return Label == TSampleRef::MissingGroup ? QString() : SampleLabel(Group, Label);
}

void WritePairTestPage(const TPairTestList &List, const TVex2Dat &DataSet)
{
    WritePairTests(ResultsWin->Output(), List, &DataSet);
    ResultsWin->FinishPage();
}

} // namespace

// The value serves twice: as the kind of the results page and as the test type the TPairTestList
// is built with. A choice outside the listed ones gives 0.
std::uint8_t PairTestPageKind(const TPairTestOptions &Options)
{
    using Test = TPairTestOptions::Test;
    switch (Options.Chosen) {
    case Test::FTest:
        return PairTestFTest;
    case Test::MWWTest:
        return PairTestMWW;
    case Test::WatsonU2:
        return PairTestWatsonU2;
    case Test::ChiSq:
        return PairTestChiSquare;
    case Test::Hotellings:
        return PairTestHotellingPaired;
    case Test::Moores:
        return PairTestMoorePaired;
    }
    return 0;
}

void RunBasicStats(const TStatDialog &Dialog, const TPlaceWindow &Place)
{
    const TVarSelection selection = Dialog.Selection();
    const TStatOptions options = Dialog.Options();
    RunAnalysis(selection, BasicStatsPageKind, Place, [&](TDispatchScope &scope, TVex2Dat &ds) {
        // Progress counts items, not samples: the loop below steps once per item, however many
        // subgroups it has.
        SetProgressTotal(selection.ItemCount);

        TStatsList list;
        const std::vector<TDispatchItem> items = ResolveItems(ds, selection.Variables);
        const TSubgroupShape shape = ShapeOf(ds);
        TFrequencyMode frequency(scope, FreqVariableOf(ds, selection), items);
        if (frequency.Active())
            list.SetTitle(frequency.Freq()->GetName());
        const std::vector<TSampleRef> plan = PlanBasicStats(items, shape, !frequency.Active());
        // The outer loop takes one item per pass and the inner loop uses up its run of samples, so
        // the source is fetched once per item. With plan items 0, 0, 0, 1, 1 there are two passes,
        // of three and two samples. The inner loop always advances at least once, since its first
        // entry supplied item. This relies on the plan keeping an item's samples together.
        for (std::size_t s = 0; s < plan.size();) {
            const int item = plan[s].Item;
            const TItemSource source = frequency.Source(items[std::size_t(item)]);
            for (; s < plan.size() && plan[s].Item == item; ++s)
                list.Add(MakeSample(source, ds.GetSubgrouping(), plan[s], &options));
            StepProgress();
        }
        ResultsWin->WriteBasicStats(options, list);
        if (options.SaveMeans)
            list.SaveMeansToFile();
    });
}

void RunMultisampleTests(const TPairTestDialog &Dialog, const TPlaceWindow &Place)
{
    const TVarSelection selection = Dialog.Selection();
    const TPairTestOptions options = Dialog.Options();
    const std::uint8_t kind = PairTestPageKind(options);
    RunAnalysis(selection, kind, Place, [&](TDispatchScope &, TVex2Dat &ds) {
        TPairTestList list(kind);
        list.DropZero = options.DropZero;
        const std::vector<TDispatchItem> items = ResolveItems(ds, selection.Variables);
        const TSubgroupShape shape = ShapeOf(ds);
        // The multisample choice puts all samples into one test; every other choice tests pairs,
        // cell by cell.
        if (options.TestType == TPairTestChoices::MultisampleIndex) {
            SetProgressTotal(PairCount(selection.ItemCount));
            const TPairPlan plan = PlanMultisample(items, shape);
            TStatsList samples;
            for (const TSampleRef &ref : plan.AllSamples) {
                const TItemSource source{&ItemVariable(ds, items[std::size_t(ref.Item)]), ds.GetSubgrouping()};
                auto sample = MakeSample(source, ds.GetSubgrouping(), ref);
                // Samples without cases stay out, so the test sees only groups that hold data.
                if (sample->GetCount() > 0)
                    samples.Add(std::move(sample));
            }
            list.SetClassWidth(options.CWidth);
            // This single test belongs to no row or column of the matrix, hence -1 for both.
            list.AddTest(samples, -1, -1, 0);
        } else {
            // With subgroups, 3 items and 4 labels give 12 steps; without them, 3 items give 3
            // pairs.
            SetProgressTotal(shape.Active ? std::int64_t(selection.ItemCount) * shape.Labels
                                          : PairCount(selection.ItemCount));
            AddPlannedTests(list, PlanPairwise(items, shape), ds, items, &options.CWidth);
        }
        WritePairTestPage(list, ds);
    });
}

void RunCorrelations(const TCorrDialog &Dialog, const TPlaceWindow &Place)
{
    const TVarSelection selection = Dialog.Selection();
    const TCorrOptions options = Dialog.Options();
    const std::uint8_t kind = options.CircCircCorrel ? PairTestCircCircCorr : PairTestCircLinCorr;
    RunAnalysis(selection, kind, Place, [&](TDispatchScope &, TVex2Dat &ds) {
        SetProgressTotal(PairCount(selection.ItemCount));

        TPairTestList list(kind);
        list.CalcProb = options.CalcProb;
        const std::vector<TDispatchItem> items = ResolveItems(ds, selection.Variables);
        const TSubgroupShape shape = ShapeOf(ds);
        // The plan has to match kind, because AddPlannedTests decides by the list's test type how
        // it reads each cell's second variable.
        const TPairPlan plan = options.CircCircCorrel ? PlanCircCircCorrelation(items, shape)
                                                      : PlanCircLinCorrelation(items, shape);
        AddPlannedTests(list, plan, ds, items, nullptr);
        WritePairTestPage(list, ds);
    });
}

void RunSecondOrderStats(const TSecondStatsDialog &Dialog, const TPlaceWindow &Place)
{
    const TVarSelection selection = Dialog.Selection();
    const TSecondStatsOptions options = Dialog.Options();
    RunAnalysis(selection, SecondOrderPageKind, Place, [&](TDispatchScope &, TVex2Dat &ds) {
        SetProgressTotal(PairCount(selection.ItemCount));

        const std::vector<TDispatchItem> means = ResolveItems(ds, selection.Variables);
        std::vector<const TVexFloat *> rs;
        // Kept in selection order, so that rs[i] belongs to means[i]; both are indexed by the same
        // item number below.
        for (const int index : selection.CheckedFreqVariables) {
            // The cast gives null both for a variable that is absent and for one of another type,
            // so either cancels the analysis.
            const auto *r = dynamic_cast<const TVexFloat *>(ds.GetVariable(index));
            if (!r)
                throw SilentAbort();
            rs.push_back(r);
        }
        const auto meanVar = [&](int s) -> const TVexCircular & {
            const auto *v = dynamic_cast<const TVexCircular *>(&ItemVariable(ds, means[std::size_t(s)]));
            if (!v)
                throw SilentAbort();
            return *v;
        };
        const TVexTempGroup *group = ds.GetSubgrouping();
        const TSubgroupShape shape = ShapeOf(ds);
        const TSecondOrderPlan plan = PlanSecondOrder(means, int(rs.size()), shape);

        T2ndOrderStatsList oneSample;
        T2ndOrder2SampStatsList twoSample;
        // A result that fails is left out; the others go on.
        for (const TSampleRef &ref : plan.OneSample) {
            try {
                auto stats = std::make_unique<TVex2ndStats>(meanVar(ref.Item).IsAxial());
                // A reference to all cases must not be filtered by subgroup, so the grouping is
                // withheld even when one is active.
                const TVexVariable *sampleGroup = ref.Label == TSampleRef::AllCases ? nullptr : group;
                stats->AddVariables(meanVar(ref.Item), *rs[std::size_t(ref.Item)], sampleGroup,
                                    SampleLabel(group, ref.Label));
                stats->Compute();
                if (stats->N() > 0)
                    oneSample.Add(std::move(stats));
            } catch (const SilentAbort &) {
                // Needs its own handler ahead of the catch-all, which would otherwise swallow the
                // cancel and let the analysis run on.
                throw;
            } catch (...) {
            }
        }
        // The whole one-sample pass counts as one step per mean variable, reported together,
        // whether or not single results failed.
        StepProgress(std::int64_t(means.size()));
        // Comparing pairs needs at least two one-sample results that came through with cases.
        if (oneSample.Count() > 1) {
            if (shape.Active)
                SetProgressTotal(std::int64_t(selection.ItemCount) * shape.Labels);
            for (const TSecondOrderPair &pair : plan.TwoSample) {
                try {
                    const int s = pair.First.Item;
                    const int g = pair.Second.Item;
                    auto stats = std::make_unique<TVex2nd2SampStats>(meanVar(s).IsAxial());
                    stats->AddSamples(meanVar(s), meanVar(g), *rs[std::size_t(s)], *rs[std::size_t(g)],
                                      shape.Active ? group : nullptr, TwoSampleLabel(group, pair.First.Label),
                                      TwoSampleLabel(group, pair.Second.Label));
                    // Compute runs only when both samples have cases. With 12 and 0 cases the pair
                    // is not computed, and is listed only if the plan marks it AddAlways. A pair
                    // whose Compute throws is dropped even then, because the exception skips the
                    // Add.
                    const bool bothHaveCases = stats->N1() > 0 && stats->N2() > 0;
                    if (bothHaveCases)
                        stats->Compute();
                    if (bothHaveCases || pair.AddAlways)
                        twoSample.Add(std::move(stats));
                } catch (const SilentAbort &) {
                    throw;
                } catch (...) {
                }
            }
        }
        // Reached even when both lists are empty, so an analysis that was not cancelled still
        // writes its page.
        ResultsWin->WriteSecondOrderStats(options, oneSample, twoSample);
    });
}

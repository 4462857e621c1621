/*
 * Runs the graph commands: each prepares the data set, plans its samples or pages and has a graph
 * builder draw them in the graphs window. The one-variable and two-variable commands go through
 * two templates that differ in how an item's variables are found, and the caller passes in the
 * builder call. The two-sample plots have their own loops, since a page there needs a pair.
 * TGraphRun holds the state they share: items, samples, window and marks. Its work runs inside
 * Cancellable, so that a silent abort undoes the pages, and its scope must be prepared before it
 * and outlive it.
 */
#include "dispatch/GraphDispatch.h"

#include "base/VexExceptions.h"
#include "basic/VexBasicStats.h"
#include "dataset/VexDataSet.h"
#include "dialogs/DistGrDialog.h"
#include "dialogs/Hist2Dialog.h"
#include "dialogs/HistDialog.h"
#include "dialogs/RawDialog.h"
#include "dialogs/Scatter2Dialog.h"
#include "dialogs/TwoVarVectDialog.h"
#include "dispatch/DispatchScope.h"
#include "dispatch/FrequencyReplication.h"
#include "editing/GraphBuilders.h"
#include "editing/GraphEditor.h"
#include "editor/DataEditor.h"
#include "graphs/GraphicsWin.h"
#include "view/ChartView.h"
#include "interaction/MessageDialogs.h"
#include "lists/StatsList.h"
#include "values/FormatSettings.h"
#include "variables/VexCircular.h"
#include "variables/VexGroup.h"

#include <QAbstractButton>
#include <QRadioButton>
#include <QMdiArea>
#include <QPointer>

#include <functional>

namespace {

const QString RawDataCaption = QStringLiteral("Raw Data");
const QString VonMisesCaption = QStringLiteral("von Mises");
const QString UniformCaption = QStringLiteral("Uniform");
const QString QQCaption = QStringLiteral("Q-Q Plot");
const QString ScatterCaption = QStringLiteral("Scatterplot");
const QString TwoVarRoseCaption = QStringLiteral("2-var Rose");
const QString TwoVarCircCaption = QStringLiteral("2-var Circular");
const QString TwoVarLinearCaption = QStringLiteral("2-var Linear");
const QString CircLinScatterCaption = QStringLiteral("Circ-lin Scatterplot");
const QString CircLinBarsCaption = QStringLiteral("Circ-lin Bars");
const QString CircLinArrowCaption = QStringLiteral("Circ-lin Arrow");

// The DistType that selects the von Mises plot; any other value is captioned as uniform.
constexpr int VonMisesDist = 1;
// The GraphType that selects the Q-Q plot; any other value draws scatterplots.
constexpr int QQGraph = 1;

// A button the dialog does not have counts as unchecked.
bool Checked(const QAbstractButton *Button)
{
    return Button && Button->isChecked();
}

// The steps every sample-based graph command shares after the preparation:
// the navigator group, the samples (one progress step per item), then a page
// per sample with cases (one step per sample). The graphs window is opened
// with the first page drawn; a window the run opened and left without a page
// is closed again, so that a command that draws nothing leaves no empty
// window behind. A command the user cancels takes back every page and group
// it added (see Cancellable).
class TGraphRun
{
public:
    // Scope must already be prepared, because the items and the subgroup shape are read from its
    // working data set. Selection is kept by reference and must outlive the run.
    TGraphRun(TDispatchScope &Scope, const TVarSelection &Selection, const TPlaceWindow &Place,
              const QString &Caption)
        : m_scope(Scope)
        , m_selection(Selection)
        , m_place(Place)
        , m_caption(Caption)
    {
        m_scope.Busy(DispatchTexts::Calculating);
        SetProgressTotal(Selection.ItemCount);
        // May raise the silent abort. The destructor does not run then, and need not: no window
        // has been opened yet.
        m_items = ResolveItems(Scope.Working(), Selection.Variables);
        m_shape = ShapeOf(Scope.Working());
    }

    // Runs after success and exceptions alike. After a cancel, Cancellable has already taken the
    // pages back, so a window this run opened has none left and is closed here. One that was there
    // before stays, even without pages.
    ~TGraphRun()
    {
        if (m_opened && m_win && m_win == GraphicsWin && m_win->PageCount() == 0)
            TDRVForm::Destroy(m_win.data());
    }
    TGraphRun(const TGraphRun &) = delete;
    TGraphRun &operator=(const TGraphRun &) = delete;

    TGraphicsWin &Win()
    {
        if (!m_win) {
            // Must be read before EnsureGraphicsWin, which sets the global; afterwards a new
            // window could not be told from an old one.
            m_opened = GraphicsWin == nullptr;
            m_win = &EnsureGraphicsWin(m_place);
            // Taken at the first use, before the run adds a group or page. If the user closes the
            // window during the run, m_win turns null and the next call marks whatever window it
            // then gets.
            m_mark = m_win->Pages().Mark();
            m_pagesEdited = m_win->PagesEdited;
        }
        return *m_win;
    }

    // Runs Steps; when the user cancels them (the silent abort), the graphs
    // window's pages, groups, active page and modified state go back to what
    // the command found, and a window it opened closes; so do the frequency
    // tables it sent to the results window: Cancel leaves no half result.
    template <typename Steps>
    void Cancellable(Steps Run)
    {
        // Only the silent abort is undone. Other exceptions pass through, and the pages drawn
        // before them stay.
        try {
            Run();
        } catch (const SilentAbort &) {
            // Null when the run never asked for the window, or when it has been closed since;
            // there are no pages to take back then.
            if (m_win) {
                m_win->Pages().TakeBackTo(m_mark);
                // Set after the pages are taken back, so that their removal cannot leave the
                // window marked as edited.
                m_win->PagesEdited = m_pagesEdited;
            }
            m_results.TakeBack();
            // Passed on so that the caller's scope ends and the command stops, instead of going on
            // as if it had finished.
            throw;
        }
    }
    TVex2Dat &DataSet() { return m_scope.Working(); }
    const std::vector<TDispatchItem> &Items() const { return m_items; }
    const TSubgroupShape &Shape() const { return m_shape; }
    TStatsList &Samples() { return m_samples; }

    // The samples of the plan; Source gives each item's variable and group.
    template <typename SourceOf>
    void MakeSamples(const std::vector<TSampleRef> &Plan, SourceOf Source, bool ForceMedian = false)
    {
        // The outer loop has no increment: the inner one moves s past all samples of the current
        // item. For samples of items 0, 0, 0, 1, Source is called twice and progress steps twice.
        // An item's samples must be adjacent in Plan, or Source would run again for it and, in
        // frequency mode, replicate it again.
        for (std::size_t s = 0; s < Plan.size();) {
            const int item = Plan[s].Item;
            const TItemSource source = Source(m_items[std::size_t(item)]);
            for (; s < Plan.size() && Plan[s].Item == item; ++s)
                m_samples.Add(MakeSample(source, DataSet().GetSubgrouping(), Plan[s], nullptr, ForceMedian));
            StepProgress();
        }
    }

    // "Drawing graphs..." with Total steps.
    void StartDrawing(std::int64_t Total)
    {
        // One pop and one push: the new text takes the place of the top message, and the stack
        // stays as deep as it was.
        if (StatusCtrls) {
            StatusCtrls->ResetProgress();
            StatusCtrls->PopMessage();
            StatusCtrls->PushMessage(DispatchTexts::Drawing);
        }
        SetProgressTotal(Total);
    }

    // A page per sample with cases; DrawOne gets the sample and its 0-based
    // index. The samples Unplottable refuses are drawn on no page and named
    // together in one message, Refusal with %1 for their list. The navigator
    // group is added before the first page, and taken off again when no page
    // was left in it, so that no empty group is ever made.
    template <typename Draw>
    void DrawSamples(Draw DrawOne, const std::function<bool(const TVexBasicStats &)> &Unplottable = {},
                     const QString &Refusal = {})
    {
        // Indexed from 0 while m_samples counts from 1, hence the i - 1 below.
        std::vector<bool> refused(std::size_t(m_samples.Count()), false);
        QStringList names;
        // An empty Unplottable tests as false, so the loop is skipped and no sample is refused.
        for (std::int32_t i = 1; Unplottable && i <= m_samples.Count(); ++i) {
            const TVexBasicStats &sample = m_samples.GetItem(i);
            // Samples without cases are left out of the message; the drawing loop passes over them
            // without a word.
            if (sample.GetCount() > 0 && Unplottable(sample)) {
                refused[std::size_t(i - 1)] = true;
                names.append(DispatchTexts::SampleTitle(sample));
            }
        }
        // Shown before the first page is drawn, once for all refused samples.
        if (!names.isEmpty())
            ShowInfoMessage(Refusal.arg(names.join(QStringLiteral("\r\n"))));
        StartDrawing(m_samples.Count());
        for (std::int32_t i = 1; i <= m_samples.Count(); ++i) {
            const TVexBasicStats &sample = m_samples.GetItem(i);
            if (sample.GetCount() > 0 && !refused[std::size_t(i - 1)]) {
                EnsureGroup();
                DrawOne(sample, std::size_t(i - 1));
            }
            // Steps for skipped samples too, so that the total is reached: of 4 samples with one
            // empty and one refused, 2 are drawn and 4 steps are made.
            StepProgress();
        }
        // DrawOne may have added no page although the group was made for it. Without a group there
        // is nothing to remove, and Win(), which would open a window, is not called.
        if (m_groupAdded)
            TGraphicsWinSink(Win()).RemoveEmptyGroup();
    }

    // Raw mode hands out the data set's variables; frequency mode replicas.
    std::unique_ptr<TFrequencyMode> Frequency()
    {
        const TVexVariable *freq = nullptr;
        if (m_selection.FrequencyMode) {
            // Looked up in the working data set, so that while the filter is on the frequencies
            // come from the same rows as the items.
            freq = DataSet().GetVariable(m_selection.FreqVariable);
            if (!freq)
                throw SilentAbort();
        }
        // The constructor checks the expanded sizes of all items, so an unsuitable frequency stops
        // the command before a sample is made.
        return std::make_unique<TFrequencyMode>(m_scope, freq, m_items);
    }

private:
    void EnsureGroup()
    {
        // With an empty caption no group is made and m_groupAdded stays false, so no removal is
        // tried at the end either.
        if (m_groupAdded || m_caption.isEmpty())
            return;
        Win().AddGroup(m_caption, -1, true);
        m_groupAdded = true;
    }

    TDispatchScope &m_scope;
    const TVarSelection &m_selection;
    const TPlaceWindow m_place;
    // Owned by the MDI area (the user may close it meanwhile); m_opened: this
    // run opened it. m_mark and m_pagesEdited: its state when the run first
    // used it.
    QPointer<TGraphicsWin> m_win;
    bool m_opened = false;
    TGraphPagesMark m_mark;
    bool m_pagesEdited = false;
    // Taken when the run is constructed, before a builder can send anything to the results window.
    TResultsMark m_results;
    const QString m_caption;
    bool m_groupAdded = false;
    // TSampleRef::Item and the scatter pages' XItem and YItem are positions in this vector.
    std::vector<TDispatchItem> m_items;
    TSubgroupShape m_shape;
    TStatsList m_samples;
};

// Histograms, raw data plots and distribution plots: one variable per sample.
template <typename Draw>
void RunOneVariableGraphs(const TVarSelection &Selection, const TPlaceWindow &Place, const QString &Caption,
                          bool SinglePlot, Draw DrawOne,
                          const std::function<bool(const TVexBasicStats &)> &Unplottable = {},
                          const QString &Refusal = {})
{
    // Declared before the run so that it is destroyed after it: the samples go first, then the
    // replicas they were made from, and the data set is put back last.
    TDispatchScope scope;
    scope.Prepare(Selection);
    TGraphRun run(scope, Selection, Place, Caption);
    run.Cancellable([&] {
        // Lives until the drawing is done; the source lambda below uses it by reference.
        auto frequency = run.Frequency();
        run.MakeSamples(PlanGraphSamples(run.Items(), run.Shape(), SinglePlot, !frequency->Active()),
                        [&](const TDispatchItem &Item) { return frequency->Source(Item); });
        run.DrawSamples([&](const TVexBasicStats &Sample, std::size_t) { DrawOne(run, Sample); }, Unplottable,
                        Refusal);
    });
}

// Two-variable histograms and circular-linear plots: the second variable is
// the linear one checked in the dialog's second list.
template <typename Draw>
void RunTwoVariableGraphs(const THist2Dialog &Dialog, const TPlaceWindow &Place, const QString &Caption,
                          bool SinglePlot, bool PairInDataSet, Draw DrawOne)
{
    // A local copy, because the run keeps a reference to it until the function ends.
    const TVarSelection selection = Dialog.Selection();
    const int secondIndex = Dialog.Hist2Model().SecondVariable();
    TDispatchScope scope;
    scope.Prepare(selection);
    TGraphRun run(scope, selection, Place, Caption);
    run.Cancellable([&] {
        TVex2Dat &ds = run.DataSet();
        // Null both for an index that cannot be resolved and for a variable that is not a
        // TVexFloat; either ends the command.
        auto *second = dynamic_cast<TVexFloat *>(ds.GetVariable(secondIndex));
        if (!second)
            throw SilentAbort();
        const TVexVariable *freq = nullptr;
        if (selection.FrequencyMode) {
            freq = ds.GetVariable(selection.FreqVariable);
            if (!freq)
                throw SilentAbort();
            // Checks all items before the first is replicated, as TFrequencyMode does; that class
            // is not used here because it replicates one variable, not a pair.
            for (const TDispatchItem &item : run.Items())
                CheckExpandedSize(ds, ExpandedCaseCount(ItemVariable(ds, item), *freq));
        }
        // The variable each sample was made of, with its second variable.
        std::vector<const TVexVariable *> seconds;
        // Gives an item's variable and group and, as a side effect, appends its second variable to
        // seconds. The loop below relies on that: right after a call, seconds.back() belongs to
        // the item just fetched.
        const auto source = [&](const TDispatchItem &Item) -> TItemSource {
            auto *item = dynamic_cast<TVexFloat *>(&ItemVariable(ds, Item));
            if (!item)
                throw SilentAbort();
            if (!freq) {
                // Links the pair on the data set's own variable, so the link is not confined to
                // this run's objects. The circular-linear plots ask for it, the two-variable
                // histograms do not.
                if (PairInDataSet)
                    item->SetPairedVariable(second);
                seconds.push_back(second);
                return {item, ds.GetSubgrouping()};
            }
            // Both variables are replicated together into one temporary data set, where the item
            // is variable 1 and its second is variable 2.
            TReplicatedPairs replica = ReplicatePairs(*item, *second, *freq, ds.GetSubgrouping(), &ds);
            // Kept before the group. The scope frees in reverse order, so the group goes first and
            // never outlives the data set it may refer to.
            TVex2Dat *temp = scope.Keep(std::move(replica.DataSet));
            seconds.push_back(temp->GetVariable(2));
            return {temp->GetVariable(1), scope.Keep(std::move(replica.Group))};
        };
        const std::vector<TSampleRef> plan = PlanGraphSamples(run.Items(), run.Shape(), SinglePlot, !freq);
        // Runs parallel to the samples: with two items of three samples each, seconds holds 2
        // entries and this holds 6.
        std::vector<const TVexVariable *> secondOfSample;
        for (std::size_t s = 0; s < plan.size();) {
            const int item = plan[s].Item;
            const TItemSource src = source(run.Items()[std::size_t(item)]);
            for (; s < plan.size() && plan[s].Item == item; ++s) {
                run.Samples().Add(MakeSample(src, ds.GetSubgrouping(), plan[s]));
                secondOfSample.push_back(seconds.back());
            }
            StepProgress();
        }
        // Index is the sample's position from 0, also when earlier samples were skipped, so it
        // fits secondOfSample directly.
        run.DrawSamples([&](const TVexBasicStats &Sample, std::size_t Index) {
            DrawOne(run, Sample, *secondOfSample[Index]);
        });
    });
}

} // namespace

THistKindChecks HistogramKinds(const THistDialog &Dialog)
{
    THistKindChecks k;
    k.Rose = Checked(Dialog.Rose);
    k.Circ = Checked(Dialog.Circ);
    k.Linear = Checked(Dialog.Linear);
    k.Arrow = Checked(Dialog.Arrow);
    k.StackCirc = Checked(Dialog.StackCirc);
    k.StackRose = Checked(Dialog.StackRose);
    k.StepCirc = Checked(Dialog.StepCirc);
    k.StackLinear = Checked(Dialog.StackLinear);
    return k;
}

// The first checked kind decides. An empty result means that TGraphRun makes no navigator group.
QString TwoVarHistogramCaption(const THist2Dialog &Dialog)
{
    if (Checked(Dialog.StackRose2))
        return TwoVarRoseCaption;
    if (Checked(Dialog.StackCirc2) || Checked(Dialog.StepCirc2))
        return TwoVarCircCaption;
    if (Checked(Dialog.StackLinear2))
        return TwoVarLinearCaption;
    return {};
}

// Bars and wedges share one caption. With none of the buttons checked the caption is empty and the
// pages get no group.
QString CircLinCaption(const TTwoVarVectDialog &Dialog)
{
    if (Checked(Dialog.ScatterBtn))
        return CircLinScatterCaption;
    if (Checked(Dialog.BarBtn) || Checked(Dialog.WedgeBtn))
        return CircLinBarsCaption;
    if (Checked(Dialog.ArrowBtn))
        return CircLinArrowCaption;
    return {};
}

void RunHistograms(const THistDialog &Dialog, const TPlaceWindow &Place)
{
    const THistGraphOptions options = Dialog.Options();
    // Serves twice: for the group's caption and, through Stacked(), to choose whether the
    // subgroups are planned for a single plot.
    const THistKindChecks kinds = HistogramKinds(Dialog);
    RunOneVariableGraphs(Dialog.Selection(), Place, HistogramGroupCaption(kinds), kinds.Stacked(),
                         [&](TGraphRun &Run, const TVexBasicStats &Sample) {
                             AddHistogram(Run.Win(), Sample, options, THistDialogKind::Hist,
                                          FormatSettings::System(), &Run.DataSet());
                         });
}

void RunRawDataPlots(const TRawDialog &Dialog, const TPlaceWindow &Place)
{
    const TRawGraphOptions options = Dialog.Options();
    RunOneVariableGraphs(Dialog.Selection(), Place, RawDataCaption, options.Stacked,
                         [&](TGraphRun &Run, const TVexBasicStats &Sample) {
                             // Shares the builder with the histograms; the dialog kind and the
                             // options type tell it which plot to make.
                             AddHistogram(Run.Win(), Sample, options, THistDialogKind::Raw,
                                          FormatSettings::System(), &Run.DataSet());
                         });
}

void RunDistributionPlots(const TDistGrDialog &Dialog, const TPlaceWindow &Place)
{
    const TDistGraphOptions options = Dialog.Options();
    const bool vonMises = options.DistType == VonMisesDist;
    // Given to DrawSamples for von Mises plots only. For uniform plots the function is empty, so a
    // sample's concentration is not looked at and the refusal text goes unused.
    const auto noConcentration = [](const TVexBasicStats &Sample) { return ConcentrationUnusable(Sample.Kappa()); };
    RunOneVariableGraphs(
        Dialog.Selection(), Place, vonMises ? VonMisesCaption : UniformCaption, options.SubgrSinglePlot,
        [&](TGraphRun &Run, const TVexBasicStats &Sample) {
            AddDistributionPlot(Run.Win(), Sample, options, FormatSettings::System(), &Run.DataSet());
        },
        vonMises ? std::function<bool(const TVexBasicStats &)>(noConcentration) : nullptr,
        DispatchTexts::NoVonMisesPlot);
}

void RunTwoVarHistograms(const THist2Dialog &Dialog, const TPlaceWindow &Place)
{
    const THist2GraphOptions options = Dialog.Options();
    // The two flags are SinglePlot and PairInDataSet: subgroups are not planned for a single plot,
    // and the variables are not linked in the data set.
    RunTwoVariableGraphs(Dialog, Place, TwoVarHistogramCaption(Dialog), false, false,
                         [&](TGraphRun &Run, const TVexBasicStats &Sample, const TVexVariable &Second) {
                             AddTwoVarHistogram(Run.Win(), Sample, Second, options, FormatSettings::System(),
                                                &Run.DataSet());
                         });
}

void RunCircLinPlots(const TTwoVarVectDialog &Dialog, const TPlaceWindow &Place)
{
    const TCircLinGraphOptions options = Dialog.Options();
    RunTwoVariableGraphs(Dialog, Place, CircLinCaption(Dialog), options.SubgrSinglePlot, true,
                         [&](TGraphRun &Run, const TVexBasicStats &Sample, const TVexVariable &Second) {
                             AddCircLinPlot(Run.Win(), Sample, Second, options, FormatSettings::System(),
                                            &Run.DataSet());
                         });
}

// Returns false only when the user cancels. It works on CurrentDataSet directly and changes the
// variable's type there, so the answer has to come before the command prepares its working copy.
bool AskAxialCircLin(const TTwoVarVectDialog &Dialog)
{
    const TCircLinGraphOptions options = Dialog.Options();
    if (!options.SDEllipse || !options.Scale180 || !CurrentDataSet)
        return true;
    const int index = Dialog.Hist2Model().FirstVariable();
    const auto *first = dynamic_cast<const TVexCircular *>(CurrentDataSet->GetVariable(index));
    // No question for a variable that is missing, not circular or already axial, or whose values
    // do not all lie within the half circle.
    if (!first || first->IsAxial() || !first->AllWithinHalfCircle())
        return true;
    switch (TaskMessageDlg(DispatchTexts::AxialQuestion, TMsgDlgType::mtConfirmation, mbYesNoCancel)) {
    case mrCancel:
        return false;
    case mrYes:
        if (DataEditor)
            DataEditor->ChangeVarType(index, vtAxial);
        else
            CurrentDataSet->ChangeVarType(index, vtAxial, false, false, -1, 100);
        return true;
    // No keeps the Angle type and lets the command go on.
    default:
        return true;
    }
}

void RunTwoSamplePlots(const TScatter2Dialog &Dialog, const TPlaceWindow &Place)
{
    const TScatterGraphOptions options = Dialog.Options();
    const TVarSelection selection = Dialog.Selection();
    const bool qq = options.GraphType == QQGraph;
    TDispatchScope scope;
    scope.Prepare(selection);
    TGraphRun run(scope, selection, Place, qq ? QQCaption : ScatterCaption);
    run.Cancellable([&] {
        TVex2Dat &ds = run.DataSet();
        const FormatSettings &formats = FormatSettings::System();
        if (qq) {
            // Without a subgrouping there is nothing to split by, so the single-plot plan is used
            // whatever the option says.
            const bool single = options.SubgrSinglePlot || !run.Shape().Active;
            // The last argument is ForceMedian, which the other graph commands leave off.
            run.MakeSamples(PlanGraphSamples(run.Items(), run.Shape(), single, true),
                            [&](const TDispatchItem &Item) -> TItemSource {
                                return {&ItemVariable(ds, Item), ds.GetSubgrouping()};
                            },
                            true);
            const TStatsList &samples = run.Samples();
            // Pairs hold positions from 0 and GetItem counts from 1, hence the + 1 below: the pair
            // 0 and 2 compares samples 1 and 3.
            const auto pairs = PlanQQPairs(samples.Count(), options.ReverseXY);
            run.StartDrawing(std::int64_t(pairs.size()));
            for (const auto &[x, y] : pairs) {
                const TVexBasicStats &a = samples.GetItem(x + 1);
                const TVexBasicStats &b = samples.GetItem(y + 1);
                // A pair with an empty sample gets no page but still steps, since the total counts
                // all pairs.
                if (a.GetCount() > 0 && b.GetCount() > 0)
                    AddQQPlot(run.Win(), a, b, options, formats, &ds);
                StepProgress();
            }
            // Leaves only the lambda; the run's destructor and the scope's clean-up still follow.
            return;
        }
        // Scatterplots need no samples: a page names two items and a subgroup label, and the
        // builder gets the variables themselves.
        const auto pages = PlanScatterPages(run.Items(), run.Shape(), options.SubgrSinglePlot, options.ReverseXY);
        // The number of unordered pairs of chosen variables: 4 variables give 4 * 3 / 2 = 6. The
        // cast comes first, so the product is formed in 64 bits.
        run.StartDrawing(std::int64_t(selection.ItemCount) * (selection.ItemCount - 1) / 2);
        for (const TScatterPage &page : pages) {
            AddScatterPlot(run.Win(), ItemVariable(ds, run.Items()[std::size_t(page.XItem)]),
                           ItemVariable(ds, run.Items()[std::size_t(page.YItem)]),
                           SampleLabel(ds.GetSubgrouping(), page.Label), options, formats, &ds);
            StepProgress();
        }
    });
}

void EditCurrentGraph()
{
    // Does nothing without a graphs window or a current chart, so the dereference below always has
    // a window.
    if (!GraphicsWin || !GraphicsWin->CurrentChart())
        return;
    // Activated before the edit starts, so that the window is in front when the editing begins; a
    // window outside an MDI area is just raised.
    if (QMdiArea *area = GraphicsWin->mdiArea())
        area->setActiveSubWindow(GraphicsWin);
    GraphicsWin->raise();
    GraphEditClick(*GraphicsWin);
}

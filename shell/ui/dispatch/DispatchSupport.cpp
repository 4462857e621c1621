/*
 * Turns the variable indexes chosen in a dialog into item records, builds statistics samples from
 * them, and opens or rolls back the windows that take the output. ResolveItems must run after
 * TDispatchScope::Prepare, since the indexes are looked up in the data set that is current by
 * then. An item goes through TFrequencyMode::Source to get its variable and group, and MakeSample
 * combines that pair with a planned label. ResultsWin, GraphicsWin and StatusCtrls are shared
 * globals that may be null, so they are tested before use. The two mark classes record the windows
 * before a command adds to them.
 */
#include "dispatch/DispatchSupport.h"

#include "base/VexExceptions.h"
#include "basic/VexBasicStats.h"
#include "dataset/VexDataSet.h"
#include "dispatch/DispatchScope.h"
#include "dispatch/FrequencyReplication.h"
#include "graphs/GraphicsWin.h"
#include "view/ChartView.h"
#include "interaction/StatusCtrls.h"
#include "options/AnalysisOptions.h"
#include "results/ResultsWin.h"
#include "secondorder/SubgroupCases.h"
#include "variables/VexCircular.h"
#include "variables/VexGroup.h"

#include <QMdiArea>
#include <QMdiSubWindow>

namespace DispatchTexts {
const QString Calculating = QStringLiteral("Calculating statistics...");
const QString Drawing = QStringLiteral("Drawing graphs...");
const QString AxialQuestion = QStringLiteral(
    "Data may be axial\r\n\r\nYour data appear to be axial (restricted to 0-180\u00B0) but have been declared as an "
    "Angle variable type (0-360\u00B0). This could cause the standard deviation ellipse to be different. \r\n\r\n"
    "Do you want to change your data to the Axial type?");
const QString NoVonMisesPlot = QStringLiteral(
    "Cannot create von Mises distribution plots for:\r\n\r\n%1\r\n\r\nConcentration is zero or not calculated.");

QString SampleTitle(const TVexBasicStats &Sample)
{
    if (Sample.GroupVariable() == nullptr)
        return Sample.SampleName();
    return QStringLiteral("%1, subgroup \"%2\"").arg(Sample.SampleName(), Sample.GroupLabel());
}
} // namespace DispatchTexts

// Keeps the order of Indexes, one item per entry: planned samples refer to an item by its position
// in this vector, not by its variable index.
std::vector<TDispatchItem> ResolveItems(const TVex2Dat &DataSet, const std::vector<int> &Indexes)
{
    const TVexTempGroup *group = DataSet.GetSubgrouping();
    const TVexVariable *source = group ? group->GetSourceVariable() : nullptr;
    std::vector<TDispatchItem> items;
    items.reserve(Indexes.size());
    for (const int index : Indexes) {
        const TVexVariable *v = DataSet.GetVariable(index);
        if (!v)
            throw SilentAbort();
        TDispatchItem item;
        item.VarIndex = index;
        item.HasData = v->LastDataRow() > 0;
        // Compared by address, so it matches only when the subgrouping was set with a variable of
        // this same data set, as Prepare does for the working one.
        item.IsSource = source != nullptr && v == source;
        const auto *circular = dynamic_cast<const TVexCircular *>(v);
        item.Circular = circular != nullptr;
        item.Axial = circular && circular->IsAxial();
        item.Linear = v->GetVarType() == vtLinear;
        items.push_back(item);
    }
    return items;
}

TVexVariable &ItemVariable(const TVex2Dat &DataSet, const TDispatchItem &Item)
{
    TVexVariable *v = DataSet.GetVariable(Item.VarIndex);
    if (!v)
        throw SilentAbort();
    return *v;
}

TSubgroupShape ShapeOf(const TVex2Dat &DataSet)
{
    TSubgroupShape shape;
    if (const TVexTempGroup *group = DataSet.GetSubgrouping()) {
        shape.Active = true;
        shape.Labels = group->GetLabelCount();
        shape.HasMissing = group->HasMissing();
    }
    return shape;
}

// MissingGroup is tested before the range check, so its value need not be a valid label index. Any
// other negative label, or a label without a subgrouping, gives an empty string.
QString SampleLabel(const TVexTempGroup *Subgrouping, int Label)
{
    if (Label == TSampleRef::MissingGroup)
        return MissingSubgroupLabel();
    if (Label >= 0 && Subgrouping)
        return Subgrouping->GetLabel(Label);
    return {};
}

TFrequencyMode::TFrequencyMode(TDispatchScope &Scope, const TVexVariable *Freq,
                               const std::vector<TDispatchItem> &Items)
    : m_scope(Scope)
    , m_freq(Freq)
{
    if (!m_freq)
        return;
    // Every replica is sized before the first is made, so that a mistyped
    // frequency is refused before anything changes.
    const TVex2Dat &ds = Scope.Working();
    for (const TDispatchItem &item : Items)
        CheckExpandedSize(ds, ExpandedCaseCount(ItemVariable(ds, item), *m_freq));
}

// In frequency mode each call replicates afresh and the scope keeps the result, so callers ask
// once per item and not once per sample: an item with five subgroup samples then costs one
// replica, not five.
TItemSource TFrequencyMode::Source(const TDispatchItem &Item)
{
    TVex2Dat &ds = m_scope.Working();
    TVexVariable &v = ItemVariable(ds, Item);
    if (!m_freq)
        return {&v, ds.GetSubgrouping()};
    const auto *item = dynamic_cast<const TVexFloat *>(&v);
    if (!item)
        throw SilentAbort();
    TReplicatedCases replica = ReplicateCases(*item, *m_freq, ds.GetSubgrouping(), &ds);
    TItemSource source;
    source.Variable = m_scope.Keep(std::move(replica.Variable));
    source.Group = m_scope.Keep(std::move(replica.Group));
    return source;
}

std::unique_ptr<TVexBasicStats> MakeSample(const TItemSource &Source, const TVexTempGroup *Subgrouping,
                                           const TSampleRef &Ref, const TStatOptions *Options, bool ForceMedian)
{
    // The label text comes from the data set's subgrouping while the group variable may be a
    // replica. For all cases the group is dropped, and the sample covers the whole variable.
    const TVexVariable *group = Ref.Label == TSampleRef::AllCases ? nullptr : Source.Group;
    const double expMean = Options ? Options->ExpMean : 0.0;
    const auto dist = std::uint8_t(Options ? Options->WatsonDist : 0);
    return std::make_unique<TVexBasicStats>(*Source.Variable, group, SampleLabel(Subgrouping, Ref.Label), expMean,
                                            dist, Options, std::uint8_t(ForceMedian ? 1 : 0));
}

void OpenResultsPage(int Kind, const TPlaceWindow &Place)
{
    if (ResultsWin) {
        ResultsWin->AddPage(Kind, -1);
        return;
    }
    // Kind goes to the new window at its creation, so AddPage is not called here. The global is
    // set before Place runs, so code reached from there already finds the window.
    auto *win = TDRVForm::Create<TResultsWin>(nullptr, 0, Kind, QString());
    ResultsWin = win;
    if (Place)
        Place(win);
}

TResultsMark::TResultsMark()
    : m_win(ResultsWin)
{
    if (m_win) {
        m_pages = m_win->PageCount();
        m_active = m_win->GetActivePage();
        m_changed = m_win->Changed;
    }
}

void TResultsMark::TakeBack()
{
    TResultsWin *win = ResultsWin;
    if (!win)
        return;
    // A window opened since the mark holds only what the command added.
    if (win != m_win) {
        TDRVForm::Destroy(win);
        return;
    }
    // Pages go from the end, so the earlier ones keep their positions and m_active still names the
    // same page. With 3 pages at the mark and 5 now, index 4 goes, then index 3.
    while (win->PageCount() > m_pages)
        win->RemovePage(win->PageCount() - 1);
    win->SetActivePage(m_active);
    // Restored last, so that whatever the removals did to the flag is overwritten.
    win->Changed = m_changed;
}

namespace {

// Masks out the other bits of windowState, such as the active one, which changes with focus and
// would make an unchanged window look different.
constexpr Qt::WindowStates ShownStates = Qt::WindowMaximized | Qt::WindowMinimized;

void ShowInState(QMdiSubWindow &Window, Qt::WindowStates State)
{
    if ((Window.windowState() & ShownStates) == State)
        return;
    if (State & Qt::WindowMinimized)
        Window.showMinimized();
    else if (State & Qt::WindowMaximized)
        Window.showMaximized();
    else
        Window.showNormal();
}

} // namespace

TWindowsMark::TWindowsMark(QMdiArea *Area)
    : m_area(Area)
{
    if (!m_area)
        return;
    m_active = m_area->activeSubWindow();
    for (QMdiSubWindow *window : m_area->subWindowList())
        m_states.emplace_back(window, window->windowState() & ShownStates);
}

void TWindowsMark::TakeBack()
{
    if (!m_area)
        return;
    // The others first: activating a window shows the one maximized before it
    // as normal, and the active one last, maximized as it was.
    for (const auto &[window, state] : m_states)
        if (window && window != m_active)
            ShowInState(*window, state);
    // Null when no window was active at the mark or when that window has been closed since; there
    // is nothing to reactivate then.
    if (!m_active)
        return;
    if (m_area->activeSubWindow() != m_active)
        m_area->setActiveSubWindow(m_active);
    for (const auto &[window, state] : m_states)
        if (window == m_active)
            ShowInState(*window, state);
}

TGraphicsWin &EnsureGraphicsWin(const TPlaceWindow &Place)
{
    if (!GraphicsWin) {
        auto *win = TDRVForm::Create<TGraphicsWin>(nullptr, QString());
        GraphicsWin = win;
        if (Place)
            Place(win);
    }
    return *GraphicsWin;
}

void StepProgress(std::int64_t Delta)
{
    // Without status controls the steps are dropped, so callers need no test of their own.
    if (StatusCtrls)
        StatusCtrls->StepBy(Delta);
}

void SetProgressTotal(std::int64_t Total)
{
    if (StatusCtrls)
        StatusCtrls->SetTotal(Total);
}

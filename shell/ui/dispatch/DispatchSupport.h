#pragma once

#include "dispatch/DispatchPlan.h"

#include <QPointer>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

class TDRVForm;
class TDispatchScope;
class TVex2Dat;
class TVexBasicStats;
class TVexFloat;
class TVexTempGroup;
class TVexVariable;
struct TStatOptions;
struct TVarSelection;

// The status texts of the analysis and graph commands.
namespace DispatchTexts {
extern const QString Calculating; // "Calculating statistics..."
extern const QString Drawing;     // "Drawing graphs..."
extern const QString AxialQuestion;
extern const QString NoVonMisesPlot; // %1: the samples' titles, a line each
// A sample as messages name it: its variable, and its subgroup when it has one.
QString SampleTitle(const TVexBasicStats &Sample);
} // namespace DispatchTexts

// Where the commands put a new document window (the frame's MDI area).
using TPlaceWindow = std::function<void(TDRVForm *)>;

// The checked variables of Indexes in the working data set; a variable that
// cannot be resolved ends the command (silent abort).
std::vector<TDispatchItem> ResolveItems(const TVex2Dat &DataSet, const std::vector<int> &Indexes);
TVexVariable &ItemVariable(const TVex2Dat &DataSet, const TDispatchItem &Item);
TSubgroupShape ShapeOf(const TVex2Dat &DataSet);

// The label a sample is made with: the subgroup's text, MissingSubgroupLabel()
// or empty for all cases and for the whole subgrouping.
QString SampleLabel(const TVexTempGroup *Subgrouping, int Label);

// The variable and subgrouping the samples of one item are made of: the
// data set's own in raw mode, the replicated ones in frequency mode.
struct TItemSource
{
    const TVexVariable *Variable = nullptr;
    const TVexVariable *Group = nullptr;
};

// Frequency mode for a command: checks every item's expanded size before
// anything is replicated, then replicates item by item on request; the
// replicas live until the scope's epilogue.
class TFrequencyMode
{
public:
    // Nil Freq: raw mode (Source hands out the data set's variables).
    TFrequencyMode(TDispatchScope &Scope, const TVexVariable *Freq, const std::vector<TDispatchItem> &Items);
    bool Active() const { return m_freq != nullptr; }
    const TVexVariable *Freq() const { return m_freq; }
    TItemSource Source(const TDispatchItem &Item);

private:
    TDispatchScope &m_scope;
    const TVexVariable *m_freq;
};

// A sample of Source for Ref: expected mean, distribution and options as the
// statistics command gives them, or 0, 0 and none for the other commands.
std::unique_ptr<TVexBasicStats> MakeSample(const TItemSource &Source, const TVexTempGroup *Subgrouping,
                                           const TSampleRef &Ref, const TStatOptions *Options = nullptr,
                                           bool ForceMedian = false);

// A new results page of Kind: appended to the results window, which is made
// (and placed) on first use.
void OpenResultsPage(int Kind, const TPlaceWindow &Place);

// The results window as a command found it. TakeBack, when the user has
// cancelled the command, removes the pages it added, brings back the active
// page and the modified state, and closes a results window it opened:
// Cancel leaves no half result.
class TResultsWin;
class TResultsMark
{
public:
    TResultsMark();
    void TakeBack();

private:
    // Owned by the MDI area (the user may close it meanwhile).
    QPointer<TResultsWin> m_win;
    int m_pages = 0;
    int m_active = -1;
    bool m_changed = false;
};
// The document windows of an MDI area as a command found them: which was
// active, and which maximized or minimized. A window the command opens takes
// the maximized state of the active window (an MDI area shows one window
// maximized at a time); when the user cancels the command and the window it
// opened closes again, TakeBack makes the window that was active active
// again and gives every window its state back: Cancel leaves the windows as
// the command found them.
class QMdiArea;
class QMdiSubWindow;
class TWindowsMark
{
public:
    explicit TWindowsMark(QMdiArea *Area);
    void TakeBack();

private:
    // Owned by the frame, and the windows by the area (a command may close them).
    QPointer<QMdiArea> m_area;
    QPointer<QMdiSubWindow> m_active;
    std::vector<std::pair<QPointer<QMdiSubWindow>, Qt::WindowStates>> m_states;
};

// The graphs window, made (and placed) on first use.
class TGraphicsWin;
TGraphicsWin &EnsureGraphicsWin(const TPlaceWindow &Place);

// A progress step; meets the user's abort.
void StepProgress(std::int64_t Delta = 1);
void SetProgressTotal(std::int64_t Total);

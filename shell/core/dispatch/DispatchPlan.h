#pragma once

#include <QString>

#include <cstdint>
#include <utility>
#include <vector>

// What the analysis and graph commands build, worked out from the checked
// variables and the subgrouping alone: which samples, which test goes into
// which cell of the pairwise matrix, which second-order pairs and which
// graph pages. The executor makes the statistics objects from the plan.

// One checked item of the variable list, in list order.
struct TDispatchItem
{
    int VarIndex = 0;      // 1-based in the working data set
    bool HasData = true;   // LastDataRow > 0
    bool IsSource = false; // the subgrouping's own variable
    bool Circular = true;  // of class TVexCircular (or a descendant)
    bool Linear = false;   // of type Linear (12)
    bool Axial = false;
};

// The working data set's subgrouping: L labels and M (its missing values).
struct TSubgroupShape
{
    bool Active = false;
    int Labels = 0;
    bool HasMissing = false;
    // L + M: the samples one variable splits into.
    int Layers() const { return Labels + (HasMissing ? 1 : 0); }
};

// A sample: item Item (index into the plan's items) with subgroup Label.
struct TSampleRef
{
    static constexpr int AllCases = -1;     // no subgrouping
    static constexpr int MissingGroup = -2; // the cases whose subgroup is missing
    static constexpr int WholeGroup = -3;   // the whole subgrouping, stacked by the builder
    int Item = 0;
    int Label = AllCases;
    bool operator==(const TSampleRef &) const = default;
};

// One test filed at (Row, Col, Test) of the matrix; a Row below 0 files none.
struct TPairCell
{
    TSampleRef First;
    TSampleRef Second;
    std::int32_t Row = -1;
    std::int32_t Col = -1;
    std::int32_t Test = 0;
};

struct TPairPlan
{
    std::int32_t Rows = 0;
    std::int32_t Cols = 0;
    std::int32_t Tests = 1;
    // Circular-linear: the rows are the linear variables.
    bool RowsAreLinear = false;
    // Samples of the one multisample test (no matrix); empty otherwise.
    std::vector<TSampleRef> AllSamples;
    std::vector<TPairCell> Cells;
};

// A variable's samples: one per label and then the missing subgroup, or one
// sample of all cases without a subgrouping.
std::vector<TSampleRef> SubgroupSamples(int Item, const TSubgroupShape &Shape);

// Basic statistics: raw mode passes over the subgrouping's own variable.
std::vector<TSampleRef> PlanBasicStats(const std::vector<TDispatchItem> &Items, const TSubgroupShape &Shape,
                                       bool RawMode);

// Multisample tests of every checked sample at once (the subgrouping's own
// variable included).
TPairPlan PlanMultisample(const std::vector<TDispatchItem> &Items, const TSubgroupShape &Shape);

// Pairwise tests: every pair of (variable, subgroup) combinations once, in
// upper-triangle order; the column of a test is the row of its second
// combination. Without a subgrouping a variable without data keeps its empty
// row and column.
TPairPlan PlanPairwise(const std::vector<TDispatchItem> &Items, const TSubgroupShape &Shape);

// Circular-circular correlations; with a subgrouping only equal subgroups are
// correlated, the label being the test layer and the missing subgroup layer L.
TPairPlan PlanCircCircCorrelation(const std::vector<TDispatchItem> &Items, const TSubgroupShape &Shape);

// Circular-linear correlations: First is the circular sample, Second the
// linear variable (label AllCases).
TPairPlan PlanCircLinCorrelation(const std::vector<TDispatchItem> &Items, const TSubgroupShape &Shape);

// Second-order statistics: mean variable s goes with r variable s.
struct TSecondOrderPair
{
    TSampleRef First;
    TSampleRef Second;
    // Added to the list even when a sample has no case (then not computed).
    bool AddAlways = false;
};

struct TSecondOrderPlan
{
    // Per mean variable its labels (no missing subgroup), or all cases.
    std::vector<TSampleRef> OneSample;
    // Used only when more than one one-sample result holds pairs.
    std::vector<TSecondOrderPair> TwoSample;
};

// Means: the checked mean variables; RCount: the checked r variables.
TSecondOrderPlan PlanSecondOrder(const std::vector<TDispatchItem> &Means, int RCount, const TSubgroupShape &Shape);

// Graphs: one sample per label and the missing subgroup, or with
// SinglePlot one sample of the whole subgrouping; raw mode passes over the
// subgrouping's own variable.
std::vector<TSampleRef> PlanGraphSamples(const std::vector<TDispatchItem> &Items, const TSubgroupShape &Shape,
                                         bool SinglePlot, bool RawMode);

// The Q-Q pages: each pair of samples d < f in list order, swapped with Reverse.
std::vector<std::pair<int, int>> PlanQQPairs(int SampleCount, bool Reverse);

// Scatterplots: each pair of items i < k that both hold data, per label and
// then the missing subgroup (or once without a label); Reverse swaps the axes
// of every plot.
struct TScatterPage
{
    int XItem = 0;
    int YItem = 0;
    int Label = TSampleRef::AllCases;
};
std::vector<TScatterPage> PlanScatterPages(const std::vector<TDispatchItem> &Items, const TSubgroupShape &Shape,
                                           bool SinglePlot, bool Reverse);

// The histogram kinds that draw the subgroups stacked on one plot.
struct THistKindChecks
{
    bool Rose = false, Circ = false, Linear = false, Arrow = false;
    bool StackCirc = false, StackRose = false, StepCirc = false, StackLinear = false;
    bool Stacked() const { return StackCirc || StackRose || StepCirc || StackLinear; }
};

// Navigator group captions; empty when no kind matches (no group is added).
QString HistogramGroupCaption(const THistKindChecks &Kinds);

// The von Mises plot needs a concentration: zero (below the engine's
// tolerance) or not computed rejects the sample.
bool ConcentrationUnusable(double Kappa);

#include "scatter/DRVUniformChart.h"

#include "base/VexExceptions.h"
#include "distributions/VonMises.h"
#include "interaction/StatusCtrls.h"
#include "scatter/QuantilePlot.h"
#include "storage/HugeArraySort.h"
#include "values/AxisScale.h"
#include "values/NumberText.h"

#include <QScopeGuard>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <numeric>

namespace {

// The extended axes of a uniform plot: the unit square and a fifth beyond.
constexpr double ExtendedLow = -0.2;
constexpr double ExtendedHigh = 1.2;

int ChartRound(double x)
{
    return static_cast<int>(std::nearbyint(x));
}

// Sorts values ascending, carrying the original positions along.
std::vector<std::int32_t> SortWithPositions(TDRVDynArrayDouble &values)
{
    std::vector<std::int32_t> positions(values.size());
    std::iota(positions.begin(), positions.end(), 0);
    if (!values.empty())
        HugeSort::QuickSortItems(values.data(), static_cast<std::int32_t>(values.size()), positions.data(),
                                 [](double a, double b) { return a < b; });
    return positions;
}

} // namespace

TDRVUniformChart::TDRVUniformChart(QObject *parent)
    : TDRVScatterChart(parent)
{
}

void TDRVUniformChart::SetData(TDRVDynArrayDouble X, const TDRVDynArrayDouble &Y,
                               TDRVDynArrayDouble Lengths, const TDRVDynArrayInt &GroupIndex,
                               const QStringList *GroupNames, int Count, int GroupCount)
{
    TDRVScatterChart::SetData(std::move(X), Y, std::move(Lengths), GroupIndex, GroupNames, Count,
                              GroupCount);
    FSampleValues = Y;
    FSampleSize = Count;
    FCaseGroups = GroupIndex;
    ComputeQuantiles();
}

// ---------------------------------------------------------------- quantiles

template <typename TPosition>
void TDRVUniformChart::SortedSample(int n, TPosition Position, TDRVDynArrayDouble &Y, TDRVDynArrayInt &Groups) const
{
    Y.resize(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
        Y[static_cast<std::size_t>(i)] = Position(FSampleValues[static_cast<std::size_t>(i)]);
    const std::vector<std::int32_t> order = SortWithPositions(Y);
    // The group indices follow their cases into sorted order, so that each
    // point keeps its own subgroup's colour and symbol.
    Groups.clear();
    if (!FCaseGroups.empty()) {
        Groups.resize(static_cast<std::size_t>(n), 0);
        for (int k = 0; k < n; ++k) {
            const auto from = static_cast<std::size_t>(order[static_cast<std::size_t>(k)]);
            if (from < FCaseGroups.size())
                Groups[static_cast<std::size_t>(k)] = FCaseGroups[from];
        }
    } else if (!GroupIndex().empty()) {
        Groups = GroupIndex();
        Groups.resize(static_cast<std::size_t>(n), 0);
    }
}

void TDRVUniformChart::TwoSampleQuantiles(TDRVDynArrayDouble &X, TDRVDynArrayDouble &Y,
                                          TDRVDynArrayInt &Groups) const
{
    TDRVDynArrayDouble first = XData();
    TDRVDynArrayDouble second = YData();
    const std::vector<std::int32_t> firstOrder = SortWithPositions(first);
    SortWithPositions(second);
    const auto l1 = static_cast<std::int64_t>(first.size());
    const auto l2 = static_cast<std::int64_t>(second.size());
    const std::int64_t n = std::min<std::int64_t>({std::max(FSampleSize, 0), l1, l2});
    X.resize(static_cast<std::size_t>(n));
    Y.resize(static_cast<std::size_t>(n));
    for (std::int64_t k = 1; k <= n; ++k) {
        // The longer sample's element trunc((k - 0.5) / Short x Long) + 1
        // (1-based), taken in integers: (2k - 1) Long div (2 Short), so that
        // exact multiples are not lost to rounding.
        std::int64_t i = k;
        std::int64_t j = k;
        if (l1 < l2)
            j = (2 * k - 1) * l2 / (2 * l1) + 1;
        else if (l1 > l2)
            i = (2 * k - 1) * l1 / (2 * l2) + 1;
        X[static_cast<std::size_t>(k - 1)] = first[static_cast<std::size_t>(std::min(i, l1) - 1)];
        Y[static_cast<std::size_t>(k - 1)] = second[static_cast<std::size_t>(std::min(j, l2) - 1)];
    }
    // A point takes the subgroup of the first sample's case it was made from:
    // the case groups follow the first sample through its sort. A chart read
    // back has its groups in plotted order already.
    Groups.clear();
    if (!FCaseGroups.empty()) {
        Groups.resize(static_cast<std::size_t>(n), 0);
        for (std::int64_t k = 1; k <= n; ++k) {
            std::int64_t i = k;
            if (l1 > l2)
                i = (2 * k - 1) * l1 / (2 * l2) + 1;
            const auto from = static_cast<std::size_t>(firstOrder[static_cast<std::size_t>(std::min(i, l1) - 1)]);
            if (from < FCaseGroups.size())
                Groups[static_cast<std::size_t>(k - 1)] = FCaseGroups[from];
        }
    } else if (!GroupIndex().empty()) {
        Groups = GroupIndex();
        Groups.resize(static_cast<std::size_t>(n), 0);
    }
}

void TDRVUniformChart::ExtendPoints(TDRVDynArrayDouble &X, TDRVDynArrayDouble &Y, TDRVDynArrayInt &Groups)
{
    const int n = static_cast<int>(X.size());
    const int m = ChartRound(0.2 * n);
    const bool withGroups = !Groups.empty();
    // The smallest points again above 1, then the largest below 0.
    for (int i = 0; i < m; ++i) {
        X.push_back(X[static_cast<std::size_t>(i)] + 1);
        Y.push_back(Y[static_cast<std::size_t>(i)] + 1);
        if (withGroups)
            Groups.push_back(Groups[static_cast<std::size_t>(i)]);
    }
    for (int i = 0; i < m; ++i) {
        const auto from = static_cast<std::size_t>(n - 1 - i);
        X.push_back(X[from] - 1);
        Y.push_back(Y[from] - 1);
        if (withGroups)
            Groups.push_back(Groups[from]);
    }
}

void TDRVUniformChart::ComputeQuantiles()
{
    TDRVDynArrayDouble x;
    TDRVDynArrayDouble y;
    TDRVDynArrayInt groups;
    const int n = std::clamp(FSampleSize, 0, static_cast<int>(FSampleValues.size()));
    switch (FQuantileKind) {
    case UniformKind:
        x.resize(static_cast<std::size_t>(n));
        for (int i = 1; i <= n; ++i)
            x[static_cast<std::size_t>(i - 1)] = static_cast<double>(i) / (n + 1);
        SortedSample(n, [](double value) { return value / 360; }, y, groups);
        break;
    case VonMisesKind:
        // Without a fitted concentration there is no von Mises distribution
        // to compare with: no points rather than uniform quantiles under a
        // von Mises title.
        if (std::isfinite(FKappa) && FKappa > 0 && FKappa <= MaxVonMisesKappa) {
            // A long computation moves the bar and meets the user's Cancel
            // (and lets the window repaint) while the operation lasts.
            const std::vector<double> q = VonMisesPlotQuantiles(n, std::numbers::pi, FKappa, [n](int i) {
                ShowOperationStep(double(i) / std::max(n, 1));
            });
            for (const double quantile : q)
                x.push_back(std::sin((quantile - std::numbers::pi) / 2));
            const double mean = FMeanDirection;
            SortedSample(n, [mean](double value) { return HalfAngleSine(value, mean); }, y, groups);
        }
        break;
    case TwoSampleKind:
        TwoSampleQuantiles(x, y, groups);
        break;
    default:
        // A kind this chart does not know draws no points.
        break;
    }
    if (FExtendedAxes)
        ExtendPoints(x, y, groups);
    FPlotCount = static_cast<int>(x.size());
    SetGroupIndex(groups);
    SetXData(x);
    SetYData(y);
    ComputeDataRanges();
}

// ---------------------------------------------------------------- axes

void TDRVUniformChart::SetCommonAxes(double Low, double High, double Step)
{
    SetXMin(Low);
    SetXMax(High);
    SetYMin(Low);
    SetYMax(High);
    QStringList xLabels{FormatGeneral(Low, Formats())};
    for (int k = 1; k < XDivisions(); ++k)
        xLabels.append(FormatFloatDigits(XDecimals(), Low + k * Step, Formats()));
    QStringList yLabels{FormatGeneral(Low, Formats())};
    for (int k = 1; k < YDivisions(); ++k)
        yLabels.append(FormatFloatDigits(YDecimals(), Low + k * Step, Formats()));
    SetXLabels(xLabels);
    SetYLabels(yLabels);
}

void TDRVUniformChart::SetupUniformExtendedAxes(bool Automatic)
{
    const bool inside = DataXMin() >= ExtendedLow && DataYMin() >= ExtendedLow && DataXMax() <= ExtendedHigh
        && DataYMax() <= ExtendedHigh;
    double low = ExtendedLow;
    double high = ExtendedHigh;
    double step = 0.2;
    if (inside) {
        if (Automatic) {
            SetXDivisions(8);
            SetYDivisions(8);
        }
    } else {
        // Data beyond the extended square: one automatic scale for both axes.
        // Ends no scale can hold keep the extended square (a drawing shows
        // no message), and the points beyond it are left out.
        try {
            DRVInterval(4, 8, std::min(DataXMin(), DataYMin()), std::max(DataXMax(), DataYMax()), low, step, high);
        } catch (const EMathError &) {
            low = ExtendedLow;
            high = ExtendedHigh;
            step = 0.2;
        }
        if (Automatic) {
            // Rounded, not truncated: (1.4 - -0.2) / 0.2 is 7.999999999999999
            // in doubles, and a tick short would spread the labels wrongly.
            const int divisions = ChartRound((high - low) / step) + 1;
            SetXDivisions(divisions);
            SetYDivisions(divisions);
        }
    }
    if (!Automatic)
        step = (high - low) / (XDivisions() - 1);
    SetCommonAxes(low, high, step);
}

void TDRVUniformChart::SetupAxes()
{
    // One update bracket: the fields below would each render again.
    SetUpdating(true);
    const auto closeBracket = qScopeGuard([this] { SetUpdating(false); });
    // A manual scale of fewer than two divisions has no step: such an axis
    // is drawn with the automatic divisions.
    const bool automatic =
        (FQuantileKind == UniformKind ? XAutoScale() : XAutoDivisions()) || XDivisions() < 2;
    // The two axes share range and step, hence their divisions.
    if (!automatic)
        SetYDivisions(XDivisions());

    if (FQuantileKind == UniformKind && FExtendedAxes) {
        SetupUniformExtendedAxes(automatic);
    } else if (FQuantileKind == UniformKind) {
        double step = 0.2;
        if (automatic) {
            SetXDivisions(6);
            SetYDivisions(6);
        } else {
            step = 1.0 / (XDivisions() - 1);
        }
        SetCommonAxes(0, 1, step);
    } else {
        double step = 0.5;
        if (automatic) {
            SetXDivisions(5);
            SetYDivisions(5);
        } else {
            step = 2.0 / (XDivisions() - 1);
        }
        SetYDecimals(XDecimals());
        SetCommonAxes(-1, 1, step);
    }
}

// ---------------------------------------------------------------- drawing

void TDRVUniformChart::DrawChart(TChartCanvas &Canvas)
{
    SetPointCount(FExtendedAxes ? FPlotCount : FSampleSize);
    SetupAxes();
    if (FQuantileKind == UniformKind && XAxisTitle() == VonMisesQuantilesTitle)
        SetXAxisTitle(UniformQuantilesTitle);
    else if (FQuantileKind == VonMisesKind && XAxisTitle() == UniformQuantilesTitle)
        SetXAxisTitle(VonMisesQuantilesTitle);
    DrawScatter(Canvas);
}

/*
 * Holds the figures and settings of a histogram-type chart. The mean, weighted mean and vector
 * length are checked before they are stored, so a rejected value throws and leaves the previous
 * one in place. SetStatsOverlay is the one setter here that also calls Changed().
 */
#include "hist/DRVBaseHistChart.h"

#include "base/MissingMarkers.h"
#include "base/VexExceptions.h"
#include "values/NumberRoutines.h"
#include "values/NumberText.h"

namespace {

// -999 stands for "no mean"; any other direction lies in 0..360, both ends
// included. The marker is compared exactly as it is stored.
bool IsDirectionOrNone(double X)
{
    // NaN fails all three comparisons, so it is refused like any direction out of range.
    return X == NotComputedValue || (X >= 0 && X <= 360);
}

} // namespace

TDRVBaseHistChart::TDRVBaseHistChart(QObject *parent)
    : TDRVBaseChart(parent)
{
    SetXMax(360);
    SetStatsLinesColor(clBlack);
}

TDRVBaseHistChart::~TDRVBaseHistChart() = default;

void TDRVBaseHistChart::SetMean(double X)
{
    if (!IsDirectionOrNone(X))
        throw EVexError(QStringLiteral("Illegal value for a mean vector (%1)").arg(FormatGeneral(X, Formats(), 15)));
    FMeanAngle = X;
}

void TDRVBaseHistChart::SetVectorLength(double X)
{
    // Written as a negated range so that NaN, for which both comparisons are false, also throws.
    if (!(X >= 0 && X <= 1))
        throw EVexError(
            QStringLiteral("Illegal value for a vector length (%1)").arg(FormatGeneral(X, Formats(), 15)));
    FMeanVectorLength = X;
}

void TDRVBaseHistChart::SetWeightedMean(double X)
{
    if (!IsDirectionOrNone(X))
        throw EVexError(QStringLiteral("Illegal value for a weighted mean vector (%1)")
                            .arg(FormatGeneral(X, Formats(), 15)));
    FWeightedMeanAngle = X;
}

void TDRVBaseHistChart::SetStatsOverlay(TStatsOverlay Code)
{
    FStatsOverlay = Code;
    Changed();
}

void TDRVBaseHistChart::SetClassWidth(double W)
{
    // The width is adjusted with FAxial as it stands at this call, so the stored value can differ
    // from W.
    FClassWidth = AdjustClassWidth(FAxial, W);
}

void TDRVBaseHistChart::SetEllipse(TEllipseAxes Value)
{
    FEllipseX = Value.X;
    FEllipseY = Value.Y;
}

void TDRVBaseHistChart::DrawChart(TChartCanvas &Canvas)
{
    Q_UNUSED(Canvas);
}

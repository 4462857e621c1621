/*
 * Holds the range rules for a histogram's statistics and the setters that apply them. Each checked
 * setter tests its value with one of the three predicates and throws EVexError before storing, so
 * a refused value leaves the chart as it was. Of the setters here only SetStatsOverlay reports the
 * change through Changed; the others just store.
 */
#include "hist/DRVBaseHistChart.h"

#include "base/MissingMarkers.h"
#include "base/VexExceptions.h"
#include "values/NumberRoutines.h"
#include "values/NumberText.h"

// A NaN fails each comparison and is refused; 0 and 360 both pass, though they name the same
// direction.
bool IsHistDirectionOrNone(double X)
{
    return X == NotComputedValue || (X >= 0 && X <= 360);
}

bool IsHistVectorLength(double X)
{
    return X >= 0 && X <= 1;
}

bool IsHistHalfWidthOrNone(double X)
{
    // The statistics keep a 95% half-width up to 360 and the 99% one in
    // proportion (up to about 473); the markers are compared exactly as stored.
    constexpr double MaxHalfWidth = 720;
    return X == NotComputedValue || X == -1 || (X >= 0 && X <= MaxHalfWidth);
}

TDRVBaseHistChart::TDRVBaseHistChart(QObject *parent)
    : TDRVBaseChart(parent)
{
    SetXMax(360);
    SetStatsLinesColor(clBlack);
}

TDRVBaseHistChart::~TDRVBaseHistChart() = default;

void TDRVBaseHistChart::SetMean(double X)
{
    if (!IsHistDirectionOrNone(X))
        throw EVexError(QStringLiteral("Illegal value for a mean vector (%1)").arg(FormatGeneral(X, Formats(), 15)));
    FMeanAngle = X;
}

void TDRVBaseHistChart::SetVectorLength(double X)
{
    if (!IsHistVectorLength(X))
        throw EVexError(
            QStringLiteral("Illegal value for a vector length (%1)").arg(FormatGeneral(X, Formats(), 15)));
    FMeanVectorLength = X;
}

void TDRVBaseHistChart::SetWeightedMean(double X)
{
    if (!IsHistDirectionOrNone(X))
        throw EVexError(QStringLiteral("Illegal value for a weighted mean vector (%1)")
                            .arg(FormatGeneral(X, Formats(), 15)));
    FWeightedMeanAngle = X;
}

void TDRVBaseHistChart::SetConfInt95(double X)
{
    if (!IsHistHalfWidthOrNone(X))
        throw EVexError(
            QStringLiteral("Illegal value for a confidence interval (%1)").arg(FormatGeneral(X, Formats(), 15)));
    FConfInt95 = X;
}

void TDRVBaseHistChart::SetConfInt99(double X)
{
    if (!IsHistHalfWidthOrNone(X))
        throw EVexError(
            QStringLiteral("Illegal value for a confidence interval (%1)").arg(FormatGeneral(X, Formats(), 15)));
    FConfInt99 = X;
}

void TDRVBaseHistChart::SetStatsOverlay(TStatsOverlay Code)
{
    FStatsOverlay = Code;
    Changed();
}

void TDRVBaseHistChart::SetClassWidth(double W)
{
    // AdjustClassWidth works from the axial flag held at this moment, and SetAxial leaves the
    // width alone, so the flag has to be set before the width.
    FClassWidth = AdjustClassWidth(FAxial, W);
}

void TDRVBaseHistChart::SetEllipse(TEllipseAxes Value)
{
    FEllipseX = Value.X;
    FEllipseY = Value.Y;
}

void TDRVBaseHistChart::DrawChart(TChartCanvas &Canvas)
{
    // Nothing is drawn at this level; TDRVHistChart overrides the method.
    Q_UNUSED(Canvas);
}

#include "hist/DRVBaseHistChart.h"

#include "base/MissingMarkers.h"
#include "base/VexExceptions.h"
#include "values/NumberRoutines.h"
#include "values/NumberText.h"

bool IsHistDirectionOrNone(double X)
{
    return X == NotComputedValue || (X >= 0 && X <= 360);
}

bool IsHistVectorLength(double X)
{
    return X >= 0 && X <= 1;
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

void TDRVBaseHistChart::SetStatsOverlay(TStatsOverlay Code)
{
    FStatsOverlay = Code;
    Changed();
}

void TDRVBaseHistChart::SetClassWidth(double W)
{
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

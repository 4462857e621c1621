#pragma once

#include "drawing/ChartCanvas.h"
#include "drawing/ChartNames.h"
#include "hist/DRVHistChart.h"
#include "values/DRVFont.h"
#include "values/WinColor.h"

#include <QString>

#include <vector>

// What the graph option dialogs hand over after OK: plain values of every
// control the graphs window copies into a chart, so that nothing else reads
// the dialogs' controls. Indices are the controls' item indices; pens and
// patterns are the drawing enumerations' values.

// The pages every graph dialog shares: colours, lines and patterns,
// symbols, titles and fonts.
struct TGraphCommonOptions
{
    // Colours page: one entry per series item (colour values, patterns
    // 0..7, symbol codes 0..11).
    std::vector<TColor> PlotColors;
    std::vector<int> PlotPatterns;
    std::vector<int> PlotSymbols;
    TColor ChartBack = clWhite;
    TColor GridBack = clWhite;
    TColor TitleBack = clWhite;
    TColor LegendBack = clWhite;
    TColor AxesColor = clBlack;
    TColor GridColor = clBlack;
    TColor StatsColor = clBlack;
    TColor InaccStatsColor = 0x0000FF;
    bool MonoPlot = false;

    // Lines and patterns page.
    int AxesStyle = psSolid;
    int AxesWidth = 1;
    int GridStyle = psDot;
    int GridWidth = 1;
    int StatsStyle = psSolid;
    int StatsWidth = 2;
    bool DrawGrid = true;
    bool OutlineShapes = true;
    bool AltHatchPrint = false;

    // Symbols page.
    int RepreSubgroups = 0;
    int SymbSize = 2;
    bool OutlineSymbols = false;

    // Titles page.
    QString MainTitle;
    QString XAxisTitle;
    QString YAxisTitle;
    QString LegendTitle;
    bool ShowMainTitle = true;
    bool ShowXTitle = true;
    bool ShowYTitle = true;
    bool ShowLegendTitle = true;
    bool AppendSubgroup = true;

    // Fonts page.
    TDRVFont TitleFont;
    TDRVFont AxesFont;
    TDRVFont LargeAxFont;
    TDRVFont SmallAxFont;
    TDRVFont LegendFont;
    int TitleBox = drvboxNone;
    int LegendBox = drvboxSingle;
    int LegendPos = 1;

    bool operator==(const TGraphCommonOptions &) const = default;
};

// The histogram family ("Histograms" and the dialogs built on it).
struct THistGraphOptions : TGraphCommonOptions
{
    // The kind whose button is checked.
    THistType Kind = htRose;
    int RoseType = 0;
    int LinType = 0;

    // Statistics.
    bool Mean = true;
    bool NoStats = false;
    bool RVect = false;
    bool ConfInt = true;
    bool Conf95 = true;
    bool Conf99 = false;
    bool SubgroupMeans = false;
    bool WeightedMean = false;
    bool PlotCritical = false;
    double PValue = 0.05;
    bool PrintFreqTab = false;

    // Angular axis.
    int NPlacement = 0;
    int Rotation = 0;
    int MinorDiv = 0;
    int AngDeciPlaces = 0;
    int XLabRot = 0;
    bool CenterBars = false;
    bool CompassAlways = false;
    bool LabelMinDiv = false;
    bool Scale180 = false;
    bool IncludeDegree = false;

    // Radial axis.
    double MaxY = 100;
    int NumGridLinesY = 0;
    int CircleDiam = 3;
    int CircDeciPlaces = 0;
    int NumBars = 18;
    int YLabRot = 0;
    int LabelYGrid = 0;
    bool ManScale = false;
    bool LogScale = false;
    bool PercentScale = false;

    // Arrows.
    int ArrowSize = 4;
    bool VarArrowhead = true;
    bool RotateSymb = false;

    bool operator==(const THistGraphOptions &) const = default;
};

// How the segments of the second variable are formed.
enum class TSegmentMode { Automatic, Manual, Unique };

// "Two-Variable Histograms".
struct THist2GraphOptions : THistGraphOptions
{
    // 1-based data-set indices of the circular and the linear variable (0: none).
    int FirstVariable = 0;
    int SecondVariable = 0;
    TSegmentMode SegMode = TSegmentMode::Automatic;
    bool LogSegments = false;
    int NumSegs = 5;
    // The manual boundaries, ascending.
    std::vector<double> Bounds;
    bool ExcludeZeros = false;

    bool operator==(const THist2GraphOptions &) const = default;
};

// "Circular-Linear Plot".
struct TCircLinGraphOptions : THist2GraphOptions
{
    bool SDEllipse = false;
    bool SubgrSinglePlot = false;

    bool operator==(const TCircLinGraphOptions &) const = default;
};

// "Raw data plots".
struct TRawGraphOptions : THistGraphOptions
{
    bool Stacked = false;

    bool operator==(const TRawGraphOptions &) const = default;
};

// "Distribution Plots".
struct TDistGraphOptions : TGraphCommonOptions
{
    // 0 uniform, 1 von Mises.
    int DistType = 0;
    bool SubgrSinglePlot = false;
    int NumGridLines = 0;
    // 0 basic (0-1), 1 extended (-0.2 - 1.2).
    int ExtAxes = 0;
    int DeciPlacesX = 0;
    int DeciPlacesY = 0;
    int XLabRot = 0;
    int YLabRot = 0;

    bool operator==(const TDistGraphOptions &) const = default;
};

// "Two Sample Plots".
struct TScatterGraphOptions : TGraphCommonOptions
{
    // 0 scatterplot, 1 Q-Q plot.
    int GraphType = 0;
    bool SubgrSinglePlot = false;
    bool ReverseXY = false;
    bool Scale360 = true;
    bool IncludeDegree = false;
    int DeciPlacesX = 0;
    int DeciPlacesY = 0;
    int NumGridLinesX = 0;
    int NumGridLinesY = 0;
    int XLabRot = 0;
    int YLabRot = 0;
    double MinX = 0;
    double MaxX = 0;
    double MinY = 0;
    double MaxY = 0;
    bool LogScaleX = false;
    bool LogScaleY = false;
    bool ManScaleX = false;
    bool ManScaleY = false;

    bool operator==(const TScatterGraphOptions &) const = default;
};

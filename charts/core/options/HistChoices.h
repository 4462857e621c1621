#pragma once

#include "options/GraphChoices.h"
#include "options/GraphOptions.h"

#include <QStringList>

#include <optional>

class TDRVBaseChart;
class TDRVHistChart;
class TVex2Dat;

// Which histogram dialog the rules serve: "Histograms", "Two-Variable
// Histograms", "Circular-Linear Plot" or "Raw data plots". Each runs the
// rules of the dialog it is built on first.
enum class THistDialogKind { Hist, Hist2, CircLin, Raw };

// The controls of the histogram dialogs whose checks and greying depend on
// one another, as the rules see them. The dialog copies its controls in,
// runs a rule and shows what comes out.
struct THistControls
{
    // "Histograms" kinds.
    TToggle Rose{true, true};
    TToggle Circ, Linear, Arrow, StackCirc, StackRose, StepCirc, StackLinear;
    // Two-variable kinds.
    TToggle StackRose2{true, true};
    TToggle StackCirc2, StepCirc2, StackLinear2;
    // Circular-linear kinds.
    TToggle ScatterBtn{true, true};
    TToggle ArrowBtn, BarBtn, WedgeBtn;
    // Raw-data arrangements and stacking.
    TToggle RawMarginIn{true, true};
    TToggle RawMarginOut, RawCenterOut, Stacked;
    TToggle SubgrSinglePlot;

    bool RoseTypeEnabled = true;
    bool LinTypeEnabled = true;

    // Statistics.
    TToggle Mean{true, true};
    TToggle NoStats;
    TToggle RVect;
    TToggle ConfInt{true, true};
    TToggle Conf95{true, true};
    TToggle Conf99;
    TToggle SubgroupMeans;
    TToggle WeightedMean;
    TToggle PlotCritical;
    TToggle SDEllipse;
    // PLabel and PValue.
    bool PValueEnabled = true;

    // NumBars with NumBarsLabel and WidthLabel.
    bool NumBarsEnabled = true;
    // XLabRot, YLabRot and their labels.
    bool LabRotEnabled = true;
    // NPlacement, Rotation and their labels.
    bool PlacementEnabled = true;
    TToggle CenterBars;
    // CircleDiam and its label.
    bool CircleDiamEnabled = true;
    bool MonoPlotEnabled = true;
    bool VarArrowheadEnabled = true;
    // SymbSize, its label and OutlineSymbols.
    bool SymbolControlsEnabled = true;
    bool RotateSymbEnabled = true;
    // RepreSubgroups and its label.
    bool RepreSubgroupsEnabled = true;

    // Radial scale.
    TToggle ManScale, LogScale, PercentScale;
    // MaxY and its label.
    bool MaxYEnabled = true;
    // NumGridLinesY and its label.
    bool NumGridLinesYEnabled = true;
    int MinorDiv = 0;
    bool LabelMinDivEnabled = true;

    // Titles.
    TToggle ShowXTitle{true, true};
    TToggle ShowYTitle{true, true};
    TToggle ShowLegendTitle{true, true};
    // XAxisTitle and YAxisTitle.
    bool AxisTitlesEnabled = true;
    bool LegendTitleEnabled = true;

    bool operator==(const THistControls &) const = default;
};

// The least p of the Rayleigh critical value: the critical radius has no
// value at p = 0 (no circle would be drawn), so the choice stops above it.
inline constexpr double MinCriticalP = 0.001;
inline constexpr double MaxCriticalP = 1;
double ClampCriticalP(double P);

// The choices the data set makes for a new histogram.
struct THistDataDefaults
{
    // False when every circular variable is of a calendar kind (day of the
    // week, month, week, day of the year, compass): the bars follow the kind.
    bool NumBarsEnabled = true;
    // 360 / the group width of the first grouped variable measured in
    // degrees; 30 for lunar data.
    std::optional<int> NumBars;
    // Lunar data are centred on their classes.
    bool CenterBars = false;
    bool HasVectorPairs = false;
};

// The enabling rules of the histogram dialogs, apart from their windows.
class THistChoices
{
public:
    // Section: the dialog's name, under which the title boxes' checks are stored.
    THistChoices(THistDialogKind Kind, QString Section);

    THistDialogKind Kind() const { return m_kind; }
    THistControls &Controls() { return m_c; }
    const THistControls &Controls() const { return m_c; }

    // Edit mode; FixedClassWidth: the edited chart's class width is fixed.
    void SetEditMode(bool Edit, bool FixedClassWidth);
    bool EditMode() const { return m_edit; }
    // Subgrouping chosen on the "Select" page.
    void SetGrouping(bool Grouping) { m_grouping = Grouping; }
    bool Grouping() const { return m_grouping; }

    // The kind the checked buttons choose.
    THistType ChosenKind() const;
    // Linear or StackLinear checked.
    bool LinearKind() const;

    // Edit mode: checks the buttons of the chart's kind; a kind the dialog
    // has no button for leaves the buttons as they are.
    void CheckChartKind(THistType Kind);

    // TypeClick: the kind's controls, then the title boxes.
    void TypeClick();
    void UpdateTypeControls();
    void UpdateTitleControls();
    void ConfIntClick();
    void ManScaleClick();
    void PlotCriticalClick();
    void MinorDivChange();
    // Subgrouping changed: the stacked kinds need subgroups; a stacked kind
    // checked while unavailable hands its check to Rose.
    void GroupOptClick();

    // The data set's choices for a new histogram (nil: no data set).
    static THistDataDefaults DataDefaults(const TVex2Dat *DataSet);
    // "(Width: 20.00°)" for NumBars; proportions, percentages and times
    // are shown in their own units when every circular variable shares that
    // kind. Empty for 0 bars.
    static QString WidthText(int NumBars, const TVex2Dat *DataSet);

    // The basal-circle sizes: "None", "1/3" .. "1/15"; outward raw plots use
    // "Full size", "13/14" .. "1/14" at the same indices.
    static QStringList BaseDiamItems();
    static QStringList RawOuterDiamItems();
    // The items CircleDiam shows for the raw arrangement checked.
    QStringList CircleDiamItems() const;

private:
    bool ReadStored(const TToggle &Box, const QString &Name) const;
    void Hist2TitleControls();

    THistDialogKind m_kind;
    QString m_section;
    THistControls m_c;
    bool m_edit = false;
    bool m_fixedClassWidth = false;
    bool m_grouping = false;
};

// Edit mode: the histogram options a chart was drawn with. CI95 and CI99
// are the confidence levels remembered for overlays without a confidence
// interval. NumBarsEnabled receives whether the class width may change.
void HistOptionsFromChart(const TDRVHistChart &Chart, bool CI95, bool CI99, THistGraphOptions &Options,
                          bool &NumBarsEnabled);
// The options of the pages every graph dialog shares, from a chart.
void CommonOptionsFromChart(const TDRVBaseChart &Chart, TGraphCommonOptions &Options);

#pragma once

#include "dialogs/BaseNewGrDialog.h"
#include "options/HistChoices.h"

#include <functional>

class QButtonGroup;
class QDoubleSpinBox;
class QRadioButton;
class TRadioGroup;

// "Histograms": the plot kind, the statistics drawn over it, the angular and
// radial axes and the arrow symbols. The enabling rules live in a
// THistChoices; the dialog copies the checks in, runs the rule and shows
// the result.
class THistDialog : public TBaseNewGrDialog
{
    Q_OBJECT
public:
    static constexpr int MainPageHelp = 604;
    static constexpr int OptPageHelp = 266001;
    static constexpr int AxesPageHelp = 266002;

    explicit THistDialog(QWidget *parent = nullptr);

    // The choices after OK.
    THistGraphOptions Options() const;
    const THistChoices &Choices() const { return m_choices; }

    // Main page.
    QGroupBox *TypeGroup;
    QRadioButton *Rose, *Circ, *Linear, *Arrow, *StackCirc, *StackRose, *StepCirc, *StackLinear;
    TRadioGroup *RoseType, *LinType;

    // Options page.
    QGroupBox *StatisticsGroup;
    QRadioButton *Mean, *NoStats, *RVect, *Conf95, *Conf99;
    QCheckBox *ConfInt, *SubgroupMeans, *WeightedMean, *PlotCritical, *PrintFreqTab;
    QLabel *PLabel;
    QDoubleSpinBox *PValue;

    // Axes page.
    QComboBox *NPlacement, *Rotation, *MinorDiv, *AngDeciPlaces;
    QSpinBox *XLabRot;
    QCheckBox *CenterBars, *CompassAlways, *LabelMinDiv, *Scale180, *IncludeDegree;
    QDoubleSpinBox *MaxY;
    QComboBox *NumGridLinesY, *CircleDiam, *CircDeciPlaces, *LabelYGrid;
    QSpinBox *NumBars, *YLabRot;
    QLabel *NumBarsLabel, *WidthLabel;
    QCheckBox *ManScale, *LogScale, *PercentScale;

    // Symbols page.
    QSpinBox *ArrowSize;
    QCheckBox *VarArrowhead, *RotateSymb;

    // The label of a control made with a caption (nil for none).
    QLabel *LabelOf(QWidget *control) const;

protected:
    THistDialog(THistDialogKind kind, std::unique_ptr<TVarSelectionModel> model, QWidget *parent);

    void FormCreate() override;
    void FormShow() override;
    void GroupOptClick() override;

    // Runs a rule on the choices with the controls' checks and shows the
    // result; nothing while loading or while the result is being shown.
    void Apply(const std::function<void(THistChoices &)> &rule);
    void BindToggle(TToggle THistControls::*field, QAbstractButton *button);
    void BindEnabled(bool THistControls::*field, QList<QWidget *> widgets);
    // The hist options of the controls (the kind from the checked buttons).
    void ReadHistOptions(THistGraphOptions &o) const;
    void ShowHistOptions(const THistGraphOptions &o);
    THistChoices &MutableChoices() { return m_choices; }
    // Runs the show-time rules: kind, statistics, subgrouping, scales, minor
    // divisions, critical value.
    void RunShowRules();

private:
    void BuildMainPage();
    void BuildOptPage();
    void BuildAxesPage();
    void BuildSymbolsExtras();
    void RegisterStoredProperties();
    void ReadChecks();
    void ShowChoices();
    void PercentScaleClick(bool checked);
    void NumBarsChange();

    struct ToggleBinding
    {
        TToggle THistControls::*Field;
        QAbstractButton *Button;
    };
    struct EnabledBinding
    {
        bool THistControls::*Field;
        QList<QWidget *> Widgets;
    };

    THistChoices m_choices;
    std::vector<ToggleBinding> m_toggles;
    std::vector<EnabledBinding> m_enabled;
    bool m_applying = false;
};

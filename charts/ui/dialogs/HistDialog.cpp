/*
 * Builds the histogram dialog and keeps its many dependent controls consistent through m_choices,
 * a THistChoices that holds checked and enabled flags apart from the widgets. A click goes through
 * Apply: ReadChecks copies the buttons into the choices, a rule changes the flags, and ShowChoices
 * writes them back under m_applying so that the resulting signals are ignored. The two binding
 * lists, filled in the constructor, tell these steps which widget belongs to which flag. FormShow
 * loads an existing chart or the defaults of the data and then runs the rules; Options() gathers
 * the result.
 */
#include "dialogs/HistDialog.h"

#include "dataset/VexDataSet.h"
#include "dialogs/ColorCombo.h"
#include "dialogs/DialogLayout.h"
#include "dialogs/OptionControls.h"
#include "dialogs/RadioGroup.h"
#include "hist/DRVHistChart.h"
#include "settings/AppSettings.h"
#include "settings/DRVIniFile.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace OptionControls;

namespace {

const QString ItemIndexName = QStringLiteral("ItemIndex");

// Gives the constructor one name for both the choices and the object name, before the body runs.
// Hist leaves the switch by break, so the function also returns a name for a value outside the
// cases.
QString FormNameOf(THistDialogKind kind)
{
    switch (kind) {
    case THistDialogKind::Hist2:
        return QStringLiteral("Hist2Dialog");
    case THistDialogKind::CircLin:
        return QStringLiteral("TwoVarVectDialog");
    case THistDialogKind::Raw:
        return QStringLiteral("RawDialog");
    case THistDialogKind::Hist:
        break;
    }
    return QStringLiteral("HistDialog");
}

QComboBox *MakeCombo(QWidget *parent, const char *name, const QStringList &items, int index)
{
    auto *combo = Named(new QComboBox(parent), name);
    combo->addItems(items);
    combo->setCurrentIndex(index);
    return combo;
}

QSpinBox *MakeSpin(QWidget *parent, const char *name, int low, int high, int value)
{
    auto *spin = Named(new QSpinBox(parent), name);
    // The range comes before the value, because a spin box clamps what it is given: by default it
    // stops at 99, so a larger value would be cut.
    spin->setRange(low, high);
    spin->setValue(value);
    return spin;
}

// The list position is the stored choice: 0 is "Auto" and position i is low + i - 1, so (0, 12)
// puts 5 at position 6 and (1, 4) puts 3 at position 3.
QStringList AutoAndNumbers(int low, int high)
{
    QStringList items{QStringLiteral("Auto")};
    for (int i = low; i <= high; ++i)
        items << QString::number(i);
    return items;
}

} // namespace

THistDialog::THistDialog(QWidget *parent)
    : THistDialog(THistDialogKind::Hist, std::make_unique<TVarSelectionModel>(), parent)
{
    // Called here and not in the protected constructor, so that a derived dialog can finish its
    // own controls first.
    initialize();
}

THistDialog::THistDialog(THistDialogKind kind, std::unique_ptr<TVarSelectionModel> model, QWidget *parent)
    : TBaseNewGrDialog(std::move(model), parent)
    , m_choices(kind, FormNameOf(kind))
{
    setObjectName(FormNameOf(kind));
    setWindowTitle(tr("Histograms"));
    SetHelpContext(MainPage(), MainPageHelp);
    SetHelpContext(OptPage(), OptPageHelp);
    SetHelpContext(AxesPage, AxesPageHelp);
    // The pages must be built before the properties are registered and the bindings made, as both
    // take the widget pointers these calls fill in.
    BuildMainPage();
    BuildOptPage();
    BuildAxesPage();
    BuildSymbolsExtras();
    RegisterStoredProperties();

    // The cast in the first pair fixes the element type for the whole list; without it the type
    // would be a QRadioButton pointer, which the check boxes cannot convert to.
    for (auto [field, button] : {std::pair{&THistControls::Rose, static_cast<QAbstractButton *>(Rose)},
                                 {&THistControls::Circ, Circ},
                                 {&THistControls::Linear, Linear},
                                 {&THistControls::Arrow, Arrow},
                                 {&THistControls::StackCirc, StackCirc},
                                 {&THistControls::StackRose, StackRose},
                                 {&THistControls::StepCirc, StepCirc},
                                 {&THistControls::StackLinear, StackLinear},
                                 {&THistControls::Mean, Mean},
                                 {&THistControls::NoStats, NoStats},
                                 {&THistControls::RVect, RVect},
                                 {&THistControls::ConfInt, ConfInt},
                                 {&THistControls::Conf95, Conf95},
                                 {&THistControls::Conf99, Conf99},
                                 {&THistControls::SubgroupMeans, SubgroupMeans},
                                 {&THistControls::WeightedMean, WeightedMean},
                                 {&THistControls::PlotCritical, PlotCritical},
                                 {&THistControls::CenterBars, CenterBars},
                                 {&THistControls::ManScale, ManScale},
                                 {&THistControls::LogScale, LogScale},
                                 {&THistControls::PercentScale, PercentScale},
                                 {&THistControls::ShowXTitle, ShowXTitle},
                                 {&THistControls::ShowYTitle, ShowYTitle},
                                 {&THistControls::ShowLegendTitle, ShowLegendTitle}})
        BindToggle(field, button);
    // One flag can govern several widgets, such as a control and its caption. LabelOf finds the
    // caption by name, so the rows must exist by now.
    BindEnabled(&THistControls::RoseTypeEnabled, {RoseType});
    BindEnabled(&THistControls::LinTypeEnabled, {LinType});
    BindEnabled(&THistControls::PValueEnabled, {PLabel, PValue});
    BindEnabled(&THistControls::NumBarsEnabled, {NumBars, NumBarsLabel, WidthLabel});
    BindEnabled(&THistControls::LabRotEnabled, {XLabRot, LabelOf(XLabRot), YLabRot, LabelOf(YLabRot)});
    BindEnabled(&THistControls::PlacementEnabled, {NPlacement, LabelOf(NPlacement), Rotation, LabelOf(Rotation)});
    BindEnabled(&THistControls::CircleDiamEnabled, {CircleDiam, LabelOf(CircleDiam)});
    BindEnabled(&THistControls::MonoPlotEnabled, {MonoPlot});
    BindEnabled(&THistControls::VarArrowheadEnabled, {VarArrowhead});
    BindEnabled(&THistControls::SymbolControlsEnabled, {SymbSize, SymbSizeLabel, OutlineSymbols});
    BindEnabled(&THistControls::RotateSymbEnabled, {RotateSymb});
    BindEnabled(&THistControls::RepreSubgroupsEnabled, {RepreSubgroups, RepreSubgroupsLabel});
    BindEnabled(&THistControls::MaxYEnabled, {MaxY, LabelOf(MaxY)});
    BindEnabled(&THistControls::NumGridLinesYEnabled, {NumGridLinesY, LabelOf(NumGridLinesY)});
    BindEnabled(&THistControls::LabelMinDivEnabled, {LabelMinDiv});
    BindEnabled(&THistControls::AxisTitlesEnabled, {XAxisTitle, YAxisTitle});
    BindEnabled(&THistControls::LegendTitleEnabled, {LegendTitle});

    // The kind buttons run TypeClick, the statistics ConfIntClick.
    for (QAbstractButton *b : {Rose, Circ, Linear, Arrow, StackCirc, StackRose, StepCirc, StackLinear})
        connect(b, &QAbstractButton::toggled, this, [this](bool on) {
            if (on)
                Apply([](THistChoices &c) { c.TypeClick(); });
        });
    // No test of the new state here: these include check boxes, where unchecking matters as much
    // as checking.
    for (QAbstractButton *b : std::initializer_list<QAbstractButton *>{Mean, NoStats, RVect, ConfInt, SubgroupMeans,
                                                                      WeightedMean})
        connect(b, &QAbstractButton::toggled, this, [this] { Apply([](THistChoices &c) { c.ConfIntClick(); }); });
    connect(PlotCritical, &QCheckBox::toggled, this,
            [this] { Apply([](THistChoices &c) { c.PlotCriticalClick(); }); });
    for (QCheckBox *b : {ManScale, LogScale})
        connect(b, &QCheckBox::toggled, this, [this] { Apply([](THistChoices &c) { c.ManScaleClick(); }); });
    connect(MinorDiv, &QComboBox::currentIndexChanged, this,
            [this] { Apply([](THistChoices &c) { c.MinorDivChange(); }); });
    // Unlike its neighbours this one does not go through Apply, since it rescales the number in
    // MaxY and runs no rule.
    connect(PercentScale, &QCheckBox::toggled, this, [this](bool checked) { PercentScaleClick(checked); });
    connect(NumBars, &QSpinBox::valueChanged, this, [this] { NumBarsChange(); });
}

void THistDialog::BuildMainPage()
{
    QWidget *page = MainPage();
    auto *layout = new QGridLayout(page);
    TypeGroup = Named(new QGroupBox(tr("Type"), page), "TypeGroup");
    auto *types = new QGridLayout(TypeGroup);
    auto *group = new QButtonGroup(this);
    int i = 0;
    for (auto [target, name, caption] : {std::tuple{&Rose, "Rose", tr("R&ose")},
                                         std::tuple{&Circ, "Circ", tr("&Circular")},
                                         std::tuple{&Linear, "Linear", tr("L&inear")},
                                         std::tuple{&Arrow, "Arrow", tr("&Arrow")},
                                         std::tuple{&StackCirc, "StackCirc", tr("Stac&ked Circular")},
                                         std::tuple{&StackRose, "StackRose", tr("S&tacked Rose")},
                                         std::tuple{&StepCirc, "StepCirc", tr("Ste&pped Circular")},
                                         std::tuple{&StackLinear, "StackLinear", tr("Stacked Li&near")}}) {
        *target = MakeRadio(TypeGroup, name, caption, i == 0, MainPageHelp);
        group->addButton(*target);
        // Four buttons to a column, filled downwards: i = 5, Stacked Rose, lands in row 1, column
        // 1.
        types->addWidget(*target, i % 4, i / 4);
        ++i;
    }
    RoseType = Named(new TRadioGroup(tr("Frequency shown as"), {tr("&Radius of wedge"), tr("Ar&ea of wedge")}, 1,
                                     page),
                     "RoseType");
    RoseType->SetItemIndex(0);
    LinType = Named(new TRadioGroup(tr("Linear Width"), {tr("N&ormal width"), tr("&Half width"),
                                                          tr("&Double width")},
                                    1, page),
                    "LinType");
    LinType->SetItemIndex(0);
    layout->addWidget(TypeGroup, 0, 0, 2, 1);
    layout->addWidget(RoseType, 0, 1);
    layout->addWidget(LinType, 1, 1);
    layout->setRowStretch(2, 1);
}

void THistDialog::BuildOptPage()
{
    QWidget *page = OptPage();
    auto *layout = new QVBoxLayout(page);
    StatisticsGroup = Named(new QGroupBox(tr("Statistics"), page), "StatisticsGroup");
    auto *grid = new QGridLayout(StatisticsGroup);
    QWidget *g = StatisticsGroup;
    Mean = MakeRadio(g, "Mean", tr("&Mean"), true, OptPageHelp);
    NoStats = MakeRadio(g, "NoStats", tr("&None"), false, OptPageHelp);
    RVect = MakeRadio(g, "RVect", tr("&r vector"), false, OptPageHelp);
    // Both sets of radio buttons sit in one group box, where Qt would make them exclude one
    // another. The separate button groups let a statistic and a confidence level be checked at the
    // same time.
    auto *stats = new QButtonGroup(this);
    for (QRadioButton *b : {Mean, NoStats, RVect})
        stats->addButton(b);
    ConfInt = MakeCheck(g, "ConfInt", tr("&Confidence intervals"), true, OptPageHelp);
    Conf95 = MakeRadio(g, "Conf95", tr("9&5%"), true, OptPageHelp);
    Conf99 = MakeRadio(g, "Conf99", tr("9&9%"), false, OptPageHelp);
    auto *levels = new QButtonGroup(this);
    levels->addButton(Conf95);
    levels->addButton(Conf99);
    SubgroupMeans = MakeCheck(g, "SubgroupMeans", tr("Sub&group means"), false, OptPageHelp);
    WeightedMean = MakeCheck(g, "WeightedMean", tr("&Weighted r/Mean (vectors only)"), false, OptPageHelp);
    PlotCritical = MakeCheck(g, "PlotCritical", tr("Rayleigh &critical value"), false, OptPageHelp);
    PLabel = Named(new QLabel(tr("p = "), g), "PLabel");
    PValue = Named(new QDoubleSpinBox(g), "PValue");
    // The decimals are set before the limits, because Qt rounds the limits to the current number
    // of decimals, which is two by default.
    PValue->setDecimals(3);
    PValue->setRange(MinCriticalP, MaxCriticalP);
    PValue->setSingleStep(0.01);
    PValue->setValue(0.05);
    PLabel->setBuddy(PValue);
    grid->addWidget(Mean, 0, 0);
    grid->addWidget(NoStats, 1, 0);
    grid->addWidget(RVect, 2, 0);
    grid->addWidget(ConfInt, 0, 1);
    grid->addWidget(Conf95, 1, 1);
    grid->addWidget(Conf99, 2, 1);
    grid->addWidget(SubgroupMeans, 3, 0, 1, 2);
    grid->addWidget(WeightedMean, 4, 0, 1, 2);
    grid->addWidget(PlotCritical, 5, 0);
    auto *p = new QHBoxLayout;
    p->addWidget(PLabel);
    p->addWidget(PValue);
    grid->addLayout(p, 5, 1);
    layout->addWidget(StatisticsGroup);
    PrintFreqTab = MakeCheck(page, "PrintFreqTab", tr("&Print frequency table"), false, OptPageHelp);
    layout->addWidget(PrintFreqTab);
    // THist2Dialog inserts its controls just before this stretch, so it must stay the last item.
    layout->addStretch(1);
}

void THistDialog::BuildAxesPage()
{
    QWidget *page = AxesPage;
    auto *layout = new QHBoxLayout(page);
    auto *angular = Named(new QGroupBox(tr("Angular/X Axis"), page), "AngularGroup");
    auto *af = new QFormLayout(angular);
    NPlacement = MakeCombo(angular, "NPlacement", {}, -1);
    AddRow(af, tr("Placement of &0\u00B0 / N:"), NPlacement);
    Rotation = MakeCombo(angular, "Rotation", {tr("Clockwise"), tr("Counter-clockwise")}, 0);
    AddRow(af, tr("&Rotation:"), Rotation);
    MinorDiv = MakeCombo(angular, "MinorDiv", {}, -1);
    AddRow(af, tr("&Minor divisions:"), MinorDiv);
    AngDeciPlaces = MakeCombo(angular, "AngDeciPlaces", AutoAndNumbers(1, 4), 0);
    AddRow(af, tr("&Decimal places"), AngDeciPlaces);
    XLabRot = MakeSpin(angular, "XLabRot", -90, 90, 0);
    AddRow(af, tr("&Linear labels angle:"), XLabRot);
    CenterBars = MakeCheck(angular, "CenterBars", tr("&Center circular bars on 0"), false, AxesPageHelp);
    CompassAlways = MakeCheck(angular, "CompassAlways", tr("Label angles as &compass"), false, AxesPageHelp);
    LabelMinDiv = MakeCheck(angular, "LabelMinDiv", tr("L&abel minor divisions"), false, AxesPageHelp);
    Scale180 = MakeCheck(angular, "Scale180", tr("Plot only 0-&180\u00B0"), false, AxesPageHelp);
    IncludeDegree = MakeCheck(angular, "IncludeDegree", tr("Include \u00B0 s&ymbol on angles"), false,
                              AxesPageHelp);
    for (QCheckBox *b : {CenterBars, CompassAlways, LabelMinDiv, Scale180, IncludeDegree})
        af->addRow(b);

    auto *radial = Named(new QGroupBox(tr("Circular/Y Axis"), page), "RadialGroup");
    auto *rf = new QFormLayout(radial);
    MaxY = Named(new QDoubleSpinBox(radial), "MaxY");
    MaxY->setDecimals(2);
    // Set before the value: the default upper limit of a QDoubleSpinBox is 99.99, which would cut
    // 100.
    MaxY->setRange(1, 2000000000);
    MaxY->setValue(100);
    AddRow(rf, tr("Ma&ximum:"), MaxY);
    NumGridLinesY = MakeCombo(radial, "NumGridLinesY", AutoAndNumbers(0, 12), 0);
    AddRow(rf, tr("&Number of grid lines:"), NumGridLinesY);
    // ShowChoices may later exchange these texts for another list and keeps the index, so the
    // option is the position, not the text.
    CircleDiam = MakeCombo(radial, "CircleDiam", THistChoices::BaseDiamItems(), 3);
    AddRow(rf, tr("B&asal circle diameter:"), CircleDiam);
    CircDeciPlaces = MakeCombo(radial, "CircDeciPlaces", AutoAndNumbers(1, 4), 0);
    AddRow(rf, tr("D&ecimal places"), CircDeciPlaces);
    NumBars = MakeSpin(radial, "NumBars", 1, 360, 18);
    NumBarsLabel = AddRow(rf, tr("Number of bar&s"), NumBars);
    NumBarsLabel->setObjectName(QStringLiteral("NumBarsLabel"));
    // Matches the starting 18 bars, 360 / 18 = 20 degrees each, until NumBarsChange sets the text.
    WidthLabel = Named(new QLabel(QStringLiteral("(20\u00B0)"), radial), "WidthLabel");
    rf->addRow(QString(), WidthLabel);
    YLabRot = MakeSpin(radial, "YLabRot", -90, 90, 0);
    AddRow(rf, tr("L&inear labels angle:"), YLabRot);
    LabelYGrid = MakeCombo(radial, "LabelYGrid",
                           {tr("All four X axes"), tr("Top"), tr("Left"), tr("Right"), tr("Bottom"), tr("Vertical"),
                            tr("Horizontal"), tr("None")},
                           0);
    AddRow(rf, tr("La&bel grid lines:"), LabelYGrid);
    ManScale = MakeCheck(radial, "ManScale", tr("Manually &scale"), false, AxesPageHelp);
    LogScale = MakeCheck(radial, "LogScale", tr("&Log scale"), false, AxesPageHelp);
    PercentScale = MakeCheck(radial, "PercentScale", tr("Percenta&ge scale"), false, AxesPageHelp);
    for (QCheckBox *b : {ManScale, LogScale, PercentScale})
        rf->addRow(b);
    layout->addWidget(angular);
    layout->addWidget(radial);
}

void THistDialog::BuildSymbolsExtras()
{
    QWidget *page = SymbolsPage;
    // The page must already have a grid layout from the base; rows 5 to 7 are added to it.
    auto *grid = qobject_cast<QGridLayout *>(page->layout());
    ArrowSize = MakeSpin(page, "ArrowSize", 1, 10, 4);
    auto *label = new QLabel(tr("Arrowhead size:"), page);
    label->setObjectName(QStringLiteral("ArrowSizeLabel"));
    label->setBuddy(ArrowSize);
    VarArrowhead = MakeCheck(page, "VarArrowhead", tr("&Variable arrowhead size"), true, 0);
    RotateSymb = MakeCheck(page, "RotateSymb", tr("Rotate symbols around origin"), false, 0);
    RotateSymb->setVisible(false);
    OutlineSymbols->setText(tr("O&utline around symbols/arrows"));
    grid->addWidget(label, 5, 0);
    grid->addWidget(ArrowSize, 5, 1);
    grid->addWidget(VarArrowhead, 6, 0, 1, 2);
    grid->addWidget(RotateSymb, 7, 0, 1, 2);
    // The histogram kinds have no symbols per series or subgroup.
    SetSymbolGroupsEnabled(false);
    // A starting state: ShowChoices sets both again from RepreSubgroupsEnabled.
    RepreSubgroups->setEnabled(false);
    RepreSubgroupsLabel->setEnabled(false);
}

void THistDialog::RegisterStoredProperties()
{
    TFormStorage &s = FormStorage();
    for (QAbstractButton *b : std::initializer_list<QAbstractButton *>{
             Circ, StepCirc, StackCirc, Rose, StackRose, Arrow, Linear, StackLinear})
        s.AddProperty(b, "checked");
    // Radio groups and combo boxes are stored by index, so inserting or reordering their entries
    // would give saved settings another meaning.
    s.AddProperty(RoseType, "itemIndex", ItemIndexName);
    s.AddProperty(LinType, "itemIndex", ItemIndexName);
    for (QAbstractButton *b : std::initializer_list<QAbstractButton *>{
             Mean, RVect, NoStats, ConfInt, Conf95, Conf99, VarArrowhead, ManScale, SubgroupMeans, CenterBars,
             PercentScale, LogScale, CompassAlways})
        s.AddProperty(b, "checked");
    s.AddProperty(NPlacement, "currentIndex", ItemIndexName);
    s.AddProperty(Rotation, "currentIndex", ItemIndexName);
    s.AddProperty(LabelMinDiv, "checked");
    for (QComboBox *c : {MinorDiv, CircDeciPlaces, AngDeciPlaces, CircleDiam})
        s.AddProperty(c, "currentIndex", ItemIndexName);
    for (QSpinBox *sp : {NumBars, XLabRot, YLabRot})
        s.AddProperty(sp, "value");
    s.AddProperty(MaxY, "value", QStringLiteral("FloatValue"));
    s.AddProperty(RotateSymb, "checked");
    s.AddProperty(PrintFreqTab, "checked");
    s.AddProperty(ArrowSize, "value");
    s.AddProperty(NumGridLinesY, "currentIndex", ItemIndexName);
    s.AddProperty(PlotCritical, "checked");
    s.AddProperty(PValue, "value", QStringLiteral("FloatValue"));
    s.AddProperty(Scale180, "checked");
    s.AddProperty(IncludeDegree, "checked");
    // The histogram dialogs add these to the list every graph dialog keeps.
    s.AddProperty(LabelYGrid, "currentIndex", ItemIndexName);
    s.AddProperty(WeightedMean, "checked");
}

QLabel *THistDialog::LabelOf(QWidget *control) const
{
    // Relies on AddRow naming a caption after its control plus "Label". The result is null if
    // there is no such label, which BindEnabled allows for.
    return findChild<QLabel *>(control->objectName() + QStringLiteral("Label"));
}

void THistDialog::BindToggle(TToggle THistControls::*field, QAbstractButton *button)
{
    // ReadChecks and ShowChoices see just the buttons listed here, so a new toggle has to be bound
    // to take part in the rules.
    m_toggles.push_back({field, button});
}

void THistDialog::BindEnabled(bool THistControls::*field, QList<QWidget *> widgets)
{
    // Drops captions that LabelOf did not find, as ShowChoices calls setEnabled on the stored
    // pointers directly.
    widgets.removeAll(nullptr);
    m_enabled.push_back({field, std::move(widgets)});
}

void THistDialog::FormCreate()
{
    TBaseNewGrDialog::FormCreate();
    // The combos were made empty in BuildAxesPage, so the names are added here; a second call
    // would append them again.
    NPlacement->addItems(NPlacementNames);
    NPlacement->setCurrentIndex(0);
    MinorDiv->addItems(MinorDivisionNames);
    MinorDiv->setCurrentIndex(0);
}

void THistDialog::FormShow()
{
    TBaseNewGrDialog::FormShow();
    THistControls &c = m_choices.Controls();
    const auto *hist = dynamic_cast<const TDRVHistChart *>(Chart());
    m_choices.SetGrouping(Grouping()->isChecked());
    m_choices.SetEditMode(EditMode(), hist && hist->FixedClassWidth());
    const TVex2Dat *ds = Model().DataSet();
    // Takes over the buttons as they now stand, so the rules do not start from stale flags.
    ReadChecks();
    if (hist) {
        // Filled from the controls first, so that what HistOptionsFromChart leaves untouched is
        // shown again as it was.
        THistGraphOptions o = Options();
        const TDRVIniFile *store = AppSettings();
        const QString &section = GraphSettingsNames::HistGraphSection;
        // The confidence levels come from the saved settings; the buttons supply the value if
        // there is no store or no entry.
        const bool ci95 = store ? store->ReadBool(section, GraphSettingsNames::CI95, Conf95->isChecked())
                                : Conf95->isChecked();
        const bool ci99 = store ? store->ReadBool(section, GraphSettingsNames::CI99, Conf99->isChecked())
                                : Conf99->isChecked();
        bool numBars = true;
        HistOptionsFromChart(*hist, ci95, ci99, o, numBars);
        ShowHistOptions(o);
        // ShowHistOptions works with the handlers muted, so the choices still hold the old state.
        // Without this second read ShowChoices would write that state back over the chart's
        // options.
        ReadChecks();
        // ShowHistOptions does not touch the kind buttons, so the kind is given to the choices
        // directly, after ReadChecks so that the buttons' old kind does not overwrite it.
        m_choices.CheckChartKind(hist->HistType());
        c.NumBarsEnabled = numBars;
        PrintFreqTab->setEnabled(false);
    } else {
        // A new graph: the data suggest the number of bars, which is set only if the box is to be
        // enabled and a number is given.
        const THistDataDefaults d = THistChoices::DataDefaults(ds);
        c.NumBarsEnabled = d.NumBarsEnabled;
        if (d.NumBarsEnabled && d.NumBars)
            NumBars->setValue(*d.NumBars);
        if (d.CenterBars) {
            // Goes into the choices and reaches the button through RunShowRules. The 30 bars
            // replace any number set above; on a full circle each is 12 degrees wide, so the one
            // centred on 0 spans -6 to 6.
            c.CenterBars.Checked = true;
            NumBars->setValue(30);
        }
    }
    // Weighting is for vectors, so data without vector pairs clear the option as well as disable
    // it. With no data set it stays as it was.
    if (ds && !THistChoices::DataDefaults(ds).HasVectorPairs) {
        c.WeightedMean.Checked = false;
        c.WeightedMean.Enabled = false;
    }
    RunShowRules();
    // Called directly, as NumBars sends no signal when its value did not change, and the width
    // shown may still be that of other data.
    NumBarsChange();
}

// Runs the rules straight on m_choices and not through Apply, because Apply would first call
// ReadChecks and lose flags that FormShow has just set, such as CenterBars. The widgets are
// updated once, after the last rule.
void THistDialog::RunShowRules()
{
    m_choices.TypeClick();
    m_choices.ConfIntClick();
    m_choices.GroupOptClick();
    m_choices.ManScaleClick();
    m_choices.MinorDivChange();
    m_choices.PlotCriticalClick();
    ShowChoices();
}

void THistDialog::GroupOptClick()
{
    // Done outside Apply, so the choices learn the new grouping even when Apply returns early.
    m_choices.SetGrouping(Grouping()->isChecked());
    Apply([](THistChoices &c) { c.GroupOptClick(); });
}

void THistDialog::Apply(const std::function<void(THistChoices &)> &rule)
{
    // While ShowChoices sets the buttons, their signals come back here; going on would read a
    // half-updated set of buttons into the choices.
    if (Loading() || m_applying)
        return;
    ReadChecks();
    rule(m_choices);
    ShowChoices();
}

void THistDialog::ReadChecks()
{
    // Copies what the user can change, the checked state and the minor division; the enabled flags
    // belong to the rules and are left alone.
    THistControls &c = m_choices.Controls();
    for (const ToggleBinding &b : m_toggles)
        (c.*b.Field).Checked = b.Button->isChecked();
    c.MinorDiv = MinorDiv->currentIndex();
}

void THistDialog::ShowChoices()
{
    // A plain flag with no count: code that runs between here and the reset must not enter
    // ShowHistOptions, which would clear it early.
    m_applying = true;
    const THistControls &c = m_choices.Controls();
    // Checked buttons first, so that a radio button is unchecked by its partner.
    for (const ToggleBinding &b : m_toggles)
        if ((c.*b.Field).Checked)
            SetButton(b.Button, true, (c.*b.Field).Enabled);
    for (const ToggleBinding &b : m_toggles)
        if (!(c.*b.Field).Checked)
            SetButton(b.Button, false, (c.*b.Field).Enabled);
    for (const EnabledBinding &b : m_enabled)
        for (QWidget *w : b.Widgets)
            w->setEnabled(c.*b.Field);
    // The basal-circle sizes of the arrangement, at the same index.
    const QStringList items = m_choices.CircleDiamItems();
    // The list is refilled only if its length or first text differs. clear() resets the index, so
    // it is saved before and put back after.
    if (CircleDiam->count() != items.size() || CircleDiam->itemText(0) != items.first()) {
        const int index = CircleDiam->currentIndex();
        CircleDiam->clear();
        CircleDiam->addItems(items);
        CircleDiam->setCurrentIndex(index);
    }
    m_applying = false;
}

void THistDialog::PercentScaleClick(bool checked)
{
    if (Loading() || m_applying)
        return;
    if (const TDRVBaseChart *chart = Chart()) {
        // Converts the maximum between data units and percent of the largest data value. With
        // DataYMax() of 50 and a maximum of 25, checking gives 25 / 50 * 100 = 50, and unchecking
        // gives 50 / 100 * 50 = 25 again. A largest value of 0 leaves the number alone and avoids
        // a division by zero.
        const double dataMax = chart->DataYMax();
        if (dataMax != 0)
            MaxY->setValue(checked ? MaxY->value() / dataMax * 100 : MaxY->value() / 100 * dataMax);
    } else if (checked) {
        // With no chart there is nothing to convert from, so checking starts at 100 percent;
        // unchecking then leaves the number as it is.
        MaxY->setValue(100);
    }
}

void THistDialog::NumBarsChange()
{
    // An empty text leaves the old width on show.
    const QString text = THistChoices::WidthText(NumBars->value(), Model().DataSet());
    if (!text.isEmpty())
        WidthLabel->setText(text);
}

void THistDialog::ReadHistOptions(THistGraphOptions &o) const
{
    // The kind is asked of the choices, because a derived dialog such as THist2Dialog offers other
    // buttons than the eight made here. The remaining fields come straight from the widgets.
    o.Kind = m_choices.ChosenKind();
    o.RoseType = RoseType->ItemIndex();
    o.LinType = LinType->ItemIndex();
    o.Mean = Mean->isChecked();
    o.NoStats = NoStats->isChecked();
    o.RVect = RVect->isChecked();
    o.ConfInt = ConfInt->isChecked();
    o.Conf95 = Conf95->isChecked();
    o.Conf99 = Conf99->isChecked();
    o.SubgroupMeans = SubgroupMeans->isChecked();
    o.WeightedMean = WeightedMean->isChecked();
    o.PlotCritical = PlotCritical->isChecked();
    o.PValue = PValue->value();
    o.PrintFreqTab = PrintFreqTab->isChecked();
    o.NPlacement = NPlacement->currentIndex();
    o.Rotation = Rotation->currentIndex();
    o.MinorDiv = MinorDiv->currentIndex();
    o.AngDeciPlaces = AngDeciPlaces->currentIndex();
    o.XLabRot = XLabRot->value();
    o.CenterBars = CenterBars->isChecked();
    o.CompassAlways = CompassAlways->isChecked();
    o.LabelMinDiv = LabelMinDiv->isChecked();
    o.Scale180 = Scale180->isChecked();
    o.IncludeDegree = IncludeDegree->isChecked();
    o.MaxY = MaxY->value();
    o.NumGridLinesY = NumGridLinesY->currentIndex();
    o.CircleDiam = CircleDiam->currentIndex();
    o.CircDeciPlaces = CircDeciPlaces->currentIndex();
    o.NumBars = NumBars->value();
    o.YLabRot = YLabRot->value();
    o.LabelYGrid = LabelYGrid->currentIndex();
    o.ManScale = ManScale->isChecked();
    o.LogScale = LogScale->isChecked();
    o.PercentScale = PercentScale->isChecked();
    o.ArrowSize = ArrowSize->value();
    o.VarArrowhead = VarArrowhead->isChecked();
    o.RotateSymb = RotateSymb->isChecked();
}

void THistDialog::ShowHistOptions(const THistGraphOptions &o)
{
    // Mutes Apply and PercentScaleClick while the values of one chart are put in; otherwise a rule
    // could change controls between two lines.
    m_applying = true;
    RoseType->SetItemIndex(o.RoseType);
    LinType->SetItemIndex(o.LinType);
    // Statistics buttons of an overlay that checks none of them are all unchecked.
    SetButton(Mean, o.Mean, Mean->isEnabled());
    SetButton(NoStats, o.NoStats, NoStats->isEnabled());
    SetButton(RVect, o.RVect, RVect->isEnabled());
    ConfInt->setChecked(o.ConfInt);
    SetButton(Conf95, o.Conf95, Conf95->isEnabled());
    SetButton(Conf99, o.Conf99, Conf99->isEnabled());
    SubgroupMeans->setChecked(o.SubgroupMeans);
    WeightedMean->setChecked(o.WeightedMean);
    PlotCritical->setChecked(o.PlotCritical);
    PValue->setValue(o.PValue);
    PrintFreqTab->setChecked(o.PrintFreqTab);
    NPlacement->setCurrentIndex(o.NPlacement);
    Rotation->setCurrentIndex(o.Rotation);
    MinorDiv->setCurrentIndex(o.MinorDiv);
    AngDeciPlaces->setCurrentIndex(o.AngDeciPlaces);
    XLabRot->setValue(o.XLabRot);
    CenterBars->setChecked(o.CenterBars);
    CompassAlways->setChecked(o.CompassAlways);
    LabelMinDiv->setChecked(o.LabelMinDiv);
    Scale180->setChecked(o.Scale180);
    IncludeDegree->setChecked(o.IncludeDegree);
    MaxY->setValue(o.MaxY);
    NumGridLinesY->setCurrentIndex(o.NumGridLinesY);
    CircleDiam->setCurrentIndex(o.CircleDiam);
    CircDeciPlaces->setCurrentIndex(o.CircDeciPlaces);
    // NumBarsChange does not test m_applying, so the width label follows at once.
    NumBars->setValue(o.NumBars);
    YLabRot->setValue(o.YLabRot);
    LabelYGrid->setCurrentIndex(o.LabelYGrid);
    ManScale->setChecked(o.ManScale);
    LogScale->setChecked(o.LogScale);
    // MaxY already has its value from o; with PercentScaleClick muted, a change of this box does
    // not rescale it.
    PercentScale->setChecked(o.PercentScale);
    ArrowSize->setValue(o.ArrowSize);
    VarArrowhead->setChecked(o.VarArrowhead);
    RotateSymb->setChecked(o.RotateSymb);
    m_applying = false;
}

THistGraphOptions THistDialog::Options() const
{
    THistGraphOptions o;
    // Just the common base part is assigned here; ReadHistOptions adds the histogram fields.
    // FormShow also calls this method for its starting values.
    static_cast<TGraphCommonOptions &>(o) = CommonOptions();
    ReadHistOptions(o);
    return o;
}

/*
 * Builds the dialog for plots of two variables and keeps its axis controls consistent with the
 * chosen graph type. A change in a control that affects others leads to GraphTypeClick or
 * ManScaleClick, which take a snapshot with ReadControls, let a ScatterChoices rule alter it and
 * put the result back with ShowControls. Loading() and m_applying keep programmatic changes from
 * starting that cycle again. When a chart is present, FormShow first loads its settings into the
 * controls, and Options() gathers the final values.
 */
#include "dialogs/Scatter2Dialog.h"

#include "dialogs/DialogLayout.h"
#include "dialogs/OptionControls.h"
#include "dialogs/RadioGroup.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QSpinBox>
#include <QVBoxLayout>

using namespace OptionControls;

namespace {

// Passed to AddProperty for the radio group and the combo boxes alike, although their Qt
// properties are called itemIndex and currentIndex.
const QString ItemIndexName = QStringLiteral("ItemIndex");

// Index 0 is Auto, and a number n sits at index n - low + 1. With 1 to 4 the index equals the
// number, but with 0 to 12 the item "0" is at index 1, so changing low shifts the meaning of the
// indexes that Options() returns.
QStringList AutoAndNumbers(int low, int high)
{
    QStringList items{QStringLiteral("Auto")};
    for (int i = low; i <= high; ++i)
        items << QString::number(i);
    return items;
}

} // namespace

TScatter2Dialog::TScatter2Dialog(QWidget *parent)
    : TBaseNewGrDialog(std::make_unique<TVarSelectionModel>(), parent)
{
    setObjectName(QStringLiteral("Scatter2Dialog"));
    setWindowTitle(tr("Two Sample Plots"));
    SetHelpContext(MainPage(), MainPageHelp);
    SetHelpContext(AxesPage, AxesPageHelp);
    HidePage(OptPage());

    auto *main = new QVBoxLayout(MainPage());
    // The order of the captions fixes the GraphType values: 0 is the scatterplot and 1 the Q-Q
    // plot.
    GraphType = Named(new TRadioGroup(tr("Graph type"), {tr("Sca&tterplot"), tr("&Q-Q Plot")}, 1, MainPage()),
                      "GraphType");
    GraphType->SetItemIndex(0);
    SubgrSinglePlot = MakeCheck(MainPage(), "SubgrSinglePlot", tr("&Subgroups on single plot"), false, MainPageHelp);
    main->addWidget(GraphType);
    main->addWidget(SubgrSinglePlot);
    main->addStretch(1);

    auto *axes = new QGridLayout(AxesPage);
    ReverseXY = MakeCheck(AxesPage, "ReverseXY", tr("Reverse X-&Y axes"), false, AxesPageHelp);
    Scale360 = MakeCheck(AxesPage, "Scale360", tr("Scale circular data &0-360"), true, AxesPageHelp);
    IncludeDegree = MakeCheck(AxesPage, "IncludeDegree", tr("Include \u00B0 s&ymbol on angles"), false,
                              AxesPageHelp);
    axes->addWidget(ReverseXY, 0, 0);
    axes->addWidget(Scale360, 1, 0);
    axes->addWidget(IncludeDegree, 2, 0);
    struct AxisNames
    {
        const char *Group, *Deci, *Grid, *Rot, *Min, *Max, *Log, *Man;
        QString Title, DeciCap, GridCap, RotCap, MinCap, MaxCap, LogCap, ManCap;
    };
    // Both rows must list their entries in the field order of AxisNames. The & falls on a
    // different letter in the X and Y versions of each caption, so the paired controls do not
    // share a shortcut.
    const AxisNames names[] = {
        {"XAxisGroup", "DeciPlacesX", "NumGridLinesX", "XLabRot", "MinX", "MaxX", "LogScaleX", "ManScaleX",
         tr("X Axis"), tr("&Decimal places"), tr("Number of &grid lines:"), tr("L&abels angle:"), tr("&Minimum:"),
         tr("Ma&ximum:"), tr("&Log scale for linear variables"), tr("Manually &scale")},
        {"YAxisGroup", "DeciPlacesY", "NumGridLinesY", "YLabRot", "MinY", "MaxY", "LogScaleY", "ManScaleY",
         tr("Y Axis"), tr("D&ecimal places"), tr("Number of g&rid lines:"), tr("La&bels angle:"), tr("M&inimum:"),
         tr("Maxim&um:"), tr("L&og scale for linear variables"), tr("Manually s&cale")},
    };
    // Pass 0 builds the X group and pass 1 the Y group, side by side in grid row 3.
    for (int a = 0; a < 2; ++a) {
        const AxisNames &n = names[a];
        auto *group = Named(new QGroupBox(n.Title, AxesPage), n.Group);
        auto *form = new QFormLayout(group);
        auto *deci = Named(new QComboBox(group), n.Deci);
        deci->addItems(AutoAndNumbers(1, 4));
        deci->setCurrentIndex(0);
        AddRow(form, n.DeciCap, deci);
        auto *grid = Named(new QComboBox(group), n.Grid);
        grid->addItems(AutoAndNumbers(0, 12));
        grid->setCurrentIndex(0);
        AddRow(form, n.GridCap, grid);
        auto *rot = Named(new QSpinBox(group), n.Rot);
        rot->setRange(-90, 90);
        AddRow(form, n.RotCap, rot);
        QDoubleSpinBox *range[2];
        for (int r = 0; r < 2; ++r) {
            range[r] = Named(new QDoubleSpinBox(group), r == 0 ? n.Min : n.Max);
            range[r]->setDecimals(2);
            // The spin box default of 0 to 99.99 would clamp negative or large axis limits, so the
            // range is widened before any value is set.
            range[r]->setRange(-1e12, 1e12);
            AddRow(form, r == 0 ? n.MinCap : n.MaxCap, range[r]);
        }
        auto *log = MakeCheck(group, n.Log, n.LogCap, false, AxesPageHelp);
        auto *man = MakeCheck(group, n.Man, n.ManCap, false, AxesPageHelp);
        form->addRow(log);
        form->addRow(man);
        axes->addWidget(group, 3, a);
        // The locals are handed to the members of the axis just built; the code after the loop
        // relies on all of these pointers being set.
        if (a == 0) {
            DeciPlacesX = deci, NumGridLinesX = grid, XLabRot = rot, MinX = range[0], MaxX = range[1];
            LogScaleX = log, ManScaleX = man;
        } else {
            DeciPlacesY = deci, NumGridLinesY = grid, YLabRot = rot, MinY = range[0], MaxY = range[1];
            LogScaleY = log, ManScaleY = man;
        }
    }
    // The empty row 4 takes the spare height and keeps the groups at the top.
    axes->setRowStretch(4, 1);
    SetMonoPlotVisible(false);

    TFormStorage &s = FormStorage();
    s.AddProperty(GraphType, "itemIndex", ItemIndexName);
    for (QCheckBox *b : {ReverseXY, Scale360})
        s.AddProperty(b, "checked");
    for (QComboBox *c : {DeciPlacesX, DeciPlacesY, NumGridLinesX, NumGridLinesY})
        s.AddProperty(c, "currentIndex", ItemIndexName);
    s.AddProperty(XLabRot, "value");
    s.AddProperty(YLabRot, "value");
    s.AddProperty(LogScaleX, "checked");
    s.AddProperty(LogScaleY, "checked");
    for (QDoubleSpinBox *d : {MinX, MaxX, MinY, MaxY})
        s.AddProperty(d, "value", QStringLiteral("FloatValue"));
    for (QCheckBox *b : {ManScaleX, ManScaleY, SubgrSinglePlot, IncludeDegree})
        s.AddProperty(b, "checked");

    // Connected after the controls have their starting values, so building the page triggers no
    // rule. The log boxes rerun the full graph type rule, while the manual scale boxes use
    // ManScaleClick, which preserves the current enabling of the scale boxes.
    connect(GraphType, &TRadioGroup::ItemIndexChanged, this, [this] { GraphTypeClick(); });
    connect(LogScaleX, &QCheckBox::toggled, this, [this] { GraphTypeClick(); });
    connect(LogScaleY, &QCheckBox::toggled, this, [this] { GraphTypeClick(); });
    connect(ManScaleX, &QCheckBox::toggled, this, [this] { ManScaleClick(); });
    connect(ManScaleY, &QCheckBox::toggled, this, [this] { ManScaleClick(); });
    initialize();
}

// Finds the caption by object name, for example "MinXLabel" for MinX, and gives null when there is
// none. Renaming a control without its label breaks the link silently.
QLabel *TScatter2Dialog::LabelOf(QWidget *control) const
{
    return findChild<QLabel *>(control->objectName() + QStringLiteral("Label"));
}

void TScatter2Dialog::FormShow()
{
    TBaseNewGrDialog::FormShow();
    // Two variables, raw data only.
    Model().SetMinSelected(2);
    Model().FixRawMode();
    ShowModel();
    if (const TDRVBaseChart *chart = Chart()) {
        // Starts from the current control values, so a field that the chart reader does not set
        // keeps what the dialog shows.
        TScatterGraphOptions o = Options();
        ScatterChoices::ScatterOptionsFromChart(*chart, o);
        // The setters below emit change signals; without the flag the rules would run on a
        // half-loaded mix of old and chart values.
        m_applying = true;
        GraphType->SetItemIndex(o.GraphType);
        Scale360->setChecked(o.Scale360);
        DeciPlacesX->setCurrentIndex(o.DeciPlacesX);
        DeciPlacesY->setCurrentIndex(o.DeciPlacesY);
        LogScaleX->setChecked(o.LogScaleX);
        LogScaleY->setChecked(o.LogScaleY);
        NumGridLinesX->setCurrentIndex(o.NumGridLinesX);
        NumGridLinesY->setCurrentIndex(o.NumGridLinesY);
        ReverseXY->setChecked(o.ReverseXY);
        ManScaleX->setChecked(o.ManScaleX);
        ManScaleY->setChecked(o.ManScaleY);
        MinX->setValue(o.MinX);
        MaxX->setValue(o.MaxX);
        MinY->setValue(o.MinY);
        MaxY->setValue(o.MaxY);
        XLabRot->setValue(o.XLabRot);
        YLabRot->setValue(o.YLabRot);
        IncludeDegree->setChecked(o.IncludeDegree);
        m_applying = false;
        // The graph type of an existing chart is fixed.
        GraphType->setEnabled(false);
    }
    SubgrSinglePlot->setEnabled(!EditMode() && Grouping()->isChecked());
    // Has to follow the clearing of m_applying, or it would return at once. This single run brings
    // the variable list and the enabling into line with the loaded values.
    GraphTypeClick();
}

// Every scale box is reported as enabled whatever its real state, so the graph type rule decides
// the enabling afresh. ManScaleClick overwrites those flags with the real ones.
TScatterControls TScatter2Dialog::ReadControls() const
{
    TScatterControls c;
    c.GraphType = GraphType->ItemIndex();
    c.NumGridLinesX = NumGridLinesX->currentIndex();
    c.NumGridLinesY = NumGridLinesY->currentIndex();
    c.LogScaleX = {LogScaleX->isChecked(), true};
    c.LogScaleY = {LogScaleY->isChecked(), true};
    c.ManScaleX = {ManScaleX->isChecked(), true};
    c.ManScaleY = {ManScaleY->isChecked(), true};
    return c;
}

// Puts a rule's result on screen. The flag is needed because setChecked emits toggled, which would
// re-enter the click handlers. Of the two grid line choices only the Y index is written back; for
// X just the enabling is applied.
void TScatter2Dialog::ShowControls(const TScatterControls &c)
{
    m_applying = true;
    Scale360->setEnabled(c.Scale360Enabled);
    NumGridLinesY->setCurrentIndex(c.NumGridLinesY);
    for (auto [w, on] : {std::pair<QWidget *, bool>{NumGridLinesX, c.NumGridLinesXEnabled},
                         {NumGridLinesY, c.NumGridLinesYEnabled},
                         {MinX, c.RangeXEnabled},
                         {MaxX, c.RangeXEnabled},
                         {MinY, c.RangeYEnabled},
                         {MaxY, c.RangeYEnabled}}) {
        w->setEnabled(on);
        if (QLabel *label = LabelOf(w))
            label->setEnabled(on);
    }
    for (auto [box, t] : {std::pair{LogScaleX, c.LogScaleX}, std::pair{LogScaleY, c.LogScaleY},
                          std::pair{ManScaleX, c.ManScaleX}, std::pair{ManScaleY, c.ManScaleY}}) {
        // The check is set even on a box that ends up disabled, so a rule can clear a choice and
        // lock it in one step.
        box->setChecked(t.Checked);
        box->setEnabled(t.Enabled);
    }
    m_applying = false;
}

// Reacts to the graph type and the log boxes. The variable list is refilled only when the new type
// changes whether linear variables are offered, so toggling a log box normally leaves the list
// alone.
void TScatter2Dialog::GraphTypeClick()
{
    if (Loading() || m_applying)
        return;
    TScatterControls c = ReadControls();
    const bool linear = ScatterChoices::IncludeLinear(c.GraphType);
    if (Model().IncludeLinear() != linear) {
        SetIncludeLinear(linear);
        FillVarList();
    }
    ScatterChoices::GraphTypeClick(c);
    ShowControls(c);
}

void TScatter2Dialog::ManScaleClick()
{
    if (Loading() || m_applying)
        return;
    TScatterControls c = ReadControls();
    // The enabling of the scale boxes stays as the graph type left it.
    c.LogScaleX.Enabled = LogScaleX->isEnabled();
    c.LogScaleY.Enabled = LogScaleY->isEnabled();
    c.ManScaleX.Enabled = ManScaleX->isEnabled();
    c.ManScaleY.Enabled = ManScaleY->isEnabled();
    // ShowControls writes these flags back too, and ReadControls does not fill them, so they are
    // taken from the widgets. The enabling of the range boxes is not carried over and comes out of
    // the rule.
    c.Scale360Enabled = Scale360->isEnabled();
    c.NumGridLinesXEnabled = NumGridLinesX->isEnabled();
    c.NumGridLinesYEnabled = NumGridLinesY->isEnabled();
    ScatterChoices::ManScaleClick(c);
    ShowControls(c);
}

// Repeats the condition used in FormShow: a single plot for subgroups can be chosen only while
// grouping is on and no chart is being edited.
void TScatter2Dialog::GroupOptClick()
{
    if (!Loading())
        SubgrSinglePlot->setEnabled(!EditMode() && Grouping()->isChecked());
}

bool TScatter2Dialog::FormCloseQuery()
{
    // The number of variables needed depends on the final graph type and grouping, so it replaces
    // the 2 set in FormShow before the base class handles the close.
    Model().SetMinSelected(ScatterChoices::MinSelected(GraphType->ItemIndex(), Grouping()->isChecked()));
    return TBaseNewGrDialog::FormCloseQuery();
}

// Values are read from disabled controls as well. The combo boxes yield indexes, not numbers:
// index 3 means 3 decimal places but 2 grid lines, and 0 means Auto in both.
TScatterGraphOptions TScatter2Dialog::Options() const
{
    TScatterGraphOptions o;
    static_cast<TGraphCommonOptions &>(o) = CommonOptions();
    o.GraphType = GraphType->ItemIndex();
    o.SubgrSinglePlot = SubgrSinglePlot->isChecked();
    o.ReverseXY = ReverseXY->isChecked();
    o.Scale360 = Scale360->isChecked();
    o.IncludeDegree = IncludeDegree->isChecked();
    o.DeciPlacesX = DeciPlacesX->currentIndex();
    o.DeciPlacesY = DeciPlacesY->currentIndex();
    o.NumGridLinesX = NumGridLinesX->currentIndex();
    o.NumGridLinesY = NumGridLinesY->currentIndex();
    o.XLabRot = XLabRot->value();
    o.YLabRot = YLabRot->value();
    o.MinX = MinX->value();
    o.MaxX = MaxX->value();
    o.MinY = MinY->value();
    o.MaxY = MaxY->value();
    o.LogScaleX = LogScaleX->isChecked();
    o.LogScaleY = LogScaleY->isChecked();
    o.ManScaleX = ManScaleX->isChecked();
    o.ManScaleY = ManScaleY->isChecked();
    return o;
}

/*
 * Adapts the two-variable histogram dialog to circular-linear plots. The constructor hides
 * inherited controls, adds four plot type buttons and two check boxes, and binds them to fields of
 * THistControls. Toggling a type button or the ellipse box runs a rule on the shared choices
 * through Apply, FormShow adjusts those choices for the chart at hand, and Options reads the
 * widgets back.
 */
#include "dialogs/TwoVarVectDialog.h"

#include "dialogs/OptionControls.h"
#include "dialogs/RadioGroup.h"
#include "hist/DRVHistChart.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QSpinBox>

using namespace OptionControls;

TTwoVarVectDialog::TTwoVarVectDialog(QWidget *parent)
    : THist2Dialog(THistDialogKind::CircLin, parent)
{
    setWindowTitle(tr("Circular-Linear Plot"));
    SetHelpContext(MainPage(), MainPageHelp);
    SetHelpContext(OptPage(), OptPageHelp);
    for (QRadioButton *b : {StackRose2, StackCirc2, StepCirc2, StackLinear2})
        b->setVisible(false);
    LinType->setVisible(false);
    auto *types = qobject_cast<QGridLayout *>(TypeGroup->layout());
    auto *group = new QButtonGroup(this);
    int row = 0;
    // Each entry carries the address of a member pointer, so the loop can create the button and
    // store it in the member at once. The scatterplot alone starts checked.
    for (auto [target, name, caption, checked] : {std::tuple{&ScatterBtn, "ScatterBtn", tr("&Scatterplot"), true},
                                                  std::tuple{&ArrowBtn, "ArrowBtn", tr("&Arrows"), false},
                                                  std::tuple{&BarBtn, "BarBtn", tr("&Bars"), false},
                                                  std::tuple{&WedgeBtn, "WedgeBtn", tr("&Wedges"), false}}) {
        *target = MakeRadio(TypeGroup, name, caption, checked, MainPageHelp);
        // The group makes these four exclusive among themselves, apart from the inherited radio
        // buttons.
        group->addButton(*target);
        types->addWidget(*target, row++, 3);
        // A change of type toggles two buttons, one off and one on. Acting on the one turned on
        // runs the rule once per change.
        connect(*target, &QAbstractButton::toggled, this, [this](bool on) {
            if (on)
                Apply([](THistChoices &c) { c.TypeClick(); });
        });
    }
    RoseType->setTitle(tr("Value shown as"));
    SubgrSinglePlot = MakeCheck(MainPage(), "SubgrSinglePlot", tr("Sub&groups on single plot"), false,
                                MainPageHelp);
    auto *main = qobject_cast<QGridLayout *>(MainPage()->layout());
    main->addWidget(SubgrSinglePlot, 2, 0);
    // Row 2 now holds the check box at its natural height, so the spare height goes to row 3.
    main->setRowStretch(2, 0);
    main->setRowStretch(3, 1);

    SDEllipse = MakeCheck(StatisticsGroup, "SDEllipse", tr("&Standard deviation ellipse"), false, OptPageHelp);
    qobject_cast<QGridLayout *>(StatisticsGroup->layout())->addWidget(SDEllipse, 6, 0, 1, 2);
    connect(SDEllipse, &QCheckBox::toggled, this, [this] { Apply([](THistChoices &c) { c.ConfIntClick(); }); });
    PlotCritical->setText(tr("Rayleigh cri&tical value"));
    SubgroupMeans->setText(tr("Sub&group means"));
    for (QWidget *w : std::initializer_list<QWidget *>{PrintFreqTab, SegmentsGroup, ExcludeZeros})
        w->setVisible(false);
    NumBarsLabel->setText(tr("Bar Width"));
    SetSymbolGroupsEnabled(true);
    RotateSymb->setVisible(true);
    SetMonoPlotVisible(false);

    BindToggle(&THistControls::ScatterBtn, ScatterBtn);
    BindToggle(&THistControls::ArrowBtn, ArrowBtn);
    BindToggle(&THistControls::BarBtn, BarBtn);
    BindToggle(&THistControls::WedgeBtn, WedgeBtn);
    BindToggle(&THistControls::SubgrSinglePlot, SubgrSinglePlot);
    BindToggle(&THistControls::SDEllipse, SDEllipse);

    TFormStorage &s = FormStorage();
    // WeightedMean is inherited; the other six are created above.
    for (QAbstractButton *b : std::initializer_list<QAbstractButton *>{SubgrSinglePlot, WeightedMean, SDEllipse,
                                                                      ArrowBtn, BarBtn, ScatterBtn, WedgeBtn})
        s.AddProperty(b, "checked");
    initialize();
}

void TTwoVarVectDialog::FormShow()
{
    THist2Dialog::FormShow();
    THistControls &c = MutableChoices().Controls();
    // The cast gives null without a chart or for another chart class, and both fields then keep
    // what the base left in them.
    if (const auto *hist = dynamic_cast<const TDRVHistChart *>(Chart())) {
        c.SubgrSinglePlot.Enabled = false;
        c.SDEllipse.Checked = hist->StatsOverlay() == soEllipse;
    }
    c.WeightedMean.Enabled = true;
    // Runs last, so that the rules work on the states set here.
    RunShowRules();
}

TCircLinGraphOptions TTwoVarVectDialog::Options() const
{
    TCircLinGraphOptions o;
    // Fills the part shared with the base dialog; the two check boxes that belong to this class
    // are read separately.
    ReadHist2Options(o);
    o.SDEllipse = SDEllipse->isChecked();
    o.SubgrSinglePlot = SubgrSinglePlot->isChecked();
    return o;
}

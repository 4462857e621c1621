/*
 * Reworks the inherited histogram dialog into one for raw data plots: the constructor hides the
 * base plot kinds and most radial axis controls, then puts its own arrangement radios and subgroup
 * check in the same group box. Clicks run the shared TypeClick rule through Apply, which sees the
 * new buttons because they are bound to fields of THistControls. Options() adds the subgroup
 * choice to what the base dialog collects.
 */
#include "dialogs/RawDialog.h"

#include "dialogs/OptionControls.h"
#include "dialogs/RadioGroup.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QSpinBox>

using namespace OptionControls;

TRawDialog::TRawDialog(QWidget *parent)
    : THistDialog(THistDialogKind::Raw, std::make_unique<TVarSelectionModel>(), parent)
{
    setWindowTitle(tr("Raw data plots"));
    // MainPageHelp here is this class's 288000, which hides the base dialog's 604.
    SetHelpContext(MainPage(), MainPageHelp);
    for (QWidget *w : std::initializer_list<QWidget *>{Rose, Circ, Linear, Arrow, StackCirc, StackRose, StepCirc,
                                                      StackLinear, RoseType, LinType})
        w->setVisible(false);
    TypeGroup->setTitle(QString());
    // The base constructor must have given TypeGroup a QGridLayout, since the cast yields null for
    // any other layout and the pointer is used at once.
    auto *types = qobject_cast<QGridLayout *>(TypeGroup->layout());
    ArrangedLabel = new QLabel(tr("Data points arranged:"), TypeGroup);
    ArrangedLabel->setObjectName(QStringLiteral("ArrangedLabel"));
    types->addWidget(ArrangedLabel, 0, 2);
    auto *group = new QButtonGroup(this);
    int row = 1;
    // Each tuple carries the address of a member pointer, so the loop fills the members
    // themselves. The radios take rows 1 to 3 and leave row 4 for Stacked.
    for (auto [target, name, caption, checked] :
         {std::tuple{&RawMarginIn, "RawMarginIn", tr("from margin &inwards"), true},
          std::tuple{&RawMarginOut, "RawMarginOut", tr("from margin &outwards"), false},
          std::tuple{&RawCenterOut, "RawCenterOut", tr("from &center outwards"), false}}) {
        *target = MakeRadio(TypeGroup, name, caption, checked, MainPageHelp);
        group->addButton(*target);
        types->addWidget(*target, row++, 2);
        // A change of choice toggles two buttons, one off and one on; acting only on the one
        // switched on runs the rule once.
        connect(*target, &QAbstractButton::toggled, this, [this](bool on) {
            if (on)
                Apply([](THistChoices &c) { c.TypeClick(); });
        });
    }
    Stacked = MakeCheck(TypeGroup, "Stacked", tr("&Subgroups on single plot"), false, MainPageHelp);
    types->addWidget(Stacked, row, 2);
    connect(Stacked, &QCheckBox::toggled, this, [this] { Apply([](THistChoices &c) { c.TypeClick(); }); });

    // Of the radial axis only the basal circle remains.
    for (QWidget *w : std::initializer_list<QWidget *>{MaxY, NumGridLinesY, CircDeciPlaces, NumBars, WidthLabel,
                                                      NumBarsLabel, YLabRot, LabelYGrid, ManScale, LogScale,
                                                      PercentScale})
        w->setVisible(false);
    for (QWidget *w : std::initializer_list<QWidget *>{MaxY, NumGridLinesY, CircDeciPlaces, YLabRot, LabelYGrid})
        if (QLabel *label = LabelOf(w))
            label->setVisible(false);
    // The index is looked up by text, so it survives reordering of the items; if "1/9" were
    // missing, indexOf would give -1 and clear the selection.
    CircleDiam->setCurrentIndex(THistChoices::BaseDiamItems().indexOf(QStringLiteral("1/9")));
    SetSymbolGroupsEnabled(true);
    RotateSymb->setVisible(true);
    RotateSymb->setChecked(true);

    BindToggle(&THistControls::RawMarginIn, RawMarginIn);
    BindToggle(&THistControls::RawMarginOut, RawMarginOut);
    BindToggle(&THistControls::RawCenterOut, RawCenterOut);
    BindToggle(&THistControls::Stacked, Stacked);

    TFormStorage &s = FormStorage();
    for (QAbstractButton *b : std::initializer_list<QAbstractButton *>{RawCenterOut, RawMarginIn, RawMarginOut,
                                                                      Stacked})
        s.AddProperty(b, "checked");
    initialize();
}

TRawGraphOptions TRawDialog::Options() const
{
    TRawGraphOptions o;
    // Only the inherited part of the result is assigned here, so Stacked has to be filled
    // separately.
    static_cast<THistGraphOptions &>(o) = THistDialog::Options();
    o.Stacked = Stacked->isChecked();
    return o;
}

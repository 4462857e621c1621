/*
 * Offers the choice between two kinds of correlation and keeps it in m_choices.
 * CircCircCorrelClick passes the controls to m_choices and rebuilds the variable list to suit.
 * Handlers are silent while loading, so FormShow runs that step once itself.
 */
#include "dialogs/CorrDialog.h"

#include "dialogs/OptionControls.h"

#include <QVBoxLayout>

using namespace OptionControls;

TCorrDialog::TCorrDialog(QWidget *parent)
    : TBaseNewSelDialog(parent)
{
    setObjectName(QStringLiteral("CorrDialog"));
    setWindowTitle(tr("Correlations"));
    SetHelpContext(MainPage(), MainPageHelp);
    HidePage(OptPage());

    auto *main = new QVBoxLayout(MainPage());
    CircCircCorrel = MakeRadio(MainPage(), "CircCircCorrel", tr("&Circular-Circular Correlation"), true, 240000);
    CircLinCorrel = MakeRadio(MainPage(), "CircLinCorrel", tr("Circular-&Linear Correlation"), false, 242000);
    CalcProb = MakeCheck(MainPage(), "CalcProb", tr("Calc. jackknifed &probabilities"), false, 241000);
    main->addWidget(CircCircCorrel);
    main->addWidget(CircLinCorrel);
    main->addWidget(CalcProb);
    main->addStretch(1);

    FormStorage().AddProperty(CircCircCorrel, "checked");
    FormStorage().AddProperty(CircLinCorrel, "checked");
    FormStorage().AddProperty(CalcProb, "checked");

    // The two radio buttons exclude each other, so this one's signal covers a change in either
    // direction.
    connect(CircCircCorrel, &QRadioButton::toggled, this, [this] {
        if (!Loading())
            CircCircCorrelClick();
    });
    connect(CalcProb, &QCheckBox::toggled, this, [this] {
        if (!Loading())
            m_choices.Set(ReadControls());
    });
    initialize();
}

void TCorrDialog::FormShow()
{
    TBaseNewSelDialog::FormShow();
    // Replaces the minimum of 1 set by the base's FormCreate, since a correlation needs two
    // variables.
    Model().SetMinSelected(2);
    Model().FixRawMode();
    CircCircCorrelClick();
}

TCorrOptions TCorrDialog::ReadControls() const
{
    TCorrOptions o;
    o.CircCircCorrel = CircCircCorrel->isChecked();
    o.CalcProb = CalcProb->isChecked();
    return o;
}

void TCorrDialog::CircCircCorrelClick()
{
    m_choices.Set(ReadControls());
    // Must come before FillVarList, which builds the list under this setting.
    SetIncludeLinear(m_choices.IncludeLinear());
    CalcProb->setEnabled(m_choices.CalcProbEnabled());
    // Filled on the model directly, because UpdateGroupExclusion then refreshes the controls once
    // for both steps.
    Model().FillVarList();
    UpdateGroupExclusion();
}

/*
 * Builds a page of check boxes for analyses of mean vectors and turns their states into a
 * TSecondStatsOptions. The constructor creates the boxes, lays them out and registers them with
 * the form storage before it calls initialize(). When the dialog is shown, the selection model is
 * fixed to raw mode and displayed again; Options() then reads the boxes directly, with no copy
 * held in between.
 */
#include "dialogs/SecondStatsDialog.h"

#include "dialogs/OptionControls.h"
#include "selection/SecondStatsSelection.h"

#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

using namespace OptionControls;

TSecondStatsDialog::TSecondStatsDialog(QWidget *parent)
    : TBaseNewSelDialog(std::make_unique<TSecondStatsSelectionModel>(), parent)
{
    setObjectName(QStringLiteral("SecondStatsDialog"));
    setWindowTitle(tr("Second Order Statistics"));
    SetHelpContext(MainPage(), MainPageHelp);
    HidePage(OptPage());
    VarGroupBox()->setTitle(tr("Means"));
    FreqLab()->setText(tr("Mean Vector Lengths (r)"));

    QWidget *page = MainPage();
    auto *main = new QVBoxLayout(page);
    Label1 = new QLabel(
        tr("Note: these analyses assume that the values in the data editor are means and vector lengths, not raw data."),
        page);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setWordWrap(true);
    GrandMeanAng = MakeCheck(page, "GrandMeanAng", tr("&Grand Mean Angle"), true, 219000);
    GrandR = MakeCheck(page, "GrandR", tr("Grand &r"), true, 219000);
    ConfInt = MakeCheck(page, "ConfInt", tr("Confidence &Intervals"), true, 166000);
    Hotellings1Samp = MakeCheck(page, "Hotellings1Samp", tr("&Hotelling's One Sample"), true, 208000);
    Moores1 = MakeCheck(page, "Moores1", tr("Moore's O&ne Sample"), true, 208000);
    Hotellings2Samp = MakeCheck(page, "Hotellings2Samp", tr("Hotelling's &Two Sample"), true, 208000);
    Mardia2samp = MakeCheck(page, "Mardia2samp", tr("&Mardia's Two Sample (nonparametric)"), true, 208000);
    HotellingsPairedSamp = MakeCheck(page, "HotellingsPairedSamp", tr("Hotelling's &Paired-Samples"), true, 208000);
    Moores = MakeCheck(page, "Moores", tr("M&oore's Paired-Samples"), true, 208000);
    main->addWidget(Label1);
    for (QCheckBox *box : {GrandMeanAng, GrandR, ConfInt, Hotellings1Samp, Moores1, Hotellings2Samp, Mardia2samp,
                           HotellingsPairedSamp, Moores}) {
        main->addWidget(box);
        // Registers the checked state under the box's own entry, so a box added to the page must
        // join this list too, or it is neither laid out nor stored.
        FormStorage().AddProperty(box, "checked");
    }
    main->addStretch(1);
    // Comes last, once the boxes exist and the storage knows them.
    initialize();
}

void TSecondStatsDialog::FormShow()
{
    TBaseNewSelDialog::FormShow();
    // Raw data only; the r list is shown whatever the mode.
    Model().FixRawMode();
    // The base class has already run its own show step, so the model is shown again to bring the
    // controls in line with the mode just fixed.
    ShowModel();
}

// Reads the boxes at the moment of the call, so a caller gets their present state, whether or not
// the dialog was accepted.
TSecondStatsOptions TSecondStatsDialog::Options() const
{
    TSecondStatsOptions o;
    o.GrandMeanAng = GrandMeanAng->isChecked();
    o.GrandR = GrandR->isChecked();
    o.ConfInt = ConfInt->isChecked();
    o.Hotellings1Samp = Hotellings1Samp->isChecked();
    o.Moores1 = Moores1->isChecked();
    o.Hotellings2Samp = Hotellings2Samp->isChecked();
    o.Mardia2samp = Mardia2samp->isChecked();
    o.HotellingsPairedSamp = HotellingsPairedSamp->isChecked();
    o.Moores = Moores->isChecked();
    return o;
}

/*
 * Offers the single-sample statistics as check boxes and keeps dependent controls in step with
 * them. A user's change runs through ControlChanged, which reads the controls into m_choices, and
 * ShowChoices, which writes the resulting chi-squared state and the enabled states back. Options()
 * answers from m_choices, not from the controls, so it is filled only once FormShow has opened the
 * choices. FormClose may afterwards correct the stored chi-squared entry.
 */
#include "dialogs/StatDialog.h"

#include "base/SystemVocabulary.h"
#include "dialogs/OptionControls.h"
#include "settings/DRVIniFile.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QLabel>
#include <QStyle>

using namespace OptionControls;

TStatDialog::TStatDialog(QWidget *parent)
    : TBaseNewSelDialog(parent)
{
    setObjectName(QStringLiteral("StatDialog"));
    setWindowTitle(tr("Statistics"));
    SetHelpContext(MainPage(), MainPageHelp);
    HidePage(OptPage());

    QWidget *page = MainPage();
    MeanAng = MakeCheck(page, "MeanAng", tr("&Mean Angle"), true, 219000);
    LenVect = MakeCheck(page, "LenVect", tr("&Length of Vector (r)"), true, 220000);
    Conc = MakeCheck(page, "Conc", tr("&Concentration"), true, 221000);
    Variance = MakeCheck(page, "Variance", tr("V&ariance"), true, 222000);
    StdDev = MakeCheck(page, "StdDev", tr("Standard &Deviation"), true, 223000);
    StdErr = MakeCheck(page, "StdErr", tr("Standard &Error"), false, 224000);
    ConfInt = MakeCheck(page, "ConfInt", tr("Confidence &Intervals"), false, 166000);
    MedianAng = MakeCheck(page, "MedianAng", tr("Media&n Angle"), false, 229000);
    Rayl = MakeCheck(page, "Rayl", tr("&Rayleigh Uniformity Test"), true, 225000);
    VTest = MakeCheck(page, "VTest", tr("&V Test"), false, 226000);
    ExpMean = new QDoubleSpinBox(page);
    ExpMean->setObjectName(QStringLiteral("ExpMean"));
    ExpMean->setRange(0, 360);
    ExpMean->setDecimals(2);
    ExpMean->setSingleStep(0.1);
    ExpMean->setValue(0);
    SetHelpContext(ExpMean, 227000);
    ExpMeanLab = new QLabel(tr("E&xpected Mean:"), page);
    ExpMeanLab->setObjectName(QStringLiteral("ExpMeanLab"));
    // The V test's option: set in to where the check box's text begins.
    ExpMeanLab->setIndent(VTest->style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, VTest)
                          + VTest->style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, VTest));
    ExpMeanLab->setBuddy(ExpMean);
    RaoSpace = MakeCheck(page, "RaoSpace", tr("Rao's &Spacing"), true, 228000);
    WatsonsU2 = MakeCheck(page, "WatsonsU2", tr("&Watson's U²"), false, 230000);
    Kuipers = MakeCheck(page, "Kuipers", tr("&Kuiper's"), false, 232000);
    WatsonDist = new QComboBox(page);
    WatsonDist->setObjectName(QStringLiteral("WatsonDist"));
    SetHelpContext(WatsonDist, 231000);
    WatsonDistLabel = new QLabel(tr("&Test distribution"), page);
    WatsonDistLabel->setObjectName(QStringLiteral("WatsonDistLabel"));
    WatsonDistLabel->setBuddy(WatsonDist);
    ChiSq = MakeCheck(page, "ChiSq", tr("Chi S&quared"), false, 208000);
    Hotellings = MakeCheck(page, "Hotellings", tr("&Hotelling's"), false, 208000);
    Moores = MakeCheck(page, "Moores", tr("&Moore's"), false, 208000);
    SaveMeans = MakeCheck(page, "SaveMeans", tr("Save to File"), false, 166000);

    auto *grid = new QGridLayout(page);
    int row = 0;
    for (QCheckBox *box : {MeanAng, LenVect, Conc, Variance, StdDev, StdErr, ConfInt, MedianAng})
        grid->addWidget(box, row++, 0, 1, 2);
    // Starts again at the top for the right-hand half, in grid columns 2 and 3. The left half
    // takes rows 0 to 7, the right half rows 0 to 10.
    row = 0;
    grid->addWidget(Rayl, row++, 2, 1, 2);
    grid->addWidget(VTest, row++, 2, 1, 2);
    // The row is not advanced here, because the label shares it with the spin box added next; the
    // distribution label and its combo box do the same.
    grid->addWidget(ExpMeanLab, row, 2);
    grid->addWidget(ExpMean, row++, 3);
    grid->addWidget(RaoSpace, row++, 2, 1, 2);
    grid->addWidget(WatsonsU2, row++, 2, 1, 2);
    grid->addWidget(Kuipers, row++, 2, 1, 2);
    grid->addWidget(WatsonDistLabel, row, 2);
    grid->addWidget(WatsonDist, row++, 3);
    grid->addWidget(ChiSq, row++, 2, 1, 2);
    grid->addWidget(Hotellings, row++, 2, 1, 2);
    grid->addWidget(Moores, row++, 2, 1, 2);
    grid->addWidget(SaveMeans, row++, 2, 1, 2);
    // Here row is 11, the first empty one. It takes up the spare height, so the boxes stay
    // together at the top.
    grid->setRowStretch(row, 1);

    // Stored: every test box but SaveMeans, the distribution and the expected mean.
    for (QCheckBox *box : {MeanAng, MedianAng, LenVect, Conc, Variance, StdDev, StdErr, ConfInt, Rayl, VTest,
                           RaoSpace, WatsonsU2, Kuipers, ChiSq, Hotellings, Moores})
        FormStorage().AddProperty(box, "checked");
    // Stored under ItemIndex rather than the Qt property's name; another name here would no longer
    // find values stored so far.
    FormStorage().AddProperty(WatsonDist, "currentIndex", QStringLiteral("ItemIndex"));
    FormStorage().AddProperty(ExpMean, "value", QStringLiteral("FloatValue"));

    // SaveMeans is connected although it is not stored: m_choices must hear of it, since Options()
    // reads nothing from the controls.
    for (QCheckBox *box : {MeanAng, LenVect, Conc, Variance, StdDev, StdErr, ConfInt, MedianAng, Rayl, VTest,
                           RaoSpace, WatsonsU2, Kuipers, ChiSq, Hotellings, Moores, SaveMeans})
        connect(box, &QCheckBox::toggled, this, [this] { ControlChanged(); });
    connect(ExpMean, &QDoubleSpinBox::valueChanged, this, [this] { ControlChanged(); });
    connect(WatsonDist, &QComboBox::currentIndexChanged, this, [this] { ControlChanged(); });
    // Comes after the registrations and connections, when the controls that the form handlers use
    // all exist.
    initialize();
}

// Fills the combo box with the two distributions and selects the first. An index can only be
// selected once its item exists, so the items must be there before a stored index is applied.
void TStatDialog::FormCreate()
{
    TBaseNewSelDialog::FormCreate();
    WatsonDist->clear();
    WatsonDist->addItem(DistributionNames[0]);
    WatsonDist->addItem(DistributionNames[1]);
    WatsonDist->setCurrentIndex(0);
}

// Opens the choices with the controls as they stand and the model's data set, after the base class
// has done its part. ShowChoices then applies what the choices made of both, which may differ from
// what the controls held.
void TStatDialog::FormShow()
{
    TBaseNewSelDialog::FormShow();
    m_choices.Open(ReadControls(), Model().DataSet());
    ShowChoices();
}

void TStatDialog::FormClose()
{
    TBaseNewSelDialog::FormClose();
    // The form storage has written the forced unchecked state already; the
    // user's own chi-squared choice is put back over it.
    const std::optional<bool> chiSq = m_choices.ChiSqToStore();
    // Only an accepted dialog writes, and only when the choices hold a value to keep. The key is
    // built by StoredName for the same box and property that were registered, so this write
    // replaces the entry of the form storage instead of adding another.
    if (ModalResult() == QDialog::Accepted && chiSq)
        if (TDRVIniFile *store = FormStorage().Store())
            store->WriteInteger(FormStorage().Section(), TFormStorage::StoredName(ChiSq, "checked"), *chiSq ? 1 : 0);
}

// Takes a plain snapshot with no rules applied: the expected mean and the distribution are copied
// even while their controls are disabled.
TStatOptions TStatDialog::ReadControls() const
{
    TStatOptions o;
    o.MeanAng = MeanAng->isChecked();
    o.LenVect = LenVect->isChecked();
    o.Conc = Conc->isChecked();
    o.Variance = Variance->isChecked();
    o.StdDev = StdDev->isChecked();
    o.StdErr = StdErr->isChecked();
    o.ConfInt = ConfInt->isChecked();
    o.MedianAng = MedianAng->isChecked();
    o.Rayl = Rayl->isChecked();
    o.VTest = VTest->isChecked();
    o.ExpMean = ExpMean->value();
    o.RaoSpace = RaoSpace->isChecked();
    o.WatsonsU2 = WatsonsU2->isChecked();
    o.Kuipers = Kuipers->isChecked();
    o.WatsonDist = WatsonDist->currentIndex();
    o.ChiSq = ChiSq->isChecked();
    o.Hotellings = Hotellings->isChecked();
    o.Moores = Moores->isChecked();
    o.SaveMeans = SaveMeans->isChecked();
    return o;
}

// One handler serves all the connected controls, since the whole set is read again on each change.
void TStatDialog::ControlChanged()
{
    // ShowChoices may toggle ChiSq, which arrives here again; without the flag that would set the
    // choices from half-updated controls. Changes during loading are skipped as well, and FormShow
    // picks up their result.
    if (Loading() || m_showingChoices)
        return;
    m_choices.Set(ReadControls());
    ShowChoices();
}

// Writes back just what the rules can alter: the chi-squared state and which controls are enabled.
// The other boxes keep what the user set.
void TStatDialog::ShowChoices()
{
    // Must enclose every setter below that can emit a change signal.
    m_showingChoices = true;
    ChiSq->setChecked(m_choices.Options().ChiSq);
    ChiSq->setEnabled(m_choices.ChiSqEnabled());
    ExpMean->setEnabled(m_choices.ExpMeanEnabled());
    ExpMeanLab->setEnabled(m_choices.ExpMeanEnabled());
    WatsonDist->setEnabled(m_choices.WatsonDistEnabled());
    WatsonDistLabel->setEnabled(m_choices.WatsonDistEnabled());
    m_showingChoices = false;
}

/*
 * Builds the margin, unit and border controls and keeps them in step with the page setup model.
 * Each showing copies the model, reads the stored unit and fills the edits; every edit change goes
 * back to the model through MargChange. A unit switch runs the same refill, so limits and values
 * come from the model in either unit. Closing with OK stores the unit, any other close restores
 * the copy.
 */
#include "printing/PageSetupDlg.h"

#include "documents/DocumentSettings.h"
#include "interaction/HelpService.h"
#include "settings/AppSettings.h"
#include "settings/DRVIniFile.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {

// The loops below reach the margins only through this array, so a new edge has to be added here as
// well as in Edit().
constexpr TMarginEdge Edges[] = {TMarginEdge::Left, TMarginEdge::Right, TMarginEdge::Top, TMarginEdge::Bottom};

// Help contexts of the controls (the "What's this" number of each).
constexpr int MarginsHelpContext = 2090;
constexpr int UnitsHelpContext = 2091;
constexpr int BorderHelpContext = 2092;

QDoubleSpinBox *MarginEdit(QWidget *parent, const QString &name)
{
    auto *edit = new QDoubleSpinBox(parent);
    edit->setObjectName(name);
    // A spin box rounds to its decimals, so they are set before any value; MargChange hands the
    // same count to the model.
    edit->setDecimals(TPageSetupModel::EditDecimals);
    edit->setMinimum(0);
    edit->setSingleStep(0.1);
    edit->setProperty("helpContext", MarginsHelpContext);
    return edit;
}

} // namespace

TPageSetupDlg::TPageSetupDlg(QWidget *parent) : TBaseDialog(parent)
{
    setObjectName(QStringLiteral("TPageSetupDlg"));
    setWindowTitle(tr("Page setup"));
    SetTag(HelpContext);

    auto *margins = new QGroupBox(tr("Margins"), this);
    LeftMarg = MarginEdit(margins, QStringLiteral("LeftMarg"));
    RightMarg = MarginEdit(margins, QStringLiteral("RightMarg"));
    TopMarg = MarginEdit(margins, QStringLiteral("TopMarg"));
    BottMarg = MarginEdit(margins, QStringLiteral("BottMarg"));
    auto *form = new QFormLayout(margins);
    form->addRow(tr("&Left"), LeftMarg);
    form->addRow(tr("&Right"), RightMarg);
    form->addRow(tr("&Top"), TopMarg);
    form->addRow(tr("&Bottom"), BottMarg);

    // Both radio buttons have the dialog as parent, which is what makes them exclusive of each
    // other.
    Inches = new QRadioButton(tr("&Inches"), this);
    Inches->setObjectName(QStringLiteral("Inches"));
    Inches->setChecked(true);
    Inches->setProperty("helpContext", UnitsHelpContext);
    Centimeters = new QRadioButton(tr("&Centimeters"), this);
    Centimeters->setObjectName(QStringLiteral("Centimeters"));
    Centimeters->setProperty("helpContext", UnitsHelpContext);
    PrintBorderChoice = new QCheckBox(tr("&Print border"), this);
    PrintBorderChoice->setObjectName(QStringLiteral("PrintBorderChoice"));
    PrintBorderChoice->setProperty("helpContext", BorderHelpContext);

    auto *buttons = new QDialogButtonBox(Qt::Vertical, this);
    OKBtn = buttons->addButton(tr("OK"), QDialogButtonBox::AcceptRole);
    OKBtn->setDefault(true);
    CancelBtn = buttons->addButton(tr("Cancel"), QDialogButtonBox::RejectRole);
    HelpBtn = buttons->addButton(tr("&Help"), QDialogButtonBox::HelpRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(buttons, &QDialogButtonBox::helpRequested, this, [this] { HelpBtnClick(); });

    auto *left = new QVBoxLayout;
    left->addWidget(margins);
    left->addWidget(Inches);
    left->addWidget(Centimeters);
    left->addWidget(PrintBorderChoice);
    auto *layout = new QHBoxLayout(this);
    layout->addLayout(left, 1);
    layout->addWidget(buttons);

    for (const TMarginEdge edge : Edges)
        connect(Edit(edge), &QDoubleSpinBox::valueChanged, this, [this, edge] { MargChange(edge); });
    // clicked is not emitted by setChecked, so choosing the unit in FormShow does not start a
    // second refill through here.
    connect(Inches, &QRadioButton::clicked, this, [this] { InchesClick(); });
    connect(Centimeters, &QRadioButton::clicked, this, [this] { InchesClick(); });
}

QDoubleSpinBox *TPageSetupDlg::Edit(TMarginEdge Edge) const
{
    switch (Edge) {
    case TMarginEdge::Left:
        return LeftMarg;
    case TMarginEdge::Right:
        return RightMarg;
    case TMarginEdge::Top:
        return TopMarg;
    case TMarginEdge::Bottom:
        return BottMarg;
    }
    // The callers here use the result without a null test, so each edge needs its case above.
    return nullptr;
}

void TPageSetupDlg::FormShow()
{
    TBaseDialog::FormShow();
    // The copy comes before the refill: refreshEdits reports each value back to the model, held to
    // its limit, and Cancel must bring back the margins from before that.
    m_model.KeepCopy();
    const TDRVIniFile *store = AppSettings();
    // Without a settings store or a stored choice the dialog starts in inches.
    m_model.UseCentimetres =
        store && store->ReadBool(SettingsNames::WindowsInfoSection, DocumentKeys::UseCentimetres, false);
    m_loading = true;
    (m_model.UseCentimetres ? Centimeters : Inches)->setChecked(true);
    m_loading = false;
    refreshEdits();
}

void TPageSetupDlg::refreshEdits()
{
    // Limits and values are set together with the signals held back, so that
    // no edit clamps a value of the other unit; each edit then reports its
    // value once, which holds the margin to the new limit.
    for (const TMarginEdge edge : Edges) {
        QDoubleSpinBox *edit = Edit(edge);
        const QSignalBlocker block(edit);
        // The maximum goes first because setValue clamps to the range in force. A margin of 4
        // inches is 10.16 cm; with a maximum still at 8.5 it would be cut to 8.5.
        edit->setMaximum(m_model.MaxShown(edge));
        edit->setValue(m_model.Shown(edge));
    }
    for (const TMarginEdge edge : Edges)
        MargChange(edge);
}

void TPageSetupDlg::InchesClick()
{
    if (m_loading)
        return;
    // The model takes the new unit before the refill, since MaxShown and Shown answer in the
    // model's current unit.
    m_model.UseCentimetres = Centimeters->isChecked();
    refreshEdits();
}

void TPageSetupDlg::MargChange(TMarginEdge Edge)
{
    QDoubleSpinBox *edit = Edit(Edge);
    m_model.EditChanged(Edge, edit->value(), edit->decimals());
}

void TPageSetupDlg::HelpBtnClick()
{
    ShowHelp();
}

void TPageSetupDlg::FormClose()
{
    TBaseDialog::FormClose();
    // The unit is written only on OK. After a cancelled switch the next FormShow reads the stored
    // unit again, so the switch does not carry over.
    if (ModalResult() == QDialog::Accepted) {
        if (TDRVIniFile *store = AppSettings())
            store->WriteBool(SettingsNames::WindowsInfoSection, DocumentKeys::UseCentimetres, m_model.UseCentimetres);
    } else {
        m_model.RestoreCopy();
    }
}

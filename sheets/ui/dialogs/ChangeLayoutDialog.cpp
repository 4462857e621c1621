/*
 * Lets the user pick one of four conversions of a data set's layout. The constructor only builds
 * the widgets; at each showing FormShow asks LayoutChoicesFor what the current data set permits
 * and sets the enabled buttons, the checked one and the explanatory text from that answer. The
 * caller reads the pick back through Chosen; nothing here converts data.
 */
#include "dialogs/ChangeLayoutDialog.h"

#include "dataset/VexDataSet.h"

#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

constexpr int LayoutHelp = 272000;

// The four buttons are given the same parent, so Qt keeps them mutually exclusive without a button
// group: checking one clears the others.
QRadioButton *MakeRadio(QWidget *parent, const char *name, const QString &caption)
{
    auto *button = new QRadioButton(caption, parent);
    button->setObjectName(QLatin1String(name));
    return button;
}

} // namespace

TChangeLayoutDlg::TChangeLayoutDlg(QWidget *parent)
    : TBaseRBDialog(parent)
{
    setObjectName(QStringLiteral("ChangeLayoutDlg"));
    setWindowTitle(tr("Change data layout"));
    SetTag(LayoutHelp);
    QWidget *client = ClientArea();
    FuncDesc = new QLabel(client);
    FuncDesc->setObjectName(QStringLiteral("FuncDesc"));
    FuncDesc->setTextFormat(Qt::RichText);
    FuncDesc->setWordWrap(true);
    FuncDesc->setMinimumWidth(420);
    Consol = MakeRadio(client, "Consol", tr("&Consolidate separate columns into one (with subgrouping)"));
    Unconsol = MakeRadio(client, "Unconsol", tr("&Separate out subgroups into separate columns"));
    RawToFreq = MakeRadio(client, "RawToFreq", tr("Convert &raw data to frequency table"));
    FreqToRaw = MakeRadio(client, "FreqToRaw", tr("Convert &frequency table to raw data "));
    auto *layout = new QVBoxLayout(client);
    layout->addWidget(FuncDesc);
    for (QRadioButton *b : {Consol, Unconsol, RawToFreq, FreqToRaw})
        layout->addWidget(b);
    layout->addStretch(1);
    initialize();
}

void TChangeLayoutDlg::FormShow()
{
    TBaseRBDialog::FormShow();
    // Without a data set the default-constructed choices stand, and the rest of the method applies
    // them in the same way.
    TLayoutChoices choices;
    if (CurrentDataSet)
        choices = LayoutChoicesFor(*CurrentDataSet);
    Consol->setEnabled(choices.ConsolidateEnabled);
    Unconsol->setEnabled(choices.SeparateEnabled);
    // Enabled whatever the data set allows, so there is at least one button the user can pick.
    RawToFreq->setEnabled(true);
    FreqToRaw->setEnabled(choices.FrequencyToRawEnabled);
    switch (choices.Chosen) {
    case TLayoutChoice::Consolidate:
        Consol->setChecked(true);
        break;
    case TLayoutChoice::Separate:
        Unconsol->setChecked(true);
        break;
    case TLayoutChoice::FrequencyToRaw:
        FreqToRaw->setChecked(true);
        break;
    case TLayoutChoice::RawToFrequency:
        RawToFreq->setChecked(true);
        break;
    }
    FuncDesc->setText(choices.Description);
    // The description is known only now; the dialog grows to show all of it.
    adjustSize();
}

// Tests three buttons and treats the fourth as the fallback, so a result comes back even if none
// is checked.
TLayoutChoice TChangeLayoutDlg::Chosen() const
{
    if (Consol->isChecked())
        return TLayoutChoice::Consolidate;
    if (Unconsol->isChecked())
        return TLayoutChoice::Separate;
    if (FreqToRaw->isChecked())
        return TLayoutChoice::FrequencyToRaw;
    return TLayoutChoice::RawToFrequency;
}

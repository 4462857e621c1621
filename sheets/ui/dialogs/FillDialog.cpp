/*
 * Collects a request to fill a variable: which variable, which rows, what kind of fill and its
 * values. Two handlers keep the form consistent: FillVarChange enables the fill types the
 * variable's type allows and moves off a forbidden one, and FillTypeClick sets captions, increment
 * and date group for the checked type. FormShow fills the form with m_showing off and then runs
 * both handlers itself. On OK, FormCloseQuery checks the texts and may rewrite them, and FormClose
 * turns the form into the request returned by Params() and stores the row numbers.
 */
#include "dialogs/FillDialog.h"

#include "dataset/VexDataSet.h"
#include "dialogs/RadioGroup.h"
#include "base/VexExceptions.h"
#include "settings/DRVIniFile.h"
#include "variables/VariableServices.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

constexpr int FillHelp = 43000;
constexpr int MaxRow = 2000000000;

QRadioButton *MakeRadio(QWidget *parent, const char *name, const QString &caption)
{
    auto *button = new QRadioButton(caption, parent);
    button->setObjectName(QLatin1String(name));
    return button;
}

// QSpinBox goes no higher than 99 by default, so the range has to be widened before a row number
// is set. Values outside it are clamped: 0 becomes 1.
QSpinBox *MakeRowSpin(QWidget *parent, const char *name)
{
    auto *spin = new QSpinBox(parent);
    spin->setObjectName(QLatin1String(name));
    // MaxRow lies below 2147483647, the largest 32-bit int, so it fits the int the spin box works
    // with.
    spin->setRange(1, MaxRow);
    return spin;
}

} // namespace

TFillDialog::TFillDialog(QWidget *parent)
    : TBaseRBDialog(parent)
{
    setObjectName(FillDialogNames::Section);
    setWindowTitle(tr("Fill Variable With Data"));
    SetTag(FillHelp);
    QWidget *client = ClientArea();

    FillVar = new QComboBox(client);
    FillVar->setObjectName(QStringLiteral("FillVar"));
    StartRow = MakeRowSpin(client, "StartRow");
    NumRows = MakeRowSpin(client, "NumRows");
    StartVal = new QLineEdit(client);
    StartVal->setObjectName(QStringLiteral("StartVal"));
    IncrVal = new QLineEdit(client);
    IncrVal->setObjectName(QStringLiteral("IncrVal"));
    // The widest captions the boxes take, so that the form is laid out for them.
    StartLab = new QLabel(FillLabels(TFillChoice::Incrementing).Start, client);
    StartLab->setObjectName(QStringLiteral("StartLab"));
    StartLab->setBuddy(StartVal);
    IncrLab = new QLabel(FillLabels(TFillChoice::VonMises).Increment, client);
    IncrLab->setObjectName(QStringLiteral("IncrLab"));
    IncrLab->setBuddy(IncrVal);
    auto *varLabel = new QLabel(tr("&Variable:"), client);
    varLabel->setBuddy(FillVar);
    auto *startRowLabel = new QLabel(tr("&Start Row:"), client);
    startRowLabel->setBuddy(StartRow);
    auto *numRowsLabel = new QLabel(tr("&Number of Rows:"), client);
    numRowsLabel->setBuddy(NumRows);

    auto *fillType = new QGroupBox(tr("Fill Type"), client);
    fillType->setObjectName(QStringLiteral("FillType"));
    FillIdent = MakeRadio(fillType, "FillIdent", tr("Iden&tical"));
    FillIncr = MakeRadio(fillType, "FillIncr", tr("In&crementing"));
    FillRand = MakeRadio(fillType, "FillRand", tr("&Random"));
    FillVMRand = MakeRadio(fillType, "FillVMRand", tr("&Von Mises Random"));
    FillDate = MakeRadio(fillType, "FillDate", tr("&Date"));
    // Gives the group a checked button from the start; as siblings in one group box, the buttons
    // uncheck each other from then on.
    FillIdent->setChecked(true);
    auto *typeLayout = new QVBoxLayout(fillType);
    for (QRadioButton *b : {FillIdent, FillIncr, FillRand, FillVMRand, FillDate})
        typeLayout->addWidget(b);
    DateFill = new TRadioGroup(tr("Date Fill"), {tr("D&ay"), tr("&Weekday"), tr("Wee&k"), tr("&Month"), tr("&Year")},
                               1, client);
    DateFill->setObjectName(QStringLiteral("DateFill"));
    DateFill->SetItemIndex(0);

    auto *fields = new QFormLayout;
    fields->addRow(varLabel, FillVar);
    fields->addRow(startRowLabel, StartRow);
    fields->addRow(numRowsLabel, NumRows);
    fields->addRow(StartLab, StartVal);
    fields->addRow(IncrLab, IncrVal);
    auto *groups = new QHBoxLayout;
    groups->addWidget(fillType);
    groups->addWidget(DateFill);
    auto *layout = new QVBoxLayout(client);
    layout->addLayout(fields);
    layout->addLayout(groups);
    layout->addStretch(1);

    for (QRadioButton *b : {FillDate, FillIdent, FillIncr, FillRand, FillVMRand}) {
        FormStorage().AddProperty(b, "checked");
        connect(b, &QRadioButton::toggled, this, [this](bool checked) {
            // A switch toggles two buttons, the one going off and the one going on; testing
            // checked runs the handler once, for the new type.
            if (checked && m_showing)
                FillTypeClick();
        });
    }
    FormStorage().AddProperty(DateFill, "itemIndex");
    connect(FillVar, &QComboBox::currentIndexChanged, this, [this] {
        if (m_showing)
            FillVarChange();
    });
    initialize();
}

// Identical is the result when none of the other four is checked, so the function needs no error
// value.
TFillChoice TFillDialog::Choice() const
{
    if (FillIncr->isChecked())
        return TFillChoice::Incrementing;
    if (FillRand->isChecked())
        return TFillChoice::Random;
    if (FillVMRand->isChecked())
        return TFillChoice::VonMises;
    if (FillDate->isChecked())
        return TFillChoice::Date;
    return TFillChoice::Identical;
}

// The reverse of Choice(): checking the returned button makes Choice() return the same value. Both
// have to be extended when a fill type is added.
QRadioButton *TFillDialog::ButtonOf(TFillChoice Choice) const
{
    switch (Choice) {
    case TFillChoice::Incrementing:
        return FillIncr;
    case TFillChoice::Random:
        return FillRand;
    case TFillChoice::VonMises:
        return FillVMRand;
    case TFillChoice::Date:
        return FillDate;
    case TFillChoice::Identical:
        break;
    }
    return FillIdent;
}

int TFillDialog::ChosenVarType() const
{
    // The list holds every variable unfiltered, so position plus one is the data set index:
    // position 2 is variable 3. A filtered list would need the index as item data.
    const TVexVariable *v = CurrentDataSet ? CurrentDataSet->GetVariable(FillVar->currentIndex() + 1) : nullptr;
    return v ? v->GetVarType() : 0;
}

void TFillDialog::FormShow()
{
    TBaseRBDialog::FormShow();
    // Must come before the list is touched. The first name added to an empty box becomes current,
    // and FillVarChange would then set m_varIndex to 1 and lose the caller's preset.
    m_showing = false;
    FillVar->clear();
    if (CurrentDataSet) {
        for (int i = 1; i <= CurrentDataSet->GetVariableCount(); ++i)
            FillVar->addItem(CurrentDataSet->GetVarName(i));
    }
    // The preset is brought into the list: with four variables, index 9 gives position 3 and index
    // 0 gives position 0. An empty list gives min(0, -1) = -1, no selection.
    FillVar->setCurrentIndex(std::min(std::max(m_varIndex - 1, 0), FillVar->count() - 1));

    // Stays empty unless a readable number is found, so ResolveFillRows can tell a missing value
    // from a stored one.
    std::optional<std::int32_t> stored;
    if (const TDRVIniFile *store = FormStorage().Store();
        store && store->ValueExists(FillDialogNames::Section, FillDialogNames::NumRowsValue)) {
        try {
            stored = store->ReadInteger(FillDialogNames::Section, FillDialogNames::NumRowsValue,
                                        FillDialogNames::DefaultNumRows);
        } catch (const EConvertError &) {
            // A hand-edited value that is no number: the default.
        }
    }
    const TFillRows rows = ResolveFillRows(m_presets, stored);
    StartRow->setValue(rows.StartRow);
    NumRows->setValue(rows.NumRows);

    // Has to be on before the handlers run: when FillVarChange checks another button, the button's
    // signal reaches FillTypeClick only with the flag set.
    m_showing = true;
    // Sets up the form for the type checked now. FillVarChange follows because it may switch the
    // type, and it does not refresh captions or increment when the type stays.
    FillTypeClick();
    FillVarChange();
    StartVal->setFocus();
}

void TFillDialog::FillTypeClick()
{
    const TFillChoice choice = Choice();
    DateFill->setEnabled(FillDateGroupEnabled(choice));
    const TFillLabels labels = FillLabels(choice);
    StartLab->setText(labels.Start);
    IncrLab->setText(labels.Increment);
    // Replaces whatever the user typed as increment, so each change of the fill type starts from
    // the preset for that type and variable.
    IncrVal->setText(FillIncrementPreset(choice, ChosenVarType()));
    IncrVal->setEnabled(FillIncrementEnabled(choice));
    IncrLab->setEnabled(FillIncrementEnabled(choice));
}

void TFillDialog::FillVarChange()
{
    // Keeps VarIndex() in step with the list, again counting from 1; an empty selection gives 0.
    m_varIndex = FillVar->currentIndex() + 1;
    const TFillEnabling enabling = FillEnabling(ChosenVarType());
    FillRand->setEnabled(enabling.Random);
    FillVMRand->setEnabled(enabling.VonMises);
    FillDate->setEnabled(enabling.Date);
    const TFillChoice choice = Choice();
    // Disabling a radio button does not uncheck it, so a type the new variable does not allow
    // would stay chosen. If Date is checked and no longer enabled, for instance, the rule decides
    // which button takes over.
    const TFillChoice kept = FillFallBack(choice, enabling);
    // Checking another button runs FillTypeClick through its signal.
    if (kept != choice)
        ButtonOf(kept)->setChecked(true);
}

// Returning false keeps the dialog open. Cancelling skips the check, so unfinished entries never
// hold the user back.
bool TFillDialog::FormCloseQuery()
{
    if (ModalResult() == QDialog::Accepted) {
        const TVexVariable *v = CurrentDataSet ? CurrentDataSet->GetVariable(FillVar->currentIndex() + 1) : nullptr;
        TFillEntries entries;
        entries.VarType = ChosenVarType();
        entries.VarName = v ? v->GetName() : QString();
        entries.Choice = Choice();
        entries.Start = StartVal->text();
        entries.Increment = IncrVal->text();
        // Tells the check whether the increment box is in use for this fill type; its text is
        // handed over either way.
        entries.IncrementEnabled = IncrVal->isEnabled();
        entries.StartLabel = StartLab->text();
        entries.IncrementLabel = IncrLab->text();
        // The texts are read with the formats the data set's variables use.
        const TVariableServices *services = CurrentDataSet ? CurrentDataSet->VariableServices() : nullptr;
        const FormatSettings &formats = (services ? *services : DefaultVariableServices()).formats();
        const TFillCheckResult result = CheckFillEntries(entries, TFillClock(), formats);
        // The texts are written back even when the check fails. FormClose builds the request from
        // these boxes, so it gets the texts as the check returned them.
        StartVal->setText(result.Start);
        IncrVal->setText(result.Increment);
        // Follows the field named by the result; any other value leaves the focus where it is.
        if (result.Focus == TFillField::Start)
            StartVal->setFocus();
        else if (result.Focus == TFillField::Increment)
            IncrVal->setFocus();
        if (!result.Passed)
            return false;
    }
    return TBaseRBDialog::FormCloseQuery();
}

void TFillDialog::FormClose()
{
    TBaseRBDialog::FormClose();
    // After a cancel m_params keeps its earlier content, so Params() is meaningful only once the
    // dialog was accepted.
    if (ModalResult() != QDialog::Accepted)
        return;
    // The variable is passed as a list position from 0, unlike VarIndex(): the second variable is
    // 1 here and 2 there.
    m_params = MakeFillParams(Choice(), DateFill->ItemIndex(), FillVar->currentIndex(), StartRow->value(),
                              NumRows->value(), StartVal->text(), IncrVal->text());
    // Without a store the request is still made, but the row numbers are not remembered. FormShow
    // reads back just the number of rows.
    if (TDRVIniFile *store = FormStorage().Store()) {
        store->WriteInteger(FillDialogNames::Section, FillDialogNames::StartRowValue, StartRow->value());
        store->WriteInteger(FillDialogNames::Section, FillDialogNames::NumRowsValue, NumRows->value());
    }
}

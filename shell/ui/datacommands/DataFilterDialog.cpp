/*
 * Lets the user turn filtering on and choose a variable, a comparison and a value. The widgets
 * hold the whole state: SetChoice writes a TFilterChoice into them and Choice reads one back.
 * NoFilterClick enables the fields according to the radio buttons, CompTypeIsEnabled fits the
 * comparisons to the variable's type, and FormCloseQuery keeps the dialog open while the value is
 * invalid.
 */
#include "datacommands/DataFilterDialog.h"

#include "dataset/VexDataSet.h"
#include "dialogs/RadioGroup.h"
#include "variables/VexVariable.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

namespace {
// Help context of the dialog.
constexpr int DataFilterHelp = 30200;
} // namespace

// Data is kept by reference and has to outlive the dialog. Its variables are listed once, here, so
// later changes to the data set don't show in the list.
TDataFilterDialog::TDataFilterDialog(TVex2Dat &Data, QWidget *parent)
    : TBaseBBDialog(parent)
    , m_data(Data)
{
    setObjectName(QStringLiteral("DataFilterDialog"));
    setWindowTitle(tr("Set Data Filtering"));
    SetTag(DataFilterHelp);
    QWidget *c = ClientArea();
    NoFilter = new QRadioButton(tr("&No filtering"), c);
    NoFilter->setObjectName(QStringLiteral("NoFilter"));
    NoFilter->setChecked(true);
    FilterData = new QRadioButton(tr("&Filter data"), c);
    FilterData->setObjectName(QStringLiteral("FilterData"));
    FilterVar = new QComboBox(c);
    FilterVar->setObjectName(QStringLiteral("FilterVar"));
    FilterVarLabel = new QLabel(tr("&Variable: "), c);
    FilterVarLabel->setBuddy(FilterVar);
    // The order of the captions gives the comparisons their numbers, from 0 for equal to 7 for
    // doesn't contain; TFilterChoice carries that number in CompType.
    CompType = new TRadioGroup(tr("Comparison Type"),
                               {tr("E&qual"), tr("&Not equal"), tr("&Greater than"), tr("&Less than"),
                                tr("G&reater than or equal"), tr("L&ess than or equal"), tr("&Contains"),
                                tr("D&oesn't contain")},
                               2, c);
    CompType->setObjectName(QStringLiteral("CompType"));
    CompType->SetItemIndex(0);
    Value = new QLineEdit(c);
    Value->setObjectName(QStringLiteral("Value"));
    ValueLab = new QLabel(tr("Val&ue: "), c);
    ValueLab->setObjectName(QStringLiteral("ValueLab"));
    ValueLab->setBuddy(Value);

    auto *layout = new QGridLayout(c);
    layout->addWidget(NoFilter, 0, 0, 1, 2);
    layout->addWidget(FilterData, 1, 0, 1, 2);
    layout->addWidget(FilterVarLabel, 2, 0);
    layout->addWidget(FilterVar, 2, 1);
    layout->addWidget(CompType, 3, 0, 1, 2);
    layout->addWidget(ValueLab, 4, 0);
    layout->addWidget(Value, 4, 1);

    // FormCreate: the variables in data-set order, the first selected.
    for (int i = 1; i <= m_data.GetVariableCount(); ++i)
        FilterVar->addItem(m_data.GetVarName(i));
    FilterVar->setCurrentIndex(FilterVar->count() > 0 ? 0 : -1);

    // Connected after the list is filled, because adding the first item already changes the combo
    // box's current index.
    connect(NoFilter, &QRadioButton::clicked, this, [this] { NoFilterClick(); });
    connect(FilterData, &QRadioButton::clicked, this, [this] { NoFilterClick(); });
    connect(FilterVar, &QComboBox::currentIndexChanged, this, [this] { CompTypeIsEnabled(); });
    initialize();
}

// An inactive choice leaves the variable, comparison and value as they were. Changing the variable
// can run CompTypeIsEnabled while the old comparison is still set, so it runs once more at the
// end, with the new one in place.
void TDataFilterDialog::SetChoice(const TFilterChoice &Choice)
{
    FilterData->setChecked(Choice.Active);
    NoFilter->setChecked(!Choice.Active);
    if (Choice.Active) {
        FilterVar->setCurrentIndex(Choice.VarIndex);
        CompType->SetItemIndex(Choice.CompType);
        Value->setText(Choice.Value);
    }
    CompTypeIsEnabled();
}

TFilterChoice TDataFilterDialog::Choice() const
{
    return {FilterData->isChecked(), FilterVar->currentIndex(), CompType->ItemIndex(), Value->text()};
}

void TDataFilterDialog::FormShow()
{
    TBaseBBDialog::FormShow();
    // setChecked emits no clicked signal, so a state set by SetChoice reaches the fields' enabled
    // state here.
    NoFilterClick();
    CompTypeIsEnabled();
}

void TDataFilterDialog::NoFilterClick()
{
    const bool on = FilterData->isChecked();
    for (QWidget *w : {static_cast<QWidget *>(FilterVar), static_cast<QWidget *>(FilterVarLabel),
                       static_cast<QWidget *>(Value), static_cast<QWidget *>(ValueLab),
                       static_cast<QWidget *>(CompType)})
        w->setEnabled(on);
}

void TDataFilterDialog::CompTypeIsEnabled()
{
    const TVexVariable *v = chosenVariable();
    const int type = v ? v->GetVarType() : vtUnknown;
    for (int i = 0; i < FilterCompTypeCount; ++i)
        CompType->Button(i)->setEnabled(FilterCompTypeEnabled(type, i));
    // A negative item means no comparison is selected and stays that way. Otherwise a comparison
    // that doesn't suit the new type gives way to the one FilterCompTypeFor names.
    const int item = CompType->ItemIndex();
    if (item >= 0 && FilterCompTypeFor(type, item) != item)
        CompType->SetItemIndex(FilterCompTypeFor(type, item));
}

bool TDataFilterDialog::FormCloseQuery()
{
    // Only OK with filtering on needs a valid value; a cancelled dialog may close with anything in
    // the box.
    if (ModalResult() == QDialog::Accepted && FilterData->isChecked()) {
        if (const TVexVariable *v = chosenVariable()) {
            QString text = Value->text();
            const bool valid = CheckFilterValue(*v, text, ValueLab->text());
            // Written back before the result is looked at, so the box shows the text as the check
            // left it, valid or not.
            Value->setText(text);
            if (!valid) {
                Value->setFocus();
                return false;
            }
        }
    }
    return TBaseBBDialog::FormCloseQuery();
}

TVexVariable *TDataFilterDialog::chosenVariable() const
{
    // The combo box counts from 0 and the data set from 1: the first entry, index 0, asks for
    // variable 1.
    return m_data.GetVariable(FilterVar->currentIndex() + 1);
}

/*
 * Lets the user choose between no grouping and one variable of the data set. FormShow fills the
 * controls from InitialSubgroupChoice on each showing, and GroupOptClick then sets which of them
 * are enabled; it runs again after each click or change of variable. The choice stays in the
 * controls, with GetSelectedVariable turning the combo item back into a variable.
 */
#include "datacommands/SetGroupDialog.h"

#include "datacommands/SubgroupRules.h"
#include "dataset/VexDataSet.h"
#include "dialogs/RadioGroup.h"
#include "variables/VexVariable.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QVBoxLayout>

#include <QScopedValueRollback>

namespace {
// Help context of the dialog.
constexpr int SetGroupHelp = 30300;
} // namespace

TSetGroup::TSetGroup(TVex2Dat &Data, QWidget *parent)
    : TBaseBBDialog(parent)
    , m_data(Data)
{
    setObjectName(QStringLiteral("SetGroup"));
    setWindowTitle(tr("Select Subgrouping Variable"));
    SetTag(SetGroupHelp);
    QWidget *c = ClientArea();
    GroupBy = new QGroupBox(tr("Group By"), c);
    NoGrouping = new QRadioButton(tr("N&one"), GroupBy);
    NoGrouping->setObjectName(QStringLiteral("NoGrouping"));
    NoGrouping->setChecked(true);
    Grouping = new QRadioButton(tr("&Variable"), GroupBy);
    Grouping->setObjectName(QStringLiteral("Grouping"));
    GroupVar = new QComboBox(GroupBy);
    GroupVar->setObjectName(QStringLiteral("GroupVar"));
    auto *groupLayout = new QVBoxLayout(GroupBy);
    groupLayout->addWidget(NoGrouping);
    auto *row = new QHBoxLayout;
    row->addWidget(Grouping);
    row->addWidget(GroupVar, 1);
    groupLayout->addLayout(row);
    SummType = new TRadioGroup(tr("Summarize Dates As"),
                               {tr("&No Summary"), tr("&Day of the Week"), tr("&Month of the Year"),
                                tr("&Week of Year (numeric)"), tr("Day of &Year (numeric)")},
                               1, c);
    SummType->setObjectName(QStringLiteral("SummType"));
    SummType->SetItemIndex(2);
    auto *layout = new QHBoxLayout(c);
    layout->addWidget(GroupBy, 1);
    layout->addWidget(SummType);

    connect(NoGrouping, &QRadioButton::clicked, this, [this] { GroupOptClick(); });
    connect(Grouping, &QRadioButton::clicked, this, [this] { GroupOptClick(); });
    // Filling the combo box can change its index several times; the flag keeps those changes from
    // running GroupOptClick on a half-filled dialog.
    connect(GroupVar, &QComboBox::currentIndexChanged, this, [this] {
        if (!m_loading)
            GroupOptClick();
    });
    initialize();
}

void TSetGroup::FormShow()
{
    TBaseBBDialog::FormShow();
    {
        const QScopedValueRollback<bool> loading(m_loading, true);
        const TSubgroupChoice choice = InitialSubgroupChoice(m_data);
        GroupVar->clear();
        // The item carries the number of its variable, which starts at 1: the first item holds 1
        // and GetSelectedVariable passes that to GetVariable.
        for (int i = 0; i < choice.Items.size(); ++i)
            GroupVar->addItem(choice.Items.at(i), i + 1);
        GroupVar->setCurrentIndex(choice.Items.isEmpty() ? -1 : choice.Selected);
        Grouping->setChecked(choice.Grouping);
        NoGrouping->setChecked(!choice.Grouping);
        if (choice.Grouping)
            SummType->SetItemIndex(choice.DateSummary);
    }
    // Index changes were ignored during loading, and setChecked emits no clicked, so the enabled
    // states are set here by hand.
    GroupOptClick();
}

void TSetGroup::GroupOptClick()
{
    const bool grouping = Grouping->isChecked();
    GroupVar->setEnabled(grouping);
    const TVexVariable *v = GetSelectedVariable();
    // The null test comes before the type is read, as an empty list selects no variable.
    SummType->setEnabled(grouping && v && v->GetVarType() == vtDate);
    // With no variables to offer, the Variable option cannot be chosen.
    Grouping->setEnabled(GroupVar->count() > 0);
}

TVexVariable *TSetGroup::GetSelectedVariable() const
{
    if (GroupVar->currentIndex() < 0)
        return nullptr;
    return m_data.GetVariable(GroupVar->currentData().toInt());
}

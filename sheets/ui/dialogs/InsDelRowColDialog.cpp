/*
 * Builds one dialog for two tasks: a flag given to the constructor picks the title, captions and
 * help number for inserting or for deleting. The constructor makes the controls and sets their
 * start values, and the three getters read the controls directly, so the caller has to ask while
 * the dialog object still exists.
 */
#include "dialogs/InsDelRowColDialog.h"

#include "dialogs/RadioGroup.h"

#include <QFormLayout>
#include <QLabel>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {
constexpr int InsertHelp = 207;
constexpr int DeleteHelp = 206;
// Stays below the largest 32-bit int, 2147483647, so the spin box can hold it.
constexpr int MaxCount = 2000000000;
} // namespace

TInsDelRowColDlg::TInsDelRowColDlg(bool Delete, QWidget *parent)
    : TBaseRBDialog(parent)
{
    setObjectName(QStringLiteral("InsDelRowColDlg"));
    setWindowTitle(Delete ? tr("Delete Rows/Columns") : tr("Insert Rows/Columns"));
    SetTag(Delete ? DeleteHelp : InsertHelp);

    InsertType = new TRadioGroup(Delete ? tr("Delete") : tr("Insert"), {tr("&Rows"), tr("&Columns")}, 1,
                                 ClientArea());
    InsertType->setObjectName(QStringLiteral("InsertType"));
    InsertType->SetItemIndex(0);
    InsertWhere = new TRadioGroup(tr("Where"), {tr("At Cur&sor"), tr("At &End")}, 1, ClientArea());
    InsertWhere->setObjectName(QStringLiteral("InsertWhere"));
    InsertWhere->SetItemIndex(0);
    NumAdd = new QSpinBox(ClientArea());
    NumAdd->setObjectName(QStringLiteral("NumAdd"));
    // The range comes before the value, and its lower end keeps Count() from returning 0.
    NumAdd->setRange(1, MaxCount);
    NumAdd->setValue(1);
    SpinLabel = new QLabel(Delete ? tr("Number to Delete:") : tr("&Number to Add:"), ClientArea());
    SpinLabel->setObjectName(QStringLiteral("SpinLabel"));
    SpinLabel->setBuddy(NumAdd);

    auto *layout = new QVBoxLayout(ClientArea());
    layout->addWidget(InsertType);
    layout->addWidget(InsertWhere);
    auto *count = new QFormLayout;
    count->addRow(SpinLabel, NumAdd);
    layout->addLayout(count);
    layout->addStretch(1);

    FormStorage().AddProperty(NumAdd, "value");
    initialize();
}

bool TInsDelRowColDlg::IsColumns() const
{
    // Index 1 is "Columns" because of the caption order given in the constructor.
    return InsertType->ItemIndex() == 1;
}

bool TInsDelRowColDlg::AtEnd() const
{
    return InsertWhere->ItemIndex() == 1;
}

int TInsDelRowColDlg::Count() const
{
    return NumAdd->value();
}

/*
 * Lets the user pick one or two variables of the current data set to sort by. FormShow refills
 * both lists on opening, and FormClose turns the list positions into variable numbers, but only
 * after OK. The direction getters read the check boxes directly, so unlike the variable numbers
 * they also reflect changes made before a cancel.
 */
#include "dialogs/SortDialog.h"

#include "dataset/VexDataSet.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>

namespace {
constexpr int SortHelp = 42000;
} // namespace

TSortDialog::TSortDialog(QWidget *parent)
    : TBaseRBDialog(parent)
{
    setObjectName(QStringLiteral("SortDialog"));
    setWindowTitle(tr("Sort Data"));
    SetTag(SortHelp);
    QWidget *client = ClientArea();
    cbSortVar1 = new QComboBox(client);
    cbSortVar1->setObjectName(QStringLiteral("cbSortVar1"));
    cbSortVar2 = new QComboBox(client);
    cbSortVar2->setObjectName(QStringLiteral("cbSortVar2"));
    Reverse1 = new QCheckBox(tr("&Reverse order"), client);
    Reverse1->setObjectName(QStringLiteral("Reverse1"));
    Reverse2 = new QCheckBox(tr("Re&verse order"), client);
    Reverse2->setObjectName(QStringLiteral("Reverse2"));
    auto *label1 = new QLabel(tr("&First Sort Variable: "), client);
    label1->setBuddy(cbSortVar1);
    auto *label2 = new QLabel(tr("&Second Sort Variable: "), client);
    label2->setBuddy(cbSortVar2);

    auto *layout = new QGridLayout(client);
    layout->addWidget(label1, 0, 0);
    layout->addWidget(cbSortVar1, 1, 0);
    layout->addWidget(Reverse1, 1, 1);
    layout->addWidget(label2, 2, 0);
    layout->addWidget(cbSortVar2, 3, 0);
    layout->addWidget(Reverse2, 3, 1);
    layout->setRowStretch(4, 1);
    layout->setColumnStretch(0, 1);
    initialize();
}

bool TSortDialog::Reversed1() const
{
    return Reverse1->isChecked();
}

bool TSortDialog::Reversed2() const
{
    return Reverse2->isChecked();
}

void TSortDialog::FormShow()
{
    TBaseRBDialog::FormShow();
    cbSortVar1->clear();
    cbSortVar2->clear();
    // "None" takes index 0, so in this list the index equals the variable number; in the first
    // list it is one less.
    cbSortVar2->addItem(tr("None"));
    if (CurrentDataSet) {
        for (int i = 1; i <= CurrentDataSet->GetVariableCount(); ++i) {
            cbSortVar1->addItem(CurrentDataSet->GetVarName(i));
            cbSortVar2->addItem(CurrentDataSet->GetVarName(i));
        }
    }
    // Keeps the preset inside the list: variable 5 of 3 gives min(4, 2) = 2, the last one. An
    // empty list gives -1, no selection.
    cbSortVar1->setCurrentIndex(std::min(std::max(m_firstVar - 1, 0), cbSortVar1->count() - 1));
    cbSortVar2->setCurrentIndex(0);
}

void TSortDialog::FormClose()
{
    TBaseRBDialog::FormClose();
    if (ModalResult() != QDialog::Accepted)
        return;
    // With an empty list the index is -1, so the result is 0.
    m_firstVar = cbSortVar1->currentIndex() + 1;
    m_secondVar = std::max(cbSortVar2->currentIndex(), 0);
}

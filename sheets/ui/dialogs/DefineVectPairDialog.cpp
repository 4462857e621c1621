/*
 * Lets the user build a list of pairs, each a circular and a linear variable. The pairs and the
 * candidates live in m_list; the two boxes and the list box are just views of it, addressed by
 * position. Adding or removing changes m_list first and, if that succeeds, ShowLists redraws all
 * three views and UpdateBtns sets the buttons. The data set is read when the dialog is shown and
 * is not changed here.
 */
#include "dialogs/DefineVectPairDialog.h"

#include "dataset/VexDataSet.h"
#include "interaction/CommandGuard.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int VectPairHelp = 299000;

// Keeps the order of the vector, since AddBtnClick hands box positions back to m_list as indexes.
// Sorting or filtering the names here would pair the wrong variables.
void FillNames(QComboBox *list, const std::vector<const TVexVariable *> &variables)
{
    list->clear();
    for (const TVexVariable *v : variables)
        list->addItem(v->GetName());
}

} // namespace

TDefineVectPairDialog::TDefineVectPairDialog(QWidget *parent)
    : TBaseBBDialog(parent)
{
    setObjectName(QStringLiteral("DefineVectPairDialog"));
    setWindowTitle(tr("Define Pair of Variables as Vector (Circular & Linear)"));
    SetTag(VectPairHelp);
    QWidget *client = ClientArea();
    Angle = new QComboBox(client);
    Angle->setObjectName(QStringLiteral("Angle"));
    Length = new QComboBox(client);
    Length->setObjectName(QStringLiteral("Length"));
    ListBox1 = new QListWidget(client);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    AddBtn = new QPushButton(tr("&Add >"), client);
    AddBtn->setObjectName(QStringLiteral("AddBtn"));
    RemoveBtn = new QPushButton(tr("< &Remove"), client);
    RemoveBtn->setObjectName(QStringLiteral("RemoveBtn"));
    auto *angleLabel = new QLabel(tr("&Circular Variable:"), client);
    angleLabel->setBuddy(Angle);
    auto *lengthLabel = new QLabel(tr("&Linear Variable:"), client);
    lengthLabel->setBuddy(Length);
    // The label has a buddy, so a single "&" marks the shortcut key and "&&" shows one ampersand.
    auto *listLabel = new QLabel(tr("&Vector pairs (circular && linear)"), client);
    listLabel->setBuddy(ListBox1);

    auto *layout = new QGridLayout(client);
    auto *lists = new QVBoxLayout;
    lists->addWidget(angleLabel);
    lists->addWidget(Angle);
    lists->addWidget(lengthLabel);
    lists->addWidget(Length);
    lists->addStretch(1);
    auto *buttons = new QVBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(AddBtn);
    buttons->addWidget(RemoveBtn);
    buttons->addStretch(1);
    auto *pairs = new QVBoxLayout;
    pairs->addWidget(listLabel);
    pairs->addWidget(ListBox1);
    layout->addLayout(lists, 0, 0);
    layout->addLayout(buttons, 0, 1);
    layout->addLayout(pairs, 0, 2);

    ConnectCommand(AddBtn, &QPushButton::clicked, this, [this] { AddBtnClick(); });
    ConnectCommand(RemoveBtn, &QPushButton::clicked, this, [this] { RemoveBtnClick(); });
    connect(ListBox1, &QListWidget::currentRowChanged, this, [this] { UpdateBtns(); });
    initialize();
}

void TDefineVectPairDialog::FormShow()
{
    TBaseBBDialog::FormShow();
    // Without a data set m_list keeps its content, and ShowLists shows that.
    if (CurrentDataSet)
        m_list.Fill(*CurrentDataSet);
    ShowLists();
}

void TDefineVectPairDialog::ShowLists()
{
    FillNames(Angle, m_list.Angles());
    FillNames(Length, m_list.Lengths());
    {
        // Clearing and filling the list box can change its current row, which would run UpdateBtns
        // on a half-filled list. The block ends with this scope, and UpdateBtns then runs once.
        const QSignalBlocker block(ListBox1);
        ListBox1->clear();
        for (const TVectorPairList::Pair &p : m_list.Pairs())
            ListBox1->addItem(TVectorPairList::PairText(p));
        // No pair is selected after a redraw, so a second removal needs a new choice of row.
        ListBox1->setCurrentRow(-1);
    }
    UpdateBtns();
}

// Runs after each redraw and also whenever another pair is selected, so selecting a pair puts both
// boxes back to their first entry. An empty box gets -1, no selection.
void TDefineVectPairDialog::UpdateBtns()
{
    RemoveBtn->setEnabled(TVectorPairList::CanRemove(ListBox1->currentRow()));
    AddBtn->setEnabled(m_list.CanAdd());
    Angle->setCurrentIndex(Angle->count() > 0 ? 0 : -1);
    Length->setCurrentIndex(Length->count() > 0 ? 0 : -1);
}

void TDefineVectPairDialog::AddBtnClick()
{
    // When m_list refuses the two positions, nothing has changed and the views are left as they
    // are.
    if (m_list.Add(Angle->currentIndex(), Length->currentIndex()))
        ShowLists();
}

void TDefineVectPairDialog::RemoveBtnClick()
{
    // The row serves as the index into Pairs(), because ShowLists adds the pairs in that order.
    if (m_list.Remove(ListBox1->currentRow()))
        ShowLists();
}

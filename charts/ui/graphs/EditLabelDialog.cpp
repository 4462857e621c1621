#include "graphs/EditLabelDialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {
// Help context of the dialog and its caption box.
constexpr int kEditHelpContext = 320000;
} // namespace

TEditLabelDialog::TEditLabelDialog(QWidget *parent)
    : TBaseBBDialog(parent)
{
    setObjectName(QStringLiteral("EditLabelDialog"));
    setWindowTitle(QStringLiteral("Vexlor Graphs"));
    SetTag(kEditHelpContext);
    QWidget *client = ClientArea();
    Label1 = new QLabel(QStringLiteral("Edit label: "), client);
    Label1->setObjectName(QStringLiteral("Label1"));
    Edit1 = new QLineEdit(client);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setMinimumWidth(240);
    Edit1->setProperty("HelpContext", kEditHelpContext);
    Label1->setBuddy(Edit1);
    auto *layout = new QHBoxLayout(client);
    layout->addWidget(Label1);
    layout->addWidget(Edit1, 1);
    // The small box has no Help button; F1 opens its page.
    HelpBtn()->hide();
    initialize();
}

void TEditLabelDialog::FormShow()
{
    TBaseBBDialog::FormShow();
    Edit1->setFocus();
    Edit1->selectAll();
}

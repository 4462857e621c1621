/*
 * Builds a small dialog that asks how many variables to start with and leaves the number in
 * NewVars for whoever ran it. The mode button ends the dialog with a result code of its own, so
 * that leaving for the wizard differs from both OK and Cancel.
 */
#include "datacommands/NewFileDialog.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {
// Help context of the dialog.
constexpr int NewFileHelp = 30000;

constexpr int MaxNewCount = 2000000000;

} // namespace

TNewFileDlg::TNewFileDlg(QWidget *parent)
    : TBaseBBDialog(parent)
{
    setObjectName(QStringLiteral("NewFileDlg"));
    setWindowTitle(tr("New data file"));
    SetTag(NewFileHelp);
    QWidget *client = ClientArea();
    auto *prompt = new QLabel(tr("Please enter initial number of variables (more can be added later as you edit)"),
                              client);
    prompt->setWordWrap(true);
    NewVars = new QSpinBox(client);
    NewVars->setObjectName(QStringLiteral("NewVars"));
    NewVars->setRange(1, MaxNewCount);
    NewVars->setValue(10);
    auto *label = new QLabel(tr("&Variables"), client);
    label->setBuddy(NewVars);
    WizModeBtn = new QPushButton(tr("Switch to wizard mode"), this);
    WizModeBtn->setObjectName(QStringLiteral("WizModeBtn"));
    // A push button in a dialog is auto-default otherwise, and Enter pressed while it has focus
    // would switch modes instead of accepting the count.
    WizModeBtn->setAutoDefault(false);
    ButtonPanel()->addButton(WizModeBtn, QDialogButtonBox::ActionRole);
    connect(WizModeBtn, &QPushButton::clicked, this, [this] { done(SwitchModeResult); });

    auto *row = new QHBoxLayout;
    row->addWidget(label);
    row->addWidget(NewVars, 1);
    auto *layout = new QVBoxLayout(client);
    layout->addWidget(prompt);
    layout->addLayout(row);
    layout->addStretch(1);
    initialize();
}

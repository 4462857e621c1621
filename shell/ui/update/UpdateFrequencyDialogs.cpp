/*
 * Two small dialogs about how often to check for updates: one also asks whether to check now, the
 * other only changes the frequency. Both take their choices from the same list, so an index read
 * from one means the same in the other and in the settings. Callers set AppName after
 * construction, which is why the product name enters the title only in FormShow.
 */
#include "update/UpdateFrequencyDialogs.h"

#include "update/UpdateSettings.h"

#include "dialogs/RadioGroup.h"
#include "interaction/UserInterface.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// Help contexts of the dialogs.
constexpr int AskCheckUpdateHelp = 30801;
constexpr int CheckUpdateOptsHelp = 30802;

// Preselected in both dialogs until a caller sets a stored frequency.
constexpr int MonthlyIndex = 1;

// The single source of the radio group, so that both dialogs offer the same choices in the same
// order.
TRadioGroup *MakeFrequencyGroup(QWidget *parent, const QString &title)
{
    auto *group = new TRadioGroup(title, UpdateFrequencyNames, 2, parent);
    group->setObjectName(QStringLiteral("CheckFreq"));
    return group;
}

// Closes the dialog with the given result, which exec() then returns. This lets the first dialog
// answer with mrYes or mrNo, and the second with the usual Accepted or Rejected.
QPushButton *MakeButton(QDialog *dialog, const char *name, const QString &text, int result)
{
    auto *button = new QPushButton(text, dialog);
    button->setObjectName(QLatin1String(name));
    QObject::connect(button, &QPushButton::clicked, dialog, [dialog, result] { dialog->done(result); });
    return button;
}

// "<product> - <caption>" once the product name is set.
void PrefixCaption(QDialog *dialog, const QString &appName, const QString &caption)
{
    dialog->setWindowTitle(appName.isEmpty() ? caption : appName + QStringLiteral(" - ") + caption);
}

const QString AskCaption = QStringLiteral("Check for updates");
const QString OptsCaption = QStringLiteral("Update check frequency");

} // namespace

TAskCheckUpdateDialog::TAskCheckUpdateDialog(QWidget *parent)
    : TBaseDialog(parent)
{
    setObjectName(QStringLiteral("AskCheckUpdateDialog"));
    setWindowTitle(AskCaption);
    SetTag(AskCheckUpdateHelp);
    auto *layout = new QVBoxLayout(this);
    Label1 = new QLabel(tr("Would you like to check on the Internet for updates to this program?"), this);
    Label1->setWordWrap(true);
    layout->addWidget(Label1);
    CheckFreq = MakeFrequencyGroup(this, tr("Check for updates:"));
    layout->addWidget(CheckFreq);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    YesButton = MakeButton(this, "YesButton", tr("&Yes"), mrYes);
    NoButton = MakeButton(this, "NoButton", tr("&No"), mrNo);
    YesButton->setDefault(true);
    buttons->addWidget(YesButton);
    buttons->addWidget(NoButton);
    layout->addLayout(buttons);
    // Called once CheckFreq exists, because FormCreate selects an item in it.
    initialize();
}

void TAskCheckUpdateDialog::FormCreate()
{
    TBaseDialog::FormCreate();
    // Only a starting value: a caller that sets the index after construction, as the start-up
    // check does, replaces it.
    CheckFreq->SetItemIndex(MonthlyIndex);
}

void TAskCheckUpdateDialog::FormShow()
{
    TBaseDialog::FormShow();
    // The title is built from the fixed caption and not from the current title, so showing the
    // dialog again does not add the name twice.
    PrefixCaption(this, AppName, AskCaption);
}

// Stores nothing itself: the caller reads CheckFreq after Accepted and writes the setting.
TCheckUpdateOptsDialog::TCheckUpdateOptsDialog(QWidget *parent)
    : TBaseDialog(parent)
{
    setObjectName(QStringLiteral("CheckUpdateOptsDialog"));
    setWindowTitle(OptsCaption);
    SetTag(CheckUpdateOptsHelp);
    auto *layout = new QVBoxLayout(this);
    CheckFreq = MakeFrequencyGroup(this, tr("Do a regular check for updates:"));
    layout->addWidget(CheckFreq);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    OKBtn = MakeButton(this, "OKBtn", tr("OK"), QDialog::Accepted);
    CancelBtn = MakeButton(this, "CancelBtn", tr("Cancel"), QDialog::Rejected);
    OKBtn->setDefault(true);
    buttons->addWidget(OKBtn);
    buttons->addWidget(CancelBtn);
    layout->addLayout(buttons);
    initialize();
}

void TCheckUpdateOptsDialog::FormCreate()
{
    TBaseDialog::FormCreate();
    // Stays selected when no frequency has been stored yet.
    CheckFreq->SetItemIndex(MonthlyIndex);
}

void TCheckUpdateOptsDialog::FormShow()
{
    TBaseDialog::FormShow();
    PrefixCaption(this, AppName, OptsCaption);
}

/*
 * Asks whether an existing file may be replaced and turns the way the dialog ends into a
 * TOverwriteAnswer. The constructor ties each button to a result code; Ask fills in the question,
 * runs the dialog modally and maps the code that ended it. The label's first text is a placeholder
 * that Ask replaces whole, so its %s is not filled in here.
 */
#include "graphs/OverwriteAllDialog.h"

#include "interaction/UserInterface.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// Help context of the dialog.
constexpr int OverwriteAllHelp = 31000;
} // namespace

TOverwriteAllDialog::TOverwriteAllDialog(QWidget *parent)
    : TBaseDialog(parent)
{
    setObjectName(QStringLiteral("OverwriteAllDialog"));
    setWindowTitle(QStringLiteral("Confirm File Replace"));
    SetTag(OverwriteAllHelp);
    Label1 = new QLabel(
        QStringLiteral("The folder already contains a file named %s. Do you want to replace it?"),
        this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setWordWrap(true);
    Label1->setMinimumWidth(380);
    // The result is copied into the click handler, which runs after this constructor's locals are
    // gone; done(result) closes the dialog and makes exec() in Ask return that code.
    auto button = [this](const QString &text, const char *name, int result) {
        auto *b = new QPushButton(text, this);
        b->setObjectName(QLatin1String(name));
        connect(b, &QPushButton::clicked, this, [this, result] { done(result); });
        return b;
    };
    YesBtn = button(QStringLiteral("&Yes"), "YesBtn", mrYes);
    YesAllBtn = button(QStringLiteral("Yes to &All"), "YesAllBtn", mrYesToAll);
    NoBtn = button(QStringLiteral("&No"), "NoBtn", mrNo);
    NoAllBtn = button(QStringLiteral("N&o to All"), "NoAllBtn", mrNoToAll);
    CancelBtn = button(QStringLiteral("&Cancel"), "CancelBtn", mrCancel);
    YesBtn->setDefault(true);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    for (QPushButton *b : {YesBtn, YesAllBtn, NoBtn, NoAllBtn, CancelBtn})
        buttons->addWidget(b);
    layout->addLayout(buttons);
    initialize();
}

TOverwriteAnswer TOverwriteAllDialog::Ask(const QString &Question, bool AllChoices)
{
    Label1->setText(Question);
    // Set on every call, so a dialog used first for a single file and then for several gets both
    // buttons back.
    YesAllBtn->setEnabled(AllChoices);
    NoAllBtn->setEnabled(AllChoices);
    switch (exec()) {
    case mrYes:
        return TOverwriteAnswer::Yes;
    case mrYesToAll:
        return TOverwriteAnswer::YesToAll;
    case mrNo:
        return TOverwriteAnswer::No;
    case mrNoToAll:
        return TOverwriteAnswer::NoToAll;
    // Takes mrCancel and also a dialog closed without a button, for example by Escape.
    default:
        return TOverwriteAnswer::Cancel;
    }
}

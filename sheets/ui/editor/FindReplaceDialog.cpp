/*
 * Builds the find or the replace variant of one dialog, chosen by the kind passed to the
 * constructor. Controls the variant lacks stay null, and the other methods test those pointers
 * rather than the kind. Each change of the search text runs through UpdateButtons, which enables
 * or disables the searching buttons, while clicks on them leave as signals. The owner answers a
 * signal by reading the texts and Options back. Closing by any route ends in done, which reports
 * it once.
 */
#include "editor/FindReplaceDialog.h"

#include "interaction/CommandGuard.h"
#include "interaction/HelpService.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace {
// Help context of the Find and Replace dialogs.
constexpr int FindReplaceHelp = 31100;
} // namespace

TFindReplaceDialog::TFindReplaceDialog(TKind Kind, QWidget *parent) : QDialog(parent), m_kind(Kind)
{
    const bool replace = Kind == TKind::Replace;
    setObjectName(replace ? QStringLiteral("ReplaceDialog1") : QStringLiteral("FindDialog1"));
    setWindowTitle(replace ? tr("Replace") : tr("Find"));
    setModal(false);
    setSizeGripEnabled(false);

    auto *fields = new QGridLayout;
    auto *findLabel = new QLabel(tr("Fi&nd what:"), this);
    FindEdit = new QLineEdit(this);
    FindEdit->setObjectName(QStringLiteral("FindEdit"));
    FindEdit->setMinimumWidth(200);
    findLabel->setBuddy(FindEdit);
    fields->addWidget(findLabel, 0, 0);
    fields->addWidget(FindEdit, 0, 1);
    if (replace) {
        auto *replaceLabel = new QLabel(tr("Re&place with:"), this);
        ReplaceEdit = new QLineEdit(this);
        ReplaceEdit->setObjectName(QStringLiteral("ReplaceEdit"));
        replaceLabel->setBuddy(ReplaceEdit);
        fields->addWidget(replaceLabel, 1, 0);
        fields->addWidget(ReplaceEdit, 1, 1);
    }

    WholeWordCheck = new QCheckBox(tr("Match &whole word only"), this);
    WholeWordCheck->setObjectName(QStringLiteral("WholeWordCheck"));
    MatchCaseCheck = new QCheckBox(tr("Match &case"), this);
    MatchCaseCheck->setObjectName(QStringLiteral("MatchCaseCheck"));
    auto *checks = new QVBoxLayout;
    checks->addWidget(WholeWordCheck);
    checks->addWidget(MatchCaseCheck);
    checks->addStretch();

    auto *options = new QHBoxLayout;
    options->addLayout(checks);
    if (!replace) {
        // The group box is the parent of both radio buttons. Qt makes radio buttons with the same
        // parent exclusive, so checking one clears the other without a button group.
        auto *direction = new QGroupBox(tr("Direction"), this);
        UpRadio = new QRadioButton(tr("&Up"), direction);
        UpRadio->setObjectName(QStringLiteral("UpRadio"));
        DownRadio = new QRadioButton(tr("&Down"), direction);
        DownRadio->setObjectName(QStringLiteral("DownRadio"));
        DownRadio->setChecked(true);
        auto *radios = new QHBoxLayout(direction);
        radios->addWidget(UpRadio);
        radios->addWidget(DownRadio);
        options->addWidget(direction);
    }

    auto *left = new QVBoxLayout;
    left->addLayout(fields);
    left->addLayout(options);
    left->addStretch();

    FindNextBtn = new QPushButton(tr("&Find Next"), this);
    FindNextBtn->setObjectName(QStringLiteral("FindNextBtn"));
    // Enter in a line edit clicks this button, and has no effect while UpdateButtons keeps it
    // disabled.
    FindNextBtn->setDefault(true);
    auto *buttons = new QVBoxLayout;
    buttons->addWidget(FindNextBtn);
    if (replace) {
        ReplaceBtn = new QPushButton(tr("&Replace"), this);
        ReplaceBtn->setObjectName(QStringLiteral("ReplaceBtn"));
        ReplaceAllBtn = new QPushButton(tr("Replace &All"), this);
        ReplaceAllBtn->setObjectName(QStringLiteral("ReplaceAllBtn"));
        buttons->addWidget(ReplaceBtn);
        buttons->addWidget(ReplaceAllBtn);
    }
    CancelBtn = new QPushButton(tr("Cancel"), this);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    buttons->addWidget(CancelBtn);
    buttons->addStretch();

    auto *main = new QHBoxLayout(this);
    main->addLayout(left, 1);
    main->addLayout(buttons);
    // The window follows the layout's size hint and cannot be resized by the user, so the find and
    // replace variants each get their own fitting size.
    main->setSizeConstraint(QLayout::SetFixedSize);

    // textChanged fires for setText as well as for typing, so SetFindText needs no UpdateButtons
    // call of its own.
    connect(FindEdit, &QLineEdit::textChanged, this, &TFindReplaceDialog::UpdateButtons);
    connect(FindNextBtn, &QPushButton::clicked, this, &TFindReplaceDialog::FindRequested);
    if (replace) {
        connect(ReplaceBtn, &QPushButton::clicked, this, [this] { emit ReplaceRequested(false); });
        connect(ReplaceAllBtn, &QPushButton::clicked, this, [this] { emit ReplaceRequested(true); });
    }
    // reject leads to done, so Cancel emits DialogClosed the same way as Escape.
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    // No textChanged has fired yet at this point. Without this call the search buttons would start
    // enabled over an empty field.
    UpdateButtons();
}

TFindReplaceDialog::~TFindReplaceDialog() = default;

QString TFindReplaceDialog::FindText() const
{
    return FindEdit->text();
}

void TFindReplaceDialog::SetFindText(const QString &Text)
{
    FindEdit->setText(Text);
}

QString TFindReplaceDialog::ReplaceText() const
{
    // The find dialog has no replacement field and returns a null string, so callers need not
    // check the kind first.
    return ReplaceEdit ? ReplaceEdit->text() : QString();
}

void TFindReplaceDialog::SetReplaceText(const QString &Text)
{
    if (ReplaceEdit)
        ReplaceEdit->setText(Text);
}

TSearchOptions TFindReplaceDialog::Options() const
{
    TSearchOptions o;
    o.MatchCase = MatchCaseCheck->isChecked();
    o.WholeWord = WholeWordCheck->isChecked();
    // The replace dialog has no DownRadio and therefore reports Down as true; the find dialog
    // reports the button's state.
    o.Down = !DownRadio || DownRadio->isChecked();
    return o;
}

void TFindReplaceDialog::SetOptions(const TSearchOptions &Options)
{
    MatchCaseCheck->setChecked(Options.MatchCase);
    WholeWordCheck->setChecked(Options.WholeWord);
    // Both calls are needed. Qt refuses to uncheck the checked button of an exclusive pair, so
    // with Down false the first call changes nothing if DownRadio is checked, and checking UpRadio
    // is what clears it.
    if (DownRadio) {
        DownRadio->setChecked(Options.Down);
        UpRadio->setChecked(!Options.Down);
    }
}

void TFindReplaceDialog::UpdateButtons()
{
    // The text is not trimmed, so a single space counts as something to search for.
    const bool any = !FindEdit->text().isEmpty();
    FindNextBtn->setEnabled(any);
    // ReplaceBtn and ReplaceAllBtn are created together, so testing one pointer covers both.
    if (ReplaceBtn) {
        ReplaceBtn->setEnabled(any);
        ReplaceAllBtn->setEnabled(any);
    }
}

void TFindReplaceDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, such as restoring a minimized window.
    // They are skipped so that the user's focus and selection survive.
    if (!event->spontaneous()) {
        // Emitted before the selection is made, so a text that a directly connected slot puts into
        // FindEdit is selected too.
        emit DialogShown();
        FindEdit->setFocus();
        FindEdit->selectAll();
    }
}

void TFindReplaceDialog::done(int Result)
{
    // Must be read before the base call, which hides the dialog. A dialog that was already hidden
    // then closes without a second DialogClosed.
    const bool wasVisible = isVisible();
    QDialog::done(Result);
    if (wasVisible)
        emit DialogClosed();
}

void TFindReplaceDialog::keyPressEvent(QKeyEvent *Event)
{
    // Only plain F1 is taken; F1 with a modifier goes on to the base class like any other key.
    if (Event->key() == Qt::Key_F1 && Event->modifiers() == Qt::NoModifier) {
        Event->accept();
        RunCommand([] { HelpService().ShowContext(FindReplaceHelp); });
        return;
    }
    QDialog::keyPressEvent(Event);
}

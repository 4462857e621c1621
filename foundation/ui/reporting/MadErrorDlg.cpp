/*
 * Shows an error to the user and guides them through sending, copying or printing a report of it.
 * One shared dialog is created early and builds its controls on first use through EnsureBuilt.
 * ShowReport stores the data of the error and runs the dialog modally; FormShow then resets the
 * wizard for it. Sending, copying, printing and viewing all take their text from BuildReport, and
 * the first three set m_delivered when they succeed, which FormCloseQuery checks.
 * InstallErrorDisplay sets up the dialog and the error queue, and ShowQueuedError displays one
 * record.
 */
#include "reporting/MadErrorDlg.h"

#include "settings/AppSettings.h"
#include "interaction/BusyState.h"
#include "interaction/HelpService.h"
#include "interaction/CommandGuard.h"
#include "filechoice/DRVFileDialog.h"
#include "settings/DRVIniFile.h"
#include "reporting/ErrorQueue.h"
#include "reporting/ErrorReportMailer.h"
#include "interaction/MessageDialogs.h"
#include "interaction/QtUserInterface.h"
#include "base/VexExceptions.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QClipboard>
#include <QCoreApplication>
#include <QDir>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QStyle>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// Returns a reference, so that creating, freeing and destroying the shared dialog all change the
// same pointer. It is null until CreateErrorDlg sets it.
TMadErrorDlg *&ErrorDlgInstance()
{
    static TMadErrorDlg *dialog = nullptr;
    return dialog;
}

QLabel *TextLabel(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setWordWrap(true);
    return label;
}

// Prints lines in font, one page after another; false when the printer
// cannot be started.
bool PrintLines(QPrinter &printer, const QFont &font, const QStringList &lines)
{
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    painter.setFont(font);
    // The metrics come from the painter and not from a widget, because they must be in the units
    // of the printer's resolution.
    const int lineHeight = painter.fontMetrics().lineSpacing();
    const QRect page = painter.viewport();
    // drawText takes the baseline, so the first line sits one line height down. With a page height
    // of 1000 and a line height of 300 the baselines are 300, 600 and 900; the fourth line would
    // be at 1200 and starts a new page at 300.
    int y = lineHeight;
    for (const QString &line : lines) {
        if (y > page.height()) {
            if (!printer.newPage())
                return false;
            y = lineHeight;
        }
        painter.drawText(0, y, line);
        y += lineHeight;
    }
    return painter.end();
}

} // namespace

TMadErrorDlg::TMadErrorDlg(QWidget *owner, const QString &VersionText, const QString &ProgramName)
    : TBaseDialog(owner)
    , m_programName(ProgramName)
    , m_versionText(VersionText)
    , m_dataFileFilter(QStringLiteral("All Files|*.*"))
{
    setObjectName(QStringLiteral("MadErrorDlg"));
    // Only the first part of the title: ShowReport appends name and version, so "Demo" and "1.2"
    // give "Error - Demo 1.2".
    setWindowTitle(QStringLiteral("Error - "));
    m_programFolder = QCoreApplication::applicationDirPath();
}

// The program makes its error dialog at start; its controls, icon and the
// mail library's set-up wait for the first show or the first call that needs
// them, so that the start does not pay for a dialog that is rarely seen.
void TMadErrorDlg::EnsureBuilt() const
{
    // The dialog object is never const itself: only the accessors are.
    const_cast<TMadErrorDlg *>(this)->initialize();
}

void TMadErrorDlg::BuildControls()
{
    // Settled before the pages are made: MakeReportMethodPage numbers its choices by this flag,
    // and m_nav gets the same flag because NextClick passes it such a number.
    m_emailPossible = MailTransferAvailable();
    m_nav.SetEmailPossible(m_emailPossible);

    auto *layout = new QVBoxLayout(this);
    m_panel1 = new QWidget(this);
    m_panel1->setObjectName(QStringLiteral("Panel1"));
    auto *panelLayout = new QHBoxLayout(m_panel1);
    m_programIcon = new QLabel(m_panel1);
    m_programIcon->setObjectName(QStringLiteral("ProgramIcon"));
    m_programIcon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxCritical).pixmap(32, 32));
    m_programIcon->setAlignment(Qt::AlignTop);
    m_errorLabel = TextLabel(QString(), m_panel1);
    m_errorLabel->setObjectName(QStringLiteral("ErrorLabel"));
    m_errorLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_errorLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    panelLayout->addWidget(m_programIcon);
    panelLayout->addSpacing(10);
    panelLayout->addWidget(m_errorLabel, 1);
    layout->addWidget(m_panel1);

    auto *buttons = new QHBoxLayout;
    m_detailBut = new QPushButton(QStringLiteral("&Report >>"), this);
    m_detailBut->setObjectName(QStringLiteral("DetailBut"));
    m_okButton = new QPushButton(QStringLiteral("Close"), this);
    m_okButton->setObjectName(QStringLiteral("OKButton"));
    m_okButton->setDefault(true);
    buttons->addWidget(m_detailBut);
    buttons->addStretch(1);
    buttons->addWidget(m_okButton);
    layout->addLayout(buttons);

    m_wizPanel = new QWidget(this);
    m_wizPanel->setObjectName(QStringLiteral("WizPanel"));
    auto *wizLayout = new QVBoxLayout(m_wizPanel);
    wizLayout->setContentsMargins(0, 0, 0, 0);
    m_wizard = new QStackedWidget(m_wizPanel);
    m_wizard->setObjectName(QStringLiteral("ReportWizard"));
    // ShowPage uses the value of a TReportPage as the index in the stack, so this list has to
    // follow the numeric order of the enumeration. The pages take m_wizard as parent, which
    // therefore exists first.
    for (TReportPage page : {TReportPage::StartPage, TReportPage::DescrPage, TReportPage::ReportMethodPage,
                             TReportPage::AttachPage, TReportPage::MailPage, TReportPage::PrintPage,
                             TReportPage::CopyPage}) {
        m_pages << MakePage(page);
        m_wizard->addWidget(m_pages.last());
    }
    wizLayout->addWidget(m_wizard, 1);
    auto *nav = new QHBoxLayout;
    m_backButton = new QPushButton(QStringLiteral("< &Back"), m_wizPanel);
    m_nextButton = new QPushButton(QStringLiteral("&Next >"), m_wizPanel);
    nav->addStretch(1);
    nav->addWidget(m_backButton);
    nav->addWidget(m_nextButton);
    wizLayout->addLayout(nav);
    layout->addWidget(m_wizPanel, 1);

    connect(m_okButton, &QPushButton::clicked, this, &QDialog::accept);
    ConnectCommand(m_detailBut, &QPushButton::clicked, this, [this] { DetailButClick(); });
    ConnectCommand(m_backButton, &QPushButton::clicked, this, [this] { BackClick(); });
    ConnectCommand(m_nextButton, &QPushButton::clicked, this, [this] { NextClick(); });
}

// Both show() and exec() come through here, so the controls exist before the base class shows the
// dialog. Hiding a dialog that was never used does not build them.
void TMadErrorDlg::setVisible(bool visible)
{
    if (visible)
        EnsureBuilt();
    TBaseDialog::setVisible(visible);
}

// The second dialog that ShowQueuedError makes is destroyed while the shared one lives on, so the
// pointer is cleared only by the dialog it points to.
TMadErrorDlg::~TMadErrorDlg()
{
    if (ErrorDlgInstance() == this)
        ErrorDlgInstance() = nullptr;
}

QWidget *TMadErrorDlg::MakePage(TReportPage page)
{
    switch (page) {
    case TReportPage::StartPage:
        return MakeStartPage();
    case TReportPage::DescrPage:
        return MakeDescrPage();
    case TReportPage::ReportMethodPage:
        return MakeReportMethodPage();
    case TReportPage::AttachPage:
        return MakeAttachPage();
    case TReportPage::MailPage:
        return MakeMailPage();
    case TReportPage::PrintPage:
        return MakePrintPage();
    case TReportPage::CopyPage:
        return MakeCopyPage();
    }
    // A page without a case of its own still fills its place in the stack, which keeps the indexes
    // of the pages after it right.
    return new QWidget(m_wizard);
}

QWidget *TMadErrorDlg::MakeStartPage()
{
    auto *page = new QWidget(m_wizard);
    page->setObjectName(QStringLiteral("StartPage"));
    auto *l = new QVBoxLayout(page);
    l->addWidget(TextLabel(QStringLiteral("A problem, possibly due to a programming error, has occurred."), page));
    l->addWidget(TextLabel(QStringLiteral("This wizard will help you to report this error to the program authors. "
                                          "We will then investigate it and fix any problem found."),
                           page));
    l->addWidget(TextLabel(QStringLiteral("Press \"Next\" to continue."), page));
    l->addStretch(1);
    return page;
}

QWidget *TMadErrorDlg::MakeDescrPage()
{
    auto *page = new QWidget(m_wizard);
    page->setObjectName(QStringLiteral("DescrPage"));
    auto *l = new QVBoxLayout(page);
    l->addWidget(TextLabel(QStringLiteral("Please describe what you were doing when the error occurred, "
                                          "so that we can reproduce it."),
                           page));
    m_memo = new QPlainTextEdit(page);
    m_memo->setObjectName(QStringLiteral("Memo1"));
    m_memo->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    // Replaces the standard menu of the edit with the one built below, which adds Print.
    m_memo->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_memo, &QWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
        QMenu menu(m_memo);
        menu.addAction(QStringLiteral("Cu&t"), m_memo, &QPlainTextEdit::cut);
        menu.addAction(QStringLiteral("&Copy"), m_memo, &QPlainTextEdit::copy);
        menu.addAction(QStringLiteral("&Paste"), m_memo, &QPlainTextEdit::paste);
        // The cursor removes the selection without touching the clipboard. textCursor() returns a
        // copy, but it edits the same document.
        menu.addAction(QStringLiteral("&Delete"), m_memo, [this] { m_memo->textCursor().removeSelectedText(); });
        menu.addSeparator();
        QAction *print = menu.addAction(QStringLiteral("P&rint"));
        ConnectCommand(print, &QAction::triggered, this, [this] { PrintButtonClick(); });
        // exec returns once the menu is closed, so the menu can live on the stack.
        menu.exec(m_memo->mapToGlobal(pos));
    });
    l->addWidget(m_memo, 1);
    return page;
}

QWidget *TMadErrorDlg::MakeReportMethodPage()
{
    auto *page = new QWidget(m_wizard);
    page->setObjectName(QStringLiteral("ReportMethodPage"));
    auto *l = new QVBoxLayout(page);
    auto *group = new QGroupBox(QStringLiteral("Method of reporting error"), page);
    group->setObjectName(QStringLiteral("ReportMethod"));
    auto *gl = new QVBoxLayout(group);
    m_methodGroup = new QButtonGroup(this);
    const QStringList captions = {QStringLiteral("&Send over the Internet"),
                                  QStringLiteral("&Paste into an e-mail message"),
                                  QStringLiteral("Send &hard copy by mail or fax")};
    for (qsizetype i = 0; i < captions.size(); ++i) {
        // Without e-mail the Internet choice is not offered.
        if (i == 0 && !m_emailPossible)
            continue;
        auto *radio = new QRadioButton(captions[i], group);
        // The id is the position among the choices offered, not among the captions. With e-mail
        // the three get 0, 1 and 2; without it pasting gets 0 and hard copy 1.
        m_methodGroup->addButton(radio, int(m_methods.size()));
        m_methods << radio;
        gl->addWidget(radio);
    }
    // The list is not empty here: only the Internet choice can be left out.
    m_methods.first()->setChecked(true);
    l->addWidget(group);
    m_inclSS = new QCheckBox(QStringLiteral("&Include screenshot"), page);
    m_inclSS->setObjectName(QStringLiteral("InclSS"));
    // FormShow does not set this again, nor the method chosen above, so the user's choices hold
    // for the next error shown in the same dialog.
    m_inclSS->setChecked(true);
    l->addWidget(m_inclSS);
    auto *view = new QPushButton(QStringLiteral("View bug report"), page);
    view->setObjectName(QStringLiteral("ViewReportButton"));
    ConnectCommand(view, &QPushButton::clicked, this, [this] { ViewReportButtonClick(); });
    l->addWidget(view, 0, Qt::AlignLeft);
    l->addStretch(1);
    return page;
}

QWidget *TMadErrorDlg::MakeAttachPage()
{
    auto *page = new QWidget(m_wizard);
    page->setObjectName(QStringLiteral("AttachPage"));
    auto *l = new QVBoxLayout(page);
    l->addWidget(TextLabel(QStringLiteral("If the error happened while working with a data file, please attach "
                                          "the file so that we can reproduce the error."),
                           page));
    auto *row = new QHBoxLayout;
    auto *attach = new QPushButton(QStringLiteral("&Attach files"), page);
    attach->setObjectName(QStringLiteral("AttachButton"));
    auto *remove = new QPushButton(QStringLiteral("&Remove selected"), page);
    remove->setObjectName(QStringLiteral("RemoveButton"));
    row->addWidget(attach);
    row->addWidget(remove);
    row->addStretch(1);
    l->addLayout(row);
    auto *box = new QGroupBox(QStringLiteral("Attached files"), page);
    auto *bl = new QVBoxLayout(box);
    m_attachedFiles = new QListWidget(box);
    m_attachedFiles->setObjectName(QStringLiteral("AttachedFiles"));
    m_attachedFiles->setSelectionMode(QAbstractItemView::ExtendedSelection);
    bl->addWidget(m_attachedFiles);
    l->addWidget(box, 1);
    ConnectCommand(attach, &QPushButton::clicked, this, [this] { AttachButtonClick(); });
    ConnectCommand(remove, &QPushButton::clicked, this, [this] { RemoveButtonClick(); });
    return page;
}

QWidget *TMadErrorDlg::MakeMailPage()
{
    auto *page = new QWidget(m_wizard);
    page->setObjectName(QStringLiteral("MailPage"));
    auto *l = new QVBoxLayout(page);
    l->addWidget(TextLabel(QStringLiteral("Please enter your e-mail address below, so we can reply to your report."),
                           page));
    m_userEmail = new QLineEdit(page);
    m_userEmail->setObjectName(QStringLiteral("UserEmail"));
    // The limit also cuts a longer stored address when FormShow fills the edit.
    m_userEmail->setMaxLength(254);
    l->addWidget(m_userEmail);
    m_emailButton = new QPushButton(QStringLiteral("&Send"), page);
    m_emailButton->setObjectName(QStringLiteral("EmailButton"));
    ConnectCommand(m_emailButton, &QPushButton::clicked, this, [this] { EmailButtonClick(); });
    l->addWidget(m_emailButton, 0, Qt::AlignLeft);
    m_bytesSent = new QLabel(page);
    m_bytesSent->setObjectName(QStringLiteral("BytesSent"));
    l->addWidget(m_bytesSent);
    l->addStretch(1);
    return page;
}

QWidget *TMadErrorDlg::MakePrintPage()
{
    auto *page = new QWidget(m_wizard);
    page->setObjectName(QStringLiteral("PrintPage"));
    auto *l = new QVBoxLayout(page);
    l->addWidget(TextLabel(QStringLiteral("Press Print to print the report on your default printer, then send it "
                                          "to the program authors by mail or fax."),
                           page));
    auto *print = new QPushButton(QStringLiteral("&Print"), page);
    print->setObjectName(QStringLiteral("PrintButton"));
    ConnectCommand(print, &QPushButton::clicked, this, [this] { PrintButtonClick(); });
    l->addWidget(print, 0, Qt::AlignLeft);
    l->addStretch(1);
    return page;
}

QWidget *TMadErrorDlg::MakeCopyPage()
{
    auto *page = new QWidget(m_wizard);
    page->setObjectName(QStringLiteral("CopyPage"));
    auto *l = new QVBoxLayout(page);
    l->addWidget(TextLabel(QStringLiteral("Press Copy to copy the report to the clipboard, then paste it into an "
                                          "e-mail message to this address:"),
                           page));
    const QString address = QString::fromLatin1(DefaultReportAddress);
    // arg replaces both places of %1, so the link and the visible text are the same address.
    auto *addr = new QLabel(QStringLiteral("<a href=\"mailto:%1\">%1</a>").arg(address.toHtmlEscaped()), page);
    addr->setObjectName(QStringLiteral("EAddrLabel"));
    addr->setTextFormat(Qt::RichText);
    addr->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    // The label does not open links itself; a click emits linkActivated and the address goes to
    // the help service.
    connect(addr, &QLabel::linkActivated, this, [](const QString &link) { HelpService().ShowWebPage(QUrl(link)); });
    l->addWidget(addr);
    auto *copy = new QPushButton(QStringLiteral("&Copy"), page);
    copy->setObjectName(QStringLiteral("CopyButton"));
    ConnectCommand(copy, &QPushButton::clicked, this, [this] { CopyBtnClick(); });
    l->addWidget(copy, 0, Qt::AlignLeft);
    l->addStretch(1);
    return page;
}

void TMadErrorDlg::FormCreate()
{
    BuildControls();
    TBaseDialog::FormCreate();
    // Kept apart so that ShowReport can compose the title afresh; appending to the current title
    // would make it longer with each error.
    m_baseCaption = windowTitle();
    // Folded: everything down to the top of the wizard.
    m_wizPanel->setVisible(false);
    // A layout leaves hidden widgets out of its size hint, so this is the height without the
    // wizard. If it is 120, the wizard wants 300 and the spacing is 6, the full height is 426.
    const int collapsed = sizeHint().height();
    const int full = collapsed + m_wizPanel->sizeHint().height() + layout()->spacing();
    m_placement = TUnfoldPlacement(collapsed, full);
    // No report is pending before the first showing; FormShow clears the flag for each error.
    m_delivered = true;
}

void TMadErrorDlg::ApplyThemeToPages()
{
    // Read on each showing, so a changed theme colour is taken up the next time the dialog
    // appears.
    const QColor theme = ThemeColor();
    for (QWidget *w : QList<QWidget *>{this, m_wizard} + m_pages)
        TBaseDialog::ApplyThemeColor(w, theme);
}

void TMadErrorDlg::FormShow()
{
    TBaseDialog::FormShow();
    QApplication::beep();
    m_placement.Collapse();
    // Hidden before adjustSize, which would otherwise leave room for the wizard.
    m_wizPanel->setVisible(false);
    adjustSize();
    m_detailBut->setText(QStringLiteral("&Report >>"));
    // The dialog is reused for later errors, so the state of the builder, the delivery flag and
    // the path through the pages start anew with each one.
    m_builder.Reset();
    m_delivered = false;
    m_nav.Restart();
    ShowPage(TReportPage::StartPage);
    // Without a settings store the address typed earlier in this dialog stays.
    if (m_settingsStore)
        m_userEmail->setText(
            m_settingsStore->ReadString(SettingsNames::RootSection, QLatin1String(BugReportEmailKey), QString()));
    ApplyThemeToPages();
    m_bytesSent->clear();
    // Files added before the dialog is shown are dropped here, so AddAttachedFiles has an effect
    // for the current error only while the dialog is open.
    m_attachedFiles->clear();
}

int TMadErrorDlg::ShowReport(const QString &Msg, const QString &ReportText, const QStringList &Details,
                             int HelpContext, bool ShowReportButton, const QString &ScreenshotFile)
{
    // The labels, the memo and m_baseCaption used below are set up by this call.
    EnsureBuilt();
    Q_UNUSED(HelpContext);
    m_msg = Msg;
    m_reportText = ReportText;
    m_details = Details;
    m_screenshotFile = ScreenshotFile;
    // With the button hidden the user cannot unfold the wizard, and FormCloseQuery then closes
    // without asking about the report.
    m_detailBut->setVisible(ShowReportButton);
    m_errorLabel->setText(Msg);
    setWindowTitle(m_baseCaption + m_programName + u' ' + m_versionText);
    m_memo->clear();
    // The fields are filled before this because exec shows the dialog and returns only when it is
    // closed.
    return exec();
}

void TMadErrorDlg::DetailButClick()
{
    EnsureBuilt();
    // Toggle switches the state as well as giving the new height and top, so Unfolded() below
    // already answers for the new state. The current top goes in because the dialog may have been
    // moved since the last toggle.
    const TUnfoldPlacement::Geometry g = m_placement.Toggle(y());
    m_wizPanel->setVisible(m_placement.Unfolded());
    m_detailBut->setText(m_placement.Unfolded() ? QStringLiteral("<< No &report") : QStringLiteral("&Report >>"));
    resize(width(), g.Height);
    move(x(), g.Top);
}

// m_nav must have moved to this page before the call: the button states are asked from it and not
// worked out from the argument.
void TMadErrorDlg::ShowPage(TReportPage page)
{
    m_wizard->setCurrentIndex(int(page));
    m_backButton->setEnabled(m_nav.CanGoBack());
    m_nextButton->setEnabled(m_nav.CanGoNext());
}

int TMadErrorDlg::ChosenMethod() const
{
    const int id = m_methodGroup->checkedId();
    // checkedId is -1 when no choice is checked; that counts as the first choice offered.
    return id < 0 ? 0 : id;
}

QList<QRadioButton *> TMadErrorDlg::ReportMethods() const
{
    // The list is empty until the controls are built.
    EnsureBuilt();
    return m_methods;
}

// The index counts the choices offered, so 0 means pasting when e-mail is not possible. An index
// out of range leaves the choice as it is.
void TMadErrorDlg::SetReportMethod(int index)
{
    EnsureBuilt();
    if (index >= 0 && index < m_methods.size())
        m_methods[index]->setChecked(true);
}

void TMadErrorDlg::NextClick()
{
    EnsureBuilt();
    ShowPage(m_nav.Next(ChosenMethod()));
}

void TMadErrorDlg::BackClick()
{
    EnsureBuilt();
    ShowPage(m_nav.Back());
}

TErrorReportContext TMadErrorDlg::Context() const
{
    TErrorReportContext context;
    context.Msg = m_msg;
    context.ProgramName = m_programName;
    context.VersionText = m_versionText;
    context.Details = m_details;
    // The callback is optional; without it the list of open windows stays empty.
    if (OpenWindowCaptions)
        context.OpenWindows = OpenWindowCaptions();
    context.ReportText = m_reportText;
    context.Settings = m_settingsStore;
    return context;
}

// The memo is both source and target: the user's description is read from it and the finished
// report replaces it. A second call therefore hands the earlier report to the builder as memo
// lines. The builder keeps its state between such calls, as only FormShow resets it.
QStringList TMadErrorDlg::BuildReport()
{
    EnsureBuilt();
    // An empty memo gives a list of one empty line, not an empty list.
    const QStringList memoLines = m_memo->toPlainText().split(u'\n');
    const QStringList report = m_builder.BuildReport(memoLines, Context());
    m_memo->setPlainText(report.join(u'\n'));
    // setPlainText replaces the whole text; the cursor is put at the start so that the report is
    // seen from its top.
    m_memo->moveCursor(QTextCursor::Start);
    return report;
}

void TMadErrorDlg::EmailButtonClick()
{
    EnsureBuilt();
    if (!m_emailPossible)
        return;
    // Checked before BuildReport, so a refused address leaves the user's description in the memo
    // as typed.
    if (!IsValidEmailAddress(m_userEmail->text())) {
        TaskMessageDlg(QString::fromLatin1(InvalidEmailText), TMsgDlgType::mtError, mbOK);
        m_userEmail->setFocus();
        return;
    }
    m_bytesSent->setText(QString::fromLatin1(SendingBytesText).arg(0));
    // Lets the label appear with its zero count before the report is built and the transfer
    // starts.
    UserInterface().processEvents();
    TReportSendRequest request;
    request.UserEmail = m_userEmail->text();
    request.ProgramName = m_programName;
    request.ReportLines = BuildReport();
    request.ScreenshotFile = m_screenshotFile;
    request.IncludeScreenshot = m_inclSS->isChecked();
    for (int i = 0; i < m_attachedFiles->count(); ++i)
        request.AttachedFiles << m_attachedFiles->item(i)->text();

    // A lookup supplied in m_lookup takes precedence. Otherwise the DNS lookup is made at the
    // first send and kept for later ones.
    if (!m_lookup && !m_dnsLookup)
        m_dnsLookup = MakeDnsMailExchangerLookup();
    TErrorReportMailer mailer(m_lookup ? *m_lookup : *m_dnsLookup, m_programFolder);
    mailer.SetPort(m_smtpPort);
    // Runs during Send; the label would not be repainted until the end if no events were processed
    // here.
    mailer.SetProgress([this](qint64 bytes) {
        m_bytesSent->setText(QString::fromLatin1(SendingBytesText).arg(bytes));
        UserInterface().processEvents();
    });
    // Declared outside the block, because its message is shown after the wait scope has ended and
    // the button is enabled again.
    TReportSendOutcome outcome;
    {
        // Events are processed while the mail goes out; a second press must
        // not start a second transfer inside the first.
        TWaitScope busy;
        m_emailButton->setEnabled(false);
        // A destructor does the enabling, so the button comes back even when Send leaves by an
        // exception.
        struct TReenable
        {
            QPushButton *button;
            ~TReenable() { button->setEnabled(true); }
        } reenable{m_emailButton};
        outcome = mailer.Send(request);
    }
    // The added text tells that the transfer has ended, not that it worked: two kinds of failure
    // get it too. Only outcome.Sent below counts as delivery.
    if (outcome.Mail.Failure == TMailFailure::None || outcome.Mail.Failure == TMailFailure::Sending
        || outcome.Mail.Failure == TMailFailure::RecipientRefused)
        m_bytesSent->setText(m_bytesSent->text() + QString::fromLatin1(SendingDoneText));
    if (outcome.Sent) {
        m_delivered = true;
        ShowInfoMessage(outcome.Message);
    } else {
        // m_delivered is left alone on failure, so a report copied or printed earlier still counts
        // as delivered.
        TaskMessageDlg(outcome.Message, TMsgDlgType::mtError, mbOK);
        if (outcome.AddressRejected)
            m_userEmail->setFocus();
    }
}

void TMadErrorDlg::CopyBtnClick()
{
    const QStringList report = BuildReport();
    QGuiApplication::clipboard()->setText(report.join(u'\n'));
    // Putting the report on the clipboard counts as delivery, as the dialog cannot tell whether it
    // is pasted anywhere.
    m_delivered = true;
}

void TMadErrorDlg::PrintButtonClick()
{
    const QStringList report = BuildReport();
    QPrinter printer;
    // With an output file set the pages go into a PDF; otherwise QPrinter uses the system's
    // default printer.
    if (!m_printOutputFile.isEmpty()) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(m_printOutputFile);
    }
    if (!PrintLines(printer, m_memo->font(), PrintedReportLines(report))) {
        TaskMessageDlg(QStringLiteral("Error Printing text."), TMsgDlgType::mtError, mbOK);
        // Leaves before the flag is set, so a failed print does not count as delivery.
        return;
    }
    m_delivered = true;
}

void TMadErrorDlg::ViewReportButtonClick()
{
    // Viewing also replaces the memo text with the report, but does not count as delivery.
    const QStringList report = BuildReport();
    TViewErrRpt view(report, m_settingsStore != nullptr, this);
    view.exec();
}

void TMadErrorDlg::AddAttachedFiles(const QStringList &files)
{
    EnsureBuilt();
    // The same file may be added more than once; no check for duplicates is made.
    for (const QString &file : files)
        m_attachedFiles->addItem(QDir::toNativeSeparators(file));
}

void TMadErrorDlg::AttachButtonClick()
{
    EnsureBuilt();
    TOpenDRVFileDialog dialog(this);
    if (m_settingsStore)
        dialog.SetRegistryKey(m_settingsStore->GetFileName(), m_settingsStore->Mode());
    // The dialog starts in the folder of the current data file with that file already named, so
    // the user can attach it at once.
    if (!m_dataFileName.isEmpty()) {
        dialog.SetInitialDir(QFileInfo(m_dataFileName).absolutePath());
        dialog.SetFileName(m_dataFileName);
    }
    dialog.SetFilter(m_dataFileFilter);
    dialog.SetTitle(QStringLiteral("Attach Files"));
    dialog.SetMultiselect(true);
    dialog.SetTextFileMode(true);
    dialog.SetHideReadOnly(true);
    // Cancelling leaves the list of attached files unchanged.
    if (dialog.Execute())
        AddAttachedFiles(dialog.Files());
}

void TMadErrorDlg::RemoveButtonClick()
{
    EnsureBuilt();
    // The names are collected before anything is deleted, since the selected items themselves are
    // among those that go.
    QStringList names;
    for (const QListWidgetItem *item : m_attachedFiles->selectedItems())
        names << item->text();
    // Each selected file goes with every entry of the same name.
    for (int i = m_attachedFiles->count() - 1; i >= 0; --i) {
        // Going from the end keeps the indexes still to be visited valid. With the entries a, b, a
        // and one a selected, only b remains. takeItem gives up ownership, hence the delete.
        if (names.contains(m_attachedFiles->item(i)->text()))
            delete m_attachedFiles->takeItem(i);
    }
}

bool TMadErrorDlg::FormCloseQuery()
{
    EnsureBuilt();
    if (!TBaseDialog::FormCloseQuery())
        return false;
    // Asked only when the wizard is open and nothing was sent, copied or printed; a user who
    // leaves the report folded is not held up. Any answer but Yes keeps the dialog open.
    if (m_placement.Unfolded() && !m_delivered)
        return TaskMessageDlg(QString::fromLatin1(NotDeliveredQuestion), TMsgDlgType::mtWarning, mbYesNo) == mrYes;
    return true;
}

void TMadErrorDlg::FormClose()
{
    EnsureBuilt();
    TBaseDialog::FormClose();
    // The address is stored as it stands, valid or not and whatever the result of the dialog, and
    // FormShow offers it the next time.
    if (m_settingsStore)
        m_settingsStore->WriteString(SettingsNames::RootSection, QLatin1String(BugReportEmailKey),
                                     m_userEmail->text());
}

TViewErrRpt::TViewErrRpt(const QStringList &lines, bool useThemeColor, QWidget *parent)
    : QDialog(parent)
    , m_memo(new QPlainTextEdit(this))
{
    setObjectName(QStringLiteral("ViewErrRpt"));
    setWindowTitle(QStringLiteral("View Error Report"));
    m_memo->setObjectName(QStringLiteral("ErrMemo"));
    m_memo->setReadOnly(true);
    // Each line of the report stays on one line of the view, with a scroll bar for long ones.
    m_memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_memo->setPlainText(lines.join(u'\n'));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_memo, 1);
    auto *bottom = new QHBoxLayout;
    auto *close = new QPushButton(QStringLiteral("Close"), this);
    bottom->addStretch(1);
    bottom->addWidget(close);
    layout->addLayout(bottom);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    if (useThemeColor)
        TBaseDialog::ApplyThemeColor(this, TBaseDialog::ThemeColor());
    resize(600, 450);
}

TMadErrorDlg *ErrorDlg()
{
    return ErrorDlgInstance();
}

// A second call returns the existing dialog and ignores the name and version passed to it.
TMadErrorDlg *CreateErrorDlg(const QString &VersionText, const QString &ProgramName)
{
    if (!ErrorDlgInstance())
        ErrorDlgInstance() = new TMadErrorDlg(nullptr, VersionText, ProgramName);
    return ErrorDlgInstance();
}

// May be called with no dialog or more than once, since deleting null does nothing and the pointer
// is null afterwards.
void FreeErrorDlg()
{
    delete ErrorDlgInstance();
    ErrorDlgInstance() = nullptr;
}

void ShowQueuedError(const TBugRec &record, const QStringList &Details)
{
    TMadErrorDlg *dialog = ErrorDlg();
    // Before the dialog is created, or after it is freed, the user still gets the bare message.
    if (!dialog) {
        ShowMessage(record.Msg);
        return;
    }
    if (dialog->isVisible()) {
        // An error while an error is shown: the visible dialog stays as it is.
        TMadErrorDlg second(nullptr, dialog->VersionText(), dialog->ProgramName());
        // The second dialog is a separate object and does not share the store set on the first, so
        // it is given the program's settings here.
        second.SetSettingsStore(AppSettings());
        second.ShowReport(record.Msg, record.ReportText, Details, 0, true, record.ScreenshotFile);
        return;
    }
    dialog->ShowReport(record.Msg, record.ReportText, Details, 0, true, record.ScreenshotFile);
}

void InstallErrorDisplay(const QString &ProgramName, const QString &VersionText)
{
    // The dialog comes before the error reporting, so that ShowQueuedError finds it from the first
    // reported error on.
    CreateErrorDlg(VersionText, ProgramName);
    InstallErrorReporting(ProgramName, VersionText);
    // Only the program's own window is pictured: a grab of the whole screen
    // would show whatever else the user has open (and is blank offscreen).
    ErrorQueue().SetScreenshotSource([] {
        QWidget *main = VexMainWindow();
        // Without a visible main window the source yields a null image.
        return main && main->isVisible() ? main->grab().toImage() : QImage();
    });
}

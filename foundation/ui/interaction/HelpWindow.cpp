/*
 * Shows help pages in a single browser window shared by the application and offers it to
 * HelpService as its viewer. Once installed, ShowInHelpWindow makes the window on first use,
 * attaches it to the open modal dialog, if any, and loads the requested page. Requested pages and
 * clicked links both pass through ResolveHelpLink, relative to the page on show, before the
 * browser gets them. The owner changes as dialogs open and hide, so the window is reparented
 * during its life.
 */
#include "interaction/HelpWindow.h"

#include "interaction/CommandGuard.h"
#include "interaction/HelpLinks.h"
#include "interaction/HelpService.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QStatusBar>
#include <QTextBrowser>
#include <QToolBar>

namespace {

// The QPointer turns null when the window is deleted, also when a parent deletes it, so the next
// request makes a new window instead of using a dangling pointer.
QPointer<THelpWindow> &TheHelpWindow()
{
    static QPointer<THelpWindow> window;
    return window;
}

bool ShowInHelpWindow(const QUrl &url)
{
    // A window outside an open modal dialog takes no input: it is made the
    // dialog's own window while one is open.
    QWidget *owner = QApplication::activeModalWidget();
    QPointer<THelpWindow> &window = TheHelpWindow();
    if (!window)
        window = new THelpWindow;
    // Done on each request: with no modal dialog open, owner is null and the window becomes
    // parentless again.
    window->SetOwner(owner);
    if (!window->ShowPage(url))
        return false;
    window->show();
    window->raise();
    window->activateWindow();
    return true;
}

} // namespace

THelpWindow::THelpWindow(QWidget *parent)
    : QMainWindow(parent, Qt::Window)
    , m_browser(new QTextBrowser(this))
    , m_findEdit(new QLineEdit(this))
    , m_status(new QLabel(this))
{
    setObjectName(QStringLiteral("HelpWindow"));
    // An open help window must not keep the application running after its last other window
    // closes.
    setAttribute(Qt::WA_QuitOnClose, false);
    m_browser->setObjectName(QStringLiteral("HelpBrowser"));
    // The browser only reports clicks through anchorClicked; FollowLink decides where they lead.
    m_browser->setOpenLinks(false);
    m_browser->setOpenExternalLinks(false);
    setCentralWidget(m_browser);

    QToolBar *bar = addToolBar(tr("Help"));
    bar->setObjectName(QStringLiteral("HelpToolBar"));
    bar->setMovable(false);
    m_back = bar->addAction(tr("&Back"));
    m_back->setShortcut(QKeySequence::Back);
    m_back->setEnabled(false);
    m_forward = bar->addAction(tr("&Forward"));
    m_forward->setShortcut(QKeySequence::Forward);
    m_forward->setEnabled(false);
    m_contents = bar->addAction(tr("&Contents"));
    bar->addSeparator();
    auto *findLabel = new QLabel(tr("&Find:"), bar);
    findLabel->setBuddy(m_findEdit);
    bar->addWidget(findLabel);
    m_findEdit->setObjectName(QStringLiteral("FindEdit"));
    m_findEdit->setClearButtonEnabled(true);
    bar->addWidget(m_findEdit);
    // This action has no button; adding it to the window is what makes its shortcut work.
    auto *findAction = new QAction(this);
    findAction->setShortcut(QKeySequence::Find);
    addAction(findAction);
    // Escape closes the window, as it closes the dialogs it opens beside.
    auto *closeAction = new QAction(this);
    closeAction->setShortcut(Qt::Key_Escape);
    addAction(closeAction);
    statusBar()->addWidget(m_status, 1);

    ConnectCommand(m_back, &QAction::triggered, this, [this] { m_browser->backward(); });
    ConnectCommand(m_forward, &QAction::triggered, this, [this] { m_browser->forward(); });
    ConnectCommand(m_contents, &QAction::triggered, this, [this] { ShowContents(); });
    ConnectCommand(findAction, &QAction::triggered, this, [this] {
        m_findEdit->setFocus();
        m_findEdit->selectAll();
    });
    connect(closeAction, &QAction::triggered, this, &QWidget::close);
    ConnectCommand(m_findEdit, &QLineEdit::returnPressed, this, [this] { FindNext(m_findEdit->text()); });
    connect(m_browser, &QTextBrowser::backwardAvailable, m_back, &QAction::setEnabled);
    connect(m_browser, &QTextBrowser::forwardAvailable, m_forward, &QAction::setEnabled);
    connect(m_browser, &QTextBrowser::anchorClicked, this,
            [this](const QUrl &link) { RunCommand([&] { FollowLink(link); }); });
    // Runs for Back and Forward too, so a message about the previous page does not linger.
    connect(m_browser, &QTextBrowser::sourceChanged, this, [this] {
        m_status->clear();
        UpdateTitle();
    });
    // Qt sends an empty link when the mouse leaves an anchor, which clears the text.
    connect(m_browser, QOverload<const QUrl &>::of(&QTextBrowser::highlighted), this,
            [this](const QUrl &link) { m_status->setText(link.toString()); });
    UpdateTitle();
    resize(760, 600);
}

QUrl THelpWindow::Source() const
{
    return m_browser->source();
}

QString THelpWindow::StatusText() const
{
    return m_status->text();
}

// Accepts help pages only: an outside address is refused here, while FollowLink hands it to the
// service. On false the current page stays and the status bar names the refused address.
bool THelpWindow::ShowPage(const QUrl &url)
{
    const THelpLink target = ResolveHelpLink(m_browser->source(), url);
    if (target.Kind != THelpLinkKind::Page) {
        m_status->setText(tr("The page %1 is not in the help.").arg(url.toString()));
        return false;
    }
    m_browser->setSource(target.Url);
    return true;
}

void THelpWindow::FollowLink(const QUrl &link)
{
    const THelpLink target = ResolveHelpLink(m_browser->source(), link);
    switch (target.Kind) {
    case THelpLinkKind::Page:
        m_browser->setSource(target.Url);
        break;
    case THelpLinkKind::Outside:
        HelpService().ShowWebPage(target.Url);
        break;
    case THelpLinkKind::Missing:
        m_status->setText(tr("The page %1 is not in the help.").arg(target.Url.toString()));
        break;
    }
}

// Searches on from the cursor, then once more from the top. With a single match at 40 to 43
// already selected, the first find starts at 43 and fails, and the second selects 40 to 43 again
// and returns true. Without a match the cursor is left at the top of the page.
bool THelpWindow::FindNext(const QString &text)
{
    if (text.isEmpty())
        return false;
    if (m_browser->find(text))
        return true;
    QTextCursor top = m_browser->textCursor();
    top.movePosition(QTextCursor::Start);
    m_browser->setTextCursor(top);
    if (m_browser->find(text))
        return true;
    m_status->setText(tr("\"%1\" is not on this page.").arg(text));
    return false;
}

void THelpWindow::SetOwner(QWidget *owner)
{
    if (parentWidget() == owner)
        return;
    if (parentWidget())
        parentWidget()->removeEventFilter(this);
    // Read before setParent, which hides the widget; without the later show() an open window would
    // vanish on a change of owner.
    const bool shown = isVisible();
    // The Window flag keeps it a separate window; without it, it would be embedded in the owner as
    // a child widget.
    setParent(owner, Qt::Window);
    if (owner)
        owner->installEventFilter(this);
    if (shown)
        show();
}

// Receives the owner's events through the filter set in SetOwner. Hide comes while the owner still
// exists, so the window can detach before the owner's destructor deletes its children. The event
// is still passed on.
bool THelpWindow::eventFilter(QObject *watched, QEvent *event)
{
    // The dialog closes, and is often destroyed next: the page stays open.
    if (watched == parentWidget() && event->type() == QEvent::Hide)
        SetOwner(nullptr);
    return QMainWindow::eventFilter(watched, event);
}

void THelpWindow::ShowContents()
{
    ShowPage(HelpService().ContentsUrl());
}

void THelpWindow::UpdateTitle()
{
    // The pages' titles name the help already ("Histograms - Vexlor Help").
    const QString page = m_browser->documentTitle();
    setWindowTitle(page.isEmpty() ? tr("Vexlor Help") : page);
}

void InstallHelpWindow()
{
    HelpService().SetViewer(ShowInHelpWindow);
}

void RemoveHelpWindow()
{
    // The viewer goes first, so that a later help request cannot make the window anew. Deleting
    // does nothing if the window was never made.
    HelpService().SetViewer(nullptr);
    delete TheHelpWindow().data();
}

// Null until the first request has made the window, and again once it is deleted.
THelpWindow *HelpWindow()
{
    return TheHelpWindow().data();
}

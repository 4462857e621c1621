/*
 * Carries the program's requests for messages, choices, status and cursor out on Qt widgets. The
 * main window in g_mainWindow is the shared anchor: message boxes take title and parent from it,
 * centring measures against it, and the document windows and MDI areas are looked up below it at
 * each call. Status calls go to the panels handed over by setStatusPanels and skip a panel that is
 * not there. The choosers work on a copy and write the caller's values back only when the dialog
 * is accepted.
 */
#include "interaction/QtUserInterface.h"

#include "interaction/MessageDialogs.h"
#include "printing/PageSetupDlg.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCursor>
#include <QColorDialog>
#include <QFontDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QEvent>
#include <QFontMetricsF>
#include <QKeySequence>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPrintDialog>
#include <QPrinter>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>

#include <algorithm>
#include <cmath>

namespace {

// Becomes null by itself when the window is destroyed, so each use tests it first.
QPointer<QWidget> g_mainWindow;

inline constexpr char CloseDisabledProperty[] = "vexCloseDisabled";

// Recognises the Close entry by its shortcut, so the caption's language does not matter. The list
// is empty for a widget that is no MDI subwindow or has no system menu.
QList<QAction *> CloseActions(QWidget *form)
{
    QList<QAction *> result;
    auto *sub = qobject_cast<QMdiSubWindow *>(form);
    if (!sub || !sub->systemMenu())
        return result;
    const QList<QKeySequence> closeKeys = QKeySequence::keyBindings(QKeySequence::Close);
    for (QAction *action : sub->systemMenu()->actions())
        if (!action->shortcut().isEmpty() && closeKeys.contains(action->shortcut()))
            result.append(action);
    return result;
}

void SetCloseCommand(QWidget *form, bool enabled)
{
    if (!form)
        return;
    // The property is set on every kind of widget, while the loop below finds actions only on an
    // MDI subwindow; for other forms the property is the whole effect.
    form->setProperty(CloseDisabledProperty, !enabled);
    for (QAction *action : CloseActions(form))
        action->setEnabled(enabled);
}

QList<QMdiSubWindow *> DocumentWindows()
{
    QList<QMdiSubWindow *> result;
    if (!g_mainWindow)
        return result;
    for (QMdiArea *area : g_mainWindow->findChildren<QMdiArea *>())
        result += area->subWindowList();
    return result;
}

// The cursor and focus in effect before a modal box; restored afterwards,
// also when showing fails.
class TModalGuard
{
public:
    TModalGuard() : m_focus(QApplication::focusWidget())
    {
        // The arrow is pushed only over an override already in force, such as the wait cursor, so
        // that the user can point at the box. Qt keeps overrides on a stack: wait, then arrow, and
        // after the destructor's pop wait again.
        if (QApplication::overrideCursor()) {
            QApplication::setOverrideCursor(Qt::ArrowCursor);
            m_cursorPushed = true;
        }
    }
    ~TModalGuard()
    {
        // Popped only when the constructor pushed; an unmatched restore would take away somebody
        // else's cursor.
        if (m_cursorPushed)
            QApplication::restoreOverrideCursor();
        if (m_focus)
            m_focus->setFocus();
    }
    TModalGuard(const TModalGuard &) = delete;
    TModalGuard &operator=(const TModalGuard &) = delete;

private:
    // The widget may be destroyed while the box is open; the pointer is then null and the focus is
    // left alone.
    QPointer<QWidget> m_focus;
    bool m_cursorPushed = false;
};

QString DontShowAgainText()
{
    return QCoreApplication::translate("TVexMessageBox", "&Don't show this again");
}

// A label's line that is a web address alone is never broken: word wrap
// would break it after "https://" or a "/", where an address allows a break.
// The label is made as wide as its widest such line (the box grows with it)
// and its text selectable, so that the address can be copied.
void KeepWebAddressesWhole(QLabel *Label)
{
    if (!Label)
        return;
    // Stays 0 when no line is an address alone, and the label is then left as it was.
    qreal widest = 0;
    const QFontMetricsF metrics(Label->font());
    for (const QString &address : WebAddressLines(Label->text()))
        widest = std::max(widest, metrics.horizontalAdvance(address));
    if (widest <= 0)
        return;
    const QMargins margins = Label->contentsMargins();
    // Rounded up with one pixel to spare, since a width short by a fraction would still wrap. A
    // widest line of 212.3 without margins gives 213 + 1 = 214.
    Label->setMinimumWidth(int(std::ceil(widest)) + margins.left() + margins.right() + 2 * Label->margin() + 1);
    Label->setTextInteractionFlags(Label->textInteractionFlags() | Qt::TextSelectableByMouse);
}

} // namespace

void SetVexMainWindow(QWidget *window)
{
    g_mainWindow = window;
}

QWidget *VexMainWindow()
{
    return g_mainWindow;
}

void CenterOnMainWindow(QWidget *widget)
{
    if (!widget)
        return;
    QRect area;
    // The main window itself is excluded: centred on its own frame it would not move, so it is
    // centred on the screen instead.
    if (g_mainWindow && g_mainWindow->isVisible() && g_mainWindow != widget) {
        area = g_mainWindow->frameGeometry();
    } else {
        QScreen *screen = widget->screen() ? widget->screen() : QGuiApplication::primaryScreen();
        if (!screen)
            return;
        area = screen->availableGeometry();
    }
    const QSize size = widget->frameGeometry().size();
    // For an area at 0,0 of 1000 x 800 the centre is 499,399; a widget of 400 x 200 then gets its
    // top left at 299,299.
    QPoint topLeft = area.center() - QPoint(size.width() / 2, size.height() / 2);
    // Wholly on the screen, also over a main window that stands partly off it
    // (the top left first where the window is larger than the screen).
    QScreen *screen = QGuiApplication::screenAt(area.center());
    // No screen contains the centre when the main window's middle lies outside them all; the
    // widget's own screen is used then, or the primary one.
    if (!screen)
        screen = widget->screen() ? widget->screen() : QGuiApplication::primaryScreen();
    if (screen) {
        const QRect free = screen->availableGeometry();
        // QRect::right() is the last pixel inside, hence the + 1. On a screen from 0 to 1919, a
        // box 400 wide wanted at 1700 is moved to 1920 - 400 = 1520; one 2000 wide would come to
        // -80 and is held at 0.
        topLeft.setX(std::max(free.left(), std::min(topLeft.x(), free.right() + 1 - size.width())));
        topLeft.setY(std::max(free.top(), std::min(topLeft.y(), free.bottom() + 1 - size.height())));
    }
    widget->move(topLeft);
}

void DisableCloseCommand(QWidget *form)
{
    SetCloseCommand(form, false);
}

void EnableCloseCommand(QWidget *form)
{
    SetCloseCommand(form, true);
}

bool CloseCommandDisabled(const QWidget *form)
{
    // A widget that never had the property set yields an invalid variant, which reads as false:
    // not disabled.
    return form && form->property(CloseDisabledProperty).toBool();
}

TVexMessageBox::TVexMessageBox(const TMessageRequest &request, QWidget *parent)
    : QMessageBox(parent)
{
    switch (request.type) {
    case TMsgDlgType::mtWarning: setIcon(QMessageBox::Warning); break;
    case TMsgDlgType::mtError: setIcon(QMessageBox::Critical); break;
    case TMsgDlgType::mtInformation: setIcon(QMessageBox::Information); break;
    case TMsgDlgType::mtConfirmation: setIcon(QMessageBox::Question); break;
    case TMsgDlgType::mtCustom: setIcon(QMessageBox::NoIcon); break;
    }
    setWindowTitle(g_mainWindow ? g_mainWindow->windowTitle() : QApplication::applicationName());
    // The main text is shown as it stands, so a "<" in it is not read as markup.
    setTextFormat(Qt::PlainText);
    // Without an instruction the content moves up to the main text, so that the box has no empty
    // headline.
    if (request.instruction.isEmpty()) {
        setText(request.content);
    } else {
        setText(request.instruction);
        setInformativeText(request.content);
    }

    // Custom captions take precedence: request.buttons is not looked at when there are any. The
    // order of m_custom is the order of the captions, which modalResult() counts on.
    if (!request.customButtons.isEmpty()) {
        for (const QString &caption : request.customButtons)
            m_custom.append(addButton(caption, QMessageBox::AcceptRole));
    } else {
        static const std::pair<TMsgDlgBtn, QMessageBox::StandardButton> map[] = {
            {mbYes, QMessageBox::Yes},         {mbYesToAll, QMessageBox::YesToAll},
            {mbNo, QMessageBox::No},           {mbNoToAll, QMessageBox::NoToAll},
            {mbOK, QMessageBox::Ok},           {mbCancel, QMessageBox::Cancel},
            {mbAbort, QMessageBox::Abort},     {mbRetry, QMessageBox::Retry},
            {mbIgnore, QMessageBox::Ignore},   {mbClose, QMessageBox::Close},
            {mbHelp, QMessageBox::Help}};
        QMessageBox::StandardButtons buttons;
        for (const auto &[flag, standard] : map)
            if (request.buttons.testFlag(flag))
                buttons |= standard;
        // A request without any button would leave nothing to answer with, so it gets OK. With
        // mbAll alone the set stays empty, and the "All" button added below is the only one.
        if (!buttons && !request.buttons.testFlag(mbAll))
            buttons = QMessageBox::Ok;
        setStandardButtons(buttons);
        // Qt has no standard "All" button; it answers mrAll, not "Yes to All".
        if (request.buttons.testFlag(mbAll))
            m_all = addButton(QCoreApplication::translate("TVexMessageBox", "&All"), QMessageBox::YesRole);
    }
    if (request.offerDontShowAgain) {
        m_dontShow = new QCheckBox(DontShowAgainText(), this);
        setCheckBox(m_dontShow);
    }
}

// Buttons added by hand are looked for before the switch, because standardButton() knows them only
// as NoButton and they would end as mrCancel. The second custom button, for example, answers
// mrCustomBase + 1.
int TVexMessageBox::modalResult() const
{
    QAbstractButton *clicked = clickedButton();
    // No button is recorded before exec() has run, for example; that counts as cancelled.
    if (!clicked)
        return mrCancel;
    const int custom = int(m_custom.indexOf(clicked));
    if (custom >= 0)
        return mrCustomBase + custom;
    if (clicked == m_all)
        return mrAll;
    switch (standardButton(clicked)) {
    case QMessageBox::Ok: return mrOk;
    case QMessageBox::Cancel: return mrCancel;
    case QMessageBox::Yes: return mrYes;
    case QMessageBox::No: return mrNo;
    case QMessageBox::Abort: return mrAbort;
    case QMessageBox::Retry: return mrRetry;
    case QMessageBox::Ignore: return mrIgnore;
    case QMessageBox::Close: return mrClose;
    case QMessageBox::Help: return mrHelp;
    case QMessageBox::YesToAll: return mrYesToAll;
    case QMessageBox::NoToAll: return mrNoToAll;
    default: return mrCancel;
    }
}

void TVexMessageBox::showEvent(QShowEvent *event)
{
    // Before the box takes its size, which it does as it is shown.
    KeepWebAddressesWhole(findChild<QLabel *>(QStringLiteral("qt_msgbox_label")));
    // This label exists only when informative text was set; a null label is accepted.
    KeepWebAddressesWhole(findChild<QLabel *>(QStringLiteral("qt_msgbox_informativelabel")));
    QMessageBox::showEvent(event);
    // After the base class, because centring needs the size the box has taken.
    CenterOnMainWindow(this);
}

// Swallows tool tips and status tips while an operation runs.
class TQtUserInterface::THintBlocker : public QObject
{
public:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Returning true ends the delivery: the watched object never sees the tip event.
        if (event->type() == QEvent::ToolTip || event->type() == QEvent::StatusTip)
            return true;
        return QObject::eventFilter(watched, event);
    }
};

TQtUserInterface::TQtUserInterface() = default;

TQtUserInterface::~TQtUserInterface()
{
    // A busy cursor still pushed would otherwise outlive this object and stay on the whole
    // application.
    if (m_busyCursor)
        QApplication::restoreOverrideCursor();
    // Deleting the filter also removes it from the application; null, when hints are on, does no
    // harm.
    delete m_hintBlocker;
}

void TQtUserInterface::setStatusPanels(const TStatusPanels &panels)
{
    m_message = panels.message;
    m_modified = panels.modified;
    m_progress = panels.progress;
    m_abortPanel = panels.abortPanel;
    m_statusBar = panels.statusBar;
    // setProgress() passes percentages straight to the bar, which relies on this range.
    if (m_progress)
        m_progress->setRange(0, 100);
}

TMessageReply TQtUserInterface::showMessage(const TMessageRequest &request)
{
    // Declared before the box and so destroyed after it: cursor and focus come back once the box
    // is gone.
    TModalGuard guard;
    TVexMessageBox box(request, g_mainWindow && g_mainWindow->isVisible() ? g_mainWindow.data() : nullptr);
    box.exec();
    TMessageReply reply;
    reply.result = box.modalResult();
    reply.dontShowAgain = box.dontShowAgainBox() && box.dontShowAgainBox()->isChecked();
    return reply;
}

void TQtUserInterface::setBusyCursor(bool busy)
{
    // Repeated calls with the same value do nothing, so at most one cursor is pushed here, and a
    // single setBusyCursor(false) removes it however often true was asked for.
    if (busy == m_busyCursor)
        return;
    m_busyCursor = busy;
    if (busy)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

void TQtUserInterface::setCloseCommandsEnabled(bool enabled)
{
    for (QMdiSubWindow *window : DocumentWindows())
        SetCloseCommand(window, enabled);
}

void TQtUserInterface::processEvents()
{
    QApplication::processEvents();
}

void TQtUserInterface::setRedrawFrozen(bool frozen)
{
    if (!g_mainWindow)
        return;
    for (QMdiArea *area : g_mainWindow->findChildren<QMdiArea *>()) {
        // Only the viewport is frozen, so the frame around the MDI area keeps painting. On
        // thawing, repaint() draws at once instead of waiting for the event loop.
        area->viewport()->setUpdatesEnabled(!frozen);
        if (!frozen)
            area->viewport()->repaint();
    }
}

void TQtUserInterface::setStatusText(const QString &text)
{
    // Kept as well as shown, so that statusText() can answer while there is no message panel.
    m_statusText = text;
    if (m_message)
        m_message->setText(text);
}

QString TQtUserInterface::statusText() const
{
    return m_message ? m_message->text() : m_statusText;
}

void TQtUserInterface::setModifiedText(const QString &text)
{
    if (m_modified)
        m_modified->setText(text);
}

void TQtUserInterface::setProgress(int percent)
{
    if (m_progress)
        m_progress->setValue(percent);
}

void TQtUserInterface::setAbortEnabled(bool enabled)
{
    if (m_abortPanel)
        m_abortPanel->setEnabled(enabled);
}

void TQtUserInterface::setHintsEnabled(bool enabled)
{
    if (enabled) {
        delete m_hintBlocker;
        m_hintBlocker = nullptr;
    } else if (!m_hintBlocker) {
        // At most one blocker exists, since a second call to disable finds it in place; one call
        // to enable therefore ends any number of them. On qApp it sees the events of the widgets
        // throughout the program.
        m_hintBlocker = new THintBlocker;
        qApp->installEventFilter(m_hintBlocker);
    }
}

bool TQtUserInterface::mouseOverStatusBar() const
{
    if (!m_statusBar || !m_statusBar->isVisible())
        return false;
    // The pointer's position is in screen coordinates and must be mapped to the bar's own before
    // it is compared with rect().
    return m_statusBar->rect().contains(m_statusBar->mapFromGlobal(QCursor::pos()));
}

bool TQtUserInterface::chooseFont(QFont &font)
{
    bool ok = false;
    const QFont chosen = QFontDialog::getFont(&ok, font, QApplication::activeWindow());
    if (ok)
        font = chosen;
    return ok;
}

bool TQtUserInterface::chooseColor(int &color)
{
    // The colour is packed with red in the lowest byte, then green, then blue: 0xFF8000 is red 0,
    // green 128, blue 255. Higher bits are ignored here and are zero in the result.
    const QColor initial(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
    const QColor chosen = QColorDialog::getColor(initial, QApplication::activeWindow());
    // QColorDialog returns an invalid colour when cancelled; color then keeps its value.
    if (!chosen.isValid())
        return false;
    color = chosen.red() | (chosen.green() << 8) | (chosen.blue() << 16);
    return true;
}

bool TQtUserInterface::chooseText(const QString &Title, const QString &Prompt, QString &Text)
{
    bool ok = false;
    const QString entered =
        QInputDialog::getText(QApplication::activeWindow(), Title, Prompt, QLineEdit::Normal, Text, &ok);
    if (ok)
        Text = entered;
    return ok;
}

bool TQtUserInterface::choosePrint(TPrintRequest &request)
{
    auto *printer = dynamic_cast<QPrinter *>(request.Printer);
    // A null printer or one that is not a QPrinter cannot be shown in the dialog; the caller gets
    // false, the same answer as for a cancelled dialog.
    if (!printer)
        return false;
    QPrintDialog dialog(printer, QApplication::activeWindow());
    QAbstractPrintDialog::PrintDialogOptions options = QAbstractPrintDialog::PrintToFile;
    if (request.PageNumbersAllowed)
        options |= QAbstractPrintDialog::PrintPageRange;
    if (request.SelectionAllowed)
        options |= QAbstractPrintDialog::PrintSelection;
    if (request.CurrentPageAllowed)
        options |= QAbstractPrintDialog::PrintCurrentPage;
    dialog.setOptions(options);
    dialog.setMinMax(request.MinPage, request.MaxPage);
    printer->setFromTo(request.FromPage, request.ToPage);
    if (request.CurrentPageAllowed && request.CurrentPage)
        printer->setPrintRange(QPrinter::CurrentPage);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // The current page has no range value of its own: the switch below reports it as AllPages, so
    // this flag alone tells it from printing everything.
    request.CurrentPage = request.CurrentPageAllowed && printer->printRange() == QPrinter::CurrentPage;
    switch (printer->printRange()) {
    case QPrinter::Selection:
        request.Range = TPrintRange::Selection;
        break;
    case QPrinter::PageRange:
        request.Range = TPrintRange::PageNumbers;
        // The page numbers are taken over only for a page range; in the other cases the request
        // keeps those it came with.
        request.FromPage = printer->fromPage();
        request.ToPage = printer->toPage();
        break;
    default:
        request.Range = TPrintRange::AllPages;
        break;
    }
    return true;
}

bool TQtUserInterface::choosePageSetup(TPageSetupRequest &request)
{
    TPageSetupDlg dialog(QApplication::activeWindow());
    // The model is filled before exec(). The page size only goes in; margins and the border choice
    // are what comes back.
    dialog.Model().Margins = request.Margins;
    dialog.Model().PageWidth = request.PageWidth;
    dialog.Model().PageHeight = request.PageHeight;
    dialog.PrintBorderChoice->setChecked(request.PrintBorder);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    request.Margins = dialog.Model().Margins;
    request.PrintBorder = dialog.PrintBorderChoice->isChecked();
    return true;
}

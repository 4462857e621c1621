#include "documents/DRVForm.h"

#include "base/VexExceptions.h"
#include "documents/DocumentSettings.h"
#include "documents/WindowStateBlock.h"
#include "interaction/BaseDialog.h"
#include "interaction/BusyState.h"
#include "interaction/StatusCtrls.h"
#include "interaction/UndoStack.h"
#include "interaction/UserInterface.h"
#include "printing/PrinterService.h"
#include "settings/AppSettings.h"
#include "settings/DRVIniFile.h"
#include "settings/WindowPlacementUi.h"
#include "storage/StreamRoutines.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QPageLayout>
#include <QPrinter>
#include <QTimer>

namespace {

const QString ModifiedText = QStringLiteral("Modified");

// Show commands that mean a minimized window: SW_SHOWMINIMIZED, SW_MINIMIZE,
// SW_SHOWMINNOACTIVE.
bool IsMinimizedCommand(std::int32_t cmd)
{
    return cmd == SW_SHOWMINIMIZED || cmd == 6 || cmd == 7;
}

// Integer settings read leniently: a value that is no number gives the default.
int ReadIntSetting(const QString &Ident, int Default)
{
    TDRVIniFile *store = AppSettings();
    if (!store)
        return Default;
    try {
        return store->ReadInteger(SettingsNames::WindowsInfoSection, Ident, Default);
    } catch (const EVexError &) {
        return Default;
    }
}

// The edit commands of the frame: a document window lets these keys reach
// the frame's shortcuts instead of a child editor's own handling.
bool IsFrameEditShortcut(const QKeyEvent *event)
{
    if (event->modifiers() != Qt::ControlModifier)
        return false;
    switch (event->key()) {
    case Qt::Key_C:
    case Qt::Key_X:
    case Qt::Key_V:
    case Qt::Key_Z:
    case Qt::Key_Y:
    case Qt::Key_A:
        return true;
    default:
        return false;
    }
}

} // namespace

// The application-wide filter of one window. A separate object, since the
// sub-window is already the event filter of its own widget.
class TDRVForm::TKeyPreview : public QObject
{
public:
    explicit TKeyPreview(TDRVForm *form) : QObject(form), m_form(form) {}
    bool eventFilter(QObject *watched, QEvent *event) override { return m_form->previewKey(watched, event); }

private:
    TDRVForm *m_form;
};

TDRVForm::TDRVForm(QWidget *parent) : QMdiSubWindow(parent)
{
    setAttribute(Qt::WA_DeleteOnClose);
    m_activation = connect(this, &QMdiSubWindow::windowStateChanged, this,
            [this](Qt::WindowStates oldState, Qt::WindowStates newState) {
                if (m_initialized && (newState & Qt::WindowActive) && !(oldState & Qt::WindowActive))
                    FormActivate();
            });
    connect(&BusyNotifier(), &TBusyNotifier::busyChanged, this, &TDRVForm::onBusyChanged);
}

TDRVForm::~TDRVForm()
{
    // The filter must not call into the window while its bases are torn down.
    delete m_keyPreview;
    m_keyPreview = nullptr;
    disconnect(m_activation);
    if (!m_destroyed)
        TDRVForm::formDestroy();
}

void TDRVForm::Destroy(TDRVForm *form)
{
    if (!form)
        return;
    if (!form->m_destroyed)
        form->formDestroy();
    delete form;
}

void TDRVForm::initialize()
{
    if (m_initialized)
        return;
    // Key preview: key presses meant for a child pass this window first.
    m_keyPreview = new TKeyPreview(this);
    qApp->installEventFilter(m_keyPreview);
    SettingsKey = QString::fromLatin1(metaObject()->className()).left(MaxSettingsKeyLength);
    Decimals = std::int16_t(ReadIntSetting(key(DocumentKeys::Decimals), DefaultDecimals));
    FormCreate();
    ResetPrinterDeviceMode();
    if (AppSettings())
        TBaseDialog::ApplyThemeColor(this, TBaseDialog::ThemeColor());
    m_initialized = true;
    if (!DesktopLoading && Placement.Length != 0
        && (IsMinimizedCommand(Placement.ShowCmd) || Placement.ShowCmd == SW_SHOWMAXIMIZED))
        ApplyPlacement(Placement);
}

void TDRVForm::formDestroy()
{
    m_destroyed = true;
    if (m_undoStack)
        m_undoStack->Clear();
}

QString TDRVForm::key(const QString &Suffix) const
{
    return SettingsKey + Suffix;
}

// --- Virtual operations -----------------------------------------------------

void TDRVForm::FormCreate()
{
    FileName.clear();
    m_undoStack = std::make_unique<TUndoStack>(TUndoStack::MaxUndoItems);
}

void TDRVForm::FormResize()
{
    if (DesktopLoading || !isVisible())
        return;
    if (windowState() & (Qt::WindowMinimized | Qt::WindowMaximized))
        return;
    savePlacement();
}

void TDRVForm::FormClose(bool &Free)
{
    SaveSettings();
    Free = true;
}

void TDRVForm::FormShow()
{
    if (!DesktopLoading)
        LoadSettings();
}

void TDRVForm::FormActivate()
{
    if (Printer().HasPrinters()) {
        Printer().SetPrinterIndex(PrinterIndex);
        ResetPrinterDeviceMode();
    }
    UpdateStatus();
}

void TDRVForm::FormKeyDown(QKeyEvent *)
{
}

void TDRVForm::FormKeyPress(QKeyEvent *Event)
{
    if (Event->key() == Qt::Key_Escape && StatusCtrls && StatusCtrls->Busy()) {
        StatusCtrls->AskAbort();
        Event->accept();
    }
}

bool TDRVForm::GetModified()
{
    return false;
}

void TDRVForm::SetModified(bool)
{
}

void TDRVForm::SetDecimals(std::int16_t Value)
{
    Decimals = Value;
    if (TDRVIniFile *store = AppSettings())
        store->WriteInteger(SettingsNames::WindowsInfoSection, key(DocumentKeys::Decimals), Decimals);
}

void TDRVForm::Save()
{
}

void TDRVForm::SaveAs()
{
}

void TDRVForm::Print()
{
}

void TDRVForm::ChangeFont()
{
}

void TDRVForm::PrinterChanged()
{
    if (!Printer().HasPrinters() || Printer().PrinterIndex() == PrinterIndex)
        return;
    PrinterName = Printer().CurrentName();
    PrinterIndex = Printer().PrinterIndex();
    if (!DesktopLoading)
        SavePrinter();
}

void TDRVForm::CutToClipboard()
{
}

void TDRVForm::CopyToClipboard()
{
}

void TDRVForm::PasteFromClipboard()
{
}

void TDRVForm::ClearSelection()
{
}

void TDRVForm::SelectAll()
{
}

void TDRVForm::SavePrinter()
{
    if (TDRVIniFile *store = AppSettings())
        store->WriteString(SettingsNames::WindowsInfoSection, key(DocumentKeys::Printer),
                           StoredPrinterText(PrinterIndex, PrinterName));
}

void TDRVForm::LoadPrintSettings()
{
    TPrinterService &printer = Printer();
    if (!printer.HasPrinters())
        return;
    TDRVIniFile *store = AppSettings();
    const TStoredPrinter stored =
        ParseStoredPrinter(store ? store->ReadString(SettingsNames::WindowsInfoSection, key(DocumentKeys::Printer), QString())
                                 : QString());
    PrinterIndex = stored.Index;
    PrinterName = stored.Name;
    if (PrinterIndex < 0) {
        printer.SetPrinterIndex(-1);
        PrinterName.clear();
    } else {
        printer.SetPrinterIndex(ChooseStoredPrinter(stored, printer.Printers(), printer.DefaultIndex()));
        ResetPrinterDeviceMode();
        PrinterChanged();
    }
    if (store) {
        Margins = MarginsFromText(
            store->ReadString(SettingsNames::WindowsInfoSection, key(DocumentKeys::PageMargins), MarginsToText(TPageMargins{})));
        PrintBorder = store->ReadBool(SettingsNames::WindowsInfoSection, key(DocumentKeys::PrintBorder), false);
    }
}

void TDRVForm::WritePrinterToStream(QIODevice *Stream)
{
    if (Stream)
        WriteStreamStr(*Stream, PrinterName);
}

void TDRVForm::ReadPrinterFromStream(QIODevice *Stream)
{
    if (!Stream)
        return;
    PrinterName = ReadStreamStr(*Stream);
    TPrinterService &printer = Printer();
    if (!printer.HasPrinters())
        return;
    printer.SetPrinterIndex(-1);
    printer.SelectByName(PrinterName);
    ResetPrinterDeviceMode();
    PrinterChanged();
    if (TDRVIniFile *store = AppSettings()) {
        Margins = MarginsFromText(
            store->ReadString(SettingsNames::WindowsInfoSection, key(DocumentKeys::PageMargins), MarginsToText(TPageMargins{})));
        PrintBorder = store->ReadBool(SettingsNames::WindowsInfoSection, key(DocumentKeys::PrintBorder), false);
    }
}

void TDRVForm::SaveFont(const TDRVFont &Font)
{
    if (TDRVIniFile *store = AppSettings())
        store->WriteString(SettingsNames::WindowsInfoSection, key(DocumentKeys::Font), FontSettingText(Font));
}

void TDRVForm::LoadFont(TDRVFont &Font)
{
    if (TDRVIniFile *store = AppSettings())
        ApplyFontSetting(store->ReadString(SettingsNames::WindowsInfoSection, key(DocumentKeys::Font), QString()), Font);
}

void TDRVForm::SaveSettings()
{
    savePlacement();
    SavePrinter();
    if (TDRVIniFile *store = AppSettings())
        store->WriteInteger(SettingsNames::WindowsInfoSection, key(DocumentKeys::Decimals), Decimals);
}

void TDRVForm::LoadSettings()
{
    LoadPrintSettings();
    Decimals = std::int16_t(ReadIntSetting(key(DocumentKeys::Decimals), DefaultDecimals));
    if (DesktopLoading)
        return;
    const TWindowPlacement current = CurrentPlacement();
    TWindowPlacement stored;
    try {
        LoadWindowPlacement(AppSettings(), SettingsNames::WindowsInfoSection, stored, SettingsKey);
    } catch (const EVexError &) {
        // A damaged value counts as none.
        stored = TWindowPlacement{};
    }
    Placement = stored.Length != 0 ? stored : current;
    ApplyPlacement(Placement);
}

void TDRVForm::SaveToDesktop(QIODevice &Stream)
{
    TWindowStateBlock block;
    block.Placement = CurrentPlacement();
    block.PrinterName = PrinterName;
    block.Decimals = Decimals;
    WriteWindowStateBlock(Stream, block);
}

void TDRVForm::LoadFromDesktop(QIODevice &Stream, std::uint16_t)
{
    // Every stream version holds the whole base block.
    const TWindowPlacement current = CurrentPlacement();
    ReadWindowStatePlacement(Stream, Placement);
    if (Placement.Length == 0)
        Placement = current;
    ApplyPlacement(Placement);
    ReadPrinterFromStream(&Stream);
    Decimals = ReadWindowStateDecimals(Stream);
}

void TDRVForm::UpdateStatus()
{
    if (StatusCtrls)
        StatusCtrls->SetModifiedText(GetModified() ? ModifiedText : QString());
}

void TDRVForm::Undo()
{
    m_undoStack->Undo(1);
}

void TDRVForm::Redo()
{
    m_undoStack->Redo(1);
}

void TDRVForm::ChangeFormat()
{
}

bool TDRVForm::FormCloseQuery()
{
    return true;
}

// --- Page setup and printer -------------------------------------------------

void TDRVForm::PageSetup()
{
    TPageSetupRequest request;
    request.Margins = Margins;
    const QSizeF page = PageSizeInches();
    request.PageWidth = page.width();
    request.PageHeight = page.height();
    request.PrintBorder = PrintBorder;
    if (!UserInterface().choosePageSetup(request))
        return;
    Margins = request.Margins;
    PrintBorder = request.PrintBorder;
    if (TDRVIniFile *store = AppSettings()) {
        store->WriteString(SettingsNames::WindowsInfoSection, key(DocumentKeys::PageMargins), MarginsToText(Margins));
        store->WriteBool(SettingsNames::WindowsInfoSection, key(DocumentKeys::PrintBorder), PrintBorder);
    }
}

void TDRVForm::ResetPrinterDeviceMode()
{
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    const QString name = Printer().CurrentName();
    if (!name.isEmpty())
        printer->setPrinterName(name);
    m_printer = std::move(printer);
}

QSizeF TDRVForm::PageSizeInches() const
{
    // Without an installed printer the window's QPrinter has no device page;
    // the default paper of a default QPrinter stands in, so that margins
    // keep a sensible limit instead of 0.
    QSizeF size;
    if (m_printer && Printer().HasPrinters() && m_printer->isValid())
        size = m_printer->pageLayout().paintRect(QPageLayout::Inch).size();
    if (size.width() <= 0 || size.height() <= 0) {
        const QPrinter fallback;
        size = fallback.pageLayout().paintRect(QPageLayout::Inch).size();
    }
    return size;
}

void TDRVForm::WMMove()
{
    FormResize();
}

// --- Placement --------------------------------------------------------------

TWindowPlacement TDRVForm::CurrentPlacement() const
{
    TWindowPlacement p = GetFormPlacement(this);
    const QRect normal = m_normalRect.isValid() ? m_normalRect : geometry();
    // A window never stores a size below its minimum (an arrangement or a
    // window system may have made it smaller for a while).
    const QSize size = normal.size().expandedTo(minimumSize());
    p.Left = normal.left();
    p.Top = normal.top();
    p.Right = normal.left() + size.width();
    p.Bottom = normal.top() + size.height();
    return p;
}

void TDRVForm::ApplyPlacement(const TWindowPlacement &Value)
{
    if (Value.Length == 0)
        return;
    TWindowPlacement p = Value;
    if (IsMinimizedCommand(p.ShowCmd))
        p.ShowCmd = SW_SHOWMINIMIZED;
    else if (p.ShowCmd != SW_SHOWMAXIMIZED)
        p.ShowCmd = GetFormPlacement(this).ShowCmd; // other commands leave the state
    // The normal rectangle is set in normal state, where it is tracked.
    const Qt::WindowStates state = windowState();
    if (state & (Qt::WindowMinimized | Qt::WindowMaximized))
        setWindowState(state & ~(Qt::WindowMinimized | Qt::WindowMaximized));
    SetFormPlacement(this, p);
    trackNormalRect();
    const qint64 width = qint64(p.Right) - p.Left;
    const qint64 height = qint64(p.Bottom) - p.Top;
    if (width > 0 && height > 0 && width <= QWIDGETSIZE_MAX && height <= QWIDGETSIZE_MAX)
        m_normalRect = QRect(QPoint(p.Left, p.Top), QSize(int(width), int(height)).expandedTo(minimumSize()));
}

void TDRVForm::trackNormalRect()
{
    if (!(windowState() & (Qt::WindowMinimized | Qt::WindowMaximized)))
        m_normalRect = geometry();
}

void TDRVForm::savePlacement()
{
    SaveWindowPlacement(CurrentPlacement(), AppSettings(), SettingsNames::WindowsInfoSection, SettingsKey);
}

// --- Events -----------------------------------------------------------------

bool TDRVForm::previewKey(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (!m_initialized || m_destroyed || (type != QEvent::KeyPress && type != QEvent::ShortcutOverride))
        return false;
    auto *widget = qobject_cast<QWidget *>(watched);
    if (!widget || (widget != this && !isAncestorOf(widget)))
        return false;
    // An ignored key event travels on to the parents, passing the
    // application's filter again: the window previews it once, at the first.
    const bool sameChain = event == m_keyEvent && m_keyWidget && m_keyWidget != widget
                           && widget->isAncestorOf(m_keyWidget);
    m_keyEvent = event;
    m_keyWidget = widget;
    if (sameChain)
        return false;
    auto *keyEvent = static_cast<QKeyEvent *>(event);
    if (type == QEvent::ShortcutOverride) {
        if (IsFrameEditShortcut(keyEvent)) {
            keyEvent->ignore();
            return true;
        }
        return false;
    }
    keyEvent->ignore();
    FormKeyDown(keyEvent);
    if (keyEvent->isAccepted())
        return true;
    if (!keyEvent->text().isEmpty()) {
        FormKeyPress(keyEvent);
        if (keyEvent->isAccepted())
            return true;
    }
    keyEvent->accept();
    return false;
}

void TDRVForm::closeEvent(QCloseEvent *event)
{
    if (!m_initialized || m_destroyed) {
        QMdiSubWindow::closeEvent(event);
        return;
    }
    if (!FormCloseQuery()) {
        event->ignore();
        return;
    }
    if (WaitCount() > 0) {
        // Closing inside a running operation would pull the window from
        // under it: the operation is asked to stop and the close follows
        // when the busy state has ended.
        if (StatusCtrls)
            StatusCtrls->SetAbortRequested(true);
        m_closePending = true;
        event->ignore();
        return;
    }
    bool free = true;
    FormClose(free);
    if (!free) {
        event->ignore();
        return;
    }
    formDestroy();
    QMdiSubWindow::closeEvent(event);
    event->accept();
}

void TDRVForm::onBusyChanged(bool busy)
{
    if (busy || !m_closePending)
        return;
    m_closePending = false;
    // Queued: the busy state ends inside its owner's call chain, and the
    // close must run from the event loop, not from there.
    QTimer::singleShot(0, this, [this] { close(); });
}

void TDRVForm::showEvent(QShowEvent *event)
{
    QMdiSubWindow::showEvent(event);
    // Maximizing, minimizing and restoring show the window again from inside
    // the state change: that is layout, and FormShow (which loads the stored
    // settings and applies the font to every cell) runs only when the window
    // appears.
    if (m_initialized && !event->spontaneous() && !m_inShow && !(m_inStateChange && m_formShown)) {
        m_inShow = true;
        FormShow();
        m_inShow = false;
        m_formShown = true;
    }
}

void TDRVForm::hideEvent(QHideEvent *event)
{
    QMdiSubWindow::hideEvent(event);
    if (!event->spontaneous() && !m_inStateChange)
        m_formShown = false;
}

void TDRVForm::changeEvent(QEvent *event)
{
    if (event->type() != QEvent::WindowStateChange) {
        QMdiSubWindow::changeEvent(event);
        return;
    }
    const bool outer = m_inStateChange;
    m_inStateChange = true;
    QMdiSubWindow::changeEvent(event);
    m_inStateChange = outer;
}

void TDRVForm::moveEvent(QMoveEvent *event)
{
    QMdiSubWindow::moveEvent(event);
    trackNormalRect();
    if (m_initialized)
        WMMove();
}

void TDRVForm::resizeEvent(QResizeEvent *event)
{
    QMdiSubWindow::resizeEvent(event);
    trackNormalRect();
    if (m_initialized)
        FormResize();
}

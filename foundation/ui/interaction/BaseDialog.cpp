#include "interaction/BaseDialog.h"

#include "interaction/SettingsSave.h"
#include "interaction/CommandGuard.h"
#include "interaction/HelpService.h"
#include "interaction/QtUserInterface.h"
#include "base/VexExceptions.h"
#include "interaction/WinVersion.h"

#include <QBoxLayout>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QLayout>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>

namespace {

inline const QString ThemeColorName = QStringLiteral("ThemeColor");

// The button face system colour, the default of "ThemeColor". Stored colour
// values with the top byte set name system colours, which follow the style.
inline constexpr int clBtnFace = int(0xFF00000Fu);

// At least the dialog's own minimum size, whatever size it had before (a
// widget made with a parent starts at 100 x 30) and whatever the window
// system does with a dialog's first size.
void KeepLeastSize(QWidget *Dialog)
{
    const QSize least = Dialog->minimumSize().expandedTo(Dialog->minimumSizeHint());
    if (Dialog->width() < least.width() || Dialog->height() < least.height())
        Dialog->resize(Dialog->size().expandedTo(least));
}

} // namespace

TBaseDialog::TBaseDialog(QWidget *parent)
    : QDialog(parent)
{
    // A dialog border: no minimise or maximise box.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
}

TBaseDialog::~TBaseDialog() = default;

void TBaseDialog::initialize()
{
    if (m_initialized)
        return;
    m_initialized = true;
    FormCreate();
}

QColor TBaseDialog::ColorFromTColor(int value)
{
    const unsigned v = unsigned(value);
    if (v & 0xFF000000u)
        return QColor();
    return QColor(int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF));
}

QColor TBaseDialog::ThemeColor()
{
    const TDRVIniFile *settings = AppSettings();
    if (!settings)
        return QColor();
    try {
        return ColorFromTColor(settings->ReadInteger(SettingsNames::RootSection, ThemeColorName, clBtnFace));
    } catch (const EConvertError &) {
        return QColor();
    }
}

bool TBaseDialog::DialogFontFor(int winVersion, QFont &font)
{
    const QStringList families = QFontDatabase::families();
    QString family;
    if (winVersion >= wvVista)
        family = QStringLiteral("Segoe UI");
    else if (winVersion > wv2000)
        family = QStringLiteral("Tahoma");
    if (family.isEmpty() || !families.contains(family, Qt::CaseInsensitive))
        return false;
    font.setFamily(family);
    font.setPointSize(8);
    return true;
}

void TBaseDialog::ApplyThemeColor(QWidget *widget, const QColor &colour)
{
    if (!widget || !colour.isValid())
        return;
    QPalette pal = widget->palette();
    pal.setColor(QPalette::Window, colour);
    widget->setPalette(pal);
    widget->setAutoFillBackground(true);
}

void TBaseDialog::FormCreate()
{
    ApplyThemeColor(this, ThemeColor());
    // Each dialog keeps its values in its own section of the application's
    // settings, named after the dialog.
    m_storage.SetSection(objectName());
    m_storage.SetPlacementObject(this);
    QFont f = font();
    if (DialogFontFor(GetWinVersion(), f))
        setFont(f);
}

void TBaseDialog::FormShow()
{
}

bool TBaseDialog::FormCloseQuery()
{
    m_storageActive = ModalResult() == QDialog::Accepted;
    return true;
}

void TBaseDialog::FormClose()
{
}

void TBaseDialog::showEvent(QShowEvent *event)
{
    initialize();
    QDialog::showEvent(event);
    KeepLeastSize(this);
    if (m_storage.Section().isEmpty())
        m_storage.SetSection(objectName());
    const bool placed = m_storage.RestoreValues() && [this] {
        // A stored position is used only while the dialog is fully on a screen.
        QScreen *screen = QGuiApplication::screenAt(pos());
        return screen && screen->availableGeometry().contains(frameGeometry());
    }();
    if (!placed)
        CenterOnMainWindow(this);
    FormShow();
    // FormShow may run events (a preview read, a message) while the window
    // system still holds the first size of the new window: checked again.
    KeepLeastSize(this);
}

void TBaseDialog::LayOutFrom(QWidget *Changed)
{
    for (QWidget *w = Changed ? Changed->parentWidget() : nullptr; w; w = w->parentWidget()) {
        if (QLayout *l = w->layout()) {
            l->invalidate();
            l->activate();
        }
        if (w == this)
            break;
    }
}

void TBaseDialog::ShowHelp()
{
    HelpService().ShowContext(Tag());
}

void TBaseDialog::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_F1 && event->modifiers() == Qt::NoModifier) {
        event->accept();
        RunCommand([this] { ShowHelp(); });
        return;
    }
    QDialog::keyPressEvent(event);
}

void TBaseDialog::done(int result)
{
    m_closingResult = result;
    m_storageActive = false;
    bool canClose = false;
    // A failing close query keeps the dialog open; its exception is handled
    // here, since it must not leave the event dispatch.
    RunCommand([&] { canClose = FormCloseQuery(); });
    if (!canClose)
        return;
    const bool confirmed = m_storageActive;
    if (confirmed)
        m_storage.SaveValues();
    RunCommand([&] { FormClose(); });
    // Choices confirmed with OK go to disk now, where a failure is told.
    if (confirmed)
        SaveSettingsStore(m_storage.Store());
    QDialog::done(result);
}

TBaseButtonDialog::TBaseButtonDialog(Qt::Orientation buttons, QWidget *parent)
    : TBaseDialog(parent)
    , m_client(new QWidget(this))
    , m_buttons(new QDialogButtonBox(buttons, this))
{
    m_client->setObjectName(QStringLiteral("ClientArea"));
    m_buttons->setObjectName(QStringLiteral("ButtonPanel"));
    m_ok = m_buttons->addButton(tr("OK"), QDialogButtonBox::AcceptRole);
    m_cancel = m_buttons->addButton(tr("Cancel"), QDialogButtonBox::RejectRole);
    m_help = m_buttons->addButton(tr("&Help"), QDialogButtonBox::HelpRole);
    m_ok->setObjectName(QStringLiteral("OKBtn"));
    m_cancel->setObjectName(QStringLiteral("CancelBtn"));
    m_help->setObjectName(QStringLiteral("HelpBtn"));
    m_ok->setDefault(true);
    connect(m_buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(m_buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    ConnectCommand(m_buttons, &QDialogButtonBox::helpRequested, this, [this] { HelpBtnClick(); });

    auto *layout = new QBoxLayout(buttons == Qt::Horizontal ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight,
                                  this);
    layout->addWidget(m_client, 1);
    layout->addWidget(m_buttons);
}

void TBaseButtonDialog::HelpBtnClick()
{
    ShowHelp();
}

TBaseBBDialog::TBaseBBDialog(QWidget *parent)
    : TBaseButtonDialog(Qt::Horizontal, parent)
{
}

TBaseRBDialog::TBaseRBDialog(QWidget *parent)
    : TBaseButtonDialog(Qt::Vertical, parent)
{
}

#include "about/AboutBox.h"

#include "about/ClearPrefDialog.h"
#include "splash/SplashScreen.h"

#include "base/ProgramStrings.h"
#include "interaction/HelpService.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

namespace {
// Help context of the dialog.
constexpr int AboutHelp = 30900;
} // namespace

namespace AboutTexts {
const QString Caption = QStringLiteral("About Vexlor");
const QString WebSite = QStringLiteral("https://www.dravikon.com");
} // namespace AboutTexts

// Shared by all about boxes: assigning another function changes what a click does in every one of
// them.
std::function<bool(const QUrl &)> TAboutBox::OpenUrl = [](const QUrl &Url) {
    return HelpService().ShowWebPage(Url);
};

TAboutBox::TAboutBox(QWidget *parent)
    : TBaseDialog(parent)
{
    setObjectName(QStringLiteral("AboutBox"));
    setWindowTitle(AboutTexts::Caption);
    SetTag(AboutHelp);
    setWindowFlags(windowFlags() | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint);
    auto *layout = new QVBoxLayout(this);

    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Raised);
    auto *panel = new QVBoxLayout(Panel1);
    VexLogo = new QLabel(ProductName, Panel1);
    VexLogo->setObjectName(QStringLiteral("VexLogo"));
    QFont logoFont = VexLogo->font();
    // Scales from the label's own font, so a 9-point font gives a 27-point logo.
    logoFont.setPointSize(logoFont.pointSize() * 3);
    logoFont.setBold(true);
    VexLogo->setFont(logoFont);
    VexLogo->setAlignment(Qt::AlignCenter);
    Version = new QLabel(Panel1);
    Version->setObjectName(QStringLiteral("Version"));
    Version->setAlignment(Qt::AlignCenter);
    Copyright = new QLabel(Panel1);
    Copyright->setObjectName(QStringLiteral("Copyright"));
    Copyright->setAlignment(Qt::AlignCenter);
    Copyright->setWordWrap(true);
    panel->addWidget(VexLogo);
    panel->addWidget(Version);
    panel->addWidget(Copyright);
    layout->addWidget(Panel1);

    URLLabel = new QLabel(AboutTexts::WebSite, this);
    URLLabel->setObjectName(QStringLiteral("URLLabel"));
    // Plain text keeps Qt from reading the label as markup; URLLabelClick takes the address back
    // from this same text.
    URLLabel->setTextFormat(Qt::PlainText);
    URLLabel->setCursor(Qt::PointingHandCursor);
    URLLabel->setAlignment(Qt::AlignCenter);
    // A QLabel has no clicked signal, so the release of the mouse is caught in eventFilter.
    URLLabel->installEventFilter(this);
    layout->addWidget(URLLabel);

    auto *buttons = new QHBoxLayout;
    FixBtn = new QPushButton(tr("Fi&x problems"), this);
    FixBtn->setObjectName(QStringLiteral("FixBtn"));
    connect(FixBtn, &QPushButton::clicked, this, [this] { FixBtnClick(); });
    buttons->addWidget(FixBtn);
    buttons->addStretch(1);
    OKButton = new QPushButton(tr("OK"), this);
    OKButton->setObjectName(QStringLiteral("OKButton"));
    OKButton->setDefault(true);
    connect(OKButton, &QPushButton::clicked, this, [this] { done(QDialog::Accepted); });
    buttons->addWidget(OKButton);
    layout->addLayout(buttons);
    initialize();
}

void TAboutBox::FormShow()
{
    TBaseDialog::FormShow();
    Copyright->setText(SplashTexts::CopyrightNotice);
    Version->setText(VersionText);
    // No room taken and nothing to see: the button answers only to Alt+X.
    FixBtn->setFixedSize(0, 0);
    // The button stays visible to Qt although it has no size, because hiding it would switch off
    // its shortcut as well.
    FixBtn->setFocusPolicy(Qt::NoFocus);
}

// Opens the address the label shows at that moment, not the constant. Text with another scheme,
// such as "ftp", or an empty OpenUrl makes the click do nothing.
void TAboutBox::URLLabelClick()
{
    const QUrl url(URLLabel->text());
    const QString scheme = url.scheme().toLower();
    if ((scheme == QLatin1String("http") || scheme == QLatin1String("https")) && OpenUrl)
        OpenUrl(url);
}

void TAboutBox::FixBtnClick()
{
    // The dialog lives on the stack, and exec holds this method until it is closed. The branch has
    // to be set before that, since the dialog's button uses it.
    TClearPrefDlg dialog(parentWidget() ? parentWidget() : this);
    dialog.SetRegistryBranch(ProductName);
    dialog.exec();
}

bool TAboutBox::eventFilter(QObject *Watched, QEvent *Event)
{
    if (Watched == URLLabel && Event->type() == QEvent::MouseButtonRelease) {
        URLLabelClick();
        // Returning true ends the event here, so the label doesn't handle the release too.
        return true;
    }
    return TBaseDialog::eventFilter(Watched, Event);
}

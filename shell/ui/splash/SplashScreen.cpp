#include "splash/SplashScreen.h"

#include <QApplication>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QVBoxLayout>

namespace SplashTexts {
const QString CopyrightNotice = QStringLiteral("Copyright \u00a9 1997-2026 Dravikon");
const QString RightsNotice = QStringLiteral("All rights reserved.");
const QString VersionText = QStringLiteral("Vexlor 4");
} // namespace SplashTexts

namespace {

constexpr int ClientWidth = 430;
constexpr int ClientHeight = 308;

// The splash picture: a compass rose of sixteen rays over a pale sky.
QPixmap splashPicture()
{
    // A QPixmap needs the application object, so the picture is drawn on call and not as a static.
    QPixmap picture(380, 190);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, 190);
    sky.setColorAt(0, QColor(0xdc, 0xe8, 0xf5));
    sky.setColorAt(1, QColor(0xf8, 0xfa, 0xfc));
    painter.fillRect(picture.rect(), sky);
    painter.translate(95, 95);
    painter.setPen(QPen(QColor(0x1f, 0x4e, 0x79), 1.5));
    painter.drawEllipse(QPointF(0, 0), 80, 80);
    for (int ray = 0; ray < 16; ++ray) {
        // Rays 0, 4, 8 and 12 get 78, rays 2, 6, 10 and 14 get 56, and odd rays get 40; ray 2
        // points to 45 degrees.
        const double length = ray % 4 == 0 ? 78 : (ray % 2 == 0 ? 56 : 40);
        // Without save and restore the rotations would add up from ray to ray.
        painter.save();
        painter.rotate(ray * 22.5);
        painter.drawLine(QPointF(0, 0), QPointF(0, -length));
        painter.restore();
    }
    // The text rectangle below counts from the picture's corner, not from the centre of the rose.
    painter.resetTransform();
    QFont font = painter.font();
    font.setPointSize(28);
    font.setBold(true);
    painter.setFont(font);
    painter.drawText(QRect(190, 50, 180, 90), Qt::AlignCenter, QStringLiteral("Vexlor"));
    return picture;
}

} // namespace

TSplashScreen::TSplashScreen(QWidget *parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("SplashScreen"));
    setFixedSize(ClientWidth, ClientHeight);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFrameShape(QFrame::Panel);
    Panel1->setFrameShadow(QFrame::Raised);
    Panel1->setLineWidth(4);
    // Without this the panel would not paint the palette's Window colour set below.
    Panel1->setAutoFillBackground(true);
    QPalette palette = Panel1->palette();
    palette.setColor(QPalette::Window, QColor(0xc0, 0xc0, 0xc0)); // silver
    Panel1->setPalette(palette);
    outer->addWidget(Panel1);
    auto *layout = new QVBoxLayout(Panel1);
    Image1 = new QLabel(Panel1);
    Image1->setAlignment(Qt::AlignCenter);
    Image1->setPixmap(splashPicture());
    Copyright = new QLabel(Panel1);
    Label2 = new QLabel(SplashTexts::RightsNotice, Panel1);
    Version = new QLabel(Panel1);
    for (QLabel *label : {Copyright, Label2, Version})
        label->setAlignment(Qt::AlignCenter);
    layout->addWidget(Image1);
    layout->addWidget(Copyright);
    layout->addWidget(Label2);
    layout->addWidget(Version);
    // With no screen the position is left to the window system.
    if (QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void TSplashScreen::FormShow()
{
    Copyright->setText(SplashTexts::CopyrightNotice);
    Version->setText(SplashTexts::VersionText);
}

void TSplashScreen::showEvent(QShowEvent *event)
{
    FormShow();
    QWidget::showEvent(event);
}

void CloseSplashScreens()
{
    // The list is a copy, so closing a window cannot disturb the loop. The splash is only hidden,
    // as it does not set delete-on-close, and its owner still frees it.
    for (QWidget *top : QApplication::topLevelWidgets())
        if (auto *splash = qobject_cast<TSplashScreen *>(top); splash && splash->isVisible())
            splash->close();
}

#pragma once

#include <QWidget>

class QFrame;
class QLabel;

// The form shown while the program starts: no border, stays on top, centred,
// 430 x 308 pixels; the picture, the copyright and rights notices and the
// version.
class TSplashScreen : public QWidget
{
    Q_OBJECT
public:
    explicit TSplashScreen(QWidget *parent = nullptr);

    QFrame *Panel1 = nullptr;
    QLabel *Image1 = nullptr;
    QLabel *Copyright = nullptr;
    QLabel *Label2 = nullptr;
    QLabel *Version = nullptr;

    void FormShow();

protected:
    void showEvent(QShowEvent *event) override;
};

// Closes the splash screen when one is showing. It stays on top of every
// window, so a box shown at the start would lie hidden under it.
void CloseSplashScreens();

namespace SplashTexts {
extern const QString CopyrightNotice;
extern const QString RightsNotice;
extern const QString VersionText; // "Vexlor 4"
} // namespace SplashTexts

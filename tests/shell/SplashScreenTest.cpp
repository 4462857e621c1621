/*
 * Shows the splash form offscreen or on a display, checks its size, window flags, texts and
 * picture, and saves an image of it.
 */
#include "splash/SplashScreen.h"

#include <QCoreApplication>
#include <QFrame>
#include <QLabel>

#include <gtest/gtest.h>

TEST(SplashScreen, ShowsItsNoticesAndVersionOnTopWithoutABorder)
{
    TSplashScreen splash;
    splash.show();
    // Delivers the events show() left queued, so the checks and the saved image see the form after
    // they are handled.
    QCoreApplication::processEvents();
    EXPECT_EQ(splash.size(), QSize(430, 308));
    EXPECT_TRUE(splash.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(splash.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(splash.Version->text(), QStringLiteral("Vexlor 4"));
    EXPECT_EQ(splash.Copyright->text(), SplashTexts::CopyrightNotice);
    EXPECT_EQ(splash.Label2->text(), SplashTexts::RightsNotice);
    EXPECT_EQ(splash.Panel1->lineWidth(), 4);
    EXPECT_FALSE(splash.Image1->pixmap().isNull());
    // For a look at the form.
    splash.grab().save(QStringLiteral(VEX_TEST_OUTPUT_DIR "/splash-screen.png"));
}

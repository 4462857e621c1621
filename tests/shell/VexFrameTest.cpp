#include "VexFrame.h"

#include <QApplication>
#include <QMdiArea>
#include <QStandardPaths>

#include <gtest/gtest.h>

TEST(VexFrame, ComesUpOffscreenWithAnEmptyMdiArea)
{
    TVexFrame frame;
    frame.show();
    EXPECT_EQ(frame.windowTitle(), QStringLiteral("Vexlor"));
    ASSERT_NE(frame.mdiArea(), nullptr);
    EXPECT_EQ(frame.centralWidget(), frame.mdiArea());
    EXPECT_TRUE(frame.mdiArea()->subWindowList().isEmpty());
    EXPECT_TRUE(frame.isVisible());
}

TEST(TestHost, RunsOffscreenWithAPrivateHome)
{
    EXPECT_EQ(QApplication::platformName(), QStringLiteral("offscreen"));
    const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    EXPECT_FALSE(config.startsWith(QStringLiteral("/root/.config")));
    EXPECT_FALSE(config.isEmpty());
}

/*
 * Applies a stored placement record to a widget and reads it back, in the normal and the maximized
 * state.
 */
#include "WindowPlacementUi.h"

#include <QWidget>

#include <gtest/gtest.h>

namespace {

TEST(WindowPlacementUiTest, PlacementOfAWindowRoundTrips)
{
    QWidget window;
    TWindowPlacement p;
    // A valid length is required, since a record with length 0 is ignored.
    p.Length = TWindowPlacement::ValidLength;
    p.ShowCmd = SW_SHOWNORMAL;
    p.Left = 40;
    p.Top = 50;
    p.Right = 440;
    p.Bottom = 350;
    SetFormPlacement(&window, p);
    const TWindowPlacement normal = GetFormPlacement(&window);
    EXPECT_EQ(normal.Length, 44);
    EXPECT_EQ(normal.ShowCmd, SW_SHOWNORMAL);
    // Compares the size and not the position: 440 - 40 = 400 and 350 - 50 = 300.
    EXPECT_EQ(normal.Right - normal.Left, 400);
    EXPECT_EQ(normal.Bottom - normal.Top, 300);

    p.ShowCmd = SW_SHOWMAXIMIZED;
    SetFormPlacement(&window, p);
    EXPECT_EQ(GetFormPlacement(&window).ShowCmd, SW_SHOWMAXIMIZED);

    // A record with length 0 (nothing stored) changes nothing.
    SetFormPlacement(&window, TWindowPlacement());
    EXPECT_EQ(GetFormPlacement(&window).ShowCmd, SW_SHOWMAXIMIZED);
}

} // namespace

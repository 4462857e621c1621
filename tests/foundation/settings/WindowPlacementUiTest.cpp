/*
 * Checks how a placement record is applied to a QWidget and read back. One test sends a size and a
 * show state through SetFormPlacement and GetFormPlacement; the other feeds in rectangles that
 * must leave the widget's geometry as it was. Both create widgets, so a QApplication has to exist
 * before they run.
 */
#include "settings/WindowPlacementUi.h"

#include <QWidget>

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace {

TEST(WindowPlacementUiTest, PlacementOfAWindowRoundTrips)
{
    QWidget window;
    TWindowPlacement p;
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
    // Only the size is compared (440 - 40 = 400, 350 - 50 = 300), so a shift of the whole window
    // would not fail here.
    EXPECT_EQ(normal.Right - normal.Left, 400);
    EXPECT_EQ(normal.Bottom - normal.Top, 300);

    p.ShowCmd = SW_SHOWMAXIMIZED;
    SetFormPlacement(&window, p);
    EXPECT_EQ(GetFormPlacement(&window).ShowCmd, SW_SHOWMAXIMIZED);

    // A record with length 0 (nothing stored) changes nothing.
    SetFormPlacement(&window, TWindowPlacement());
    EXPECT_EQ(GetFormPlacement(&window).ShowCmd, SW_SHOWMAXIMIZED);
}

// Placements are read from settings and desktop files: a rectangle whose size
// overflows 32 bits or exceeds any window is not applied.
TEST(WindowPlacementUiTest, ImpossibleRectanglesFromFilesAreIgnored)
{
    // Max - Min is 4294967295, which no signed 32-bit width can hold.
    constexpr std::int32_t Min = std::numeric_limits<std::int32_t>::min();
    constexpr std::int32_t Max = std::numeric_limits<std::int32_t>::max();
    const struct {
        const char *name;
        std::int32_t left, top, right, bottom;
    } cases[] = {
        {"width overflows", Min, 0, Max, 100},
        {"height overflows", 0, Min, 100, Max},
        {"wider than any window", 0, 0, QWIDGETSIZE_MAX + 1, 100},
        {"right before left", 300, 0, 200, 100},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QWidget window;
        window.setGeometry(40, 50, 400, 300);
        TWindowPlacement p;
        p.Length = TWindowPlacement::ValidLength;
        // Length and show state are valid, which leaves the rectangle as the only reason to refuse
        // the record.
        p.ShowCmd = SW_SHOWNORMAL;
        p.Left = c.left;
        p.Top = c.top;
        p.Right = c.right;
        p.Bottom = c.bottom;
        SetFormPlacement(&window, p);
        EXPECT_EQ(window.geometry(), QRect(40, 50, 400, 300));
    }
}

} // namespace

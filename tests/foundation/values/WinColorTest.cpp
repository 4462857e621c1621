#include "values/WinColor.h"

#include <gtest/gtest.h>

TEST(WinColorTest, ValuesMapToRgbAndPaletteRoles)
{
    QPalette pal;
    pal.setColor(QPalette::Button, QColor(1, 2, 3));
    pal.setColor(QPalette::ButtonText, QColor(4, 5, 6));
    pal.setColor(QPalette::Dark, QColor(7, 8, 9));
    pal.setColor(QPalette::Base, QColor(10, 11, 12));
    pal.setColor(QPalette::Text, QColor(13, 14, 15));
    const struct
    {
        const char *Name;
        TColor Value;
        QColor Expected;
    } cases[] = {
        {"red is 0x0000FF", 0x0000FF, QColor(255, 0, 0)},
        {"0x00BBGGRR", 0x00336699, QColor(0x99, 0x66, 0x33)},
        {"silver", clSilver, QColor(192, 192, 192)},
        {"button face code", clBtnFace, QColor(1, 2, 3)},
        {"button text code", clBtnText, QColor(4, 5, 6)},
        {"button shadow code", clBtnShadow, QColor(7, 8, 9)},
        {"window", clWindow, QColor(10, 11, 12)},
        {"window text", clWindowText, QColor(13, 14, 15)},
        // The header colours the sheet forms set: complemented codes.
        {"2147483632", 2147483632, QColor(1, 2, 3)},
        {"2147483629", 2147483629, QColor(4, 5, 6)},
        {"2147483631", 2147483631, QColor(7, 8, 9)},
        {"no colour", SpreadNoColor, QColor()},
        {"unknown system index", static_cast<TColor>(0x80000040u), QColor()},
        {"above 24 bits", 0x01000000, QColor()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(WinColorToQColor(c.Value, pal), c.Expected);
    }
    EXPECT_EQ(QColorToWinColor(QColor(0x99, 0x66, 0x33)), 0x00336699);
    EXPECT_EQ(QColorToWinColor(QColor()), SpreadNoColor);
    EXPECT_EQ(ColorToRGB(clBtnFace, pal), 0x030201);
    // Only the codes themselves are resolved.
    EXPECT_EQ(ColorToRGB(2147483632, pal), 2147483632);
    EXPECT_EQ(ColorToRGB(0x123456, pal), 0x123456);
}

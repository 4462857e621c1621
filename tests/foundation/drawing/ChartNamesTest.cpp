#include "drawing/ChartNames.h"

#include <gtest/gtest.h>

TEST(ChartNamesTest, ColorNamesLoseTheirFirstTwoCharacters)
{
    const struct
    {
        TColor Color;
        const char *Name;
    } cases[] = {
        // The class library's colour constants (0x00BBGGRR): clBlack, clMaroon
        // $000080, clNavy $800000, clRed $0000FF, clFuchsia $FF00FF, clWhite,
        // clMoneyGreen $C0DCC0, clSkyBlue $F0CAA6, clCream $F0FBFF, clMedGray
        // $A4A0A0.
        {0x000000, "Black"},
        {0x000080, "Maroon"},
        {0x800000, "Navy"},
        {0x0000FF, "Red"},
        {0xFF00FF, "Fuchsia"},
        {0xFFFFFF, "White"},
        {0xC0DCC0, "MoneyGreen"},
        {0xF0CAA6, "SkyBlue"},
        {0xF0FBFF, "Cream"},
        {0xA4A0A0, "MedGray"},
        // An unnamed colour is written "$00123456" and cut like a name.
        {0x123456, "0123456"},
        {0x00ABCDEF, "0ABCDEF"},
        // One off MoneyGreen has no name.
        {0xC0DCC1, "0C0DCC1"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(ColorToNameNoPrefix(c.Color), QLatin1String(c.Name));
    }
}

TEST(ChartNamesTest, NameTablesInValueOrder)
{
    ASSERT_EQ(BoxStyleNames.size(), drvboxRDropShadow + 1);
    EXPECT_EQ(BoxStyleNames[drvboxDropShadow], QStringLiteral("Drop Shadow"));
    EXPECT_EQ(BoxStyleNames[drvboxRDropShadow], QStringLiteral("Rounded Drop Shadow"));
    ASSERT_EQ(LegendPosNames.size(), 7);
    EXPECT_EQ(LegendPosNames[3], QStringLiteral("Bottom Right"));
    EXPECT_EQ(LegendPosNames[6], QStringLiteral("Top Left"));
    ASSERT_EQ(SymbolNames.size(), 12);
    EXPECT_EQ(SymbolNames[2], QStringLiteral("Down Triangle"));
    EXPECT_EQ(SymbolNames[11], QStringLiteral("Arrowhead"));
    EXPECT_EQ(GraphicFileExts.join(QLatin1Char(' ')), QStringLiteral(".emf .wmf .bmp .png .jpg .gif"));
}

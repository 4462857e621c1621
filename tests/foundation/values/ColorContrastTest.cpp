/*
 * Checks the contrast ratio of two colours against known WCAG values and that swapping the colours
 * changes nothing.
 */
#include "values/ColorContrast.h"

#include <gtest/gtest.h>

TEST(ColorContrastTest, RatiosMatchThePublishedChecker)
{
    // The two greys differ by one step per channel and lie on either side of 4.5, the WCAG AA
    // minimum for normal text, so a small error shows.
    const struct
    {
        const char *Name;
        QColor A;
        QColor B;
        double Expected;
    } cases[] = {
        // WCAG 2.1, "contrast ratio": from 1:1 to 21:1.
        {"black on white", Qt::black, Qt::white, 21.0},
        {"same colour", QColor(0x3D, 0x6F, 0xB5), QColor(0x3D, 0x6F, 0xB5), 1.0},
        // WebAIM contrast checker (webaim.org/resources/contrastchecker), shown to 2 decimals.
        {"#767676 on white", QColor(0x76, 0x76, 0x76), Qt::white, 4.54},
        {"#777777 on white", QColor(0x77, 0x77, 0x77), Qt::white, 4.48},
        {"blue on white", QColor(0, 0, 255), Qt::white, 8.59},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        // The checker rounds to 2 decimals.
        EXPECT_NEAR(ContrastRatio(c.A, c.B), c.Expected, 0.005);
        EXPECT_DOUBLE_EQ(ContrastRatio(c.A, c.B), ContrastRatio(c.B, c.A));
    }
}

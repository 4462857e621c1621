#include "sheetform/SheetFonts.h"
#include "grid/SheetModel.h"

#include <gtest/gtest.h>

#include <limits>

TEST(SheetFontsTest, RowHeightsBelowSixBecomeSix)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct
    {
        const char *name;
        double asked;
        double set;
    } cases[] = {
        {"four", 4, 6},
        {"zero", 0, 6},
        {"negative", -12, 6},
        {"not a number", nan, 6},
        {"six", 6, 6},
        {"twelve and a half", 12.5, 12.5},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TSheetModel m;
        m.SetMaxCols(3);
        m.SetMaxRows(100);
        m.SetRowHeight(50, 30);
        EXPECT_DOUBLE_EQ(SetSheetRowHeights(m, c.asked), c.set);
        for (const int row : {1, 50, 100})
            EXPECT_DOUBLE_EQ(m.RowHeight(row), c.set) << "row " << row;
    }
}

TEST(SheetFontsTest, RowHeightsReachTheLastRowOfAHugeVirtualSheet)
{
    TSheetModel m;
    m.SetVirtualMode(true);
    m.SetVirtualMaxRows(2000000000);
    SetSheetRowHeights(m, 4);
    EXPECT_DOUBLE_EQ(m.RowHeight(1), 6);
    EXPECT_DOUBLE_EQ(m.RowHeight(2000000000), 6);
    EXPECT_TRUE(m.RowHeightOverrides().empty());
}

TEST(SheetFontsTest, CellsTakeTheCellFontAndHeadersTheHeaderFont)
{
    TSheetModel m;
    m.SetMaxCols(4);
    m.SetMaxRows(10);
    m.SetFont(2, 3, QFont(QStringLiteral("DejaVu Sans"), 20));
    const QFont cell(QStringLiteral("Liberation Serif"), 14);
    const QFont header(QStringLiteral("Liberation Sans"), 9);
    ApplySheetFonts(m, cell, header);
    EXPECT_EQ(m.DefaultFont(), cell);
    for (const auto &[col, row] : {std::pair{1, 1}, std::pair{2, 3}, std::pair{4, 10}})
        EXPECT_EQ(m.Font(col, row), cell) << col << "," << row;
    EXPECT_EQ(m.Font(3, 0), header);
    EXPECT_EQ(m.Font(0, 7), header);
}

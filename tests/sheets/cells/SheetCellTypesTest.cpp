#include "cells/SheetCellTypes.h"
#include "grid/SheetModel.h"

#include <gtest/gtest.h>

TEST(SheetCellTypesTest, EditStyleChoosesAlignmentAndKeepsLength)
{
    const struct
    {
        const char *name;
        int style;
        TCellAlign align;
    } cases[] = {
        {"left", 0x80 + 0, TCellAlign::Left},
        {"centre", 0x80 + 1, TCellAlign::Center},
        {"right", 0x80 + 2, TCellAlign::Right},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const TCellType t = EditCellType(c.style, 60);
        EXPECT_EQ(t.Kind, TCellKind::Text);
        EXPECT_EQ(t.Align, c.align);
        EXPECT_EQ(t.MaxLength, 60);
    }
}

TEST(SheetCellTypesTest, NumberCellsTakeTheWindowsDecimalsAndWideRange)
{
    const TCellType t = NumberCellType(4);
    EXPECT_EQ(t.Kind, TCellKind::Number);
    EXPECT_EQ(t.Decimals, 4);
    EXPECT_DOUBLE_EQ(t.Min, -1e306);
    EXPECT_DOUBLE_EQ(t.Max, 1e306);

    TSheetModel m;
    m.SetMaxCols(2);
    m.SetMaxRows(2);
    m.SetCellType(kSheetAll, kSheetAll, NumberCellType(2));
    m.SetValue(1, 1, QStringLiteral("3.14159"));
    EXPECT_EQ(m.GetData(1, 1), QStringLiteral("3.14"));
}

TEST(SheetCellTypesTest, CountCellsAcceptWholeCountsOnly)
{
    TSheetModel m;
    m.SetMaxCols(1);
    m.SetMaxRows(1);
    m.SetCellType(1, 1, CountCellType());
    EXPECT_EQ(m.CellType(1, 1).Kind, TCellKind::Count);
    EXPECT_TRUE(m.IsValidEntry(1, 1, QStringLiteral("2147483647")));
    EXPECT_FALSE(m.IsValidEntry(1, 1, QStringLiteral("-1")));
}

// A drop-down made from three strings offers four items, the first empty.
TEST(SheetCellTypesTest, ComboOfThreeStringsOffersFourItemsFirstEmpty)
{
    for (const bool editable : {false, true}) {
        SCOPED_TRACE(editable ? "editable" : "list only");
        const TCellType t = ComboCellType({QStringLiteral("North"), QStringLiteral("East"), QStringLiteral("South")},
                                          editable);
        EXPECT_EQ(t.Kind, TCellKind::ComboBox);
        EXPECT_EQ(t.Items,
                  QStringList({QString(), QStringLiteral("North"), QStringLiteral("East"), QStringLiteral("South")}));
        EXPECT_EQ(t.Editable, editable);
    }
}

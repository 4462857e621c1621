#include "cells/SheetCellTypes.h"

namespace {

constexpr double kNumberCellLimit = 1e306;

TCellAlign AlignOfEditStyle(int style)
{
    switch (style & 3) {
    case 1: return TCellAlign::Center;
    case 2: return TCellAlign::Right;
    default: return TCellAlign::Left;
    }
}

} // namespace

TCellType EditCellType(int style, int maxLength)
{
    return TCellType::Text(maxLength, AlignOfEditStyle(style));
}

TCellType NumberCellType(int decimals)
{
    return TCellType::Number(decimals, -kNumberCellLimit, kNumberCellLimit);
}

TCellType CountCellType()
{
    return TCellType::Count();
}

TCellType ComboCellType(const QStringList &items, bool editable)
{
    QStringList all{QString()};
    all += items;
    return TCellType::ComboBox(all, editable);
}

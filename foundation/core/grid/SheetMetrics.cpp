/*
 * Turns a point-sized font into whole pixels, so 9 points become 12.
 */
#include "grid/SheetMetrics.h"

#include <algorithm>
#include <cmath>

QFont SheetPixelFont(const QFont &font)
{
    QFont f(font);
    if (f.pixelSize() <= 0 && f.pointSizeF() > 0)
        f.setPixelSize(std::max(1, static_cast<int>(std::lround(f.pointSizeF() * 96.0 / 72.0))));
    return f;
}

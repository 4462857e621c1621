#pragma once

#include <QFont>

// Font measures that the sheet model (fitted row heights and column widths)
// and its painter share, so that a fitted cell is exactly wide enough for
// the painted text.

// The font a cell is painted in, as a pixel-sized font (96 pixels per inch).
QFont SheetPixelFont(const QFont &font);

// Margin left and right of a cell's text, in pixels.
inline constexpr int kSheetTextMargin = 3;

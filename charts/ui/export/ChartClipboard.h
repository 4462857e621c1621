#pragma once

#include "drawing/ChartCanvas.h"

// Puts a rendered chart on the clipboard: the image of the list's size on
// Background, and the drawing as SVG ("image/svg+xml") for programs that
// paste vector pictures.
void CopyChartToClipboard(const TDisplayList &List, TColor Background);

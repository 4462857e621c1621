#pragma once

#include "drawing/ChartCanvas.h"

class QPainter;

// Draws a display list on a QPainter (widget, QImage, QPixmap, QPrinter,
// QPdfWriter, QSvgGenerator) at the painter's current transformation, with
// the drawing rules of a Windows device context: rectangles and ellipses
// leave out their right and bottom edges, an opaque background fills hatch
// gaps, dashes and text cells, shapes are drawn without antialiasing. The
// inverting raster operation is a raster operation on raster devices; on
// devices without raster operations (PDF, SVG, printers) the pen draws in
// the complement of its colour instead. The painter's state is restored
// afterwards.
void PlayDisplayList(const TDisplayList &List, QPainter &Painter);

#pragma once

#include "drawing/ChartCanvas.h"

#include <QImage>
#include <QString>

// The image formats a chart exports to, in the order of the graphs window's
// file-type choices (and of GraphicFileExts).
enum TChartFileFormat : int {
    cffEmf = 0,
    cffWmf = 1,
    cffBmp = 2,
    cffPng = 3,
    cffJpeg = 4,
    cffGif = 5,
};

// The list drawn by the QPainter player on an RGB image of the list's size
// filled with Background (a colour value; a system colour comes from the
// application's palette). With TextAntialiasing false, text is drawn with
// plain pixels only, so that a chart of a few colours stays within the 256
// colours of a GIF palette.
QImage RenderChartImage(const TDisplayList &List, TColor Background, bool TextAntialiasing = true);

// Saves a rendered chart. The raster formats draw the list on an image of
// the list's size filled with Background; JPEG is written at quality 90,
// GIF with an exact palette (text unantialiased). The plain metafile is
// always written with the extension ".wmf". Every file goes through the
// program's safe save, so a failed write raises its error and leaves an old
// file as it was. Returns the name of the file written.
QString SaveChartToFile(const TDisplayList &List, TColor Background, const QString &FileName, int Format);

#pragma once

#include "drawing/ChartCanvas.h"

#include <QByteArray>
#include <QString>

// Writes a display list as a placeable Windows metafile (WMF): the placeable
// header (key, bounding box, 96 units per inch, checksum), then the records;
// Bezier paths are flattened into polygons, text is Windows-1252.
class TWmfWriter
{
public:
    static QByteArray Write(const TDisplayList &List);
    // Saves through the program's safe save; raises the file errors.
    static void SaveToFile(const TDisplayList &List, const QString &FileName);
};

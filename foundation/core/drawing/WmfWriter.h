#pragma once

#include "drawing/ChartCanvas.h"

#include <QByteArray>
#include <QString>

// Writes a display list as a placeable Windows metafile (WMF): the placeable
// header (key, bounding box, 96 units per inch, checksum), then the records;
// Bezier paths are flattened into polygons. A text's bytes are in the code
// page of its font's character set: Windows-1252 (ANSI) where every character
// fits, else the Windows character set that holds most of them (Central
// European, Cyrillic, Greek, ...), for which the font is made again.
class TWmfWriter
{
public:
    static QByteArray Write(const TDisplayList &List);
    // Saves through the program's safe save; raises the file errors.
    static void SaveToFile(const TDisplayList &List, const QString &FileName);
};

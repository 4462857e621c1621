#pragma once

#include "drawing/ChartCanvas.h"

#include <QByteArray>
#include <QString>

// Writes a display list as an enhanced metafile (EMF), as a Windows program
// reads it: a 96-dpi frame of the list's size, the description
// "Vexlor\0Vexlor\0\0", one object per pen, brush and font state, 16-bit
// records where the coordinates fit.
class TEmfWriter
{
public:
    static QByteArray Write(const TDisplayList &List);
    // Saves through the program's safe save; raises the file errors.
    static void SaveToFile(const TDisplayList &List, const QString &FileName);
};

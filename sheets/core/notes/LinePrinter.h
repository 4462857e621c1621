#pragma once

#include "printing/PageMargins.h"

#include <QFont>
#include <QString>
#include <QStringList>

class QPagedPaintDevice;

// Prints lines of text on pages: the page's margins, an optional border
// around the printable area, a centred header line at the top, the page
// number centred at the bottom, and long lines wrapped at word boundaries
// (anywhere when a word is wider than the line).
class TLinePrinter
{
public:
    QFont Font;
    // Inches from the paper's edges.
    TPageMargins Margins;
    // A border on all four sides of the printable area.
    bool Border = false;
    // The header line of every page ("Notes for %s" filled by the caller).
    QString Header;

    // Prints Lines on Device from its first page on; answers the number of
    // pages printed (1 for no lines: the header and page number alone).
    // The printer places everything by Margins: the device's own page
    // margins are 0 during the job and restored after it. EInOutError when
    // printing cannot start on Device.
    int Print(QPagedPaintDevice &Device, const QStringList &Lines) const;
};

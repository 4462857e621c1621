#pragma once

#include "settings/WindowPlacement.h"

#include <QString>

#include <cstdint>

class QIODevice;

// The part of a desktop file that every document window writes first;
// descendants append their own fields after it.
//   ten 32-bit integers   placement (Flags to Bottom, no length)
//   32-bit length + bytes printer name (WriteStreamStr)
//   16-bit                decimals
// All little-endian.
struct TWindowStateBlock
{
    TWindowPlacement Placement;
    QString PrinterName;
    std::int16_t Decimals = 3;
};

// Writes placement, printer name and decimals.
void WriteWindowStateBlock(QIODevice &Stream, const TWindowStateBlock &Block);

// The three reads in the order the block holds them, for readers that act
// between them (a window selects the printer before it reads its decimals).
// A stream that ends early raises EStreamError (ReadError).
void ReadWindowStatePlacement(QIODevice &Stream, TWindowPlacement &Placement);
QString ReadWindowStatePrinter(QIODevice &Stream);
std::int16_t ReadWindowStateDecimals(QIODevice &Stream);
// All three at once.
TWindowStateBlock ReadWindowStateBlock(QIODevice &Stream);

/*
 * Writes and reads the leading block of a window's desktop state as three consecutive fields. No
 * field carries a tag, so the reads must follow the order of the writes.
 */
#include "documents/WindowStateBlock.h"

#include "storage/StreamRoutines.h"

void WriteWindowStateBlock(QIODevice &Stream, const TWindowStateBlock &Block)
{
    WriteWindowPlacement(Block.Placement, &Stream);
    WriteStreamStr(Stream, Block.PrinterName);
    WriteStreamInt16(Stream, Block.Decimals);
}

void ReadWindowStatePlacement(QIODevice &Stream, TWindowPlacement &Placement)
{
    ReadWindowPlacement(&Stream, Placement);
}

QString ReadWindowStatePrinter(QIODevice &Stream)
{
    return ReadStreamStr(Stream);
}

std::int16_t ReadWindowStateDecimals(QIODevice &Stream)
{
    return ReadStreamInt16(Stream);
}

TWindowStateBlock ReadWindowStateBlock(QIODevice &Stream)
{
    TWindowStateBlock block;
    // Separate statements fix the order of the reads; each one starts where the previous one left
    // the stream.
    ReadWindowStatePlacement(Stream, block.Placement);
    block.PrinterName = ReadWindowStatePrinter(Stream);
    block.Decimals = ReadWindowStateDecimals(Stream);
    return block;
}

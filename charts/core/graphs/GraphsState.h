#pragma once

#include <cstdint>

class QIODevice;
class TGraphPages;

// The graphs window's pages in a desktop file, after the window's own block
// (all integers 32-bit little-endian, strings as stream strings):
//   page count, group count;
//   per group: its caption, its number of pages, then per page its saved
//   graph (class name and chart block) and its caption;
//   the active page index (-1 without pages).
// Streams of version 3 and below hold one group: a page count and the pages.
// The status progress steps by one per page both ways.
void WriteGraphsState(QIODevice &Stream, const TGraphPages &Pages);
// Appends the stored groups and pages to Pages and activates the stored
// active page. Every count is checked against the bytes that remain before
// anything is made; a damaged block or an unknown chart class raises
// EVexDataCorrupt (pages read before it stay).
void ReadGraphsState(QIODevice &Stream, std::uint16_t Version, TGraphPages &Pages);

#pragma once

#include <QColor>
#include <QPalette>

#include <cstdint>

// Colours as the program's settings, streams and forms store them: a 32-bit
// colour value. A non-negative value is 0x00BBGGRR (255 is red); a negative
// value 0x800000nn names system colour nn (button face, window text, ...),
// which here is a role of the application's palette. The header colours that
// the sheet forms set (2147483632, 2147483629, 2147483631) are the bitwise
// complements of the button-face, button-text and button-shadow codes and
// name those system colours too.
using TColor = std::int32_t;

// "No colour": a colour argument that leaves the colour as it is.
constexpr TColor SpreadNoColor = -1;

// System colour codes (0x80000000 + index).
constexpr TColor clScrollBar = static_cast<TColor>(0x80000000u);
constexpr TColor clWindow = static_cast<TColor>(0x80000005u);
constexpr TColor clWindowText = static_cast<TColor>(0x80000008u);
constexpr TColor clHighlight = static_cast<TColor>(0x8000000Du);
constexpr TColor clHighlightText = static_cast<TColor>(0x8000000Eu);
constexpr TColor clBtnFace = static_cast<TColor>(0x8000000Fu);
constexpr TColor clBtnShadow = static_cast<TColor>(0x80000010u);
constexpr TColor clGrayText = static_cast<TColor>(0x80000011u);
constexpr TColor clBtnText = static_cast<TColor>(0x80000012u);
constexpr TColor clBtnHighlight = static_cast<TColor>(0x80000014u);
constexpr TColor cl3DDkShadow = static_cast<TColor>(0x80000015u);
constexpr TColor cl3DLight = static_cast<TColor>(0x80000016u);
constexpr TColor clInfoText = static_cast<TColor>(0x80000017u);
constexpr TColor clInfoBk = static_cast<TColor>(0x80000018u);
// Plain colours.
constexpr TColor clBlack = 0x000000;
constexpr TColor clWhite = 0xFFFFFF;
constexpr TColor clSilver = 0xC0C0C0;

// Whether the value names a system colour, either as its code (negative) or
// as the complement of its code. Index receives the system colour's index.
bool IsSystemColor(TColor value, int *index = nullptr);
// The colour a value stands for; system colours are taken from palette.
// SpreadNoColor and values that are neither gives an invalid QColor.
QColor WinColorToQColor(TColor value, const QPalette &palette);
// 0x00BBGGRR of an RGB colour (alpha ignored); SpreadNoColor for an invalid one.
TColor QColorToWinColor(const QColor &color);
// A system colour code (negative) resolved to its RGB value in the palette;
// any other value, complemented codes included, unchanged.
TColor ColorToRGB(TColor value, const QPalette &palette);

#pragma once

#include "drawing/ChartCanvas.h"

#include <QPoint>
#include <QString>

// Helpers the charts draw with. Coordinates are device pixels with Y growing
// downwards; angles are degrees clockwise from the top unless said otherwise;
// rounding is to the nearest integer with ties to even.

// The point symbols, in the order of their stored values.
enum TSymbolKind : std::uint8_t {
    skCircle,
    skTriangle,
    skDownTriangle,
    skLeftTriangle,
    skRightTriangle,
    skSquare,
    skDiamond,
    skCross,
    skPlus,
    skStar,
    skPentangle,
    skArrowhead,
};
constexpr int SymbolKindCount = 12;

// (Round(R sin A), Round(R cos A)) for A in degrees; a result outside 32 bits
// raises ERangeError.
void PolarToPoint(QPoint &P, double R, double A);
int PolarToX(double R, double A);
int PolarToY(double R, double A);
// Turns points 0..HighIndex about Centre by Theta radians (sine and cosine in
// single precision), each offset rounded.
void RotatePoints(QPoint *Points, int HighIndex, QPoint Centre, double Theta);
// The ellipse inscribed in Rect, turned by Angle degrees about its centre.
void DrawRotatedEllipse(TChartCanvas &Canvas, const TRect &Rect, int Angle);
// One point symbol of the given size centred at Centre, turned by Angle degrees.
void DrawSymbol(TChartCanvas &Canvas, QPoint Centre, double Size, double Angle, TSymbolKind Kind);
// Text output at (X, Y) in the canvas font turned by Angle degrees; the canvas
// font is restored afterwards.
void DrawRotatedText(TChartCanvas &Canvas, const QString &Text, int X, int Y, int Angle);
// Replaces the canvas font by the same font with its escapement set to
// Round(Angle * 10) tenths of a degree (orientation unchanged).
void SetFontEscapement(TChartCanvas &Canvas, double Angle);

#pragma once

#include <QColor>

// The contrast ratio of two colours as WCAG 2.1 defines it: (L1 + 0.05) /
// (L2 + 0.05) of the lighter and the darker colour's relative luminance, from
// 1 (the same) to 21 (black on white). Text wants 4.5 or more (WCAG 2.1,
// success criterion 1.4.3).
double ContrastRatio(const QColor &A, const QColor &B);
// The relative luminance of an sRGB colour, 0 (black) to 1 (white).
double RelativeLuminance(const QColor &Colour);

inline constexpr double MinTextContrast = 4.5;

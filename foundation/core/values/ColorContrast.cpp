/*
 * Turns two colours into a contrast ratio by linearising each sRGB channel, weighting the three
 * into a luminance and dividing the lighter by the darker.
 */
#include "values/ColorContrast.h"

#include <algorithm>
#include <cmath>

namespace {

// The linear value of one 8-bit sRGB channel (WCAG 2.1, "relative luminance").
double LinearChannel(int Value)
{
    const double c = Value / 255.0;
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

} // namespace

double RelativeLuminance(const QColor &Colour)
{
    const QColor rgb = Colour.toRgb();
    return 0.2126 * LinearChannel(rgb.red()) + 0.7152 * LinearChannel(rgb.green())
           + 0.0722 * LinearChannel(rgb.blue());
}

double ContrastRatio(const QColor &A, const QColor &B)
{
    const double a = RelativeLuminance(A);
    const double b = RelativeLuminance(B);
    // Taking max over min makes the argument order irrelevant; black and white give 1.05 / 0.05 =
    // 21.
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

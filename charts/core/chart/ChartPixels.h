#pragma once

#include <algorithm>
#include <cmath>

// Pixel coordinates from chart values. A value from a damaged saved chart or
// an absurd scale may be far outside any picture; converting it to int as it
// stands is undefined. These cut it to a coordinate beyond every picture (so
// the shape still runs off the edge it points at) and take NaN as 0.
inline constexpr double MaxPixelCoordinate = 1e7;

inline double BoundedPixel(double x)
{
    if (std::isnan(x))
        return 0;
    return std::clamp(x, -MaxPixelCoordinate, MaxPixelCoordinate);
}

// Nearest integer, ties to even.
inline int PixelRound(double x)
{
    return static_cast<int>(std::nearbyint(BoundedPixel(x)));
}

// Towards zero.
inline int PixelTrunc(double x)
{
    return static_cast<int>(std::trunc(BoundedPixel(x)));
}

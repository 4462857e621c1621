#include "secondorder/VectorSums.h"

#include "base/MissingMarkers.h"
#include "values/CircularUnits.h"
#include "values/NumberRoutines.h"
#include "variables/VexCircular.h"

#include <cmath>
#include <numbers>
#include <vector>

TVectorSums ComputeVectorSums(const TVexCircular &Directions, const TVexFloat &Lengths)
{
    const bool axial = Directions.IsAxial();
    const std::int32_t count = std::min(Directions.GetCount(), Lengths.GetCount());
    std::vector<double> xs;
    std::vector<double> ys;
    xs.reserve(static_cast<std::size_t>(std::max(count, 0)));
    ys.reserve(xs.capacity());
    double sumX = 0;
    double sumY = 0;
    double sumLength = 0;
    for (std::int32_t i = 1; i <= count; ++i) {
        if (Directions.IsMissingOrBlank(i) || Lengths.IsMissingOrBlank(i))
            continue;
        const double stored = Directions.GetRawValue(i);
        const double theta = (axial ? DoubleAngle(stored) : stored) * std::numbers::pi / 180;
        const double l = Lengths.GetRawValue(i);
        xs.push_back(l * std::cos(theta));
        ys.push_back(l * std::sin(theta));
        sumX += xs.back();
        sumY += ys.back();
        sumLength += std::hypot(xs.back(), ys.back());
    }
    TVectorSums sums{NotComputedValue, NotComputedValue, NotComputedValue, NotComputedValue,
                     NotComputedValue, NotComputedValue, 0};
    if (xs.empty())
        return sums;
    const auto n = static_cast<double>(xs.size());
    sums.N = static_cast<std::int32_t>(xs.size());
    sums.MeanX = sumX / n;
    sums.MeanY = sumY / n;
    sums.MeanLength = sumLength / n;
    // Sums of squares about the means in a second pass: Σx² − (Σx)²/n loses
    // every digit when the vectors are long and nearly equal.
    sums.SSx = sums.SSy = sums.SPxy = 0;
    for (std::size_t k = 0; k < xs.size(); ++k) {
        const double dx = xs[k] - sums.MeanX;
        const double dy = ys[k] - sums.MeanY;
        sums.SSx += dx * dx;
        sums.SSy += dy * dy;
        sums.SPxy += dx * dy;
    }
    return sums;
}

double AngularDistance(double A, double B)
{
    const double d = std::fabs(A - B);
    return d > 180 ? 360 - d : d;
}

double HotellingQuadraticForm(double dx, double dy, double SSx, double SSy, double SPxy)
{
    if (!(SSx > 0) || !(SSy > 0))
        return -1;
    const double D = SSx * SSy - SPxy * SPxy;
    // Collinear vectors give a D of rounding noise, and an F of any size.
    if (!(D > 1e-12 * SSx * SSy) || !std::isfinite(D))
        return -1;
    return (dx * dx * SSy - 2 * dx * dy * SPxy + dy * dy * SSx) / D;
}

#include "correlation/PearsonCorrelation.h"

#include "base/MissingMarkers.h"

#include <cmath>
#include <cstddef>

double PearsonCorrelation(std::span<const double> X, std::span<const double> Y)
{
    if (X.size() != Y.size() || X.size() < 2)
        return NotComputedValue;
    long double mx = 0, my = 0, sxx = 0, syy = 0, sxy = 0;
    for (std::size_t k = 0; k < X.size(); ++k) {
        // dx, dy against the means of the values before this one.
        const long double i = static_cast<long double>(k + 1);
        const long double dx = X[k] - mx;
        const long double dy = Y[k] - my;
        sxx += (i - 1) * dx * dx / i;
        syy += (i - 1) * dy * dy / i;
        sxy += (i - 1) * dx * dy / i;
        mx += dx / i;
        my += dy / i;
    }
    // A constant variable: its running sum of squares is exactly 0.
    if (!(sxx > 0 && syy > 0))
        return NotComputedValue;
    return static_cast<double>(sxy / std::sqrt(sxx * syy));
}

#include "basic/CircularMedian.h"

#include "base/MissingMarkers.h"
#include "interaction/StatusCtrls.h"
#include "values/NumberRoutines.h"

#include <cmath>
#include <numbers>
#include <vector>

namespace {

// Candidates between two idle steps of the busy state.
constexpr std::int32_t IdleInterval = 4096;

// Two sums of deviations are equal when they differ by less than this per
// angle (degrees): far above the rounding of the prefix sums in extended
// precision (about 1e-17 per angle), far below any difference two distinct
// candidates of real data can have.
constexpr long double TieTolerancePerAngle = 1e-13L;

// A mean vector shorter than this has no direction.
constexpr double ZeroLengthTolerance = 1e-12;

// Running sums of the sorted angles, compensated (Neumaier 1974) so that a
// million angles keep their sums to the last digit of extended precision.
std::vector<long double> PrefixSums(const double *Sorted, std::int32_t N)
{
    std::vector<long double> prefix(size_t(N) + 1, 0.0L);
    long double sum = 0;
    long double compensation = 0;
    for (std::int32_t i = 0; i < N; ++i) {
        const long double x = Sorted[i];
        const long double t = sum + x;
        if (std::fabs(sum) >= std::fabs(x))
            compensation += (sum - t) + x;
        else
            compensation += (x - t) + sum;
        sum = t;
        prefix[size_t(i) + 1] = sum + compensation;
    }
    return prefix;
}

// The mean direction of two angles; NotComputedValue when they are opposite.
double MidDirection(double a, double b)
{
    constexpr double ToRadians = std::numbers::pi / 180;
    const double s = (std::sin(a * ToRadians) + std::sin(b * ToRadians)) / 2;
    const double c = (std::cos(a * ToRadians) + std::cos(b * ToRadians)) / 2;
    const double r = std::sqrt(c * c + s * s);
    if (r <= ZeroLengthTolerance)
        return NotComputedValue;
    return ArcTan2Degrees(s / r, c / r);
}

} // namespace

double CircularMedian(const double *Sorted, std::int32_t N, bool Axial)
{
    if (N <= 0)
        return NotComputedValue;
    const std::vector<long double> prefix = PrefixSums(Sorted, N);
    auto sumOf = [&](std::int32_t from, std::int32_t to) { return prefix[size_t(to)] - prefix[size_t(from)]; };
    const long double tolerance = TieTolerancePerAngle * N;

    // For x = Sorted[k], the angles fall into four runs by theta - x: below
    // -180, -180..0, 0..180 and above 180, each adding a linear term to
    // sum_j |180 - |theta_j - x||. The run bounds only move up as x does.
    std::int32_t below = 0;  // first angle >= x - 180
    std::int32_t upTo = 0;   // first angle > x
    std::int32_t within = 0; // first angle > x + 180
    long double best = 0;
    // The distinct tied values, as far as the answer needs them.
    double tied[2] = {};
    int tiedCount = 0;
    double lastTied = 0;
    for (std::int32_t k = 0; k < N; ++k) {
        if (k % IdleInterval == 0 && StatusCtrls)
            StatusCtrls->Idle();
        const long double x = Sorted[k];
        while (below < N && Sorted[below] < x - 180)
            ++below;
        while (upTo < N && Sorted[upTo] <= x)
            ++upTo;
        while (within < N && Sorted[within] <= x + 180)
            ++within;
        const long double closeness = (below * (x - 180) - sumOf(0, below))
                                    + ((upTo - below) * (180 - x) + sumOf(below, upTo))
                                    + ((within - upTo) * (180 + x) - sumOf(upTo, within))
                                    + (sumOf(within, N) - (N - within) * (x + 180));
        // N D(x) less a constant: the smallest is the median.
        const long double sum = -closeness;
        if (k == 0 || sum < best - tolerance) {
            best = sum;
            tied[0] = Sorted[k];
            tiedCount = 1;
            lastTied = Sorted[k];
        } else if (sum <= best + tolerance && Sorted[k] != lastTied) {
            // Equal angles are neighbours in the sorted order (exact
            // comparison: a repeated value is the same double).
            if (tiedCount < 2)
                tied[tiedCount] = Sorted[k];
            ++tiedCount;
            lastTied = Sorted[k];
        }
    }

    if (N % 2 == 1 || tiedCount == 1) {
        if (tiedCount != 1)
            return NotComputedValue;
        return Axial ? tied[0] / 2 : tied[0];
    }
    if (tiedCount > 2)
        return NotComputedValue;
    // The midpoint is taken between the doubled axes and halved afterwards, so
    // that two axes on either side of 0 meet at 0 and not at 90.
    const double mid = MidDirection(tied[0], tied[1]);
    if (mid == NotComputedValue) // exact: the marker as returned
        return NotComputedValue;
    return Axial ? mid / 2 : mid;
}

double CircularMeanDeviation(const double *Sorted, std::int32_t N, double X)
{
    if (N <= 0)
        return NotComputedValue;
    long double sum = 0;
    for (std::int32_t j = 0; j < N; ++j)
        sum += std::fabs(180 - std::fabs(static_cast<long double>(Sorted[j]) - X));
    return double(180 - sum / N);
}

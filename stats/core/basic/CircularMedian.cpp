#include "basic/CircularMedian.h"

#include "base/MissingMarkers.h"
#include "interaction/StatusCtrls.h"
#include "values/NumberRoutines.h"

#include <cmath>
#include <numbers>

namespace {

// Candidates between two idle steps of the busy state.
constexpr std::int32_t MedianIdleInterval = 4096;

// The sums of deviations are kept in fixed point: each angle is scaled by
// 2^53 into a 64-bit integer (one instruction; 1024 degrees would still fit),
// which holds every double from half a degree up exactly, and truncates a
// smaller one by less than 1.2e-16 degrees; the sums are 128-bit and stay
// under 2^96 for any N of 32 bits. So the sums are exact for the angles as
// stored, apart from those truncations.
using TFixedDegrees = __int128;
constexpr int MedianFixedBits = 53;

// Scaling by a power of two is exact.
constexpr double MedianFixedScale = double(std::int64_t{1} << MedianFixedBits);

constexpr TFixedDegrees ToFixedDegrees(double Degrees)
{
    return static_cast<std::int64_t>(Degrees * MedianFixedScale);
}

// Two sums of deviations are equal when they differ by less than this
// (degrees). The sums are exact, so it only has to absorb the rounding of the
// angles as recorded: two candidates that tie for decimal angles can part by
// about 3e-14 degrees for each angle that lies at the antipode of one of them,
// since a decimal angle is stored within that much of its value. The allowance
// holds some 30,000 such angles, and it does not grow with N: only two
// candidates closer than 1e-9 degrees to each other (far below the resolution
// of any recorded angle) can be taken for a tie. A tolerance that grew with N
// would swallow a third candidate in large samples, whose candidates lie ever
// closer together.
constexpr TFixedDegrees MedianTieTolerance = ToFixedDegrees(1e-9);

// A mean vector shorter than this has no direction.
constexpr double MedianZeroLengthTolerance = 1e-12;

// N D(x) of every sorted angle x in turn: the sum of the arc distances from x
// to all angles, in fixed point. For x = Sorted[k] the angles fall into four
// runs by theta - x: below -180, -180..0, 0..180 and above 180, each adding a
// linear term; the run bounds only move up as x does, and running sums up to
// each bound replace an array of prefix sums.
class TArcDistanceSums
{
public:
    TArcDistanceSums(const double *Sorted, std::int32_t N) : m_sorted(Sorted), m_n(N)
    {
        for (std::int32_t j = 0; j < N; ++j)
            m_total += ToFixedDegrees(Sorted[j]);
    }

    // The sum for Sorted[K]; K must not decrease from one call to the next.
    TFixedDegrees At(std::int32_t K)
    {
        const TFixedDegrees x = ToFixedDegrees(m_sorted[K]);
        const TFixedDegrees behind = x - HalfCircle; // x - 180
        const TFixedDegrees ahead = x + HalfCircle;  // x + 180
        while (m_below < m_n && ToFixedDegrees(m_sorted[m_below]) < behind)
            m_sumBelow += ToFixedDegrees(m_sorted[m_below++]);
        while (m_upTo < m_n && ToFixedDegrees(m_sorted[m_upTo]) <= x)
            m_sumUpTo += ToFixedDegrees(m_sorted[m_upTo++]);
        while (m_within < m_n && ToFixedDegrees(m_sorted[m_within]) <= ahead)
            m_sumWithin += ToFixedDegrees(m_sorted[m_within++]);
        const TFixedDegrees closeness = (m_below * behind - m_sumBelow)
                                      + ((m_upTo - m_below) * -behind + (m_sumUpTo - m_sumBelow))
                                      + ((m_within - m_upTo) * ahead - (m_sumWithin - m_sumUpTo))
                                      + ((m_total - m_sumWithin) - (m_n - m_within) * ahead);
        // Σ (180 - |180 - |θ - x||) = 180 N - Σ |180 - |θ - x||.
        return m_n * HalfCircle - closeness;
    }

private:
    const double *m_sorted;
    std::int32_t m_n;
    static constexpr TFixedDegrees HalfCircle = ToFixedDegrees(180);
    TFixedDegrees m_total = 0;
    std::int32_t m_below = 0;  // first angle >= x - 180
    std::int32_t m_upTo = 0;   // first angle > x
    std::int32_t m_within = 0; // first angle > x + 180
    TFixedDegrees m_sumBelow = 0;
    TFixedDegrees m_sumUpTo = 0;
    TFixedDegrees m_sumWithin = 0;
};

void MedianIdleStep(std::int32_t K)
{
    if (K % MedianIdleInterval == 0 && StatusCtrls)
        StatusCtrls->Idle();
}

// 360 and 0 are one direction.
double ReducedDirection(double Degrees)
{
    return Degrees == 360 ? 0 : Degrees; // exact: the full circle as stored
}

// The mean direction of two angles; NotComputedValue when they are opposite.
double MidDirection(double a, double b)
{
    constexpr double ToRadians = std::numbers::pi / 180;
    const double s = (std::sin(a * ToRadians) + std::sin(b * ToRadians)) / 2;
    const double c = (std::cos(a * ToRadians) + std::cos(b * ToRadians)) / 2;
    const double r = std::sqrt(c * c + s * s);
    if (r <= MedianZeroLengthTolerance)
        return NotComputedValue;
    return ArcTan2Degrees(s / r, c / r);
}

} // namespace

double CircularMedian(const double *Sorted, std::int32_t N, bool Axial)
{
    if (N <= 0)
        return NotComputedValue;

    // The three distinct directions with the smallest sums, ascending by sum:
    // that is all the answer needs, since a third direction within the
    // tolerance of the smallest leaves no median whatever N is, and when fewer
    // are within it, they are all among the three.
    struct TCandidate {
        double Direction;
        TFixedDegrees Sum;
    };
    TCandidate best[3];
    int kept = 0;
    TArcDistanceSums sums(Sorted, N);
    for (std::int32_t k = 0; k < N; ++k) {
        MedianIdleStep(k);
        const TFixedDegrees sum = sums.At(k);
        // Repeated values are neighbours in the sorted order, with equal sums
        // (exact comparison: a repeated value is the same double).
        if (k > 0 && Sorted[k] == Sorted[k - 1])
            continue;
        if (kept == 3 && sum >= best[2].Sum)
            continue;
        // 360 is the direction 0, which came first with the same sum: kept
        // already, or beaten by three others.
        const double direction = ReducedDirection(Sorted[k]);
        bool seen = false;
        for (int i = 0; i < kept; ++i)
            seen = seen || best[i].Direction == direction; // exact: 0 as reduced
        if (seen)
            continue;
        int at = kept < 3 ? kept++ : 2;
        for (; at > 0 && best[at - 1].Sum > sum; --at)
            best[at] = best[at - 1];
        best[at] = {direction, sum};
    }

    int tiedCount = 1;
    while (tiedCount < kept && best[tiedCount].Sum - best[0].Sum <= MedianTieTolerance)
        ++tiedCount;
    if (tiedCount == 1)
        return Axial ? best[0].Direction / 2 : best[0].Direction;
    if (N % 2 == 1 || tiedCount > 2)
        return NotComputedValue;
    // The midpoint is taken between the doubled axes and halved afterwards, so
    // that two axes on either side of 0 meet at 0 and not at 90.
    const double mid = MidDirection(best[0].Direction, best[1].Direction);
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

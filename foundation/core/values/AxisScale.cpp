#include "values/AxisScale.h"

#include "base/VexExceptions.h"
#include "values/NumberRoutines.h"

#include <QString>
#include <QtGlobal>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Halving and doubling reach any reachable division count within about 32
// passes (the count starts between 1 and 10 and MaxDivs is a 32-bit
// integer); limits closer than a factor of two can make the two alternate.
constexpr int AxisIntervalMaxPasses = 100;
// Start and End lie within a step and a rounding error of the ends.
constexpr int AxisIntervalMaxEndPasses = 4;

// A step is kept above this many units in the last place of the range's
// ends, so that adding or subtracting it always moves a value and the
// rounding of the ticks stays below 0.4 % of a step. Only ranges narrower
// than about 1e-12 of their magnitude, which a double's 15 digits do not
// tell apart, are widened for it.
constexpr double AxisIntervalMinStepUlps = 1024;

[[noreturn]] void RaiseAxisRange(const char *why, double a, double b)
{
    throw EMathError(QStringLiteral("Cannot scale an axis from %1 to %2: the range is %3")
                         .arg(a, 0, 'g', 17)
                         .arg(b, 0, 'g', 17)
                         .arg(QLatin1String(why)));
}

// The least range that MaxDivs divisions can cut into steps that doubles
// near the range's ends still tell apart.
double AxisIntervalResolution(int MaxDivs, double Lo, double Hi)
{
    const double magnitude = std::max(std::fabs(Lo), std::fabs(Hi));
    const double ulp = std::max(magnitude * std::numeric_limits<double>::epsilon(),
                                std::numeric_limits<double>::denorm_min());
    return ulp * AxisIntervalMinStepUlps * (std::max(MaxDivs, 0) + 2.0);
}

} // namespace

void DRVInterval(int MinDivs, int MaxDivs, double A, double B, double &Start, double &Step, double &End)
{
    Q_ASSERT_X(MaxDivs - MinDivs >= 3, "DRVInterval", "DRVInterval divs too close");
    // Data values reach this routine; a NaN or infinite end would never let
    // the division count settle.
    if (!std::isfinite(A) || !std::isfinite(B))
        RaiseAxisRange("not a finite number", A, B);

    double hi = std::max(A, B);
    double lo = std::min(A, B);
    // An empty range is widened by one either side, or relatively where a
    // step cut from that would be too fine for the ends' magnitude (above
    // about 4e11 with the charts' limits; from 1e17 on, adding one does not
    // even move them); a range too narrow for its magnitude is widened the
    // same way, else no step could move a tick.
    const double resolution = AxisIntervalResolution(MaxDivs, lo, hi);
    if (hi == lo) { // exact: only an empty range is widened by one
        const double half = std::max(1.0, resolution);
        hi += half;
        lo -= half;
    } else if (hi - lo < resolution) {
        const double half = (resolution - (hi - lo)) / 2;
        hi += half;
        lo -= half;
    }
    const double range = hi - lo;
    if (!std::isfinite(range))
        RaiseAxisRange("too wide", A, B);

    int k = static_cast<int>(std::trunc(std::log10(range)));
    if (range < 1)
        --k;
    double step = static_cast<double>(Power10(k));
    for (int pass = 0; pass < AxisIntervalMaxPasses; ++pass) {
        const double divisions = std::trunc(range / step);
        if (divisions < MinDivs)
            step /= 2;
        if (divisions > MaxDivs)
            step *= 2;
        if (divisions >= MinDivs && divisions <= MaxDivs)
            break;
    }

    // The step is at least several units in the last place of both ends, so
    // each loop below ends after a pass or two; a step that no longer moves
    // an end (or overflows) is refused rather than looped on.
    double start = step * std::trunc(lo / step);
    double end = step * std::trunc(hi / step);
    for (int pass = 0; start > lo && pass < AxisIntervalMaxEndPasses; ++pass)
        start -= step;
    for (int pass = 0; end < hi && pass < AxisIntervalMaxEndPasses; ++pass)
        end += step;
    // The axis's length End - Start must be a double too.
    if (!std::isfinite(start) || !std::isfinite(end) || !std::isfinite(end - start))
        RaiseAxisRange("too wide", A, B);
    if (start > lo || end < hi)
        RaiseAxisRange("too narrow for its magnitude", A, B);
    Start = start;
    Step = step;
    End = end;
}

namespace {

// The mantissa that follows index i, at the next power of ten past the last.
double NextAxisMantissa(int i)
{
    return i + 1 < 12 ? AxisStepMantissas[i + 1] : AxisStepMantissas[0] * 10;
}

// M divides by v (both whole numbers held as doubles).
bool AxisMantissaDivides(double M, double v)
{
    const double r = std::fmod(M, v);
    return r < 0.1 || v - r < 0.1;
}

// Bound of the mantissa search: the step grows tenfold every 12 moves, so
// it overflows (and the search gives up) long before this.
constexpr int AxisScaleMaxMoves = 12 * 700;

constexpr int AxisScaleNotFinite = 8;

} // namespace

void NiceAxisScale(double Low, double High, int Positions, int MinSpacing, double &Start, double &Step,
                   int &TickCount, int &Decimals, int &Fault)
{
    Fault = 0;
    if (High < Low)
        Fault += 1;
    if (Positions < 2 || Positions > 10000)
        Fault += 2;
    if (MinSpacing < 1 || MinSpacing > Positions - 1)
        Fault += 4;
    // A NaN or infinite end would loop for ever below; Fault 8 reports it.
    if (!std::isfinite(Low) || !std::isfinite(High))
        Fault += AxisScaleNotFinite;
    if (Fault > 0)
        return;

    TickCount = (Positions - 1) / MinSpacing + 1;
    const double n = static_cast<double>(Positions) / MinSpacing;

    if (High - Low <= 5e-6 * std::max(std::fabs(High), std::fabs(Low))) {
        Fault = -1;
        if (High < 0)
            High = 0;
        else if (High != 0) // exact: both ends zero is the last case
            Low = 0;
        else
            High = 1;
    }

    // At extended precision, so that neither a range wider than the largest
    // double overflows nor a subnormal one underflows to zero (the decade
    // search below would never end on either).
    long double t = (static_cast<long double>(High) - Low) * 1.00002 / n;
    int decimals = 0;
    while (t <= 10) {
        t *= 10;
        ++decimals;
    }
    while (t > 100) {
        t /= 10;
        --decimals;
    }

    int i = 0;
    while (i < 11 && AxisStepMantissas[i] < t)
        ++i;

    for (int move = 0; move < AxisScaleMaxMoves; ++move) {
        const double m = AxisStepMantissas[i];
        const double step = static_cast<double>(m * Power10(-decimals));
        if (!std::isfinite(step))
            break;
        const double ratio = m / NextAxisMantissa(i);
        // A step below the least subnormal double rounds to 0 and is passed over.
        for (int v = 1; v <= m && step > 0; ++v) {
            if (!AxisMantissaDivides(m, v))
                continue;
            const double e = step / v;
            const double q = Low / e;
            double start = e * std::trunc(q);
            if (q < 0 && std::fabs(q - std::nearbyint(q)) > 5e-6)
                start -= e;
            if (High < n * step + start) {
                if (AxisMantissaDivides(m, 10.0 * v)) {
                    --decimals;
                    if (AxisMantissaDivides(m, 100.0 * v))
                        --decimals;
                }
                Start = start;
                Step = step;
                Decimals = decimals;
                return;
            }
            if (ratio * (1 - 1 / (n * v)) >= 0.7)
                break;
        }
        // Past the last mantissa the search goes on at the next power of ten.
        if (++i == 12) {
            i = 0;
            --decimals;
        }
    }
    Fault = AxisScaleNotFinite;
}

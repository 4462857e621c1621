#include "values/NumberRoutines.h"

#include "base/VexExceptions.h"

#include <QString>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <utility>

namespace {
// The platform's default tolerance for comparing doubles.
constexpr double DoubleResolution = 1e-12;
} // namespace

long double Power10(int n)
{
    long double base = n < 0 ? 0.1L : 10.0L;
    // Widen before negating: -INT_MIN overflows an int.
    long long k = n < 0 ? -static_cast<long long>(n) : n;
    long double result = 1.0L;
    while (k > 0) {
        if (k & 1)
            result *= base;
        base *= base;
        k >>= 1;
    }
    return result;
}

std::int32_t RoundHalfAway(double x)
{
    const double t = std::trunc(x);
    const double r = t + std::trunc(2.0 * (x - t));
    if (!(r >= static_cast<double>(std::numeric_limits<std::int32_t>::min())
          && r <= static_cast<double>(std::numeric_limits<std::int32_t>::max())))
        throw ERangeError(QStringLiteral("Range check error"));
    return static_cast<std::int32_t>(r);
}

double RoundToDecimals(int n, double x)
{
    const long double p = Power10(n);
    const long double scaled = static_cast<long double>(x) * p;
    // Beyond 2^63 every value is already a whole number at this scale and is
    // returned as it is; NaN and infinities pass through.
    if (!(std::fabs(scaled) < 9.2e18L))
        return x;
    return static_cast<double>(std::nearbyint(scaled) / p);
}

int ModInt(int m, int x)
{
    if (m <= 0)
        throw EMathError(QStringLiteral("Invalid modulus (%1)").arg(m));
    // The remainder of C++ takes the sign of x; one correction brings it into
    // [0, m) without the unbounded loop of adding m.
    const int r = x % m;
    return r < 0 ? r + m : r;
}

double ModFloat(double m, double x)
{
    if (!(m > 0) || !std::isfinite(m) || !std::isfinite(x))
        throw EMathError(QStringLiteral("Invalid floating point operation"));
    double r = std::fmod(x, m);
    if (r < 0) {
        r += m;
        // A tiny negative remainder plus m rounds to m itself, which is outside [0, m).
        if (r >= m)
            r = 0;
    }
    return r;
}

double ArcTan2Degrees(double y, double x)
{
    // A missing coordinate has no direction; the axis tests below would call it 270.
    if (std::isnan(x) || std::isnan(y))
        return std::numeric_limits<double>::quiet_NaN();
    double a;
    if (x == 0) { // NOLINT: exact zero selects the axis directions
        if (y == 0)
            return 0;
        a = y > 0 ? 90 : 270;
        return a;
    }
    a = std::atan2(y, x) * (180.0 / std::numbers::pi);
    if (a < 0) {
        a += 360;
        if (a >= 360)
            a = 0;
    }
    return a;
}

double MaxFloat(double a, double b)
{
    return a > b ? a : b;
}

bool SameDouble(double a, double b)
{
    if (a == b) // deliberate exact test: equal infinities compare equal
        return true;
    const double eps = std::max(std::min(std::fabs(a), std::fabs(b)) * DoubleResolution, DoubleResolution);
    return std::fabs(a - b) <= eps;
}

bool InRangeFloat(double x, double low, double high)
{
    return (x >= low || SameDouble(x, low)) && (x <= high || SameDouble(x, high));
}

bool IsZeroValue(double x)
{
    return std::fabs(x) <= DoubleResolution;
}

bool IsIntegral(double x)
{
    if (!std::isfinite(x))
        return false;
    return IsZeroValue(x - std::trunc(x));
}

double Log10OrZero(double x)
{
    if (x == 0) // exact zero is the documented special case
        return 0;
    if (!(x > 0))
        throw EMathError(QStringLiteral("Invalid floating point operation"));
    return std::log10(x);
}

void SwapInt(int &a, int &b)
{
    std::swap(a, b);
}

void SwapDouble(double &a, double &b)
{
    std::swap(a, b);
}

double AdjustClassWidth(bool axial, double width)
{
    if (!(width > 0))
        return 1;
    if (width > 90)
        return 90;
    const double circle = axial ? 180 : 360;
    const double count = circle / width;
    if (IsIntegral(count))
        return width;
    return circle / std::nearbyint(count);
}

#include "secondorder/ConfidenceLimits.h"

#include "base/MissingMarkers.h"
#include "probability/Distributions.h"
#include "values/NumberRoutines.h"

#include <algorithm>
#include <cmath>
#include <numbers>

TDirectionLimits GrandMeanConfidenceLimits(const TVectorSums &Sums, double Level)
{
    TDirectionLimits limits{NotComputedValue, NotComputedValue};
    const double n = Sums.N;
    if (Sums.N <= 3 || !(Sums.SSx > 0) || !(Sums.SSy > 0))
        return limits;
    const double oneMinusR2 = 1 - Sums.SPxy * Sums.SPxy / (Sums.SSx * Sums.SSy);
    if (!(oneMinusR2 > 1e-12))
        return limits;

    // The ellipse (μ − m)ᵀ P (μ − m) = D with P = (1 − r²) S⁻¹ = [[A, B], [B, C]].
    const double m = n - 1;
    const double A = m / Sums.SSx;
    const double B = -m * Sums.SPxy / (Sums.SSx * Sums.SSy);
    const double C = m / Sums.SSy;
    const double Fq = FQuantile(2, n - 2, Level);
    const double D = oneMinusR2 * 2 * m * Fq / ((n - 2) * n);
    const double x = Sums.MeanX;
    const double y = Sums.MeanY;
    // e = mᵀPm − D > 0: the origin lies outside the ellipse.
    const double e = x * x * A + 2 * B * x * y + y * y * C - D;
    if (!(e > 0) || !(D > 0))
        return limits;

    // The line through the origin in direction w touches the ellipse where
    // (wᵀPm)² = (wᵀPw)·e, a quadratic form wᵀMw = 0 with M = (Pm)(Pm)ᵀ − eP.
    // Solved for the angle φ of w, M11 cos²φ + 2 M12 cosφ sinφ + M22 sin²φ = 0
    // becomes a cos 2φ + b sin 2φ = −h, which has no division that can fail
    // (the slope form divides by M22, zero when a limit is vertical).
    const double p1 = A * x + B * y;
    const double p2 = B * x + C * y;
    const double M11 = p1 * p1 - e * A;
    const double M12 = p1 * p2 - e * B;
    const double M22 = p2 * p2 - e * C;
    const double a = (M11 - M22) / 2;
    const double b = M12;
    const double h = (M11 + M22) / 2;
    const double rho = std::hypot(a, b);
    if (!(rho > 0) || !std::isfinite(rho))
        return limits;
    const double psi = std::atan2(b, a);
    bool haveLow = false;
    bool haveHigh = false;
    const double spread = std::acos(std::clamp(-h / rho, -1.0, 1.0));
    for (const double twoPhi : {psi - spread, psi + spread}) {
        double cosPhi = std::cos(twoPhi / 2);
        double sinPhi = std::sin(twoPhi / 2);
        // The point of contact is u·w with u = wᵀPm / wᵀPw, and wᵀPw > 0: the
        // limit points along w when wᵀPm > 0, else the opposite way.
        if (cosPhi * p1 + sinPhi * p2 < 0) {
            cosPhi = -cosPhi;
            sinPhi = -sinPhi;
        }
        const double direction = ArcTan2Degrees(sinPhi, cosPhi);
        // The mean direction lies within the cone of the two tangents.
        if (x * sinPhi - y * cosPhi < 0) {
            limits.Low = direction;
            haveLow = true;
        } else {
            limits.High = direction;
            haveHigh = true;
        }
    }
    if (!haveLow || !haveHigh)
        return {NotComputedValue, NotComputedValue};
    return limits;
}

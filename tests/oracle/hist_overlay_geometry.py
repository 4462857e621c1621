#!/usr/bin/env python3
"""Reference values for the histogram statistics overlays.

1. The Rayleigh test's critical mean vector length from Greenwood and
   Durand's (1955) tail p = exp(-Z) (1 + (2Z - Z^2) / (4n)), Z = n R^2:
   "first-order" is the series inverted to first order in 1/n,
   Z = -ln p - (2 ln p + (ln p)^2) / (4n), the chart's critical circle;
   "root" is the R at which the series equals p, found by bisection. They
   differ by less than 0.001, under half a pixel on a circle of 500 pixels.
2. Where confidence arcs stand on the drawn circle: the interval
   mean +- half-width of the data, with every direction doubled when only
   0-180 is plotted (axial data), mapped to drawing angles (degrees clockwise
   from the top) by the placement of direction 0 and the sense of rotation.
   An arc is given by the drawing angle it starts at and the one it ends at,
   going clockwise; axial data on the full circle also have the opposite arc.

Run: python3 hist_overlay_geometry.py > hist_overlay_geometry.txt
"""

import math


def greenwood_durand_p(n, r):
    z = n * r * r
    return math.exp(-z) * (1 + (2 * z - z * z) / (4 * n))


def critical_r(n, alpha):
    # p falls as R grows over 0..1 for the cases below; bisect to 1e-15.
    lo, hi = 0.0, 1.0
    for _ in range(200):
        mid = (lo + hi) / 2
        if greenwood_durand_p(n, mid) > alpha:
            lo = mid
        else:
            hi = mid
    return (lo + hi) / 2


def drawing_angle(direction, zero, clockwise):
    return (zero + direction) % 360 if clockwise else (zero - direction) % 360


def arcs(mean, half, half_circle, axial, zero, clockwise):
    f = 2 if half_circle else 1
    low = drawing_angle(f * (mean - half), zero, clockwise)
    high = drawing_angle(f * (mean + half), zero, clockwise)
    start, end = (low, high) if clockwise else (high, low)
    found = [(start, end)]
    if axial and not half_circle:
        found.append(((start + 180) % 360, (end + 180) % 360))
    return found, 2 * f * half


def first_order_r(n, alpha):
    lp = math.log(alpha)
    return math.sqrt((-lp - (2 * lp + lp * lp) / (4 * n)) / n)


print("# rayleigh critical mean vector length: n alpha first-order root")
for n, alpha in [(10, 0.05), (30, 0.01), (5, 0.1)]:
    print(f"rayleigh {n} {alpha} {first_order_r(n, alpha):.10f} {critical_r(n, alpha):.10f}")

print("# confidence arcs: name mean half-width half-circle axial zero clockwise -> span, arcs (start end)")
cases = [
    ("full-clockwise-top", 99, 30, False, False, 0, True),
    ("half-clockwise-top", 99, 30, True, True, 0, True),
    ("half-anticlockwise-right", 99, 30, True, True, 90, False),
    ("axial-full-clockwise-top", 99, 30, False, True, 0, True),
    ("full-anticlockwise-bottom", 350, 25, False, False, 180, False),
]
for name, mean, half, hc, axial, zero, cw in cases:
    found, span = arcs(mean, half, hc, axial, zero, cw)
    text = " ".join(f"{s:g} {e:g}" for s, e in found)
    print(f"{name} {mean} {half} {int(hc)} {int(axial)} {zero} {int(cw)} -> {span:g} {text}")

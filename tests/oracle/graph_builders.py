#!/usr/bin/env python3
"""Expected values of the graph builders' tests (Python 3 standard library).

1. Q-Q plotting positions: sin(d / 2) with d = angle - median brought into
   [-180, 180), for the angles and median of the builder test.
2. A double-width (0-720) linear histogram of 15-degree classes: the counts of
   the 24 classes of one cycle, class b holding [15 b, 15 (b + 1)).
3. A stacked chart whose subgroup column has missing and blank cells: the
   cases of each subgroup, blanks and missings together as one group.
"""
import math

print("# qq: angle median position")
median = 34.8
for a in (345.4, 10.0, 34.8, 200.0, 214.8, 215.0):
    d = (a - median) % 360.0
    if d >= 180.0:
        d -= 360.0
    print(f"{a} {median} {math.sin(math.radians(d) / 2):.15f}")

print("# double width 15 degree classes: class count")
angles = [0, 7.5, 14.9, 15, 44, 90, 91, 180, 270.5, 359.9, 360, 123]
counts = [0] * 24
for a in angles:
    counts[int((a % 360) // 15)] += 1
print(" ".join(str(c) for c in counts))

print("# subgroups: labels A B C; cells (None missing, '' blank)")
cells = ["A", "B", None, "C", "", "A", None, "", "B"]
labels = ["A", "B", "C"]
index = [labels.index(c) if c else len(labels) for c in cells]
print("group indices", " ".join(str(i) for i in index))
print("sizes", " ".join(str(index.count(g)) for g in range(len(labels) + 1)))

print("# subgroup means of the stacked fixture and their second-order grand mean")
print("# (Zar 2010, section 27.4: the mean of the vectors r_j (cos m_j, sin m_j))")
wind = [10, 40, 100, 130, 200, 220, 300, 330, 350]
groups = {}
for a, g in zip(wind, index):
    groups.setdefault(g, []).append(a)
xs, ys = [], []
for g in sorted(groups):
    c = sum(math.cos(math.radians(a)) for a in groups[g]) / len(groups[g])
    s = sum(math.sin(math.radians(a)) for a in groups[g]) / len(groups[g])
    m = math.degrees(math.atan2(s, c)) % 360
    r = math.hypot(c, s)
    xs.append(r * math.cos(math.radians(m)))
    ys.append(r * math.sin(math.radians(m)))
    print(f"group {g} mean {m:.12f} r {r:.12f}")
X, Y = sum(xs) / len(xs), sum(ys) / len(ys)
print(f"grand mean {math.degrees(math.atan2(Y, X)) % 360:.12f} r {math.hypot(X, Y):.12f}")

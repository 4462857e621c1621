#!/usr/bin/env python3
"""Frequency tables of a random fixture, counted with collections.Counter.

Writes freq_table_counter.txt: line 1 the angles of the fixture in case
order ("." for a missing case), then one line "value count" per distinct
value in ascending order, then "total N" (the non-missing cases). The
frequency editor's table of the fixture must equal these lines, and writing
the table back must give the sorted repetition of the values.
"""
import collections
import random

rng = random.Random(20261216)
cases = []
for _ in range(240):
    if rng.random() < 0.08:
        cases.append(None)
    else:
        # Whole and half degrees on a 7.5-degree grid, some repeated often.
        cases.append(rng.randrange(0, 48) * 7.5)

counts = collections.Counter(c for c in cases if c is not None)


def text(x):
    return ("%g" % x)


with open("freq_table_counter.txt", "w") as out:
    out.write(" ".join("." if c is None else text(c) for c in cases) + "\n")
    for value in sorted(counts):
        out.write("%s %d\n" % (text(value), counts[value]))
    out.write("total %d\n" % sum(counts.values()))

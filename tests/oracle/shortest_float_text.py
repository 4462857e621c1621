#!/usr/bin/env python3
"""The text a data file keeps for a number: the variable's decimals when that
text reads back to the stored double, else the shortest text that reads back
exactly (repr(), which gives the fewest digits that round-trip), written in
the "1E20" exponent style (no plus sign, no leading exponent zeros).

Scaled kinds store the value times a factor (proportions x 360, percentages
x 3.6); their text is of the user's units and must give the stored double
back after the same multiplication.

Prints one line per case: kind, decimals, value as float.hex(), text; then,
for the formatter alone, "shortest", the value as float.hex() and its text."""
from decimal import Decimal, ROUND_HALF_UP
import sys

FACTORS = {"Linear": None, "Circ. Proportional": 360.0, "Day of year": None}


def fixed(x, decimals):
    q = Decimal(1).scaleb(-decimals)
    t = str(Decimal(x).quantize(q, rounding=ROUND_HALF_UP))
    if t.startswith("-") and Decimal(t) == 0:
        t = t[1:]
    return t


def program_style(r):
    """A repr() text in the program's general layout: fixed notation while
    the first digit's place is from 10^-4 to 10^14, else "d.dddE<exponent>"."""
    d = Decimal(r)
    if d == 0:
        return "0"  # the program writes no sign on a zero
    if -4 <= d.adjusted() < 15:
        return r[:-2] if r.endswith(".0") else r
    sign, digits, _ = d.as_tuple()
    digits = "".join(map(str, digits)).rstrip("0")
    mantissa = digits[0] + ("." + digits[1:] if len(digits) > 1 else "")
    return ("-" if sign else "") + mantissa + "E" + str(d.adjusted())


def text(kind, decimals, value):
    factor = FACTORS[kind]
    stored = value * factor if factor else value
    shown = stored / factor if factor else stored

    def reads_back(t):
        x = float(t)
        return (x * factor if factor else x) == stored

    t = fixed(shown, decimals) if abs(shown) < 1e18 else None
    if t is not None and reads_back(t):
        return t
    return program_style(repr(shown))


CASES = [
    ("Linear", 3, 1.5),
    ("Linear", 0, -7.0),
    ("Linear", 3, 1e20),
    ("Linear", 3, 0.00012),
    ("Linear", 3, 2.0005),
    ("Linear", 3, 0.1 + 0.2),
    ("Linear", 1, 123456.78901234567),
    ("Linear", 3, -1.2345678901234567e-300),
    ("Linear", 3, sys.float_info.max),
    ("Circ. Proportional", 3, 0.25),
    ("Circ. Proportional", 3, 0.123456789),
    ("Day of year", 3, 200.12345678901234),
]

for kind, decimals, value in CASES:
    print("%s\t%d\t%s\t%s" % (kind, decimals, value.hex(), text(kind, decimals, value)))

SHORTEST = [0.0, -0.0, 0.1, 2.5, -7.0, 0.0001, 0.00001, 0.00012, 1.5e-7, 1e14, 999999999999999.9,
            1e15, 123456789012345678.0, 0.1 + 0.2, 1.0 / 3, -2.0 / 3, 5e-324, 2.2250738585072014e-308,
            sys.float_info.max, -1e20, 4503599627370497.0]
for value in SHORTEST:
    print("shortest\t%s\t%s" % (value.hex(), program_style(repr(value))))

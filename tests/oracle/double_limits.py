#!/usr/bin/env python3
"""Texts of doubles at the limits of the range, rounded half up on the exact
binary value (Python decimal, ROUND_HALF_UP on Decimal(float)); where that text
would read back beyond the largest double (float() gives inf), the digits are
cut toward zero (ROUND_DOWN) instead. Each line:

    float.hex(x) digits text hex-of-float(text)

with text in the general exponent form "d.dddE<exp>" (trailing zeros dropped)
for 15 digits and "d.ddE+<exp>" / "d.ddE-<exp>" (all digits kept) for 3.
"""
import decimal
import math
import sys

VALUES = [
    sys.float_info.max,
    -sys.float_info.max,
    float.fromhex("0x1.ffffffffffffdp+1023"),  # 1.797693134862315e308, rounds up past the limit too
    1e308,
    sys.float_info.min,
    -sys.float_info.min,
    float.fromhex("0x0.fffffffffffffp-1022"),  # largest subnormal
    float.fromhex("0x0.0000000000001p-1022"),  # smallest subnormal
    float.fromhex("0x0.0000000003039p-1022"),  # 12345 x the smallest subnormal
]


def rounded(x, digits, mode):
    d = decimal.Decimal(x)
    exp = d.adjusted()
    q = decimal.Decimal(1).scaleb(exp - digits + 1)
    r = d.quantize(q, rounding=mode)
    if r.adjusted() != exp:  # carried into a new digit
        exp = r.adjusted()
        q = decimal.Decimal(1).scaleb(exp - digits + 1)
        r = d.quantize(q, rounding=mode)
    return r


def text_of(r, digits, keep_zeros):
    sign, ds, _ = r.as_tuple()
    ds = "".join(map(str, ds))[:digits]
    exp = r.adjusted()
    if not keep_zeros:
        ds = ds.rstrip("0") or "0"
    mantissa = ds[0] + ("." + ds[1:] if len(ds) > 1 else "")
    if keep_zeros:
        e = ("E-" if exp < 0 else "E+") + str(abs(exp))
    else:
        e = "E" + str(exp)
    return ("-" if sign else "") + mantissa + e


def main():
    decimal.getcontext().prec = 1200
    print("# float.hex(x) digits text float.hex(float(text)); made by double_limits.py")
    for x in VALUES:
        for digits, keep_zeros in ((15, False), (3, True)):
            r = rounded(x, digits, decimal.ROUND_HALF_UP)
            if math.isinf(float(r)):
                r = rounded(x, digits, decimal.ROUND_DOWN)
            text = text_of(r, digits, keep_zeros)
            back = float(text)
            assert not math.isinf(back)
            print(x.hex(), digits, text, back.hex())


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
"""Writes the expected byte forms of the shared stream routines and the huge
arrays with Python's struct module, independently of the C++ writers.

All integers are little-endian ("<"). A string is a 32-bit signed length and
its 8-bit bytes: Windows-1252 when every character fits, else UTF-8.

Run: python3 tests/oracle/stream_fixtures.py  (writes tests/oracle/stream_fixtures/*.bin)
"""
import math
import os
import struct

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "stream_fixtures")


def text8(s):
    try:
        return s.encode("cp1252")
    except UnicodeEncodeError:
        return s.encode("utf-8")


def string(s):
    b = text8(s)
    return struct.pack("<i", len(b)) + b


def raw_string(b):
    return struct.pack("<i", len(b)) + b


FIXTURES = {
    "double_empty.bin": struct.pack("<i", 0),
    "double_values.bin": struct.pack("<i", 6)
    + struct.pack("<6d", 0.0, -1.5, 3.4e38, 1.7e38, 1e-300, math.pi),
    "int_values.bin": struct.pack("<i", 6)
    + struct.pack("<6i", 0, 1, -1, 0x7FFFFFFE, 0x7FFFFFFD, -2147483648),
    "bool_values.bin": struct.pack("<i", 3) + struct.pack("<3B", 1, 0, 1),
    "string_values.bin": struct.pack("<i", 5)
    + b"".join(string(s) for s in ["", "abc", "Gr\u00f6\u00dfe", "\u20ac", "\u65e5\u672c"]),
    "pchar_values.bin": struct.pack("<i", 3) + raw_string(b"") + raw_string(b"ab") + raw_string(b""),
    "string_list.bin": struct.pack("<i", 3) + b"".join(string(s) for s in ["Arial", "", "x y"]),
    "font_arial.bin": string("Arial") + struct.pack("<i", 10) + struct.pack("<B", 1 | 2),
    "placement.bin": struct.pack("<10i", 2, 3, -1, -2, -8, -31, 10, 20, 810, 620),
}


def main():
    os.makedirs(OUT, exist_ok=True)
    for name, data in sorted(FIXTURES.items()):
        with open(os.path.join(OUT, name), "wb") as f:
            f.write(data)
        print(f"{name}: {len(data)} bytes")


if __name__ == "__main__":
    main()

"""Byte form of a document window's state block in a desktop file.

Layout (little-endian): ten int32 placement fields (flags, show command,
minimized x, y, maximized x, y, normal left, top, right, bottom), the printer
name as int32 length + bytes, then the decimals as int16.
Prints one line per case: name, byte count, hex bytes.
"""
import struct


def block(flags, show, minpos, maxpos, rect, printer, decimals):
    data = struct.pack('<10i', flags, show, *minpos, *maxpos, *rect)
    name = printer.encode('cp1252')
    data += struct.pack('<i', len(name)) + name
    data += struct.pack('<h', decimals)
    return data


CASES = [
    # A normal window at 0,0-300,120 on the default printer with 3 decimals.
    ('normal_default_printer', block(0, 1, (-1, -1), (-1, -1), (0, 0, 300, 120), '', 3)),
    # A maximized window whose normal rectangle is 10,20-410,320, printer
    # "Office Laser", 5 decimals.
    ('maximized_named_printer', block(0, 3, (-1, -1), (-1, -1), (10, 20, 410, 320), 'Office Laser', 5)),
]

for name, data in CASES:
    print(name, len(data), data.hex())

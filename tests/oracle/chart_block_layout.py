#!/usr/bin/env python3
"""Bytes of one saved graph of a TVexScatterChart, packed field by field with
Python's struct module, independently of the program's writers.

The chart: a new TVexScatterChart with data X = (1.5, -2), Y = (0.25), no
lengths, group indices (0, 2) and 3 groups given to SetData, title "Wind",
5 X divisions, legend bottom right (3), LineMode 5, PointCount 7, XVarType 1,
XCycle 360; everything else as constructed. Output: the class name string
followed by the block with data (format version 7), as hex, 64 bytes a line.
Run: python3 chart_block_layout.py > chart_block_layout.txt
"""
import struct

out = bytearray()
i32 = lambda v: out.extend(struct.pack('<i', v))
f64 = lambda v: out.extend(struct.pack('<d', v))
u8 = lambda v: out.extend(struct.pack('<B', v))


def string(s):
    b = s.encode('cp1252')
    i32(len(b))
    out.extend(b)


def strings(lst):
    i32(len(lst))
    for s in lst:
        string(s)


def font(name, size, style):
    string(name)
    i32(size)
    u8(style)


def darray(values):
    i32(len(values))
    for v in values:
        f64(v)


def iarray(values):
    i32(len(values))
    for v in values:
        i32(v)


NO_MINIMUM = 3.4e38

string('TVexScatterChart')
# Base block, with data.
darray([])                # Lengths
darray([0.25])            # YData
darray([1.5, -2.0])       # XData
iarray([0, 2])            # GroupIndex
# XMax, YMax, reserved, XMin, YMin, reserved
for v in (0, 0, 0, 0, 0, 0):
    f64(v)
# DataXMax, DataYMax, DataLenMax, DataXMin, DataYMin, DataLenMin (an empty
# array has the range 0 .. 0)
for v in (1.5, 0.25, 0.0, -2.0, 0.25, 0.0):
    f64(v)
i32(3)                    # DataGroupCount
i32(-1)                   # GroupCount
i32(5); i32(0); i32(0)    # XDivisions, YDivisions, reserved
for s in ('', '', '', 'Wind', '', ''):
    string(s)
# AxesColor, GridColor black; four backgrounds white; StatsLinesColor blue
for c in (0, 0, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFF0000):
    i32(c)
u8(0); u8(0); u8(0); u8(1)   # LegendBoxStyle, TitleBoxStyle, AxesStyle solid, GridStyle dash
i32(1); i32(1)               # AxesWidth, GridWidth
u8(0); u8(0); u8(0)          # PatternedBars, OutlineShapes, OutlineSymbols
for _ in range(5):
    strings([])              # XLabels, YLabels, reserved, GroupNames, reserved
iarray([0xFF0000, 0x0000FF, 0x00FFFF, 0xFF00FF, 0xC0C0C0, 0x00FF00, 0xFFFF00, 0x000000, 0x000080, 0x808080,
        0x008000, 0xFFFFFF, 0x008080, 0x800000, 0x800080, 0x808000, 0xC0DCC0, 0xF0CAA6, 0xF0FBFF, 0xA4A0A0])
iarray(list(range(8)) + [0] * 12)   # SeriesPatterns
# AxisSmallFont, LegendFont, TitleFont, AxesLabelFont, AxisLargeFont
for size in (6, 6, 24, 16, 8):
    font('Arial', size, 0)
u8(0); u8(0); u8(0); u8(3); u8(0)   # XLabelsCentred, PrintFrame, UseAPIHatching, LegendPosition, DrawGrid
u8(1); u8(1); u8(1); u8(0); u8(1)   # ShowTitle, ShowXTitle, ShowYTitle, reserved, ShowLegendTitle
string('')                          # PageLabel
i32(0); u8(1); u8(1)                # NumGroups, XAutoScale, YAutoScale
i32(0); i32(0)                      # YDecimals, XDecimals
u8(0); i32(0); i32(0)               # GridAtLabelsOnly, XLabelRotation, YLabelRotation
u8(0); u8(0); u8(0); u8(0)          # LogX, LogY, reserved, PercentScale
iarray(list(range(12)) + [0] * 8)   # SeriesSymbols
i32(2)                              # SymbolSize
u8(0); u8(0); u8(0)                 # XAutoDivisions, YAutoDivisions, SubgroupRepresentation
f64(1.5); f64(0.25); f64(NO_MINIMUM)  # MinPositiveX, MinPositiveY, MinPositiveLen
i32(0)                              # ArrowSize
i32(0); u8(0); i32(1); u8(0)        # InaccurateStatsColor, StatsPenStyle, StatsPenWidth, AppendSubgroup
u8(0)                               # DegreeSign
# Scatter block: 2 reserved bytes, reserved integer, LineMode, reserved byte, PointCount.
u8(0); u8(0); i32(0); u8(5); u8(0); i32(7)
# TVexScatterChart: ZeroTo360, XVarType, YVarType, XCycle, YCycle.
u8(0); u8(1); u8(0); i32(360); i32(0)

h = out.hex().upper()
for k in range(0, len(h), 128):
    print(h[k:k + 128])

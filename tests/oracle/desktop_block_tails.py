#!/usr/bin/env python3
"""Expected bytes of the fields the circular sheet window and the notepad
append to their window state blocks in desktop files (little-endian, as the
stream routines write them):
  - circular sheet window: one byte, ShowSeconds (1 or 0);
  - notepad: the memo's font: int32 name length, the name's bytes
    (Windows-1252 when every character fits), int32 point size, one style byte
    (bit 0 bold, 1 italic, 2 underline, 3 strike-out).
Run: python3 desktop_block_tails.py > desktop_block_tails.txt
"""
import struct


def font_block(name, size, style):
    raw = name.encode("cp1252")
    return struct.pack("<i", len(raw)) + raw + struct.pack("<iB", size, style)


print("show_seconds_true", struct.pack("<B", 1).hex())
print("show_seconds_false", struct.pack("<B", 0).hex())
# "Liberation Mono" 13 points, bold and italic.
print("font_liberation_mono_13_bold_italic", font_block("Liberation Mono", 13, 1 | 2).hex())

#!/usr/bin/env python3
"""Independent decoder and encoder of the data set's binary stream, written
from its layout with the struct module only (no code of the program).

    python3 binary_stream_decoder.py STREAM_FILE
        Prints a JSON array of [field, value] rows, one per field in stream
        order, every value as text (doubles as Python's repr, which reads back
        exactly).
    python3 binary_stream_decoder.py --write-fixture FILE
        Writes the fixed stream of fixture() (binary_stream_fixture.bin, which
        the reader's test loads).

Layout, all integers little-endian:
    title: string; variable count: int32;
    per variable: type code (uint8), then its record:
        name: string; count: int32; type code: uint8; decimals: int32;
        store: int32 rows, then per row a float64 (numeric kinds), an int32
        (subgroup 14) or a string (label 13);
        circular kinds (1..10, 15): group width float64;
        lunar (15): time zone int32;
        subgroup (14): int32 label count, then the labels as strings.
    string: int32 length, then that many bytes, every one of them text (a zero
        byte too: a data set's title, names and labels may hold one).
The last row, "rest", counts the bytes left over (0 for a whole stream).
"""
import json
import struct
import sys

CIRCULAR = set(range(1, 11)) | {15}
LUNAR = 15
LABEL = 13
SUBGROUP = 14


def decode_text(raw):
    # 8-bit text: valid UTF-8 holding a multi-byte sequence is UTF-8,
    # anything else Windows-1252 (Latin-1 where 1252 has no character).
    if any(b >= 0x80 for b in raw):
        try:
            return raw.decode("utf-8")
        except UnicodeDecodeError:
            pass
    out = []
    for b in raw:
        try:
            out.append(bytes([b]).decode("cp1252"))
        except UnicodeDecodeError:
            out.append(chr(b))
    return "".join(out)


class Reader:
    def __init__(self, data):
        self.data = data
        self.pos = 0

    def take(self, fmt):
        size = struct.calcsize(fmt)
        if self.pos + size > len(self.data):
            raise ValueError("stream ends at byte %d" % self.pos)
        (value,) = struct.unpack_from(fmt, self.data, self.pos)
        self.pos += size
        return value

    def int32(self):
        return self.take("<i")

    def byte(self):
        return self.take("<B")

    def double(self):
        return self.take("<d")

    def string(self):
        length = self.int32()
        if length < 0 or self.pos + length > len(self.data):
            raise ValueError("string of %d bytes at byte %d" % (length, self.pos))
        raw = self.data[self.pos:self.pos + length]
        self.pos += length
        return decode_text(raw)


def decode(data):
    r = Reader(data)
    rows = [["title", r.string()]]
    count = r.int32()
    rows.append(["variables", str(count)])
    for i in range(1, count + 1):
        code = r.byte()
        rows.append(["%d.code" % i, str(code)])
        rows.append(["%d.name" % i, r.string()])
        rows.append(["%d.count" % i, str(r.int32())])
        rows.append(["%d.type" % i, str(r.byte())])
        rows.append(["%d.decimals" % i, str(r.int32())])
        store = r.int32()
        rows.append(["%d.rows" % i, str(store)])
        for k in range(1, store + 1):
            if code == LABEL:
                value = r.string()
            elif code == SUBGROUP:
                value = str(r.int32())
            else:
                value = repr(r.double())
            rows.append(["%d.row.%d" % (i, k), value])
        if code in CIRCULAR:
            rows.append(["%d.groupwidth" % i, repr(r.double())])
        if code == LUNAR:
            rows.append(["%d.timezone" % i, str(r.int32())])
        if code == SUBGROUP:
            labels = r.int32()
            rows.append(["%d.labels" % i, str(labels)])
            for k in range(1, labels + 1):
                rows.append(["%d.label.%d" % (i, k), r.string()])
    rows.append(["rest", str(len(data) - r.pos)])
    return rows


def pack_string(raw):
    return struct.pack("<i", len(raw)) + raw


def fixture():
    """Three variables; the values the reader's test expects are noted here."""
    missing, blank = 3.4e38, 1.7e38
    out = pack_string("Py \u2013 Stream".encode("cp1252"))  # en dash, byte 0x96
    out += struct.pack("<i", 3)
    # Axial "Axis": 2 cases in a store of 3 rows (45.5, missing, blank), 2 decimals, width 15.
    out += struct.pack("<B", 2) + pack_string(b"Axis") + struct.pack("<iBi", 2, 2, 2)
    out += struct.pack("<i3d", 3, 45.5, missing, blank) + struct.pack("<d", 15.0)
    # Subgroup "Site": cases 1 and 0 over the labels Nord and S\u00fcd (UTF-8).
    out += struct.pack("<B", 14) + pack_string(b"Site") + struct.pack("<iBi", 2, 14, 3)
    out += struct.pack("<i2i", 2, 1, 0)
    out += struct.pack("<i", 2) + pack_string(b"Nord") + pack_string("S\u00fcd".encode("utf-8"))
    # Label "Note": "Gr\u00f6\u00dfe" in UTF-8, and a text that holds a zero byte ("abc\0def").
    out += struct.pack("<B", 13) + pack_string(b"Note") + struct.pack("<iBi", 2, 13, 3)
    out += struct.pack("<i", 2) + pack_string("Gr\u00f6\u00dfe".encode("utf-8")) + pack_string(b"abc\0def")
    return out


def main():
    if sys.argv[1] == "--write-fixture":
        with open(sys.argv[2], "wb") as f:
            f.write(fixture())
        return
    with open(sys.argv[1], "rb") as f:
        data = f.read()
    print(json.dumps(decode(data)))


if __name__ == "__main__":
    main()

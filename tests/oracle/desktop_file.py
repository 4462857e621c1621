#!/usr/bin/env python3
"""A desktop (workspace) file modelled with Python's struct, little-endian:

  13 bytes  length byte 12, "VEX2 Desktop"
  1 status saved, 1 results saved, uint16 results pages, 1 graphs saved,
  uint16 graph pages - 1, 1 editor saved, 1 notepad saved,
  uint16 window states stored, uint16 format version (7)
  string  data file path (int32 length + 8-bit bytes)
  status window state (window-state block: ten int32 placement fields,
          printer name as string, int16 decimals)
  string list  notes (int32 count, then strings)
  notepad state when its flag is set (the block, then the font: name as
          string, int32 points, style byte)
  results window state when its flag is set (the block, the font, the
          seconds byte, int32 page count, per page its caption as string and
          the int32 size of its sheet file followed by that many bytes, then
          the int32 index of the active page)
  window order: one class name (string) per saved window, back to front
  double  the data file's modification time as a date serial (days since
          1899-12-30, local time), 0 when the file is missing

Usage:
  desktop_file.py write OUT DATA [--notepad] [--results N]
                                                writes a desktop for DATA; with
                                                N results pages whose sheet
                                                files are empty (size 0)
  desktop_file.py parse FILE                    prints the fields as JSON
  desktop_file.py serial FILE                   the date serial of FILE's mtime
"""
import json
import os
import struct
import sys
import time

SIGNATURE = bytes([12]) + b"VEX2 Desktop"
HEADER = struct.Struct("<13sBBHBHBBHH")  # 26 bytes


def pack_str(text):
    raw = text.encode("cp1252")
    return struct.pack("<i", len(raw)) + raw


def date_serial(path):
    """Local modification time as days since 1899-12-30 (a Delphi date-time)."""
    if not os.path.exists(path):
        return 0.0
    mtime = os.stat(path).st_mtime
    local = time.localtime(mtime)
    offset = local.tm_gmtoff
    return (mtime + offset) / 86400.0 + 25569.0


def window_block(rect, decimals, show=1, printer=""):
    data = struct.pack("<10i", 0, show, -1, -1, -1, -1, *rect)
    return data + pack_str(printer) + struct.pack("<h", decimals)


def write(out, data, notepad, results):
    count = 1 + (1 if notepad else 0) + (1 if results else 0)
    out_bytes = HEADER.pack(SIGNATURE, 1, 1 if results else 0, results, 0, 0, 0, 1 if notepad else 0, count, 7)
    out_bytes += pack_str(data)
    # The status window at 10,10-410,250 with 3 decimals.
    out_bytes += window_block((10, 10, 410, 250), 3)
    notes = ["Kestrel headings, spring 2024", "Caf\u00e9 roof site"]
    out_bytes += struct.pack("<i", len(notes)) + b"".join(pack_str(n) for n in notes)
    order = ["TStatusWin"]
    if notepad:
        # The notepad at 300,40-700,340 with 2 decimals, font Liberation Mono
        # 11 points bold.
        out_bytes += window_block((300, 40, 700, 340), 2)
        out_bytes += pack_str("Liberation Mono") + struct.pack("<iB", 11, 1)
        # Back to front: the status window behind, the notepad in front.
        order = ["TStatusWin", "TNotepad"]
    if results:
        # The results window at 20,60-620,460 with 4 decimals, cells in
        # Liberation Sans 10 points, no seconds; pages "Page 1" ... with empty
        # sheet files, the last one active; in front of the others.
        out_bytes += window_block((20, 60, 620, 460), 4)
        out_bytes += pack_str("Liberation Sans") + struct.pack("<iB", 10, 0) + struct.pack("<B", 0)
        out_bytes += struct.pack("<i", results)
        for page in range(1, results + 1):
            out_bytes += pack_str("Page %d" % page) + struct.pack("<i", 0)
        out_bytes += struct.pack("<i", results - 1)
        order.append("TResultsWin")
    out_bytes += b"".join(pack_str(n) for n in order)
    out_bytes += struct.pack("<d", date_serial(data))
    with open(out, "wb") as f:
        f.write(out_bytes)


class Reader:
    def __init__(self, data):
        self.data = data
        self.pos = 0

    def take(self, fmt):
        s = struct.Struct(fmt)
        values = s.unpack_from(self.data, self.pos)
        self.pos += s.size
        return values

    def string(self):
        (n,) = self.take("<i")
        if n < 0 or n > len(self.data) - self.pos:
            raise ValueError("bad string length %d at %d" % (n, self.pos - 4))
        raw = self.data[self.pos:self.pos + n]
        self.pos += n
        try:
            return raw.decode("utf-8") if any(b >= 0x80 for b in raw) else raw.decode("cp1252")
        except UnicodeDecodeError:
            return raw.decode("cp1252")

    def block(self):
        placement = self.take("<10i")
        printer = self.string()
        (decimals,) = self.take("<h")
        return {"show": placement[1], "rect": list(placement[6:10]), "printer": printer, "decimals": decimals}


def parse(path):
    with open(path, "rb") as f:
        data = f.read()
    r = Reader(data)
    (sig, status, results, rpages, graphs, gpages, editor, notepad, count, version) = r.take(HEADER.format)
    out = {
        "signature_ok": sig == SIGNATURE,
        "status": status, "results": results, "results_pages": rpages,
        "graphs": graphs, "graph_pages_less_1": gpages, "editor": editor,
        "notepad": notepad, "count": count, "version": version,
        "size": len(data),
    }
    out["data_path"] = r.string()
    # The date is always the last eight bytes.
    (out["date"],) = struct.unpack_from("<d", data, len(data) - 8)
    out["status_block"] = r.block()
    if not editor:
        (n,) = r.take("<i")
        out["notes"] = [r.string() for _ in range(n)]
        if notepad:
            out["notepad_block"] = r.block()
            out["notepad_font"] = [r.string(), r.take("<i")[0], r.take("<B")[0]]
        if not graphs and not results:
            names = []
            while r.pos < len(data) - 8:
                names.append(r.string())
            if r.pos != len(data) - 8:
                raise ValueError("window names run into the date")
            out["window_order"] = names
    print(json.dumps(out, ensure_ascii=False))


def main():
    if len(sys.argv) >= 4 and sys.argv[1] == "write":
        options = sys.argv[4:]
        results = int(options[options.index("--results") + 1]) if "--results" in options else 0
        write(sys.argv[2], sys.argv[3], "--notepad" in options, results)
    elif len(sys.argv) == 3 and sys.argv[1] == "parse":
        parse(sys.argv[2])
    elif len(sys.argv) == 3 and sys.argv[1] == "serial":
        print(repr(date_serial(sys.argv[2])))
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
"""An independent reader and writer of saved chart blocks, from the layout
alone (struct and a 10-byte x87 codec of its own), so that our reader can be
fed blocks it did not write and our blocks can be read by a program that did
not write them.

    chart_blocks.py random  CLASS SEED FIELDS        random valid values
    chart_blocks.py write   CLASS VERSION DATA FIELDS BLOCK
    chart_blocks.py read    CLASS VERSION DATA BLOCK FIELDS
    chart_blocks.py compare CLASS VERSION DATA A B [SKIP,...]
    chart_blocks.py prepare CLASS VERSION DATA SEED FIELDS BLOCK   random, then write
    chart_blocks.py check   CLASS VERSION DATA FIELDS BLOCK7 [SKIP,...]
                            reads a version-7 block and compares the fields a
                            stream of VERSION holds with FIELDS
    chart_blocks.py kinds   CLASS                 "name=type" of every field
    chart_blocks.py prepare-all CLASS FOLDER    prepare for every case of CASES
                            into FOLDER/vV-dD.txt and FOLDER/vV-dD.bin
    chart_blocks.py check-all   CLASS FOLDER    check FOLDER/vV-dD.ours (our
                            version-7 block written after reading vV-dD.bin)

DATA is 1 for a block with data, 0 without. FIELDS files hold one
"name=value" line per field: integers in decimal, doubles and extended values
as float.hex(), strings as the hex of their bytes, lists and arrays as
comma-separated items, fonts as name-hex/size/style, the 2-D table as rows
joined by ';', subgroup lists as items joined by ';' with their fields
joined by ':'. Reserved fields are named r1, r2, ... in order of appearance.
"""
import math
import random
import struct
import sys

# (name, type, first version, with data only)
BASE = [
    ("Lengths", "darr", 0, True), ("YData", "darr", 0, True), ("XData", "darr", 0, True),
    ("GroupIndex", "iarr", 0, True),
    ("XMax", "f64", 0, True), ("YMax", "f64", 0, True), ("r1", "f64", 0, True),
    ("XMin", "f64", 0, True), ("YMin", "f64", 0, True), ("r2", "f64", 0, True),
    ("DataXMax", "f64", 0, True), ("DataYMax", "f64", 0, True), ("DataLenMax", "f64", 0, True),
    ("DataXMin", "f64", 0, True), ("DataYMin", "f64", 0, True), ("DataLenMin", "f64", 0, True),
    ("DataGroupCount", "i32:-1..65536", 0, True), ("GroupCount", "i32:-1..65536", 0, True),
    ("XDivisions", "i32:0..10000", 0, False), ("YDivisions", "i32:0..10000", 0, False), ("r3", "i32", 0, False),
    ("XAxisTitle", "str", 0, False), ("YAxisTitle", "str", 0, False), ("r4", "str", 0, False),
    ("Title", "str", 0, False), ("LegendTitle", "str", 0, False), ("FileName", "str", 0, False),
    ("AxesColor", "colour", 0, False), ("GridColor", "colour", 0, False),
    ("LegendBackgroundColor", "colour", 0, False), ("BackgroundColor", "colour", 0, False),
    ("GridBackgroundColor", "colour", 0, False), ("TitleBackgroundColor", "colour", 0, False),
    ("StatsLinesColor", "colour", 0, False),
    ("LegendBoxStyle", "u8:0..6", 0, False), ("TitleBoxStyle", "u8:0..6", 0, False),
    ("AxesStyle", "u8:0..5", 0, False), ("GridStyle", "u8:0..5", 0, False),
    ("AxesWidth", "i32:1..10", 0, False), ("GridWidth", "i32:1..10", 0, False),
    ("PatternedBars", "bool", 0, False), ("OutlineShapes", "bool", 0, False), ("OutlineSymbols", "bool", 0, False),
    ("XLabels", "strlist", 0, False), ("YLabels", "strlist", 0, False), ("r5", "strlist", 0, False),
    ("GroupNames", "strlist", 0, False), ("r6", "strlist", 0, False),
    ("SeriesColors", "iarr:colour", 0, False), ("SeriesPatterns", "iarr:0..7", 0, False),
    ("AxisSmallFont", "font", 0, False), ("LegendFont", "font", 0, False), ("TitleFont", "font", 0, False),
    ("AxesLabelFont", "font", 0, False), ("AxisLargeFont", "font", 0, False),
    ("XLabelsCentred", "bool", 0, False), ("PrintFrame", "bool", 0, False), ("UseAPIHatching", "bool", 0, False),
    ("LegendPosition", "u8:0..6", 0, False), ("DrawGrid", "bool", 0, False),
    ("ShowTitle", "bool", 1, False), ("ShowXTitle", "bool", 1, False), ("ShowYTitle", "bool", 1, False),
    ("r7", "bool", 1, False), ("ShowLegendTitle", "bool", 1, False),
    ("PageLabel", "str", 1, False),
    ("NumGroups", "i32:-1..65536", 2, False), ("XAutoScale", "bool", 2, False), ("YAutoScale", "bool", 2, False),
    ("YDecimals", "i32:0..6", 4, False), ("XDecimals", "i32:0..6", 4, False),
    ("GridAtLabelsOnly", "bool", 4, False), ("XLabelRotation", "i32:0..359", 4, False),
    ("YLabelRotation", "i32:0..359", 4, False),
    ("LogX", "bool", 4, False), ("LogY", "bool", 4, False), ("r8", "bool", 4, False), ("PercentScale", "bool", 4, False),
    ("SeriesSymbols", "iarr:0..11", 4, False), ("SymbolSize", "i32:1..10", 4, False),
    ("XAutoDivisions", "bool", 4, False), ("YAutoDivisions", "bool", 4, False),
    ("SubgroupRepresentation", "u8:0..2", 4, False),
    ("MinPositiveX", "f64", 4, False), ("MinPositiveY", "f64", 4, False), ("MinPositiveLen", "f64", 4, False),
    ("ArrowSize", "i32:1..10", 4, False),
    ("InaccurateStatsColor", "colour", 5, False), ("StatsPenStyle", "u8:0..5", 5, False),
    ("StatsPenWidth", "i32:1..10", 5, False), ("AppendSubgroup", "bool", 5, False),
    ("DegreeSign", "bool", 7, False),
]

HIST_BASE = [
    ("Axial", "bool", 0, False), ("KappaTooSmall", "bool", 0, False),
    ("MeanAngle", "f64", 0, False), ("ConfInt95", "f64", 0, False), ("ConfInt99", "f64", 0, False),
    ("StatsOverlay", "bool", 0, False),
    ("ClassWidth", "f64", 0, False), ("R", "f64", 0, False),
    ("CentredClasses", "bool", 0, False), ("TwoVariables", "bool", 0, False),
    ("FreqTable", "d2arr", 0, True),
    ("r9", "f64", 2, False), ("VarArrowhead", "bool", 2, False),
    ("SubStats", "substats", 3, False),
    ("SubgroupMeans", "bool", 3, False),
    ("RotateSymbols", "bool", 4, False), ("VarType", "u8:0..1", 4, False),
    ("DaysInYear", "i32:365..366", 4, False), ("WeeksInYear", "i32:52..53", 4, False),
    ("WeightedMeanAngle", "f64", 4, False), ("SecondName", "str", 4, False),
    ("ShowCross", "bool", 5, False), ("GridRingsShown", "bool", 5, False),
    ("RadiusLabelPosition", "bool", 5, False), ("PlotCritical", "bool", 5, False),
    ("CriticalP", "f64", 5, False), ("CaseCount", "i32", 5, False),
    ("WeightedRScaled", "f64", 6, False), ("WeightedR", "f64", 6, False),
    ("EllipseX", "f64", 7, False), ("EllipseY", "f64", 7, False),
]

HIST = [
    ("HistType", "u8:0..1", 0, False), ("LegacySymbolSize", "i32:0..0", 0, False),
    ("CircHistOpt", "u8:0..1", 0, False), ("LegacyQuadrantLabels", "u8:0..0", 0, False),
    ("CompassLinear", "bool", 0, False), ("ZeroPercent", "f64", 0, False),
    ("ExcludeZeros", "bool", 0, False), ("LinHistOpt", "u8:0..1", 0, False),
    ("ZeroOffset", "f64", 4, False),
    ("NPlacement", "u8:0..3", 4, False), ("Clockwise", "bool", 4, False), ("MinorDivisions", "u8:0..2", 4, False),
    ("LabelMinorDivisions", "bool", 4, False), ("LabelsInSectors", "bool", 4, False),
    ("MinorTickCount", "i32:0..10", 4, False),
    ("FixedClassWidth", "bool", 4, False), ("CompassAlways", "bool", 4, False), ("CircleDiam", "i32:0..1000", 4, False),
]

SCATTER = [
    ("r10", "bool", 0, False), ("r11", "bool", 0, False), ("r12", "i32", 0, False),
    ("LineMode", "u8:0..5", 0, False), ("r13", "bool", 0, False), ("PointCount", "i32:0..1000", 0, False),
]
UNIFORM = [
    ("ExtendedAxes", "bool", 0, False), ("SampleSize", "i32:0..1000", 0, False), ("PlotCount", "i32:0..1000", 0, False),
    ("Kappa", "f64", 0, False), ("MeanDirection", "f64", 0, False), ("QuantileKind", "u8:0..2", 0, False),
    ("SampleValues", "darr", 0, False),
]
VEX_SCATTER = [
    ("ZeroTo360", "bool", 3, False), ("XVarType", "u8:0..1", 3, False), ("YVarType", "u8:0..1", 3, False),
    ("XCycle", "i32:1..366", 3, False), ("YCycle", "i32:1..366", 3, False),
]
VEX_HIST = [("VarTypeOfData", "u8:0..1", 3, False)]

CLASSES = {
    "TDRVScatterChart": BASE + SCATTER,
    "TDRVScatter2Plot": BASE + SCATTER,
    "TDRVUniformChart": BASE + SCATTER + UNIFORM,
    "TVexScatterChart": BASE + SCATTER + VEX_SCATTER,
    "TDRVHistChart": BASE + HIST_BASE + HIST,
    "TVexHistChart": BASE + HIST_BASE + HIST + VEX_HIST,
}


def present(field, version, data):
    _, _, first, with_data = field
    return version >= first and (data or not with_data)


# ---- the 80-bit x87 extended format

def ext_bytes(x):
    if math.isnan(x):
        return struct.pack("<QH", 0xC000000000000000, 0x7FFF)
    sign = 0x8000 if math.copysign(1.0, x) < 0 else 0
    if math.isinf(x):
        return struct.pack("<QH", 0x8000000000000000, 0x7FFF | sign)
    if x == 0:
        return struct.pack("<QH", 0, sign)
    m, e = math.frexp(abs(x))  # abs(x) = m * 2**e, 0.5 <= m < 1
    return struct.pack("<QH", int(m * 2 ** 64), (e - 1 + 16383) | sign)


def ext_value(raw):
    mantissa, top = struct.unpack("<QH", raw)
    sign = -1.0 if top & 0x8000 else 1.0
    exponent = top & 0x7FFF
    if exponent == 0x7FFF:
        return sign * math.inf if mantissa << 1 == 1 << 64 else math.nan
    if exponent == 0 and mantissa == 0:
        return sign * 0.0
    return sign * math.ldexp(mantissa, exponent - 16383 - 63)


# ---- reading and writing the items

class Reader:
    def __init__(self, data):
        self.data, self.at = data, 0

    def take(self, n):
        if self.at + n > len(self.data):
            raise EOFError("block ends early at byte %d" % self.at)
        chunk = self.data[self.at:self.at + n]
        self.at += n
        return chunk

    def unpack(self, fmt):
        return struct.unpack(fmt, self.take(struct.calcsize(fmt)))


def base_type(kind):
    return kind.split(":")[0]


def read_item(r, kind):
    t = base_type(kind)
    if t in ("i32", "colour"):
        return r.unpack("<i")[0]
    if t in ("u8", "bool"):
        return r.unpack("<B")[0]
    if t == "f64":
        return r.unpack("<d")[0]
    if t == "str":
        (n,) = r.unpack("<i")
        return r.take(n).split(b"\0")[0]
    if t == "strlist":
        (n,) = r.unpack("<i")
        return [read_item(r, "str") for _ in range(n)]
    if t == "font":
        return (read_item(r, "str"), r.unpack("<i")[0], r.unpack("<B")[0])
    if t == "darr":
        (n,) = r.unpack("<i")
        return list(r.unpack("<%dd" % n))
    if t == "iarr":
        (n,) = r.unpack("<i")
        return list(r.unpack("<%di" % n))
    if t == "d2arr":
        rows, cols = r.unpack("<ii")
        return [list(r.unpack("<%dd" % cols)) for _ in range(rows)]
    raise ValueError(kind)


def write_item(out, kind, v):
    t = base_type(kind)
    if t in ("i32", "colour"):
        out += struct.pack("<i", v)
    elif t in ("u8", "bool"):
        out += struct.pack("<B", v)
    elif t == "f64":
        out += struct.pack("<d", v)
    elif t == "str":
        out += struct.pack("<i", len(v)) + v
    elif t == "strlist":
        out += struct.pack("<i", len(v))
        for s in v:
            write_item(out, "str", s)
    elif t == "font":
        write_item(out, "str", v[0])
        out += struct.pack("<iB", v[1], v[2])
    elif t == "darr":
        out += struct.pack("<i%dd" % len(v), len(v), *v)
    elif t == "iarr":
        out += struct.pack("<i%di" % len(v), len(v), *v)
    elif t == "d2arr":
        cols = len(v[0]) if v else 0
        out += struct.pack("<ii", len(v), cols)
        for row in v:
            out += struct.pack("<%dd" % cols, *row)
    else:
        raise ValueError(kind)


# A subgroup item: MeanAngle, ConfInt95, ConfInt99, R, Label, then (v>=6)
# WeightedRScaled, WeightedR, WeightedMeanAngle (extended), KappaTooSmall,
# then (v>=7) EllipseX, EllipseY.
def read_substats(r, version):
    (n,) = r.unpack("<i")
    items = []
    for _ in range(n):
        item = list(r.unpack("<4d")) + [read_item(r, "str")]
        if version >= 6:
            item += [ext_value(r.take(10)) for _ in range(3)] + [r.unpack("<B")[0]]
        if version >= 7:
            item += list(r.unpack("<2d"))
        items.append(item + [0.0] * (11 - len(item)))
    grand = list(r.unpack("<2d")) if version >= 7 else []
    return (items, grand)


def write_substats(out, version, v):
    items, grand = v
    out += struct.pack("<i", len(items))
    for item in items:
        out += struct.pack("<4d", *item[:4])
        write_item(out, "str", item[4])
        if version >= 6:
            for x in item[5:8]:
                out += ext_bytes(x)
            out += struct.pack("<B", item[8])
        if version >= 7:
            out += struct.pack("<2d", *item[9:11])
    if version >= 7:
        out += struct.pack("<2d", *grand)


def read_block(cls, version, data, raw):
    r = Reader(raw)
    fields = {}
    for field in CLASSES[cls]:
        if present(field, version, data):
            name, kind = field[0], field[1]
            fields[name] = read_substats(r, version) if kind == "substats" else read_item(r, kind)
    if r.at != len(raw):
        raise ValueError("%d bytes after the block" % (len(raw) - r.at))
    return fields


def write_block(cls, version, data, fields):
    out = bytearray()
    for field in CLASSES[cls]:
        if present(field, version, data):
            name, kind = field[0], field[1]
            if kind == "substats":
                write_substats(out, version, fields[name])
            else:
                write_item(out, kind, fields[name])
    return bytes(out)


# ---- the text form of the fields

def text_of(kind, v):
    t = base_type(kind)
    if t == "f64":
        return float.hex(v)
    if t == "str":
        return v.hex()
    if t == "strlist":
        return ",".join(s.hex() for s in v)
    if t == "font":
        return "%s/%d/%d" % (v[0].hex(), v[1], v[2])
    if t == "darr":
        return ",".join(float.hex(x) for x in v)
    if t == "iarr":
        return ",".join(str(x) for x in v)
    if t == "d2arr":
        return ";".join(",".join(float.hex(x) for x in row) for row in v)
    if t == "substats":
        items, grand = v
        return "|".join([";".join(":".join(
            x.hex() if isinstance(x, bytes) else (float.hex(x) if isinstance(x, float) else str(x)) for x in item)
            for item in items), ",".join(float.hex(x) for x in grand)])
    return str(v)


def value_of(kind, s):
    t = base_type(kind)
    split = lambda text, sep: [] if text == "" else text.split(sep)
    if t == "f64":
        return float.fromhex(s)
    if t == "str":
        return bytes.fromhex(s)
    if t == "strlist":
        return [bytes.fromhex(x) for x in split(s, ",")]
    if t == "font":
        name, size, style = s.split("/")
        return (bytes.fromhex(name), int(size), int(style))
    if t == "darr":
        return [float.fromhex(x) for x in split(s, ",")]
    if t == "iarr":
        return [int(x) for x in split(s, ",")]
    if t == "d2arr":
        return [[float.fromhex(x) for x in split(row, ",")] for row in s.split(";")] if s else []
    if t == "substats":
        items_text, grand_text = s.split("|")
        items = []
        for item_text in split(items_text, ";"):
            parts = item_text.split(":")
            item = [float.fromhex(x) for x in parts[:4]] + [bytes.fromhex(parts[4])]
            item += [int(x) if x.lstrip("-").isdigit() else float.fromhex(x) for x in parts[5:]]
            items.append(item)
        return (items, [float.fromhex(x) for x in split(grand_text, ",")])
    return int(s)


def save_fields(path, cls, fields):
    kinds = {f[0]: f[1] for f in CLASSES[cls]}
    with open(path, "w") as out:
        for name, v in fields.items():
            out.write("%s=%s\n" % (name, text_of(kinds[name], v)))


def load_fields(path, cls):
    kinds = {f[0]: f[1] for f in CLASSES[cls]}
    fields = {}
    with open(path) as f:
        for line in f:
            name, _, text = line.rstrip("\n").partition("=")
            fields[name] = value_of(kinds[name], text)
    return fields


# ---- random valid values

TEXTS = [b"", b"Wind", b"Caf\xe9 & Bar", "\u03b1\u03b2 \u6708".encode("utf-8"), b"x" * 300, b"A\tB"]


def random_value(rng, kind):
    t = base_type(kind)
    rest = kind.split(":")[1] if ":" in kind else ""
    if t == "bool":
        return rng.randint(0, 1)
    if t in ("u8", "i32") and ".." in rest:
        low, high = (int(x) for x in rest.split(".."))
        return rng.randint(low, high)
    if t == "u8":
        return rng.randint(0, 1)
    if t == "i32":
        return rng.choice([0, 1, -1, 7, 2147483647, -2147483648])
    if t == "colour":
        return rng.choice([0, 0xFFFFFF, 0x00FF0000, 0x123456, -2147483633])
    if t == "f64":
        return rng.choice([0.0, -0.0, 1.5, -360.0, 1e-310, 1.7976931348623157e308, rng.uniform(-1e6, 1e6)])
    if t == "str":
        return rng.choice(TEXTS)
    if t == "strlist":
        return [rng.choice(TEXTS) for _ in range(rng.randint(0, 4))]
    if t == "font":
        return (rng.choice([b"Arial", b"Liberation Sans", b"Caf\xe9"]), rng.randint(1, 72), rng.randint(0, 15))
    if t == "darr":
        return [rng.choice([rng.uniform(-400, 400), math.inf, -math.inf, math.nan, 0.0])
                for _ in range(rng.randint(0, 20))]
    if t == "iarr":
        low, high = ((int(x) for x in rest.split("..")) if ".." in rest else (0, 100))
        if rest == "colour":
            low, high = 0, 0xFFFFFF
        return [rng.randint(low, high) for _ in range(rng.randint(0, 25))]
    if t == "d2arr":
        rows, cols = rng.randint(1, 4), rng.randint(1, 36)
        return [[float(rng.randint(0, 50)) for _ in range(cols)] for _ in range(rows)]
    if t == "substats":
        items = []
        for _ in range(rng.randint(0, 12)):
            items.append([rng.uniform(0, 360), rng.uniform(0, 90), -999.0, rng.uniform(0, 1), rng.choice(TEXTS),
                          rng.uniform(0, 1), rng.uniform(0, 1), rng.uniform(0, 360), rng.randint(0, 1),
                          rng.uniform(-5, 5), rng.uniform(-5, 5)])
        return (items, [rng.uniform(0, 360), rng.uniform(0, 1)])
    raise ValueError(kind)


def in_version(kind, v, version):
    """What a stream of the version holds of a value."""
    if kind != "substats" or v is None:
        return v
    items, grand = v
    width = 11 if version >= 7 else 9 if version >= 6 else 5
    return ([item[:width] + [0.0] * (11 - width) for item in items], grand if version >= 7 else [])


# Every version with data, and two without: (version, with data, seed).
CASES = [(v, 1, v + 1) for v in range(8)] + [(7, 0, 11), (3, 0, 12)]


def main(argv):
    command, cls = argv[1], argv[2]
    if command == "random":
        rng = random.Random(int(argv[3]))
        save_fields(argv[4], cls, {f[0]: random_value(rng, f[1]) for f in CLASSES[cls]})
    elif command == "write":
        version, data = int(argv[3]), argv[4] == "1"
        with open(argv[6], "wb") as out:
            out.write(write_block(cls, version, data, load_fields(argv[5], cls)))
    elif command == "read":
        version, data = int(argv[3]), argv[4] == "1"
        with open(argv[5], "rb") as f:
            save_fields(argv[6], cls, read_block(cls, version, data, f.read()))
    elif command == "compare":
        version, data = int(argv[3]), argv[4] == "1"
        a, b = load_fields(argv[5], cls), load_fields(argv[6], cls)
        skip = set(argv[7].split(",")) if len(argv) > 7 and argv[7] else set()
        kinds = {f[0]: f[1] for f in CLASSES[cls]}
        shown = lambda name, fields: text_of(kinds[name], in_version(kinds[name], fields.get(name), version))
        differ = [name for f in CLASSES[cls] for name in [f[0]]
                  if present(f, version, data) and name not in skip and shown(name, a) != shown(name, b)]
        for name in differ:
            print("%s: %s != %s" % (name, shown(name, a)[:120], shown(name, b)[:120]))
        return 1 if differ else 0
    elif command == "kinds":
        for name, kind, _, _ in CLASSES[cls]:
            print("%s=%s" % (name, base_type(kind)))
    elif command in ("prepare-all", "check-all"):
        failed = 0
        for version, data, seed in CASES:
            stem = "%s/v%d-d%d" % (argv[3], version, data)
            if command == "prepare-all":
                main([argv[0], "prepare", cls, str(version), str(data), str(seed), stem + ".txt", stem + ".bin"])
            elif main([argv[0], "check", cls, str(version), str(data), stem + ".txt", stem + ".ours"]):
                print("  in version %d, %s data" % (version, "with" if data else "without"))
                failed = 1
        return failed
    elif command == "prepare":
        version, data = int(argv[3]), argv[4] == "1"
        rng = random.Random(int(argv[5]))
        fields = {f[0]: random_value(rng, f[1]) for f in CLASSES[cls]}
        save_fields(argv[6], cls, fields)
        with open(argv[7], "wb") as out:
            out.write(write_block(cls, version, data, fields))
    elif command == "check":
        version, data = int(argv[3]), argv[4] == "1"
        with open(argv[6], "rb") as f:
            got = read_block(cls, 7, data, f.read())
        save_fields(argv[6] + ".txt", cls, got)
        return main([argv[0], "compare", cls, str(version), argv[4], argv[5], argv[6] + ".txt"] + argv[7:8])
    else:
        raise SystemExit(__doc__)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))

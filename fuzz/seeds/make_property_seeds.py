#!/usr/bin/env python3
"""Writes the seed corpora of the property harnesses fuzz_roundtrip and
fuzz_pasteundo into the folders beside this script. The bytes follow the
input layout that fuzz/FuzzDataSetInput.h describes; the tables of edge
texts are indexed as FuzzDataSetInput.cpp lists them (0 missing, 1 blank,
2 empty text, then the kind's own entries)."""
import os

HERE = os.path.dirname(os.path.abspath(__file__))

# Kind codes and the number of entries in each kind's table of edge texts.
ANGLES, AXIAL, PROPORT, PERCENT, TIME, DOW, MOY, WOY, DOY, COMPASS, DATE, LINEAR, LABEL, SUBGROUP, LUNAR = range(1, 16)
TABLE = {ANGLES: 19, AXIAL: 19, LINEAR: 19, PROPORT: 11, PERCENT: 10, TIME: 9, DOW: 8, MOY: 8, WOY: 7,
         DOY: 10, COMPASS: 11, DATE: 13, LUNAR: 13, LABEL: 20, SUBGROUP: 20}
FREE = 0xE0  # a choice byte from here on takes a free text


def data_set(variables, cases, title=0, flags=0, links=(0, 0, 0, b"", 0)):
    """variables: list of (kind, name index, [choices]); a choice is an int
    (table entry) or bytes (free text)."""
    out = bytearray([len(variables) - 1, cases, title, flags])
    for kind, name, _ in variables:
        out += bytes([kind - 1, name])
    for _, _, choices in variables:
        assert len(choices) == cases
        for choice in choices:
            if isinstance(choice, bytes):
                out += bytes([FREE, len(choice)]) + choice
            else:
                out.append(choice)
    pair, group, filt, filter_text, width = links
    out += bytes([pair, group, filt, len(filter_text)]) + filter_text + bytes([width])
    return bytes(out)


def every_entry(kind, name=1, title=0):
    """The kind's whole table over as many variables of six cases as it takes."""
    entries = list(range(TABLE[kind]))
    variables = []
    while entries:
        chunk, entries = entries[:6], entries[6:]
        chunk += [3] * (6 - len(chunk))
        variables.append((kind, name + len(variables), chunk))
    return data_set(variables, 6, title)


def roundtrip_seeds():
    seeds = {}
    for kind in TABLE:
        seeds["kind-%02d" % kind] = every_entry(kind, title=kind % 8)
    # Labels with tab, CR, LF, NUL, quotes and non-Latin text as typed.
    seeds["free-labels"] = data_set(
        [(LABEL, 0, [b"a\tb", b"x\r\ny", b"nul\x00z", b'"q"', "Ωμέγα".encode(), b""]),
         (SUBGROUP, 3, [b'"', b"a\tb", "日本".encode(), b"a b", b"\r", 0])], 6, title=5)
    # Free numbers, dates and times as a user might type them.
    seeds["free-numbers"] = data_set(
        [(LINEAR, 4, [b"1e308", b"-0.0", b"0.1", b"1,5", b"  7 ", b"1.23456789012345678"]),
         (DATE, 6, [b"29/2/2001", b"1/1/1", b"12/31/9999", b"2024-02-29", b"0", b"31.12.1999"]),
         (TIME, 8, [b"23:59:59", b"24:00", b"12:30:45.5", b"1:2:3", b"-1:00", b"11:59:59 PM"])], 6)
    # The links: Angles paired with Linear, subgrouped by a subgroup
    # variable, filtered, Angles grouped by 22.5 degrees.
    seeds["links"] = data_set(
        [(ANGLES, 1, [3, 8, 10, 12, 0, 18]), (LINEAR, 2, [5, 6, 13, 1, 0, 18]),
         (SUBGROUP, 7, [3, 4, 3, 10, 0, 4]), (LUNAR, 0, [3, 4, 5, 6, 7, 0]), (DOY, 9, [4, 5, 6, 7, 8, 9])],
        6, title=1, flags=0x0F, links=(0x00, 0x00, 0x1A, b"1.5", 0x40))
    # A date subgrouping by month, a label filter, a grouped time variable.
    seeds["date-subgrouping"] = data_set(
        [(DATE, 1, [3, 4, 7, 9, 10, 0]), (LABEL, 2, [3, 4, 9, 10, 3, 0]), (TIME, 3, [3, 4, 5, 6, 7, 8])],
        6, title=6, flags=0x0E, links=(0, 0x20, 0x71, b"A", 0x20))
    # No cases at all, and one all-missing case between data.
    seeds["no-cases"] = data_set([(ANGLES, 0, []), (LABEL, 0, [])], 0, title=2)
    seeds["missing-row"] = data_set(
        [(ANGLES, 1, [3, 0, 8]), (LINEAR, 2, [4, 1, 5]), (COMPASS, 0, [3, 2, 5])], 3, title=7)
    return seeds


def paste(dataset, col, row, text, block=None):
    out = bytearray(dataset) + bytes([col - 1, row - 1])
    if block is None:
        out.append(0)
    else:
        out.append(1 | (len(block) << 1))
        for position, kind in block:
            out += bytes([position, kind])
    return bytes(out) + text


def pasteundo_seeds():
    linked = roundtrip_seeds()["links"]
    plain = data_set([(ANGLES, 1, [3, 4, 5]), (LINEAR, 2, [3, 4, 5]), (SUBGROUP, 7, [3, 4, 3])], 3, title=1)
    return {
        "below-last-case": paste(plain, 1, 6, b"60\t6\r\n70\t7\r\n"),
        "beyond-last-variable": paste(plain, 3, 3, b"A\t1.5\tx"),
        "with-names": paste(plain, 1, 2, b"North\tEast\n1\t2\n"),
        "quoted-line-break": paste(plain, 3, 4, b'"two\r\nlines"\t"tab\there"\n"say ""hi"""\tB\n'),
        "linked-overwrite": paste(linked, 1, 3, b"10\t1\tA\n20\t2\tB\n"),
        "linked-new-columns": paste(linked, 6, 2, b"Day\tWhen\n3\t1/2/2003\n366\t12/31/9999\n"),
        "typed-block": paste(plain, 4, 2, b"T\tD\n23:59:59\t1\n0:00:00\t7\n", block=[(1, TIME), (2, DOW)]),
        "beyond-next-column": paste(plain, 5, 3, b"x\ty\n"),
        "german-numbers": paste(linked, 2, 3, b"1,5\t-0,0\n1e-300\t123456789012345\n"),
    }


def write(folder, seeds):
    path = os.path.join(HERE, folder)
    os.makedirs(path, exist_ok=True)
    for name, data in seeds.items():
        with open(os.path.join(path, name), "wb") as f:
            f.write(data)


if __name__ == "__main__":
    write("fuzz_roundtrip", roundtrip_seeds())
    write("fuzz_pasteundo", pasteundo_seeds())

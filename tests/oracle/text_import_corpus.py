#!/usr/bin/env python3
"""Delimited-text corpus for the text import, with the fields Python's csv
module reads from each file.

Writes into text_import/:
  corpus_<name>.csv        records written by csv.writer (QUOTE_MINIMAL and
                           QUOTE_ALL) for every delimiter, fields drawn from an
                           alphabet with quotes, apostrophes, delimiters and
                           line breaks (LF and CR LF inside quoted fields);
  raw_<name>.csv           hand-written lines with quotes after the start of
                           a field, apostrophes and doubled quotes;
  corpus.expected.json     for each file its delimiter and the records
                           csv.reader gives (default dialect, newline='');
  guess_types.csv          a small file for the type guess: one-letter codes
                           (M/F, T/F), weekday and month names, compass points,
                           and a column of numbers where a text follows.
Run from tests/oracle: python3 text_import_corpus.py (Python 3 standard
library only; random seeded 20261217, so the output is the same every run).
"""
import csv
import json
import os
import random

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "text_import")
DELIMITERS = {"comma": ",", "semicolon": ";", "tab": "\t", "space": " ", "bar": "|"}
ALPHABET = list("abcxyzOB019") + ["é", ",", ";", "\t", " ", "|", '"', "'", "\n", "\r\n", "''", '""']


def random_field(rng, delimiter):
    n = rng.randint(0 if delimiter != " " else 1, 8)
    field = "".join(rng.choice(ALPHABET) for _ in range(n))
    # A bare field with a blank at either end would be trimmed by a reader
    # that trims fields; csv.writer leaves such fields bare, so keep them out.
    field = field.strip(" \t") or "q"
    return field


def write_corpus(name, delimiter, quoting, rng):
    path = os.path.join(OUT, name)
    with open(path, "w", newline="", encoding="utf-8") as f:
        w = csv.writer(f, delimiter=delimiter, quoting=quoting, lineterminator="\r\n")
        for _ in range(200):
            w.writerow([random_field(rng, delimiter) for _ in range(rng.randint(1, 6))])
    return path


RAW = {
    ",": [
        'O\'Brien,5,6',
        'ab"c,d',
        'x,"He said ""hi""",y',
        '"a""b",c',
        "'quoted',plain",
        "it's,'tis,rock 'n' roll",
        '"a"b,c',
        '"multi\r\nline",2',
        '"lf\nonly",3',
        '1,2,',
        '"",x',
        'say "no",fine',
    ],
    ";": ['O\'Brien;5;6', '1,5;2.5;"a;b"', 'x";y', '"p""q";r'],
    "\t": ['O\'Brien\t5\t6', '"tab\tinside"\tz', 'a"b\tc'],
    "|": ['O\'Brien|5|6', '"bar|inside"|z', '|lead|'],
}


def write_raw(name, delimiter):
    path = os.path.join(OUT, name)
    with open(path, "w", newline="", encoding="utf-8") as f:
        f.write("\r\n".join(RAW[delimiter]) + "\r\n")
    return path


def read_back(path, delimiter):
    with open(path, newline="", encoding="utf-8") as f:
        return [row for row in csv.reader(f, delimiter=delimiter)]


def write_guess_file():
    rows = [
        ["sex", "ok", "day", "month", "wind", "count", "dayname"],
        ["M", "T", "Mon", "January", "N", "1", "Tuesday"],
        ["F", "F", "Tue", "Feb", "E", "2", "wed"],
        ["M", "T", "Wed", "March", "S", "3", "Thu"],
        ["F", "F", "Thu", "Apr", "W", "4", "fri"],
        ["F", "T", "Fri", "May", "NE", "x5", "Sat"],
        ["M", "F", "Sat", "June", "SW", "6", "Sun"],
        ["M", "T", "Sun", "Jul", "N", "7", "Mon"],
        ["F", "F", "Mon", "Aug", "E", "8", "Tue"],
        ["M", "T", "Tue", "Sep", "S", "9", "Wed"],
        ["F", "F", "Wed", "Oct", "W", "10", "Thu"],
    ]
    with open(os.path.join(OUT, "guess_types.csv"), "w", newline="", encoding="utf-8") as f:
        csv.writer(f, lineterminator="\r\n").writerows(rows)


def main():
    os.makedirs(OUT, exist_ok=True)
    rng = random.Random(20261217)
    expected = []
    for key, delimiter in DELIMITERS.items():
        for quoting, tag in ((csv.QUOTE_MINIMAL, "minimal"), (csv.QUOTE_ALL, "all")):
            name = "corpus_%s_%s.csv" % (key, tag)
            path = write_corpus(name, delimiter, quoting, rng)
            expected.append({"file": name, "delimiter": delimiter, "records": read_back(path, delimiter)})
        if delimiter in RAW:
            name = "raw_%s.csv" % key
            path = write_raw(name, delimiter)
            expected.append({"file": name, "delimiter": delimiter, "records": read_back(path, delimiter)})
    with open(os.path.join(OUT, "corpus.expected.json"), "w", encoding="utf-8") as f:
        json.dump(expected, f, ensure_ascii=False, indent=0)
        f.write("\n")
    write_guess_file()


if __name__ == "__main__":
    main()

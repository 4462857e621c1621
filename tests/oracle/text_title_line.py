#!/usr/bin/env python3
"""A semicolon-separated text file with a title line above the names, as
spreadsheets write one when the sheet's first row holds a title: the title
quoted in the first field and the other fields of the line empty, then the
names, then five cases.

The file is written by Gnumeric's ssconvert (version 1.12.55, its
"Gnumeric_stf:stf_assistant" exporter, quoting-mode=auto, format=preserve)
from a tab-separated sheet that this script hands it, so the quoting and
number forms are Gnumeric's own.

Writes text_import/title_line.csv (UTF-8) and prints the file's lines, as
committed in text_title_line.txt.
Run from tests/oracle: python3 text_title_line.py (needs ssconvert, package gnumeric).
"""
import os
import subprocess
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "text_import", "title_line.csv")

ROWS = [
    ["Nestzählung 2019 – Zürich", "", "", "", "", ""],
    ["Nest", "Uhrzeit", "Richtung", "Anteil", "Eier", "Gewicht"],
    ["Linde", "6:15", "123.5", "0.25", "3", "412.5"],
    ["Eiche", "7:40", "250.25", "0.5", "5", "388"],
    ["Buche", "5:05", "17.75", "0.75", "2", "401.25"],
    ["Ahorn", "8:30", "301.5", "0.125", "7", "395.5"],
    ["Birke", "6:55", "88.25", "0.875", "4", "420"],
]

with tempfile.TemporaryDirectory() as tmp:
    sheet = os.path.join(tmp, "sheet.txt")
    with open(sheet, "w", encoding="utf-8", newline="") as f:
        for row in ROWS:
            f.write("\t".join(row) + "\n")
    subprocess.run(
        ["ssconvert", "--import-type=Gnumeric_stf:stf_csvtab", "-T", "Gnumeric_stf:stf_assistant",
         "-O", "separator=; quoting-mode=auto format=preserve charset=UTF-8", sheet, OUT],
        check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

with open(OUT, encoding="utf-8", newline="") as f:
    for line in f.read().splitlines():
        print(line)

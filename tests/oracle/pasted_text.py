#!/usr/bin/env python3
"""Tab-separated texts as spreadsheets put them on the clipboard, read by
Python's csv module (tab delimiter, RFC 4180 quoting), one case per line:
a JSON object with the case's name, the text and the rows the reader gives.

LibreOffice Calc copies a block as one line per row and a tab between cells;
a cell holding a line break, a tab or a double quote is written between
double quotes with its quotes doubled. Run: python3 pasted_text.py > pasted_text.txt
"""
import csv
import io
import json
import sys

CASES = [
    ("line break in a quoted cell", 'Site\tNote\n1\t"first line\nsecond line"\n2\tplain\n'),
    ("CR LF in a quoted cell, CR LF rows", 'a\t"x\r\ny"\tb\r\nc\td\te\r\n'),
    ("quotes inside a quoted cell", '"He said ""hi"""\t5\r\n'),
    ("tab inside a quoted cell", '"a\tb"\tc\r\n'),
    ("empty quoted cells", '""\t7\r\n8\t""\r\n'),
    ("quoted cell holding only a line break", '"\n"\tx\r\n'),
    ("trailing CR LF", '10\t20\r\n30\t40\r\n'),
    ("no line end after the last row", '10\t20\r\n30\t40'),
    ("lone quote in an unquoted field", '5" disk\tgrey\r\n12\tsays "no"\r\n'),
    ("text after the closing quote", '"ab"c\td\r\n'),
    ("empty line between rows", 'a\r\n\r\nb\r\n'),
    ("CR line ends", 'a\tb\rc\td\r'),
    ("empty last cell", 'a\t\r\nb\t\r\n'),
    ("quoted and plain cells mixed over three rows",
     'Name\tRemark\tAngle\r\n"North, ""main"" nest"\t"two\r\nlines"\t45\r\nSouth\t\t90\r\n'),
]


def main():
    for name, text in CASES:
        rows = list(csv.reader(io.StringIO(text, newline=''), delimiter='\t'))
        print(json.dumps({"name": name, "text": text, "rows": rows}, ensure_ascii=False))


if __name__ == '__main__':
    sys.exit(main())

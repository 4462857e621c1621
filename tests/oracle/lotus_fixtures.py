#!/usr/bin/python3
"""Lotus-family worksheets with formulas, early dates and texts outside ASCII.

Writes tests/data/datalib/lotus_cells.wks, a Lotus 1-2-3 release 1 worksheet
(BOF version 0x0404, the layout the program writes) assembled here from the
published record layout (type, length, body; little-endian): BOF 0x00,
EOF 0x01, RANGE 0x06, NUMBER 0x0E (format, column, row, IEEE double), LABEL
0x0F (format, column, row, prefix character, text, NUL), FORMULA 0x10
(format, column, row, cached IEEE double, length of the formula, the
formula in reverse Polish: 0x05 integer constant, 0x09 plus, 0x0A minus,
0x03 end).

  column A  formulas: 2-2 (cached 0), 2+3 (cached 5), 3-3 (cached 0)
  column B  dates (format 0x72, day-month-year) as the worksheets number
            them: serial 1 is 1900-01-01, serial 60 the 1900-02-29 that never
            was, serial 61 1900-03-01; before 1900-03-01 a serial counts days
            since 1899-12-31, from it on days since 1899-12-30
  column C  texts in code page 850, the code page both libwps and Gnumeric
            read a release 1 worksheet in (libwps reads the other versions
            in code page 437)

How the outside readers see it goes to lotus_fixtures.txt: Gnumeric's
ssconvert 1.12.55 (dates as yyyy/mm/dd) and libwps-tools 0.4.13's wks2csv
(dates as %Y-%m-%d; it reads serials 2 to 60 one day early).
Run: /usr/bin/python3 tests/oracle/lotus_fixtures.py
"""
import datetime
import os
import struct
import subprocess

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, '..', 'data', 'datalib')

DATES = [(1850, 7, 4), (1899, 12, 31), (1900, 1, 1), (1900, 1, 15), (1900, 2, 28), (1900, 3, 1), (2024, 1, 31)]
TEXTS = ['Süd', 'Ærø', 'façade', 'Øst', 'µ ± ²', 'Ñandú', 'plain']


def record(rtype, body):
    return struct.pack('<HH', rtype, len(body)) + body


def number(col, row, value, fmt):
    return record(0x0E, struct.pack('<BHHd', fmt, col, row, value))


def label(col, row, text):
    return record(0x0F, struct.pack('<BHH', 0xFF, col, row) + b"'" + text.encode('cp850') + b'\0')


def formula(col, row, cached, a, op, b):
    code = b'\x05' + struct.pack('<h', a) + b'\x05' + struct.pack('<h', b) + bytes([op, 0x03])
    return record(0x10, struct.pack('<BHHdH', 0x02, col, row, cached, len(code)) + code)


def lotus_serial(day):
    days = (datetime.date(*day) - datetime.date(1899, 12, 30)).days
    return days - 1 if days < 61 else days


def worksheet():
    body = record(0x00, struct.pack('<H', 0x0404))
    body += record(0x06, struct.pack('<HHHH', 0, 0, 2, len(DATES)))
    for col, name in enumerate(['Formula', 'When', 'Name']):
        body += label(col, 0, name)
    formulas = [(0.0, 2, 0x0A, 2), (5.0, 2, 0x09, 3), (0.0, 3, 0x0A, 3)]
    for row, (cached, a, op, b) in enumerate(formulas, start=1):
        body += formula(0, row, cached, a, op, b)
    for row, day in enumerate(DATES, start=1):
        body += number(1, row, float(lotus_serial(day)), 0x72)
    for row, text in enumerate(TEXTS, start=1):
        body += label(2, row, text)
    return body + record(0x01, b'')


def main():
    path = os.path.join(OUT, 'lotus_cells.wks')
    with open(path, 'wb') as f:
        f.write(worksheet())
    lines = ['Serials of column B: %s' % [lotus_serial(d) for d in DATES]]
    out = subprocess.run(['ssconvert', path, 'fd://1', '-T', 'Gnumeric_stf:stf_csv'], capture_output=True, text=True)
    lines.append('lotus_cells.wks by ssconvert (exit %d):\n%s' % (out.returncode, out.stdout.strip()))
    out = subprocess.run(['wks2csv', '-D', '%Y-%m-%d', path], capture_output=True, text=True)
    lines.append('lotus_cells.wks by wks2csv (exit %d):\n%s' % (out.returncode, out.stdout.strip()))
    with open(os.path.join(HERE, 'lotus_fixtures.txt'), 'w', encoding='utf-8') as f:
        f.write('\n'.join(lines) + '\n')


if __name__ == '__main__':
    main()

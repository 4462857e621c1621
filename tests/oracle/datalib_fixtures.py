#!/usr/bin/python3
"""Import fixtures of the dBase, Paradox and Lotus-family readers.

Writes into tests/data/datalib/:
  people.dbf   python3-dbf: N, C, D and L fields, one deleted record
  people.db    Gnumeric's ssconvert: a Paradox table from a CSV whose first
               row holds the field definitions "Name,Type,Size"
  sheet.wks    Lotus 1-2-3 release 1 (BOF version 0x0404)
  sheet.wk1    Lotus 1-2-3 release 2 (0x0406)
  sheet.wq1    Quattro (0x5120)
  sheet.wrk    Symphony (0x0405)
assembled here from the published worksheet record layout, labels in code page 437 (type, length,
body; little-endian): BOF 0x00, EOF 0x01, RANGE 0x06, INTEGER 0x0D,
NUMBER 0x0E (format, column, row, IEEE double), LABEL 0x0F (format, column,
row, prefix character, text, NUL).
The outside readers' views of the files are written to datalib_fixtures.txt.
Run: /usr/bin/python3 tests/oracle/datalib_fixtures.py
"""
import os
import struct
import datetime
import subprocess
import tempfile

import dbf
import dbfread

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, '..', 'data', 'datalib')

# One table for every fixture: name, direction in degrees, date, flag.
ROWS = [
    ('Nord', 0.0, (2024, 1, 31), True),
    ('Süd', 180.5, (2024, 12, 31), False),
    ('Ost', 90.25, None, True),
    ('West', 270.0, (2023, 2, 28), None),
]


def write_dbf(path):
    if os.path.exists(path):
        os.remove(path)
    table = dbf.Table(path, 'NAME C(8); DIR N(7,2); WHEN D; OK L', dbf_type='db3', codepage='cp1252')
    table.open(dbf.READ_WRITE)
    for name, direction, when, ok in ROWS:
        table.append((name, direction, dbf.Date(*when) if when else None, ok))
    # A record deleted but not packed: still in the file, not data.
    table.append(('Deleted', 1.0, dbf.Date(2000, 1, 1), True))
    dbf.delete(table[-1])
    table.close()


def write_paradox(path):
    with tempfile.TemporaryDirectory() as tmp:
        csv_path = os.path.join(tmp, 'people.csv')
        with open(csv_path, 'w', encoding='utf-8') as f:
            f.write('"NAME,A,8","DIR,N","WHEN,D"\n')
            for name, direction, when, _ in ROWS:
                date = '%04d-%02d-%02d' % when if when else ''
                f.write('%s,%s,%s\n' % (name, direction, date))
        subprocess.run(['ssconvert', '-T', 'Gnumeric_paradox:paradox', csv_path, path], check=True,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def record(rtype, body):
    return struct.pack('<HH', rtype, len(body)) + body


def number(col, row, value, fmt=0x02):
    return record(0x0E, struct.pack('<BHHd', fmt, col, row, value))


def label(col, row, text, pascal):
    # Code page 437, as DOS worksheets hold text; Quattro (libwps reads it so)
    # puts the text's length after the alignment character.
    data = text.encode('cp437')
    prefix = bytes([len(data)]) if pascal else b''
    return record(0x0F, struct.pack('<BHH', 0xFF, col, row) + b"'" + prefix + data + b'\0')


def lotus_bytes(version):
    pascal = version == 0x5120
    body = record(0x00, struct.pack('<H', version))
    body += record(0x06, struct.pack('<HHHH', 0, 0, 2, len(ROWS)))
    for col, name in enumerate(['Name', 'Direction', 'When']):
        body += label(col, 0, name, pascal)
    for row, (name, direction, when, _) in enumerate(ROWS, start=1):
        body += label(0, row, name, pascal)
        body += number(1, row, direction)
        if when:
            # Date serial: days since 1899-12-30 (1-2-3's count after February 1900); format 0x72 day-month-year.
            serial = (datetime.date(*when) - datetime.date(1899, 12, 30)).days
            body += number(2, row, float(serial), 0x72)
    body += record(0x01, b'')
    return body


def main():
    os.makedirs(OUT, exist_ok=True)
    write_dbf(os.path.join(OUT, 'people.dbf'))
    write_paradox(os.path.join(OUT, 'people.db'))
    for name, version in [('sheet.wks', 0x0404), ('sheet.wk1', 0x0406), ('sheet.wq1', 0x5120),
                          ('sheet.wrk', 0x0405)]:
        with open(os.path.join(OUT, name), 'wb') as f:
            f.write(lotus_bytes(version))
    lines = []
    table = dbfread.DBF(os.path.join(OUT, 'people.dbf'), encoding='cp1252')
    lines.append('people.dbf fields: %s' % [(f.name, f.type, f.length, f.decimal_count) for f in table.fields])
    lines.extend('people.dbf record: %s' % list(r.values()) for r in table)
    table_deleted = dbfread.DBF(os.path.join(OUT, 'people.dbf'), encoding='cp1252')
    lines.extend('people.dbf deleted: %s' % list(r.values()) for r in table_deleted.deleted)
    for name in ['people.db']:
        # Gnumeric's Paradox reader now and then fails on any table's header: ask again.
        for _ in range(8):
            out = subprocess.run(['ssconvert', os.path.join(OUT, name), 'fd://1', '-T', 'Gnumeric_stf:stf_csv'],
                                 capture_output=True, text=True)
            if out.returncode == 0:
                break
        lines.append('%s by ssconvert:\n%s' % (name, out.stdout.strip()))
    for name in ['sheet.wks', 'sheet.wk1', 'sheet.wq1', 'sheet.wrk']:
        out = subprocess.run(['wks2csv', '-D', '%Y-%m-%d', os.path.join(OUT, name)], capture_output=True, text=True)
        lines.append('%s by wks2csv (exit %d):\n%s' % (name, out.returncode, out.stdout.strip()))
    with open(os.path.join(HERE, 'datalib_fixtures.txt'), 'w', encoding='utf-8') as f:
        f.write('\n'.join(lines) + '\n')


if __name__ == '__main__':
    main()

#!/usr/bin/env python3
"""UTF-16 tables without a byte-order mark whose text is mostly Cyrillic or
Greek, as Python's codecs write them ('utf-16-le' and 'utf-16-be' write no
mark): a names row and four cases of two numbers and a label each.

Writes into tests/data/widetext/:
  cyrillic_utf16le.csv, cyrillic_utf16be.csv   comma-separated, CR LF
  greek_utf16le.txt, greek_utf16be.txt         tab-separated, LF
and prints, per file, its size, where its NUL bytes lie (even and odd
offsets), the share of its UTF-16 units that are ASCII, and the rows that
Python's csv module reads back from the decoded text; the output is
committed as wide_text_fixtures.txt.
Run from tests/oracle: python3 wide_text_fixtures.py > wide_text_fixtures.txt
"""
import csv
import io
import os

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, '..', 'data', 'widetext')

TABLES = {
    'cyrillic': (',', '\r\n', [
        ['Направление', 'Скорость', 'Наблюдатель'],
        ['45', '3.5', 'Северная станция'],
        ['120', '12', 'Южная станция'],
        ['275.5', '0.25', 'Западный берег'],
        ['330', '7', 'Восточный склон'],
    ]),
    'greek': ('\t', '\n', [
        ['Κατεύθυνση', 'Ταχύτητα', 'Περιοχή'],
        ['45', '3.5', 'Βόρειος σταθμός'],
        ['120', '12', 'Νότιος σταθμός'],
        ['275.5', '0.25', 'Δυτική ακτή'],
        ['330', '7', 'Ανατολική πλαγιά'],
    ]),
}

ENCODINGS = {'utf16le': 'utf-16-le', 'utf16be': 'utf-16-be'}

os.makedirs(OUT, exist_ok=True)
for script, (delimiter, end, rows) in TABLES.items():
    text = ''.join(delimiter.join(row) + end for row in rows)
    ascii_share = sum(1 for c in text if ord(c) < 0x80) / len(text)
    extension = '.csv' if delimiter == ',' else '.txt'
    for suffix, codec in ENCODINGS.items():
        name = f'{script}_{suffix}{extension}'
        data = text.encode(codec)
        assert not data.startswith(b'\xff\xfe') and not data.startswith(b'\xfe\xff')
        with open(os.path.join(OUT, name), 'wb') as f:
            f.write(data)
        even = sum(1 for i in range(0, len(data), 2) if data[i] == 0)
        odd = sum(1 for i in range(1, len(data), 2) if data[i] == 0)
        print(f'{name}: {len(data)} bytes, NUL at even offsets {even}, at odd offsets {odd}, '
              f'ASCII units {ascii_share:.3f}')
        read = list(csv.reader(io.StringIO(data.decode(codec), newline=''), delimiter=delimiter))
        for row in read:
            print('  ' + ' | '.join(row))

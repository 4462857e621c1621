#!/usr/bin/python3
"""The import corpus: small tables as the real writers write them, each file
beside the table it holds, so that the import's guesses (title rows, names
row, delimiter, R's row names) are tested on many files, not a few.

Writes tests/data/import_corpus/:
  r*.csv, r*.txt   import_corpus.R: 108 random tables (set.seed(20261218)),
                   nine for each writer and shape: write.csv and write.csv2,
                   write.table with the blank, tab and ";" (dec = ",")
                   separators quoted, and tab unquoted, each with and without
                   row names; 1 to 5 columns of angles, signed decimals and
                   texts (commas, semicolons, blanks, empty texts, Greek and
                   Cyrillic letters); 3 to 10 rows. Then r_*: the tables of the
                   import's known faults (a comma or semicolon in a text of a
                   tab or blank file, decimal commas, an empty text last in a
                   row, one variable of texts).
  py_*.csv, .txt   Python's csv module: titles over tables of numbers, a
                   remark beside a list of numbers and of texts, one name over
                   two columns of texts, a table that starts at B3, a tab file
                   whose first row of data is one field short, a title over a
                   table of texts alone.
  py_*.xlsx        the same cells written by openpyxl.
  manifest.json    for every file the call that wrote it and the table it
                   holds: each column's name, kind ("number" or "text") and
                   values as text (R's as.character, Python's str); R's row
                   names where the writer wrote them.

R reads each of its files back with the reader that matches the writer
(read.csv, read.csv2, read.table, read.delim) and must get the data frame it
wrote, or the script stops. Prints one line per file, as committed in
import_corpus.txt.

Run from this folder: /usr/bin/python3 import_corpus.py > import_corpus.txt
(needs Rscript from Debian r-base-core 4.2.2 and Debian python3-openpyxl 3.0.9).
Another seed for R's tables, into a scratch folder (not committed):
/usr/bin/python3 import_corpus.py --seed 7 --out /tmp/corpus7
"""
import argparse
import csv
import glob
import json
import os
import subprocess
import tempfile

import openpyxl

from fixed_workbook import save_fixed

HERE = os.path.dirname(os.path.abspath(__file__))
DEFAULT_OUT = os.path.normpath(os.path.join(HERE, '..', 'data', 'import_corpus'))
DEFAULT_SEED = 20261218
# The folder written into (main sets it from --out).
OUT = DEFAULT_OUT

PY_CSV = 'Python 3.11 csv.writer'
OPENPYXL = 'openpyxl %s' % openpyxl.__version__


def number_text(x):
    return repr(x) if isinstance(x, float) else str(x)


def table(names, *columns):
    """Expected columns: a name and its values; numbers give a number column."""
    out = []
    for name, values in zip(names, columns):
        kind = 'number' if all(isinstance(v, (int, float)) for v in values if v != '') else 'text'
        out.append({'name': name, 'kind': kind,
                    'values': [number_text(v) if isinstance(v, (int, float)) else v for v in values]})
    return out


def rows_table(names, rows):
    """Columns of rows below the names; a missing trailing cell is blank."""
    width = len(names)
    cols = [[(r[i] if i < len(r) else '') for r in rows] for i in range(width)]
    return table(names, *cols)


# ---- The shapes -----------------------------------------------------------

TITLE_ROWS = [
    ['Wind survey at the north colony, May 2026'],
    ['Dir', 'Speed', 'Hour'],
    [45, 3.5, 6], [350, -1.25, 18], [95, 2, 7], [180.5, 0.75, 12], [270, 4.5, 20], [10, -0.5, 9],
]
TWO_TITLES_ROWS = [
    ['Colony B'],
    ['Observer: \u039a\u03ce\u03c3\u03c4\u03b1\u03c2 \u03a0\u03b1\u03c0\u03b1\u03b4\u03cc\u03c0\u03bf\u03c5\u03bb\u03bf\u03c2'],
    [],
    ['Heading', '\u0394x', 'Bird'],
    [12.5, -3.25, 'b one'], [300, 1.5, 'b two'], [77.25, 0, 'b three'], [199, -0.75, 'b four'],
]
CYRILLIC_TITLE_ROWS = [
    ['\u0412\u0435\u0442\u0435\u0440, \u0441\u0442\u0430\u043d\u0446\u0438\u044f \u0447\u0435\u0442\u044b\u0440\u0435'],
    ['\u041d\u0430\u043f\u0440\u0430\u0432\u043b\u0435\u043d\u0438\u0435', '\u0421\u043a\u043e\u0440\u043e\u0441\u0442\u044c'],
    [15, 2.5], [110.5, 3.75], [220, -1], [305, 0.25], [40, 6],
]
REMARK_NUMBERS_ROWS = [['Direction'], [10], [25], [40, 'pen changed'], [80], [95], [130], [170], [200]]
REMARK_TEXTS_ROWS = [['Site'], ['North'], ['South'], ['East', 'windy'], ['West'], ['Cliff'], ['Harbour']]
REMARK_CYRILLIC_ROWS = [
    ['\u041c\u0435\u0441\u0442\u043e'],
    ['\u0421\u0435\u0432\u0435\u0440', '\u0432\u0435\u0442\u0440\u0435\u043d\u043e'],
    ['\u041e\u0437\u0435\u0440\u043e'], ['\u0411\u0435\u0440\u0435\u0433'], ['\u041f\u043e\u043b\u0435'],
]
ONE_NAME_TWO_TEXTS_ROWS = [['Site'], ['North', 'NE'], ['South', 'SW'], ['East', 'NNW'], ['West', 'WSW']]
B3_TABLE = [['Dir', 'Speed', 'Site'], [30, 1.5, 'Alder'], [145.5, -2.25, 'Birch'], [260, 0.5, 'Cliff'],
            [355, 3, 'Meadow, north']]
SHORT_FIRST_ROW = [['Site', 'Dir', 'Note'], ['North', 45], ['South, bay', 90, 'gusty'], ['East', 355, 'calm'],
                   ['West', 200.5, 'rain']]
TEXTS_TITLE_ROWS = [['Sites visited in May'], ['Site', 'Note'], ['North', 'calm'], ['South', 'gusty'],
                    ['Cliff', 'rain']]


def column(rows, i):
    return [r[i] if i < len(r) else '' for r in rows]


# Each shape: its cells (rows of the sheet from A1, or from Start), the
# writers, and the table it holds.
SHAPES = [
    {'id': 'title_over_numbers', 'rows': TITLE_ROWS, 'writers': ['csv', 'xlsx'],
     'holds': rows_table(TITLE_ROWS[1], TITLE_ROWS[2:]),
     'about': 'a title holding a comma above a table of numbers'},
    {'id': 'two_titles_blank_row', 'rows': TWO_TITLES_ROWS, 'writers': ['csv;', 'xlsx'],
     'holds': rows_table(TWO_TITLES_ROWS[3], TWO_TITLES_ROWS[4:]),
     'about': 'two titles and a blank row above a table of numbers and texts'},
    {'id': 'cyrillic_title_over_numbers', 'rows': CYRILLIC_TITLE_ROWS, 'writers': ['tab', 'xlsx'],
     'holds': rows_table(CYRILLIC_TITLE_ROWS[1], CYRILLIC_TITLE_ROWS[2:]),
     'about': 'a Cyrillic title holding a comma above a table of numbers'},
    {'id': 'remark_beside_numbers', 'rows': REMARK_NUMBERS_ROWS, 'writers': ['csv', 'csv padded', 'xlsx'],
     'holds': table(['Direction', ''], column(REMARK_NUMBERS_ROWS[1:], 0), column(REMARK_NUMBERS_ROWS[1:], 1)),
     'about': 'a remark beside the third of a list of numbers'},
    {'id': 'remark_beside_texts', 'rows': REMARK_TEXTS_ROWS, 'writers': ['csv', 'csv padded', 'xlsx'],
     'holds': table(['Site', ''], column(REMARK_TEXTS_ROWS[1:], 0), column(REMARK_TEXTS_ROWS[1:], 1)),
     'about': 'a remark beside the third of a list of texts'},
    {'id': 'remark_beside_cyrillic_texts', 'rows': REMARK_CYRILLIC_ROWS, 'writers': ['csv', 'xlsx'],
     'holds': table([REMARK_CYRILLIC_ROWS[0][0], ''], column(REMARK_CYRILLIC_ROWS[1:], 0),
                    column(REMARK_CYRILLIC_ROWS[1:], 1)),
     'about': 'a remark beside the first of a list of Cyrillic texts'},
    {'id': 'one_name_two_text_columns', 'rows': ONE_NAME_TWO_TEXTS_ROWS, 'writers': ['csv', 'xlsx'],
     'holds': table(['Site', ''], column(ONE_NAME_TWO_TEXTS_ROWS[1:], 0), column(ONE_NAME_TWO_TEXTS_ROWS[1:], 1)),
     'about': 'one name over two columns of texts'},
    {'id': 'table_at_b3', 'rows': B3_TABLE, 'start': (3, 2), 'writers': ['csv padded', 'xlsx'],
     'holds': rows_table(B3_TABLE[0], B3_TABLE[1:]),
     'about': 'a table of numbers and texts whose names stand in B3'},
    {'id': 'first_data_row_one_short', 'rows': SHORT_FIRST_ROW, 'writers': ['tab'],
     'holds': rows_table(SHORT_FIRST_ROW[0], SHORT_FIRST_ROW[1:]),
     'about': 'a tab file whose first row of data is one field short, a comma in a text below'},
    # A title over a table of texts alone leaves doubt: its first row is the
    # names row, and the title comes in as a name and the names as a case.
    {'id': 'title_over_texts', 'rows': TEXTS_TITLE_ROWS, 'writers': ['csv', 'xlsx'],
     'holds': table([TEXTS_TITLE_ROWS[0][0], ''], column(TEXTS_TITLE_ROWS[1:], 0), column(TEXTS_TITLE_ROWS[1:], 1)),
     'about': 'a title over a table of texts alone: the first row is the names row'},
]

# ---- Writing --------------------------------------------------------------


def placed(shape):
    """The sheet's rows from A1: the shape's rows moved to its start cell."""
    row0, col0 = shape.get('start', (1, 1))
    return [[]] * (row0 - 1) + [[''] * (col0 - 1) + list(r) for r in shape['rows']]


def write_text(name, shape, how):
    rows = placed(shape)
    if how.endswith('padded'):
        # As a spreadsheet exports a sheet: every row to the used width.
        width = max(len(r) for r in rows)
        rows = [r + [''] * (width - len(r)) for r in rows]
    delimiter = {'csv': ',', 'csv padded': ',', 'csv;': ';', 'tab': '\t'}[how]
    with open(os.path.join(OUT, name), 'w', encoding='utf-8', newline='') as f:
        writer = csv.writer(f, delimiter=delimiter)
        for row in rows:
            writer.writerow(row)
    dialect = 'excel' if delimiter == ',' else ('excel-tab' if delimiter == '\t' else "excel, delimiter=';'")
    padded = ', rows padded to the used width' if how.endswith('padded') else ''
    return '%s (%s%s)' % (PY_CSV, dialect, padded)


def write_book(name, shape):
    book = openpyxl.Workbook()
    sheet = book.active
    sheet.title = 'Sheet1'
    row0, col0 = shape.get('start', (1, 1))
    for i, row in enumerate(shape['rows']):
        for j, value in enumerate(row):
            sheet.cell(row=row0 + i, column=col0 + j, value=value)
    path = os.path.join(OUT, name)
    save_fixed(book, path)
    return OPENPYXL


def python_entries():
    entries = []
    for shape in SHAPES:
        for how in shape['writers']:
            suffix = {'csv': '.csv', 'csv padded': '_padded.csv', 'csv;': '_semicolon.csv', 'tab': '.txt',
                      'xlsx': '.xlsx'}[how]
            name = 'py_' + shape['id'] + suffix
            made_by = write_book(name, shape) if how == 'xlsx' else write_text(name, shape, how)
            entries.append({'file': name, 'made_by': made_by + ': ' + shape['about'], 'writer': how,
                            'columns': shape['holds']})
    return entries


def r_entries(seed):
    with tempfile.TemporaryDirectory() as tmp:
        fragment = os.path.join(tmp, 'r_tables.json')
        env = dict(os.environ, LC_ALL='C.UTF-8')
        subprocess.run(['Rscript', os.path.join(HERE, 'import_corpus.R'), OUT, fragment, str(seed)], check=True,
                       env=env)
        with open(fragment, encoding='utf-8') as f:
            return json.load(f)


def main():
    global OUT
    parser = argparse.ArgumentParser(description='Writes the import corpus\'s first pool.')
    parser.add_argument('--seed', type=int, default=DEFAULT_SEED,
                        help='seed of R\'s set.seed (default %d, the committed pool)' % DEFAULT_SEED)
    parser.add_argument('--out', default=DEFAULT_OUT,
                        help='folder to write into (default: the committed tests/data/import_corpus)')
    args = parser.parse_args()
    OUT = os.path.abspath(args.out)
    os.makedirs(OUT, exist_ok=True)
    for old in glob.glob(os.path.join(OUT, 'r[0-9_]*')) + glob.glob(os.path.join(OUT, 'py_*')):
        os.remove(old)
    r_version = subprocess.run(['Rscript', '-e', 'cat(R.version.string)'], check=True, capture_output=True,
                               text=True).stdout
    entries = r_entries(args.seed) + python_entries()
    manifest = {
        'made_by': 'tests/oracle/import_corpus.py and import_corpus.R (%s, set.seed(%d); %s; %s)'
                   % (r_version, args.seed, PY_CSV, OPENPYXL),
        'files': entries,
    }
    with open(os.path.join(OUT, 'manifest.json'), 'w', encoding='utf-8', newline='\n') as f:
        f.write('{\n"made_by": %s,\n"files": [\n' % json.dumps(manifest['made_by'], ensure_ascii=False))
        f.write(',\n'.join(json.dumps(e, ensure_ascii=False) for e in entries))
        f.write('\n]\n}\n')
    print('%s; every R file read back by its reader as written' % r_version)
    for e in entries:
        cases = len(e['columns'][0]['values'])
        rownames = ' + row names' if 'row_names' in e else ''
        print('%s: %s; %d columns%s, %d cases' % (e['file'], e['made_by'], len(e['columns']), rownames, cases))


if __name__ == '__main__':
    main()

#!/usr/bin/python3
"""The import corpus's second pool: small tables as the real writers write
them, with texts that hold quotes (doubled, and R's backslash escapes),
blanks at their ends, numerals, NA, tabs and line breaks; names with blanks
and repeated names; LF, CR LF and lone-CR line ends; UTF-8, Latin-1 and
UTF-16; one-column tables of every writer. Each file stands beside the
table the import should read from it.

Writes tests/data/import_corpus/pool2/:
  r*.csv, r*.txt   import_corpus_pool2.R (set.seed(SEED)): twelve random
                   tables for each of write.csv, write.csv2 and write.table
                   with the blank separator (qmethod "escape"), the tab
                   (qmethod "double", and "escape" over texts without
                   quotes), ";" with dec = "," and the tab unquoted, with
                   and without row names, with eol "\\n", "\\r\\n" and "\\r",
                   in UTF-8, Latin-1 and UTF-16LE; then fixed tables: one
                   column of decimal commas, one column of angles, R's NA in
                   a column of numbers, a column of numerals alone, quotes
                   inside texts, repeated names, and lists of texts holding
                   ";" or a tab written by write.table(quote = FALSE).
  pd*.csv, pd*.txt pandas DataFrame.to_csv: with and without its index,
                   comma, tab and sep=";" with decimal=",", with the
                   lineterminator "\\n", "\\r\\n" and "\\r", in UTF-8, Latin-1
                   and UTF-16 (with its byte-order mark).
  py*.csv, py*.txt Python's csv.writer: QUOTE_MINIMAL, QUOTE_ALL and
                   QUOTE_NONNUMERIC under the comma, ";" and tab, with the
                   same line ends and encodings.
  xl*.xlsx         openpyxl workbooks of the same kinds of tables.
  manifest.json    for every file the call that wrote it (line ends and
                   encoding by the writer's own option, never converted
                   afterwards) and the table the import reads from it: each
                   column's name, kind ("number" or "text") and values as
                   text, R's row names or pandas' index where written; where
                   the import changes what the writer wrote by design, the
                   written values beside them and the rules applied (see
                   RULES below and tests/data/import_corpus/README.md).

Every file is read back by its writer's own reader (R's read.csv, read.csv2,
read.table, read.delim; pandas.read_csv; csv.reader; openpyxl.load_workbook)
and the script stops unless that gives back what was written. Prints one
line per file, as committed in import_corpus_pool2.txt.

Run from this folder (needs Rscript from Debian r-base-core 4.2.2, Debian
python3-pandas 1.5.3 and python3-openpyxl 3.0.9):

    /usr/bin/python3 import_corpus_pool2.py > import_corpus_pool2.txt

Another seed, into a scratch folder (not committed; ImportCorpusTest reads
only the committed pool):

    /usr/bin/python3 import_corpus_pool2.py --seed 7 --out /tmp/corpus7
"""
import argparse
import csv
import glob
import io
import json
import math
import os
import random
import re
import subprocess
import sys
import tempfile

import openpyxl
import pandas

from fixed_workbook import save_fixed

HERE = os.path.dirname(os.path.abspath(__file__))
DEFAULT_OUT = os.path.normpath(os.path.join(HERE, '..', 'data', 'import_corpus', 'pool2'))
DEFAULT_SEED = 20261219

PY_CSV = 'Python %d.%d csv.writer' % sys.version_info[:2]
PANDAS = 'pandas %s' % pandas.__version__
OPENPYXL = 'openpyxl %s' % openpyxl.__version__

# ---- What the import does by design -----------------------------------------
#
# The import's documented rules (datamodel/core/import/TextImport.h for the
# cells of a text, ImportReading.h for the typing of columns, VarTypeGuess.h
# for the type guess, TVexLabel::CleanText and TVexVariable::CleanName for
# the texts a variable stores), applied to what each writer wrote: the table
# the import should read. Each rule that changes a value is named in the
# manifest entry of the file.

RULES = {
    'bare_field_trimmed':
        'an unquoted field is trimmed of blanks and control characters (TextImport.h, cells)',
    'bare_numeral_is_number':
        'an unquoted field that reads as a number is a number (TextImport.h, cells): in a text column it comes '
        'in as the number in the general format, 15 significant digits ("007" as 7, "1e3" as 1000)',
    'quoted_number_is_text':
        'a quoted field is a text, never typed (TextImport.h, cells): the numbers QUOTE_ALL quotes come in as '
        'texts, which the type guess of text columns makes numbers again',
    'bare_na_is_text':
        "R's NA, written unquoted, is the text NA: no cell rule reads a word as a missing value",
    'text_in_first_ten_cases_makes_texts':
        'a text among the first ten cases of a column of numbers makes it a text column, its numbers in the '
        'general format (ImportReading.h, DetectionCases)',
    'text_after_tenth_case_is_missing':
        'a text after the tenth case of a column of numbers comes in as a missing value (the number '
        "variable's SetAsString)",
    'numeral_texts_become_numbers':
        'a text column whose texts in its first 80 % of cases all read as numbers becomes a number column '
        '(VarTypeGuess.h); a text that reads as no number comes in as a missing value',
    'label_text_trimmed':
        'a text is stored without the blanks and control characters at its two ends, and a text of them '
        'alone as a missing value (TVexLabel::CleanText)',
    'label_quote_to_apostrophe':
        'a double quote inside a text or a name is stored as an apostrophe: the data file writes texts '
        'between double quotes (TVexVariable::CleanName)',
    'label_break_to_blank':
        'each CR, LF and tab inside a text or a name is stored as a blank: the data file holds one case per '
        'line (TVexVariable::CleanName)',
    'blank_case_dropped':
        'a case without any value is dropped (the data frame removes blank rows after an import)',
}

# The general format's 15 significant digits (FormatGeneral).
GENERAL_DIGITS = 15
# Cases whose cells may change a column's type (ImportReading.h).
DETECTION_CASES = 10
# The share of cases the type guess of a text column reads (VarTypeGuess.cpp).
GUESSED_SHARE = 0.8

NUMBER = re.compile(r'^ *[+-]?(\d+(\.\d*)?|\.\d+)([eE][+-]?\d+)? *$')


def controls_trimmed(text):
    """Without the characters up to U+0020 at both ends (TrimControls)."""
    b, e = 0, len(text)
    while b < e and ord(text[b]) <= 32:
        b += 1
    while e > b and ord(text[e - 1]) <= 32:
        e -= 1
    return text[b:e]


def cleaned(text):
    """CleanName: quotes to apostrophes, CR, LF and tab to blanks."""
    for c in '\r\n\t':
        text = text.replace(c, ' ')
    return text.replace('"', "'")


def number_of(text, decimal='.'):
    """The number a text reads as with one decimal separator (TryStrToFloat), or None."""
    other = ',' if decimal == '.' else '.'
    if other in text:
        return None
    t = text.replace(decimal, '.')
    return float(t) if NUMBER.match(t) else None


def reads_as_number(text):
    """The number an unquoted field reads as: the text import switches between
    the decimal point and the decimal comma (TextImport.h, cells)."""
    x = number_of(text, '.')
    return x if x is not None else number_of(text, ',')


def general_text(x):
    """The general format of a number (15 significant digits, no exponent
    for the values of this corpus)."""
    text = '%.*g' % (GENERAL_DIGITS, x)
    assert 'e' not in text, text
    return '0' if text == '-0' else text


class Cell:
    """One written value: its text as written (None for R's NA), whether the
    writer quoted it (or a workbook typed it as a string), and whether the
    maker held a number."""

    def __init__(self, text, quoted, number):
        self.text, self.quoted, self.number = text, quoted, number


def read_cell(cell, used):
    """The cell the text import makes of a written value: ('missing',),
    ('text', t) or ('number', x). Used collects the rules that applied."""
    if cell.text is None:
        used.add('bare_na_is_text')
        return ('text', 'NA')
    if cell.quoted:
        if cell.number and cell.text != '':
            used.add('quoted_number_is_text')
        return ('text', cell.text) if cell.text != '' else ('missing',)
    t = controls_trimmed(cell.text)
    if t == '':
        return ('missing',)
    x = reads_as_number(t)
    if x is not None:
        if not cell.number:
            used.add('bare_numeral_is_number')
        return ('number', x)
    if t != cell.text:
        used.add('bare_field_trimmed')
    return ('text', t)


def stored_text(text, used):
    """A text as a variable stores it: quotes as apostrophes, line breaks and
    tabs as blanks."""
    if '"' in text:
        used.add('label_quote_to_apostrophe')
    if any(ch in text for ch in '\r\n\t'):
        used.add('label_break_to_blank')
    return cleaned(text)


def label_text(text, used):
    """The text a text variable stores (TVexLabel::CleanText)."""
    t = controls_trimmed(text)
    if t != text:
        used.add('label_text_trimmed')
    return stored_text(t, used)


def is_numeric_text(text):
    """IsNumeric of the type guess: digits, signs, E, separators, and a number."""
    return re.fullmatch(r'[0-9+\-eE.,]+', text) is not None and number_of(text) is not None


def number_value(text):
    """What a number variable stores of a text (TVexFloat::SetAsString): the
    number, or missing."""
    x = number_of(text)
    return '' if x is None else general_text(x)


def read_column(cells, used):
    """The kind and values (texts; '' for missing) of a column as the import
    types it: numbers unless a text stands among its first ten cases."""
    read = [read_cell(c, used) for c in cells]
    n = len(read)
    maker_numbers = all(c.number for c in cells)
    if not any(r[0] == 'text' for r in read[:DETECTION_CASES]):
        values = []
        for c, r in zip(cells, read):
            if r[0] == 'number':
                values.append(c.text if c.number else general_text(r[1]))
            elif r[0] == 'text':
                used.add('text_after_tenth_case_is_missing')
                values.append(number_value(r[1]))
            else:
                values.append('')
        return 'number', values
    if maker_numbers and not all(c.quoted for c in cells):
        used.add('text_in_first_ten_cases_makes_texts')
    texts = []
    for r in read:
        if r[0] == 'missing':
            texts.append('')
        elif r[0] == 'number':
            texts.append(general_text(r[1]))
        else:
            texts.append(label_text(r[1], used))
    guessed = [t for j, t in enumerate(texts, 1) if j / n <= GUESSED_SHARE and t != '']
    if guessed and all(is_numeric_text(t) for t in guessed):
        used.add('numeral_texts_become_numbers')
        return 'number', [number_value(t) for t in texts]
    return 'text', texts


def read_name(cell, used):
    """The name a names cell gives (TVexVariable::CleanName; an unquoted one trimmed)."""
    text = cell.text if cell.quoted else controls_trimmed(cell.text)
    if text != cell.text:
        used.add('bare_field_trimmed')
    return stored_text(text, used)


def same_as_written(kind, values, number, written):
    """The values read are the ones written: numbers as numbers, texts exactly,
    missing values (None, R's NA of a number) as empty."""
    if kind != ('number' if number else 'text'):
        return False
    for v, w in zip(values, written):
        w = '' if w is None and number else w
        if number:
            if (v == '') != (w == '') or (v != '' and float(v) != float(w)):
                return False
        elif v != w:
            return False
    return True


def expected_entry(entry, names, written, quoted_of):
    """Fills entry's columns with the table the import reads: names, kinds,
    values; beside them the written values where the import changes them by
    design, and the rules that did."""
    used = set()
    columns = []
    for name, (number, values) in zip(names, written):
        cells = [Cell(v, quoted_of(v, number), number) for v in values]
        kind, read = read_column(cells, used)
        column = {'name': read_name(Cell(name, quoted_of(name, False), False), used), 'kind': kind, 'values': read}
        if not same_as_written(kind, read, number, values):
            column['written'] = {'kind': 'number' if number else 'text', 'values': values}
        columns.append(column)
    if 'row_names' not in entry:
        keep = [i for i in range(len(columns[0]['values'])) if any(c['values'][i] != '' for c in columns)]
        if len(keep) < len(columns[0]['values']):
            used.add('blank_case_dropped')
            for c in columns:
                c['values'] = [c['values'][i] for i in keep]
    entry['columns'] = columns
    if used:
        entry['by_design'] = sorted(used)
    return entry


# ---- R's files ----------------------------------------------------------------


def r_entries(out, seed):
    with tempfile.TemporaryDirectory() as tmp:
        fragment = os.path.join(tmp, 'r_tables.json')
        env = dict(os.environ, LC_ALL='C.UTF-8')
        subprocess.run(['Rscript', os.path.join(HERE, 'import_corpus_pool2.R'), out, fragment, str(seed)],
                       check=True, env=env)
        with open(fragment, encoding='utf-8') as f:
            made = json.load(f)
    entries = []
    for e in made:
        quoted = e.pop('quotes') == 'texts'
        names = [c['name'] for c in e['columns']]
        written = [(c['kind'] == 'number', c['values']) for c in e['columns']]
        # R quotes texts and names (quote = TRUE), never NA or numbers.
        entries.append(expected_entry(e, names, written,
                                      lambda v, number: quoted and v is not None and not number))
    return entries


# ---- Python's tables ------------------------------------------------------------

ANGLE_NAMES = {'utf8': ['Dir', 'Heading', 'Wind dir', 'Dir, deg', '\u039a\u03b1\u03c4\u03b5\u03cd\u03b8\u03c5\u03bd\u03c3\u03b7',
                        'Richtung'],
               'latin1': ['Dir', 'Heading', 'Wind dir', 'Dir, deg', 'Richtung', 'Azimut \u00b0']}
DECIMAL_NAMES = {'utf8': ['Speed', 'Temp', 'Change, m', '\u0394x', '\u0421\u043a\u043e\u0440\u043e\u0441\u0442\u044c', 'H\u00f6he'],
                 'latin1': ['Speed', 'Temp', 'Change, m', 'H\u00f6he', 'Temp\u00e9rature', 'Gr\u00f6\u00dfe']}
TEXT_NAMES = {'utf8': ['Site', 'Note', 'Place name', 'Observer', '\u03a4\u03cc\u03c0\u03bf\u03c2', '\u041c\u0435\u0441\u0442\u043e'],
              'latin1': ['Site', 'Note', 'Place name', 'Observer', 'Lieu dit', 'Fundst\u00e4tte']}
# Words that stay texts in every reader (no digits, apostrophes, compass
# points, day or month names, TRUE or FALSE); Latin-1 files take Latin-1
# letters only (none of 0x80-0x9F).
WORDS = {'utf8': ['North', 'South', 'Alder', 'Birch', 'Harbour', 'Cliff', 'Meadow', 'Ridge', 'Lake side',
                  '\u039a\u03c1\u03ae\u03c4\u03b7', '\u039d\u03cc\u03c4\u03bf\u03c2', '\u0421\u0435\u0432\u0435\u0440',
                  '\u041e\u0437\u0435\u0440\u043e', 'Gen\u00e8ve', 'M\u00fchle'],
         'latin1': ['North', 'South', 'Alder', 'Birch', 'Harbour', 'Cliff', 'Meadow', 'Ridge', 'Lake side',
                    'Gen\u00e8ve', 'M\u00fchle', 'Stra\u00dfe', 'Ni\u00f1o bay', '\u00c6r\u00f8', 'Caf\u00e9']}
TAILS = [', bay', '; cape', ' shore']
NUMERALS = ['007', '1e3', '0042', '2.50']


class Tables:
    """Random tables from one seeded generator, as import_corpus_pool2.R
    makes them: the first case of a text column a plain word."""

    def __init__(self, seed):
        self.rng = random.Random(seed)

    def text(self, pool, can, first):
        rng = self.rng
        x = rng.choice(WORDS[pool])
        if first:
            return x
        r = rng.random()
        if r < 0.20:
            return x + rng.choice(TAILS)
        if r < 0.30:
            return rng.choice(['  ' + x, x + '  ', ' ' + x + ' '])
        if r < 0.40:
            return rng.choice(NUMERALS)
        if r < 0.48:
            return None
        if r < 0.56 and 'quote' in can:
            return rng.choice([x + ' "' + rng.choice(WORDS[pool]) + '"', '6" gauge', '"' + x + '" side'])
        if r < 0.62 and 'tab' in can:
            return x + '\t' + rng.choice(WORDS[pool])
        if r < 0.68 and 'lf' in can:
            return x + '\n' + rng.choice(WORDS[pool])
        return x

    def column(self, kind, n, pool, can):
        rng = self.rng
        if kind == 'angle':
            d = rng.randint(0, 2)
            return [round(rng.uniform(0, 359.99), d) for _ in range(n)]
        if kind == 'decimal':
            d = rng.randint(1, 2)
            return [round(rng.uniform(-90, 90), d) for _ in range(n)]
        return [self.text(pool, can, i == 0) for i in range(n)]

    def table(self, layout, pool, can):
        """Names, and columns as (number?, values); no case without a value."""
        rng = self.rng
        if layout == 'repeated':
            kinds = ['text', 'angle', 'angle']
        elif isinstance(layout, int):
            kinds = [rng.choice(['angle', 'decimal', 'text']) for _ in range(layout)]
        else:
            kinds = list(layout)
        n = rng.randint(3, 12)
        while True:
            pools = {'angle': list(ANGLE_NAMES[pool]), 'decimal': list(DECIMAL_NAMES[pool]),
                     'text': list(TEXT_NAMES[pool])}
            names, cols = [], []
            for k in kinds:
                if layout == 'repeated' and k == 'angle' and len(names) == 2:
                    name = names[1]
                elif names and rng.random() < 0.1:
                    name = rng.choice(names)
                else:
                    name = rng.choice(pools[k])
                if name in pools[k]:
                    pools[k].remove(name)
                names.append(name)
                cols.append((k != 'text', self.column(k, n, pool, can)))
            if all(any(vs[i] is not None and str(vs[i]).strip() != '' for _, vs in cols) for i in range(n)):
                return names, cols


# The layouts of each writer's tables: one text, one angle, one decimal, an
# angle before a text, two to five columns of any kind, three texts, a text
# before two angles under one name.
LAYOUTS = [['text'], ['angle'], ['decimal'], ['angle', 'text'], 2, 3, 4, 5, ['text', 'text', 'text'], 'repeated']

LINE_ENDS = {'lf': '\n', 'crlf': '\r\n', 'cr': '\r'}
ENCODINGS = {'utf8': 'utf-8', 'latin1': 'latin-1', 'utf16': 'utf-16'}
# Each writer's tables take these in turn.
VARIANTS = [('lf', 'utf8'), ('crlf', 'latin1'), ('cr', 'utf8'), ('lf', 'utf16'), ('crlf', 'utf8'),
            ('cr', 'latin1'), ('crlf', 'utf16'), ('lf', 'latin1'), ('cr', 'utf16'), ('lf', 'utf8')]


def can_hold(line_end):
    """What a QUOTE_MINIMAL text may hold so that a reader reads it back: a
    line break only where the writer quotes it (a field holding a character
    of the line terminator)."""
    return {'quote', 'tab'} | ({'lf'} if line_end != 'cr' else set())


def csv_quotes(dialect):
    """Whether csv.writer under dialect quotes a text."""
    def quoted(value, number):
        if number:
            return dialect.get('quoting') == csv.QUOTE_ALL
        if dialect.get('quoting') in (csv.QUOTE_ALL, csv.QUOTE_NONNUMERIC):
            return True
        out = io.StringIO()
        csv.writer(out, **dialect).writerow([value, 'x'])
        return out.getvalue().startswith('"')
    return quoted


def text_of(value):
    return '' if value is None else (repr(value) if isinstance(value, float) else str(value))


def same_values(made, back, number):
    """A value read back is the one written (None and NaN alike)."""
    if made is None or (isinstance(made, str) and made == '' and not number):
        return back is None or back == '' or (isinstance(back, float) and math.isnan(back))
    if number:
        return isinstance(back, (int, float)) and float(back) == float(made)
    return back == made


def check_back(file, names, cols, back_names, back_rows):
    if back_names != names or len(back_rows) != len(cols[0][1]):
        raise SystemExit('%s reads back otherwise than written: names %r, %d rows' % (file, back_names,
                                                                                     len(back_rows)))
    for j, (number, values) in enumerate(cols):
        for i, v in enumerate(values):
            if not same_values(v, back_rows[i][j], number):
                raise SystemExit('%s reads back otherwise than written: row %d column %d %r, not %r'
                                 % (file, i + 1, j + 1, back_rows[i][j], v))


def pandas_mangled(names):
    """The names read_csv gives to repeated names (X, X.1, ...)."""
    seen, out = {}, []
    for n in names:
        if n in seen:
            seen[n] += 1
            out.append('%s.%d' % (n, seen[n]))
        else:
            seen[n] = 0
            out.append(n)
    return out


# ---- pandas ------------------------------------------------------------------------

PANDAS_WRITERS = [
    # id, to_csv arguments (beyond lineterminator and encoding), its call
    ('pd_index', {}, 'to_csv(f)'),
    ('pd_noindex', {'index': False}, 'to_csv(f, index=False)'),
    ('pd_semicolon_index', {'sep': ';', 'decimal': ','}, 'to_csv(f, sep=";", decimal=",")'),
    ('pd_semicolon_noindex', {'sep': ';', 'decimal': ',', 'index': False},
     'to_csv(f, sep=";", decimal=",", index=False)'),
    ('pd_tab_noindex', {'sep': '\t', 'index': False}, 'to_csv(f, sep="\\t", index=False)'),
]


def write_pandas(out, file, names, cols, kwargs, call, line_end, encoding):
    frame = pandas.DataFrame({i: values for i, (_, values) in enumerate(cols)})
    frame.columns = names
    path = os.path.join(out, file)
    frame.to_csv(path, lineterminator=LINE_ENDS[line_end], encoding=ENCODINGS[encoding], **kwargs)
    index = kwargs.get('index', True)
    # read_csv's own guess of lone-CR line ends stops at some files ("Buffer
    # overflow caught"): they are read with the terminator named.
    read_options = {'lineterminator': '\r'} if line_end == 'cr' else {}
    back = pandas.read_csv(path, sep=kwargs.get('sep', ','), decimal=kwargs.get('decimal', '.'),
                           encoding=ENCODINGS[encoding], index_col=0 if index else None,
                           keep_default_na=False, na_values=[''], **read_options)
    rows = [list(r) for r in back.itertuples(index=False)]
    check_back(file, pandas_mangled(names), cols, list(back.columns), rows)
    if index and list(back.index) != list(range(len(cols[0][1]))):
        raise SystemExit('%s: the index reads back otherwise' % file)
    options = ', lineterminator=%r, encoding=%r' % (LINE_ENDS[line_end], ENCODINGS[encoding])
    made_by = '%s DataFrame.%s%s), read back by read_csv%s' % (
        PANDAS, call[:-1], options, "(lineterminator='\\r')" if read_options else '')
    dialect = {'delimiter': kwargs.get('sep', ','), 'lineterminator': LINE_ENDS[line_end]}
    entry = {'file': file, 'made_by': made_by, 'writer': 'pandas', 'line_end': line_end, 'encoding': encoding}
    if index:
        entry['row_names'] = [str(i) for i in range(len(cols[0][1]))]
    written = python_written(cols)
    return expected_entry(entry, names, written, csv_quotes(dialect))


def python_written(cols):
    """The values as text: numbers as repr writes them, a missing value as
    the empty text Python's writers write for it."""
    return [(number, ['' if v is None else (repr(float(v)) if number else v) for v in values])
            for number, values in cols]


# ---- Python's csv -------------------------------------------------------------------

CSV_WRITERS = [
    # id, dialect arguments, its call
    ('py_minimal_comma', {}, 'csv.writer(f)'),
    ('py_all_comma', {'quoting': csv.QUOTE_ALL}, 'csv.writer(f, quoting=csv.QUOTE_ALL)'),
    ('py_nonnumeric_comma', {'quoting': csv.QUOTE_NONNUMERIC}, 'csv.writer(f, quoting=csv.QUOTE_NONNUMERIC)'),
    ('py_minimal_semicolon', {'delimiter': ';'}, "csv.writer(f, delimiter=';')"),
    ('py_all_tab', {'delimiter': '\t', 'quoting': csv.QUOTE_ALL},
     "csv.writer(f, delimiter='\\t', quoting=csv.QUOTE_ALL)"),
    ('py_nonnumeric_semicolon', {'delimiter': ';', 'quoting': csv.QUOTE_NONNUMERIC},
     "csv.writer(f, delimiter=';', quoting=csv.QUOTE_NONNUMERIC)"),
]


def write_csv(out, file, names, cols, dialect, call, line_end, encoding):
    dialect = dict(dialect, lineterminator=LINE_ENDS[line_end])
    path = os.path.join(out, file)
    rows = [[('' if values[i] is None else values[i]) for _, values in cols] for i in range(len(cols[0][1]))]
    with open(path, 'w', encoding=ENCODINGS[encoding], newline='') as f:
        writer = csv.writer(f, **dialect)
        writer.writerow(names)
        writer.writerows(rows)
    read_dialect = {k: v for k, v in dialect.items() if k != 'lineterminator'}
    with open(path, encoding=ENCODINGS[encoding], newline='') as f:
        back = list(csv.reader(f, **read_dialect))
    nonnumeric = dialect.get('quoting') == csv.QUOTE_NONNUMERIC
    back_rows = [[(float(v) if number and not nonnumeric and v != '' else v) for v, (number, _) in zip(r, cols)]
                 for r in back[1:]]
    check_back(file, names, cols, back[0], back_rows)
    made_by = '%s (%s, lineterminator=%r, encoding=%r), read back by csv.reader' % (
        PY_CSV, call, LINE_ENDS[line_end], ENCODINGS[encoding])
    entry = {'file': file, 'made_by': made_by, 'writer': 'csv', 'line_end': line_end, 'encoding': encoding}
    written = python_written(cols)
    return expected_entry(entry, names, written, csv_quotes(dialect))


# ---- openpyxl ------------------------------------------------------------------------


def write_book(out, file, names, cols):
    book = openpyxl.Workbook()
    sheet = book.active
    sheet.title = 'Sheet1'
    for j, name in enumerate(names):
        sheet.cell(row=1, column=j + 1, value=name)
    for j, (_, values) in enumerate(cols):
        for i, v in enumerate(values):
            if v is not None:
                sheet.cell(row=i + 2, column=j + 1, value=v)
    path = os.path.join(out, file)
    save_fixed(book, path)
    back = openpyxl.load_workbook(path).active
    back_rows = [[back.cell(row=i + 2, column=j + 1).value for j in range(len(cols))]
                 for i in range(len(cols[0][1]))]
    check_back(file, names, cols, [back.cell(row=1, column=j + 1).value for j in range(len(names))], back_rows)
    entry = {'file': file, 'made_by': '%s Workbook(), cells from A1, read back by load_workbook' % OPENPYXL,
             'writer': 'openpyxl'}
    written = python_written(cols)
    # A workbook's string cells are texts as they stand, like quoted fields.
    return expected_entry(entry, names, written, lambda v, number: not number)


# ---- The pool ------------------------------------------------------------------------


def python_entries(out, seed):
    tables = Tables(seed)
    entries = []
    number = 0
    for wid, kwargs, call in PANDAS_WRITERS:
        for i, layout in enumerate(LAYOUTS[:6] + LAYOUTS[8:]):
            number += 1
            line_end, encoding = VARIANTS[i % len(VARIANTS)]
            pool = 'latin1' if encoding == 'latin1' else 'utf8'
            names, cols = tables.table(layout, pool, can_hold(line_end))
            ext = 'txt' if kwargs.get('sep') == '\t' else 'csv'
            file = 'pd%03d_%s_%s_%s.%s' % (number, wid[3:], line_end, encoding, ext)
            entries.append(write_pandas(out, file, names, cols, kwargs, call, line_end, encoding))
    number = 0
    for wid, dialect, call in CSV_WRITERS:
        for i, layout in enumerate(LAYOUTS[:5] + LAYOUTS[8:]):
            number += 1
            line_end, encoding = VARIANTS[(i + 3) % len(VARIANTS)]
            pool = 'latin1' if encoding == 'latin1' else 'utf8'
            can = can_hold(line_end) if dialect.get('quoting', csv.QUOTE_MINIMAL) == csv.QUOTE_MINIMAL \
                else {'quote', 'tab', 'lf'}
            names, cols = tables.table(layout, pool, can)
            ext = 'txt' if dialect.get('delimiter') == '\t' else 'csv'
            file = 'py%03d_%s_%s_%s.%s' % (number, wid[3:], line_end, encoding, ext)
            entries.append(write_csv(out, file, names, cols, dialect, call, line_end, encoding))
    for i, layout in enumerate(LAYOUTS + [['text', 'decimal'], ['text']]):
        names, cols = tables.table(layout, 'utf8', {'quote', 'tab', 'lf'})
        file = 'xl%03d.xlsx' % (i + 1)
        entries.append(write_book(out, file, names, cols))
    entries += fixed_python_entries(out)
    return entries


def fixed_python_entries(out):
    """One-column tables of every Python writer."""
    speeds = [-12.5, 3.25, 0.75, 48.1, -0.4, 17.0]
    angles = [10.5, 200.25, 355.5, 90.75]
    semicolon_texts = ['North; bay', 'South', 'Cliff; east', 'Birch', 'Ridge']
    tight_texts = ['N;E', 'Ridge', 'calm;dry', 'Birch', 'S;W;S']
    tab_texts = ['North', 'South\tbay', 'Cliff', 'Birch\teast', 'Ridge']
    entries = []
    pd_noindex = PANDAS_WRITERS[1]
    pd_semicolon_index, pd_semicolon_noindex = PANDAS_WRITERS[2], PANDAS_WRITERS[3]
    for wid, kwargs, call in (pd_semicolon_noindex, pd_semicolon_index):
        for line_end in ('lf', 'cr'):
            file = 'pd_one_decimal_comma_column_%s_%s.csv' % (wid[3:], line_end)
            entries.append(write_pandas(out, file, ['Speed'], [(True, speeds)], kwargs, call, line_end, 'utf8'))
    entries.append(write_pandas(out, 'pd_one_angle_column_noindex_crlf.csv', ['Dir'], [(True, angles)],
                                pd_noindex[1], pd_noindex[2], 'crlf', 'utf8'))
    lists = (('semicolon', semicolon_texts), ('semicolon_tight', tight_texts), ('tab', tab_texts))
    for name, texts in lists:
        for line_end in ('lf', 'cr'):
            file = 'pd_one_text_column_%s_noindex_%s.csv' % (name, line_end)
            entries.append(write_pandas(out, file, ['Site'], [(False, texts)], pd_noindex[1], pd_noindex[2],
                                        line_end, 'utf8'))
    for wid, dialect, call in CSV_WRITERS[:3]:
        file = 'py_one_angle_column_%s_lf.csv' % wid[3:]
        entries.append(write_csv(out, file, ['Dir'], [(True, angles)], dialect, call, 'lf', 'utf8'))
        for name, texts in lists:
            for line_end in ('lf', 'cr'):
                file = 'py_one_text_column_%s_%s_%s.csv' % (name, wid[3:], line_end)
                entries.append(write_csv(out, file, ['Site'], [(False, texts)], dialect, call, line_end, 'utf8'))
    entries.append(write_book(out, 'xl_one_angle_column.xlsx', ['Dir'], [(True, angles)]))
    entries.append(write_book(out, 'xl_one_text_column.xlsx', ['Site'], [(False, semicolon_texts)]))
    entries.append(write_book(out, 'xl_one_text_column_tight.xlsx', ['Code'], [(False, tight_texts)]))
    return entries


def write_manifest(out, made_by, entries):
    with open(os.path.join(out, 'manifest.json'), 'w', encoding='utf-8', newline='\n') as f:
        f.write('{\n"made_by": %s,\n"rules": %s,\n"files": [\n'
                % (json.dumps(made_by, ensure_ascii=False), json.dumps(RULES, ensure_ascii=False, indent=0)))
        f.write(',\n'.join(json.dumps(e, ensure_ascii=False) for e in entries))
        f.write('\n]\n}\n')


def main():
    parser = argparse.ArgumentParser(description='Writes the import corpus\'s second pool.')
    parser.add_argument('--seed', type=int, default=DEFAULT_SEED,
                        help='seed of R\'s set.seed and of Python\'s random.Random (default %d, the committed pool)'
                        % DEFAULT_SEED)
    parser.add_argument('--out', default=DEFAULT_OUT,
                        help='folder to write into (default: the committed tests/data/import_corpus/pool2)')
    args = parser.parse_args()
    out = os.path.abspath(args.out)
    os.makedirs(out, exist_ok=True)
    for old in glob.glob(os.path.join(out, '*')):
        if os.path.basename(old) != 'README.md':
            os.remove(old)
    r_version = subprocess.run(['Rscript', '-e', 'cat(R.version.string)'], check=True, capture_output=True,
                               text=True).stdout
    entries = r_entries(out, args.seed) + python_entries(out, args.seed)
    made_by = ('tests/oracle/import_corpus_pool2.py and import_corpus_pool2.R (%s, set.seed(%d); %s; %s; %s; '
               'random.Random(%d))' % (r_version, args.seed, PANDAS, PY_CSV, OPENPYXL, args.seed))
    write_manifest(out, made_by, entries)
    print('%s; seed %d; every file read back by its writer\'s reader as written' % (r_version, args.seed))
    for e in entries:
        cases = len(e['columns'][0]['values'])
        rownames = ' + row names' if 'row_names' in e else ''
        rules = '; by design: ' + ', '.join(e['by_design']) if 'by_design' in e else ''
        print('%s: %s; %d columns%s, %d cases%s' % (e['file'], e['made_by'], len(e['columns']), rownames, cases,
                                                    rules))


if __name__ == '__main__':
    main()

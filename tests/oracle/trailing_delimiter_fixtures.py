#!/usr/bin/python3
"""Tables whose rows end in the delimiter, as R, pandas and Python's csv
module write them, for the delimiter guess and the import.

Writes tests/data/delimiter/trailing/ and prints each file's bytes and what
its writer's own reader reads in it, as committed in
trailing_delimiter_fixtures.txt. Two tables: "wind" (Dir and Speed, numbers
alone) and "stations" (a text with blanks, a number with a fraction and a
remark whose texts hold a comma or a semicolon, one of them empty). Each is
written under ";", "," and the tab, with and without a blank after the
delimiter, with numbers in decimal commas under ";":

  r_*    R's write.table(d, f, sep = SEP, eol = EOL, dec = DEC), quote = TRUE,
         with and without row names; EOL ends every row, the names row
         among them, with one or two delimiters (";\\n", "; \\n", "; ; \\n", ...)
  pd_*   pandas' DataFrame.to_csv(f, sep = SEP, decimal = DEC,
         lineterminator = EOL), with and without its index; EOL as for R
         (pandas' separator is one character: no blank after it)
  py_*   Python's csv module: each field as csv.writer quotes it
         (QUOTE_MINIMAL, or every text quoted as R quotes it), joined by the
         separator with or without a blank after it; every data row ends in
         one or two more delimiters (the last followed by the blank too), the
         names row with them or without them, as spreadsheets and loggers
         export such tables

manifest.json states for every file the call that wrote it and the table it
holds (the format of tests/data/import_corpus/manifest.json): each column's
name, kind and values as text, R's row names or pandas' index where written.
The empty fields after the last value of every row are no column of the
table: R's read.table and pandas' read_csv read them as a column of missing
values (X, Unnamed: n) where the names row ends in the delimiter, csv.reader
as empty fields; the script stops unless each reader reads every name and
value of the table otherwise.

Run from this folder (needs Rscript from Debian r-base-core 4.2.2 and Debian
python3-pandas 1.5.3):

    /usr/bin/python3 trailing_delimiter_fixtures.py > trailing_delimiter_fixtures.txt
"""
import csv
import io
import json
import os
import subprocess
import sys

import pandas

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.normpath(os.path.join(HERE, '..', 'data', 'delimiter', 'trailing'))

TABLES = {
    'wind': [('Dir', 'number', [10, 200, 95, 270]), ('Speed', 'number', [3.5, 4.25, 1.5, 2])],
    'stations': [('Station', 'text', ['Kap Arkona', 'Hiddensee', 'Darßer Ort', 'Fehmarn']),
                 ('Bearing', 'number', [45.5, 90, 180.25, 3.05]),
                 ('Remark', 'text', ['calm; clear', 'gusty, cold', '', 'rain'])],
}

# (name, delimiter, blank after it)
SEPARATORS = [('semicolon', ';', False), ('semicolon', ';', True), ('comma', ',', False), ('comma', ',', True),
              ('tab', '\t', False), ('tab', '\t', True)]

RULES = {
    'trailing_delimiter_adds_no_variable':
        'the empty fields that a delimiter ending every row makes (a blank after it or not) are no column; R and '
        'pandas read them as a column of missing values where the names row ends in the delimiter too',
}


def number_text(value, decimal='.'):
    return ('%.15g' % value).replace('.', decimal)


def decimal_of(delimiter):
    return ',' if delimiter == ';' else '.'


def ending(delimiter, blank, count):
    """The text after the last field of a data row: count delimiters, each with the blank where the separator has one."""
    return (delimiter + (' ' if blank else '')) * count


def file_name(writer, sep_name, blank, end, names_end, table, row_names):
    parts = [writer, sep_name + ('_blank' if blank else ''), end]
    if names_end is not None:
        parts.append('names_end' if names_end else 'names_bare')
    parts.append(table)
    if row_names:
        parts.append('rownames')
    return '_'.join(parts) + ('.txt' if sep_name == 'tab' else '.csv')


def manifest_entry(name, made_by, writer, table, row_names):
    entry = {'file': name, 'made_by': made_by, 'writer': writer,
             'columns': [{'name': n, 'kind': k,
                          'values': [number_text(v) if k == 'number' else v for v in values]}
                         for n, k, values in TABLES[table]],
             'by_design': ['trailing_delimiter_adds_no_variable']}
    if row_names:
        entry['row_names'] = row_names
    return entry


# ---- R -------------------------------------------------------------------------

R_WRITE = r'''
args <- commandArgs(trailingOnly = TRUE)
tables <- list(
    wind = data.frame(Dir = c(10, 200, 95, 270), Speed = c(3.5, 4.25, 1.5, 2)),
    stations = data.frame(Station = c("Kap Arkona", "Hiddensee", "Dar\u00dfer Ort", "Fehmarn"),
                          Bearing = c(45.5, 90, 180.25, 3.05),
                          Remark = c("calm; clear", "gusty, cold", "", "rain")))
jobs <- read.table(args[1], sep = "|", quote = "", colClasses = "character", col.names = c("file", "table",
                   "sep", "eol", "dec", "rownames"))
for (i in seq_len(nrow(jobs))) {
    j <- jobs[i, ]
    write.table(tables[[j$table]], file.path(args[2], j$file), sep = gsub("T", "\t", j$sep),
                eol = paste0(gsub("T", "\t", j$eol), "\n"), dec = j$dec, row.names = j$rownames == "TRUE",
                fileEncoding = "UTF-8")
}
'''

R_READ = r'''
args <- commandArgs(trailingOnly = TRUE)
jobs <- read.table(args[1], sep = "|", quote = "", colClasses = "character", col.names = c("file", "table",
                   "sep", "eol", "dec", "rownames"))
for (i in seq_len(nrow(jobs))) {
    j <- jobs[i, ]
    d <- read.table(file.path(args[2], j$file), header = TRUE, sep = substr(gsub("T", "\t", j$sep), 1, 1),
                    dec = j$dec, strip.white = TRUE, check.names = FALSE, na.strings = "NA",
                    colClasses = "character", encoding = "UTF-8", comment.char = "")
    cols <- vapply(seq_along(d), function(k) paste(ifelse(is.na(d[[k]]), "NA", d[[k]]), collapse = "|"), "")
    cat(j$file, "\t", paste(rownames(d), collapse = "|"), "\t", paste(names(d), collapse = "\t"), "\t",
        paste(cols, collapse = "\t"), "\n", sep = "")
}
'''


def r_jobs():
    jobs = []
    for sep_name, delimiter, blank in SEPARATORS:
        sep = delimiter + (' ' if blank else '')
        # One delimiter alone (eol = ";\n"), the separator with its blank, two of them.
        endings = [('end1', delimiter)] + ([('end1_blank', sep)] if blank else []) + [('end2', sep * 2)]
        for end, eol in endings:
            for table in TABLES:
                for row_names in (False, True):
                    name = file_name('r', sep_name, blank, end, None, table, row_names)
                    jobs.append((name, table, sep, eol, decimal_of(delimiter), row_names))
    return jobs


def run_r(jobs):
    env = dict(os.environ, LC_ALL='C.UTF-8')
    job_file = os.path.join(OUT, '.r_jobs')
    with open(job_file, 'w', encoding='utf-8', newline='\n') as f:
        for name, table, sep, eol, dec, row_names in jobs:
            f.write('|'.join([name, table, sep.replace('\t', 'T'), eol.replace('\t', 'T'), dec,
                              'TRUE' if row_names else 'FALSE']) + '\n')
    try:
        subprocess.run(['Rscript', '-e', R_WRITE, job_file, OUT], check=True, env=env)
        out = subprocess.run(['Rscript', '-e', R_READ, job_file, OUT], check=True, env=env, capture_output=True,
                             text=True).stdout
    finally:
        os.remove(job_file)
    readings = {}
    for line in out.splitlines():
        parts = line.split('\t')
        n = (len(parts) - 2) // 2
        readings[parts[0]] = (parts[1].split('|'), parts[2:2 + n], [c.split('|') for c in parts[2 + n:]])
    return readings


# ---- pandas ----------------------------------------------------------------------

def pandas_files(entries, listing):
    for sep_name, delimiter, blank in SEPARATORS:
        if blank:
            continue
        for count in (1, 2):
            for table in TABLES:
                for index in (False, True):
                    name = file_name('pd', sep_name, blank, 'end%d' % count, None, table, index)
                    frame = pandas.DataFrame({n: values for n, _, values in TABLES[table]})
                    eol = delimiter * count + '\n'
                    frame.to_csv(os.path.join(OUT, name), sep=delimiter, decimal=decimal_of(delimiter),
                                 lineterminator=eol, index=index, encoding='utf-8')
                    made_by = 'pandas %s DataFrame.to_csv(f, sep=%r, decimal=%r, lineterminator=%r, index=%s)' % (
                        pandas.__version__, delimiter, decimal_of(delimiter), eol, index)
                    read = pandas.read_csv(os.path.join(OUT, name), sep=delimiter, decimal=decimal_of(delimiter),
                                           dtype=str, keep_default_na=False, index_col=0 if index else None)
                    row_names = [str(i) for i in range(4)] if index else None
                    check(name, table, list(read.index) if index else None, row_names, list(read.columns),
                          [list(read[c]) for c in read.columns], 'pandas.read_csv')
                    entries.append(manifest_entry(name, made_by, 'pandas', table, row_names))
                    listing.append((name, 'pandas.read_csv reads %d columns (%s)' % (
                        len(read.columns), ', '.join(read.columns))))


# ---- Python's csv ----------------------------------------------------------------

def quoted_field(value, delimiter, quote_texts):
    """The field as csv.writer writes it inside a row (an empty text alone would be written "")."""
    if value == '' and not quote_texts:
        return ''
    text = io.StringIO()
    quoting = csv.QUOTE_ALL if quote_texts else csv.QUOTE_MINIMAL
    csv.writer(text, delimiter=delimiter, quoting=quoting, lineterminator='').writerow([value])
    return text.getvalue()


def python_files(entries, listing):
    for sep_name, delimiter, blank in SEPARATORS:
        sep = delimiter + (' ' if blank else '')
        for count in (1, 2):
            for names_end in (False, True):
                for table in TABLES:
                    for quote_texts in ((False, True) if table == 'stations' else (False,)):
                        name = file_name('py', sep_name, blank, 'end%d' % count, names_end, table, False)
                        if quote_texts:
                            name = name.replace('_stations', '_stations_quoted')
                        columns = TABLES[table]
                        rows = [[quoted_field(n, delimiter, quote_texts) for n, _, _ in columns]]
                        for r in range(4):
                            rows.append([number_text(values[r], decimal_of(delimiter)) if kind == 'number'
                                         else quoted_field(values[r], delimiter, quote_texts)
                                         for _, kind, values in columns])
                        tail = ending(delimiter, blank, count)
                        lines = [sep.join(row) + (tail if i > 0 or names_end else '') for i, row in enumerate(rows)]
                        with open(os.path.join(OUT, name), 'w', encoding='utf-8', newline='') as f:
                            f.write(''.join(line + '\r\n' for line in lines))
                        made_by = ('Python %d.%d csv.writer(%s) of each field, joined by %r; data rows end in %r%s'
                                   % (sys.version_info[0], sys.version_info[1],
                                      'QUOTE_ALL for texts' if quote_texts else 'QUOTE_MINIMAL', sep, tail,
                                      ', the names row too' if names_end else ', the names row not'))
                        with open(os.path.join(OUT, name), encoding='utf-8', newline='') as f:
                            read = list(csv.reader(f, delimiter=delimiter, skipinitialspace=blank))
                        width = len(columns)
                        check(name, table, None, None, read[0][:width],
                              [[row[c] for row in read[1:]] for c in range(width)], 'csv.reader')
                        extra = {len(row) - width for row in read}
                        entries.append(manifest_entry(name, made_by, 'csv', table, None))
                        listing.append((name, 'csv.reader reads %s fields more than the %d columns per row'
                                        % (' or '.join(str(e) for e in sorted(extra)), width)))


# ---- Checks and output -------------------------------------------------------------

def check(name, table, read_row_names, row_names, names, columns, reader):
    """Stops unless the reader read every name and value of the table (its row names first where written)."""
    expected = TABLES[table]
    got_names = [n.strip() for n in names[:len(expected)]]
    if got_names != [n for n, _, _ in expected]:
        sys.exit('%s: %s reads the names %r' % (name, reader, names))
    for (col_name, kind, values), got in zip(expected, columns):
        got = [g.strip() for g in got]
        if kind == 'number':
            got = [number_text(float(g.replace(',', '.'))) for g in got]
        if got != [number_text(v) if kind == 'number' else v for v in values]:
            sys.exit('%s: %s reads %s as %r' % (name, reader, col_name, got))
    if row_names is not None and [str(r) for r in read_row_names] != row_names:
        sys.exit('%s: %s reads the row names %r' % (name, reader, read_row_names))
    for extra in columns[len(expected):]:
        if any(v.strip() not in ('', 'NA') for v in extra):
            sys.exit('%s: %s reads values beyond the table: %r' % (name, reader, extra))


def r_files(entries, listing):
    jobs = r_jobs()
    readings = run_r(jobs)
    for name, table, sep, eol, dec, row_names in jobs:
        read_row_names, names, columns = readings[name]
        rn = [str(i) for i in range(1, 5)] if row_names else None
        check(name, table, read_row_names, rn, names, columns, 'read.table')
        made_by = 'R write.table(d, f, sep = %s, eol = %s, dec = "%s"%s), read back by read.table' % (
            json.dumps(sep), json.dumps(eol + '\n'), dec, '' if row_names else ', row.names = FALSE')
        entries.append(manifest_entry(name, made_by, 'r', table, rn))
        listing.append((name, 'read.table(sep = %s, strip.white = TRUE) reads %d columns (%s)' % (
            json.dumps(sep[0]), len(names), ', '.join(n if n else '""' for n in names))))


def main():
    os.makedirs(OUT, exist_ok=True)
    entries, listing = [], []
    r_files(entries, listing)
    pandas_files(entries, listing)
    python_files(entries, listing)
    r_version = subprocess.run(['Rscript', '-e', 'cat(R.version.string)'], check=True, capture_output=True,
                               text=True).stdout
    made_by = '%s; pandas %s; Python %d.%d csv' % (r_version, pandas.__version__, *sys.version_info[:2])
    with open(os.path.join(OUT, 'manifest.json'), 'w', encoding='utf-8', newline='\n') as f:
        f.write('{"made_by": %s,\n"rules": %s,\n"files": [\n' % (json.dumps(made_by, ensure_ascii=False),
                                                                   json.dumps(RULES, ensure_ascii=False)))
        f.write(',\n'.join(json.dumps(e, ensure_ascii=False) for e in entries))
        f.write('\n]}\n')
    print(made_by)
    for name, reading in listing:
        with open(os.path.join(OUT, name), 'rb') as f:
            print('%s: %r' % (name, f.read()))
        print('  ' + reading)


if __name__ == '__main__':
    main()

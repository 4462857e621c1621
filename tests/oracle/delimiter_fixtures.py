#!/usr/bin/python3
"""Files whose rows do not all split alike at their delimiter, as writers and
real-world files have them, for the delimiter guess and the import.

Writes tests/data/delimiter/ and prints each file's bytes and what outside
readers read in it, as committed in delimiter_fixtures.txt:

  short_row.csv            a comma table of texts with blanks, one row one
                           field short (Python's csv)
  comment_line.csv         a comma table with a comment line under its names,
                           as published tree inventories have it (Python's csv)
  list_with_semicolon.csv  pandas' to_csv(index=False) of one text variable
                           whose texts hold a semicolon, leading blanks and
                           numbers kept as texts
  list_with_tab.txt        R's write.table(quote = FALSE, row.names = FALSE)
                           of the same variable with a tab in one text
  escaped_quotes.txt       R's write.table of a text holding quotes (the
                           default qmethod = "escape" writes them as \\") and
                           a number, blank-separated
  escaped_quotes_semicolon.csv  the same with sep = ";", a semicolon in the text
  cr_line_ends.csv         a comma table whose quoted texts hold semicolons,
                           lines ending in a lone CR as Excel's "CSV
                           (Macintosh)" writes them (Python's csv,
                           lineterminator="\\r")
  decimal_comma_column.csv R's write.csv2(row.names = FALSE) of one variable
                           with decimal commas, some values whole
  decimal_comma_every_value.csv  the same, every value with a fraction
  row_numbers_comma.csv    R's write.table(sep = ",") of one variable of whole
                           numbers with its row names (the row numbers before
                           the commas)
  semicolon_line_ends.csv  a comma table of numbers and texts whose every line
                           ends in a semicolon (Python's csv, then a blank
                           after each comma and the semicolon added)
  log_lines.csv            a comma table whose last field holds a quoted text
                           after other text (a log line; Python's csv with
                           QUOTE_NONE and escapechar for the commas)

R 4.2.2 (Debian r-base-core) reads its files back with read.table, read.csv2
and read.table(sep = ",") (its read.table(sep = ";") refuses the escaped
quotes its write.table(sep = ";") writes), pandas 1.5.3 (Debian python3-pandas) reads every
file with read_csv and the file's separator; both readings are printed.
Run from this folder: /usr/bin/python3 delimiter_fixtures.py > delimiter_fixtures.txt
(needs Rscript and python3-pandas).
"""
import csv
import io
import os
import subprocess

import pandas

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.normpath(os.path.join(HERE, '..', 'data', 'delimiter'))

R_WRITE = r'''
args <- commandArgs(trailingOnly = TRUE)
out <- function(name) file.path(args[1], name)
write.table(data.frame(Richtung = c("  lead", "x\ty", "1e3", "lead", "007")), out("list_with_tab.txt"),
            quote = FALSE, row.names = FALSE)
write.table(data.frame(A = c("He said \"hi\"", "x", "y"), B = 1:3), out("escaped_quotes.txt"), row.names = FALSE)
write.table(data.frame(A = c("He said \"hi; there\"", "x", "y"), B = 1:3), out("escaped_quotes_semicolon.csv"),
            sep = ";", row.names = FALSE)
write.csv2(data.frame(Richtung = c(45.5, 90, 3.05, 270, 12.5, 180.25, 7)), out("decimal_comma_column.csv"),
           row.names = FALSE)
write.csv2(data.frame(Richtung = c(45.5, 3.05, 12.5, 180.25)), out("decimal_comma_every_value.csv"),
           row.names = FALSE)
write.table(data.frame(Dir = c(45, 90, 135, 200)), out("row_numbers_comma.csv"), sep = ",")
'''

R_READ = r'''
args <- commandArgs(trailingOnly = TRUE)
show <- function(name, d) { cat(name, ": R reads ", ncol(d), " columns (", paste(names(d), collapse = ", "),
                                "), rows ", paste(apply(d, 1, function(r) paste(trimws(r), collapse = " | ")),
                                                  collapse = " / "), "\n", sep = "") }
f <- function(name) file.path(args[1], name)
try_show <- function(name, read) tryCatch(show(name, read()), error = function(e)
    cat(name, ": R refuses it: ", conditionMessage(e), "\n", sep = ""))
show("list_with_tab.txt", read.csv(f("list_with_tab.txt"), quote = ""))
show("escaped_quotes.txt", read.table(f("escaped_quotes.txt"), header = TRUE))
try_show("escaped_quotes_semicolon.csv",
         function() read.table(f("escaped_quotes_semicolon.csv"), header = TRUE, sep = ";"))
show("decimal_comma_column.csv", read.csv2(f("decimal_comma_column.csv")))
show("decimal_comma_every_value.csv", read.csv2(f("decimal_comma_every_value.csv")))
show("row_numbers_comma.csv", read.table(f("row_numbers_comma.csv"), header = TRUE, sep = ","))
'''


def write_csv(name, rows, **options):
    with open(os.path.join(OUT, name), 'w', encoding='utf-8', newline='') as f:
        writer = csv.writer(f, **options)
        for row in rows:
            writer.writerow(row)


def python_files():
    write_csv('short_row.csv', [['Site name', 'Dir'], ['North bay', 10], ['South bay'], ['East bay', 30],
                                ['West bay', 40]])
    write_csv('comment_line.csv', [['GID', 'On Street', 'Species'], ['# publisher City of Palo Alto'],
                                   [1, 'ADDISON AV', 'Celtis australis'], [2, 'EMERSON ST', 'Liquidambar styraciflua'],
                                   [3, 'EMERSON ST', 'Robinia pseudoacacia']])
    pandas.DataFrame({'Richtung': ['  lead', 'x;y', '1e3', 'lead', '007']}).to_csv(
        os.path.join(OUT, 'list_with_semicolon.csv'), index=False)
    write_csv('cr_line_ends.csv', [['Author', 'Publisher', 'Location'], ['Smith; J.', 'Penguin', 'London'],
                                   ['Doe; A.', 'Faber', 'Paris'], ['Lee', 'Knopf', 'New York; NY']],
              lineterminator='\r')
    text = io.StringIO()
    csv.writer(text, lineterminator='\n').writerows([['Number', 'Numeral'], [1, 'I'], [2, 'L'], [3, 'V'], [4, 'X']])
    with open(os.path.join(OUT, 'semicolon_line_ends.csv'), 'w', encoding='utf-8', newline='') as f:
        f.write(''.join(line.replace(',', ', ') + ';\n' for line in text.getvalue().splitlines()))
    with open(os.path.join(OUT, 'log_lines.csv'), 'w', encoding='utf-8', newline='') as f:
        f.write('Time,Level,Message\n'
                '08:00,ERR,|(2003, "Can\'t connect")|\n'
                '08:05,ERR,|(2004, "Timed out")|\n'
                '08:10,INFO,|(0, "Connected")|\n')


PANDAS_SEPARATORS = {
    'short_row.csv': ',', 'comment_line.csv': ',', 'list_with_semicolon.csv': ',', 'list_with_tab.txt': ',',
    'escaped_quotes.txt': r'\s+', 'escaped_quotes_semicolon.csv': ';', 'cr_line_ends.csv': ',',
    'decimal_comma_column.csv': ';', 'decimal_comma_every_value.csv': ';', 'row_numbers_comma.csv': ',',
    'semicolon_line_ends.csv': ',', 'log_lines.csv': ',',
}


def pandas_reading(name):
    options = {'sep': PANDAS_SEPARATORS[name]}
    if name.startswith('decimal_comma'):
        options['decimal'] = ','
    if name.startswith('escaped_quotes'):
        options['escapechar'] = '\\'
    if name == 'comment_line.csv':
        options['comment'] = '#'
    try:
        d = pandas.read_csv(os.path.join(OUT, name), dtype=str, keep_default_na=False, **options)
    except Exception as e:  # the reading is reported, not required
        return 'pandas refuses it: %s' % e
    rows = ' / '.join(' | '.join(v.strip() for v in row) for row in d.itertuples(index=False))
    return 'pandas reads %d columns (%s), rows %s' % (len(d.columns), ', '.join(map(str, d.columns)), rows)


def main():
    os.makedirs(OUT, exist_ok=True)
    env = dict(os.environ, LC_ALL='C.UTF-8')
    subprocess.run(['Rscript', '-e', R_WRITE, OUT], check=True, env=env)
    python_files()
    r_version = subprocess.run(['Rscript', '-e', 'cat(R.version.string)'], check=True, capture_output=True,
                               text=True).stdout
    print('%s; pandas %s' % (r_version, pandas.__version__))
    for name in sorted(PANDAS_SEPARATORS):
        with open(os.path.join(OUT, name), 'rb') as f:
            print('%s: %r' % (name, f.read()))
        print('  ' + pandas_reading(name))
    r = subprocess.run(['Rscript', '-e', R_READ, OUT], check=True, capture_output=True, text=True, env=env).stdout
    print(r, end='')


if __name__ == '__main__':
    main()

#!/usr/bin/python3
"""Tables whose head leaves the delimiter, the names row or R's row names in
doubt: texts holding another delimiter, tables of texts whose first row could
pass for a title, and R's names row one name short.

Writes tests/data/tablehead/ and prints each file's lines and what outside
readers read in it, as committed in table_head_fixtures.txt:

  comma_in_text_tab.txt      R's write.table(sep = "\\t") of Site (one text
                             holding a comma, "South, bay") and Dir
  comma_in_text_blank.txt    the same with write.table's default blank separator
  semicolon_in_text_tab.txt  the same with "South; bay", sep = "\\t"
  decimal_comma.csv          R's write.table(sep = ";", dec = ",") of Dir (with
                             decimal commas) and Site
  decimal_comma_text.csv     the same of Site ("South, bay") and Dir
  write_csv2.csv             R's write.csv2 of Dir and Site
  short_first_row.txt        a tab file whose first data row is one field short
                             (R's writeLines)
  remark_in_texts.csv        a list of texts under "Site" with a remark beside
                             its fourth value (Python's csv, rows as they stand)
  remark_in_texts.xlsx       the same cells (python3-openpyxl)
  one_name_two_columns.csv   "Site" over two columns of texts (Python's csv)
  one_name_two_columns.xlsx  the same cells (python3-openpyxl)
  wind_tab.txt               R's write.table(sep = "\\t") of one text variable
  wind_blank.txt             the same with the blank separator
  note_tab.txt               R's write.table(sep = "\\t") of Dir and Note, Note
                             holding an empty text ("")
  note_blank.txt             the same with the blank separator
  texts_tab.txt              R's write.table(sep = "\\t") of two text variables

R 4.2.2 (Debian r-base-core) reads every text file back as a user would
(read.delim, read.table(header = TRUE), read.csv2, read.csv); pandas 1.5.3
(Debian python3-pandas) reads them with read_csv and the file's separator
(delim_whitespace for the blank), which infers the row names as R does; Python's
csv module and openpyxl give the cells of the files they wrote. R's reading of
tests/data/titles/site_wind.csv (the names Site,Wind one name short over three
texts a row) is listed too.
Run from this folder: /usr/bin/python3 table_head_fixtures.py > table_head_fixtures.txt
(needs Rscript, python3-openpyxl and python3-pandas).
"""
import csv
import os
import subprocess

import openpyxl
import pandas

from fixed_workbook import save_fixed, show_book

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, '..', 'data', 'tablehead')
SITE_WIND = os.path.join(HERE, '..', 'data', 'titles', 'site_wind.csv')

R_WRITE = r'''
args <- commandArgs(trailingOnly = TRUE)
out <- function(name) file.path(args[1], name)
dirs <- c(10, 200.5, 355, 90)
d <- data.frame(Site = c("North", "South, bay", "East", "West"), Dir = dirs)
write.table(d, out("comma_in_text_tab.txt"), sep = "\t")
write.table(d, out("comma_in_text_blank.txt"))
write.table(d, out("decimal_comma_text.csv"), sep = ";", dec = ",")
s <- data.frame(Site = c("North", "South; bay", "East", "West"), Dir = dirs)
write.table(s, out("semicolon_in_text_tab.txt"), sep = "\t")
e <- data.frame(Dir = c(10.5, 200.25, 355, 90.75), Site = c("North", "South", "East", "West"))
write.table(e, out("decimal_comma.csv"), sep = ";", dec = ",")
write.csv2(e, out("write_csv2.csv"))
writeLines(c("Site\tDir\tNote", "North\t45", "South, bay\t90\tgusty", "East\t135\tcalm", "West\t270\train"),
           out("short_first_row.txt"))
w <- data.frame(Wind = c("NE", "SW", "NNW", "E"))
write.table(w, out("wind_tab.txt"), sep = "\t")
write.table(w, out("wind_blank.txt"))
n <- data.frame(Dir = dirs, Note = c("calm", "", "gusty", "rain"))
write.table(n, out("note_tab.txt"), sep = "\t")
write.table(n, out("note_blank.txt"))
t <- data.frame(Site = c("North", "South", "East"), Wind = c("NE", "SW", "NNW"))
write.table(t, out("texts_tab.txt"), sep = "\t")
'''

R_READ = r'''
args <- commandArgs(trailingOnly = TRUE)
show <- function(call, x) {
    cat(call, "\n")
    cat("  row names:", paste0("'", rownames(x), "'"), "\n")
    for (n in names(x)) {
        v <- x[[n]]
        cat("  ", n, ":", paste0("'", if (is.numeric(v)) format(v, trim = TRUE) else as.character(v), "'"), "\n")
    }
}
reading <- function(name, reader, how) {
    x <- reader(file.path(args[1], name))
    show(paste0(how, "(", name, ")"), x)
}
for (f in c("comma_in_text_tab.txt", "semicolon_in_text_tab.txt", "short_first_row.txt", "wind_tab.txt",
            "note_tab.txt", "texts_tab.txt"))
    reading(f, read.delim, "read.delim")
for (f in c("comma_in_text_blank.txt", "wind_blank.txt", "note_blank.txt"))
    reading(f, function(p) read.table(p, header = TRUE), "read.table(header = TRUE)")
for (f in c("decimal_comma.csv", "decimal_comma_text.csv", "write_csv2.csv"))
    reading(f, read.csv2, "read.csv2")
for (f in c("remark_in_texts.csv", "one_name_two_columns.csv"))
    reading(f, read.csv, "read.csv")
show("read.csv(titles/site_wind.csv)", read.csv(args[2]))
'''

SEPARATORS = {
    'comma_in_text_tab.txt': '\t', 'semicolon_in_text_tab.txt': '\t', 'short_first_row.txt': '\t',
    'wind_tab.txt': '\t', 'note_tab.txt': '\t', 'texts_tab.txt': '\t',
    'comma_in_text_blank.txt': r'\s+', 'wind_blank.txt': r'\s+', 'note_blank.txt': r'\s+',
    'decimal_comma.csv': ';', 'decimal_comma_text.csv': ';', 'write_csv2.csv': ';',
    'remark_in_texts.csv': ',', 'one_name_two_columns.csv': ',',
}

REMARK_IN_TEXTS = [['Site'], ['North'], ['South'], ['East', 'windy'], ['West'], ['Central']]
ONE_NAME_TWO_COLUMNS = [['Site'], ['North', 'NE'], ['South', 'SW'], ['East', 'NNW']]


def write_book(name, rows):
    book = openpyxl.Workbook()
    sheet = book.active
    sheet.title = 'Sheet1'
    for row in rows:
        sheet.append(row)
    path = os.path.join(OUT, name)
    save_fixed(book, path)


def write_csv(name, rows):
    with open(os.path.join(OUT, name), 'w', encoding='utf-8', newline='') as f:
        csv.writer(f).writerows(rows)


def show_text(name):
    print('%s lines:' % name)
    with open(os.path.join(OUT, name), encoding='utf-8', newline='') as f:
        for line in f.read().splitlines():
            print('  ' + repr(line))


def show_pandas(name):
    sep = SEPARATORS[name]
    try:
        how = {'delim_whitespace': True} if sep == r'\s+' else {'sep': sep}
        frame = pandas.read_csv(os.path.join(OUT, name), keep_default_na=False, decimal=',' if sep == ';' else '.',
                                **how)
    except Exception as error:  # pandas refuses some of these files: say so
        print('pandas.read_csv(%s): %s' % (name, str(error).strip()))
        return
    print('pandas.read_csv(%s)' % name)
    print('  index: %s' % [str(i) for i in frame.index])
    for column in frame.columns:
        print('  %s: %s' % (column, [str(v) for v in frame[column]]))


def main():
    os.makedirs(OUT, exist_ok=True)
    subprocess.run(['Rscript', '-e', R_WRITE, OUT], check=True)
    write_csv('remark_in_texts.csv', REMARK_IN_TEXTS)
    write_csv('one_name_two_columns.csv', ONE_NAME_TWO_COLUMNS)
    write_book('remark_in_texts.xlsx', REMARK_IN_TEXTS)
    write_book('one_name_two_columns.xlsx', ONE_NAME_TWO_COLUMNS)
    for name in sorted(SEPARATORS):
        show_text(name)
    print(subprocess.run(['Rscript', '-e', R_READ, OUT, SITE_WIND], check=True, capture_output=True,
                         text=True).stdout, end='')
    for name in sorted(SEPARATORS):
        show_pandas(name)
    for name in ['remark_in_texts.xlsx', 'one_name_two_columns.xlsx']:
        show_book(OUT, name)


if __name__ == '__main__':
    main()

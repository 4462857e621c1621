#!/usr/bin/python3
"""Tables whose first rows are, or look like, titles above the names.

Writes tests/data/titles/ and prints what outside readers read in each file,
as committed in title_rows_fixtures.txt:

  r_write_csv.csv      R's write.csv of one variable Dir: the names row "","Dir"
                       (an empty corner name over R's row names "1", "2", ...)
  r_write_table.txt    R's write.table(sep = "\\t") of the same: the names row
                       "Dir" one field short of the rows below
  r_write_csv_site.csv R's write.csv of one variable of texts, Site: the names
                       row "","Site" over rows of two texts each
  direction_remark.xlsx  ten angles in column A under "Direction", one remark
                       in B8 (python3-openpyxl 3.0.9)
  direction_remark.csv the same cells as Python's csv module writes a sheet of
                       two columns (every row padded to the used width)
  site_wind.csv        the names Site,Wind one name short over a table of texts
                       (North,NE,calm / South,SW,gusty / East,NNW,calm)
  site_wind.xlsx       the same cells (python3-openpyxl 3.0.9)
  bird_survey.txt      a title holding a comma above a blank-separated table of
                       four columns

R 4.2.2 (Debian r-base-core) reads the R files back with read.csv and
read.table(header = TRUE, sep = "\\t"), which take the first column for row
names; openpyxl reads the workbooks' cells.
Run from this folder: /usr/bin/python3 title_rows_fixtures.py > title_rows_fixtures.txt
(needs Rscript and python3-openpyxl).
"""
import csv
import os
import subprocess

import openpyxl

from fixed_workbook import save_fixed, show_book

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, '..', 'data', 'titles')

DIRS = [45, 90, 135, 200, 270, 315, 10, 355]

R_PROGRAM = '''
args <- commandArgs(trailingOnly = TRUE)
d <- data.frame(Dir = c(%s))
write.csv(d, file.path(args[1], "r_write_csv.csv"))
write.table(d, file.path(args[1], "r_write_table.txt"), sep = "\\t")
s <- data.frame(Site = c("North", "South", "East"))
write.csv(s, file.path(args[1], "r_write_csv_site.csv"))
show <- function(label, x) {
    cat(label, "\\n")
    cat("  row names:", rownames(x), "\\n")
    for (n in names(x)) cat("  ", n, ":", format(x[[n]]), "\\n")
}
show("read.csv(r_write_csv.csv)", read.csv(file.path(args[1], "r_write_csv.csv")))
show("read.csv(r_write_csv_site.csv)", read.csv(file.path(args[1], "r_write_csv_site.csv")))
show("read.table(r_write_table.txt, header = TRUE, sep = \\"\\\\t\\")",
     read.table(file.path(args[1], "r_write_table.txt"), header = TRUE, sep = "\\t"))
''' % ', '.join(str(d) for d in DIRS)

ANGLES = [10, 25, 40, 80, 95, 130, 170, 200, 260, 330]
REMARK = 'pen changed'
DIRECTION_ROWS = [['Direction']] + [[a] for a in ANGLES]
DIRECTION_ROWS[7].append(REMARK)  # row 8 of the sheet: B8

SITE_WIND_ROWS = [['Site', 'Wind'], ['North', 'NE', 'calm'], ['South', 'SW', 'gusty'], ['East', 'NNW', 'calm']]

BIRD_SURVEY = ('Bird survey at the north colony, May 2026\n'
               'Bird Heading Speed Hour\n'
               'b1 10 3.5 6\n'
               'b2 350 -1.25 18\n'
               'b3 95 2 7\n')


def write_book(name, rows):
    book = openpyxl.Workbook()
    sheet = book.active
    sheet.title = 'Sheet1'
    for row in rows:
        sheet.append(row)
    path = os.path.join(OUT, name)
    save_fixed(book, path)


def write_csv(name, rows, width):
    with open(os.path.join(OUT, name), 'w', encoding='utf-8', newline='') as f:
        writer = csv.writer(f)
        for row in rows:
            writer.writerow(row + [''] * (width - len(row)))


def show_text(name):
    print('%s lines:' % name)
    with open(os.path.join(OUT, name), encoding='utf-8', newline='') as f:
        for line in f.read().splitlines():
            print('  ' + repr(line))


def main():
    os.makedirs(OUT, exist_ok=True)
    r_out = subprocess.run(['Rscript', '-e', R_PROGRAM, OUT], check=True, capture_output=True, text=True).stdout
    write_book('direction_remark.xlsx', DIRECTION_ROWS)
    write_csv('direction_remark.csv', DIRECTION_ROWS, 2)
    write_book('site_wind.xlsx', SITE_WIND_ROWS)
    write_csv('site_wind.csv', SITE_WIND_ROWS, 0)
    with open(os.path.join(OUT, 'bird_survey.txt'), 'w', encoding='utf-8', newline='') as f:
        f.write(BIRD_SURVEY)
    for name in ['r_write_csv.csv', 'r_write_table.txt', 'r_write_csv_site.csv']:
        show_text(name)
    print(r_out, end='')
    for name in ['direction_remark.csv', 'site_wind.csv', 'bird_survey.txt']:
        show_text(name)
    for name in ['direction_remark.xlsx', 'site_wind.xlsx']:
        show_book(OUT, name)


if __name__ == '__main__':
    main()

#!/usr/bin/python3
"""Times openpyxl and pandas.read_excel beside Vexlor's .xlsx import.

The workbook is the workbook-reader bench's sheet: a row of names, then
100,000 rows of angles, lengths, times of day, labels and weekday numbers;
vex_bench_workbookreader --write_data writes it as <folder>/rows.xlsx. Each
round runs our import (the bench's BM_ImportWorkbookIntoDataSet: the workbook
read, the data set filled and its types suggested, real time, one process),
then openpyxl reading every value into columns (read-only mode, values only,
as a program that imports the sheet would use it) and pandas.read_excel of
the same sheet (its openpyxl engine, the first row as names), so that all
three see the same load of the machine. The medians of the rounds are printed
with their range, and the ratios of ours to each.

Benchmark only: needs openpyxl and pandas, which neither the build nor the
tests use:
    apt-get install python3-openpyxl python3-pandas

Usage: bench/xlsx_compare.py <build>/bench/vex_bench_workbookreader [rounds]
(the system Python, /usr/bin/python3, which the Debian packages serve)
"""

import os
import statistics
import subprocess
import tempfile
import time

import openpyxl
import pandas

from compare_support import bench_times_ms, command_line, load_text, ratio_summary, summary  # noqa: E402

ROWS = 100000
NAMES = ["angle", "length", "time", "wind", "weekday"]


def our_import_ms(bench, folder):
    """Median real time of one import in ms, from one run of the bench program."""
    return statistics.median(bench_times_ms(bench, folder, "^BM_ImportWorkbookIntoDataSet$"))


def openpyxl_ms(path):
    """Real time of reading every value of the sheet into columns, in ms."""
    start = time.perf_counter()
    book = openpyxl.load_workbook(path, read_only=True, data_only=True)
    rows = book.worksheets[0].iter_rows(values_only=True)
    names = next(rows)
    columns = [[] for _ in names]
    for row in rows:
        for column, value in zip(columns, row):
            column.append(value)
    book.close()
    elapsed = time.perf_counter() - start
    assert list(names) == NAMES and len(columns[0]) == ROWS
    return elapsed * 1e3


def pandas_ms(path):
    """Real time of one read_excel of the sheet, in ms."""
    start = time.perf_counter()
    frame = pandas.read_excel(path, sheet_name=0, engine="openpyxl")
    elapsed = time.perf_counter() - start
    assert list(frame.columns) == NAMES and len(frame) == ROWS
    return elapsed * 1e3


def main():
    bench, rounds = command_line(__doc__, 3)
    print("openpyxl %s, pandas %s; load average at start %s"
          % (openpyxl.__version__, pandas.__version__, load_text()))
    with tempfile.TemporaryDirectory() as folder:
        subprocess.run([bench, "--write_data=" + folder], check=True, stdout=subprocess.DEVNULL)
        path = os.path.join(folder, "rows.xlsx")
        ours, opx, pds = [], [], []
        for n in range(rounds):
            ours.append(our_import_ms(bench, folder))
            opx.append(openpyxl_ms(path))
            pds.append(pandas_ms(path))
            print("round %d: our import %.0f ms, openpyxl %.0f ms, pandas read_excel %.0f ms"
                  % (n + 1, ours[-1], opx[-1], pds[-1]))
    print("our import (ms):          " + summary(ours))
    print("openpyxl (ms):            " + summary(opx))
    print("pandas read_excel (ms):   " + summary(pds))
    print("our import / openpyxl:    " + ratio_summary([o / p for o, p in zip(ours, opx)]))
    print("our import / read_excel:  " + ratio_summary([o / p for o, p in zip(ours, pds)]))
    print("load average at end " + load_text())


if __name__ == "__main__":
    main()

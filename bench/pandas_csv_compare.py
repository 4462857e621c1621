#!/usr/bin/python3
"""Times pandas read_csv beside Vexlor's text import of the same file.

The file is the text-import bench's: 1,000,000 comma-separated cases (angles
to three decimals, lengths to two, times of day, site labels, weekday
numbers), which vex_bench_importtext --write_data writes as import.csv. Each
round runs our import as the user waits for it (the bench's
BM_ImportTextWholeWait: the import preview opened on the file, OK, the data
set read with its types guessed; the median of three imports in one process,
real time) and then pandas.read_csv of the file three times (its C parser,
one thread, types inferred), so that both sides of each round's ratio see
the same load of the machine. The medians of the rounds are printed with
their range, and the load average before and after.

Benchmark only: needs pandas, which neither the build nor the tests use:
    apt-get install python3-pandas

Usage: bench/pandas_csv_compare.py <build>/bench/vex_bench_importtext [rounds]
(the system Python, /usr/bin/python3, which the Debian package serves)
"""

import os
import statistics
import subprocess
import tempfile
import time

import pandas

from compare_support import bench_times_ms, command_line, load_text, side_by_side  # noqa: E402

READS_PER_ROUND = 3
CASES = 1000000
COLUMNS = ["angle", "length", "time", "site", "weekday"]


def our_import_ms(bench, folder):
    """Median real time of one import in ms, from one run of the bench program."""
    return bench_times_ms(bench, folder, "^BM_ImportTextWholeWait", aggregate="median")[0]


def pandas_read_ms(csv):
    """Median real time of one read_csv in ms."""
    times = []
    for _ in range(READS_PER_ROUND):
        start = time.perf_counter()
        frame = pandas.read_csv(csv)
        times.append(time.perf_counter() - start)
    assert len(frame) == CASES and list(frame.columns) == COLUMNS
    return statistics.median(times) * 1e3


def main():
    bench, rounds = command_line(__doc__, 5)
    print("pandas %s; load average at start %s" % (pandas.__version__, load_text()))
    with tempfile.TemporaryDirectory() as folder:
        subprocess.run([bench, "--write_data=" + folder], check=True)
        csv = os.path.join(folder, "import.csv")
        side_by_side(rounds, lambda: our_import_ms(bench, folder), lambda: pandas_read_ms(csv), "our import",
                     "pandas read_csv", target=1.0)
    print("load average at end " + load_text())


if __name__ == "__main__":
    main()

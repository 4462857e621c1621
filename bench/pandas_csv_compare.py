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

from compare_support import bench_times_ms, command_line, load_text, ratio_summary, summary  # noqa: E402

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
        ours, theirs, ratios = [], [], []
        for n in range(rounds):
            o = our_import_ms(bench, folder)
            p = pandas_read_ms(csv)
            ours.append(o)
            theirs.append(p)
            ratios.append(o / p)
            print("round %d: our import %.0f ms, pandas read_csv %.0f ms, ratio %.2fx (load %.1f)"
                  % (n + 1, o, p, o / p, os.getloadavg()[0]))
    print("our import (ms):      " + summary(ours))
    print("pandas read_csv (ms): " + summary(theirs))
    print("our import / read_csv: " + ratio_summary(ratios))
    print("load average at end " + load_text())


if __name__ == "__main__":
    main()

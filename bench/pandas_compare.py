#!/usr/bin/python3
"""Times pandas read_csv beside Vexlor's data-file load on the same data.

The data are the data-file bench's 1,000,000 cases in four variables (angles,
linear, time of day, subgroup position): vex_bench_datafile --write_data
writes them as a data file and as comma-separated text with the same texts.
Each round runs our load (the bench's BM_LoadDataFile, three loads in one
process, real time) and then pandas.read_csv of the text three times (its C
parser, one thread; the times stay text, which our load parses), so that both
sides of each round's ratio see the same load of the machine. The medians of
the rounds are printed with their range.

Benchmark only: needs pandas, which neither the build nor the tests use:
    apt-get install python3-pandas

Usage: bench/pandas_compare.py <build>/bench/vex_bench_datafile [rounds]
(the system Python, /usr/bin/python3, which the Debian package serves)
"""

import os
import subprocess
import tempfile
import time

import pandas

from compare_support import bench_times_ms, command_line, load_text, side_by_side  # noqa: E402

LOADS_PER_ROUND = 3


def our_load_ms(bench, folder):
    """Mean real time of one load in ms, from one run of the bench program."""
    return bench_times_ms(bench, folder, "^BM_LoadDataFile")[0]


def pandas_load_ms(csv):
    """Mean real time of one read_csv in ms."""
    start = time.perf_counter()
    for _ in range(LOADS_PER_ROUND):
        frame = pandas.read_csv(csv)
    elapsed = time.perf_counter() - start
    assert len(frame) == 1000000 and list(frame.columns) == ["Dir", "Len", "Hour", "Site"]
    return elapsed * 1e3 / LOADS_PER_ROUND


def main():
    bench, rounds = command_line(__doc__, 5)
    print("pandas %s; load average at start %s" % (pandas.__version__, load_text()))
    with tempfile.TemporaryDirectory() as folder:
        subprocess.run([bench, "--write_data=" + folder], check=True)
        csv = os.path.join(folder, "bench.csv")
        side_by_side(rounds, lambda: our_load_ms(bench, folder), lambda: pandas_load_ms(csv), "our load",
                     "pandas read_csv")
    print("load average at end " + load_text())


if __name__ == "__main__":
    main()

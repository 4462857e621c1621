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

import json
import os
import statistics
import subprocess
import sys
import tempfile
import time

import pandas

READS_PER_ROUND = 3
CASES = 1000000
COLUMNS = ["angle", "length", "time", "site", "weekday"]


def our_import_ms(bench, folder):
    """Median real time of one import in ms, from one run of the bench program."""
    out = os.path.join(folder, "import.json")
    subprocess.run([bench, "--benchmark_filter=^BM_ImportTextWholeWait", "--benchmark_out=" + out,
                    "--benchmark_out_format=json"], check=True, stdout=subprocess.DEVNULL,
                   stderr=subprocess.DEVNULL)
    with open(out) as f:
        runs = json.load(f)["benchmarks"]
    if any(r.get("error_occurred") for r in runs):
        sys.exit("the bench reported an error: " + next(r["error_message"] for r in runs if r.get("error_occurred")))
    run = next(r for r in runs if r["name"].startswith("BM_ImportTextWholeWait")
               and r.get("aggregate_name") == "median")
    scale = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}[run["time_unit"]]
    return run["real_time"] * scale


def pandas_read_ms(csv):
    """Median real time of one read_csv in ms."""
    times = []
    for _ in range(READS_PER_ROUND):
        start = time.perf_counter()
        frame = pandas.read_csv(csv)
        times.append(time.perf_counter() - start)
    assert len(frame) == CASES and list(frame.columns) == COLUMNS
    return statistics.median(times) * 1e3


def summary(values):
    return "%.0f (%.0f..%.0f)" % (statistics.median(values), min(values), max(values))


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    bench = os.path.abspath(sys.argv[1])
    rounds = int(sys.argv[2]) if len(sys.argv) > 2 else 5
    print("pandas %s; load average at start %.1f %.1f %.1f" % ((pandas.__version__,) + os.getloadavg()))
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
    print("our import / read_csv: %.2fx (%.2f..%.2fx)" % (statistics.median(ratios), min(ratios), max(ratios)))
    print("load average at end %.1f %.1f %.1f" % os.getloadavg())


if __name__ == "__main__":
    main()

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

import json
import os
import statistics
import subprocess
import sys
import tempfile
import time

import pandas

LOADS_PER_ROUND = 3


def our_load_ms(bench, folder):
    """Mean real time of one load in ms, from one run of the bench program."""
    out = os.path.join(folder, "load.json")
    subprocess.run([bench, "--benchmark_filter=^BM_LoadDataFile", "--benchmark_out=" + out,
                    "--benchmark_out_format=json"], check=True, stdout=subprocess.DEVNULL,
                   stderr=subprocess.DEVNULL)
    with open(out) as f:
        runs = json.load(f)["benchmarks"]
    run = next(r for r in runs if r["name"].startswith("BM_LoadDataFile"))
    scale = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}[run["time_unit"]]
    return run["real_time"] * scale


def pandas_load_ms(csv):
    """Mean real time of one read_csv in ms."""
    start = time.perf_counter()
    for _ in range(LOADS_PER_ROUND):
        frame = pandas.read_csv(csv)
    elapsed = time.perf_counter() - start
    assert len(frame) == 1000000 and list(frame.columns) == ["Dir", "Len", "Hour", "Site"]
    return elapsed * 1e3 / LOADS_PER_ROUND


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
        csv = os.path.join(folder, "bench.csv")
        ours, theirs, ratios = [], [], []
        for n in range(rounds):
            o = our_load_ms(bench, folder)
            p = pandas_load_ms(csv)
            ours.append(o)
            theirs.append(p)
            ratios.append(o / p)
            print("round %d: our load %.0f ms, pandas read_csv %.0f ms, ratio %.2fx" % (n + 1, o, p, o / p))
    print("our load (ms):        " + summary(ours))
    print("pandas read_csv (ms): " + summary(theirs))
    print("our load / read_csv:  %.2fx (%.2f..%.2fx)" % (statistics.median(ratios), min(ratios), max(ratios)))
    print("load average at end %.1f %.1f %.1f" % os.getloadavg())


if __name__ == "__main__":
    main()

#!/usr/bin/python3
"""Times numpy (and R's circular, where installed) beside Vexlor's
single-sample statistics of the same 10^7 angles.

The angles are the statistics bench's 10^7 von Mises angles (degrees):
vex_bench_basicstats --write_data writes them as raw little-endian doubles.
Each round runs our statistics (the bench's BM_BasicStatsRayleighOnly/1e7:
mean direction, mean vector length, concentration and Rayleigh's test, read
from the variable, three repetitions in one process) and then numpy's
vectorised form of the same work three times: the check that every value
is an angle (every marker of a missing case lies above 360), degrees to
radians, the sums of the cosines and sines, the mean direction, R-bar, the
concentration by the program's estimator (Fisher 1993, eq. 4.40) and
Rayleigh's z and p. Both sides are timed in processor time, so that the
load of the machine skews the ratios less; the medians of the rounds are
printed with their range. Where Rscript and the circular package are
installed, mean.circular, rho.circular, A1inv and rayleigh.test on the
same angles are timed as well (processor time, three runs).

Benchmark only: needs numpy, which neither the build nor the tests use:
    apt-get install python3-numpy
and, for the R line, r-cran-circular.

Usage: bench/numpy_compare.py <build>/bench/vex_bench_basicstats [rounds]
(the system Python, /usr/bin/python3, which the Debian package serves)
"""

import math
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

import numpy

from compare_support import bench_times_ms, command_line, load_text, ratio_summary, summary  # noqa: E402

RUNS_PER_ROUND = 3
COUNT = 10000000

R_SCRIPT = r"""
suppressMessages(library(circular))
args <- commandArgs(trailingOnly = TRUE)
con <- file(args[1], "rb")
x <- readBin(con, "double", n = as.integer(args[2]), size = 8, endian = "little")
close(con)
a <- circular(x, units = "degrees", template = "none", modulo = "asis")
for (i in seq_len(as.integer(args[3]))) {
    t <- system.time({
        m <- mean.circular(a)
        r <- rho.circular(a)
        k <- A1inv(r)
        test <- rayleigh.test(a)
    }, gcFirst = TRUE)
    cat(sprintf("%.6f %.12f %.12f %.12f %.6g\n", 1000 * (t[["user.self"]] + t[["sys.self"]]),
                as.numeric(m) %% 360, r, k, test$p.value))
}
"""


def our_ms(bench, folder):
    """Median processor time of one analysis in ms, from one run of the bench."""
    return statistics.median(bench_times_ms(bench, folder, "^BM_BasicStatsRayleighOnly/1e7$", clock="cpu_time",
                                            extra_args=["--benchmark_repetitions=%d" % RUNS_PER_ROUND]))


def kappa_from_r(n, r):
    """The program's concentration estimate (Fisher 1993, eq. 4.40 and 4.41)."""
    if r < 0.53:
        kappa = 2 * r + r ** 3 + 5 * r ** 5 / 6
    elif r < 0.85:
        kappa = -0.4 + 1.39 * r + 0.43 / (1 - r)
    else:
        kappa = 1 / (r ** 3 - 4 * r ** 2 + 3 * r)
    if n <= 15:
        kappa = max(kappa - 2 / (n * kappa), 0) if kappa < 2 else (n - 1) ** 3 * kappa / (n ** 3 + n)
    return kappa


def numpy_statistics(angles):
    """Mean direction, R-bar, kappa, Rayleigh's z and p of the angles."""
    if (angles > 360).any():
        raise ValueError("a case without an angle")
    theta = numpy.radians(angles)
    c = numpy.cos(theta).sum()
    s = numpy.sin(theta).sum()
    n = angles.size
    r = math.hypot(c, s) / n
    mean = math.degrees(math.atan2(s, c)) % 360
    z = n * r * r
    return mean, r, kappa_from_r(n, r), z, math.exp(-z)


def numpy_ms(angles):
    """Median processor time of one numpy run in ms, and its results."""
    times = []
    for _ in range(RUNS_PER_ROUND):
        start = time.process_time()
        results = numpy_statistics(angles)
        times.append((time.process_time() - start) * 1e3)
    return statistics.median(times), results


def r_runs(data):
    """Processor times (ms) and results of R's circular, or None without it."""
    rscript = shutil.which("Rscript")
    if not rscript:
        return None
    done = subprocess.run([rscript, "-e", R_SCRIPT, data, str(COUNT), str(RUNS_PER_ROUND)],
                          capture_output=True, text=True)
    if done.returncode != 0:
        print("R's circular not timed: " + done.stderr.strip().splitlines()[-1] if done.stderr else "")
        return None
    lines = [line.split() for line in done.stdout.splitlines() if line.strip()]
    return [float(line[0]) for line in lines], lines[-1][1:]


def main():
    bench, rounds = command_line(__doc__, 5)
    sys.stdout.reconfigure(line_buffering=True)
    print("numpy %s; load average at start %s" % (numpy.__version__, load_text()))
    with tempfile.TemporaryDirectory() as folder:
        subprocess.run([bench, "--write_data=" + folder], check=True)
        data = os.path.join(folder, "angles.f64")
        angles = numpy.fromfile(data, dtype="<f8")
        assert angles.size == COUNT
        ours, theirs, ratios = [], [], []
        for n in range(rounds):
            o = our_ms(bench, folder)
            p, results = numpy_ms(angles)
            ours.append(o)
            theirs.append(p)
            ratios.append(o / p)
            print("round %d: ours %.0f ms, numpy %.0f ms, ratio %.2fx" % (n + 1, o, p, o / p))
        print("numpy: mean %.9f, R-bar %.12f, kappa %.9f, z %.6g, p %.6g" % results)
        r = r_runs(data)
    print("ours (ms):          " + summary(ours))
    print("numpy (ms):         " + summary(theirs))
    print("ours / numpy:       %s  %s (target: within 2.0x)"
          % (ratio_summary(ratios), "met" if statistics.median(ratios) <= 2 else "MISSED"))
    if r:
        r_times, r_results = r
        print("R circular (ms):    " + summary(r_times))
        print("R: mean %s, rho %s, kappa %s, Rayleigh p %s" % tuple(r_results))
        print("ours / R circular:  %.2fx" % (statistics.median(ours) / statistics.median(r_times)))
    print("load average at end " + load_text())


if __name__ == "__main__":
    main()

#!/usr/bin/python3
"""Times numpy's histogram with matplotlib's drawing of a rose beside
Vexlor's rose on the same angles.

The angles are the graph-builders bench's 10^7 directions (two clusters, at
60 and 230 degrees): vex_bench_graphbuilders --write_angles=<file> writes them
as little-endian doubles. Each round runs our rose from the data set to the
picture (the bench's BM_RoseFromDataSet/10000000: the sample, the
36-class rose and its 800 x 600 rendering into an image, processor time) and
then, on the same angles in memory, numpy.histogram into 36 classes of 10
degrees and matplotlib drawing them as a polar bar chart of 800 x 600 pixels
on the Agg canvas into its buffer, so that both sides of each round's ratio
see the same load of the machine (matplotlib draws one rose untimed first,
which loads its fonts). The medians of the rounds are printed with their
range; the target is within 2x.

Benchmark only: needs numpy and matplotlib, which neither the build nor the
tests use:
    apt-get install python3-numpy python3-matplotlib

Usage: bench/matplotlib_compare.py <build>/bench/vex_bench_graphbuilders [rounds]
(the system Python, /usr/bin/python3, which the Debian packages serve)
"""

import os
import statistics
import subprocess
import tempfile
import time

import matplotlib
matplotlib.use("Agg")
from matplotlib.backends.backend_agg import FigureCanvasAgg  # noqa: E402
from matplotlib.figure import Figure  # noqa: E402
import numpy  # noqa: E402

from compare_support import bench_times_ms, command_line, load_text, side_by_side  # noqa: E402

ANGLES = 10000000
CLASSES = 36
ROSES_PER_ROUND = 3
TARGET = 2.0


def our_rose_ms(bench, folder):
    """Median processor time of one rose in ms, from one run of the bench program."""
    return statistics.median(bench_times_ms(bench, folder, "^BM_RoseFromDataSet/%d$" % ANGLES, clock="cpu_time"))


def their_rose(angles):
    """numpy's 36 classes drawn by matplotlib as a polar bar chart, 800 x 600, into the Agg buffer."""
    counts, edges = numpy.histogram(angles, bins=CLASSES, range=(0.0, 360.0))
    figure = Figure(figsize=(8, 6), dpi=100)
    canvas = FigureCanvasAgg(figure)
    axes = figure.add_subplot(projection="polar")
    axes.set_theta_zero_location("N")
    axes.set_theta_direction(-1)
    width = numpy.deg2rad(360.0 / CLASSES)
    axes.bar(numpy.deg2rad(edges[:-1]), counts, width=width, align="edge", edgecolor="black")
    axes.set_title("Wind")
    canvas.draw()
    pixels = canvas.buffer_rgba()
    assert counts.sum() == len(angles) and pixels.shape[:2] == (600, 800)
    return pixels


def their_rose_ms(angles):
    """Median processor time of one numpy histogram and matplotlib drawing in ms."""
    times = []
    for _ in range(ROSES_PER_ROUND):
        start = time.process_time()
        their_rose(angles)
        times.append((time.process_time() - start) * 1e3)
    return statistics.median(times)


def main():
    bench, rounds = command_line(__doc__, 5)
    print("numpy %s, matplotlib %s; load average at start %s"
          % (numpy.__version__, matplotlib.__version__, load_text()))
    with tempfile.TemporaryDirectory() as folder:
        path = os.path.join(folder, "angles.f64")
        subprocess.run([bench, "--write_angles=" + path], check=True)
        angles = numpy.fromfile(path, dtype="<f8")
        assert len(angles) == ANGLES
        # matplotlib's first figure loads its fonts and caches: once, untimed,
        # as our bench's process has its fonts before the timing starts.
        their_rose(angles)
        side_by_side(rounds, lambda: our_rose_ms(bench, folder), lambda: their_rose_ms(angles),
                     "our rose of 10^7 angles", "numpy + matplotlib", target=TARGET)
    print("load average at end " + load_text())


if __name__ == "__main__":
    main()

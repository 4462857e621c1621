"""What the comparison scripts beside our benchmarks share: their command
line, one run of a bench program with its times read back, and medians
printed with their range."""

import json
import os
import statistics
import subprocess
import sys

_MS_PER_UNIT = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}


def command_line(doc, default_rounds):
    """The bench program's absolute path and the number of rounds, from
    sys.argv; the usage in doc ends the script when the program is missing."""
    if len(sys.argv) < 2:
        sys.exit(doc)
    rounds = int(sys.argv[2]) if len(sys.argv) > 2 else default_rounds
    return os.path.abspath(sys.argv[1]), rounds


def bench_times_ms(bench, folder, name_filter, clock="real_time", aggregate=None, extra_args=()):
    """Runs bench on the benchmarks name_filter matches (a regular expression)
    and returns their times in ms on clock ("real_time" or "cpu_time"): every
    repetition's, or those of the aggregate ("median", ...) when one is named.
    An error a benchmark reports ends the script with its message."""
    out = os.path.join(folder, "bench.json")
    subprocess.run([bench, "--benchmark_filter=" + name_filter, "--benchmark_out=" + out,
                    "--benchmark_out_format=json", *extra_args], check=True, stdout=subprocess.DEVNULL,
                   stderr=subprocess.DEVNULL)
    with open(out) as f:
        runs = json.load(f)["benchmarks"]
    failed = [r for r in runs if r.get("error_occurred")]
    if failed:
        sys.exit("the bench reported an error: " + failed[0]["error_message"])
    if aggregate is None:
        chosen = [r for r in runs if r.get("run_type", "iteration") == "iteration"]
    else:
        chosen = [r for r in runs if r.get("aggregate_name") == aggregate]
    return [r[clock] * _MS_PER_UNIT[r["time_unit"]] for r in chosen]


def summary(values):
    """The median of times in ms with their range."""
    return "%.0f (%.0f..%.0f)" % (statistics.median(values), min(values), max(values))


def ratio_summary(values):
    """The median of ratios with their range."""
    return "%.2fx (%.2f..%.2fx)" % (statistics.median(values), min(values), max(values))


def load_text():
    """The load averages over 1, 5 and 15 minutes."""
    return "%.1f %.1f %.1f" % os.getloadavg()


def side_by_side(rounds, ours, theirs, our_name, their_name, target=None):
    """Times ours() and then theirs() (each returning ms) in every round, so
    that both sides of a round's ratio see the same load of the machine;
    prints each round, then the medians with their range and the ratio (met
    or MISSED against target, a ratio, when one is given). Returns the ratios."""
    our_times, their_times, ratios = [], [], []
    for n in range(rounds):
        o = ours()
        t = theirs()
        our_times.append(o)
        their_times.append(t)
        ratios.append(o / t)
        print("round %d: %s %.0f ms, %s %.0f ms, ratio %.2fx (load %.1f)"
              % (n + 1, our_name, o, their_name, t, o / t, os.getloadavg()[0]))
    width = max(len(our_name), len(their_name)) + len(" (ms): ")
    print(("%s (ms): " % our_name).ljust(width) + summary(our_times))
    print(("%s (ms): " % their_name).ljust(width) + summary(their_times))
    verdict = ""
    if target is not None:
        verdict = "  %s (target: within %.1fx)" % ("met" if statistics.median(ratios) <= target else "MISSED", target)
    print("%s / %s: %s%s" % (our_name, their_name, ratio_summary(ratios), verdict))
    return ratios

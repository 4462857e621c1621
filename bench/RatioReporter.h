#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <map>
#include <string>
#include <type_traits>
#include <vector>

// Keeps the time per iteration of every run of every benchmark and prints one
// benchmark's time as a multiple of another's, against a target: the ratio of
// the two medians, with the range the runs allow (fastest measured over
// slowest baseline up to slowest measured over fastest baseline). Processor
// time by default, so that a busy machine does not skew the ratios;
// wall-clock time for benchmarks whose cost is partly waiting on the disk or
// on the event loop.
//
// A benchmark is named by its function ("BM_Sort") or, when it has
// arguments, by its function and arguments ("BM_Sort/1000000"); the function
// alone then names the instance that ran last.
class TRatioReporter : public benchmark::ConsoleReporter
{
public:
    enum class TClock { Cpu, Real };
    explicit TRatioReporter(TClock clock = TClock::Cpu) : m_clock(clock) {}

    // The fewest runs a ratio is reported from without a warning.
    static constexpr int MinRuns = 3;

    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const Run &run : runs) {
            if (run.error_occurred || run.run_type != Run::RT_Iteration)
                continue;
            const double time = m_clock == TClock::Real ? run.GetAdjustedRealTime() : run.GetAdjustedCPUTime();
            const std::string &function = run.run_name.function_name;
            const std::string key = run.run_name.args.empty() ? function : function + "/" + run.run_name.args;
            std::vector<double> &times = m_times[key];
            // The first repetition starts the benchmark's runs afresh.
            if (run.repetition_index <= 0)
                times.clear();
            times.push_back(time);
            if (key != function)
                m_times[function] = times;
        }
        ConsoleReporter::ReportRuns(runs);
    }

    // The times per iteration of every run of a benchmark (empty if it did not run).
    std::vector<double> Times(const std::string &name) const
    {
        const auto found = m_times.find(name);
        return found == m_times.end() ? std::vector<double>() : found->second;
    }

    // The median time per iteration of a benchmark's runs (0 if it did not run).
    double Median(const std::string &name) const
    {
        std::vector<double> times = Times(name);
        if (times.empty())
            return 0;
        std::sort(times.begin(), times.end());
        const size_t half = times.size() / 2;
        return times.size() % 2 ? times[half] : (times[half - 1] + times[half]) / 2;
    }

    // The time of measured as a multiple of baseline's, with its range,
    // against a target (none when 0).
    void PrintRatio(const char *what, const std::string &measured, const std::string &baseline, double target) const
    {
        const std::vector<double> m = Times(measured);
        const std::vector<double> b = Times(baseline);
        if (m.empty() || b.empty())
            return;
        const double bMin = *std::min_element(b.begin(), b.end());
        const double bMax = *std::max_element(b.begin(), b.end());
        if (bMin <= 0 || Median(baseline) <= 0)
            return;
        const double ratio = Median(measured) / Median(baseline);
        const double low = *std::min_element(m.begin(), m.end()) / bMax;
        const double high = *std::max_element(m.begin(), m.end()) / bMin;
        const int runs = int(std::min(m.size(), b.size()));
        char range[96];
        std::snprintf(range, sizeof(range), "(%.2f-%.2fx, medians of %d%s runs)", low, high, runs,
                      runs < MinRuns ? ", TOO FEW" : "");
        if (target > 0)
            std::printf("%-44s %6.2fx %s  %s (target: within %.1fx)\n", what, ratio, range,
                        ratio <= target ? "met" : "MISSED", target);
        else
            std::printf("%-44s %6.2fx %s\n", what, ratio, range);
    }

private:
    TClock m_clock;
    std::map<std::string, std::vector<double>> m_times;
};

// A ratio to print after the run: what, the measured and baseline benchmarks,
// and the target (none when 0).
struct TBenchRatio {
    const char *What;
    const char *Measured;
    const char *Baseline;
    double Target;
};

// The main of a benchmark program: runs the benchmarks asked for on the command
// line (each MinRuns times unless the command line or the benchmark sets the
// repetitions), then prints the ratios and whatever Extra adds below them.
// Extra takes no argument or the reporter (for medians of its own).
template <class TExtra = void (*)()>
int RunBenchmarksWithRatios(int argc, char **argv, std::initializer_list<TBenchRatio> Ratios,
                            TRatioReporter::TClock Clock = TRatioReporter::TClock::Cpu, TExtra Extra = [] {})
{
    std::vector<char *> args(argv, argv + argc);
    static char repetitions[] = "--benchmark_repetitions=3";
    static_assert(TRatioReporter::MinRuns == 3, "the default repetitions above");
    if (std::none_of(args.begin(), args.end(),
                     [](const char *a) { return std::strncmp(a, "--benchmark_repetitions", 23) == 0; }))
        args.push_back(repetitions);
    int count = int(args.size());
    args.push_back(nullptr);
    benchmark::Initialize(&count, args.data());
    if (benchmark::ReportUnrecognizedArguments(count, args.data()))
        return 1;
    TRatioReporter reporter(Clock);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\n");
    for (const TBenchRatio &r : Ratios)
        reporter.PrintRatio(r.What, r.Measured, r.Baseline, r.Target);
    if constexpr (std::is_invocable_v<TExtra &, const TRatioReporter &>)
        Extra(reporter);
    else
        Extra();
    benchmark::Shutdown();
    return 0;
}

#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

// Keeps the time per iteration of every benchmark (the median when run with
// repetitions) and prints one benchmark's time as a multiple of another's,
// against a target. Processor time by default, so that a busy machine does not
// skew the ratios; wall-clock time for benchmarks whose cost is partly waiting
// on the disk.
class TRatioReporter : public benchmark::ConsoleReporter
{
public:
    enum class TClock { Cpu, Real };
    explicit TRatioReporter(TClock clock = TClock::Cpu) : m_clock(clock) {}

    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const Run &run : runs) {
            if (run.error_occurred)
                continue;
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (run.run_type == Run::RT_Iteration || median)
                m_times[run.run_name.function_name] =
                    m_clock == TClock::Real ? run.GetAdjustedRealTime() : run.GetAdjustedCPUTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }

    // The time of measured as a multiple of baseline's, against a target (none when 0).
    void PrintRatio(const char *what, const std::string &measured, const std::string &baseline, double target) const
    {
        const auto m = m_times.find(measured);
        const auto b = m_times.find(baseline);
        if (m == m_times.end() || b == m_times.end() || b->second <= 0)
            return;
        const double ratio = m->second / b->second;
        if (target > 0)
            std::printf("%-44s %6.2fx  %s (target: within %.1fx)\n", what, ratio, ratio <= target ? "met" : "MISSED",
                        target);
        else
            std::printf("%-44s %6.2fx\n", what, ratio);
    }

private:
    TClock m_clock;
    std::map<std::string, double> m_times;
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
// line, then prints the ratios and whatever Extra adds below them.
template <class TExtra = void (*)()>
int RunBenchmarksWithRatios(int argc, char **argv, std::initializer_list<TBenchRatio> Ratios,
                            TRatioReporter::TClock Clock = TRatioReporter::TClock::Cpu, TExtra Extra = [] {})
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    TRatioReporter reporter(Clock);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\n");
    for (const TBenchRatio &r : Ratios)
        reporter.PrintRatio(r.What, r.Measured, r.Baseline, r.Target);
    Extra();
    benchmark::Shutdown();
    return 0;
}

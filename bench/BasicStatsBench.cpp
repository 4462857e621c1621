#include "RatioReporter.h"
#include "ResidentMemory.h"

#include "basic/VexBasicStats.h"
#include "distributions/RunTimeRandom.h"
#include "distributions/VonMises.h"
#include "options/AnalysisOptions.h"
#include "variables/VexAngles.h"

#include <benchmark/benchmark.h>

#include <malloc.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <map>
#include <numbers>
#include <string>
#include <vector>

// The single-sample statistics of 10^6 and 10^7 angles as a user's analysis
// pays for them, against one std::sort of the same angles in the same run:
// a Rayleigh test alone (sums only, no order needed) and every statistic and
// test (one sort of a copy, then every step O(n) or O(n log n)).
//
// Every repetition runs on fresh memory, as a user's first analysis does:
// glibc keeps blocks above its mmap threshold out of the heap and, once such
// a block is freed, raises the threshold so that later blocks of that size
// come from memory already paged in. Pinning the threshold at its default
// makes every large block a fresh mapping that is paged in again, as the
// first time.
//
// Rayleigh alone (mean, mean vector length, concentration and Rayleigh's
// test) needs no order: beside the sort it is reported for scale (R's
// rayleigh.test takes several sorts' time); its target is 1.5x one bare pass
// of sin and cos over the same angles, summed, which is the floor of its sums.
//
// Besides the times, the peak memory of one analysis of 10^7 angles, beyond
// the data it reads: the rise of the resident high-water mark in a child
// process (fork, /proc/self/clear_refs resets the mark, VmHWM read after),
// in a run of every benchmark only (no --benchmark_filter): it analyses the
// 10^7 angles four times more.
//
// vex_bench_basicstats --write_data=<folder> writes the 10^7 angles as
// <folder>/angles.f64 (little-endian doubles, degrees) for other readers
// (bench/numpy_compare.py) and ends.

namespace {

constexpr std::int32_t SmallCount = 1000000;
constexpr std::int32_t LargeCount = 10000000;

// Bytes of the analysis's own small allocations, beyond its copies of the angles.
constexpr double BookkeepingAllowance = 1e6;

// glibc's defaults for the two thresholds (bytes).
constexpr int DefaultMmapThreshold = 128 * 1024;
constexpr int DefaultTrimThreshold = 128 * 1024;

// Von Mises angles (mean 200 degrees, kappa 2), degrees in [0, 360); the
// first 10^6 of the 10^7 are the 10^6.
const std::vector<double> &Angles(std::int32_t Count)
{
    static std::map<std::int32_t, std::vector<double>> samples;
    std::vector<double> &angles = samples[Count];
    if (angles.empty()) {
        SetRandSeed(20261216);
        angles.resize(size_t(Count));
        // The draws of VonMisesRandom(2.0), its table made once.
        const TVonMisesDeviateTable vonMises(2.0);
        const TUniformGenerator uniform = UniformRandom;
        for (double &x : angles) {
            const double d = 200 + vonMises.Draw(uniform) * 180 / std::numbers::pi;
            x = std::fmod(d + 360, 360);
        }
    }
    return angles;
}

// A variable of the angles. Filled case by case, it grows by a quarter when the
// last case reaches its capacity, as a variable filled by appending does, and
// carries that spare room; Capacity makes room for all cases at once instead.
std::unique_ptr<TVexAngles> MakeVariable(std::int32_t Count, double GroupWidth, std::int32_t Capacity = 0)
{
    auto v = std::make_unique<TVexAngles>(nullptr, QStringLiteral("Angles"), Capacity > 0 ? Capacity : Count);
    const std::vector<double> &a = Angles(Count);
    for (std::int32_t i = 1; i <= Count; ++i) {
        // Grouped data are recorded at the class midpoints.
        const double x = GroupWidth > 0 ? (std::floor(a[size_t(i - 1)] / GroupWidth) + 0.5) * GroupWidth
                                        : a[size_t(i - 1)];
        v->SetRawValue(i, x);
    }
    v->SetGroupWidth(GroupWidth);
    return v;
}

// The descriptive statistics and Rayleigh's test, no test that needs order
// (Rao's spacing test is on by default).
TStatOptions RayleighOnly()
{
    TStatOptions options;
    options.Rayl = true;
    options.MedianAng = options.RaoSpace = options.WatsonsU2 = options.Kuipers = false;
    return options;
}

TStatOptions Everything()
{
    TStatOptions options;
    options.MeanAng = options.LenVect = options.Conc = options.Variance = options.StdDev = true;
    options.StdErr = options.ConfInt = options.MedianAng = true;
    options.Rayl = options.VTest = options.RaoSpace = options.WatsonsU2 = options.Kuipers = options.ChiSq = true;
    return options;
}

void StdSort(benchmark::State &state, std::int32_t Count)
{
    std::vector<double> work;
    for (auto _ : state) {
        state.PauseTiming();
        work = Angles(Count);
        state.ResumeTiming();
        std::sort(work.begin(), work.end());
        benchmark::DoNotOptimize(work.data());
    }
}

// The floor of the sums every analysis needs: one pass of sin and cos over
// the same degrees, summed, with nothing else.
void SinCosPass(benchmark::State &state, std::int32_t Count)
{
    const std::vector<double> &angles = Angles(Count);
    for (auto _ : state) {
        double c = 0;
        double s = 0;
        for (const double a : angles) {
            const double theta = a * (std::numbers::pi / 180);
            c += std::cos(theta);
            s += std::sin(theta);
        }
        benchmark::DoNotOptimize(c);
        benchmark::DoNotOptimize(s);
    }
}

// DistIndex 0 fits the uniform distribution, 1 the von Mises.
void Analyse(benchmark::State &state, std::int32_t Count, const TStatOptions &Options, std::uint8_t Dist,
             double GroupWidth)
{
    const auto v = MakeVariable(Count, GroupWidth);
    for (auto _ : state) {
        TVexBasicStats stats(*v, nullptr, QString(), 180.0, Dist, &Options, 0);
        benchmark::DoNotOptimize(stats.RayleighP());
        if (stats.RayleighP() < 0)
            state.SkipWithError("Rayleigh's test was not computed");
        if (Options.MedianAng && GroupWidth == 0 // exact: ungrouped as made
            && (stats.WatsonU2() < 0 || stats.KuiperV() < 0 || stats.MedianAngle() < 0))
            state.SkipWithError("a test was not computed");
        if (GroupWidth > 0 && stats.ChiSquare() < 0)
            state.SkipWithError("the chi-square test was not computed");
    }
}

// The peak memory Run adds to what the process holds, in a child process:
// the resident set when the high-water mark is reset, against the mark after
// Run. Warm runs first, so that the code pages the child touches for the
// first time do not count. -1 when it cannot be measured.
double PeakBytesOf(const std::function<void()> &Warm, const std::function<void()> &Run)
{
    int channel[2];
    if (pipe(channel) != 0)
        return -1;
    const pid_t child = fork();
    if (child == 0) {
        close(channel[0]);
        Warm();
        double rise = -1;
        std::ofstream clear("/proc/self/clear_refs");
        clear << "5";
        clear.close();
        if (clear) {
            const long before = ResidentKilobytes("VmRSS");
            Run();
            rise = double(ResidentKilobytes("VmHWM") - before) * 1024;
        }
        [[maybe_unused]] const auto written = write(channel[1], &rise, sizeof rise);
        _exit(0);
    }
    close(channel[1]);
    double rise = -1;
    if (child < 0 || read(channel[0], &rise, sizeof rise) != sizeof rise)
        rise = -1;
    close(channel[0]);
    if (child > 0)
        waitpid(child, nullptr, 0);
    return rise;
}

void PrintPeakMemory()
{
    const double data = double(LargeCount) * sizeof(double);
    std::printf("\npeak memory beyond the data (10^7 angles, %.0f MB of values):\n", data / 1e6);
    const auto small = MakeVariable(1000, 0);
    // Copies: the copies of the values the analysis may make. The sums read
    // the variable in place; only the tests that need order read a sorted
    // copy of the cases.
    const auto report = [&](const char *what, const TVexAngles &v, const TStatOptions &options, int copies) {
        const auto analyse = [&](const TVexAngles &variable) {
            TVexBasicStats stats(variable, nullptr, QString(), 180.0, 1, &options, 0);
            benchmark::DoNotOptimize(stats.MedianAngle());
        };
        const double peak = PeakBytesOf([&] { analyse(*small); }, [&] { analyse(v); });
        if (peak < 0) {
            std::printf("%-52s not measured\n", what);
            return;
        }
        // A megabyte is allowed for the analysis's own small allocations.
        const bool met = peak <= copies * data + BookkeepingAllowance;
        std::printf("%-52s %5.2fx the values (%.0f MB)  %s (target: %s)\n", what, peak / data, peak / 1e6,
                    met ? "met" : "MISSED", copies == 0 ? "no copy of them" : "one copy of them");
    };
    // Filled case by case, the variable carries a quarter of spare room,
    // which no copy takes along.
    const auto appended = MakeVariable(LargeCount, 0);
    const auto sized = MakeVariable(LargeCount, 0, LargeCount + 1);
    report("Rayleigh only", *appended, RayleighOnly(), 0);
    report("all statistics, von Mises fit", *appended, Everything(), 1);
    report("Rayleigh only, variable sized to its cases", *sized, RayleighOnly(), 0);
    report("all statistics, von Mises fit, sized to its cases", *sized, Everything(), 1);
}

void Register(const char *Size, std::int32_t Count)
{
    const std::string suffix = std::string("/") + Size;
    const auto add = [&](const char *name, auto function) {
        benchmark::RegisterBenchmark((name + suffix).c_str(), function)->Unit(benchmark::kMillisecond);
    };
    add("BM_StdSortAngles", [Count](benchmark::State &s) { StdSort(s, Count); });
    add("BM_SinCosPass", [Count](benchmark::State &s) { SinCosPass(s, Count); });
    add("BM_BasicStatsRayleighOnly", [Count](benchmark::State &s) { Analyse(s, Count, RayleighOnly(), 0, 0); });
    add("BM_BasicStatsUniformFit", [Count](benchmark::State &s) { Analyse(s, Count, Everything(), 0, 0); });
    add("BM_BasicStatsVonMisesFit", [Count](benchmark::State &s) { Analyse(s, Count, Everything(), 1, 0); });
    // Grouped data: the chi-square test in place of the spacing and fit tests.
    add("BM_BasicStatsGrouped", [Count](benchmark::State &s) { Analyse(s, Count, Everything(), 0, 10); });
}

} // namespace

// The 10^7 angles as raw little-endian doubles in Folder/angles.f64.
int WriteData(const std::string &Folder)
{
    const std::vector<double> &angles = Angles(LargeCount);
    const std::string path = Folder + "/angles.f64";
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char *>(angles.data()), std::streamsize(angles.size() * sizeof(double)));
    out.close();
    if (!out) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        return 1;
    }
    return 0;
}

int main(int argc, char **argv)
{
    const std::string writeFlag = "--write_data=";
    bool filtered = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg.rfind(writeFlag, 0) == 0)
            return WriteData(arg.substr(writeFlag.size()));
        filtered = filtered || arg.rfind("--benchmark_filter", 0) == 0;
    }
    mallopt(M_MMAP_THRESHOLD, DefaultMmapThreshold);
    mallopt(M_TRIM_THRESHOLD, DefaultTrimThreshold);
    // The samples are drawn before any timing.
    Angles(SmallCount);
    Angles(LargeCount);
    Register("1e6", SmallCount);
    Register("1e7", LargeCount);
    return RunBenchmarksWithRatios(
        argc, argv,
        {{"Rayleigh only, 10^6 / std::sort", "BM_BasicStatsRayleighOnly/1e6", "BM_StdSortAngles/1e6", 0},
         {"all statistics, uniform fit, 10^6 / std::sort", "BM_BasicStatsUniformFit/1e6", "BM_StdSortAngles/1e6", 5.0},
         {"all statistics, von Mises fit, 10^6 / std::sort", "BM_BasicStatsVonMisesFit/1e6", "BM_StdSortAngles/1e6",
          5.0},
         {"all statistics, grouped, 10^6 / std::sort", "BM_BasicStatsGrouped/1e6", "BM_StdSortAngles/1e6", 5.0},
         {"Rayleigh only, 10^7 / std::sort", "BM_BasicStatsRayleighOnly/1e7", "BM_StdSortAngles/1e7", 0},
         {"all statistics, uniform fit, 10^7 / std::sort", "BM_BasicStatsUniformFit/1e7", "BM_StdSortAngles/1e7", 5.0},
         {"all statistics, von Mises fit, 10^7 / std::sort", "BM_BasicStatsVonMisesFit/1e7", "BM_StdSortAngles/1e7",
          5.0},
         {"all statistics, grouped, 10^7 / std::sort", "BM_BasicStatsGrouped/1e7", "BM_StdSortAngles/1e7", 5.0},
         {"Rayleigh only, 10^6 / one sin and cos pass", "BM_BasicStatsRayleighOnly/1e6", "BM_SinCosPass/1e6", 1.5},
         {"Rayleigh only, 10^7 / one sin and cos pass", "BM_BasicStatsRayleighOnly/1e7", "BM_SinCosPass/1e7", 1.5}},
        TRatioReporter::TClock::Cpu, [filtered] {
            if (!filtered)
                PrintPeakMemory();
        });
}

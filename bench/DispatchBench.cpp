// The Statistics command's plan and statistics (no result writing) on 10^6
// angles in 10 subgroups against one std::sort of the angles; frequency-mode
// replication at two expanded sizes, which should cost in proportion.
#include "RatioReporter.h"

#include "basic/VexBasicStats.h"
#include "dataset/VexDataSet.h"
#include "dispatch/DispatchSupport.h"
#include "dispatch/FrequencyReplication.h"
#include "options/AnalysisOptions.h"
#include "variables/VexFloat.h"
#include "variables/VexGroup.h"

#include <algorithm>
#include <malloc.h>
#include <memory>
#include <random>
#include <vector>

namespace {

constexpr std::int32_t CaseCount = 1000000;
constexpr int SubgroupCount = 10;
constexpr std::int32_t FreqCases = 100000;
// glibc's initial thresholds, held fixed: every large block is mapped and
// freed back, so that a size that happens to fit the heap left by the last
// run is not timed without its page faults while a larger one pays them.
constexpr int DefaultMmapThreshold = 128 * 1024;
constexpr int DefaultTrimThreshold = 128 * 1024;

const std::vector<double> &Angles()
{
    static const std::vector<double> angles = [] {
        std::mt19937_64 rng(20261217);
        std::uniform_real_distribution<double> u(0.0, 360.0);
        std::vector<double> a(CaseCount);
        for (double &x : a)
            x = u(rng);
        return a;
    }();
    return angles;
}

// Angles in variable 1 and ten sites in variable 2, subgrouped by site.
TVex2Dat &DataSet()
{
    static TVex2Dat *ds = [] {
        auto *d = new TVex2Dat();
        TVexVariable *dir = d->AddVariable(vtAngles, QStringLiteral("Dir"), -1, CaseCount);
        TVexVariable *site = d->AddVariable(vtSubgroup, QStringLiteral("Site"), -1, CaseCount);
        const auto &a = Angles();
        for (std::int32_t i = 1; i <= CaseCount; ++i) {
            dir->SetAsFloat(i, a[std::size_t(i - 1)]);
            site->SetAsString(i, QStringLiteral("site %1").arg(i % SubgroupCount));
        }
        d->SetSubgroupVariable(site, dsNone);
        return d;
    }();
    return *ds;
}

void BM_StdSortAngles(benchmark::State &State)
{
    for (auto _ : State) {
        std::vector<double> copy = Angles();
        std::sort(copy.begin(), copy.end());
        benchmark::DoNotOptimize(copy.data());
    }
}

void BM_StatsCommandPlanAndStatistics(benchmark::State &State)
{
    TVex2Dat &ds = DataSet();
    const TStatOptions options; // the dialog's defaults: Rao's test sorts each sample
    for (auto _ : State) {
        const auto items = ResolveItems(ds, {1});
        const auto plan = PlanBasicStats(items, ShapeOf(ds), true);
        const TItemSource source{ds.GetVariable(1), ds.GetSubgrouping()};
        std::vector<std::unique_ptr<TVexBasicStats>> samples;
        for (const TSampleRef &ref : plan)
            samples.push_back(MakeSample(source, ds.GetSubgrouping(), ref, &options));
        benchmark::DoNotOptimize(samples.back()->MeanAngle());
    }
}

// FreqCases cases, each with frequency Repeat.
void BM_FrequencyReplication(benchmark::State &State)
{
    const auto repeat = double(State.range(0));
    TVex2Dat ds;
    TVexVariable *dir = ds.AddVariable(vtAngles, QStringLiteral("Dir"), -1, FreqCases);
    TVexVariable *freq = ds.AddVariable(vtLinear, QStringLiteral("Count"), -1, FreqCases);
    for (std::int32_t i = 1; i <= FreqCases; ++i) {
        dir->SetAsFloat(i, Angles()[std::size_t(i)]);
        freq->SetAsFloat(i, repeat);
    }
    for (auto _ : State) {
        TReplicatedCases replica = ReplicateCases(dynamic_cast<const TVexFloat &>(*dir), *freq, nullptr, &ds);
        benchmark::DoNotOptimize(replica.Variable->GetCount());
    }
    State.counters["cases"] = double(FreqCases) * repeat;
}

} // namespace

BENCHMARK(BM_StdSortAngles)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StatsCommandPlanAndStatistics)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FrequencyReplication)->Arg(10)->Arg(40)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    mallopt(M_MMAP_THRESHOLD, DefaultMmapThreshold);
    mallopt(M_TRIM_THRESHOLD, DefaultTrimThreshold);
    DataSet();
    return RunBenchmarksWithRatios(
        argc, argv,
        {{"Stats command, 10^6 angles in 10 subgroups / std::sort", "BM_StatsCommandPlanAndStatistics",
          "BM_StdSortAngles", 8.0},
         {"frequency replication, 4x the expanded cases / 1x (linear: about 4)", "BM_FrequencyReplication/40",
          "BM_FrequencyReplication/10", 5.0}});
}

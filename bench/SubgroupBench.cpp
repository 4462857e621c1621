// A subgroup label is found by its text in the same time however many labels
// there are. Two ratios, each against the same operation over the same number
// of values without the many-labels or many-variables shape, in the same run
// on data made the same way:
// - a Label variable of 40,000 cases changed to Subgroup: 40,000 distinct
//   texts against 40,000 texts among 10 labels;
// - consolidating 1,000 variables of 1,000 cases into one variable with a
//   subgroup variable (1,000 labels) against 10 variables of 100,000 cases
//   (10 labels): 1,000,000 values either way.
// The data set is made afresh for every iteration, outside the timing.
// Target: within 2x.
#include "dataset/VexDataSet.h"
#include "variables/VexGroup.h"

#include "RatioReporter.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

namespace {

constexpr std::int32_t LabelCases = 40000;
constexpr int FewLabels = 10;
// The default lunar time zone of a type change.
constexpr int DefaultTimeZone = 100;

// One Label variable of LabelCases texts, case i holding "Site <i mod Labels>".
std::unique_ptr<TVex2Dat> LabelDataSet(int Labels)
{
    auto d = std::make_unique<TVex2Dat>();
    TVexVariable *v = d->AddVariable(vtLabel, QStringLiteral("Site"), -1, LabelCases);
    for (std::int32_t i = 1; i <= LabelCases; ++i)
        v->SetAsString(i, QStringLiteral("Site %1").arg(i % Labels));
    return d;
}

void ChangeToSubgroup(benchmark::State &state, int Labels)
{
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<TVex2Dat> d = LabelDataSet(Labels);
        state.ResumeTiming();
        d->ChangeVarType(1, vtSubgroup, false, false, -1, DefaultTimeZone);
        state.PauseTiming();
        const auto *group = dynamic_cast<const TVexGroup *>(d->GetVariable(1));
        if (!group || group->GetLabelCount() != Labels || group->GetCount() != LabelCases)
            state.SkipWithError("the subgroup variable does not hold the labels");
        d.reset();
        state.ResumeTiming();
    }
}

void BM_ToSubgroupDistinctLabels(benchmark::State &state)
{
    ChangeToSubgroup(state, LabelCases);
}
void BM_ToSubgroupFewLabels(benchmark::State &state)
{
    ChangeToSubgroup(state, FewLabels);
}
BENCHMARK(BM_ToSubgroupDistinctLabels)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ToSubgroupFewLabels)->Unit(benchmark::kMillisecond);

// Variables Angles variables "V1".. of Cases angles each.
std::unique_ptr<TVex2Dat> AnglesDataSet(int Variables, std::int32_t Cases)
{
    auto d = std::make_unique<TVex2Dat>();
    for (int k = 1; k <= Variables; ++k) {
        TVexVariable *v = d->AddVariable(vtAngles, QStringLiteral("V%1").arg(k), -1, Cases);
        for (std::int32_t i = 1; i <= Cases; ++i)
            v->SetAsFloat(i, std::fmod(i * 7.5 + k, 360.0));
    }
    return d;
}

void Consolidate(benchmark::State &state, int Variables, std::int32_t Cases)
{
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<TVex2Dat> d = AnglesDataSet(Variables, Cases);
        state.ResumeTiming();
        d->ConsolidateToSubgroups();
        state.PauseTiming();
        const auto *group = dynamic_cast<const TVexGroup *>(d->GetVariable(2));
        if (d->GetVariableCount() != 2 || !group || group->GetLabelCount() != Variables ||
            group->GetCount() != Variables * Cases)
            state.SkipWithError("the consolidated data set is not the expected one");
        d.reset();
        state.ResumeTiming();
    }
}

void BM_ConsolidateManyVariables(benchmark::State &state)
{
    Consolidate(state, 1000, 1000);
}
void BM_ConsolidateFewVariables(benchmark::State &state)
{
    Consolidate(state, 10, 100000);
}
BENCHMARK(BM_ConsolidateManyVariables)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ConsolidateFewVariables)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return RunBenchmarksWithRatios(
        argc, argv,
        {{"To Subgroup, 40,000 labels / 10 labels", "BM_ToSubgroupDistinctLabels",
          "BM_ToSubgroupFewLabels", 2.0},
         {"Consolidate, 1,000 x 1,000 / 10 x 100,000", "BM_ConsolidateManyVariables",
          "BM_ConsolidateFewVariables", 2.0}});
}

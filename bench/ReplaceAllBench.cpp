// Replace All over 100,000 matches in a 1,000,000-case Linear variable, and
// the plain pass it is measured against: one loop that reads each case's
// display text and stores each replacement, in the same run. The two
// alternate between "7" -> "8" and back, so every iteration replaces the
// same 100,000 cells. The run ends with the ratio (target: under 3x).
#include "dataset/VexDataSet.h"
#include "editcommands/FindReplace.h"
#include "variables/VariableServices.h"

#include "RatioReporter.h"

#include <benchmark/benchmark.h>

namespace {

constexpr std::int32_t Cases = 1000000;
constexpr std::int32_t MatchEvery = 10;

class TReplaceData
{
public:
    TReplaceData()
    {
        services.Editor = &display;
        data.SetVariableServices(&services);
        TVexVariable *v = data.AddVariable(vtLinear, QStringLiteral("L"), -1, Cases);
        for (std::int32_t i = 1; i <= Cases; ++i)
            v->SetAsFloat(i, i % MatchEvery == 0 ? 7 : 3);
    }

    TFixedEditorDisplaySettings display{3, false};
    TVariableServices services;
    TVex2Dat data;
};

QString FindOf(std::int64_t Iteration)
{
    return Iteration % 2 == 0 ? QStringLiteral("7") : QStringLiteral("8");
}

QString ReplaceOf(std::int64_t Iteration)
{
    return Iteration % 2 == 0 ? QStringLiteral("8") : QStringLiteral("7");
}

void BM_ReplaceAll(benchmark::State &state)
{
    TReplaceData d;
    std::int64_t n = 0;
    int replaced = 0;
    for (auto _ : state) {
        const TFindQuery query{SearchAreaOf(std::nullopt, 1, Cases + EditorHeaderRows), FindOf(n), ReplaceOf(n), {}};
        TFindState findState;
        findState.Begin(1, EditorFirstCaseRow);
        FindStep(TDataSetCells(d.data), findState, query, 1, EditorFirstCaseRow);
        findState.SearchStart = findState.Found;
        replaced = ReplaceAllCells(d.data, findState, query);
        benchmark::DoNotOptimize(replaced);
        ++n;
    }
    if (replaced != Cases / MatchEvery)
        state.SkipWithError("wrong number of replacements");
}
BENCHMARK(BM_ReplaceAll)->Unit(benchmark::kMillisecond);

void BM_PlainReplacePass(benchmark::State &state)
{
    TReplaceData d;
    TVexVariable *v = d.data.GetVariable(1);
    std::int64_t n = 0;
    int replaced = 0;
    for (auto _ : state) {
        const QString find = FindOf(n);
        const QString replace = ReplaceOf(n);
        replaced = 0;
        for (std::int32_t i = 1; i <= Cases; ++i) {
            QString text = v->GetDisplayText(i);
            if (text.contains(find)) {
                v->SetAsString(i, text.replace(find, replace));
                ++replaced;
            }
        }
        benchmark::DoNotOptimize(replaced);
        ++n;
    }
    if (replaced != Cases / MatchEvery)
        state.SkipWithError("wrong number of replacements");
}
BENCHMARK(BM_PlainReplacePass)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return RunBenchmarksWithRatios(argc, argv,
                                   {{"Replace All / plain pass", "BM_ReplaceAll", "BM_PlainReplacePass", 3.0}});
}

#include "BenchDataSet.h"
#include "RatioReporter.h"

#include "commands/CommandEnabling.h"

#include <memory>

// The frame runs its enabling rules at every idle moment: their cost must not
// grow with the number of cases. One run reads the data set's flags and
// computes every command's state, as the frame's idle update does.

namespace {

void CommandStates(benchmark::State &State, std::int32_t Cases)
{
    TVex2Dat data;
    FillBenchDataSet(data, Cases);
    TFrameSnapshot snapshot;
    snapshot.Kind = TActiveKind::Editor;
    snapshot.ChildActive = snapshot.AnyChild = snapshot.EditorOpen = true;
    snapshot.RecentCount = 4;
    for (auto _ : State) {
        snapshot.Data = ReadDataSetFlags(&data);
        benchmark::DoNotOptimize(FrameCommands::compute(snapshot));
    }
}

} // namespace

int main(int argc, char **argv)
{
    benchmark::RegisterBenchmark("BM_CommandStates/10", [](benchmark::State &s) { CommandStates(s, 10); });
    benchmark::RegisterBenchmark("BM_CommandStates/1e6", [](benchmark::State &s) { CommandStates(s, 1000000); });
    return RunBenchmarksWithRatios(
        argc, argv, {{"enabling rules, 10^6 cases / 10 cases", "BM_CommandStates/1e6", "BM_CommandStates/10", 1.5}});
}

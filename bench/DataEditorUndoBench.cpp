// Redo of a sort of 1,000,000 cases in four variables (angles, linear, time
// of day, subgroup): the data set read back from the item's redo file,
// against reading the same binary stream from a file directly. The run ends
// with the ratio (target: within 2x). Wall-clock time: both read the disk.
// Both replace a data set of the same size.
#include "editing/DataEditorUndoItems.h"

#include "FakeDataEditor.h"

#include "dataset/VexDataSet.h"
#include "interaction/UndoStack.h"
#include "storage/FileStream.h"
#include "variables/VexGroup.h"

#include "BenchDataSet.h"
#include "RatioReporter.h"

#include <benchmark/benchmark.h>

#include <random>

namespace {

constexpr std::int32_t Cases = 1000000;

void BM_SortRedo(benchmark::State &state)
{
    TVex2Dat data;
    FillBenchDataSet(data, Cases);
    TFakeDataEditor editor(&data);
    TUndoStack stack;
    stack.Push(std::make_unique<TSSSortDataUndoItem>(editor, -1, 1, 3, 1, 2, true, true), false);
    for (auto _ : state) {
        state.PauseTiming();
        stack.Undo(1);
        state.ResumeTiming();
        stack.Redo(1);
        benchmark::DoNotOptimize(data.GetCaseCount());
    }
    // The redo must have brought the sorted cases back.
    const TVexVariable *key = data.GetVariable(1);
    for (std::int32_t i = 2; i <= Cases; ++i) {
        if (key->GetAsFloat(i - 1) > key->GetAsFloat(i)) {
            state.SkipWithError("the redo did not restore the sorted order");
            break;
        }
    }
}
BENCHMARK(BM_SortRedo)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

// The same redo file, read by the data set directly.
void BM_ReadStreamFile(benchmark::State &state)
{
    TVex2Dat data;
    FillBenchDataSet(data, Cases);
    TFakeDataEditor editor(&data);
    TUndoStack stack;
    auto owned = std::make_unique<TSSSortDataUndoItem>(editor, -1, 1, 3, 1, 2, true, true);
    const TSSSortDataUndoItem *item = owned.get();
    stack.Push(std::move(owned), false);
    stack.Undo(1);
    TVex2Dat target;
    for (auto _ : state) {
        TVersionFileStream in(item->RedoFile, fmOpenRead);
        target.LoadFromStream(in);
        benchmark::DoNotOptimize(target.GetCaseCount());
    }
}
BENCHMARK(BM_ReadStreamFile)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    return RunBenchmarksWithRatios(argc, argv,
                                   {{"Redo of a sort vs reading the stream", "BM_SortRedo", "BM_ReadStreamFile", 2.0}},
                                   TRatioReporter::TClock::Real);
}

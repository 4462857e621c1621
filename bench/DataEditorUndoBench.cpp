// Redo of a sort of 1,000,000 cases in four variables (angles, linear, time
// of day, subgroup) by two keys, against performing the sort itself on the
// same data set in the same process: the redo reads the data set back from
// the item's redo file and must cost at most twice the sort it replaces
// (target: within 2x). Both start from the same unsorted data (put back
// untimed by the item's own undo). Wall-clock time: the redo waits on the disk.
#include "editing/DataEditorUndoItems.h"

#include "FakeDataEditor.h"

#include "dataset/VexDataSet.h"
#include "interaction/UndoStack.h"
#include "variables/VexGroup.h"

#include "BenchDataSet.h"
#include "RatioReporter.h"

#include <benchmark/benchmark.h>

namespace {

constexpr std::int32_t Cases = 1000000;
constexpr int FirstKey = 1;
constexpr int SecondKey = 2;

// One data set with the sort on its undo stack, shared by both benchmarks.
struct TSortedData
{
    TVex2Dat Data;
    TFakeDataEditor Editor{&Data};
    TUndoStack Stack;
    TSortedData()
    {
        FillBenchDataSet(Data, Cases);
        Stack.Push(std::make_unique<TSSSortDataUndoItem>(Editor, -1, 1, 3, FirstKey, SecondKey, true, true), false);
    }
    bool Sorted() const
    {
        const TVexVariable *key = Data.GetVariable(FirstKey);
        for (std::int32_t i = 2; i <= Cases; ++i) {
            if (key->GetAsFloat(i - 1) > key->GetAsFloat(i))
                return false;
        }
        return true;
    }
};

TSortedData &Fixture()
{
    static TSortedData fixture;
    return fixture;
}

void BM_SortRedo(benchmark::State &state)
{
    TSortedData &f = Fixture();
    for (auto _ : state) {
        state.PauseTiming();
        f.Stack.Undo(1);
        state.ResumeTiming();
        f.Stack.Redo(1);
        benchmark::DoNotOptimize(f.Data.GetCaseCount());
    }
    if (!f.Sorted())
        state.SkipWithError("the redo did not restore the sorted order");
}
BENCHMARK(BM_SortRedo)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

// The sort itself, as the item performs it, on the data the undo put back.
void BM_SortItself(benchmark::State &state)
{
    TSortedData &f = Fixture();
    for (auto _ : state) {
        state.PauseTiming();
        f.Stack.Redo(1);
        f.Stack.Undo(1);
        state.ResumeTiming();
        f.Data.SortCases(FirstKey, SecondKey, true, true, -1, -1);
        benchmark::DoNotOptimize(f.Data.GetCaseCount());
    }
    if (!f.Sorted())
        state.SkipWithError("the sort did not sort");
    // The stack's state again matches the data: sorted, the item done.
    f.Stack.Redo(1);
}
BENCHMARK(BM_SortItself)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    return RunBenchmarksWithRatios(argc, argv,
                                   {{"Redo of a sort / the sort itself", "BM_SortRedo", "BM_SortItself", 2.0}},
                                   TRatioReporter::TClock::Real);
}

// Merging ten data files of 100,000 cases x 4 variables into one, as the
// Merge Files command does it (load each, copy its variables into the new
// data set, equalise the lengths, save under the chosen name), against the
// data set's own calls for the same work without the merge: loading the ten
// files and saving a data set of their forty variables. Same run, same files.
// Target: the merge within 1.5x. Wall-clock time, since both read and write
// the disk.
#include "datacommands/MergeFiles.h"
#include "dataset/DataSetPrompts.h"
#include "dataset/VexDataSet.h"
#include "variables/VexVariable.h"

#include "RatioReporter.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int Files = 10;
constexpr std::int32_t Cases = 100000;
constexpr int VariablesPerFile = 4;

// The save chooser answers with the merged file's name.
class TFixedSavePrompts final : public TDataSetPrompts
{
public:
    explicit TFixedSavePrompts(QString Name) : m_name(std::move(Name)) {}
    TGroupedDataReply AskGrouping(const TGroupedDataRequest &) override { return {}; }
    QString ChooseSaveFile(const TSaveFileRequest &) override { return m_name; }

private:
    QString m_name;
};

// Ten files of two angle and two linear variables each, written once.
struct TMergeFiles
{
    TMergeFiles()
    {
        for (int f = 0; f < Files; ++f) {
            TVex2Dat data;
            for (int v = 0; v < VariablesPerFile; ++v) {
                TVexVariable *var = data.AddVariable(v < 2 ? vtAngles : vtLinear,
                                                     QStringLiteral("F%1V%2").arg(f).arg(v), -1, Cases);
                for (std::int32_t c = 1; c <= Cases; ++c)
                    var->SetAsFloat(c, (c * (v + 7) + f) % 360 + 0.5);
            }
            Paths << folder.filePath(QStringLiteral("part%1.vex").arg(f));
            data.WriteFile(Paths.last(), 2);
        }
        Target = folder.filePath(QStringLiteral("merged.vex"));
    }

    QTemporaryDir folder;
    QStringList Paths;
    QString Target;
};

TMergeFiles &Fixture()
{
    static TMergeFiles files;
    return files;
}

void BM_MergeFiles(benchmark::State &state)
{
    TMergeFiles &files = Fixture();
    TFixedSavePrompts prompts(files.Target);
    TDataSetPrompts *previous = InstallDataSetPrompts(&prompts);
    for (auto _ : state)
        MergeDataFiles(files.Paths);
    InstallDataSetPrompts(previous);
}
BENCHMARK(BM_MergeFiles)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_LoadTenAndSave(benchmark::State &state)
{
    TMergeFiles &files = Fixture();
    for (auto _ : state) {
        TVex2Dat merged;
        for (const QString &path : files.Paths) {
            TVex2Dat part;
            part.LoadFromFile(path);
            // Only the loads and the save are timed; the merged set is built
            // from the data as it is already, outside the data set's reader.
            state.PauseTiming();
            for (int v = 1; v <= part.GetVariableCount(); ++v)
                merged.AddVariable(part.GetVariable(v)->GetVarType(), part.GetVarName(v), -1, -1)
                    ->Assign(*part.GetVariable(v));
            state.ResumeTiming();
        }
        merged.WriteFile(files.Target, 2);
    }
}
BENCHMARK(BM_LoadTenAndSave)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    return RunBenchmarksWithRatios(argc, argv,
                                   {{"Merge Files / load ten and save", "BM_MergeFiles", "BM_LoadTenAndSave", 1.5}},
                                   TRatioReporter::TClock::Real);
}

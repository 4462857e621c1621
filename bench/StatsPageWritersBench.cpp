// The basic statistics page of 1,000 samples, written through the output
// primitives, against writing the same cells (texts, kinds and fonts)
// straight into a sheet model of the final size (target: within 3x); and the
// cost of one growth of the sheet by 50 rows at 1,000 and at 1,000,000 rows
// (target: the same, within 2x).
#include "writers/ResultsOutput.h"
#include "writers/ResultsPage.h"
#include "writers/StatsPageWriters.h"

#include "basic/VexBasicStats.h"
#include "dataset/VexDataSet.h"
#include "grid/SheetModel.h"
#include "lists/StatsList.h"
#include "options/AnalysisOptions.h"
#include "settings/AppSettings.h"
#include "variables/VexFloat.h"

#include "DirectCellsBench.h"
#include "RatioReporter.h"

#include <benchmark/benchmark.h>

#include <QFont>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <memory>
#include <vector>

namespace {

constexpr int kSamples = 1000;
constexpr int kCases = 30;

TStatOptions Options()
{
    TStatOptions o;
    o.StdErr = o.ConfInt = o.MedianAng = o.VTest = o.WatsonsU2 = o.Kuipers = o.ChiSq = true;
    o.ExpMean = 90;
    return o;
}

// 1,000 samples of 30 angles each, made once.
struct TSamples
{
    TVex2Dat Data;
    std::unique_ptr<TStatsList> List;

    TSamples()
    {
        const TStatOptions options = Options();
        List = std::make_unique<TStatsList>();
        for (int s = 0; s < kSamples; ++s) {
            auto *v = static_cast<TVexFloat *>(
                Data.AddVariable(vtAngles, QStringLiteral("Sample %1").arg(s + 1), -1, kCases));
            for (int i = 1; i <= kCases; ++i)
                v->SetRawValue(i, (s * 7 + i * 37 % 181) % 360);
            List->Add(std::make_unique<TVexBasicStats>(*v, nullptr, QString(), options.ExpMean, 0,
                                                       &options, 0));
        }
    }
};

TSamples &Samples()
{
    static TSamples samples;
    return samples;
}

void WritePage(TStandaloneResultsPage &Page)
{
    TResultsOutput out(Page, FormatSettings::System(), [] { return 46000.0; });
    WriteBasicStats(out, Options(), *Samples().List, &Samples().Data);
}

void BM_BasicStatsPage(benchmark::State &state)
{
    Samples();
    for (auto _ : state) {
        TStandaloneResultsPage page;
        WritePage(page);
        benchmark::DoNotOptimize(page.PageSheet().CellCount());
    }
}
BENCHMARK(BM_BasicStatsPage)->Unit(benchmark::kMillisecond);

void BM_BasicStatsCellsDirect(benchmark::State &state)
{
    TStandaloneResultsPage reference;
    WritePage(reference);
    WriteCellsDirect(state, reference.PageSheet());
}
BENCHMARK(BM_BasicStatsCellsDirect)->Unit(benchmark::kMillisecond);

// 100 growths by 50 rows of a page that already has Rows rows (with a cell
// in each of its first rows, as a written page has).
void RowGrowth(benchmark::State &state, int Rows)
{
    TStandaloneResultsPage page;
    TResultsOutput out(page, FormatSettings::System(), [] { return 46000.0; });
    for (int row = 1; row <= 1000; ++row) {
        out.WriteText(1, QStringLiteral("label"), false);
        out.NextRow(1);
    }
    page.PageSheet().SetMaxRows(Rows);
    for (auto _ : state) {
        page.SetOutputRow(Rows - 1);
        page.PageSheet().SetMaxRows(Rows);
        for (int i = 0; i < 100; ++i)
            out.NextRow(50);
        benchmark::DoNotOptimize(page.PageSheet().MaxRows());
    }
}

void BM_RowGrowthAt1000(benchmark::State &state)
{
    RowGrowth(state, 1000);
}
BENCHMARK(BM_RowGrowthAt1000);

void BM_RowGrowthAt1000000(benchmark::State &state)
{
    RowGrowth(state, 1000000);
}
BENCHMARK(BM_RowGrowthAt1000000);

} // namespace

int main(int argc, char **argv)
{
    // Pages measure their texts with the fonts of a GUI application.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // The writers read the result decimals from the settings store at every
    // value, as in the program.
    QTemporaryDir settingsDir;
    SetAppSettings(std::make_unique<TDRVIniFile>(
        settingsDir.filePath(QStringLiteral("Vexlor.conf")), TDRVIniFile::IniFileMode));
    return RunBenchmarksWithRatios(argc, argv,
                                   {{"basic statistics page / cells written directly",
                                     "BM_BasicStatsPage", "BM_BasicStatsCellsDirect", 3.0},
                                    {"growth by 50 rows at 1,000,000 / at 1,000 rows",
                                     "BM_RowGrowthAt1000000", "BM_RowGrowthAt1000", 2.0}});
}

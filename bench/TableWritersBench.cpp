// The frequency-table page of 36 classes × 1,000 groups, written through the
// output primitives, against writing the same cells (texts, kinds and fonts)
// straight into a sheet model of the final size (target: within 3x).
#include "tablewriters/FrequencyTableWriter.h"
#include "writers/ResultsOutput.h"
#include "writers/ResultsPage.h"

#include "grid/SheetModel.h"

#include "DirectCellsBench.h"
#include "RatioReporter.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>

#include <vector>

namespace {

constexpr int kClasses = 36;
constexpr int kGroups = 1000;

const TFreqTable &Counts()
{
    static const TFreqTable table = [] {
        TFreqTable t(kGroups, std::vector<double>(kClasses));
        for (int g = 0; g < kGroups; ++g)
            for (int c = 0; c < kClasses; ++c)
                t[static_cast<std::size_t>(g)][static_cast<std::size_t>(c)] = (g * 7 + c * 13) % 23;
        return t;
    }();
    return table;
}

const QStringList &GroupNames()
{
    static const QStringList names = [] {
        QStringList n;
        for (int g = 0; g < kGroups; ++g)
            n << QStringLiteral("Group %1").arg(g + 1);
        return n;
    }();
    return names;
}

void WritePage(TStandaloneResultsPage &Page)
{
    TResultsOutput out(Page, FormatSettings::System(), [] { return 46000.0; });
    WriteFrequencyTable(out, Counts(), GroupNames(), vtAngles, QStringLiteral("Rose"), true, true,
                        false, nullptr);
}

void BM_FrequencyTablePage(benchmark::State &state)
{
    for (auto _ : state) {
        TStandaloneResultsPage page;
        WritePage(page);
        benchmark::DoNotOptimize(page.PageSheet().CellCount());
    }
}
BENCHMARK(BM_FrequencyTablePage)->Unit(benchmark::kMillisecond);

void BM_FrequencyTableCellsDirect(benchmark::State &state)
{
    TStandaloneResultsPage reference;
    WritePage(reference);
    WriteCellsDirect(state, reference.PageSheet());
}
BENCHMARK(BM_FrequencyTableCellsDirect)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    // Text widths come from the fonts, which need the application.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    return RunBenchmarksWithRatios(
        argc, argv,
        {{"frequency table page / cells written directly", "BM_FrequencyTablePage",
          "BM_FrequencyTableCellsDirect", 3.0}});
}

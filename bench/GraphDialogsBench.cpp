// The graph option dialogs, opened on a data set of 500 variables, filled
// and closed with OK, must cost within 3x of the same on 20 variables: no
// rule of the variable lists may walk all items for each item.
#include "dataset/VexDataSet.h"
#include "dialogs/DistGrDialog.h"
#include "dialogs/Hist2Dialog.h"
#include "dialogs/HistDialog.h"
#include "dialogs/RawDialog.h"
#include "dialogs/Scatter2Dialog.h"
#include "dialogs/TwoVarVectDialog.h"
#include "settings/AppSettings.h"
#include "settings/DRVIniFile.h"
#include "variables/VarTypes.h"
#include "variables/VexVariable.h"

#include "RatioReporter.h"

#include <QApplication>
#include <QPushButton>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int kSmallVars = 20;
constexpr int kLargeVars = 500;
constexpr int kCases = 20;

// Angles and linear variables in turn, all selected, with values.
std::unique_ptr<TVex2Dat> MakeDataSet(int variables)
{
    auto ds = std::make_unique<TVex2Dat>();
    for (int k = 1; k <= variables; ++k) {
        const int type = k % 2 ? vtAngles : vtLinear;
        TVexVariable *v = ds->AddVariable(type, QStringLiteral("V%1").arg(k), -1, kCases);
        v->SetSelected(true);
        for (std::int32_t i = 1; i <= kCases; ++i)
            v->SetAsFloat(i, (k * 7 + i * 13) % 360);
    }
    return ds;
}

template <typename Dialog>
void OpenFillAndAccept()
{
    Dialog dialog;
    dialog.show();
    dialog.OKBtn()->click();
    benchmark::DoNotOptimize(dialog.result());
}

void BM_GraphDialogs(benchmark::State &state, int variables)
{
    const std::unique_ptr<TVex2Dat> ds = MakeDataSet(variables);
    TVex2Dat *previous = CurrentDataSet;
    CurrentDataSet = ds.get();
    for (auto _ : state) {
        OpenFillAndAccept<THistDialog>();
        OpenFillAndAccept<THist2Dialog>();
        OpenFillAndAccept<TTwoVarVectDialog>();
        OpenFillAndAccept<TRawDialog>();
        OpenFillAndAccept<TDistGrDialog>();
        OpenFillAndAccept<TScatter2Dialog>();
    }
    CurrentDataSet = previous;
}

void BM_GraphDialogsSmall(benchmark::State &state) { BM_GraphDialogs(state, kSmallVars); }
void BM_GraphDialogsLarge(benchmark::State &state) { BM_GraphDialogs(state, kLargeVars); }
BENCHMARK(BM_GraphDialogsSmall)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GraphDialogsLarge)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The dialogs store their choices on OK: a private settings file.
    QTemporaryDir dir;
    SetAppSettings(std::make_unique<TDRVIniFile>(dir.filePath(QStringLiteral("Vexlor.conf")), TDRVIniFile::IniFileMode));
    const int result = RunBenchmarksWithRatios(
        argc, argv, {{"graph dialogs, 500 variables / 20", "BM_GraphDialogsLarge", "BM_GraphDialogsSmall", 3.0}});
    SetAppSettings(nullptr);
    return result;
}

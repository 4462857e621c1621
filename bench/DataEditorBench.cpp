// The data editor loads only the rows in view: opening it on 1,000,000 cases
// of four variables, scrolling to the last case and back, and one cell edit
// with the refresh after it must cost about what they cost on 1,000 cases
// (target: within 2x), never a pass over the cases. The timing holds what the
// user waits for: each of these steps painted as the event loop paints it,
// and closing the window until it is deleted.
#include "dataset/VexDataSet.h"
#include "editor/DataEditor.h"
#include "grid/DRVSpreadDLL.h"
#include "grid/SheetModel.h"
#include "interaction/StatusCtrls.h"
#include "variables/VarTypes.h"
#include "variables/VexGroup.h"

#include "PaintSeen.h"
#include "RatioReporter.h"

#include <QApplication>
#include <QPointer>

#include <benchmark/benchmark.h>

#include <cmath>
#include <map>
#include <memory>

namespace {

constexpr std::int32_t kHugeCases = 1000000;
constexpr std::int32_t kSmallCases = 1000;

// Four variables (Angles, Linear, Time, Subgroup) of Cases cases, made once per size.
TVex2Dat &DataSetWithCases(std::int32_t Cases)
{
    static std::map<std::int32_t, std::unique_ptr<TVex2Dat>> sets;
    std::unique_ptr<TVex2Dat> &data = sets[Cases];
    if (!data) {
        data = std::make_unique<TVex2Dat>();
        TVexVariable *angles = data->AddVariable(vtAngles, QStringLiteral("Direction"), -1, Cases);
        TVexVariable *linear = data->AddVariable(vtLinear, QStringLiteral("Length"), -1, Cases);
        TVexVariable *time = data->AddVariable(vtTime, QStringLiteral("Hour"), -1, Cases);
        TVexVariable *group = data->AddVariable(vtSubgroup, QStringLiteral("Colony"), -1, Cases);
        for (std::int32_t i = 1; i <= Cases; ++i) {
            angles->SetAsFloat(i, std::fmod(i * 7.5, 360.0));
            linear->SetAsFloat(i, i * 0.25);
            time->SetAsFloat(i, std::fmod(i * 0.5, 360.0));
            group->SetAsInteger(i, i % 3);
        }
        auto *labels = dynamic_cast<TVexGroup *>(group);
        labels->Labels() = QStringList{QStringLiteral("North"), QStringLiteral("South"), QStringLiteral("East")};
        data->ClearModified();
    }
    return *data;
}

// The events a step posts run: its layout, and the paint of the update it
// asked for (offscreen, the event loop paints into the window's store).
void ProcessAndPaint(benchmark::State &state, TPaintSeen &Paints)
{
    QCoreApplication::processEvents();
    if (!Paints.Take())
        state.SkipWithError("a step did not paint");
}

void BM_OpenScrollEdit(benchmark::State &state, std::int32_t Cases)
{
    TVex2Dat &data = DataSetWithCases(Cases);
    // The blank-row removal of closing is not what is measured here.
    TStatusCtrls status;
    StatusCtrls = &status;
    status.ClosingAll = true;
    const int lastRow = Cases + 2;
    double value = 1;
    TPaintSeen paints;
    for (auto _ : state) {
        QPointer<TDataEditor> editor = TDRVForm::Create<TDataEditor>(&data);
        editor->resize(800, 600);
        editor->show();
        ProcessAndPaint(state, paints);
        editor->goToCell(1, lastRow);
        ProcessAndPaint(state, paints);
        editor->goToCell(1, 3);
        ProcessAndPaint(state, paints);
        editor->Sheet->SetActiveCell(2, 3);
        value = value == 1 ? 2 : 1;
        editor->Sheet->Model().CommitEntry(2, 3, QString::number(value));
        editor->WMRefreshData();
        ProcessAndPaint(state, paints);
        if (editor->Sheet->GetData(2, 3).toDouble() != value) // exact: a small whole number
            state.SkipWithError("the edit did not reach the sheet");
        // The window closes as the user closes it and is deleted by the loop.
        editor->close();
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (editor) {
            state.SkipWithError("the closed editor was not deleted");
            TDRVForm::Destroy(editor);
        }
    }
    StatusCtrls = nullptr;
}

// Separate names, so that the ratio report tells the two sizes apart.
void BM_OpenScrollEditSmall(benchmark::State &state) { BM_OpenScrollEdit(state, kSmallCases); }
void BM_OpenScrollEditHuge(benchmark::State &state) { BM_OpenScrollEdit(state, kHugeCases); }
BENCHMARK(BM_OpenScrollEditSmall)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenScrollEditHuge)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return RunBenchmarksWithRatios(
        argc, argv,
        {{"Data editor, 1e6 cases / 1e3 cases", "BM_OpenScrollEditHuge", "BM_OpenScrollEditSmall", 2.0}});
}

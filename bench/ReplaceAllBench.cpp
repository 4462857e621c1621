// Replace All over 100,000 matches in a 1,000,000-case Linear variable, as
// the user runs it: the Replace dialog's "Replace All" button of an open data
// editor, which makes the undo item (the whole data set written to a
// temporary file), searches, replaces, reports the count, refreshes the sheet
// and pushes the item. Against it, in the same run and on the same data, the
// plain pass: one loop that reads each case's display text and stores each
// replacement. The data-model loop alone (what this program timed before) is
// printed beside it. The two directions alternate between "7" -> "8" and
// back, so every iteration replaces the same 100,000 cells; the undo stack is
// emptied between iterations, outside the timing. Target: under 3x.
#include "dataset/VexDataSet.h"
#include "editcommands/FindReplace.h"
#include "editor/DataEditor.h"
#include "editor/FindReplaceDialog.h"
#include "interaction/StatusCtrls.h"
#include "interaction/UndoStack.h"
#include "interaction/UserInterface.h"
#include "variables/VariableServices.h"

#include "RatioReporter.h"

#include <QApplication>
#include <QPushButton>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr std::int32_t Cases = 1000000;
constexpr std::int32_t MatchEvery = 10;
constexpr int ExpectedReplacements = Cases / MatchEvery;

// The user interface of a run without a user: messages are kept (the last
// one tells the count) and answered by default; events are processed as the
// program processes them.
class TBenchUserInterface final : public TUserInterface
{
public:
    TMessageReply showMessage(const TMessageRequest &request) override
    {
        LastMessage = request.text;
        return {DefaultAnswer(request), false};
    }
    void setBusyCursor(bool) override {}
    void setCloseCommandsEnabled(bool) override {}
    void processEvents() override { QCoreApplication::processEvents(); }
    void setRedrawFrozen(bool) override {}
    void setStatusText(const QString &) override {}
    QString statusText() const override { return {}; }
    void setModifiedText(const QString &) override {}
    void setProgress(int) override {}
    void setAbortEnabled(bool) override {}
    void setHintsEnabled(bool) override {}
    bool mouseOverStatusBar() const override { return false; }

    QString LastMessage;
};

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
        data.ClearModified();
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

void BM_EditorReplaceAll(benchmark::State &state)
{
    TBenchUserInterface ui;
    const TUserInterfaceScope uiScope(&ui);
    TStatusCtrls status;
    StatusCtrls = &status;
    // The blank-row removal of closing is not what is measured here.
    status.ClosingAll = true;
    {
        TReplaceData d;
        TDataEditor *editor = TDRVForm::Create<TDataEditor>(&d.data);
        editor->resize(800, 600);
        editor->show();
        editor->ShowReplace();
        QCoreApplication::processEvents();
        TFindReplaceDialog *dialog = editor->ReplaceDialog1;
        const QString expected =
            QStringLiteral("; %1 replacements made.").arg(ExpectedReplacements);
        std::int64_t n = 0;
        for (auto _ : state) {
            dialog->SetFindText(FindOf(n));
            dialog->SetReplaceText(ReplaceOf(n));
            dialog->ReplaceAllBtn->click();
            state.PauseTiming();
            if (!ui.LastMessage.endsWith(expected))
                state.SkipWithError("wrong number of replacements");
            editor->UndoStack()->Clear();
            state.ResumeTiming();
            ++n;
        }
        dialog->CancelBtn->click();
        TDRVForm::Destroy(editor);
    }
    StatusCtrls = nullptr;
}
BENCHMARK(BM_EditorReplaceAll)->Unit(benchmark::kMillisecond);

// The data model's loop alone, without the editor, its undo item and refresh.
void BM_ReplaceAllCells(benchmark::State &state)
{
    TReplaceData d;
    std::int64_t n = 0;
    int replaced = 0;
    for (auto _ : state) {
        const TFindQuery query{
            SearchAreaOf(std::nullopt, 1, Cases + EditorHeaderRows), FindOf(n), ReplaceOf(n), {}};
        TFindState findState;
        findState.Begin(1, EditorFirstCaseRow);
        FindStep(TDataSetCells(d.data), findState, query, 1, EditorFirstCaseRow);
        findState.SearchStart = findState.Found;
        replaced = ReplaceAllCells(d.data, findState, query);
        benchmark::DoNotOptimize(replaced);
        ++n;
    }
    if (replaced != ExpectedReplacements)
        state.SkipWithError("wrong number of replacements");
}
BENCHMARK(BM_ReplaceAllCells)->Unit(benchmark::kMillisecond);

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
    if (replaced != ExpectedReplacements)
        state.SkipWithError("wrong number of replacements");
}
BENCHMARK(BM_PlainReplacePass)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return RunBenchmarksWithRatios(
        argc, argv,
        {{"Replace All command / plain pass", "BM_EditorReplaceAll", "BM_PlainReplacePass", 3.0},
         {"Data-model loop alone / plain pass", "BM_ReplaceAllCells", "BM_PlainReplacePass", 0}});
}

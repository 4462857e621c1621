// The results window's pages: adding N pages, then saving the window's
// desktop block and loading it into a new window, and closing both windows,
// must each cost about the same per page at 8,000 pages as at 100 (target:
// within 2x), never a cost that grows with the pages already there. Events
// are processed as the program's event loop would between the steps, and a
// closed window is deleted as the loop deletes it (its deferred delete), so
// that the close is timed as a user waits for it.
#include "forms/VexSpreadForm.h"
#include "grid/DRVSpreadDLL.h"
#include "interaction/StatusCtrls.h"
#include "results/ResultsWin.h"

#include "RatioReporter.h"

#include <QApplication>
#include <QBuffer>
#include <QPointer>

#include <benchmark/benchmark.h>

#include <chrono>

namespace {

constexpr int kSmallPages = 100;
constexpr int kManyPages = 8000;

using TClock = std::chrono::steady_clock;

double Seconds(TClock::time_point From, TClock::time_point To)
{
    return std::chrono::duration<double>(To - From).count();
}

void FillPage(TResultsWin &window, int page)
{
    TDRVSpreadDLL *sheet = window.GetPageSheet(page);
    sheet->SetValue(1, 1, QStringLiteral("Statistics page %1").arg(page));
    sheet->SetValue(1, 2, QStringLiteral("Mean vector (µ)"));
    sheet->SetValue(2, 2, QStringLiteral("12.5"));
    sheet->SetValue(3, 2, QStringLiteral("245.125"));
}

// What the program's event loop does once a command has returned: posted
// events, then the deletes that were deferred to it.
void RunEventLoopOnce()
{
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The user closes a window whose pages were saved (no question is asked).
void CloseWindow(TResultsWin *window)
{
    window->SetModified(false);
    window->close();
}

struct TTimes
{
    double Desktop = 0;
    double Close = 0;
};

TTimes DesktopAndClose(benchmark::State &state, int pages)
{
    TTimes times;
    const auto start = TClock::now();
    TResultsWin *window = TDRVForm::Create<TResultsWin>(nullptr, 0, 1, QStringLiteral("Wind"));
    FillPage(*window, 0);
    for (int i = 1; i < pages; ++i)
        FillPage(*window, window->AddPage(1, -1, QStringLiteral("Wind")));
    RunEventLoopOnce();
    QByteArray block;
    {
        QBuffer out(&block);
        out.open(QIODevice::WriteOnly);
        window->SaveToDesktop(out);
    }
    TResultsWin *loaded = TDRVForm::Create<TResultsWin>(nullptr, 0, 1, QString());
    {
        QBuffer in(&block);
        in.open(QIODevice::ReadOnly);
        loaded->LoadFromDesktop(in, 7);
    }
    RunEventLoopOnce();
    const auto loadedAt = TClock::now();
    if (loaded->PageCount() != pages)
        state.SkipWithError("the desktop did not restore every page");

    const QPointer<TResultsWin> first(window);
    const QPointer<TResultsWin> second(loaded);
    CloseWindow(window);
    CloseWindow(loaded);
    RunEventLoopOnce();
    const auto closedAt = TClock::now();
    if (first || second)
        state.SkipWithError("a closed window was not deleted");
    times.Desktop = Seconds(start, loadedAt) / pages;
    times.Close = Seconds(loadedAt, closedAt) / pages;
    return times;
}

// Time per page (manual time) of adding the pages, writing the desktop block
// and reading it into a new window.
void BM_DesktopPages(benchmark::State &state)
{
    for (auto _ : state)
        state.SetIterationTime(DesktopAndClose(state, int(state.range(0))).Desktop);
}

// Time per page (manual time) of closing the two windows until they are deleted.
void BM_ClosePages(benchmark::State &state)
{
    for (auto _ : state)
        state.SetIterationTime(DesktopAndClose(state, int(state.range(0))).Close);
}

// The sizes between show where a cost starts to grow. Fewer iterations for
// the larger windows, whose one iteration already takes seconds, so that a
// whole run (three repetitions of each) takes a few minutes.
void PageCounts(benchmark::internal::Benchmark *bench)
{
    bench->UseManualTime()->Unit(benchmark::kMicrosecond);
}

BENCHMARK(BM_DesktopPages)->Apply(PageCounts)->Arg(kSmallPages)->Iterations(20);
BENCHMARK(BM_DesktopPages)->Apply(PageCounts)->Arg(1000)->Iterations(3);
BENCHMARK(BM_DesktopPages)->Apply(PageCounts)->Arg(2000)->Iterations(2);
BENCHMARK(BM_DesktopPages)->Apply(PageCounts)->Arg(4000)->Iterations(1);
BENCHMARK(BM_DesktopPages)->Apply(PageCounts)->Arg(kManyPages)->Iterations(1);
BENCHMARK(BM_ClosePages)->Apply(PageCounts)->Arg(kSmallPages)->Iterations(20);
BENCHMARK(BM_ClosePages)->Apply(PageCounts)->Arg(1000)->Iterations(3);
BENCHMARK(BM_ClosePages)->Apply(PageCounts)->Arg(2000)->Iterations(2);
BENCHMARK(BM_ClosePages)->Apply(PageCounts)->Arg(4000)->Iterations(1);
BENCHMARK(BM_ClosePages)->Apply(PageCounts)->Arg(kManyPages)->Iterations(1);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return RunBenchmarksWithRatios(
        argc, argv,
        {{"Desktop pages, per page at 8,000 / at 100", "BM_DesktopPages/8000", "BM_DesktopPages/100", 2.0},
         {"Closing, per page at 8,000 / at 100", "BM_ClosePages/8000", "BM_ClosePages/100", 2.0}},
        TRatioReporter::TClock::Real);
}

// The graphs window's pages: adding N pages (ten per group), writing the
// window's desktop block and reading it into a new window must cost about
// the same per page at 1,000 and at 10,000 pages as at 100 (target: within
// 2x; against 10 pages the fixed cost of the two windows hid the growth). Along the
// way the run checks what keeps that so: after loading, only the page shown
// has rendered and only it holds a view (the other pages hold no picture),
// and adding one more page renders that page alone. Closing both windows
// until the event loop has deleted them is part of the time, as the user
// waits for it; the checks in between are not.
#include "graphs/GraphicsWin.h"
#include "scatter/VexScatterChart.h"
#include "view/ChartView.h"

#include "RatioReporter.h"

#include <QApplication>
#include <QBuffer>

#include <benchmark/benchmark.h>

#include <QPointer>

#include <chrono>
#include <memory>

namespace {

constexpr int kFewPages = 100;
constexpr int kMorePages = 1000;
constexpr int kManyPages = 10000;
constexpr int kPagesPerGroup = 10;

using TClock = std::chrono::steady_clock;

struct TWindowDeleter
{
    void operator()(TDRVForm *form) const { TDRVForm::Destroy(form); }
};
using TWindowPtr = std::unique_ptr<TGraphicsWin, TWindowDeleter>;

std::unique_ptr<TDRVBaseChart> ScatterPage(int i)
{
    auto chart = std::make_unique<TVexScatterChart>();
    chart->SetTitle(QStringLiteral("Scatterplot %1").arg(i));
    TDRVDynArrayDouble x(20);
    TDRVDynArrayDouble y(20);
    for (int k = 0; k < 20; ++k) {
        x[size_t(k)] = (k * 37 + i) % 360;
        y[size_t(k)] = k + i % 7;
    }
    chart->SetData(x, y, {}, TDRVDynArrayInt(20, 0), nullptr, 20, 1);
    chart->SetDrawEnabled(true);
    return chart;
}

void RunEventLoopOnce()
{
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

int RenderedPages(TGraphicsWin &window)
{
    int rendered = 0;
    for (int i = 0; i < window.PageCount(); ++i)
        rendered += window.ChartOfPage(i)->RenderCount() > 0 ? 1 : 0;
    return rendered;
}

// Seconds per page of adding, saving and loading Pages pages.
double DesktopPages(benchmark::State &state, int Pages)
{
    const auto start = TClock::now();
    TWindowPtr window(TDRVForm::Create<TGraphicsWin>(nullptr, QString()));
    window->show();
    for (int i = 0; i < Pages; ++i) {
        if (i % kPagesPerGroup == 0)
            window->AddGroup(QStringLiteral("Scatterplots"), -1, true);
        window->AddPage(ScatterPage(i), QStringLiteral("Page %1").arg(i));
    }
    RunEventLoopOnce();
    QByteArray block;
    {
        QBuffer out(&block);
        out.open(QIODevice::WriteOnly);
        window->SaveToDesktop(out);
    }
    TWindowPtr loaded(TDRVForm::Create<TGraphicsWin>(nullptr, QString()));
    loaded->show();
    {
        QBuffer in(&block);
        in.open(QIODevice::ReadOnly);
        loaded->LoadFromDesktop(in, 7);
    }
    RunEventLoopOnce();
    const auto end = TClock::now();

    state.PauseTiming();
    if (loaded->PageCount() != Pages)
        state.SkipWithError("the desktop did not restore every page");
    else if (RenderedPages(*loaded) != 1)
        state.SkipWithError("loading rendered pages that are not shown");
    else if (loaded->findChildren<TChartView *>().size() != 1)
        state.SkipWithError("a hidden page holds a view");
    const int shown = loaded->ActivePageIndex();
    const int before = loaded->ChartOfPage(shown)->RenderCount();
    loaded->AddPage(ScatterPage(Pages), QStringLiteral("One more"));
    RunEventLoopOnce();
    if (RenderedPages(*loaded) != 2 || loaded->ChartOfPage(shown)->RenderCount() != before ||
        loaded->CurrentChart()->RenderCount() == 0)
        state.SkipWithError("adding a page rendered another page");
    window->SetModified(false);
    loaded->SetModified(false);
    state.ResumeTiming();

    // The user closes both windows (their pages were saved: nothing is asked).
    const auto closeStart = TClock::now();
    QPointer<TGraphicsWin> closing[] = {window.release(), loaded.release()};
    for (TGraphicsWin *w : closing)
        w->close();
    RunEventLoopOnce();
    const auto closeEnd = TClock::now();
    for (TGraphicsWin *w : closing)
        if (w) {
            state.SkipWithError("a closed window was not deleted");
            TDRVForm::Destroy(w);
        }
    return std::chrono::duration<double>((end - start) + (closeEnd - closeStart)).count() / Pages;
}

void BM_GraphsDesktopPages(benchmark::State &state)
{
    for (auto _ : state)
        state.SetIterationTime(DesktopPages(state, int(state.range(0))));
    state.counters["pages"] = double(state.range(0));
}

BENCHMARK(BM_GraphsDesktopPages)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->Arg(kFewPages)
    ->Iterations(10);
BENCHMARK(BM_GraphsDesktopPages)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->Arg(kMorePages)
    ->Iterations(2);
BENCHMARK(BM_GraphsDesktopPages)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->Arg(kManyPages)
    ->Iterations(1);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return RunBenchmarksWithRatios(
        argc, argv,
        {{"Graphs desktop pages, per page at 1,000 / at 100", "BM_GraphsDesktopPages/1000",
          "BM_GraphsDesktopPages/100", 2.0},
         {"Graphs desktop pages, per page at 10,000 / at 100", "BM_GraphsDesktopPages/10000",
          "BM_GraphsDesktopPages/100", 2.0}},
        TRatioReporter::TClock::Real);
}

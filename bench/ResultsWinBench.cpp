// The results window's pages in a desktop: adding N pages, then saving the
// window's desktop block and loading it into a new window, must cost about
// the same per page at 10,000 pages as at 100 (target: within 2x), never a
// cost that grows with the pages already there.
#include "forms/VexSpreadForm.h"
#include "grid/DRVSpreadDLL.h"
#include "interaction/StatusCtrls.h"
#include "results/ResultsWin.h"

#include "RatioReporter.h"

#include <QApplication>
#include <QBuffer>

#include <benchmark/benchmark.h>

#include <chrono>

namespace {

constexpr int kSmallPages = 100;
constexpr int kManyPages = 10000;

void FillPage(TResultsWin &window, int page)
{
    TDRVSpreadDLL *sheet = window.GetPageSheet(page);
    sheet->SetValue(1, 1, QStringLiteral("Statistics page %1").arg(page));
    sheet->SetValue(1, 2, QStringLiteral("Mean vector (µ)"));
    sheet->SetValue(2, 2, QStringLiteral("12.5"));
    sheet->SetValue(3, 2, QStringLiteral("245.125"));
}

// Time per page (manual time): adding the pages, writing the desktop block,
// reading it into a new window.
void BM_DesktopPages(benchmark::State &state, int pages)
{
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        TResultsWin *window = TDRVForm::Create<TResultsWin>(nullptr, 0, 1, QStringLiteral("Wind"));
        FillPage(*window, 0);
        for (int i = 1; i < pages; ++i)
            FillPage(*window, window->AddPage(1, -1, QStringLiteral("Wind")));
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
        const auto end = std::chrono::steady_clock::now();
        if (loaded->PageCount() != pages)
            state.SkipWithError("the desktop did not restore every page");
        TDRVForm::Destroy(window);
        TDRVForm::Destroy(loaded);
        state.SetIterationTime(std::chrono::duration<double>(end - start).count() / pages);
    }
}

void BM_DesktopPagesSmall(benchmark::State &state) { BM_DesktopPages(state, kSmallPages); }
void BM_DesktopPagesMany(benchmark::State &state) { BM_DesktopPages(state, kManyPages); }
BENCHMARK(BM_DesktopPagesSmall)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(20);
BENCHMARK(BM_DesktopPagesMany)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(2);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return RunBenchmarksWithRatios(
        argc, argv,
        {{"Desktop pages, per page at 10,000 / at 100", "BM_DesktopPagesMany", "BM_DesktopPagesSmall", 2.0}},
        TRatioReporter::TClock::Real);
}

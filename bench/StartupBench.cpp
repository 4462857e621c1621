// From the frame's construction to its first shown and painted state: the
// program's frame (status panels, eight toolbars, menus, desktop object,
// calendar texts, recent-file list) against a bare QMainWindow holding a
// QMdiArea, in the same process, both made, shown, painted and destroyed per
// iteration. Target: at most 4x. Wall-clock time: showing waits on the event
// loop. The services the frame reads (settings store, preferences) are made
// once beforehand, as the program makes them before its frame.
#include "frame/VexFrame.h"
#include "prefs/GlobalPrefs.h"
#include "settings/AppSettings.h"
#include "settings/DRVIniFile.h"

#include "RatioReporter.h"

#include <QApplication>
#include <QMainWindow>
#include <QLabel>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QStatusBar>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

void showAndPaint(QWidget &Window)
{
    Window.show();
    QCoreApplication::processEvents();
    Window.grab();
}

void BM_VexFrameFirstShow(benchmark::State &state)
{
    for (auto _ : state) {
        TVexFrame frame;
        frame.FormShowOnFirstShow = false;
        showAndPaint(frame);
    }
}
BENCHMARK(BM_VexFrameFirstShow)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_BareMdiFrameFirstShow(benchmark::State &state)
{
    for (auto _ : state) {
        QMainWindow frame;
        frame.setCentralWidget(new QMdiArea(&frame));
        frame.resize(1024, 720);
        showAndPaint(frame);
    }
}
BENCHMARK(BM_BareMdiFrameFirstShow)->UseRealTime()->Unit(benchmark::kMillisecond);

// The bare frame with the frame's eight toolbars and its status panels only:
// shows how much of the difference these standard widgets make.
void BM_BareMdiFrameWithBarsFirstShow(benchmark::State &state)
{
    for (auto _ : state) {
        QMainWindow frame;
        frame.setCentralWidget(new QMdiArea(&frame));
        for (int bar = 0; bar < 8; ++bar)
            frame.addToolBar(QStringLiteral("Bar %1").arg(bar));
        frame.statusBar()->addWidget(new QLabel(&frame), 1);
        auto *progress = new QProgressBar(&frame);
        progress->setFixedWidth(200);
        frame.statusBar()->addPermanentWidget(progress);
        frame.menuBar()->addMenu(QStringLiteral("&File"))->addMenu(QStringLiteral("&Reopen"));
        frame.resize(1024, 720);
        showAndPaint(frame);
    }
}
BENCHMARK(BM_BareMdiFrameWithBarsFirstShow)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir folder;
    SetAppSettings(std::make_unique<TDRVIniFile>(folder.filePath(QStringLiteral("bench.conf")), 0));
    CreateGlobalPrefs();
    const int result = RunBenchmarksWithRatios(
        argc, argv, {{"First shown frame, program / bare MDI frame", "BM_VexFrameFirstShow", "BM_BareMdiFrameFirstShow", 4.0},
                     {"the bare frame with the same bars and panels / bare", "BM_BareMdiFrameWithBarsFirstShow",
                      "BM_BareMdiFrameFirstShow", 0},
                     {"program / the bare frame with the same bars and panels", "BM_VexFrameFirstShow",
                      "BM_BareMdiFrameWithBarsFirstShow", 0}},
        TRatioReporter::TClock::Real);
    FreeGlobalPrefs();
    SetAppSettings(nullptr);
    return result;
}

// Start-up, timed to the first painted frame, two ways:
// - In one process: the program's frame (status panels, eight toolbars with
//   their theme icons and captions, menus, desktop object, calendar texts,
//   recent-file list) made, shown until the event loop has painted it, and
//   destroyed, against a bare QMainWindow holding the same widgets
//   (BareFrame.h). Target: within 1.2x. Beside it, without a target, both
//   against a QMainWindow with a QMdiArea alone: the toolbars' buttons with
//   their icons and captions cost most of the frame's time. The services
//   the frame reads (settings store, preferences, the icon theme) are made
//   once beforehand, as the program makes them before its frame.
// - Whole processes: from starting the program (offscreen, with the
//   first-paint report in its environment and settings of its own) to the
//   marker it writes after the frame's first paint, against a bare Qt program
//   (vex_bench_startup_bare) showing the same widgets the same way. The
//   process's exit after the marker is not timed. Target: within 1.5x.
// Wall-clock time: showing waits on the event loop, a start on the loader.
#include "frame/VexFrame.h"
#include "prefs/GlobalPrefs.h"
#include "settings/AppSettings.h"
#include "settings/DRVIniFile.h"
#include "startup/FirstPaintReport.h"
#include "startup/ProgramIcons.h"

#include "BareFrame.h"
#include "PaintSeen.h"
#include "RatioReporter.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

TPaintSeen *PaintSeen = nullptr;

// Shows the window and runs the events its show posted, which paint it.
void ShowAndPaint(benchmark::State &state, QWidget &Window)
{
    Window.show();
    QCoreApplication::processEvents();
    if (!PaintSeen->Take())
        state.SkipWithError("the window did not paint");
}

void BM_VexFrameFirstShow(benchmark::State &state)
{
    for (auto _ : state) {
        TVexFrame frame;
        frame.FormShowOnFirstShow = false;
        ShowAndPaint(state, frame);
    }
}
BENCHMARK(BM_VexFrameFirstShow)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_BareFrameFirstShow(benchmark::State &state)
{
    for (auto _ : state) {
        QMainWindow frame;
        BuildBareFrame(frame);
        ShowAndPaint(state, frame);
    }
}
BENCHMARK(BM_BareFrameFirstShow)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_BareMdiFrameFirstShow(benchmark::State &state)
{
    for (auto _ : state) {
        QMainWindow frame;
        frame.setCentralWidget(new QMdiArea(&frame));
        frame.resize(1024, 720);
        ShowAndPaint(state, frame);
    }
}
BENCHMARK(BM_BareMdiFrameFirstShow)->UseRealTime()->Unit(benchmark::kMillisecond);

// ---- Whole processes -----------------------------------------------------------

// A start that does not paint within this is cut off.
constexpr int StartTimeoutMs = 60000;

// Seconds from starting Program to its first-paint marker; the process is
// then waited for, untimed.
double StartToFirstPaint(benchmark::State &state, const QString &Program)
{
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QLatin1String(FirstPaintReportVariable), QStringLiteral("1"));
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::SeparateChannels);
    child.setStandardErrorFile(QProcess::nullDevice());
    QByteArray out;
    QElapsedTimer clock;
    clock.start();
    child.start(Program, {});
    while (!out.contains(FirstPaintMarker) && child.waitForReadyRead(StartTimeoutMs))
        out += child.readAllStandardOutput();
    const double seconds = double(clock.nsecsElapsed()) * 1e-9;
    if (!out.contains(FirstPaintMarker)) {
        state.SkipWithError("the program wrote no first-paint marker");
        child.kill();
    }
    child.waitForFinished(StartTimeoutMs);
    return seconds;
}

void BM_ProgramStartToFirstPaint(benchmark::State &state)
{
    for (auto _ : state)
        state.SetIterationTime(StartToFirstPaint(state, QStringLiteral(VEX_PROGRAM_FILE)));
}
BENCHMARK(BM_ProgramStartToFirstPaint)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_BareProgramStartToFirstPaint(benchmark::State &state)
{
    for (auto _ : state)
        state.SetIterationTime(StartToFirstPaint(state, QStringLiteral(VEX_BARE_PROGRAM_FILE)));
}
BENCHMARK(BM_BareProgramStartToFirstPaint)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The started programs keep their settings, lock and documents here,
    // never in the user's own folders.
    QTemporaryDir home;
    for (const char *folder : {"config", "data", "run"})
        QDir(home.path()).mkpath(QLatin1String(folder));
    QFile::setPermissions(home.filePath(QStringLiteral("run")), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("HOME", QFile::encodeName(home.path()));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.filePath(QStringLiteral("config"))));
    qputenv("XDG_DATA_HOME", QFile::encodeName(home.filePath(QStringLiteral("data"))));
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(home.filePath(QStringLiteral("run"))));

    QApplication app(argc, argv);
    InstallProgramIcons();
    TPaintSeen paints;
    PaintSeen = &paints;
    {
        // A settled user: the first start's help and samples are behind.
        TDRVIniFile store(TDRVIniFile::RegistryKeyFile(SettingsNames::AppSettingsKey), 0);
        store.WriteBool(SettingsNames::ProductSection, FrameKeys::FirstRun, false);
        store.UpdateFile();
    }
    QTemporaryDir folder;
    SetAppSettings(std::make_unique<TDRVIniFile>(folder.filePath(QStringLiteral("bench.conf")), 0));
    CreateGlobalPrefs();
    const int result = RunBenchmarksWithRatios(
        argc, argv,
        {{"First shown frame, program / bare same widgets", "BM_VexFrameFirstShow", "BM_BareFrameFirstShow", 1.2},
         {"program / bare MDI frame", "BM_VexFrameFirstShow", "BM_BareMdiFrameFirstShow", 0},
         {"bare same widgets / bare MDI frame", "BM_BareFrameFirstShow", "BM_BareMdiFrameFirstShow", 0},
         {"Start to first paint, program / bare program", "BM_ProgramStartToFirstPaint",
          "BM_BareProgramStartToFirstPaint", 1.5}},
        TRatioReporter::TClock::Real);
    FreeGlobalPrefs();
    SetAppSettings(nullptr);
    return result;
}

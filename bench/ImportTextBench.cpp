// A comma-separated file of 1,000,000 cases (angles to three decimals,
// lengths to two, times of day, labels, weekday numbers) imported as the user
// waits for it: the import preview opened on the file (its first read and the
// grid of the first rows), OK, the data set read through the dialog (the
// typed variables filled, the circular types suggested) and the blank rows
// removed as the frame does. Against it, in the same run on the same file,
// pandas.read_csv of /usr/bin/python3 (its C parser, types inferred), timed
// inside the Python process around the call alone. Wall clock; the target is
// a ratio of at most 1. The one read of the text into typed cells is printed
// beside, without a ratio.
//
// vex_bench_importtext --write_data=<folder> writes the file as
// <folder>/import.csv for other readers (bench/pandas_csv_compare.py).
#include "dataset/VexDataSet.h"
#include "import/ImportPreviewDialog.h"
#include "import/TextImport.h"
#include "settings/AppSettings.h"
#include "settings/DRVIniFile.h"
#include "workbook/CellSheet.h"

#include "RatioReporter.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>
#include <random>
#include <string>

namespace {

constexpr int Cases = 1000000;

void WriteFile(const QString &Name)
{
    QFile file(Name);
    if (!file.open(QIODevice::WriteOnly))
        std::abort();
    std::mt19937 random(20261217);
    std::uniform_real_distribution<double> angle(0, 360), length(0, 2000);
    std::uniform_int_distribution<int> second(0, 86399), label(1, 40), weekday(1, 7);
    QByteArray text("angle,length,time,site,weekday\r\n");
    text.reserve(48 * Cases);
    char line[128];
    for (int i = 0; i < Cases; ++i) {
        const int s = second(random);
        std::snprintf(line, sizeof line, "%.3f,%.2f,%02d:%02d:%02d,site%d,%d\r\n", angle(random), length(random),
                      s / 3600, s / 60 % 60, s % 60, label(random), weekday(random));
        text += line;
    }
    file.write(text);
}

const QString &BenchFile()
{
    static QTemporaryDir dir;
    static const QString path = [] {
        const QString name = dir.filePath(QStringLiteral("import.csv"));
        WriteFile(name);
        return name;
    }();
    return path;
}

void BM_ImportTextWholeWait(benchmark::State &state)
{
    const QString &path = BenchFile();
    for (auto _ : state) {
        TImportPreview dialog(nullptr, path, dftCommaText);
        dialog.show();
        dialog.accept();
        TVex2Dat data;
        dialog.ReadData(&data, -1);
        data.RemoveBlankRows();
        if (data.GetCaseCount() != Cases || data.GetVariableCount() != 5)
            state.SkipWithError("import read the wrong shape");
        benchmark::DoNotOptimize(data.GetVariable(1));
    }
}
BENCHMARK(BM_ImportTextWholeWait)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

void BM_TextReadIntoSheet(benchmark::State &state)
{
    const QString &path = BenchFile();
    for (auto _ : state) {
        TCellSheet sheet;
        ImportTextFile(sheet, 0, false, QLatin1Char(','), path, 0, FormatSettings::Invariant());
        if (sheet.CellCount() != 5 * (Cases + 1))
            state.SkipWithError("read the wrong number of cells");
    }
}
BENCHMARK(BM_TextReadIntoSheet)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

// 200,000 lines that each close the quoted field the line before opened and
// open another (x","\" y: the escaped quote keeps it open), so that no record
// ever closes: the quote is read as an ordinary character after one read
// ahead, not one read ahead a line (which takes hours on this file).
void BM_TextReadQuoteOpenOnEveryLine(benchmark::State &state)
{
    constexpr int Lines = 200000;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("open-quotes.csv"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(QByteArray("x\",\"\\\" y\n").repeated(Lines)) < 0)
        std::abort();
    file.close();
    for (auto _ : state) {
        TCellSheet sheet;
        ImportTextFile(sheet, 0, false, QLatin1Char(','), path, 0, FormatSettings::Invariant());
        if (sheet.LastRow() != Lines - 1)
            state.SkipWithError("read the wrong number of rows");
    }
}
BENCHMARK(BM_TextReadQuoteOpenOnEveryLine)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

void BM_PandasReadCsv(benchmark::State &state)
{
    const QString &path = BenchFile();
    const QString script = QStringLiteral("import sys, time, pandas\n"
                                          "start = time.perf_counter()\n"
                                          "frame = pandas.read_csv(sys.argv[1])\n"
                                          "elapsed = time.perf_counter() - start\n"
                                          "print(len(frame), len(frame.columns), elapsed)\n");
    for (auto _ : state) {
        QProcess python;
        python.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), script, path});
        const QList<QByteArray> out =
            python.waitForFinished(600000) ? python.readAllStandardOutput().trimmed().split(' ') : QList<QByteArray>{};
        if (out.size() != 3 || out[0] != QByteArray::number(Cases) || out[1] != "5") {
            state.SkipWithError("python3 with pandas did not read the file");
            continue;
        }
        state.SetIterationTime(out[2].toDouble());
    }
}
BENCHMARK(BM_PandasReadCsv)->Unit(benchmark::kMillisecond)->Iterations(1)->UseManualTime();

} // namespace

int main(int argc, char **argv)
{
    const std::string writeFlag = "--write_data=";
    for (int i = 1; i < argc; ++i) {
        if (std::string(argv[i]).rfind(writeFlag, 0) == 0) {
            WriteFile(QDir(QString::fromLocal8Bit(argv[i] + writeFlag.size())).filePath(QStringLiteral("import.csv")));
            return 0;
        }
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The preview reads and stores its choices: a private settings file.
    QTemporaryDir dir;
    SetAppSettings(std::make_unique<TDRVIniFile>(dir.filePath(QStringLiteral("Vexlor.conf")), TDRVIniFile::IniFileMode));
    const int result = RunBenchmarksWithRatios(argc, argv,
                                               {{"text import, preview to data set / pandas read_csv",
                                                 "BM_ImportTextWholeWait", "BM_PandasReadCsv", 1.0}},
                                               TRatioReporter::TClock::Real);
    SetAppSettings(nullptr);
    return result;
}

// A comma-separated file of 1,000,000 cases (angles to three decimals,
// lengths to two, times of day, labels, weekday numbers) imported into a data
// set as the import preview's OK does it (text read into typed cells, the
// used area found, typed variables filled, the circular types suggested),
// against /usr/bin/python3's csv module reading the same file with the
// numbers converted by float(). Wall clock, both in the same run; the target
// is a ratio of at most 1.
#include "dataset/VexDataSet.h"
#include "import/ImportReading.h"
#include "import/TextImport.h"
#include "import/VarTypeGuess.h"
#include "workbook/CellSheet.h"

#include "RatioReporter.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>
#include <random>

namespace {

constexpr int Cases = 1000000;

const QString &BenchFile()
{
    static QTemporaryDir dir;
    static const QString path = [] {
        const QString name = dir.filePath(QStringLiteral("import.csv"));
        QFile file(name);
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
        return name;
    }();
    return path;
}

void BM_ImportTextIntoDataSet(benchmark::State &state)
{
    const QString &path = BenchFile();
    const FormatSettings formats = FormatSettings::Invariant();
    for (auto _ : state) {
        TCellSheet sheet;
        ImportTextFile(sheet, 0, false, QLatin1Char(','), path, 0, formats);
        const TImportOptions options;
        TImportRange range = FindDataRange(sheet, options);
        TVex2Dat data;
        TImportTarget target(&data, nullptr, formats);
        target.Prepare(range, options);
        ImportSheetRows(sheet, range, options, target);
        GuessVariableTypes(data, formats, [](const QString &) { return false; });
        if (data.GetCaseCount() != Cases || data.GetVariableCount() != 5)
            state.SkipWithError("import read the wrong shape");
        benchmark::DoNotOptimize(data.GetVariable(1));
    }
}
BENCHMARK(BM_ImportTextIntoDataSet)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

void BM_PythonCsvWithFloats(benchmark::State &state)
{
    const QString &path = BenchFile();
    const QString script = QStringLiteral("import csv, sys\n"
                                          "rows = []\n"
                                          "with open(sys.argv[1], newline='') as f:\n"
                                          "    r = csv.reader(f)\n"
                                          "    next(r)\n"
                                          "    for a, l, t, s, w in r:\n"
                                          "        rows.append((float(a), float(l), t, s, float(w)))\n"
                                          "print(len(rows))\n");
    for (auto _ : state) {
        QProcess python;
        python.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), script, path});
        if (!python.waitForFinished(600000) || python.readAllStandardOutput().trimmed() != QByteArray::number(Cases))
            state.SkipWithError("python3 did not read the file");
    }
}
BENCHMARK(BM_PythonCsvWithFloats)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    return RunBenchmarksWithRatios(
        argc, argv,
        {{"text import into a data set / python3 csv with floats", "BM_ImportTextIntoDataSet",
          "BM_PythonCsvWithFloats", 1.0}},
        TRatioReporter::TClock::Real);
}

// A 100,000-row Excel 2007 sheet (a row of names, then angles, lengths, times
// of day, labels, weekday numbers) imported as the import preview's OK
// imports it: the workbook read into typed cells, the used area found, the
// typed variables of a data set filled and the circular types suggested.
// Against it the bare work underneath: inflating the sheet part with minizip
// and walking its XML with QXmlStreamReader, nothing kept. Target: the import
// in at most 3x the bare pass; the read alone is printed beside it.
//
// vex_bench_workbookreader --write_data=<folder> writes the workbook as
// <folder>/rows.xlsx for other readers (bench/xlsx_compare.py).
#include "dataset/VexDataSet.h"
#include "import/ImportReading.h"
#include "import/VarTypeGuess.h"
#include "workbook/WorkbookReader.h"
#include "workbook/XlsxWorkbook.h"

#include "RatioReporter.h"

#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <minizip/unzip.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int Rows = 100'000;

const QStringList ColumnNames{QStringLiteral("angle"), QStringLiteral("length"), QStringLiteral("time"),
                              QStringLiteral("wind"), QStringLiteral("weekday")};

void WriteWorkbook(const QString &File)
{
    std::mt19937 random(20261217);
    std::uniform_real_distribution<double> angle(0, 360), length(0, 100), day(0, 1);
    const QString labels[] = {QStringLiteral("North"), QStringLiteral("East"), QStringLiteral("South"),
                              QStringLiteral("West"), QStringLiteral("Calm")};
    TXlsxWorkbook book;
    const int sheet = book.AddSheet(QStringLiteral("Data"));
    const int time = book.AddNumberFormat(QStringLiteral("hh:mm:ss"));
    for (int c = 0; c < ColumnNames.size(); ++c)
        book.SetText(sheet, c, 0, ColumnNames[c]);
    for (int r = 1; r <= Rows; ++r) {
        book.SetNumber(sheet, 0, r, angle(random));
        book.SetNumber(sheet, 1, r, length(random));
        book.SetNumber(sheet, 2, r, day(random), time);
        book.SetText(sheet, 3, r, labels[r % 5]);
        book.SetNumber(sheet, 4, r, 1 + r % 7);
    }
    book.SaveToFile(File);
}

struct TBenchFile
{
    QTemporaryDir Dir;
    QString File;
};

const TBenchFile &Bench()
{
    static TBenchFile *bench = [] {
        auto *b = new TBenchFile;
        b->File = b->Dir.filePath(QStringLiteral("rows.xlsx"));
        WriteWorkbook(b->File);
        return b;
    }();
    return *bench;
}

void BM_ReadWorkbook(benchmark::State &state)
{
    const QString file = Bench().File;
    for (auto _ : state) {
        const TCellBook book = ReadWorkbookFile(file);
        benchmark::DoNotOptimize(book.front().CellCount());
    }
}
BENCHMARK(BM_ReadWorkbook)->Unit(benchmark::kMillisecond);

void BM_ImportWorkbookIntoDataSet(benchmark::State &state)
{
    const QString file = Bench().File;
    const FormatSettings formats = FormatSettings::Invariant();
    for (auto _ : state) {
        const TCellBook book = ReadWorkbookFile(file);
        const TImportOptions options;
        TImportRange range = FindDataRange(book.front(), options);
        TVex2Dat data;
        TImportTarget target(&data, nullptr, formats);
        target.Prepare(range, options);
        ImportSheetRows(book.front(), range, options, target);
        GuessVariableTypes(data, formats, [](const QString &) { return false; });
        if (data.GetCaseCount() != Rows || data.GetVariableCount() != ColumnNames.size())
            state.SkipWithError("import read the wrong shape");
        benchmark::DoNotOptimize(data.GetVariable(1));
    }
}
BENCHMARK(BM_ImportWorkbookIntoDataSet)->Unit(benchmark::kMillisecond);

void BM_BareInflateAndXml(benchmark::State &state)
{
    const QByteArray path = QFile::encodeName(Bench().File);
    std::vector<char> chunk(256 * 1024);
    for (auto _ : state) {
        unzFile zip = unzOpen64(path.constData());
        if (!zip || unzLocateFile(zip, "xl/worksheets/sheet1.xml", 1) != UNZ_OK || unzOpenCurrentFile(zip) != UNZ_OK) {
            state.SkipWithError("sheet part not found");
            break;
        }
        QXmlStreamReader xml;
        qint64 tokens = 0;
        int n = 0;
        while ((n = unzReadCurrentFile(zip, chunk.data(), unsigned(chunk.size()))) > 0) {
            xml.addData(QByteArray(chunk.data(), n));
            while (!xml.atEnd() && xml.readNext() != QXmlStreamReader::Invalid)
                ++tokens;
        }
        unzCloseCurrentFile(zip);
        unzClose(zip);
        benchmark::DoNotOptimize(tokens);
    }
}
BENCHMARK(BM_BareInflateAndXml)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    const std::string writeFlag = "--write_data=";
    for (int i = 1; i < argc; ++i)
        if (std::string(argv[i]).rfind(writeFlag, 0) == 0) {
            const QString folder = QString::fromLocal8Bit(argv[i] + writeFlag.size());
            WriteWorkbook(folder + QStringLiteral("/rows.xlsx"));
            std::printf("%s/rows.xlsx\n", qPrintable(folder));
            return 0;
        }
    Bench();
    return RunBenchmarksWithRatios(argc, argv,
                                   {{"xlsx import into a data set / bare pass", "BM_ImportWorkbookIntoDataSet",
                                     "BM_BareInflateAndXml", 3.0},
                                    {"xlsx read alone / bare inflate and XML pass", "BM_ReadWorkbook",
                                     "BM_BareInflateAndXml", 0}});
}

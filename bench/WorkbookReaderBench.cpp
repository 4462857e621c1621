// Reading a 100,000-row Excel 2007 sheet (angles, lengths, times of day,
// labels, weekday numbers) into typed cells, against the bare work underneath:
// inflating the sheet part with minizip and walking its XML with
// QXmlStreamReader, nothing kept. Target: the read in at most 3x the bare pass.
#include "workbook/WorkbookReader.h"
#include "workbook/XlsxWorkbook.h"

#include "RatioReporter.h"

#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <minizip/unzip.h>

#include <random>
#include <vector>

namespace {

constexpr int Rows = 100'000;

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
        std::mt19937 random(20261217);
        std::uniform_real_distribution<double> angle(0, 360), length(0, 100), day(0, 1);
        const QString labels[] = {QStringLiteral("North"), QStringLiteral("East"), QStringLiteral("South"),
                                  QStringLiteral("West"), QStringLiteral("Calm")};
        TXlsxWorkbook book;
        const int sheet = book.AddSheet(QStringLiteral("Data"));
        const int time = book.AddNumberFormat(QStringLiteral("hh:mm:ss"));
        for (int r = 0; r < Rows; ++r) {
            book.SetNumber(sheet, 0, r, angle(random));
            book.SetNumber(sheet, 1, r, length(random));
            book.SetNumber(sheet, 2, r, day(random), time);
            book.SetText(sheet, 3, r, labels[r % 5]);
            book.SetNumber(sheet, 4, r, 1 + r % 7);
        }
        book.SaveToFile(b->File);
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
    Bench();
    return RunBenchmarksWithRatios(argc, argv,
                                   {{"xlsx read / bare inflate and XML pass", "BM_ReadWorkbook",
                                     "BM_BareInflateAndXml", 3.0}});
}
